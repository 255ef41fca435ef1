#pragma once
// The frame of every engine call: finds the session, runs the work inside one
// handler that turns every failure into a status (no exception leaves a call)
// and records the failure in the session's status record.

#include "platform/dbeng/database_file_internal.h"
#include "platform/dbeng/engine_session.h"
#include "platform/dbeng/security.h"
#include "platform/dbeng/sqlite_db.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace dbeng {

namespace detail {

// The start of a call that looks: within the write transaction looked in
// (a bulk update's group, where most calls of a long run come) no other
// program can commit, so the look is made at once; else
// EngineSession::beforeCall looks as it is due.
inline void BeforeCall(EngineSession& s) {
    SessionSecurity* sec = s.madeSecurity();
    if (sec && s.hasDatabase() && sec->inLookedTransaction(s.database().db())) {
        sec->lookedThisCall = true;
        return;
    }
    s.beforeCall();
}

// The start of a call that does not look: the checks of rights in the call
// look as in any other.
inline void BeforeCallWithoutLook(EngineSession& s) {
    if (SessionSecurity* sec = s.madeSecurity())
        sec->lookedThisCall = false;
}

// The frame itself; `look` false for a call of CallWithoutLook. A failure
// is told apart and recorded out of the way of the calls that succeed.
template <bool look, typename F> DBSTATUS Framed(WORD number, F&& work) {
    EngineSession* session = EngineSession::ForCall(number);
    if (!session)
        return DBERR_BADSESSION;
    EngineSession::CallScope scope(*session);
    session->noteRecord(0);
    try {
        if constexpr (look)
            BeforeCall(*session);
        else
            BeforeCallWithoutLook(*session);
        work(*session);
        return DB_OK;
    } catch (...) {
        return session->failCall();
    }
}

} // namespace detail

// Runs `work` for a session. The call's scope keeps the session alive while
// a callback inside the call ends it.
template <typename F> DBSTATUS Call(WORD number, F&& work) {
    return detail::Framed<true>(number, std::forward<F>(work));
}

// The same for a call that uses the security only through checks that look
// for themselves (a field's access at the field's read), or not at all
// (freeing a handle, stepping to a record): it does not look for other
// programs' changes at its start, the next call looking as it is due.
// Records are stepped through and read by such calls alone, so that they
// pay no clock read for a look that would decide nothing.
template <typename F> DBSTATUS CallWithoutLook(WORD number, F&& work) {
    return detail::Framed<false>(number, std::forward<F>(work));
}

inline void Require(bool condition, const char* what) {
    if (!condition)
        throw EngineError(DBERR_BADARGUMENT, what);
}

// Copies `text` into a buffer of `size` bytes, with its zero when there is
// room for it. A text longer than the buffer fills it, cut and ended by a
// zero, and the call fails with DBERR_BUFFERTOOSMALL.
// EndCopy ends a buffer of `size` bytes that holds, as far as they fit, the
// first bytes of a text of `length` bytes, by the same rules.
inline void EndCopy(LPSTR buffer, WORD size, std::size_t length) {
    if (length < size)
        buffer[length] = 0;
    if (length > size) {
        if (size)
            buffer[size - 1] = 0;
        throw EngineError(DBERR_BUFFERTOOSMALL, "The value is longer than the buffer of " +
                                                    std::to_string(size) + " bytes.");
    }
}

inline void CopyOut(LPSTR buffer, WORD size, const std::string& text) {
    Require(buffer != nullptr, "No buffer was given.");
    std::memcpy(buffer, text.data(), std::min<std::size_t>(text.size(), size));
    EndCopy(buffer, size, text.size());
}

// The field of the open database with that id: DBERR_NOFIELD when there is none.
inline const FieldDef& FieldOf(EngineSession& s, WORD id) {
    const FieldDef* f = s.database().field(id);
    if (!f)
        throw EngineError(DBERR_NOFIELD, "No field has the id " + std::to_string(id) + ".");
    return *f;
}

// The record behind a handle: DBERR_BADHANDLE for a record set, a list or a
// handle the session does not have. The database must be open.
inline RecordObject& RecordOf(EngineSession& s, WORD handle) {
    s.database();
    RecordObject& r = s.record(handle);
    if (r.kind != RecordObject::Kind::Record)
        throw EngineError(DBERR_BADHANDLE, "The handle is no record.");
    s.noteRecord(r.rid);
    return r;
}

// Releases the record lock the handle holds, if it holds one.
inline void ReleaseLock(EngineSession& s, RecordObject& r) {
    if (!r.lockRow)
        return;
    std::int64_t row = r.lockRow;
    r.lockRow = 0;
    s.database().unlockRow(row);
}

// The stored record behind a handle, for a change: DBERR_NORECORD for a
// record not added yet.
inline RecordObject& StoredRecordOf(EngineSession& s, WORD handle) {
    RecordObject& r = RecordOf(s, handle);
    if (r.rid == 0)
        throw EngineError(DBERR_NORECORD, "The record has not been added yet.");
    return r;
}

// Runs `change` (which writes or deletes the stored record behind `r`) in one
// write transaction with the look at other programs' locks and the release
// of the handle's own lock: someone else's record lock refuses the change
// with DBERR_LOCKED, the whole database's with DBERR_LOCKREFUSED (a lock the
// handle holds already stands). While the transaction runs no other program
// can commit, nor could it see a lock the change would take and release
// again, so a change without a lock of the handle's takes no lock row; the
// change, the record's check and the release commit together. A change that
// fails changes nothing, and the handle keeps the lock it held. Within a
// bulk update the change is a step of the group, which commits it as the
// group is due.
template <typename F> void ChangeStoredRecord(EngineSession& s, RecordObject& r, F&& change) {
    DatabaseFile& db = s.database();
    if (db.inBulk()) {
        if (!r.lockRow)
            db.requireRecordFree(r.rid);
        change();
        ReleaseLock(s, r);
        return;
    }
    detail::Guarded("changing a record", [&] {
        Transaction t(db.db());
        if (!r.lockRow)
            db.requireRecordFree(r.rid);
        change();
        if (r.lockRow)
            db.unlockRow(r.lockRow);
        t.commit();
    });
    r.lockRow = 0;
}

} // namespace dbeng
