#pragma once
// cDbReportContext: what a report answers while the engine runs it. The
// session hands it the report callbacks when one is installed; report runs
// that exchange the start block's entries instead leave it unset.

#include "platform/win/wintypes.h"

class cDbHandle;

class cDbReportContext {
public:
    virtual ~cDbReportContext() = default;

    // The report line callback.
    virtual WORD OnReportLine(WORD a, WORD b) = 0;
    // Before the report: `report` is a holder bound to the session with
    // handle 0, alive only for the call.
    virtual WORD OnPreReport(cDbHandle& report) = 0;
    // One aggregate cell: the session number, seven words and a pointer.
    virtual WORD OnAggrCell(WORD session, WORD v1, WORD v2, WORD v3, WORD v4, WORD v5, WORD v6,
                            WORD v7, void* p) = 0;
};
