#pragma once
// Removes a folder that a tool or a fuzz target made for its run once the
// program has ended, however it ends: a signal, a kill, a finding or a
// timeout end it at once, without its exit handlers or destructors, so a
// process of its own does it. That process waits on a pipe whose only
// writing end the program holds (closed on exec, so that no program it
// starts keeps it); the end of the program closes it, and the waiting one
// then removes the folder. Header only, for the fuzz targets that link
// nothing of the tools.

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace tools {

// Starts the process that removes `folder` (and everything in it) when this
// one ends; false when it cannot be started, the folder then left to the
// program's own removal.
inline bool RemoveAtEnd(const std::string& folder) {
    // Everything the child needs is made before the fork: after it only
    // calls that are safe in a child of a program with threads are made.
    const char* path = folder.c_str();
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    const pid_t watcher = ::fork();
    if (watcher < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    if (watcher == 0) {
        // Away from the terminal, so that an interrupt of the program's
        // group does not end it first; holding nothing of the program's
        // open but the end it waits on, not even its standard files, so
        // that a reader of the program's output sees the end as it ends.
        ::setsid();
        constexpr int kWaitOn = 10;
        const int wait = ::fcntl(ends[0], F_DUPFD_CLOEXEC, kWaitOn);
        if (wait < 0)
            ::_exit(127);
        const int none = ::open("/dev/null", O_RDWR);
        for (int standard = 0; standard < 3; ++standard)
            ::dup2(none, standard);
        ::close_range(3, static_cast<unsigned>(wait) - 1, 0);
        ::close_range(static_cast<unsigned>(wait) + 1, ~0U, 0);
        char byte;
        while (::read(wait, &byte, 1) < 0 && errno == EINTR) {
        }
        ::execl("/bin/rm", "rm", "-rf", "--", path, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[0]);
    // ends[1] stays open, unused, while the program lives.
    return true;
}

} // namespace tools
