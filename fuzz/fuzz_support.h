#pragma once
// What the fuzz targets share: a broken promise of a reader stops the run as
// a finding, and a folder of the run's own for a reader that wants files.

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace fuzz {

// Stops the run as a finding when a promise does not hold.
inline void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// Removes `folder` with everything in it once this process has ended,
// however it ends: a finding, a timeout or a signal ends a fuzz target at
// once, without its exit handlers, so a process of its own does it. That
// process waits on a pipe whose only writing end this process holds (closed
// on exec, so no program it starts keeps it); the end of this process closes
// it, and the waiting one then removes the folder.
inline void RemoveAtEnd(const std::string& folder) {
    int ends[2];
    Check(::pipe2(ends, O_CLOEXEC) == 0);
    const pid_t watcher = ::fork();
    Check(watcher >= 0);
    if (watcher == 0) {
        // Away from the terminal, so that an interrupt of the run does not
        // end it first; and nothing of the process's held open but its
        // standard files and the end it waits on.
        ::setsid();
        if (ends[0] > 3)
            ::close_range(3, static_cast<unsigned>(ends[0]) - 1, 0);
        ::close_range(static_cast<unsigned>(ends[0] > 2 ? ends[0] + 1 : 3), ~0U, 0);
        char byte;
        while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::execl("/bin/rm", "rm", "-rf", "--", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[0]);
    // ends[1] stays open, unused, while the process lives.
}

// A new folder for this run's files, named after `name`: in TMPDIR when it
// is set (fuzz/run gives each target one in memory), else in memory where
// the system offers it (/dev/shm), else in /tmp. Removed when the process
// ends (RemoveAtEnd): an input that a run found makes its files again.
inline std::string RunFolder(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0'  ? tmp
                                      : access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                                      : "/tmp") +
                          "/zv_" + name + "_fuzz.XXXXXX";
    Check(mkdtemp(pattern.data()) != nullptr);
    RemoveAtEnd(pattern);
    return pattern;
}

} // namespace fuzz
