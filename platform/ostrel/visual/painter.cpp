/*
 * Follows a mouse drag in a message loop of its own, so Run returns only when the drag is over.
 * Moves and the left release for the pane's window become Track and End; other messages are
 * dispatched, so painting goes on meanwhile. AutoScroll then brings a panorama along.
 */
#include "platform/ostrel/visual/painter.h"

#include "platform/ostrel/visual/panorama.h"

OSTREL_DEFINE_CLASS(cPainter, cObject)

cPainter::~cPainter() = default;

void cPainter::Run(cPoint start, UINT keys) {
    const HWND window = mPane.GetHandle();
    if (!window)
        return;
    mOrigin = mCurrent = start;
    mKeys = keys;
    Begin(start);
    SetCapture(window);
    struct Release {
        ~Release() { ReleaseCapture(); }
    } release;
    for (;;) {
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The quit message was meant for the outer loop, so it is posted again to end that one
            // too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.hwnd == window && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP)) {
            // Read at every message, because AutoScroll may have moved the content since the last
            // one.
            const cPoint scroll = mPane.GetScrollPos();
            mCurrent = cPoint{static_cast<SHORT>(LOWORD(msg.lParam)) + scroll.x,
                              static_cast<SHORT>(HIWORD(msg.lParam)) + scroll.y};
            mKeys = static_cast<UINT>(msg.wParam);
            if (msg.message == WM_MOUSEMOVE) {
                Track(mCurrent);
                AutoScroll(mCurrent);
                continue;
            }
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (GetCapture() != window || !IsWindow(window))
            break;
    }
    End(mCurrent);
}

namespace {

// The units by which to scroll along one axis so that `at` lies within
// [low, high): none when it does already.
LONG UnitsToShow(LONG at, LONG low, LONG high, LONG step) {
    // The high end is exclusive: with high 100 and step 10, 105 needs 1 unit but 110 needs 2.
    if (at >= high)
        return (at - high) / step + 1;
    // Rounds up to whole units: with low 20 and step 10, both 15 and 10 give -1.
    if (at < low)
        return -((low - at + step - 1) / step);
    return 0;
}

} // namespace

void cPainter::AutoScroll(cPoint point) {
    auto* panorama = ObjectCast<cPanorama>(&mPane);
    if (!panorama)
        return;
    const cRect visible = panorama->GetVisibleRect();
    const LONG dx =
        UnitsToShow(point.x, visible.left, visible.right, panorama->GetScrollStep(kAxisHorizontal));
    const LONG dy =
        UnitsToShow(point.y, visible.top, visible.bottom, panorama->GetScrollStep(kAxisVertical));
    if (dx || dy)
        panorama->ScrollByUnits(dx, dy);
}
