// filterprobe run as the child process a user would start.

#include "platform/testkit/temp_dir.h"
#include "tools/filterprobe/probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
    int code = -1;
    std::string out;
};

// Runs filterprobe with the arguments (already quoted for the shell) and
// answers its exit code and standard output; standard error goes to `errFile`.
Result Probe(const std::string& args, const std::string& errFile) {
    const std::string command =
        "'" + (testkit::BinDir() / "filterprobe").string() + "' " + args + " 2>'" + errFile + "'";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return r;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(FilterProbe, PrintsRecordsWithEscapes) {
    testkit::TempDir dir;
    const std::string file =
        dir.write("in.csv", "a,\"b\tc\",\"line\r\nbreak\"\r\nback\\slash,caf\xE9,x\ry\r\n");
    const Result r = Probe("import txtin.so '" + file + "' format=1", dir.file("err"));
    EXPECT_EQ(r.code, 0) << testkit::ReadFileBytes(dir.file("err"));
    EXPECT_EQ(r.out, "a\tb\\tc\tline\\nbreak\nback\\\\slash\tcaf\xC3\xA9\tx\\ry\n");
}

TEST(FilterProbe, SetsTheOptionsWithoutADialog) {
    testkit::TempDir dir;
    const std::string file = dir.write("in.txt", "a;\"b;c\"\nd;e\n");
    const Result r = Probe("import txtin.so '" + file + "' format=101 delimiter=semicolon quotes=0",
                           dir.file("err"));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "a\t\"b\tc\"\nd\te\n");
}

TEST(FilterProbe, ExitsWithTheFiltersStatusAndMessage) {
    testkit::TempDir dir;
    struct Case {
        std::string args;
        int code;
        std::string err;
    };
    const std::string longFile = dir.write("long.csv", std::string(70000, 'x') + "\r\n");
    const std::vector<Case> cases = {
        {"import txtin.so '" + dir.file("missing.csv") + "'", 1, "status 37124"},
        {"import txtin.so '" + longFile + "'", 1, "status 37127"},
        {"import nosuch.so x", 2, "not one of the filter libraries"},
        {"import txtin.so x delimiter=pipe", 2, "unknown option"},
        {"frobnicate", 2, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = Probe(c.args, dir.file("err"));
        EXPECT_EQ(r.code, c.code);
        const std::string err = testkit::ReadFileBytes(dir.file("err"));
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
    }
}

TEST(FilterProbe, WarnsOfACutLine) {
    testkit::TempDir dir;
    std::string line = "0";
    for (int i = 1; i < 20000; ++i)
        line += ",0";
    const Result r =
        Probe("import txtin.so '" + dir.write("wide.csv", line + "\r\n") + "'", dir.file("err"));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\t'), 2199);
    EXPECT_NE(testkit::ReadFileBytes(dir.file("err")).find("warning: Record 1 has 20000 fields"),
              std::string::npos);
}

TEST(FilterProbe, RecordLineEscapes) {
    EXPECT_EQ(filterprobe::RecordLine("a\nb\xFF\x01"
                                      "c\\\t\r"),
              "a\tb\\nc\\\\\\t\\r");
    EXPECT_EQ(filterprobe::RecordLine(""), "");
    EXPECT_EQ(filterprobe::RecordLine("\n"), "\t");
}

} // namespace
