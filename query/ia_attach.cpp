/*
 * Lets the user pick one stored script by name. The constructor does all the set-up: it fetches
 * and sorts the names, sets the template, then fills the list and shows the name it was given.
 * From then on each selection in the list rewrites both the chosen name and the text that shows
 * it, while the two buttons are turned into the base dialog's confirm and cancel commands.
 */
#include "query/ia_attach.h"

#include "query/query_ids.h"

#include "engine/engine_ids.h"
#include "engine/session/db_session.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/visual/list_box.h"

OSTREL_DEFINE_CLASS(cIAAttach, cBaseDialog)

cIAAttach::cIAAttach(cObject* owner, cDbSession* session, const cString& scriptName)
    : cBaseDialog(owner, 1), mScriptName(scriptName) {
    if (session) {
        mNames = session->ListStoredItems(kItemKindScript, 0);
        if (mNames)
            mNames->Sort();
    }
    SetTemplate(this, kTemplateAttachScript);
    mList = ObjectCast<cListBox>(GetItem(kAttachScriptList));
    // ItemSelected uses mList without a check, so a template without the list has to fail here.
    if (!mList)
        throw cException("the template lacks the list of scripts");
    if (cVisual* ok = GetItem(kAttachScriptOK))
        ok->Enable(1);
    if (mNames)
        for (std::size_t i = 0; i < mNames->Count(); ++i)
            if (const cString* name = mNames->AtAs<cString>(i))
                mList->AddString(*name);
    if (!mScriptName.IsEmpty())
        SetItemText(kAttachScriptName, mScriptName);
}

cIAAttach::~cIAAttach() = default;

WORD cIAAttach::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kAttachScriptOK)
        return cBaseDialog::DoCommand(kCommandOK, a, b, c);
    if (command == kAttachScriptCancel)
        return cBaseDialog::DoCommand(kCommandCancel, a, b, c);
    return cBaseDialog::DoCommand(command, a, b, c);
}

void cIAAttach::ItemSelected(WORD id, WORD code) {
    if (id != kAttachScriptList) {
        cBaseDialog::ItemSelected(id, code);
        return;
    }
    // Without a selection the line is negative, and the name is emptied rather than left at the
    // previous entry's.
    const int line = mList->GetSelection();
    mScriptName = line >= 0 ? mList->GetItemText(line) : cString();
    SetItemText(kAttachScriptName, mScriptName);
    mList->SetFocus();
}
