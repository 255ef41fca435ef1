/*
 * Runs a modal dialog around an editable grid. Run loads the rows, builds the columns and the grid
 * over them, and executes the dialog; DoCommand and Validate then act while it is open. The row
 * list holds the data and the grid displays it, so each insertion or deletion has to be made in
 * both. An open cell edit is finished before rows change or the table is saved.
 */
#include "structure/table/table_edit_dialog.h"

#include "structure/structure_ids.h"
#include "structure/table/table_edit_grid.h"
#include "structure/table/table_row_list.h"

#include "entry/table/column.h"
#include "entry/table/table_view_info.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/window.h"

#include <algorithm>

namespace {

// The room left beside the five columns in the grid's area: the row
// marker and the scroll bar.
constexpr LONG kGridMargin = 40;

} // namespace

cTableEditDialog::cTableEditDialog(cObject* owner, cStructureFieldList& fields)
    : cStructureDialog(owner, &fields, kTemplateStructureTable) {}

cTableEditDialog::~cTableEditDialog() = default;

WORD cTableEditDialog::Run() {
    cVisual* area = GetItem(kTableArea);
    const cRect frame = area ? area->GetFrame() : cRect{0, 0, 0, 0};
    // The area's width less the margin is shared equally: 540 pixels give (540 - 40) / 5 = 100
    // each. The minimum of 1 covers a missing or very narrow area.
    const LONG width = std::max<LONG>(1, (frame.Width() - kGridMargin) / kTableColumns);
    auto columns = std::make_unique<cColumnList>(10);
    for (WORD k = 0; k < kTableColumns; ++k)
        columns->Add(std::make_unique<cColumn>(
            k, static_cast<WORD>(width), 0,
            AppResourceModule().LoadGroupString(kGroupStructure, kTextFirstTableTitle + k)));
    columns->RecalcPositions();
    // Created and loaded before the grid, which is handed a reference to it.
    mRows = std::make_unique<cTableRowList>(GetFields());
    mRows->LoadTable();
    auto description = std::make_unique<cTableViewInfo>();
    description->SetColumns(std::move(columns));
    if (area)
        area->Show(0);
    mGrid = new cTableEditGrid(GetWindow(), frame, *mRows, std::move(description));
    mGrid->CreateParts();
    Execute();
    // The grid goes with the dialog's window; the rows it shows stay until
    // then.
    mGrid = nullptr;
    return 1;
}

void cTableEditDialog::InsertRow(std::size_t index) {
    // The row list grows first, so the grid already finds the new row when it is told of it and
    // redraws.
    mRows->InsertRow(index);
    mGrid->AddRows(1);
    mGrid->Redraw();
}

void cTableEditDialog::DeleteCurrentRow() {
    const LONG current = mGrid->GetCurrentRow();
    // With a single row left the grid keeps its line, and only the row list is asked to delete.
    if (mRows->GetRowCount() > 1)
        mGrid->RemoveRows(1);
    mRows->DeleteRow(static_cast<std::size_t>(current));
    const LONG last = static_cast<LONG>(mRows->GetRowCount()) - 1;
    // Deleting the last row leaves the cursor past the end: with three rows and current row 2,
    // last becomes 1 and the cursor moves there, in the same column.
    if (current > last)
        mGrid->GoToCell(last, mGrid->GetCurrentColumn());
    mGrid->Redraw();
}

WORD cTableEditDialog::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (mGrid && mRows &&
        (command == kInsertRowButton || command == kDeleteRowButton ||
         command == kAppendRowButton)) {
        // Done before any row moves, so that the typed text lands in the row it was typed in.
        mGrid->FinishCellEdit();
        if (command == kInsertRowButton)
            InsertRow(static_cast<std::size_t>(mGrid->GetCurrentRow()));
        else if (command == kDeleteRowButton)
            DeleteCurrentRow();
        else
            InsertRow(mRows->GetRowCount());
        return 1;
    }
    return cStructureDialog::DoCommand(command, a, b, c);
}

WORD cTableEditDialog::Validate() {
    // Without a grid or rows there is nothing to store, and the dialog may close.
    if (!mGrid || !mRows)
        return 1;
    mGrid->FinishCellEdit();
    try {
        mRows->SaveTable();
    } catch (const cException& failure) {
        ReportException(failure);
        return 0;
    }
    return 1;
}
