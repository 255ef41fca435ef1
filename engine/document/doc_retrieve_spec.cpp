/*
 * Validates a retrieve spec by running the text of its fields through CheckText, with
 * FirstFailingField choosing the result.
 */
#include "engine/document/doc_retrieve_spec.h"

#include "platform/dbeng/dbeng.h"

cDocRetrieveSpec::cDocRetrieveSpec(cDbSession* session) : cDbRetrieveSpec(session) {}

cDocRetrieveSpec::~cDocRetrieveSpec() = default;

WORD cDocRetrieveSpec::CheckValidity() {
    return FirstFailingField([this](WORD field) -> WORD {
        WORD position = 0;
        const cString text = GetFieldText(field);
        if (const WORD status = CheckText(field, text.Buffer() ? text.Buffer() : "", &position))
            return status;
        // A nonzero position counts as a failure even when CheckText returned status 0.
        return position != 0 ? DBERR_BADVALUE : 0;
    });
}
