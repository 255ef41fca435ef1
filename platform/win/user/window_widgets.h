#pragma once
// The Qt widgets behind a window of a registered class: the frame (what is
// placed and moved, holding the window's own scroll bars) and the client area
// (painted from the backing image; its input becomes queued messages).

#include <QWidget>

#include "platform/win/user/user_internal.h"

class QMouseEvent;
class QScrollBar;

namespace win {

class FrameArea : public QWidget {
public:
    FrameArea(HWND window, QWidget* parent);
    HWND handle() const { return mHandle; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // A top-level frame's place, for the other processes (process_windows.h).
    void NotePlace();

    HWND mHandle;
};

class ClientArea : public QWidget {
public:
    ClientArea(HWND window, QWidget* parent);
    HWND handle() const { return mHandle; }
    // The window's focus policy: the Tab part is Qt's, the click part the
    // layer's own (a press focuses the window unless it refuses, see
    // RefusesFocus), so that Qt never moves the focus by a click itself, to
    // this window or, past one that refuses, to a window around it.
    void SetWindowFocusPolicy(Qt::FocusPolicy policy);

protected:
    // Tab and Shift+Tab pressed in the window itself are its keys, as any
    // other: the program decides where the focus goes.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Tab moves the focus only when the window does not want the key
    // itself (WM_GETDLGCODE answering DLGC_WANTTAB or DLGC_WANTALLKEYS).
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The wheel: WM_MOUSEWHEEL, or WM_MOUSEHWHEEL for a turn across.
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A press of a mouse button: the focus comes to the window when it
    // takes the focus by a click and does not refuse it.
    void TakeFocusOnPress(UINT message);

    HWND mHandle;
    bool mClickFocus = true;
};

// Sets the focus policy of a window's widget: a client area's through
// SetWindowFocusPolicy, any other widget's as it stands.
void SetWindowFocusPolicy(QWidget* widget, Qt::FocusPolicy policy);
// Whether the window refuses the focus the user would give it: it answers
// MA_NOACTIVATE to WM_MOUSEACTIVATE, asked with `pressMessage` (0 for a key
// of the dialog manager).
bool RefusesFocus(HWND window, UINT pressMessage);

// Places the client area and the scroll bars inside the frame, and brings the
// backing image to the client size (WM_SIZE when it changed).
void LayoutFrame(Window& window);
void SyncClientSize(Window& window);
// Key events of the layer's widgets as queued messages; answers whether the
// key became a message.
bool QueueKeyEvent(HWND window, QKeyEvent* event, bool down);
// A mouse event of `widget` (the window's client, or a control's) as the
// queued message `message`: to the window holding the capture when there is
// one, in its client coordinates, else to `window`.
void QueueMouseEvent(HWND window, QWidget* widget, QMouseEvent* event, UINT message);
int VirtualKeyFromQt(int qtKey);
int QtKeyFromVirtualKey(int vk);
// Answers the top-level (non-child) window that holds `window`.
HWND TopLevelOf(HWND window);
// A button was pressed over `window`: its parents are told (WM_PARENTNOTIFY
// with the press message in the low word), from its own parent up to its
// top-level window.
void NotifyParentsOfPress(HWND window, UINT message, LPARAM position);
// Focus bookkeeping shared by SetFocus and the widgets' focus events.
void MoveFocusTo(HWND window);

} // namespace win
