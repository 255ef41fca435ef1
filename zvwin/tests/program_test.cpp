// The program started as a user starts it, in process: main's own start-up
// with the registrations main makes, the preferences in the program's INI
// file and a database named on the command line. What the preferences say
// reaches the open database document, and the engine's alerts reach the
// status line; the user ends the program by closing its window.
#include "zvwin/front_end_program.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/db_session.h"

#include "foundation/core/ini_file.h"
#include "foundation/core/preferences.h"
#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/menus/menu_table.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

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

TEST_F(ProgramStart, TheFramesPlaceIsKeptAsItClosesAndTakenAtTheNextStart) {
    const cRect kept{60, 50, 460, 350};
    // The user moves and sizes the frame, then closes it: its place is kept.
    {
        cFrontEndProgram program({});
        ASSERT_TRUE(program.Start());
        const HWND frame = program.GetApplication()->GetMainFrame()->GetHandle();
        MoveWindow(frame, kept.left, kept.top, kept.Width(), kept.Height(), TRUE);
        PostMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EQ(program.Run(), 0);
    }
    {
        cIniFile ini;
        cString place;
        ASSERT_TRUE(
            ini.GetString(cString(kIniSection), cString(cMainFrame::kKeyFramePlace), place));
        EXPECT_EQ(place.Str(), "60,50,400,300");
    }
    // The next start comes up there.
    cFrontEndProgram program({});
    ASSERT_TRUE(program.Start());
    testkit::Pump();
    const HWND frame = program.GetApplication()->GetMainFrame()->GetHandle();
    RECT shown{};
    ASSERT_TRUE(GetWindowRect(frame, &shown));
    EXPECT_EQ(cRect::FromRECT(shown), kept);

    PostMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(program.Run(), 0);
}

namespace {
// The places of the frames the other programs show, once there are `count`
// of them (empty when they do not come).
std::vector<cRect> WaitForFrames(std::size_t count) {
    std::vector<cRect> frames;
    for (int wait = 0; wait < 300 && frames.size() != count; ++wait) {
        testkit::PumpFor(100);
        frames.clear();
        for (const RECT& place : win::OtherProcessWindowPlaces(VisualClassName()))
            frames.push_back(cRect::FromRECT(place));
    }
    return frames.size() == count ? frames : std::vector<cRect>();
}
} // namespace

TEST_F(ProgramStart, ASecondInstanceDoesNotOpenOnTopOfTheFirst) {
    // Both programs read the place the last one kept.
    ASSERT_TRUE(WritePrivateProfileString(kIniSection, cMainFrame::kKeyFramePlace, "60,50,400,300",
                                          "zvwin.ini"));
    const cRect kept{60, 50, 460, 350};
    testkit::ChildProcess first({(testkit::BinDir() / "zvwin").string()});
    ASSERT_TRUE(first.Started());
    const std::vector<cRect> one = WaitForFrames(1);
    ASSERT_EQ(one.size(), 1u) << "the first instance showed no frame";
    EXPECT_EQ(one[0], kept);

    testkit::ChildProcess second({(testkit::BinDir() / "zvwin").string()});
    ASSERT_TRUE(second.Started());
    const std::vector<cRect> two = WaitForFrames(2);
    ASSERT_EQ(two.size(), 2u) << "the second instance showed no frame";
    const cRect placed = two[0] == kept ? two[1] : two[0];
    // A caption's height down and right, the same size.
    const LONG step = std::max<LONG>(GetSystemMetrics(SM_CYCAPTION), 20);
    cRect expected = kept;
    expected.Offset(step, step);
    EXPECT_EQ(placed, expected);
    second.Stop();
    first.Stop();
}

TEST(FrameCascade, AFrameMovesOffTheFramesItWouldCover) {
    const cRect screen{0, 0, 800, 600};
    const cRect wanted{40, 40, 440, 340};
    struct Case {
        const char* what;
        cRect start;
        std::vector<cRect> others;
        cRect expected;
    };
    const std::vector<Case> cases = {
        {"alone", wanted, {}, wanted},
        {"another elsewhere", wanted, {{300, 200, 700, 500}}, wanted},
        {"one on its place", wanted, {wanted}, {64, 64, 464, 364}},
        {"one a little off", wanted, {{50, 30, 450, 330}}, {64, 64, 464, 364}},
        {"two cascaded already", wanted, {wanted, {64, 64, 464, 364}}, {88, 88, 488, 388}},
        // Past the screen's edge it starts again at the corner.
        {"at the edge", {380, 260, 780, 560}, {{380, 260, 780, 560}}, {0, 0, 400, 300}},
        {"at the corner too",
         {380, 260, 780, 560},
         {{380, 260, 780, 560}, {0, 0, 400, 300}},
         {24, 24, 424, 324}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CascadeFrame(c.start, c.others, screen, 24), c.expected);
    }
}
