// Accelerator tables: read from the module's resources, and key messages
// translated through them into WM_COMMAND, with the modifiers held as the
// message was taken and the menu's greyed items left alone.
#include <gtest/gtest.h>

#include "platform/win/user/user_internal.h"
#include "platform/win/windows.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<WPARAM> gCommands;
int gInitMenus = 0;

LRESULT CALLBACK AccelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        gCommands.push_back(wParam);
        return 0;
    }
    if (message == WM_INITMENU)
        ++gInitMenus;
    return DefWindowProc(window, message, wParam, lParam);
}

class AcceleratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        gCommands.clear();
        gInitMenus = 0;
        WNDCLASS cls{};
        cls.lpfnWndProc = AccelProc;
        cls.lpszClassName = "AccelWindow";
        RegisterClass(&cls);
        mWindow = CreateWindow("AccelWindow", "Keys", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        mTable = LoadAccelerators(GetModuleHandle(nullptr), MAKEINTRESOURCE(30));
        ASSERT_NE(mTable, nullptr);
    }
    void TearDown() override {
        DestroyAcceleratorTable(mTable);
        DestroyWindow(mWindow);
        UnregisterClass("AccelWindow", nullptr);
    }
    // A key message as the loop takes it: the input message carries the
    // states of the modifiers held, which take effect as it is taken.
    int Translate(UINT message, WPARAM key, std::vector<int> held = {}) {
        for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
            win::NoteKeyState(vk, std::find(held.begin(), held.end(), vk) != held.end());
        win::QueueInputMessage(mWindow, message, key, 0, {});
        MSG msg{};
        EXPECT_TRUE(PeekMessage(&msg, mWindow, message, message, PM_REMOVE));
        return TranslateAccelerator(mWindow, mTable, &msg);
    }
    HWND mWindow = nullptr;
    HACCEL mTable = nullptr;
};

} // namespace

TEST_F(AcceleratorTest, ReadsTheTableAsCompiled) {
    ACCEL entries[8] = {};
    ASSERT_EQ(CopyAcceleratorTable(mTable, nullptr, 0), 6);
    ASSERT_EQ(CopyAcceleratorTable(mTable, entries, 8), 6);
    EXPECT_EQ(CopyAcceleratorTable(mTable, entries, 2), 2);
    struct Case {
        BYTE fVirt;
        WORD key;
        WORD cmd;
    } expected[] = {
        {0, 3, 300},                     // "^C" is the control character
        {0, 'a', 301},                   // a character
        {FVIRTKEY, VK_F5, 302},          // a virtual key alone
        {FVIRTKEY | FCONTROL, 'O', 303}, // with Ctrl
        {FVIRTKEY | FCONTROL | FSHIFT, VK_F5, 304},
        {FVIRTKEY, VK_F6, 305}, // the last one: its end mark is not a flag
    };
    CopyAcceleratorTable(mTable, entries, 8);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(entries[i].fVirt, expected[i].fVirt) << i;
        EXPECT_EQ(entries[i].key, expected[i].key) << i;
        EXPECT_EQ(entries[i].cmd, expected[i].cmd) << i;
    }
}

TEST_F(AcceleratorTest, MissingAndDamagedTablesGiveNoHandle) {
    const HINSTANCE self = GetModuleHandle(nullptr);
    ASSERT_NE(FindResource(self, MAKEINTRESOURCE(31), RT_ACCELERATOR), nullptr);
    ASSERT_NE(FindResource(self, MAKEINTRESOURCE(32), RT_ACCELERATOR), nullptr);
    EXPECT_EQ(LoadAccelerators(self, MAKEINTRESOURCE(29)), nullptr); // not there
    EXPECT_EQ(LoadAccelerators(self, MAKEINTRESOURCE(31)), nullptr); // cut inside an entry
    EXPECT_EQ(LoadAccelerators(self, MAKEINTRESOURCE(32)), nullptr); // no end mark
    EXPECT_EQ(CopyAcceleratorTable(nullptr, nullptr, 0), 0);
    EXPECT_FALSE(DestroyAcceleratorTable(nullptr));
    MSG msg{mWindow, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(mWindow, nullptr, &msg), 0);
}

TEST_F(AcceleratorTest, KeysBecomeTheirCommandsWithExactlyTheirModifiers) {
    struct Case {
        UINT message;
        WPARAM key;
        std::vector<int> held;
        WPARAM command; // 0: not translated
    } cases[] = {
        {WM_KEYDOWN, VK_F5, {}, 302},
        {WM_KEYDOWN, VK_F5, {VK_CONTROL, VK_SHIFT}, 304},
        {WM_KEYDOWN, VK_F5, {VK_CONTROL}, 0}, // Ctrl alone binds nothing
        {WM_KEYDOWN, VK_F5, {VK_SHIFT}, 0},
        {WM_KEYDOWN, 'O', {VK_CONTROL}, 303},
        {WM_KEYDOWN, 'O', {}, 0},
        {WM_SYSKEYDOWN, VK_F6, {VK_MENU}, 0}, // the entry asks for no Alt
        {WM_KEYDOWN, VK_F6, {}, 305},
        {WM_CHAR, 3, {VK_CONTROL}, 300},    // a character entry takes WM_CHAR
        {WM_KEYDOWN, 'C', {VK_CONTROL}, 0}, // ... and not the key-down
        {WM_CHAR, 'a', {}, 301},
        {WM_SYSCHAR, 'a', {VK_MENU}, 0}, // the entry asks for no Alt
        {WM_CHAR, 'A', {VK_SHIFT}, 0},   // another character
        {WM_KEYUP, VK_F5, {}, 0},
        {WM_KEYDOWN, VK_F7, {}, 0},
    };
    for (const Case& c : cases) {
        gCommands.clear();
        const int answer = Translate(c.message, c.key, c.held);
        if (c.command) {
            EXPECT_NE(answer, 0) << c.message << " " << c.key;
            ASSERT_EQ(gCommands.size(), 1u) << c.message << " " << c.key;
            EXPECT_EQ(gCommands[0], MAKEWPARAM(c.command, 1));
        } else {
            EXPECT_EQ(answer, 0) << c.message << " " << c.key;
            EXPECT_TRUE(gCommands.empty()) << c.message << " " << c.key;
        }
    }
}

TEST_F(AcceleratorTest, AGreyedMenuItemIsNotSent) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 302, "&Refresh");
    AppendMenu(file, MF_STRING | MF_GRAYED, 305, "&Stop");
    AppendMenu(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(file), "&File");
    ASSERT_TRUE(SetMenu(mWindow, bar));
    // The window brings its menu up to date first; what it greys stays unsent.
    EXPECT_NE(Translate(WM_KEYDOWN, VK_F6), 0);
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(gInitMenus, 1);
    EXPECT_NE(Translate(WM_KEYDOWN, VK_F5), 0);
    EXPECT_EQ(gCommands, (std::vector<WPARAM>{MAKEWPARAM(302, 1)}));
    // A command the menu does not hold is sent as it is.
    gCommands.clear();
    EXPECT_NE(Translate(WM_KEYDOWN, 'O', {VK_CONTROL}), 0);
    EXPECT_EQ(gCommands, (std::vector<WPARAM>{MAKEWPARAM(303, 1)}));
    SetMenu(mWindow, nullptr);
    DestroyMenu(bar);
}
