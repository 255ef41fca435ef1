// Search and sort through the engine beside raw SQLite doing the same query
// on the same table, with the same collation, in the same run: a database
// of N records of ten fields, the first indexed, added in bulk beside raw
// SQLite adding the same records to a table of its own with the same index
// and cache; each query opens its set, counts it and reads its first and
// last 50 records, and the last one walks through every record of a sorted
// set (the whole order, as a report or a mass update reads it).
//   search_bench [RECORDS] [DIRECTORY]     (defaults: 1000000, $TMPDIR)
// Prints each figure for both and the ratio engine / raw.

#include "bench/bench_support.h"
#include "platform/dbeng/collation.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/value_format.h"
#include "platform/win/kernel.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// A nonzero status ends the process with code 1, which leaves the database files in place; the
// next run in the same directory removes them before it starts.
void Check(int status, const char* what) {
    if (status) {
        std::fprintf(stderr, "search_bench: %s failed (status %04X)\n", what, status);
        std::exit(1);
    }
}

// Position k ties several places together: the type here, the text from Value(k, i), the label
// "Field" plus k, and the raw column f(k + 1). Reordering the types means changing Value, the
// bindings in RawBulkAdd and the field numbers in the queries as well.
const WORD kTypes[10] = {DBTYPE_TEXT, DBTYPE_TEXT,  DBTYPE_NUMBER,  DBTYPE_MONEY,  DBTYPE_DATE,
                         DBTYPE_TIME, DBTYPE_YESNO, DBTYPE_KEYWORD, DBTYPE_NUMBER, DBTYPE_TEXT};

// Depends on nothing but k and i, so the engine and raw SQLite get identical records without
// either side storing them.
std::string Value(int k, long i) {
    switch (k) {
    case 0:
        // The multiplier and the modulus share no factor, so the numbers are distinct for the
        // first 1,000,003 records and come in scattered order: record 1 gives 7919, and record 127
        // gives 1005713 - 1000003 = 5710.
        return "Customer " + std::to_string((i * 7919) % 1000003);
    case 1:
        return std::to_string(i % 977) + " Main Street";
    case 2:
        return std::to_string((i * 31) % 100000);
    case 3:
        return std::to_string(i % 5000) + ".25";
    case 4:
        // The day stays within 1 to 28, so it exists in every month. Record 13 gives 2/14/1963.
        return std::to_string(i % 12 + 1) + "/" + std::to_string(i % 28 + 1) + "/" +
               std::to_string(1950 + i % 70);
    case 5:
        // Minutes run from 10 to 59, which keeps them at two digits without padding: record 100
        // gives 4:10.
        return std::to_string(i % 24) + ":" + std::to_string(10 + i % 50);
    case 6:
        return i % 2 ? "Yes" : "No";
    case 7:
        return i % 3 ? "red;green" : "blue";
    case 8:
        return std::to_string(i % 1000);
    default:
        return "note " + std::to_string(i % 31);
    }
}

// A search's or a sort's data in an engine block.
struct Spec {
    // Two zero bytes are added behind the data, so an empty specification still makes a valid
    // block that holds just those two zeros.
    explicit Spec(const std::string& bytes) {
        block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size() + 2));
        // A movable block has an address only while it is locked. The lock is held for the whole
        // life of the Spec, so `data` can be handed to the engine until the destructor runs.
        data = GlobalLock(block);
        std::memcpy(data, bytes.data(), bytes.size());
        std::memset(static_cast<char*>(data) + bytes.size(), 0, 2);
    }
    ~Spec() {
        // Unlocked before it is freed, in the reverse order of the constructor.
        GlobalUnlock(block);
        GlobalFree(block);
    }
    HGLOBAL block;
    void* data;
};

std::string Entry(WORD field, const std::string& text) {
    // The layout is the field number as two bytes, low byte first, then the text and a null.
    // Entry(3, "1000..1999") is 03 00, ten characters and 00: 13 bytes. The high byte is fixed at
    // zero, so the number has to fit one byte. The braces build a string of two characters, and
    // the embedded nulls survive because std::string carries its length.
    return std::string{static_cast<char>(field), '\0'} + text + std::string(1, '\0');
}

// The engine half and the raw half have to describe the same records in the same order. main
// compares just the counts, so a mismatch in the order would go unnoticed.
struct Query {
    const char* name;
    std::string criteria; // behind the option byte
    std::string sort;
    std::string rawWhere; // the same condition in the raw query
    std::vector<std::string> rawValues;
    std::string rawOrder;
    std::string rawReverse;
    bool everyRecord = false; // walks the whole set instead of its ends
};

// Both specifications are built before the clock starts, so the figure covers opening the set,
// counting it, reading it and closing it.
double RunEngine(WORD s, const Query& q, DWORD& count) {
    const Spec retrieve(std::string(1, '\0') + q.criteria);
    const Spec sort(q.sort);
    const auto start = Clock::now();
    WORD set = 0;
    Check(DbOpenRecordSet(s, retrieve.data, sort.data, &set), q.name);
    Check(DbGetRecordCount(s, set, &count), "DbGetRecordCount");
    // Reads forward from the start of the set. A nonzero status ends the loop without an error,
    // which is how a set of fewer than 50 records finishes.
    for (DWORD i = 0; i < (q.everyRecord ? count : 50); ++i) {
        WORD rec = 0;
        if (DbNextRecord(s, set, &rec))
            break;
        DbFreeHandle(s, rec);
    }
    // Reads the end of the set by position: with 1,000 records these are 950 to 999. A set of 30
    // starts at 0 and is read a second time. For a walked query p starts at count, so the loop
    // does nothing, as the loop above has read the set.
    for (long p = q.everyRecord ? count : std::max<long>(0, static_cast<long>(count) - 50);
         p < static_cast<long>(count); ++p) {
        WORD rec = 0;
        Check(DbGotoRecord(s, set, p, &rec), "DbGotoRecord");
        DbFreeHandle(s, rec);
    }
    Check(DbCloseRecordSet(s, set), "DbCloseRecordSet");
    return Seconds(start);
}

void RawExec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "search_bench: %s: %s\n", sql.c_str(), message ? message : "");
        std::exit(1);
    }
}

// Raw SQLite adding the records the engine added: the same typed values
// (already converted, as raw SQLite is handed them), the indexed field's key
// (its text in the collation's order) into a table like the engine's in a
// file of its own attached beside, the same journal mode, durability and
// caches, every record in one transaction (as a SQLite user loading a table
// would). Answers the seconds.
double RawBulkAdd(const std::filesystem::path& dir, long records) {
    const std::string file = (dir / "search_bench_raw.sqlite").string();
    const std::string index = (dir / "search_bench_raw.idx").string();
    // A table left by an interrupted run would make CREATE TABLE fail, and a leftover journal
    // could be taken for one that belongs to the new file. Removing a file that does not exist is
    // no error.
    for (const std::string& f : {file, index})
        for (const char* suffix : {"", "-journal"})
            std::filesystem::remove(f + suffix);
    // Started before the files are opened, so creating them and their tables is part of the
    // figure.
    const auto start = Clock::now();
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "search_bench: cannot make %s\n", file.c_str());
        std::exit(1);
    }
    // A negative cache size counts in KiB, so -65536 is 64 MiB. It is set separately for the main
    // and the attached database, as each has its own page cache. The keys table is WITHOUT ROWID,
    // so its rows are stored in the order of field, key and rid and need no second index.
    RawExec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                "PRAGMA cache_size=-65536; ATTACH DATABASE '" +
                    index +
                    "' AS idx; PRAGMA idx.journal_mode=DELETE; PRAGMA idx.cache_size=-65536;"
                    "CREATE TABLE records(rid INTEGER PRIMARY KEY, f1, f2, f3, f4, f5, f6, f7, "
                    "f8, f9, f10);"
                    "CREATE TABLE idx.keys(field INTEGER NOT NULL, key TEXT NOT NULL,"
                    " rid INTEGER NOT NULL, PRIMARY KEY(field, key, rid)) WITHOUT ROWID");
    sqlite3_stmt* add = nullptr;
    sqlite3_stmt* key = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO records VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1,
                       &add, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO idx.keys(field, key, rid) VALUES (1, ?1, ?2)", -1, &key,
                       nullptr);
    // The transaction covers the attached file too, so a record and its key are committed
    // together.
    RawExec(db, "BEGIN");
    for (long i = 0; i < records; ++i) {
        std::string texts[10];
        for (int k = 0; k < 10; ++k)
            texts[k] = Value(k, i);
        // These positions are bound as text; the other four, 2, 3, 6 and 8, are bound as numbers
        // below, which fills all ten parameters. Parameters count from 1, hence k + 1.
        for (int k : {0, 1, 4, 5, 7, 9})
            sqlite3_bind_text(add, k + 1, texts[k].data(), static_cast<int>(texts[k].size()),
                              SQLITE_TRANSIENT);
        // This and the three bindings after it repeat the arithmetic of Value for their fields and
        // have to change with it.
        sqlite3_bind_double(add, 3, static_cast<double>((i * 31) % 100000));
        // Money is stored as a whole number of ten-thousandths: record 7 has the text "7.25" and
        // is bound as 72500.
        sqlite3_bind_int64(add, 4, (i % 5000) * 10000 + 2500);
        sqlite3_bind_int(add, 7, static_cast<int>(i % 2));
        sqlite3_bind_double(add, 9, static_cast<double>(i % 1000));
        if (sqlite3_step(add) != SQLITE_DONE) {
            std::fprintf(stderr, "search_bench: raw add: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_reset(add);
        const std::string folded = dbeng::Collation::Key(texts[0]);
        sqlite3_bind_text(key, 1, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
        // The row id made by the step on `add` just above. Inserts into a WITHOUT ROWID table do
        // not change it.
        sqlite3_bind_int64(key, 2, sqlite3_last_insert_rowid(db));
        if (sqlite3_step(key) != SQLITE_DONE) {
            std::fprintf(stderr, "search_bench: raw key: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_reset(key);
    }
    RawExec(db, "COMMIT");
    sqlite3_finalize(add);
    sqlite3_finalize(key);
    sqlite3_close(db);
    // Taken after the close and before the files are removed, so the deletion is not counted.
    const double seconds = Seconds(start);
    std::filesystem::remove(file);
    std::filesystem::remove(index);
    return seconds;
}

double RunRaw(sqlite3* db, const Query& q, long& count) {
    const auto start = Clock::now();
    // Runs one statement from prepare to finalize inside the timed span. With countIt the first
    // column goes into count; otherwise each column is fetched as text, so that the row is really
    // read and not just stepped over.
    auto run = [&](const std::string& sql, bool countIt) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "search_bench: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        // The values fill ?1, ?2 and so on in order; a query without parameters skips the loop.
        for (std::size_t i = 0; i < q.rawValues.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i + 1), q.rawValues[i].data(),
                              static_cast<int>(q.rawValues[i].size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            if (countIt)
                count = sqlite3_column_int64(st, 0);
            else
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    sqlite3_column_text(st, c);
        sqlite3_finalize(st);
    };
    run("SELECT count(*) FROM records r WHERE " + q.rawWhere, true);
    // The walk reads the whole order in one statement and returns here, so rawReverse may stay
    // empty for such a query.
    if (q.everyRecord) {
        run("SELECT * FROM records r WHERE " + q.rawWhere + " ORDER BY " + q.rawOrder, false);
        return Seconds(start);
    }
    run("SELECT * FROM records r WHERE " + q.rawWhere + " ORDER BY " + q.rawOrder + " LIMIT 50",
        false);
    // The last 50 records are fetched as the first 50 of the opposite order, so they arrive back
    // to front.
    run("SELECT * FROM records r WHERE " + q.rawWhere + " ORDER BY " + q.rawReverse + " LIMIT 50",
        false);
    return Seconds(start);
}

} // namespace

int main(int argc, char** argv) {
    const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path dir = argc > 2 ? argv[2] : (tmp ? tmp : "/tmp");
    const std::string file = (dir / "search_bench.zdb").string();
    // Both files of an earlier run go, so that the database starts empty.
    std::filesystem::remove(file);
    std::filesystem::remove((dir / "search_bench.zdx").string());

    const WORD s = bench::NewDatabase("search_bench", file);
    WORD ids[10];
    for (int k = 0; k < 10; ++k) {
        DBFIELDFORMAT format{};
        format.type = kTypes[k];
        format.decimals = -1;
        // Field 0 alone is indexed. The queries and the raw keys call it field 1, relying on the
        // engine numbering the fields from 1 in the order they are made here.
        format.indexed = k == 0;
        const std::string label = "Field" + std::to_string(k);
        Check(DbGetFieldList(s, label.c_str(), &format, &ids[k]), "DbGetFieldList");
    }
    // The fields exist by now, so the figure covers adding the records alone.
    auto made = Clock::now();
    bench::BulkAdd("search_bench", s, ids, records, [](int k, long i) { return Value(k, i); });
    const double engineAdd = Seconds(made);
    const double rawAdd = RawBulkAdd(dir, records);

    const std::string prefixKey = dbeng::Collation::Key("customer 12");
    // A prefix search becomes the half-open range from prefixKey up to prefixEnd, the same key
    // with its last byte raised by one. If the key ended in "2", the end would be the same text
    // ending in "3", and everything that starts with the prefix sorts between the two. This needs
    // a key that is not empty and whose last byte can still be raised.
    std::string prefixEnd = prefixKey;
    prefixEnd.back() = static_cast<char>(prefixEnd.back() + 1);
    const std::string inKeys = "r.rid IN (SELECT rid FROM idx.keys WHERE field = 1 AND key >= ?1 "
                               "AND key < ?2)";
    // An empty engine sort is set against record number order, and "1" is a condition that is true
    // for each row. The sort entries "A" and "D" match ascending and DESC in the raw order. Where
    // a reverse order is given, it flips every level, the closing r.rid included; otherwise
    // records with equal values would fall differently at the end of the set.
    const std::vector<Query> queries = {
        {"text prefix, indexed",
         Entry(1, "customer 12*"),
         "",
         inKeys,
         {prefixKey, prefixEnd},
         "r.rid",
         "r.rid DESC"},
        {"number range, unindexed",
         Entry(3, "1000..1999"),
         "",
         "r.f3 BETWEEN 1000 AND 1999",
         {},
         "r.rid",
         "r.rid DESC"},
        {"both",
         Entry(1, "customer 12*") + Entry(3, "1000..50000"),
         "",
         inKeys + " AND r.f3 BETWEEN 1000 AND 50000",
         {prefixKey, prefixEnd},
         "r.rid",
         "r.rid DESC"},
        {"two sort levels",
         "",
         Entry(2, "A") + Entry(9, "D"),
         "1",
         {},
         "r.f2 COLLATE zvtext, r.f9 DESC, r.rid",
         "r.f2 COLLATE zvtext DESC, r.f9, r.rid DESC"},
        {"retrieve and sort",
         Entry(3, "1000..50000"),
         Entry(1, "A"),
         "r.f3 BETWEEN 1000 AND 50000",
         {},
         "r.f1 COLLATE zvtext, r.rid",
         "r.f1 COLLATE zvtext DESC, r.rid DESC"},
        {"two sort levels, walked",
         "",
         Entry(2, "A") + Entry(9, "D"),
         "1",
         {},
         "r.f2 COLLATE zvtext, r.f9 DESC, r.rid",
         "",
         true},
    };

    // Opened read-only on the engine's own file while its session is still open, so both sides
    // query the same stored records.
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // The collation belongs to this connection and has to be registered before a query that names
    // zvtext is prepared.
    sqlite3_create_collation(raw, "zvtext", SQLITE_UTF8, nullptr, bench::RawCollate);
    // The attached name idx is what the inKeys condition refers to, so this has to come before the
    // first indexed query.
    const std::string attach =
        "ATTACH DATABASE '" + (dir / "search_bench.zdx").string() + "' AS idx";
    sqlite3_exec(raw, attach.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(raw, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);

    std::printf("%-26s %10s %10s %10s %8s\n", "query", "records", "engine s", "raw s", "ratio");
    std::printf("%-26s %10ld %10.3f %10.3f %8.2f\n", "bulk add, first indexed", records, engineAdd,
                rawAdd, engineAdd / rawAdd);
    for (const Query& q : queries) {
        DWORD engineCount = 0;
        long rawCount = 0;
        const double e = RunEngine(s, q, engineCount);
        const double r = RunRaw(raw, q, rawCount);
        // A ratio above 1 means the engine was slower. Differing counts are flagged on the line
        // but do not stop the run.
        std::printf("%-26s %10lu %10.3f %10.3f %8.2f%s\n", q.name,
                    static_cast<unsigned long>(engineCount), e, r, e / r,
                    static_cast<long>(engineCount) == rawCount ? "" : "  (counts differ!)");
    }
    // Both sides let go of the files before they are removed.
    sqlite3_close(raw);
    DbCloseDatabase(s);
    DbEndSession(s);
    std::filesystem::remove(file);
    std::filesystem::remove((dir / "search_bench.zdx").string());
    return 0;
}
