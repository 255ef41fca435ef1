// The report tasks the task factory makes once the reports registered them,
// over a real database: each of its kind, holding an empty layout that is
// stored and read back, and a columnar task that stores its columns and
// reads no stored text definitions yet.

#include "reports/registration.h"
#include "reports/report_tasks.h"

#include "layout/stored/stored_layout.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"
#include "engine/session/db_stored_object.h"

#include "shell/app/vantor_app.h"

#include "foundation/persist/font_registry.h"
#include "foundation/persist/picture_fit.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

namespace {

std::string Str(const cString& s) {
    return std::string(s.Buffer(), s.Length());
}

} // namespace

// The four subsystem start-ups and ColumnarStartup run before any task is made. This test goes
// through an application object and its registry, while the columnar test below constructs its
// tasks directly and needs neither.
TEST(ReportTasks, TheFactoryMakesThemAndTheyKeepTheirLayout) {
    StartStoredLayoutClasses();
    StoredObjectsStartup();
    FontRegistryStartup();
    PictureFitStartup();
    ColumnarStartup();
    cObject startup;
    cResourceModule resources(cString("ZVWinRes.dll"));
    cVantorApp app(&startup, &resources);
    // The factory has to answer null for the kind here, so this check only makes sense before
    // RegisterReports.
    EXPECT_EQ(CreateTaskByKind(kTaskColumnarReport, nullptr), nullptr) << "not registered yet";
    RegisterReports(app.GetRegistry());

    testkit::TempDir dir;
    const std::string file = dir.file("reports.zdb");
    cDbSession session(file.c_str());
    session.CreateDatabase();
    // Both kinds go through the same checks in one database. Each pass stores the name "Sales" and
    // expects 0, so an entry of one kind must not clash with an entry of the same name of the
    // other kind.
    for (WORD kind : {kTaskFreeFormReport, kTaskColumnarReport}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<cDbTask> task = CreateTaskByKind(kind, &session);
        // The cast to the free-form class must succeed for the columnar kind as well, because
        // GetLayout and GetRecord are reached through that class for both.
        auto* report = dynamic_cast<cFreeFormReportTask*>(task.get());
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->GetRecord().kind, kind);
        EXPECT_EQ(report->GetLayout().Count(), 0u);
        ASSERT_EQ(report->StoreEntry("Sales", 0, 0), 0);
        // A second task object does the reading, so what it holds comes from the database and not
        // from the memory of the task that stored it.
        std::unique_ptr<cDbTask> back = CreateTaskByKind(kind, &session);
        ASSERT_EQ(back->FindByName("Sales"), 0);
        EXPECT_EQ(dynamic_cast<cFreeFormReportTask&>(*back).GetLayout().Count(), 0u);
    }
    const BYTE entry[58] = {};
    EXPECT_EQ(cColumnarReportTask(&session).ReadSpecification(entry), 1) << "not read";
    session.CloseDatabase();
}

TEST(ReportTasks, AColumnarTaskKeepsItsColumns) {
    StartStoredLayoutClasses();
    StoredObjectsStartup();
    FontRegistryStartup();
    PictureFitStartup();
    ColumnarStartup();
    testkit::TempDir dir;
    const std::string file = dir.file("columns.zdb");
    cDbSession session(file.c_str());
    session.CreateDatabase();
    cDbDatabase& db = *session.GetDatabase();
    // Adds one field to the database and answers its id as the signed 16-bit type that columns
    // use, where -1 marks a column without a field.
    auto add = [&db](const char* label, WORD type) {
        DBFIELDFORMAT format{};
        format.type = type;
        format.decimals = -1;
        WORD id = 0;
        EXPECT_EQ(db.GetFieldList(label, &format, &id), 0);
        return static_cast<std::int16_t>(id);
    };
    const std::int16_t name = add("Name", DBTYPE_TEXT);
    const std::int16_t city = add("City", DBTYPE_TEXT);

    cColumnarReportTask task(&session);
    cColumnarColumnList& list = task.GetColumns();
    // The third column is built with field id 0, which belongs to neither added field. It gets a
    // formula below and reads back with mFieldId -1.
    for (std::int16_t fieldId : {name, city, std::int16_t{0}}) {
        auto column = std::make_unique<cColumnarColumn>(list, fieldId);
        // The number is taken before Add, while the list holds only the earlier columns; the
        // second column is expected to read back with number 10.
        column->mColumnNumber = list.NextColumnNumber();
        list.Add(std::move(column));
    }
    list.ColumnAt(0)->mHeading.AssignText("Customer");
    list.ColumnAt(2)->mFormula.AssignText("[Amount] * 2");
    EXPECT_EQ(task.GetAccessLevel(), 0) << "no field is restricted";
    ASSERT_EQ(task.StoreEntry("By city", 0, 0), 0);
    // Looks at the task that did the storing, not at a reloaded one: the write must leave the
    // formula of the live column as it was typed.
    EXPECT_EQ(Str(list.ColumnAt(2)->mFormula), "[Amount] * 2") << "shown form after the write";

    cColumnarReportTask back(&session);
    ASSERT_EQ(back.FindByName("By city"), 0);
    ASSERT_EQ(back.GetColumns().Count(), 3u);
    EXPECT_EQ(back.GetColumns().ColumnAt(0)->mFieldId, name);
    EXPECT_EQ(Str(back.GetColumns().ColumnAt(0)->mHeading), "Customer");
    EXPECT_EQ(back.GetColumns().ColumnAt(1)->mColumnNumber, 10);
    EXPECT_EQ(back.GetColumns().ColumnAt(2)->mFieldId, -1);
    EXPECT_EQ(Str(back.GetColumns().ColumnAt(2)->mFormula), "[Amount] * 2");

    // A field deleted since: its column is dropped on reading.
    ASSERT_EQ(db.FieldAttrOp1096(static_cast<WORD>(city)), 0);
    // A new task reads the same stored entry. Of the three stored columns the name and the formula
    // remain, so the formula column moves from index 2 to index 1.
    cColumnarReportTask without(&session);
    ASSERT_EQ(without.FindByName("By city"), 0);
    ASSERT_EQ(without.GetColumns().Count(), 2u);
    EXPECT_EQ(without.GetColumns().ColumnAt(1)->mFieldId, -1);

    // Reset empties the columns but must leave the record's kind alone, so the task can still be
    // used for columnar reports.
    without.Reset();
    EXPECT_EQ(without.GetColumns().Count(), 0u);
    EXPECT_EQ(without.GetRecord().kind, kTaskColumnarReport);
    session.CloseDatabase();
}
