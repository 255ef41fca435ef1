/*
 * Forces the edit to be multi-line and reports Up and Down to the enclosing dialog before the edit
 * handles the key itself.
 */
#include "query/vantor_ia_multi_edit_text.h"

#include "query/assistant_control_owner.h"

#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/director.h"

#include "platform/win/windows.h"

OSTREL_DEFINE_CLASS(cVantorIAMultiEditText, cEditText)

namespace {

// Runs in the constructor's initializer, so the style bit is set before the base class receives
// the block. The caller's block itself is changed; null passes through.
cDialogItemBlock* MultiLineBlock(cDialogItemBlock* block) {
    if (block)
        block->style |= ES_MULTILINE;
    return block;
}

} // namespace

cVantorIAMultiEditText::cVantorIAMultiEditText(cVisual* enclosing, cDirector* director,
                                               const cResourceModule* resources,
                                               cDialogItemBlock* block)
    : cVantorEditText(enclosing, director, resources, MultiLineBlock(block)), mOwner(director) {}

cVantorIAMultiEditText::~cVantorIAMultiEditText() = default;

WORD cVantorIAMultiEditText::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    // A dialog that is no cAssistantControlOwner yields null here, and the keys then only move the
    // caret.
    if (auto* owner = dynamic_cast<cAssistantControlOwner*>(mOwner)) {
        if (virtualKey == VK_UP)
            owner->OnPreviousKey();
        else if (virtualKey == VK_DOWN)
            owner->OnNextKey();
    }
    return cVantorEditText::DoKeyDown(event, virtualKey);
}
