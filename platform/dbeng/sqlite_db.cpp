/*
 * Wraps one SQLite connection and its prepared statements, turning failed calls into SqliteError.
 * Statements run through bind, step and the column readers; those run by their SQL text come from
 * a cache that hands them out reset. A write transaction starts in beginWrite, which first runs
 * the watches and then takes the write lock; a Transaction opened inside another becomes a
 * savepoint instead. The epoch, the rollback count and the savepoint count are kept in step along
 * these paths, so that callers can tell whether earlier writes still stand.
 */
#include "platform/dbeng/sqlite_db.h"

#include "platform/dbeng/checksum_vfs.h"

#include <vector>

namespace dbeng {

namespace {

// Builds the error from SQLite's own message, which belongs to the connection's latest call, so
// this must run before any other call on it. For damage with a known schema, the text found by the
// file layer replaces the context and the message.
[[noreturn]] void Fail(sqlite3* db, int code, std::string_view context) {
    std::string text(context);
    text += ": ";
    // Damage the file layer found is named: which file, which page.
    if (db && code == SQLITE_IOERR_DATA) {
        FoundDamage found = TakeFoundDamage(db);
        if (!found.schema.empty())
            throw SqliteError(code, found.what, found.schema);
    }
    text += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw SqliteError(code, text);
}

} // namespace

// Only the first statement in `sql` is prepared; the rest is ignored. When preparing fails there
// is nothing to finalize, so it does no harm that the destructor does not run.
Statement::Statement(SqliteDb& db, std::string_view sql) : mDb(db.mDb) {
    int rc = sqlite3_prepare_v2(mDb, sql.data(), static_cast<int>(sql.size()), &mStmt, nullptr);
    if (rc != SQLITE_OK)
        Fail(mDb, rc, "prepare");
}

Statement::~Statement() {
    sqlite3_finalize(mStmt);
}

Statement& Statement::bind(int index, std::int64_t value) {
    int rc = sqlite3_bind_int64(mStmt, index, value);
    if (rc != SQLITE_OK)
        Fail(mDb, rc, "bind");
    return *this;
}

Statement& Statement::bind(int index, double value) {
    int rc = sqlite3_bind_double(mStmt, index, value);
    if (rc != SQLITE_OK)
        Fail(mDb, rc, "bind");
    return *this;
}

Statement& Statement::bindBytes(int index, std::string_view bytes, bool blob, bool copy) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, SQLITE_STATIC makes it keep the
    // pointer. A view whose data pointer is null binds NULL, not an empty text or blob.
    const auto keep = copy ? SQLITE_TRANSIENT : SQLITE_STATIC;
    const int size = static_cast<int>(bytes.size());
    int rc = blob ? sqlite3_bind_blob(mStmt, index, bytes.data(), size, keep)
                  : sqlite3_bind_text(mStmt, index, bytes.data(), size, keep);
    if (rc != SQLITE_OK)
        Fail(mDb, rc, "bind");
    return *this;
}

Statement& Statement::bindNull(int index) {
    int rc = sqlite3_bind_null(mStmt, index);
    if (rc != SQLITE_OK)
        Fail(mDb, rc, "bind");
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Fail(mDb, rc, "step");
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset(bool clearBindings) {
    // The result is ignored because sqlite3_reset only repeats the error of the last step, which
    // step has already thrown. Bindings outlive a reset, hence the separate call below.
    sqlite3_reset(mStmt);
    if (clearBindings)
        sqlite3_clear_bindings(mStmt);
}

std::string_view Statement::columnTextView(int column) const {
    const unsigned char* text = sqlite3_column_text(mStmt, column);
    if (!text)
        return {};
    // The length is asked for after the text, since fetching the text may convert the value and so
    // change its byte count.
    return std::string_view(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(mStmt, column)));
}

std::string_view Statement::columnBlobView(int column) const {
    const void* bytes = sqlite3_column_blob(mStmt, column);
    const int size = sqlite3_column_bytes(mStmt, column);
    // SQLite gives a null pointer for a blob of no bytes as well as for NULL, so both come out
    // empty; columnIsNull tells them apart.
    if (!bytes)
        return {};
    return std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

std::string Statement::columnText(int column) const {
    return std::string(columnTextView(column));
}

std::string Statement::columnBlob(int column) const {
    return std::string(columnBlobView(column));
}

SqliteDb::SqliteDb(const std::string& path, bool create, bool readOnly) {
    // Creating needs a writable connection, so `create` has no effect together with `readOnly`.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX |
                (create && !readOnly ? SQLITE_OPEN_CREATE : 0);
    const char* vfs = nullptr;
    try {
        vfs = ChecksumVfsName();
    } catch (const std::exception& e) {
        throw SqliteError(SQLITE_ERROR, std::string("open: ") + e.what());
    }
    int rc = sqlite3_open_v2(path.c_str(), &mDb, flags, vfs);
    if (rc != SQLITE_OK) {
        // A failed open usually still leaves a handle that holds the message. It is read before
        // the close, and closed here because the destructor does not run for a constructor that
        // throws.
        std::string text = mDb ? sqlite3_errmsg(mDb) : sqlite3_errstr(rc);
        sqlite3_close(mDb);
        mDb = nullptr;
        throw SqliteError(rc, "open: " + text);
    }
    // SQLITE_IOERR_DATA is an extended code. Without this call it would arrive as plain
    // SQLITE_IOERR, and the damage checks in Fail and exec would not match.
    sqlite3_extended_result_codes(mDb, 1);
    // SQLite keeps `this`, so the object must stay at its address. The hook tells of whole
    // transactions only; savepoints are counted in ~Transaction.
    sqlite3_rollback_hook(
        mDb, [](void* self) { ++static_cast<SqliteDb*>(self)->mRollbacks; }, this);
    // Asked of SQLite and not of the parameter, as a file without write permission may have been
    // opened for reading only.
    if (!this->readOnly())
        wantChecksums("main");
}

void SqliteDb::wantChecksums(const char* schema) {
    // A variable because SQLite writes the earlier setting back through the pointer.
    int reserve = kPageChecksumBytes;
    sqlite3_file_control(mDb, schema, SQLITE_FCNTL_RESERVE_BYTES, &reserve);
}

SqliteDb::~SqliteDb() {
    // The kept statements go first, since sqlite3_close_v2 puts off the real close while a
    // statement is left.
    mCache.clear();
    sqlite3_close_v2(mDb);
}

void SqliteDb::exec(const std::string& sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        if (rc == SQLITE_IOERR_DATA) {
            FoundDamage found = TakeFoundDamage(mDb);
            if (!found.schema.empty())
                throw SqliteError(rc, found.what, found.schema);
        }
        throw SqliteError(rc, text);
    }
}

bool SqliteDb::execQuietly(const char* sql) noexcept {
    return sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<std::int64_t> SqliteDb::queryInt(std::string_view sql) {
    Statement st(*this, sql);
    // No row and a NULL both answer nullopt. Rows after the first are never looked at.
    if (!st.step() || st.columnIsNull(0))
        return std::nullopt;
    return st.columnInt(0);
}

std::optional<std::string> SqliteDb::queryText(std::string_view sql) {
    Statement st(*this, sql);
    if (!st.step() || st.columnIsNull(0))
        return std::nullopt;
    return st.columnText(0);
}

void SqliteDb::setBusyTimeout(int milliseconds) {
    int rc = sqlite3_busy_timeout(mDb, milliseconds);
    if (rc != SQLITE_OK)
        Fail(mDb, rc, "busy timeout");
}

std::string SqliteDb::fileChangeBytes() {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(mDb, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return {};
    char bytes[16] = {};
    // Reads past SQLite's page cache, straight from the file. A file shorter than 40 bytes (24 +
    // 16) gives a short read, which is not SQLITE_OK, and so an empty answer.
    if (file->pMethods->xRead(file, bytes, sizeof bytes, 24) != SQLITE_OK)
        return {};
    return std::string(bytes, sizeof bytes);
}

std::int64_t SqliteDb::readDataVersion() {
    unsigned int version = 0;
    if (sqlite3_file_control(mDb, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return -1;
    // The counter is unsigned and widened to 64 bits, so no real value can be mistaken for -1.
    return version;
}

// The key is the exact SQL text, so two users of the same text share one statement, and asking for
// it again resets a run still in progress. References stay good as the map grows.
Statement& SqliteDb::cached(const std::string& sql) {
    auto it = mCache.find(sql);
    if (it == mCache.end())
        it = mCache.emplace(sql, std::make_unique<Statement>(*this, sql)).first;
    it->second->reset();
    return *it->second;
}

namespace {

void CallTextFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const unsigned char* text = sqlite3_value_text(argv[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    auto function = reinterpret_cast<SqliteDb::TextFunction>(sqlite3_user_data(context));
    std::string result;
    // No exception may cross SQLite's frames.
    try {
        result = function(reinterpret_cast<const char*>(text));
    } catch (...) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // SQLite must copy the bytes, because `result` ends with this call.
    sqlite3_result_text(context, result.data(), static_cast<int>(result.size()), SQLITE_TRANSIENT);
}

} // namespace

void SqliteDb::defineTextFunction(const char* name, TextFunction function) {
    int rc = sqlite3_create_function(mDb, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                     reinterpret_cast<void*>(function), CallTextFunction, nullptr,
                                     nullptr);
    if (rc != SQLITE_OK)
        Fail(mDb, rc, "defining a function");
}

void SqliteDb::defineFunction(const char* name, int args, Function function) {
    int rc = sqlite3_create_function(mDb, name, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     function, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Fail(mDb, rc, "defining a function");
}

int SqliteDb::functionArgumentLimit() const {
    // A limit of -1 changes nothing and only reports the present value.
    return sqlite3_limit(mDb, SQLITE_LIMIT_FUNCTION_ARG, -1);
}

void SqliteDb::defineOwnFunction(const char* name, Function function, void* data) {
    // `data` is kept as a bare pointer with no destructor, so the caller must keep it alive as
    // long as the function can be called.
    int rc = sqlite3_create_function(mDb, name, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, data, function,
                                     nullptr, nullptr);
    if (rc != SQLITE_OK)
        Fail(mDb, rc, "defining a function");
}

void SqliteDb::defineCollation(const char* name, Comparison compare) {
    int rc = sqlite3_create_collation(mDb, name, SQLITE_UTF8, nullptr, compare);
    if (rc != SQLITE_OK)
        Fail(mDb, rc, "defining a collation");
}

SqliteDb::ProgressHandler::ProgressHandler(SqliteDb& db, int steps, int (*handler)(void*) noexcept,
                                           void* context)
    : mDb(db) {
    // A connection has one progress handler. A second guard replaces the first one's, and its end
    // leaves none, so guards must not overlap.
    sqlite3_progress_handler(mDb.mDb, steps, handler, context);
}

SqliteDb::ProgressHandler::~ProgressHandler() {
    sqlite3_progress_handler(mDb.mDb, 0, nullptr, nullptr);
}

SqliteDb::WriteWatch::WriteWatch(SqliteDb& db, std::function<void()> before)
    : mDb(db), mNumber(++db.mWriteWatchesMade) {
    mDb.mWriteWatches.emplace(mNumber, std::move(before));
}

SqliteDb::WriteWatch::~WriteWatch() {
    mDb.mWriteWatches.erase(mNumber);
}

void SqliteDb::beforeWrite() {
    if (mWriteWatches.empty() || inTransaction())
        return;
    // A watch may end others, or itself, while it runs: each is found again,
    // and runs from a copy.
    std::vector<std::uint64_t> numbers;
    numbers.reserve(mWriteWatches.size());
    for (const auto& watch : mWriteWatches)
        numbers.push_back(watch.first);
    // With watches 1, 2 and 3, if 1 ends 2, the look-up of 2 finds nothing and 3 still runs. A
    // watch made during the loop is not in the list and waits for the next call.
    for (std::uint64_t n : numbers)
        if (auto it = mWriteWatches.find(n); it != mWriteWatches.end()) {
            const std::function<void()> before = it->second;
            before();
        }
}

void SqliteDb::beginWrite() {
    beforeWrite();
    // Moved before the attempt, so a begin that fails moves the mark too.
    ++mEpoch;
    if (mWriteLockProbe.empty()) {
        run("BEGIN IMMEDIATE");
        return;
    }
    run("BEGIN");
    try {
        // The probe is the transaction's first statement, so SQLite waits
        // for another writer's lock through the busy handler, as it does for
        // BEGIN IMMEDIATE.
        run(mWriteLockProbe);
    } catch (...) {
        // The plain BEGIN has already opened a transaction, which must not stay open when the
        // probe fails. The quiet call lets the probe's own error reach the caller.
        execQuietly("ROLLBACK");
        throw;
    }
}

void SqliteDb::commit() {
    run("COMMIT");
    // Reached only when COMMIT succeeded; a failed one throws and leaves the mark alone.
    ++mEpoch;
}

Transaction::Transaction(SqliteDb& db) : mDb(db) {
    // Inside a transaction already (a bulk update), a call becomes a savepoint
    // of its own, so that its failure undoes only what it did.
    mNested = mDb.inTransaction();
    // Savepoints may share the name, since SQLite takes the innermost match. Three Transactions
    // inside each other make one BEGIN and two savepoints, with mSavepoints at 2.
    if (mNested) {
        mDb.run("SAVEPOINT call");
        ++mDb.mSavepoints;
    } else {
        mDb.beginWrite();
    }
    mOpen = true;
}

Transaction::~Transaction() {
    if (!mOpen)
        return;
    mDb.noteTransactionChange();
    // A whole transaction's rollback is counted as SQLite tells of it, a
    // savepoint's here.
    if (mNested) {
        ++mDb.mRollbacks;
        --mDb.mSavepoints;
    }
    // A failed rollback leaves SQLite to roll back when the connection
    // closes; nothing may be thrown from here.
    try {
        if (mNested) {
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE is
            // needed to remove it.
            mDb.run("ROLLBACK TO call");
            mDb.run("RELEASE call");
        } else {
            mDb.run("ROLLBACK");
        }
    } catch (...) {
        mDb.execQuietly(mNested ? "ROLLBACK TO call; RELEASE call" : "ROLLBACK");
    }
}

void Transaction::commit() {
    if (mNested) {
        // Releasing only hands the changes to the enclosing transaction; they are still lost if
        // that one rolls back.
        mDb.run("RELEASE call");
        --mDb.mSavepoints;
    } else {
        mDb.commit();
    }
    // Cleared last: when the RELEASE or COMMIT throws, the destructor still sees an open
    // transaction and rolls it back.
    mOpen = false;
}

} // namespace dbeng
