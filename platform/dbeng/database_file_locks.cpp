// The database file's lock table: the holds of this program (its open, the
// database lock, record locks), the holders named to others, and the rows of
// programs that have ended, released.

#include "platform/dbeng/database_file_internal.h"

#include <algorithm>

namespace dbeng {

using namespace detail;

// Writes one row under this program's identity and returns its id, which unlockRow needs to delete
// it. Nothing is checked here: a caller that must not collide with other holders looks first, in
// the same transaction. The kinds stand as plain numbers in the queries below, so LockKind and
// those queries must change together.
std::int64_t DatabaseFile::insertLock(LockKind kind, std::int64_t rid) {
    Statement& row = mDb->cached("INSERT INTO locks(owner, kind, rid, user, host, pid, started)"
                                 " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    row.bind(1, mWho.owner)
        .bind(2, std::int64_t{kind})
        .bind(3, rid)
        .bind(4, std::string_view(mWho.user))
        .bind(5, std::string_view(mWho.host))
        .bind(6, mWho.pid)
        .bind(7, mWho.started)
        .run();
    return mDb->lastInsertRowid();
}

// The 0 stands where a record id would: an open concerns no one record. The row still counts
// against others, since lockDatabase refuses while another owner has one.
void DatabaseFile::recordOpenLock() {
    mOpenRow = insertLock(kLockOpen, 0);
}

// Looks only at rows of this host, because a process id can be checked only on the machine it
// belongs to. Rows left by programs on other hosts stay.
void DatabaseFile::purgeStaleLocks() {
    Transaction t(*mDb);
    Statement rows(*mDb, "SELECT id, pid, started FROM locks WHERE host = ?1");
    rows.bind(1, std::string_view(mWho.host));
    // The ids are gathered first and deleted after the walk, so the query does not step through a
    // table that is changing under it.
    std::vector<std::int64_t> stale;
    while (rows.step()) {
        std::int64_t pid = rows.columnInt(1);
        // The start time tells a reused process id from the program that wrote the row: with pid
        // 812 and start 5000 stored, a process 812 that started at 9000 is another one, and the
        // row goes.
        if (pid <= 0 || ProcessStartTime(pid) != rows.columnInt(2))
            stale.push_back(rows.columnInt(0));
    }
    Statement drop(*mDb, "DELETE FROM locks WHERE id = ?1");
    for (auto id : stale) {
        // SQLite takes new bindings only on a statement that has been reset since its last run.
        drop.reset();
        drop.bind(1, id).run();
    }
    t.commit();
}

// Names the other programs in the order their rows were added. With lockOnly, those that merely
// have the file open are left out. Stale rows are not removed here, so a caller that wants none of
// them purges first.
std::vector<std::string> DatabaseFile::holders(bool lockOnly, bool& otherLock) {
    otherLock = false;
    std::vector<std::string> names;
    Statement st(*mDb, "SELECT owner, kind, user, host FROM locks WHERE kind IN (0, 1) "
                       "ORDER BY id");
    while (st.step()) {
        bool mine = st.columnInt(0) == mWho.owner;
        int kind = static_cast<int>(st.columnInt(1));
        // Set before the skip below, so otherLock is right whichever way lockOnly stands.
        if (kind == kLockDatabase && !mine)
            otherLock = true;
        if (mine || (lockOnly && kind != kLockDatabase))
            continue;
        std::string name = st.columnText(2) + " on " + st.columnText(3);
        // A program with both an open row and a database lock has two rows but is named once, as
        // are two programs of one user on one host.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

// Reads through a connection of its own and needs no open DatabaseFile. Failures are swallowed and
// the names read so far returned, so an empty list does not prove that nobody holds the database.
std::vector<std::string> DatabaseFile::HoldersOf(const std::string& fileName) {
    std::vector<std::string> names;
    if (!FileExists(fileName))
        return names;
    try {
        SqliteDb db(fileName, false);
        db.setBusyTimeout(2000);
        Statement st(db, "SELECT user, host FROM locks WHERE kind = 1 ORDER BY id");
        while (st.step())
            names.push_back(st.columnText(0) + " on " + st.columnText(1));
    } catch (const SqliteError&) {
    }
    return names;
}

// A nonzero mDatabaseLockRow means the lock is held. Repeated calls are not counted: one
// unlockDatabase ends them all.
void DatabaseFile::lockDatabase() {
    if (mDatabaseLockRow)
        return;
    Guarded("locking the database", [&] {
        purgeStaleLocks();
        // The look at the others and the insert share one transaction, so no other program's row
        // can come in between. A throw leaves it uncommitted.
        Transaction t(*mDb);
        Statement others(*mDb, "SELECT user, host FROM locks WHERE owner <> ?1 AND kind IN (0, 1)");
        others.bind(1, mWho.owner);
        std::string text;
        while (others.step())
            text +=
                (text.empty() ? "" : ", ") + others.columnText(0) + " on " + others.columnText(1);
        if (!text.empty())
            throw EngineError(DBERR_LOCKED, "The database is in use by " + text + ".");
        mDatabaseLockRow = insertLock(kLockDatabase, 0);
        t.commit();
    });
}

void DatabaseFile::unlockDatabase() {
    if (!mDatabaseLockRow)
        return;
    // The field is cleared only after the row is gone: if the delete throws, the id is kept and
    // the unlock can be tried again.
    unlockRow(mDatabaseLockRow);
    mDatabaseLockRow = 0;
}

// Gives the user alone, without the host, and an empty text when no other program holds the
// record. A lock on the whole database does not show here.
std::string DatabaseFile::recordHolder(std::int64_t rid) {
    return Guarded("reading the record's lock", [&] {
        purgeStaleLocks();
        Statement other(*mDb, "SELECT user FROM locks WHERE kind = 2 AND rid = ?1 "
                              "AND owner <> ?2 ORDER BY id");
        other.bind(1, rid).bind(2, mWho.owner);
        return other.step() ? other.columnText(0) : std::string();
    });
}

// Throws when another program stands in the way and returns quietly otherwise; it takes no lock
// itself.
void DatabaseFile::requireRecordFreeNow(std::int64_t rid) {
    Guarded("locking the record", [&] {
        // In a transaction that holds the write lock (a bulk update) what
        // others hold cannot change but for this program's own removal of
        // stale locks: a record none of them holds is free at a look at
        // what was read at the transaction's first check.
        if (mBulk && mDb->inTransaction()) {
            OthersLocks& kept = mOthersLocks;
            // The kept copy is good for one transaction only. When a bulk group commits and the
            // next begins, the epoch differs and the others' locks are read anew.
            if (kept.epoch != mDb->transactionEpoch()) {
                kept.whole = false;
                kept.records.clear();
                Statement& all =
                    mDb->cached("SELECT kind, rid FROM locks WHERE owner <> ?1 AND kind IN (1, 2)");
                all.bind(1, mWho.owner);
                while (all.step()) {
                    if (all.columnInt(0) == kLockDatabase)
                        kept.whole = true;
                    else
                        kept.records.push_back(all.columnInt(1));
                }
                all.reset();
                std::sort(kept.records.begin(), kept.records.end());
                kept.epoch = mDb->transactionEpoch();
            }
            // Only a clear answer is taken from the copy. It holds no names and may include ended
            // programs, so a conflict goes on to the queries below.
            if (kept.leaves(rid))
                return;
        }
        auto holderOf = [&](const char* sql) -> std::optional<std::string> {
            Statement& st = mDb->cached(sql);
            st.bind(1, mWho.owner).bind(2, rid);
            std::optional<std::string> name;
            if (st.step())
                name = st.columnText(0) + " on " + st.columnText(1);
            // A cached statement outlives this call; left unreset, it would keep its read open.
            st.reset();
            return name;
        };
        // A program that holds the whole database (for a database-wide
        // change) refuses every record lock, whoever holds the record.
        auto look = [&](std::optional<std::string>& whole, std::optional<std::string>& record) {
            // The empty test ?2 = ?2 gives this query a second parameter, since holderOf binds two
            // for either text.
            whole = holderOf("SELECT user, host FROM locks WHERE kind = 1 AND owner <> ?1 "
                             "AND ?2 = ?2");
            record = whole ? std::nullopt
                           : holderOf("SELECT user, host FROM locks WHERE kind = 2 AND "
                                      "owner <> ?1 AND rid = ?2");
        };
        std::optional<std::string> whole, record;
        look(whole, record);
        // Locks of programs that have ended matter only when they stand in
        // the way, so they are looked for only then.
        if (whole || record) {
            purgeStaleLocks();
            mOthersLocks.epoch = ~std::uint64_t{0}; // read again after the purge
            // The second look decides. If an ended program held the whole database and a live one
            // holds the record, the first look finds the former and this one the latter.
            look(whole, record);
        }
        if (whole)
            throw EngineError(DBERR_LOCKREFUSED, "The record cannot be locked while " + *whole +
                                                     " holds the whole database.");
        if (record)
            throw EngineError(DBERR_LOCKED, "The record is in use by " + *record + ".");
    });
}

// The caller keeps the returned row id and gives it to unlockRow to release the record.
std::int64_t DatabaseFile::lockRecord(std::int64_t rid) {
    return Guarded("locking the record", [&] {
        Transaction t(*mDb);
        requireRecordFree(rid);
        std::int64_t id = insertLock(kLockRecord, rid);
        t.commit();
        return id;
    });
}

void DatabaseFile::unlockRow(std::int64_t row) {
    Guarded("releasing a lock", [&] {
        // One statement needs no transaction of its own.
        Statement& drop = mDb->cached("DELETE FROM locks WHERE id = ?1 AND owner = ?2");
        drop.bind(1, row).bind(2, mWho.owner).run();
        drop.reset();
    });
}

// Purges first, so an ended program on this host is not named. Of several holders the one with the
// oldest row is given; an empty text means none.
std::string DatabaseFile::holder(Hold kind, std::int64_t what) {
    return Guarded("reading a hold", [&] {
        purgeStaleLocks();
        Statement other(*mDb, "SELECT user, host FROM locks WHERE kind = ?1 AND rid = ?2 "
                              "AND owner <> ?3 ORDER BY id");
        other.bind(1, static_cast<std::int64_t>(kind)).bind(2, what).bind(3, mWho.owner);
        return other.step() ? other.columnText(0) + " on " + other.columnText(1) : std::string();
    });
}

bool DatabaseFile::holds(Hold kind, std::int64_t what) {
    return Guarded("reading a hold", [&] {
        Statement mine(*mDb, "SELECT 1 FROM locks WHERE kind = ?1 AND rid = ?2 AND owner = ?3");
        mine.bind(1, static_cast<std::int64_t>(kind)).bind(2, what).bind(3, mWho.owner);
        return mine.step();
    });
}

// Hold values are stored in the same column as LockKind values, so the two must not clash unless
// they mean the same.
void DatabaseFile::hold(Hold kind, std::int64_t what) {
    Guarded("taking a hold", [&] {
        Transaction t(*mDb);
        const std::string other = holder(kind, what);
        if (!other.empty())
            throw EngineError(DBERR_LOCKED, "It is in use by " + other + ".");
        // Holding the same thing twice leaves one row, and a single release ends it.
        if (!holds(kind, what))
            insertLock(static_cast<LockKind>(kind), what);
        t.commit();
    });
}

// Finds the row by what is held, so no row id need be kept. Releasing something not held changes
// nothing.
void DatabaseFile::release(Hold kind, std::int64_t what) {
    Guarded("releasing a hold", [&] {
        Transaction t(*mDb);
        Statement drop(*mDb, "DELETE FROM locks WHERE kind = ?1 AND rid = ?2 AND owner = ?3");
        drop.bind(1, static_cast<std::int64_t>(kind)).bind(2, what).bind(3, mWho.owner).run();
        t.commit();
    });
}

void DatabaseFile::renameHolder(const std::string& user) {
    // Open read-only, this program holds nothing to be named by.
    if (mReadOnly) {
        mWho.user = user;
        return;
    }
    Guarded("naming the lock table's holder", [&] {
        Transaction t(*mDb);
        // Renames every row of this owner at once, so that others are told the new name for locks
        // taken earlier too.
        Statement rename(*mDb, "UPDATE locks SET user = ?1 WHERE owner = ?2");
        rename.bind(1, std::string_view(user)).bind(2, mWho.owner).run();
        t.commit();
        // Set after the commit: if the update fails, rows added later still carry the name the
        // table has.
        mWho.user = user;
    });
}

} // namespace dbeng
