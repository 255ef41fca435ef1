/*
 * Keeps a list of tool cells in step with one selected index, and turns clicks and calls by tool
 * code into commands for the next handler. Pressing and dragging only move the selection, through
 * CellChosen and SelectIndex; the release then reports the cell under it. SelectToolByCode selects
 * and reports in one call. A cell's index is row times columns plus column throughout, so the list
 * runs row by row.
 */
#include "controls/tools/tool_selector.h"

#include "controls/controls_ids.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/cell_bitmap.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/draw_context.h"

OSTREL_DEFINE_CLASS(cToolCell, cObject)
OSTREL_DEFINE_CLASS(cToolSelector, cSelector)

cToolCell::cToolCell(const cResourceModule* resources, WORD toolCode, WORD state)
    : mToolCode(toolCode), mState(state) {
    // Without resources the cell has no bitmap, and DrawCell then paints nothing for it.
    if (resources)
        mBitmap = std::make_unique<cCellBitmap>(*resources, toolCode, 1, 5);
}

// Defined here, where cCellBitmap is complete: the header only declares the class that the
// unique_ptr has to delete.
cToolCell::~cToolCell() = default;

cToolSelector::cToolSelector(cVisual* enclosing, cDirector* director,
                             const cResourceModule* resources, cDialogItemBlock* block)
    : cSelector(enclosing, director, resources, block) {
    // The codes run without gaps, so a tool's index is its code less the first one: 0x5403 sits at
    // index 2.
    for (WORD n = 0; n < kToolCount; ++n)
        mCells.push_back(std::make_unique<cToolCell>(resources, kFirstToolCode + n, 0));
    // Without a parameter block the grid is four columns by two rows, just enough for the eight
    // cells.
    const WORD columns = block ? block->params.gridColumns : 4;
    const WORD rows = block ? block->params.gridRows : 2;
    SetGridSize(columns, rows);
    // mSelected starts at 0, so the first cell's state is set to match it.
    mCells[0]->SetState(cToolCell::kSelected);
    // Every cell shows its whole picture.
    if (const cCellBitmap* bitmap = mCells[0]->GetBitmap()) {
        // The top left corner stays and the size follows from the pictures: four columns of
        // pictures 24 wide make a frame 96 wide.
        const cRect frame = GetFrame();
        SetFrame(cRect{frame.left, frame.top, frame.left + GetColumns() * bitmap->GetCellWidth(),
                       frame.top + GetRows() * bitmap->GetCellHeight()});
    }
}

cToolSelector::~cToolSelector() = default;

const cToolCell* cToolSelector::GetCell(WORD index) const {
    return index < mCells.size() ? mCells[index].get() : nullptr;
}

WORD cToolSelector::FindCellByCode(WORD toolCode) const {
    for (WORD n = 0; n < mCells.size(); ++n)
        if (mCells[n]->GetToolCode() == toolCode)
            return n;
    return static_cast<WORD>(mCells.size());
}

void cToolSelector::Report(WORD toolCode) {
    if (cEventHandler* owner = GetNextHandler())
        owner->DoCommand(toolCode, 0, 0, 0);
}

void cToolSelector::SelectIndex(WORD index) {
    // Choosing the selected tool again repaints nothing. An index past the last cell can come from
    // a grid with more places than tools.
    if (index == mSelected || index >= mCells.size())
        return;
    if (mCells[index]->GetState() == cToolCell::kDisabled)
        return;
    const WORD old = mSelected;
    mCells[old]->SetState(cToolCell::kNormal);
    mSelected = index;
    mCells[index]->SetState(cToolCell::kSelected);
    // Only the two cells that changed are painted, at once. In a grid of four columns index 5 is
    // row 1, column 1.
    cDrawContext context(*this);
    DrawCell(old / GetColumns(), old % GetColumns());
    DrawCell(index / GetColumns(), index % GetColumns());
}

void cToolSelector::SelectToolByCode(WORD toolCode) {
    const WORD index = FindCellByCode(toolCode);
    if (index >= mCells.size())
        return;
    SelectIndex(index);
    // The report goes out even when the tool was selected already, so a handler that answers it by
    // calling back here must first compare the index, as cDesignDocument::SetTool does.
    Report(mCells[index]->GetToolCode());
}

void cToolSelector::EnableTool(WORD toolCode, WORD flag) {
    const WORD index = FindCellByCode(toolCode);
    if (index >= mCells.size())
        return;
    cToolCell& cell = *mCells[index];
    const bool disabled = cell.GetState() == cToolCell::kDisabled;
    // There is work only when both sides agree: enabling a cell that is disabled, or disabling one
    // that is not.
    if ((flag != 0) != disabled)
        return; // already as wanted
    // An enabled tool shows whether it is the selected one.
    if (flag)
        cell.SetState(index == mSelected ? cToolCell::kSelected : cToolCell::kNormal);
    else
        cell.SetState(cToolCell::kDisabled);
    InvalidateContent(GetCellRect(index / GetColumns(), index % GetColumns()), false);
}

void cToolSelector::CellChosen(WORD row, WORD column) {
    SelectIndex(static_cast<WORD>(row * GetColumns() + column));
}

void cToolSelector::DrawCell(WORD row, WORD column) {
    try {
        const WORD index = static_cast<WORD>(row * GetColumns() + column);
        const cRect rect = GetCellRect(row, column);
        // Places of the grid beyond the last tool stay blank.
        if (index >= mCells.size() || rect.IsEmpty())
            return;
        if (const cCellBitmap* bitmap = mCells[index]->GetBitmap())
            bitmap->DrawCell(*this, mCells[index]->GetState(), cPoint{rect.left, rect.top});
    } catch (const cException&) {
        // A cell that cannot be painted is left as it is.
    }
}

WORD cToolSelector::DoMouseDown(const cMouseEvent& event) {
    cDrawContext context(*this);
    return cSelector::DoMouseDown(event);
}

WORD cToolSelector::DoMouseStillDown(const cMouseEvent& event) {
    // Each report of a held button counts as a new press, which makes the selection follow the
    // pointer.
    return DoMouseDown(event);
}

WORD cToolSelector::DoMouseUp(const cMouseEvent& event) {
    WORD row = 0, column = 0;
    if (!FindCell(event.where, row, column))
        return 1;
    const WORD index = static_cast<WORD>(row * GetColumns() + column);
    if (index < mCells.size())
        Report(mCells[index]->GetToolCode());
    return 1;
}
