#pragma once
// cMassDeleteDocMgr: mass delete (mode 6). The mode shows its search
// document, cMassDeleteSpecDoc, all the time: the user types the retrieve
// spec of the records to delete into the form and runs the deletion from
// there. A query-assistant answer that deletes records (7) gives its
// criteria to the search document, and the deletion runs at once.

#include "query/retrieve_mgr.h"

#include "engine/document/mode_document.h"

class cMassDeleteSpecDoc;

class cMassDeleteDocMgr : public cModeDocument, public cRetrieveMgr {
public:
    cMassDeleteDocMgr(cDatabaseDocBase* owner, cDbAppSession* session);
    ~cMassDeleteDocMgr() override;

    // Makes the search document, which takes the database to this session
    // alone: 1 when the mode may open.
    WORD Setup() override;
    cVantorDoc* GetViewDocument() override;
    void DestroyViews() override;
    // The search document's close (a changed stored retrieve spec offered
    // for saving first).
    WORD Close(WORD a, WORD ask) override;
    // Criteria to delete by (answer 7): 0 when taken.
    WORD TakeAnswer(const cAssistantAnswer& answer) override;
    // The deletion of the criteria taken.
    void StartOperation() override;

    cDbRetrieveSpec* GetRetrieveSpec() override;
    void SetRetrieveSpec(cDbRetrieveSpec& spec) override;
    // Mass delete runs no sort: 3.
    WORD RunSortDialog() override { return 3; }
    cMassDeleteSpecDoc* GetDeleteDocument() const;

protected:
    void ShowCurrentPhase() override;
};
