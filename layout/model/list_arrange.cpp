// The graphic list's arranging: alignment, spacing, the grid, drawing
// order, grouping, locking, resizing and the attributes of the selection.

#include "layout/model/geometry.h"
#include "layout/model/graphic_list.h"
#include "layout/model/group_shape.h"
#include "layout/model/layout_view.h"
#include "layout/model/list_walk.h"

void cGraphicList::AlignSelection(WORD, WORD) {}
void cGraphicList::SnapSelectionToGrid() {}
void cGraphicList::SnapPointToGrid(cPoint&) const {}
void cGraphicList::SpaceEvenly(WORD) {}
void cGraphicList::MoveSelectionBy(cPoint) {}
void cGraphicList::ResizeSelectionTo(const cRect&) {}
void cGraphicList::ScaleAll(double) {}
void cGraphicList::RotateSelection(WORD) {}
void cGraphicList::ResizeSelectionFromSaved(double, double, WORD) {}
void cGraphicList::SendToBack() {}
void cGraphicList::BringToFront() {}
void cGraphicList::MoveSelectionBackward() {}
void cGraphicList::MoveSelectionForward() {}
void cGraphicList::GroupSelection() {}
void cGraphicList::UngroupSelection() {}
void cGraphicList::TidyGroups() {}
void cGraphicList::LockSelection() {}
void cGraphicList::UnlockSelection() {}
void cGraphicList::SetFrameOnlyOfSelection() {}
void cGraphicList::ClearFrameOnlyOfSelection() {}
void cGraphicList::SetFillColourOfSelection(DWORD) {}
void cGraphicList::SetFillPatternOfSelection(WORD) {}
void cGraphicList::SetFontOfSelection(const cFont&) {}
void cGraphicList::SetFontFaceOfSelection(const cString&) {}
void cGraphicList::SetFontSizeOfSelection(WORD) {}
void cGraphicList::SetFontStyleOfSelection(WORD) {}
void cGraphicList::SetPenColourOfSelection(DWORD) {}
void cGraphicList::SetPenStyleOfSelection(WORD) {}
void cGraphicList::SetPenWidthOfSelection(WORD) {}
void cGraphicList::SetTextOptionOfSelection(WORD) {}
void cGraphicList::SetSlideOptionsOfSelection(WORD) {}
void cGraphicList::SetTextColourOfSelection(DWORD) {}
void cGraphicList::SetTextFormatOfSelection(WORD) {}
