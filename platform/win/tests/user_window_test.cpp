// Windows, messages, loops, painting and scroll bars.
#include <QImage>

#include <gtest/gtest.h>

#include "platform/testkit/child_process.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/windows.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What RecordingProc saw since SetUp last reset it. Windows of the class all write to the same
// log, so a parent and its child add up in it.
struct Log {
    std::vector<UINT> messages;
    std::vector<WPARAM> sysCommands;
    std::string chars;
    int paints = 0;
    // -1 stands for no WM_VSCROLL yet, because the scroll codes themselves start at 0 (SB_LINEUP).
    int lastVScroll = -1;
    // For each WM_KEYDOWN of 'S': whether GetKeyState saw Control down.
    std::vector<bool> controlWithS;
};
// Global because a WNDPROC is a plain function pointer and has no fixture object to reach the log
// through.
Log gLog;

// Logs a message before acting on it, so the vector keeps arrival order even when handling one
// message sends further ones. WM_CHAR, WM_VSCROLL and WM_PAINT end here; the rest goes on to
// DefWindowProc, which the closing tests rely on to turn SC_CLOSE into a destroyed window.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    gLog.messages.push_back(message);
    switch (message) {
    case WM_SYSCOMMAND:
        // Windows keeps the low four bits of a system command for its own use, so they are masked
        // off before comparing: 0xF063 is logged as 0xF060, SC_CLOSE.
        gLog.sysCommands.push_back(wParam & 0xFFF0);
        break;
    case WM_CHAR:
        gLog.chars += static_cast<char>(wParam);
        return 0;
    case WM_KEYDOWN:
        // The virtual-key code of a letter is its capital in ASCII, whatever Shift does.
        // GetKeyState answers a signed 16-bit value, so bit 15 (key down) makes it negative.
        if (wParam == 'S')
            gLog.controlWithS.push_back(GetKeyState(VK_CONTROL) < 0);
        break;
    case WM_VSCROLL:
        gLog.lastVScroll = LOWORD(wParam);
        return 0;
    case WM_PAINT: {
        // Paints a red block over x 0 to 19 and y 0 to 9 and leaves the rest to the class
        // background. The pixel tests depend on this place and size.
        ++gLog.paints;
        PAINTSTRUCT paint;
        // BeginPaint also marks the update area as drawn; without it the window would still count
        // as needing paint and WM_PAINT would keep coming.
        HDC dc = BeginPaint(window, &paint);
        RECT r{0, 0, 20, 10};
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset must come before any window is made, since CreateWindow already sends messages
        // into the log.
        gLog = Log{};
        WNDCLASS cls{};
        cls.style = CS_HREDRAW | CS_VREDRAW;
        cls.lpfnWndProc = RecordingProc;
        // A system colour is passed as its index plus one (5 + 1 = 6 here), so that colour 0 can
        // be told from a null brush.
        cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        cls.lpszClassName = "RecordingWindow";
        RegisterClass(&cls);
    }
    void TearDown() override {
        // Messages still queued are run before the class they belong to is taken away.
        testkit::Pump();
        UnregisterClass("RecordingWindow", nullptr);
    }
    // Makes a top-level window with a fixed place and size; tests count on the 200 by 120 client
    // area. The caller destroys the window.
    HWND Make(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
        return CreateWindow("RecordingWindow", "Recording", style, 10, 10, 200, 120, nullptr,
                            nullptr, nullptr, nullptr);
    }
    // Counts over the whole log, for all windows of the class together; the comparison adds 0 or 1
    // for each entry.
    static int Count(UINT message) {
        int n = 0;
        for (UINT m : gLog.messages)
            n += m == message;
        return n;
    }
};

TEST_F(WindowTest, CreateSendsCreateAndSizeAndDestroySendsDestroy) {
    HWND window = Make();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Count(WM_NCCREATE), 1);
    EXPECT_EQ(Count(WM_CREATE), 1);
    // Only a lower bound: showing the window may report its size more than once.
    EXPECT_GE(Count(WM_SIZE), 1);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    // The client area is the full size asked for, because the frame Qt draws is not counted in a
    // window's rectangle.
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 120);
    EXPECT_TRUE(DestroyWindow(window));
    // No pumping is needed before these counts, since the destroy messages are sent and not
    // posted.
    EXPECT_EQ(Count(WM_DESTROY), 1);
    EXPECT_EQ(Count(WM_NCDESTROY), 1);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, StaleHandleDoesNotMatchANewWindow) {
    HWND first = Make();
    DestroyWindow(first);
    HWND second = Make();
    // The second window is made right after the first is freed, when a reused handle value would
    // be most likely.
    EXPECT_NE(first, second);
    EXPECT_FALSE(IsWindow(first));
    // A message sent to a stale handle reaches no procedure and answers 0.
    EXPECT_EQ(SendMessage(first, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_LE(reinterpret_cast<std::uintptr_t>(second), 0xFFFFu);
    DestroyWindow(second);
}

TEST_F(WindowTest, UnknownClassAndMissingParentGiveNoWindow) {
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // The class is registered this time; WS_CHILD with a null parent is what makes the call fail.
    EXPECT_EQ(CreateWindow("RecordingWindow", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                           nullptr),
              nullptr);
}

TEST_F(WindowTest, AltF4ReachesDefWindowProcAsScCloseAndDestroys) {
    HWND window = Make();
    SetFocus(window);
    // Takes the whole route: the key press with Alt down reaches DefWindowProc, which sends
    // SC_CLOSE, then WM_CLOSE, and then destroys the window.
    testkit::PressKey(window, VK_F4, testkit::kAlt);
    // Must be an ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(gLog.sysCommands.empty());
    EXPECT_EQ(gLog.sysCommands.front(), static_cast<WPARAM>(SC_CLOSE));
    EXPECT_EQ(Count(WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, CloseBoxSendsScClose) {
    HWND window = Make();
    QWidget* frame = win::FrameWidget(window);
    ASSERT_NE(frame, nullptr);
    // Closing the Qt widget is what the frame's close box does. It must go through exactly one
    // WM_SYSCOMMAND, so a program that handles SC_CLOSE can step in.
    frame->close();
    EXPECT_EQ(gLog.sysCommands.size(), 1u);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, SystemCommandCloseFromCode) {
    HWND window = Make();
    SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, KeysBecomeKeyDownAndChar) {
    HWND window = Make();
    SetFocus(window);
    // 0xE9 is e acute in code page 1252 and must arrive as that single byte, not as UTF-8.
    testkit::TypeText(window, "aB\xe9");
    EXPECT_EQ(gLog.chars, "aB\xe9");
    EXPECT_GE(Count(WM_KEYDOWN), 2);
    // Ctrl and a letter types the letter's control character.
    gLog.chars.clear();
    testkit::PressKey(window, 'V', testkit::kControl);
    testkit::PressKey(window, 'A', testkit::kControl);
    testkit::PressKey(window, 'Z', testkit::kControl | testkit::kShift);
    // A control character is the letter's low five bits: V is 0x56 and gives 0x16, A is 0x41 and
    // gives 0x01, Z is 0x5A and gives 0x1A. Shift held with Ctrl+Z changes nothing.
    EXPECT_EQ(gLog.chars, "\x16\x01\x1a");
    DestroyWindow(window);
}

TEST_F(WindowTest, KeyStateIsTheKeyboardAsItWasForTheMessage) {
    // The whole press and release is queued before the first key message is
    // handled; GetKeyState must answer for the message being handled.
    HWND window = Make();
    SetFocus(window);
    testkit::PressKey(window, 'S', testkit::kControl);
    testkit::PressKey(window, 'S');
    // Asking for the keyboard as it is now would give false for the first S too, as Control's
    // release is already queued behind it.
    EXPECT_EQ(gLog.controlWithS, (std::vector<bool>{true, false}));
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "released at the end";
    DestroyWindow(window);
}

TEST_F(WindowTest, PostedMessagesArriveInOrderAndQuitEndsGetMessage) {
    HWND window = Make();
    PostMessage(window, WM_USER + 1, 0, 0);
    PostMessage(window, WM_USER + 2, 0, 0);
    // Quit is asked for before either message is taken, yet it must not overtake them.
    PostQuitMessage(3);
    std::vector<UINT> got;
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        // Messages below WM_USER, such as those from showing the window, also pass through the
        // loop and are left out of the comparison.
        if (msg.message >= WM_USER)
            got.push_back(msg.message);
        DispatchMessage(&msg);
    }
    // GetMessage answers 0 for WM_QUIT but still fills in the structure, with the exit code in
    // wParam.
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    DestroyWindow(window);
}

TEST_F(WindowTest, NestedLoopsEachSeeTheirOwnQuit) {
    // A modal loop inside a message handler inside a loop: the inner loop
    // ends with WM_QUIT, which the outer loop then sees as well.
    HWND window = Make();
    int outerDispatched = 0;
    PostMessage(window, WM_USER + 5, 0, 0);
    MSG msg;
    bool innerRan = false;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        // The flag keeps the inner loop from being started twice.
        if (msg.message == WM_USER + 5 && !innerRan) {
            innerRan = true;
            // Posted before the inner loop starts, so that loop handles what is waiting and then
            // ends with code 9.
            PostQuitMessage(9);
            MSG inner;
            while (GetMessage(&inner, nullptr, 0, 0))
                DispatchMessage(&inner);
            EXPECT_EQ(inner.wParam, 9u);
            // The inner loop used up its own quit, so the outer loop needs a second one. The
            // different code, 10, shows which quit ended which loop.
            PostQuitMessage(10);
            continue;
        }
        ++outerDispatched;
        DispatchMessage(&msg);
    }
    EXPECT_TRUE(innerRan);
    EXPECT_EQ(msg.wParam, 10u);
    DestroyWindow(window);
}

TEST_F(WindowTest, InvalidateAndUpdatePaintIntoTheBackingImage) {
    HWND window = Make();
    // Lets the first paint happen, so that the count taken next is a steady starting point.
    testkit::Pump();
    const int before = gLog.paints;
    EXPECT_GE(before, 1);
    InvalidateRect(window, nullptr, TRUE);
    // UpdateWindow paints at once, without a message loop, so the count can be checked on the next
    // line.
    UpdateWindow(window);
    EXPECT_EQ(gLog.paints, before + 1);
    // Nothing left to draw: no second paint.
    UpdateWindow(window);
    EXPECT_EQ(gLog.paints, before + 1);
    const QImage image = win::WindowImage(window);
    ASSERT_FALSE(image.isNull());
    // QImage pixels are 0xAARRGGBB and the mask drops the alpha. A COLORREF has red in its low
    // byte, so RGB(255, 0, 0) is 0x0000FF there but 0xFF0000 here.
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(100, 60) & 0xFFFFFF, 0xFFFFFFu); // erased with COLOR_WINDOW
    DestroyWindow(window);
}

TEST_F(WindowTest, DrawingWithGetDcOutsidePaintStays) {
    HWND window = Make();
    // The first erase and paint must be over before drawing, or they would cover the blue square.
    testkit::Pump();
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    RECT r{50, 50, 60, 60};
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
    EXPECT_EQ(win::WindowImage(window).pixel(55, 55) & 0xFFFFFF, 0x0000FFu);
    DestroyWindow(window);
}

TEST_F(WindowTest, ScrollWindowMovesPixelsAndInvalidatesTheGap) {
    HWND window = Make();
    testkit::Pump();
    ScrollWindow(window, 0, 20, nullptr, nullptr);
    const QImage image = win::WindowImage(window);
    // The red block covered rows 0 to 9 and now covers 20 to 29, so row 5 is found at row 25.
    EXPECT_EQ(image.pixel(5, 25) & 0xFFFFFF, 0xFF0000u); // moved down by 20
    RECT update;
    // Asked before any pumping, since painting would empty the update area. FALSE asks for the
    // rectangle without erasing it.
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update.top, 0);
    // The uncovered strip is rows 0 to 19; the bottom edge is exclusive.
    EXPECT_EQ(update.bottom, 20);
    DestroyWindow(window);
}

TEST_F(WindowTest, ScrollRangeAndPositionAreKeptAndClamped) {
    HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE);
    RECT withBars;
    GetClientRect(window, &withBars);
    // A vertical bar that is showing takes its width out of the client area.
    EXPECT_LT(withBars.right, 200);
    SetScrollRange(window, SB_VERT, 0, 10, FALSE);
    // SetScrollPos answers the previous position, 0, while the 15 asked for is stored as 10, the
    // top of the range.
    EXPECT_EQ(SetScrollPos(window, SB_VERT, 15, TRUE), 0);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 10);
    int low = -1, high = -1;
    GetScrollRange(window, SB_VERT, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 10);
    // An empty range hides the bar and gives the client its width back.
    SetScrollRange(window, SB_VERT, 0, 0, TRUE);
    SetScrollRange(window, SB_HORZ, 0, 0, TRUE);
    RECT without;
    GetClientRect(window, &without);
    EXPECT_EQ(without.right, 200);
    DestroyWindow(window);
}

TEST_F(WindowTest, ChildWindowsGoWithTheirParent) {
    HWND parent = Make();
    // For a WS_CHILD window the menu argument carries the control id, here 5.
    HWND child = CreateWindow("RecordingWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent,
                              reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetDlgCtrlID(child), 5);
    EXPECT_TRUE(IsChild(parent, child));
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(child));
    // One WM_DESTROY for the parent and one for the child, as both write to the same log.
    EXPECT_EQ(Count(WM_DESTROY), 2);
}

TEST_F(WindowTest, OwnedWindowsKeepTheirOwnEnabledStateWhenTheOwnerIsDisabled) {
    HWND owner = Make();
    // With WS_POPUP the parent argument names an owner, not a parent, so the window stays
    // top-level.
    auto owned = [owner](DWORD style) {
        return CreateWindow("RecordingWindow", "Owned", WS_POPUP | WS_CAPTION | WS_VISIBLE | style,
                            20, 20, 80, 60, owner, nullptr, nullptr, nullptr);
    };
    HWND before = owned(0);
    HWND disabled = owned(WS_DISABLED);
    // A modal dialog disables its owner, and one made after that (as a
    // dialog box is) takes input all the same.
    EnableWindow(owner, FALSE);
    HWND after = owned(0);
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(before));
    EXPECT_TRUE(IsWindowEnabled(after));
    EXPECT_FALSE(IsWindowEnabled(disabled));
    EnableWindow(owner, TRUE);
    EXPECT_TRUE(IsWindowEnabled(before));
    // Enabling the owner again must not enable a window that was disabled in its own right.
    EXPECT_FALSE(IsWindowEnabled(disabled));
    DestroyWindow(owner);
}

// Where a dialog or box opens: centred on its owner's window, kept inside
// the screen; without an owner shown, across the screen and one third down.
TEST_F(WindowTest, ACentredFrameStandsOnItsOwnerInsideTheScreen) {
    // The screen size is read from the window system, which must be up before the metrics are
    // asked for; the expected places are built from them.
    ASSERT_TRUE(win::EnsureWindowSystem());
    const int sw = GetSystemMetrics(SM_CXSCREEN);
    const int sh = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        const char* what;
        RECT owner; // empty: no owner
        bool shown;
        int w, h;
        RECT expected;
    };
    // The first owner has its centre at (300, 250), so a 200 by 100 frame starts at (200, 200).
    // The second has its centre at (-100, -50), which would give (-200, -100) and is moved to (0,
    // 0). With an odd width of 301, half is rounded down to 150.
    const Case cases[] = {
        {"inside the owner", {100, 100, 500, 400}, true, 200, 100, {200, 200, 400, 300}},
        {"an owner off the left and top edges",
         {-300, -200, 100, 100},
         true,
         200,
         100,
         {0, 0, 200, 100}},
        {"an owner off the right and bottom edges",
         {sw - 100, sh - 50, sw + 300, sh + 250},
         true,
         200,
         100,
         {sw - 200, sh - 100, sw, sh}},
        {"larger than its owner, centred all the same",
         {100, 100, 200, 150},
         true,
         300,
         200,
         {0, 25, 300, 225}},
        {"a hidden owner: one third down the screen",
         {100, 100, 500, 400},
         false,
         200,
         100,
         {sw / 2 - 100, (sh - 100) / 3, sw / 2 + 100, (sh - 100) / 3 + 100}},
        {"no owner: one third down the screen",
         {},
         false,
         301,
         201,
         {sw / 2 - 150, (sh - 201) / 3, sw / 2 - 150 + 301, (sh - 201) / 3 + 201}},
        {"larger than the screen: its top left corner on it",
         {},
         false,
         sw + 40,
         sh + 30,
         {0, 0, sw + 40, sh + 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND owner = nullptr;
        if (!IsRectEmpty(&c.owner)) {
            owner = Make(c.shown ? WS_OVERLAPPEDWINDOW | WS_VISIBLE : WS_OVERLAPPEDWINDOW);
            // Replaces the fixed size from Make with the rectangle of the case.
            MoveWindow(owner, c.owner.left, c.owner.top, c.owner.right - c.owner.left,
                       c.owner.bottom - c.owner.top, FALSE);
        }
        // A child of the owner stands for it: the place is its top-level window's.
        HWND child = owner ? CreateWindow("RecordingWindow", "", WS_CHILD | WS_VISIBLE, 5, 5, 20,
                                          20, owner, nullptr, nullptr, nullptr)
                           : nullptr;
        // Without an owner the child is null, which asks for the place one third down the screen.
        const RECT r = win::CentredFrame(child, c.w, c.h);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        if (owner)
            DestroyWindow(owner);
    }
}

TEST_F(WindowTest, TimerFiresUnderAPumpedLoop) {
    HWND window = Make();
    ASSERT_NE(SetTimer(window, 7, 10, nullptr), 0u);
    testkit::PumpFor(120);
    // A 10 ms timer could fire about twelve times in 120 ms, but at most one WM_TIMER waits at a
    // time, so only one is required.
    EXPECT_GE(Count(WM_TIMER), 1);
    EXPECT_TRUE(KillTimer(window, 7));
    // Counted after KillTimer; a tick that still arrived in the next 60 ms would raise it.
    const int fired = Count(WM_TIMER);
    testkit::PumpFor(60);
    EXPECT_EQ(Count(WM_TIMER), fired);
    EXPECT_FALSE(KillTimer(window, 7));
    DestroyWindow(window);
}

TEST_F(WindowTest, WindowTextRoundTrips1252) {
    HWND window = Make();
    SetWindowText(window, "Caf\xe9 \x80");
    char buffer[16];
    // Six bytes: C, a, f, 0xE9, the space and 0x80. The closing zero is not counted.
    EXPECT_EQ(GetWindowText(window, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "Caf\xe9 \x80");
    // The buffer size includes the closing zero, so 4 leaves room for three characters.
    EXPECT_EQ(GetWindowText(window, buffer, 4), 3);
    EXPECT_STREQ(buffer, "Caf");
    DestroyWindow(window);
}

TEST_F(WindowTest, PictureIsWrittenUnderTheBuildTree) {
    HWND window = Make();
    testkit::Pump();
    const std::filesystem::path file = testkit::SaveWindowPng(window, "user_window_test");
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(std::filesystem::exists(file));
    QImage read(QString::fromStdString(file.string()));
    EXPECT_EQ(read.width(), 200);
    // A name that leads out of the output folder is refused with an empty path.
    EXPECT_TRUE(testkit::SaveWindowPng(window, "../escape").empty());
    DestroyWindow(window);
}

} // namespace

namespace {
TEST_F(WindowTest, AWindowMovedBeforeItIsShownComesUpThere) {
    HWND window = Make(WS_OVERLAPPEDWINDOW);
    // The window is still hidden here, so the place has to be remembered until it is shown: 60 +
    // 400 gives the right edge 460, and 50 + 300 the bottom 350.
    ASSERT_TRUE(MoveWindow(window, 60, 50, 400, 300, TRUE));
    RECT before{};
    GetWindowRect(window, &before);
    ShowWindow(window, SW_SHOW);
    testkit::Pump();
    RECT shown{};
    ASSERT_TRUE(GetWindowRect(window, &shown));
    EXPECT_EQ(before.left, 60);
    EXPECT_EQ(shown.left, 60);
    EXPECT_EQ(shown.top, 50);
    EXPECT_EQ(shown.right, 460);
    EXPECT_EQ(shown.bottom, 350);
    DestroyWindow(window);
}
} // namespace

namespace {
// The start time /proc gives a process (field 22 of its stat line).
std::string StartTimeOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The second field is the program name in brackets and may itself hold spaces or brackets, so
    // splitting starts after the last closing one. An unreadable file gives an empty line, where
    // npos + 1 wraps to 0, and the answer is empty.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field;
    // The first word after the name is field 3; each round overwrites the last, so field 22
    // remains.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    return field;
}

TEST(ProcessWindows, OnlyProcessesThatStillRunCount) {
    // XDG_RUNTIME_DIR must be set for this test, as getenv's answer goes straight into the path.
    const std::filesystem::path dir =
        std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / "zevra" / "windows";
    win::OtherProcessWindowPlaces(nullptr); // makes the directory
    pid_t ended = 0;
    {
        testkit::ChildProcess child({"/bin/true"});
        ASSERT_TRUE(child.Started());
        // The number is kept past the end of the child object, to name a process that no longer
        // runs.
        ended = child.Pid();
    }
    // The parent is a process other than this one that is sure to be running during the test.
    const pid_t parent = getppid();
    struct Case {
        const char* what;
        pid_t pid;
        std::string started;
        bool counts;
    };
    // The second and third cases use the same running process and differ only in the start time,
    // which is what tells a reused process number from the original.
    const std::vector<Case> cases = {
        {"a process that ended", ended, "1", false},
        {"its number taken by another process", parent, "1", false},
        {"a process that runs", parent, StartTimeOf(parent), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = dir / std::to_string(c.pid);
        // The first line is the start time, the second left, top, right, bottom and class. The
        // class comes last because it may hold spaces. The temporary stream closes at the end of
        // the statement, so the file is complete before it is read.
        std::ofstream(file) << c.started << "\n10 20 210 170 Frame Class\n";
        const std::vector<RECT> places = win::OtherProcessWindowPlaces("Frame Class");
        ASSERT_EQ(places.size(), c.counts ? 1u : 0u);
        if (c.counts) {
            EXPECT_EQ(places[0].left, 10);
            EXPECT_EQ(places[0].bottom, 170);
            EXPECT_TRUE(win::OtherProcessWindowPlaces("Another Class").empty());
        }
        // A file of a process that does not run is cleared away.
        EXPECT_EQ(std::filesystem::exists(file), c.counts);
        std::filesystem::remove(file);
    }
}

// A publication folder that others may write to (another user's, made first
// below /tmp where there is no runtime directory) is not used: what it holds
// is not read, and nothing is written there.
TEST(ProcessWindows, AFolderOthersMayWriteToIsNotUsed) {
    testkit::TempDir runtime;
    const std::filesystem::path dir = runtime.path() / "zevra" / "windows";
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(runtime.path() / "zevra", std::filesystem::perms::all);
    const pid_t parent = getppid();
    // The record itself is valid, so only the folder's permissions can keep it from being counted.
    std::ofstream(dir / std::to_string(parent))
        << StartTimeOf(parent) << "\n10 20 210 170 Frame Class\n";
    // Copied into a string because setenv may make the pointer from getenv invalid.
    const std::string kept = std::getenv("XDG_RUNTIME_DIR");
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    EXPECT_TRUE(win::OtherProcessWindowPlaces("Frame Class").empty());
    setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
    std::filesystem::permissions(runtime.path() / "zevra", std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    // The same record counts once only the owner can write to the folder. This also shows that the
    // variable is read anew on each call.
    EXPECT_EQ(win::OtherProcessWindowPlaces("Frame Class").size(), 1u) << "the user's own is";
    // Later tests in this process use the variable, so its old value is put back.
    setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
}

TEST_F(WindowTest, ShownCaptionedWindowsArePublishedForTheOtherProcesses) {
    const std::filesystem::path file = std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) /
                                       "zevra" / "windows" / std::to_string(getpid());
    HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    MoveWindow(window, 30, 40, 300, 200, TRUE);
    testkit::Pump();
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file);
    std::string started, line;
    std::getline(in, started);
    std::getline(in, line);
    EXPECT_EQ(started, StartTimeOf(getpid()));
    // The right and bottom edges are published, not the size: 30 + 300 = 330 and 40 + 200 = 240.
    EXPECT_EQ(line, "30 40 330 240 RecordingWindow");
    ShowWindow(window, SW_HIDE);
    // Hiding the only window shown takes the file away at once, without pumping.
    EXPECT_FALSE(std::filesystem::exists(file));
    DestroyWindow(window);
}
} // namespace
