/*
 * Keeps the panes of one table in step around a shared description, row count and set of heights.
 * Scroll bar and wheel messages become whole-row and whole-column moves of the grid, which holds
 * the scroll position; the bars' ranges and positions are set from it. The constructors only make
 * the description ready: CreateParts has to follow before there are panes, and until then the
 * methods that need one skip that work. Moving a column, setting a width or changing the font
 * first takes the Undo snapshot, then changes the description and repaints; RestoreSettings writes
 * that snapshot back into the same description.
 */
#include "entry/grid/table_view.h"

#include "entry/grid/header.h"
#include "entry/grid/marker.h"
#include "entry/grid/table.h"
#include "entry/grid/table_edit.h"
#include "entry/grid/table_pane.h"

#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/font.h"
#include "platform/win/kernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

OSTREL_DEFINE_CLASS(cTableView, cPane)

cTableView::cTableView(cVisual* parent, const cRect& frame, LONG rowCount,
                       std::unique_ptr<cTableViewInfo> description)
    : cPane(parent, frame, 0, WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN),
      mOwnedDescription(std::move(description)), mDescription(mOwnedDescription.get()),
      mRowCount(rowCount < 0 ? 0 : rowCount) {
    // The raw pointer above may be read from mOwnedDescription because the header declares the
    // owner before it; members are built in declaration order, so swapping the two would break
    // this.
    TakeUpDescription();
}

cTableView::cTableView(cVisual* parent, const cRect& frame, LONG rowCount,
                       cTableViewInfo& description)
    : cPane(parent, frame, 0, WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN),
      mDescription(&description), mRowCount(rowCount < 0 ? 0 : rowCount) {
    TakeUpDescription();
}

// Ends with a description that surely has a column list: the rest of the class dereferences
// GetColumns() without a test. The snapshot is made only after the list exists.
void cTableView::TakeUpDescription() {
    if (!mDescription->GetColumns())
        mDescription->SetColumns(std::make_unique<cColumnList>());
    mSettings = std::make_unique<cTableViewSettings>(*mDescription);
    SetBackColor(0x01000000);
    cColumnList& columns = *GetColumns();
    columns.RecalcPositions();
    columns.SetBorderMargin(mCellMargin);
    columns.SetModifiedFlag(0);
}

// Deletes from the back until the child list is empty, which relies on a deleted child leaving its
// parent's list. The members, fonts and description among them, are destroyed only after this
// body.
cTableView::~cTableView() {
    // The panes refer to the description: they go first.
    while (!GetChildren().empty())
        delete GetChildren().back();
}

// The new pane is owned through the parent's child list, not by mGrid, which is a plain pointer;
// the destructor deletes it there. The same holds for the three methods below.
cTable* cTableView::CreateGrid() {
    return new cTable(*this, this, GetColumns());
}

cMarker* cTableView::CreateMarker() {
    return new cMarker(*this, this, GetColumns());
}

cHeader* cTableView::CreateHeader() {
    return new cHeader(*this, this, GetColumns());
}

cTableCornerPane* cTableView::CreateCorner() {
    return new cTableCornerPane(*this, this, GetColumns());
}

// Kept out of the constructors because the Create methods are virtual: called from there, a
// derived view's overrides would not be reached.
void cTableView::CreateParts() {
    mGrid = CreateGrid();
    mMarker = CreateMarker();
    mHeader = CreateHeader();
    mCorner = CreateCorner();
    // Comes before the layout because it sets the row and header heights. With a null font it
    // rebuilds the fonts from the description and records nothing for Undo.
    ApplyFonts(nullptr, mDescription->GetTextColor());
    UpdateExtents();
    Relayout();
}

// ---- layout and scrolling ---------------------------------------------------------------

void cTableView::Relayout() {
    // A pane that is not made yet, or whose CalcFrame answers 0, keeps its frame as it is.
    for (cTablePane* pane : {static_cast<cTablePane*>(mCorner), static_cast<cTablePane*>(mHeader),
                             static_cast<cTablePane*>(mMarker), static_cast<cTablePane*>(mGrid)}) {
        cRect frame;
        if (pane && pane->CalcFrame(frame))
            pane->SetFrame(frame);
    }
    if (mGrid) {
        mGrid->PositionEditor();
        // Keeps the first cell in range after the view or its columns changed.
        mGrid->ScrollToUnits(mGrid->GetFirstColumn(), mGrid->GetFirstRow());
    }
    // The ranges and thumbs are set last, from the first cell as the scroll above left it.
    UpdateScrollRanges();
    SyncScrollPosition();
}

void cTableView::UpdateExtents() {
    // The panes draw from the view's geometry; nothing is as tall as the
    // content, and the ranges follow.
    UpdateScrollRanges();
}

void cTableView::UpdateScrollRanges() {
    if (!mGrid || !GetHandle())
        return;
    // FALSE leaves the bars undrawn here; the TRUE in SyncScrollPosition draws them with the new
    // range and position together.
    SetScrollRange(GetHandle(), SB_HORZ, 0, mGrid->MaxScrollUnits(0), FALSE);
    SetScrollRange(GetHandle(), SB_VERT, 0, mGrid->MaxScrollUnits(1), FALSE);
}

void cTableView::SyncScrollPosition() {
    if (!mGrid || !GetHandle())
        return;
    SetScrollPos(GetHandle(), SB_HORZ, mGrid->GetFirstColumn(), TRUE);
    SetScrollPos(GetHandle(), SB_VERT, mGrid->GetFirstRow(), TRUE);
}

void cTableView::ScrollHeader(LONG x) {
    if (mHeader)
        mHeader->SetContentOrigin(cPoint{x, 0});
}

void cTableView::ScrollMarker(LONG y) {
    if (mMarker)
        mMarker->SetContentOrigin(cPoint{0, y});
}

void cTableView::UpdateParts() {
    for (cPane* pane :
         {static_cast<cPane*>(mHeader), static_cast<cPane*>(mMarker), static_cast<cPane*>(mGrid)})
        if (pane)
            pane->Update();
}

void cTableView::Redraw() {
    Invalidate();
    for (cPane* pane : {static_cast<cPane*>(mCorner), static_cast<cPane*>(mHeader),
                        static_cast<cPane*>(mMarker), static_cast<cPane*>(mGrid)})
        if (pane)
            pane->Invalidate();
    UpdateParts();
}

// Axis 0 is across, 1 is down. One switch serves both bars because Windows gives the horizontal
// codes the same values as the vertical ones (SB_LINELEFT equals SB_LINEUP).
void cTableView::OnScrollBar(WORD axis, WORD code) {
    if (!mGrid)
        return;
    const int bar = axis == 0 ? SB_HORZ : SB_VERT;
    LONG at = axis == 0 ? mGrid->GetFirstColumn() : mGrid->GetFirstRow();
    switch (code) {
    case SB_LINEUP:
        // At row 0 this gives -1. Nothing is clamped here: the limits are left to ScrollToUnits,
        // on which Relayout relies in the same way.
        --at;
        break;
    case SB_LINEDOWN:
        ++at;
        break;
    case SB_PAGEUP:
        // At least one unit, so that a page click still moves when not even one whole row or
        // column fits.
        at -= std::max<LONG>(mGrid->PageAmount(1, axis), 1);
        break;
    case SB_PAGEDOWN:
        at += std::max<LONG>(mGrid->PageAmount(0, axis), 1);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The message's 16 bits cannot hold a row past 65,535: the bar's own
        // 32-bit tracking position is read instead.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (!GetScrollInfo(GetHandle(), bar, &info))
            return;
        at = info.nTrackPos;
        break;
    }
    case SB_TOP:
        at = 0;
        break;
    case SB_BOTTOM:
        at = mGrid->MaxScrollUnits(axis);
        break;
    // SB_ENDSCROLL, sent when the user lets go of the bar, ends here and moves nothing.
    default:
        return;
    }
    if (axis == 0)
        mGrid->ScrollToUnits(at, mGrid->GetFirstRow());
    else
        mGrid->ScrollToUnits(mGrid->GetFirstColumn(), at);
    mGrid->PositionEditor();
}

void cTableView::OnWheel(bool across, int delta) {
    if (!mGrid)
        return;
    // Turns smaller than a notch add up until they make one.
    mWheelRest += delta;
    // The division cuts toward zero, so both directions work alike. With WHEEL_DELTA at 120, three
    // turns of 50 add up to 150: one notch, and 30 stays for the next turn; -150 gives -1 and
    // leaves -30.
    const int notches = mWheelRest / WHEEL_DELTA;
    mWheelRest -= notches * WHEEL_DELTA;
    if (notches == 0)
        return;
    // Scroll units grow to the right and downward while a positive turn means up, hence the minus:
    // two notches up scroll by -6 rows.
    if (across)
        mGrid->ScrollByUnits(notches, 0);
    else
        mGrid->ScrollByUnits(0, -notches * kWheelRows);
    mGrid->PositionEditor();
}

LRESULT cTableView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEWHEEL:
        // With Shift the wheel goes across, away from the user to the left.
        if (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT)
            OnWheel(true, -GET_WHEEL_DELTA_WPARAM(wParam));
        else
            OnWheel(false, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_MOUSEHWHEEL:
        OnWheel(true, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_VSCROLL:
        OnScrollBar(1, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        OnScrollBar(0, LOWORD(wParam));
        return 0;
    // The base class handles the new size before the panes are laid out in it, and its result is
    // the message's answer.
    case WM_SIZE: {
        const LRESULT result = cPane::WindowProc(message, wParam, lParam);
        Relayout();
        return result;
    }
    default:
        return cPane::WindowProc(message, wParam, lParam);
    }
}

// ---- cells ------------------------------------------------------------------------------

WORD cTableView::HitTest(cPoint point, LONG& row, LONG& columnId) {
    // PointToCell gives a column index and answers nonzero outside the cells; callers get the
    // column's id instead, which stays the same when columns are moved.
    LONG column = 0;
    if (!mGrid || mGrid->PointToCell(point, row, column))
        return kGridOutsideCells;
    return GetColumns()->GetColumnId(column, columnId);
}

// The cast to DWORD makes one comparison cover both ends: row -1 becomes 4,294,967,295 and fails
// like a row past the end. With no rows every row is refused.
WORD cTableView::GoToCell(LONG row, LONG column) {
    if (static_cast<DWORD>(row) >= static_cast<DWORD>(mRowCount))
        return kGridBadRow;
    if (!GetColumns()->IsValidIndex(column))
        return kGridBadColumn;
    if (mGrid)
        mGrid->ScrollCellIntoView(row, column);
    return OnCellChanged(row, column);
}

// The one place that records the current cell. It checks the indices again because it can be
// called without GoToCell; a bad one leaves the old cell and the marker untouched. An override has
// to call this version to keep both up to date.
WORD cTableView::OnCellChanged(LONG row, LONG column) {
    if (static_cast<DWORD>(row) >= static_cast<DWORD>(mRowCount))
        return kGridBadRow;
    if (!GetColumns()->IsValidIndex(column))
        return kGridBadColumn;
    mCurrentRow = row;
    if (mMarker)
        mMarker->MoveMarker(row);
    mCurrentColumn = column;
    return 0;
}

WORD cTableView::EditCommand(LONG row, LONG columnId, WORD what) {
    if (!mGrid)
        return 1;
    // The callers name a column by id, the grid works by index, so the id is looked up first.
    const LONG column = GetColumns()->FindById(static_cast<WORD>(columnId));
    switch (what) {
    case 0:
        return mGrid->StartEditAt(row, column);
    case 1:
        return mGrid->FinishEdit(row, column);
    case 2:
        return mGrid->CancelEdit(row, column);
    default:
        return 1;
    }
}

// Unlike GoToCell, this moves the grid's own selection and does not itself record the current
// cell. The 0 says only that the indices were valid.
WORD cTableView::SelectCellAt(LONG row, LONG column) {
    if (static_cast<DWORD>(row) >= static_cast<DWORD>(mRowCount))
        return kGridBadRow;
    if (!GetColumns()->IsValidIndex(column))
        return kGridBadColumn;
    if (mGrid) {
        mGrid->MoveToCell(row, column);
        mGrid->ScrollCellIntoView(row, column);
    }
    return 0;
}

WORD cTableView::SelectCellById(LONG row, LONG columnId) {
    return SelectCellAt(row, GetColumns()->FindById(static_cast<WORD>(columnId)));
}

void cTableView::NextColumn() {
    if (mGrid)
        mGrid->NextColumn();
}

void cTableView::PreviousColumn() {
    if (mGrid)
        mGrid->PreviousColumn();
}

// ---- rows -------------------------------------------------------------------------------

WORD cTableView::AddRows(LONG count) {
    // A negative count removes rows and stops at none: 5 rows and a count of -8 leave 0.
    mRowCount = std::max<LONG>(mRowCount + count, 0);
    UpdateExtents();
    if (mGrid)
        mGrid->ScrollToUnits(mGrid->GetFirstColumn(), mGrid->GetFirstRow());
    Redraw();
    return 0;
}

// Only the count shrinks, whichever row is named: this class stores no row contents, and the
// repaint asks the concrete view for the cell texts again.
WORD cTableView::DeleteRow(LONG row) {
    if (mRowCount == 0)
        return 0;
    (void)row;
    return AddRows(-1);
}

// ---- columns and fonts ----------------------------------------------------------------

void cTableView::AdoptColumns(cColumnList* columns) {
    columns->RecalcPositions();
    columns->SetBorderMargin(mCellMargin);
    columns->SetModifiedFlag(0);
    // Each pane keeps its own pointer to the list, so a pane passed over here would go on using
    // the replaced one.
    for (cTablePane* pane : {static_cast<cTablePane*>(mCorner), static_cast<cTablePane*>(mHeader),
                             static_cast<cTablePane*>(mMarker), static_cast<cTablePane*>(mGrid)})
        if (pane)
            pane->SetColumnList(columns);
}

WORD cTableView::SetColumnList(cColumnList* columns) {
    // The view takes ownership of a new list. The list already in use is not wrapped again, since
    // a second unique_ptr to it would lead to its being deleted while still needed.
    if (columns != GetColumns())
        mDescription->SetColumns(std::unique_ptr<cColumnList>(columns));
    AdoptColumns(columns);
    UpdateExtents();
    Relayout();
    Redraw();
    return 0;
}

WORD cTableView::MoveColumn(LONG destination, LONG source) {
    cColumnList& columns = *GetColumns();
    if (!columns.IsValidIndex(destination))
        return kGridBadDestination;
    if (!columns.IsValidIndex(source))
        return kGridOutsideColumns;
    // Has to precede the move: the snapshot must hold the old order. Both indices are checked
    // before it, so a refused call does not replace the last undoable change.
    mSettings->NoteColumnChange(columns);
    columns.MoveColumn(destination, source);
    Redraw();
    return 0;
}

WORD cTableView::SetColumnWidth(LONG column, WORD width) {
    cColumnList& columns = *GetColumns();
    if (!columns.IsValidIndex(column))
        return kGridBadColumn;
    mSettings->NoteColumnChange(columns);
    columns.ColumnAt(static_cast<std::size_t>(column))->SetWidth(width);
    columns.RecalcPositions();
    UpdateScrollRanges();
    // Narrower columns let more of them fit at the right end, which lowers the last scroll
    // position. If the first visible column was 5 and the limit is now 3, the view goes back to 3;
    // the first row stays.
    if (mGrid && mGrid->GetFirstColumn() > mGrid->MaxScrollUnits(0))
        mGrid->ScrollToUnits(mGrid->MaxScrollUnits(0), mGrid->GetFirstRow());
    Redraw();
    return 0;
}

WORD cTableView::AutoSizeColumns() {
    cColumnList& columns = *GetColumns();
    if (!mHeader)
        return 0;
    const cDrawContext context(*mHeader);
    LONG start = 0;
    for (std::size_t i = 0; i < columns.Count(); ++i) {
        cColumn* column = columns.ColumnAt(i);
        column->SetWidth(static_cast<WORD>(mHeader->GetTextExtent(column->GetName()) + 20));
        // Starts are summed along the way, so RecalcPositions is not needed: titles 50 and 60
        // pixels wide give widths 70 and 80 and starts 0 and 70.
        column->SetStart(start);
        start += column->GetWidth();
    }
    return 0;
}

void cTableView::SetRowHeight(WORD height) {
    mRowHeight = height;
}

// With a font, the old state is recorded before the description changes; with null, `textColor` is
// ignored and the description's colour is used. The heights change but the panes are not placed
// anew, so callers follow with Relayout.
WORD cTableView::ApplyFonts(const cFont* font, DWORD textColor) {
    const bool editing = mGrid && mGrid->IsEditing();
    if (font) {
        mSettings->NoteFontChange(*mDescription);
        OnLayoutChanging();
        if (editing)
            mGrid->GetEditor()->Hide();
        mDescription->SetFonts(*font);
        mDescription->SetTextColor(textColor);
    }
    // The panes draw with fonts of their own, made from the description.
    const cFontRef* cell = mDescription->GetCellFont();
    const cFontRef* header = mDescription->GetHeaderFont();
    // The view owns these fonts and hands out plain pointers. The assignment frees the old font,
    // so the panes must get the new one in this same call.
    mCellFont = cell ? cell->CreateFont() : std::make_unique<cFont>(cString("Arial"), 10, 0);
    mHeaderFont =
        header ? header->CreateFont() : std::make_unique<cFont>(cString("Arial"), 10, kFontBold);
    if (mGrid) {
        mGrid->SetPaneTextColor(mDescription->GetTextColor());
        mGrid->ApplyFont(mCellFont.get());
    }
    if (mMarker)
        mMarker->SetFont(mCellFont.get());
    if (mHeader)
        mHeader->SetFont(mHeaderFont.get());
    if (editing)
        mGrid->GetEditor()->Show();
    if (mGrid) {
        const cDrawContext context(*mGrid);
        // Measured after the grid has its new font: a line of 16 pixels gives rows of 20. The
        // header takes the same height, though its titles use their own font.
        const WORD height = static_cast<WORD>(mGrid->GetLineHeight() + 4);
        SetRowHeight(height);
        mHeaderHeight = height;
    }
    return 0;
}

WORD cTableView::ChangeFont(const cFont& font) {
    return ChangeFont(font, mDescription->GetTextColor());
}

WORD cTableView::ChangeFont(const cFont& font, DWORD textColor) {
    const cFontRef* cell = mDescription->GetCellFont();
    // Read before ApplyFonts, which overwrites the description's font; afterwards the old size
    // would be lost.
    const WORD oldSize = cell && cell->GetFont() ? cell->GetFont()->GetSize() : 0;
    ApplyFonts(&font, textColor);
    const WORD newSize = font.GetSize();
    cColumnList& columns = *GetColumns();
    // Without a size to scale from, the widths stay as they are.
    if (oldSize != 0) {
        for (std::size_t i = 0; i < columns.Count(); ++i) {
            cColumn* column = columns.ColumnAt(i);
            // Width 75 going from size 10 to 9 gives 67.5, cut to 67. The clamp keeps a tiny
            // column from vanishing and a huge one from wrapping in 16 bits. Undo needs no reverse
            // scaling: ApplyFonts took its snapshot before the widths changed.
            const double width = std::trunc(double(column->GetWidth()) * newSize / oldSize);
            column->SetWidth(static_cast<WORD>(std::clamp(width, 1.0, 65535.0)));
        }
    }
    columns.RecalcPositions();
    LONG row = 0;
    LONG column = 0;
    if (mGrid) {
        // The cell to keep in view is noted before Relayout, which may scroll; without a grid it
        // stays 0, 0.
        if (mGrid->IsSelectionShown()) {
            row = mGrid->GetSelectedRow();
            column = mGrid->GetSelectedColumn();
        } else {
            mGrid->GetActiveCell(row, column);
        }
    }
    UpdateExtents();
    Relayout();
    if (mGrid)
        mGrid->ScrollCellIntoView(row, column);
    Redraw();
    return 0;
}

void cTableView::SetDescription(std::unique_ptr<cTableViewInfo> description) {
    // `description` must not be null. An old description the view owned is freed here, and its
    // columns with it, so nothing may draw until AdoptColumns has given the panes the new list.
    mOwnedDescription = std::move(description);
    mDescription = mOwnedDescription.get();
    if (!mDescription->GetColumns())
        mDescription->SetColumns(std::make_unique<cColumnList>());
    mSettings->TakeDescription(*mDescription);
    AdoptColumns(GetColumns());
    ApplyFonts(nullptr, mDescription->GetTextColor());
    UpdateExtents();
    Relayout();
    Redraw();
}

WORD cTableView::RestoreSettings() {
    if (!mSettings->IsChanged())
        return 1;
    // The kind and `held` come from the snapshot, so both must be used before TakeDescription
    // resets it below.
    const WORD kind = mSettings->GetChangeKind();
    const cTableViewInfo& held = *mSettings->GetInfo();
    // The snapshot holds the columns exactly as they were; extra columns
    // that a copy would keep are dropped.
    cColumnList& columns = *GetColumns();
    while (columns.Count() > held.GetColumns()->Count())
        columns.DeleteAt(columns.Count() - 1);
    mDescription->Assign(held);
    AdoptColumns(&columns);
    // A column change left the fonts alone, so they are rebuilt only after a font change. The null
    // font keeps the undo itself from being recorded as a new change.
    if (kind == cTableViewSettings::kFontChange)
        ApplyFonts(nullptr, mDescription->GetTextColor());
    // Only one change is undone: a second Undo finds nothing.
    mSettings->TakeDescription(*mDescription);
    UpdateExtents();
    Relayout();
    Redraw();
    return 0;
}

std::size_t cTableView::ColumnListSize() const {
    // Two bytes for the end mark, then per column three 16-bit values, the title and its zero
    // byte: one column titled "Age" needs 2 + 6 + 3 + 1 = 12.
    std::size_t size = 2;
    const cColumnList& columns = *GetColumns();
    for (std::size_t i = 0; i < columns.Count(); ++i)
        size += 6 + columns.ColumnAt(i)->GetName().Length() + 1;
    return size;
}

std::size_t cTableView::WriteColumnList(BYTE* block, std::size_t size) const {
    // The whole size is checked before the first byte, so a block that is too small is left
    // unwritten and the writes below need no checks.
    if (!block || size < ColumnListSize())
        return 0;
    std::size_t at = 0;
    const auto word = [&](WORD value) {
        // Low byte first, whatever the machine's order: id 3, start 0, width 80 and title "Age"
        // become 03 00 00 00 50 00 41 67 65 00.
        block[at++] = static_cast<BYTE>(value & 0xFF);
        block[at++] = static_cast<BYTE>(value >> 8);
    };
    const cColumnList& columns = *GetColumns();
    for (std::size_t i = 0; i < columns.Count(); ++i) {
        const cColumn& column = *columns.ColumnAt(i);
        word(column.GetId());
        word(static_cast<WORD>(column.GetStart()));
        word(column.GetWidth());
        const cString& title = column.GetName();
        std::memcpy(block + at, title.Buffer(), title.Length());
        at += title.Length();
        block[at++] = 0;
    }
    word(0xFFFF);
    return at;
}

WORD cTableView::RenderData(WORD kind, HGLOBAL block) {
    if ((kind != kRenderColumnList && kind != kRenderGoToCell) || !block)
        return 0;
    // The block is the caller's: one too small is refused rather than
    // written or read past its end.
    const DWORD size = GlobalSize(block);
    // GlobalSize answers 0 for a bad handle, which fails here too. It may also exceed what was
    // asked for, so a reader should find the list's end by the 0xFFFF mark, not by the size.
    if (kind == kRenderColumnList ? size < ColumnListSize() : size < 8)
        return 0;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (!bytes)
        return 0;
    if (kind == kRenderColumnList) {
        const WORD written = WriteColumnList(bytes, size) ? 1 : 0;
        GlobalUnlock(block);
        return written;
    }
    // Bytes 2C 01 00 00 make 300. Each byte is widened to DWORD before the shift, so a high top
    // byte cannot overflow a signed int; FF FF FF FF becomes -1, which GoToCell refuses.
    DWORD values[2] = {};
    for (int v = 0; v < 2; ++v)
        for (int i = 0; i < 4; ++i)
            values[v] |= static_cast<DWORD>(bytes[4 * v + i]) << (8 * i);
    // Unlocked first because the values are already copied and the virtual call below may do
    // lengthy work of its own. Its status 0 for success is turned into this method's 1.
    GlobalUnlock(block);
    return GoToRequestedCell(static_cast<LONG>(values[0]), static_cast<LONG>(values[1])) == 0 ? 1
                                                                                              : 0;
}
