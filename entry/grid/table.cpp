/*
 * Runs the grid of cells: where they lie, how they scroll, which one is selected or edited, and
 * how they are painted. Either a cell is shown inverted (mSelectionShown) or an editor lies over
 * it (mEditor); BeginCellEdit and SelectCell switch between the two. Clicks and keys end in
 * MoveToCell or StartEditAt, and both ask the view for permission first. Leaving an edited cell
 * goes through FinishEdit, which may refuse, and then EndEdit. The active column is kept as an id,
 * the selected one as an index.
 */
#include "entry/grid/table.h"

#include "entry/grid/marker.h"
#include "entry/grid/table_edit.h"
#include "entry/grid/table_view.h"
#include "entry/table/column.h"

#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pen.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cTable, cTablePane)

namespace {

constexpr WORD kEditStyle = 0x4080;
constexpr WORD kEditFlags = 0x80;

} // namespace

cTable::cTable(cTableView& owner, cVisual* window, cColumnList* columns)
    : cTablePane(owner, window, cRect{}, columns) {
    SetBackColor(0x01000000);
    SetOptions(GetOptions() | kPaneTakesKeys);
}

// An editor that is still open is deleted here without its text being stored.
cTable::~cTable() {
    EndEdit();
}

// ---- geometry ---------------------------------------------------------------------

WORD cTable::CalcFrame(cRect& frame) {
    const cRect view = GetOwner().GetBounds();
    frame = cRect{GetOwner().GetMarkerWidth(), GetOwner().GetHeaderHeight() + 1, view.right,
                  view.bottom};
    return 1;
}

// The rectangle is in content coordinates, and it is left unset when a status is returned. The
// unsigned comparison catches negative rows as well.
WORD cTable::GetCellRect(LONG row, LONG column, cRect& rect) const {
    if (static_cast<DWORD>(row) >= static_cast<DWORD>(GetOwner().GetRowCount()))
        return kGridBadRow;
    const cColumnList* columns = GetColumnList();
    LONG start = 0;
    LONG width = 0;
    if (!columns || columns->GetColumnStart(column, start) ||
        columns->GetColumnWidth(column, width))
        return kGridBadColumn;
    const LONG top = RowTopUniform(row);
    // Right and bottom stop one short, at the pixel where DrawGridLines puts its lines. A column
    // at 100 that is 80 wide ends at 179; a row 18 high with its top at 36 ends at 53.
    rect = cRect{start, top, start + width - 1, top + GetOwner().GetRowHeight() - 1};
    return 0;
}

WORD cTable::GetCellAlignment(LONG, LONG column) const {
    // Stays 0, which is DT_LEFT, when there is no column list.
    WORD alignment = 0;
    if (const cColumnList* columns = GetColumnList())
        columns->GetAlignment(column, alignment);
    return alignment;
}

WORD cTable::PointToCell(cPoint point, LONG& row, LONG& column) {
    if (RowAtClamped(row, point.y) == kRowBelowTable)
        return kGridOutsideCells;
    const cColumnList* columns = GetColumnList();
    if (!columns || columns->FindColumnAtClamped(point.x, column) != 0)
        return kGridOutsideCells;
    return 0;
}

LONG cTable::GetActiveColumnIndex() const {
    // The index is looked up from the id at each call, so it stays right when columns have changed
    // places. Without a column list the answer is -1.
    const cColumnList* columns = GetColumnList();
    return columns ? columns->FindById(static_cast<WORD>(mActiveColumnId)) : -1;
}

// ---- scrolling --------------------------------------------------------------------

WORD cTable::ComputeScroll(LONG firstColumn, LONG firstRow, LONG row, LONG column, LONG& rows,
                           LONG& columns) {
    cRect cell;
    if (const WORD status = GetCellRect(row, column, cell))
        return status;
    // Both results count whole units from the given first cell; negative values scroll back
    // towards the start.
    rows = 0;
    columns = 0;
    const cRect visible = GetBounds();
    const cColumnList* list = GetColumnList();
    if (column < firstColumn) {
        columns = column - firstColumn;
    } else {
        // Moves the first column on until the target's right side fits. With columns 100 wide, a
        // view of 250 and target column 3 (right side 399), 0 + 250 and 100 + 250 fall short and
        // 200 + 250 is enough, so the result is 2. Stopping at the target itself keeps the start
        // of a column wider than the view visible.
        LONG k = firstColumn;
        LONG start = 0;
        while (k < column && list->GetColumnStart(k, start) == 0 &&
               start + visible.Width() < cell.right)
            ++k;
        columns = k - firstColumn;
    }
    if (row < firstRow) {
        rows = row - firstRow;
    } else {
        // The fewest rows that bring the cell's bottom into view, counted
        // without walking the rows.
        const LONG h = GetOwner().GetRowHeight();
        const LONG over = cell.bottom - visible.Height();
        // The division rounds up. With rows 20 high, a view of 90 and row 7 (bottom 159), 69
        // pixels are over and (69 + 19) / 20 gives 4.
        LONG k = over > 0 ? (over + h - 1) / h : 0;
        // The lower bound keeps a row that is already in view from scrolling the table back; the
        // upper one stops at the row itself when the view is lower than a row. This branch has row
        // >= firstRow, as std::clamp requires.
        k = std::clamp(k, firstRow, row);
        rows = k - firstRow;
    }
    return 0;
}

LONG cTable::MaxScrollUnits(WORD axis) {
    const cColumnList* columns = GetColumnList();
    const LONG lastRow = GetOwner().GetRowCount() - 1;
    const LONG lastColumn = columns ? static_cast<LONG>(columns->Count()) - 1 : -1;
    if (lastRow < 0 || lastColumn < 0)
        return 0;
    LONG rows = 0;
    LONG cols = 0;
    // The furthest scroll position is the one that just brings the last cell into view, counted
    // from the first cell.
    if (ComputeScroll(0, 0, lastRow, lastColumn, rows, cols))
        return 0;
    return axis == 0 ? cols : rows;
}

void cTable::ScrollToUnits(LONG column, LONG row) {
    // Positions are whole columns and rows, so the first visible cell is never cut at its left or
    // top. The pixel origin is derived from them below; the header follows only sideways and the
    // marker only up and down.
    column = std::clamp<LONG>(column, 0, MaxScrollUnits(0));
    row = std::clamp<LONG>(row, 0, MaxScrollUnits(1));
    mFirst = cPoint{column, row};
    LONG x = 0;
    if (const cColumnList* columns = GetColumnList())
        columns->GetColumnStart(column, x);
    const LONG y = RowTopUniform(row);
    SetContentOrigin(cPoint{x, y});
    GetOwner().ScrollHeader(x);
    GetOwner().ScrollMarker(y);
    GetOwner().SyncScrollPosition();
}

void cTable::ScrollCellIntoView(LONG row, LONG column) {
    LONG rows = 0;
    LONG columns = 0;
    // An invalid cell and a cell already in view both leave the scroll position alone.
    if (ComputeScroll(mFirst.x, mFirst.y, row, column, rows, columns) == 0 &&
        (rows != 0 || columns != 0))
        ScrollByUnits(columns, rows);
}

LONG cTable::PageAmount(WORD backward, WORD axis) {
    const cRect visible = GetVisibleRect();
    const cColumnList* columns = GetColumnList();
    if (axis == 0) {
        if (!columns)
            return 0;
        LONG c = 0;
        if (!backward) {
            // The column at the right edge becomes the first one of the next page. With columns
            // 100 wide, a view of 250 and column 0 first, that is column 2.
            columns->FindColumnAtClamped(visible.right, c);
            return c - mFirst.x;
        }
        LONG start = 0;
        LONG width = 0;
        columns->GetColumnStart(mFirst.x, start);
        columns->GetColumnWidth(mFirst.x, width);
        // Looks one view width back from the right side of the present first column. With column 4
        // first, columns 100 wide and a view of 250, the point is 500 - 250 = 250, which lies in
        // column 2, so the page is 2 columns.
        columns->FindColumnAtClamped(start + width - visible.Width(), c);
        return c == 0 ? mFirst.x : mFirst.x - c;
    }
    LONG row = 0;
    if (!backward) {
        const WORD status = RowAtChecked(row, visible.bottom);
        // Past the last row, the distance is limited so that the last row is the furthest target.
        return status == kRowBelowTable ? GetOwner().GetRowCount() - 1 - mFirst.y : row - mFirst.y;
    }
    const WORD status = RowAtChecked(row, visible.top - visible.Height());
    return status == kRowBelowTable ? mFirst.y : mFirst.y - row;
}

// ---- tracking feedback --------------------------------------------------------------

void cTable::DrawColumnOutline(LONG column, LONG x) {
    // Draws the left, bottom and right sides; the header's DrawResizeOutline supplies the top. The
    // bottom side lies at the end of the rows when they do not fill the pane. Drawing is inverted,
    // so the tracker must repeat the call with the same x to remove the outline.
    const cColumnList* columns = GetColumnList();
    LONG start = 0;
    if (!columns || columns->GetColumnStart(column, start))
        return;
    const cInvertingDraw mode(*this);
    const cRect visible = GetVisibleRect();
    const LONG bottom = std::min(RowsHeight(), visible.bottom);
    DrawColorLine({start, visible.top}, {start, bottom}, kTableTracking);
    DrawColorLine({start, bottom}, {x, bottom}, kTableTracking);
    DrawColorLine({x, bottom}, {x, visible.top}, kTableTracking);
}

void cTable::DrawShiftedColumnOutline(LONG column, LONG dx) {
    const cColumnList* columns = GetColumnList();
    LONG start = 0;
    LONG width = 0;
    if (!columns || columns->GetColumnStart(column, start) ||
        columns->GetColumnWidth(column, width))
        return;
    // The counterpart of the header's DrawMoveOutline with the same offset; both are repeated
    // together to erase.
    const cInvertingDraw mode(*this);
    const cRect visible = GetVisibleRect();
    const LONG bottom = std::min(RowsHeight(), visible.bottom);
    const LONG left = start + dx;
    const LONG right = start + width + dx;
    DrawColorLine({right, visible.top}, {right, bottom}, kTableTracking);
    DrawColorLine({right, bottom}, {left, bottom}, kTableTracking);
    DrawColorLine({left, bottom}, {left, visible.top}, kTableTracking);
}

void cTable::DrawRowTrackingLine(LONG y) {
    const cInvertingDraw mode(*this);
    const cRect visible = GetVisibleRect();
    DrawColorLine({visible.left, y}, {visible.right, y}, kTableTracking);
}

// ---- editing ------------------------------------------------------------------------

void cTable::ApplyFont(cFont* font) {
    SetFont(font);
    if (mEditor)
        mEditor->SetTextFont(font);
    PositionEditor();
}

// No editor may be open on entry, because mEditor is overwritten; EditCell calls EndEdit first.
// Nothing is edited if the id has no column or the row does not exist.
void cTable::BeginCellEdit(LONG row, LONG columnId) {
    const LONG column = GetColumnList()->FindById(static_cast<WORD>(columnId));
    ScrollCellIntoView(row, column);
    cRect cell;
    if (GetCellRect(row, column, cell))
        return;
    cell.Grow(1, 1);
    // The editor's frame is in window coordinates, so the scroll position is subtracted. It must
    // be read after ScrollCellIntoView, which may have changed it.
    const cPoint origin = GetScrollPos();
    cell.Offset(-origin.x, -origin.y);
    auto editor = std::make_unique<cTableEdit>(*this, cell, static_cast<WORD>(columnId), kEditStyle,
                                               kEditFlags);
    // From here on the raw pointer owns the editor, and EndEdit deletes it.
    mEditor = editor.release();
    mEditor->SetTextFont(GetFont());
    cString text;
    GetOwner().GetCellText(row, columnId, text);
    mEditor->SetText(text);
    mEditor->Show();
    mEditor->SetFocus();
    mActiveRow = row;
    mActiveColumnId = columnId;
    // The editor now stands for the selection, so painting must not invert the cell and
    // HideSelection has nothing to undo.
    mSelectionShown = 0;
}

void cTable::PositionEditor() {
    if (!mEditor)
        return;
    cRect cell;
    if (GetCellRect(mActiveRow, GetActiveColumnIndex(), cell))
        return;
    // Scrolling does not alter the cell's content coordinates, so the rectangle computed above
    // stays valid; only the origin has to be read afterwards.
    ScrollCellIntoView(mActiveRow, GetActiveColumnIndex());
    const cPoint origin = GetScrollPos();
    mEditor->Hide();
    mEditor->SetFrame(cRect{cell.left - origin.x, cell.top - origin.y - 1,
                            cell.right - origin.x + 1, cell.bottom - origin.y + 1});
    mEditor->Show();
}

void cTable::EndEdit() {
    // Callers that still need the edited cell must read it before this call. The editor's text is
    // dropped unless CommitEdit came first.
    mActiveRow = 0;
    mActiveColumnId = 0;
    if (mEditor) {
        cTableEdit* editor = mEditor;
        // The member is cleared before the delete, so that code reached from the editor's
        // destruction finds no editor here.
        mEditor = nullptr;
        delete editor;
    }
}

void cTable::CommitEdit() {
    // An editor whose text was not changed writes nothing back.
    if (mEditor && mEditor->IsModified())
        GetOwner().SetCellText(mActiveRow, mActiveColumnId, mEditor->GetText());
}

WORD cTable::EditCell(LONG row, LONG column) {
    const cColumnList* columns = GetColumnList();
    if (static_cast<DWORD>(row) >= static_cast<DWORD>(GetOwner().GetRowCount()) || !columns ||
        !columns->IsValidIndex(column))
        return 0;
    // The order matters: CommitEdit needs the old active cell and the editor, and EndEdit clears
    // both. The view's permission is not asked here; StartEditAt does that.
    HideSelection();
    CommitEdit();
    EndEdit();
    GetOwner().OnCellChanged(row, column);
    LONG id = 0;
    if (columns->GetColumnId(column, id))
        return 0;
    BeginCellEdit(row, id);
    return 1;
}

WORD cTable::StartEditAt(LONG row, LONG column) {
    if (static_cast<DWORD>(row) >= static_cast<DWORD>(GetOwner().GetRowCount()))
        return kGridBadRow;
    const cColumnList* columns = GetColumnList();
    if (!columns || !columns->IsValidIndex(column))
        return kGridBadColumn;
    const WORD status = GetOwner().MayEditCell(row, column);
    if (status == 0)
        EditCell(row, column);
    return status;
}

void cTable::InvalidateCell(LONG row, LONG column) {
    cRect cell;
    if (GetCellRect(row, column, cell) == 0) {
        cell.top += 1;
        InvalidateContent(cell);
        Update();
    }
}

WORD cTable::CancelEdit(LONG row, LONG column) {
    // The editor is closed without a commit, so the repaint shows the stored text. It must be gone
    // before MoveToCell, which would otherwise take the branch for an open editor and store the
    // text after all.
    if (const WORD status = GetOwner().MayCancelEdit(row, column))
        return status;
    EndEdit();
    InvalidateCell(row, column);
    MoveToCell(row, column);
    return 0;
}

WORD cTable::FinishEdit(LONG row, LONG column) {
    // A refusal comes before anything is stored, and the caller is expected to stay in the cell.
    // On success the editor remains open; closing it is left to the caller.
    if (const WORD status = GetOwner().MayLeaveCell(row, column))
        return status;
    CommitEdit();
    InvalidateCell(row, column);
    return 0;
}

// ---- selection and moves --------------------------------------------------------------

WORD cTable::InvertCellRect(const cRect& rect) {
    const cDrawContext context(*this);
    // Inverting the same rectangle twice restores it, which is how HideSelection undoes SelectCell
    // without painting the cell again.
    InvertRect(rect);
    return 0;
}

// Does not remove an earlier selection. MoveToCell calls HideSelection first or comes from an
// editor, where no selection is shown.
WORD cTable::SelectCell(LONG row, LONG column) {
    cRect cell;
    if (const WORD status = GetCellRect(row, column, cell))
        return status;
    InvertCellRect(cell);
    mActiveRow = row;
    LONG id = 0;
    mActiveColumnId = GetColumnList()->GetColumnId(column, id) == 0 ? id : 0;
    mSelectedRow = row;
    mSelectedColumn = column;
    mSelectionShown = 1;
    if (cMarker* marker = GetOwner().GetMarker())
        marker->MoveMarker(row);
    return 0;
}

WORD cTable::HideSelection() {
    if (!mSelectionShown)
        return 0;
    cRect cell;
    if (const WORD status = GetCellRect(mSelectedRow, mSelectedColumn, cell))
        return status;
    InvertCellRect(cell);
    mSelectionShown = 0;
    return 0;
}

WORD cTable::MoveToCell(LONG row, LONG column) {
    if (const WORD status = GetOwner().MaySelectCell(row, column))
        return status;
    if (!mEditor) {
        HideSelection();
        SelectCell(row, column);
        return 0;
    }
    // Read now because EndEdit resets the active cell, which RedrawCell needs to paint the text
    // the editor was covering.
    const LONG editedRow = mActiveRow;
    const LONG editedColumn = GetActiveColumnIndex();
    if (const WORD status = FinishEdit(editedRow, editedColumn))
        return status;
    EndEdit();
    RedrawCell(editedRow, editedColumn);
    SelectCell(row, column);
    return 0;
}

WORD cTable::StepRow(LONG delta) {
    const LONG count = GetOwner().GetRowCount();
    if (!mEditor && mSelectionShown) {
        const LONG row = mSelectedRow + delta;
        // Row steps stop at both ends: from row 0 a step of -1 gives -1, which as a DWORD is above
        // any count, and nothing happens.
        if (static_cast<DWORD>(row) >= static_cast<DWORD>(count))
            return 0;
        const WORD status = MoveToCell(row, mSelectedColumn);
        if (status == 0)
            ScrollCellIntoView(row, mSelectedColumn);
        return status;
    }
    const LONG column = GetActiveColumnIndex();
    const LONG row = mActiveRow + delta;
    if (static_cast<DWORD>(row) >= static_cast<DWORD>(count))
        return 0;
    // The old editor stays open until StartEditAt reaches EditCell, so if the view refuses the new
    // cell, editing goes on in the old one.
    if (const WORD status = FinishEdit(mActiveRow, column))
        return status;
    RedrawCell(mActiveRow, column);
    return StartEditAt(row, column);
}

WORD cTable::StepColumn(LONG delta) {
    const cColumnList* columns = GetColumnList();
    const LONG count = columns ? static_cast<LONG>(columns->Count()) : 0;
    if (count == 0)
        return kGridBadColumn;
    // Column steps wrap round within the row: with 5 columns, a step right from 4 goes to 0 and a
    // step left from 0 goes to 4.
    const auto wrap = [count](LONG c) { return c >= count ? 0 : c < 0 ? count - 1 : c; };
    if (!mEditor && mSelectionShown) {
        const LONG column = wrap(mSelectedColumn + delta);
        const WORD status = MoveToCell(mSelectedRow, column);
        if (status == 0)
            ScrollCellIntoView(mSelectedRow, column);
        return status;
    }
    const LONG column = GetActiveColumnIndex();
    const LONG row = mActiveRow;
    if (const WORD status = FinishEdit(row, column))
        return status;
    RedrawCell(row, column);
    return StartEditAt(row, wrap(column + delta));
}

WORD cTable::OnClick(cPoint point, WORD flags) {
    const cColumnList* columns = GetColumnList();
    // The height is tested first because RowAt answers the last row for a point below the rows.
    if (point.y >= RowsHeight() || !columns ||
        point.x > static_cast<LONG>(columns->GetTotalWidth()))
        return kGridOutsideCells;
    const LONG row = RowAt(point.y);
    LONG column = 0;
    if (const WORD status = columns->FindColumnAt(point.x, column))
        return status;
    if (const WORD status = GetOwner().OnClickHook(point, flags))
        return status;
    // The first click on a cell selects it, and a click on the selected cell opens the editor.
    // During an edit mSelectionShown is 0, so a click goes to MoveToCell, which stores the text
    // first.
    if (mSelectionShown && row == mSelectedRow && column == mSelectedColumn)
        StartEditAt(row, column);
    else
        MoveToCell(row, column);
    return 0;
}

WORD cTable::OnDrag(cPoint point, WORD flags) {
    const cColumnList* columns = GetColumnList();
    if (point.y >= RowsHeight() || !columns ||
        point.x > static_cast<LONG>(columns->GetTotalWidth()))
        return kGridOutsideCells;
    if (const WORD status = GetOwner().OnDragHook(point, flags))
        return status;
    const LONG row = RowAt(point.y);
    LONG column = 0;
    if (const WORD status = columns->FindColumnAt(point.x, column))
        return status;
    // Goes straight to editing, without selecting the cell first.
    return StartEditAt(row, column);
}

// ---- keys and mouse ---------------------------------------------------------------------

WORD cTable::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    switch (virtualKey) {
    case VK_RETURN:
        // During an edit no selection is shown, so Return does nothing here.
        if (mSelectionShown)
            StartEditAt(mSelectedRow, mSelectedColumn);
        return 1;
    case VK_UP:
        PreviousRow();
        return 1;
    case VK_DOWN:
        NextRow();
        return 1;
    case VK_RIGHT:
        NextColumn();
        return 1;
    case VK_LEFT:
        PreviousColumn();
        return 1;
    case VK_TAB:
        if (event.modifiers & kModShift)
            PreviousColumn();
        else
            NextColumn();
        return 1;
    case VK_PRIOR:
    case VK_NEXT:
        // PageAmount gives the backward distance as a positive count, hence the minus sign.
        ScrollByUnits(0, virtualKey == VK_NEXT ? PageAmount(0, 1) : -PageAmount(1, 1));
        return 1;
    default:
        return cTablePane::DoKeyDown(event, virtualKey);
    }
}

LRESULT cTable::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // In a dialog, Windows would otherwise use Tab, Return and the arrow keys for moving between
    // controls, and DoKeyDown would not receive them.
    if (message == WM_GETDLGCODE)
        return DLGC_WANTALLKEYS;
    return cTablePane::WindowProc(message, wParam, lParam);
}

WORD cTable::DoMouseDown(const cMouseEvent& event) {
    if (event.flags & cMouseEvent::kPrimaryPress)
        OnClick(event.where, event.flags);
    return 1;
}

WORD cTable::DoMouseStillDown(const cMouseEvent& event) {
    (void)event;
    return 0;
}

// ---- painting ---------------------------------------------------------------------------

WORD cTable::Draw(const cRect& area) {
    if (!GetOwner().IsPrinting()) {
        // The header and the corner follow at once, so a scroll never shows
        // titles out of step with the cells.
        if (cTablePane* header = reinterpret_cast<cTablePane*>(GetOwner().GetHeader()))
            header->Update();
    }
    const cColumnList* columns = GetColumnList();
    PaintBackground(area);
    if (!columns || columns->IsEmpty())
        return 1;
    LONG firstRow = 0;
    LONG firstColumn = 0;
    LONG lastRow = 0;
    LONG lastColumn = 0;
    PointToCell(cPoint{area.left, area.top}, firstRow, firstColumn);
    PointToCell(cPoint{area.right, area.bottom}, lastRow, lastColumn);
    DrawGridLines(area, firstRow, lastRow, firstColumn, lastColumn);
    // Brackets the reading of cell texts, so that EndCellReads follows BeginCellReads even if
    // drawing throws.
    struct CellReads {
        cTableView& view;
        explicit CellReads(cTableView& v) : view(v) { view.BeginCellReads(); }
        ~CellReads() { view.EndCellReads(); }
    } reads(GetOwner());
    // A printed table has no row marker.
    DrawCells(area, firstRow, lastRow, firstColumn, lastColumn, !GetOwner().IsPrinting());
    return 1;
}

void cTable::DrawGridLines(const cRect& rect, LONG firstRow, LONG lastRow, LONG firstColumn,
                           LONG lastColumn) {
    const cDrawContext context(*this);
    const cColumnList* columns = GetColumnList();
    LONG rowsBottom = RowTopUniform(GetOwner().GetRowCount());
    // An empty table still shows its column lines, one row high.
    if (rowsBottom == 0)
        rowsBottom = GetOwner().GetRowHeight();
    // Lines start one pixel above the area to join the line over it: an area starting at 36 gives
    // 35, one at 0 gives -1, the top border.
    const LONG y0 = (rect.top >= 0 ? rect.top : -1) - 1;
    // A vertical line never runs below the rows: a block redrawn on its own
    // leaves no stub under the bottom border.
    const LONG y1 = firstColumn == 0 ? std::min(rowsBottom, rect.bottom)
                                     : std::min(rowsBottom, std::min(rowsBottom, rect.bottom) + 1);
    // The border colour is the grid's edge (its last column and row), not the
    // edge of the part drawn: a column or a cell redrawn on its own draws the
    // same lines as the whole grid drawn.
    const LONG finalColumn = static_cast<LONG>(columns->Count()) - 1;
    const LONG finalRow = GetOwner().GetRowCount() - 1;
    for (LONG c = firstColumn; c <= lastColumn; ++c) {
        LONG start = 0;
        LONG width = 0;
        if (columns->GetColumnStart(c, start) || columns->GetColumnWidth(c, width))
            continue;
        const LONG x = start + width - 1;
        if (c == 0)
            DrawColorLine({-1, y0}, {-1, std::min(rowsBottom, rect.bottom)}, kTableBorderLine);
        DrawColorLine({x, y0}, {x, y1}, c == finalColumn ? kTableBorderLine : kTableGridLine);
    }
    // Where the row lines end depends on this column. At 200 with a width of 100 its vertical line
    // stands at 299; the row lines end at 300 to run through it, or at 299 if it is the grid's
    // last column.
    LONG lastStart = 0;
    LONG lastWidth = 0;
    columns->GetColumnStart(lastColumn, lastStart);
    columns->GetColumnWidth(lastColumn, lastWidth);
    const LONG x0 = rect.left;
    // The row lines run through the last vertical line drawn, so that where
    // it meets the bottom border the border shows, as in the whole grid; the
    // grid's own right border stays whole.
    const LONG x1 =
        std::min(rect.right, lastStart + lastWidth - (lastColumn == finalColumn ? 1 : 0));
    if (GetOwner().GetRowCount() == 0)
        return;
    for (LONG k = firstRow; k <= lastRow; ++k) {
        if (k == 0)
            DrawColorLine({rect.left, -1}, {x1, -1}, kTableBorderLine);
        // The line is the last pixel row of row k, directly above the top of row k + 1.
        const LONG y = RowTopUniform(k + 1) - 1;
        DrawColorLine({x0, y}, {x1, y}, k == finalRow ? kTableBorderLine : kTableGridLine);
    }
}

void cTable::DrawCells(const cRect&, LONG firstRow, LONG lastRow, LONG firstColumn, LONG lastColumn,
                       bool withMarker) {
    if (GetOwner().GetRowCount() == 0)
        return;
    cMarker* marker = withMarker ? GetOwner().GetMarker() : nullptr;
    for (LONG row = firstRow; row <= lastRow; ++row) {
        if (marker) {
            // The marker is a pane of its own and needs its own drawing context. Painting its cell
            // together with the row keeps the two in step.
            const cDrawContext context(*marker);
            marker->DrawRowMarker(row);
        }
        DrawRowCells(row, firstColumn, lastColumn);
    }
}

void cTable::DrawRowCells(LONG row, LONG firstColumn, LONG lastColumn) {
    cString text;
    for (LONG column = firstColumn; column <= lastColumn; ++column)
        DrawCell(row, column, text);
}

void cTable::DrawCell(LONG row, LONG column, cString& text) {
    cRect cell;
    if (GetCellRect(row, column, cell))
        return;
    LONG id = 0;
    GetColumnList()->GetColumnId(column, id);
    // Emptied in place, so that the row's cells share the text's room.
    text.SetLength(0);
    // Texts are fetched by column id, not by position, so they stay with their column when columns
    // are moved.
    GetOwner().GetCellText(row, id, text);
    cRect textRect = cell;
    textRect.left += GetOwner().GetCellMargin();
    textRect.top += 2;
    textRect.right -= 1;
    const cDrawContext context(*this);
    SetTextColor(GetPaneTextColor());
    DrawText(text, GetCellAlignment(row, column) | DT_SINGLELINE | DT_NOPREFIX, textRect);
    // The background painted before has wiped out the inversion, so it is applied again here.
    // Without it the next HideSelection would invert a plain cell and leave it looking selected.
    if (mSelectionShown && row == mSelectedRow && column == mSelectedColumn &&
        !GetOwner().IsPrinting())
        InvertCellRect(cell);
}

WORD cTable::RedrawCells(LONG firstRow, LONG firstColumn, LONG lastRow, LONG lastColumn) {
    const LONG count = GetOwner().GetRowCount();
    const cColumnList* columns = GetColumnList();
    // All four arguments are checked before anything is painted, and the codes 9 to 12 tell which
    // one was wrong. Both ends of each range are included.
    if (static_cast<DWORD>(firstRow) >= static_cast<DWORD>(count))
        return 9;
    if (static_cast<DWORD>(lastRow) >= static_cast<DWORD>(count))
        return 10;
    if (!columns || !columns->IsValidIndex(firstColumn))
        return 11;
    if (!columns->IsValidIndex(lastColumn))
        return 12;
    cRect first;
    cRect last;
    GetCellRect(firstRow, firstColumn, first);
    GetCellRect(lastRow, lastColumn, last);
    // One pixel more takes in the lines on the right and at the bottom, since clearing the
    // background removes them: a last column ending at 179 gives a block up to 180.
    const cRect block{first.left, first.top, last.right + 1, last.bottom + 1};
    const cDrawContext context(*this);
    PaintBackground(block);
    DrawGridLines(block, firstRow, lastRow, firstColumn, lastColumn);
    DrawCells(block, firstRow, lastRow, firstColumn, lastColumn, false);
    return 0;
}

void cTable::RedrawColumn(LONG column) {
    const cRect visible = GetVisibleRect();
    // Only the rows in view are painted. In an empty table RedrawCells returns without drawing.
    RedrawCells(RowAt(visible.top), column, RowAt(visible.bottom), column);
}

void cTable::RedrawRow(LONG row) {
    const cRect visible = GetVisibleRect();
    const cColumnList* columns = GetColumnList();
    LONG first = 0;
    LONG last = 0;
    // The row is limited to the columns in view.
    if (!columns || columns->FindColumnAtClamped(visible.left, first) ||
        columns->FindColumnAtClamped(visible.right, last))
        return;
    RedrawCells(row, first, row, last);
}
