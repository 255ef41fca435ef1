/*
 * Shows an option as one of a set of buttons, the value being the index into kOptionButtons, and
 * reads it back.
 */
#include "structure/settings/engine_option_dialog.h"

#include "structure/structure_ids.h"

#include <iterator>

cEngineOptionDialog::cEngineOptionDialog(cObject* owner, cStructureFieldList& fields)
    : cStructureDialog(owner, &fields, kTemplateEngineOption) {}

WORD cEngineOptionDialog::Edit(WORD& option) {
    if (option < std::size(kOptionButtons))
        CheckItem(kOptionButtons[option]);
    if (Execute() != kCommandOK)
        return 0;
    // With no button checked nothing is assigned, yet the answer is still 1.
    for (WORD value = 0; value < std::size(kOptionButtons); ++value)
        if (IsItemChecked(kOptionButtons[value]))
            option = value;
    return 1;
}
