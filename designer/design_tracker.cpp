/*
 * Follows one drag through Begin, Track and End and keeps its result for the document to read.
 * Each point goes through Adjusted, which constrains and then snaps it. mAnchorStart keeps the
 * press and mPoint the latest point, while mAnchor is the reference for the Shift constraints and
 * can shift during a move. Moves and resizes show outline copies of the selection, other drags a
 * line or a frame. Since the outline is inverted, each change must erase it from the old state
 * before drawing the new, and mShown records whether one is on the view.
 */
#include "designer/design_tracker.h"

#include "designer/design_panorama.h"
#include "designer/designer_ids.h"

#include "layout/layout_ids.h"
#include "layout/model/graphic_list.h"

#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/tool_selection.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The drawing mode that inverts: drawn twice, the outline is gone.
constexpr int kInvertMode = 6;
// A move's axis lock: free, along x only, along y only.
constexpr SHORT kAxisFree = 0;
// Along x the point's y is held at the anchor's; along y its x is.
constexpr SHORT kAxisAlongX = -1;
constexpr SHORT kAxisAlongY = 1;

// The corner of `frame` opposite the grabbed handle.
cPoint OppositeCorner(const cRect& frame, WORD handle) {
    switch (handle) {
    case kHandleTopLeft:
        return {frame.right, frame.bottom};
    case kHandleTopRight:
        return {frame.left, frame.bottom};
    case kHandleBottomRight:
        return {frame.left, frame.top};
    case kHandleBottomLeft:
        return {frame.right, frame.top};
    default:
        return {frame.left, frame.top};
    }
}

} // namespace

// The frame is copied at the press, so resize factors keep a fixed base; with no object hit it is
// empty.
cDesignTracker::cDesignTracker(cDesignPanorama& view, cGraphicList& layout, WORD action,
                               const cGraphicObject* hit, WORD hitPart, bool line)
    : cPainter(view), mView(view), mLayout(layout), mAction(action), mHitPart(hitPart),
      mLineMode(line), mSavedFrame(hit ? hit->GetFrameRect() : cRect{}) {}

cDesignTracker::~cDesignTracker() = default;

cPoint cDesignTracker::GetOffset() const {
    return cPoint{mPoint.x - mAnchorStart.x, mPoint.y - mAnchorStart.y};
}

void cDesignTracker::GetScaleFactors(double& xFactor, double& yFactor) const {
    xFactor = mXFactor;
    yFactor = mYFactor;
}

cRect cDesignTracker::GetFrame() const {
    return cRect{std::min(mAnchorStart.x, mPoint.x), std::min(mAnchorStart.y, mPoint.y),
                 std::max(mAnchorStart.x, mPoint.x), std::max(mAnchorStart.y, mPoint.y)};
}

void cDesignTracker::InitTracking(cPoint point) {
    if (mAction == kActionResize) {
        // A resize is measured from the corner that stays put, so a Shift square grows from there
        // and not from the press.
        mAnchor = OppositeCorner(mSavedFrame, mHitPart);
    } else {
        mAnchor = point;
        mView.SnapToGrid(mAnchor, 0);
    }
    mLimitRect = cRect{0, 0, kDesignPageWidth, kDesignPageHeight};
    mAxisLock = kAxisFree;
}

void cDesignTracker::ConstrainPoint(cPoint& point, bool shift) {
    const LONG dx = std::labs(point.x - mAnchor.x);
    const LONG dy = std::labs(point.y - mAnchor.y);
    if (mAction == kActionCreate || mAction == kActionResize) {
        if (!shift)
            return;
        if (mLineMode) {
            // Level, upright or at 45°, whichever the drag is nearest.
            if (dy < dx) {
                // With the anchor at 100,100, a drag to 180,130 has 2 * 30 below 80 and becomes
                // level at 180,100; one to 180,150 goes to 45° at 180,180.
                if (2 * dy < dx)
                    point.y = mAnchor.y;
                else
                    point.y = point.y >= mAnchor.y ? mAnchor.y + dx : mAnchor.y - dx;
            } else {
                if (2 * dx < dy)
                    point.x = mAnchor.x;
                else
                    point.x = point.x >= mAnchor.x ? mAnchor.x + dy : mAnchor.x - dy;
            }
            return;
        }
        // A square of the larger side, on the side of the anchor dragged to.
        const LONG d = std::max(dx, dy);
        point.x = point.x >= mAnchor.x ? mAnchor.x + d : mAnchor.x - d;
        point.y = point.y >= mAnchor.y ? mAnchor.y + d : mAnchor.y - d;
        return;
    }
    // Bands, and a select that has not moved yet, are neither constrained nor clamped.
    if (mAction != kActionMove)
        return;
    if (shift) {
        // The axis is chosen once and kept while Shift stays down. From 50,50 a point at 58,53
        // locks along x, and a later 60,90 still gives 60,50. Equal distances leave the choice
        // open.
        if (mAxisLock == kAxisFree) {
            if (dy < dx) {
                point.y = mAnchor.y;
                mAxisLock = kAxisAlongX;
            } else if (dy > dx) {
                point.x = mAnchor.x;
                mAxisLock = kAxisAlongY;
            }
        } else if (mAxisLock == kAxisAlongY) {
            point.x = mAnchor.x;
        } else {
            point.y = mAnchor.y;
        }
    } else {
        // Shift pressed later locks from where the pointer is then.
        mAxisLock = kAxisFree;
        // Only the constraint's reference follows the pointer; the offset is still measured from
        // mAnchorStart.
        mAnchor = point;
        mView.SnapToGrid(mAnchor, 0);
    }
    point.x = std::clamp(point.x, mLimitRect.left, mLimitRect.right);
    point.y = std::clamp(point.y, mLimitRect.top, mLimitRect.bottom);
}

void cDesignTracker::ComputeScale(cPoint p, double& xFactor, double& yFactor) const {
    const cRect& s = mSavedFrame;
    LONG w = s.right - s.left;
    LONG h = s.bottom - s.top;
    // A level or upright line has no height or width, so this also prevents a division by zero.
    if (w < 2)
        w = 1;
    if (h < 2)
        h = 1;
    xFactor = 1.0;
    yFactor = 1.0;
    const double dw = static_cast<double>(w);
    const double dh = static_cast<double>(h);
    switch (mHitPart) {
    case kHandleTopLeft:
        // For a frame from 100 to 200 across, dragging the left edge to 150 gives 0.5; dragging it
        // past the right edge to 250 gives -0.5.
        xFactor = (s.right - p.x) / dw;
        yFactor = (s.bottom - p.y) / dh;
        break;
    case kHandleTopRight:
        xFactor = (p.x - s.left) / dw;
        yFactor = (s.bottom - p.y) / dh;
        break;
    case kHandleBottomRight:
        xFactor = (p.x - s.left) / dw;
        yFactor = (p.y - s.top) / dh;
        break;
    case kHandleBottomLeft:
        xFactor = (s.right - p.x) / dw;
        yFactor = (p.y - s.top) / dh;
        break;
    default:
        break;
    }
}

cPoint cDesignTracker::Adjusted(cPoint point) {
    // This can change the axis lock and the anchor, so the order of the calls matters. Snapping
    // comes last to put the constrained point on the grid.
    ConstrainPoint(point, (GetKeys() & MK_SHIFT) != 0);
    mView.SnapToGrid(point, 0);
    return point;
}

void cDesignTracker::MakeFeedbackCopies() {
    mFeedback = mLayout.CreateFeedbackList();
    // The object that answers IsLast only ends the list and is not handled itself.
    for (cGraphicObject* o = mFeedback->First(); !o->IsLast(); o = o->NextObject()) {
        // The saved frame is what ResizeFromSaved scales later, so each step starts from the size
        // at the press.
        o->SaveFrame();
        o->SetFrameOnly();
    }
}

void cDesignTracker::InvertFeedback() {
    cPane& pane = GetPane();
    const cDrawContext context(pane);
    if (mFeedback) {
        // The copies draw themselves as inverting outlines.
        for (cGraphicObject* o = mFeedback->First(); !o->IsLast(); o = o->NextObject())
            o->Draw(pane);
        return;
    }
    const cPenModeSelection mode(pane, kInvertMode);
    if (mAction == kActionCreate && mLineMode) {
        pane.MoveTo(mAnchorStart);
        pane.DrawLineTo(mPoint);
        return;
    }
    const cRect frame = GetFrame();
    pane.MoveTo(frame.left, frame.top);
    pane.DrawLineTo(frame.right, frame.top);
    pane.DrawLineTo(frame.right, frame.bottom);
    pane.DrawLineTo(frame.left, frame.bottom);
    pane.DrawLineTo(frame.left, frame.top);
}

void cDesignTracker::HideFeedback() {
    // mShown stays true here, so the matching ShowFeedback knows to draw the outline again; the
    // two must be called in pairs.
    if (mShown)
        InvertFeedback();
}

void cDesignTracker::ShowFeedback() {
    if (mShown)
        InvertFeedback();
}

void cDesignTracker::Begin(cPoint point) {
    InitTracking(point);
    mAnchorStart = mPoint = mMoved = Adjusted(point);
    // Only a resize shows its outline at the press; other actions wait for the first Track.
    if (mAction == kActionResize) {
        MakeFeedbackCopies();
        InvertFeedback();
        mShown = true;
    }
}

void cDesignTracker::Track(cPoint point) {
    // The change comes before Adjusted, so the first point is already constrained and clamped as a
    // move.
    if (mAction == kActionSelect) {
        // The press on a selected body becomes a move of the selection.
        mAction = kActionMove;
        MakeFeedbackCopies();
        InvertFeedback();
        mShown = true;
    }
    const cPoint at = Adjusted(point);
    switch (mAction) {
    case kActionMove:
        InvertFeedback();
        // The copies move by the step since the last point: from 40,40 to 48,40 they go 8 across.
        for (cGraphicObject* o = mFeedback->First(); !o->IsLast(); o = o->NextObject())
            o->MoveBy(cPoint{at.x - mMoved.x, at.y - mMoved.y});
        mMoved = mPoint = at;
        InvertFeedback();
        break;
    case kActionResize:
        InvertFeedback();
        // Factors are taken from the saved frame each time, so rounding does not add up over a
        // long drag.
        ComputeScale(at, mXFactor, mYFactor);
        for (cGraphicObject* o = mFeedback->First(); !o->IsLast(); o = o->NextObject())
            o->ResizeFromSaved(mXFactor, mYFactor, mHitPart);
        mPoint = at;
        InvertFeedback();
        break;
    case kActionCreate:
    case kActionBand:
    case kActionBandToggle:
        // On the first Track no outline exists yet, and inverting would leave a stray one behind.
        if (mShown)
            InvertFeedback();
        mPoint = at;
        InvertFeedback();
        mShown = true;
        break;
    default:
        break;
    }
}

void cDesignTracker::End(cPoint point) {
    // The outline is erased before mPoint changes, because InvertFeedback draws from mPoint and
    // would miss the old lines.
    HideFeedback();
    mShown = false;
    // A press that never moved keeps mPoint at the start, so its offset is zero.
    if (mAction == kActionSelect)
        return;
    mPoint = Adjusted(point);
    // The release may lie beyond the last tracked point, so the factors are worked out again.
    if (mAction == kActionResize)
        ComputeScale(mPoint, mXFactor, mYFactor);
}
