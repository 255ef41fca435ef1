// Structure changes over a large database, beside raw SQLite doing the same
// work in the same run: a numeric text field changed to a number (every
// value parsed by the engine's own parse function in both), then a field
// deleted with its values.
//   structure_bench [RECORDS] [DIRECTORY]     (defaults: 1000000, $TMPDIR)
// Prints each figure for both and the ratio engine / raw.
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/value_format.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Tied to the ten placeholders of the raw INSERT, so the two have to change together. Field 5,
// which both sides delete, has to stay below it.
constexpr int kFields = 10;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Ends the process on any nonzero status, so the removal of the files in main is not reached after
// a failure.
void Check(int status, const char* what) {
    if (status != 0) {
        std::fprintf(stderr, "structure_bench: %s failed (status %04X)\n", what, status);
        std::exit(1);
    }
}

// Several statements may be given at once; the first failure stops the rest and ends the process,
// which leaves an open transaction uncommitted.
void Exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "structure_bench: %s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The ten values of record i: field 0 a numeric text, the rest texts.
std::string Value(long i, int field) {
    // Each result has to parse as a number, because one refused value would fail the whole
    // conversion. The part behind the point is not padded: record 5 gives "5.5", record 105 gives
    // "105.5" and record 123456 gives "23456.56".
    if (field == 0)
        return std::to_string(i % 100000) + "." + std::to_string(i % 100);
    return "value " + std::to_string(field) + " of " + std::to_string(i);
}

// Seconds for the change over all records, not for one.
struct Figures {
    double convert = 0, drop = 0;
};

Figures RunEngine(const std::string& file, long records) {
    Figures f;
    auto block = std::make_unique<DBSTARTBLOCK>();
    std::memset(block.get(), 0, sizeof *block);
    std::strncpy(block->fileName, file.c_str(), DB_MAXFILENAME);
    block->version = DB_STARTBLOCK_VERSION;
    WORD s = 0;
    Check(DbStartSession(block.get(), &s, 0), "DbStartSession");
    Check(DbCreateDatabase(s), "DbCreateDatabase");
    WORD ids[kFields] = {};
    // No format is passed, and field 0 gets its number format after the load, inside the timed
    // change.
    for (int k = 0; k < kFields; ++k) {
        const std::string label = "Field " + std::to_string(k);
        Check(DbGetFieldList(s, label.c_str(), nullptr, &ids[k]), "DbGetFieldList");
    }
    // The load is done in bulk and lies outside both figures.
    Check(DbBeginBulkUpdate(s), "DbBeginBulkUpdate");
    for (long i = 0; i < records; ++i) {
        WORD h = 0;
        // One handle per record, filled with all ten fields before it is added, then freed so that
        // handles do not build up over the load.
        Check(DbCreateHandle(s, &h, DBHANDLE_RECORD), "DbCreateHandle");
        for (int k = 0; k < kFields; ++k) {
            const std::string v = Value(i, k);
            Check(DbPutFieldText(s, h, ids[k], v.c_str(), static_cast<WORD>(v.size())),
                  "DbPutFieldText");
        }
        Check(DbAddRecord(s, h), "DbAddRecord");
        Check(DbFreeHandle(s, h), "DbFreeHandle");
    }
    Check(DbEndBulkUpdate(s), "DbEndBulkUpdate");

    // As the structure editor does it: one structure change each.
    DBFIELDFORMAT number{};
    number.type = DBTYPE_NUMBER;
    number.decimals = -1;
    auto start = Clock::now();
    // The order of the three calls matters more than their names: DbBeginDesignChange comes last,
    // after the new format is set. The clock spans all three, so the conversion is counted
    // whichever of them does the work.
    Check(DbFieldAttrOp1094(s), "DbFieldAttrOp1094");
    Check(DbSetFieldFormat(s, ids[0], &number), "DbSetFieldFormat");
    Check(DbBeginDesignChange(s), "DbBeginDesignChange");
    f.convert = Seconds(start);
    start = Clock::now();
    // The same sequence again for the deletion, with the field passed to DbFieldAttrOp1096. ids[5]
    // is the counterpart of column c5 on the raw side.
    Check(DbFieldAttrOp1094(s), "DbFieldAttrOp1094");
    Check(DbFieldAttrOp1096(s, ids[5]), "DbFieldAttrOp1096");
    Check(DbBeginDesignChange(s), "DbBeginDesignChange");
    f.drop = Seconds(start);
    Check(DbEndSession(s), "DbEndSession");
    return f;
}

// The engine's parse of a number, as an SQL function of raw SQLite.
void ParseNumber(sqlite3_context* context, int, sqlite3_value** argv) {
    // Null for an SQL NULL, which the test below turns into an error.
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // Built on the first call and kept, so the settings are not made anew for each row.
    static const DBINTLSETTINGS settings = dbeng::ValueFormat::DefaultSettings();
    dbeng::Value value;
    std::string why;
    if (!text || dbeng::ValueFormat::Parse(DBTYPE_NUMBER, text, settings, value, why) != DB_OK) {
        // An error from the function makes the whole UPDATE fail, and Exec then ends the run; a
        // value is not skipped silently.
        sqlite3_result_error(context, "not a number", -1);
        return;
    }
    // A parse can succeed without yielding a double; the column then becomes NULL.
    if (const double* d = std::get_if<double>(&value))
        sqlite3_result_double(context, *d);
    else
        sqlite3_result_null(context);
}

Figures RunRaw(const std::string& file, long records) {
    Figures f;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        Check(1, "sqlite3_open");
    // Set before the first transaction, as SQLite does not change either setting inside one.
    Exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL");
    std::string columns;
    // Gives ", c0, c1" and so on up to c9. The columns have no declared type, so SQLite stores
    // what it is given: text from the load, a real number after the conversion.
    for (int k = 0; k < kFields; ++k)
        columns += ", c" + std::to_string(k);
    Exec(db, "CREATE TABLE t(rid INTEGER PRIMARY KEY" + columns + ")");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &ins,
                       nullptr);
    // One transaction for the load; otherwise each insert would be committed on its own.
    Exec(db, "BEGIN");
    for (long i = 0; i < records; ++i) {
        // Value returns a temporary that is gone once the bind call is over, so SQLITE_TRANSIENT
        // makes SQLite take its own copy.
        for (int k = 0; k < kFields; ++k)
            sqlite3_bind_text(ins, k + 1, Value(i, k).c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(ins) != SQLITE_DONE)
            Check(1, "INSERT");
        sqlite3_reset(ins);
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(ins);
    // Registered on this connection, and before the UPDATE that calls it is prepared.
    sqlite3_create_function(db, "parse_number", 1, SQLITE_UTF8, nullptr, &ParseNumber, nullptr,
                            nullptr);
    auto start = Clock::now();
    // The commit is inside the timed span, so writing the changed rows to disk counts.
    Exec(db, "BEGIN; UPDATE t SET c0 = parse_number(c0); COMMIT");
    f.convert = Seconds(start);
    start = Clock::now();
    // SQLite rewrites the rows to remove the column's values, so this does real work over the
    // whole table, in a transaction of its own.
    Exec(db, "ALTER TABLE t DROP COLUMN c5");
    f.drop = Seconds(start);
    sqlite3_close(db);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path dir = argc > 2 ? argv[2] : (tmp ? tmp : "/tmp");
    // The process id keeps the files of simultaneous runs in the same directory apart.
    const std::string tag = std::to_string(getpid());
    const std::string engineFile = (dir / ("structure_bench_" + tag + ".zdb")).string();
    const std::string rawFile = (dir / ("structure_bench_" + tag + ".sqlite")).string();
    // The two runs follow one another, each on a file of its own, so they do not compete for the
    // disk.
    const Figures engine = RunEngine(engineFile, records);
    const Figures raw = RunRaw(rawFile, records);
    // With an error code the removal does not throw, so a file that is missing or cannot be
    // removed does not cost the printed results.
    std::error_code ignored;
    for (const std::string& p :
         {engineFile, rawFile,
          std::filesystem::path(engineFile).replace_extension(".zdx").string()})
        std::filesystem::remove(p, ignored);
    std::printf("records: %ld, fields: %d\n", records, kFields);
    // A ratio above 1 means the engine took longer than raw SQLite.
    std::printf("text to number: engine %.3f s, raw SQLite %.3f s, ratio %.2f\n", engine.convert,
                raw.convert, engine.convert / raw.convert);
    std::printf("field deleted:  engine %.3f s, raw SQLite %.3f s, ratio %.2f\n", engine.drop,
                raw.drop, engine.drop / raw.drop);
    return 0;
}
