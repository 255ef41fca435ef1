#pragma once
// cDocSortSpec: the database document's current sort order: the order
// in which the document's modes show the records, a stored sort order of the
// document's session that a sort task writes and reads like any other. It is
// made when a database is opened or created and lives until the database is
// closed.

#include "engine/session/db_stored_object.h"

class cDocSortSpec : public cDbSortSpec {
public:
    explicit cDocSortSpec(cDbSession* session);
    ~cDocSortSpec() override;

    // Whether the order still holds for the session's user: 0 when no field
    // it sorts on is hidden from the user, else 1. Without a database, 0.
    WORD CheckValidity();
};
