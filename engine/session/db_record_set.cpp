/*
 * Opens a set of records in the engine and hands out its records as owned handles. A set comes
 * from search and sort specifications, from all records, or from a number the caller already has.
 * The relative moves first carry out any postponed return to a position, then pass through Fetch,
 * which tells a missing record from a real failure. Engine statuses mostly become exceptions
 * through the session; the destructor only reports them.
 */
#include "engine/session/db_record_set.h"
#include "engine/session/engine_block.h"

#include "engine/session/cleanup_report.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_session.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/coded_exception.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {
// Set by the constructors that open a set, not by the one that takes an existing number.
cDbRecordSet* gCurrentRecordSet = nullptr;
} // namespace

cDbRecordSet* cDbRecordSet::GetCurrent() {
    return gCurrentRecordSet;
}

namespace {

// The data block of one search or sort order, taken while it is locked:
// the block is freed and the lock released when the holder goes.
class SpecificationData {
public:
    explicit SpecificationData(cDbHandle* spec) : mSpec(spec) {
        // A null specification is allowed and gives null bytes; this is how a search without a
        // sort order passes through.
        if (!mSpec)
            return;
        const WORD status = mSpec->Lock();
        if (status != 0 && status != DBERR_ALREADYLOCKED) {
            mSpec = nullptr;
            if (cDbSession* session = spec->GetSession())
                session->Check(status, __LINE__);
            // Never go on as though there were no search or sort.
            throw std::logic_error("A search or sort without a session cannot be locked.");
        }
        // A constructor that throws runs no destructor: release here.
        try {
            mBlock = mSpec->GetDataBlock();
            mBytes = LockEngineBlock(mBlock);
            if (!mBytes)
                throw cCodedException(0, kCodedKindRefused,
                                      "The engine block could not be locked.");
        } catch (...) {
            // Only the block is freed here: the code is reached when locking it failed, so there
            // is no block lock to undo.
            if (mBlock)
                FreeEngineBlock(mBlock);
            mSpec->Unlock();
            throw;
        }
    }
    // Undoes the steps in reverse order: block lock, block, then the lock on the specification,
    // unless Release has already given that one back.
    ~SpecificationData() {
        if (mBytes)
            UnlockEngineBlock(mBlock);
        if (mBlock)
            FreeEngineBlock(mBlock);
        if (mSpec)
            mSpec->Unlock();
    }
    SpecificationData(const SpecificationData&) = delete;
    SpecificationData& operator=(const SpecificationData&) = delete;

    const void* Bytes() const { return mBytes; }
    // Releases the lock on that search or sort now, so that its failure is seen.
    WORD Release() {
        cDbHandle* spec = mSpec;
        // Cleared before unlocking so that the destructor does not unlock a second time. The block
        // stays usable until the holder goes.
        mSpec = nullptr;
        return spec ? spec->Unlock() : 0;
    }

private:
    cDbHandle* mSpec;
    DWORD mBlock = 0;
    void* mBytes = nullptr;
};

} // namespace

cDbRecordSet::cDbRecordSet(cDbHandle& retrieve, cDbHandle* sort)
    : mSession(retrieve.GetSession()), mSessionNumber(retrieve.GetSessionNumber()) {
    OpenFromSpecifications(retrieve, sort, false);
}

cDbRecordSet::cDbRecordSet(cDbHandle& retrieve)
    : mSession(retrieve.GetSession()), mSessionNumber(retrieve.GetSessionNumber()) {
    OpenFromSpecifications(retrieve, nullptr, true);
}

// Opens the set while both specifications are locked, and fills the members only after every step
// has succeeded. The flag chooses the engine call: the one for a single specification, or the one
// for a search with an optional sort.
void cDbRecordSet::OpenFromSpecifications(cDbHandle& retrieve, cDbHandle* sort, bool one) {
    if (!mSession)
        throw std::logic_error("A search without a session opens no record set.");
    WORD handle = 0;
    WORD status = 0;
    WORD unlockStatus = 0;
    {
        SpecificationData retrieveData(&retrieve);
        SpecificationData sortData(sort);
        status = one ? DbOpenRecordSetFromSpec(mSessionNumber, retrieveData.Bytes(), &handle)
                     : DbOpenRecordSet(mSessionNumber, retrieveData.Bytes(),
                                       sort ? sortData.Bytes() : nullptr, &handle);
        // Both locks are released before anything is thrown; the first
        // failure to release is the one reported.
        unlockStatus = retrieveData.Release();
        // Called whatever the first release answered, so a failure there cannot leave the sort
        // order locked.
        const WORD second = sortData.Release();
        if (!unlockStatus)
            unlockStatus = second;
    }
    // Checked after the block above has ended, so the engine blocks are already freed if this
    // throws. A failure to open takes precedence over one to unlock.
    mSession->Check(status, __LINE__);
    if (unlockStatus) {
        // A constructor that throws runs no destructor: the set goes first.
        DbCloseRecordSet(mSessionNumber, handle);
        mSession->Check(unlockStatus, __LINE__);
    }
    mRecordSet = handle;
    mKind = one ? kOneSpecification : kTwoSpecifications;
    gCurrentRecordSet = this;
}

cDbRecordSet::cDbRecordSet(cDbSession* session)
    : mSession(session), mSessionNumber(session->GetSessionNumber()) {
    WORD handle = 0;
    mSession->Check(DbOpenAllRecords(mSessionNumber, &handle), __LINE__);
    mRecordSet = handle;
    mKind = kAllRecords;
    gCurrentRecordSet = this;
}

// Takes over a set that is already open: the destructor closes it like one opened here.
cDbRecordSet::cDbRecordSet(cDbSession* session, WORD recordSet)
    : mSession(session), mSessionNumber(session->GetSessionNumber()), mRecordSet(recordSet) {}

cDbRecordSet::~cDbRecordSet() {
    if (mRecordSet != 0) {
        const WORD status = DbCloseRecordSet(mSessionNumber, mRecordSet);
        // Reported and not thrown, because an exception must not leave a destructor.
        if (status)
            ReportEngineCleanupFailure(mSessionNumber, status, "DbCloseRecordSet");
    }
    gCurrentRecordSet = nullptr;
}

// Runs one engine call and wraps the record it yields. Having no record is a normal outcome: the
// result is null and the status says why, while other failures go to the session's check. The
// status is written only when nothing was thrown.
template <class F> std::unique_ptr<cDbHandle> cDbRecordSet::Fetch(WORD* status, F&& call) {
    WORD record = 0;
    const WORD result = call(record);
    mSession->ThrowIfFailed();
    std::unique_ptr<cDbHandle> holder;
    if (result == 0) {
        try {
            holder = std::make_unique<cDbHandle>();
            holder->InitNew(record, mSession);
        } catch (...) {
            // The engine's handle must not be lost with the holder.
            DbFreeHandle(mSessionNumber, record);
            throw;
        }
    } else if (result != DBERR_NORECORD) {
        mSession->Check(result, __LINE__);
    }
    if (status)
        *status = result;
    return holder;
}

std::unique_ptr<cDbHandle> cDbRecordSet::NextRecord(WORD* status) {
    // After ReturnLater(5) the set first goes to position 5 and then steps on, so the caller gets
    // the record after that one.
    if (!Return(status))
        return nullptr;
    return Fetch(status, [&](WORD& r) { return DbNextRecord(mSessionNumber, mRecordSet, &r); });
}

std::unique_ptr<cDbHandle> cDbRecordSet::PrevRecord(WORD* status) {
    if (!Return(status))
        return nullptr;
    return Fetch(status, [&](WORD& r) { return DbPrevRecord(mSessionNumber, mRecordSet, &r); });
}

std::unique_ptr<cDbHandle> cDbRecordSet::CurrentRecord(WORD* status) {
    if (!Return(status))
        return nullptr;
    return Fetch(status, [&](WORD& r) { return DbCurrentRecord(mSessionNumber, mRecordSet, &r); });
}

std::unique_ptr<cDbHandle> cDbRecordSet::MoveRecord(LONG step, WORD* status) {
    if (!Return(status))
        return nullptr;
    return Fetch(status,
                 [&](WORD& r) { return DbMoveRecord(mSessionNumber, mRecordSet, step, &r); });
}

std::unique_ptr<cDbHandle> cDbRecordSet::GotoRecord(LONG position, WORD* status) {
    // A move to a fixed position makes a postponed return pointless, so it is dropped. Return also
    // comes through here, which is why a return is carried out only once.
    mReturnTo = -1;
    return Fetch(status,
                 [&](WORD& r) { return DbGotoRecord(mSessionNumber, mRecordSet, position, &r); });
}

// Makes no engine call; the move waits for the next relative step. A negative position means that
// nothing is waiting.
void cDbRecordSet::ReturnLater(LONG position) {
    mReturnTo = position;
}

bool cDbRecordSet::Return(WORD* status) {
    if (mReturnTo < 0)
        return true;
    WORD returned = 0;
    // The record fetched here is dropped at once; only the move matters. The position is passed by
    // value, so clearing mReturnTo inside GotoRecord does not disturb it.
    if (GotoRecord(mReturnTo, &returned))
        return true;
    // The record to go back to is gone: a step from a place the set never
    // reached would answer another record than the one after it.
    if (status)
        *status = returned;
    return false;
}

// A refusal comes back as the status for the caller to handle; only a failure held by the session
// is thrown.
WORD cDbRecordSet::StandOn(cDbHandle& record) {
    const WORD status = DbCopyRecordState(mSessionNumber, record.GetHandle(), mRecordSet);
    // Refused, the set has not moved: a place given back still holds.
    if (status == 0)
        mReturnTo = -1;
    mSession->ThrowIfFailed();
    return status;
}

cString cDbRecordSet::Op1136ToString() {
    cString text;
    WORD status = 0;
    {
        EngineBlock block(64);
        status = DbOp1136(mSessionNumber, mRecordSet ? mRecordSet : 1, block.Value());
        mSession->ThrowIfFailed();
        // The text is copied while the engine block still exists, and the status is checked after
        // the block has gone.
        if (status == 0)
            text = block.Text();
    }
    mSession->Check(status, __LINE__);
    return text;
}

void cDbRecordSet::Op1136ToBuffer(LPSTR buffer, std::size_t size) {
    const cString text = Op1136ToString();
    if (!buffer || size == 0)
        return;
    // One byte is kept for the closing zero: ten characters into a buffer of 8 give the first
    // seven and the zero.
    const std::size_t n = std::min(text.Str().size(), size - 1);
    std::memcpy(buffer, text.Str().data(), n);
    buffer[n] = 0;
}

// Answers from the way the set was opened where that is enough: two specifications mean
// restricted, all records mean not. A set opened from one specification is looked up in the engine
// on each call, as that answer is not stored.
WORD cDbRecordSet::IsRestricted() {
    if (mRestricted)
        return 1;
    if (mKind == kTwoSpecifications) {
        mRestricted = 1;
        return 1;
    }
    if (mKind == kAllRecords)
        return 0;
    BYTE restricted = 0;
    mSession->Check(DbIsRestricted(mSessionNumber, mRecordSet, &restricted), __LINE__);
    return restricted;
}
