#pragma once
// What the benchmarks share: the peak resident size, and a Python reference
// timed inside Python so that its start-up does not count.

#include "platform/iexdb/iexdb.h"
#include "platform/win/kernel.h"

#include <cstdio>
#include <string>
#include <sys/resource.h>

namespace bench {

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
