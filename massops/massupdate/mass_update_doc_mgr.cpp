/*
 * Runs mass update around one shared task, which holds the retrieve spec, the sort spec and the
 * update options. Setup creates the task, its manager, the search document and the update document
 * in that order, then opens on the update form. The search form loads its criteria from the task
 * whenever its phase is shown, and the sort dialog and assistant answers write to the same task.
 * The names of stored retrieve and sort specs are kept beside it.
 */
#include "massops/massupdate/mass_update_doc_mgr.h"

#include "massops/massops_ids.h"
#include "massops/massupdate/update_mode_document.h"

#include "query/query_ids.h"
#include "query/ret_sort_doc.h"
#include "query/sort_spec_dialog.h"

#include "engine/document/assistant_answer.h"
#include "engine/document/database_doc.h"
#include "engine/document/doc_sort_spec.h"
#include "engine/document/task_manager.h"
#include "engine/engine_ids.h"
#include "engine/session/db_stored_object.h"
#include "engine/session/db_task.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/win/user.h"

#include <cstring>

cMassUpdateDocMgr::cMassUpdateDocMgr(cDatabaseDocBase* owner, cDbAppSession* session)
    : cModeDocument(owner, session, kModeMassUpdate, {0x2100, 0x5000, 0x5100, kMenuMassUpdate},
                    {0x2111}) {}

cMassUpdateDocMgr::~cMassUpdateDocMgr() {
    if (cRetSortDoc* spec = GetSpecDocument())
        spec->DestroyViews();
    if (mUpdate)
        mUpdate->DestroyViews();
}

WORD cMassUpdateDocMgr::Setup() {
    try {
        // The task comes first because the task manager and the update document are both given a
        // plain pointer to it, and the update document also needs the manager.
        mTask = std::make_unique<cDbTaskKind11>(GetContext());
        const cString name = AppResourceModule().LoadGroupString(kGroupQueryTasks, kTextNameNew);
        std::strncpy(mTask->GetRecord().name, name.Str().c_str(), DB_MAXITEMNAME);
        // strncpy writes no terminator when the name fills all DB_MAXITEMNAME characters, so it is
        // set here; the buffer must have room for one more than that limit.
        mTask->GetRecord().name[DB_MAXITEMNAME] = '\0';
        mTasks = std::make_unique<cMassUpdateTaskManager>(this, GetContext(), mTask.get());
        SetSpecDocument(std::make_unique<cRetSortDoc>(this, GetDatabase(), GetContext()));
        mUpdate = std::make_unique<cUpdateModeDocument>(this, GetDatabase(), GetContext(),
                                                        mTask.get(), mTasks.get());
    } catch (const cException& failure) {
        ReportException(failure);
        return 0;
    }
    SetPhase(1);
    return mUpdate->Setup();
}

cVantorDoc* cMassUpdateDocMgr::GetViewDocument() {
    // The search document is the view only in its own phase; otherwise the update document is, and
    // before Setup has made it the manager stands in for itself.
    if (InSpecPhase() && GetSpecDocument())
        return GetSpecDocument();
    if (mUpdate)
        return mUpdate.get();
    return this;
}

void cMassUpdateDocMgr::DestroyViews() {
    if (cRetSortDoc* spec = GetSpecDocument())
        spec->DestroyViews();
    if (mUpdate)
        mUpdate->DestroyViews();
    cModeDocument::DestroyViews();
}

WORD cMassUpdateDocMgr::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    // Retrieve commands get the first chance; the base class sees only what DoRetrieveCommand
    // declines.
    if (DoRetrieveCommand(command))
        return 1;
    return cModeDocument::DoCommand(command, a, b, c);
}

WORD cMassUpdateDocMgr::Close(WORD a, WORD ask) {
    // The search document is asked only while its phase is showing, the update document in either
    // phase. A 0 from one of them stops the sequence before the base class closes.
    if (cRetSortDoc* spec = GetSpecDocument(); spec && InSpecPhase())
        if (spec->Close(a, ask) == 0)
            return 0;
    if (mUpdate && mUpdate->Close(a, ask) == 0)
        return 0;
    return cModeDocument::Close(a, ask);
}

void cMassUpdateDocMgr::ShowCurrentPhase() {
    if (cRetSortDoc* spec = GetSpecDocument()) {
        spec->SetLayout(CurrentFormTask());
        // The search form shows the task's retrieve spec.
        if (InSpecPhase() && mTask)
            spec->LoadSpec(mTask->GetRetrieveSpec());
    }
    if (mUpdate)
        mUpdate->SetLayout(CurrentFormTask());
    ActivateInDatabase();
}

cDbRetrieveSpec* cMassUpdateDocMgr::GetRetrieveSpec() {
    // The pointer leads into the task, so a change made through it changes the task itself.
    return mTask ? &mTask->GetRetrieveSpec() : nullptr;
}

void cMassUpdateDocMgr::SetRetrieveSpec(cDbRetrieveSpec& spec) {
    if (mTask)
        mTask->GetRetrieveSpec().CopySpecFrom(spec);
}

cDbSortSpec* cMassUpdateDocMgr::GetOwnerSortSpec() {
    return mTask ? &mTask->GetSortSpec() : nullptr;
}

cDbSortSpec* cMassUpdateDocMgr::GetDatabaseSortSpec() {
    // The sort spec is reached through cDatabaseDoc, so an owner of another type yields null.
    auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
    return database ? database->GetSortSpec() : nullptr;
}

// Returns 2 when a sort was accepted and 3 when there is no task or the dialog ended otherwise, in
// which case the task's sort and mSortName stay as they were.
WORD cMassUpdateDocMgr::RunSortDialog() {
    if (!mTask)
        return 3;
    cSortSpecDlg dialog(this, GetContext(), mTask->GetSortSpec());
    // Its OK button says Use: the dialog edits the task's own sort, which it
    // lists first.
    if (cVisual* ok = dialog.GetItem(kCommandOK))
        ok->SetText(AppResourceModule().LoadGroupString(kGroupQueryTexts, kTextUseCaption));
    if (dialog.Execute() != 2)
        return 3;
    mTask->GetSortSpec().CopySpecFrom(dialog.GetSortSpec());
    // A stored sort taken as it is stored keeps its name with the task.
    const cString name(dialog.GetTask().GetRecord().name);
    // The name survives only for a stored, unreserved sort that was left unchanged. Picking a
    // stored sort and then editing it clears the name, since the task's sort no longer matches the
    // stored one.
    mSortName =
        dialog.GetUnchanged() && dialog.GetTask().HasStoredEntry() && !mTasks->IsReservedName(name)
            ? name
            : cString();
    return 2;
}

void cMassUpdateDocMgr::MarkSpecShown(cRetSortDoc& document) {
    cRetrieveMgr::MarkSpecShown(document);
    const cString name = document.GetSpecName();
    // Setup makes mTasks before the search document, so it can be used here without a test,
    // whereas mUpdate is made afterwards and is tested below.
    mRetrieveName =
        document.GetTask() && document.GetTask()->HasStoredEntry() && !mTasks->IsReservedName(name)
            ? name
            : cString();
    if (mUpdate)
        mUpdate->SetSpecsConfirmed();
}

void cMassUpdateDocMgr::ForgetSpecNames() {
    mRetrieveName = cString();
    mSortName = cString();
}

WORD cMassUpdateDocMgr::TakeAnswer(const cAssistantAnswer& answer) {
    if (!mTask || !mUpdate)
        return 1;
    // A changed task on the form is offered for saving first.
    if (mUpdate->QuerySave() == IDCANCEL)
        return 1;
    try {
        // Only the low byte of the action code is compared; higher bits do not affect the choice.
        if ((answer.GetActionCode() & 0xFF) == kAnswerRunTask) {
            // A failed load returns before the names are forgotten, so they are dropped only once
            // another task is in place.
            if (!mTasks->LoadNamed(answer.GetTaskName(), 0))
                return 1;
            ForgetSpecNames();
        } else {
            // The answer's update, retrieve and sort specs make a new task
            // under the default name.
            const std::unique_ptr<cDbStoredKind4> update = answer.MakeUpdateSpec();
            // All three specs are built before StartNewTask, so an exception while building one
            // leaves the current task untouched.
            const std::unique_ptr<cDbRetrieveSpec> retrieve = answer.MakeRetrieveSpec();
            const std::unique_ptr<cDbSortSpec> sort = answer.MakeSortSpec();
            mUpdate->StartNewTask();
            // A spec the answer does not supply is null, and that part of the task stays as
            // StartNewTask left it.
            if (update)
                mTask->GetOptions().CopySettingsFrom(*update);
            if (retrieve)
                mTask->GetRetrieveSpec().CopySpecFrom(*retrieve);
            if (sort)
                mTask->GetSortSpec().CopySpecFrom(*sort);
        }
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
    // Both paths meet here, after the task is complete, so the form shows the loaded or newly
    // filled task before StartOperation is called.
    mUpdate->ShowTask();
    return 0;
}

void cMassUpdateDocMgr::StartOperation() {
    if (mUpdate)
        mUpdate->StartOperation();
}
