// An import of a delimited file just over 4 GB through TXTIN and the
// import/export engine, record by record as the front end asks for them: it
// must end, with every record in its place past 2 GB and 4 GB, where 32-bit
// offsets would wrap. Writes the file to TMPDIR (about 4.1 GB of room) and
// removes it again; exits 1 when a record is missing, out of place or the
// import does not end with the right count.

#include "bench/txtin_import.h"

#include <benchmark/benchmark.h>

#include <cstdint>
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

constexpr std::uint64_t kTargetBytes = (std::uint64_t{4} << 30) + (std::uint64_t{64} << 20);

bool gFailed = false;
fs::path gWritten; // removed at the end

// Record n (from 0) is "n,<the same text>" ended by CR LF; the file is
// written in large pieces and holds `records` of them.
const fs::path& LargeFile(long& records) {
    static long count = 0;
    static const fs::path path = [] {
        const char* tmp = std::getenv("TMPDIR");
        fs::path p = fs::path(tmp != nullptr ? tmp : "/tmp") /
                     ("txtin_large_" + std::to_string(getpid()) + ".csv");
        gWritten = p;
        std::ofstream out(p, std::ios::binary);
        const std::string tail = ",\"Smith, John\",1994-02-03,12.25,a plain text field of the "
                                 "record, padded to a hundred bytes or so\r\n";
        std::string piece;
        std::uint64_t written = 0;
        while (written < kTargetBytes) {
            piece.clear();
            while (piece.size() < (1u << 20)) {
                piece += std::to_string(count++);
                piece += tail;
            }
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            written += piece.size();
        }
        if (!out)
            count = -1;
        return p;
    }();
    records = count;
    return path;
}

void BM_TxtinImportPast4GB(benchmark::State& state) {
    long expected = 0;
    const fs::path& file = LargeFile(expected);
    if (expected < 0) {
        gFailed = true;
        state.SkipWithError("the file could not be written (is there 4.1 GB free in TMPDIR?)");
        return;
    }
    const auto bytes = static_cast<std::int64_t>(fs::file_size(file));
    long records = 0;
    for (auto _ : state) {
        std::string failure;
        const bench::ImportResult result =
            bench::ImportEachRecord(file, [&](LONG n, const char* text) {
                // Each record names its own number: one out of place shows here.
                const long number = std::strtol(text, nullptr, 10);
                if (number != n - 1)
                    failure = "record " + std::to_string(n) + " holds record " +
                              std::to_string(number + 1) + "'s text";
                return failure.empty() && n <= expected;
            });
        if (!result.opened)
            failure = result.message;
        else if (failure.empty() && result.status == 0)
            failure =
                "the import went on past the " + std::to_string(expected) + " records of the file";
        else if (failure.empty() && result.status != IE_END_OF_SOURCE)
            failure = "after record " + std::to_string(result.records) + ": status " +
                      std::to_string(result.status) + ": " + result.message;
        else if (failure.empty() &&
                 (result.records != expected || result.sourceRecords != expected))
            failure = "the import ended after " + std::to_string(result.records) + " of " +
                      std::to_string(expected) + " records";
        if (!failure.empty()) {
            gFailed = true;
            state.SkipWithError(failure.c_str());
            return;
        }
        records = result.records;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["records"] = static_cast<double>(records);
    state.counters["file_GB"] = static_cast<double>(bytes) / (1u << 30);
}
BENCHMARK(BM_TxtinImportPast4GB)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    if (!gWritten.empty())
        fs::remove(gWritten, ignored);
    return gFailed ? 1 : 0;
}
