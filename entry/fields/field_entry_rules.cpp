/*
 * Collects a field's value list and its entry template through two separate database lookups; a
 * lookup that gives null leaves its part of the result empty.
 */
#include "entry/fields/field_entry_rules.h"

#include "engine/session/db_database.h"
#include "engine/session/db_handle.h"

#include "platform/ostrel/ordered_collection.h"

cFieldEntryRules ReadFieldEntryRules(cDbDatabase& database, WORD fieldId) {
    cFieldEntryRules rules;
    // An entry for which AtAs gives null is skipped.
    if (const std::unique_ptr<cOrderedCollection> list = database.GetFieldValueList(fieldId))
        for (std::size_t i = 0; i < list->Count(); ++i)
            if (const auto* value = list->AtAs<cString>(i))
                rules.values.push_back(*value);
    if (const std::unique_ptr<cDbHandle> patterns = database.GetFieldSpec40(nullptr))
        patterns->GetFieldTextInto(fieldId, rules.pattern);
    return rules;
}
