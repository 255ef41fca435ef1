/*
 * Answers the engine's callbacks for one open database with dialogs, message boxes and status
 * texts. Most callbacks return 0 to let the engine go on and kCallbackStop to end the operation.
 * Two dialogs outlive a single callback: the status dialog, from the start of an operation to its
 * end or cancelling, and the login dialog, from the first time it is needed until
 * RemovePasswordPrompt. GetPassword comes before GetNewPassword, which reads the answer the login
 * dialog still holds. Declined prompts and the last alert are kept until the caller takes them.
 */
#include "engine/document/app_session.h"

#include "engine/document/copy_database_service.h"

#include "engine/document/app_database.h"
#include "engine/document/database_doc.h"
#include "engine/document/lock_dialog.h"
#include "engine/document/login_dialog.h"
#include "engine/document/recovery_dialog.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/engine_error.h"
#include "engine/session/form_services.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/fatal_exception.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/status_dialog.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/user.h"

#include <cstring>

namespace {

// The texts of one answer to a password request; wiped however the answer
// ends.
struct LoginTexts {
    cString user;
    cString password;
    cString newPassword;
    LoginTexts() = default;
    // Not copyable, so the texts of an answer stay in this one object.
    LoginTexts(const LoginTexts&) = delete;
    LoginTexts& operator=(const LoginTexts&) = delete;
    ~LoginTexts() {
        user.Wipe();
        password.Wipe();
        newPassword.Wipe();
    }
    // Whether each text keeps to what the login takes (and so fits the
    // engine's buffers whole).
    bool Fit() const {
        return user.Length() <= kLoginMostUserId && password.Length() <= kLoginMostPassword &&
               newPassword.Length() <= kLoginMostPassword;
    }
};
// Strictly less, so that even the longest text leaves a zero byte at the end of its buffer.
static_assert(kLoginMostUserId < DB_PASSWORDBUFFER && kLoginMostPassword < DB_PASSWORDBUFFER);

// Upper-cases the text into one of the engine's buffers (zero-filled first)
// and wipes it. The caller has made sure it fits (LoginTexts::Fit).
void HandOver(LPSTR buffer, cString& text) {
    text.ToUpper();
    // The copy brings no terminator; the zero fill supplies it and also clears what a longer
    // earlier text left behind. With a null buffer the text is still wiped.
    if (buffer) {
        std::memset(buffer, 0, DB_PASSWORDBUFFER);
        std::memcpy(buffer, text.Buffer(), text.Length());
    }
    text.Wipe();
}

// The preferences' default login, empty without the program's application.
void DefaultLogin(cObject* application, cString& user, cString& password) {
    // The application handed in is preferred, the running one is the fallback. With neither, both
    // texts stay as the caller made them.
    const cVantorApp* app = dynamic_cast<const cVantorApp*>(application);
    if (!app)
        app = cVantorApp::Current();
    if (app)
        app->GetDefaultLogin(user, password);
}

cString& KeptStatusText() {
    // One text for the whole program, shared by all sessions, made at first use.
    static cString text;
    return text;
}

// A warning box with an OK button under string 1000.
void ShowWarning(cObject* owner, const cString& text) {
    cWarningMessage box(owner, text, AppResourceModule().LoadString(kStrProgramCaption), MB_OK);
    box.Execute();
}

// The program's application while it has a status bar, else null.
cVantorApp* StatusLineOwner() {
    cVantorApp* app = cVantorApp::Current();
    return app && app->GetStatusBar() ? app : nullptr;
}

void KeepAndSetStatusText(const cString& text) {
    if (cVantorApp* app = StatusLineOwner()) {
        // The old message must be read before the new one replaces it. There is a single slot, so
        // it holds what was shown just before the latest call.
        KeptStatusText() = app->GetStatusBar()->GetMessage();
        app->ShowStatusText(text);
    }
}

} // namespace

cDbAppSession::cDbAppSession(const char* fileName, cObject* application, cDatabaseDoc* document)
    : cDbSession(fileName), mApplication(application), mDocument(document) {}

std::unique_ptr<cDbFormTask> cDbAppSession::MakeDefaultForm() {
    cFormLayoutServices* layouts = FormLayoutServices();
    cDbDatabase* db = GetDatabase();
    if (!layouts || !db)
        return nullptr;
    auto form = std::make_unique<cDbFormTask>(this);
    // The two lists run in parallel: entry 3 of `labels` names the field in entry 3 of `ids`, so
    // both must be filled in the same pass.
    std::vector<WORD> ids;
    std::vector<cString> labels;
    const WORD count = db->GetFieldCount();
    for (WORD index = 0; index < count; ++index) {
        const WORD id = db->GetFieldIdByIndex(index);
        ids.push_back(id);
        labels.push_back(db->GetFieldLabelString(id));
    }
    std::unique_ptr<cPersistent> layout = layouts->PlaceFieldsDefault(ids, labels);
    if (!layout)
        return nullptr;
    form->SetLayout(std::move(layout));
    return form;
}

std::unique_ptr<cDbFormTask> cDbAppSession::CreateDefaultForm() {
    try {
        std::unique_ptr<cDbFormTask> form = MakeDefaultForm();
        if (!form)
            return nullptr;
        const cString name = AppResourceModule().LoadString(kStringDefaultForm);
        // The form is handed out only once it is stored; if the check throws, the form is freed on
        // the way out. Coded exceptions are reported and become null, others pass to the caller.
        CheckEngineStatus(GetSessionNumber(), form->StoreEntry(name.Str().c_str(), 1, 0), __LINE__,
                          0);
        return form;
    } catch (const cCodedException& e) {
        ReportException(e);
        return nullptr;
    }
}

std::unique_ptr<cDbDatabase> cDbAppSession::MakeDatabase() {
    return std::make_unique<cDbAppDatabase>(this, mApplication);
}

cDbAppSession::cDbAppSession(const char* fileName, cObject* application)
    : cDbAppSession(fileName, application, nullptr) {}

cDbAppSession::~cDbAppSession() = default;

WORD cDbAppSession::TakePromptFlag() {
    // Reading clears the flag, so one declined prompt is told once.
    const WORD flag = mDeclined;
    mDeclined = 0;
    return flag;
}

WORD cDbAppSession::TakeLastAlert() {
    const WORD code = mLastAlert;
    mLastAlert = 0;
    return code;
}

const cString& cDbAppSession::GetKeptStatusText() {
    return KeptStatusText();
}

void cDbAppSession::SetDeclinedIfClosed() {
    // A prompt declined while the database is already open, as during a right check, leaves no
    // mark.
    if (!IsOpen())
        mDeclined = 1;
}

// ---- progress ------------------------------------------------------------------

void cDbAppSession::Progress(SHORT value, WORD templateId) {
    // The value is a command or an amount: -2 starts, -1 ends, the rest update. The run -2, 40, -1
    // makes the dialog, shows 40 and destroys it. Other negative values count as 0, and an amount
    // without a dialog is ignored. Template 0 makes no dialog but shows one that is up.
    if (value == -2) {
        // A second start while a dialog is up keeps the first one.
        if (!mStatusDialog && templateId != 0)
            mStatusDialog = std::make_unique<cStatusDlg>(mApplication, templateId, 1, 0);
        if (mStatusDialog)
            mStatusDialog->Show();
    } else if (value == -1) {
        mStatusDialog.reset();
    } else if (mStatusDialog) {
        mStatusDialog->Update(static_cast<WORD>(value < 0 ? 0 : value));
    }
}

WORD cDbAppSession::OnPercentIndex(SHORT value) {
    Progress(value, kTemplateIndexing);
    return 0;
}

WORD cDbAppSession::OnPercentSearch(SHORT value) {
    Progress(value, kTemplateSearching);
    return 0;
}

WORD cDbAppSession::OnPercentSort(SHORT value) {
    Progress(value, kTemplateSorting);
    return 0;
}

WORD cDbAppSession::OnPercentLex(SHORT value) {
    Progress(value, kTemplateLexicon);
    return 0;
}

WORD cDbAppSession::OnPercentSpare(SHORT) {
    return 0;
}

WORD cDbAppSession::OnPercentRecovery(SHORT value) {
    Progress(value, kTemplateRecovery);
    return 0;
}

WORD cDbAppSession::CheckForUserAbort() {
    // The copy's own cancel is looked at first and leaves the status dialog alone.
    if (mCopyDesignPhases && mCopyDesignPhases->Cancelled())
        return kCallbackStop;
    if (mStatusDialog && mStatusDialog->GetCancelFlag()) {
        // Dropping the dialog also drops its cancel flag, so one click stops one operation, and
        // amounts that still arrive find nothing to update.
        mStatusDialog.reset();
        return kCallbackStop;
    }
    return 0;
}

// ---- recovery ------------------------------------------------------------------

WORD cDbAppSession::OnRecoverWarning(WORD records) {
    // A question with Yes and No under the warning icon.
    const cResourceModule& resources = AppResourceModule();
    cWarningMessage box(mApplication,
                        resources.LoadGroupString(kGroupSessionQuestions, kTextRecoverQuestion),
                        resources.LoadString(kStringWarningCaption), MB_YESNO);
    if (box.Execute() != IDYES)
        return kCallbackStop;
    // Put in place before the progress starts: when OnPercentRecovery gets -2, Progress finds this
    // dialog and keeps it instead of making a plain one, which could not take the counts of
    // OnRecoverPhase.
    mStatusDialog = std::make_unique<cRecoverDialog>(mApplication, kTemplateRecovery, records);
    return 0;
}

WORD cDbAppSession::OnRecoverPhase(WORD phase) {
    // The cast gives null for a plain status dialog as well as for none, and the phase is then
    // passed over.
    if (auto* recovery = dynamic_cast<cRecoverDialog*>(mStatusDialog.get()))
        recovery->SetCount(phase);
    return 0;
}

WORD cDbAppSession::AlertBadIndex() {
    return 0;
}

// ---- passwords -----------------------------------------------------------------

cLoginDialog& cDbAppSession::LoginDialog() {
    // Made at first need and kept between requests, so a retry shows what was typed. GetPassword
    // and GetNewPassword also read its existence as a sign that the user has been brought to the
    // dialog before.
    if (!mLoginDialog)
        mLoginDialog = std::make_unique<cLoginDialog>(mApplication, CheckStandardUser());
    return *mLoginDialog;
}

void cDbAppSession::ShowLoginRefused() {
    const cResourceModule& resources = AppResourceModule();
    cStopMessage box(mApplication,
                     resources.LoadGroupString(kGroupLoginMessages, kTextLoginRefused),
                     resources.LoadString(kStringFatalCaption), MB_OK);
    box.Execute();
}

void cDbAppSession::ShowLoginWait() {
    DBSTATUSRECORD record{};
    DbGetSessionStatus(GetSessionNumber(), &record);
    // The subject is taken as seconds only under DBERR_LOGINWAIT; under another status it may mean
    // something else, so 0 is used.
    const WORD seconds = record.status == DBERR_LOGINWAIT ? record.subject : 0;
    const cResourceModule& resources = AppResourceModule();
    // With 5 the plural text is loaded and gets "5"; with 1 or 0 the text for a single second is
    // used.
    cString text = resources.LoadGroupString(
        kGroupLoginMessages, seconds > 1 ? kTextLoginWaitSeconds : kTextLoginWaitASecond);
    text.Substitute(std::string_view(std::to_string(seconds)), 1);
    cStopMessage box(mApplication, text, resources.LoadString(kStringFatalCaption), MB_OK);
    box.Execute();
}

WORD cDbAppSession::CheckStandardUser() {
    const cString name =
        AppResourceModule().LoadGroupString(kGroupSessionQuestions, kTextStandardUser);
    // During the open the session has no database object yet; the request
    // needs none of its state.
    std::unique_ptr<cDbDatabase> own;
    cDbDatabase* database = GetDatabase();
    if (!database) {
        own = std::make_unique<cDbDatabase>(this);
        database = own.get();
    }
    BYTE entry[20] = {};
    // Only the answer counts: 0 from the request becomes 1 here, anything else 0. What the request
    // writes to `entry` is dropped.
    return database->Request1(name, entry) == 0 ? 1 : 0;
}

WORD cDbAppSession::GetPassword(LPSTR user, LPSTR password, WORD kind, WORD* changeRequest) {
    // Two things choose the path: whether the login dialog exists and the kind of request. No
    // dialog and kind 0 tries the default login; no dialog and another kind means an earlier try
    // failed; with a dialog, the kind picks the message shown before it. A typical run is kind 0,
    // default sent silently, then DB_ASK_AFTER_REFUSAL, which opens the dialog without a refusal
    // message, then the same kind again, which shows that message first.
    LoginTexts texts;
    bool ask = true;
    // A right check, or a request that did not start with the default login,
    // asks first whether to log in.
    auto mayAsk = [this] {
        const cResourceModule& resources = AppResourceModule();
        cQuestionMessage question(
            mApplication, resources.LoadGroupString(kGroupLoginMessages, kTextLoginQuestion),
            resources.LoadString(kStringLoginCaption), MB_YESNO);
        return question.Execute() == IDYES;
    };
    if (!mLoginDialog && kind == 0) {
        // The first request: the preferences' default login, without a word.
        // One longer than the login takes is never cut: the dialog comes.
        // Without a default user there is nothing to try: it is not sent to
        // be refused, which would count against the next login tried as if a
        // wrong password had been typed, but taken as refused at once.
        DefaultLogin(mApplication, texts.user, texts.password);
        if (texts.Fit() && !texts.user.IsEmpty()) {
            // Remembered for the next request: outside a right check, a refused default leads
            // straight to the dialog without the question.
            mDefaultLogin = 1;
            ask = false;
        } else if (texts.user.IsEmpty() && mRightCheck && !mayAsk()) {
            return kCallbackStop;
        }
    } else if (!mLoginDialog) {
        // Asked again without the default login just refused.
        if ((mRightCheck || !mDefaultLogin) && !mayAsk())
            return kCallbackStop;
        // The default login came too soon after refused passwords.
        if (kind == DB_ASK_AFTER_HELD)
            ShowLoginWait();
    } else if (kind == DB_ASK_AFTER_REFUSAL) {
        ShowLoginRefused();
    } else if (kind == DB_ASK_AFTER_HELD) {
        // Nothing was checked: the dialog comes again with what was typed,
        // for the user to try once the wait has passed.
        ShowLoginWait();
    } else if (kind != 0) {
        // An unknown kind stops the login rather than showing the dialog without a reason. Kind 0
        // with a dialog falls through and asks again.
        return kCallbackStop;
    }

    WORD change = 0;
    if (ask) {
        cLoginDialog& dialog = LoginDialog();
        if (dialog.Execute() != kCommandOK) {
            // Cancelling while the database is being opened counts as declined, which
            // TakePromptFlag later tells.
            SetDeclinedIfClosed();
            return kCallbackStop;
        }
        // A default login too long to send may still be in these texts; it must go before the
        // typed ones come in, and it must not fail the Fit test when a change is asked for.
        texts.user.Wipe();
        texts.password.Wipe();
        if (dialog.WantsNewPassword()) {
            // The texts stay empty and the engine's buffers untouched: the user name and both
            // passwords are handed over by GetNewPassword.
            change = 1;
        } else {
            dialog.GetUserName(texts.user);
            dialog.GetPassword(texts.password);
        }
    }
    // Tested before anything is written, since HandOver copies without a bound. On this stop the
    // caller's change request is left as it was.
    if (!texts.Fit())
        return kCallbackStop;
    if (changeRequest)
        *changeRequest = change;
    if (change == 0) {
        HandOver(user, texts.user);
        HandOver(password, texts.password);
    }
    return 0;
}

WORD cDbAppSession::GetNewPassword(LPSTR user, LPSTR password, LPSTR newPassword, WORD kind,
                                   WORD* flag) {
    // The engine asks for it right after a password request whose dialog
    // asked for the change; without the dialog there is nothing to answer.
    if (!mLoginDialog) {
        SetDeclinedIfClosed();
        return kCallbackStop;
    }
    cLoginDialog& dialog = *mLoginDialog;
    // The answer the dialog still holds is the one that asked for the
    // change; the kind the engine passes is that of the same request, whose
    // refusal (if any) was told already.
    bool accepted = dialog.GetResult() == kCommandOK;
    if (!accepted) {
        if (kind != 0)
            ShowLoginRefused();
        accepted = dialog.Execute() == kCommandOK;
    }
    // Uses up the answer: a further call finds 0 and shows the dialog again instead of reusing the
    // old OK.
    dialog.SetResult(0);
    if (!accepted) {
        SetDeclinedIfClosed();
        return kCallbackStop;
    }
    LoginTexts texts;
    dialog.GetUserName(texts.user);
    dialog.GetPassword(texts.password);
    // Without a new password from the dialog the present one is sent in its place, so the third
    // buffer still gets a usable text.
    if (!dialog.GetNewPassword(texts.newPassword))
        texts.newPassword = texts.password;
    if (!texts.Fit())
        return kCallbackStop;
    if (flag)
        *flag = 0;
    HandOver(user, texts.user);
    HandOver(password, texts.password);
    HandOver(newPassword, texts.newPassword);
    return 0;
}

WORD cDbAppSession::RemovePasswordPrompt() {
    // Both go together, so that the next request of kind 0 begins again with the default login.
    mLoginDialog.reset();
    mDefaultLogin = 0;
    return 0;
}

WORD cDbAppSession::OnCopyDesignPhase(WORD phase) {
    if (mCopyDesignPhases)
        mCopyDesignPhases->OnPhase(phase);
    return 0;
}

// ---- the database to this session alone ------------------------------------------

WORD cDbAppSession::ShowLockHolder(WORD formFlag) {
    // The lock is tried first, and the dialog comes only when somebody else holds it. Success and
    // other failures go straight back to the caller; after a dialog, its own answer is returned.
    const WORD status = LockDatabase();
    if (status != DBERR_LOCKED)
        return status;
    std::unique_ptr<cLockDialog> dialog =
        formFlag ? std::make_unique<cLockQueryDialog>(mApplication, this)
                 : std::make_unique<cLockDialog>(mApplication, this);
    dialog->BindTemplate();
    return dialog->Run();
}

WORD cDbAppSession::UpgradePrompt(void* answer) {
    const cResourceModule& resources = AppResourceModule();
    cString text = resources.LoadGroupString(kGroupSessionQuestions, kTextUpgradeQuestion);
    text.Substitute(GetDatabasePath(), 1);
    cQuestionMessage question(mApplication, text, resources.LoadString(kStringWarningCaption),
                              MB_YESNO);
    const bool yes = question.Execute() == IDYES;
    // The choice travels through this byte, not the return value, which is 0 for No as well.
    if (answer)
        *static_cast<BYTE*>(answer) = yes ? 1 : 0;
    if (!yes)
        SetDeclinedIfClosed();
    return 0;
}

// ---- alerts and errors ---------------------------------------------------------

WORD cDbAppSession::AlertMessage(WORD code) {
    const cString path = GetDatabasePath();
    // Noted before the code is looked up, so TakeLastAlert also tells codes without a text, such
    // as 7.
    mLastAlert = code;
    struct Alert {
        WORD code;
        long group;
        long index;
        bool statusLine;
    };
    // Codes marked true go to the status line and the rest to a warning box. Code 0 gets a box
    // although its text is in the status line group.
    static constexpr Alert kAlerts[] = {
        {0, kGroupStatusLine, 10010, false}, {1, kGroupStatusLine, 10020, true},
        {2, kGroupOpenMessages, 100, false}, {3, kGroupOpenMessages, 30, false},
        {4, kGroupOpenMessages, 70, false},  {5, kGroupOpenMessages, 80, false},
        {6, kGroupOpenMessages, 40, false},  {8, kGroupOpenMessages, 90, false},
        {9, kGroupOpenMessages, 7, false},   {10, kGroupOpenMessages, 1, false},
        {11, kGroupStatusLine, 10030, true}, {13, kGroupOpenMessages, 25, false},
    };
    // Ends a status line alert: code 1 keeps the present text and shows its own, then 12 puts the
    // kept text back. It needs no row in the table.
    if (code == 12) {
        if (cVantorApp* app = StatusLineOwner())
            app->ShowStatusText(KeptStatusText());
        return 0;
    }
    for (const Alert& alert : kAlerts) {
        if (alert.code != code)
            continue;
        cString text = AppResourceModule().LoadGroupString(alert.group, alert.index);
        text.Substitute(path, 1);
        if (alert.statusLine)
            KeepAndSetStatusText(text);
        else
            ShowWarning(mApplication, text);
        break;
    }
    return 0;
}

WORD cDbAppSession::OnFatalError(WORD code) {
    const cResourceModule& resources = AppResourceModule();
    cString text = resources.LoadGroupString(kGroupLoginMessages, kTextFatalError);
    cString number;
    number.SetUnsigned(code);
    text.Substitute(number, 1);
    cStopMessage box(mApplication, text, resources.LoadString(kStringFatalCaption), MB_OK);
    box.Execute();
    // Control does not return to the engine's call in the normal way; the exception carries the
    // code to whoever handles it.
    throw cFatalException(code);
}

WORD cDbAppSession::LookupErrorMessage(LPCSTR text) {
    cStopMessage box(mApplication, cString(text ? text : ""),
                     AppResourceModule().LoadString(kStrProgramCaption), MB_OK);
    box.Execute();
    return 0;
}

WORD cDbAppSession::OnChangedRights() {
    if (mDocument)
        mDocument->OnRightsChanged();
    return 0;
}

WORD cDbAppSession::InAdd() {
    // Without a document no record can be in entry, so the answer is 0; InUpdate follows the same
    // rule.
    return mDocument ? mDocument->IsAdding() : 0;
}

WORD cDbAppSession::InUpdate() {
    return mDocument ? mDocument->IsUpdating() : 0;
}

WORD cDbAppSession::CheckRight(WORD right) {
    // The engine may ask for a password inside DbCheckRight. While this flag is set, GetPassword
    // first asks whether the user wants to log in, except when a default login can be sent
    // silently.
    mRightCheck = 1;
    struct Clear {
        WORD& flag;
        // Done in a destructor so that the flag is also cleared when ThrowIfFailed throws; left
        // set, it would bring the question into later logins.
        ~Clear() { flag = 0; }
    } clear{mRightCheck};
    const WORD status = DbCheckRight(GetSessionNumber(), right, 1);
    ThrowIfFailed();
    // The warning only informs: the status goes back unchanged, and the caller must still act on
    // it.
    if (status == DBERR_SECURITY)
        ShowWarning(mApplication,
                    AppResourceModule().LoadGroupString(kGroupOpenMessages, kTextSecurityLocked));
    else if (status == DBERR_RIGHTWARNING)
        ShowWarning(mApplication,
                    AppResourceModule().LoadGroupString(kGroupOpenMessages, kTextRightRefused));
    return status;
}
