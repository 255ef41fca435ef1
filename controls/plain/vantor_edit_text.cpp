/*
 * Gives the edit field its edge: a border style set before the window exists, or a shade box
 * placed around the finished control.
 */
#include "controls/plain/vantor_edit_text.h"

#include "controls/plain/vantor_shade_box.h"

#include "platform/ostrel/visual/dialog_template_item.h"

// Runs inside the base initializer and changes the caller's block in place, so the base class
// already sees the border style.
cDialogItemBlock* cVantorEditText::AdjustBlock(cDialogItemBlock* block) {
    if (block && cControlBuildFlag::Get() == 1)
        block->style |= WS_BORDER;
    return block;
}

cVantorEditText::cVantorEditText(cVisual* enclosing, cDirector* director,
                                 const cResourceModule* resources, cDialogItemBlock* block)
    : cEditText(enclosing, director, resources, AdjustBlock(block)) {
    if (block && cControlBuildFlag::Get() == 0)
        mFrame = BuildShadedFrame(*this, *block, false);
}

cVantorEditText::~cVantorEditText() = default;

cVantorShadeBox* cVantorEditText::GetFrameBox() const {
    return static_cast<cVantorShadeBox*>(mFrame.Get());
}
