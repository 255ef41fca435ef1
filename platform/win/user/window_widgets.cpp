// The widgets of registered-class windows: their Qt events become the
// window's messages. Input is queued (the loop's TranslateMessage makes
// WM_CHAR of it); painting, sizing, focus and closing are sent at once.
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/win/user/window_widgets.h"

#include "platform/win/user/process_windows.h"

namespace win {

// Gives the SB_ code for a Qt slider action: a step that adds becomes SB_LINEDOWN, one that
// subtracts SB_LINEUP. An action without a counterpart gives -1, on which ConnectWindowScrollBars
// sends no message.
int ScrollCodeOfSliderAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
        return SB_THUMBTRACK;
    default:
        return -1;
    }
}
namespace {

// The window with the Windows focus, kept apart from Qt's own focus. The handle can outlive its
// window, so CurrentFocus checks it before answering.
HWND gFocus = nullptr;

struct KeyPair {
    int qt;
    int vk;
};
// Searched in both directions with the first match winning, so order matters: VK_TAB answers
// Key_Tab and not Key_Backtab, VK_RETURN answers Key_Return and not Key_Enter.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},       {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},      {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},       {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},      {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},           {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},     {Qt::Key_Help, VK_HELP},
    {Qt::Key_NumLock, VK_NUMLOCK},   {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT},    {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Period, 0xBE},          {Qt::Key_Comma, 0xBC},
};

// Packs the repeat count 1, the scan code in bits 16 to 23, Alt in bit 29, "was down before" in
// bit 30 and "going up" in bit 31. Scan code 0x1E without Alt gives 0x001E0001 when first pressed,
// 0x401E0001 when repeating and 0xC01E0001 when released.
LPARAM KeyLParam(QKeyEvent* event, bool down, bool alt) {
    DWORD value = static_cast<DWORD>(event->isAutoRepeat() ? 1 : 1);
    value |= (event->nativeScanCode() & 0xFF) << 16;
    if (alt)
        value |= 1u << 29;
    if (!down)
        value |= (1u << 30) | (1u << 31);
    else if (event->isAutoRepeat())
        value |= 1u << 30;
    return static_cast<LPARAM>(value);
}

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

// Reports each modifier as down or up from the event itself, so a change that brought no key event
// is still caught by the next input.
void NoteModifiers(Qt::KeyboardModifiers modifiers) {
    NoteKeyState(VK_SHIFT, modifiers & Qt::ShiftModifier);
    NoteKeyState(VK_CONTROL, modifiers & Qt::ControlModifier);
    NoteKeyState(VK_MENU, modifiers & Qt::AltModifier);
}

void NoteButtons(Qt::MouseButtons buttons) {
    NoteKeyState(VK_LBUTTON, buttons & Qt::LeftButton);
    NoteKeyState(VK_RBUTTON, buttons & Qt::RightButton);
    NoteKeyState(VK_MBUTTON, buttons & Qt::MiddleButton);
}

// Relies on the down, up and double-click messages of a button being numbered in a row:
// WM_LBUTTONDOWN 0x0201 plus 1 is WM_LBUTTONUP 0x0202, plus 2 is WM_LBUTTONDBLCLK 0x0203.
UINT ButtonMessage(Qt::MouseButton button, int kind) {
    // kind: 0 down, 1 up, 2 double click
    const UINT base = button == Qt::RightButton    ? WM_RBUTTONDOWN
                      : button == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                   : WM_LBUTTONDOWN;
    return base + static_cast<UINT>(kind);
}

void QueueMouse(HWND handle, QWidget* widget, QMouseEvent* event, int kind) {
    Window* w = FindWindowEntry(handle);
    if (!w)
        return;
    // A class without CS_DBLCLKS gets the second press of a double click as an ordinary press.
    if (kind == 2 && !(w->cls->style & CS_DBLCLKS))
        kind = 0;
    QueueMouseEvent(handle, widget, event, ButtonMessage(event->button(), kind));
}

} // namespace

void QueueMouseEvent(HWND handle, QWidget* widget, QMouseEvent* event, UINT message) {
    NoteModifiers(event->modifiers());
    NoteButtons(event->buttons());
    QPoint p = event->position().toPoint();
    // While a window holds the capture, the mouse is its own wherever the
    // pointer is, in its client coordinates.
    HWND target = handle;
    // The point goes through screen coordinates. With the widget at (300,100) on the screen and
    // the capturing client at (100,100), a local (5,5) becomes (205,5). If the capturing window
    // has no client widget, the message stays with `handle`.
    if (const HWND capture = GetCapture(); capture && capture != handle) {
        if (QWidget* client = ClientWidget(capture)) {
            p = client->mapFromGlobal(widget->mapToGlobal(p));
            target = capture;
        }
    }
    // Under capture the point can lie left of or above the client, so each coordinate travels as a
    // signed 16-bit half: -3 is sent as 0xFFFD.
    QueueInputMessage(target, message, MouseKeys(event->buttons(), event->modifiers()),
                      MAKELPARAM(static_cast<SHORT>(p.x()), static_cast<SHORT>(p.y())));
}

// Letters, digits and function keys are computed by offset and the rest looked up in kKeys. 0
// means no virtual key, which QueueKeyEvent tests for.
int VirtualKeyFromQt(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    for (const KeyPair& pair : kKeys)
        if (pair.qt == qtKey)
            return pair.vk;
    return 0;
}

int QtKeyFromVirtualKey(int vk) {
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + (vk - '0');
    if (vk >= VK_F1 && vk <= VK_F1 + 23)
        return Qt::Key_F1 + (vk - VK_F1);
    for (const KeyPair& pair : kKeys)
        if (pair.vk == vk)
            return pair.qt;
    return 0;
}

// Only a key with neither a virtual key nor text is turned down, and the callers then hand it to
// QWidget. A character without a virtual key is still queued, with 0 as its key and its text
// alongside.
bool QueueKeyEvent(HWND handle, QKeyEvent* event, bool down) {
    NoteModifiers(event->modifiers());
    const int vk = VirtualKeyFromQt(event->key());
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    if (vk == 0 && event->text().isEmpty())
        return false;
    // Comes after NoteModifiers, so that when the key is Shift, Control or Alt itself, its own
    // press or release overrides what the event's modifiers said.
    if (vk != 0)
        NoteKeyState(vk, down);
    // Alt chords and F10 are system keys, as the menu bar takes them.
    const bool system = alt || vk == VK_F10;
    const UINT message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    QString text = down ? event->text() : QString();
    // Ctrl and a letter types the letter's control character (Ctrl+A 0x01 to
    // Ctrl+Z 0x1A), as the Windows keyboard translates it, whatever text the
    // toolkit gave the key.
    if (down && !alt && (event->modifiers() & Qt::ControlModifier) && vk >= 'A' && vk <= 'Z')
        text = QString(QChar(static_cast<char16_t>(vk - 'A' + 1)));
    QueueInputMessage(handle, message, static_cast<WPARAM>(vk), KeyLParam(event, down, alt),
                      std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                                     static_cast<std::size_t>(text.size())));
    return true;
}

// Both SetFocus and focusInEvent may arrive here for one change; the early return keeps the
// messages from going out twice.
void MoveFocusTo(HWND window) {
    if (window == gFocus)
        return;
    const HWND old = gFocus;
    // Set before any message is sent, so a window procedure that runs during the change already
    // finds the new focus in CurrentFocus.
    gFocus = window;
    if (Window* top = FindWindowEntry(TopLevelOf(window)))
        top->lastFocus = window;
    if (old && FindWindowEntry(old))
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // The WM_KILLFOCUS handler may have destroyed this window or moved the focus on, so both are
    // checked again before WM_SETFOCUS.
    if (window && FindWindowEntry(window) && gFocus == window)
        SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

// Sends the question at once, so the window procedure runs inside this call and may even destroy
// the window. An unknown window counts as not refusing.
bool RefusesFocus(HWND window, UINT pressMessage) {
    if (!FindWindowEntry(window))
        return false;
    const LRESULT answer =
        SendMessage(window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(TopLevelOf(window)),
                    MAKELPARAM(HTCLIENT, pressMessage));
    return answer == MA_NOACTIVATE;
}

// The cast is needed because QWidget::setFocusPolicy is not virtual: called on a client area
// directly, it would leave mClickFocus unchanged. A null widget is ignored.
void SetWindowFocusPolicy(QWidget* widget, Qt::FocusPolicy policy) {
    if (auto* client = dynamic_cast<ClientArea*>(widget))
        client->SetWindowFocusPolicy(policy);
    else if (widget)
        widget->setFocusPolicy(policy);
}

HWND CurrentFocus() {
    if (gFocus && !FindWindowEntry(gFocus))
        gFocus = nullptr;
    return gFocus;
}

// Drops the handle without sending WM_KILLFOCUS.
void ForgetFocus(HWND window) {
    if (gFocus == window)
        gFocus = nullptr;
}

// ---- the frame ---------------------------------------------------------------------------

FrameArea::FrameArea(HWND window, QWidget* parent) : QWidget(parent), mHandle(window) {
    setFocusPolicy(Qt::NoFocus);
}

void FrameArea::resizeEvent(QResizeEvent*) {
    EventScope scope;
    if (Window* w = FindWindowEntry(mHandle))
        LayoutFrame(*w);
    NotePlace();
}

void FrameArea::moveEvent(QMoveEvent*) {
    NotePlace();
}

void FrameArea::showEvent(QShowEvent*) {
    NotePlace();
}

void FrameArea::hideEvent(QHideEvent*) {
    NotePlace();
}

// Only a frame that is a top-level widget is noted; a child window's frame returns without doing
// anything.
void FrameArea::NotePlace() {
    if (isWindow())
        NoteTopLevelPlace(mHandle);
}

// Qt's close is refused each time, so the widget stays until the window procedure acts on
// SC_CLOSE.
void FrameArea::closeEvent(QCloseEvent* event) {
    EventScope scope;
    // The close box: the window procedure decides (through DefWindowProc).
    event->ignore();
    if (FindWindowEntry(mHandle))
        SendMessage(mHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void FrameArea::keyPressEvent(QKeyEvent* event) {
    EventScope scope;
    if (!QueueKeyEvent(mHandle, event, true))
        QWidget::keyPressEvent(event);
}

void FrameArea::keyReleaseEvent(QKeyEvent* event) {
    EventScope scope;
    if (!QueueKeyEvent(mHandle, event, false))
        QWidget::keyReleaseEvent(event);
}

// Tab and Shift+Tab that a control's widget leaves to its window: in a
// dialog the focus follows the dialog's order (its template's, walking into
// control parents), not the order in which the widgets were made.
bool FrameArea::focusNextPrevChild(bool next) {
    // Child frames and windows that are not dialogs keep Qt's own order.
    Window* w = isWindow() ? FindWindowEntry(mHandle) : nullptr;
    if (!w || !w->dialog)
        return QWidget::focusNextPrevChild(next);
    EventScope scope;
    const HWND focus = GetFocus();
    // A focus outside the dialog is passed as null, so the search has no starting control. The
    // last argument asks for the previous item, hence `!next`.
    if (const HWND to =
            GetNextDlgTabItem(mHandle, IsChild(mHandle, focus) ? focus : nullptr, !next))
        SetFocus(to);
    // Answers true even when no item was found, which keeps Qt from choosing a widget by its own
    // order.
    return true;
}

// ---- the client area ------------------------------------------------------------------------

ClientArea::ClientArea(HWND window, QWidget* parent) : QWidget(parent), mHandle(window) {
    SetWindowFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and WM_MOUSEMOVE would be
    // missing the rest of the time.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to fill the exposed area itself, with
    // white while there is no image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent* event) {
    EventScope scope;
    Window* w = FindWindowEntry(mHandle);
    QPainter painter(this);
    if (!w || w->image.isNull()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    // Copies just the exposed part, from the same coordinates in the image as in the widget.
    painter.drawImage(event->rect().topLeft(), w->image, event->rect());
}

void ClientArea::resizeEvent(QResizeEvent*) {
    EventScope scope;
    if (Window* w = FindWindowEntry(mHandle))
        SyncClientSize(*w);
}

// QWidget::event would spend Tab on a focus change before keyPressEvent saw it, so the key is
// handed over directly and reported as handled.
bool ClientArea::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void ClientArea::keyPressEvent(QKeyEvent* event) {
    EventScope scope;
    if (!QueueKeyEvent(mHandle, event, true))
        QWidget::keyPressEvent(event);
}

bool ClientArea::focusNextPrevChild(bool next) {
    const LRESULT wants = SendMessage(mHandle, WM_GETDLGCODE, 0, 0);
    if (wants & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
        return false;
    // QWidget passes the request up through the parents, so inside a dialog it reaches the frame's
    // focusNextPrevChild.
    return QWidget::focusNextPrevChild(next);
}

void ClientArea::keyReleaseEvent(QKeyEvent* event) {
    EventScope scope;
    if (!QueueKeyEvent(mHandle, event, false))
        QWidget::keyReleaseEvent(event);
}

// StrongFocus sets mClickFocus and leaves Qt with TabFocus; ClickFocus alone sets mClickFocus and
// leaves Qt with NoFocus. TakeFocusOnPress can still call setFocus, which works whatever the
// policy.
void ClientArea::SetWindowFocusPolicy(Qt::FocusPolicy policy) {
    mClickFocus = (policy & Qt::ClickFocus) == Qt::ClickFocus;
    setFocusPolicy((policy & Qt::TabFocus) ? Qt::TabFocus : Qt::NoFocus);
}

void ClientArea::TakeFocusOnPress(UINT message) {
    if (!mClickFocus || !isEnabled() || CurrentFocus() == mHandle)
        return;
    // Asked last because it sends a message; the entry is looked up again since the procedure may
    // have destroyed the window.
    if (RefusesFocus(mHandle, message) || !FindWindowEntry(mHandle))
        return;
    // setFocus on a widget that already has Qt's focus raises no focusInEvent, so the Windows
    // focus must be moved here. In the other branch focusInEvent does it.
    if (hasFocus())
        MoveFocusTo(mHandle); // Qt's focus came with its window (see focusInEvent)
    else
        setFocus(Qt::MouseFocusReason);
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    EventScope scope;
    // The focus moves first: its messages are sent at once, while the press waits in the queue.
    TakeFocusOnPress(ButtonMessage(event->button(), 0));
    QueueMouse(mHandle, this, event, 0);
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    EventScope scope;
    QueueMouse(mHandle, this, event, 1);
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
    EventScope scope;
    // Qt delivers a double click in place of the second press, so the focus is tried here as well.
    TakeFocusOnPress(ButtonMessage(event->button(), 2));
    QueueMouse(mHandle, this, event, 2);
}

void ClientArea::mouseMoveEvent(QMouseEvent* event) {
    EventScope scope;
    QueueMouseEvent(mHandle, this, event, WM_MOUSEMOVE);
}

void ClientArea::focusInEvent(QFocusEvent* event) {
    EventScope scope;
    // A window shown without activation (SW_SHOWNA: a palette, a list that
    // drops down) is still made Qt's active window by some platforms, which
    // then give it Qt's focus: the window's focus stays where it was.
    if (event->reason() == Qt::ActiveWindowFocusReason &&
        window()->testAttribute(Qt::WA_ShowWithoutActivating))
        return;
    MoveFocusTo(mHandle);
}

// No WM_KILLFOCUS goes out here; MoveFocusTo sends it to the old window once another takes the
// focus.
void ClientArea::focusOutEvent(QFocusEvent* event) {
    EventScope scope;
    // Focus leaving for a widget outside the layer (a menu, a message box)
    // keeps the Windows focus where it was until a window of ours takes it.
    (void)event;
}

// The handlers keep the handle, not the Window reference, and look the entry up on every signal
// because the window may be gone by then. With the bar as context object, the connections end when
// it is deleted.
void ConnectWindowScrollBars(Window& w) {
    const HWND handle = w.handle;
    auto connectBar = [handle](QScrollBar* bar, UINT message) {
        if (!bar)
            return;
        QObject::connect(
            bar, &QScrollBar::actionTriggered, bar, [handle, bar, message](int action) {
                EventScope scope;
                Window* win = FindWindowEntry(handle);
                if (!win)
                    return;
                ScrollInfo& info = message == WM_VSCROLL ? win->vscroll : win->hscroll;
                const int code = ScrollCodeOfSliderAction(action);
                // The bar shows only what the window procedure sets: Qt's own
                // move is undone and the procedure asked instead.
                const int target = bar->sliderPosition();
                // Kept in full because the message has only 16 bits for a position: 70000 would
                // arrive as 4464.
                info.trackPos = target;
                // Qt takes the slider position as the new value after this signal, so resetting it
                // here cancels the move. With pos 10 and a page of 5, the target 15 goes back to
                // 10 and SB_PAGEDOWN is sent.
                bar->setSliderPosition(info.pos);
                if (code >= 0)
                    SendMessage(handle, message,
                                MAKEWPARAM(code, code == SB_THUMBTRACK ? target : 0), 0);
            });
        QObject::connect(bar, &QScrollBar::sliderReleased, bar, [handle, bar, message]() {
            EventScope scope;
            Window* win = FindWindowEntry(handle);
            if (!win)
                return;
            (message == WM_VSCROLL ? win->vscroll : win->hscroll).trackPos = bar->sliderPosition();
            SendMessage(handle, message, MAKEWPARAM(SB_THUMBPOSITION, bar->sliderPosition()), 0);
            // The SB_THUMBPOSITION handler may have destroyed the window, so it is looked up again
            // before SB_ENDSCROLL.
            if (FindWindowEntry(handle))
                SendMessage(handle, message, SB_ENDSCROLL, 0);
        });
    };
    connectBar(w.vbar, WM_VSCROLL);
    connectBar(w.hbar, WM_HSCROLL);
}

} // namespace win
