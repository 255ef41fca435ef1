/*
 * Divides a pane into equal cells and turns painting and mouse presses into calls for single
 * cells. Both work from a cell size computed afresh from the current bounds, so drawing and hit
 * testing agree after a resize. Derived classes override DrawCell and CellChosen, which do nothing
 * here.
 */
#include "platform/ostrel/visual/selector.h"

#include "platform/ostrel/visual/draw_context.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cSelector, cPanorama)

cSelector::cSelector(cVisual* parent, const cRect& frame, WORD id, DWORD style, WORD options)
    : cPanorama(parent, frame, id, style, options) {}

cSelector::cSelector(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                     cDialogItemBlock* block, WORD options)
    : cPanorama(enclosing, director, resources, block, options) {}

cSelector::~cSelector() = default;

void cSelector::SetGridSize(WORD columns, WORD rows) {
    // At least 1 each, because CellSize divides by them.
    mColumns = std::max<WORD>(columns, 1);
    mRows = std::max<WORD>(rows, 1);
    Invalidate();
}

cPoint cSelector::CellSize() const {
    const cRect bounds = GetBounds();
    return cPoint{bounds.Width() / mColumns, bounds.Height() / mRows};
}

cRect cSelector::GetCellRect(WORD row, WORD column) const {
    if (row >= mRows || column >= mColumns)
        return cRect{};
    const cPoint size = CellSize();
    const LONG left = column * size.x, top = row * size.y;
    return cRect{left, top, left + size.x, top + size.y};
}

bool cSelector::FindCell(cPoint point, WORD& row, WORD& column) const {
    const cPoint size = CellSize();
    // A pane narrower than its column count has cells 0 wide, which would divide by zero below; a
    // coordinate of -1 would truncate to cell 0.
    if (size.x <= 0 || size.y <= 0 || point.x < 0 || point.y < 0)
        return false;
    const LONG c = point.x / size.x, r = point.y / size.y;
    // With 100 pixels and 3 columns a cell is 33 wide: x = 70 gives column 2, while x = 99 gives
    // 3, in the leftover strip.
    if (c >= mColumns || r >= mRows)
        return false;
    row = static_cast<WORD>(r);
    column = static_cast<WORD>(c);
    return true;
}

void cSelector::CellChosen(WORD, WORD) {}

void cSelector::DrawCell(WORD, WORD) {}

WORD cSelector::Draw(const cRect& area) {
    for (WORD row = 0; row < mRows; ++row)
        for (WORD column = 0; column < mColumns; ++column) {
            const cRect cell = GetCellRect(row, column);
            if (cell.Intersects(area))
                DrawCell(row, column);
        }
    return 1;
}

WORD cSelector::DoMouseDown(const cMouseEvent& event) {
    WORD row = 0, column = 0;
    if (FindCell(event.where, row, column)) {
        // Lives across CellChosen, so an override can draw on the pane at once.
        cDrawContext context(*this);
        CellChosen(row, column);
    }
    return 1;
}
