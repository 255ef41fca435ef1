/*
 * Follows one mouse drag on a column from press to release and turns it into a new width or a new
 * column order. Track erases the old outline by drawing it a second time at mLast and then draws
 * the new one, so mLast must hold the position drawn last. End removes the outline first, changes
 * the columns after that, and has the view lay itself out again once they have changed.
 */
#include "entry/grid/column_tracker.h"

#include "entry/grid/header.h"
#include "entry/grid/table.h"
#include "entry/grid/table_view.h"
#include "entry/table/column.h"

cColumnTracker::cColumnTracker(LONG column, cTableView& view)
    : cPainter(*view.GetHeader()), mView(view), mGrid(view.GetGrid()), mHeader(view.GetHeader()),
      mMarker(view.GetMarker()), mColumn(column), mColumns(view.GetColumns()) {}

// ---- resize ------------------------------------------------------------------------

cColumnResizeTracker::cColumnResizeTracker(LONG column, cTableView& view)
    : cColumnTracker(column, view) {
    // For a column that starts at 100 the limit is 120, and 121 is the first edge position
    // Drawable accepts.
    LONG start = 0;
    mColumns->GetColumnStart(column, start);
    mMinimumRight = start + kMinimumWidth;
}

// Outline runs with the same x once to draw and once to erase, so this test must give the same
// answer both times or a stray outline stays behind.
bool cColumnResizeTracker::Drawable(LONG x) const {
    return x > mMinimumRight && x < mHeader->GetVisibleRect().right && x != GetOrigin().x;
}

void cColumnResizeTracker::Outline(LONG x) {
    if (!Drawable(x))
        return;
    mHeader->DrawResizeOutline(x, mColumn);
    mGrid->DrawColumnOutline(mColumn, x);
}

void cColumnResizeTracker::Begin(cPoint point) {
    mView.OnColumnResizeStart(mColumn, point.x);
    mLast = point;
}

void cColumnResizeTracker::Track(cPoint point) {
    mView.OnColumnResizeTrack(mColumn, point.x);
    if (point == mLast)
        return;
    Outline(mLast.x);
    Outline(point.x);
    mLast = point;
}

void cColumnResizeTracker::End(cPoint point) {
    // The last outline goes before the table changes under it.
    Outline(mLast.x);
    const LONG startX = GetOrigin().x;
    if (point.x > mMinimumRight && mLast.x < mHeader->GetVisibleRect().right && point.x != startX) {
        LONG width = 0;
        mColumns->GetColumnWidth(mColumn, width);
        // The width changes by the distance dragged: 80 wide, pressed at 200 and released at 230,
        // gives 110.
        mView.SetColumnWidth(mColumn, static_cast<WORD>(width + point.x - startX));
        mView.Relayout();
    }
    mView.OnColumnResizeEnd(mColumn, point.x);
}

// ---- move --------------------------------------------------------------------------

cColumnMoveTracker::cColumnMoveTracker(LONG column, cTableView& view)
    : cColumnTracker(column, view) {}

void cColumnMoveTracker::Outline(LONG offset) {
    mHeader->DrawMoveOutline(offset, mColumn);
    mGrid->DrawShiftedColumnOutline(mColumn, offset);
}

void cColumnMoveTracker::Begin(cPoint point) {
    mView.OnColumnMoveStart(mColumn, point.x);
    Outline(0);
    mLast = point;
}

void cColumnMoveTracker::Track(cPoint point) {
    mView.OnColumnMoveTrack(mColumn, point.x);
    Outline(mLast.x - GetOrigin().x);
    Outline(point.x - GetOrigin().x);
    mLast = point;
}

void cColumnMoveTracker::End(cPoint point) {
    Outline(mLast.x - GetOrigin().x);
    LONG target = 0;
    // A release outside the columns picks the nearest end: the first column when left of 0,
    // otherwise the last.
    if (mColumns->FindColumnAt(point.x, target) == kGridOutsideColumns)
        target = point.x < 0 ? 0 : static_cast<LONG>(mColumns->Count()) - 1;
    if (target == mColumn)
        return;
    mView.MoveColumn(target, mColumn);
    mView.Relayout();
    mView.OnColumnMoveEnd(mColumn, point.x);
}
