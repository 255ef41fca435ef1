#pragma once
// Runs a tool of the build (dbprobe) beside the test: its standard input
// from a string, its output and errors collected.

#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_dir.h"

#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dbtest {

struct ToolResult {
    int exit = -1;
    std::string out, err;
};

// Runs a program with stdin from a file's bytes, collecting its output; as
// the user `as` where it is not 0 (a test run as root looking at files as
// another user would).
inline ToolResult RunTool(const testkit::TempDir& dir, const std::vector<std::string>& args,
                          const std::string& input = "", uid_t as = 0) {
    std::string inFile = dir.write("stdin.txt", input);
    std::string outFile = dir.file("stdout.txt"), errFile = dir.file("stderr.txt");
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(inFile.c_str(), O_RDONLY);
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (as && (setgroups(0, nullptr) != 0 || setgid(as) != 0 || setuid(as) != 0))
            _exit(126);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ToolResult r;
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = testkit::ReadFileBytes(outFile);
    r.err = testkit::ReadFileBytes(errFile);
    return r;
}

// Reads a test writer's lines (the number of each finished call) until `at`
// calls have finished, kills it hard and answers how many finished, the
// lines it wrote before the kill included; -1 when it stopped before `at`.
inline long KillWriterAfter(testkit::ChildProcess& writer, long at) {
    long finished = 0;
    while (finished < at) {
        const std::string line = writer.ReadLine();
        if (line.empty())
            return -1;
        finished = std::stol(line);
    }
    writer.KillHard();
    for (std::string line = writer.ReadLine(); !line.empty(); line = writer.ReadLine())
        finished = std::stol(line);
    return finished;
}

inline std::string Probe() {
    return (testkit::BinDir() / "dbprobe").string();
}

} // namespace dbtest
