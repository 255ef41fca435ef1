/*
 * Turns a mouse drag into a start and an end point, with a temporary outline drawn by inverting
 * pixels. Begin sets both points, Track moves the end, and End erases the outline and keeps the
 * result. mShown tells whether an outline stands on the pane, so that each one drawn is erased
 * once.
 */
#include "designer/shape_tracker.h"

#include "layout/model/graphic_list.h"

#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/tool_selection.h"

#include <algorithm>

namespace {

// The drawing mode that inverts: drawn twice, the outline is gone.
constexpr int kInvertMode = 6;

} // namespace

cShapeTracker::cShapeTracker(cPane& view, const cGraphicList* layout, bool line)
    : cPainter(view), mLayout(layout), mLine(line) {}

cShapeTracker::~cShapeTracker() = default;

cPoint cShapeTracker::Snapped(cPoint point) const {
    if (mLayout)
        mLayout->SnapPointToGrid(point);
    return point;
}

// A drag from (50, 40) to (10, 90) gives left 10, top 40, right 50, bottom 90.
cRect cShapeTracker::GetFrame() const {
    return cRect{std::min(mStart.x, mEnd.x), std::min(mStart.y, mEnd.y), std::max(mStart.x, mEnd.x),
                 std::max(mStart.y, mEnd.y)};
}

void cShapeTracker::Invert() {
    cPane& pane = GetPane();
    const cDrawContext context(pane);
    const cPenModeSelection mode(pane, kInvertMode);
    if (mLine) {
        pane.MoveTo(mStart);
        pane.DrawLineTo(mEnd);
        return;
    }
    const cRect frame = GetFrame();
    pane.MoveTo(frame.left, frame.top);
    pane.DrawLineTo(frame.right, frame.top);
    pane.DrawLineTo(frame.right, frame.bottom);
    pane.DrawLineTo(frame.left, frame.bottom);
    pane.DrawLineTo(frame.left, frame.top);
}

void cShapeTracker::Begin(cPoint point) {
    mStart = mEnd = Snapped(point);
}

void cShapeTracker::Track(cPoint point) {
    // Erase before mEnd changes: Invert draws from the current points, so afterwards it would miss
    // the old outline.
    if (mShown)
        Invert();
    mEnd = Snapped(point);
    Invert();
    mShown = true;
}

void cShapeTracker::End(cPoint point) {
    if (mShown)
        Invert();
    mShown = false;
    mEnd = Snapped(point);
}
