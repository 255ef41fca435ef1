/*
 * Shows a word from the resources in place of -1 and hands -1 back when the text is read, so
 * callers work with plain numbers. The constructor loads the word; if no module is found, texts
 * pass through unchanged.
 */
#include "controls/spin/ff_short_spin_edit_control.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/application.h"

namespace {

constexpr long kWordGroup = 2005;
constexpr long kWordIndex = 12;

} // namespace

cFFShortSpinEditControl::cFFShortSpinEditControl(cVisual* enclosing, cDirector* director,
                                                 const cResourceModule* resources,
                                                 cDialogItemBlock* block)
    : cShortSpinEditControl(enclosing, director, resources, block) {
    const cResourceModule* module = GetResources();
    if (!module && cApplication::Current())
        module = cApplication::Current()->GetResourceModule();
    if (module)
        mWord = module->LoadGroupString(kWordGroup, kWordIndex);
}

cFFShortSpinEditControl::~cFFShortSpinEditControl() = default;

void cFFShortSpinEditControl::SetText(const cString& text) {
    cShortSpinEditControl::SetText(text.View() == "-1" && !mWord.IsEmpty() ? mWord : text);
}

cString cFFShortSpinEditControl::GetText() const {
    const cString text = cShortSpinEditControl::GetText();
    // Without the check for an empty word, an empty edit would equal it and read as -1.
    return !mWord.IsEmpty() && text == mWord ? cString("-1") : text;
}
