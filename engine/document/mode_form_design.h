#pragma once
// cFormDesignStandIn: input-form design (mode 2) until the designer
// registers its own, only its menus: the form, arrange and format groups
// and the editing groups.

#include "engine/document/mode_document.h"

// The right form design needs: 5, or 15 while the database's restriction
// protects its forms (bit 31 of the mask).
WORD FormDesignRight(cDbAppSession& session);

class cFormDesignStandIn : public cModeDocument {
public:
    cFormDesignStandIn(cDatabaseDocBase* owner, cDbAppSession* session)
        : cModeDocument(
              owner, session, 2,
              {0x2200, 0x2100, 0x5000, 0x5100, 0x2400, 0x5200, 0x5250, 0x5300, 0x2C00, 0x5900},
              {}) {}
};
