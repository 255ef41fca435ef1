// The mass operations' record paths beside raw SQLite on the same work in the
// same run: a mass update (the update run's program of a field, a text that
// becomes its value, run on each record, each record written in a
// transaction of its own that looks at other programs' locks, as the update
// run's walker does) and a mass delete (the first record of the set fetched
// and deleted, one transaction a record, as the deletion does).
//   mass_ops_bench [RECORDS] [DIRECTORY]     (defaults: 2000, $TMPDIR)
// The two sides run in turn, fifty records at a time, so that both meet the
// same load of the disk. Prints each figure for both and the ratio
// engine / raw.

#include "bench/bench_support.h"
#include "platform/dbeng/dbeng.h"

#include <sqlite3.h>

#include <algorithm>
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

// The two sides of a run, each over its own file, stepped a slice of
// records at a time in turn, so that both meet the disk's same load: the
// machine's other writers make a second's syncs slow or quick for both.
constexpr long kSlice = 50;

class EngineSide {
public:
    EngineSide(const std::string& file, long records) {
        s = bench::NewDatabase("mass_ops_bench", file);
        Check(DbGetFieldList(s, "Name", nullptr, &name), "DbGetFieldList");
        Check(DbGetFieldList(s, "Amount", nullptr, &amount), "DbGetFieldList");
        const WORD ids[] = {name, amount};
        bench::BulkAdd("mass_ops_bench", s, ids, records, [](int k, long i) {
            return k == 0 ? "Customer " + std::to_string(i) : std::to_string(i);
        });
    }
    ~EngineSide() {
        DbCloseDatabase(s);
        DbEndSession(s);
    }
    void BeginUpdate() {
        WORD spec = 0;
        Check(DbCreateHandle(s, &spec, DBHANDLE_OBJECT), "DbCreateHandle");
        const std::string program = "\"Done\"";
        Check(DbPutFieldText(s, spec, name, program.c_str(), static_cast<WORD>(program.size())),
              "DbPutFieldText");
        Check(DbBeginUpdateRun(s, spec), "DbBeginUpdateRun");
        Check(DbFreeHandle(s, spec), "DbFreeHandle");
        Check(DbOpenAllRecords(s, &set), "DbOpenAllRecords");
    }
    // Up to `n` records of the walk updated: how many there were.
    long Update(long n) {
        long done = 0;
        for (; done < n; ++done) {
            WORD rec = 0;
            if (DbNextRecord(s, set, &rec) != 0)
                break;
            Check(DbNavStep1088(s, rec, 0), "DbNavStep1088");
            Check(DbUpdateRecord(s, rec), "DbUpdateRecord");
            Check(DbFreeHandle(s, rec), "DbFreeHandle");
        }
        return done;
    }
    void EndUpdate() {
        Check(DbNavStep1088(s, 0, 1), "DbNavStep1088");
        Check(DbCloseRecordSet(s, set), "DbCloseRecordSet");
        Check(DbOpenAllRecords(s, &set), "DbOpenAllRecords");
    }
    // The first record of the set deleted, `n` times.
    void Delete(long n) {
        for (long i = 0; i < n; ++i) {
            WORD rec = 0;
            Check(DbGotoRecord(s, set, 0, &rec), "DbGotoRecord");
            Check(DbDeleteRecord(s, rec), "DbDeleteRecord");
            DbFreeHandle(s, rec);
        }
    }
    void EndDelete() { Check(DbCloseRecordSet(s, set), "DbCloseRecordSet"); }

private:
    WORD s = 0, name = 0, amount = 0, set = 0;
};

// Raw SQLite: each row read in order and its name written back in a
// transaction of its own; then the first row deleted, one transaction each.
class RawSide {
public:
    RawSide(const std::string& file, long records) {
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
        sqlite3_prepare_v2(db, "SELECT id, name, amount FROM t WHERE id > ? ORDER BY id LIMIT 1",
                           -1, &get, nullptr);
        sqlite3_prepare_v2(db, "UPDATE t SET name = ? WHERE id = ?", -1, &put, nullptr);
        sqlite3_prepare_v2(db, "SELECT id FROM t ORDER BY id LIMIT 1", -1, &first, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM t WHERE id = ?", -1, &del, nullptr);
    }
    ~RawSide() {
        sqlite3_finalize(get);
        sqlite3_finalize(put);
        sqlite3_finalize(first);
        sqlite3_finalize(del);
        sqlite3_close(db);
    }
    long Update(long n) {
        long done = 0;
        for (; done < n; ++done) {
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
        return done;
    }
    void Delete(long n) {
        for (long i = 0; i < n; ++i) {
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
    }

private:
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* first = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_int64 last = 0;
};

// Runs `work` and adds its seconds to `total`.
template <class Work> auto Timed(double& total, Work&& work) {
    const auto t = Clock::now();
    auto result = work();
    total += Seconds(t);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const long records = argc > 1 ? std::atol(argv[1]) : 2000;
    std::filesystem::path dir =
        argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
    dir /= "mass_ops_bench_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);

    double engineUpdate = 0, engineDelete = 0, rawUpdate = 0, rawDelete = 0;
    {
        EngineSide engine((dir / "bench.zdb").string(), records);
        RawSide raw((dir / "raw.sqlite").string(), records);
        Timed(engineUpdate, [&] {
            engine.BeginUpdate();
            return 0;
        });
        for (;;) {
            const long a = Timed(engineUpdate, [&] { return engine.Update(kSlice); });
            const long b = Timed(rawUpdate, [&] { return raw.Update(kSlice); });
            if (a < kSlice && b < kSlice)
                break;
        }
        Timed(engineUpdate, [&] {
            engine.EndUpdate();
            return 0;
        });
        for (long left = records; left > 0; left -= kSlice) {
            const long n = std::min(left, kSlice);
            Timed(engineDelete, [&] {
                engine.Delete(n);
                return 0;
            });
            Timed(rawDelete, [&] {
                raw.Delete(n);
                return 0;
            });
        }
        engine.EndDelete();
    }
    std::filesystem::remove_all(dir);

    std::printf("%ld records\n", records);
    std::printf("%-40s %12s %12s %8s\n", "", "engine (s)", "raw (s)", "ratio");
    auto line = [](const char* what, double a, double b) {
        std::printf("%-40s %12.3f %12.3f %8.2f\n", what, a, b, b > 0 ? a / b : 0.0);
    };
    line("mass update of every record", engineUpdate, rawUpdate);
    line("mass delete of every record", engineDelete, rawDelete);
    return 0;
}
