#pragma once
// cDesignReportMgrDoc: the design/report manager (mode 3), for now only its
// menus: the report group, without the command that needs an open layout.

#include "engine/document/mode_document.h"

class cDesignReportMgrDoc : public cModeDocument {
public:
    cDesignReportMgrDoc(cDatabaseDocBase* owner, cDbAppSession* session)
        : cModeDocument(owner, session, 3, {0x4200}, {0x3209}) {}
};
