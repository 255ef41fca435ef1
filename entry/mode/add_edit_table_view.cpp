#include "entry/mode/add_edit_table_view.h"

#include "entry/grid/table.h"
#include "entry/mode/add_edit_doc_mgr.h"
#include "entry/mode/record_cursor.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"

#include "platform/ostrel/exception.h"

using namespace entry;

OSTREL_DEFINE_CLASS(cAddEditTableView, cTableView)

namespace {

// A table over no records still shows one (empty) row.
LONG RowsOf(const cAddEditDocMgr& mode) {
    LONG rows = mode.GetRecordCount() + (mode.GetAddingRecord() ? 1 : 0);
    return rows > 0 ? rows : 1;
}

} // namespace

cAddEditTableView::cAddEditTableView(cVisual* parent, const cRect& frame, cAddEditDocMgr& mode,
                                     cTableViewInfo& description)
    : cTableView(parent, frame, RowsOf(mode), description), mMode(mode) {}

void cAddEditTableView::GetCellText(LONG row, LONG columnId, cString& text) {
    text = "";
    cRecordCursor* cursor = mMode.GetCursor();
    cDbRecordSet* records = mMode.GetRecordSet();
    if (!cursor || !records || columnId <= 0)
        return;
    const WORD field = static_cast<WORD>(columnId);
    if (cursor->GetState() != kNoRecord && row == cursor->GetPosition()) {
        mMode.GetFieldValueText(field, text);
        return;
    }
    if (row >= mMode.GetRecordCount())
        return;
    try {
        WORD status = 0;
        std::unique_ptr<cDbHandle> record = records->GotoRecord(row, &status);
        if (record)
            record->GetFieldDisplayTextInto(field, text);
        // The set's place is the cursor's: the next record moves on from it.
        if (cursor->GetState() == kStoredRecord)
            records->GotoRecord(cursor->GetPosition(), &status);
    } catch (const cException&) {
        // An unreadable record shows empty cells; the mode reports it as
        // it moves there.
        text = "";
    }
}

void cAddEditTableView::SetCellText(LONG row, LONG columnId, const cString& text) {
    cRecordCursor* cursor = mMode.GetCursor();
    if (!cursor || row != cursor->GetPosition() || columnId <= 0)
        return;
    mMode.StoreFieldText(static_cast<WORD>(columnId), text);
}

WORD cAddEditTableView::MaySelectCell(LONG row, LONG) {
    cRecordCursor* cursor = mMode.GetCursor();
    if (!cursor)
        return kCursorNoRecordSet;
    if (cursor->GetState() != kNoRecord && row == cursor->GetPosition())
        return 0;
    // The cell being edited belongs to the record being left: its text goes
    // into it before the record is stored.
    if (const WORD refused = FinishCellEdit())
        return refused;
    const WORD moved = mMode.GoToRecordNumber(row);
    return moved == kCursorDone ? 0 : moved;
}

WORD cAddEditTableView::FinishCellEdit() {
    cTable* grid = GetGrid();
    if (!grid || !grid->IsEditing())
        return 0;
    LONG row = 0;
    LONG column = 0;
    grid->GetActiveCell(row, column);
    if (const WORD refused = grid->FinishEdit(row, column))
        return refused;
    grid->EndEdit();
    grid->RedrawCell(row, column);
    return 0;
}

WORD cAddEditTableView::OnCellChanged(LONG row, LONG column) {
    const WORD status = cTableView::OnCellChanged(row, column);
    mMode.RefreshStatus();
    return status;
}

void cAddEditTableView::ShowRecordRow() {
    const LONG rows = RowsOf(mMode);
    if (rows != GetRowCount())
        AddRows(rows - GetRowCount());
    cRecordCursor* cursor = mMode.GetCursor();
    const LONG row = cursor ? cursor->GetPosition() : 0;
    if (cTable* grid = GetGrid(); grid && row < GetRowCount()) {
        grid->ScrollCellIntoView(row, GetCurrentColumn());
        grid->HideSelection();
        grid->SelectCell(row, GetCurrentColumn());
        cTableView::OnCellChanged(row, GetCurrentColumn());
    }
    Redraw();
}
