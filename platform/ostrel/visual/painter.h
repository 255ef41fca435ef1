#pragma once
// cPainter: a mouse tracker. Run captures the mouse in a pane and follows it
// until the button is released: Begin at the press, Track at every move,
// End at the release (all in the pane's content coordinates). After each
// Track, a pane that scrolls (a panorama) is scrolled, by whole units of
// its scroll operation, so that the point is in view (AutoScroll).

#include "platform/ostrel/object.h"
#include "platform/ostrel/visual/rect.h"

class cPane;

class cPainter : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    explicit cPainter(cPane& pane) : mPane(pane) {}
    ~cPainter() override;

    // Follows the mouse from `start` until the left button is released (or
    // the capture is lost, which ends at the last point). `keys` are the
    // press's key flags (MK_SHIFT, MK_CONTROL, ...).
    void Run(cPoint start, UINT keys = 0);

    cPoint GetOrigin() const { return mOrigin; }
    cPoint GetCurrent() const { return mCurrent; }
    // The key flags of the mouse message being followed, as they were when
    // the window system queued it (a key pressed or let go during the drag
    // shows at the move it came with).
    UINT GetKeys() const { return mKeys; }
    cPane& GetPane() const { return mPane; }

protected:
    virtual void Begin(cPoint point) { (void)point; }
    virtual void Track(cPoint point) { (void)point; }
    virtual void End(cPoint point) { (void)point; }
    // Brings the point into view when the pane is a panorama: along each
    // axis on which it lies outside the visible content, by as many units
    // as it takes (within the panorama's range).
    virtual void AutoScroll(cPoint point);

private:
    cPane& mPane;
    cPoint mOrigin;
    cPoint mCurrent;
    UINT mKeys = 0;
};
