// The task managers of stored sorts and searches on the real engine:
// the reserved names in any letter case, never stored and never deleted;
// the two names that stand for the owner's and the database's sorts and
// searches take those without asking the directory, and the load dialog
// offers them first; a stored name loads; a missing one is reported.

#include "query/query_ids.h"
#include "query/retrieve_task_manager.h"
#include "query/sort_task_manager.h"
#include "query/tests/query_env.h"
#include "query/tests/query_fixture.h"

#include "engine/session/db_task.h"

#include "foundation/core/app_resources.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Expected names come from the same string resources the managers are given ids for, so the tests
// hold whatever wording those resources carry.
std::string TaskText(long text) {
    return AppResourceModule().LoadGroupString(kGroupQueryTasks, text).Str();
}

// Both helpers talk to the session and its directory without a task manager, so a test can set up
// or inspect entries that a manager would refuse to touch.
class TaskManagers : public querytest::QueryDialogFixture {
protected:
    // Stores a sort on `field` under `name` straight through the directory,
    // as an older program or another user might have.
    void StoreSort(const char* name, WORD field, bool ascending) {
        // A task of its own does the storing, so the task under test keeps its record and its
        // sort. A failed ASSERT here leaves only this helper; the calling test goes on.
        cDbSortTask task(mSession.get());
        task.GetSortSpec().PutSortEntry(field, 1, ascending);
        ASSERT_EQ(task.StoreEntry(name, 0, 0), 0) << name;
    }
    // StoredItemExists answers 0 for an entry that is there, hence the comparison.
    bool Stored(const char* name) { return mSession->StoredItemExists(kTaskSort, name, 0) == 0; }
};

TEST_F(TaskManagers, ReservedNamesInAnyLetterCase) {
    cDbSortTask sort(mSession.get());
    cSortTaskMgr sorts(&mProgram->app(), mSession.get(), &sort);
    cDbRetrieveTask retrieve(mSession.get());
    cRetrieveTaskMgr retrieves(&mProgram->app(), mSession.get(), &retrieve);
    std::string lower = TaskText(kTextNameCurrent);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values, which letters outside ASCII can have.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Case {
        std::string name;
        WORD reserved;
    };
    // The lower-cased and upper-cased entries cover the letter case. The name with " 2" appended
    // must come out as free, which shows that the whole name is compared and not just its
    // beginning; the empty name is not reserved either.
    const Case cases[] = {
        {TaskText(kTextNameNew), 1},
        {TaskText(kTextNameOwner), 1},
        {TaskText(kTextNameCurrent), 1},
        {lower, 1},
        {"UNTITLED", 1},
        {TaskText(kTextNameCurrent) + " 2", 0},
        {"By Amount", 0},
        {"", 0},
    };
    struct Manager {
        cTaskManager& manager;
        long title;
    };
    // Both managers are driven through their common base by the same cases, so the sort and the
    // retrieve manager must agree on what is reserved and may differ only in their title.
    for (const Manager& m :
         {Manager{sorts, kTextTitleSort}, Manager{retrieves, kTextTitleRetrieve}}) {
        for (const Case& c : cases)
            EXPECT_EQ(m.manager.IsReservedName(cString(c.name.c_str())), c.reserved) << c.name;
        // By now IsReservedName has run eight times on this manager. A list that grew with each
        // call would hold more than the three names.
        EXPECT_EQ(m.manager.GetReservedNames().Count(), 3u) << "refilled, not added to";
        cString title;
        m.manager.GetTitle(title);
        EXPECT_EQ(title.Str(), TaskText(m.title));
    }
}

TEST_F(TaskManagers, ReservedNamesAreNeverStoredOrDeleted) {
    cDbSortTask task(mSession.get());
    task.GetSortSpec().PutSortEntry(mName, 1, true);
    cSortTaskMgr manager(&mProgram->app(), mSession.get(), &task);

    // Save As with a reserved name in other letters is refused with its
    // warning; the dialog stays open until cancelled.
    std::vector<std::string> boxes;
    // The handler serves both modals, and `boxes` tells it how far the run has come: while it is
    // empty the dialog gets the reserved name, and once the warning has been recorded the dialog
    // is cancelled.
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        if (m.kind() == testkit::Modal::Kind::MessageBox) {
            boxes.push_back(m.text());
            m.press(IDOK);
            return;
        }
        if (boxes.empty()) {
            const HWND edit = GetDlgItem(m.window(), 18434);
            // The typing is pumped through before the button is pressed, so that the press finds
            // the complete name in the field.
            SetFocus(edit);
            testkit::TypeText(edit, "current SPEC");
            testkit::Pump();
            m.press(2);
        }
        // The dialog is back after the warning. The check keeps the press away from a dialog that
        // has already ended.
        if (!m.ended())
            m.press(3);
    });
    EXPECT_EQ(manager.SaveTaskAs(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("current SPEC"), std::string::npos) << boxes[0];
    EXPECT_FALSE(Stored("current SPEC"));

    // A sort that reached the database under a reserved name is not deleted.
    StoreSort("Current spec", mAmount, false);
    // This run fails and raises a box of its own, so `boxes` is cleared afterwards; the count
    // further down then covers the deletion alone.
    ASSERT_EQ(manager.RunTask(cString("By Amount"), 0), 0) << "not stored";
    boxes.clear();
    std::strcpy(task.GetRecord().name, "Current spec");
    EXPECT_EQ(manager.DeleteTask(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    // The result 0 and the box would also fit a deletion that went through with a message, so the
    // directory itself is asked.
    EXPECT_TRUE(Stored("Current spec"));
}

TEST_F(TaskManagers, StandInNamesTakeTheOwnersSpecsNotTheDirectorys) {
    // The two specs and the two stored sorts differ in field or direction, so each check below can
    // tell which source was really used: the owner sorts by city descending, the database by
    // amount ascending and then name descending.
    cDbSortSpec ownerSpec(mSession.get());
    ownerSpec.PutSortEntry(mCity, 1, false);
    cDbSortSpec databaseSpec(mSession.get());
    databaseSpec.PutSortEntry(mAmount, 1, true);
    databaseSpec.PutSortEntry(mName, 2, false);
    querytest::SortOwner owner;
    owner.owner = &ownerSpec;
    owner.database = &databaseSpec;
    // Stored sorts under the same names, in other letters, are never read.
    StoreSort("current spec", mCity, true);
    StoreSort("spec in effect", mAmount, false);

    cDbSortTask task(mSession.get());
    // City at level 3 is put in beforehand so that a merge would show: after the run it must be
    // gone, not merely joined by amount and name.
    task.GetSortSpec().PutSortEntry(mCity, 3, true);
    cSortTaskMgr manager(&owner, mSession.get(), &task);

    ASSERT_EQ(manager.RunTask(cString(TaskText(kTextNameCurrent).c_str()), 0), 1);
    EXPECT_EQ(std::string(task.GetRecord().name), TaskText(kTextNameCurrent));
    EXPECT_EQ(task.HasStoredEntry(), 0);
    EXPECT_EQ(task.GetSortSpec().FieldHasValue(mCity), 0) << "every value replaced";
    EXPECT_EQ(task.GetSortSpec().GetSortLevel(mAmount), 1);
    EXPECT_EQ(task.GetSortSpec().GetSortLevel(mName), 2);
    EXPECT_EQ(task.GetSortSpec().GetSortAscending(mName), 0);

    // The same task is run again, so the amount and name sorts of the first run have to give way
    // to the owner's single city entry.
    ASSERT_EQ(manager.RunTask(cString(TaskText(kTextNameOwner).c_str()), 0), 1);
    EXPECT_EQ(task.GetSortSpec().FieldHasValue(mAmount), 0);
    EXPECT_EQ(task.GetSortSpec().GetSortAscending(mCity), 0);
}

TEST_F(TaskManagers, StoredNameLoadsAndMissingOneIsReported) {
    StoreSort("By City", mCity, false);
    cDbSortTask task(mSession.get());
    cSortTaskMgr manager(&mProgram->app(), mSession.get(), &task);
    // City is stored descending, so the 0 from GetSortAscending below comes from the entry and
    // from a real load.
    ASSERT_EQ(manager.RunTask(cString("By City"), 0), 1);
    EXPECT_EQ(task.HasStoredEntry(), 1);
    EXPECT_EQ(task.GetSortSpec().GetSortAscending(mCity), 0);

    int boxes = 0;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        ++boxes;
        m.press(IDOK);
    });
    // The task still holds the city sort from the load above. Its absence afterwards shows that a
    // failed run empties the task and does not leave the earlier sort in it.
    EXPECT_EQ(manager.RunTask(cString("Nowhere"), 0), 0);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(task.GetRecord().name[0], '\0') << "the named task was reset first";
    EXPECT_EQ(task.GetSortSpec().FieldHasValue(mCity), 0);
}

// The owner of a retrieve task: its search in effect and the database's.
class RetrieveOwner : public cObject, public cRetrieveSpecOwner {
public:
    cDbRetrieveSpec* GetOwnerRetrieveSpec() override { return owner; }
    cDbRetrieveSpec* GetDatabaseRetrieveSpec() override { return database; }
    // Decides whether the load dialog lists the owner's name ahead of the database's.
    bool OffersOwnSpec() const override { return offersOwn; }
    // Both pointers are borrowed, so the specs have to outlive this object and a manager that uses
    // it.
    cDbRetrieveSpec* owner = nullptr;
    cDbRetrieveSpec* database = nullptr;
    bool offersOwn = true;
};

TEST_F(TaskManagers, RetrieveStandInNamesTakeTheSpecsWithBothOptions) {
    cDbRetrieveSpec current(mSession.get());
    ASSERT_EQ(current.PutFieldText(mName, "Sm*"), 0);
    // Both flags are set on the database's spec and left alone on the owner's. The first run must
    // therefore bring them in and the second must clear them again.
    current.SetFlags(1, 1);
    cDbRetrieveSpec own(mSession.get());
    ASSERT_EQ(own.PutFieldText(mCity, "Paris"), 0);
    RetrieveOwner owner;
    owner.database = &current;
    owner.owner = &own;
    {
        // A stored search under the name, in other letters, is never read.
        cDbRetrieveTask stored(mSession.get());
        ASSERT_EQ(stored.GetRetrieveSpec().PutFieldText(mAmount, ">5"), 0);
        ASSERT_EQ(stored.StoreEntry("current spec", 0, 0), 0);
    }
    cDbRetrieveTask task(mSession.get());
    cRetrieveTaskMgr manager(&owner, mSession.get(), &task);
    // The retrieve manager takes the name as its second argument, the other way round from the
    // sort manager's RunTask.
    ASSERT_EQ(manager.RunTask(0, cString(TaskText(kTextNameCurrent).c_str())), 1);
    EXPECT_EQ(task.GetRetrieveSpec().GetFieldText(mName).Str(), "Sm*");
    EXPECT_EQ(task.GetRetrieveSpec().GetFieldText(mAmount).Str(), "");
    EXPECT_EQ(task.GetRetrieveSpec().GetFlagA(), 1);
    EXPECT_EQ(task.GetRetrieveSpec().GetFlagB(), 1);
    EXPECT_EQ(task.HasStoredEntry(), 0);

    ASSERT_EQ(manager.RunTask(0, cString(TaskText(kTextNameOwner).c_str())), 1);
    // The name text of the previous run is gone, so the owner's spec replaced the search and was
    // not added to it.
    EXPECT_EQ(task.GetRetrieveSpec().GetFieldText(mName).Str(), "");
    EXPECT_EQ(task.GetRetrieveSpec().GetFieldText(mCity).Str(), "Paris");
    EXPECT_EQ(task.GetRetrieveSpec().GetFlagA(), 0);

    int warnings = 0;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        ++warnings;
        m.press(IDOK);
    });
    EXPECT_EQ(manager.RunTask(0, cString("Nowhere")), 0);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(task.GetRecord().name[0], '\0') << "reset first";
    EXPECT_EQ(task.GetRetrieveSpec().GetFieldText(mCity).Str(), "");
}

TEST_F(TaskManagers, RetrieveLoadDialogOffersTheStandInNamesFirst) {
    {
        cDbRetrieveTask stored(mSession.get());
        ASSERT_EQ(stored.GetRetrieveSpec().PutFieldText(mAmount, ">5"), 0);
        ASSERT_EQ(stored.StoreEntry("Big", 0, 0), 0);
    }
    cDbRetrieveSpec current(mSession.get());
    ASSERT_EQ(current.PutFieldText(mName, "Sm*"), 0);
    struct Case {
        bool offersOwn;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {true, {TaskText(kTextNameOwner), TaskText(kTextNameCurrent), "Big"}},
        {false, {TaskText(kTextNameCurrent), "Big"}},
    };
    for (const Case& c : cases) {
        RetrieveOwner owner;
        // `owner.owner` stays null in both cases; only the database's spec is chosen from the
        // list.
        owner.database = &current;
        owner.offersOwn = c.offersOwn;
        cDbRetrieveTask task(mSession.get());
        cRetrieveTaskMgr manager(&owner, mSession.get(), &task);
        std::vector<std::string> lines;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            lines = querytest::ListLines(m.window(), 18433);
            // The wanted row shifts with the first line: with the owner's name on offer the
            // database's name is row 1, without it row 0. Both cases thus load the same spec.
            querytest::ChooseRow(m.window(), 18433, c.offersOwn ? 1 : 0);
            m.press(kCommandOK);
        });
        ASSERT_EQ(manager.LoadTask(0), 1);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(task.GetRetrieveSpec().GetFieldText(mName).Str(), "Sm*");
        EXPECT_EQ(std::string(task.GetRecord().name), TaskText(kTextNameCurrent));
    }
}

} // namespace
