#pragma once
// The four pop-up palettes of the drawing tools' selectors, each filled
// once with its cells: fill patterns (6 x 5, the first cell no fill),
// colours (11 x 8), pen styles (5 rows) and pen widths (10 rows, the first
// one a text). A cell's command is the palette's first command id plus the
// cell's index; the pattern and colour grids number their cells down each
// column first. Hit rectangles reach one pixel beyond the drawing
// rectangles (one more at the grid's outer edges), so neighbouring cells
// touch and the grid has no dead border.

#include "platform/ostrel/visual/palette.h"

class cColorPalette;
class cPatternPalette;
class cResourceModule;

// The hit rectangle of cell (column, row) of a grid of 12 x 12 cells on a
// 14-pixel pitch, and its drawing rectangle.
cRect GridCellDrawingRect(WORD column, WORD row);
cRect GridCellHitRect(WORD column, WORD row, WORD columns, WORD rows);

class cPatternPaletteView : public cPalette {
public:
    static constexpr WORD kColumns = 6;
    static constexpr WORD kRows = 5;

    // The patterns of `patterns` (the application's pattern palette).
    cPatternPaletteView(cVisual* owner, WORD firstCommand, const cPatternPalette& patterns);
    // The patterns of pattern list 128 of `module`.
    cPatternPaletteView(cVisual* owner, const cResourceModule& module, WORD firstCommand);
    ~cPatternPaletteView() override;

private:
    template <class Patterns> void Fill(WORD firstCommand, const Patterns& patterns);
};

class cColorPaletteView : public cPalette {
public:
    static constexpr WORD kColumns = 11;
    static constexpr WORD kRows = 8;

    cColorPaletteView(cVisual* owner, WORD firstCommand, const cColorPalette& colors);
    // The colours of colour list 128 of `module`.
    cColorPaletteView(cVisual* owner, const cResourceModule& module, WORD firstCommand);
    ~cColorPaletteView() override;

private:
    template <class ColorOf> void Fill(WORD firstCommand, ColorOf colorOf);
};

class cPenDashPaletteView : public cPalette {
public:
    static constexpr WORD kStyles = 5;
    cPenDashPaletteView(cVisual* owner, WORD firstCommand);
    ~cPenDashPaletteView() override;
};

class cPenSizePaletteView : public cPalette {
public:
    static constexpr WORD kWidths = 10;
    // The first cell's text is message 216 of group 3603 of `module`.
    cPenSizePaletteView(cVisual* owner, const cResourceModule& module, WORD firstCommand);
    ~cPenSizePaletteView() override;
};
