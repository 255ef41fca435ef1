#pragma once
// cRulerPane: the base of the design view's two rulers, and the blank
// square where they meet. It paints its background in the rulers' colour
// and keeps the position of the pointer's mark, a line drawn inverted
// across the ruler (drawn twice it is gone). A ruler draws its ticks and
// unit numbers by the scale the design document gives, follows the view's
// scrolling along its own axis only, and moves its mark with the pointer.

#include "platform/ostrel/visual/panorama.h"

class cRulerScale;

class cRulerPane : public cPanorama {
public:
    // `scale` (borrowed) gives the units per unit of length and the
    // divisions; the corner square needs none (null).
    cRulerPane(cVisual* parent, const cRect& frame, const cRulerScale* scale);
    ~cRulerPane() override;

    // The rulers' background over the area; 1, or 0 when drawing failed
    // (reported).
    virtual WORD PaintRulerBackground(const cRect& area);
    WORD DrawContent(const cRect& area) override;
    // Number `n` in the box of `left` to `left` + 100 and `bottom` - 14 to
    // `bottom`, at its bottom, in the ruler's colour over no background.
    virtual void DrawLabel(LONG n, LONG left, LONG bottom);
    // The mark across the ruler at its position; the corner has none.
    virtual void DrawMark() {}
    // Moves the mark to the point's position along the ruler, unless that
    // is negative; the corner has none.
    virtual void MoveMark(cPoint point) { (void)point; }

    cPoint GetMarkPosition() const { return mMark; }

protected:
    const cRulerScale* GetScale() const { return mScale; }
    void SetMarkPosition(cPoint mark) { mMark = mark; }
    // Draws the mark inverted in a drawing context of its own.
    void InvertLine(cPoint from, cPoint to);
    // The tick's start across the ruler for division `i`, for `divisions`
    // per unit (whole units 0).
    static LONG TickStart(LONG i, WORD divisions, WORD metric);

private:
    const cRulerScale* mScale;
    cPoint mMark;
};
