#pragma once
// A thin RAII layer over one SQLite connection: statements with bound
// parameters only, the connection's prepared statements kept for reuse, and
// an error type that carries SQLite's code. Used only inside the engine, and
// the engine's only road to SQLite: nothing else holds the connection.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dbeng {

// Thrown for a failed SQLite call; the engine turns it into a status.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& what, std::string damagedSchema = {})
        : std::runtime_error(what), mCode(code), mDamagedSchema(std::move(damagedSchema)) {}
    int code() const { return mCode; }
    // For damage the file layer found (SQLITE_IOERR_DATA): the database of
    // the connection it was found in ("main", "idx", ...); else empty.
    const std::string& damagedSchema() const { return mDamagedSchema; }

private:
    int mCode;
    std::string mDamagedSchema;
};

class SqliteDb;

class Statement {
public:
    // Prepares `sql` on the connection; throws SqliteError.
    Statement(SqliteDb& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binding is 1-based, as SQLite's.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view text) {
        return bindBytes(index, text, false, true);
    }
    Statement& bindBlob(int index, std::string_view bytes) {
        return bindBytes(index, bytes, true, true);
    }
    // The same without a copy: the bytes must stay as they are until the
    // statement has run.
    Statement& bindStatic(int index, std::string_view text) {
        return bindBytes(index, text, false, false);
    }
    Statement& bindBlobStatic(int index, std::string_view bytes) {
        return bindBytes(index, bytes, true, false);
    }
    Statement& bindNull(int index);
    // Steps once: true while a row is there.
    bool step();
    // Runs to the end, for statements without rows.
    void run();
    // Ready to run again; the parameters' bindings cleared unless told not to.
    void reset(bool clearBindings = true);

    // The columns a row has (0 for a statement of no SQL at all).
    int columnCount() const { return sqlite3_column_count(mStmt); }
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int columnType(int column) const { return sqlite3_column_type(mStmt, column); }
    std::int64_t columnInt(int column) const { return sqlite3_column_int64(mStmt, column); }
    double columnDouble(int column) const { return sqlite3_column_double(mStmt, column); }
    std::string columnText(int column) const;
    std::string columnBlob(int column) const;
    // The same without a copy, valid until the statement steps or resets.
    std::string_view columnTextView(int column) const;
    std::string_view columnBlobView(int column) const;
    bool columnIsNull(int column) const { return columnType(column) == SQLITE_NULL; }
    // The column's value as the statement holds it until its next step, for
    // reading its kind and bytes with one call into the library. The
    // connections have no mutex of their own (SQLITE_OPEN_NOMUTEX), so the
    // value needs none of the protection a shared connection would.
    sqlite3_value* columnValue(int column) const { return sqlite3_column_value(mStmt, column); }

private:
    Statement& bindBytes(int index, std::string_view bytes, bool blob, bool copy);

    sqlite3* mDb;
    sqlite3_stmt* mStmt = nullptr;
};

class SqliteDb {
public:
    // Opens an existing file (create false) or makes it, through the
    // engine's checked file layer (checksum_vfs.h); a new file keeps a
    // checksum in every page. `readOnly` opens it for reading only; a file
    // the process may not write is opened so anyway. Throws SqliteError.
    SqliteDb(const std::string& path, bool create, bool readOnly = false);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Runs statements without parameters (schema, pragmas, transactions).
    void exec(const std::string& sql);
    // The same where nothing may be thrown (undoing after a failure, in
    // destructors): answers whether it succeeded.
    bool execQuietly(const char* sql) noexcept;
    // The single integer or text a query answers, if any row.
    std::optional<std::int64_t> queryInt(std::string_view sql);
    std::optional<std::string> queryText(std::string_view sql);
    bool inTransaction() const { return sqlite3_get_autocommit(mDb) == 0; }
    // Whether the main file was opened for reading only.
    bool readOnly() const { return sqlite3_db_readonly(mDb, "main") == 1; }
    // Asks for checksums in the pages of database `schema` from its next
    // writing whole on (at once for a file still empty).
    void wantChecksums(const char* schema);
    // The row id the last insert of this connection made.
    std::int64_t lastInsertRowid() const { return sqlite3_last_insert_rowid(mDb); }
    // The rows the last change of this connection touched.
    int changes() const { return sqlite3_changes(mDb); }
    // How long a statement waits for another connection's lock.
    void setBusyTimeout(int milliseconds);
    // The 16 bytes at offset 24 of the main database file, its change
    // counter first, read as the file holds them now without taking a lock:
    // a commit by any connection changes them. A cheap look for whether
    // another program changed the file; empty when they cannot be read.
    std::string fileChangeBytes();
    // The connection's count of the main file's changes as its last read
    // found them: a commit by this or any other connection moves it once a
    // read of this connection starts after it. Asked without any read or
    // lock of the file; -1 when the connection cannot tell.
    std::int64_t readDataVersion();

    // The connection's prepared statement for `sql`, made on first use and
    // kept; answered reset, ready to bind. Valid until forgetStatements.
    Statement& cached(const std::string& sql);
    // Finalizes the kept statements: after a change of the schema, and
    // before the connection ends a transaction it must not leave open.
    void forgetStatements() {
        mCache.clear();
        ++mStatementGeneration;
    }
    // Changes whenever the kept statements are finalized.
    std::uint64_t statementGeneration() const { return mStatementGeneration; }
    // Runs a kept statement without parameters and rows (a transaction's
    // begin, commit, savepoint or release), prepared once.
    void run(const std::string& sql) { cached(sql).run(); }

    // A statement that writes nothing to the main database but starts a
    // write transaction on it. Once set, a transaction takes the main
    // database's write lock at its start as BEGIN IMMEDIATE would, and an
    // attached database joins only when it is first written, so that a
    // change of the main file alone commits that file alone (no super
    // journal spanning both). Unset, transactions begin IMMEDIATE.
    void setWriteLockProbe(std::string sql) { mWriteLockProbe = std::move(sql); }
    // Begins a transaction that will write (see setWriteLockProbe), and
    // commits the open one.
    void beginWrite();
    // What must read the records as they stand before anything is written
    // (a record set that has not taken its order yet): a watch runs, while
    // it lives, before each write transaction of the connection begins,
    // none being open. A watch that throws keeps the transaction from
    // beginning.
    class WriteWatch {
    public:
        WriteWatch(SqliteDb& db, std::function<void()> before);
        ~WriteWatch();
        WriteWatch(const WriteWatch&) = delete;
        WriteWatch& operator=(const WriteWatch&) = delete;

    private:
        SqliteDb& mDb;
        std::uint64_t mNumber;
    };
    // Runs the watches when no transaction is open: before a write
    // transaction begins by any road (beginWrite runs it itself).
    void beforeWrite();
    void commit();
    // Changes whenever a transaction begins or ends or a savepoint is rolled
    // back to: a mark a caller keeps to know whether what it wrote in this
    // transaction is still there, or that it is still the transaction in
    // which it last looked at what other programs committed.
    std::uint64_t transactionEpoch() const { return mEpoch; }
    // Moves the mark, for a transaction begun, ended or rolled back to by a
    // statement of the caller's own rather than beginWrite and commit.
    void noteTransactionChange() { ++mEpoch; }
    // Counts the transactions and savepoints rolled back, by the caller or
    // by SQLite itself after a failure: what was written since the count was
    // read may be gone when it moved.
    std::uint64_t rollbacks() const { return mRollbacks; }
    // Whether a Transaction opened inside another (a savepoint) is still
    // open: the outer transaction must not be committed under it.
    bool inSavepoint() const { return mSavepoints > 0; }

    // A function `name(text)` usable in SQL: null gives null; a text gives
    // what `function` answers for it, and a function that throws fails the
    // statement as out of memory. Throws SqliteError when it cannot be made.
    using TextFunction = std::string (*)(const char* text);
    void defineTextFunction(const char* name, TextFunction function);
    // A deterministic function of `args` arguments written against SQLite's
    // own interface (it must not throw), and a collation comparing texts as
    // kept (UTF-8). Both throw SqliteError when they cannot be made.
    using Function = void (*)(sqlite3_context*, int, sqlite3_value**);
    void defineFunction(const char* name, int args, Function function);
    // A function of any number of arguments that works for its caller
    // (`data`, its user data) as a statement runs: not deterministic, and
    // usable only in the connection's own statements, never from a view or
    // trigger a file brings.
    // The most arguments a function call may take on this connection.
    int functionArgumentLimit() const;
    void defineOwnFunction(const char* name, Function function, void* data);
    using Comparison = int (*)(void*, int, const void*, int, const void*);
    void defineCollation(const char* name, Comparison compare);

    // Asks `handler` every `steps` steps of a statement; an answer other than
    // 0 interrupts the statement (SQLITE_INTERRUPT). The handler must not
    // throw. Held until the guard goes.
    class ProgressHandler {
    public:
        ProgressHandler(SqliteDb& db, int steps, int (*handler)(void*) noexcept, void* context);
        ~ProgressHandler();
        ProgressHandler(const ProgressHandler&) = delete;
        ProgressHandler& operator=(const ProgressHandler&) = delete;

    private:
        SqliteDb& mDb;
    };

private:
    friend class Statement;
    friend class Transaction;
    sqlite3* mDb = nullptr;
    std::map<std::string, std::unique_ptr<Statement>> mCache;
    std::string mWriteLockProbe;
    std::uint64_t mEpoch = 0;
    std::uint64_t mRollbacks = 0;
    int mSavepoints = 0; // Transactions open as savepoints
    std::uint64_t mStatementGeneration = 0;
    std::map<std::uint64_t, std::function<void()>> mWriteWatches;
    std::uint64_t mWriteWatchesMade = 0;
};

// The connection's kept statement of one SQL text, found again without a
// look-up while the connection keeps its statements (SqliteDb::cached).
class KeptStatement {
public:
    // The statement ready to run again; `clearBindings` false for a caller
    // that binds every parameter anew.
    Statement& get(SqliteDb& db, const std::string& sql, bool clearBindings = true) {
        if (mStatement && mGeneration == db.statementGeneration() && mDb == &db) {
            mStatement->reset(clearBindings);
            return *mStatement;
        }
        mStatement = &db.cached(sql);
        mGeneration = db.statementGeneration();
        mDb = &db;
        return *mStatement;
    }

private:
    Statement* mStatement = nullptr;
    const SqliteDb* mDb = nullptr;
    std::uint64_t mGeneration = 0;
};

// A write transaction (SqliteDb::beginWrite; a savepoint when one is open
// already) that rolls back unless committed. Its statements are prepared
// once per connection.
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
