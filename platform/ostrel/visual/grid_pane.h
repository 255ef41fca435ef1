#pragma once
// cGridPane: a panorama with both scroll bars whose scrolling carries panes
// laid out inside it along: a pane attached to follow the horizontal axis
// (a column header) takes the grid's horizontal position, one attached to
// the vertical axis (a row marker) its vertical position, one attached to
// both (the cells) both. A pane that goes is forgotten.

#include "platform/ostrel/visual/handler_ref.h"
#include "platform/ostrel/visual/panorama.h"

#include <vector>

inline constexpr WORD kFollowHorizontal = 0x0001;
inline constexpr WORD kFollowVertical = 0x0002;

class cGridPane : public cPanorama {
    OSTREL_DECLARE_CLASS()
public:
    // `director` gets the commands the pane does not handle (may be null);
    // the scroll steps are in pixels.
    cGridPane(cVisual* parent, cDirector* director, const cRect& frame, LONG stepX = 16,
              LONG stepY = 16, DWORD style = WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
              WORD options = 0);
    ~cGridPane() override;

    // Makes `pane` follow the grid's scrolling along the axes (the
    // kFollow... bits; 0 stops it) and brings it to the position now.
    void FollowScrolling(cPane* pane, WORD axes);

protected:
    void Scrolled(cPoint position) override;

private:
    struct Follower {
        cHandlerRef pane;
        WORD axes;
    };
    std::vector<Follower> mFollowers;
};
