/*
 * Gives the panes of a table view their shared geometry and drawing. Row height, row count and
 * columns are asked of the owning view, so the panes measure alike, and horizontal distances start
 * from the grid's first column. The row lookups differ in how they treat a point outside the rows.
 * The corner pane builds its face from the shared frame and line helpers.
 */
#include "entry/grid/table_pane.h"

#include "entry/grid/table.h"
#include "entry/grid/table_view.h"
#include "entry/table/column.h"

#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/pen.h"

OSTREL_DEFINE_CLASS(cTablePane, cPane)
OSTREL_DEFINE_CLASS(cTableCornerPane, cTablePane)

cInvertingDraw::cInvertingDraw(cPane& pane)
    : mPane(pane), mContext(std::make_unique<cDrawContext>(pane)), mBefore(pane.GetPenMode()) {
    // The initializer list has already saved the old mode in mBefore, so it must stay ahead of
    // this call.
    mPane.SetPenMode(6);
}

cInvertingDraw::~cInvertingDraw() {
    // Runs before the members are destroyed, so the mode is put back while mContext still exists.
    mPane.SetPenMode(mBefore);
}

cTablePane::cTablePane(cTableView& owner, cVisual* window, const cRect& frame, cColumnList* columns)
    : cPane(window, frame, 0, WS_VISIBLE, kPaneNoErase), mOwner(owner), mColumns(columns) {}

cTablePane::~cTablePane() = default;

void cTablePane::ScrollTo(cPoint point) {
    // Only y is held at zero or above; x goes on unchanged.
    if (point.y < 0)
        point.y = 0;
    cPane::ScrollTo(point);
}

WORD cTablePane::CalcFrame(cRect& frame) {
    frame = GetFrame();
    return 1;
}

cColumnList* cTablePane::GetColumnList() const {
    return mOwner.GetColumns();
}

cRect cTablePane::GetVisibleRect() const {
    cRect visible = GetBounds();
    const cPoint origin = GetScrollPos();
    visible.Offset(origin.x, origin.y);
    return visible;
}

// Turns a signed count of rows or columns into a signed pixel distance. Rows simply multiply;
// columns vary in width, so their starts are looked up. With column starts 0, 50 and 130 and first
// column 1, a count of -1 gives 0 - 50 = -50.
LONG cTablePane::UnitsToPixels(LONG count, WORD axis) {
    if (axis != 0)
        return count * mOwner.GetRowHeight();
    if (count == 0)
        return 0;
    const cColumnList* columns = GetColumnList();
    if (!columns)
        return 0;
    const LONG first = mOwner.GetGrid() ? mOwner.GetGrid()->GetFirstColumn() : 0;
    LONG firstStart = 0;
    columns->GetColumnStart(first, firstStart);
    if (count < 0) {
        LONG target = first + count;
        if (!columns->IsValidIndex(target))
            target = 0;
        LONG start = 0;
        columns->GetColumnStart(target, start);
        return start - firstStart;
    }
    // Going forward, the distance runs to the right edge of the last column counted, hence the -
    // 1: from first column 1, a count of 2 ends at column 2.
    LONG target = first + count - 1;
    const LONG last = static_cast<LONG>(columns->Count()) - 1;
    // With no columns, last is -1, the largest unsigned value, so nothing is clamped and the index
    // check below decides.
    if (static_cast<DWORD>(target) > static_cast<DWORD>(last))
        target = last;
    if (!columns->IsValidIndex(target))
        return 0;
    LONG start = 0;
    LONG width = 0;
    columns->GetColumnStart(target, start);
    columns->GetColumnWidth(target, width);
    return start + width - GetVisibleRect().left;
}

void cTablePane::DrawColorLine(cPoint from, cPoint to, DWORD color, WORD width) {
    cPen pen(width, color);
    DrawLine(from, to, &pen);
}

void cTablePane::DrawLine(cPoint from, cPoint to, cPen* pen) {
    cPen grid(1, kTableGridLine);
    cPen* before = GetPen();
    SetPen(pen ? pen : &grid);
    MoveTo(from);
    DrawLineTo(to);
    // The local pen dies on return, so the pane must have its former pen back by then.
    SetPen(before);
}

// Light lines go left and top, then a shadow two pixels thick right and bottom. For a 20 by 20
// rectangle at the origin the shadow takes 17 and 18, leaving 19 free for the corner pane's border
// lines.
void cTablePane::Draw3DFrame(const cRect& r) {
    const cDrawContext context(*this);
    DrawColorLine({r.left, r.bottom - 2}, {r.left, r.top}, kTableHighlight);
    DrawColorLine({r.left, r.top}, {r.right - 1, r.top}, kTableHighlight);
    DrawColorLine({r.right - 2, r.top}, {r.right - 2, r.bottom - 2}, kTableShadow);
    DrawColorLine({r.right - 2, r.bottom - 2}, {r.left - 1, r.bottom - 2}, kTableShadow);
    DrawColorLine({r.right - 3, r.top + 1}, {r.right - 3, r.bottom - 3}, kTableShadow);
    DrawColorLine({r.right - 3, r.bottom - 3}, {r.left, r.bottom - 3}, kTableShadow);
}

LONG cTablePane::RowAt(LONG y) const {
    const LONG h = mOwner.GetRowHeight();
    const LONG last = mOwner.GetRowCount() > 0 ? mOwner.GetRowCount() - 1 : 0;
    const LONG r = y / h;
    return r < 0 ? 0 : r > last ? last : r;
}

WORD cTablePane::RowAtChecked(LONG& row, LONG y) const {
    const LONG n = mOwner.GetRowCount();
    const LONG r = y / mOwner.GetRowHeight();
    // Compared unsigned: a negative row is past the end too, and with no
    // rows every row passes.
    if (static_cast<DWORD>(r) > static_cast<DWORD>(n - 1)) {
        row = n - 1;
        return kRowBelowTable;
    }
    row = r;
    return 0;
}

WORD cTablePane::RowAtClamped(LONG& row, LONG y) const {
    const LONG n = mOwner.GetRowCount();
    // Handling zero rows here keeps n - 1 from going negative below. With 10 rows of height 20, y
    // = 45 gives row 2 and y = 500 gives row 9.
    if (y < 0 || n == 0) {
        row = 0;
        return 0;
    }
    const LONG r = y / mOwner.GetRowHeight();
    row = static_cast<DWORD>(r) >= static_cast<DWORD>(n - 1) ? n - 1 : r;
    return 0;
}

LONG cTablePane::RowHeight(LONG) const {
    return mOwner.GetRowHeight();
}

LONG cTablePane::RowTopUniform(LONG row) const {
    return mOwner.GetRowHeight() * row;
}

LONG cTablePane::RowsHeight() const {
    return mOwner.GetRowCount() * mOwner.GetRowHeight();
}

// ---- cTableCornerPane ----------------------------------------------------------------

cTableCornerPane::cTableCornerPane(cTableView& owner, cVisual* window, cColumnList* columns)
    : cTablePane(owner, window, cRect{}, columns) {}

WORD cTableCornerPane::CalcFrame(cRect& frame) {
    frame = cRect{0, 0, GetOwner().GetMarkerWidth(), GetOwner().GetHeaderHeight() + 1};
    return 1;
}

WORD cTableCornerPane::Draw(const cRect&) {
    const cDrawContext context(*this);
    const cRect r = GetVisibleRect();
    FillRect(r, kTableFace);
    Draw3DFrame(r);
    DrawColorLine({r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, kTableBorderLine);
    DrawColorLine({r.right - 1, r.bottom - 1}, {-1, r.bottom - 1}, kTableBorderLine);
    return 1;
}
