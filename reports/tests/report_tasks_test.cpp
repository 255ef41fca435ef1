// The report tasks the task factory makes once the reports registered them,
// over a real database: each of its kind, holding an empty layout that is
// stored and read back, and a columnar task that reads no stored columns yet.

#include "reports/registration.h"
#include "reports/report_tasks.h"

#include "layout/stored/stored_layout.h"

#include "engine/session/db_session.h"
#include "engine/session/db_stored_object.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

TEST(ReportTasks, TheFactoryMakesThemAndTheyKeepTheirLayout) {
    StartStoredLayoutClasses();
    StoredObjectsStartup();
    cObject startup;
    cResourceModule resources(cString("ZVWinRes.dll"));
    cVantorApp app(&startup, &resources);
    EXPECT_EQ(CreateTaskByKind(kTaskColumnarReport, nullptr), nullptr) << "not registered yet";
    RegisterReports(app.GetRegistry());

    testkit::TempDir dir;
    const std::string file = dir.file("reports.zdb");
    cDbSession session(file.c_str());
    session.CreateDatabase();
    for (WORD kind : {kTaskFreeFormReport, kTaskColumnarReport}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<cDbTask> task = CreateTaskByKind(kind, &session);
        auto* report = dynamic_cast<cFreeFormReportTask*>(task.get());
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->GetRecord().kind, kind);
        EXPECT_EQ(report->GetLayout().Count(), 0u);
        ASSERT_EQ(report->StoreEntry("Sales", 0, 0), 0);
        std::unique_ptr<cDbTask> back = CreateTaskByKind(kind, &session);
        ASSERT_EQ(back->FindByName("Sales"), 0);
        EXPECT_EQ(dynamic_cast<cFreeFormReportTask&>(*back).GetLayout().Count(), 0u);
    }
    const BYTE entry[58] = {};
    EXPECT_EQ(cColumnarReportTask(&session).ReadSpecification(entry), 1) << "not read";
    session.CloseDatabase();
}
