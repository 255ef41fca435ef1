#pragma once
// cReportModeGuard: keeps the engine in report mode for one report run.
// Made before any report call of the run, destroyed when the run ends or
// fails, which always takes the session out of report mode and ends its
// report definition.

#include "platform/win/wintypes.h"

#include <array>

class cDbSession;

class cReportModeGuard {
public:
    // Sets the report state (1, 0), then begins the session's report. A
    // begin the engine refuses (a report is defined already) puts back the
    // state it found and throws cEngineError with its status.
    explicit cReportModeGuard(cDbSession& session);
    cReportModeGuard(const cReportModeGuard&) = delete;
    cReportModeGuard& operator=(const cReportModeGuard&) = delete;
    // Report state (0, 0), then the report's end; neither status throws.
    virtual ~cReportModeGuard();

    // The run's state byte, the report-mode flag kept.
    void SetRunState(BYTE state);
    WORD GetSession() const { return mSession; }

private:
    WORD mSession;
    std::array<BYTE, 2> mState{};
};
