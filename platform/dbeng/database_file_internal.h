#pragma once
// What the sources of the database file share among themselves: the column
// names of the records table, turning SQLite's failures into the engine's,
// and reading a stored value. Included by the engine's sources only.

#include "platform/dbeng/database_file.h"

#include <string>

namespace dbeng::detail {

// What the meta table of every database file of this program says it is.
constexpr const char* kFormatTag = "zevra-database";
constexpr int kFormatVersion = 1;

// The page cache of each database of a connection (the database file, the
// index file, the connection's own tables), in KiB. Pages stay valid between
// calls while no one changes the file, so a large cache spares rereading them
// for every step through a set, and keys added in no order of theirs (an
// indexed field's, in bulk) find most of their pages in it.
constexpr int kCacheKib = 65536;

inline std::string CacheSizeSql(const std::string& schema) {
    return "PRAGMA " + schema + ".cache_size=-" + std::to_string(kCacheKib);
}

// The records table's column of a field: made from the id alone, never from
// a label a user typed.
inline std::string Column(WORD id) {
    return "f" + std::to_string(id);
}

inline DBSTATUS StatusOf(const SqliteError& e) {
    // A page that fails its check: the index file can be built again, the
    // database file is damaged.
    if (e.code() == SQLITE_IOERR_DATA)
        return e.damagedSchema() == "main" || e.damagedSchema().empty() ? DBERR_DAMAGED
                                                                        : DBERR_NOINDEX;
    switch (e.code() & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DBERR_BUSY;
    case SQLITE_INTERRUPT:
        return DBERR_USERABORT;
    case SQLITE_NOTADB:
        return DBERR_CANTOPEN;
    case SQLITE_CORRUPT:
        return DBERR_DAMAGED;
    case SQLITE_READONLY:
        return DBERR_READONLY;
    case SQLITE_NOMEM:
        return DBERR_NOMEMORY;
    default:
        return DBERR_STORAGE;
    }
}

// The text of a status made from SQLite's failure in the step `what`.
inline std::string TextOf(const SqliteError& e, const std::string& what) {
    switch (StatusOf(e)) {
    case DBERR_READONLY:
        return "The database is open read-only: nothing can be changed (" + what + ").";
    case DBERR_DAMAGED:
        return "The database file is damaged (" + what + "): " + e.what() + ".";
    case DBERR_NOINDEX:
        return "The index file is damaged (" + what + "): " + e.what() +
               "; it is built again when the database is next opened.";
    default:
        return what + ": " + e.what();
    }
}

// Runs `work`, turning SQLite's failures into the engine's, with `what` (the
// step that failed) before SQLite's text.
template <typename F> auto Guarded(const char* what, F&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const SqliteError& e) {
        throw EngineError(StatusOf(e), TextOf(e, what));
    }
}

// The value of a column as it is stored: a number, a text, the bytes of an
// attached object, or nothing.
inline Value ColumnValue(const Statement& st, int column) {
    switch (st.columnType(column)) {
    case SQLITE_INTEGER:
        return st.columnInt(column);
    case SQLITE_FLOAT:
        return st.columnDouble(column);
    case SQLITE_TEXT:
        return st.columnText(column);
    case SQLITE_BLOB:
        return st.columnBlob(column);
    default:
        return Value{};
    }
}

bool FileExists(const std::string& path);

// Makes an empty index file (or the one a rebuild fills) at `path`, in its
// folder and never through a link or over what another user left at the
// name, which the removal before could not take away: DBERR_STORAGE naming
// it then.
void MakeIndexFile(const std::string& path);

} // namespace dbeng::detail
