#pragma once
// cDocRetrieveSpec: the database document's current search: the criteria
// of the records the document's modes show, a stored search of the
// document's session that a retrieve task writes and reads like any
// other. It is made when a database is opened or created and lives until the
// database is closed.

#include "engine/session/db_stored_object.h"

class cDocRetrieveSpec : public cDbRetrieveSpec {
public:
    explicit cDocRetrieveSpec(cDbSession* session);
    ~cDocRetrieveSpec() override;

    // Whether the search still holds for the session's user: 0 when every
    // field it has criteria for exists and the engine takes the criteria
    // (a field the user may no longer search fails), else the engine's
    // status for the first that does not. Without a database, 0.
    WORD CheckValidity();
};
