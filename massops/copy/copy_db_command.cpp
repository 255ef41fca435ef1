#include "massops/copy/copy_db_command.h"

#include "massops/copy/copy_design_dialog.h"
#include "massops/copy/copy_options_dialog.h"
#include "massops/massops_ids.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/document/new_database_dialog.h"
#include "engine/engine_ids.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "foundation/foundation_ids.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/file_dialog.h"
#include "platform/win/user.h"

#include <cstdio>

namespace {

cString CopyText(long text) {
    return AppResourceModule().LoadGroupString(kGroupCopyTexts, text);
}

void Warn(const cString& text) {
    cWarningMessage box(cVantorApp::Current(), text,
                        AppResourceModule().LoadString(kStrProgramCaption), MB_OK);
    box.Execute();
}

} // namespace

cCopyDbCommand::cCopyDbCommand(cDbAppSession& session) : mSession(session) {}

cCopyDbCommand::~cCopyDbCommand() {
    mSession.SetCopyDesignPhases(nullptr);
}

void cCopyDbCommand::OnPhase(WORD phase) {
    try {
        if (phase == 0) {
            mProgress =
                std::make_unique<cCopyDesignDlg>(cVantorApp::Current(), DB_COPYDESIGNPHASES);
            mProgress->Show();
        } else if (phase == DB_COPYDESIGNEND) {
            mProgress.reset();
        } else if (mProgress) {
            mProgress->SetPhase(phase);
        }
    } catch (const cException& failure) {
        // The copy goes on without its progress shown.
        mProgress.reset();
        ReportException(failure);
    }
}

bool cCopyDbCommand::Cancelled() const {
    return mProgress && mProgress->GetCancelFlag();
}

bool cCopyDbCommand::ChooseTarget(cString& path) {
    cVantorApp* app = cVantorApp::Current();
    if (!app)
        return false;
    cFileFilter filter;
    cFilePath chosen;
    app->PrepareDatabaseFilter(filter, chosen);
    chosen.Set(AppResourceModule().LoadGroupString(kGroupCopyNames, kTextNewCopyName));
    cNewDatabaseDialog dialog(app, chosen, filter, nullptr);
    dialog.SetDirectory(app->DialogFolder());
    if (dialog.Open() != kCommandOK || dialog.GetFullPath().IsEmpty())
        return false;
    path = cString::cStringCopy(dialog.GetFullPath());
    return true;
}

WORD cCopyDbCommand::CopyDesign(const cString& target, const cCopyOptions& options) {
    // A mode that holds the database already keeps it: the copy lets go
    // only of a lock it took itself.
    const bool heldBefore = mSession.GetLockFlag() == 1;
    const WORD locked = mSession.LockDatabase();
    if (locked != 0) {
        Warn(CopyText(locked == DBERR_LOCKED ? kTextCopyInUse : kTextCopyCannotLock));
        return 1;
    }
    WORD status = 0;
    {
        cDbAppSession copy(target.Buffer(), cVantorApp::Current());
        mSession.SetCopyDesignPhases(this);
        status = DbCopyDesign(mSession.GetSessionNumber(), copy.GetSessionNumber(), options.items,
                              options.users ? 0 : 1);
        mSession.SetCopyDesignPhases(nullptr);
        mProgress.reset();
        if (status != 0) {
            char text[sizeof(DBSTATUSRECORD::text)] = "";
            mSession.GetStatusText(text, sizeof text);
            mReason = cString(text);
        } else {
            DbEndBulkUpdate(copy.GetSessionNumber());
            DbCloseDatabase(copy.GetSessionNumber());
        }
    }
    if (!heldBefore)
        mSession.UnlockDatabase();
    return status;
}

void cCopyDbCommand::ReportResult(WORD status, const cString& reason) {
    if (status == DBERR_USERABORT)
        return;
    if (status == DBERR_FILEEXISTS) {
        Warn(CopyText(kTextCopyExists));
        return;
    }
    cString text = CopyText(kTextCopyFailed);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%x", status);
    text.Substitute(hex, 1);
    text.Substitute(reason, 2);
    Warn(text);
}

WORD cCopyDbCommand::Run() {
    cCopyOptions options;
    cCopyOptionsDlg dialog(cVantorApp::Current(), options);
    if (dialog.Execute() != kCommandOK || !options.design)
        return 0;
    cString target;
    if (!ChooseTarget(target))
        return 0;
    const WORD status = CopyDesign(target, options);
    // A refused lock was said already.
    if (status != 0 && status != 1)
        ReportResult(status, mReason);
    return status;
}

WORD cCopyDatabaseRunner::RunCopyDatabase(cDatabaseDoc&, cDbAppSession& session) {
    try {
        cCopyDbCommand command(session);
        return command.Run();
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
}
