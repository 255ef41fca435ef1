/*
 * Draws a rectangle whose upper-left and lower-right edges can differ in colour, and wraps
 * controls in such a rectangle. A box is built from a template item or from explicit values, and
 * is drawn either by its own PaintItem or by a holder that calls Draw. BuildShadedFrame shrinks a
 * control and gives the space gained to a new box around it.
 */
#include "controls/plain/vantor_shade_box.h"

#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

namespace {

constexpr DWORD kFrameColor = 0x01000008; // standard black

} // namespace

cVantorShadeBox::cVantorShadeBox(cVisual* enclosing, cDirector* director,
                                 const cResourceModule* resources, cDialogItemBlock* block)
    : cBox(enclosing, director, resources, block), mRect(block ? block->rect : cRect{}),
      mFrameStyle(block ? block->params.boxFrameStyle : 0),
      mColor1(block ? block->params.boxColor1 : kFrameColor),
      mColor2(block ? block->params.boxColor2 : kFrameColor),
      mPenWidth(block ? block->params.boxPenWidth : 1), mPaintWithOwner(1) {
    // Flag 1 overrides the colours given, so all four edges look the same whatever the frame
    // style.
    if (cControlBuildFlag::Get() == 1)
        mColor1 = mColor2 = kFrameColor;
}

cVantorShadeBox::cVantorShadeBox(cVisual* enclosing, const cRect& rect, WORD frameStyle,
                                 DWORD color1, DWORD color2, WORD penWidth, WORD paintWithOwner)
    : cBox(enclosing, rect), mRect(rect), mFrameStyle(frameStyle), mColor1(color1), mColor2(color2),
      mPenWidth(penWidth), mPaintWithOwner(paintWithOwner) {
    if (cControlBuildFlag::Get() == 1)
        mColor1 = mColor2 = kFrameColor;
}

cVantorShadeBox::~cVantorShadeBox() = default;

void cVantorShadeBox::Draw(cPane& pane) {
    cPen penA(mPenWidth, mColor1);
    cPen penB(mPenWidth, mColor2);
    const cRect& r = mRect;
    // Style 1: the second colour on the left and top edges.
    cPen& upperLeft = mFrameStyle == 1 ? penB : penA;
    // Any style other than 1 puts the first colour on the upper left and the second on the lower
    // right.
    cPen& lowerRight = mFrameStyle == 1 ? penA : penB;
    {
        // The inner block ends this selection before the second pen is selected. Both selections
        // also end before the pens they use, which are declared earlier and so destroyed later.
        cToolSelection pen(pane, upperLeft);
        pane.MoveTo(r.left, r.bottom);
        pane.DrawLineTo(r.left, r.top);
        pane.DrawLineTo(r.right, r.top);
    }
    cToolSelection pen(pane, lowerRight);
    pane.MoveTo(r.right, r.top);
    pane.DrawLineTo(r.right, r.bottom);
    pane.DrawLineTo(r.left, r.bottom);
}

// A box built with 0 here waits for its holder to call Draw, as the group box does.
void cVantorShadeBox::PaintItem(cPane& pane) {
    if (mPaintWithOwner)
        Draw(pane);
}

// Without a parent the control keeps its frame and the reference returned is empty.
cHandlerRef BuildShadedFrame(cControl& control, const cDialogItemBlock& block, bool fixedHeight) {
    cVisual* enclosure = control.GetParentVisual();
    if (!enclosure)
        return cHandlerRef();
    // Taken before the control shrinks, since the box gets this outer rectangle. With w and h of
    // 2, a control at 10, 10, 110, 30 moves to 12, 12, 108, 28.
    const cRect r = control.GetFrame();
    const LONG w = enclosure->GetWidth(2);
    const LONG h = enclosure->GetHeight(2);
    control.SetFrame(cRect{r.left + w, r.top + h, r.right - w, r.bottom - h});
    cRect frame = r;
    // The frame is read back because the control may not accept the height asked for: if its
    // bottom ends at 24 instead of 28, the box ends at 26, not 30.
    if (fixedHeight)
        frame.bottom = control.GetFrame().bottom + h;
    auto* box = new cVantorShadeBox(enclosure, frame, block.params.frameStyle,
                                    block.params.frameColor1, block.params.frameColor2, 1, 1);
    return cHandlerRef(box);
}
