/*
 * Keeps a list of panes that scroll along with the grid. FollowScrolling edits the list and
 * Scrolled passes each new position on to the panes in it. The list holds handler references, not
 * pointers, so a pane may be destroyed without being detached first.
 */
#include "platform/ostrel/visual/grid_pane.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cGridPane, cPanorama)

cGridPane::cGridPane(cVisual* parent, cDirector* director, const cRect& frame, LONG stepX,
                     LONG stepY, DWORD style, WORD options)
    : cPanorama(parent, frame, 0, style, options) {
    if (director)
        SetDirector(director);
    SetScrollStep(kAxisHorizontal, stepX);
    SetScrollStep(kAxisVertical, stepY);
}

cGridPane::~cGridPane() = default;

void cGridPane::FollowScrolling(cPane* pane, WORD axes) {
    const cHandlerRef ref(pane);
    // Removing any earlier entry first keeps a pane in the list at most once; attaching it again
    // replaces its axes.
    mFollowers.erase(std::remove_if(mFollowers.begin(), mFollowers.end(),
                                    [&](const Follower& f) { return f.pane == ref; }),
                     mFollowers.end());
    if (!pane || !(axes & (kFollowHorizontal | kFollowVertical)))
        return;
    mFollowers.push_back(Follower{ref, axes});
    Scrolled(GetScrollPos());
}

void cGridPane::Scrolled(cPoint position) {
    // A pane that went is dropped from the list as it is met.
    mFollowers.erase(std::remove_if(mFollowers.begin(), mFollowers.end(),
                                    [](const Follower& f) { return f.pane.Get() == nullptr; }),
                     mFollowers.end());
    for (const Follower& follower : mFollowers) {
        auto* pane = static_cast<cPane*>(follower.pane.Get());
        // On an axis it does not follow, the pane is sent back its own current position and so
        // stays put.
        const cPoint now = pane->GetScrollPos();
        pane->ScrollTo(cPoint{(follower.axes & kFollowHorizontal) ? position.x : now.x,
                              (follower.axes & kFollowVertical) ? position.y : now.y});
    }
}
