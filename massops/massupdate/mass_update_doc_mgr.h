#pragma once
// cMassUpdateDocMgr: mass update (mode 5). It keeps the update task (kind
// 11: the update spec with its options, the retrieve spec and the sort) and
// its task manager, and shows one of two documents: the update document,
// where the update spec is typed and the run starts, or, after Retrieve
// (0x4301), the search document of the task's retrieve spec, which Run or
// Cancel leaves for the update document again. Sort (0x4302) orders the
// records of the run.

#include "query/retrieve_mgr.h"
#include "query/sort_task_manager.h"

#include "engine/document/mode_document.h"

#include "platform/ostrel/string.h"

#include <memory>

class cDbTaskKind11;
class cMassUpdateTaskManager;
class cUpdateModeDocument;

class cMassUpdateDocMgr : public cModeDocument, public cRetrieveMgr, public cSortSpecOwner {
public:
    cMassUpdateDocMgr(cDatabaseDocBase* owner, cDbAppSession* session);
    ~cMassUpdateDocMgr() override;

    // Makes the task, its manager and both documents; the update document
    // takes the database to this session alone. 1 when the mode may open.
    WORD Setup() override;
    cVantorDoc* GetViewDocument() override;
    void DestroyViews() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // The search document's close, then the update document's.
    WORD Close(WORD a, WORD ask) override;
    // An answer of records to update (6): after the question about a changed
    // task, its update programs and options, criteria and sort become a new
    // task under the default name; one naming a stored update task (12)
    // loads it. 0 when taken.
    WORD TakeAnswer(const cAssistantAnswer& answer) override;
    // The run of the task taken, its question first.
    void StartOperation() override;

    cDbRetrieveSpec* GetRetrieveSpec() override;
    void SetRetrieveSpec(cDbRetrieveSpec& spec) override;
    WORD RunSortDialog() override;
    cDbSortSpec* GetOwnerSortSpec() override;
    cDbSortSpec* GetDatabaseSortSpec() override;

    cUpdateModeDocument* GetUpdateDocument() const { return mUpdate.get(); }
    cDbTaskKind11* GetTask() const { return mTask.get(); }

    // The name of the stored retrieve spec, and of the stored sort, the
    // task's specs were last taken from; empty when they were typed, taken
    // from a stored update task or an answer.
    const cString& GetRetrieveName() const { return mRetrieveName; }
    const cString& GetSortName() const { return mSortName; }
    // A new or loaded task's specs come from no stored spec of their own.
    void ForgetSpecNames();

protected:
    void ShowCurrentPhase() override;
    // The search run from the search document becomes the task's, as
    // confirmed: the run that follows asks nothing about it.
    void MarkSpecShown(cRetSortDoc& document) override;

private:
    std::unique_ptr<cDbTaskKind11> mTask;
    std::unique_ptr<cMassUpdateTaskManager> mTasks;
    std::unique_ptr<cUpdateModeDocument> mUpdate;
    cString mRetrieveName;
    cString mSortName;
};
