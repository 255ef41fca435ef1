#pragma once
// cAddEditRetrieveMgr: add/edit mode run through its search. The mode
// shows the records the search in force chooses (every record until a
// search is run); 0x4301 shows the search form over the current form, Run
// gives the mode exactly the records the typed criteria choose, the search
// becoming the database's current search too; a search that finds nothing
// asks whether to change it (2500/133: Yes shows the search form again, No
// the empty set). Cancel goes back to the records as they were; Show All
// (0x290A) shows every record, the search in force kept for 0x4301.
//
// Sort (0x4302) runs the sort dialog on the sort in force; the sort it
// accepts orders the records at once, or at Run while the search form is
// shown, and becomes the database's current sort. A sort the engine refuses
// is reported and dropped: the records come in the order added, and every
// record comes when the search is refused too.

#include "query/retrieve_mgr.h"
#include "query/sort_task_manager.h"

#include "entry/mode/add_edit_doc_mgr.h"

class cAddEditRetrieveMgr : public cAddEditDocMgr, public cRetrieveMgr, public cSortSpecOwner {
public:
    cAddEditRetrieveMgr(cDatabaseDocBase* owner, cDbAppSession* session, WORD viewKind);
    ~cAddEditRetrieveMgr() override;

    // Makes the search document and the search in force, then opens the mode.
    WORD Setup() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void UpdateMenus(cMenu* menu, WORD word) override;
    // The search document while the search form is shown, else the mode itself.
    cVantorDoc* GetViewDocument() override;
    void DestroyViews() override;
    // While the search form is shown, the mode's records are shown again first.
    WORD Close(WORD a, WORD ask) override;

    cDbRetrieveSpec* GetRetrieveSpec() override { return mRetrieveSpec.get(); }
    void SetRetrieveSpec(cDbRetrieveSpec& spec) override;
    // The sort in force, and the database's current sort.
    cDbSortSpec* GetOwnerSortSpec() override { return mSortSpec.get(); }
    cDbSortSpec* GetDatabaseSortSpec() override;
    // Runs the sort dialog: 2 with its sort accepted, 3 cancelled.
    WORD RunSortDialog() override;
    // A query-assistant answer: one naming a stored search (12) runs it;
    // one finding records (3) shows them, its criteria and sort becoming the
    // ones in force; the others as record entry takes them. 0 when taken.
    WORD TakeAnswer(const cAssistantAnswer& answer) override;
    // The stored search `name` becomes the search in force and the records it
    // chooses are shown: 0; nonzero (the failure said) with the records
    // kept.
    WORD RunStoredSpec(const cString& name);

protected:
    // The records of the search criteria and sort in force. A sort the
    // engine refuses is dropped and the criteria tried alone; criteria it
    // refuses are dropped too and every record is shown; each refusal is
    // told once, and what is dropped is dropped from the database's criteria
    // and sort in force as well. A search the user cancels throws on, the
    // records shown before staying.
    std::unique_ptr<cDbRecordSet> MakeRecordSet(cDbAppSession* session) override;
    void ShowCurrentPhase() override;
    void OnSpecRun() override;

private:
    std::unique_ptr<cDbRetrieveSpec> mRetrieveSpec;
    std::unique_ptr<cDbSortSpec> mSortSpec;
    // Show All was chosen since the search was last run.
    WORD mShowAll = 0;
    // A search or a sort was accepted: until then the mode shows every record.
    WORD mSpecsAccepted = 0;
};
