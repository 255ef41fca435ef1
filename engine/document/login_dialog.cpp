/*
 * Collects a user ID, a password and, if wanted, a new password, and keeps the fields in step with
 * the choice of user. The constructor builds the window and sets the starting state, Execute runs
 * it, DoCommand reacts to the buttons and stores the result, and the getters are read afterwards.
 * The texts and checks live in the controls rather than in members, which is why a later Execute
 * shows them again.
 */
#include "engine/document/login_dialog.h"

#include "engine/engine_ids.h"

#include "foundation/core/app_resources.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/button_group.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/visual.h"

cLoginDialog::cLoginDialog(cObject* owner, WORD standardUser) : cBaseDialog(owner, 1) {
    SetTemplate(this, kTemplateLogin);
    const struct {
        WORD id;
        WORD most;
    } limits[] = {{kLoginUserId, kLoginMostUserId},
                  {kLoginPassword, kLoginMostPassword},
                  {kLoginNewPassword, kLoginMostPassword}};
    for (const auto& limit : limits)
        if (auto* edit = ObjectCast<cEditText>(GetItem(limit.id)))
            edit->SetLimit(limit.most);
    // Must come before UpdateFields below, which reads this box to decide whether the new password
    // can be typed.
    UncheckItem(kLoginChangeBox);
    Enable(kLoginNewPassword, false);
    if (!standardUser)
        Enable(kLoginStandardUser, false);
    // The group is preferred so that it knows its current button; without one the button is
    // checked directly.
    if (auto* group = ObjectCast<cButtonGroup>(GetItem(kLoginChoiceGroup)))
        group->SetCurrentById(kLoginNamedUser);
    else
        CheckItem(kLoginNamedUser);
    // Brings the fields in line with the starting choice directly, without relying on a command
    // from the button set above.
    UpdateFields(kLoginNamedUser);
}

// The password edits wipe their texts themselves when their windows go.
cLoginDialog::~cLoginDialog() = default;

void cLoginDialog::Enable(WORD id, bool on) {
    if (cVisual* item = GetItem(id))
        item->Enable(on ? 1 : 0);
}

bool cLoginDialog::IsEnabled(WORD id) const {
    const cVisual* item = GetItem(id);
    return item && item->IsEnabled();
}

void cLoginDialog::UpdateFields(WORD choice) {
    const bool typed = choice == kLoginNamedUser;
    Enable(kLoginUserId, typed);
    Enable(kLoginPassword, typed);
    Enable(kLoginChangeBox, typed);
    // Has to be last, because it reads the enabled state just given to the change box. Choosing
    // the standard user disables the new password even if the box is still checked; going back to
    // the typed user enables it again.
    Enable(kLoginNewPassword, IsEnabled(kLoginChangeBox) && IsItemChecked(kLoginChangeBox));
}

int cLoginDialog::Execute() {
    // Clears the answer of an earlier run, so an old OK cannot be taken for the answer of a run
    // that ends without a command.
    SetResult(0);
    RunModal();
    // A run that ended without OK or Cancel (the window went, nobody could
    // answer it) gives up.
    return GetResult() == kCommandOK ? kCommandOK : kCommandCancel;
}

WORD cLoginDialog::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kLoginChangeBox: {
        const bool checked = IsItemChecked(kLoginChangeBox);
        Enable(kLoginNewPassword, checked);
        if (checked)
            MakeItemCurrent(kLoginNewPassword);
        return 1;
    }
    // The two buttons' command numbers are also the choices UpdateFields expects.
    case kLoginStandardUser:
    case kLoginNamedUser:
        UpdateFields(command);
        return 1;
    case kCommandOK:
    case kCommandCancel: {
        // The field being edited is left first, as a click on OK would.
        cVisual* ok = GetItem(kCommandOK);
        // The focus moves only when OK can take it and does not have it already.
        if (ok && ok->IsEnabled() && !ok->HasFocus())
            ok->SetFocus();
        SetResult(command);
        EndDialog(command);
        return 1;
    }
    default:
        return cBaseDialog::DoCommand(command, a, b, c);
    }
}

void cLoginDialog::GetUserName(cString& text) const {
    if (IsItemChecked(kLoginStandardUser))
        text = AppResourceModule().LoadGroupString(kGroupSessionQuestions, kTextStandardUser);
    else
        GetItemText(kLoginUserId, text);
}

// The password field may still hold text while the standard user is chosen, so the result is
// emptied instead of read from it.
void cLoginDialog::GetPassword(cString& text) const {
    if (IsItemChecked(kLoginStandardUser))
        text = cString();
    else
        GetItemText(kLoginPassword, text);
}

// The check alone is not enough: the box keeps it while disabled for the standard user.
WORD cLoginDialog::WantsNewPassword() const {
    return IsEnabled(kLoginChangeBox) && IsItemChecked(kLoginChangeBox) ? 1 : 0;
}

WORD cLoginDialog::GetNewPassword(cString& text) const {
    if (!WantsNewPassword())
        return 0;
    GetItemText(kLoginNewPassword, text);
    return 1;
}

void cLoginDialog::SetUserName(const cString& text) {
    SetItemText(kLoginUserId, text);
}

void cLoginDialog::SetPassword(const cString& text) {
    SetItemText(kLoginPassword, text);
}
