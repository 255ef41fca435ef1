#pragma once
// cAddEditDocMgr: add/edit mode (mode 1), run through its search. It owns
// the search document (cRetSortDoc), in which the user types the criteria,
// and the work document (cAddEditModeDoc), which shows the records; one of
// them is shown at a time.
//
// The mode shows the records the search in force chooses (every record
// until a search is run); 0x4301 shows the search form over the current
// form, Run gives the mode exactly the records the typed criteria choose,
// the search becoming the database's current search too; a search that
// finds nothing asks whether to change it (2500/133: Yes shows the search
// form again, No the empty set). Cancel goes back to the records as they
// were; Show All (0x290A) shows every record, the search in force kept for
// 0x4301.
//
// Sort (0x4302) runs the sort dialog on the sort in force; the sort it
// accepts orders the records at once, or at Run while the search form is
// shown, and becomes the database's current sort. A sort the engine refuses
// is reported and dropped: the records come in the order added, and every
// record comes when the search is refused too.

#include "query/retrieve_mgr.h"
#include "query/sort_task_manager.h"

#include "entry/mode/add_edit_record_source.h"

#include "engine/document/add_edit_mode.h"
#include "engine/document/mode_document.h"

#include <memory>

class cAddEditModeDoc;
class cAssistantAnswer;
class cCommandParam;
class cDbRetrieveSpec;
class cDbSortSpec;
class cSortSpecDlg;

class cAddEditDocMgr : public cModeDocument,
                       public cRetrieveMgr,
                       public cSortSpecOwner,
                       public cAddEditMode,
                       public cAddEditRecordSource {
public:
    // `viewKind` 1: the mode opens in the table view when the form has
    // fields.
    cAddEditDocMgr(cDatabaseDocBase* owner, cDbAppSession* session, WORD viewKind);
    ~cAddEditDocMgr() override;

    // Makes the search document and the search in force, then the work
    // document, which opens the records.
    WORD Setup() override;
    // Show Retrieve Spec (0x4301, the record left first), Sort (0x4302),
    // Show All (0x290A) and the search's Run and Cancel; the rest go on to
    // the database document.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void UpdateMenus(cMenu* menu, WORD word) override;
    // The search document while the search form is shown, else the work
    // document's view.
    cVantorDoc* GetViewDocument() override;
    void DestroyViews() override;
    // While the search form is shown, the mode's records are shown again
    // first; then the work document closes.
    WORD Close(WORD a, WORD ask) override;
    void RefreshContents() override;
    void RefreshFonts() override;
    // The search and the sort in force are dropped with the database's; the
    // search shown next starts empty unless one is being typed.
    void OnSpecsDropped(bool search, bool sort) override;

    cAddEditModeDoc* GetWorkDocument() const { return mWork.get(); }

    // ---- the records, for the database document ----------------------------------------
    // 1 while the table view is shown, else 0.
    WORD GetPresentViewKind() const override;
    WORD GetAddingRecord() const override;
    std::unique_ptr<cDbRecordSet> ReleaseRecords() override;
    // `records` shown on the first record; none: every record the search
    // in force chooses, read anew (ReloadRecords).
    void ReloadRecordsFrom(std::unique_ptr<cDbRecordSet> records) override;
    // The records read anew, on the first.
    void ReloadRecords();
    // The records of the search criteria and sort in force. A sort the
    // engine refuses is dropped and the criteria tried alone; criteria it
    // refuses are dropped too and every record is shown; each refusal is
    // told once, and what is dropped is dropped from the database's criteria
    // and sort in force as well. A search the user cancels throws on, the
    // records shown before staying.
    std::unique_ptr<cDbRecordSet> MakeRecordSet(cDbAppSession* session) override;

    // ---- the search and the sort in force -----------------------------------------------
    cDbRetrieveSpec* GetRetrieveSpec() override { return mRetrieveSpec.get(); }
    void SetRetrieveSpec(cDbRetrieveSpec& spec) override;
    cDbSortSpec* GetOwnerSortSpec() override { return mSortSpec.get(); }
    cDbSortSpec* GetDatabaseSortSpec() override;
    // Runs the sort dialog: 2 with its sort accepted (ApplySortDialog), 3
    // cancelled.
    WORD RunSortDialog() override;
    // `spec` becomes the sort in force and the database's current sort.
    void StoreSortSpec(cDbSortSpec& spec);
    // The sort the dialog accepted becomes the one in force; it orders the
    // records at once, or at Run while the search form is shown.
    void ApplySortDialog(cSortSpecDlg& dialog);
    // The records the search in force chooses, read anew on the first and
    // shown: 0, or nonzero when the search was cancelled or refused (the
    // records shown before kept).
    WORD ApplyRetrieveSpec();
    // The stored search `name` becomes the search in force and the records it
    // chooses are shown: 0; nonzero (the failure said) with the records
    // kept.
    WORD RunStoredSpec(const cString& name);

    // ---- what the view shown is asked -----------------------------------------------------
    // A command the mode hands on to the view shown, with its parameter:
    // Go To Record and Go To Field as the view does them; Next Field and
    // Previous Field step the form's entry order, First Field and Last
    // Field enter the first or last field that takes entry; any other
    // command as the view's DoCommand. The command's answer (0 for the field
    // moves).
    WORD ForwardToView(const cCommandParam& param);
    // Carries out a query-assistant answer by its action code:
    // - 12 naming a stored search: it is run;
    // - 3: the records it finds, its criteria and sort becoming the ones in
    //   force (a changed search with a name of its own offered for saving
    //   first);
    // - 5: a new record (right 6 needed) takes the answer's values;
    // - 7: the current record is deleted, after the question; a marked
    //   answer instead shows the records it names, as 3 does;
    // - 10: item 9's codes choose a view action: kind 0 shows the records
    //   in the answer's form without reading them again; with second code 2
    //   kinds 1 to 4 go to the first, last, previous or next record, with 1
    //   to the first, last, previous or next field; kind 5 enters the field
    //   of the answer's first column, kind 6 goes to a record (the answer
    //   gives no number: it answers as for record 0); other codes do
    //   nothing;
    // - any other: the records the answer chooses, in its order, on the
    //   first, in its form when it names one.
    // 0 when it was taken (a refusal of 5, 7 or 10 told as such); nonzero
    // (the failure reported) with the records shown before kept.
    WORD TakeAnswer(const cAssistantAnswer& answer) override;

protected:
    void ShowCurrentPhase() override;
    void OnSpecRun() override;

private:
    WORD TakeRecordAnswer(const cAssistantAnswer& answer);
    WORD ShowAnswerRecords(const cAssistantAnswer& answer);
    // A new record with the answer's values: 0, or the refusal; an answer
    // whose values cannot be read changes nothing.
    WORD AddRecordFromAnswer(const cAssistantAnswer& answer);
    void TakeViewAction(const cAssistantAnswer& answer);
    // The form the answer names becomes current (none named: nothing).
    void ShowAnswerForm(const cAssistantAnswer& answer);

    std::unique_ptr<cAddEditModeDoc> mWork;
    std::unique_ptr<cDbRetrieveSpec> mRetrieveSpec;
    std::unique_ptr<cDbSortSpec> mSortSpec;
    // The view the mode opens in: 1 the table view.
    WORD mViewKind;
    // Show All was chosen since the search was last run.
    WORD mShowAll = 0;
    // A search or a sort was accepted: until then the mode shows every record.
    WORD mSpecsAccepted = 0;
};
