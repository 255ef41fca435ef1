/*
 * Asks for a password through a modal dialog: the constructor prepares the template and the edit's
 * length limit, and each Ask clears the edit, runs the dialog and trims what was typed.
 */
#include "structure/settings/password_prompt.h"

#include "structure/settings/settings_controls.h"
#include "structure/structure_ids.h"

#include "platform/ostrel/visual/edit_text.h"

cPasswordPrompt::cPasswordPrompt(cObject* owner, cDbAppSession* session)
    : cStructureDialog(owner, session) {
    SetTemplate(this, kTemplatePasswordPrompt);
    if (auto* edit = ObjectCast<cEditText>(GetItem(kSettingsEdit)))
        edit->SetLimit(kMostPasswordChars);
}

WORD cPasswordPrompt::Ask(cString& password) {
    // Wiped before the assignment, while the caller's old text is still in reach, so Cancel
    // returns an empty string.
    password.Wipe();
    password = cString();
    SetItemText(kSettingsEdit, cString());
    if (Execute() != kCommandOK)
        return 0;
    password = TrimmedSecret(*this, kSettingsEdit);
    return 1;
}
