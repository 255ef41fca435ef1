// The label task the task factory makes once the labels registered it, over
// a real database: of kind 21, holding an empty layout beside its search
// and sort order, stored and read back.

#include "labels/label_task.h"
#include "labels/registration.h"

#include "layout/stored/stored_layout.h"

#include "engine/session/db_session.h"
#include "engine/session/db_stored_object.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

TEST(LabelTask, TheFactoryMakesItAndItKeepsItsLayoutAndSpecs) {
    StartStoredLayoutClasses();
    StoredObjectsStartup();
    cObject startup;
    cResourceModule resources(cString("ZVWinRes.dll"));
    cVantorApp app(&startup, &resources);
    RegisterLabels(app.GetRegistry());

    testkit::TempDir dir;
    const std::string file = dir.file("labels.zdb");
    cDbSession session(file.c_str());
    session.CreateDatabase();
    std::unique_ptr<cDbTask> task = CreateTaskByKind(kTaskLabel, &session);
    auto* label = dynamic_cast<cLabelTask*>(task.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetRecord().kind, kTaskLabel);
    ASSERT_EQ(label->StoreEntry("Mail", 0, 0), 0);
    std::unique_ptr<cDbTask> back = CreateTaskByKind(kTaskLabel, &session);
    ASSERT_EQ(back->FindByName("Mail"), 0);
    EXPECT_EQ(dynamic_cast<cLabelTask&>(*back).GetLayout().Count(), 0u);
    session.CloseDatabase();
}
