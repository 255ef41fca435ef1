// The engine beside raw SQLite on the same work, in the same run:
// creating a database of N records of ten fields, opening it, stepping
// through every record and going to 1,000 random positions.
//   engine_bench [RECORDS] [DIRECTORY]     (defaults: 1000000, $TMPDIR)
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

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

[[noreturn]] void Die(const char* what, int status) {
    std::fprintf(stderr, "engine_bench: %s failed (status %04X)\n", what, status);
    std::exit(1);
}

void Check(int status, const char* what) {
    if (status)
        Die(what, status);
}

// The ten values of record i, as texts typed into the fields.
struct Row {
    std::string text[10];
};

const WORD kTypes[10] = {DBTYPE_TEXT, DBTYPE_TEXT,  DBTYPE_NUMBER,  DBTYPE_MONEY,  DBTYPE_DATE,
                         DBTYPE_TIME, DBTYPE_YESNO, DBTYPE_KEYWORD, DBTYPE_NUMBER, DBTYPE_TEXT};

Row MakeRow(long i) {
    Row r;
    r.text[0] = "Customer " + std::to_string(i);
    r.text[1] = std::to_string(i % 977) + " Main Street";
    r.text[2] = std::to_string(i % 100000);
    r.text[3] = std::to_string(i % 5000) + ".25";
    char date[16];
    std::snprintf(date, sizeof date, "%d/%d/%d", static_cast<int>(i % 12 + 1),
                  static_cast<int>(i % 28 + 1), static_cast<int>(1950 + i % 70));
    r.text[4] = date;
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", static_cast<int>(i % 24),
                  static_cast<int>(i % 60));
    r.text[5] = time;
    r.text[6] = i % 2 ? "Yes" : "No";
    r.text[7] = i % 3 ? "red;green" : "blue";
    r.text[8] = std::to_string(i * 0.5);
    r.text[9] = "note " + std::to_string(i % 31);
    return r;
}

struct Figures {
    double create = 0, open = 0, step = 0, go = 0;
};

Figures RunEngine(const std::string& file, long records, const std::vector<long>& positions) {
    Figures f;
    auto block = std::make_unique<DBSTARTBLOCK>();
    std::memset(block.get(), 0, sizeof *block);
    std::strncpy(block->fileName, file.c_str(), DB_MAXFILENAME);
    block->version = DB_STARTBLOCK_VERSION;
    WORD s = 0;
    Check(DbStartSession(block.get(), &s, 0), "DbStartSession");

    auto t = Clock::now();
    Check(DbCreateDatabase(s), "DbCreateDatabase");
    WORD ids[10];
    for (int k = 0; k < 10; ++k) {
        DBFIELDFORMAT format{};
        format.type = kTypes[k];
        format.decimals = -1;
        std::string label = "Field " + std::to_string(k + 1);
        Check(DbGetFieldList(s, label.c_str(), &format, &ids[k]), "DbGetFieldList");
    }
    Check(DbBeginBulkUpdate(s), "DbBeginBulkUpdate");
    for (long i = 0; i < records; ++i) {
        Row r = MakeRow(i);
        WORD h = 0;
        Check(DbCreateHandle(s, &h, DBHANDLE_RECORD), "DbCreateHandle");
        for (int k = 0; k < 10; ++k)
            Check(DbPutFieldText(s, h, ids[k], r.text[k].c_str(),
                                 static_cast<WORD>(r.text[k].size())),
                  "DbPutFieldText");
        Check(DbAddRecord(s, h), "DbAddRecord");
        Check(DbFreeHandle(s, h), "DbFreeHandle");
    }
    Check(DbEndBulkUpdate(s), "DbEndBulkUpdate");
    Check(DbCloseDatabase(s), "DbCloseDatabase");
    f.create = Seconds(t);

    t = Clock::now();
    Check(DbOpenDatabase(s, 1, nullptr, nullptr, nullptr), "DbOpenDatabase");
    WORD set = 0;
    Check(DbOpenAllRecords(s, &set), "DbOpenAllRecords");
    DWORD count = 0;
    Check(DbGetRecordCount(s, set, &count), "DbGetRecordCount");
    f.open = Seconds(t);
    if (count != static_cast<DWORD>(records))
        Die("the record count", 0);

    t = Clock::now();
    long seen = 0;
    char buffer[128];
    for (;;) {
        WORD rec = 0;
        WORD st = DbNextRecord(s, set, &rec);
        if (st == DBERR_NORECORD)
            break;
        Check(st, "DbNextRecord");
        Check(DbGetFieldText(s, rec, ids[0], buffer, sizeof buffer), "DbGetFieldText");
        Check(DbFreeHandle(s, rec), "DbFreeHandle");
        ++seen;
    }
    f.step = Seconds(t);
    if (seen != records)
        Die("stepping through every record", 0);

    t = Clock::now();
    for (long p : positions) {
        WORD rec = 0;
        Check(DbGotoRecord(s, set, static_cast<LONG>(p), &rec), "DbGotoRecord");
        Check(DbGetFieldText(s, rec, ids[0], buffer, sizeof buffer), "DbGetFieldText");
        if (std::string(buffer) != "Customer " + std::to_string(p))
            Die("the record at a position", 0);
        Check(DbFreeHandle(s, rec), "DbFreeHandle");
    }
    f.go = Seconds(t);
    DbCloseDatabase(s);
    DbEndSession(s);
    return f;
}

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "engine_bench: %s: %s\n", sql, message ? message : "");
        std::exit(1);
    }
}

// Raw SQLite doing the same: the same typed values (already converted, as
// raw SQLite is handed them), the same journal mode and durability, groups of
// 10,000 rows per transaction as the engine's bulk update.
Figures RunRaw(const std::string& file, long records, const std::vector<long>& positions) {
    Figures f;
    auto t = Clock::now();
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        Die("sqlite3_open", 0);
    Exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
             "CREATE TABLE t(id INTEGER PRIMARY KEY, a, b, c, d, e, f, g, h, i, j)");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &ins,
                       nullptr);
    Exec(db, "BEGIN");
    for (long i = 0; i < records; ++i) {
        Row r = MakeRow(i);
        sqlite3_bind_text(ins, 1, r.text[0].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, r.text[1].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 3, static_cast<double>(i % 100000));
        sqlite3_bind_int64(ins, 4, (i % 5000) * 10000 + 2500);
        sqlite3_bind_text(ins, 5, r.text[4].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 6, r.text[5].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 7, static_cast<int>(i % 2));
        sqlite3_bind_text(ins, 8, r.text[7].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 9, i * 0.5);
        sqlite3_bind_text(ins, 10, r.text[9].c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(ins) != SQLITE_DONE)
            Die("raw insert", 0);
        sqlite3_reset(ins);
        if ((i + 1) % 10000 == 0)
            Exec(db, "COMMIT; BEGIN");
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(ins);
    sqlite3_close(db);
    f.create = Seconds(t);

    t = Clock::now();
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &st, nullptr);
    sqlite3_step(st);
    long count = static_cast<long>(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    f.open = Seconds(t);
    if (count != records)
        Die("the raw count", 0);

    t = Clock::now();
    sqlite3_prepare_v2(db, "SELECT * FROM t ORDER BY id", -1, &st, nullptr);
    long seen = 0;
    char buffer[128];
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 1);
        std::strncpy(buffer, reinterpret_cast<const char*>(text), sizeof buffer - 1);
        ++seen;
    }
    sqlite3_finalize(st);
    f.step = Seconds(t);
    if (seen != records)
        Die("the raw scan", 0);

    t = Clock::now();
    sqlite3_prepare_v2(db, "SELECT * FROM t ORDER BY id LIMIT 1 OFFSET ?", -1, &st, nullptr);
    for (long p : positions) {
        sqlite3_bind_int64(st, 1, p);
        if (sqlite3_step(st) != SQLITE_ROW)
            Die("a raw position", 0);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    f.go = Seconds(t);
    sqlite3_close(db);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    long records = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::filesystem::path dir =
        argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
    dir /= "engine_bench_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::mt19937 random(12345);
    std::uniform_int_distribution<long> pick(0, records - 1);
    std::vector<long> positions(1000);
    for (long& p : positions)
        p = pick(random);

    Figures engine = RunEngine((dir / "bench.zdb").string(), records, positions);
    Figures raw = RunRaw((dir / "raw.sqlite").string(), records, positions);
    std::filesystem::remove_all(dir);

    std::printf("%ld records of ten fields\n", records);
    std::printf("%-34s %12s %12s %8s\n", "", "engine (s)", "raw (s)", "ratio");
    auto line = [](const char* what, double a, double b) {
        std::printf("%-34s %12.3f %12.3f %8.2f\n", what, a, b, b > 0 ? a / b : 0.0);
    };
    line("create and add every record", engine.create, raw.create);
    line("open and count", engine.open, raw.open);
    line("step through every record", engine.step, raw.step);
    line("go to 1,000 random positions", engine.go, raw.go);
    return 0;
}
