#pragma once
// cUserFormSettings: what the preferences' database page needs of the open
// database: the names of the forms the logged-in user may see, and the
// first form kept for a user in that user's per-user settings record. The
// engine's part makes one for a database document (cDatabaseServices::
// OpenUserFormSettings). Failures of the engine are thrown as the engine's
// exceptions (cException).

#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

#include <vector>

class cUserFormSettings {
public:
    virtual ~cUserFormSettings();

    // The names of the stored forms the current user may see, in the
    // database's order.
    virtual std::vector<cString> ListFormNames() = 0;
    // The name of form `number` into `name`: 0 when there is one, else the
    // lookup's status.
    virtual WORD FindFormName(WORD number, cString& name) = 0;
    // The number of the form of that name, 0 when there is none.
    virtual WORD FindFormByName(const cString& name) = 0;

    // The first form of `user`'s settings record; 0 when the record names
    // none or there is no record (a name that cannot be a record's key has
    // none).
    virtual WORD FetchStartForm(const cString& user) = 0;
    // Keeps `form` as the first form in `user`'s settings record (made when
    // there is none) and writes the settings back to the database; only
    // that user's record changes.
    virtual void StoreStartForm(const cString& user, WORD form) = 0;
    // Writes the settings back to the database as they were before the last
    // StoreStartForm (nothing when none was stored since the object was made
    // or last put back).
    virtual void PutBackStartForm() = 0;
};
