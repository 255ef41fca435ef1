#pragma once
// cDatabaseStructureDoc: the structure editor as mode 4, for now only its
// menus: the structure groups and the editing groups. It keeps whether it
// was made for a new database.

#include "engine/document/mode_document.h"

class cDatabaseStructureDoc : public cModeDocument {
public:
    cDatabaseStructureDoc(cDatabaseDocBase* owner, cDbAppSession* session, WORD newDatabase)
        : cModeDocument(owner, session, 4, {0x2700, 0x3100, 0x2100, 0x5000, 0x5100}, {0x2111}),
          mNewDatabase(newDatabase) {}

    WORD IsNewDatabase() const { return mNewDatabase; }

private:
    WORD mNewDatabase;
};
