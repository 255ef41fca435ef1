#pragma once
// A CUPS server of the test's own: cupsd with its own configuration, spool,
// logs and socket in a folder of its own, and CUPS_SERVER pointing at that
// socket while it lives (the variable as it was again afterwards), so that
// the printers' list is its queues. Its queues print into files of its
// folder (the file device), through a printer description of the test kit's
// (papers US Letter, US Legal and A4, the paper sources Upper Tray, Lower
// Tray and Manual Feed, 300 and 600 dots per inch, and a border it cannot
// print on: a quarter inch at the sides, half an inch at the top and the
// bottom), which passes the PDF it is sent into the file unchanged and
// notes the job's options in the server's log.
//
// Where cupsd is missing or does not start, Started() is false and
// Problem() says why: use ZV_REQUIRE_CUPS, which fails the test under CI
// (CI set in the environment) and skips it elsewhere.

#include "platform/testkit/child_process.h"
#include "platform/testkit/requirement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace testkit {

class PrivateCupsServer {
public:
    PrivateCupsServer();
    ~PrivateCupsServer();
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    bool Started() const { return mStarted; }
    const std::string& Problem() const { return mProblem; }
    // The socket CUPS_SERVER names.
    std::string Socket() const;

    // Adds an enabled queue of that name (lpadmin -p), printing into
    // OutputOf(name); false, with the reason in Problem(), when lpadmin
    // refuses.
    bool AddQueue(const std::string& name);
    // Removes the queue (lpadmin -x).
    bool RemoveQueue(const std::string& name);
    // Makes the queue the server's default (lpadmin -d).
    bool SetDefault(const std::string& name);
    // The file the queue's jobs are written into.
    std::filesystem::path OutputOf(const std::string& name) const;
    // The bytes of the queue's last job once it is whole (a PDF document to
    // its end), waiting up to `wait` for it; "" when none came.
    std::string WaitForJob(const std::string& name,
                           std::chrono::seconds wait = std::chrono::seconds(15)) const;
    // The options the server printed its last job with ("media=Legal ..."),
    // waiting a while for the server to note them; "" when it noted none.
    std::string LastJobOptions() const;
    // The jobs the server has not finished (lpstat -o), one a line.
    std::string PendingJobs() const;

private:
    bool Fail(std::string why);
    bool Admin(const std::string& arguments);

    std::filesystem::path mDir;
    std::unique_ptr<ChildProcess> mDaemon;
    std::optional<std::string> mOldServer;
    bool mStarted = false;
    std::string mProblem;
};

} // namespace testkit

#define ZV_REQUIRE_CUPS(server)                                                                    \
    ZV_REQUIRE((server).Started(), "the test's CUPS server did not start: " << (server).Problem())
