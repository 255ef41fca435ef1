#pragma once
// A program a test starts beside itself (a tool, a second instance of the
// program), its standard input and output as pipes. It shares the test's
// private directories through the environment.

#include <string>
#include <sys/types.h>
#include <vector>

namespace testkit {

class ChildProcess {
public:
    // Starts args[0] (a full path) with the arguments that follow.
    explicit ChildProcess(const std::vector<std::string>& args);
    // Closes its input and waits for it to end.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return mPid > 0; }
    pid_t Pid() const { return mPid; }
    // The next line it writes, without its line end; "" at its end.
    std::string ReadLine();
    // Closes its standard input (a holder lets go of what it holds).
    void CloseInput();
    // Asks it to end (SIGTERM) and waits; answers its wait status.
    int Stop();

private:
    pid_t mPid = -1;
    int mIn = -1;
    int mOut = -1;
    bool mWaited = false;
};

// What a shell command wrote on its standard output (and standard error
// where the command sends it there) and its exit code (-1 when it did not
// end by itself).
struct CommandResult {
    int exitCode = -1;
    std::string output;
};
CommandResult RunCommand(const std::string& command);

} // namespace testkit
