#pragma once
// cAddEditDocMgr: add/edit mode (mode 1), for now only its menus: the
// editing groups and the record commands. It keeps the view kind it was
// made with; no record is ever being added, and it holds no record set.

#include "engine/document/mode_document.h"

class cAddEditDocMgr : public cModeDocument {
public:
    cAddEditDocMgr(cDatabaseDocBase* owner, cDbAppSession* session, WORD viewKind)
        : cModeDocument(owner, session, 1, {0x2100, 0x5000, 0x5100, 0x2900}, {0x2111}),
          mViewKind(viewKind) {}

    // The view kind shown now (1 or 0).
    WORD GetPresentViewKind() const { return mViewKind; }
    // Nonzero while a new record is being entered.
    WORD GetAddingRecord() const { return 0; }

private:
    WORD mViewKind;
};
