/*
 * Passes engine failures met during cleanup to one process-wide reporter, which writes a debug
 * line until another is installed.
 */
#include "engine/session/cleanup_report.h"

#include "platform/dbeng/dbeng.h"
#include "platform/win/kernel.h"

#include <cstdio>

namespace {

void WriteToDebugOutput(WORD session, WORD status, const char* call) {
    DBSTATUSRECORD record{};
    DbGetSessionStatus(session, &record);
    // The last byte is forced to zero so that %s cannot run past the record.
    record.text[sizeof record.text - 1] = 0;
    char line[400];
    std::snprintf(line, sizeof line, "%s failed in session %u with status %X: %s\n",
                  call ? call : "An engine call", static_cast<unsigned>(session),
                  static_cast<unsigned>(status), record.text);
    OutputDebugString(line);
}

EngineCleanupReporter& Installed() {
    static EngineCleanupReporter reporter = WriteToDebugOutput;
    return reporter;
}

} // namespace

void ReportEngineCleanupFailure(WORD session, WORD status, const char* call) noexcept {
    try {
        Installed()(session, status, call);
    } catch (...) {
        // A reporter that fails has nobody left to tell.
    }
}

EngineCleanupReporter SetEngineCleanupReporter(EngineCleanupReporter reporter) {
    EngineCleanupReporter old = Installed();
    // Null becomes the default here, so the stored pointer is never null and
    // ReportEngineCleanupFailure can call it untested.
    Installed() = reporter ? reporter : WriteToDebugOutput;
    return old;
}
