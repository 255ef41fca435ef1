/*
 * Serves a table view straight from a cTableRowList, so typed texts go into the list and no second
 * copy has to be kept in step. A row or column id outside the list reads as empty and is ignored
 * on writing.
 */
#include "structure/table/table_edit_grid.h"

#include "structure/table/table_row_list.h"

#include "entry/grid/table.h"

OSTREL_DEFINE_CLASS(cTableEditGrid, cTableView)

cTableEditGrid::cTableEditGrid(cVisual* parent, const cRect& frame, cTableRowList& rows,
                               std::unique_ptr<cTableViewInfo> description)
    : cTableView(parent, frame, static_cast<LONG>(rows.GetRowCount()), std::move(description)),
      mRows(rows) {}

cTableEditGrid::~cTableEditGrid() = default;

void cTableEditGrid::GetCellText(LONG row, LONG columnId, cString& text) {
    // Emptied before the range test, so a cell outside the list does not keep the caller's earlier
    // text.
    text = cString();
    if (row < 0 || static_cast<std::size_t>(row) >= mRows.GetRowCount() || columnId < 0 ||
        static_cast<std::size_t>(columnId) >= cTableRow::kCells)
        return;
    text = mRows.GetCell(static_cast<std::size_t>(row), static_cast<std::size_t>(columnId));
}

void cTableEditGrid::SetCellText(LONG row, LONG columnId, const cString& text) {
    if (row < 0 || static_cast<std::size_t>(row) >= mRows.GetRowCount() || columnId < 0 ||
        static_cast<std::size_t>(columnId) >= cTableRow::kCells)
        return;
    mRows.SetCell(static_cast<std::size_t>(row), static_cast<std::size_t>(columnId), text);
}

WORD cTableEditGrid::MaySelectCell(LONG row, LONG column) {
    OnCellChanged(row, column);
    return 0;
}

void cTableEditGrid::FinishCellEdit() {
    cTable* grid = GetGrid();
    if (!grid || !grid->IsEditing())
        return;
    // The active cell is passed while the edit is still open; EndEdit comes last.
    grid->FinishEdit(grid->GetActiveRow(), grid->GetActiveColumnIndex());
    grid->EndEdit();
}
