#pragma once
// cRulerPane: the base of the design view's two rulers, and the blank
// square where they meet. It paints its background in the rulers' colour
// and keeps the position of the pointer's mark, a line drawn inverted
// across the ruler (drawn twice it is gone). A ruler of an axis draws its
// ticks and unit numbers along that axis by the scale the design document
// gives, follows the view's scrolling along that axis only, and moves its
// mark with the pointer.

#include "platform/ostrel/visual/panorama.h"

class cRulerScale;

class cRulerPane : public cPanorama {
public:
    // `scale` (borrowed) gives the units per unit of length and the
    // divisions; the corner square has none (null) and draws nothing but
    // its background.
    cRulerPane(cVisual* parent, const cRect& frame, const cRulerScale* scale);
    ~cRulerPane() override;

    // The rulers' background over the area; 1, or 0 when drawing failed
    // (reported).
    virtual WORD PaintRulerBackground(const cRect& area);
    WORD DrawContent(const cRect& area) override;
    // The edge line, the ticks and the unit numbers of the visible part,
    // one tick past its end; then the mark at 1.
    WORD Draw(const cRect& area) override;
    // Number `n` in the box of `left` to `left` + 100 and `bottom` - 14 to
    // `bottom`, at its bottom, in the ruler's colour over no background.
    virtual void DrawLabel(LONG n, LONG left, LONG bottom);
    // The mark across the ruler at its position; the corner has none.
    virtual void DrawMark();
    // Moves the mark to the point's position along the ruler, unless that
    // is negative; the corner has none.
    virtual void MoveMark(cPoint point);
    WORD DoMouseMove(const cMouseEvent& event) override;

    cPoint GetMarkPosition() const { return mMark; }

protected:
    // A ruler along `axis`: its extent and scroll step along it.
    cRulerPane(cVisual* parent, const cRect& frame, const cRulerScale* scale, WORD axis);
    // The mark is taken off, the ruler scrolls along its axis only, the
    // mark is drawn again.
    void Scroll(cPoint units) override;
    // The tick's start across the ruler for division `i`, for `divisions`
    // per unit (whole units 0).
    static LONG TickStart(LONG i, WORD divisions, WORD metric);

private:
    bool IsRuler() const { return mScale != nullptr; }
    // The point at `along` on the ruler's axis and `across` on the other.
    cPoint At(LONG along, LONG across) const;
    LONG Along(cPoint point) const { return mAxis == kAxisVertical ? point.y : point.x; }
    // Draws the line inverted in a drawing context of its own.
    void InvertLine(cPoint from, cPoint to);

    const cRulerScale* mScale;
    WORD mAxis = kAxisHorizontal;
    cPoint mMark;
};
