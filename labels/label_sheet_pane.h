#pragma once
// cLabelSheetPane: one printed sheet of labels in miniature, inside a label
// sheet preview (cLabelPreviewArea): the paper, its four margins as dotted
// guide lines, and the labels across and down at their size and spacing,
// rounded rectangles or ellipses. Coordinates are pixels from the sheet's
// own top-left corner. The left and top margins are kept as the positions
// of their lines, the right and bottom ones as distances from the right and
// bottom edges.
//
// Unless it is read-only, the first label has a handle at its bottom-right
// corner that the mouse drags to change the label size, and the last label
// drags the gaps between labels; after every step of a drag the pane sends
// its owner the preview's command, so the dialog reads the values back.
// Each size and gap is kept as a whole number of pixels and as the exact
// float behind it, so that a length a dialog set is read back from its
// fraction while the user does not drag.

#include "platform/ostrel/visual/pane.h"

class cLabelSheetPane : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // Drag modes: none, the label size, the gaps.
    static constexpr WORD kDragNone = 0;
    static constexpr WORD kDragSize = 1;
    static constexpr WORD kDragGap = 3;
    // Label shapes: a rectangle with rounded corners; any other value an
    // ellipse.
    static constexpr WORD kShapeRounded = 0;

    // A sheet inside `preview` (its owner, which holds and deletes it).
    cLabelSheetPane(cVisual* preview, WORD readOnly);
    ~cLabelSheetPane() override;

    void SetCommandId(WORD id) { mCommandId = id; }
    WORD GetCommandId() const { return mCommandId; }
    WORD IsReadOnly() const { return mReadOnly; }

    // ---- the values, in pixels (each setter draws the sheet again)
    void SetLabelWidth(float pixels);
    void SetLabelHeight(float pixels);
    void SetHorizontalGap(float pixels);
    void SetVerticalGap(float pixels);
    float GetExactLabelWidth() const { return mExactWidth; }
    float GetExactLabelHeight() const { return mExactHeight; }
    float GetExactHorizontalGap() const { return mExactHGap; }
    float GetExactVerticalGap() const { return mExactVGap; }
    cPoint GetLabelSize() const { return mLabelSize; }
    cPoint GetGap() const { return mGap; }
    // The margins in whole pixels: left and top from the sheet's left and
    // top edges, right and bottom from its right and bottom edges.
    void SetLeftMargin(LONG pixels) { mMargins.left = pixels; }
    void SetTopMargin(LONG pixels) { mMargins.top = pixels; }
    void SetRightMargin(LONG pixels) { mMargins.right = pixels; }
    void SetBottomMargin(LONG pixels) { mMargins.bottom = pixels; }
    const cRect& GetMargins() const { return mMargins; }
    void SetLabelShape(WORD shape);
    WORD GetLabelShape() const { return mShape; }
    WORD GetDragMode() const { return mDragMode; }
    // Where the bottom-right label was drawn last.
    const cRect& GetLastLabelRect() const { return mLastLabel; }

    // How many labels fit whole between the margins, across and down.
    void CountLabels(WORD& across, WORD& down) const;
    // The rectangle of the label in column `column` and row `row` (from 1).
    cRect LabelRect(WORD column, WORD row) const;

    WORD Draw(const cRect& area) override;
    // The margin lines and the labels; the options sheet adds its own.
    virtual void DrawSheet(const cRect& area, WORD across, WORD down);

    // A press on the handle drags the label size, on the last label the
    // gaps, anywhere else nothing; a tracker follows the mouse until the
    // button is released (the drag mode is kept meanwhile).
    WORD DoMouseDown(const cMouseEvent& event) override;

    // One step of a drag from `previous` to `current`: the label size or
    // the gaps change where the step is allowed, and the owner is told in
    // every case.
    void Track(cPoint previous, cPoint current);

    // The drag cursor over the size handle (and during a drag), else the
    // arrow.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Sends the owner the preview's command, the pane as its source.
    void TellOwner();
    // Whether the point lies on the first label's size handle.
    bool OnSizeHandle(cPoint point) const;

private:
    void DrawShape(const cRect& rect);
    // The whole sheet marked and painted at once.
    void Repaint();

    WORD mReadOnly;
    WORD mCommandId = 0;
    cRect mMargins{0, 0, 0, 0};
    cPoint mMinimumSize{0, 0};
    cPoint mMinimumGap{0, 0};
    cPoint mLabelSize{0, 0};
    cPoint mGap{0, 0};
    float mExactWidth = 0;
    float mExactHeight = 0;
    float mExactVGap = 0;
    float mExactHGap = 0;
    cRect mLastLabel{0, 0, 0, 0};
    WORD mDragMode = kDragNone;
    WORD mShape = kShapeRounded;
    bool mDragging = false;
    cPoint mPointer{0, 0};
};
