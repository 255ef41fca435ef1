/*
 * Couples an edit field with the spin button it creates and filters what is typed. The button
 * calls the derived class's StepUp and StepDown, which can ask ReadyToStep first, and SpinEnded on
 * release. Leaving the field runs FinishEdit and through it ResignFocus, which has a bad value
 * corrected. LayoutAfterCreate is for the end of a derived constructor, once its fields are set.
 */
#include "controls/spin/spin_edit_control.h"

#include "controls/controls_ids.h"
#include "controls/spin/spin_button.h"

#include "platform/gkr/char_class.h"
#include "platform/ostrel/visual/dialog_template_item.h"

#include "platform/win/windows.h"

cSpinEditControl::TemplateWords cSpinEditControl::WordsOf(const cDialogItemBlock* block) {
    if (!block)
        return TemplateWords{};
    const cControlParams& p = block->params;
    return TemplateWords{p.spinButtonId, p.spinBitmapId, p.spinWord3, p.spinWord4, p.spinWord5};
}

cSpinEditControl::cSpinEditControl(cVisual* enclosing, cDirector* director,
                                   const cResourceModule* resources, cDialogItemBlock* block)
    : cEditText(enclosing, director, resources, block), mWords(WordsOf(block)),
      mResources(resources) {
    // With a bitmap, the button's constructor already writes ButtonFrame through the client
    // pointer. The enclosing visual, not the edit, owns the button.
    auto* button = new cSpinButton(enclosing, this, mWords[0], mWords[1], resources);
    mButton = cHandlerRef(button);
}

cSpinEditControl::~cSpinEditControl() {
    if (cSpinButton* button = GetSpinButton())
        button->ForgetClient();
}

cSpinButton* cSpinEditControl::GetSpinButton() const {
    return static_cast<cSpinButton*>(mButton.Get());
}

void cSpinEditControl::LayoutAfterCreate() {
    LayoutSpinButton();
}

// An edit from x 0 to 100 with top 10 and a 16 by 20 cell becomes 84 wide and 20 high, and the
// button goes to x 83 to 99, over the edit's last pixel.
void cSpinEditControl::LayoutSpinButton() {
    cSpinButton* button = GetSpinButton();
    if (!button)
        return;
    cRect& saved = ButtonFrame();
    cRect edit = GetFrame();
    const LONG width = saved.right - saved.left;
    // A new button's frame starts at the origin: its bottom is the cell height.
    if (saved.bottom > 0)
        edit.bottom = edit.top + saved.bottom;
    edit.right -= width;
    SetFrame(edit);
    const LONG overlap = 1; // one device pixel
    const cRect placed{edit.right - overlap, edit.top, edit.right - overlap + width, edit.bottom};
    saved = placed;
    button->SetFrame(placed);
}

void cSpinEditControl::CaretToEnd() {
    const int length = GetHandle() ? GetWindowTextLength(GetHandle()) : 0;
    Select(length, length);
}

bool cSpinEditControl::ReadyToStep() {
    if (NumberText().IsEmpty())
        return false;
    // A bad value uses up this step: with a range of 1 to 10, 25 becomes 10 and no step follows.
    if (!IsValueValid()) {
        CorrectValue();
        return false;
    }
    return true;
}

WORD cSpinEditControl::ResignFocus() {
    if (!IsValueValid())
        CorrectValue();
    return 1;
}

void cSpinEditControl::SpinEnded() {
    SetFocus();
    CaretToEnd();
    // The steps set the text: they are a commit of their own.
    ReportCommitted();
}

WORD cSpinEditControl::DoChar(const cKeyEvent& event) {
    const char c = event.character;
    if (c == '\t')
        return 1;
    // The cast keeps characters above 127 from going in as negative numbers where char is signed.
    if (c == '\b' || gkr::CharIsInClasses(static_cast<unsigned char>(c), gkr::kCharClassNumber))
        return cEditText::DoChar(event);
    // The edit itself acts on Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z (copy,
    // paste, cut, undo); their characters are no typing to refuse.
    if (c == kCtrlC || c == kCtrlV || c == kCtrlX || c == kCtrlZ)
        return cEditText::DoChar(event);
    MessageBeep(0);
    return 1;
}

void cSpinEditControl::FinishEdit() {
    ResignFocus();
}
