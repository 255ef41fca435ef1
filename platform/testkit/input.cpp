// Input injection through QTest's event simulation, which runs Qt's
// shortcut handling the way real input does.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"
#include "platform/win/codepage.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"

namespace testkit {
namespace {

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
    static Qt::MouseButtons held;
    return held;
}

QPoint At(int x, int y) {
    return QPoint(x, y);
}

// Mouse input of a list or a multi-line edit goes to its viewport.
QWidget* MouseTarget(HWND window) {
    QWidget* widget = win::ClientWidget(window);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        return area->viewport();
    return widget;
}

} // namespace

void PressKey(HWND window, int virtualKey, unsigned modifiers) {
    QWidget* target = KeyTarget(window);
    if (!target)
        return;
    const int key = win::QtKeyFromVirtualKey(virtualKey);
    if (!key)
        return;
    QTest::keyClick(target, static_cast<Qt::Key>(key), QtModifiers(modifiers));
    Pump();
}

void PressKeyAtFrame(HWND window, int virtualKey, unsigned modifiers, bool drain) {
    QWidget* frame = win::FrameWidget(win::TopLevelOf(window));
    QWindow* handle = frame ? frame->windowHandle() : nullptr;
    const int key = win::QtKeyFromVirtualKey(virtualKey);
    if (!handle || !key)
        return;
    QTest::keyClick(handle, static_cast<Qt::Key>(key), QtModifiers(modifiers));
    if (drain)
        Pump();
}

void TypeText(HWND window, std::string_view text) {
    for (char byte : text) {
        QWidget* target = KeyTarget(window);
        if (!target)
            return;
        const char16_t unit = win::Cp1252CharToUtf16(static_cast<unsigned char>(byte));
        const QString character(QChar(static_cast<char16_t>(unit)));
        int key = 0;
        if (unit >= 'a' && unit <= 'z')
            key = Qt::Key_A + (unit - 'a');
        else if (unit >= 'A' && unit <= 'Z')
            key = Qt::Key_A + (unit - 'A');
        else if (unit >= '0' && unit <= '9')
            key = Qt::Key_0 + (unit - '0');
        else if (unit == ' ')
            key = Qt::Key_Space;
        const Qt::KeyboardModifiers mods =
            (unit >= 'A' && unit <= 'Z') ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::KeyAction::Click, target, static_cast<Qt::Key>(key), character,
                            mods);
        Pump();
    }
}

void Click(HWND window, int x, int y, int button) {
    QWidget* widget = MouseTarget(window);
    if (!widget)
        return;
    QTest::mouseClick(widget, button == 2 ? Qt::RightButton : Qt::LeftButton, Qt::NoModifier,
                      At(x, y));
    Pump();
}

void DoubleClick(HWND window, int x, int y) {
    QWidget* widget = MouseTarget(window);
    if (!widget)
        return;
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, At(x, y));
    Pump();
}

void MoveMouse(HWND window, int x, int y) {
    QWidget* widget = MouseTarget(window);
    if (!widget)
        return;
    // A move while the button is held carries it, as the window system's does.
    const Qt::MouseButtons buttons = HeldButtons();
    if (buttons == Qt::NoButton) {
        QTest::mouseMove(widget, At(x, y));
    } else {
        QMouseEvent move(QEvent::MouseMove, QPointF(At(x, y)),
                         QPointF(widget->mapToGlobal(At(x, y))), Qt::NoButton, buttons,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    Pump();
}

void PressMouse(HWND window, int x, int y) {
    QWidget* widget = MouseTarget(window);
    if (!widget)
        return;
    HeldButtons() = Qt::LeftButton;
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, At(x, y));
    Pump();
}

void ReleaseMouse(HWND window, int x, int y) {
    QWidget* widget = MouseTarget(window);
    if (!widget)
        return;
    HeldButtons() = Qt::NoButton;
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, At(x, y));
    Pump();
}

void DragScrollThumb(HWND window, int bar, int position) {
    win::Window* w = win::FindWindowEntry(window);
    QScrollBar* widget = !w               ? nullptr
                         : bar == SB_VERT ? w->vbar
                         : bar == SB_HORZ ? w->hbar
                                          : nullptr;
    if (!widget)
        return;
    widget->setSliderDown(true);
    widget->setSliderPosition(position);
    widget->setSliderDown(false);
    Pump();
}

} // namespace testkit
