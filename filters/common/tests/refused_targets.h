#pragma once
// Targets that an export filter must refuse or fail on, the same for every
// export: each leaves no file and names its reason in the filter's message.
// For the tests of TXTOUT, DBFOUT and WKSOUT.

#include "platform/testkit/planted_links.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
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
    std::string kept{};    // a file that must keep its contents, when not ""
    std::string keptBytes{};
};

// The cases, made in `dir`, which then holds two names: a pipe and a folder
// "shared" that everyone may write to, with the sticky bit (as /tmp). Where
// the test may give a link to another user (as a superuser), that folder
// holds another user's link to a file "kept" beside it, which must keep its
// contents (RunFor checks it); without that right the case cannot be made
// and is not tried, which the output says.
inline std::vector<RefusedTarget> RefusedTargets(const testkit::TempDir& dir) {
    mkfifo(dir.file("pipe").c_str(), 0600);
    const std::string shared = dir.file("shared");
    testkit::MakeSharedFolder(shared);
    std::vector<RefusedTarget> cases = {
        {"a folder that is not there", dir.file("no/such/dir/out"), "No such file or directory"},
        {"a pipe", dir.file("pipe"), "it is a pipe"},
        {"a folder", dir.path().string(), "it is a folder"},
        {"a write that fails", dir.file("full"), "File too large", true},
    };
    if (testkit::MayPlantLinks("the refusal of another user's link in a sticky folder")) {
        const std::string kept = dir.write("shared/kept", "secret");
        const std::string link = shared + "/planted";
        testkit::PlantLink(kept, link);
        cases.push_back({"another user's link in a sticky folder", link,
                         "symbolic link that another user made", false, kept, "secret"});
    }
    return cases;
}

// Runs the export `run` as the case asks; its answer.
template <typename Run> auto RunFor(const RefusedTarget& c, Run&& run) {
    std::optional<cNoFileGrowth> noGrowth;
    if (c.noGrowth)
        noGrowth.emplace();
    auto answer = run();
    if (!c.kept.empty()) {
        EXPECT_EQ(testkit::ReadFileBytes(c.kept), c.keptBytes) << "through " << c.target;
    }
    return answer;
}

} // namespace filtertest
