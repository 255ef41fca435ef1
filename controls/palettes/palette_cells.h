#pragma once
// The cells of the drawing tools' pop-up palettes: each paints itself
// inside its drawing rectangle. Pattern and colour cells show their pattern
// or colour with a thin black outline, the highlighted one a thick black
// frame; the no-fill cell shows two overlapping empty squares; the line
// cells show a line of their style or width, and the first cell of the
// width palette a text.

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/palette.h"

#include <memory>

// What every cell adds: where it paints.
class cDrawnCell : public cPaletteCell {
public:
    cDrawnCell(WORD command, const cRect& hit, const cRect& drawing)
        : cPaletteCell(command, hit), mDrawing(drawing) {}
    const cRect& GetDrawingRect() const { return mDrawing; }

protected:
    // The frame of the fill cells: around the drawing rectangle, grown by
    // one pixel and one more to the right and down, two pixels wide.
    void DrawFillFrame(cPalette& palette, DWORD color) const;
    // The selection frame of the fill cells (pattern, colour, no fill).
    void PaintFillFrame(WORD state, cPalette& palette) const;
    // The selection frame of the line cells (style, width, width text).
    void PaintLineFrame(WORD state, cPalette& palette) const;

private:
    cRect mDrawing;
};

class cPatternCell : public cDrawnCell {
public:
    cPatternCell(WORD command, const cRect& hit, const cRect& drawing, WORD pattern);
    WORD GetPattern() const { return mBrush->GetPattern(); }
    void PaintCell(WORD state, cPalette& palette) override;
    void PaintCellFrame(WORD state, cPalette& palette) override { PaintFillFrame(state, palette); }

private:
    std::unique_ptr<cBrush> mBrush; // the pattern in standard black on standard white
};

class cNoFillCell : public cDrawnCell {
public:
    using cDrawnCell::cDrawnCell;
    void PaintCell(WORD state, cPalette& palette) override;
    void PaintCellFrame(WORD state, cPalette& palette) override { PaintFillFrame(state, palette); }
};

class cColorCell : public cDrawnCell {
public:
    cColorCell(WORD command, const cRect& hit, const cRect& drawing, DWORD color)
        : cDrawnCell(command, hit, drawing), mColor(color) {}
    DWORD GetColor() const { return mColor; }
    void PaintCell(WORD state, cPalette& palette) override;
    void PaintCellFrame(WORD state, cPalette& palette) override { PaintFillFrame(state, palette); }

private:
    DWORD mColor;
};

class cPenDashCell : public cDrawnCell {
public:
    cPenDashCell(WORD command, const cRect& hit, const cRect& drawing, WORD style)
        : cDrawnCell(command, hit, drawing), mStyle(style) {}
    WORD GetStyle() const { return mStyle; }
    void PaintCell(WORD state, cPalette& palette) override;
    void PaintCellFrame(WORD state, cPalette& palette) override { PaintLineFrame(state, palette); }

private:
    WORD mStyle;
};

class cPenSizeCell : public cDrawnCell {
public:
    cPenSizeCell(WORD command, const cRect& hit, const cRect& drawing, WORD width)
        : cDrawnCell(command, hit, drawing), mWidth(width) {}
    WORD GetWidth() const { return mWidth; }
    // How far below the drawing rectangle's top the line of the width sits.
    static LONG LineOffset(WORD width);
    void PaintCell(WORD state, cPalette& palette) override;
    void PaintCellFrame(WORD state, cPalette& palette) override { PaintLineFrame(state, palette); }

private:
    WORD mWidth;
};

class cPenSizeTextCell : public cPenSizeCell {
public:
    cPenSizeTextCell(WORD command, const cRect& hit, const cRect& drawing, const cFont& font,
                     const cString& text);
    const cString& GetText() const { return mText; }
    void PaintCell(WORD state, cPalette& palette) override;

private:
    cString mText;
    cFont mFont;
};
