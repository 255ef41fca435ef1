#pragma once
// A program a test starts beside itself (a tool holding a database, a writer
// killed in the middle of its work, a second instance of the program), its
// standard input and output as pipes. It shares the test's private
// directories through the environment.

#include <string>
#include <sys/types.h>
#include <vector>

namespace testkit {

class ChildProcess {
public:
    // Starts args[0] (a full path) with the arguments that follow; a failure
    // to start is a test failure.
    explicit ChildProcess(const std::vector<std::string>& args);
    // Closes its input and gives it a few seconds to end by itself (the
    // programs here end their work when their input closes); one still
    // running then is ended at once (SIGKILL).
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return mPid > 0; }
    pid_t Pid() const { return mPid; }
    // The next line of its output without the line end; "" at its end.
    std::string ReadLine();
    // Writes to its standard input (a password the program reads there).
    void Write(const std::string& bytes);
    // Closes its standard input (the programs here end their work then).
    void CloseInput();
    // Waits for it to end and answers its exit code, -1 when a signal ended
    // it.
    int Wait();
    // Asks it to end (SIGTERM) and waits; answers its wait status.
    int Stop();
    // Ends it at once and waits for it.
    void KillHard();

private:
    pid_t mPid = -1;
    int mIn = -1;
    int mOut = -1;
};

// What a shell command wrote on its standard output (and standard error
// where the command sends it there) and its exit code (-1 when it did not
// end by itself).
struct CommandResult {
    int exitCode = -1;
    std::string output;
};
CommandResult RunCommand(const std::string& command);

// What one of the built programs (in BinDir()) answered to the arguments
// (already quoted for the shell): its exit code, its standard output and
// its standard error.
struct ToolResult {
    int code = -1;
    std::string out;
    std::string err;
};
ToolResult RunTool(const std::string& tool, const std::string& arguments);

// The lines of a text (a program's output), each without its line feed.
std::vector<std::string> Lines(const std::string& text);

} // namespace testkit
