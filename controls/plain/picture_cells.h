#pragma once
// What the program's picture controls share: the style of a button the
// program draws itself, and the size of one cell of its pictures.

#include "platform/ostrel/visual/rect.h"

#include "platform/win/wintypes.h"

class cCellBitmap;
class cDialogItemBlock;
class cVisual;

// The block's window styles with the button type BS_OWNERDRAW.
DWORD OwnerDrawnStyle(const cDialogItemBlock* block);

// The cell of a five-picture button for its owner-draw state bits: 4
// disabled, 3 down (or held) with the focus, 2 down (or held), 1 up with
// the focus, 0 up.
WORD FiveCellPicture(WORD state, bool down);

// Gives the visual the size of one cell of the bitmap, its top-left corner
// kept; answers the new frame.
cRect FitToCell(cVisual& visual, const cCellBitmap& bitmap, bool redraw = true);
