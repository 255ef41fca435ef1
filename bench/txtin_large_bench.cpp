// An import of a delimited file just over 4 GB through TXTIN and the
// import/export engine, record by record as the front end asks for them: it
// must end, with every record in its place past 2 GB and 4 GB, where 32-bit
// offsets would wrap. Writes the file to TMPDIR (about 4.1 GB of room) and
// removes it again; exits 1 when a record is missing, out of place or the
// import does not end with the right count.

#include "platform/iexdb/iexdb.h"
#include "platform/win/kernel.h"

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
    const std::string dir = fs::read_symlink("/proc/self/exe").parent_path().string();
    long records = 0;
    for (auto _ : state) {
        auto block = std::make_unique<IMCONTROLBLOCK>();
        std::strncpy(block->filterDirectory, dir.c_str(), sizeof block->filterDirectory - 1);
        std::strncpy(block->sourcePath, file.c_str(), sizeof block->sourcePath - 1);
        block->formatId = IE_FORMAT_TEXT;
        block->delimiter = IE_DELIM_COMMA;
        block->quotes = 1;
        if (iexdb::OpenSourceWithoutPrompt(block.get()) != 0) {
            gFailed = true;
            state.SkipWithError(iexdb::LastMessage().c_str());
            return;
        }
        IexStartImport(block.get());
        records = 0;
        std::string failure;
        for (LONG n = 1; n <= expected + 1; ++n) {
            block->recordWanted = n;
            const SHORT status = IexImportNext(block.get());
            if (status == IE_END_OF_SOURCE)
                break;
            if (status != 0) {
                failure = "record " + std::to_string(n) + ": status " + std::to_string(status) +
                          ": " + iexdb::LastMessage();
                break;
            }
            // Each record names its own number: one out of place shows here.
            const char* text = static_cast<const char*>(GlobalLock(block->recordBuffer));
            const long number = std::strtol(text, nullptr, 10);
            GlobalUnlock(block->recordBuffer);
            if (number != n - 1) {
                failure = "record " + std::to_string(n) + " holds record " +
                          std::to_string(number + 1) + "'s text";
                break;
            }
            ++records;
        }
        if (failure.empty() && (records != expected || block->sourceRecords != expected))
            failure = "the import ended after " + std::to_string(records) + " of " +
                      std::to_string(expected) + " records";
        IexCloseSource(block.get());
        IexEndImport(block.get());
        if (block->recordBuffer != nullptr)
            GlobalFree(block->recordBuffer);
        if (!failure.empty()) {
            gFailed = true;
            state.SkipWithError(failure.c_str());
            return;
        }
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
