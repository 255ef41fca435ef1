#pragma once
// cDbAppSession: the engine session of a database the front end opens or
// creates. It answers the engine's callbacks as the user sees them: a
// progress dialog while the engine indexes, searches, sorts, reads its
// vocabulary or recovers (with Cancel), the recovery question, the engine's
// alerts and fatal errors in message boxes, the login (the preferences'
// default login first, then the login dialog), whether the user is adding
// or updating, right checks with their warning, and the lock dialogs when
// the database is wanted to itself.
//
// Every answer that may fail throws; the base's callbacks catch it, answer
// "stop" and let the wrapper rethrow it after the engine call, so nothing
// crosses the engine's frames (a fatal error included).
//
// Passwords: the texts handed to the engine are upper-cased into its
// buffers of DB_PASSWORDBUFFER bytes and never cut (a default login too long
// for the login's limits is not sent: the dialog comes at once); every copy
// the session makes is wiped once used, and none reaches a message, the
// status line or a log.

#include "engine/session/db_session.h"

#include "platform/ostrel/string.h"

#include <memory>

class cCopyDesignPhases;
class cDatabaseDoc;
class cDbFormTask;
class cLoginDialog;
class cFont;
class cPersistent;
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
    // A new form holding every field of the database in its order, not
    // stored; null without the layout model. Failures are thrown.
    std::unique_ptr<cDbFormTask> MakeDefaultForm();
    // MakeDefaultForm's form stored as the default form (string 109,
    // replacing an item of that name); null when no layout could be made
    // (the layout model registered none, or the memory ran out, which is
    // reported). A store the engine refuses is thrown (cEngineError).
    std::unique_ptr<cDbFormTask> CreateDefaultForm();
    // The input form of a database the engine keeps character screens for,
    // stored as the default form (an open's mode 2). Answers 0. A store the
    // engine refuses (a database open read-only) keeps the form, unstored,
    // for the document (TakeUnstoredInputForm) and lets the open go on.
    WORD CreateInputForm(WORD value) override;
    // The input form this open made but could not store, and the engine's
    // words for the refusal (empty when there is none); null when there is
    // none. The caller owns it.
    std::unique_ptr<cDbFormTask> TakeUnstoredInputForm(cString& why);
    // The default form given every field it does not show yet, under a
    // heading when `flags` asks for one, and stored again (an open's mode
    // 1). A database without a default form is left as it is. Answers 0,
    // or 0x7112 after a failure, which is reported.
    WORD UpdateToLatest(WORD flags) override;
    // The font of the forms built from screens: "Courier New", fixed pitch,
    // 12 pixels high.
    static std::unique_ptr<cFont> MakeFormFont();
    // The layout of the database's character screens (null without the
    // layout model), with the status line saying so while it is made.
    std::unique_ptr<cPersistent> BuildScreenForm();
    // A cDbAppDatabase, whose field lists follow the preferences.
    std::unique_ptr<cDbDatabase> MakeDatabase() override;
    cDatabaseDoc* GetDocument() const { return mDocument; }
    // The progress dialog that is up, or null.
    cStatusDlg* GetStatusDialog() const { return mStatusDialog.get(); }

    // The status text kept by alert 1 and 11, for alert 12 to put back.
    static const cString& GetKeptStatusText();

    // 1 when the database has its standard user (text 10 of group 4520),
    // else 0; one request to the engine, which needs no right.
    WORD CheckStandardUser();
    // Takes the database to this session alone: the lock's status (0 when
    // taken); when other users have it (0x7400), the lock dialog's answer,
    // the query form's when `formFlag` is not 0.
    WORD ShowLockHolder(WORD formFlag);
    // The observer of a design copy's phases while one runs (borrowed), or
    // null.
    void SetCopyDesignPhases(cCopyDesignPhases* phases) { mCopyDesignPhases = phases; }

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
    // Tells the design copy's observer, when there is one.
    WORD OnCopyDesignPhase(WORD phase) override;

    // The stop message of a login or restriction password the engine held
    // back because it came before the wait after refused passwords had
    // passed: how many seconds are left (the engine's status record), text
    // 50 or 51 of group 4530.
    void ShowLoginWait();

protected:
    // Makes the progress dialog for a start (-2), lets an end (-1) delete
    // it, and hands any other value to its Update.
    void Progress(SHORT value, WORD templateId);

private:
    void SetDeclinedIfClosed();
    // Makes the login dialog when there is none.
    cLoginDialog& LoginDialog();
    // The stop message of a refused login (text 20 of group 4530).
    void ShowLoginRefused();

    cObject* mApplication;
    cDatabaseDoc* mDocument;
    cCopyDesignPhases* mCopyDesignPhases = nullptr;
    WORD mRightCheck = 0;
    WORD mDefaultLogin = 0;
    WORD mDeclined = 0;
    WORD mLastAlert = 0;
    std::unique_ptr<cStatusDlg> mStatusDialog;
    std::unique_ptr<cLoginDialog> mLoginDialog;
    std::unique_ptr<cDbFormTask> mUnstoredInputForm;
    cString mUnstoredWhy;
};
