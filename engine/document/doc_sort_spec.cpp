/*
 * Tests each sorted field's attribute in the session's database; a nonzero attribute fails the
 * field with 1, and FirstFailingField turns that into the answer.
 */
#include "engine/document/doc_sort_spec.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

cDocSortSpec::cDocSortSpec(cDbSession* session) : cDbSortSpec(session) {}

cDocSortSpec::~cDocSortSpec() = default;

WORD cDocSortSpec::CheckValidity() {
    cDbDatabase* database = GetSession() ? GetSession()->GetDatabase() : nullptr;
    return FirstFailingField(
        [database](WORD field) -> WORD { return database->GetAttr1116(field) != 0 ? 1 : 0; });
}
