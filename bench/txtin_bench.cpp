// Importing a large delimited file through TXTIN and the import/export
// engine, beside Python's csv module reading the same file in the same run.
// Memory stays bounded by one record: the peak resident size is reported.

#include "bench/bench_support.h"
#include "bench/txtin_import.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The generated file of at least 100 MB (WriteBenchCsv).
const fs::path& BenchFile() {
    static const fs::path path = [] {
        const char* tmp = std::getenv("TMPDIR");
        fs::path p = fs::path(tmp != nullptr ? tmp : "/tmp") /
                     ("txtin_bench_" + std::to_string(getpid()) + ".csv");
        bench::WriteBenchCsv(p, 100u * 1024 * 1024 + 1);
        return p;
    }();
    return path;
}

void BM_TxtinImport(benchmark::State& state) {
    const fs::path& file = BenchFile();
    const auto bytes = static_cast<std::int64_t>(fs::file_size(file));
    const long rssBefore = bench::PeakRssKb();
    long records = 0;
    for (auto _ : state) {
        const bench::ImportResult result = bench::ImportEachRecord(file, nullptr);
        if (!result.opened) {
            state.SkipWithError(result.message.c_str());
            return;
        }
        records = result.records;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["records"] = static_cast<double>(records);
    state.counters["peak_rss_growth_kb"] = static_cast<double>(bench::PeakRssKb() - rssBefore);
}
BENCHMARK(BM_TxtinImport)->Unit(benchmark::kMillisecond)->Iterations(2);

// Python's csv module over the same file, timed inside Python so that its
// start-up does not count; latin-1 is the fastest codec that reads every byte.
void BM_PythonCsv(benchmark::State& state) {
    const fs::path& file = BenchFile();
    const auto bytes = static_cast<double>(fs::file_size(file));
    for (auto _ : state) {
        long n = 0;
        double seconds = 0;
        if (!bench::TimedPython("python3",
                                "import csv\n"
                                "with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
                                "    for row in csv.reader(f): n+=1",
                                file.string(), n, seconds)) {
            state.SkipWithError("python3 did not run");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["records"] = static_cast<double>(n);
        state.counters["python_MB_per_s"] = bytes / (1024.0 * 1024.0) / seconds;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_PythonCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove(BenchFile(), ignored);
    return 0;
}
