#pragma once
// What the fuzz targets share: a broken promise of a reader stops the run as
// a finding, and a folder of the run's own for a reader that wants files.

#include "tools/common/remove_at_end.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz {

// Stops the run as a finding when a promise does not hold.
inline void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// A new folder for this run's files, named after `name`: in TMPDIR when it
// is set (fuzz/run gives each target one in memory), else in memory where
// the system offers it (/dev/shm), else in /tmp. Removed when the process
// ends, however it ends (tools::RemoveAtEnd): an input that a run found
// makes its files again.
inline std::string RunFolder(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0'  ? tmp
                                      : access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                                      : "/tmp") +
                          "/zv_" + name + "_fuzz.XXXXXX";
    Check(mkdtemp(pattern.data()) != nullptr);
    Check(tools::RemoveAtEnd(pattern));
    return pattern;
}

} // namespace fuzz
