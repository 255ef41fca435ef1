// The mass operations' record paths beside raw SQLite on the same work in the
// same run: a mass update (the update run's program of a field, a text that
// becomes its value, run on each record, each record written in a
// transaction of its own that looks at other programs' locks, as the update
// run's walker does) and a mass delete (the first record of the set fetched
// and deleted, one transaction a record, as the deletion does).
//   mass_ops_bench [RECORDS] [DIRECTORY]     (defaults: 2000, $TMPDIR)
// Prints each figure for both and the ratio engine / raw.

#include "bench/bench_support.h"
#include "platform/dbeng/dbeng.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void Check(int status, const char* what) {
    bench::CheckStatus("mass_ops_bench", status, what);
}

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "mass_ops_bench: %s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
}

struct Figures {
    double update = 0, remove = 0;
};

Figures RunEngine(const std::string& file, long records) {
    Figures f;
    const WORD s = bench::NewDatabase("mass_ops_bench", file);
    WORD name = 0, amount = 0;
    Check(DbGetFieldList(s, "Name", nullptr, &name), "DbGetFieldList");
    Check(DbGetFieldList(s, "Amount", nullptr, &amount), "DbGetFieldList");
    const WORD ids[] = {name, amount};
    bench::BulkAdd("mass_ops_bench", s, ids, records, [](int k, long i) {
        return k == 0 ? "Customer " + std::to_string(i) : std::to_string(i);
    });

    auto t = Clock::now();
    WORD spec = 0;
    Check(DbCreateHandle(s, &spec, DBHANDLE_OBJECT), "DbCreateHandle");
    const std::string program = "\"Done\"";
    Check(DbPutFieldText(s, spec, name, program.c_str(), static_cast<WORD>(program.size())),
          "DbPutFieldText");
    Check(DbBeginUpdateRun(s, spec), "DbBeginUpdateRun");
    Check(DbFreeHandle(s, spec), "DbFreeHandle");
    WORD set = 0;
    Check(DbOpenAllRecords(s, &set), "DbOpenAllRecords");
    for (;;) {
        WORD rec = 0;
        if (DbNextRecord(s, set, &rec) != 0)
            break;
        Check(DbNavStep1088(s, rec, 0), "DbNavStep1088");
        Check(DbUpdateRecord(s, rec), "DbUpdateRecord");
        Check(DbFreeHandle(s, rec), "DbFreeHandle");
    }
    Check(DbNavStep1088(s, 0, 1), "DbNavStep1088");
    Check(DbCloseRecordSet(s, set), "DbCloseRecordSet");
    f.update = Seconds(t);

    t = Clock::now();
    Check(DbOpenAllRecords(s, &set), "DbOpenAllRecords");
    for (long i = 0; i < records; ++i) {
        WORD rec = 0;
        Check(DbGotoRecord(s, set, 0, &rec), "DbGotoRecord");
        Check(DbDeleteRecord(s, rec), "DbDeleteRecord");
        DbFreeHandle(s, rec);
    }
    Check(DbCloseRecordSet(s, set), "DbCloseRecordSet");
    f.remove = Seconds(t);
    DbCloseDatabase(s);
    DbEndSession(s);
    return f;
}

// Raw SQLite: each row read in order and its name written back in a
// transaction of its own; then the first row deleted, one transaction each.
Figures RunRaw(const std::string& file, long records) {
    Figures f;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        Check(1, "sqlite3_open");
    Exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
             "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, amount REAL)");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t(name, amount) VALUES (?, ?)", -1, &ins, nullptr);
    Exec(db, "BEGIN");
    for (long i = 0; i < records; ++i) {
        const std::string text = "Customer " + std::to_string(i);
        sqlite3_bind_text(ins, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 2, static_cast<double>(i));
        if (sqlite3_step(ins) != SQLITE_DONE)
            Check(1, "raw insert");
        sqlite3_reset(ins);
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(ins);

    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, name, amount FROM t WHERE id > ? ORDER BY id LIMIT 1", -1,
                       &get, nullptr);
    sqlite3_prepare_v2(db, "UPDATE t SET name = ? WHERE id = ?", -1, &put, nullptr);
    auto t = Clock::now();
    sqlite3_int64 last = 0;
    for (;;) {
        sqlite3_bind_int64(get, 1, last);
        if (sqlite3_step(get) != SQLITE_ROW) {
            sqlite3_reset(get);
            break;
        }
        last = sqlite3_column_int64(get, 0);
        sqlite3_reset(get);
        Exec(db, "BEGIN");
        sqlite3_bind_text(put, 1, "Done", -1, SQLITE_STATIC);
        sqlite3_bind_int64(put, 2, last);
        if (sqlite3_step(put) != SQLITE_DONE)
            Check(1, "a raw update");
        sqlite3_reset(put);
        Exec(db, "COMMIT");
    }
    f.update = Seconds(t);

    sqlite3_stmt* first = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_prepare_v2(db, "SELECT id FROM t ORDER BY id LIMIT 1", -1, &first, nullptr);
    sqlite3_prepare_v2(db, "DELETE FROM t WHERE id = ?", -1, &del, nullptr);
    t = Clock::now();
    for (long i = 0; i < records; ++i) {
        if (sqlite3_step(first) != SQLITE_ROW)
            Check(1, "a raw first row");
        const sqlite3_int64 id = sqlite3_column_int64(first, 0);
        sqlite3_reset(first);
        Exec(db, "BEGIN");
        sqlite3_bind_int64(del, 1, id);
        if (sqlite3_step(del) != SQLITE_DONE)
            Check(1, "a raw delete");
        sqlite3_reset(del);
        Exec(db, "COMMIT");
    }
    f.remove = Seconds(t);
    sqlite3_finalize(get);
    sqlite3_finalize(put);
    sqlite3_finalize(first);
    sqlite3_finalize(del);
    sqlite3_close(db);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const long records = argc > 1 ? std::atol(argv[1]) : 2000;
    std::filesystem::path dir =
        argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
    dir /= "mass_ops_bench_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);

    const Figures engine = RunEngine((dir / "bench.zdb").string(), records);
    const Figures raw = RunRaw((dir / "raw.sqlite").string(), records);
    std::filesystem::remove_all(dir);

    std::printf("%ld records\n", records);
    std::printf("%-40s %12s %12s %8s\n", "", "engine (s)", "raw (s)", "ratio");
    auto line = [](const char* what, double a, double b) {
        std::printf("%-40s %12.3f %12.3f %8.2f\n", what, a, b, b > 0 ? a / b : 0.0);
    };
    line("mass update of every record", engine.update, raw.update);
    line("mass delete of every record", engine.remove, raw.remove);
    return 0;
}
