/*
 * Paints the cells beside the grid's rows and keeps the arrow on the marked row. A full paint goes
 * from Draw through DrawRows to DrawRowMarker, which adds the arrow where the row equals
 * mMarkedRow; MoveMarker takes the shorter way and repaints only the two arrows. The grid calls
 * MoveMarker when it selects a cell, and it also calls DrawRowMarker for the rows it paints
 * itself. A click here goes the other way, to the view's SelectCellAt.
 */
#include "entry/grid/marker.h"

#include "entry/grid/table.h"
#include "entry/grid/table_view.h"

#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/pen.h"

OSTREL_DEFINE_CLASS(cMarker, cTablePane)

cMarker::cMarker(cTableView& owner, cVisual* window, cColumnList* columns)
    : cTablePane(owner, window, cRect{}, columns) {
    SetBackColor(0x01000000);
}

cMarker::~cMarker() = default;

WORD cMarker::CalcFrame(cRect& frame) {
    frame = cRect{0, GetOwner().GetHeaderHeight() + 1, GetOwner().GetMarkerWidth(),
                  GetOwner().GetBounds().bottom};
    return 1;
}

// The bottom is one less than the row's height, like a grid cell's: a row 20 high with its top at
// 40 gives 40 to 59, level with the grid line under that row.
void cMarker::GetRowRect(LONG row, cRect& rect) const {
    const LONG top = RowTopUniform(row);
    rect = cRect{0, top, GetOwner().GetMarkerWidth(), top + RowHeight(row) - 1};
}

WORD cMarker::Draw(const cRect& area) {
    const cDrawContext context(*this);
    PaintBackground(area);
    if (GetOwner().GetRowCount() == 0)
        return 1;
    LONG first = 0;
    LONG last = 0;
    GetRowRange(area, first, last);
    DrawRows(first, last);
    return 1;
}

void cMarker::GetRowRange(const cRect& area, LONG& firstRow, LONG& lastRow) {
    firstRow = RowAt(area.top);
    lastRow = RowAt(area.bottom);
}

WORD cMarker::DrawRows(LONG firstRow, LONG lastRow) {
    // The comparison is unsigned, so lastRow must not be negative: -1 would become the largest
    // DWORD and the loop would run on far past the rows.
    for (DWORD row = static_cast<DWORD>(firstRow); row <= static_cast<DWORD>(lastRow); ++row)
        DrawRowMarker(static_cast<LONG>(row));
    return 0;
}

WORD cMarker::DrawRowMarker(LONG row) {
    cRect r;
    GetRowRect(row, r);
    FillRect(cRect{r.left + 1, r.top + 1, r.right - 2, r.bottom - 2}, kTableFace);
    DrawCellFrame(r);
    if (row == mMarkedRow)
        DrawCurrentRow(row);
    return 0;
}

void cMarker::DrawCellFrame(const cRect& r) {
    Draw3DFrame(cRect{r.left, r.top, r.right + 1, r.bottom});
    if (r.top == 0)
        DrawColorLine({r.left - 1, -1}, {r.right + 1, -1}, kTableBorderLine);
    DrawColorLine({r.right - 1, r.top}, {r.right - 1, r.bottom}, kTableBorderLine);
    DrawColorLine({r.right - 1, r.bottom}, {r.left - 1, r.bottom}, kTableBorderLine);
}

void cMarker::DrawArrow(LONG row, DWORD pen, DWORD fill) {
    cRect r;
    GetRowRect(row, r);
    const cRect visible = GetVisibleRect();
    if (r.bottom < visible.top || r.top >= visible.bottom)
        return;
    const cDrawContext context(*this);
    const LONG mid = r.top + (r.bottom - r.top) / 2;
    // The triangle (left + 4, top + 3), (right - 4, mid - 1), (left + 4,
    // bottom - 5), filled line by line and outlined.
    const LONG left = r.left + 4;
    const LONG tip = r.right - 4;
    const LONG top = r.top + 3;
    const LONG bottom = r.bottom - 5;
    const LONG apex = mid - 1;
    for (LONG y = top; y <= bottom; ++y) {
        const LONG span = y <= apex
                              ? (apex > top ? (y - top) * (tip - left) / (apex - top) : 0)
                              : (bottom > apex ? (bottom - y) * (tip - left) / (bottom - apex) : 0);
        DrawColorLine({left, y}, {left + span + 1, y}, fill);
    }
    DrawColorLine({left, top}, {tip, apex}, pen);
    DrawColorLine({tip, apex}, {left, bottom}, pen);
    DrawColorLine({left, bottom}, {left, top}, pen);
    // A second stroke one pixel inside the lower edge.
    DrawColorLine({r.right - 5, mid - 1}, {r.left + 4, r.bottom - 6}, pen);
}

WORD cMarker::InvalidateRow(LONG row) {
    cRect r;
    GetRowRect(row, r);
    r.Grow(-1, -1);
    InvalidateContent(r);
    return 0;
}

void cMarker::DrawTrackLine(LONG y) {
    const cRect visible = GetVisibleRect();
    DrawColorLine({visible.left, y}, {visible.right, y}, 0x01000023, 3);
}

// Erasing draws the same arrow in the face colour. That is done only if the old row still exists,
// since the table may have become shorter; the unsigned comparison rules out a negative row too.
// Without a window the row is just stored, and the next paint shows the arrow there.
void cMarker::MoveMarker(LONG row) {
    if (row == mMarkedRow)
        return;
    if (GetHandle()) {
        const cDrawContext context(*this);
        if (static_cast<DWORD>(mMarkedRow) < static_cast<DWORD>(GetOwner().GetRowCount()))
            EraseCurrentRow(mMarkedRow);
        DrawCurrentRow(row);
    }
    SetMarkedRow(row);
}

WORD cMarker::DoMouseDown(const cMouseEvent& event) {
    const cRect visible = GetVisibleRect();
    if ((event.flags & cMouseEvent::kPrimaryPress) && event.where.y >= visible.top &&
        event.where.y < visible.bottom) {
        const LONG row = RowAt(event.where.y);
        cTableView& view = GetOwner();
        LONG column = view.GetCurrentColumn();
        if (cTable* grid = view.GetGrid()) {
            LONG activeRow = 0;
            grid->GetActiveCell(activeRow, column);
            // No usable active column in the grid, so the view's current column is taken again.
            if (column < 0)
                column = view.GetCurrentColumn();
            // A row below the last is refused by the view; the cell stays.
            // Past the rows RowAt answers the last, so test the point itself.
            if (event.where.y < RowsHeight())
                view.SelectCellAt(row, column);
            grid->SetFocus();
        }
    }
    return 1;
}
