#pragma once
// Targets that an export filter must refuse or fail on, the same for every
// export: each leaves no file and names its reason in the filter's message.
// For the tests of TXTOUT, DBFOUT and WKSOUT.

#include "platform/testkit/temp_dir.h"

#include <csignal>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace filtertest {

// While it lives, no file of this process grows: a write fails (EFBIG)
// instead of the signal ending the process. The process's limit is put back
// when it goes.
class cNoFileGrowth {
public:
    cNoFileGrowth() {
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &mOld);
        const rlimit none{0, mOld.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~cNoFileGrowth() {
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }
    cNoFileGrowth(const cNoFileGrowth&) = delete;
    cNoFileGrowth& operator=(const cNoFileGrowth&) = delete;

private:
    rlimit mOld{};
    void (*mOldHandler)(int) = SIG_DFL;
};

struct RefusedTarget {
    const char* name;
    std::string target;
    const char* reason;    // a part of the message
    bool noGrowth = false; // run the export under cNoFileGrowth
};

// The cases, made in `dir` (a pipe among them).
inline std::vector<RefusedTarget> RefusedTargets(const testkit::TempDir& dir) {
    mkfifo(dir.file("pipe").c_str(), 0600);
    return {
        {"a folder that is not there", dir.file("no/such/dir/out"), "No such file or directory"},
        {"a pipe", dir.file("pipe"), "it is a pipe"},
        {"a folder", dir.path().string(), "it is a folder"},
        {"a write that fails", dir.file("full"), "File too large", true},
    };
}

// Runs the export `run` as the case asks; its answer.
template <typename Run> auto RunFor(const RefusedTarget& c, Run&& run) {
    std::optional<cNoFileGrowth> noGrowth;
    if (c.noGrowth)
        noGrowth.emplace();
    return run();
}

} // namespace filtertest
