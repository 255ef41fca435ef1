// Editing records one at a time, as record entry does, beside raw SQLite on
// the same work in the same run: go to a random record, lock it (the engine
// also tells whether it changed since it was read), change a field and write
// it back; then add records to a database whose field is required.
//   record_edit_bench [RECORDS] [DIRECTORY]     (defaults: 100000, $TMPDIR)
// Prints each figure for both and the ratio engine / raw.

#include "platform/dbeng/dbeng.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock is monotonic, so a change of the system time during a run cannot shorten a
// figure or make it negative.
double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Any nonzero status ends the process at once with exit code 1, so figures are printed only after
// both runs got through. The raw side passes 1 as a made-up status where SQLite has failed.
// std::exit does not unwind main, so the run's directory stays on disk after a failure.
void Check(int status, const char* what) {
    if (status != 0) {
        std::fprintf(stderr, "record_edit_bench: %s failed (status %04X)\n", what, status);
        std::exit(1);
    }
}

// The text may hold several statements separated by semicolons; SQLite runs them in turn and stops
// at the first that fails.
void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "record_edit_bench: %s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Adds one record whose field `name` holds `text`.
void AddRecord(WORD s, WORD name, const std::string& text) {
    // The handle lives for this one record and is freed below, so handles do not pile up over a
    // load of 100,000 records. The length passed with the text excludes the terminating null and
    // has to fit a WORD, which these short names do.
    WORD h = 0;
    Check(DbCreateHandle(s, &h, DBHANDLE_RECORD), "DbCreateHandle");
    Check(DbPutFieldText(s, h, name, text.c_str(), static_cast<WORD>(text.size())),
          "DbPutFieldText");
    Check(DbAddRecord(s, h), "DbAddRecord");
    Check(DbFreeHandle(s, h), "DbFreeHandle");
}

constexpr int kEdits = 1000;
constexpr int kAdds = 1000;

// Seconds for the whole batch of kEdits or kAdds, not for one record.
struct Figures {
    double edit = 0, add = 0;
};

Figures RunEngine(const std::string& file, long records, const std::vector<long>& positions) {
    Figures f;
    auto block = std::make_unique<DBSTARTBLOCK>();
    // Every field of the block that is not set below is handed to the engine as zero.
    std::memset(block.get(), 0, sizeof *block);
    std::strncpy(block->fileName, file.c_str(), DB_MAXFILENAME);
    block->version = DB_STARTBLOCK_VERSION;
    WORD s = 0;
    Check(DbStartSession(block.get(), &s, 0), "DbStartSession");
    Check(DbCreateDatabase(s), "DbCreateDatabase");
    WORD name = 0, amount = 0;
    Check(DbGetFieldList(s, "Name", nullptr, &name), "DbGetFieldList");
    Check(DbGetFieldList(s, "Amount", nullptr, &amount), "DbGetFieldList");
    // The load runs inside a bulk update and before the first clock reading, so it counts in
    // neither figure.
    Check(DbBeginBulkUpdate(s), "DbBeginBulkUpdate");
    for (long i = 0; i < records; ++i)
        AddRecord(s, name, "Customer " + std::to_string(i));
    Check(DbEndBulkUpdate(s), "DbEndBulkUpdate");
    // Opened once, after the load, so that the set holds the positions 0 to records - 1 that main
    // drew.
    WORD set = 0;
    Check(DbOpenAllRecords(s, &set), "DbOpenAllRecords");

    auto t = Clock::now();
    for (long p : positions) {
        WORD rec = 0;
        // Receives the engine's answer on whether the record changed since it was read; the loop
        // does not act on it.
        BYTE marked = 0;
        Check(DbGotoRecord(s, set, static_cast<LONG>(p), &rec), "DbGotoRecord");
        Check(DbLockHandle(s, rec, &marked), "DbLockHandle");
        // The engine takes the amount as text, so position 42 is written as "42" and the
        // conversion is timed; the raw side binds a double instead.
        const std::string text = std::to_string(p);
        Check(DbPutFieldText(s, rec, amount, text.c_str(), static_cast<WORD>(text.size())),
              "DbPutFieldText");
        Check(DbUpdateRecord(s, rec), "DbUpdateRecord");
        Check(DbFreeHandle(s, rec), "DbFreeHandle");
    }
    f.edit = Seconds(t);

    // Set after the load, when each record already has a name, and before the clock restarts, so
    // that the cost of the switch itself stays out of the add figure.
    Check(DbSetFieldRequired(s, name, 1), "DbSetFieldRequired");
    t = Clock::now();
    // No bulk update is open here, unlike during the load: these records go in one by one.
    for (int i = 0; i < kAdds; ++i)
        AddRecord(s, name, "New " + std::to_string(i));
    f.add = Seconds(t);
    DbCloseRecordSet(s, set);
    DbCloseDatabase(s);
    DbEndSession(s);
    return f;
}

// Raw SQLite: the row read by its position, written back in a transaction
// of its own; each addition in a transaction of its own, the empty value
// refused by a NOT NULL column.
Figures RunRaw(const std::string& file, long records, const std::vector<long>& positions) {
    Figures f;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        Check(1, "sqlite3_open");
    Exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
             "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT NOT NULL, amount REAL)");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t(name) VALUES (?)", -1, &ins, nullptr);
    // One transaction holds the whole load; without it each insert would commit and sync on its
    // own.
    Exec(db, "BEGIN");
    for (long i = 0; i < records; ++i) {
        const std::string text = "Customer " + std::to_string(i);
        sqlite3_bind_text(ins, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(ins) != SQLITE_DONE)
            Check(1, "raw insert");
        // A stepped statement has to be reset before it accepts new bindings.
        sqlite3_reset(ins);
    }
    Exec(db, "COMMIT");

    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    // OFFSET takes the zero-based position: 0 gives the row with id 1. SQLite steps over the
    // skipped rows, so a later position costs more.
    sqlite3_prepare_v2(db, "SELECT id, name, amount FROM t ORDER BY id LIMIT 1 OFFSET ?", -1, &get,
                       nullptr);
    sqlite3_prepare_v2(db, "UPDATE t SET amount = ? WHERE id = ?", -1, &put, nullptr);
    auto t = Clock::now();
    for (long p : positions) {
        sqlite3_bind_int64(get, 1, p);
        if (sqlite3_step(get) != SQLITE_ROW)
            Check(1, "a raw position");
        // Read before the reset below, which makes the row's columns unavailable.
        const sqlite3_int64 id = sqlite3_column_int64(get, 0);
        // Ends the read before the write transaction starts.
        sqlite3_reset(get);
        Exec(db, "BEGIN");
        sqlite3_bind_double(put, 1, static_cast<double>(p));
        sqlite3_bind_int64(put, 2, id);
        if (sqlite3_step(put) != SQLITE_DONE)
            Check(1, "a raw update");
        sqlite3_reset(put);
        Exec(db, "COMMIT");
    }
    f.edit = Seconds(t);

    t = Clock::now();
    // There is no BEGIN, so SQLite commits after each insert, and every step pays for a commit of
    // its own.
    for (int i = 0; i < kAdds; ++i) {
        const std::string text = "New " + std::to_string(i);
        sqlite3_bind_text(ins, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(ins) != SQLITE_DONE)
            Check(1, "raw insert");
        sqlite3_reset(ins);
    }
    f.add = Seconds(t);
    // The statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    sqlite3_finalize(get);
    sqlite3_finalize(put);
    sqlite3_finalize(ins);
    sqlite3_close(db);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const long records = argc > 1 ? std::atol(argv[1]) : 100000;
    std::filesystem::path dir =
        argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
    // The process id keeps simultaneous runs apart, and the removal at the end takes just this
    // subdirectory, not the directory given by the user.
    dir /= "record_edit_bench_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    // The fixed seed gives the same positions on each run with the same library and record count,
    // and both sides get the same vector.
    std::mt19937 random(12345);
    // Both bounds are inclusive, so the range needs at least one record.
    std::uniform_int_distribution<long> pick(0, records - 1);
    std::vector<long> positions(kEdits);
    for (long& p : positions)
        p = pick(random);

    const Figures engine = RunEngine((dir / "bench.zdb").string(), records, positions);
    const Figures raw = RunRaw((dir / "raw.sqlite").string(), records, positions);
    std::filesystem::remove_all(dir);

    std::printf("%ld records\n", records);
    std::printf("%-40s %12s %12s %8s\n", "", "engine (s)", "raw (s)", "ratio");
    // A ratio above 1 means the engine was slower: 0.500 s against 0.250 s prints 2.00. A raw time
    // of zero prints 0.00 instead of dividing. The labels below spell out 1,000, so they have to
    // change together with kEdits and kAdds.
    auto line = [](const char* what, double a, double b) {
        std::printf("%-40s %12.3f %12.3f %8.2f\n", what, a, b, b > 0 ? a / b : 0.0);
    };
    line("lock, change and write 1,000 records", engine.edit, raw.edit);
    line("add 1,000 records with a required field", engine.add, raw.add);
    return 0;
}
