// The text import as the import run does it: a generated 100 MB delimited
// file delivered by TXTIN through the import/export engine and added to a new
// database in bulk mode, beside the sqlite3 program importing the same file
// into a new SQLite database (".import --csv FILE t").
//   import_bench [FILE]    (default: a file generated in $TMPDIR, removed after)
//   import_bench --write FILE    writes the generated file and ends
//   import_bench --engine FILE DB    only this project's side, once, into the
//                                    new database DB (for profiling)
// Prints both times, the ratio, and the records each side holds.

#include "bench/txtin_import.h"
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
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kFileBytes = 100u * 1024 * 1024 + 1;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "import_bench: %s\n", what.c_str());
    std::exit(1);
}

void Check(WORD status, const char* what) {
    if (status)
        Die(std::string(what) + " failed (status " + std::to_string(status) + ")");
}

// Imports `file` into the new database `database`: one text field for each
// value of the first record, every record added in one bulk update. Answers
// the records added.
long ImportIntoEngine(const fs::path& file, const fs::path& database) {
    auto start = std::make_unique<DBSTARTBLOCK>();
    std::memset(start.get(), 0, sizeof *start);
    std::strncpy(start->fileName, database.c_str(), DB_MAXFILENAME);
    start->version = DB_STARTBLOCK_VERSION;
    WORD s = 0;
    Check(DbStartSession(start.get(), &s, 0), "DbStartSession");
    Check(DbCreateDatabase(s), "DbCreateDatabase");
    std::vector<WORD> fields;
    std::vector<DBFIELDTEXT> texts;
    long added = 0;
    bool bulk = false;
    const bench::ImportResult result = bench::ImportEachRecord(file, [&](LONG, const char* text) {
        if (fields.empty()) {
            const std::size_t count = 1 + std::count(text, text + std::strlen(text), '\n');
            for (std::size_t k = 0; k < count; ++k) {
                DBFIELDFORMAT format{};
                format.type = DBTYPE_TEXT;
                format.decimals = -1;
                const std::string label = "Field " + std::to_string(k + 1);
                WORD id = 0;
                Check(DbGetFieldList(s, label.c_str(), &format, &id), "DbGetFieldList");
                fields.push_back(id);
            }
            Check(DbBeginBulkUpdate(s), "DbBeginBulkUpdate");
            bulk = true;
        }
        // The record's values as the import run hands them over: one text
        // for each field, added in one call.
        texts.clear();
        const char* value = text;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            const char* end = std::strchr(value, '\n');
            const std::size_t length =
                end ? static_cast<std::size_t>(end - value) : std::strlen(value);
            texts.push_back({fields[k], static_cast<WORD>(length), value});
            if (!end)
                break;
            value = end + 1;
        }
        Check(DbAddRecordTexts(s, texts.data(), static_cast<WORD>(texts.size())),
              "DbAddRecordTexts");
        ++added;
        return true;
    });
    if (!result.opened)
        Die("the filter refused the file: " + result.message);
    if (result.status != IE_END_OF_SOURCE)
        Die("the import stopped: " + result.message);
    if (bulk)
        Check(DbEndBulkUpdate(s), "DbEndBulkUpdate");
    Check(DbCloseDatabase(s), "DbCloseDatabase");
    DbEndSession(s);
    return added;
}

// Runs the sqlite3 program on a new database; false when it could not run.
bool ImportWithSqlite3(const fs::path& file, const fs::path& database) {
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const std::string command = ".import --csv " + file.string() + " t";
        execlp("sqlite3", "sqlite3", database.c_str(), command.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long RowsOf(const fs::path& database) {
    sqlite3* db = nullptr;
    long rows = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            rows = static_cast<long>(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        bench::WriteBenchCsv(argv[2], kFileBytes);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--engine") == 0) {
        const auto t = Clock::now();
        const long added = ImportIntoEngine(argv[2], argv[3]);
        std::printf("%ld records in %.3f s\n", added, Seconds(t));
        return 0;
    }
    const fs::path dir = fs::temp_directory_path() / ("import_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path file = argc > 1 ? fs::path(argv[1]) : dir / "records.csv";
    if (argc <= 1)
        bench::WriteBenchCsv(file, kFileBytes);

    std::error_code error;
    const std::uintmax_t bytes = fs::file_size(file, error);
    if (error) {
        fs::remove_all(dir, error);
        std::fprintf(stderr,
                     "usage: import_bench [CSVFILE] | --write FILE | --engine FILE DB\n"
                     "import_bench: cannot read %s\n",
                     file.c_str());
        return 2;
    }
    // Each side twice, in turn; the better time of each counts.
    double engine = 1e300, reference = 1e300;
    long added = 0, rows = 0;
    for (int run = 0; run < 2; ++run) {
        const fs::path database = dir / ("engine" + std::to_string(run) + ".zdb");
        auto t = Clock::now();
        added = ImportIntoEngine(file, database);
        engine = std::min(engine, Seconds(t));

        const fs::path raw = dir / ("raw" + std::to_string(run) + ".sqlite");
        t = Clock::now();
        if (!ImportWithSqlite3(file, raw))
            Die("the sqlite3 program did not run (is it installed?)");
        reference = std::min(reference, Seconds(t));
        rows = RowsOf(raw);
    }
    fs::remove_all(dir);

    std::printf("%ju bytes, %ld records through the filter into a new database; "
                "sqlite3 .import kept %ld rows (its first line names the columns)\n",
                bytes, added, rows);
    std::printf("%-44s %12s %12s %8s\n", "", "engine (s)", "sqlite3 (s)", "ratio");
    std::printf("%-44s %12.3f %12.3f %8.2f\n", "import into a new database", engine, reference,
                engine / reference);
    return 0;
}
