/*
 * Builds the cells of the four palettes in their constructors, giving each cell its command, hit
 * rectangle and drawing rectangle. In the two grids one index, column times rows plus row, picks
 * both the command and the palette entry, so the loops, the commands and the source data must keep
 * the same order. The grids can be filled from an application palette or from a resource list, and
 * both ways go through one Fill template.
 */
#include "controls/palettes/palette_views.h"

#include "controls/controls_ids.h"
#include "controls/palettes/color_list.h"
#include "controls/palettes/color_palette.h"
#include "controls/palettes/palette_cells.h"
#include "controls/palettes/pattern_list.h"
#include "controls/palettes/pattern_palette.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

namespace {

constexpr long kWidthTextGroup = 3603;
constexpr long kWidthTextIndex = 216;

} // namespace

// Column 1, row 2 gives (16, 30, 28, 42): 12 pixels each way, with a gap of two to the next cell.
cRect GridCellDrawingRect(WORD column, WORD row) {
    return cRect{2 + 14 * column, 2 + 14 * row, 14 + 14 * column, 14 + 14 * row};
}

// In a larger grid, cell (0, 0) becomes (0, 0, 15, 15) and cell (1, 0) starts at x 15, so the two
// meet without a gap. The four edge tests are independent, so that a corner cell is extended on
// two sides.
cRect GridCellHitRect(WORD column, WORD row, WORD columns, WORD rows) {
    cRect hit = GridCellDrawingRect(column, row);
    hit.Grow(1, 1);
    if (column == 0)
        hit.left -= 1;
    if (column == columns - 1)
        hit.right += 1;
    if (row == 0)
        hit.top -= 1;
    if (row == rows - 1)
        hit.bottom += 1;
    return hit;
}

// ---- patterns --------------------------------------------------------------------------

template <class Patterns>
void cPatternPaletteView::Fill(WORD firstCommand, const Patterns& patterns) {
    for (WORD c = 0; c < kColumns; ++c)
        for (WORD r = 0; r < kRows; ++r) {
            // Column 2, row 3 is index 13; the last cell is 5 * 5 + 4 = 29.
            const WORD k = c * kRows + r;
            const cRect hit = GridCellHitRect(c, r, kColumns, kRows);
            const cRect drawing = GridCellDrawingRect(c, r);
            // Entry 0 of the source is never read, as its place belongs to the no-fill cell.
            if (k == 0)
                AddCell(std::make_unique<cNoFillCell>(firstCommand, hit, drawing));
            else
                AddCell(std::make_unique<cPatternCell>(firstCommand + k, hit, drawing,
                                                       static_cast<WORD>(patterns.GetAt(k))));
        }
}

cPatternPaletteView::cPatternPaletteView(cVisual* owner, WORD firstCommand,
                                         const cPatternPalette& patterns)
    : cPalette(owner) {
    Fill(firstCommand, patterns);
}

namespace {

// A pattern list read as a palette is.
struct ListPatterns {
    // A reference, so the list must outlive this adapter; both are needed only while Fill runs.
    const cMultiPatternItem& list;
    DWORD GetAt(WORD k) const { return list.GetPattern(k); }
};

} // namespace

cPatternPaletteView::cPatternPaletteView(cVisual* owner, const cResourceModule& module,
                                         WORD firstCommand)
    : cPalette(owner) {
    const cMultiPatternItem list(module, kPaletteListId);
    Fill(firstCommand, ListPatterns{list});
}

cPatternPaletteView::~cPatternPaletteView() = default;

// ---- colours ---------------------------------------------------------------------------

template <class ColorOf> void cColorPaletteView::Fill(WORD firstCommand, ColorOf colorOf) {
    for (WORD c = 0; c < kColumns; ++c)
        for (WORD r = 0; r < kRows; ++r) {
            // The last index is 10 * 8 + 7 = 87, so a palette of 88 colours fills the grid
            // exactly.
            const WORD k = c * kRows + r;
            AddCell(std::make_unique<cColorCell>(firstCommand + k,
                                                 GridCellHitRect(c, r, kColumns, kRows),
                                                 GridCellDrawingRect(c, r), colorOf(k)));
        }
}

cColorPaletteView::cColorPaletteView(cVisual* owner, WORD firstCommand, const cColorPalette& colors)
    : cPalette(owner) {
    Fill(firstCommand, [&colors](WORD k) {
        // A palette with fewer colours than cells yields null here, and the remaining cells show
        // standard colour 8.
        const cColor* color = colors.GetAt(k);
        return color ? color->GetValue() : StandardColor(8);
    });
}

cColorPaletteView::cColorPaletteView(cVisual* owner, const cResourceModule& module,
                                     WORD firstCommand)
    : cPalette(owner) {
    const cMultiColorItem list(module, kPaletteListId);
    Fill(firstCommand, [&list](WORD k) { return list.GetColor(k); });
}

cColorPaletteView::~cColorPaletteView() = default;

// ---- pen styles and widths -------------------------------------------------------------

cPenDashPaletteView::cPenDashPaletteView(cVisual* owner, WORD firstCommand) : cPalette(owner) {
    for (WORD r = 0; r < kStyles; ++r) {
        // Row 1 is (2, 16, 62, 28) and its hit rectangle (0, 15, 64, 29), which meets that of row
        // 0 at y 15.
        const cRect drawing{2, 2 + 14 * r, 62, 14 + 14 * r};
        cRect hit = drawing;
        hit.Grow(2, 1);
        if (r == 0)
            hit.top -= 1;
        if (r == kStyles - 1)
            hit.bottom += 1;
        // Relies on the five pen styles having consecutive values from kPenSolid on.
        AddCell(std::make_unique<cPenDashCell>(firstCommand + r, hit, drawing,
                                               static_cast<WORD>(kPenSolid + r)));
    }
}

cPenDashPaletteView::~cPenDashPaletteView() = default;

cPenSizePaletteView::cPenSizePaletteView(cVisual* owner, const cResourceModule& module,
                                         WORD firstCommand)
    : cPalette(owner) {
    const cFont font(2, 8, 0);
    const cString text = module.LoadGroupString(kWidthTextGroup, kWidthTextIndex);
    cPoint size;
    {
        // The text is measured with its font selected into this palette, since the extent depends
        // on the font; the selection ends before any cell is made.
        cToolSelection selection(*this, const_cast<cFont&>(font));
        size = GetStringExtent(text);
    }
    const LONG tw = size.x;
    const LONG th = size.y;
    // The text is drawn two pixels in from the left, at x 4, so a right edge of tw + 6 leaves two
    // pixels after it.
    cRect drawing{2, 2, tw + 6, th + 2};
    cRect hit = drawing;
    hit.Grow(2, 2);
    AddCell(std::make_unique<cPenSizeTextCell>(firstCommand, hit, drawing, font, text));
    for (WORD w = 1; w < kWidths; ++w) {
        // Each row is placed from the bottom of the one before, so the widths must be added in
        // order. With th 13 the text cell ends at 15, and width 1 runs from 20 to 23.
        const LONG top = drawing.bottom + 5;
        drawing = cRect{2, top, tw + 6, top + w + 2};
        hit = drawing;
        hit.Grow(2, 2);
        // With th 13 this moves the top of the first line's hit rectangle from 18 to 17, where the
        // text cell's ends, closing the gap.
        hit.top -= 1;
        AddCell(std::make_unique<cPenSizeCell>(firstCommand + w, hit, drawing, w));
    }
}

cPenSizePaletteView::~cPenSizePaletteView() = default;
