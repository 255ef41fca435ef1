#pragma once
// cDbAppSession: the engine session of a database the front end opens or
// creates. It answers the engine's callbacks as the user sees them: a
// progress dialog while the engine indexes, searches, sorts, reads its
// vocabulary or recovers (with Cancel), the recovery question, the engine's
// alerts and fatal errors in message boxes, the default login, whether the
// user is adding or updating, and right checks with their warning.
//
// Every answer that may fail throws; the base's callbacks catch it, answer
// "stop" and let the wrapper rethrow it after the engine call, so nothing
// crosses the engine's frames (a fatal error included).
//
// Databases have no users yet: the engine never asks for a password, so the
// login dialog, the new-password prompt and the lock dialog are not here.
// A password request is answered from the preferences' default login the
// first time and refused (2) after that.

#include "engine/session/db_session.h"

#include "platform/ostrel/string.h"

#include <memory>

class cDatabaseDoc;
class cStatusDlg;

class cDbAppSession : public cDbSession {
public:
    // Starts the engine session for `fileName`; `application` owns the
    // boxes (kept, not owned); `document` (may be null) owns the session.
    cDbAppSession(const char* fileName, cObject* application, cDatabaseDoc* document);
    cDbAppSession(const char* fileName, cObject* application);
    ~cDbAppSession() override;

    // The declined flag (the user refused a prompt before the database was
    // open), then cleared.
    WORD TakePromptFlag();
    // The code of the last alert, then cleared.
    WORD TakeLastAlert();

    cObject* GetApplication() const { return mApplication; }
    cDatabaseDoc* GetDocument() const { return mDocument; }
    // The progress dialog that is up, or null.
    cStatusDlg* GetStatusDialog() const { return mStatusDialog.get(); }

    // The status text kept by alert 1 and 11, for alert 12 to put back.
    static const cString& GetKeptStatusText();

    // ---- callback answers ----------------------------------------------------
    WORD OnPercentIndex(SHORT value) override;
    WORD OnPercentSearch(SHORT value) override;
    WORD OnPercentSort(SHORT value) override;
    WORD OnPercentLex(SHORT value) override;
    WORD OnPercentSpare(SHORT value) override;
    WORD OnPercentRecovery(SHORT value) override;
    WORD CheckForUserAbort() override;
    WORD OnChangedRights() override;
    WORD GetNewPassword(LPSTR user, LPSTR password, LPSTR newPassword, WORD kind,
                        WORD* flag) override;
    WORD GetPassword(LPSTR user, LPSTR password, WORD kind, WORD* changeRequest) override;
    WORD RemovePasswordPrompt() override;
    WORD UpgradePrompt(void* answer) override;
    WORD AlertBadIndex() override;
    WORD OnRecoverPhase(WORD phase) override;
    WORD OnRecoverWarning(WORD records) override;
    // Shows the fatal error, then throws cFatalException (code).
    WORD OnFatalError(WORD code) override;
    WORD AlertMessage(WORD code) override;
    WORD InAdd() override;
    WORD InUpdate() override;
    WORD CheckRight(WORD right) override;
    WORD LookupErrorMessage(LPCSTR text) override;

protected:
    // Makes the progress dialog for a start (-2), lets an end (-1) delete
    // it, and hands any other value to its Update.
    void Progress(SHORT value, WORD templateId);

private:
    void SetDeclinedIfClosed();

    cObject* mApplication;
    cDatabaseDoc* mDocument;
    WORD mRightCheck = 0;
    WORD mDefaultLogin = 0;
    WORD mDeclined = 0;
    WORD mLastAlert = 0;
    std::unique_ptr<cStatusDlg> mStatusDialog;
};
