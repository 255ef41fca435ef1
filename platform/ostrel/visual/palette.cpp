/*
 * Runs a pop-up of cells in which the pointer picks a command. AddCell grows the pane around its
 * cells, Draw paints them, and the mouse methods find the cell under the pointer with CellAt.
 * Moving shifts the highlight, a release over a cell calls EndTracking, and Popup passes a
 * non-zero command on to the owner.
 */
#include "platform/ostrel/visual/palette.h"

#include "platform/ostrel/visual/draw_context.h"

OSTREL_DEFINE_CLASS(cPaletteCell, cObject)
OSTREL_DEFINE_CLASS(cPalette, cPopupPane)

cPaletteCell::~cPaletteCell() = default;

cPalette::cPalette(cVisual* owner) : cPopupPane(owner, cPoint{1, 1}, kPaneBordered) {
    SetBackColor(GetSysColor(COLOR_MENU));
}

cPalette::~cPalette() = default;

void cPalette::AddCell(std::unique_ptr<cPaletteCell> cell) {
    mExtent = mExtent.Union(cell->GetHitRect());
    mCells.push_back(std::move(cell));
    // With an extent reaching right 60 and bottom 40 the palette becomes 62 by 42, its top left
    // corner staying put.
    const cPoint size = GetSize();
    const cRect frame = GetFrame();
    SetFrame(cRect{frame.left, frame.top, frame.left + size.x, frame.top + size.y}, false);
}

cPoint cPalette::GetSize() const {
    // The cells' extent from the origin, a border pixel on each side.
    return cPoint{mExtent.right + 2, mExtent.bottom + 2};
}

cPaletteCell* cPalette::CellAt(cPoint point) const {
    for (const auto& cell : mCells)
        if (cell->GetHitRect().Contains(point))
            return cell.get();
    return nullptr;
}

WORD cPalette::Popup(const cVisual* from, cPoint where) {
    // A highlight left from the last showing would otherwise be drawn again.
    mHighlighted = nullptr;
    const WORD command = Track(from, where);
    // 0 stands for no choice, so a cell with command 0 would not reach the owner.
    if (command)
        if (cEventHandler* owner = GetNextHandler())
            owner->DoCommand(command, 0, 0, 0);
    return command;
}

WORD cPalette::Draw(const cRect&) {
    for (const auto& cell : mCells)
        cell->PaintCell(cell.get() == mHighlighted ? cPaletteCell::kHighlighted : 0, *this);
    return 1;
}

void cPalette::Highlight(cPaletteCell* cell) {
    if (cell == mHighlighted)
        return;
    cDrawContext context(*this);
    if (cPaletteCell* old = mHighlighted) {
        mHighlighted = nullptr;
        old->PaintCellFrame(0, *this);
    }
    mHighlighted = cell;
    if (cell)
        cell->PaintCellFrame(cPaletteCell::kHighlighted, *this);
}

WORD cPalette::DoMouseMove(const cMouseEvent& event) {
    Highlight(CellAt(event.where));
    return 1;
}

WORD cPalette::DoMouseStillDown(const cMouseEvent& event) {
    return DoMouseMove(event);
}

WORD cPalette::DoMouseUp(const cMouseEvent& event) {
    if (cPaletteCell* cell = CellAt(event.where))
        EndTracking(cell->GetCommand());
    return 1;
}
