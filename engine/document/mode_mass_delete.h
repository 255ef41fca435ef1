#pragma once
// cMassDeleteDocMgr: mass delete (mode 6), for now only its menus: the
// editing groups and the delete group.

#include "engine/document/mode_document.h"

class cMassDeleteDocMgr : public cModeDocument {
public:
    cMassDeleteDocMgr(cDatabaseDocBase* owner, cDbAppSession* session)
        : cModeDocument(owner, session, 6, {0x2100, 0x5000, 0x5100, 0x4400}, {0x2111}) {}
};
