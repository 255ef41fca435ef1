/*
 * Makes a hidden WS_POPUP window owned by the owner visual's top-level window, then places it on
 * the screen and hands control to win::TrackPopupWindow. mTracking is true only for the length of
 * that call: it makes a nested Track answer 0 and lets EndTracking act. The command given to
 * EndTracking travels through the platform and comes back as Track's result.
 */
#include "platform/ostrel/visual/popup_pane.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cPopupPane, cPane)

namespace {

HWND TopLevelHandle(const cVisual* visual) {
    HWND window = visual ? visual->GetHandle() : nullptr;
    // The climb stops at the first window without WS_CHILD, because GetParent on a pop-up answers
    // its owner rather than a parent.
    while (window && (GetWindowLong(window, GWL_STYLE) & WS_CHILD) && GetParent(window))
        window = GetParent(window);
    return window;
}

} // namespace

cPopupPane::cPopupPane(cVisual* owner, cPoint size, WORD options)
    : cPane(nullptr, NoWindow{}, options) {
    SetNextHandler(owner);
    CreateVisualWindow(nullptr, WS_POPUP | ((options & kPaneBordered) ? WS_BORDER : 0), 0,
                       cRect{0, 0, size.x, size.y}, cString(), 0, TopLevelHandle(owner));
}

cPopupPane::~cPopupPane() = default;

WORD cPopupPane::Track(const cVisual* from, cPoint where) {
    if (!GetHandle() || mTracking)
        return 0;
    POINT p{where.x, where.y};
    if (from && from->GetHandle())
        ClientToScreen(from->GetHandle(), &p);
    const cRect frame = GetFrame();
    const LONG width = frame.Width(), height = frame.Height();
    // On an 800-pixel-wide screen a 300-pixel pane asked for at 700 lands at 500. The max comes
    // last, so a pane larger than the screen starts at 0.
    p.x = std::max<LONG>(0, std::min<LONG>(p.x, GetSystemMetrics(SM_CXSCREEN) - width));
    p.y = std::max<LONG>(0, std::min<LONG>(p.y, GetSystemMetrics(SM_CYSCREEN) - height));
    SetFrame(cRect{p.x, p.y, p.x + width, p.y + height}, false);
    mTracking = true;
    // Resets the flag on every way out of Track, an exception included.
    struct Done {
        bool& tracking;
        ~Done() { tracking = false; }
    } done{mTracking};
    return static_cast<WORD>(win::TrackPopupWindow(GetHandle()));
}

void cPopupPane::EndTracking(WORD command) {
    if (mTracking && GetHandle())
        win::EndPopupTracking(GetHandle(), command);
}
