// The window half of the debug-output window: the window class, the window
// made on demand, its scroll ranges, scrolling by keys and scroll bars, and
// painting the log's lines with TextOut.

#include "libsupport/wkrdbgwin/dbg_state.h"
#include "libsupport/wkrdbgwin/wkrdbgwin.h"

#include <cstring>

namespace dbgwin {
namespace {

// Class style: one class for every task, redrawn when the width or the
// height changes.
constexpr UINT kClassStyle = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
// Topmost, and no WM_PARENTNOTIFY (there is no parent anyway).
constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_NOPARENTNOTIFY;
// Minimized, visible, overlapped window with caption, system menu, sizing
// frame, minimize and maximize boxes, and both scroll bars.
constexpr DWORD kStyle = 0x30FF0000;

// What the window keeps beside the shared state: metrics, sizes and the
// scroll state, all zero while there is no window.
struct View {
    // Average character width in pixels, and also the unit of horizontal scrolling.
    LONG charWidth = 0;
    LONG capsWidth = 0;
    LONG lineHeight = 0;
    // An estimate of the widest line made once in OnCreate, not measured from the log's lines.
    LONG widest = 0;
    LONG clientWidth = 0;
    LONG clientHeight = 0;
    // Scroll positions are counted in lines here and in character widths for hPos, never in
    // pixels.
    LONG vPos = 0;
    LONG vMax = 0;
    LONG hPos = 0;
    LONG hMax = 0;
};

View& TheView() {
    static View view;
    return view;
}

// Has to run after each change of the line count or client size, since the scroll handlers limit
// their steps by the vMax and hMax set here.
void SetScrollRanges(HWND window) {
    State& s = TheState();
    View& v = TheView();
    // The line height is 0 when no font metrics could be read, hence the guard against dividing by
    // it.
    const LONG perPage = v.lineHeight > 0 ? v.clientHeight / v.lineHeight : 0;
    v.vMax = static_cast<LONG>(s.lines) + 2 - perPage;
    if (v.vPos > v.vMax)
        v.vPos = v.vMax;
    SetScrollRange(window, SB_VERT, 0, v.vMax, FALSE);
    SetScrollPos(window, SB_VERT, v.vPos, TRUE);

    // With widest 640, a client width of 400 and characters 8 wide this gives 240 / 8 + 2 = 32. A
    // window wider than the text by enough would give a negative range, which becomes 0.
    v.hMax = v.charWidth > 0 ? (v.widest - v.clientWidth) / v.charWidth + 2 : 0;
    if (v.hMax < 0)
        v.hMax = 0;
    if (v.hPos > v.hMax)
        v.hPos = v.hMax;
    SetScrollRange(window, SB_HORZ, 0, v.hMax, FALSE);
    SetScrollPos(window, SB_HORZ, v.hPos, TRUE);
}

void TakeClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    TheView().clientWidth = client.right - client.left;
    TheView().clientHeight = client.bottom - client.top;
}

// Runs inside CreateWindowEx, before DBGNEWDISPLAY has stored the handle in the state, so the
// window is passed along as an argument.
void OnCreate(HWND window) {
    View& v = TheView();
    HDC dc = GetDC(window);
    // Stays all zero when there is no device context; the metrics are then 0, and the code that
    // divides by them checks for that.
    TEXTMETRIC tm{};
    if (dc != nullptr) {
        GetTextMetrics(dc, &tm);
        ReleaseDC(window, dc);
    }
    v.charWidth = tm.tmAveCharWidth;
    // The pitch bit set means a variable-pitch font.
    v.capsWidth = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? 3 * v.charWidth / 2 : v.charWidth;
    v.lineHeight = tm.tmHeight + tm.tmExternalLeading;
    // For a variable-pitch font with an average width of 8, capsWidth is 12 and the result is 40 *
    // 8 + 22 * 12 = 584 pixels.
    v.widest = 40 * v.charWidth + 22 * v.capsWidth;
    // WM_CLOSE sets this flag and nothing clears it on the way out, so without the reset a second
    // window could not be closed.
    TheState().closing = 0;
    TakeClientSize(window);
    SetScrollRanges(window);
}

// Shortens a step so that the position does not pass 0 or max: at position 3 of 10, a step of -5
// becomes -3 and a step of 20 becomes 7.
LONG Clamp(LONG step, LONG pos, LONG max) {
    if (step < -pos)
        step = -pos;
    if (step > max - pos)
        step = max - pos;
    return step;
}

void OnVScroll(HWND window, WORD code, WORD thumb) {
    View& v = TheView();
    const LONG page = v.lineHeight > 0 ? v.clientHeight / v.lineHeight : 0;
    LONG step = 0;
    switch (code) {
    case SB_LINEUP:
        step = -1;
        break;
    case SB_LINEDOWN:
        step = 1;
        break;
    case SB_PAGEUP:
        // Moves at least one line, even when the window is too low to show a full one.
        step = -(page > 1 ? page : 1);
        break;
    case SB_PAGEDOWN:
        step = page > 1 ? page : 1;
        break;
    case SB_THUMBTRACK:
        // The thumb gives an absolute position, turned here into a step so that it passes through
        // the same limit as the others. The view follows while the thumb is being dragged.
        step = static_cast<LONG>(thumb) - v.vPos;
        break;
    case SB_TOP:
        step = -v.vPos;
        break;
    case SB_BOTTOM:
        step = v.vMax - v.vPos;
        break;
    default:
        step = 0;
        break;
    }
    step = Clamp(step, v.vPos, v.vMax);
    if (step == 0)
        return;
    v.vPos += step;
    // The picture moves against the scroll position: going one line down shifts the contents up by
    // one line height. ScrollWindow marks the uncovered strip for painting, and UpdateWindow below
    // paints it at once.
    ScrollWindow(window, 0, -step * v.lineHeight, nullptr, nullptr);
    SetScrollPos(window, SB_VERT, v.vPos, TRUE);
    UpdateWindow(window);
}

void OnHScroll(HWND window, WORD code, WORD thumb) {
    View& v = TheView();
    LONG step = 0;
    switch (code) {
    case SB_LINELEFT:
        step = -1;
        break;
    case SB_LINERIGHT:
        step = 1;
        break;
    case SB_PAGELEFT:
        // A horizontal page is a fixed 8 characters, whatever the window's width.
        step = -8;
        break;
    case SB_PAGERIGHT:
        step = 8;
        break;
    // Sent when the thumb is released, so unlike the vertical bar the view does not follow the
    // drag.
    case SB_THUMBPOSITION:
        step = static_cast<LONG>(thumb) - v.hPos;
        break;
    default:
        step = 0;
        break;
    }
    step = Clamp(step, v.hPos, v.hMax);
    if (step == 0)
        return;
    v.hPos += step;
    ScrollWindow(window, -step * v.charWidth, 0, nullptr, nullptr);
    SetScrollPos(window, SB_HORZ, v.hPos, TRUE);
}

// Keys are turned into scroll messages, so they obey the same limits as the scroll bars. The left
// and right arrows move by a page of 8 characters, not by one.
void OnKeyDown(HWND window, WPARAM key) {
    switch (key) {
    case VK_PRIOR:
        SendMessage(window, WM_VSCROLL, SB_PAGEUP, 0);
        break;
    case VK_NEXT:
        SendMessage(window, WM_VSCROLL, SB_PAGEDOWN, 0);
        break;
    case VK_END:
        SendMessage(window, WM_VSCROLL, SB_BOTTOM, 0);
        break;
    case VK_HOME:
        SendMessage(window, WM_VSCROLL, SB_TOP, 0);
        break;
    case VK_UP:
        SendMessage(window, WM_VSCROLL, SB_LINEUP, 0);
        break;
    case VK_DOWN:
        SendMessage(window, WM_VSCROLL, SB_LINEDOWN, 0);
        break;
    case VK_LEFT:
        SendMessage(window, WM_HSCROLL, SB_PAGELEFT, 0);
        break;
    case VK_RIGHT:
        SendMessage(window, WM_HSCROLL, SB_PAGERIGHT, 0);
        break;
    default:
        break;
    }
}

void OnPaint(HWND window) {
    State& s = TheState();
    View& v = TheView();
    const char* bytes = nullptr;
    if (s.logBlock != nullptr)
        bytes = static_cast<const char*>(GlobalLock(s.logBlock));
    if (bytes == nullptr) {
        // With no log there is nothing to draw, but the update region must still be cleared, or
        // Windows would go on sending WM_PAINT.
        ValidateRect(window, nullptr);
        return;
    }
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (dc != nullptr && v.lineHeight > 0) {
        LONG first = v.vPos + paint.rcPaint.top / v.lineHeight - 1;
        if (first < 0)
            first = 0;
        LONG end = v.vPos + paint.rcPaint.bottom / v.lineHeight;
        if (end > static_cast<LONG>(s.lines))
            end = static_cast<LONG>(s.lines);
        // Walk to the first line to draw; every line ends in its zero, and
        // the walk never leaves the used bytes.
        DWORD at = 0;
        LONG line = 0;
        while (line < first && at < s.bytesUsed) {
            at += static_cast<DWORD>(strnlen(bytes + at, s.bytesUsed - at)) + 1;
            ++line;
        }
        for (LONG i = first; i < end && at < s.bytesUsed; ++i) {
            const std::size_t length = strnlen(bytes + at, s.bytesUsed - at);
            // At hPos 0 the text starts one character width from the left edge.
            TextOut(dc, v.charWidth * (1 - v.hPos), v.lineHeight * (1 - v.vPos + i), bytes + at,
                    static_cast<int>(length));
            at += static_cast<DWORD>(length) + 1;
        }
    }
    EndPaint(window, &paint);
    GlobalUnlock(s.logBlock);
}

// Closing the window also discards the log. Clearing the handle lets DBGNEWDISPLAY make a new
// window and lets TERMINATEDBGWND see that this one is gone.
void OnDestroy() {
    TheState().window = nullptr;
    DropLog();
    TheView() = View{};
}

} // namespace

bool RegisterWindowClass() {
    State& s = TheState();
    WNDCLASS cls{};
    cls.style = kClassStyle;
    cls.lpfnWndProc = DEBUGWNDPROC;
    cls.cbClsExtra = 0;
    cls.cbWndExtra = 0;
    cls.hInstance = s.instance;
    cls.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszMenuName = nullptr;
    cls.lpszClassName = s.className;
    // Kept in the state so that DBGNEWDISPLAY knows whether the class must be registered again.
    s.classRegistered = RegisterClass(&cls) != 0;
    return s.classRegistered;
}

void WindowLineAdded() {
    State& s = TheState();
    if (s.window == nullptr)
        return;
    const HWND window = s.window;
    // The keyboard focus moves to the debug window with each new line, away from whatever had it.
    SetFocus(window);
    TakeClientSize(window);
    SetScrollRanges(window);
    // Scrolls by one line rather than to the bottom. The ranges are set first because the step is
    // limited by vMax, which has just grown with the new line.
    SendMessage(window, WM_VSCROLL, SB_LINEDOWN, 0);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

} // namespace dbgwin

using namespace dbgwin;

WKRDBGWIN_API WORD DBGNEWDISPLAY() {
    try {
        EnsureStarted();
        State& s = TheState();
        if (s.window != nullptr)
            return 1;
        // The class may have been ended by TERMINATEDBGWND while the library stayed started, so it
        // is registered again here when needed.
        if (!s.started || (!s.classRegistered && !RegisterWindowClass()))
            return 0;
        const HWND window =
            CreateWindowEx(kExStyle, s.className, s.title, kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, s.instance, nullptr);
        if (window == nullptr)
            return 0;
        s.window = window;
        // The sizes were taken while the handle was not yet known; take them
        // again now that the window stands at its final size.
        TakeClientSize(window);
        SetScrollRanges(window);
        return 1;
    } catch (...) {
        return 0;
    }
}

WKRDBGWIN_API LRESULT DEBUGWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        switch (message) {
        case WM_CREATE:
            OnCreate(window);
            return 0;
        case WM_SIZE:
            // WM_SIZE carries the new client width in the low word and the height in the high
            // word, so the window need not be asked.
            TheView().clientWidth = LOWORD(lParam);
            TheView().clientHeight = HIWORD(lParam);
            SetScrollRanges(window);
            return 0;
        case WM_VSCROLL:
            OnVScroll(window, LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_HSCROLL:
            OnHScroll(window, LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_KEYDOWN:
            OnKeyDown(window, wParam);
            return 0;
        case WM_PAINT:
            OnPaint(window);
            return 0;
        case WM_CLOSE:
            // Only the first WM_CLOSE destroys the window; another one arriving while it is being
            // destroyed is ignored.
            if (TheState().closing == 0) {
                TheState().closing = 1;
                DestroyWindow(window);
            }
            return 0;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
        }
    } catch (...) {
        return 0;
    }
}

WKRDBGWIN_API void TERMINATEDBGWND(WORD flag) {
    try {
        State& s = TheState();
        if (s.window != nullptr)
            SendMessage(s.window, WM_CLOSE, 0, 0);
        // SendMessage returns after the window has handled the close, so OnDestroy has already
        // cleared the handle by now. The class is ended only when no window is left, because
        // Windows refuses to unregister a class that is still in use.
        if (s.window == nullptr && flag != 0 && s.classRegistered) {
            UnregisterClass(s.className, s.instance);
            s.classRegistered = false;
        }
    } catch (...) {
    }
}
