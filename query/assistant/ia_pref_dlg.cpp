/*
 * Runs two lists side by side: all stored scripts, and those chosen for the menu. A script's row
 * in the first list is disabled while its name stands in the second, so Add, Remove and Clear must
 * change both lists together or a script could be chosen twice. The buttons are set again after
 * each change, with CheckLimit holding the choice to kMenuScripts. The names reach the caller only
 * through OK, which copies the chosen list out before the base class handles the command; nothing
 * is stored here.
 */
#include "query/assistant/ia_pref_dlg.h"

#include "query/query_ids.h"

#include "controls/lists/owner_draw_list_box.h"
#include "controls/lists/owner_draw_object.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/db_session.h"
#include "entry/access/edit_access_document.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/win/user.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cIAprefDlg, cBaseDialog)

cIAprefDlg::cIAprefDlg(cDatabaseDoc* owner, cDbSession* session)
    : cBaseDialog(owner, 1), mOwner(owner), mSession(session), mApplication(cVantorApp::Current()),
      mPreference(std::make_unique<cScriptPreference>(mApplication, session)) {}

cIAprefDlg::~cIAprefDlg() {
    mPreference.reset();
}

cOwnerDrawStrListBox* cIAprefDlg::AllScripts() const {
    return ObjectCast<cOwnerDrawStrListBox>(GetItem(kScriptPrefAll));
}

cListBox* cIAprefDlg::ChosenScripts() const {
    return ObjectCast<cListBox>(GetItem(kScriptPrefChosen));
}

void cIAprefDlg::EnableControl(WORD id, bool on) {
    if (cVisual* item = GetItem(id))
        item->Enable(on ? 1 : 0);
}

void cIAprefDlg::ShowStatus(const cString& text) {
    if (mApplication)
        mApplication->ShowStatusText(text);
}

// Answers and also speaks: each call with a full list writes the status text again. With nine
// chosen scripts it answers 0, with ten 1. It does not take an old message away; Remove, Clear and
// OK do that. A missing list counts as not full.
WORD cIAprefDlg::CheckLimit() {
    const cListBox* chosen = ChosenScripts();
    if (!chosen || static_cast<std::size_t>(chosen->GetCount()) < kMenuScripts)
        return 0;
    ShowStatus(AppResourceModule().LoadGroupString(kScriptMessageGroup, kTextScriptMenuFull));
    return 1;
}

void cIAprefDlg::UpdateAdd() {
    const cOwnerDrawStrListBox* all = AllScripts();
    const bool current = all && all->GetSelection() >= 0 && all->IsCurrentEnabled();
    // CheckLimit is asked only when the current row could be added, so a greyed row brings up no
    // message about a full menu.
    EnableControl(kScriptPrefAdd, current && CheckLimit() == 0);
}

void cIAprefDlg::FillLists() {
    cOwnerDrawStrListBox* all = AllScripts();
    cListBox* chosen = ChosenScripts();
    if (!all || !chosen)
        return;
    // Both buttons go off before anything is loaded, so they stay off if loading throws and
    // RunModal goes on to open the dialog.
    EnableControl(kScriptPrefAdd, false);
    EnableControl(kScriptPrefRemove, false);
    std::vector<cString> names;
    if (mSession)
        if (std::unique_ptr<cOrderedCollection> listed =
                mSession->ListStoredItems(kItemKindScript, 0))
            for (std::size_t i = 0; i < listed->Count(); ++i)
                if (const cString* name = listed->AtAs<cString>(i))
                    names.push_back(*name);
    if (!names.empty()) {
        std::sort(names.begin(), names.end(),
                  [](const cString& a, const cString& b) { return a.CompareText(b, 0) < 0; });
        all->FillFromStrings(names);
        all->SetSelection(0);
    }
    for (const cString& name : mPreference->Load()) {
        chosen->AddString(name);
        // A stored name is put in the chosen list even when no row of the full list matches it; a
        // negative entry then means there is nothing to repaint.
        const int entry = all->SetEnabledByText(name, 0);
        if (entry >= 0)
            all->InvalidateItem(entry);
    }
    UpdateAdd();
    EnableControl(kScriptPrefClear, chosen->GetCount() > 0);
}

void cIAprefDlg::RunModal() {
    SetTemplate(this, kTemplateScriptPreferences);
    try {
        FillLists();
    } catch (const cException& e) {
        ReportException(e);
    }
    cBaseDialog::RunModal();
}

void cIAprefDlg::Add() {
    cOwnerDrawStrListBox* all = AllScripts();
    cListBox* chosen = ChosenScripts();
    if (!all || !chosen)
        return;
    const int current = all->GetSelection();
    if (current < 0 || !all->IsCurrentEnabled())
        return;
    mLastAdded = all->GetItemText(current);
    const int after = chosen->GetSelection();
    // The new name goes after the selected one and becomes the selection itself, so scripts added
    // in a row keep their order. With A, B, C and B selected, adding X inserts at 2 and gives A,
    // B, X, C; adding Y next gives A, B, X, Y, C.
    const int at =
        after < 0 ? chosen->AddString(mLastAdded) : chosen->InsertString(after + 1, mLastAdded);
    chosen->SetSelection(at);
    // Called for its message alone: this addition may have been the one that filled the list.
    CheckLimit();
    all->SetCurrentEnabled(0);
    // Equal counts are taken to mean that nothing is left to choose, so the focus goes on to OK
    // instead of back to the list.
    if (all->GetCount() != chosen->GetCount())
        all->SetFocus();
    else if (cVisual* ok = GetItem(kScriptPrefOK))
        ok->SetFocus();
    EnableControl(kScriptPrefAdd, false);
    EnableControl(kScriptPrefRemove, true);
    EnableControl(kScriptPrefClear, true);
}

void cIAprefDlg::Remove() {
    cListBox* chosen = ChosenScripts();
    if (!chosen)
        return;
    const int current = chosen->GetSelection();
    if (current >= 0) {
        // The text is taken before the row is deleted, because it is the only link to the script's
        // row in the other list.
        const cString text = chosen->GetItemText(current);
        chosen->DeleteString(current);
        if (cOwnerDrawStrListBox* all = AllScripts()) {
            const int entry = all->SetEnabledByText(text, 1);
            if (entry >= 0)
                all->InvalidateItem(entry);
        }
        UpdateAdd();
        // One script fewer leaves room again, so a message about a full menu no longer holds.
        ShowStatus(cString(""));
        if (chosen->GetCount() == 0)
            if (cVisual* add = GetItem(kScriptPrefAdd))
                add->SetFocus();
    }
    // Remove stays off until a chosen row is selected again or another script is added.
    EnableControl(kScriptPrefRemove, false);
    EnableControl(kScriptPrefClear, chosen->GetCount() > 0);
}

void cIAprefDlg::Clear() {
    if (cListBox* chosen = ChosenScripts())
        chosen->Clear();
    if (cOwnerDrawStrListBox* all = AllScripts()) {
        all->SetAllEnabled(1);
        // Every row may have changed its look, so the whole list is repainted and not single items
        // as in Remove.
        if (HWND h = all->GetHandle())
            InvalidateRect(h, nullptr, TRUE);
    }
    EnableControl(kScriptPrefAdd, true);
    EnableControl(kScriptPrefRemove, false);
    EnableControl(kScriptPrefClear, false);
    ShowStatus(cString(""));
    if (cVisual* add = GetItem(kScriptPrefAdd))
        add->SetFocus();
}

WORD cIAprefDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kScriptPrefAdd:
            Add();
            return 1;
        case kScriptPrefRemove:
            Remove();
            return 1;
        case kScriptPrefClear:
            Clear();
            return 1;
        case kScriptPrefOK:
            // Emptied first, so that a second OK does not append to the names of the first. If
            // copying throws, the handler below returns before the base class sees the command.
            mChosen.clear();
            if (const cListBox* chosen = ChosenScripts())
                for (int i = 0; i < chosen->GetCount(); ++i)
                    mChosen.push_back(chosen->GetItemText(i));
            ShowStatus(cString(""));
            break;
        default:
            break;
        }
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
    return cBaseDialog::DoCommand(command, a, b, c);
}

void cIAprefDlg::ItemSelected(WORD id, WORD code) {
    try {
        if (id == kScriptPrefChosen) {
            const cListBox* chosen = ChosenScripts();
            EnableControl(kScriptPrefRemove, true);
            EnableControl(kScriptPrefClear, chosen && chosen->GetCount() > 0);
        } else if (id == kScriptPrefAll) {
            if (CheckLimit() == 0)
                UpdateAdd();
        } else {
            cBaseDialog::ItemSelected(id, code);
        }
    } catch (const cException& e) {
        ReportException(e);
    }
}

void cIAprefDlg::ItemDoubleClicked(WORD id, WORD code) {
    try {
        if (id == kScriptPrefAll) {
            // Add does not test the limit before it inserts. The button is guarded by being
            // greyed, but a double click does not pass through the button and so must ask here.
            if (CheckLimit() == 0)
                Add();
        } else if (id == kScriptPrefChosen) {
            const cListBox* chosen = ChosenScripts();
            if (chosen && chosen->GetCount() > 0)
                Remove();
        } else {
            cBaseDialog::ItemDoubleClicked(id, code);
        }
    } catch (const cException& e) {
        ReportException(e);
    }
}
