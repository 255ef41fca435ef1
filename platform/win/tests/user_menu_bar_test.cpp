// The visible menu bar: SetMenu shows the menu along the top of the frame,
// the client area gives up the bar's height, the items carry their texts
// and states, and choosing one sends WM_COMMAND to the window.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/user/menu_bar.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/windows.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<WPARAM> gCommands;
std::vector<WPARAM> gInitPopups;

LRESULT CALLBACK BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        gCommands.push_back(wParam);
        return 0;
    }
    if (message == WM_INITMENUPOPUP)
        gInitPopups.push_back(wParam);

    return DefWindowProc(window, message, wParam, lParam);
}

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCommands.clear();
        gInitPopups.clear();
        WNDCLASS cls{};
        cls.lpfnWndProc = BarProc;
        cls.lpszClassName = "MenuBarWindow";
        RegisterClass(&cls);
        mWindow = CreateWindow("MenuBarWindow", "Bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                               320, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        mFile = CreatePopupMenu();
        AppendMenu(mFile, MF_STRING, 101, "&Open...\tCtrl+O");
        AppendMenu(mFile, MF_SEPARATOR, 0, nullptr);
        AppendMenu(mFile, MF_STRING | MF_GRAYED, 102, "&Close");
        AppendMenu(mFile, MF_STRING | MF_CHECKED, 103, "&Ruler");
        HMENU more = CreatePopupMenu();
        AppendMenu(more, MF_STRING, 104, "&Deep");
        AppendMenu(mFile, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(more), "&More");
        mBar = CreateMenu();
        AppendMenu(mBar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(mFile), "&File");
        AppendMenu(mBar, MF_STRING, 200, "&Go");
    }
    void TearDown() override {
        if (IsWindow(mWindow))
            DestroyWindow(mWindow);
        DestroyMenu(mBar);
        testkit::Pump();
        UnregisterClass("MenuBarWindow", nullptr);
    }
    QMenuBar* Bar() const {
        QWidget* frame = win::FrameWidget(mWindow);
        return frame ? frame->findChild<QMenuBar*>() : nullptr;
    }
    static QMenu* FileMenu(QMenuBar* bar) {
        return bar->actions().value(0) ? bar->actions().value(0)->menu() : nullptr;
    }
    HWND mWindow = nullptr;
    HMENU mBar = nullptr;
    HMENU mFile = nullptr;
};

TEST_F(MenuBarTest, SetMenuShowsTheBarAboveAShorterClientArea) {
    RECT before;
    GetClientRect(mWindow, &before);
    ASSERT_TRUE(SetMenu(mWindow, mBar));
    QMenuBar* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    const int height = win::MenuBarHeight(mWindow);
    EXPECT_GT(height, 0);
    RECT after;
    GetClientRect(mWindow, &after);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom - height);
    EXPECT_EQ(win::ClientWidget(mWindow)->y(), height);

    // Resizing the frame keeps the room for the bar.
    MoveWindow(mWindow, 10, 10, 400, 300, TRUE);
    testkit::Pump();
    GetClientRect(mWindow, &after);
    EXPECT_EQ(after.right, 400);
    EXPECT_EQ(after.bottom, 300 - height);

    // Taking the menu away gives the client area its height back.
    ASSERT_TRUE(SetMenu(mWindow, nullptr));
    EXPECT_EQ(win::MenuBarHeight(mWindow), 0);
    GetClientRect(mWindow, &after);
    EXPECT_EQ(after.bottom, 300);
    testkit::SaveWindowPng(mWindow, "menu_bar_removed");
}

TEST_F(MenuBarTest, ItemsCarryTextsStatesAndSubmenus) {
    SetMenu(mWindow, mBar);
    QMenuBar* bar = Bar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text().toStdString(), "&File");
    EXPECT_EQ(bar->actions()[1]->text().toStdString(), "&Go");
    QMenu* file = FileMenu(bar);
    ASSERT_NE(file, nullptr);
    const QList<QAction*> items = file->actions();
    ASSERT_EQ(items.size(), 5);
    // The key text stays after the tab, where the menu shows it right-aligned.
    EXPECT_EQ(items[0]->text().toStdString(), "&Open...\tCtrl+O");
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_FALSE(items[2]->isEnabled());
    EXPECT_TRUE(items[3]->isChecked());
    ASSERT_NE(items[4]->menu(), nullptr);
    EXPECT_EQ(items[4]->menu()->actions().value(0)->text().toStdString(), "&Deep");
    testkit::SaveWindowPng(mWindow, "menu_bar_items");

    // The opened menu as the user sees it: key text right-aligned, the
    // greyed and checked items, the arrow of the submenu.
    bar->setActiveAction(bar->actions()[0]);
    testkit::Pump();
    EXPECT_TRUE(file->isVisible());
    const std::filesystem::path picture = testkit::ScreenshotDir() / "menu_bar_open_file_menu.png";
    std::filesystem::create_directories(testkit::ScreenshotDir());
    EXPECT_TRUE(file->grab().save(QString::fromStdString(picture.string())));
    file->hide();
    testkit::Pump();
}

TEST_F(MenuBarTest, ChoosingAnItemSendsItsCommand) {
    SetMenu(mWindow, mBar);
    QMenu* file = FileMenu(Bar());
    ASSERT_NE(file, nullptr);
    file->actions()[0]->trigger();
    file->actions()[4]->menu()->actions()[0]->trigger();
    Bar()->actions()[1]->trigger();
    testkit::Pump();
    EXPECT_EQ(gCommands, (std::vector<WPARAM>{101, 104, 200}));
}

TEST_F(MenuBarTest, OpeningADropDownAsksForItsStatesFirst) {
    SetMenu(mWindow, mBar);
    QMenu* file = FileMenu(Bar());
    ASSERT_NE(file, nullptr);
    // A state changed after the bar was made shows when the menu opens.
    EnableMenuItem(mFile, 102, MF_BYCOMMAND | MF_ENABLED);
    emit file->aboutToShow();
    ASSERT_EQ(gInitPopups.size(), 1u);
    EXPECT_EQ(gInitPopups[0], reinterpret_cast<WPARAM>(mFile));
    EXPECT_TRUE(file->actions()[2]->isEnabled());
}

TEST_F(MenuBarTest, DrawMenuBarShowsChangedItems) {
    SetMenu(mWindow, mBar);
    ModifyMenu(mBar, 1, MF_BYPOSITION | MF_STRING | MF_GRAYED, 200, "&Stop");
    AppendMenu(mBar, MF_STRING, 201, "&Help");
    ASSERT_TRUE(DrawMenuBar(mWindow));
    QMenuBar* bar = Bar();
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(bar->actions()[1]->text().toStdString(), "&Stop");
    EXPECT_FALSE(bar->actions()[1]->isEnabled());
    EXPECT_FALSE(DrawMenuBar(nullptr));
}

TEST_F(MenuBarTest, ChildWindowsAndDeadMenusGetNoBar) {
    HWND child = CreateWindow("MenuBarWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, mWindow,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(SetMenu(child, mBar));
    HMENU gone = CreateMenu();
    DestroyMenu(gone);
    EXPECT_FALSE(SetMenu(mWindow, gone));
    EXPECT_EQ(Bar(), nullptr);
}

TEST_F(MenuBarTest, AltAndAMnemonicOpensItsMenuWhicheverWindowIsActive) {
    SetMenu(mWindow, mBar);
    testkit::Pump();
    // Qt's own shortcut for a bar title works only while the frame is the
    // active window; after a modal loop, or with another window active, the
    // key still reaches the frame and must open the menu all the same.
    HWND other = CreateWindow("MenuBarWindow", "Other", WS_OVERLAPPEDWINDOW, 400, 10, 120, 80,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    struct Case {
        const char* state;
        void (*arrange)(HWND frame, HWND other);
    } cases[] = {
        {"the frame active", [](HWND frame, HWND) { SetActiveWindow(frame); }},
        {"another window active",
         [](HWND, HWND other) {
             ShowWindow(other, SW_SHOW);
             SetActiveWindow(other);
         }},
        {"the active window hidden", [](HWND, HWND other) { ShowWindow(other, SW_HIDE); }},
    };
    for (const Case& c : cases) {
        c.arrange(mWindow, other);
        testkit::Pump();
        int opened = 0;
        for (int press = 0; press < 30; ++press) {
            testkit::PressKeyAtFrame(mWindow, 'F', testkit::kAlt);
            if (testkit::OpenMenuTitle() == "&File")
                ++opened;
            // Out of the menu and out of the bar, as the user leaves them.
            testkit::PressKeyAtFrame(mWindow, VK_ESCAPE);
            testkit::PressKeyAtFrame(mWindow, VK_ESCAPE);
            testkit::CloseMenus();
        }
        EXPECT_EQ(opened, 30) << c.state;
    }
    // Alt and a letter no title has opens nothing.
    testkit::PressKeyAtFrame(mWindow, 'Q', testkit::kAlt);
    EXPECT_EQ(testkit::OpenMenuTitle(), "");
    DestroyWindow(other);
}

} // namespace
