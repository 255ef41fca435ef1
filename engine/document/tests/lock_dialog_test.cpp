// The lock dialogs on the real engine, with dbprobe holding the database open
// in a process of its own as a user of the database: they list that user and
// host; OK once the holder has ended takes the lock (0), OK while it stays
// lists it again, Cancel gives up (0x7400) and the query form's way out
// answers its command.
#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/document/lock_dialog.h"
#include "engine/document/tests/document_env.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/preferences.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/input.h"
#include "platform/testkit/png.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The lines of the holder list as the list names them.
std::vector<std::string> HolderLines(HWND dialog) {
    // The tests compare the whole list, so a holder too many fails them just as a missing one
    // does.
    return doctest::ListBoxLines(GetDlgItem(dialog, kLockHolderList));
}

// Gives each test a fresh database with an administrator and a clerk. The program under test logs
// in as the first and dbprobe as the second, so the two can be told apart in the holder list.
class LockDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        mProgram = std::make_unique<doctest::ProgramApp>();
        mFile = mDir.file("shared.zdb");
        cDbAppSession maker(mFile.c_str(), &mProgram->app());
        maker.CreateDatabase();
        cDbDatabase& db = *maker.GetDatabase();
        // The users are entered in one round: begun here, one Request2 for each user, then carried
        // out by RunSessionRequest before the database is closed.
        ASSERT_EQ(db.RequestBegin(), 0);
        for (const auto& [name, flag, password] :
             {std::tuple{"ADMIN", 12, "secret"}, std::tuple{"CLERK", 14, "tiger7"}}) {
            // The record starts all zero, with the password at its front and a single flag byte
            // set behind it. "secret" fills bytes 0 to 5 and ADMIN sets byte 12; "tiger7" fills
            // the same bytes and CLERK sets byte 14.
            BYTE entry[20] = {};
            std::memcpy(entry, password, std::strlen(password));
            entry[flag] = 1;
            db.Request2(cString(name), entry);
        }
        db.RunSessionRequest();
        maker.CloseDatabase();
        cPreferences& preferences = *(*mProgram)->GetPreferences();
        // With this default login the documents open without the login dialog, which no driver
        // would be there to answer, as the tests open them first.
        preferences.SetDefaultUserID(cString("admin"));
        preferences.SetDefaultPassword(cString("secret"));
    }

    // dbprobe holding the database open, logged in as the clerk.
    std::unique_ptr<testkit::ChildProcess> StartHolder() {
        auto holder = std::make_unique<testkit::ChildProcess>(std::vector<std::string>{
            (testkit::BinDir() / "dbprobe").string(), "--user", "clerk", "open", mFile});
        // The password goes in through the standard input of dbprobe and so does not appear among
        // its arguments.
        holder->Write("tiger7\n");
        // Waiting for this line makes sure the database is held before the caller goes on;
        // otherwise the lock might be taken before the holder is there. EXPECT is used because
        // ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(holder->ReadLine(), "open");
        return holder;
    }

    // Members are destroyed in reverse order, so the program is gone before the folder that holds
    // its database.
    testkit::TempDir mDir;
    std::string mFile;
    std::unique_ptr<doctest::ProgramApp> mProgram;
};

} // namespace

// Each case opens the database, starts the holder if it needs one, asks for the lock and lets the
// driver play the user. The answer, the number of dialogs and the lock flag are checked
// afterwards.
TEST_F(LockDialogs, ListTheHoldersAndAnswerAsTheUserChose) {
    // dbprobe logs in as "clerk", but the list shows the name as it was entered, in capitals.
    const std::string clerk = "CLERK on " + doctest::HostName();
    struct Case {
        const char* name;
        // When false, no dbprobe is started and no dialog may come up, so that case has neither a
        // picture nor an action.
        bool held;
        WORD form;
        const char* picture;
        // What the user does, with the holder (ended on request).
        std::function<void(testkit::Modal&, testkit::ChildProcess&)> act;
        WORD answer;
        // The lock flag expected after the answer: 1 goes with answer 0, and 0 with every answer
        // that gives up or goes another way.
        WORD lockFlag;
    };
    const Case cases[] = {
        {"OK once the holder has ended takes the lock", true, 0, "lock_dialog",
         [](testkit::Modal& m, testkit::ChildProcess& holder) {
             // Closing its input ends dbprobe, and waiting for its exit makes sure the database is
             // free before OK asks for the lock again.
             holder.CloseInput();
             EXPECT_EQ(holder.Wait(), 0);
             m.press(2);
         },
         0, 1},
        {"OK while the holder stays lists it again; Cancel gives up", true, 0, nullptr,
         [&](testkit::Modal& m, testkit::ChildProcess&) {
             // Here 2 is OK and 3 is Cancel. OK fails while the clerk stays, and the same dialog
             // remains open with its list filled again, so the driver still counts one dialog.
             m.press(2);
             EXPECT_FALSE(m.ended());
             EXPECT_EQ(HolderLines(m.window()), std::vector<std::string>{clerk});
             m.press(3);
         },
         DBERR_LOCKED, 0},
        {"Escape gives up", true, 0, nullptr,
         [](testkit::Modal& m, testkit::ChildProcess&) {
             testkit::PressKey(m.window(), VK_ESCAPE);
         },
         DBERR_LOCKED, 0},
        {"the query form's way out", true, 1, "lock_query_dialog",
         [](testkit::Modal& m, testkit::ChildProcess&) { m.press(kCmdLockGoOn); }, kCmdLockGoOn, 0},
        {"nobody else: the lock at once", false, 1, nullptr, nullptr, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cDatabaseDoc doc(&mProgram->app());
        const cString name(mFile);
        // The document is opened before the holder starts, so both have the database open when the
        // lock is asked for. Open answers 1 on success, where the session's own calls answer 0.
        ASSERT_EQ(doc.Open(&name), 1);
        std::unique_ptr<testkit::ChildProcess> holder = c.held ? StartHolder() : nullptr;
        int shown = 0;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            ++shown;
            ASSERT_EQ(m.kind(), testkit::Modal::Kind::ClassDialog);
            // The query form alone has the way out.
            EXPECT_EQ(GetDlgItem(m.window(), kCmdLockGoOn) != nullptr, c.form != 0);
            EXPECT_EQ(HolderLines(m.window()), std::vector<std::string>{clerk});
            if (c.picture)
                testkit::SaveWindowPng(m.window(), c.picture);
            c.act(m, *holder);
        });
        cDbAppSession& session = *doc.GetSession();
        // Runs the dialog to its end, so the driver has acted by the time it returns. With no
        // other holder it takes the lock and returns without showing anything.
        EXPECT_EQ(session.ShowLockHolder(c.form), c.answer);
        EXPECT_EQ(shown, c.held ? 1 : 0);
        EXPECT_EQ(session.GetLockFlag(), c.lockFlag);
        // Only the cases that got the lock have one to give back, and they do so before the
        // document goes and the next case opens the file.
        if (session.GetLockFlag())
            session.UnlockDatabase();
    }
}

// Fills the dialog without running it: the window is made from its template, the list is refreshed
// once and then read, so no driver is needed.
TEST_F(LockDialogs, AnEmptyListSaysSo) {
    cDatabaseDoc doc(&mProgram->app());
    const cString name(mFile);
    ASSERT_EQ(doc.Open(&name), 1);
    // The session handed over has the database open itself, yet it is not listed: the list is
    // about other holders.
    cLockDialog dialog(&mProgram->app(), doc.GetSession());
    dialog.BindTemplate();
    dialog.Refresh();
    EXPECT_EQ(
        HolderLines(dialog.GetWindow()->GetHandle()),
        std::vector<std::string>{
            // An empty list is not one without lines: it holds this one text in place of the
            // names.
            AppResourceModule().LoadGroupString(kGroupSessionQuestions, kTextNoHolders).Str()});
}
