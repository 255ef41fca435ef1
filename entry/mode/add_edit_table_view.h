#pragma once
// cAddEditTableView: add/edit mode's records as a table, a row per record
// of the mode's record set (row n is record number n) and a column per
// field of the current form's table layout. The current record is the
// current row: the row being edited shows the record's unsaved values, the
// others what the engine holds. Selecting a cell of another row stores the
// record first and moves the mode there; a move the mode refuses keeps the
// cell. A cell's edit is stored through the table view's document
// (cAddEditTableDoc), into the current record.

#include "entry/grid/table_view.h"

#include <memory>
#include <vector>

class cAddEditGrid;
class cAddEditModeDoc;
class cAddEditTableDoc;
class cDbHandle;

class cAddEditTableView : public cTableView {
    OSTREL_DECLARE_CLASS()
public:
    // The records of `document`'s mode over the form's description, which
    // stays the form's.
    cAddEditTableView(cVisual* parent, const cRect& frame, cAddEditTableDoc& document,
                      cTableViewInfo& description);
    ~cAddEditTableView() override;

    void GetCellText(LONG row, LONG columnId, cString& text) override;
    // The value's text with each of the engine's line breaks shown as a
    // mark (the pilcrow), as a cell is one line.
    void GetShownCellText(LONG row, LONG columnId, cString& text) override;
    // During a paint the record count is read once and a row's record once
    // for all its cells, the row below from the one above; the set goes back
    // to the cursor's place before it next steps from there.
    void BeginCellReads() override;
    void EndCellReads() override;
    void SetCellText(LONG row, LONG columnId, const cString& text) override;
    // Another row becomes the mode's current record first: 0, or the
    // mode's refusal.
    WORD MaySelectCell(LONG row, LONG column) override;
    // A cell opens for the edit only for a user who may change records
    // (17, the session telling them, without right 6); its row becomes the
    // current record first and the record is taken for the edit (the
    // refusal answered, no editor opened).
    WORD MayEditCell(LONG row, LONG column) override;
    // Leaving the cell being edited is leaving its field, as in the form
    // view: what was typed (a picture changed) stored, then the field's
    // step run. 0 lets the cell be left; a refusal (told already) keeps the
    // editor on the cell.
    WORD MayLeaveCell(LONG row, LONG column) override;
    // The column of the field the step of the cell left named.
    LONG TakeNamedColumn() override;
    WORD OnCellChanged(LONG row, LONG column) override;
    // An open help window follows the field of the cell selected.
    void OnCellSelected(LONG row, LONG column) override;
    // The cell's record becomes the current one first: 0, 5 or 6 for a
    // cell outside the table, or the mode's refusal.
    WORD GoToRequestedCell(LONG row, LONG column) override;

    // The open cell's text stored and its editor closed: 0, or the refusal
    // with the editor kept.
    WORD FinishCellEdit();
    // The row count follows the mode's records, and the current record's
    // row is selected and scrolled into view, the column kept.
    void ShowRecordRow();
    // Opens the editor on the current record's cell of `field` (the first
    // column's with 0, or when the field has no column).
    void EditCurrentRecordField(WORD field);

    // The font chooser over the cells' font and text colour. Confirmed (2),
    // the cells take the font and colour, the titles its bold form, and
    // every column's width is scaled by the ratio of the new size to the
    // old; cancelled (3), nothing changes.
    WORD ChooseFont();
    // The value dialog of the field of the cell being edited, else of the
    // selected cell: the value chosen goes into that cell's editor (opened
    // for it) as typed text, stored as the cell is left. 0 when a value went
    // in; 3 cancelled or nothing chosen; the refusal to edit the cell.
    WORD ShowValueDialog();
    // The field of the cell being edited, else of the selected cell; 0 for
    // none.
    WORD CellField() const;
    // 1 while a column or font change can be taken back.
    WORD CanUndoLayout() const;
    // Takes back the last column or font change: 0, or 1 with nothing to
    // take back.
    WORD UndoLayout() { return RestoreSettings(); }

    // The grid, while it stands.
    cAddEditGrid* GetAddEditGrid() const;
    // A program set `field` to `text` in the current record: the cell being
    // edited shows it in its editor, any other cell of the row is drawn
    // again.
    void ShowAssignedValue(WORD field, const cString& text);

protected:
    cTable* CreateGrid() override;

private:
    // 1 when `field` is a picture field (its cells show text 129 for a
    // picture, else a blank).
    bool IsPictureField(WORD field);
    // The cell's text of picture field `field` in `record` (may be null).
    void PictureCellText(cDbHandle* record, WORD field, cString& text);
    // CellField, with the cell's row and column index.
    WORD CellField(LONG& row, LONG& column) const;

    // The record of the row the paint read last.
    cDbHandle* PaintRecord(LONG row);

    // The mode's records and record state.
    cAddEditModeDoc& Mode() const;

    cAddEditTableDoc& mDocument;
    bool mPainting = false;
    std::unique_ptr<cDbHandle> mPaintRecord;
    LONG mPaintRow = -1;
    // The records of the set as the paint began.
    LONG mPaintCount = 0;
    // The paint moved the set off the cursor's place.
    bool mSetMoved = false;
    // What the fields are, by field number: 0 not yet asked, 1 a picture
    // field, 2 another.
    std::vector<BYTE> mFieldKinds;
    // The field the step of the cell left last named, 0 for none.
    WORD mNamedField = 0;
};
