#pragma once
// cDocRetrieveSpec: the database document's current retrieve spec: the criteria of the
// records the document's modes show. It is made when a database is opened or created and lives
// until the database is closed.
//
// Stand-in, to be replaced: the stored-object base it rests on and the
// modes that fill it do not exist yet; it only remembers its session, so
// the document can make, keep and delete it as it will the real one.

#include "platform/ostrel/object.h"

class cDbSession;

class cDocRetrieveSpec : public cObject {
public:
    explicit cDocRetrieveSpec(cDbSession* session);
    ~cDocRetrieveSpec() override;
    // Binds it to the session's database.
    void Init(cDbSession* session) { mSession = session; }
    cDbSession* GetSession() const { return mSession; }

private:
    cDbSession* mSession;
};
