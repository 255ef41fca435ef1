/*
 * Looks up a table by name in sqlite_master and, where a probe table is lacking, runs the SQL that
 * makes a whole group of tables in one transaction.
 */
#include "platform/dbeng/own_tables.h"

#include "platform/dbeng/database_file_internal.h"

namespace dbeng {

bool HasTable(SqliteDb& db, const char* name) {
    return detail::Guarded("reading the database's tables", [&] {
        Statement& st =
            db.cached("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
        st.bind(1, std::string_view(name));
        const bool there = st.step() && st.columnInt(0) == 1;
        st.reset();
        return there;
    });
}

void EnsureTables(SqliteDb& db, const char* probe, const char* sql, const char* what) {
    if (HasTable(db, probe))
        return;
    try {
        Transaction t(db);
        db.exec(sql);
        t.commit();
        db.forgetStatements();
    } catch (const SqliteError& e) {
        // The low byte is SQLite's primary result code, so the extended read-only codes are let
        // through as well.
        if ((e.code() & 0xFF) != SQLITE_READONLY)
            throw EngineError(detail::StatusOf(e), std::string("making ") + what + ": " + e.what());
    }
}

} // namespace dbeng
