/*
 * Lets an administrator change the restriction mask, its protection bit and its password. Run
 * reads the mask and the kept password from the session, has ProvePassword check the user where
 * needed, then fills the controls and executes the dialog. Validate checks the input, has
 * MaskFromBoxes turn the boxes back into a mask and sends both to the session. The mask and the
 * two flags that Run stores are the state Validate compares against, so Run must come first.
 */
#include "structure/settings/restrictions_dialog.h"

#include "structure/settings/password_prompt.h"
#include "structure/settings/settings_controls.h"
#include "structure/structure_ids.h"

#include "engine/document/app_session.h"
#include "engine/session/engine_error.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/win/user.h"

namespace {

// Bits 0 to 30 have boxes 100 to 130, where the template has them.
constexpr WORD kBoxedBits = 31;

// Wipes the two password texts on every way out of OK.
struct WipedPasswords {
    // Validate returns from several places; the destructor covers them all, so no branch has to
    // wipe by hand.
    cString typed;
    cString again;
    ~WipedPasswords() {
        typed.Wipe();
        again.Wipe();
    }
};

} // namespace

cRestrictionsDialog::cRestrictionsDialog(cObject* owner, cDbAppSession& session)
    : cStructureDialog(owner, &session) {}

int cRestrictionsDialog::Warn(long group, long index, UINT buttons) {
    cWarningMessage box(this, AppResourceModule().LoadGroupString(group, index),
                        AppResourceModule().LoadString(kStringCaption), static_cast<WORD>(buttons));
    return box.Execute();
}

// Each pass ends in one of three ways: the prompt is cancelled, the session accepts the text with
// status 0, or a message is shown and a fresh prompt follows.
bool cRestrictionsDialog::ProvePassword() {
    cDbAppSession& session = *GetSession();
    for (;;) {
        cPasswordPrompt prompt(GetRequester(), &session);
        cString typed;
        if (!prompt.Ask(typed))
            return false;
        const WORD status = session.CheckRestriction(typed);
        // Wiped before the status is looked at, so neither the return nor another pass leaves the
        // typed text behind.
        typed.Wipe();
        if (status == 0)
            return true;
        // Not checked: tried too soon after wrong ones.
        if (status == DBERR_LOGINWAIT) {
            session.ShowLoginWait();
            continue;
        }
        cWarningMessage box(GetRequester(),
                            AppResourceModule().LoadGroupString(kGroupSecurity, kTextWrongPassword),
                            AppResourceModule().LoadString(kStringCaption), MB_OK);
        box.Execute();
    }
}

WORD cRestrictionsDialog::Run() {
    cDbAppSession& session = *GetSession();
    cString kept;
    session.Op1113(kept, &mMask);
    mProtected = (mMask & DB_RESTRICTIONPROTECTED) != 0;
    mPasswordKept = !kept.View().empty();
    // Either sign is enough to ask: the protection bit, or a kept password without it. This runs
    // before the template is set, so a cancelled prompt ends Run with no dialog prepared.
    if ((mProtected || mPasswordKept) && !ProvePassword())
        return 0;

    SetTemplate(this, kTemplateRestrictions);
    for (WORD id : {kSettingsEdit, kSettingsSecondEdit}) {
        if (auto* edit = ObjectCast<cEditText>(GetItem(id)))
            edit->SetLimit(kMostPasswordChars);
        SetItemText(id, cString());
    }
    // The sense is inverted: a mask of 0x5 leaves boxes 100 and 102 unchecked and checks the
    // others that exist.
    for (WORD bit = 0; bit < kBoxedBits; ++bit)
        if (GetItem(static_cast<WORD>(kRestrictionBoxBase + bit)))
            SetItemCheck(static_cast<WORD>(kRestrictionBoxBase + bit), (mMask >> bit) & 1u ? 0 : 1);
    SetItemCheck(kProtectionBox, mProtected ? 1 : 0);
    return Execute() == kCommandOK ? 1 : 0;
}

DWORD cRestrictionsDialog::MaskFromBoxes(DWORD mask) const {
    for (WORD bit = 0; bit < kBoxedBits; ++bit) {
        const WORD box = static_cast<WORD>(kRestrictionBoxBase + bit);
        // A bit without a control must be skipped, or it would be read as unchecked and set. With
        // a mask of 0x5, checking box 100 clears bit 0 and gives 0x4.
        if (!GetItem(box))
            continue;
        if (IsItemChecked(box))
            mask &= ~(DWORD{1} << bit);
        else
            mask |= DWORD{1} << bit;
    }
    if (IsItemChecked(kProtectionBox))
        mask |= DB_RESTRICTIONPROTECTED;
    else
        mask &= ~DB_RESTRICTIONPROTECTED;
    return mask;
}

WORD cRestrictionsDialog::Validate() {
    WipedPasswords passwords;
    passwords.typed = TrimmedSecret(*this, kSettingsEdit);
    passwords.again = TrimmedSecret(*this, kSettingsSecondEdit);
    // Two empty edits compare equal and pass, which is how the kept password is left alone.
    if (passwords.typed.View() != passwords.again.View()) {
        Warn(kGroupStructure, kTextPasswordsDiffer, MB_OK);
        MakeItemCurrent(kSettingsEdit);
        return 0;
    }
    const bool protect = IsItemChecked(kProtectionBox);
    if (protect && !mPasswordKept && passwords.typed.View().empty()) {
        Warn(kGroupStructure, kTextPasswordNeeded, MB_OK);
        MakeItemCurrent(kSettingsEdit);
        return 0;
    }
    // Asked only when protection goes from off to on, judged by the state Run read; saving an
    // already protected database skips it.
    if (protect && !mProtected && Warn(kGroupStructure, kTextProtect, MB_YESNO) != IDYES)
        return 0;
    cDbAppSession& session = *GetSession();
    const DWORD mask = MaskFromBoxes(mMask);
    // Any status but 0 is a refusal: it is reported, and returning 0 leaves the boxes and typed
    // texts in place for another try.
    if (const WORD status = session.Op1114(passwords.typed, &mask)) {
        ReportException(cEngineError(session.GetSessionNumber(), status));
        return 0;
    }
    // The texts go with the window; they are emptied now so that nothing
    // of them stays while the dialog closes.
    SetItemText(kSettingsEdit, cString());
    SetItemText(kSettingsSecondEdit, cString());
    return 1;
}
