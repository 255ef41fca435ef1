/*
 * Starts programs for tests and collects what they answer. ChildProcess spawns one with its input
 * and output on pipes, and mPid, mIn and mOut hold -1 whenever there is nothing to wait for, write
 * to or read from, which turns the other methods into no-ops. Each path that reaps the child
 * resets mPid, so a process id the system may reuse is not signalled later. RunCommand and RunTool
 * instead run a shell command to its end.
 */
#include "platform/testkit/child_process.h"

#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testkit {

ChildProcess::ChildProcess(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        ADD_FAILURE() << "no pipes for " << args.at(0);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // If the child kept its copy of the write end, its input would not end when the test closes
    // its own.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Answers an error number rather than -1, and leaves the process id unspecified on failure,
    // hence the reset below.
    if (posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "could not start " << args.at(0);
        mPid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With this end still open here, ReadLine would block after the child's exit instead of seeing
    // the end.
    close(out[1]);
    mIn = in[1];
    mOut = out[0];
}

ChildProcess::~ChildProcess() {
    CloseInput();
    if (mOut >= 0)
        close(mOut);
    // 500 polls of 10 ms give the child about 5 seconds; after a successful reap KillHard finds -1
    // and does nothing.
    for (int i = 0; mPid > 0 && i < 500; ++i) {
        if (waitpid(mPid, nullptr, WNOHANG) == mPid) {
            mPid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    KillHard();
}

std::string ChildProcess::ReadLine() {
    std::string line;
    char c;
    // One byte at a time, so nothing after the line feed is taken from the pipe and lost to the
    // next call.
    while (mOut >= 0 && read(mOut, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

void ChildProcess::Write(const std::string& bytes) {
    std::size_t at = 0;
    while (mIn >= 0 && at < bytes.size()) {
        // A pipe may take only part of the bytes, so the rest is sent from where it stopped.
        const ssize_t n = write(mIn, bytes.data() + at, bytes.size() - at);
        if (n <= 0)
            break;
        at += static_cast<std::size_t>(n);
    }
}

void ChildProcess::CloseInput() {
    if (mIn >= 0)
        close(mIn);
    mIn = -1;
}

// Leaves the input open: a child that runs until its input ends needs CloseInput first, or this
// blocks.
int ChildProcess::Wait() {
    if (mPid <= 0)
        return -1;
    int status = 0;
    waitpid(mPid, &status, 0);
    mPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ChildProcess::Stop() {
    int status = 0;
    if (mPid <= 0)
        return status;
    kill(mPid, SIGTERM);
    waitpid(mPid, &status, 0);
    mPid = -1;
    // The raw wait status, to be read with WIFSIGNALED and the like, unlike the exit code from
    // Wait.
    return status;
}

void ChildProcess::KillHard() {
    if (mPid <= 0)
        return;
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
    mPid = -1;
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

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // "a\n\nb\n" gives "a", "" and "b": blank lines stay, and the final line feed adds none.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

ToolResult RunTool(const std::string& tool, const std::string& arguments) {
    TempDir dir;
    // Standard error goes through a file because popen's pipe carries only standard output.
    const std::string errFile = dir.file("err");
    const CommandResult run =
        RunCommand("'" + (BinDir() / tool).string() + "' " + arguments + " 2>'" + errFile + "'");
    std::string err;
    try {
        err = ReadFileBytes(errFile);
    } catch (const std::exception&) {
    }
    return ToolResult{run.exitCode, run.output, err};
}

} // namespace testkit
