/*
 * Offers a list of strings under a prompt and keeps the one picked. Execute fills the controls and
 * sets the starting result, then blocks in the modal loop. DoCommand runs inside that loop and on
 * OK sets the result and the choice, which the caller fetches after Execute returns.
 */
#include "entry/fields/value_list_dlg.h"

#include "entry/entry_ids.h"

#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/visual.h"

using namespace entry;

cValueListDlg::cValueListDlg(cObject* caller, const cString& caption,
                             const cOrderedCollection* values)
    : cBaseDialog(caller, 1), mValues(values), mCaption(cString::cStringCopy(caption)) {
    SetTemplate(this, kTemplateValueList);
}

cValueListDlg::~cValueListDlg() = default;

int cValueListDlg::Execute() {
    if (auto* list = ObjectCast<cListBox>(GetItem(kValueListBox)); list && mValues)
        for (std::size_t i = 0; i < mValues->Count(); ++i)
            if (const auto* value = mValues->AtAs<cString>(i))
                list->AddString(*value);
    cString prompt;
    GetItemText(kValueListPrompt, prompt);
    // Works on the text the template gave the prompt, so the caption "Colour" yields "Values for
    // Colour:".
    prompt.Substitute(mCaption, 1);
    if (cVisual* item = GetItem(kValueListPrompt))
        item->SetText(prompt);
    // A run that ends without a command is a cancel.
    SetResult(kCommandCancel);
    RunModal();
    return GetResult();
}

WORD cValueListDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command != kCommandOK)
        return cBaseDialog::DoCommand(command, a, b, c);
    if (mValues && mValues->Count() == 1) {
        SetResult(kCommandCancel);
    } else {
        SetResult(kCommandOK);
        auto* list = ObjectCast<cListBox>(GetItem(kValueListBox));
        // A missing list box counts as no selection: the result stays OK and mChosen stays null.
        const int selected = list ? list->GetSelection() : -1;
        if (selected >= 0)
            mChosen = std::make_unique<cString>(list->GetItemText(selected));
    }
    EndDialog(command);
    return 1;
}
