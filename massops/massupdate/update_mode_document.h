#pragma once
// cUpdateModeDocument: mass update's own document. The form shows the update
// spec: what the user types into a field is that field's update program,
// checked as it is left (a value standing alone, "Qty * 2", becomes the
// field's new value). Run Update (0x4304) walks the records of the task's
// retrieve spec in the order of its sort: a question names their number and
// offers to confirm each (Yes: a dialog record by record, the form showing
// each record; No: every record under a progress dialog with Cancel). The
// status bar then says how many records were written, and why the others
// were not. A record the engine refuses stops an update of every record
// there: it and the records after it are left as they were.
//
// The update spec, the retrieve spec, the sort and the three update options
// are one stored task (kind 11): New, Open, Save, Save As and Delete work on
// the stored tasks, and the tool bar lists them (0x4847): a name chosen there
// loads that task. The database is this session's alone while the document
// lives.
//
// Run Update checks the task's retrieve spec and its update programs first,
// and asks whether to go on with a stored retrieve spec or a stored sort the
// task took, unless the search was just run from the search document; a
// task run from elsewhere (StartOperation) is checked without the questions.

#include "massops/transfer/database_hold.h"

#include "query/spec_doc.h"

#include <memory>

class cDbRecordWalker;
class cDbStoredKind4;
class cDbTaskKind11;
class cMassUpdateDocMgr;
class cMassUpdateTaskManager;

class cUpdateModeDocument : public cSpecDoc {
public:
    cUpdateModeDocument(cMassUpdateDocMgr* manager, cDatabaseDocBase* owner, cDbAppSession* session,
                        cDbTaskKind11* task, cMassUpdateTaskManager* tasks);
    ~cUpdateModeDocument() override;

    // Takes the database to this session alone (the query form's lock
    // dialog when other users have it): 1 when the mode may go on.
    WORD Setup() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void UpdateMenus(cMenu* menu, WORD word) override;
    // The tool bar of the update form, its list of stored update tasks
    // filled and the task's own name chosen.
    WORD GetToolPaneId() const override;
    void Activate(cToolDirector* tools) override;
    // A changed update task with a name of its own is offered for saving.
    WORD Close(WORD a, WORD ask) override;
    bool HoldsChanges() const override;
    int AskSaveOrDiscard(WORD closeKind) override;
    // A stored task run from elsewhere: Run Update without the question
    // about its specs.
    void StartOperation() override;

    // ---- the spec: the task's update spec, its options as its title
    cDbTask* GetStoredTask() const override;
    cDbStoredObject* GetSpec() const override;
    cString BuildTitle() override;
    // Save (0x430A) or Save As (0x430B) of the task: 1 when stored.
    WORD SaveSpec(WORD command) override;

    // The update program typed into the field; during a run, the record's
    // value.
    WORD GetFieldValueText(WORD fieldId, cString& text) override;
    // The program checked as a program of the field as the spec documents
    // check every text; nothing is typed during a run.
    WORD StoreFieldText(WORD fieldId, const cString& text) override;
    // During a run, the record's picture of a picture field; none else.
    std::unique_ptr<cPicture> GetFieldPicture(WORD fieldId) override;
    // Picture fields take no update program; nothing is typed during a run.
    bool AcceptsEntry(WORD fieldId) override;
    WORD BeginFieldEdit(WORD fieldId) override;

    // Run Update: the checks and questions, then the run.
    void RunUpdate();
    // The search and sort in force were just confirmed in the search
    // document: the next Run Update asks nothing about them.
    void SetSpecsConfirmed() { mConfirmed = 1; }
    // A new task under the default name in place of the one shown (the form
    // is not redrawn: ShowTask).
    // One step of a run: Update (0x4800) the record shown, Update All
    // (0x4801) the rest, Skip (0x4802) the record shown.
    void UpdateStep(WORD command);
    // Whether a run stands at its end (or there is none).
    bool AtEnd() const;
    // 1 while a run shows its records.
    WORD IsRunning() const { return mRunning; }
    // The records the current or last run wrote, and those it did not.
    DWORD GetUpdatedCount() const { return mUpdated; }
    DWORD GetNotUpdatedCount() const { return mNotUpdated; }
    // The status bar's third area: the update options in force; false
    // without a task.
    bool GetOptionsText(cString& text) const;
    cDbTaskKind11* GetTask() const { return mTask; }
    // The update spec, or null without a task.
    cDbStoredKind4* GetUpdateSpec() const;
    void StartNewTask();
    // The update spec of the task just loaded or reset is shown.
    void ShowTask();

private:
    // The run with its checks; `ask` false for a task run from elsewhere.
    void RunChecked(bool ask);
    // The question about a stored spec named `name` (1500/12, 1500/13):
    // true to go on, also when there is no name.
    bool AskAboutStoredSpec(long text, const cString& name);
    void RunWalk();
    // Updates the walker's current record and moves on: false when the
    // engine refused the record.
    bool UpdateOne();
    void ShowRecord();
    void ShowRecordPosition();
    void ShowOptionsStatus();
    void ShowSummary();
    // The programming helper on the update program of the field being
    // typed into.
    void RunProgrammingHelper();
    // The task's stored-task commands.
    void NewTask();
    void LoadTask();
    void DeleteTask();
    // The task just loaded shown, the list naming it.
    void ReloadTask();
    // The tool bar's list of stored update tasks filled again, the task's
    // name chosen.
    void RefreshSpecList();
    // A name chosen in the tool bar's list (0x4847).
    void ChooseFromList();
    // The number of the form shown goes into the update spec, and with
    // `retrieveToo` into the retrieve spec, as the form they were made on.
    void KeepFormNumber(bool retrieveToo);

    cMassUpdateDocMgr* mManager;
    cDbTaskKind11* mTask;
    cMassUpdateTaskManager* mTasks;
    std::unique_ptr<cDbRecordWalker> mWalker;
    DWORD mUpdated = 0;
    DWORD mNotUpdated = 0;
    // The engine's reason for the last record the run did not write.
    WORD mRefusal = 0;
    WORD mRunning = 0;
    WORD mConfirmed = 0;
    cDatabaseHold mHold;
};
