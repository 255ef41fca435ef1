#pragma once
// What the fuzz targets share: a broken promise of a reader stops the run as
// a finding, and a folder of the run's own for a reader that wants files.

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz {

// Stops the run as a finding when a promise does not hold.
inline void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// A new folder for this run's files, in memory where the system offers it
// (/dev/shm), else in TMPDIR; named after `name`. Never removed: the run's
// findings may need it.
inline std::string RunFolder(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                      : tmp != nullptr              ? tmp
                                                                    : "/tmp") +
                          "/zv_" + name + "_fuzz.XXXXXX";
    Check(mkdtemp(pattern.data()) != nullptr);
    return pattern;
}

} // namespace fuzz
