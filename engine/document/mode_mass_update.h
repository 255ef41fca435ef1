#pragma once
// cMassUpdateDocMgr: mass update (mode 5), for now only its menus: the
// editing groups and the update group.

#include "engine/document/mode_document.h"

class cMassUpdateDocMgr : public cModeDocument {
public:
    cMassUpdateDocMgr(cDatabaseDocBase* owner, cDbAppSession* session)
        : cModeDocument(owner, session, 5, {0x2100, 0x5000, 0x5100, 0x3400}, {0x2111}) {}
};
