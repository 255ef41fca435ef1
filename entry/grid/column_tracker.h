#pragma once
// The mouse trackers of the column header: cColumnResizeTracker drags a
// column's right edge, cColumnMoveTracker a whole column to another place.
// Both draw inverted outlines in the header and the grid while the mouse
// moves, and change the table view's columns when the button is released.

#include "platform/ostrel/visual/painter.h"

class cColumnList;
class cHeader;
class cMarker;
class cTable;
class cTableView;

class cColumnTracker : public cPainter {
public:
    cColumnTracker(LONG column, cTableView& view);

protected:
    cTableView& mView;
    cTable* mGrid;
    cHeader* mHeader;
    cMarker* mMarker;
    LONG mColumn;
    cColumnList* mColumns;
};

class cColumnResizeTracker : public cColumnTracker {
public:
    cColumnResizeTracker(LONG column, cTableView& view);

    // A column is never made narrower than this.
    static constexpr LONG kMinimumWidth = 20;

protected:
    void Begin(cPoint point) override;
    void Track(cPoint point) override;
    void End(cPoint point) override;

private:
    bool Drawable(LONG x) const;
    void Outline(LONG x);

    LONG mMinimumRight;
    cPoint mLast;
};

class cColumnMoveTracker : public cColumnTracker {
public:
    cColumnMoveTracker(LONG column, cTableView& view);

protected:
    void Begin(cPoint point) override;
    void Track(cPoint point) override;
    void End(cPoint point) override;

private:
    void Outline(LONG offset);

    cPoint mLast;
};
