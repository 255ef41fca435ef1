#pragma once
// Input injection for tests: keys, characters and mouse events delivered to
// a window by handle, through Qt as the window system would deliver them
// (so Qt's own key handling, focus chain and shortcuts take part). Each call
// then drains the queues (see pump.h), so the window procedure has seen the
// messages when it returns; in a step of a waiting modal loop
// (Modal::whenWaiting) the messages are left queued for that loop to take,
// as it takes the user's.

#include "platform/win/windows.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace testkit {

enum Modifier : unsigned { kNone = 0, kShift = 1, kControl = 2, kAlt = 4 };

// Presses and releases a virtual key (VK_RETURN, 'A', VK_F4 ...) with the
// modifiers, sent to the widget that has the focus inside the window's
// top-level window when there is one, else to the window itself. A null
// window: to whatever has the keyboard now (a message box, which has no
// window handle).
void PressKey(HWND window, int virtualKey, unsigned modifiers = kNone);
// Presses and releases the key as the window system delivers it to the
// window's top-level frame: Qt's shortcut handling sees it first, and while
// a menu is open the menu takes it, as it takes the user's keys. With
// `drain` false the key messages are left queued, for the program's own
// loop (which pre-translates them) to take.
void PressKeyAtFrame(HWND window, int virtualKey, unsigned modifiers = kNone, bool drain = true);
// Types the 1252 text character by character.
void TypeText(HWND window, std::string_view text);
// Types the text as the window system delivers it to the window's
// top-level frame, as PressKeyAtFrame presses keys: a character that has no
// key of its own (the Linefeed key's "\n") comes as its text alone. With
// `drain` false the key messages are left queued, for the program's own
// loop to take.
void TypeTextAtFrame(HWND window, std::string_view text, bool drain = true);
// A click (press and release) of the left button at client point (x, y);
// `button` 1 left, 2 right; with the modifier keys held (Shift-click,
// Ctrl-click).
void Click(HWND window, int x, int y, int button = 1, unsigned modifiers = kNone);
void DoubleClick(HWND window, int x, int y);
// A click at the middle of control `id` of the dialog (a button, as the
// user clicks it); nothing when the dialog has no such control.
void ClickItem(HWND dialog, int id);
// A click (a double click when `twice`) on the row of list box `list` that
// shows `text`, scrolled to the top first; false, and nothing clicked, when
// no row shows it.
bool ClickListRow(HWND list, std::string_view text, bool twice = false);
// Clicks (or with `twice` double-clicks) row `row` of the list box, scrolled
// into view first when it is not, with the modifier keys held; false when
// the list has no such row.
bool ClickListIndex(HWND list, int row, bool twice = false, unsigned modifiers = kNone);
// The rectangle of row `row` of the list box in its client area, the row
// scrolled into view first when it is not; empty when there is no such row.
RECT ListRowInView(HWND list, int row);
void MoveMouse(HWND window, int x, int y);
// The wheel turned by `notches` with the pointer at client point (x, y):
// away from the user positive; across (a tilt) when `across` is set, to
// the right positive.
void TurnWheel(HWND window, int x, int y, int notches, bool across = false,
               unsigned modifiers = kNone);
// The left button pressed (and held) or released at client point (x, y), for
// a press that is dragged or held while time passes. A move between them
// carries the held button.
void PressMouse(HWND window, int x, int y);
void ReleaseMouse(HWND window, int x, int y);
// One point of a drag, in the window's client coordinates, with the
// modifier keys held there.
struct DragPoint {
    int x = 0;
    int y = 0;
    unsigned modifiers = kNone;
};
// A drag with the left button: pressed at the first point, moved through
// the ones between, released at the last (a path of one point is a click).
// The press, the moves and the release are queued together before the
// queues are drained, as the window system queues a fast drag: a press
// whose handling follows the mouse in a loop of its own (a painter's
// capture loop) takes the moves and the release there.
void Drag(HWND window, const std::vector<DragPoint>& path);
// A drag with the left button whose points come one at a time, as a slow
// hand gives them: pressed at the first point, moved through the ones
// between, released at the last. Each point is given once the program
// has taken the one before and waits for input again, in a loop of its
// own that follows the mouse (a painter's) or in the kit's pump, and
// `afterEach(i)` then runs with the program's state after point i (the
// press 0, the release with the last point). Not for a step of a waiting
// modal loop (Modal::whenWaiting).
void DragStepwise(HWND window, const std::vector<DragPoint>& path,
                  const std::function<void(std::size_t)>& afterEach);
// Drags the thumb of the window's own scroll bar (SB_VERT or SB_HORZ) to
// `position` and lets it go, as the user would: the window sees the
// tracking and the final position.
void DragScrollThumb(HWND window, int bar, int position);

} // namespace testkit
