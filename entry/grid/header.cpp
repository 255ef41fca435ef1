/*
 * Paints the column titles and turns mouse input over them into cursor changes and drags. Cell
 * positions come from the column list in content coordinates, so painting, outlines and hit tests
 * agree on where a column lies. A primary press either commits the cell being edited in the grid
 * or runs a tracker, which calls back into DrawResizeOutline or DrawMoveOutline while the mouse
 * moves. mTracking is set for as long as the tracker runs and keeps AdjustCursor from changing the
 * cursor meanwhile.
 */
#include "entry/grid/header.h"

#include "entry/grid/column_tracker.h"
#include "entry/grid/table.h"
#include "entry/grid/table_view.h"
#include "entry/table/column.h"

#include "platform/ostrel/visual/cursor.h"
#include "platform/ostrel/visual/draw_context.h"

OSTREL_DEFINE_CLASS(cHeader, cTablePane)

cHeader::cHeader(cTableView& owner, cVisual* window, cColumnList* columns)
    : cTablePane(owner, window, cRect{}, columns),
      mColumnCursor(std::make_unique<cCursor>(IDC_SIZEALL)),
      mResizeCursor(std::make_unique<cCursor>(IDC_SIZEWE)),
      mStandardCursor(std::make_unique<cCursor>(IDC_ARROW)) {
    SetBackColor(0x01000000);
}

// Defined here and not in the header, because destroying the unique_ptr members needs the complete
// cCursor type, which the header only declares.
cHeader::~cHeader() = default;

HCURSOR cHeader::GetResizeCursor() const {
    return mResizeCursor->GetHandle();
}

HCURSOR cHeader::GetColumnCursor() const {
    return mColumnCursor->GetHandle();
}

WORD cHeader::CalcFrame(cRect& frame) {
    // With a marker the header starts at the marker's right edge, as the grid below does; without
    // one it starts at 0. The grid and the marker both begin at GetHeaderHeight() + 1, exactly
    // where this frame ends.
    frame = cRect{GetOwner().GetMarker() ? GetOwner().GetMarkerWidth() : 0, 0,
                  GetOwner().GetBounds().right, GetOwner().GetHeaderHeight() + 1};
    return 1;
}

void cHeader::GetColumnCellRect(LONG column, cRect& rect) const {
    const cRect visible = GetVisibleRect();
    LONG start = 0;
    LONG width = 0;
    GetColumnList()->GetColumnStart(column, start);
    GetColumnList()->GetColumnWidth(column, width);
    rect = cRect{start, visible.top, start + width, visible.bottom};
}

WORD cHeader::Draw(const cRect& area) {
    const cDrawContext context(*this);
    PaintBackground(area);
    DrawTitles(area);
    return 1;
}

void cHeader::DrawTitles(const cRect& area) {
    const cColumnList* columns = GetColumnList();
    LONG last = 0;
    if (!columns || columns->FindColumnAtClamped(area.right, last))
        return;
    const cRect visible = GetVisibleRect();
    const bool printing = GetOwner().IsPrinting() != 0;
    SetTextColor(GetPaneTextColor());
    // The area limits only the right end of the loop; titles left of it are drawn again as well.
    for (LONG c = 0; c <= last; ++c) {
        LONG start = 0;
        LONG right = 0;
        columns->GetColumnStart(c, start);
        columns->GetTextRight(c, right);
        const cRect title{start + 3, visible.top + 2, right - 1, visible.bottom - 4};
        if (!printing) {
            cRect cell;
            GetColumnCellRect(c, cell);
            cell.left += 1;
            cell.bottom -= 1;
            FillRect(cell, kTableFace);
            DrawCellFrame(cell);
        }
        // A title wider than its column shows its beginning, cut at the
        // right, rather than its middle.
        const cString& name = columns->ColumnAt(static_cast<std::size_t>(c))->GetName();
        // DT_NOPREFIX keeps an ampersand in a column name as it is, instead of turning it into an
        // underline.
        const UINT alignment = GetTextExtent(name) > title.Width() ? DT_LEFT : DT_CENTER;
        DrawText(name, alignment | DT_SINGLELINE | DT_NOPREFIX, title);
    }
}

void cHeader::DrawCellFrame(const cRect& r) {
    Draw3DFrame(cRect{r.left - 1, r.top, r.right + 1, r.bottom});
    // DrawTitles has moved the cell's left side in by 1, so 1 here means the column that starts at
    // 0, and only that one draws the outer left border at -1. A first column 80 wide arrives as 1
    // to 80: its frame spans 0 to 81 and its right border stands at 79.
    if (r.left == 1)
        DrawColorLine({-1, r.top}, {-1, r.bottom}, kTableBorderLine);
    DrawColorLine({r.right - 1, r.top}, {r.right - 1, r.bottom}, kTableBorderLine);
    DrawColorLine({r.right - 1, r.bottom}, {r.left - 2, r.bottom}, kTableBorderLine);
}

// Draws the left, top and right sides and leaves the bottom open, where the grid's
// DrawColumnOutline carries the outline on. The lines invert what is under them, so a second call
// with the same arguments removes them.
void cHeader::DrawResizeOutline(LONG right, LONG column) {
    LONG start = 0;
    if (GetColumnList()->GetColumnStart(column, start))
        return;
    const cInvertingDraw mode(*this);
    const cRect frame = GetVisibleRect();
    DrawColorLine({start, frame.bottom}, {start, frame.top}, kTableTracking);
    DrawColorLine({start, frame.top}, {right, frame.top}, kTableTracking);
    DrawColorLine({right, frame.top}, {right, frame.bottom}, kTableTracking);
}

// The offset is the distance from the column's own place, so 0 outlines the column where it
// stands. As with the resize outline, the same call again erases it.
void cHeader::DrawMoveOutline(LONG offset, LONG column) {
    LONG start = 0;
    LONG width = 0;
    if (GetColumnList()->GetColumnStart(column, start) ||
        GetColumnList()->GetColumnWidth(column, width))
        return;
    const cInvertingDraw mode(*this);
    const cRect frame = GetVisibleRect();
    const LONG left = start + offset;
    const LONG right = start + width + offset;
    DrawColorLine({left, frame.bottom}, {left, frame.top}, kTableTracking);
    DrawColorLine({left, frame.top}, {right, frame.top}, kTableTracking);
    DrawColorLine({right, frame.top}, {right, frame.bottom}, kTableTracking);
}

void cHeader::SetCursorMode(WORD mode) {
    mCursorMode = mode;
    (mode == kResizeCursor   ? mResizeCursor
     : mode == kColumnCursor ? mColumnCursor
                             : mStandardCursor)
        ->Set();
}

// The test for the space past the last column comes first, so a border is looked for only within
// the columns. Each branch compares with mCursorMode, so that a cursor already showing is not set
// again at every mouse move.
void cHeader::AdjustCursor(cPoint point) {
    if (mTracking)
        return;
    const cColumnList* columns = GetColumnList();
    if (!columns)
        return;
    LONG column = 0;
    if (point.x >= static_cast<LONG>(columns->GetTotalWidth())) {
        if (mCursorMode != kStandardCursor)
            SetCursorMode(kStandardCursor);
    } else if (columns->IsOnColumnBorder(point.x, column) && GetOwner().AllowsResize()) {
        if (mCursorMode != kResizeCursor)
            SetCursorMode(kResizeCursor);
    } else if (mCursorMode != kColumnCursor && GetOwner().AllowsMove()) {
        SetCursorMode(kColumnCursor);
    }
}

WORD cHeader::DoMouseMove(const cMouseEvent& event) {
    AdjustCursor(event.where);
    return 1;
}

WORD cHeader::DoMouseDown(const cMouseEvent& event) {
    cTableView& view = GetOwner();
    cTable* grid = view.GetGrid();
    if ((event.flags & cMouseEvent::kPrimaryPress) && grid) {
        const cColumnList* columns = GetColumnList();
        LONG column = 0;
        if (!columns || columns->FindColumnAt(event.where.x, column) == kGridOutsideColumns)
            return 1;
        if (grid->IsEditing()) {
            // A press while a cell is edited only commits the cell.
            const LONG row = grid->GetActiveRow();
            const LONG editedColumn = grid->GetActiveColumnIndex();
            if (grid->FinishEdit(row, editedColumn) == 0) {
                grid->EndEdit();
                grid->RedrawCell(row, editedColumn);
            }
            return 1;
        }
        std::unique_ptr<cPainter> tracker;
        LONG border = 0;
        // The column to resize is the one IsOnColumnBorder reports in border, which need not be
        // the column found under the pointer.
        if (columns->IsOnColumnBorder(event.where.x, border)) {
            if (view.AllowsResize()) {
                tracker = std::make_unique<cColumnResizeTracker>(border, view);
                SetCursorMode(kResizeCursor);
            }
        } else if (view.AllowsMove()) {
            tracker = std::make_unique<cColumnMoveTracker>(column, view);
            SetCursorMode(kColumnCursor);
        }
        if (tracker) {
            mTracking = true;
            // Clears mTracking on every way out of the block, also when Run throws; otherwise
            // AdjustCursor would stay switched off for good.
            struct Done {
                bool& tracking;
                ~Done() { tracking = false; }
            } done{mTracking};
            tracker->Run(event.where);
        }
        grid->SetFocus();
    }
    return 1;
}
