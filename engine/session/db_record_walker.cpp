/*
 * Runs a mass update over one sorted record set. Start opens the set, installs the stepper, begins
 * the engine's update run and fetches the first record; UpdateAll then repeats UpdateCurrent,
 * which ends by fetching the next record, until mDone is set. The run and the installed context
 * must be undone together, by the destructor or, when Start fails, by its own handler.
 */
#include "engine/session/db_record_walker.h"

#include "engine/session/cleanup_report.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"
#include "engine/session/db_record_stepper.h"
#include "engine/session/db_session.h"
#include "engine/session/db_stored_object.h"
#include "engine/session/db_task.h"
#include "engine/session/engine_error.h"

#include "platform/dbeng/dbeng.h"

cDbRecordWalker::cDbRecordWalker(cDbTaskKind11& task) {
    Start(task.GetRetrieveSpec(), task.GetSortSpec(), task.GetOptions());
}

cDbRecordWalker::cDbRecordWalker(cDbRetrieveSpec& retrieve, cDbSortSpec& sort,
                                 cDbStoredKind4& options) {
    Start(retrieve, sort, options);
}

void cDbRecordWalker::Start(cDbRetrieveSpec& retrieve, cDbSortSpec& sort, cDbStoredKind4& options) {
    mSession = retrieve.GetSession();
    mRecordSet = mSession->OpenRecordSet(retrieve, &sort);
    DbGetRecordCount(mSession->GetSessionNumber(), mRecordSet->GetHandle(), &mRecordCount);
    mSession->ThrowIfFailed();
    mStepper = std::make_unique<cDbRecordStepper>(mSession);
    // Installed before the run begins, so that callbacks made during DbBeginUpdateRun already find
    // the stepper.
    mSession->SetRecordContext(mStepper.get());
    try {
        // The engine binds each field's update program for the run, which
        // RunDone ends.
        mSession->Check(DbBeginUpdateRun(mSession->GetSessionNumber(), options.GetHandle()),
                        __LINE__);
        mCurrent = mRecordSet->NextRecord();
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the run and the context
        // are undone here. A failure of RunDone is dropped to let the first one go on.
        try {
            mStepper->RunDone();
        } catch (...) {
            mSession->ForgetCallbackFailure();
        }
        mSession->SetRecordContext(nullptr);
        throw;
    }
    mRun1084 = options.GetFlagA();
    mRun1085 = options.GetFlagC();
    mRun1083 = options.GetFlagB();
    // Positions count from 1, and an empty set is done at once.
    mPosition = 1;
    mDone = (mRecordCount == 0 || !mCurrent) ? 1 : 0;
}

cDbRecordWalker::~cDbRecordWalker() {
    mCurrent.reset();
    try {
        mStepper->RunDone();
    } catch (const cEngineError& e) {
        ReportEngineCleanupFailure(e.GetSession(), e.GetStatus(), "DbNavStep1088");
    } catch (...) {
        mSession->ForgetCallbackFailure();
    }
    mSession->SetRecordContext(nullptr);
}

WORD cDbRecordWalker::NextRecord() {
    mCurrent.reset();
    mCurrent = mRecordSet->NextRecord();
    if (!mCurrent) {
        mDone = 1;
        return DBERR_NORECORD;
    }
    ++mPosition;
    return 0;
}

WORD cDbRecordWalker::UpdateCurrent() {
    // A fetch that threw has already dropped the old record, so there may be none here; the call
    // then only tries to move on.
    if (!mCurrent) {
        NextRecord();
        return 0;
    }
    cDbHandle& record = *mCurrent;
    // The steps change only the record in memory; the update writes it in
    // one transaction with the look at other programs' locks, so a record
    // another program holds is refused there and stays as it was.
    if (mRun1084) {
        WORD answer = 0;
        mStepper->Step1084(record, &answer);
    }
    mStepper->RecordDone(record);
    if (mRun1083)
        mStepper->Step1083(record);
    if (mRun1085)
        mStepper->Step1085(record);
    if (const WORD written = record.UpdateRecord(); written != 0) {
        // With three records and the second refused, this keeps position 2 and the walk goes on to
        // the third.
        mNotUpdated.push_back(mPosition);
        mLastRefusal = written;
    }
    NextRecord();
    return 0;
}

WORD cDbRecordWalker::UpdateAll() {
    while (!mDone)
        UpdateCurrent();
    return 0;
}
