#include "engine/document/doc_sort_spec.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

cDocSortSpec::cDocSortSpec(cDbSession* session) : cDbSortSpec(session) {}

cDocSortSpec::~cDocSortSpec() = default;

WORD cDocSortSpec::CheckValidity() {
    cDbDatabase* database = GetSession() ? GetSession()->GetDatabase() : nullptr;
    if (!database)
        return 0;
    const WORD count = database->GetFieldCount();
    for (WORD i = 0; i < count; ++i) {
        const WORD field = database->GetFieldIdByIndex(i);
        if (FieldHasValue(field) && database->GetAttr1116(field) != 0)
            return 1;
    }
    return 0;
}
