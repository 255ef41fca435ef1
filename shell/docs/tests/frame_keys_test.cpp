// The main frame's key pre-translation: a key bound in the menu table is
// posted as a command for the current target and runs from the loop; the
// lookup follows the current mode; the active view's accelerators win when
// the switch is on; suspended translation and other messages go by.
#include "shell/docs/tests/doc_model.h"

#include "foundation/core/preferences.h"
#include "shell/app/main_frame.h"
#include "shell/app/vantor_app.h"
#include "shell/menus/menu_table.h"
#include "shell/menus/tests/menu_dump.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <memory>

using menutest::Definition;

namespace {

constexpr WORD kBrowse = 0x4001;  // mode group 0x4000, F5
constexpr WORD kDesign = 0x4101;  // mode group 0x4100, F5 as well
constexpr WORD kViewCmd = 0x2105; // view group 0x2100, F6
constexpr WORD kPageCmd = 0x2106; // view group 0x2100, PgDn

class RecordingApp : public cVantorApp {
public:
    using cVantorApp::cVantorApp;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override {
        commands.push_back(command);
        return cVantorApp::DoCommand(command, a, b, c);
    }
    void UpdateMenus(cMenu* menu, WORD word) override {
        if (menu)
            menu->SetEnabled(kViewCmd, 1);
        cVantorApp::UpdateMenus(menu, word);
    }
    std::vector<WORD> commands;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mResources = std::make_unique<cResourceModule>(cString("ZVWinRes.dll"));
        mApp = std::make_unique<RecordingApp>(nullptr, mResources.get());
        mApp->InitInstance();
        ASSERT_NE(mApp->GetMainFrame(), nullptr);
        mTable = std::make_unique<cMenuTable>(mApp.get(), nullptr, cString("vantor.mnu"), 10000);
        mTable->LoadDefinition(Definition({
            {1, 0x4000, 0x60, 0, 0, "&Browse"},
            {2, 0x4000, kBrowse, 0, VK_F5, "Browse records"},
            {1, 0x4100, 0x61, 0, 0, "&Design"},
            {2, 0x4100, kDesign, 0, VK_F5, "Design layout"},
            {1, 0x2100, 0x62, 0, 0, "&View"},
            {2, 0x2100, kViewCmd, 0, VK_F6, "Zoom"},
            {2, 0x2100, kPageCmd, 0, VK_NEXT, "Page"},
        }));
        mTable->Rebuild();
        mApp->SetMenuTable(mTable.get());
    }
    void TearDown() override {
        mApp->SetActiveDocument(nullptr);
        mApp->SetMenuTable(nullptr);
        mTable.reset();
        mApp.reset();
        mResources.reset();
    }
    // A key-down message as the loop hands it over, through the
    // application's own pre-translation.
    void SendKey(WORD key, UINT message = WM_KEYDOWN) {
        PostMessage(mApp->GetMainFrame()->GetHandle(), message, key, 1);
        mApp->ProcessMessages();
    }
    void SetMode(WORD group) {
        mTable->SetAllStates(0);
        mTable->SetStateByGroup(group, 1);
        mTable->SetStateByGroup(0x2100, 1);
        mTable->Rebuild();
    }

    std::unique_ptr<cResourceModule> mResources;
    std::unique_ptr<RecordingApp> mApp;
    std::unique_ptr<cMenuTable> mTable;
};

bool Ran(const std::vector<WORD>& commands, WORD command) {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

} // namespace

TEST_F(FrameTest, FindCommandByKeyFollowsTheCurrentMode) {
    // The target enables the commands of its mode, as a mode document does.
    doctest::ModelDatabase database(mApp.get());
    doctest::ModelView view(&database);
    const struct {
        WORD group;
        WORD command;
    } cases[] = {{0x4000, kBrowse}, {0x4100, kDesign}};
    for (const auto& c : cases) {
        SetMode(c.group);
        view.enable = c.command;
        EXPECT_EQ(mTable->FindCommandByKey(&view, 0, VK_F5), c.command) << c.group;
    }
    // Disabled by the target: no command.
    view.enable = 0;
    SetMode(0x4000);
    EXPECT_EQ(mTable->FindCommandByKey(&view, kModControl, VK_F5), 0);
}

TEST_F(FrameTest, ShortcutWithoutADatabasePostsTheCommandForTheFrame) {
    SetMode(0x4000);
    MSG msg{};
    msg.hwnd = mApp->GetMainFrame()->GetHandle();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F6;
    // Consumed by the pre-translation and posted, not run on the spot.
    EXPECT_EQ(mApp->PreTranslate(msg), 0);
    EXPECT_EQ(mApp->PendingCommands(), 1u);
    EXPECT_FALSE(Ran(mApp->commands, kViewCmd));
    mApp->ProcessMessages();
    // The frame's DoCommand hands it on to the application.
    EXPECT_TRUE(Ran(mApp->commands, kViewCmd));
}

TEST_F(FrameTest, ShortcutWithADatabasePostsForTheDatabaseDocument) {
    doctest::ModelDatabase database(mApp.get());
    mApp->SetActiveDocument(&database);
    SetMode(0x4000);
    SendKey(VK_F6);
    mApp->ProcessMessages();
    ASSERT_FALSE(database.commands.empty());
    EXPECT_EQ(database.commands.back(), kViewCmd);
}

TEST_F(FrameTest, KeysPassWhileSuspendedAndForOtherMessages) {
    SetMode(0x4000);
    mApp->SuspendKeyTranslation();
    SendKey(VK_F6);
    EXPECT_EQ(mApp->PendingCommands(), 0u);
    mApp->ResumeKeyTranslation();
    SendKey(VK_F6, WM_KEYUP);
    EXPECT_EQ(mApp->PendingCommands(), 0u);
    // A key no entry binds goes on to the library default.
    SendKey(VK_F9);
    EXPECT_EQ(mApp->PendingCommands(), 0u);
}

TEST_F(FrameTest, ActiveViewAcceleratorsWinOnlyWithTheSwitchOn) {
    // Add/edit mode's real table of the resource library (201) binds PgDn to
    // the next record, 0x290B; the menu table here binds PgDn as well.
    doctest::ModelDatabase database(mApp.get());
    mApp->SetActiveDocument(&database);
    SetMode(0x4000);
    doctest::ModelView view(&database, 201);
    view.parent = mApp->GetMainFrame();
    view.enable = kPageCmd;
    ASSERT_NE(view.OpenView(0, 0, 0), nullptr);
    ASSERT_NE(view.GetAccelerators(), nullptr);
    database.activeView = &view;

    auto ran = [&](WORD key) {
        view.commands.clear();
        SendKey(key);
        mApp->ProcessMessages();
        return view.commands.empty() ? WORD{0} : view.commands.back();
    };
    // Switch off: the menu table's binding.
    EXPECT_EQ(ran(VK_NEXT), kPageCmd);
    // Switch on: the view's table wins, and the command reaches the view.
    mApp->GetPreferences()->mDosAccelerators = 1;
    mApp->GetMainFrame()->ReloadAcceleratorSwitch();
    EXPECT_EQ(ran(VK_NEXT), 0x290B);
    // A key its table does not bind still goes to the menu table.
    EXPECT_EQ(ran(VK_F6), kViewCmd);

    // A view without an accelerator id keeps none.
    doctest::ModelView plain(&database);
    plain.parent = mApp->GetMainFrame();
    plain.OpenView(0, 0, 0);
    EXPECT_EQ(plain.GetAccelerators(), nullptr);
    database.activeView = nullptr;
}
