#pragma once
// What a field's editor is made from, as the database gives it: the values
// its value list offers and the template its entry follows. The form view
// and the table view make their editors from the same rules.

#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <vector>

class cDbDatabase;

struct cFieldEntryRules {
    // The values offered, in order (none: the field has no value list).
    std::vector<cString> values;
    // The template (input mask); empty for none.
    cString pattern;
};

// The rules of field `fieldId`; an engine failure is thrown.
cFieldEntryRules ReadFieldEntryRules(cDbDatabase& database, WORD fieldId);
