#pragma once
// cCellBitmap: a bitmap that is a grid of equal images (cells), picked by
// index row by row: index = row * columns + column.

#include "platform/ostrel/visual/bitmap.h"

class cPane;

class cCellBitmap : public cBitmap {
    OSTREL_DECLARE_CLASS()
public:
    // Bitmap `id` of the module cut into `columns` x `rows` cells.
    cCellBitmap(const cResourceModule& module, UINT id, WORD columns, WORD rows);
    ~cCellBitmap() override;

    WORD GetCellCount() const { return static_cast<WORD>(mColumns * mRows); }
    LONG GetCellWidth() const { return mColumns ? GetWidth() / mColumns : 0; }
    LONG GetCellHeight() const { return mRows ? GetHeight() / mRows : 0; }
    // The rectangle of cell n in the bitmap; an empty one for n out of range.
    cRect GetBounds(WORD n = 0) const override;
    // Copies cell n to the pane at the point with the raster operation.
    void DrawCell(cPane& pane, WORD n, cPoint at, DWORD rop = 0x00CC0020) const;

private:
    WORD mColumns;
    WORD mRows;
};
