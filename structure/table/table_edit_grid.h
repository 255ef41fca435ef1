#pragma once
// cTableEditGrid: the grid of the lookup table dialog, a table view of the
// rows of a cTableRowList and its five columns (ids 0 to 4). Cells are
// edited in place: a click on the selected cell, or typing into it, edits
// it, and what is typed becomes the cell's text.

#include "entry/grid/table_view.h"

#include <memory>

class cTableRowList;

class cTableEditGrid : public cTableView {
    OSTREL_DECLARE_CLASS()
public:
    // A grid over `rows` (borrowed; it outlives the grid) in `frame` of
    // `parent`, with the columns of `description`.
    cTableEditGrid(cVisual* parent, const cRect& frame, cTableRowList& rows,
                   std::unique_ptr<cTableViewInfo> description);
    ~cTableEditGrid() override;

    void GetCellText(LONG row, LONG columnId, cString& text) override;
    void SetCellText(LONG row, LONG columnId, const cString& text) override;
    // The selected cell's row becomes the current row.
    WORD MaySelectCell(LONG row, LONG column) override;

    // Ends an edit in progress, keeping what was typed.
    void FinishCellEdit();

private:
    cTableRowList& mRows;
};
