#pragma once
// cAddEditTableView: add/edit mode's records as a table, a row per record
// of the mode's record set (row n is record number n) and a column per
// field of the current form's table layout. The current record is the
// current row: the row being edited shows the record's unsaved values, the
// others what the engine holds. Selecting a cell of another row stores the
// record first and moves the mode there; a move the mode refuses keeps the
// cell. A cell's edit is stored through the mode, into the current record.

#include "entry/grid/table_view.h"

class cAddEditDocMgr;

class cAddEditTableView : public cTableView {
    OSTREL_DECLARE_CLASS()
public:
    // Over the form's description, which stays the form's.
    cAddEditTableView(cVisual* parent, const cRect& frame, cAddEditDocMgr& mode,
                      cTableViewInfo& description);

    void GetCellText(LONG row, LONG columnId, cString& text) override;
    void SetCellText(LONG row, LONG columnId, const cString& text) override;
    // Another row becomes the mode's current record first: 0, or the
    // mode's refusal.
    WORD MaySelectCell(LONG row, LONG column) override;
    WORD MayEditCell(LONG row, LONG column) override { return MaySelectCell(row, column); }
    WORD OnCellChanged(LONG row, LONG column) override;

    // The open cell's text stored and its editor closed: 0, or the refusal
    // with the editor kept.
    WORD FinishCellEdit();
    // The row count follows the mode's records, and the current record's
    // row is selected and scrolled into view, the column kept.
    void ShowRecordRow();

private:
    cAddEditDocMgr& mMode;
};
