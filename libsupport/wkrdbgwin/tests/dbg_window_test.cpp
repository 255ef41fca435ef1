// The debug-output window: made on demand over the lines collected so far,
// scrolled by keys, and dropping its log when it is closed.
#include "libsupport/wkrdbgwin/dbg_log_access.h"
#include "libsupport/wkrdbgwin/wkrdbgwin.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DbgWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        dbglog::DbgClearLog();
    }
    void TearDown() override {
        TERMINATEDBGWND(0);
        dbglog::DbgClearLog();
    }

    // The library keeps its state to itself; the window is found by its class.
    static HWND Window() { return FindWindow("DBGWINCLS", nullptr); }

    static int LineHeight(HWND window) {
        HDC dc = GetDC(window);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        ReleaseDC(window, dc);
        return tm.tmHeight + tm.tmExternalLeading;
    }

    // The rightmost column with ink in the band of text rows [top, top + height),
    // or -1 when the band is blank.
    static int InkRight(HWND window, int top, int height) {
        RECT client;
        GetClientRect(window, &client);
        HDC dc = GetDC(window);
        int right = -1;
        for (int y = top; y < top + height && y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                if (c != CLR_INVALID && GetRValue(c) < 128 && GetGValue(c) < 128)
                    right = std::max(right, x);
            }
        ReleaseDC(window, dc);
        return right;
    }
};

TEST_F(DbgWindow, ShowsTheLinesWrittenBeforeItWasMade) {
    ASSERT_EQ(DBGCSTR("first line"), 1);
    ASSERT_EQ(DBGCSTR("second line"), 1);
    ASSERT_EQ(Window(), nullptr);

    ASSERT_EQ(DBGNEWDISPLAY(), 1);
    const HWND window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(DBGNEWDISPLAY(), 1); // a second call makes no second window
    EXPECT_EQ(Window(), window);

    char className[32] = "";
    GetClassName(window, className, sizeof className);
    EXPECT_STREQ(className, "DBGWINCLS");
    char title[64] = "";
    GetWindowText(window, title, sizeof title);
    EXPECT_STREQ(title, "Ostrel Debug Window Manager");
    EXPECT_TRUE(GetWindowLong(window, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // Few lines: the range ends below 0, so the lines stand at the bottom.
    RECT client;
    GetClientRect(window, &client);
    const int lh = LineHeight(window);
    ASSERT_GT(lh, 0);
    const int page = (client.bottom - client.top) / lh;
    int low = 0, high = 0;
    GetScrollRange(window, SB_VERT, &low, &high);
    EXPECT_EQ(high, 2 + 2 - page);
    const int pos = GetScrollPos(window, SB_VERT);
    EXPECT_EQ(pos, high);

    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    testkit::Pump();
    // Line i stands at y = lh * (1 - pos + i).
    EXPECT_GT(InkRight(window, lh * (1 - pos + 0), lh), 0);
    EXPECT_GT(InkRight(window, lh * (1 - pos + 1), lh), 0);
    EXPECT_EQ(InkRight(window, lh * (1 - pos + 2), lh), -1);
}

TEST_F(DbgWindow, HomeShowsTheFirstLineAndEndTheLast) {
    // Line i is i + 1 characters long, so its ink shows which line a row holds.
    for (int i = 0; i < 120; ++i)
        ASSERT_EQ(DBGCSTR(std::string(static_cast<std::size_t>(i % 50 + 1), 'M').c_str()), 1);
    ASSERT_EQ(DBGNEWDISPLAY(), 1);
    const HWND window = Window();
    const int lh = LineHeight(window);
    int low = 0, high = 0;
    GetScrollRange(window, SB_VERT, &low, &high);
    ASSERT_GT(high, 0);

    SendMessage(window, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 0);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    const int firstRow = InkRight(window, lh, lh);      // line 0: one character
    const int secondRow = InkRight(window, 2 * lh, lh); // line 1: two
    EXPECT_GT(firstRow, 0);
    EXPECT_GT(secondRow, firstRow);

    SendMessage(window, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), high);
    SendMessage(window, WM_KEYDOWN, VK_DOWN, 0); // nothing below the end
    EXPECT_EQ(GetScrollPos(window, SB_VERT), high);
    SendMessage(window, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), high - 1);
    SendMessage(window, WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_LT(GetScrollPos(window, SB_VERT), high - 1);
    SendMessage(window, WM_KEYDOWN, VK_HOME, 0);
    SendMessage(window, WM_KEYDOWN, VK_UP, 0); // nothing above the top
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 0);

    // A new line brings the view one line down.
    ASSERT_EQ(DBGCSTR("one more"), 1);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 1);
}

TEST_F(DbgWindow, ScrollsSidewaysByPagesOfEightCharacters) {
    ASSERT_EQ(DBGCSTR("wide"), 1);
    ASSERT_EQ(DBGNEWDISPLAY(), 1);
    const HWND window = Window();
    int low = 0, high = 0;
    GetScrollRange(window, SB_HORZ, &low, &high);
    EXPECT_GE(high, 0);
    SendMessage(window, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(GetScrollPos(window, SB_HORZ), std::min(8, high));
    SendMessage(window, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(GetScrollPos(window, SB_HORZ), 0);
    SendMessage(window, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100000 & 0xFFFF), 0);
    EXPECT_LE(GetScrollPos(window, SB_HORZ), high);
}

TEST_F(DbgWindow, ClosingByHandDropsTheLog) {
    ASSERT_EQ(DBGCSTR("kept until the window closes"), 1);
    ASSERT_EQ(DBGNEWDISPLAY(), 1);
    const HWND window = Window();
    SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    testkit::Pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(dbglog::DbgLogLines().empty());

    // A new log starts without a window; the next display shows it.
    ASSERT_EQ(DBGCSTR("after"), 1);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(dbglog::DbgLogLines(), std::vector<std::string>{"after"});
    ASSERT_EQ(DBGNEWDISPLAY(), 1);
    EXPECT_NE(Window(), nullptr);
}

TEST_F(DbgWindow, TerminateClosesTheWindow) {
    ASSERT_EQ(DBGCSTR("line"), 1);
    ASSERT_EQ(DBGNEWDISPLAY(), 1);
    const HWND window = Window();
    TERMINATEDBGWND(0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(dbglog::DbgLogLines().empty());
    // The class stays registered without the flag: a window can be made again.
    EXPECT_EQ(DBGNEWDISPLAY(), 1);
}

TEST_F(DbgWindow, AfterTheClassIsEndedTheNextDisplayMakesItAgain) {
    // The memory glue's full exit ends the class; a program started again in
    // the same process still gets its window.
    ASSERT_EQ(DBGNEWDISPLAY(), 1);
    TERMINATEDBGWND(1);
    EXPECT_EQ(Window(), nullptr);
    WNDCLASS cls{};
    EXPECT_FALSE(GetClassInfo(nullptr, "DBGWINCLS", &cls)) << "the class was ended";
    ASSERT_EQ(DBGCSTR("after the exit"), 1);
    ASSERT_EQ(DBGNEWDISPLAY(), 1);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(dbglog::DbgLogLines(), std::vector<std::string>{"after the exit"});
}

} // namespace
