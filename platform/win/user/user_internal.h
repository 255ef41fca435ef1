#pragma once
// Inside the window layer's user half: the window table, the message queue
// and the Qt widgets behind the handles. Used by platform/win and the test kit.

// Qt first: the Windows macros must not reach Qt's own headers.
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "platform/win/windows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QScrollBar;

namespace win {

struct ScrollInfo {
    int minPos = 0;
    int maxPos = 0;
    int pos = 0;
    // Where the thumb is being dragged, in 32 bits (the messages carry 16).
    int trackPos = 0;
    bool shown = false;
};

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    bool builtin = false;
    std::vector<BYTE> extra;
};

enum class ControlKind { None, Button, Edit, ListBox, ComboBox, Static, ScrollBar, Dialog };

// What a dialog window keeps beside its window.
struct DialogState {
    DialogState() = default;
    DialogState(const DialogState&) = delete;
    DialogState& operator=(const DialogState&) = delete;
    ~DialogState();
    DLGPROC proc = nullptr;
    // The font the dialog's controls are drawn in, as a font handle: the
    // dialog answers WM_GETFONT with it. Owned.
    HFONT font = nullptr;
    bool modal = false;
    bool ended = false;
    int result = 0;
    int defId = IDOK;
    int baseX = 6;
    int baseY = 13;
};

// What a control keeps beside its widget.
struct ControlState {
    int checked = 0; // BM_GETCHECK of buttons
    bool modified = false;
    int limit = 0; // EM_LIMITTEXT; 0 is the default (no limit of ours)
    bool settingText = false;
    bool replaying = false;         // the widget is being given input its procedure passed on
    std::vector<LONG_PTR> itemData; // list and combo boxes
    int sbMin = 0, sbMax = 100, sbPos = 0;
    // Owner-drawn buttons: a press of the mouse (or Space) held on the
    // button, and whether it shows pressed now (the pointer over it).
    bool tracking = false;
    bool highlighted = false;
    // Owner-drawn lists: the height of every item (a fixed list keeps one
    // for all), asked of the parent; 0 before it was asked.
    std::vector<int> itemHeights;
    int fixedHeight = 0;
    // EM_SETRECT: the formatting rectangle of an edit, when one was given.
    bool hasFormatRect = false;
    RECT formatRect{0, 0, 0, 0};
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // WS_CHILD: the parent; otherwise the owner
    int id = 0;
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;
    std::string text;
    std::vector<BYTE> extra;
    LONG_PTR userData = 0;
    DWORD helpContext = 0;
    HFONT font = nullptr;
    ControlKind kind = ControlKind::None;
    // A control drawn by its parent (BS_OWNERDRAW): it has a backing image
    // like a window of a registered class, and its input comes as messages.
    bool ownerDrawn = false;
    // The widget placed, shown and moved, and the one that is the client area
    // (painted from `image`, parent of child windows). The same for controls.
    QPointer<QWidget> frame;
    QPointer<QWidget> client;
    QPointer<QScrollBar> vbar;
    QPointer<QScrollBar> hbar;
    QImage image;
    QRegion update;
    bool erase = false;
    bool destroying = false;
    bool created = false;
    ScrollInfo vscroll;
    ScrollInfo hscroll;
    std::unique_ptr<DialogState> dialog;
    std::unique_ptr<ControlState> control;
    std::vector<HWND> children; // in creation (Z and Tab) order
    // A top-level window: the window inside it that had the focus last, to
    // which the focus goes back when the window is activated again.
    HWND lastFocus = nullptr;
};

// The live window of a handle, or null for null, stale or foreign handles.
Window* FindWindowEntry(HWND window);
// The widget of a window (client area), for input injection and pictures.
QWidget* ClientWidget(HWND window);
QWidget* FrameWidget(HWND window);
// The window whose frame or client is `widget` or contains it.
HWND WindowFromWidget(const QWidget* widget);
// A copy of the window's backing image (what its procedure drew), null
// image for no window or a control (controls are drawn by Qt).
QImage WindowImage(HWND window);
// The SB_ scroll code of a QAbstractSlider action, -1 for an action that
// sends no scroll message.
int ScrollCodeOfSliderAction(int action);
// The window as a user sees it: its frame rendered with every child window
// and control in it (the backing image alone holds only what its own
// procedure drew). Null image for no window.
QImage WindowPicture(HWND window);

// While a pop-up is tracked (TrackPopupWindow), every message dispatched
// passes here first, whichever loop dispatches it: mouse and key messages
// are turned to the pop-up, and a press outside it or Escape ends the
// tracking (answers true: the message is spent).
bool PopupTrackingTakes(MSG& msg);

// A mouse message is about to be dispatched to `window` (no window holding
// the capture): the window is sent WM_SETCURSOR, as the window system sends
// it, and sets its own cursor by answering TRUE. A window answering FALSE
// after one that set its own gets the standard arrow back; a cursor that
// was set otherwise (a wait cursor) is left as it is.
void SetCursorForMouse(HWND window, UINT mouseMessage);

// The number of loops (GetMessage waits, modal loops) running now.
int LoopDepth();

// Qt event handlers of the layer's widgets count themselves, so widgets are
// deleted only when none of them is on the stack.
struct EventScope {
    EventScope();
    ~EventScope();
};

// Queue entries made by the widgets: input messages wait in the posted
// queue like any posted message, as the loop's TranslateMessage and
// accelerators expect.
void QueueInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                       std::u16string text = {});

// Makes a Qt control for a standard class; in control.cpp.
bool MakeControl(Window& window, const std::string& upperClass, QWidget* parentWidget);
LRESULT ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Overwrites the text of a password edit (ES_PASSWORD) with zeros and
// empties it; other windows are left alone. Run when the window goes.
void WipePasswordEdit(Window& window);
// Standard class names answered upper-cased when `name` is one, else "".
std::string StandardClassName(LPCSTR name);

// The reason the last common dialog (file, font) answered FALSE, 0 after
// Cancel or success: what CommDlgExtendedError answers.
DWORD& CommonDialogError();
// The height a window shows of the height it is given (a drop-down combo
// box shows its field, the rest being its list's).
int ShownHeight(const Window& window, int height);

// The current dialog base units (from the pinned dialog face).
int DialogBaseUnitX(HWND dialog);
int DialogBaseUnitY(HWND dialog);

// Mouse and keyboard state seen by GetKeyState: updated by the widgets.
void NoteKeyState(int vk, bool down);

// Drops what the layer keeps for a window that goes: its timers, queued
// messages, focus, capture and caret.
void ForgetWindow(HWND window);
// Connects a registered-class window's own scroll bars to WM_VSCROLL/WM_HSCROLL.
void ConnectWindowScrollBars(Window& window);
// A visible window (within `within` when given) with something to draw.
bool FindWindowToPaint(HWND within, HWND* found);
// Deletes the widgets of destroyed windows once no event handler runs.
void CollectDeadWidgets();

// Text conversions at the Qt boundary.
QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);

} // namespace win
