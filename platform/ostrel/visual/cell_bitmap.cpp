/*
 * Turns a cell index into a rectangle of the bitmap and draws that part alone; the constructor
 * raises a zero column or row count to 1, so the divisions stay defined.
 */
#include "platform/ostrel/visual/cell_bitmap.h"

#include "platform/ostrel/visual/pane.h"

OSTREL_DEFINE_CLASS(cCellBitmap, cBitmap)

cCellBitmap::cCellBitmap(const cResourceModule& module, UINT id, WORD columns, WORD rows)
    : cBitmap(module, id), mColumns(columns ? columns : 1), mRows(rows ? rows : 1) {}

cCellBitmap::~cCellBitmap() = default;

cRect cCellBitmap::GetBounds(WORD n) const {
    if (n >= GetCellCount())
        return cRect{};
    // With 4 columns of 16 by 16 cells, n = 6 gives column 2 and row 1, hence left 32, top 16,
    // right 48, bottom 32.
    const LONG w = GetCellWidth(), h = GetCellHeight();
    const LONG column = n % mColumns, row = n / mColumns;
    return cRect{column * w, row * h, column * w + w, row * h + h};
}

void cCellBitmap::DrawCell(cPane& pane, WORD n, cPoint at, DWORD rop) const {
    const cRect cell = GetBounds(n);
    if (cell.IsEmpty())
        return;
    pane.DrawBitmapIn(*this, cell, cRect{at.x, at.y, at.x + cell.Width(), at.y + cell.Height()},
                      rop);
}
