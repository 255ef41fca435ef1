// Input injection through QTest's event simulation, which runs Qt's
// shortcut handling the way real input does.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <qtestspontaneevent.h>

#include "platform/testkit/input.h"
#include "platform/testkit/loop_step.h"
#include "platform/testkit/pump.h"
#include "platform/win/codepage.h"
#include "platform/win/user/modal_hook.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"

namespace testkit {
namespace {

// Picks the widget that gets a window's keys. For a window that is no control this is the focused
// widget within the same top-level window, as with real input; a control gets its keys itself,
// focused or not. Null when the window has no client widget.
QWidget* KeyTarget(HWND window) {
    QWidget* widget = win::ClientWidget(window);
    if (!widget)
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (focus &&
        (focus == widget || widget->isAncestorOf(focus) || widget->window()->isAncestorOf(focus)) &&
        win::WindowFromWidget(widget) == window && !win::FindWindowEntry(window)->control)
        return focus->window() == widget->window() ? focus : widget;
    return widget;
}

Qt::KeyboardModifiers QtModifiers(unsigned modifiers) {
    Qt::KeyboardModifiers out;
    if (modifiers & kShift)
        out |= Qt::ShiftModifier;
    if (modifiers & kControl)
        out |= Qt::ControlModifier;
    if (modifiers & kAlt)
        out |= Qt::AltModifier;
    return out;
}

// The buttons PressMouse holds down until ReleaseMouse.
Qt::MouseButtons& HeldButtons() {
    // One set for the whole process, carried over between calls and windows. While a button is in
    // it, MoveMouse sends drag moves and TurnWheel reports the button as held.
    static Qt::MouseButtons held;
    return held;
}

// Delivers one mouse event to the widget as the window system delivers it.
// QTest's own helpers read the point (0, 0) as "the widget's centre", which
// sends a click meant for a list's first row to whichever row is in the
// middle, so the kit makes its events itself.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Shared by all widgets and advanced by 10 ms an event, so the times Qt sees always rise,
    // whatever the real clock does.
    static ulong timestamp = 0;
    timestamp += 10;
    Qt::MouseButtons& held = HeldButtons();
    // The set changes before the event is built, because Qt counts the button among those held in
    // its press and no longer in its release. A left press thus carries Left as both button and
    // buttons, its release Left and none.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        held |= button;
    else if (type == QEvent::MouseButtonRelease)
        held &= ~button;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, modifiers,
                      QPointingDevice::primaryPointingDevice());
    event.setTimestamp(timestamp);
    // Marks the event as coming from the window system; the class from QTest gives access to that
    // protected flag.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // sendEvent would clear the spontaneous mark again, so the event goes straight to notify.
    QApplication::instance()->notify(widget, &event);
}

// The queues drained after an input, as the input calls promise; in a step
// of a waiting modal loop the loop takes the input itself.
void Drain() {
    if (!InLoopStep())
        Pump();
}

// One 1252 character as a key event carries it: letters, digits and the
// space with their keys (Shift for a capital), any other (the Linefeed
// key's "\n" among them) with no key the window layer knows, only its text.
struct TypedCharacter {
    explicit TypedCharacter(char byte) {
        // char may be signed: the cast keeps bytes above 127 in the range 128 to 255 instead of
        // turning them negative.
        const char16_t unit = win::Cp1252CharToUtf16(static_cast<unsigned char>(byte));
        text = QString(QChar(unit));
        // 'b' gives Key_B without modifiers and 'B' the same key with Shift; 0xE9 (é) keeps code 0
        // and is carried by its text alone.
        int code = 0;
        if (unit >= 'a' && unit <= 'z')
            code = Qt::Key_A + (unit - 'a');
        else if (unit >= 'A' && unit <= 'Z')
            code = Qt::Key_A + (unit - 'A');
        else if (unit >= '0' && unit <= '9')
            code = Qt::Key_0 + (unit - '0');
        else if (unit == ' ')
            code = Qt::Key_Space;
        key = static_cast<Qt::Key>(code);
        modifiers = (unit >= 'A' && unit <= 'Z') ? Qt::ShiftModifier : Qt::NoModifier;
    }
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers;
};

// Mouse input of a list or a multi-line edit goes to its viewport.
QWidget* MouseTarget(HWND window) {
    QWidget* widget = win::ClientWidget(window);
    // The cast of a null widget is null, so a window without a client widget comes back as null,
    // which the callers test. Points given for a scroll area are relative to its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        return area->viewport();
    return widget;
}

} // namespace

// Without a window the key goes to the focused widget, or else to the active modal one. A call
// that finds no target, or a virtual key with no Qt counterpart, does nothing.
void PressKey(HWND window, int virtualKey, unsigned modifiers) {
    QWidget* target = nullptr;
    if (window)
        target = KeyTarget(window);
    else if (!(target = QApplication::focusWidget()))
        target = QApplication::activeModalWidget();
    if (!target)
        return;
    const int key = win::QtKeyFromVirtualKey(virtualKey);
    if (!key)
        return;
    QTest::keyClick(target, static_cast<Qt::Key>(key), QtModifiers(modifiers));
    Drain();
}

// Gives the key to the top-level native window instead of a chosen widget, so that Qt itself
// decides which widget receives it. With drain false, whatever the key queued is left for the
// caller to run.
void PressKeyAtFrame(HWND window, int virtualKey, unsigned modifiers, bool drain) {
    QWidget* frame = win::FrameWidget(win::TopLevelOf(window));
    // A frame has no window handle until its native window is created; the key is dropped then.
    QWindow* handle = frame ? frame->windowHandle() : nullptr;
    const int key = win::QtKeyFromVirtualKey(virtualKey);
    if (!handle || !key)
        return;
    QTest::keyClick(handle, static_cast<Qt::Key>(key), QtModifiers(modifiers));
    if (drain)
        Drain();
}

void TypeText(HWND window, std::string_view text) {
    for (char byte : text) {
        // Looked up anew for each character, since draining the one before may have moved the
        // focus or closed the window. In the latter case the rest of the text is dropped.
        QWidget* target = KeyTarget(window);
        if (!target)
            return;
        const TypedCharacter typed(byte);
        QTest::sendKeyEvent(QTest::KeyAction::Click, target, typed.key, typed.text,
                            typed.modifiers);
        Drain();
    }
}

void TypeTextAtFrame(HWND window, std::string_view text, bool drain) {
    QWidget* frame = win::FrameWidget(win::TopLevelOf(window));
    QWindow* handle = frame ? frame->windowHandle() : nullptr;
    if (!handle)
        return;
    // The characters all go to the one handle and are drained once at the end, where TypeText
    // drains after each.
    for (char byte : text) {
        const TypedCharacter typed(byte);
        QTest::sendKeyEvent(QTest::KeyAction::Click, handle, typed.key, typed.text,
                            typed.modifiers);
    }
    if (drain)
        Drain();
}

void Click(HWND window, int x, int y, int button, unsigned modifiers) {
    QWidget* widget = MouseTarget(window);
    if (!widget)
        return;
    // 2 is the right button; any other number counts as the left.
    const Qt::MouseButton which = button == 2 ? Qt::RightButton : Qt::LeftButton;
    SendMouse(widget, QEvent::MouseButtonPress, which, QPoint(x, y), QtModifiers(modifiers));
    SendMouse(widget, QEvent::MouseButtonRelease, which, QPoint(x, y), QtModifiers(modifiers));
    Drain();
}

void Drag(HWND window, const std::vector<DragPoint>& path) {
    QWidget* widget = MouseTarget(window);
    if (!widget || path.empty())
        return;
    // The first point presses, later ones move, and the last also releases. Three points give
    // press, move, move and release; a single point gives press and release, a plain click. Each
    // point brings its own modifiers, and nothing is drained until the release is sent.
    for (std::size_t i = 0; i < path.size(); ++i) {
        const DragPoint& p = path[i];
        const QPoint at(p.x, p.y);
        const Qt::KeyboardModifiers modifiers = QtModifiers(p.modifiers);
        if (i == 0)
            SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, at, modifiers);
        if (i > 0)
            SendMouse(widget, QEvent::MouseMove, Qt::NoButton, at, modifiers);
        if (i + 1 == path.size())
            SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, at, modifiers);
    }
    Drain();
}

// Gives the path one point at a time and lets the program settle in between. If a message handled
// in Pump starts a modal loop, Pump does not return until that loop ends, so a wait hook supplies
// the next points from inside it. Both ways share give and report, so the points keep their order.
void DragStepwise(HWND window, const std::vector<DragPoint>& path,
                  const std::function<void(std::size_t)>& afterEach) {
    QWidget* widget = MouseTarget(window);
    if (!widget || path.empty())
        return;
    // given counts the points delivered and is also the index of the next one; reported counts
    // those passed to afterEach and never overtakes it.
    std::size_t given = 0;
    std::size_t reported = 0;
    auto give = [&] {
        const DragPoint& p = path[given];
        const QPoint at(p.x, p.y);
        const Qt::KeyboardModifiers modifiers = QtModifiers(p.modifiers);
        if (given == 0)
            SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, at, modifiers);
        else
            SendMouse(widget, QEvent::MouseMove, Qt::NoButton, at, modifiers);
        if (given + 1 == path.size())
            SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, at, modifiers);
        ++given;
    };
    // Every point given so far has been taken once the program waits.
    auto report = [&] {
        while (reported < given) {
            // Counted before the callback runs, so a callback that itself makes the program wait
            // does not get the same point twice.
            const std::size_t point = reported++;
            if (afterEach)
                afterEach(point);
        }
    };
    // Declared ahead of the call because the hook refers to it, while its value, the hook in force
    // before, is what that call returns. Once the path is used up, the earlier hook answers
    // instead.
    win::WaitHook outer;
    outer = win::SetWaitHook([&]() -> bool {
        if (given < path.size()) {
            report();
            give();
            return true;
        }
        report();
        return outer ? outer() : false;
    });
    // Puts the earlier hook back on every way out, an exception from afterEach included. Being
    // declared last, it runs before the locals the hook refers to are gone.
    struct Restore {
        win::WaitHook& hook;
        ~Restore() { win::SetWaitHook(std::move(hook)); }
    } restore{outer};
    give();
    for (;;) {
        Pump();
        report();
        // The hook may have given the remaining points during Pump, so this test must come before
        // the next give, which would otherwise read past the path's end.
        if (given == path.size())
            break;
        give();
    }
}

void ClickItem(HWND dialog, int id) {
    const HWND item = GetDlgItem(dialog, id);
    if (!item)
        return;
    RECT r{};
    GetClientRect(item, &r);
    // The middle of the client area: a control of 80 by 24 is clicked at (40, 12).
    Click(item, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Clicks the first row whose text matches exactly, case included; false when there is none or the
// row has no visible place.
bool ClickListRow(HWND list, std::string_view text, bool twice) {
    const auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        // The length leaves out the terminating zero, which LB_GETTEXT writes as well; it falls on
        // the string's own terminator, where a zero may be stored.
        std::string shown(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, row, 0)), '\0');
        SendMessage(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(shown.data()));
        if (shown == text)
            return ClickListIndex(list, row, twice);
    }
    return false;
}

RECT ListRowInView(HWND list, int row) {
    RECT place{};
    // A row the list does not have gives an empty rectangle, which ClickListIndex recognises by
    // its lack of height.
    if (SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row),
                    reinterpret_cast<LPARAM>(&place)) == LB_ERR)
        return RECT{};
    RECT client{};
    GetClientRect(list, &client);
    // A row only partly in view is scrolled too. With rows 16 high and a client height of 100, row
    // 5 (80 to 96) stays put, while row 6 (96 to 112) makes the list scroll. Its rectangle is then
    // out of date and is asked for again.
    if (place.top < client.top || place.bottom > client.bottom) {
        SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row),
                    reinterpret_cast<LPARAM>(&place));
    }
    return place;
}

bool ClickListIndex(HWND list, int row, bool twice, unsigned modifiers) {
    const RECT place = ListRowInView(list, row);
    if (place.bottom <= place.top)
        return false;
    const int x = (place.left + place.right) / 2, y = (place.top + place.bottom) / 2;
    // The modifiers apply to a single click only; DoubleClick takes none.
    if (twice)
        DoubleClick(list, x, y);
    else
        Click(list, x, y, 1, modifiers);
    return true;
}

void DoubleClick(HWND window, int x, int y) {
    QWidget* widget = MouseTarget(window);
    if (!widget)
        return;
    // The window system's order: a click, then the second press as a
    // double click and its release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        SendMouse(widget, type, Qt::LeftButton, QPoint(x, y));
    Drain();
}

void TurnWheel(HWND window, int x, int y, int notches, bool across, unsigned modifiers) {
    QWidget* widget = MouseTarget(window);
    if (!widget)
        return;
    // Qt measures wheel turns in eighths of a degree and a usual notch is 15 degrees, so 15 * 8 =
    // 120. Two notches give (0, 240), or (-240, 0) across.
    constexpr int kNotch = 120;
    // Qt's turn across is positive to the left.
    const QPoint turn = across ? QPoint(-notches * kNotch, 0) : QPoint(0, notches * kNotch);
    QWheelEvent event(QPointF(x, y), QPointF(widget->mapToGlobal(QPoint(x, y))), QPoint(), turn,
                      HeldButtons(), QtModifiers(modifiers), Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(widget, &event);
    Drain();
}

void MoveMouse(HWND window, int x, int y) {
    QWidget* widget = MouseTarget(window);
    if (!widget)
        return;
    if (HeldButtons() == Qt::NoButton) {
        // The pointer moves: the window system reports it where it comes to rest.
        QCursor::setPos(widget->mapToGlobal(QPoint(x, y)));
        // Takes in the move the platform reports for the new pointer position. It runs in a loop
        // step as well, where Drain does nothing.
        QApplication::processEvents();
    } else {
        // A move while the button is held carries it.
        SendMouse(widget, QEvent::MouseMove, Qt::NoButton, QPoint(x, y));
    }
    Drain();
}

// The left button stays in HeldButtons after this call, so each PressMouse needs its ReleaseMouse;
// the moves in between arrive as drags.
void PressMouse(HWND window, int x, int y) {
    QWidget* widget = MouseTarget(window);
    if (!widget)
        return;
    SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(x, y));
    Drain();
}

void ReleaseMouse(HWND window, int x, int y) {
    QWidget* widget = MouseTarget(window);
    if (!widget)
        return;
    SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(x, y));
    Drain();
}

void DragScrollThumb(HWND window, int bar, int position) {
    // An unknown window, a bar other than SB_VERT or SB_HORZ, or a window without that bar leaves
    // nothing to drag, and the call does nothing.
    win::Window* w = win::FindWindowEntry(window);
    QScrollBar* widget = !w               ? nullptr
                         : bar == SB_VERT ? w->vbar
                         : bar == SB_HORZ ? w->hbar
                                          : nullptr;
    if (!widget)
        return;
    // The order matters: Qt emits sliderMoved only while the slider is down, and sliderReleased
    // when it is let go. The position is held to the bar's range, and one equal to the present
    // position causes no move.
    widget->setSliderDown(true);
    widget->setSliderPosition(position);
    widget->setSliderDown(false);
    Drain();
}

} // namespace testkit
