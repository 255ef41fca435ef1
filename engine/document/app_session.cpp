#include "engine/document/app_session.h"

#include "engine/document/database_doc.h"
#include "engine/document/recovery_dialog.h"
#include "engine/engine_ids.h"

#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/core/app_resources.h"
#include "shell/core/fatal_exception.h"
#include "shell/core/message_dialog.h"
#include "shell/core/status_dialog.h"

#include "platform/ostrel/resource_module.h"
#include "platform/win/user.h"

namespace {

cString& KeptStatusText() {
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
        KeptStatusText() = app->GetStatusBar()->GetMessage();
        app->ShowStatusText(text);
    }
}

} // namespace

cDbAppSession::cDbAppSession(const char* fileName, cObject* application, cDatabaseDoc* document)
    : cDbSession(fileName), mApplication(application), mDocument(document) {}

cDbAppSession::cDbAppSession(const char* fileName, cObject* application)
    : cDbAppSession(fileName, application, nullptr) {}

cDbAppSession::~cDbAppSession() = default;

WORD cDbAppSession::TakePromptFlag() {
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
    if (!IsOpen())
        mDeclined = 1;
}

// ---- progress ------------------------------------------------------------------

void cDbAppSession::Progress(SHORT value, WORD templateId) {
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
    if (mStatusDialog && mStatusDialog->GetCancelFlag()) {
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
    mStatusDialog = std::make_unique<cRecoverDialog>(mApplication, kTemplateRecovery, records);
    return 0;
}

WORD cDbAppSession::OnRecoverPhase(WORD phase) {
    if (auto* recovery = dynamic_cast<cRecoverDialog*>(mStatusDialog.get()))
        recovery->SetCount(phase);
    return 0;
}

WORD cDbAppSession::AlertBadIndex() {
    return 0;
}

// ---- passwords -----------------------------------------------------------------

WORD cDbAppSession::GetPassword(LPSTR, LPSTR, WORD, WORD*) {
    // Databases have no users yet; a request the engine should never make
    // is refused rather than answered with a password.
    SetDeclinedIfClosed();
    return kCallbackStop;
}

WORD cDbAppSession::GetNewPassword(LPSTR, LPSTR, LPSTR, WORD, WORD*) {
    SetDeclinedIfClosed();
    return kCallbackStop;
}

WORD cDbAppSession::RemovePasswordPrompt() {
    mDefaultLogin = 0;
    return 0;
}

WORD cDbAppSession::UpgradePrompt(void* answer) {
    const cResourceModule& resources = AppResourceModule();
    cString text = resources.LoadGroupString(kGroupSessionQuestions, kTextUpgradeQuestion);
    text.Substitute(GetDatabasePath(), 1);
    cQuestionMessage question(mApplication, text, resources.LoadString(kStringWarningCaption),
                              MB_YESNO);
    const bool yes = question.Execute() == IDYES;
    if (answer)
        *static_cast<BYTE*>(answer) = yes ? 1 : 0;
    if (!yes)
        SetDeclinedIfClosed();
    return 0;
}

// ---- alerts and errors ---------------------------------------------------------

WORD cDbAppSession::AlertMessage(WORD code) {
    const cString path = GetDatabasePath();
    mLastAlert = code;
    struct Alert {
        WORD code;
        long group;
        long index;
        bool statusLine;
    };
    static constexpr Alert kAlerts[] = {
        {0, kGroupStatusLine, 10010, false}, {1, kGroupStatusLine, 10020, true},
        {2, kGroupOpenMessages, 100, false}, {3, kGroupOpenMessages, 30, false},
        {4, kGroupOpenMessages, 70, false},  {5, kGroupOpenMessages, 80, false},
        {6, kGroupOpenMessages, 40, false},  {8, kGroupOpenMessages, 90, false},
        {9, kGroupOpenMessages, 7, false},   {10, kGroupOpenMessages, 1, false},
        {11, kGroupStatusLine, 10030, true}, {13, kGroupOpenMessages, 25, false},
    };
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
    return mDocument ? mDocument->IsAdding() : 0;
}

WORD cDbAppSession::InUpdate() {
    return mDocument ? mDocument->IsUpdating() : 0;
}

WORD cDbAppSession::CheckRight(WORD right) {
    mRightCheck = 1;
    struct Clear {
        WORD& flag;
        ~Clear() { flag = 0; }
    } clear{mRightCheck};
    const WORD status = DbCheckRight(GetSessionNumber(), right, 1);
    ThrowIfFailed();
    if (status == DBERR_SECURITY)
        ShowWarning(mApplication,
                    AppResourceModule().LoadGroupString(kGroupOpenMessages, kTextSecurityLocked));
    else if (status == DBERR_RIGHTWARNING)
        ShowWarning(mApplication,
                    AppResourceModule().LoadGroupString(kGroupOpenMessages, kTextRightRefused));
    return status;
}
