/*
 * Puts the Windows "STATIC" control class behind cControl, built either from explicit arguments or
 * from a dialog item block.
 */
#include "platform/ostrel/visual/static_text.h"

#include "platform/ostrel/visual/dialog_template_item.h"

#include <vector>

OSTREL_DEFINE_CLASS(cStaticText, cControl)

cStaticText::cStaticText(cVisual* parent, const cRect& frame, WORD id, DWORD style,
                         const cString& text)
    : cControl(parent, "STATIC", frame, id, style, text) {}

// The style is read before the base constructor runs, so a null block needs its own fallback here.
cStaticText::cStaticText(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                         cDialogItemBlock* block)
    : cControl(enclosing, director, resources, block, "STATIC", block ? block->style : WS_VISIBLE) {
}

cStaticText::~cStaticText() = default;
