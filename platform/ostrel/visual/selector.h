#pragma once
// cSelector: a panorama that is a grid of equal cells (a tool selector, a
// palette of cells). The grid has a number of columns and rows; each cell is
// the pane's width divided by the columns wide and its height divided by the
// rows high (integer division), row 0 and column 0 at the top left. A press
// of the mouse finds the cell under the pointer and chooses it; painting
// draws every cell the area touches. The derived class draws a cell and
// decides what choosing it does.

#include "platform/ostrel/visual/panorama.h"

class cSelector : public cPanorama {
    OSTREL_DECLARE_CLASS()
public:
    cSelector(cVisual* parent, const cRect& frame, WORD id = 0, DWORD style = WS_VISIBLE,
              WORD options = 0);
    cSelector(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
              cDialogItemBlock* block, WORD options = 0);
    ~cSelector() override;

    // The grid's columns and rows (each at least 1).
    void SetGridSize(WORD columns, WORD rows);
    WORD GetColumns() const { return mColumns; }
    WORD GetRows() const { return mRows; }
    // The rectangle of a cell (content coordinates); empty for a cell
    // outside the grid.
    cRect GetCellRect(WORD row, WORD column) const;
    // The cell under the point (content coordinates): false when the point
    // lies on none of the grid's cells.
    bool FindCell(cPoint point, WORD& row, WORD& column) const;

    // A cell under the pointer at a press; the default does nothing.
    virtual void CellChosen(WORD row, WORD column);
    // Paints one cell; the default paints nothing.
    virtual void DrawCell(WORD row, WORD column);

    // Every cell that the area touches, by DrawCell.
    WORD Draw(const cRect& area) override;
    // Chooses the cell under the pointer (nothing outside the grid). Answers 1.
    WORD DoMouseDown(const cMouseEvent& event) override;

private:
    cPoint CellSize() const;

    WORD mColumns = 1;
    WORD mRows = 1;
};
