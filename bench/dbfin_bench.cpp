// Importing a large dBASE table through DBFIN and the import/export engine,
// beside GDAL's ogr2ogr (the table to CSV, thrown away) and Python's dbfread
// (every record decoded) on the same file in the same run. The table is the
// corpus's WSPMST.DBF, its 6,802 records repeated 25 times (170,050 records of
// 32 fields, 50.8 MB). Memory stays bounded by one record: the growth of the
// peak resident size is reported.

#include "bench/bench_support.h"
#include "platform/dbeng/dbeng.h"
#include "platform/iexdb/iexdb.h"
#include "platform/win/kernel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kRepeats = 25;

fs::path TempDir() {
    const char* tmp = std::getenv("TMPDIR");
    return fs::path(tmp != nullptr ? tmp : "/tmp");
}

// The corpus beside the source tree: ZV_CORPUS_DIR, else ../shared/corpus of
// the source directory the bench was built from.
fs::path CorpusTable() {
    if (const char* dir = std::getenv("ZV_CORPUS_DIR"))
        return fs::path(dir) / "dbase/dbase3/dbffile_WSPMST.DBF";
    return fs::path(ZV_SOURCE_DIR).parent_path() / "shared/corpus/dbase/dbase3/dbffile_WSPMST.DBF";
}

// WSPMST with its records repeated; the header's count says so.
const fs::path& BenchFile() {
    static const fs::path path = [] {
        std::ifstream in(CorpusTable(), std::ios::binary);
        std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::path p = TempDir() / ("dbfin_bench_" + std::to_string(getpid()) + ".dbf");
        if (table.size() < 32)
            return fs::path();
        const auto word = [&](std::size_t at) {
            return static_cast<std::size_t>(static_cast<unsigned char>(table[at]) |
                                            static_cast<unsigned char>(table[at + 1]) << 8);
        };
        const std::size_t headerLength = word(8), recordLength = word(10);
        const std::size_t count = (table.size() - headerLength) / recordLength;
        const std::string records = table.substr(headerLength, count * recordLength);
        std::string header = table.substr(0, headerLength);
        const unsigned long total = static_cast<unsigned long>(count) * kRepeats;
        for (int i = 0; i < 4; ++i)
            header[4 + i] = static_cast<char>((total >> (8 * i)) & 0xFF);
        std::ofstream out(p, std::ios::binary);
        out << header;
        for (int r = 0; r < kRepeats; ++r)
            out << records;
        out << '\x1A';
        return p;
    }();
    return path;
}

// An engine session over a new database, as the front end's import has.
struct Session {
    WORD number = 0;
    bool started = false;
    fs::path file;
    Session() {
        file = TempDir() / ("dbfin_bench_" + std::to_string(getpid()) + ".zdb");
        auto block = std::make_unique<DBSTARTBLOCK>();
        std::memset(block.get(), 0, sizeof *block);
        DbGetStartDefaults(&block->defaults);
        std::strncpy(block->fileName, file.c_str(), sizeof block->fileName - 1);
        block->version = DB_STARTBLOCK_VERSION;
        block->keyboardCodePage = 1252;
        started = DbStartSession(block.get(), &number, 0) == 0 && DbCreateDatabase(number) == 0;
    }
    ~Session() {
        DbCloseDatabase(number);
        DbEndSession(number);
        std::error_code ignored;
        fs::remove(file, ignored);
        fs::remove(fs::path(file).replace_extension(".zdx"), ignored);
    }
};

double gOurs = 0, gOgr = 0, gDbfread = 0;

void BM_DbfinImport(benchmark::State& state) {
    const fs::path& file = BenchFile();
    if (file.empty()) {
        state.SkipWithError("the corpus table WSPMST.DBF is missing");
        return;
    }
    const std::string dir = fs::read_symlink("/proc/self/exe").parent_path().string();
    Session session;
    // One whole import; -1 when the table is refused.
    auto import = [&](const fs::path& table) -> long {
        auto block = std::make_unique<IMCONTROLBLOCK>();
        std::strncpy(block->filterDirectory, dir.c_str(), sizeof block->filterDirectory - 1);
        std::strncpy(block->sourcePath, table.c_str(), sizeof block->sourcePath - 1);
        block->formatId = IE_FORMAT_DBASE3;
        block->session = session.number;
        if (iexdb::OpenSourceWithoutPrompt(block.get()) != 0)
            return -1;
        return bench::ImportEveryRecord(*block);
    };
    // The corpus table once first, so that loading the filter does not count
    // as the import's memory: what grows after it grows with the table.
    import(CorpusTable());
    const long rssBefore = bench::PeakRssKb();
    long records = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        records = import(file);
        if (records < 0) {
            state.SkipWithError(iexdb::LastMessage().c_str());
            return;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        gOurs = seconds;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(file)));
    state.counters["records"] = static_cast<double>(records);
    state.counters["peak_rss_growth_kb"] = static_cast<double>(bench::PeakRssKb() - rssBefore);
}
BENCHMARK(BM_DbfinImport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// A command's wall time, start-up included (small beside the work).
double TimeCommand(const std::string& command, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = std::system(command.c_str()) == 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Ogr2ogr(benchmark::State& state) {
    const fs::path& file = BenchFile();
    for (auto _ : state) {
        bool ok = false;
        const double seconds =
            TimeCommand("ogr2ogr -f CSV /vsistdout/ '" + file.string() + "' > /dev/null", ok);
        if (!ok) {
            state.SkipWithError("ogr2ogr did not run (Debian gdal-bin)");
            return;
        }
        state.SetIterationTime(seconds);
        gOgr = seconds;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(file)));
}
BENCHMARK(BM_Ogr2ogr)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// dbfread decoding every record, timed inside Python so that its start-up
// does not count.
void BM_Dbfread(benchmark::State& state) {
    const fs::path& file = BenchFile();
    for (auto _ : state) {
        long n = 0;
        double seconds = 0;
        if (!bench::TimedPython("/usr/bin/python3",
                                "import dbfread\n"
                                "for r in dbfread.DBF(sys.argv[1], encoding='cp1252'): n+=1",
                                file.string(), n, seconds)) {
            state.SkipWithError("dbfread did not run (Debian python3-dbfread)");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["records"] = static_cast<double>(n);
        gDbfread = seconds;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(file)));
}
BENCHMARK(BM_Dbfread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gOurs > 0 && (gOgr > 0 || gDbfread > 0)) {
        const double faster = gOgr > 0 && (gDbfread <= 0 || gOgr < gDbfread) ? gOgr : gDbfread;
        std::printf("DBFIN %.3f s; ogr2ogr %.3f s; dbfread %.3f s; %.1f times the faster "
                    "(goal: 5)\n",
                    gOurs, gOgr, gDbfread, faster / gOurs);
    }
    std::error_code ignored;
    fs::remove(BenchFile(), ignored);
    return 0;
}
