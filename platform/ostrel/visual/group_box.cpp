/*
 * Sets up a control on the Windows BUTTON class; the BS_GROUPBOX style makes it a frame, so a
 * caller passing its own style, or a dialog template, must include that bit.
 */
#include "platform/ostrel/visual/group_box.h"

#include "platform/ostrel/visual/dialog_template_item.h"

#include <vector>

OSTREL_DEFINE_CLASS(cGroupBox, cControl)

cGroupBox::cGroupBox(cVisual* parent, const cRect& frame, WORD id, DWORD style, const cString& text)
    : cControl(parent, "BUTTON", frame, id, style, text) {}

cGroupBox::cGroupBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                     cDialogItemBlock* block)
    : cControl(enclosing, director, resources, block, "BUTTON", block ? block->style : WS_VISIBLE) {
}

cGroupBox::~cGroupBox() = default;
