// The forms the program's session makes when a database is opened: the
// input form of a database of character screens (mode 2 of the open) and
// the default form brought up to date with fields added since it was stored
// (mode 1).

#include "engine/document/app_session.h"

#include "engine/engine_ids.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_layout_builder.h"
#include "engine/session/engine_error.h"
#include "engine/session/form_services.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/font.h"
#include "platform/win/user.h"

namespace {

// Shows a text of the program's own in the main window's status line while
// it lives, and puts back what was there before.
class StatusLineText {
public:
    explicit StatusLineText(const char* text) {
        cVantorApp* app = cVantorApp::Current();
        if (app && app->GetStatusBar()) {
            mApp = app;
            mBefore = app->GetStatusBar()->GetMessage();
            app->ShowStatusText(cString(text));
        }
    }
    ~StatusLineText() {
        if (mApp && mApp->GetStatusBar())
            mApp->ShowStatusText(mBefore);
    }
    StatusLineText(const StatusLineText&) = delete;
    StatusLineText& operator=(const StatusLineText&) = delete;

private:
    cVantorApp* mApp = nullptr;
    cString mBefore;
};

cString DefaultFormName() {
    return AppResourceModule().LoadString(kStringDefaultForm);
}

} // namespace

std::unique_ptr<cFont> cDbAppSession::MakeFormFont() {
    // 12 pixels high at the screen's 96 dots an inch.
    return std::make_unique<cFont>(cString("Courier New"), 9, 0);
}

std::unique_ptr<cPersistent> cDbAppSession::BuildScreenForm() {
    StatusLineText shown("Creating an input form");
    const std::unique_ptr<cFont> font = MakeFormFont();
    cDbLayoutBuilder builder(this);
    builder.Measure(*font);
    return builder.BuildFromStoredForm();
}

WORD cDbAppSession::CreateInputForm(WORD) {
    auto form = std::make_unique<cDbFormTask>(this);
    std::unique_ptr<cPersistent> layout = BuildScreenForm();
    if (!layout)
        return 0;
    form->SetLayout(std::move(layout));
    WORD list = 0;
    BYTE flag = 0;
    WORD value = 0;
    // Field programs the screens carried (or kept damaged) go to the form's
    // fields, and the engine stores them as the fields' programs; when they
    // cannot be had or are refused, the form is stored without them after
    // the warning.
    WORD status = DbOp1139(GetSessionNumber(), &list, &flag, &value);
    ThrowIfFailed();
    if (status == 0 && flag != 0) {
        auto programs = std::make_unique<cDbHandle>(list, this);
        status = DBERR_BADARGUMENT;
        try {
            if (cFormLayoutServices* layouts = FormLayoutServices())
                status = layouts->StoreFieldPrograms(*form->GetLayout(), *this, *programs, value);
        } catch (const cEngineError& e) {
            if (e.GetStatus() != DBERR_RIGHTWARNING)
                throw;
        }
    }
    if (status != 0) {
        const cResourceModule& resources = AppResourceModule();
        cWarningMessage box(mApplication,
                            resources.LoadGroupString(kGroupSessionQuestions, kTextNoFieldPrograms),
                            resources.LoadString(kStrProgramCaption), MB_OK);
        box.Execute();
    }
    const cString name = DefaultFormName();
    try {
        CheckEngineStatus(GetSessionNumber(), form->StoreEntry(name.Str().c_str(), 1, 0), __LINE__,
                          0);
    } catch (const cEngineError& e) {
        // A database that may not be written (opened read-only) still opens
        // on the form its screens make: the document takes it, unstored,
        // and tells why.
        mUnstoredInputForm = std::move(form);
        mUnstoredWhy = EngineFailureDetail(e);
    }
    return 0;
}

std::unique_ptr<cDbFormTask> cDbAppSession::TakeUnstoredInputForm(cString& why) {
    why = mUnstoredWhy;
    mUnstoredWhy = cString();
    return std::move(mUnstoredInputForm);
}

WORD cDbAppSession::UpdateToLatest(WORD flags) {
    try {
        const std::unique_ptr<cFont> font = MakeFormFont();
        cDbFormTask form(this);
        cDbLayoutBuilder builder(this);
        StatusLineText shown("Updating to latest changes...");
        // Without a default form to load there is nothing to bring up to
        // date; the document makes one with every field.
        if (form.FindByKey(kDefaultFormKey) != 0 || !form.GetLayout())
            return 0;
        builder.Measure(*font);
        builder.AddMissingFields(flags, *form.GetLayout());
        const cString name = DefaultFormName();
        CheckEngineStatus(GetSessionNumber(), form.StoreEntry(name.Str().c_str(), 1, 0), __LINE__,
                          0);
        return 0;
    } catch (const cException& e) {
        ReportException(e);
        return kStatusUpdateFailed;
    }
}
