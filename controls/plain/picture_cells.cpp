/*
 * Helpers for buttons that paint themselves from a bitmap of cells: one prepares the window style,
 * one picks the cell for a state, one fits the button to a cell.
 */
#include "controls/plain/picture_cells.h"

#include "platform/ostrel/visual/cell_bitmap.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/visual.h"

DWORD OwnerDrawnStyle(const cDialogItemBlock* block) {
    // The low four bits hold one type number, not separate flags, so they are cleared first: 7 |
    // 0x0B would give 0x0F.
    return block ? (block->style & ~static_cast<DWORD>(0x0F)) | BS_OWNERDRAW
                 : WS_VISIBLE | BS_OWNERDRAW;
}

WORD FiveCellPicture(WORD state, bool down) {
    // Disabled wins over everything else, so a disabled button that is switched on still shows
    // cell 4.
    if (state & ODS_DISABLED)
        return 4;
    const bool shown = down || (state & ODS_SELECTED);
    const bool focus = (state & ODS_FOCUS) != 0;
    if (shown)
        return focus ? 3 : 2;
    return focus ? 1 : 0;
}

cRect FitToCell(cVisual& visual, const cCellBitmap& bitmap, bool redraw) {
    const cRect old = visual.GetFrame();
    const cRect frame{old.left, old.top, old.left + bitmap.GetCellWidth(),
                      old.top + bitmap.GetCellHeight()};
    visual.SetFrame(frame, redraw);
    return frame;
}
