// The record set calls: opening every record, stepping, moving and going to a
// position, and counting.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"

#include <memory>

using namespace dbeng;

namespace {

// Takes the row as an rvalue because its values are used up here: they either come from the set's
// rows read ahead or are swapped out of `row`, so nothing is copied.
WORD NewRecordHandle(EngineSession& s, RecordSet& set, RecordSet::Row&& row) {
    auto r = s.newRecordObject();
    r->rid = row.first;
    // A row read ahead goes to the handle as read, the handle's room back to
    // the set for the rows it reads next.
    if (!set.handOver(row.first, *r))
        r->values().swap(row.second);
    // The object gets its handle only once it is filled, so a failure further up leaves no
    // half-made record in the session.
    return s.addRecord(std::move(r));
}

// The shared path of the stepping calls, which differ only in `step`.
template <typename F> DBSTATUS Fetch(WORD session, WORD set, WORD* record, F&& step) {
    return CallWithoutLook(session, [&](EngineSession& s) {
        // Checked before `step` runs, so a call without a place for its answer does not move the
        // cursor.
        Require(record != nullptr, "No place for the record handle was given.");
        *record = 0;
        RecordSet& rs = s.recordSet(set);
        auto row = step(rs);
        // The cursor has not moved here and the handle is already 0. After a failed next on the
        // last record, a prev thus answers the one before it.
        if (!row)
            throw EngineError(DBERR_NORECORD, "There is no further record.");
        *record = NewRecordHandle(s, rs, std::move(*row));
    });
}

} // namespace

extern "C" {

// The set keeps a reference to the session's database and must not outlive it. It starts on no
// record and reads nothing yet.
DBSTATUS DbOpenAllRecords(WORD session, WORD* recordSet) {
    return Call(session, [&](EngineSession& s) {
        Require(recordSet != nullptr, "No place for the handle was given.");
        *recordSet = s.addRecordSet(std::make_unique<RecordSet>(s.database()));
    });
}

DBSTATUS DbCloseRecordSet(WORD session, WORD recordSet) {
    return Call(session, [&](EngineSession& s) { s.freeRecordSet(recordSet); });
}

DBSTATUS DbFirstRecord(WORD session, WORD recordSet, WORD* record) {
    // Positions count from 0; an empty set ends in DBERR_NORECORD.
    return Fetch(session, recordSet, record, [](RecordSet& rs) { return rs.gotoPosition(0); });
}

DBSTATUS DbNextRecord(WORD session, WORD recordSet, WORD* record) {
    return Fetch(session, recordSet, record, [](RecordSet& rs) { return rs.next(); });
}

DBSTATUS DbPrevRecord(WORD session, WORD recordSet, WORD* record) {
    return Fetch(session, recordSet, record, [](RecordSet& rs) { return rs.prev(); });
}

DBSTATUS DbCurrentRecord(WORD session, WORD recordSet, WORD* record) {
    return Fetch(session, recordSet, record, [](RecordSet& rs) { return rs.current(); });
}

DBSTATUS DbMoveRecord(WORD session, WORD recordSet, LONG step, WORD* record) {
    return Fetch(session, recordSet, record, [step](RecordSet& rs) { return rs.move(step); });
}

DBSTATUS DbGotoRecord(WORD session, WORD recordSet, LONG position, WORD* record) {
    return Fetch(session, recordSet, record,
                 [position](RecordSet& rs) { return rs.gotoPosition(position); });
}

DBSTATUS DbGetRecordCount(WORD session, WORD recordSet, DWORD* count) {
    // Unlike the record calls, this does not clear the answer first: a failed call leaves `count`
    // as it was.
    return Call(session, [&](EngineSession& s) {
        Require(count != nullptr, "No place for the count was given.");
        *count = static_cast<DWORD>(s.recordSet(recordSet).count());
    });
}

} // extern "C"
