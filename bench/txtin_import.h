#pragma once
// One import of a delimited file (comma, quotes on) through TXTIN and the
// import/export engine, record by record as the front end asks for them, for
// the text-import benchmarks.

#include "platform/iexdb/iexdb.h"
#include "platform/win/kernel.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>

namespace bench {

// Writes the text-import benchmarks' file of at least `bytes` bytes: numbers,
// quoted names holding commas and doubled quotes, dates, texts with code
// page 1252 letters, an occasional line break inside quotes; CR LF lines.
inline void WriteBenchCsv(const std::filesystem::path& path, std::size_t bytes) {
    static const char* const kStreets[] = {"M\xFCller",
                                           "Pe\xF1"
                                           "a",
                                           "\xC6r\xF8",
                                           "Fran\xE7"
                                           "ais",
                                           "\xD8ster",
                                           "Se\xF1or"};
    std::ofstream out(path, std::ios::binary);
    std::string line;
    std::size_t written = 0;
    for (long i = 0; written < bytes; ++i) {
        line = std::to_string(i) + ",\"Smith, John " + std::to_string(i % 977) +
               "\",\"said \"\"hello\"\"\"," + std::to_string(i * 37 % 100000) + ".25," + "1994-0" +
               std::to_string(i % 9 + 1) + "-1" + std::to_string(i % 10) + "," + kStreets[i % 6] +
               " street " + std::to_string(i % 13) +
               (i % 50 == 0 ? ",\"two\r\nlines\"" : ",one line") + "\r\n";
        out << line;
        written += line.size();
    }
}

struct ImportResult {
    bool opened = false;
    SHORT status = 0;       // the last IexImportNext's (IE_END_OF_SOURCE at the end)
    LONG records = 0;       // records delivered
    LONG sourceRecords = 0; // what the filter counted at the end
    std::string message;    // the engine's text for a refusal
};

// Imports `file`, handing each record's number and text to `record` (a
// callable answering false to stop) when one is given.
template <typename Record>
ImportResult ImportEachRecord(const std::filesystem::path& file, Record&& record) {
    ImportResult result;
    const std::string dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    auto block = std::make_unique<IMCONTROLBLOCK>();
    std::strncpy(block->filterDirectory, dir.c_str(), sizeof block->filterDirectory - 1);
    std::strncpy(block->sourcePath, file.c_str(), sizeof block->sourcePath - 1);
    block->formatId = IE_FORMAT_TEXT;
    block->delimiter = IE_DELIM_COMMA;
    block->quotes = 1;
    if (iexdb::OpenSourceWithoutPrompt(block.get()) != 0) {
        result.message = iexdb::LastMessage();
        return result;
    }
    result.opened = true;
    IexStartImport(block.get());
    for (LONG n = 1;; ++n) {
        block->recordWanted = n;
        result.status = IexImportNext(block.get());
        if (result.status != 0) {
            if (result.status != IE_END_OF_SOURCE)
                result.message = iexdb::LastMessage();
            break;
        }
        ++result.records;
        if constexpr (!std::is_same_v<std::decay_t<Record>, std::nullptr_t>) {
            const char* text = static_cast<const char*>(GlobalLock(block->recordBuffer));
            const bool more = record(n, text);
            GlobalUnlock(block->recordBuffer);
            if (!more)
                break;
        }
    }
    result.sourceRecords = block->sourceRecords;
    IexCloseSource(block.get());
    IexEndImport(block.get());
    if (block->recordBuffer != nullptr)
        GlobalFree(block->recordBuffer);
    return result;
}

} // namespace bench
