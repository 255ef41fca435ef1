// The lock calls: the database lock, the holders named to the front end, and
// record locks through record handles.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/stored_items.h"

#include "platform/win/codepage.h"

#include <algorithm>
#include <optional>

using namespace dbeng;

namespace {

// Each text is followed by a zero byte and one more zero closes the list, so {"Ann", "Bob"} gives
// 9 bytes and an empty list a single zero.
std::string TextList(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) {
        out += win::Utf8ToCp1252(s);
        out += '\0';
    }
    out += '\0';
    return out;
}

// Whether the stored record differs from what the handle read of it (its
// own pending changes aside): another session changed or deleted it.
bool ChangedSinceRead(EngineSession& s, const RecordObject& r) {
    const std::optional<FieldValues> stored = s.database().loadRecord(r.rid);
    if (!stored)
        return true;
    RecordObject now;
    now.setValues(*stored);
    for (const FieldDef& f : s.database().fields()) {
        if (std::find(r.changed.begin(), r.changed.end(), f.id) != r.changed.end())
            continue;
        const Value* mine = r.find(f.id);
        const Value* theirs = now.find(f.id);
        // A field that is absent and one that holds an empty value count as equal; the values
        // themselves are compared only when both sides have one.
        const bool mineEmpty = !mine || IsEmpty(*mine);
        const bool theirsEmpty = !theirs || IsEmpty(*theirs);
        if (mineEmpty != theirsEmpty || (!mineEmpty && *mine != *theirs))
            return true;
    }
    return false;
}

} // namespace

extern "C" {

DBSTATUS DbLockDatabase(WORD session) {
    return Call(session, [&](EngineSession& s) {
        // DbOp1122 names an item's holder ahead of the database's, so one left from an earlier
        // lookup is cleared before the lock is tried; if the lock is refused, the database's
        // holders are named.
        s.items().itemHolder.clear();
        s.database().lockDatabase();
    });
}

DBSTATUS DbUnlockDatabase(WORD session) {
    return Call(session, [&](EngineSession& s) { s.database().unlockDatabase(); });
}

DBSTATUS DbGetLockHolders(WORD session, DWORD block, WORD kind, BYTE* flag) {
    return Call(session, [&](EngineSession& s) {
        bool otherLock = false;
        auto names = s.database().holders(kind == 1, otherLock);
        if (flag)
            *flag = otherLock ? 1 : 0;
        s.writeBlock(block, TextList(names));
    });
}

DBSTATUS DbOp1122(WORD session, DWORD block) {
    return Call(session, [&](EngineSession& s) {
        std::string text;
        if (s.hasDatabase() && !s.items().itemHolder.empty()) {
            // The holder of the item the last lookup found held.
            text = s.items().itemHolder;
        } else if (s.hasDatabase()) {
            bool otherLock = false;
            for (auto& n : s.database().holders(false, otherLock))
                text += (text.empty() ? "" : ", ") + n;
        } else {
            // With no database open there is nothing to ask, so the names kept in the session are
            // told, such as those DbOp1131 gathers when a lock refuses it.
            text = s.lastHolders;
        }
        std::string out = win::Utf8ToCp1252(text);
        out += '\0';
        s.writeBlock(block, out);
    });
}

DBSTATUS DbLockHandle(WORD session, WORD handle, BYTE* flag) {
    return Call(session, [&](EngineSession& s) {
        // Cleared first, so that a handle without a stored record, or a refused lock, leaves the
        // caller a zero.
        if (flag)
            *flag = 0;
        RecordObject& r = s.record(handle);
        if (r.kind != RecordObject::Kind::Record || r.rid == 0)
            return;
        s.noteRecord(r.rid);
        if (r.lockRow)
            throw EngineError(DBERR_ALREADYLOCKED, "The record is already locked.");
        // The lock is taken before the comparison: the other way round, another session could
        // change the record between the two steps and the flag would miss it. A flag of 1 means
        // that the lock is held but the handle's values are out of date.
        r.lockRow = s.database().lockRecord(r.rid);
        if (flag)
            *flag = ChangedSinceRead(s, r) ? 1 : 0;
    });
}

DBSTATUS DbUnlockHandle(WORD session, WORD handle) {
    return Call(session, [&](EngineSession& s) { ReleaseLock(s, s.record(handle)); });
}

} // extern "C"
