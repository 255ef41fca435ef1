#pragma once
// What the benchmarks share: the peak resident size, a Python reference
// timed inside Python so that its start-up does not count, a new database
// filled in bulk, and the engine's collation for raw SQLite on its file.

#include "platform/dbeng/collation.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/value_format.h"
#include "platform/iexdb/iexdb.h"
#include "platform/win/kernel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <sys/resource.h>

namespace bench {

// Ends the run when an engine call failed, naming the tool and the call.
inline void CheckStatus(const char* tool, int status, const char* what) {
    if (status) {
        std::fprintf(stderr, "%s: %s failed (status %04X)\n", tool, what, status);
        std::exit(1);
    }
}

// A session on a new database made at `file`.
inline WORD NewDatabase(const char* tool, const std::string& file) {
    auto block = std::make_unique<DBSTARTBLOCK>();
    std::memset(block.get(), 0, sizeof *block);
    std::strncpy(block->fileName, file.c_str(), DB_MAXFILENAME);
    block->version = DB_STARTBLOCK_VERSION;
    WORD s = 0;
    CheckStatus(tool, DbStartSession(block.get(), &s, 0), "DbStartSession");
    CheckStatus(tool, DbCreateDatabase(s), "DbCreateDatabase");
    return s;
}

// Adds `records` records in one bulk update, field ids[k] of record i the
// text value(k, i).
template <class Value>
void BulkAdd(const char* tool, WORD s, std::span<const WORD> ids, long records, Value&& value) {
    CheckStatus(tool, DbBeginBulkUpdate(s), "DbBeginBulkUpdate");
    for (long i = 0; i < records; ++i) {
        WORD rec = 0;
        CheckStatus(tool, DbCreateHandle(s, &rec, DBHANDLE_RECORD), "DbCreateHandle");
        for (std::size_t k = 0; k < ids.size(); ++k) {
            const std::string v = value(static_cast<int>(k), i);
            CheckStatus(tool, DbPutFieldText(s, rec, ids[k], v.c_str(), static_cast<WORD>(v.size())),
                        "DbPutFieldText");
        }
        CheckStatus(tool, DbAddRecord(s, rec), "DbAddRecord");
        DbFreeHandle(s, rec);
    }
    CheckStatus(tool, DbEndBulkUpdate(s), "DbEndBulkUpdate");
}

// The engine's collation "zvtext" for raw SQLite's connection to the
// engine's file (sqlite3_create_collation): kept UTF-8 texts compared as the
// engine compares them.
inline int RawCollate(void*, int na, const void* a, int nb, const void* b) {
    return dbeng::Collation::Compare(
        dbeng::ValueFormat::TextFromUtf8(std::string_view(static_cast<const char*>(a), na)),
        dbeng::ValueFormat::TextFromUtf8(std::string_view(static_cast<const char*>(b), nb)));
}

inline long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs `python` with the script `body`, which reads the file sys.argv[1], counts
// its records in n and is timed from t = time.perf_counter(); answers the
// count and the seconds it printed, false when Python did not run.
inline bool TimedPython(const std::string& python, const std::string& body, const std::string& file,
                        long& n, double& seconds) {
    const std::string command = python + " -c \"import sys,time\nt=time.perf_counter()\nn=0\n" +
                                body + "\nprint(n, time.perf_counter()-t)\" '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    const bool read = std::fscanf(pipe, "%ld %lf", &n, &seconds) == 2;
    pclose(pipe);
    return read;
}

// Reads every record of a source opened in `block`, as the front end steps
// through an import, then closes it and frees the record buffer; answers the
// records read (the field names a table filter gives first not counted).
inline long ImportEveryRecord(IMCONTROLBLOCK& block) {
    IexStartImport(&block);
    long records = 0;
    for (LONG n = 1;; ++n) {
        block.recordWanted = n;
        const bool restart = block.restart != 0;
        if (IexImportNext(&block) != 0)
            break;
        if (restart && block.recordWanted == 0)
            n = 0; // record 0: record 1 comes next
        else
            ++records;
    }
    IexCloseSource(&block);
    IexEndImport(&block);
    if (block.recordBuffer != nullptr)
        GlobalFree(block.recordBuffer);
    block.recordBuffer = nullptr;
    return records;
}

} // namespace bench
