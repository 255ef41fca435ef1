#include "reports/report_mode_guard.h"

#include "engine/session/db_session.h"
#include "engine/session/engine_error.h"

#include "platform/dbeng/dbeng.h"

cReportModeGuard::cReportModeGuard(cDbSession& session)
    : mSession(session.GetSessionNumber()), mState{1, 0} {
    // A refused begin gives back the state it found, so that a run already
    // in report mode on the session stays in it.
    std::array<BYTE, 2> before{};
    WORD defined = 0;
    DbGetReportState(mSession, before.data(), &defined);
    const DBSTATUS stateStatus = DbReportState(mSession, mState.data());
    if (stateStatus != DB_OK)
        throw cEngineError(mSession, stateStatus, __LINE__);
    const DBSTATUS status = DbBeginReport(mSession);
    if (status != DB_OK) {
        DbReportState(mSession, before.data());
        throw cEngineError(mSession, status, __LINE__);
    }
}

cReportModeGuard::~cReportModeGuard() {
    mState = {0, 0};
    DbReportState(mSession, mState.data());
    DbEndReport(mSession);
}

void cReportModeGuard::SetRunState(BYTE state) {
    mState[1] = state;
    const DBSTATUS status = DbReportState(mSession, mState.data());
    if (status != DB_OK)
        throw cEngineError(mSession, status, __LINE__);
}
