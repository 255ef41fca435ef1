#pragma once
// What the sources of the database file share among themselves: the column
// names of the records table, turning SQLite's failures into the engine's,
// and reading a stored value. Included by database_file*.cpp only.

#include "platform/dbeng/database_file.h"

#include <string>

namespace dbeng::detail {

// The records table's column of a field: made from the id alone, never from
// a label a user typed.
inline std::string Column(WORD id) {
    return "f" + std::to_string(id);
}

inline DBSTATUS StatusOf(const SqliteError& e) {
    switch (e.code() & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DBERR_BUSY;
    case SQLITE_INTERRUPT:
        return DBERR_USERABORT;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DBERR_CANTOPEN;
    case SQLITE_NOMEM:
        return DBERR_NOMEMORY;
    default:
        return DBERR_STORAGE;
    }
}

// Runs `work`, turning SQLite's failures into the engine's, with `what` (the
// step that failed) before SQLite's text.
template <typename F> auto Guarded(const char* what, F&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const SqliteError& e) {
        throw EngineError(StatusOf(e), std::string(what) + ": " + e.what());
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

} // namespace dbeng::detail
