// The engine beside raw SQLite on the same work, in the same run:
// creating a database of N records of ten fields in bulk (a handle per record,
// and each record in one call from its texts), opening it,
// stepping through every record reading one field and reading every field,
// single durable additions, an update walk over every record, going to 1,000
// random positions, and going to positions again after 1,000 deletions.
//   engine_bench [RECORDS] [DIRECTORY]     (defaults: 1000000, $TMPDIR)
// Prints each figure for both (the better of two runs each, the sides taking
// turns) and the ratio engine / raw.

#include "platform/dbeng/dbeng.h"

#include <sqlite3.h>

#include <algorithm>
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

// Also called for mismatches found by the benchmark itself, with status 0. It ends the process
// through std::exit, so destructors of local objects such as Engine do not run.
[[noreturn]] void Die(const char* what, int status) {
    std::fprintf(stderr, "engine_bench: %s failed (status %04X)\n", what, status);
    std::exit(1);
}

// A nonzero status ends the run, so callers that expect DBERR_NORECORD must test for it before
// they call this.
void Check(int status, const char* what) {
    if (status)
        Die(what, status);
}

// The raw side does not use this count: the CREATE TABLE text, its ten placeholders and the binds
// in Insert are written out by hand and must change with it, as must kTypes and MakeRow.
constexpr int kFields = 10;
// The printed label in main spells this number out as 200.
constexpr long kSingleAdds = 200;
// main raises the record count to at least twice this, so there are always enough records to
// delete.
constexpr long kDeletions = 1000;

// The ten values of record i, as texts typed into the fields.
struct Row {
    std::string text[kFields];
};

// Entry k is the type of Row::text[k] and of the field whose id is Engine::ids[k], so the three
// must keep one order.
const WORD kTypes[kFields] = {DBTYPE_TEXT,   DBTYPE_TEXT, DBTYPE_NUMBER, DBTYPE_MONEY,
                              DBTYPE_DATE,   DBTYPE_TIME, DBTYPE_YESNO,  DBTYPE_KEYWORD,
                              DBTYPE_NUMBER, DBTYPE_TEXT};

// The row depends on i alone, so both sides can make it again at any time. For i = 1000 it is
// "Customer 1000", "23 Main Street", "1000", "1000.25", "5/21/1970", "16:40", "No", "red;green",
// "500.000000" and "note 8". The first text is different for each i, and the position checks
// recognise a record by it.
Row MakeRow(long i) {
    Row r;
    r.text[0] = "Customer " + std::to_string(i);
    r.text[1] = std::to_string(i % 977) + " Main Street";
    r.text[2] = std::to_string(i % 100000);
    r.text[3] = std::to_string(i % 5000) + ".25";
    char date[16];
    // The day runs from 1 to 28, so it exists in every month. The longest text, such as
    // 12/28/2019, has ten characters and fits the buffer.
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

// The work both sides do, in the order they do it.
struct Figures {
    // Seconds for each phase. RunRaw has no second way of creating, so its createWhole stays 0 and
    // main sets the engine's figure against the raw create.
    double create = 0, createWhole = 0, open = 0, stepOne = 0, stepAll = 0, single = 0, walk = 0,
           go = 0, erase = 0, goAfter = 0;
};

// Each figure the smaller of the two.
Figures Better(const Figures& a, const Figures& b) {
    // Each figure is picked on its own, so the result can mix phases from both runs.
    auto least = [](double x, double y) { return x < y ? x : y; };
    Figures f;
    f.create = least(a.create, b.create);
    f.createWhole = least(a.createWhole, b.createWhole);
    f.open = least(a.open, b.open);
    f.stepOne = least(a.stepOne, b.stepOne);
    f.stepAll = least(a.stepAll, b.stepAll);
    f.single = least(a.single, b.single);
    f.walk = least(a.walk, b.walk);
    f.go = least(a.go, b.go);
    f.erase = least(a.erase, b.erase);
    f.goAfter = least(a.goAfter, b.goAfter);
    return f;
}

// What the benchmark asks of both sides: the positions to go to, the records
// to delete (by their number, 0-based, in the order added) and the positions
// to go to after the deletions.
struct Plan {
    long records = 0;
    // 0-based and below records. They are used before anything is deleted, when position p still
    // holds record number p.
    std::vector<long> positions;
    // Numbers without repeats; both sides look each one up in a sorted list that must still hold
    // it.
    std::vector<long> deletions;
    // Positions in the list as it stands after the single additions and the deletions, so they are
    // below records + kSingleAdds - kDeletions.
    std::vector<long> positionsAfter;
};

// Owns one engine session for one file. The constructor only starts the session; create makes,
// fills and closes the database and sets ids, which add and addWhole depend on. A caller that
// wants to read the records must open the database again afterwards.
class Engine {
public:
    explicit Engine(const std::string& file) {
        auto block = std::make_unique<DBSTARTBLOCK>();
        // Fields not set below stay zero, and the file name keeps its terminator if it is shorter
        // than the limit.
        std::memset(block.get(), 0, sizeof *block);
        std::strncpy(block->fileName, file.c_str(), DB_MAXFILENAME);
        block->version = DB_STARTBLOCK_VERSION;
        mBlock = std::move(block);
        Check(DbStartSession(mBlock.get(), &s, 0), "DbStartSession");
    }
    // Closes the database before the session that holds it. The statuses are not checked; after
    // CreateWhole the database has already been closed by create. The start block is a member, so
    // it is freed only after this body has ended the session.
    ~Engine() {
        DbCloseDatabase(s);
        DbEndSession(s);
    }

    // One handle lives for one record: created, filled field by field, added and freed. The same
    // path serves the bulk load and the single additions; only the bulk bracket around the calls
    // differs.
    void add(const Row& r) {
        WORD h = 0;
        Check(DbCreateHandle(s, &h, DBHANDLE_RECORD), "DbCreateHandle");
        for (int k = 0; k < kFields; ++k)
            Check(DbPutFieldText(s, h, ids[k], r.text[k].c_str(),
                                 static_cast<WORD>(r.text[k].size())),
                  "DbPutFieldText");
        Check(DbAddRecord(s, h), "DbAddRecord");
        Check(DbFreeHandle(s, h), "DbFreeHandle");
    }

    // The array holds pointers into r, not copies, so r must outlive the call. In create the
    // temporary row lives until the whole add call returns.
    void addWhole(const Row& r) {
        DBFIELDTEXT texts[kFields];
        for (int k = 0; k < kFields; ++k)
            texts[k] = {ids[k], static_cast<WORD>(r.text[k].size()), r.text[k].c_str()};
        Check(DbAddRecordTexts(s, texts, kFields), "DbAddRecordTexts");
    }

    // A new database of the ten fields, every record added in bulk by `add`.
    template <class Add> void create(long records, Add add) {
        Check(DbCreateDatabase(s), "DbCreateDatabase");
        for (int k = 0; k < kFields; ++k) {
            DBFIELDFORMAT format{};
            format.type = kTypes[k];
            format.decimals = -1;
            std::string label = "Field " + std::to_string(k + 1);
            // Fills ids[k], which has to happen before the first record is added. The labels run
            // from "Field 1" to "Field 10".
            Check(DbGetFieldList(s, label.c_str(), &format, &ids[k]), "DbGetFieldList");
        }
        Check(DbBeginBulkUpdate(s), "DbBeginBulkUpdate");
        // Rows are made inside the timed loop. Insert does the same on the raw side, so the cost
        // of building the texts falls on both.
        for (long i = 0; i < records; ++i)
            add(MakeRow(i));
        Check(DbEndBulkUpdate(s), "DbEndBulkUpdate");
        // Closing belongs to the creation time, as sqlite3_close does in RunRaw.
        Check(DbCloseDatabase(s), "DbCloseDatabase");
    }

    WORD s = 0;
    WORD ids[kFields] = {};

private:
    std::unique_ptr<DBSTARTBLOCK> mBlock;
};

// The same database made again with each record added in one call; only its
// time counts.
double CreateWhole(const std::string& file, const Plan& plan) {
    // The session starts before the clock does, and it ends after the return value has been worked
    // out, so neither is timed.
    Engine e(file);
    const auto t = Clock::now();
    e.create(plan.records, [&](const Row& r) { e.addWhole(r); });
    return Seconds(t);
}

// Runs the phases on one file, in an order that matters: each starts from the records the one
// before left. The count goes from records to records + 200 with the single additions, then down
// by 1,000 with the deletions, and the checks between phases rely on these totals.
Figures RunEngine(const std::string& file, const Plan& plan) {
    Figures f;
    Engine e(file);
    const WORD s = e.s;
    auto t = Clock::now();
    e.create(plan.records, [&](const Row& r) { e.add(r); });
    f.create = Seconds(t);

    t = Clock::now();
    Check(DbOpenDatabase(s, 1, nullptr, nullptr, nullptr), "DbOpenDatabase");
    // This set stays open to the end and serves the position phases. It is opened before the
    // additions and deletions, and the later positions count on it reflecting both.
    WORD set = 0;
    Check(DbOpenAllRecords(s, &set), "DbOpenAllRecords");
    DWORD count = 0;
    Check(DbGetRecordCount(s, set, &count), "DbGetRecordCount");
    f.open = Seconds(t);
    if (count != static_cast<DWORD>(plan.records))
        Die("the record count", 0);

    char buffer[128];
    // The first pass reads only the first field of each record, the second all ten. Each pass
    // steps through a set of its own, opened before the clock starts.
    for (bool every : {false, true}) {
        WORD scan = 0;
        Check(DbOpenAllRecords(s, &scan), "DbOpenAllRecords");
        t = Clock::now();
        long seen = 0;
        for (;;) {
            WORD rec = 0;
            WORD st = DbNextRecord(s, scan, &rec);
            // The end of the set arrives as a status, so it is tested before Check, which would
            // treat it as a failure.
            if (st == DBERR_NORECORD)
                break;
            Check(st, "DbNextRecord");
            for (int k = 0; k < (every ? kFields : 1); ++k)
                Check(DbGetFieldText(s, rec, e.ids[k], buffer, sizeof buffer), "DbGetFieldText");
            Check(DbFreeHandle(s, rec), "DbFreeHandle");
            ++seen;
        }
        (every ? f.stepAll : f.stepOne) = Seconds(t);
        Check(DbCloseRecordSet(s, scan), "DbCloseRecordSet");
        if (seen != plan.records)
            Die("stepping through every record", 0);
    }

    t = Clock::now();
    // Numbering goes on from plan.records, so a record's number still equals its position. No bulk
    // update is open here, so each addition stands by itself.
    for (long i = 0; i < kSingleAdds; ++i)
        e.add(MakeRow(plan.records + i));
    f.single = Seconds(t);

    // The walk changes the fourth field of every record, in bulk mode as a
    // mass update does.
    t = Clock::now();
    {
        WORD walk = 0;
        Check(DbOpenAllRecords(s, &walk), "DbOpenAllRecords");
        Check(DbBeginBulkUpdate(s), "DbBeginBulkUpdate");
        long changed = 0;
        for (;;) {
            WORD rec = 0;
            WORD st = DbNextRecord(s, walk, &rec);
            if (st == DBERR_NORECORD)
                break;
            Check(st, "DbNextRecord");
            Check(DbPutFieldText(s, rec, e.ids[3], "17.50", 5), "DbPutFieldText");
            Check(DbUpdateRecord(s, rec), "DbUpdateRecord");
            Check(DbFreeHandle(s, rec), "DbFreeHandle");
            ++changed;
        }
        Check(DbEndBulkUpdate(s), "DbEndBulkUpdate");
        Check(DbCloseRecordSet(s, walk), "DbCloseRecordSet");
        // The single additions came first, so the walk must meet them too. A record skipped or met
        // twice because of the updates would show in this total.
        if (changed != plan.records + kSingleAdds)
            Die("the update walk", 0);
    }
    f.walk = Seconds(t);

    // expected[i] is the number of the record that should be at positions[i], so the two lists run
    // in parallel. The first field gives the number away: number 42 must read "Customer 42". A
    // wrong record ends the run instead of yielding a meaningless time.
    auto go = [&](const std::vector<long>& positions, const std::vector<long>& expected) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            WORD rec = 0;
            Check(DbGotoRecord(s, set, static_cast<LONG>(positions[i]), &rec), "DbGotoRecord");
            Check(DbGetFieldText(s, rec, e.ids[0], buffer, sizeof buffer), "DbGetFieldText");
            if (std::string(buffer) != "Customer " + std::to_string(expected[i]))
                Die(("the record at position " + std::to_string(positions[i]) + ": " + buffer)
                        .c_str(),
                    0);
            Check(DbFreeHandle(s, rec), "DbFreeHandle");
        }
    };
    t = Clock::now();
    // Nothing has been deleted yet, so the positions are also the expected numbers.
    go(plan.positions, plan.positions);
    f.go = Seconds(t);

    // The deletions, in bulk mode; then the same positions hold other records.
    std::vector<long> alive(plan.records + kSingleAdds);
    // alive[p] is the number of the record now at position p. It starts as 0, 1, 2 and so on, and
    // stays sorted because entries are only taken out.
    for (long i = 0; i < static_cast<long>(alive.size()); ++i)
        alive[i] = i;
    t = Clock::now();
    Check(DbBeginBulkUpdate(s), "DbBeginBulkUpdate");
    // Deletions are planned by number, but the engine is asked by position, and each deletion
    // moves the later records down by one. After number 5 is deleted, number 9 is found at
    // position 8. The lookup therefore has to see the deletions made earlier in this same bulk
    // update.
    for (long number : plan.deletions) {
        const long position =
            static_cast<long>(std::lower_bound(alive.begin(), alive.end(), number) - alive.begin());
        WORD rec = 0;
        Check(DbGotoRecord(s, set, static_cast<LONG>(position), &rec), "DbGotoRecord");
        Check(DbDeleteRecord(s, rec), "DbDeleteRecord");
        Check(DbFreeHandle(s, rec), "DbFreeHandle");
        // Must follow each deletion, or the next positions would be too high.
        alive.erase(alive.begin() + position);
    }
    Check(DbEndBulkUpdate(s), "DbEndBulkUpdate");
    f.erase = Seconds(t);
    std::vector<long> expected;
    for (long p : plan.positionsAfter)
        expected.push_back(alive[p]);
    // The expected numbers are worked out before the clock starts, so only the engine's work is
    // timed.
    t = Clock::now();
    go(plan.positionsAfter, expected);
    f.goAfter = Seconds(t);
    // The set is closed here, before the destructor of e closes the database.
    Check(DbCloseRecordSet(s, set), "DbCloseRecordSet");
    return f;
}

// Runs all the statements in a string separated by semicolons, which the set-up in RunRaw uses.
void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "engine_bench: %s: %s\n", sql, message ? message : "");
        std::exit(1);
    }
}

// The caller owns the statement and must finalize it before closing the connection; sqlite3_close
// refuses while one is left.
sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        Die(sql, 0);
    return st;
}

// Binds record i as typed values and runs the insert once. The id is given as NULL, so SQLite
// assigns the next one: in the new table record i gets id i + 1.
void Insert(sqlite3_stmt* ins, long i) {
    Row r = MakeRow(i);
    // SQLITE_TRANSIENT makes SQLite copy the text. The bindings outlast this call, while r does
    // not.
    sqlite3_bind_text(ins, 1, r.text[0].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 2, r.text[1].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(ins, 3, static_cast<double>(i % 100000));
    // Money is kept as a whole number of ten-thousandths: for i = 7 the text is 7.25 and the value
    // 7 * 10000 + 2500 = 72500.
    sqlite3_bind_int64(ins, 4, (i % 5000) * 10000 + 2500);
    sqlite3_bind_text(ins, 5, r.text[4].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 6, r.text[5].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(ins, 7, static_cast<int>(i % 2));
    sqlite3_bind_text(ins, 8, r.text[7].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(ins, 9, i * 0.5);
    sqlite3_bind_text(ins, 10, r.text[9].c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(ins) != SQLITE_DONE)
        Die("raw insert", 0);
    // A statement must be reset before it can be bound and run again.
    sqlite3_reset(ins);
}

// Raw SQLite doing the same: the same typed values (already converted, as
// raw SQLite is handed them), the same journal mode and durability, every row
// of the bulk add in one transaction (as a SQLite user loading a table would),
// prepared statements throughout. Positions go by rowid while no record was deleted,
// and by a keyset (the ids in order, kept in memory) after the deletions.
Figures RunRaw(const std::string& file, const Plan& plan) {
    Figures f;
    auto t = Clock::now();
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        Die("sqlite3_open", 0);
    // The columns a to j have no declared type, so values are stored as they are bound. The id is
    // the rowid itself, which makes a lookup by id a direct one.
    Exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
             "CREATE TABLE t(id INTEGER PRIMARY KEY, a, b, c, d, e, f, g, h, i, j)");
    sqlite3_stmt* ins = Prepare(db, "INSERT INTO t VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Exec(db, "BEGIN");
    for (long i = 0; i < plan.records; ++i)
        Insert(ins, i);
    Exec(db, "COMMIT");
    sqlite3_finalize(ins);
    sqlite3_close(db);
    f.create = Seconds(t);

    t = Clock::now();
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // This setting belongs to the connection, not the file, so it is set again after reopening.
    Exec(db, "PRAGMA synchronous=FULL");
    sqlite3_stmt* st = Prepare(db, "SELECT count(*) FROM t");
    sqlite3_step(st);
    long count = static_cast<long>(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    f.open = Seconds(t);
    if (count != plan.records)
        Die("the raw count", 0);

    char buffer[128];
    for (bool every : {false, true}) {
        t = Clock::now();
        st = Prepare(db, "SELECT * FROM t ORDER BY id");
        long seen = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Column 0 is the id, so the fields start at 1.
            for (int k = 1; k <= (every ? kFields : 1); ++k) {
                // Asking for text makes SQLite convert the numbers, as reading a field as text
                // does on the engine side.
                const unsigned char* text = sqlite3_column_text(st, k);
                std::strncpy(buffer, text ? reinterpret_cast<const char*>(text) : "",
                             sizeof buffer - 1);
            }
            ++seen;
        }
        sqlite3_finalize(st);
        (every ? f.stepAll : f.stepOne) = Seconds(t);
        if (seen != plan.records)
            Die("the raw scan", 0);
    }

    t = Clock::now();
    ins = Prepare(db, "INSERT INTO t VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Without BEGIN each insert is a transaction of its own, committed before the next starts.
    for (long i = 0; i < kSingleAdds; ++i)
        Insert(ins, plan.records + i);
    sqlite3_finalize(ins);
    f.single = Seconds(t);

    const long total = plan.records + kSingleAdds;
    t = Clock::now();
    Exec(db, "BEGIN");
    st = Prepare(db, "UPDATE t SET c = ?1 WHERE id = ?2");
    // Nothing has been deleted yet, so the ids run from 1 to total without a gap.
    for (long id = 1; id <= total; ++id) {
        sqlite3_bind_int64(st, 1, 175000);
        sqlite3_bind_int64(st, 2, id);
        if (sqlite3_step(st) != SQLITE_DONE)
            Die("a raw update", 0);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Exec(db, "COMMIT");
    f.walk = Seconds(t);

    st = Prepare(db, "SELECT * FROM t WHERE id = ?1");
    auto go = [&](long id) {
        sqlite3_bind_int64(st, 1, id);
        if (sqlite3_step(st) != SQLITE_ROW)
            Die("a raw position", 0);
        // The text is copied before the reset, which makes SQLite's pointer invalid.
        std::strncpy(buffer, reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                     sizeof buffer - 1);
        sqlite3_reset(st);
    };
    t = Clock::now();
    for (long p : plan.positions)
        go(p + 1);
    f.go = Seconds(t);

    t = Clock::now();
    std::vector<sqlite3_int64> keyset;
    keyset.reserve(total);
    // Reading the ids is part of the timed deletion phase, since the raw side needs this list to
    // know positions at all.
    sqlite3_stmt* ids = Prepare(db, "SELECT id FROM t ORDER BY id");
    while (sqlite3_step(ids) == SQLITE_ROW)
        keyset.push_back(sqlite3_column_int64(ids, 0));
    sqlite3_finalize(ids);
    sqlite3_stmt* del = Prepare(db, "DELETE FROM t WHERE id = ?1");
    Exec(db, "BEGIN");
    for (long number : plan.deletions) {
        // Record number n has id n + 1. The list is sorted and the number has not been deleted
        // before, so the search lands exactly on it.
        auto at = std::lower_bound(keyset.begin(), keyset.end(), number + 1);
        sqlite3_bind_int64(del, 1, *at);
        if (sqlite3_step(del) != SQLITE_DONE)
            Die("a raw deletion", 0);
        sqlite3_reset(del);
        // Closes the gap, so that keyset[p] remains the id of the record at position p.
        keyset.erase(at);
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(del);
    f.erase = Seconds(t);

    t = Clock::now();
    for (long p : plan.positionsAfter)
        go(keyset[p]);
    f.goAfter = Seconds(t);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    Plan plan;
    plan.records = argc > 1 ? std::atol(argv[1]) : 1000000;
    // Also catches an argument that is not a number, which atol turns into 0. At the minimum of
    // 2,000 records, 1,200 remain after the additions and deletions.
    if (plan.records < 2 * kDeletions)
        plan.records = 2 * kDeletions;
    std::filesystem::path dir =
        argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
    // A directory of its own for each process keeps runs apart, and lets the removal at the end
    // spare whatever else is in the directory given.
    dir /= "engine_bench_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    // The fixed seed gives the same plan for the same number of records, so runs can be compared.
    std::mt19937 random(12345);
    std::uniform_int_distribution<long> pick(0, plan.records - 1);
    for (int i = 0; i < 1000; ++i)
        plan.positions.push_back(pick(random));
    std::vector<long> numbers(plan.records);
    for (long i = 0; i < plan.records; ++i)
        numbers[i] = i;
    // Shuffling all the numbers and taking the first 1,000 gives distinct records in random order,
    // which drawing them one by one would not ensure.
    std::shuffle(numbers.begin(), numbers.end(), random);
    plan.deletions.assign(numbers.begin(), numbers.begin() + kDeletions);
    // The bounds are inclusive, hence the - 1: with 1,000,000 records the last position is
    // 999,199.
    std::uniform_int_distribution<long> pickAfter(0, plan.records + kSingleAdds - kDeletions - 1);
    for (int i = 0; i < 1000; ++i)
        plan.positionsAfter.push_back(pickAfter(random));

    // The sides take turns, twice, on new files; each figure is the better
    // of its two runs, so that a busy moment of the machine counts against
    // neither side alone.
    Figures engine, raw;
    for (int round = 0; round < 2; ++round) {
        const std::string n = std::to_string(round);
        Figures e = RunEngine((dir / ("bench" + n + ".zdb")).string(), plan);
        e.createWhole = CreateWhole((dir / ("whole" + n + ".zdb")).string(), plan);
        Figures r = RunRaw((dir / ("raw" + n + ".sqlite")).string(), plan);
        // The first round is taken as it is; compared with the zeros of a new Figures, every
        // minimum would be 0.
        engine = round == 0 ? e : Better(engine, e);
        raw = round == 0 ? r : Better(raw, r);
    }
    std::filesystem::remove_all(dir);

    std::printf("%ld records of ten fields\n", plan.records);
    std::printf("%-44s %12s %12s %8s\n", "", "engine (s)", "raw (s)", "ratio");
    // A ratio above 1 means that the engine took longer. A raw time of 0 prints 0.00 instead of
    // dividing by it.
    auto line = [](const char* what, double a, double b) {
        std::printf("%-44s %12.3f %12.3f %8.2f\n", what, a, b, b > 0 ? a / b : 0.0);
    };
    line("create and add every record in bulk", engine.create, raw.create);
    line("the same, each record in one call", engine.createWhole, raw.create);
    line("open and count", engine.open, raw.open);
    line("step through every record, one field", engine.stepOne, raw.stepOne);
    line("step through every record, every field", engine.stepAll, raw.stepAll);
    line("200 single durable additions", engine.single, raw.single);
    line("update one field of every record", engine.walk, raw.walk);
    line("go to 1,000 random positions", engine.go, raw.go);
    line("delete 1,000 records in bulk", engine.erase, raw.erase);
    line("go to 1,000 positions after the deletions", engine.goAfter, raw.goAfter);
    return 0;
}
