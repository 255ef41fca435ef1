/*
 * Turns texts, given directly or loaded by resource number, into Windows message boxes. The
 * constructors settle both texts; each Execute then hands its own icon to Show. Show makes the
 * blocking MessageBox call and returns its answer.
 */
#include "foundation/core/message_dialog.h"

#include "foundation/core/app_resources.h"

#include "platform/ostrel/resource_module.h"
#include "platform/win/windows.h"

namespace {

cString LoadText(long index, long group) {
    const cResourceModule& resources = AppResourceModule();
    if (group == -1)
        return resources.LoadString(static_cast<UINT>(index));
    // The order turns round here: the group goes first, then the index.
    return resources.LoadGroupString(group, index);
}

} // namespace

cMessageDialog::cMessageDialog(cObject* owner, const cString& text, const cString& caption,
                               WORD style)
    : cBaseDialog(owner, 1), mText(cString::cStringCopy(text)),
      mCaption(cString::cStringCopy(caption)), mStyle(style) {}

cMessageDialog::cMessageDialog(cObject* owner, long textIndex, long textGroup, long captionIndex,
                               long captionGroup, WORD style)
    : cBaseDialog(owner, 1), mText(LoadText(textIndex, textGroup)),
      mCaption(LoadText(captionIndex, captionGroup)), mStyle(style) {}

cMessageDialog::~cMessageDialog() = default;

WORD cMessageDialog::DoCommand(WORD, WORD, WORD, WORD) {
    return 1;
}

void cMessageDialog::SetTemplate(cObject*, WORD) {}

int cMessageDialog::Show(WORD icon) const {
    // The box has no owner window. The icon is joined in only for this call, so mStyle stays
    // without one.
    return MessageBox(nullptr, mText.Buffer(), mCaption.Buffer(), mStyle | icon);
}

int cQuestionMessage::Execute() {
    // A MessageBox that fails gives 0, which is kept like a button code.
    SetResult(static_cast<WORD>(Show(MB_ICONQUESTION)));
    return GetResult();
}

int cInfoMessage::Execute() {
    return Show(MB_ICONINFORMATION);
}

int cWarningMessage::Execute() {
    return Show(MB_ICONEXCLAMATION);
}

int cPromptMessage::Execute() {
    return Show(MB_ICONQUESTION);
}

int cStopMessage::Execute() {
    return Show(MB_ICONSTOP);
}
