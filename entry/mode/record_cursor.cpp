/*
 * Keeps one current record of a record set and moves, locks and stores it. GoTo and Next fetch
 * through Fetch, which turns failures into a status, and leave it to MoveTo to keep, drop or
 * replace the old record; GoToLast and Revert also fetch that way but judge the status themselves.
 * A record must be locked before Commit stores it, and mState decides there between adding and
 * writing back.
 */
#include "entry/mode/record_cursor.h"

#include "entry/entry_ids.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_error.h"
#include "foundation/core/error_reporter.h"

#include "platform/dbeng/dbeng.h"

using namespace entry;

namespace {

// The status answered for a fetch that failed with an exception other than
// the engine's: reported already, and treated as a refusal.
constexpr WORD kReportedFailure = 0xFFFF;

} // namespace

cRecordCursor::cRecordCursor(cDbSession* session) : mSession(session) {}

cRecordCursor::cRecordCursor(cDbSession* session, cDbRecordSet* recordSet, LONG recordNumber)
    : mSession(session), mRecordSet(recordSet) {
    // The result is dropped, so a caller learns from GetState whether the record was found. Within
    // a constructor the call reaches this class's GoTo, not an override in a derived class.
    GoTo(recordNumber);
}

cRecordCursor::cRecordCursor(cDbSession* session, cDbRecordSet* recordSet)
    : mSession(session), mRecordSet(recordSet) {
    NewRecord();
}

cRecordCursor::~cRecordCursor() {
    // An exception leaving a destructor would end the program.
    try {
        if (mRecord && mRecord->GetLockCount() == 1)
            mRecord->Unlock();
    } catch (...) {
        // The engine drops the lock with the handle the holder frees.
    }
}

// A null handle can come back with status 0 too, when the fetch finds nothing and says nothing, so
// callers have to test both. Exceptions other than cEngineError and cException pass through.
template <class F> std::unique_ptr<cDbHandle> cRecordCursor::Fetch(F&& fetch, WORD& status) {
    status = 0;
    try {
        return fetch(&status);
    } catch (const cEngineError& e) {
        status = e.GetStatus();
    } catch (const cException& e) {
        ReportException(e);
        status = kReportedFailure;
    }
    return nullptr;
}

void cRecordCursor::Empty() {
    mRecord.reset();
    mState = kNoRecord;
}

WORD cRecordCursor::GoTo(LONG recordNumber) {
    if (!mRecordSet)
        return kCursorNoRecordSet;
    // The number alone is not enough, since Empty leaves it as it was: after a refused move away
    // from record 5, GoTo(5) must ask the engine again. On a new record numbered 3, GoTo(3)
    // answers done and keeps that new record.
    if (mState != kNoRecord && recordNumber == mRecordNumber)
        return kCursorDone;
    WORD status = 0;
    std::unique_ptr<cDbHandle> record =
        Fetch([&](WORD* st) { return mRecordSet->GotoRecord(recordNumber, st); }, status);
    return MoveTo(std::move(record), status, recordNumber);
}

WORD cRecordCursor::MoveTo(std::unique_ptr<cDbHandle> record, WORD status, LONG recordNumber) {
    // This returns before any member changes, which is what keeps the current record at either end
    // of the set.
    if (status == DBERR_NORECORD || (status == 0 && !record))
        return kCursorNoSuchRecord;
    if (status != 0) {
        Empty();
        return kCursorMoveRefused;
    }
    mRecord = std::move(record);
    mRecordNumber = recordNumber;
    mState = kStoredRecord;
    mCommitted = 0;
    return kCursorDone;
}

WORD cRecordCursor::NewRecord() {
    if (!mRecordSet)
        return kCursorNoRecordSet;
    Empty();
    try {
        mRecord = mSession->NewRecordHandle();
        mRecord->Op1089(); // the fields' start values
        DWORD count = 0;
        CheckEngineStatus(
            mSession->GetSessionNumber(),
            DbGetRecordCount(mSession->GetSessionNumber(), mRecordSet->GetHandle(), &count), 0, 0);
        // Stored records count from 0, so with three of them, 0 to 2, the new record gets number
        // 3.
        mRecordNumber = static_cast<LONG>(count);
    } catch (const cException& e) {
        ReportException(e);
        Empty();
        return kCursorMoveRefused;
    }
    // Set only when every step has succeeded; until then the state is the kNoRecord left by Empty.
    mState = kNewRecord;
    mCommitted = 0;
    return kCursorDone;
}

WORD cRecordCursor::GoToLast() {
    if (!mRecordSet)
        return kCursorNoRecordSet;
    DWORD count = 0;
    const WORD session = mSession->GetSessionNumber();
    const WORD counted = DbGetRecordCount(session, mRecordSet->GetHandle(), &count);
    if (counted != 0)
        return kCursorMoveRefused;
    // Must come before the subtraction: a DWORD 0 less 1 wraps round and would give record number
    // -1.
    if (count == 0)
        return kCursorNoSuchRecord;
    const LONG last = static_cast<LONG>(count - 1);
    WORD status = 0;
    std::unique_ptr<cDbHandle> record =
        Fetch([&](WORD* st) { return mRecordSet->GotoRecord(last, st); }, status);
    // Unlike MoveTo, an engine refusal here keeps the current record; only a failure already
    // reported empties the cursor.
    if (status == kReportedFailure) {
        Empty();
        return kCursorMoveRefused;
    }
    if (status != 0 || !record)
        return kCursorMoveRefused;
    SetRecordAt(last, std::move(record));
    mCommitted = 0;
    return kCursorDone;
}

WORD cRecordCursor::Next() {
    if (!mRecordSet)
        return kCursorNoRecordSet;
    WORD status = 0;
    // StandOn runs inside the fetch so that an exception from it becomes a status just like one
    // from the step itself.
    std::unique_ptr<cDbHandle> record = Fetch(
        [&](WORD* st) {
            // A reader gave the set's place back by position: the set stands
            // on the cursor's own record instead, so that a record deleted
            // before it meanwhile makes the step skip none. A record deleted
            // itself leaves the position to go by.
            if (mState == kStoredRecord && mRecord && mRecordSet->ReturnPending())
                mRecordSet->StandOn(*mRecord);
            return mRecordSet->NextRecord(st);
        },
        status);
    // MoveTo stores the number only on success: on the last record, 2, the attempt at 3 leaves it
    // at 2.
    return MoveTo(std::move(record), status, mRecordNumber + 1);
}

WORD cRecordCursor::Revert() {
    if (!mRecordSet)
        return kCursorNoRecordSet;
    // A new record has nothing stored to read back, so a fresh handle with start values replaces
    // it while its number and state stay.
    if (mState == kNewRecord) {
        try {
            mRecord = mSession->NewRecordHandle();
            mRecord->Op1089();
        } catch (const cException& e) {
            ReportException(e);
            Empty();
            return kCursorMoveRefused;
        }
        return kCursorDone;
    }
    // The set is asked directly, because GoTo would answer at once for the number the cursor
    // stands on.
    WORD status = 0;
    std::unique_ptr<cDbHandle> record =
        Fetch([&](WORD* st) { return mRecordSet->GotoRecord(mRecordNumber, st); }, status);
    if (status == 0 && record) {
        SetRecord(std::move(record));
        return kCursorDone;
    }
    // The old handle stays for the caller to look at, but no longer counts
    // as the current record.
    mState = kNoRecord;
    // A fetch with neither record nor status still needs a nonzero answer, as 0 would mean
    // success.
    return status ? status : static_cast<WORD>(DBERR_NORECORD);
}

WORD cRecordCursor::ReplaceWithBlank() {
    if (!mRecordSet)
        return kCursorNoRecordSet;
    try {
        // SetRecord marks the blank handle as stored, so a Commit after this takes the update
        // path, not the add. The record number stays.
        SetRecord(mSession->NewRecordHandle());
    } catch (const cException& e) {
        ReportException(e);
        Empty();
        return kCursorMoveRefused;
    }
    return kCursorDone;
}

WORD cRecordCursor::LockQuietly() {
    return Lock(nullptr);
}

WORD cRecordCursor::Lock(WORD* marked) {
    if (marked)
        *marked = 0;
    if (!mRecordSet || !mRecord)
        return kCursorNoRecordSet;
    WORD flag = 0;
    const WORD status = mRecord->LockAndTest(&flag);
    if (marked)
        *marked = flag;
    // The holder counts an answer of "locked already" as a lock too.
    mLockState = (status == 0 || status == DBERR_ALREADYLOCKED) ? kLocked : kLockFailed;
    return status;
}

WORD cRecordCursor::Unlock() {
    if (!mRecordSet || !mRecord)
        return kCursorNoRecordSet;
    const WORD status = mRecord->Unlock();
    mLockState = kNotLocked;
    return status;
}

WORD cRecordCursor::Commit() {
    if (!mRecordSet || !mRecord)
        return kCursorNoRecordSet;
    // Tested before the content, so an untouched new record answers kCursorNotLockedOnce until it
    // is locked and kCursorNothingToAdd after that.
    if (mRecord->GetLockCount() != 1)
        return kCursorNotLockedOnce;
    mRequiredField = 0;
    if (mState == kNewRecord) {
        if (mRecord->GetRecordFlag() != 1)
            return kCursorNothingToAdd;
        try {
            mRecord->AddRecord();
        } catch (const cEngineError& e) {
            // Both refusals leave the handle and kNewRecord in place, so the caller can have the
            // field filled and commit again.
            if (e.GetStatus() == DBERR_REQUIRED) {
                mRequiredField = e.GetRecordValue();
                return kCursorAddRefused;
            }
            if (e.GetStatus() == kEngineAddRefused)
                return kCursorAddRefusedOther;
            throw;
        }
        // Puts the set on the added record so that Next goes on from there.
        const WORD copied = mRecordSet->StandOn(*mRecord);
        if (copied != 0)
            return kCursorStateCopyFailed;
        mState = kStoredRecord;
    } else {
        const WORD status = mRecord->UpdateRecord();
        // kEngineUpdateDone is a second status that counts as success.
        if (status != 0 && status != kEngineUpdateDone) {
            mCommitted = 1;
            return kCursorUpdateFailed;
        }
        mState = kStoredRecord;
    }
    mCommitted = 1;
    return kCursorDone;
}

LONG cRecordCursor::GetPosition() const {
    return mRecordSet ? mRecordNumber : 0;
}

void cRecordCursor::SetPosition(LONG recordNumber) {
    if (mRecordSet)
        mRecordNumber = recordNumber;
}

WORD cRecordCursor::GetRecordFlag() {
    if (!mRecordSet)
        return kCursorNoRecordSet;
    // A failed Revert leaves a handle behind with kNoRecord, so the handle alone does not prove a
    // current record.
    if (mState == kNoRecord || !mRecord)
        return 0;
    return mRecord->GetRecordFlag();
}

void cRecordCursor::SetRecord(std::unique_ptr<cDbHandle> record) {
    // The former handle is destroyed here; a pointer taken from GetRecord before is no longer
    // valid.
    mRecord = std::move(record);
    mState = kStoredRecord;
}

void cRecordCursor::SetRecordAt(LONG recordNumber, std::unique_ptr<cDbHandle> record) {
    SetRecord(std::move(record));
    SetPosition(recordNumber);
}
