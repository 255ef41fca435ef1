// Importing generated worksheets through WKSIN and the import/export engine,
// beside open readers reading every cell of the same files in the same run:
// a BIFF4 sheet of 16,384 rows by 10 columns beside xlrd, and a WK1 sheet of
// 8,192 rows by 20 columns beside ssconvert, each the best of five runs
// taken in turns.
// Prints a table of seconds and the growth of the peak resident size during
// the imports.
//   wksin_bench                 both sheets, in this process
//   wksin_bench --write FILE    writes the BIFF4 sheet to FILE and ends, for
//                               timing whole processes (filterprobe import
//                               beside bench/wksin_xlrd.py on the same file)

#include "bench/bench_support.h"
#include "platform/dbeng/dbeng.h"
#include "platform/iexdb/iexdb.h"
#include "platform/win/kernel.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Rec(unsigned op, const std::string& body) {
    std::string r{static_cast<char>(op & 0xFF), static_cast<char>(op >> 8),
                  static_cast<char>(body.size() & 0xFF), static_cast<char>(body.size() >> 8)};
    return r + body;
}
std::string W(unsigned v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
std::string D(double v) {
    char b[8];
    std::memcpy(b, &v, 8);
    return std::string(b, 8);
}

// Numbers, labels and dates mixed, as a real sheet holds them.
std::string Biff4(int rows, int columns) {
    std::string f = Rec(0x0409, W(0) + W(0x0010) + W(0));
    f += Rec(0x041E, W(0) + "\x07General") + Rec(0x041E, W(0) + "\x06m/d/yy");
    f += Rec(0x0443, std::string("\0\0", 2) + std::string(10, '\0'));
    f += Rec(0x0443, std::string("\0\x01", 2) + std::string(10, '\0'));
    f += Rec(0x0200, W(0) + W(rows) + W(0) + W(columns) + W(0));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (c % 5 == 1)
                f += Rec(0x0204, W(r) + W(c) + W(0) + W(9) + "Label " + std::to_string(100 + c));
            else if (c % 5 == 2)
                f += Rec(0x0203, W(r) + W(c) + W(1) + D(30000 + r % 5000));
            else
                f += Rec(0x0203, W(r) + W(c) + W(0) + D(r * 1.25 + c));
        }
    return f + Rec(0x000A, "");
}

std::string Wk1(int rows, int columns) {
    std::string f = Rec(0x0000, W(0x0406));
    f += Rec(0x0006, W(0) + W(0) + W(columns - 1) + W(rows - 1));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const std::string place = W(c) + W(r);
            if (c % 5 == 1)
                f += Rec(0x000F, "\xFF" + place + "'Label " + std::to_string(100 + c) +
                                     std::string(1, '\0'));
            else if (c % 5 == 2)
                f += Rec(0x000E, "\xF2" + place + D(30000 + r % 5000));
            else if (c % 5 == 3)
                f += Rec(0x000D, "\xFF" + place + W(r % 30000));
            else
                f += Rec(0x000E, "\xFF" + place + D(r * 1.25 + c));
        }
    return f + Rec(0x0001, "");
}

constexpr int kBiffRows = 16384;
constexpr int kBiffColumns = 10;

double Seconds(const std::chrono::steady_clock::time_point& from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Imports every record; answers the seconds and counts the fields of the rows.
double Import(WORD session, const fs::path& file, WORD format, long& fields) {
    auto block = std::make_unique<IMCONTROLBLOCK>();
    const std::string dir = fs::read_symlink("/proc/self/exe").parent_path().string();
    std::strncpy(block->filterDirectory, dir.c_str(), IE_PATH_SIZE - 1);
    std::strncpy(block->sourcePath, file.c_str(), IE_PATH_SIZE - 1);
    block->formatId = format;
    block->session = session;
    const auto start = std::chrono::steady_clock::now();
    fields = 0;
    if (iexdb::OpenSourceWithoutPrompt(block.get()) != 0) {
        std::fprintf(stderr, "wksin_bench: %s\n", iexdb::LastMessage().c_str());
        return -1;
    }
    IexStartImport(block.get());
    for (LONG n = 0;; ++n) {
        if (n > 0)
            block->recordWanted = n;
        if (IexImportNext(block.get()) != 0)
            break;
        // The fields of the rows (record 0 holds the column names): one
        // more than the separators.
        const char* text = static_cast<const char*>(GlobalLock(block->recordBuffer));
        if (n > 0) {
            ++fields;
            for (const char* p = text; *p; ++p)
                fields += *p == '\n';
        }
        GlobalUnlock(block->recordBuffer);
    }
    IexCloseSource(block.get());
    const double seconds = Seconds(start);
    if (block->recordBuffer != nullptr)
        GlobalFree(block->recordBuffer);
    return seconds;
}

double Reader(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        return -1;
    return Seconds(start);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        std::ofstream out(argv[2], std::ios::binary);
        out << Biff4(kBiffRows, kBiffColumns);
        return out.good() ? 0 : 1;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: wksin_bench [--write FILE]\n");
        return 2;
    }
    const char* tmp = std::getenv("TMPDIR");
    const fs::path dir =
        fs::path(tmp != nullptr ? tmp : "/tmp") / ("wksin_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path xls = dir / "bench.xls", wk1 = dir / "bench.wk1";
    std::ofstream(xls, std::ios::binary) << Biff4(kBiffRows, kBiffColumns);
    std::ofstream(wk1, std::ios::binary) << Wk1(8192, 20);

    DBSTARTBLOCK start{};
    DbGetStartDefaults(&start.defaults);
    const std::string db = (dir / "bench.zdb").string();
    std::memcpy(start.fileName, db.c_str(), db.size());
    start.version = DB_STARTBLOCK_VERSION;
    start.keyboardCodePage = 1252;
    WORD session = 0;
    if (DbStartSession(&start, &session, 0) != 0 || DbCreateDatabase(session) != 0) {
        std::fprintf(stderr, "wksin_bench: no engine session\n");
        return 1;
    }
    // xlrd timed inside Python by its reference script (its module's import
    // counted, the interpreter's start not), reading every cell.
    auto xlrd = [&] {
        const std::string command = "/usr/bin/python3 '" + std::string(ZV_SOURCE_DIR) +
                                    "/bench/wksin_xlrd.py' '" + xls.string() + "'";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return -1.0;
        long cells = 0;
        double seconds = -1;
        const bool read = std::fscanf(pipe, "%ld %lf", &cells, &seconds) == 2;
        pclose(pipe);
        return read ? seconds : -1.0;
    };

    // Each side's best of a few runs, the runs of both sides taking turns,
    // so that a busy machine's pauses fall on neither side alone.
    constexpr int kRuns = 5;
    auto keepBest = [](double& best, double seconds) {
        if (seconds >= 0 && (best < 0 || seconds < best))
            best = seconds;
    };
    long fields = 0;
    // The growth is measured once the filter is loaded, as a run finds it.
    Import(session, xls, 14, fields); // warm the library and the page cache
    Import(session, wk1, 10, fields);
    const long rss0 = bench::PeakRssKb();
    double xlsOurs = -1, wk1Ours = -1, xlsOpen = -1, wk1Open = -1;
    long xlsFields = 0, wk1Fields = 0;
    for (int run = 0; run < kRuns; ++run) {
        keepBest(xlsOurs, Import(session, xls, 14, xlsFields));
        keepBest(xlsOpen, xlrd());
        keepBest(wk1Ours, Import(session, wk1, 10, wk1Fields));
        keepBest(wk1Open, Reader("ssconvert -T Gnumeric_stf:stf_csv " + wk1.string() + " fd://1"));
    }
    const long rss1 = bench::PeakRssKb();

    std::printf("%-28s %10s %12s %10s %8s\n", "sheet", "wksin s", "reader", "reader s", "ratio");
    std::printf("%-28s %10.3f %12s %10.3f %8.1f\n", "BIFF4 16,384 x 10", xlsOurs, "xlrd", xlsOpen,
                xlsOpen > 0 ? xlsOpen / xlsOurs : 0);
    std::printf("%-28s %10.3f %12s %10.3f %8.1f\n", "WK1 8,192 x 20", wk1Ours, "ssconvert", wk1Open,
                wk1Open > 0 ? wk1Open / wk1Ours : 0);
    std::printf("fields of the rows read: %ld of %d and %ld of %d; peak resident growth during "
                "the imports: %ld KB\n",
                xlsFields, kBiffRows * kBiffColumns, wk1Fields, 8192 * 20, rss1 - rss0);
    DbCloseDatabase(session);
    DbEndSession(session);
    fs::remove_all(dir);
    return 0;
}
