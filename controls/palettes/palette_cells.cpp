/*
 * Paints palette cells by selecting a pen, brush or font into the palette just for the calls that
 * use it. The state bits choose the colours: a highlighted cell gets a thin rectangle in the menu
 * colour and a black frame, while an unhighlighted one that is framed gets the frame in the menu
 * colour, which covers an earlier black one. Line and text cells draw their content and then call
 * PaintCellFrame; fill cells draw content, outline and frame in PaintCell itself.
 */
#include "controls/palettes/palette_cells.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

namespace {

constexpr DWORD kBlack = 0x01000008;
constexpr DWORD kWhite = 0x01000000;

// The menu colour, as it is now.
DWORD MenuColor() {
    return GetSysColor(COLOR_MENU);
}

// Both selections end when this returns, brush first, so a temporary pen passed by the caller is
// still alive when it is deselected.
void DrawWith(cPalette& palette, const cRect& rect, const cPen& pen, const cBrush& brush) {
    cToolSelection selectPen(palette, const_cast<cPen&>(pen));
    cToolSelection selectBrush(palette, const_cast<cBrush&>(brush));
    palette.DrawRect(rect);
}

} // namespace

void cDrawnCell::DrawFillFrame(cPalette& palette, DWORD color) const {
    // Works on a copy, so the cell's own rectangle stays as it is. A cell at (2, 2, 14, 14) gets
    // the frame rectangle (1, 1, 16, 16).
    cRect frame = mDrawing;
    frame.Grow(1, 1);
    frame.right += 1;
    frame.bottom += 1;
    const cPen pen(2, color);
    const cBrush hollow(cBrush::kPatternNone, kColorNone, kColorNone);
    DrawWith(palette, frame, pen, hollow);
}

// Repaints outline and frame with the hollow brush, so that the content need not be drawn again.
// Highlighting is tested first and wins over kContentOnly; a nonzero state with neither bit leaves
// the outline alone and repaints just the frame.
void cDrawnCell::PaintFillFrame(WORD state, cPalette& palette) const {
    palette.SetRect(mDrawing);
    const cBrush hollow(cBrush::kPatternNone, kColorNone, kColorNone);
    DWORD frameColor = MenuColor();
    if (state & kHighlighted) {
        DrawWith(palette, mDrawing, cPen(1, MenuColor()), hollow);
        frameColor = kBlack;
    } else if (state == 0 || (state & kContentOnly)) {
        DrawWith(palette, mDrawing, cPen(1, kBlack), hollow);
    }
    DrawFillFrame(palette, frameColor);
}

void cDrawnCell::PaintLineFrame(WORD state, cPalette& palette) const {
    try {
        palette.SetRect(mDrawing);
        DWORD frameColor = MenuColor();
        // Line cells have no black outline, so an unhighlighted one gets the menu-coloured frame
        // alone.
        if (state & kHighlighted) {
            const cBrush hollow(cBrush::kPatternNone, kColorNone, kColorNone);
            DrawWith(palette, mDrawing, cPen(1, MenuColor()), hollow);
            frameColor = kBlack;
        }
        DrawFillFrame(palette, frameColor);
    } catch (const cException&) {
        // The cell stays partly painted.
    }
}

// ---- pattern, no fill, colour ------------------------------------------------------------

cPatternCell::cPatternCell(WORD command, const cRect& hit, const cRect& drawing, WORD pattern)
    : cDrawnCell(command, hit, drawing), mBrush(cBrush::cBrushForCell(pattern, kBlack, kWhite)) {}

namespace {

// The fill cells' painting, in their brush.
void PaintFilled(cDrawnCell& cell, WORD state, cPalette& palette, const cBrush& brush) {
    const cRect& r = cell.GetDrawingRect();
    palette.SetRect(r);
    // Tested before highlighting, so content-only painting ends here without a frame even when
    // both bits are set.
    if (state & cPaletteCell::kContentOnly) {
        cToolSelection selection(palette, const_cast<cBrush&>(brush));
        palette.DrawRect(r);
        return;
    }
    DWORD frameColor = MenuColor();
    if (state & cPaletteCell::kHighlighted) {
        DrawWith(palette, r, cPen(1, MenuColor()), brush);
        frameColor = kBlack;
    } else {
        DrawWith(palette, r, cPen(1, kBlack), brush);
    }
    // The same rectangle as in DrawFillFrame, which is protected and so cannot be called from this
    // free function.
    cRect frame = r;
    frame.Grow(1, 1);
    frame.right += 1;
    frame.bottom += 1;
    const cBrush hollow(cBrush::kPatternNone, kColorNone, kColorNone);
    DrawWith(palette, frame, cPen(2, frameColor), hollow);
}

} // namespace

void cPatternCell::PaintCell(WORD state, cPalette& palette) {
    PaintFilled(*this, state, palette, *mBrush);
}

void cColorCell::PaintCell(WORD state, cPalette& palette) {
    try {
        // The brush is made inside the try block, so a cException from making it is caught as well
        // as one from painting.
        const cBrush solid(mColor);
        PaintFilled(*this, state, palette, solid);
    } catch (const cException&) {
        // The cell stays partly painted.
    }
}

// State 0 gives a black outline and a menu-coloured frame; highlighting swaps the two colours. Any
// other state keeps the black outline and draws no frame.
void cNoFillCell::PaintCell(WORD state, cPalette& palette) {
    const cRect& r = GetDrawingRect();
    palette.SetRect(r);
    DWORD outline = kBlack;
    DWORD frameColor = kBlack;
    bool frameWanted = false;
    if (state & kHighlighted) {
        frameWanted = true;
        outline = MenuColor();
    } else if (state == 0) {
        frameWanted = true;
        frameColor = MenuColor();
    }
    const cBrush hollow(cBrush::kPatternNone, kColorNone, kColorNone);
    DrawWith(palette, r, cPen(1, outline), hollow);
    // Two overlapping empty squares: the sign for no fill.
    const cPen black(1, kBlack);
    // In a cell at (2, 2, 14, 14) the squares are (4, 4, 10, 10) and (6, 6, 12, 12).
    DrawWith(palette, cRect{r.left + 2, r.top + 2, r.right - 4, r.bottom - 4}, black, hollow);
    DrawWith(palette, cRect{r.left + 4, r.top + 4, r.right - 2, r.bottom - 2}, black, hollow);
    if (frameWanted)
        DrawFillFrame(palette, frameColor);
}

// ---- the line cells -------------------------------------------------------------------

void cPenDashCell::PaintCell(WORD state, cPalette& palette) {
    try {
        const cRect& r = GetDrawingRect();
        palette.SetRect(r);
        {
            // The inner block deselects the pen before PaintCellFrame selects its own.
            cPen pen(1, kBlack, kColorNone, mStyle);
            cToolSelection selection(palette, pen);
            // For the first row, (2, 2, 62, 14), the line runs from x 6 to x 58 at y 8.
            const LONG middle = (r.top + r.bottom) / 2;
            palette.MoveTo(r.left + 4, middle);
            palette.DrawLineTo(r.right - 4, middle);
        }
        PaintCellFrame(state, palette);
    } catch (const cException&) {
        // The cell stays partly painted.
    }
}

LONG cPenSizeCell::LineOffset(WORD width) {
    // Integer division: width 5 gives 3 and width 8 gives 5. Widths 7 and 9 get one pixel more, 5
    // and 6.
    LONG offset = width / 2 + 1;
    if (width == 7 || width == 9)
        offset += 1;
    return offset;
}

void cPenSizeCell::PaintCell(WORD state, cPalette& palette) {
    try {
        const cRect& r = GetDrawingRect();
        palette.SetRect(r);
        {
            cPen pen(mWidth, kBlack);
            cToolSelection selection(palette, pen);
            const LONG y = r.top + LineOffset(mWidth);
            palette.MoveTo(r.left, y);
            palette.DrawLineTo(r.right - 1, y);
        }
        PaintCellFrame(state, palette);
    } catch (const cException&) {
        // The cell stays partly painted.
    }
}

// The base class is given width 0, because this cell shows text and overrides the line painting.
cPenSizeTextCell::cPenSizeTextCell(WORD command, const cRect& hit, const cRect& drawing,
                                   const cFont& font, const cString& text)
    : cPenSizeCell(command, hit, drawing, 0), mText(text), mFont(font.GetFamily(), 8, 0) {
    mFont.Assign(font);
}

void cPenSizeTextCell::PaintCell(WORD state, cPalette& palette) {
    const cRect& r = GetDrawingRect();
    palette.SetRect(r);
    {
        cToolSelection font(palette, mFont);
        // The background goes first, since it would cover the text.
        palette.FillRect(r, MenuColor());
        palette.DrawTextAt(r.left + 2, r.top, mText);
    }
    PaintCellFrame(state, palette);
}
