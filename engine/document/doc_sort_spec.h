#pragma once
// cDocSortSpec: the database document's current sort spec: the order in which the
// document's modes show the records. It is made when a database is opened or created and lives
// until the database is closed.
//
// Stand-in, to be replaced: the stored-object base it rests on and the
// modes that fill it do not exist yet; it only remembers its session, so
// the document can make, keep and delete it as it will the real one.

#include "platform/ostrel/object.h"

class cDbSession;

class cDocSortSpec : public cObject {
public:
    explicit cDocSortSpec(cDbSession* session);
    ~cDocSortSpec() override;
    // Binds it to the session's database.
    void Init(cDbSession* session) { mSession = session; }
    cDbSession* GetSession() const { return mSession; }

private:
    cDbSession* mSession;
};
