// The query assistant's lookups through the engine beside raw SQLite doing
// the same lookups on the same file, with the same collation, in the same
// run: a database of N records of ten fields (six text fields, the first
// indexed), added in bulk. Two questions, each put to a fresh assistant (so
// that nothing found before is kept): a bare value that one text field holds
// ("show records in Zanzibar": every text field asked whether it holds it),
// and the value list of a field with 100,000 distinct values ("show records
// whose Street is": its first 301 stored values in the collation). Raw SQLite
// asks each text field the same question (the indexed one through the index
// file's keys) and reads SELECT DISTINCT ... LIMIT 301.
//   assistant_bench [RECORDS] [DIRECTORY]     (defaults: 1000000, $TMPDIR)
// Prints each figure for both and the ratio engine / raw (the best of three
// runs each).

#include "bench/bench_support.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;
constexpr long kHeldAt = 500000; // the one record whose Tag is Zanzibar
constexpr int kDistinctStreets = 100000;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void Check(int status, const char* what) {
    bench::CheckStatus("assistant_bench", status, what);
}

const char* const kLabels[10] = {"Name", "Street", "City", "Note", "Code",
                                 "Tag",  "Amount", "Day",  "Paid", "Count"};
const WORD kTypes[10] = {DBTYPE_TEXT, DBTYPE_TEXT,  DBTYPE_TEXT, DBTYPE_TEXT,  DBTYPE_TEXT,
                         DBTYPE_TEXT, DBTYPE_MONEY, DBTYPE_DATE, DBTYPE_YESNO, DBTYPE_NUMBER};

std::string Value(int k, long i, long records) {
    switch (k) {
    case 0:
        return "Customer " + std::to_string((i * 7919) % 1000003);
    case 1:
        return std::to_string(i % kDistinctStreets) + " Main Street";
    case 2:
        return "City " + std::to_string(i % 50);
    case 3:
        return "note " + std::to_string(i % 31);
    case 4:
        return "code " + std::to_string(i % 977);
    case 5:
        return i == std::min(kHeldAt, records - 1) ? "Zanzibar" : "tag " + std::to_string(i % 7);
    case 6:
        return std::to_string(i % 5000) + ".25";
    case 7:
        return std::to_string(i % 12 + 1) + "/" + std::to_string(i % 28 + 1) + "/" +
               std::to_string(1950 + i % 70);
    case 8:
        return i % 2 ? "Yes" : "No";
    default:
        return std::to_string(i % 1000);
    }
}

std::string Language() {
    std::ifstream in(ZV_ASSISTANT_LANGUAGE, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.empty()) {
        std::fprintf(stderr, "assistant_bench: no language data at %s\n", ZV_ASSISTANT_LANGUAGE);
        std::exit(1);
    }
    return bytes;
}

// The question typed into a fresh assistant; the code of the state it gives.
SHORT Ask(WORD s, const std::string& language, const char* question) {
    DBASSISTANTSTART start{};
    start.size = static_cast<WORD>(language.size());
    start.data = language.data();
    Check(DbAssistantStart(0, &start, s, 0), "DbAssistantStart");
    Check(DbAssistantSetLimits(0, DB_ASSISTANTLIMIT, 12), "DbAssistantSetLimits");
    DBASSISTANTSTATE state{};
    DbAssistantStep(0, &state, DBASSIST_FIRST, 0, "");
    const SHORT code = DbAssistantStep(0, &state, DBASSIST_TYPED, 0, question);
    DbAssistantEnd(0);
    return code;
}

// Rows a raw query gives with its one text bound.
long RawRows(sqlite3* db, const std::string& sql, const std::string& value) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "assistant_bench: %s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        std::exit(1);
    }
    if (!value.empty())
        sqlite3_bind_text(st, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    long rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        sqlite3_column_text(st, 0);
    }
    sqlite3_finalize(st);
    return rows;
}

template <typename F> double Best(F&& work) {
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        work();
        best = std::min(best, Seconds(start));
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path dir = argc > 2 ? argv[2] : (tmp ? tmp : "/tmp");
    // The database's own name is a records word: "records" serves.
    const std::string file = (dir / "Ledger.zdb").string();
    std::filesystem::remove(file);
    std::filesystem::remove((dir / "Ledger.zdx").string());
    const std::string language = Language();

    const WORD s = bench::NewDatabase("assistant_bench", file);
    WORD ids[10];
    for (int k = 0; k < 10; ++k) {
        DBFIELDFORMAT format{};
        format.type = kTypes[k];
        format.decimals = -1;
        format.indexed = k == 0;
        Check(DbGetFieldList(s, kLabels[k], &format, &ids[k]), "DbGetFieldList");
    }
    bench::BulkAdd("assistant_bench", s, ids, records,
                   [&](int k, long i) { return Value(k, i, records); });

    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_create_collation(raw, "zvtext", SQLITE_UTF8, nullptr, bench::RawCollate);
    const std::string attach = "ATTACH DATABASE '" + (dir / "Ledger.zdx").string() + "' AS idx";
    sqlite3_exec(raw, attach.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(raw, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);

    SHORT bareCode = 0, listCode = 0;
    const double engineBare =
        Best([&] { bareCode = Ask(s, language, "show records in Zanzibar"); });
    const double engineList =
        Best([&] { listCode = Ask(s, language, "show records whose Street is"); });
    long held = 0, listed = 0;
    const double rawBare = Best([&] {
        held = 0;
        const std::string key = dbeng::Collation::Key("Zanzibar");
        held += RawRows(raw,
                        "SELECT 1 FROM idx.keys WHERE field = " + std::to_string(ids[0]) +
                            " AND key = ?1 LIMIT 1",
                        key);
        for (int k = 1; k < 6; ++k)
            held += RawRows(raw,
                            "SELECT 1 FROM records WHERE f" + std::to_string(ids[k]) +
                                " = ?1 COLLATE zvtext LIMIT 1",
                            "Zanzibar");
    });
    const double rawList = Best([&] {
        const std::string column = "f" + std::to_string(ids[1]);
        listed =
            RawRows(raw,
                    "SELECT DISTINCT " + column + " COLLATE zvtext FROM records WHERE " + column +
                        " IS NOT NULL ORDER BY 1 LIMIT " + std::to_string(DB_ASSISTANTLIMIT + 1),
                    "");
    });

    std::printf("%-34s %10s %10s %10s %8s\n", "question", "records", "engine s", "raw s", "ratio");
    std::printf("%-34s %10ld %10.4f %10.4f %8.2f  (state %d; %ld field holds it)\n",
                "bare value over six text fields", records, engineBare, rawBare,
                engineBare / rawBare, bareCode, held);
    std::printf("%-34s %10ld %10.4f %10.4f %8.2f  (state %d; %ld values read)\n",
                "value list, 100,000 distinct", records, engineList, rawList, engineList / rawList,
                listCode, listed);
    sqlite3_close(raw);
    DbCloseDatabase(s);
    DbEndSession(s);
    std::filesystem::remove(file);
    std::filesystem::remove((dir / "Ledger.zdx").string());
    return 0;
}
