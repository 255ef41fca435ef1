#pragma once
// The Windows user interface on this platform: windows, messages, dialogs,
// controls, menus, message boxes, timers, caret, cursors, clipboard. Written
// over Qt in the visual half. Texts are code page 1252 throughout.
//
// Handles: an HWND is an entry of the window layer's table, never a pointer.
// Its value fits in 16 bits (the system stores window handles in 16 bits):
// twelve bits of slot and four of generation, and a freed slot goes to the
// back of the free list, so a stale handle does not match a new window.

#include "platform/win/dialog_template.h"
#include "platform/win/wintypes.h"

#include <vector>

// Style numbers and the common dialogs' control ids, shared with the
// resource scripts.
#include "platform/win/dialog_ids.h"
#include "platform/win/rc_styles.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, std::uintptr_t, DWORD);
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;

// ---- message boxes -------------------------------------------------------------
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_TYPEMASK 0x000F
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_NOFOCUS 0x8000

// Shows a modal box and answers the button pressed (IDOK ... IDNO), or 0 when
// no box could be shown (no window system). Escape and the close box answer
// IDCANCEL where the box has a Cancel button (IDOK for MB_OK).
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Sounds the bell (nothing on the offscreen platform). Always TRUE.
BOOL MessageBeep(UINT type);

// ---- help ---------------------------------------------------------------------------
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_KEY 0x0101
#define HELP_COMMAND 0x0102
#define HELP_PARTIALKEY 0x0105
#define HELP_MULTIKEY 0x0201

// Opens a help file at a topic, a keyword (HELP_KEY, HELP_PARTIALKEY: `data`
// is the address of the keyword text) or its contents. This platform has no
// help viewer: every request but HELP_QUIT tells the user in a message box
// over `owner` that no help file is installed (naming the topic's context
// number for HELP_CONTEXT) and answers FALSE. HELP_QUIT has no help to close
// and answers TRUE without a box.
BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, std::uintptr_t data);
// A window's help context number: 0 until it is set; a dialog made from a
// template starts with the template's help id (DIALOGEX; 0 for DIALOG).
// SetWindowContextHelpId answers FALSE for a handle that names no window.
BOOL SetWindowContextHelpId(HWND window, DWORD context);
DWORD GetWindowContextHelpId(HWND window);

// ---- structures ------------------------------------------------------------------
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};

// ---- owner-drawn controls ------------------------------------------------------------
// An owner-drawn button (BS_OWNERDRAW) or list box (LBS_OWNERDRAWFIXED,
// LBS_OWNERDRAWVARIABLE) is drawn by its parent: the control sends
// WM_DRAWITEM with a DRAWITEMSTRUCT whenever it or one of its items must be
// painted, and a list asks its parent for the height of its items with
// WM_MEASUREITEM (a fixed list once, before its first item is shown; a
// variable one for every item when it is added). A sorted owner-drawn list
// without LBS_HASSTRINGS places each new item by WM_COMPAREITEM. The parent
// answers TRUE for a message it handled. The structures are the caller's for
// the length of the message; hDC draws on the control (for a list item, over
// the item's rectangle, in the list's client coordinates).
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;     // the list item's index; 0 for a button
    UINT itemAction; // ODA_ bits: what is asked (ODA_DRAWENTIRE here)
    UINT itemState;  // ODS_ bits: selected (a pressed button), disabled, focus
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    std::uintptr_t itemData; // the list item's data
};
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight; // in: the height of a line of the list's font; out: the answer
    std::uintptr_t itemData;
};
struct COMPAREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    HWND hwndItem;
    UINT itemID1;
    std::uintptr_t itemData1;
    UINT itemID2;
    std::uintptr_t itemData2;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;
using LPCOMPAREITEMSTRUCT = COMPAREITEMSTRUCT*;

// ---- class styles ------------------------------------------------------------------
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

// ---- window styles -------------------------------------------------------------------
#define WS_CHILDWINDOW WS_CHILD
#define CW_USEDEFAULT ((int)0x80000000)

// ---- messages ------------------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
// WM_MOUSEACTIVATE is asked of a window whenever the user would give it the
// keyboard focus: a press of a mouse button in it (the low word of lParam
// HTCLIENT, the high word the press message) and the dialog manager's Tab,
// mnemonics and first control (the high word 0). A window that answers
// MA_NOACTIVATE never takes the focus that way: the press reaches it and the
// focus stays where it was, and the dialog manager passes it by.
// DefWindowProc answers MA_ACTIVATE.
#define MA_ACTIVATE 1
#define MA_NOACTIVATE 3
#define HTCLIENT 1
#define WM_GETMINMAXINFO 0x0024
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_COMPAREITEM 0x0039
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYFIRST 0x0100
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_CTLCOLOR 0x0019
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSELAST 0x0209
// The wheel turned: the key state in the low word of wParam, the signed
// distance in its high word (WHEEL_DELTA a notch, away from the user
// positive), the pointer's screen point in lParam. A window that does not
// take it (DefWindowProc) passes it to its parent.
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSEHWHEEL 0x020E
#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))
#define GET_KEYSTATE_WPARAM(wParam) (LOWORD(wParam))
#define WM_PARENTNOTIFY 0x0210
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_USER 0x0400

// WM_SIZE kinds.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// Mouse key state in wParam.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// WM_SYSCOMMAND codes.
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120

// WM_ACTIVATE states.
#define WA_INACTIVE 0
#define WA_ACTIVE 1

// ---- virtual keys ------------------------------------------------------------------------
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_CLEAR 0x0C
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_HELP 0x2F
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91

// ---- scroll bars ---
// WM_VSCROLL and WM_HSCROLL carry the code in the low word of wParam, the
// thumb position (SB_THUMBTRACK, SB_THUMBPOSITION) in its high word, and the
// scroll-bar control (null for the window's own bars) in
// lParam.------------------------------------------------------------------------
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003

// ---- ShowWindow, SetWindowPos, GetWindow, window words ----------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_DESKTOP ((HWND)0)

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

#define GWL_WNDPROC (-4)
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_STYLE (-26)
#define GCL_WNDPROC (-24)
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8

// ---- PeekMessage, RedrawWindow, ScrollWindowEx
// ---------------------------------------------------
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

#define RDW_INVALIDATE 0x0001
#define RDW_ERASE 0x0004
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004

// ---- windows ---------------------------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass);
int GetClassName(HWND window, LPSTR className, int maxCount);
WORD GetClassWord(HWND window, int index);
LONG GetClassLong(HWND window, int index);

// Makes a window of a registered or standard class ("BUTTON", "EDIT",
// "LISTBOX", "COMBOBOX", "STATIC", "SCROLLBAR"). Sends WM_NCCREATE and
// WM_CREATE; answers null when the class is unknown, the parent is not a
// window, the table is full, or WM_CREATE answers -1.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param);
// Sends WM_DESTROY to the window and then to its children, WM_NCDESTROY, and
// frees the handles. FALSE for a handle that is not a window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL ShowWindow(HWND window, int command);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL IsChild(HWND parent, HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);
// Outer rectangle in screen coordinates (the frame drawn by Qt is not counted).
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
HWND GetParent(HWND window);
HWND SetParent(HWND window, HWND parent);
HWND GetWindow(HWND window, UINT relation);
HWND GetDesktopWindow();
HWND GetTopWindow(HWND window);
HWND FindWindow(LPCSTR className, LPCSTR windowName);
HWND WindowFromPoint(POINT point);
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
BOOL SetForegroundWindow(HWND window);
HWND SetCapture(HWND window);
HWND GetCapture();
void ReleaseCapture();
BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int maxCount);
int GetWindowTextLength(HWND window);
LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);
LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
WORD GetWindowWord(HWND window, int index);
WORD SetWindowWord(HWND window, int index, WORD value);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);

// ---- messages ------------------------------------------------------------------------------
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Waits for the next message: posted ones first, then WM_PAINT for a window
// with something to draw, then WM_TIMER. Answers 0 on WM_QUIT, else 1.
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL WaitMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
BOOL InSendMessage();
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
UINT RegisterWindowMessage(LPCSTR name);

// ---- painting -------------------------------------------------------------------------------
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A window's device context draws on its image; a control that Qt draws
// gives one that measures (text in the control's font) and shows nothing.
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL ValidateRgn(HWND window, HRGN region);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
int GetUpdateRgn(HWND window, HRGN region, BOOL erase);
BOOL UpdateWindow(HWND window);
BOOL RedrawWindow(HWND window, const RECT* update, HRGN region, UINT flags);
// Moves the client area's pixels by (dx, dy) and invalidates what was uncovered.
BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip);
BOOL LockWindowUpdate(HWND window);

// ---- the window's own scroll bars and scroll-bar controls
// ------------------------------------------
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND window, int bar, BOOL show);
// The window's own bars: range, position and, while the thumb is dragged,
// the 32-bit tracking position (WM_VSCROLL and WM_HSCROLL carry 16 bits).
struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
BOOL EnableScrollBar(HWND window, int bar, UINT arrows);

// ---- rectangles ---------------------------------------------------------------------------------
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* dest, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

// ---- keyboard and mouse state
// --------------------------------------------------------------------- The state of a key as the
// last message taken from the queue saw it: bit 15 set while down. Knows Shift, Control, Alt and
// the mouse buttons.
SHORT GetKeyState(int virtualKey);
// Bit 15 while the key is down now; bit 0 when it went down (in a message
// taken from the queue) since the last call for that key.
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
UINT GetDoubleClickTime();

// ---- timers
// -------------------------------------------------------------------------------------- A timer
// posts WM_TIMER (at most one waiting per timer) while a loop pumps; with a procedure,
// DispatchMessage calls it instead of the window procedure. On the clock a
// test drives (win::UseManualClockForTesting) timers fall due as it moves.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

// ---- caret
// ---------------------------------------------------------------------------------------
BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
BOOL SetCaretBlinkTime(UINT milliseconds);
UINT GetCaretBlinkTime();

// ---- cursors and icons
// ------------------------------------------------------------------------------
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
// Standard cursors (instance null) are Qt's shapes; a module's own cursor
// resources answer the arrow for now.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// Sets the cursor shown over every window of the program (the wait cursor
// included); answers the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);

// ---- system metrics and colours
// -----------------------------------------------------------------------
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_SWAPBUTTON 23
#define SM_MOUSEPRESENT 19
int GetSystemMetrics(int index);

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
// The classic colour scheme, the same on every machine (pictures compare).
COLORREF GetSysColor(int index);
BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors);

// ---- clipboard
// -----------------------------------------------------------------------------------------
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_OEMTEXT 7
#define CF_DIB 8
// Text (CF_TEXT, 1252 bytes, a global memory block ending in a zero) goes to
// the desktop clipboard as Unicode text; registered formats travel as bytes
// under a type of their own name; bitmaps as images; metafile pictures
// (CF_METAFILEPICT: a global memory block holding a METAFILEPICT) as their
// mapping mode, extents and metafile bytes under a type of their own, read
// back through the bounded metafile reader. SetClipboardData takes
// ownership of the handle (for a picture, of the block and its metafile)
// when it answers it; null leaves it the caller's.
struct METAFILEPICT {
    LONG mm;   // the mapping mode to play the metafile in
    LONG xExt; // extents: 0.01 mm in MM_ISOTROPIC and MM_ANISOTROPIC when
    LONG yExt; // positive, only the aspect when negative; 0 none given
    HMETAFILE hMF;
};
using LPMETAFILEPICT = METAFILEPICT*;
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
// A fresh global memory block (or HBITMAP for CF_BITMAP) owned by the
// clipboard until the next EmptyClipboard or read; null when absent, and
// for a picture whose metafile bytes the bounded reader refuses.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
UINT RegisterClipboardFormat(LPCSTR name);
int GetClipboardFormatName(UINT format, LPSTR name, int maxCount);
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
HWND GetClipboardOwner();

// ---- dialogs
// -------------------------------------------------------------------------------------------
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Modal dialogs from a DIALOG resource of `instance`. Answer EndDialog's
// result, or -1 when the template is missing or broken (win::LastErrorText
// says why) or no window could be made.
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
// From a template already read (win::ParseDialogTemplate).
int DialogBoxIndirectParam(HINSTANCE instance, const win::DialogTemplate& dialog, HWND owner,
                           DLGPROC proc, LPARAM param);
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, const win::DialogTemplate& dialog, HWND owner,
                               DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, int result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// ---- control styles, messages and notifications
// ------------------------------------------------------------
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BST_INDETERMINATE 2
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5

#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
// The formatting rectangle (lParam a RECT in client coordinates) inside which
// a single-line edit shows its text; EM_SETRECTNP does not repaint.
#define EM_SETRECT 0x00B3
#define EM_SETRECTNP 0x00B4
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501

#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
// Owner-drawn lists without LBS_HASSTRINGS: LB_ADDSTRING and LB_INSERTSTRING
// take the item's data in lParam; LB_GETTEXT copies that data (as many bytes
// as LB_GETTEXTLEN answers, the size of a pointer) and LB_FINDSTRING compares it.
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8

#define STM_SETICON 0x0170
#define STM_GETICON 0x0171

#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3

// ---- menus
// ---------------------------------------------------------------------------------------------------
#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_HILITE 0x0080
#define MF_UNHILITE 0x0000
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_RETURNCMD 0x0100

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Answers the previous state (MF_ENABLED/MF_GRAYED, MF_CHECKED), or -1.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);
BOOL DrawMenuBar(HWND window);
HMENU GetSystemMenu(HWND window, BOOL revert);
// Shows the menu at (x, y) in screen coordinates and runs it as a modal loop;
// the chosen item's id goes to `owner` as WM_COMMAND (or is answered with
// TPM_RETURNCMD). The modal driver sees it as a dialog without controls.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect);

// ---- accelerators
// ---------------------------------------------------------------------------------------------
// An accelerator table binds keys to commands. fVirt: FVIRTKEY when `key`
// is a virtual-key code (else a character), and the modifiers the key needs,
// all of them and no others.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
// The accelerator table `name` (RT_ACCELERATOR) of the module, or null when
// there is none or its bytes are not a whole table ending with its end mark.
// The caller frees it with DestroyAcceleratorTable.
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
BOOL DestroyAcceleratorTable(HACCEL table);
// The table's entries into `entries` (at most `count`); with null, answers
// how many there are.
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count);
// For WM_KEYDOWN and WM_SYSKEYDOWN (virtual-key entries, with the modifiers
// held as the message was taken) and WM_CHAR and WM_SYSCHAR (character
// entries): when the table binds the key, `window` gets WM_INITMENU for its
// menu and then WM_COMMAND with the command and 1 in the high word, unless
// its menu holds the command greyed or disabled, and the answer is nonzero.
// Answers 0 for every other message and key.
int TranslateAccelerator(HWND window, HACCEL table, const MSG* msg);

// ---- common file dialogs ------------------------------------------------------------
// The open and save dialogs. File names in the structure are code page 1252
// text; the file system sees them as UTF-8. The dialog is the layer's own
// file chooser (never the desktop's), run as a modal loop of the layer, so
// the test kit's modal driver sees it and answers it by the ids below.
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000

// CommDlgExtendedError answers.
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// The file dialog's controls, as the modal driver reads and sets them, are
// edt1, cmb1 and stc1 (dialog_ids.h).

// The message an OFN_ENABLEHOOK hook gets when the user has chosen a name
// (RegisterWindowMessage of this text); lParam is the OPENFILENAME with the
// chosen full name in lpstrFile. A nonzero answer refuses the name and keeps
// the dialog open. No other message reaches the hook, and its window handle
// is null (the dialog is not a window of the layer).
#define FILEOKSTRING "commdlg_FileNameOK"
// With OFN_SHOWHELP the dialog has a Help button (pshHelp); pressing it
// calls the hook with the message registered for this text, lParam the
// OPENFILENAME, and the dialog stays open.
#define HELPMSGSTRING "commdlg_help"
using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    // Pairs of description and patterns ("*.zdb;*.ZDB"), each ending in a
    // zero, the list ending in a second zero.
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter; // not kept
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1-based, in and out
    LPSTR lpstrFile;    // the starting name in (a pattern leaves the name field empty), the chosen
                        // full name out
    DWORD nMaxFile;     // bytes of lpstrFile, the closing zero included
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt; // without the dot
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName; // not used: the dialog has no template
};
using LPOPENFILENAME = OPENFILENAME*;

// Run the open or the save dialog. TRUE when the user chose a name, which
// then stands in lpstrFile as a full path; FALSE for Cancel (the extended
// error is then 0) or a failure: no window system or nobody to answer the
// dialog (CDERR_DIALOGFAILURE), a bad structure (CDERR_STRUCTSIZE,
// CDERR_INITIALIZATION), or a chosen name longer than lpstrFile can hold
// (FNERR_BUFFERTOOSMALL; the name is never cut and lpstrFile is left as it
// was). OFN_ALLOWMULTISELECT, OFN_CREATEPROMPT, the read-only box and custom
// templates are not offered. A name 1252 cannot hold is handed back as its
// alias (file_names.h). Message boxes and file dialogs give the activation
// back to their owner (else to the window active before) when they end; a
// message box is centred on its owner's window, one without an owner on the
// program's active window.
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
// The reason the last file dialog answered FALSE, 0 after Cancel or success.
DWORD CommDlgExtendedError();

// ---- the common font dialog ---------------------------------------------------------
// ChooseFont: the layer's own font chooser (Qt's font dialog, never the
// desktop's), with a colour list beside it under CF_EFFECTS, run as a modal
// loop of the layer that the test kit's modal driver sees and answers by the
// ids below. The starting font comes from lpLogFont with
// CF_INITTOLOGFONTSTRUCT, the starting colour from rgbColors. On OK the
// chosen font is written to lpLogFont (its height in the logical pixels of
// hDC, or of the screen without one: -points x LOGPIXELSY / 72), iPointSize
// (tenths of a point) and, with CF_EFFECTS, rgbColors, and ChooseFont
// answers TRUE; Cancel changes nothing and answers FALSE with
// CommDlgExtendedError 0. A face whose name has no bytes in code page 1252
// is refused (FALSE with CDERR_DIALOGFAILURE). With CF_SHOWHELP the dialog
// has a Help button (pshHelp); pressing it calls a CF_ENABLEHOOK hook with
// the message registered for HELPMSGSTRING, lParam the CHOOSEFONT, and the
// dialog stays open. No other message reaches the hook.
#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_BOTH 0x00000003
#define CF_SHOWHELP 0x00000004
#define CF_ENABLEHOOK 0x00000008
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_EFFECTS 0x00000100
#define CF_ANSIONLY 0x00000400
#define CF_LIMITSIZE 0x00002000
#define CF_FIXEDPITCHONLY 0x00004000
#define CF_FORCEFONTEXIST 0x00010000
#define SCREEN_FONTTYPE 0x2000

// The font dialog's items for the modal driver are cmb1 to cmb4, chx1 and
// chx2 (dialog_ids.h); press(IDOK) and press(IDCANCEL) end it.

struct LOGFONT;
using LPCFHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSEFONT {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LOGFONT* lpLogFont;
    INT iPointSize; // out: tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPCFHOOKPROC lpfnHook; // CF_ENABLEHOOK: the help request only
    LPCSTR lpTemplateName; // not used: the dialog has no template
    HINSTANCE hInstance;
    LPSTR lpszStyle; // not kept
    WORD nFontType;  // out
    INT nSizeMin;    // CF_LIMITSIZE: the sizes offered, in points
    INT nSizeMax;
};
using LPCHOOSEFONT = CHOOSEFONT*;
BOOL ChooseFont(LPCHOOSEFONT chooseFont);

// ---- the window layer's own entries (not Windows calls)
// ------------------------------------------------------------
namespace win {

// Connects to the window system before anything else of the program runs.
// Answers false, with the reason in *reason, when the window system cannot be
// reached (no DISPLAY for the X platform, no socket to connect to), where Qt
// itself would abort the process; the program then ends with exit code 255.
// The arguments must live as long as the program (Qt keeps them).
bool InitWindowSystem(int& argc, char** argv, const char** reason = nullptr);

// Whether the window system can be reached now, without connecting: the
// check InitWindowSystem makes. Fills *reason (a static text) when not.
bool WindowSystemReachable(const char** reason);

// Makes the application object on first use (for libraries and tests that
// show a box before the program started the window system). Answers false
// when the window system cannot be reached.
bool EnsureWindowSystem();

// How many times MessageBeep has sounded since the program started.
unsigned long BeepCount();

// Where a top-level window `width` by `height` stands when it opens (a
// dialog, a message box): centred on the top-level window of `owner` while
// that is shown, else across the screen and one third down it; then moved
// as little as it takes to lie inside the screen, its top left corner kept
// on it when it is larger. Screen coordinates, as GetWindowRect gives them.
RECT CentredFrame(HWND owner, int width, int height);

// ---- pop-up windows tracked modally ---------------------------------------------
// Shows the top-level window `popup` (a WS_POPUP window: a palette, a list
// that drops down) where it stands and tracks it modally: it holds the mouse
// capture, so every mouse message comes to it in its client coordinates, and
// so do the keys; messages run until EndPopupTracking(popup, result) is
// called (by the pop-up's procedure, when a choice is made), Escape is
// pressed, a button is pressed outside the pop-up (that press is spent), or
// the pop-up is hidden, destroyed or loses the capture. Then the capture is
// released and the pop-up hidden. Answers the result given to
// EndPopupTracking, 0 when the pop-up was dismissed. The modal start hook
// sees the tracking as a loop of its own kind; its press(id) sends the
// pop-up WM_COMMAND with the id. Where nobody could answer (the offscreen
// platform without a hook) it answers 0 at once without showing anything.
int TrackPopupWindow(HWND popup);
void EndPopupTracking(HWND popup, int result);

// The places on the screen (as GetWindowRect gives them) of the shown
// captioned top-level windows of `className` (null: of every class) that the
// other running processes of this layer show: another instance of the
// program finds the first one's windows as Windows would let it. Each
// process publishes its own windows in the user's runtime directory as they
// are shown, moved, sized and hidden; a process that has ended counts no more.
std::vector<RECT> OtherProcessWindowPlaces(LPCSTR className);

} // namespace win
