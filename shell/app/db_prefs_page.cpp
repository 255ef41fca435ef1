/*
 * Holds copies of the default user ID, the password and the number of the user's first form. The
 * two texts move between members and edits when the page is shown and hidden, while the form
 * number follows each selection in the list. StorePrefs writes the members, so newly typed text
 * counts only once HidePage has run. A null mSettings switches off everything that concerns forms.
 */
#include "shell/app/db_prefs_page.h"

#include "foundation/core/preferences.h"
#include "shell/docs/user_form_settings.h"
#include "shell/shell_ids.h"

#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/list_box.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cDbPrefsPage, cPrefsPage)

cDbPrefsPage::cDbPrefsPage(cPrefsDlg* owner, cPreferences* preferences, cUserFormSettings* settings,
                           WORD templateId)
    : cPrefsPage(owner, templateId), mSettings(settings) {
    preferences->GetDefaultUserID(mDefaultUserID);
    preferences->GetDefaultPassword(mDefaultPassword);
    // The form is looked up by user ID, so mDefaultUserID must be filled first.
    if (mSettings)
        mFormNumber = mSettings->FetchStartForm(mDefaultUserID);
}

cDbPrefsPage::~cDbPrefsPage() {
    mDefaultPassword.Wipe();
}

void cDbPrefsPage::ShowPage() {
    CreatePane();
    auto& user = Item<cEditText>(kIdUserIdEdit);
    auto& password = Item<cEditText>(kIdPasswordEdit);
    user.SetLimit(kUserIdLength);
    password.SetLimit(kPasswordLength);
    user.SetText(mDefaultUserID);
    password.SetText(mDefaultPassword);
    EnableFormList(mSettings ? 1 : 0);
}

void cDbPrefsPage::HidePage() {
    if (!GetPane())
        return;
    mDefaultUserID = Item<cEditText>(kIdUserIdEdit).GetText();
    auto& password = Item<cEditText>(kIdPasswordEdit);
    cString typed = password.GetText();
    // The old password is overwritten before the assignment, which might otherwise release its
    // buffer with the characters still in it. The local copy is wiped for the same reason.
    mDefaultPassword.Wipe();
    mDefaultPassword = typed;
    typed.Wipe();
    // The edit goes with the pane; it keeps no copy until then.
    password.SetText(cString());
    DestroyPane();
}

void cDbPrefsPage::EnableFormList(WORD flag) {
    auto& list = Item<cListBox>(kIdFormList);
    if (flag) {
        list.Enable(1);
        FillFormList();
        return;
    }
    list.Clear();
    list.Enable(0);
}

void cDbPrefsPage::FillFormList() {
    auto& list = Item<cListBox>(kIdFormList);
    list.Clear();
    const std::vector<cString> names = mSettings->ListFormNames();
    for (const cString& name : names)
        list.AddString(name);
    // With form number 0 the first name is selected, but this method leaves mFormNumber at 0.
    int index = 0;
    cString chosen;
    if (mFormNumber != 0) {
        // A form that is gone, or that the user may not see, is not listed:
        // nothing is selected then.
        index = -1;
        if (mSettings->FindFormName(mFormNumber, chosen) == 0) {
            const auto at = std::find_if(names.begin(), names.end(), [&](const cString& name) {
                return name.View() == chosen.View();
            });
            // The position in `names` serves as the list row, which holds only while the list
            // keeps the order in which the names were added.
            if (at != names.end())
                index = static_cast<int>(at - names.begin());
        }
    }
    list.SetSelection(index);
}

void cDbPrefsPage::ItemSelected(WORD id, WORD code) {
    if (id == kIdFormList)
        OnListSelect();
    else
        cPrefsPage::ItemSelected(id, code);
}

void cDbPrefsPage::OnListSelect() {
    if (!mSettings || !GetPane())
        return;
    auto& list = Item<cListBox>(kIdFormList);
    const int selection = list.GetSelection();
    // Without a selection the earlier form number stays.
    if (selection < 0)
        return;
    mFormNumber = mSettings->FindFormByName(list.GetItemText(selection));
}

void cDbPrefsPage::StorePrefs(cPreferences& preferences) {
    preferences.SetDefaultUserID(mDefaultUserID);
    preferences.SetDefaultPassword(mDefaultPassword);
    if (mSettings)
        mSettings->StoreStartForm(mDefaultUserID, mFormNumber);
}

void cDbPrefsPage::PutBackStored() {
    if (mSettings)
        mSettings->PutBackStartForm();
}
