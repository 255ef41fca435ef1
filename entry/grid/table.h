#pragma once
// cTable: the grid of a table view, the pane of cells right of the row
// marker and below the column header. It paints the cells and grid lines,
// maps points to cells, keeps a selected cell (shown inverted) and an
// active cell, edits a cell in place (cTableEdit), moves the selection or
// the edit with the keys and the mouse, and scrolls by whole columns and
// rows. Cell texts and the permission to act come from its table view.
//
// The active column is held by its id, so that it survives column moves.

#include "entry/grid/table_pane.h"

#include <memory>

class cTableEdit;

class cTable : public cTablePane {
    OSTREL_DECLARE_CLASS()
public:
    cTable(cTableView& owner, cVisual* window, cColumnList* columns);
    // Ends an edit without committing it.
    ~cTable() override;

    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    WORD DoMouseDown(const cMouseEvent& event) override;
    WORD DoMouseStillDown(const cMouseEvent& event) override;
    WORD CalcFrame(cRect& frame) override;
    WORD Draw(const cRect& area) override;
    // The grid takes every key, Tab and Enter among them.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ApplyFont(cFont* font);

    // ---- scrolling, in whole columns and rows
    LONG GetFirstColumn() const { return mFirst.x; }
    LONG GetFirstRow() const { return mFirst.y; }
    // The largest first column (axis 0) or first row (axis 1).
    LONG MaxScrollUnits(WORD axis);
    // Scrolls to the first column and row (clamped), keeping the header and
    // the marker in step.
    void ScrollToUnits(LONG column, LONG row);
    void ScrollByUnits(LONG columns, LONG rows) {
        ScrollToUnits(mFirst.x + columns, mFirst.y + rows);
    }
    // How far a page goes from the first visible column or row.
    LONG PageAmount(WORD backward, WORD axis);
    // 0, 5 or 6: the columns and rows to scroll from (first column, first
    // row) to bring the cell into view.
    WORD ComputeScroll(LONG firstColumn, LONG firstRow, LONG row, LONG column, LONG& rows,
                       LONG& columns);
    void ScrollCellIntoView(LONG row, LONG column);

    // ---- tracking feedback (inverted)
    void DrawColumnOutline(LONG column, LONG x);
    void DrawShiftedColumnOutline(LONG column, LONG dx);
    void DrawRowTrackingLine(LONG y);

    // ---- editing
    // Opens the cell's editor (here a text editor without a template) over
    // the cell, showing the cell's text, with the focus.
    virtual void BeginCellEdit(LONG row, LONG columnId);
    // Keeps the open editor over its cell.
    virtual void PositionEditor();
    // Ends the edit without committing it.
    virtual void EndEdit();
    // Hands a changed editor text to the view's SetCellText.
    virtual void CommitEdit();
    // Escape: the edit ends, what was typed dropped, and the view's current
    // cell shows selected, the grid with the focus.
    void DropEdit();
    // The keys every cell editor leaves to the grid: Escape (DropEdit), Tab
    // and Shift+Tab (the next and the previous column). True when the key
    // was one of them; the editor may be gone then.
    bool DoEditorKey(const cKeyEvent& event, WORD virtualKey);
    WORD EditCell(LONG row, LONG column);
    WORD StartEditAt(LONG row, LONG column);
    WORD CancelEdit(LONG row, LONG column);
    WORD FinishEdit(LONG row, LONG column);
    // 1 while a cell is edited (in any kind of editor).
    virtual WORD IsEditing() const { return mEditor ? 1 : 0; }
    // The text editor of the cell being edited, or null.
    cTableEdit* GetEditor() const { return mEditor; }

    // ---- selection and moves
    WORD SelectCell(LONG row, LONG column);
    WORD InvertCellRect(const cRect& rect);
    WORD HideSelection();
    WORD NextRow() { return StepRow(1); }
    WORD PreviousRow() { return StepRow(-1); }
    WORD NextColumn() { return StepColumn(1); }
    WORD PreviousColumn() { return StepColumn(-1); }
    WORD MoveToCell(LONG row, LONG column);
    WORD OnClick(cPoint point, WORD flags);
    WORD OnDrag(cPoint point, WORD flags);
    WORD PointToCell(cPoint point, LONG& row, LONG& column);

    WORD IsSelectionShown() const { return mSelectionShown; }
    LONG GetSelectedRow() const { return mSelectedRow; }
    LONG GetSelectedColumn() const { return mSelectedColumn; }
    LONG GetActiveRow() const { return mActiveRow; }
    LONG GetActiveColumnId() const { return mActiveColumnId; }
    LONG GetActiveColumnIndex() const;
    void GetActiveCell(LONG& row, LONG& column) const {
        row = mActiveRow;
        column = GetActiveColumnIndex();
    }
    void SetActiveRow(LONG row) { mActiveRow = row; }
    void SetActiveColumnId(LONG id) { mActiveColumnId = id; }

    // ---- painting
    WORD RedrawCells(LONG firstRow, LONG firstColumn, LONG lastRow, LONG lastColumn);
    void RedrawCell(LONG row, LONG column) { RedrawCells(row, column, row, column); }
    void RedrawColumn(LONG column);
    void RedrawRow(LONG row);
    void DrawGridLines(const cRect& rect, LONG firstRow, LONG lastRow, LONG firstColumn,
                       LONG lastColumn);
    void DrawCells(const cRect& rect, LONG firstRow, LONG lastRow, LONG firstColumn,
                   LONG lastColumn, bool withMarker);
    void DrawRowCells(LONG row, LONG firstColumn, LONG lastColumn);
    void DrawCell(LONG row, LONG column, cString& text);
    // 0, 5 for a bad row, 6 for a bad column.
    WORD GetCellRect(LONG row, LONG column, cRect& rect) const;
    WORD GetCellAlignment(LONG row, LONG column) const;

protected:
    // The text editor over `frame` (grid coordinates) for the column
    // `columnId`, with `pattern` as its template (none: null or empty) and
    // `text`, shown with the focus; the grid owns it.
    cTableEdit& OpenTextEditor(const cRect& frame, LONG columnId, const char* pattern,
                               const cString& text);
    // The editor's frame over the cell (`row`, `column`): the cell grown by
    // a pixel each way, in the grid's client coordinates; false for a cell
    // outside the table.
    bool EditorFrame(LONG row, LONG column, cRect& frame);

private:
    WORD StepRow(LONG delta);
    WORD StepColumn(LONG delta);
    void InvalidateCell(LONG row, LONG column);

    WORD mSelectionShown = 1;
    cTableEdit* mEditor = nullptr; // a child visual of the grid; owned
    LONG mActiveRow = 0;
    LONG mActiveColumnId = 0;
    LONG mSelectedRow = 0;
    LONG mSelectedColumn = 0;
    cPoint mFirst;
};
