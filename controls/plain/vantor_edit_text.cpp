#include "controls/plain/vantor_edit_text.h"

#include "platform/ostrel/visual/dialog_template_item.h"

cDialogItemBlock* cVantorEditText::AdjustBlock(cDialogItemBlock* block) {
    if (block && cControlBuildFlag::Get() == 1)
        block->style |= WS_BORDER;
    return block;
}

cVantorEditText::cVantorEditText(cVisual* enclosing, cDirector* director,
                                 const cResourceModule* resources, cDialogItemBlock* block)
    : cEditText(enclosing, director, resources, AdjustBlock(block)) {}

cVantorEditText::~cVantorEditText() = default;
