#pragma once
// cAddEditStandIn: the engine's stand-in for add/edit mode (mode 1), only its menus: the
// editing groups and the record commands. It keeps the view kind it was
// made with; no record is ever being added, and it holds no record set.

#include "engine/document/add_edit_mode.h"
#include "engine/document/mode_document.h"

class cAddEditStandIn : public cModeDocument, public cAddEditMode {
public:
    cAddEditStandIn(cDatabaseDocBase* owner, cDbAppSession* session, WORD viewKind)
        : cModeDocument(owner, session, 1, {0x2100, 0x5000, 0x5100, 0x2900}, {0x2111}),
          mViewKind(viewKind) {}

    WORD GetPresentViewKind() const override { return mViewKind; }
    WORD GetAddingRecord() const override { return 0; }
    // It shows no records.
    std::unique_ptr<cDbRecordSet> ReleaseRecords() override { return nullptr; }
    void ReloadRecordsFrom(std::unique_ptr<cDbRecordSet>) override {}

private:
    WORD mViewKind;
};
