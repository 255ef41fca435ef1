/*
 * Opens an engine record set, or takes over one given by its handle, and steps through its
 * records. Each move passes its engine call to Fetch, which turns the record handle into an owned
 * cDbHandle and the engine's answer into a status or an exception. The moves use the session
 * pointer, so the session must outlive them.
 */
#include "engine/db_record_set.h"

#include "engine/cleanup_report.h"
#include "engine/db_handle.h"
#include "engine/db_session.h"

#include "platform/dbeng/dbeng.h"

namespace {
cDbRecordSet* gCurrentRecordSet = nullptr;
} // namespace

cDbRecordSet* cDbRecordSet::GetCurrent() {
    return gCurrentRecordSet;
}

cDbRecordSet::cDbRecordSet(cDbSession* session)
    : mSession(session), mSessionNumber(session->GetSessionNumber()) {
    // If Check throws, the constructor has not finished and the destructor does not run, so no set
    // is closed that was never opened.
    WORD handle = 0;
    mSession->Check(DbOpenAllRecords(mSessionNumber, &handle), __LINE__);
    mRecordSet = handle;
    mKind = kAllRecords;
    gCurrentRecordSet = this;
}

cDbRecordSet::cDbRecordSet(cDbSession* session, WORD recordSet)
    : mSession(session), mSessionNumber(session->GetSessionNumber()), mRecordSet(recordSet) {}

cDbRecordSet::~cDbRecordSet() {
    if (mRecordSet != 0) {
        const WORD status = DbCloseRecordSet(mSessionNumber, mRecordSet);
        // A destructor must not throw, so a failed close is reported and destruction goes on.
        if (status)
            ReportEngineCleanupFailure(mSessionNumber, status, "DbCloseRecordSet");
    }
    gCurrentRecordSet = nullptr;
}

template <class F> std::unique_ptr<cDbHandle> cDbRecordSet::Fetch(WORD* status, F&& call) {
    WORD record = 0;
    const WORD result = call(record);
    mSession->ThrowIfFailed();
    std::unique_ptr<cDbHandle> holder;
    // With answer 0 and handle 7 the holder owns 7. With DBERR_NORECORD the caller gets null and
    // that status, so having no record there is an ordinary result; other answers go to Check.
    if (result == 0) {
        try {
            holder = std::make_unique<cDbHandle>(record, mSession);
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
    return Fetch(status, [&](WORD& r) { return DbNextRecord(mSessionNumber, mRecordSet, &r); });
}

std::unique_ptr<cDbHandle> cDbRecordSet::PrevRecord(WORD* status) {
    return Fetch(status, [&](WORD& r) { return DbPrevRecord(mSessionNumber, mRecordSet, &r); });
}

std::unique_ptr<cDbHandle> cDbRecordSet::CurrentRecord(WORD* status) {
    return Fetch(status, [&](WORD& r) { return DbCurrentRecord(mSessionNumber, mRecordSet, &r); });
}

std::unique_ptr<cDbHandle> cDbRecordSet::MoveRecord(LONG step, WORD* status) {
    return Fetch(status,
                 [&](WORD& r) { return DbMoveRecord(mSessionNumber, mRecordSet, step, &r); });
}

std::unique_ptr<cDbHandle> cDbRecordSet::GotoRecord(LONG position, WORD* status) {
    return Fetch(status,
                 [&](WORD& r) { return DbGotoRecord(mSessionNumber, mRecordSet, position, &r); });
}

WORD cDbRecordSet::IsRestricted() {
    if (mRestricted)
        return 1;
    if (mKind == kTwoSpecifications) {
        mRestricted = 1;
        return 1;
    }
    return 0;
}
