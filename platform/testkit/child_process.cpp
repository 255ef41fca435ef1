#include "platform/testkit/child_process.h"

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testkit {

ChildProcess::ChildProcess(const std::vector<std::string>& args) {
    if (args.empty())
        return;
    int in[2], out[2];
    if (pipe(in) != 0)
        return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    mIn = in[1];
    mOut = out[0];
    mPid = pid;
}

ChildProcess::~ChildProcess() {
    CloseInput();
    if (mOut >= 0)
        close(mOut);
    if (mPid > 0 && !mWaited) {
        int status = 0;
        waitpid(mPid, &status, 0);
    }
}

std::string ChildProcess::ReadLine() {
    std::string line;
    char c;
    while (mOut >= 0 && read(mOut, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

void ChildProcess::CloseInput() {
    if (mIn >= 0)
        close(mIn);
    mIn = -1;
}

int ChildProcess::Stop() {
    int status = 0;
    if (mPid <= 0 || mWaited)
        return status;
    kill(mPid, SIGTERM);
    waitpid(mPid, &status, 0);
    mWaited = true;
    return status;
}

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace testkit
