#include "engine/document/doc_retrieve_spec.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

#include "platform/dbeng/dbeng.h"

cDocRetrieveSpec::cDocRetrieveSpec(cDbSession* session) : cDbRetrieveSpec(session) {}

cDocRetrieveSpec::~cDocRetrieveSpec() = default;

WORD cDocRetrieveSpec::CheckValidity() {
    cDbDatabase* database = GetSession() ? GetSession()->GetDatabase() : nullptr;
    if (!database)
        return 0;
    const WORD count = database->GetFieldCount();
    for (WORD i = 0; i < count; ++i) {
        const WORD field = database->GetFieldIdByIndex(i);
        if (!FieldHasValue(field))
            continue;
        WORD position = 0;
        const cString text = GetFieldText(field);
        if (const WORD status = CheckText(field, text.Buffer() ? text.Buffer() : "", &position))
            return status;
        if (position != 0)
            return DBERR_BADVALUE;
    }
    return 0;
}
