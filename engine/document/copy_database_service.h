#pragma once
// cCopyDatabaseService: Copy Database, as the mass operations register it
// (the registry's service of this type); the database document runs it on
// its open database.

#include "platform/win/wintypes.h"

class cDatabaseDoc;
class cDbAppSession;

class cCopyDatabaseService {
public:
    virtual ~cCopyDatabaseService() = default;
    // The copy of the database `session` has open, as the user chooses it;
    // what went wrong is said. Answers 0 or the status reported.
    virtual WORD RunCopyDatabase(cDatabaseDoc& database, cDbAppSession& session) = 0;
};

// The phases of a design copy as the session hears them (the engine's
// design-copy phase callback): 0 at the start, each phase's code, then
// DB_COPYDESIGNEND. The copy that is running installs one in its session.
class cCopyDesignPhases {
public:
    virtual void OnPhase(WORD phase) = 0;
    // Whether the user asked to stop the copy (the engine asks between
    // phases).
    virtual bool Cancelled() const = 0;

protected:
    ~cCopyDesignPhases() = default;
};
