#pragma once
// cTablePane: the base of the four panes of a table view (the grid, the row
// marker, the column header and the corner between the last two). A pane
// takes its geometry from its table view (row count, row height, marker
// width, header height, the columns) and adds the mapping of vertical
// positions to rows, the conversion of scroll units to pixels and the
// frames and lines the panes draw. Rows, row tops and positions are 32-bit.
//
// cTableCornerPane: the square above the row marker, left of the header.

#include "platform/ostrel/visual/pane.h"

#include <memory>

class cColumnList;
class cDrawContext;
class cPen;
class cTableView;

// Colours of the table panes.
inline constexpr DWORD kTableGridLine = 0x01000001;
inline constexpr DWORD kTableBorderLine = 0x01000008;
inline constexpr DWORD kTableHighlight = 0x01000000;
inline constexpr DWORD kTableShadow = 0x0100000C;
inline constexpr DWORD kTableFace = 0x01000004;
inline constexpr DWORD kTableTracking = 0x01000023;

// The row-mapping status of a position below the last row.
inline constexpr WORD kRowBelowTable = 15;

// Draws on a pane in the inverting mode for its scope, so that drawing the
// same outline twice removes it; the pane's mode is put back at the end.
class cInvertingDraw {
public:
    explicit cInvertingDraw(cPane& pane);
    ~cInvertingDraw();
    cInvertingDraw(const cInvertingDraw&) = delete;
    cInvertingDraw& operator=(const cInvertingDraw&) = delete;

private:
    cPane& mPane;
    std::unique_ptr<cDrawContext> mContext;
    int mBefore;
};

class cTablePane : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    cTablePane(cTableView& owner, cVisual* window, const cRect& frame, cColumnList* columns);
    ~cTablePane() override;

    cTableView& GetOwner() const { return mOwner; }

    // A negative vertical position is taken as 0.
    void ScrollTo(cPoint point) override;
    // The pane's frame in its table view; 1 when set.
    virtual WORD CalcFrame(cRect& frame);
    // Pixels of `count` scroll units: whole rows vertically, whole columns
    // horizontally (from the first visible column).
    virtual LONG UnitsToPixels(LONG count, WORD axis);

    virtual void DrawRaisedFrame(const cRect& rect) { Draw3DFrame(rect); }
    virtual void Draw3DFrame(const cRect& rect);
    // A line from `from` to `to` with the pen, or a one-pixel grid pen.
    virtual void DrawLine(cPoint from, cPoint to, cPen* pen = nullptr);
    // A line in a colour, `width` pixels wide.
    void DrawColorLine(cPoint from, cPoint to, DWORD color, WORD width = 1);

    // The row under a vertical position, clamped to the rows.
    virtual LONG RowAt(LONG y) const;
    // 0, or kRowBelowTable (with the last row) for a position below the
    // rows or above them.
    virtual WORD RowAtChecked(LONG& row, LONG y) const;
    // Always 0: the row under y, clamped.
    virtual WORD RowAtClamped(LONG& row, LONG y) const;
    virtual LONG RowHeight(LONG row) const;
    LONG RowTopUniform(LONG row) const;
    LONG RowsHeight() const;

    void SetColumnList(cColumnList* columns) { mColumns = columns; }
    // The columns of the owner's description (not the pane's own pointer).
    cColumnList* GetColumnList() const;

    DWORD GetPaneTextColor() const { return mTextColor; }
    void SetPaneTextColor(DWORD color) { mTextColor = color; }

    // The visible part of the content (content coordinates).
    cRect GetVisibleRect() const;
    // Moves the content's top-left to the point without limits (the table
    // view keeps its panes in step).
    void SetContentOrigin(cPoint origin) { MoveOrigin(origin); }

private:
    cTableView& mOwner;
    cColumnList* mColumns;
    DWORD mTextColor = 0x01000008;
};

class cTableCornerPane : public cTablePane {
    OSTREL_DECLARE_CLASS()
public:
    cTableCornerPane(cTableView& owner, cVisual* window, cColumnList* columns);
    WORD CalcFrame(cRect& frame) override;
    WORD Draw(const cRect& area) override;
};
