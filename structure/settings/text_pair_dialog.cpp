/*
 * Edits two texts in one modal dialog, with the caller's strings as both input and output; Edit
 * limits and fills the controls, runs the dialog and reads them back.
 */
#include "structure/settings/text_pair_dialog.h"

#include "structure/structure_ids.h"

#include "platform/ostrel/visual/edit_text.h"

#include <utility>

cTextPairDialog::cTextPairDialog(cObject* owner, cStructureFieldList& fields)
    : cStructureDialog(owner, &fields, kTemplateTextPair) {}

WORD cTextPairDialog::Edit(cString& first, cString& second) {
    const std::pair<WORD, WORD> edits[] = {{kSettingsEdit, kMostFirstTextChars},
                                           {kSettingsSecondEdit, kMostSecondTextChars}};
    for (auto [id, most] : edits)
        if (auto* edit = ObjectCast<cEditText>(GetItem(id)))
            edit->SetLimit(most);
    SetItemText(kSettingsEdit, first);
    SetItemText(kSettingsSecondEdit, second);
    if (Execute() != kCommandOK)
        return 0;
    // Read only after OK, so Cancel leaves the caller's strings untouched. Trimming follows the
    // read, so blanks count towards the length limits while typing.
    GetItemText(kSettingsEdit, first);
    GetItemText(kSettingsSecondEdit, second);
    TrimText(first);
    TrimText(second);
    return 1;
}
