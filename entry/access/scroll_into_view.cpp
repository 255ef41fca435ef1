/*
 * Works out, for each axis separately, how many whole scroll steps bring a box into view, and
 * scrolls once for both. The far side is tested first, so a box sticking out at both ends is
 * treated as lying beyond the end.
 */
#include "entry/access/scroll_into_view.h"

#include "platform/ostrel/visual/panorama.h"

#include <algorithm>

bool ScrollIntoView(cPanorama& panorama, const cRect& box, bool minimal) {
    const cPoint origin = panorama.GetScrollPos();
    const cRect client = panorama.GetBounds();
    const cPoint units = panorama.GetScrollUnits();
    const cPoint maxUnits = panorama.GetMaxUnits();
    const LONG nearSide[2] = {box.left, box.top};
    const LONG farSide[2] = {box.right, box.bottom};
    const LONG start[2] = {origin.x, origin.y};
    const LONG visible[2] = {client.Width(), client.Height()};
    const LONG at[2] = {units.x, units.y};
    const LONG last[2] = {maxUnits.x, maxUnits.y};
    LONG steps[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const LONG step = panorama.GetScrollStep(static_cast<WORD>(axis));
        const LONG end = start[axis] + visible[axis];
        LONG distance = 0;
        // At position 0 with 400 visible, a far side of 702 gives 302, plus 200 for the middle:
        // 502, or 25 steps of 20.
        if (farSide[axis] > end)
            distance = farSide[axis] - end + (minimal ? 0 : visible[axis] / 2);
        else if (nearSide[axis] < start[axis])
            distance = nearSide[axis] - start[axis] - (minimal ? 0 : visible[axis] / 2);
        // The limits are the steps left to the start and to the last unit, in pixels.
        distance = std::clamp(distance, -at[axis] * step, (last[axis] - at[axis]) * step);
        steps[axis] = distance / step;
    }
    if (steps[0] == 0 && steps[1] == 0)
        return false;
    // The scroll moves the panorama's child windows with its content.
    panorama.ScrollToUnits(cPoint{units.x + steps[0], units.y + steps[1]});
    return true;
}

cRect WithTypingMargin(cRect box, LONG lineHeight) {
    box.bottom += lineHeight;
    return cRect{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
}
