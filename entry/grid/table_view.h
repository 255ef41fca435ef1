#pragma once
// cTableView: the base of every spreadsheet-like view (the record table,
// the columnar report's columns, the structure editor's grids). It lays out
// four panes inside itself: the grid of cells (cTable), the row marker on
// the left, the column header on top and the corner pane where the two
// meet. It keeps what they share: the row count, the row height, the
// header height, the marker width, the cell margin, the description (the
// columns, fonts and text colour) and the undo snapshot of the last column
// or font change. A concrete view supplies the cells' texts and decides,
// through its hooks, whether cells may be selected, edited and left.
//
// The view scrolls by whole rows and columns; its scroll bars count rows and
// columns in 32 bits, and no window is as tall as the content.

#include "entry/grid/table_view_settings.h"
#include "entry/table/table_view_info.h"

#include "platform/ostrel/visual/pane.h"

#include <memory>

class cFont;
class cHeader;
class cMarker;
class cTable;
class cTableCornerPane;

// Statuses of the grid and the view.
inline constexpr WORD kGridBadDestination = 2;
inline constexpr WORD kGridBadColumnId = 2;
inline constexpr WORD kGridOutsideColumns = 3;
inline constexpr WORD kGridBadRow = 5;
inline constexpr WORD kGridBadColumn = 6;
inline constexpr WORD kGridOutsideCells = 13;

// The rows the wheel scrolls a notch.
inline constexpr LONG kWheelRows = 3;

// Data requests of other documents to a table view.
inline constexpr WORD kRenderColumnList = 5; // the columns, as WriteColumnList writes them
inline constexpr WORD kRenderGoToCell = 6;   // a row and a column index, 32-bit each

class cTableView : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    // A view of `rowCount` rows over `description`, which it owns. The
    // panes come with CreateParts.
    cTableView(cVisual* parent, const cRect& frame, LONG rowCount,
               std::unique_ptr<cTableViewInfo> description);
    // The same over a description its caller keeps (a stored form's).
    cTableView(cVisual* parent, const cRect& frame, LONG rowCount, cTableViewInfo& description);
    ~cTableView() override;

    // Makes the four panes, applies the fonts and lays them out.
    virtual void CreateParts();
    WORD OwnsDescription() const { return mOwnedDescription ? 1 : 0; }

    // ---- what a concrete view supplies
    virtual void GetCellText(LONG row, LONG columnId, cString& text) = 0;
    // The cell's text as the grid draws it on one line: here GetCellText's.
    virtual void GetShownCellText(LONG row, LONG columnId, cString& text) {
        GetCellText(row, columnId, text);
    }
    // Around the cell reads of one paint, row by row from the top: a view
    // may keep what it read for a row until the paint ends. Nothing here.
    virtual void BeginCellReads() {}
    virtual void EndCellReads() {}
    virtual void SetCellText(LONG row, LONG columnId, const cString& text) = 0;
    virtual WORD OnClickHook(cPoint, WORD) { return 0; }
    virtual WORD OnDragHook(cPoint, WORD) { return 0; }
    virtual WORD MaySelectCell(LONG, LONG) { return 0; }
    virtual WORD MayEditCell(LONG, LONG) { return 0; }
    virtual WORD MayCancelEdit(LONG, LONG) { return 0; }
    virtual WORD MayLeaveCell(LONG, LONG) { return 0; }
    // A move (a click, an arrow key) selected the cell; nothing here.
    virtual void OnCellSelected(LONG, LONG) {}
    // After a cell was left forward (Tab, Enter): the column whose cell of
    // the row is edited next, or -1 for the next column. Asked once.
    virtual LONG TakeNamedColumn() { return -1; }
    // Called before a font change and after a column drag; nothing here.
    virtual void OnLayoutChanging() {}
    virtual void OnColumnResizeStart(LONG, LONG) {}
    virtual void OnColumnResizeTrack(LONG, LONG) {}
    virtual void OnColumnResizeEnd(LONG, LONG) { OnLayoutChanging(); }
    virtual void OnColumnMoveStart(LONG, LONG) {}
    virtual void OnColumnMoveTrack(LONG, LONG) {}
    virtual void OnColumnMoveEnd(LONG, LONG) { OnLayoutChanging(); }

    // ---- geometry
    LONG GetRowCount() const { return mRowCount; }
    WORD GetRowHeight() const { return mRowHeight; }
    WORD GetHeaderHeight() const { return mHeaderHeight; }
    LONG GetMarkerWidth() const { return mMarkerWidth; }
    WORD GetCellMargin() const { return mCellMargin; }
    WORD IsPrinting() const { return mPrinting; }
    void SetPrinting(WORD flag) { mPrinting = flag; }
    WORD AllowsResize() const { return mColumnsResizable; }
    WORD AllowsMove() const { return mColumnsMovable; }
    void SetColumnsResizable(WORD flag) { mColumnsResizable = flag; }
    void SetColumnsMovable(WORD flag) { mColumnsMovable = flag; }

    cTableViewInfo& GetDescription() const { return *mDescription; }
    cColumnList* GetColumns() const { return mDescription->GetColumns(); }
    const cTableViewSettings* GetSettings() const { return mSettings.get(); }
    cTable* GetGrid() const { return mGrid; }
    cMarker* GetMarker() const { return mMarker; }
    cHeader* GetHeader() const { return mHeader; }
    cTableCornerPane* GetCorner() const { return mCorner; }

    // ---- the panes in step
    void ScrollHeader(LONG x);
    void ScrollMarker(LONG y);
    void Relayout();
    void UpdateExtents();
    void UpdateScrollRanges();
    void SyncScrollPosition();
    void UpdateParts();
    // Repaints the view and its panes.
    void Redraw();

    // ---- cells
    void GetCurrentCell(LONG& row, LONG& column) const {
        row = mCurrentRow;
        column = mCurrentColumn;
    }
    LONG GetCurrentRow() const { return mCurrentRow; }
    LONG GetCurrentColumn() const { return mCurrentColumn; }
    // 0, 13 outside the cells, 2 when the column's id cannot be read.
    WORD HitTest(cPoint point, LONG& row, LONG& columnId);
    // 0, 5 for a row not below the row count, 6 for a bad column index.
    WORD GoToCell(LONG row, LONG column);
    WORD GoToRow(LONG row) { return GoToCell(row, mCurrentColumn); }
    // 0 start an edit, 1 commit it, 2 drop it; 1 for anything else.
    WORD EditCommand(LONG row, LONG columnId, WORD what);
    WORD SelectCellAt(LONG row, LONG column);
    WORD SelectCellById(LONG row, LONG columnId);
    virtual WORD OnCellChanged(LONG row, LONG column);
    void NextColumn();
    void PreviousColumn();

    // ---- rows
    WORD AddRows(LONG count);
    WORD RemoveRows(LONG count) { return AddRows(-count); }
    WORD DeleteRow(LONG row);

    // ---- columns and fonts (each recorded for Undo first)
    WORD SetColumnList(cColumnList* columns);
    // 2 for a bad destination, 3 for a bad source.
    WORD MoveColumn(LONG destination, LONG source);
    // 6 for a bad column index.
    WORD SetColumnWidth(LONG column, WORD width);
    WORD AutoSizeColumns();
    // Makes `font` (or, with none, the description's) the cells' font and
    // its bold form the titles', with the text colour; the row height
    // follows the font.
    WORD ApplyFonts(const cFont* font, DWORD textColor);
    // A font the user chose: the fonts change and every column's width is
    // scaled by the sizes' ratio (not when the old size is 0); the cell in
    // view stays in view. Undo takes back the fonts and the widths. The text
    // colour stays, or becomes `textColor` when one is given.
    WORD ChangeFont(const cFont& font);
    WORD ChangeFont(const cFont& font, DWORD textColor);
    // Takes a new description (dropping the old when it owns it); nothing
    // is left to undo.
    void SetDescription(std::unique_ptr<cTableViewInfo> description);
    // Undoes the last column or font change; 0 when there was one, 1 when
    // there is nothing to undo.
    WORD RestoreSettings();

    // The columns for data exchange into `block` of `size` bytes: per column
    // its id, start and width (16-bit each) and its title with a zero byte;
    // then 0xFFFF. Answers the bytes written, 0 when they do not fit.
    std::size_t WriteColumnList(BYTE* block, std::size_t size) const;
    // The bytes WriteColumnList needs.
    std::size_t ColumnListSize() const;
    // A data request into or out of the caller's `block`: kRenderColumnList
    // writes the columns there; kRenderGoToCell reads a row and a column
    // index (32-bit each, low byte first) and goes to that cell
    // (GoToRequestedCell). 1 when done; 0 for another kind, a block too
    // small (for the list, or under 8 bytes) or a cell outside the table.
    WORD RenderData(WORD kind, HGLOBAL block);
    // The cell a request names: GoToCell's answer. A view whose rows are
    // records moves to the record.
    virtual WORD GoToRequestedCell(LONG row, LONG column) { return GoToCell(row, column); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual cTable* CreateGrid();
    virtual cMarker* CreateMarker();
    virtual cHeader* CreateHeader();
    virtual cTableCornerPane* CreateCorner();

private:
    // The description's columns and the undo snapshot made ready.
    void TakeUpDescription();
    void AdoptColumns(cColumnList* columns);
    void SetRowHeight(WORD height);
    void OnScrollBar(WORD axis, WORD code);
    // The wheel turned by `delta` (WHEEL_DELTA a notch): down or up by
    // kWheelRows rows a notch (a positive turn goes up), or across by a
    // column a notch (a positive turn to the right).
    void OnWheel(bool across, int delta);

    cTable* mGrid = nullptr;
    cMarker* mMarker = nullptr;
    cHeader* mHeader = nullptr;
    cTableCornerPane* mCorner = nullptr;
    // Set when the view owns its description.
    std::unique_ptr<cTableViewInfo> mOwnedDescription;
    cTableViewInfo* mDescription = nullptr;
    std::unique_ptr<cTableViewSettings> mSettings;
    std::unique_ptr<cFont> mCellFont;
    std::unique_ptr<cFont> mHeaderFont;
    LONG mRowCount = 0;
    LONG mCurrentRow = 0;
    LONG mCurrentColumn = 0;
    WORD mRowHeight = 20;
    WORD mHeaderHeight = 20;
    LONG mMarkerWidth = 15;
    WORD mCellMargin = 4;
    WORD mPrinting = 0;
    WORD mColumnsResizable = 1;
    WORD mColumnsMovable = 1;
    // What the wheel turned short of a notch.
    int mWheelRest = 0;
};
