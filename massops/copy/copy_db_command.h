#pragma once
// cCopyDbCommand: Copy Database on the open database. The options dialog
// says what to copy; the design goes into a new database the new-database
// dialog names, the engine copying it phase by phase under cCopyDesignDlg
// (Cancel stops it at the next phase, and a copy that fails or is stopped
// leaves no file). The source database is this session's alone during the
// copy; another user holding it is said (5010/20) and nothing is copied. A
// failure is said once, with the engine's reason.

#include "engine/document/copy_database_service.h"

#include "platform/ostrel/string.h"

#include <memory>

class cCopyDesignDlg;
class cDatabaseDoc;
class cDbAppSession;
struct cCopyOptions;

class cCopyDbCommand : public cCopyDesignPhases {
public:
    // On the database `session` has open.
    explicit cCopyDbCommand(cDbAppSession& session);
    ~cCopyDbCommand();

    // The whole command: 0, or the status that was reported.
    WORD Run();

    void OnPhase(WORD phase) override;
    bool Cancelled() const override;

private:
    // The new database's file, as the user names it: false when cancelled.
    bool ChooseTarget(cString& path);
    // The design into the database `target` names: the engine's status, or
    // 1 after a lock refused (already said).
    WORD CopyDesign(const cString& target, const cCopyOptions& options);
    void ReportResult(WORD status, const cString& reason);

    cDbAppSession& mSession;
    std::unique_ptr<cCopyDesignDlg> mProgress;
    cString mReason;
};

// The service the mass operations register for the database document.
class cCopyDatabaseRunner : public cCopyDatabaseService {
public:
    WORD RunCopyDatabase(cDatabaseDoc& database, cDbAppSession& session) override;
};
