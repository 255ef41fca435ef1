// The task managers and their dialogs driven headless on the real engine:
// the load dialog lists the stored tasks of the kind and loads the one
// picked; the save-as dialog trims names, refuses reserved names and the
// byte 0xFF, and asks before it replaces; Delete asks first; an item another
// program holds is refused with a message that names the holder.

#include "engine/document/task_dialog.h"
#include "engine/document/task_manager.h"
#include "engine/document/tests/document_env.h"
#include "engine/engine_ids.h"
#include "engine/session/db_session.h"
#include "engine/session/db_task.h"

#include "foundation/core/app_resources.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/input.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ListLines(HWND dialog) {
    return doctest::ListBoxLines(GetDlgItem(dialog, kTaskNameList));
}

bool OkEnabled(HWND dialog) {
    return IsWindowEnabled(GetDlgItem(dialog, kCommandOK)) != 0;
}

// Picks row `row` of the list with the keyboard, as the user does.
void PickRow(HWND dialog, int row) {
    const HWND list = GetDlgItem(dialog, kTaskNameList);
    SetFocus(list);
    // Home selects row 0 whatever was selected before, so the number of Down presses is the
    // zero-based row itself: row 2 is Home and two Downs.
    testkit::PressKey(list, VK_HOME);
    for (int i = 0; i < row; ++i)
        testkit::PressKey(list, VK_DOWN);
    // Handles what the keys left in the message queue, so that the caller sees the state of the OK
    // button after the pick.
    testkit::Pump();
}

// Double-clicks row `row` of the list with the mouse.
void DoubleClickRow(HWND dialog, int row) {
    const HWND list = GetDlgItem(dialog, kTaskNameList);
    RECT r{};
    // The rectangle comes back in the list's own client coordinates, which is why the click below
    // is aimed at the list and not at the dialog.
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    testkit::DoubleClick(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void TypeName(HWND dialog, const std::string& text) {
    const HWND edit = GetDlgItem(dialog, kTaskNameEdit);
    SetFocus(edit);
    testkit::TypeText(edit, text);
    testkit::Pump();
}

// The second number is the position after the last selected character: one character selected at
// index 2 gives {2, 3}, and a bare caret gives two equal numbers. The positions are read through
// the pointers because the message's return value has only 16 bits for each.
std::pair<int, int> EditSelection(HWND dialog) {
    DWORD first = 0;
    DWORD last = 0;
    SendMessage(GetDlgItem(dialog, kTaskNameEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&first),
                reinterpret_cast<LPARAM>(&last));
    return {static_cast<int>(first), static_cast<int>(last)};
}

// Expected titles and messages are read from the program's own resources, so the tests follow the
// wording found there.
std::string Group(long group, long text) {
    return AppResourceModule().LoadGroupString(group, text).Str();
}

// Each test gets its own directory, program and database with three stored tasks. Members are
// destroyed in reverse order, so the directory object outlives the session and the program that
// use the file in it.
class TaskDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        StoredObjectsStartup();
        mProgram = std::make_unique<doctest::ProgramApp>();
        mFile = mDir.file("tasks.zdb");
        mSession = std::make_unique<cDbSession>(mFile.c_str());
        mSession->CreateDatabase();
        // The names are stored out of alphabetical order on purpose: the load dialog is expected
        // to show April, Monthly, Yearly, which storing order alone would not give.
        for (const char* name : {"Monthly", "April", "Yearly"}) {
            cDbTaskKind11 task(mSession.get());
            ASSERT_EQ(task.StoreEntry(name, 0, 0), 0);
        }
    }
    void TearDown() override {
        mSession->CloseDatabase();
        mSession.reset();
    }

    // What the items of a kind are, as another program lists them.
    std::string Items(const char* kind) {
        // The probe is a separate process, so its list shows what the database file holds and not
        // what this session remembers. Its error output is merged in, so that a failure shows in
        // the text too.
        return testkit::RunCommand((testkit::BinDir() / "dbprobe").string() + " items '" + mFile +
                                   "' " + kind + " 2>&1")
            .output;
    }

    cObject* Owner() { return &mProgram->app(); }

    testkit::TempDir mDir;
    std::string mFile;
    std::unique_ptr<doctest::ProgramApp> mProgram;
    std::unique_ptr<cDbSession> mSession;
};

TEST_F(TaskDialogs, LoadListsTheKindsTasksAndLoadsThePickedOne) {
    cDbTaskKind11 task(mSession.get());
    cMassUpdateTaskManager manager(Owner(), mSession.get(), &task);
    int shown = 0;
    // The driver must stand before LoadTask is called: the dialog is modal, so the call returns
    // only after this callback has ended it.
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        ++shown;
        ASSERT_EQ(m.kind(), testkit::Modal::Kind::ClassDialog);
        EXPECT_EQ(m.caption(), "Load " + Group(kGroupTaskTexts, kTextTitleMassUpdate));
        EXPECT_EQ(ListLines(m.window()), (std::vector<std::string>{"April", "Monthly", "Yearly"}));
        EXPECT_FALSE(OkEnabled(m.window())) << "nothing picked yet";
        PickRow(m.window(), 2);
        EXPECT_EQ(SendMessage(GetDlgItem(m.window(), kTaskNameList), LB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(GetParent(GetDlgItem(m.window(), kTaskNameList)), m.window());
        EXPECT_TRUE(OkEnabled(m.window()));
        testkit::SaveWindowPng(m.window(), "load_task_dialog");
        m.press(kCommandOK);
    });
    EXPECT_EQ(manager.LoadTask(0), 1);
    // The expectations inside the callback run only if a dialog appears; the count proves that one
    // did, and only one.
    EXPECT_EQ(shown, 1);
    EXPECT_STREQ(task.GetRecord().name, "Yearly");
    EXPECT_EQ(task.HasStoredEntry(), 1);
}

TEST_F(TaskDialogs, LoadOfAKindWithoutTasksOnlyCancels) {
    // The fixture stores tasks of another kind only, so an empty list here also shows that the
    // dialog filters by kind.
    cDbTaskKind17 task(mSession.get());
    cExportTaskManager manager(Owner(), mSession.get(), &task);
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        EXPECT_TRUE(ListLines(m.window()).empty());
        EXPECT_FALSE(OkEnabled(m.window()));
        m.press(kCommandCancel);
    });
    EXPECT_EQ(manager.LoadTask(0), 0);
    EXPECT_EQ(task.HasStoredEntry(), 0);
}

TEST_F(TaskDialogs, SaveAsTrimsRefusesAndAsksBeforeReplacing) {
    const std::string reserved = Group(kGroupTaskTexts, kTextReservedAll);
    struct Case {
        const char* name;
        std::string typed;
        // The boxes the save shows, answered in turn (IDOK, IDYES, IDNO).
        std::vector<std::pair<long, int>> boxes;
        bool stored;
        std::pair<int, int> selection; // of the field when the dialog stays
        const char* expectStored;      // the name stored
    };
    // The cases share one database and run in order. The refused reserved name is selected from 0
    // to its bare length, which shows that the field itself was trimmed. The 0xFF literal is split
    // in two because a hex escape takes in every hex digit after it, and c and d are such digits.
    const Case cases[] = {
        {"a new name is stored trimmed", "  Weekly  ", {}, true, {}, "Weekly"},
        {"blanks only keep OK disabled", "   ", {}, false, {0, 0}, nullptr},
        {"a reserved name in any case",
         "  " + reserved + " ",
         {{kTextNameReserved, IDOK}},
         false,
         {0, static_cast<int>(reserved.size())},
         nullptr},
        {"the byte 0xFF, its character selected",
         "ab\xFF"
         "cd",
         {{kTextNameInvalid, IDOK}},
         false,
         {2, 3},
         nullptr},
        {"an existing name asks; No keeps the dialog open with it selected",
         "monthly",
         {{kTextTaskReplace, IDNO}},
         false,
         {0, 7},
         nullptr},
        {"Yes replaces", "Monthly", {{kTextTaskReplace, IDYES}}, true, {}, "Monthly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new task for each case, so that a stored entry found on it afterwards can only come
        // from this case's save.
        cDbTaskKind11 task(mSession.get());
        task.GetOptions().SetFlags(1, 1, 1);
        cMassUpdateTaskManager manager(Owner(), mSession.get(), &task);
        // Index of the next expected box. It lives outside the callback because the callback runs
        // once for the dialog and again for each message box.
        std::size_t box = 0;
        bool checked = false;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                // Guards the index below: a box beyond the expected ones fails with its text.
                ASSERT_LT(box, c.boxes.size()) << m.text();
                const long text = c.boxes[box].first;
                const long group = text == kTextTaskReplace ? kGroupOpenMessages : kGroupTaskTexts;
                // The text's words after its placeholder.
                std::string expected = Group(group, text);
                // Only the fixed words can be compared, since the message shown has its
                // placeholders filled in. A leading "%%1" is cut off and the rest ends at the next
                // "%%": "%%1 exists in %%2" would leave " exists in ". Without a further
                // placeholder the whole rest is kept.
                if (expected.rfind("%%1", 0) == 0)
                    expected = expected.substr(3);
                expected = expected.substr(0, expected.find("%%"));
                EXPECT_NE(m.text().find(expected), std::string::npos) << m.text();
                m.press(c.boxes[box++].second);
                return;
            }
            EXPECT_EQ(m.caption(), "Save " + Group(kGroupTaskTexts, kTextTitleMassUpdate) + " As");
            EXPECT_FALSE(OkEnabled(m.window()));
            TypeName(m.window(), c.typed);
            // With OK disabled there is nothing to press, so this case leaves through Cancel and
            // shows no box.
            if (c.typed.find_first_not_of(' ') == std::string::npos) {
                EXPECT_FALSE(OkEnabled(m.window()));
                checked = true;
                m.press(kCommandCancel);
                return;
            }
            EXPECT_TRUE(OkEnabled(m.window()));
            m.press(kCommandOK);
            // The box that refused the name was answered by a nested run of this callback during
            // the OK press, so the dialog's selection can be read now. Cancel then ends the
            // dialog, or SaveTaskAs would not return.
            if (!c.stored) {
                EXPECT_FALSE(m.ended()) << "a refused name leaves the dialog open";
                EXPECT_EQ(EditSelection(m.window()), c.selection);
                checked = true;
                m.press(kCommandCancel);
            }
        });
        EXPECT_EQ(manager.SaveTaskAs(), c.stored ? 1 : 0);
        // Catches a box that was expected but never shown; the check in the callback catches only
        // the surplus ones.
        EXPECT_EQ(box, c.boxes.size());
        if (!c.stored) {
            EXPECT_TRUE(checked);
            EXPECT_EQ(task.HasStoredEntry(), 0);
            continue;
        }
        EXPECT_STREQ(task.GetRecord().name, c.expectStored);
        // Read back through a second object, so the flag must come from the database and not from
        // the task just saved.
        cDbTaskKind11 back(mSession.get());
        ASSERT_EQ(back.FindByName(c.expectStored), 0);
        EXPECT_EQ(back.GetOptions().GetFlagA(), 1);
    }
    // Three tasks from the fixture and "Weekly" make four; replacing "Monthly" adds none, and the
    // refused names left nothing behind.
    EXPECT_EQ(mSession->ListStoredItems(kTaskMassUpdate, 0)->Count(), 4u);
}

TEST_F(TaskDialogs, SaveOfAStoredTaskStoresInPlaceAndANewOneAsks) {
    cDbTaskKind11 task(mSession.get());
    cMassUpdateTaskManager manager(Owner(), mSession.get(), &task);
    ASSERT_EQ(manager.LoadNamed(cString("April"), 0), 1);
    task.GetOptions().SetFlags(0, 1, 0);
    int shown = 0;
    {
        // This driver presses nothing, as no dialog is expected. The block ends it before the next
        // driver is set up.
        testkit::ModalDriver driver([&](testkit::Modal&) { ++shown; });
        EXPECT_EQ(manager.Save(), 1);
    }
    EXPECT_EQ(shown, 0) << "stored in place without a dialog";
    cDbTaskKind11 back(mSession.get());
    ASSERT_EQ(back.FindByName("April"), 0);
    EXPECT_EQ(back.GetOptions().GetFlagB(), 1);

    cDbTaskKind11 fresh(mSession.get());
    cMassUpdateTaskManager freshManager(Owner(), mSession.get(), &fresh);
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        ++shown;
        // A double click on a stored name takes it and stores at once: the
        // replace question follows.
        if (m.kind() == testkit::Modal::Kind::MessageBox) {
            m.press(IDYES);
            return;
        }
        // Row 0 is "April", the first name in the sorted list.
        DoubleClickRow(m.window(), 0);
    });
    EXPECT_EQ(freshManager.Save(), 1);
    EXPECT_STREQ(fresh.GetRecord().name, "April");
}

TEST_F(TaskDialogs, DeleteAsksThenTheItemIsGone) {
    cDbTaskKind11 task(mSession.get());
    cMassUpdateTaskManager manager(Owner(), mSession.get(), &task);
    ASSERT_EQ(manager.LoadNamed(cString("Yearly"), 0), 1);
    {
        // The block removes this recorder before the one that answers Yes takes over, so each
        // counts only its own boxes.
        doctest::BoxRecorder no(IDNO);
        EXPECT_EQ(manager.DeleteTask(), 0);
        ASSERT_EQ(no.boxes.size(), 1u);
        EXPECT_NE(no.boxes[0].text.find("Yearly"), std::string::npos);
    }
    EXPECT_NE(Items("11").find("Yearly"), std::string::npos);
    doctest::BoxRecorder yes(IDYES);
    EXPECT_EQ(manager.DeleteTask(), 1);
    EXPECT_EQ(Items("11").find("Yearly"), std::string::npos);
    // A name still listed proves that the probe really ran, so the missing "Yearly" is not just
    // empty output.
    EXPECT_NE(Items("11").find("April"), std::string::npos);
    EXPECT_EQ(task.HasStoredEntry(), 0);
    // Nothing named: nothing asked.
    EXPECT_EQ(manager.DeleteTask(), 0);
    EXPECT_EQ(yes.boxes.size(), 1u);
}

TEST_F(TaskDialogs, AnItemHeldElsewhereIsRefusedNamingTheHolder) {
    // A form whose body is one byte block, held by another program.
    cDbTaskKind18 maker(mSession.get());
    maker.GetRecord().kind = kTaskForm;
    maker.GetBlock().SetBytes("x");
    ASSERT_EQ(maker.StoreEntry("Entry", 0, 0), 0);
    auto holder = std::make_unique<testkit::ChildProcess>(std::vector<std::string>{
        (testkit::BinDir() / "dbprobe").string(), "find", mFile, "20", "Entry", "hold"});
    ASSERT_EQ(holder->ReadLine(), "status 0000");
    holder->ReadLine();
    // Waiting for this line ensures that the other process has the item before LoadNamed tries for
    // it; the line before it is read only to get past it.
    ASSERT_EQ(holder->ReadLine(), "held");

    cDbTask form(mSession.get());
    form.GetRecord().kind = kTaskForm;
    cDesignTaskManager manager(Owner(), mSession.get(), &form);
    {
        doctest::BoxRecorder boxes(IDOK);
        EXPECT_EQ(manager.LoadNamed(cString("Entry"), 0), 0);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find("Entry"), std::string::npos) << boxes.boxes[0].text;
        EXPECT_NE(boxes.boxes[0].text.find(doctest::HostName()), std::string::npos)
            << "the holder is named: " << boxes.boxes[0].text;
    }
    // The process is ended from outside rather than asked to let go, so the load below shows that
    // a hold does not outlive its holder.
    holder->KillHard();
    holder.reset();
    EXPECT_EQ(manager.LoadNamed(cString("Entry"), 0), 1) << "free again once the holder is gone";
    // The design manager keeps the standard form's name to itself.
    EXPECT_EQ(manager.IsReservedName(cString("standard FORM")), 1);
}

} // namespace
