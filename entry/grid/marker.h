#pragma once
// cMarker: the row marker, the narrow pane left of the grid: one framed
// cell per row and a filled arrow in the cell of the current row. Clicking
// a cell makes that row current.

#include "entry/grid/table_pane.h"

class cMarker : public cTablePane {
    OSTREL_DECLARE_CLASS()
public:
    cMarker(cTableView& owner, cVisual* window, cColumnList* columns);
    ~cMarker() override;

    WORD DoMouseDown(const cMouseEvent& event) override;
    WORD CalcFrame(cRect& frame) override;
    WORD Draw(const cRect& area) override;

    virtual void DrawCurrentRow(LONG row) { DrawArrow(row, kTableBorderLine, kTableBorderLine); }
    virtual void DrawArrow(LONG row, DWORD pen, DWORD fill);
    virtual void EraseCurrentRow(LONG row) { DrawArrow(row, kTableFace, kTableFace); }
    virtual WORD DrawRows(LONG firstRow, LONG lastRow);
    virtual WORD DrawRowMarker(LONG row);
    virtual WORD InvalidateRow(LONG row);
    // A label in the row's cell; none here.
    virtual WORD DrawRowLabel(LONG) { return 0; }
    virtual void GetRowRange(const cRect& area, LONG& firstRow, LONG& lastRow);
    virtual void DrawTrackLine(LONG y);

    void GetRowRect(LONG row, cRect& rect) const;
    LONG GetMarkedRow() const { return mMarkedRow; }
    // Stores the marked row without drawing.
    void SetMarkedRow(LONG row) { mMarkedRow = row; }
    // Moves the arrow to the row (nothing when it is there already).
    void MoveMarker(LONG row);

private:
    void DrawCellFrame(const cRect& rect);

    LONG mMarkedRow = 0;
};
