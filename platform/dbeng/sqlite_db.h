#pragma once
// A thin RAII layer over one SQLite connection: statements with bound
// parameters only, and an error type that carries SQLite's code. Used only
// inside the engine.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dbeng {

// Thrown for a failed SQLite call; the engine turns it into a status.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& what) : std::runtime_error(what), mCode(code) {}
    int code() const { return mCode; }

private:
    int mCode;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binding is 1-based, as SQLite's.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view text);
    Statement& bindBlob(int index, std::string_view bytes);
    Statement& bindNull(int index);
    // Steps once: true while a row is there.
    bool step();
    // Runs to the end, for statements without rows.
    void run();
    void reset();

    int columnType(int column) const { return sqlite3_column_type(mStmt, column); }
    std::int64_t columnInt(int column) const { return sqlite3_column_int64(mStmt, column); }
    double columnDouble(int column) const { return sqlite3_column_double(mStmt, column); }
    std::string columnText(int column) const;
    bool columnIsNull(int column) const { return columnType(column) == SQLITE_NULL; }
    sqlite3_stmt* raw() const { return mStmt; }

private:
    sqlite3* mDb;
    sqlite3_stmt* mStmt = nullptr;
};

class SqliteDb {
public:
    // Opens an existing file (create false) or makes it; throws SqliteError.
    SqliteDb(const std::string& path, bool create);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    sqlite3* handle() const { return mDb; }
    // Runs statements without parameters (schema, pragmas, transactions).
    void exec(const std::string& sql);
    // The single integer or text a query answers, if any row.
    std::optional<std::int64_t> queryInt(std::string_view sql);
    std::optional<std::string> queryText(std::string_view sql);
    bool inTransaction() const { return sqlite3_get_autocommit(mDb) == 0; }

private:
    sqlite3* mDb = nullptr;
};

// An IMMEDIATE transaction (a savepoint when one is open already) that rolls
// back unless committed.
class Transaction {
public:
    explicit Transaction(SqliteDb& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    SqliteDb& mDb;
    bool mOpen = false;
    bool mNested = false;
};

} // namespace dbeng
