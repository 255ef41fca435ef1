#pragma once
// A program the test runs beside itself, with its standard input and output
// as pipes: a second process holding a database, a writer killed in the
// middle of its work.

#include <string>
#include <sys/types.h>
#include <vector>

namespace testkit {

class ChildProcess {
public:
    // Starts args[0] with the arguments; a failure to start is a test failure.
    explicit ChildProcess(const std::vector<std::string>& args);
    // Closes its input and ends it at once (SIGKILL) if it is still running.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of its output without the line end; "" at its end.
    std::string ReadLine();
    // Writes to its standard input (a password the program reads there).
    void Write(const std::string& bytes);
    // Closes its standard input (the programs here end their work then).
    void CloseInput();
    // Waits for it to end and answers its exit code, -1 when a signal ended
    // it.
    int Wait();
    // Ends it at once and waits for it.
    void KillHard();

private:
    pid_t mPid = -1;
    int mIn = -1;
    int mOut = -1;
};

} // namespace testkit
