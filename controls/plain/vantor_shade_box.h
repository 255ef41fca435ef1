#pragma once
// cVantorShadeBox: a frame of two colours drawn into its enclosure, the
// three-dimensional look of the program's controls: with frame style 1 the
// second colour draws the left and top edges and the first the right and
// bottom ones, with any other style the other way round. With the build
// flag 1 both colours are standard black. A box the template places paints
// itself with its enclosure; the frames the edits, lists, static texts and
// group boxes build for their own look (flag 0) are items of the dialog too
// (the dialog owns them), and a group box's frame is painted by its group
// box.

#include "controls/plain/control_build_flag.h"

#include "platform/ostrel/visual/box.h"
#include "platform/ostrel/visual/handler_ref.h"

class cVantorShadeBox : public cBox {
public:
    // From a dialog template item: the item's rectangle and the block's
    // frame style, colours and pen width; it paints with its enclosure.
    cVantorShadeBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                    cDialogItemBlock* block);
    // A frame of `rect` in `enclosing`; `paintWithOwner` 1 makes it paint
    // itself with its enclosure.
    cVantorShadeBox(cVisual* enclosing, const cRect& rect, WORD frameStyle, DWORD color1,
                    DWORD color2, WORD penWidth, WORD paintWithOwner);
    ~cVantorShadeBox() override;

    // Draws the frame into the pane.
    void Draw(cPane& pane) override;
    // Paints the frame with its enclosure when it paints with its owner.
    void PaintItem(cPane& pane) override;

    const cRect& GetRect() const { return mRect; }
    WORD GetFrameStyle() const { return mFrameStyle; }
    DWORD GetColor1() const { return mColor1; }
    DWORD GetColor2() const { return mColor2; }
    WORD GetPenWidth() const { return mPenWidth; }
    WORD PaintsWithOwner() const { return mPaintWithOwner; }

private:
    cControlBuildFlag mBuildFlag;
    cRect mRect;
    WORD mFrameStyle;
    DWORD mColor1;
    DWORD mColor2;
    WORD mPenWidth;
    WORD mPaintWithOwner;
};

// The shaded frame of the own look (build flag 0) around an edit, list or
// combo box: the control moves in by its enclosure's border, and a frame of
// its old rectangle, in the block's frame colours and style, is built in
// the enclosure. For a list or combo box, whose height the class library
// fixes, the frame's bottom follows the control's. Answers the frame.
cHandlerRef BuildShadedFrame(cControl& control, const cDialogItemBlock& block, bool fixedHeight);
