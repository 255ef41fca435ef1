/*
 * Draws a windowless control's item frame as a bare outline, leaving what lies inside it
 * untouched.
 */
#include "platform/ostrel/visual/box.h"

#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/tool_selection.h"

OSTREL_DEFINE_CLASS(cBox, cControl)

cBox::cBox(cVisual* parent, const cRect& frame, WORD id)
    : cControl(parent, nullptr, frame, id, 0) {}

cBox::cBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
           cDialogItemBlock* block)
    : cControl(enclosing, director, resources, block, nullptr, 0) {}

cBox::~cBox() = default;

void cBox::Draw(cPane& pane) {
    cBrush hollow(cBrush::kPatternNone, kColorNone, kColorNone);
    // Declared after the brush, so it is destroyed first, while the brush it was given still
    // exists.
    cToolSelection selection(pane, hollow);
    pane.DrawRect(GetItemFrame());
}
