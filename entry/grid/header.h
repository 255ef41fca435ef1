#pragma once
// cHeader: the column header above the grid, one title cell per column. Over
// a column border it shows the resize cursor, over a title the column
// cursor, past the last column the standard cursor; a press on a border or a
// title drags the column's edge or the column itself (cColumnResizeTracker,
// cColumnMoveTracker).

#include "entry/grid/table_pane.h"

#include <memory>

class cCursor;

class cHeader : public cTablePane {
    OSTREL_DECLARE_CLASS()
public:
    enum : WORD { kResizeCursor = 0, kColumnCursor = 1, kStandardCursor = 2 };

    cHeader(cTableView& owner, cVisual* window, cColumnList* columns);
    ~cHeader() override;

    WORD DoMouseDown(const cMouseEvent& event) override;
    WORD DoMouseMove(const cMouseEvent& event) override;
    // Sets the cursor for a mouse position (content coordinates).
    void AdjustCursor(cPoint point);
    WORD CalcFrame(cRect& frame) override;
    WORD Draw(const cRect& area) override;

    virtual void DrawTitles(const cRect& area);
    virtual void DrawResizeOutline(LONG right, LONG column);
    virtual void DrawMoveOutline(LONG offset, LONG column);

    void GetColumnCellRect(LONG column, cRect& rect) const;
    WORD GetCursorMode() const { return mCursorMode; }
    HCURSOR GetResizeCursor() const;
    HCURSOR GetColumnCursor() const;

private:
    void DrawCellFrame(const cRect& rect);
    void SetCursorMode(WORD mode);

    std::unique_ptr<cCursor> mColumnCursor;
    std::unique_ptr<cCursor> mResizeCursor;
    std::unique_ptr<cCursor> mStandardCursor;
    WORD mCursorMode = kStandardCursor;
    bool mTracking = false;
};
