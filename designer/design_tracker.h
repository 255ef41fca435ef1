#pragma once
// cDesignTracker: follows the mouse from a press in the design view to its
// release for one mouse action: drawing a new object's frame, a selection
// band, moving the selection or resizing it through a handle. Every point
// is constrained (Shift: squares, level, upright and 45° lines, a move
// along one axis) and snapped to the grid; the feedback is drawn inverted
// over the view, so drawn twice it is gone, and nothing of the layout
// changes: after the release the view's document applies the offset or
// the factors the tracker computed.

#include "platform/ostrel/visual/painter.h"

#include <memory>

class cDesignPanorama;
class cGraphicList;
class cGraphicObject;

class cDesignTracker : public cPainter {
public:
    // `layout` (borrowed) holds the selection moved or resized; `hit` (the
    // object whose handle `hitPart` was grabbed, for a resize; borrowed)
    // gives the frame the factors are relative to; `line`: the object made
    // or resized is a line.
    cDesignTracker(cDesignPanorama& view, cGraphicList& layout, WORD action,
                   const cGraphicObject* hit, WORD hitPart, bool line);
    ~cDesignTracker() override;

    // The action: a select that the mouse moved is a move.
    WORD GetAction() const { return mAction; }
    WORD GetHitPart() const { return mHitPart; }
    // The move: the last point less the press point, both snapped.
    cPoint GetOffset() const;
    // The factors of the last resize computed (1 and 1 before any).
    void GetScaleFactors(double& xFactor, double& yFactor) const;
    // A new object's or a band's points, from the press to the release, and
    // the frame between them, left above right and top above bottom.
    cPoint GetStart() const { return mAnchorStart; }
    cPoint GetEnd() const { return mPoint; }
    cRect GetFrame() const;

    // The point held to the Shift constraints of the action and, for a
    // move, kept within the page. `shift`: Shift is held.
    void ConstrainPoint(cPoint& point, bool shift);
    // The factors of a resize to `point` from the grabbed object's frame as
    // it was at the press, about the corner opposite the handle; a width or
    // height below 2 divides by 1.
    void ComputeScale(cPoint point, double& xFactor, double& yFactor) const;

    // The feedback taken away and drawn again, around a scroll of the view.
    void HideFeedback();
    void ShowFeedback();

protected:
    void Begin(cPoint point) override;
    void Track(cPoint point) override;
    void End(cPoint point) override;

private:
    // The anchor and the page for the action starting at `point`.
    void InitTracking(cPoint point);
    // The point constrained with the Shift of the message followed, then
    // snapped.
    cPoint Adjusted(cPoint point);
    // The feedback drawn once more (inverting): shown, or taken away.
    void InvertFeedback();
    // The copies of the selection that follow a move or a resize.
    void MakeFeedbackCopies();

    cDesignPanorama& mView;
    cGraphicList& mLayout;
    WORD mAction;
    WORD mHitPart;
    bool mLineMode;
    cRect mSavedFrame;
    cPoint mAnchor;
    cPoint mAnchorStart;
    cPoint mPoint;
    cPoint mMoved;
    SHORT mAxisLock = 0;
    double mXFactor = 1.0;
    double mYFactor = 1.0;
    cRect mLimitRect;
    bool mShown = false;
    std::unique_ptr<cGraphicList> mFeedback;
};
