// The program started as a user starts it, in process: main's own start-up
// with the registrations main makes, the preferences in the program's INI
// file and a database named on the command line. What the preferences say
// reaches the open database document, and the engine's alerts reach the
// status line; the user ends the program by closing its window.
#include "zvwin/front_end_program.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/db_session.h"

#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/core/ini_file.h"
#include "shell/core/preferences.h"
#include "shell/menus/menu_table.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/resource_module.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// No test may reach a credential store of the user's: the preferences would
// ask it for the default password.
const bool gBusCut = [] {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zevra-test-no-bus", 1);
    return true;
}();

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mFile = mDir.file("Orders.zdb");
        cDbSession maker(mFile.c_str());
        maker.CreateDatabase();
        maker.CloseDatabase();
    }
    // The preferences as the user left them in the program's INI file.
    static void SetPreferences(const char* networkId, SHORT assistant) {
        const cResourceModule resources(cString("ZVWinRes.dll"));
        cIniFile ini;
        cPreferences preferences(resources, ini);
        preferences.SetNetworkID(cString(networkId));
        preferences.mAssistant = assistant;
        preferences.Write();
    }
    static std::string ItemText(HWND frame, WORD command) {
        char text[100] = "";
        GetMenuString(GetMenu(frame), command, text, sizeof text, MF_BYCOMMAND);
        return text;
    }

    testkit::TempDir mDir;
    std::string mFile;
};

} // namespace

TEST_F(ProgramStart, PreferencesAndAlertsReachTheOpenDatabase) {
    SetPreferences("ANN.LEE", 1);
    cFrontEndProgram program({mFile});
    ASSERT_TRUE(program.Start());
    testkit::Pump(); // the open that the command line posted
    cVantorApp* app = program.GetApplication();
    ASSERT_NE(app, nullptr);
    auto* document = dynamic_cast<cDatabaseDoc*>(app->GetActiveDocument());
    ASSERT_NE(document, nullptr);
    cDbAppSession* session = document->GetSession();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->IsOpen());
    const HWND frame = app->GetMainFrame()->GetHandle();

    // The NetworkID names the program's session to the other users of the
    // database: another one that asks for it is told who holds it.
    ASSERT_EQ(session->LockDatabase(), 0);
    {
        cDbSession other(mFile.c_str());
        EXPECT_EQ(other.OpenDatabase(), DBERR_LOCKED);
        const std::string holder = other.Op1122().Str();
        EXPECT_NE(holder.find("ANN.LEE"), std::string::npos) << holder;
    }
    session->UnlockDatabase();
    // The Assistant preference chooses the text of the assistant command
    // when the menu bar opens: the second text while it is on.
    const cMenuTable& table = *app->GetMenuTable();
    std::size_t at = 0;
    while (table.EntryAt(at).command != kCmdAssistant)
        ++at;
    SendMessage(frame, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(frame)), 0);
    EXPECT_EQ(ItemText(frame, kCmdAssistant), table.ItemText(table.EntryAt(at + 1)).Str());
    app->GetPreferences()->mAssistant = 0;
    SendMessage(frame, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(frame)), 0);
    EXPECT_EQ(ItemText(frame, kCmdAssistant), table.ItemText(table.EntryAt(at)).Str());

    // An alert the engine gives through the session's callback shows on the
    // status line, and the engine's code 12 puts back what was there.
    cVantorStatusBar& status = *app->GetStatusBar();
    const std::string before = status.GetMessage().Str();
    DBSTARTBLOCK block{};
    ASSERT_EQ(DbGetSessionBlock(session->GetSessionNumber(), &block), 0);
    ASSERT_NE(block.callbacks.alertMessage, nullptr);
    block.callbacks.alertMessage(session->GetSessionNumber(), 1);
    cString checking = app->GetResourceModule()->LoadGroupString(kGroupStatusLine, 10020);
    checking.Substitute(cString(mFile), 1);
    EXPECT_EQ(status.GetMessage().Str(), checking.Str());
    block.callbacks.alertMessage(session->GetSessionNumber(), 12);
    EXPECT_EQ(status.GetMessage().Str(), before);

    // The user closes the window: the database closes and the loop ends.
    PostMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(app->GetActiveDocument(), nullptr);
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(ProgramStart, WithoutANetworkIdTheSessionIsNamedOtherwise) {
    // The other side of the first test: the name comes from the preference.
    SetPreferences("", 0);
    cFrontEndProgram program({mFile});
    ASSERT_TRUE(program.Start());
    testkit::Pump();
    auto* document = dynamic_cast<cDatabaseDoc*>(program.GetApplication()->GetActiveDocument());
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetSession()->LockDatabase(), 0);
    cDbSession other(mFile.c_str());
    EXPECT_EQ(other.OpenDatabase(), DBERR_LOCKED);
    EXPECT_EQ(other.Op1122().Str().find("ANN.LEE"), std::string::npos);
    document->GetSession()->UnlockDatabase();
}
