/*
 * A button that keeps its own on/off state and shows it through the cells of one bitmap.
 * DoMouseDown notes whether the press began inside, DoMouseUp flips the state if the release is
 * inside too, and the flip invalidates the button so that Draw picks the new cell.
 */
#include "controls/plain/toggle_button.h"

#include "controls/plain/picture_cells.h"

#include "platform/ostrel/visual/cell_bitmap.h"
#include "platform/ostrel/visual/dialog_template_item.h"

cToggleButton::cToggleButton(cVisual* enclosing, cDirector* director,
                             const cResourceModule* resources, cDialogItemBlock* block)
    : cButton(enclosing, director, resources, block, OwnerDrawnStyle(block)) {
    SetBackColor(kColorNone);
    if (block && block->params.bitmapId && resources) {
        mPictures = std::make_unique<cCellBitmap>(*resources, block->params.bitmapId, 1, 5);
        SizeToBitmap();
    }
}

cToggleButton::~cToggleButton() = default;

void cToggleButton::SizeToBitmap() {
    if (mPictures)
        FitToCell(*this, *mPictures);
}

void cToggleButton::TurnOn() {
    mOn = 1;
    // No erase is requested, as Draw paints a whole cell over the old one.
    Invalidate(nullptr, false);
}

void cToggleButton::TurnOff() {
    mOn = 0;
    Invalidate(nullptr, false);
}

WORD cToggleButton::CellOfState(WORD state) const {
    // The on state is passed as "down", so a button that is on looks the same as one being held.
    return FiveCellPicture(state, mOn != 0);
}

WORD cToggleButton::Draw(const cRect&) {
    if (mPictures)
        mPictures->DrawCell(*this, CellOfState(GetOwnerDrawState()), cPoint{0, 0});
    return 1;
}

WORD cToggleButton::DoMouseDown(const cMouseEvent& event) {
    mPressedInside = HitTest(event.where) ? 1 : 0;
    return cButton::DoMouseDown(event);
}

WORD cToggleButton::DoMouseUp(const cMouseEvent& event) {
    // The flip comes before the base class handles the release, so whatever runs from there
    // already sees the new state.
    if (HitTest(event.where) && mPressedInside) {
        if (IsOn())
            TurnOff();
        else
            TurnOn();
    }
    mPressedInside = 0;
    return cButton::DoMouseUp(event);
}
