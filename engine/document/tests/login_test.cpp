// Logging in to a database with users, driven headless on the real engine:
// the default login of the preferences opens it without a word; a wrong
// default brings the login dialog at once, a wrong typed password the stop
// message and the dialog again; a login tried before the wait after refused
// passwords has passed says how long to wait and brings the dialog again;
// Cancel ends the open without a message; the
// change of the password sets the one the next open needs; the standard
// user's choice is offered only when the database has that user; a right
// check asks first whether to log in. No password reaches the INI file, the
// status line or the engine's status text.
#include "engine/document/app_session.h"
#include "engine/document/assistant_answer.h"
#include "engine/document/database_doc.h"
#include "engine/document/login_dialog.h"
#include "engine/document/tests/document_env.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_stored_object.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/credential_store.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/preferences.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/clock.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_script.h"
#include "platform/testkit/png.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Step = testkit::ModalStep;

std::string Text(long group, long index) {
    return AppResourceModule().LoadGroupString(group, index).Str();
}

bool Enabled(testkit::Modal& m, int id) {
    return IsWindowEnabled(GetDlgItem(m.window(), id)) != 0;
}

// A user's entry record: the privilege flag A or the record flag (byte
// 14) and a password to set.
struct User {
    const char* name;
    bool admin;
    const char* password;
};

using Script = testkit::ModalScript;

// How long a user takes to type a login here: longer than the longest wait
// after refused passwords, so that no attempt of these steps comes too soon.
constexpr DWORD kTypingMs = 30000;

// The login dialog's steps: the typed user, optionally a new password.
Step TypeLogin(const char* user, const char* password, const char* newPassword = nullptr) {
    return [=](testkit::Modal& m) {
        win::AdvanceClockForTesting(kTypingMs);
        EXPECT_TRUE(m.isChecked(kLoginNamedUser));
        m.setItemText(kLoginUserId, user);
        m.setItemText(kLoginPassword, password);
        if (newPassword) {
            m.press(kLoginChangeBox);
            EXPECT_TRUE(Enabled(m, kLoginNewPassword));
            m.setItemText(kLoginNewPassword, newPassword);
        }
        m.press(2);
    };
}

Step Press(int id) {
    return [id](testkit::Modal& m) { m.press(id); };
}

class Login : public ::testing::Test {
protected:
    void SetUp() override { mProgram = std::make_unique<doctest::ProgramApp>(); }

    // The time the waits after refused passwords count by: it moves only as
    // a test moves it, never in real time.
    testkit::ManualClock mClock;

    cPreferences& Preferences() { return *(*mProgram)->GetPreferences(); }
    void SetDefault(const char* user, const char* password) {
        Preferences().SetDefaultUserID(cString(user));
        Preferences().SetDefaultPassword(cString(password));
    }

    // A database with one field and these users, made through the front
    // end's request round and closed again.
    std::string MakeProtected(const std::vector<User>& users, const char* name = "staff.zdb") {
        const std::string file = mDir.file(name);
        cDbAppSession maker(file.c_str(), &mProgram->app());
        maker.CreateDatabase();
        cDbDatabase& db = *maker.GetDatabase();
        DBFIELDFORMAT format{};
        format.type = DBTYPE_TEXT;
        format.decimals = -1;
        WORD id = 0;
        EXPECT_EQ(db.GetFieldList("Name", &format, &id), 0);
        EXPECT_EQ(db.RequestBegin(), 0);
        for (const User& u : users) {
            BYTE entry[20] = {};
            std::memcpy(entry, u.password, std::strlen(u.password));
            entry[u.admin ? 12 : 14] = 1;
            db.Request2(cString(u.name), entry);
        }
        db.RunSessionRequest();
        maker.CloseDatabase();
        return file;
    }
    std::string MakeStaff() {
        return MakeProtected({{"ADMIN", true, "secret"}, {"CLERK", false, "tiger7"}});
    }

    // Who another session of the same file finds holding it: "NAME on HOST".
    std::string HolderOf(const std::string& file) {
        cDbAppSession other(file.c_str(), &mProgram->app());
        SetDefault("admin", "secret");
        EXPECT_EQ(other.OpenDatabase(), 0);
        WORD flag = 0;
        auto holders = other.GetLockHolders(0, &flag);
        std::string all;
        for (std::size_t i = 0; holders && i < holders->Count(); ++i)
            all += (all.empty() ? "" : ", ") + holders->AtAs<cString>(i)->Str();
        other.CloseDatabase();
        return all;
    }

    testkit::TempDir mDir;
    std::unique_ptr<doctest::ProgramApp> mProgram;
};

} // namespace

TEST_F(Login, TheDefaultLoginOpensSilentlyAndAWrongOneBringsTheDialogAtOnce) {
    const std::string file = MakeStaff();
    const std::string refused = "box " + Text(kGroupLoginMessages, kTextLoginRefused);
    struct Case {
        const char* name;
        const char* defaultUser;
        const char* defaultPassword;
        std::vector<Step> steps;
        WORD opened;
        std::vector<std::string> seen;
        const char* loggedIn; // the user the open logged in, when it did
    };
    const Case cases[] = {
        {"the default login, in any case", "clerk", "TIGER7", {}, 1, {}, "CLERK"},
        {"a wrong default password: the dialog at once",
         "clerk",
         "lion",
         {TypeLogin("admin", "secret")},
         1,
         {"dialog Log In"},
         "ADMIN"},
        {"no default user: the dialog at once",
         "",
         "",
         {TypeLogin("clerk", "tiger7")},
         1,
         {"dialog Log In"},
         "CLERK"},
        {"a default longer than a login takes is not cut but not sent",
         "clerk",
         "tiger7tiger7",
         {TypeLogin("clerk", "tiger7")},
         1,
         {"dialog Log In"},
         "CLERK"},
        {"a wrong typed password: the stop message, then the dialog again",
         "",
         "",
         {TypeLogin("clerk", "tiger8"), Press(IDOK), TypeLogin("clerk", "tiger7")},
         1,
         {"dialog Log In", refused, "dialog Log In"},
         "CLERK"},
        {"Cancel ends the open without a message",
         "",
         "",
         {Press(3)},
         0,
         {"dialog Log In"},
         nullptr},
        {"Escape is Cancel",
         "",
         "",
         {[](testkit::Modal& m) { testkit::PressKey(m.window(), VK_ESCAPE); }},
         0,
         {"dialog Log In"},
         nullptr},
        {"the fifth refusal in a row ends the open with its message",
         "clerk",
         "wrong",
         {TypeLogin("clerk", "a"), Press(IDOK), TypeLogin("clerk", "b"), Press(IDOK),
          TypeLogin("clerk", "c"), Press(IDOK), TypeLogin("clerk", "d"), Press(IDOK)},
         0,
         {"dialog Log In", refused, "dialog Log In", refused, "dialog Log In", refused,
          "dialog Log In", "box " + file + " was not opened: the login was refused."},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDefault(c.defaultUser, c.defaultPassword);
        Script script(c.steps);
        cDatabaseDoc doc(&mProgram->app());
        const cString name(file);
        EXPECT_EQ(doc.Open(&name), c.opened);
        EXPECT_EQ(script.seen, c.seen);
        if (c.loggedIn) {
            EXPECT_EQ(HolderOf(file), std::string(c.loggedIn) + " on " + doctest::HostName());
        }
    }
}

// A login tried before the wait after refused passwords has passed is not
// checked: the engine answers at once, the user is told how long to wait,
// and the dialog comes again with what was typed, to be tried once the wait
// has passed. The held attempts do not count. Typed and clicked as a user
// does; the program itself waits for nothing: the test's clock moves only as
// the user here waits.
TEST_F(Login, ALoginTriedTooSoonAfterRefusalsSaysHowLongToWaitAndOpensOnceItHasPassed) {
    const std::string file = MakeStaff();
    cString waitText =
        AppResourceModule().LoadGroupString(kGroupLoginMessages, kTextLoginWaitSeconds);
    waitText.Substitute("2", 1);
    const std::string wait = "box " + waitText.Str();
    // The user's steps, with keys and clicks.
    auto typeLogin = [](const char* user, const char* password) -> Step {
        return [=](testkit::Modal& m) {
            // Each as the loop waits for the next input, as a user's come.
            for (const auto& [id, text] :
                 {std::pair<int, const char*>{kLoginUserId, user}, {kLoginPassword, password}})
                m.whenWaiting([id, text](testkit::Modal& w) {
                    const HWND field = GetDlgItem(w.window(), id);
                    testkit::Click(field, 4, 4);
                    testkit::TypeText(field, text);
                });
            m.whenWaiting([](testkit::Modal& w) {
                EXPECT_EQ(w.itemText(kLoginUserId), "clerk");
                testkit::ClickItem(w.window(), kCommandOK);
            });
        };
    };
    auto clickOk = [](testkit::Modal& m) {
        EXPECT_EQ(m.itemText(kLoginUserId), "clerk") << "what was typed stays";
        m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kCommandOK); });
    };
    // Enter on the message box, after the user has waited `ms`.
    auto enterAfter = [](DWORD ms) -> Step {
        return [ms](testkit::Modal& m) {
            m.whenWaiting([ms](testkit::Modal&) {
                win::AdvanceClockForTesting(ms);
                testkit::PressKey(nullptr, VK_RETURN);
            });
        };
    };
    struct Case {
        const char* name;
        const char* defaultUser;
        const char* defaultPassword;
        std::vector<Step> steps;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"typed too soon, tried again too soon, then after the wait",
         "",
         "",
         {typeLogin("clerk", "tiger7"), enterAfter(0), clickOk, enterAfter(2000), clickOk},
         {"dialog Log In", wait, "dialog Log In", wait, "dialog Log In"}},
        {"the default login too soon: told, then the dialog",
         "clerk",
         "tiger7",
         {enterAfter(2000), typeLogin("clerk", "tiger7")},
         {wait, "dialog Log In"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three opens whose wrong default login is refused, each given up at
        // the dialog: the clerk's next attempt must wait 2 s.
        SetDefault("clerk", "wrong");
        for (int i = 0; i < 3; ++i) {
            mClock.Advance(kTypingMs);
            Script given({Press(3)});
            cDatabaseDoc doc(&mProgram->app());
            const cString name(file);
            ASSERT_EQ(doc.Open(&name), 0);
            ASSERT_EQ(given.seen, std::vector<std::string>{"dialog Log In"});
        }
        SetDefault(c.defaultUser, c.defaultPassword);
        const DWORD before = mClock.Now();
        {
            Script script(c.steps);
            cDatabaseDoc doc(&mProgram->app());
            const cString name(file);
            EXPECT_EQ(doc.Open(&name), 1);
            EXPECT_EQ(script.seen, c.seen);
            EXPECT_EQ(mClock.Now() - before, 2000u) << "only the user waited";
            EXPECT_EQ(HolderOf(file), "CLERK on " + doctest::HostName());
        }
    }
}

TEST_F(Login, TheChangeOfThePasswordSetsTheOneTheNextOpenNeeds) {
    const std::string file = MakeStaff();
    {
        SetDefault("", "");
        Script script({TypeLogin("clerk", "tiger7", "lion9")});
        cDatabaseDoc doc(&mProgram->app());
        const cString name(file);
        ASSERT_EQ(doc.Open(&name), 1);
        EXPECT_EQ(script.seen, std::vector<std::string>{"dialog Log In"});
    }
    // The new password opens it silently; the old one no longer does.
    {
        SetDefault("clerk", "lion9");
        Script script({});
        cDatabaseDoc doc(&mProgram->app());
        const cString name(file);
        EXPECT_EQ(doc.Open(&name), 1);
        EXPECT_TRUE(script.seen.empty());
    }
    {
        SetDefault("clerk", "tiger7");
        Script script({Press(3)});
        cDatabaseDoc doc(&mProgram->app());
        const cString name(file);
        EXPECT_EQ(doc.Open(&name), 0);
        EXPECT_EQ(script.seen, std::vector<std::string>{"dialog Log In"});
    }
    // A change asked for with a wrong old password changes nothing: the
    // refusal, then the dialog again.
    {
        SetDefault("", "");
        Script script(
            {TypeLogin("clerk", "tiger7", "puma1"), Press(IDOK), TypeLogin("clerk", "lion9")});
        cDatabaseDoc doc(&mProgram->app());
        const cString name(file);
        EXPECT_EQ(doc.Open(&name), 1);
        EXPECT_EQ(script.seen.size(), 3u);
    }
}

TEST_F(Login, TheStandardUserIsOfferedOnlyWhenTheDatabaseHasIt) {
    struct Case {
        const char* name;
        bool standardUser;
    };
    for (const Case c : {Case{"with the standard user", true}, Case{"without it", false}}) {
        SCOPED_TRACE(c.name);
        std::vector<User> users = {{"ADMIN", true, "secret"}};
        if (c.standardUser)
            users.push_back({"STANDARD", false, ""});
        const std::string file =
            MakeProtected(users, c.standardUser ? "standard.zdb" : "nostandard.zdb");
        SetDefault("", "");
        Script script({[&](testkit::Modal& m) {
            EXPECT_EQ(Enabled(m, kLoginStandardUser), c.standardUser);
            // Either way it starts on the typed user, its fields enabled and
            // the new password not until the change is asked for.
            EXPECT_TRUE(m.isChecked(kLoginNamedUser));
            for (int id : {kLoginUserId, kLoginPassword, kLoginChangeBox})
                EXPECT_TRUE(Enabled(m, id)) << id;
            EXPECT_FALSE(Enabled(m, kLoginNewPassword));
            if (!c.standardUser) {
                m.press(3);
                return;
            }
            testkit::SaveWindowPng(m.window(), "login_dialog");
            m.setItemText(kLoginUserId, "somebody");
            m.press(kLoginStandardUser);
            for (int id : {kLoginUserId, kLoginPassword, kLoginChangeBox, kLoginNewPassword})
                EXPECT_FALSE(Enabled(m, id)) << id;
            m.press(2);
        }});
        cDatabaseDoc doc(&mProgram->app());
        const cString name(file);
        EXPECT_EQ(doc.Open(&name), c.standardUser ? 1 : 0);
        if (c.standardUser) {
            EXPECT_EQ(HolderOf(file), "STANDARD on " + doctest::HostName());
        }
    }
}

TEST_F(Login, TheDialogAnswersItsChoiceAndLeavesTheFieldBeingEditedOnEnter) {
    cLoginDialog dialog(&mProgram->app(), 1);
    // The standard user's choice answers its name and no password, and no
    // change even when the disabled box is checked.
    Script first({[](testkit::Modal& m) {
        // Typing keeps to what a login takes: user IDs of 20 characters,
        // passwords of 10.
        const struct {
            int id;
            std::size_t most;
        } limits[] = {{kLoginUserId, kLoginMostUserId},
                      {kLoginPassword, kLoginMostPassword},
                      {kLoginNewPassword, kLoginMostPassword}};
        m.press(kLoginChangeBox);
        for (const auto& limit : limits) {
            SCOPED_TRACE(limit.id);
            const HWND field = GetDlgItem(m.window(), limit.id);
            SetFocus(field);
            testkit::TypeText(field, std::string(limit.most + 5, 'x'));
            EXPECT_EQ(m.itemText(limit.id), std::string(limit.most, 'x'));
        }
        m.press(kLoginChangeBox);
        m.setItemText(kLoginUserId, "ann");
        m.setItemText(kLoginPassword, "pw");
        m.press(kLoginChangeBox);
        m.setItemText(kLoginNewPassword, "new");
        m.press(kLoginStandardUser);
        EXPECT_FALSE(Enabled(m, kLoginNewPassword));
        m.press(2);
    }});
    ASSERT_EQ(dialog.Execute(), 2) << ::testing::PrintToString(first.seen);
    cString user, password("x"), fresh("untouched");
    dialog.GetUserName(user);
    dialog.GetPassword(password);
    EXPECT_EQ(user.Str(), Text(kGroupSessionQuestions, kTextStandardUser));
    EXPECT_TRUE(password.IsEmpty());
    EXPECT_EQ(dialog.WantsNewPassword(), 0);
    EXPECT_EQ(dialog.GetNewPassword(fresh), 0);
    EXPECT_EQ(fresh.Str(), "untouched");

    // Shown again it is as it was left; Enter in a field moves the focus to
    // OK before OK is answered.
    bool focusOnOk = false;
    Script second({[&](testkit::Modal& m) {
        EXPECT_EQ(m.itemText(kLoginUserId), "ann");
        m.press(kLoginNamedUser);
        EXPECT_TRUE(Enabled(m, kLoginNewPassword)) << "checked still, enabled again";
        const HWND field = GetDlgItem(m.window(), kLoginPassword);
        testkit::SaveWindowPng(m.window(), "login_dialog_typed");
        SetFocus(field);
        testkit::PressKey(field, VK_RETURN);
        focusOnOk = GetFocus() == GetDlgItem(m.window(), 2);
    }});
    ASSERT_EQ(dialog.Execute(), 2);
    EXPECT_TRUE(focusOnOk);
    dialog.GetUserName(user);
    dialog.GetPassword(password);
    EXPECT_EQ(user.Str(), "ann");
    EXPECT_EQ(password.Str(), "pw");
    EXPECT_EQ(dialog.WantsNewPassword(), 1);
    EXPECT_EQ(dialog.GetNewPassword(fresh), 1);
    EXPECT_EQ(fresh.Str(), "new");
}

TEST_F(Login, ARightCheckAsksFirstWhetherToLogIn) {
    const std::string file = MakeStaff();
    const std::string question = "box " + Text(kGroupLoginMessages, kTextLoginQuestion);
    const std::string locked = "box " + Text(kGroupOpenMessages, kTextSecurityLocked);
    struct Case {
        const char* name;
        const char* defaultPassword; // the clerk's default login
        std::vector<Step> steps;
        WORD status;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"No: the right stays refused",
         "wrong",
         {Press(IDNO), Press(IDOK)},
         DBERR_SECURITY,
         {question, locked}},
        {"Yes: a user who holds it logs in",
         "wrong",
         {Press(IDYES), TypeLogin("admin", "secret")},
         0,
         {question, "dialog Log In"}},
        {"the default login right but without the right: asked as after a refusal",
         "tiger7",
         {Press(IDYES), TypeLogin("admin", "secret")},
         0,
         {question, "dialog Log In"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clerk logs in through the dialog (or the default login); the
        // default login is what the check tries first. A while after the
        // case before, whose refusals it need not wait for.
        mClock.Advance(kTypingMs);
        SetDefault("clerk", c.defaultPassword);
        cDatabaseDoc doc(&mProgram->app());
        const cString name(file);
        {
            Script login(std::string(c.defaultPassword) == "tiger7"
                             ? std::vector<Step>{}
                             : std::vector<Step>{TypeLogin("clerk", "tiger7")});
            ASSERT_EQ(doc.Open(&name), 1);
        }
        Script script(c.steps);
        // The clerk may change records but not the structure.
        EXPECT_EQ(doc.GetSession()->CheckRight(kRightStructure), c.status);
        EXPECT_EQ(script.seen, c.seen);
    }
}

TEST_F(Login, NoPasswordReachesTheIniFileTheStatusLineOrTheEngine) {
    const std::string file = MakeStaff();
    SetDefault("clerk", "lion3");
    {
        // Where no store runs, the user is told the password is not kept.
        doctest::BoxRecorder told;
        Preferences().Write();
    }
    {
        Script script({TypeLogin("clerk", "puma4"), Press(IDOK), TypeLogin("clerk", "tiger7")});
        cDatabaseDoc doc(&mProgram->app());
        const cString name(file);
        ASSERT_EQ(doc.Open(&name), 1);
        DBSTATUSRECORD record{};
        DbGetSessionStatus(doc.GetSession()->GetSessionNumber(), &record);
        const std::string status(record.text, strnlen(record.text, sizeof record.text));
        const std::string line = (*mProgram)->GetStatusBar()->GetMessage().Str();
        for (const char* secret : {"lion3", "LION3", "puma4", "PUMA4", "tiger7", "TIGER7"}) {
            EXPECT_EQ(status.find(secret), std::string::npos) << secret;
            EXPECT_EQ(line.find(secret), std::string::npos) << secret;
        }
    }
    {
        doctest::BoxRecorder told;
        Preferences().Write();
    }
    // Every INI file the program keeps, in the user's configuration folder.
    std::string ini;
    const std::filesystem::path folder =
        std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "zevra";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        ini.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(ini.find("DefaultUserID=clerk"), std::string::npos) << ini;
    for (const char* secret : {"lion3", "LION3", "puma4", "tiger7", "DefaultPassword"})
        EXPECT_EQ(ini.find(secret), std::string::npos) << secret;
}

// Under the keyring run (ctest engine_tests.SecretService): the default
// password kept in the credential store opens the database silently in the
// next run of the program.
TEST_F(Login, StoreKeptDefaultPasswordOpensSilently) {
    if (!std::getenv("ZV_SECRET_STORE_TEST"))
        GTEST_SKIP() << "needs the keyring run (ctest engine_tests.SecretService)";
    cString probe;
    if (cCredentialStore::Lookup("probe.ini", "Zevra", "probe", probe) ==
        cCredentialStore::Result::Unavailable)
        GTEST_SKIP() << "no Secret Service answers";
    const std::string file = MakeStaff();
    SetDefault("clerk", "tiger7");
    Preferences().Write();
    // The next run of the program reads its preferences afresh.
    mProgram.reset();
    mProgram = std::make_unique<doctest::ProgramApp>();
    cString password;
    Preferences().GetDefaultPassword(password);
    EXPECT_EQ(password.Str(), "tiger7");
    Script script({});
    cDatabaseDoc doc(&mProgram->app());
    const cString name(file);
    EXPECT_EQ(doc.Open(&name), 1);
    EXPECT_TRUE(script.seen.empty());
    EXPECT_EQ(HolderOf(file), "CLERK on " + doctest::HostName());
    const cIniFile& ini = *(*mProgram)->GetIniFile();
    cCredentialStore::Clear(ini.GetFile(), "Zevra", "DefaultPassword");
}

namespace {

// An answer that chooses nothing: the rights are checked before the answer
// is read.
class BareAnswer : public cAssistantAnswer {
public:
    explicit BareAnswer(WORD action) : mAction(action) {}
    WORD GetActionCode() const override { return mAction; }
    SHORT GetTaskKind() const override { return 0; }
    cString GetTaskName() const override { return cString(); }
    WORD HasMark() const override { return 0; }
    std::unique_ptr<cDbRetrieveSpec> MakeRetrieveSpec() const override { return nullptr; }
    std::unique_ptr<cDbSortSpec> MakeSortSpec() const override { return nullptr; }

private:
    WORD mAction;
};

} // namespace

TEST_F(Login, MassAnswersWithoutTheirRightShowTheRightsMessageAndAnswer0) {
    const std::string file = MakeStaff();
    const std::string question = "box " + Text(kGroupLoginMessages, kTextLoginQuestion);
    const std::string locked = "box " + Text(kGroupOpenMessages, kTextSecurityLocked);
    SetDefault("clerk", "tiger7");
    cDatabaseDoc doc(&mProgram->app());
    const cString name(file);
    ASSERT_EQ(doc.Open(&name), 1);
    // The clerk may change records but neither update nor delete them en
    // masse.
    for (const WORD action : {WORD{6}, WORD{7}}) {
        SCOPED_TRACE(action);
        Script script({Press(IDNO), Press(IDOK)});
        EXPECT_EQ(doc.CarryOutAnswer(BareAnswer(action)), 0);
        EXPECT_EQ(script.seen, (std::vector<std::string>{question, locked}));
    }
}
