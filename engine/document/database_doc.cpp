/*
 * Carries one database from opening or creation, through its modes, to closing. The session comes
 * first, then the shared search and sort objects, the form, the window and at last a mode document
 * whose view is made active; teardown removes what uses the session before the session ends. A
 * mode change prepares the new mode document fully before swapping it with the current one, so a
 * failed change keeps the old. mCurrentMode, mModeDocument and mActiveView have to agree, since
 * commands, menus and the session's questions about adding and updating rely on them.
 */
#include "engine/document/database_doc.h"

#include "engine/document/copy_database_service.h"
#include "engine/document/export_service.h"
#include "engine/document/import_service.h"

#include "engine/document/record_set_text.h"
#include "engine/session/db_record_set.h"

#include "engine/document/layout_list.h"

#include "engine/document/add_edit_mode.h"
#include "engine/document/assistant_service.h"
#include "engine/document/assistant_answer.h"
#include "engine/document/database_window.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/document/doc_sort_spec.h"
#include "engine/document/mode_document.h"
#include "engine/document/mode_switch_command.h"
#include "engine/document/status_message.h"
#include "engine/document/task_manager.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_item_array.h"
#include "engine/session/db_item_data.h"
#include "engine/session/engine_error.h"

#include "platform/ostrel/ordered_collection.h"

#include "controls/controls_ids.h"
#include "controls/tools/layout_list_pane.h"
#include "controls/tools/tool_director.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/preferences.h"
#include "foundation/core/wait_cursor.h"
#include "shell/app/main_frame.h"
#include "shell/app/vantor_app.h"
#include "shell/menus/menu_table.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/ostrel/visual/window.h"
#include "platform/win/file_names.h"
#include "platform/win/user.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// The program's preferences, or null before there are any.
const cPreferences* Preferences() {
    const cVantorApp* app = cVantorApp::Current();
    return app ? app->GetPreferences() : nullptr;
}

cString NetworkIdPreference() {
    cString id;
    if (const cPreferences* preferences = Preferences())
        preferences->GetNetworkID(id);
    return id;
}

// The program's registry, or null without an application.
const cFrontEndRegistry* Registry() {
    const cVantorApp* app = cVantorApp::Current();
    return app ? &app->GetRegistry() : nullptr;
}

// The query assistant the program registered, or null.
cAssistantService* Assistant() {
    const cFrontEndRegistry* registry = Registry();
    return registry ? registry->GetService<cAssistantService>() : nullptr;
}

// Runs `make` until it succeeds, reporting each failure, at most `attempts`
// times. An engine refusal is not tried again: the engine would only give
// the same answer, and the user would see the same box once more.
template <class Make> bool MakeWithRetries(int attempts, Make&& make) {
    // The callables here assign their result as the last step, so an attempt that throws leaves
    // the target as it was and the next one starts afresh. With 3 attempts, a failure that is not
    // the engine's can show three boxes, an engine refusal one.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        try {
            make();
            return true;
        } catch (const cException& e) {
            ReportException(e);
            if (ExcIsKindOf(cEngineError::Type(), e))
                return false;
        }
    }
    return false;
}

} // namespace

cDatabaseDoc::cDatabaseDoc(cEventHandler* application)
    : cDatabaseDocBase(application), mApplication(application) {}

cDatabaseDoc::~cDatabaseDoc() {
    // Closing the database below may run the loop (a box, the engine's
    // progress): a posted switch or close must not find the document now.
    Retire();
    // The mode document goes first, while the window and the session its views may use still
    // exist.
    Discard(mModeDocument);
    // The pointer is borrowed and may lead into the mode document just deleted.
    mActiveView = nullptr;
    DestroyWindow();
    DeleteOwnedObjects();
    // The database object goes before the engine session ends, so nothing
    // it holds outlives the session's handles.
    if (mSession && mSession->IsOpen()) {
        // An exception leaving a destructor would end the program, so whatever the close throws
        // stops here.
        try {
            mSession->CloseDatabase();
        } catch (...) {
            // Ending the session below closes the engine's database anyway.
        }
    }
    mSession.reset();
}

cString cDatabaseDoc::GetFieldLabel(WORD fieldId) {
    if (!mSession || !mSession->GetDatabase())
        return cString();
    return mSession->GetDatabase()->GetFieldLabelString(fieldId);
}

// The source handed out before is deleted first, even when the answer is null, so a caller must
// not keep the pointer past the next call or past DeleteOwnedObjects.
cRecordTextSource* cDatabaseDoc::GetCurrentRecordSource() {
    mRecordText.reset();
    cDbRecordSet* records = cDbRecordSet::GetCurrent();
    // Another database's set is not this one's to hand out.
    if (!mSession || !mSession->IsOpen() || !records || records->GetSession() != mSession.get())
        return nullptr;
    mRecordText = std::make_unique<cRecordSetText>(*mSession, *records);
    return mRecordText.get();
}

WORD cDatabaseDoc::GetFieldInfo(WORD fieldId) {
    if (!mSession || !mSession->GetDatabase())
        return 0;
    return mSession->GetDatabase()->GetFieldInfo(fieldId);
}

cString cDatabaseDoc::MakeFullPath(const cString& fileName) {
    if (!fileName.IsEmpty() && fileName[0] == '/')
        return fileName;
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    if (error)
        return fileName;
    std::string full = win::SystemFileName(cwd.string());
    // The root directory already ends in a slash, and x.db there must become /x.db without a
    // second one.
    if (full.empty() || full.back() != '/')
        full += '/';
    full += fileName.Str();
    return cString(full);
}

// ---- opening -------------------------------------------------------------------

WORD cDatabaseDoc::Open(const cString* fileName) {
    cWaitCursor wait;
    if (!fileName)
        return 0;
    const cString fullPath = MakeFullPath(*fileName);
    // A null session means the failure was reported or the user cancelled, so nothing more is said
    // here.
    mSession = OpenSession(fullPath);
    if (!mSession)
        return 0;
    if (!CreateDocumentObjects()) {
        DropSession();
        return 0;
    }
    // The settings must be read before LoadStartForm, which takes the number of the user's start
    // form from them.
    LoadUserSettings();
    mScriptsAvailable = CountStoredScripts();
    // The answer is not tested: the window and the mode are tried even when no form could be had.
    LoadStartForm();
    CreateWindow(fullPath);
    return EnterMode(kModeAddEdit, 1) ? 1 : 0;
}

// Answers null once the attempts have failed, their failures having been reported. The flag asks
// for the preferences' network id, which an opening sends and a creation does not.
std::unique_ptr<cDbAppSession> cDatabaseDoc::BuildSession(const cString& fullPath, bool networkId) {
    std::unique_ptr<cDbAppSession> session;
    MakeWithRetries(kConstructionAttempts, [&] {
        auto made = std::make_unique<cDbAppSession>(fullPath.Buffer(), mApplication, this);
        if (networkId) {
            const cString id = NetworkIdPreference();
            // The id goes to the engine before the caller opens the database on this session.
            made->Check(DbSetNetworkId(made->GetSessionNumber(), id.Buffer()), __LINE__);
        }
        // Handing the session out last means that a failure while setting the id leaves the result
        // null and discards the half-prepared session.
        session = std::move(made);
    });
    return session;
}

// Null comes back for a refusal, a cancel and an exception alike. On a refusal the session lives
// until the function returns, because the holder's name and the status text are still read from
// it.
std::unique_ptr<cDbAppSession> cDatabaseDoc::OpenSession(const cString& fullPath) {
    std::unique_ptr<cDbAppSession> session = BuildSession(fullPath, true);
    if (!session)
        return nullptr;
    try {
        const WORD status = session->OpenDatabase();
        // Taking the alert clears it, so it is kept in a local for the tests below.
        const WORD alert = session->TakeLastAlert();
        if (status == 0)
            return session;
        DBSTATUSRECORD record{};
        DbGetSessionStatus(session->GetSessionNumber(), &record);
        // The text is closed at its last byte, so making a string of it cannot run past the array.
        record.text[sizeof record.text - 1] = '\0';
        // Every failure is told, with the open's own message where it has
        // one; only the user's own cancel, and the cases below in which the
        // user has been told already, show nothing.
        bool show = status != DBERR_USERABORT;
        // After a refused login, a declined prompt or an earlier alert keeps the box away; with
        // the flag 0 and no alert it is shown. TakePromptFlag also clears the flag, so it can be
        // asked once for a failure.
        if (status == DBERR_DAMAGED)
            show = alert != 3; // the alert said so already
        else if (status == DBERR_LOGIN)
            show = session->TakePromptFlag() == 0 && alert == 0;
        else if (status == kStatusNoAccess)
            show = session->TakePromptFlag() == 0 && alert != 9;
        if (show) {
            // The holder is asked for only when the database is locked; other failures pass an
            // empty name to the message.
            const cString holder = status == DBERR_LOCKED ? session->Op1122() : cString();
            const cEngineMessage message = EngineStatusMessage(
                AppResourceModule(), status, fullPath, holder, cString(record.text));
            cStopMessage box(this, message.text, message.caption, MB_OK);
            box.Execute();
        }
    } catch (const cException& e) {
        // The session ends before the box opens, so the database is not held while the user reads
        // the message.
        session.reset();
        ReportException(e);
        return nullptr;
    }
    return nullptr;
}

// ---- creating ------------------------------------------------------------------

std::unique_ptr<cDbAppSession> cDatabaseDoc::CreateSessionAndDatabase(const cString& fullPath) {
    // No network id is set on the session of a new database.
    std::unique_ptr<cDbAppSession> session = BuildSession(fullPath, false);
    if (!session)
        return nullptr;
    try {
        session->CreateDatabase();
    } catch (const cException& e) {
        session.reset();
        ReportException(e);
        return nullptr;
    }
    return session;
}

// The structure editor runs on the fresh database before the shared objects, form and window are
// made. If it answers 0, or a later step fails, the new database is given up and the answer is 0.
WORD cDatabaseDoc::CreateNew(const cString* fileName) {
    cWaitCursor wait;
    if (!fileName)
        return 0;
    const cString fullPath = MakeFullPath(*fileName);
    mSession = CreateSessionAndDatabase(fullPath);
    if (!mSession)
        return 0;
    WORD result = 0;
    try {
        const cFrontEndRegistry* registry = Registry();
        // Without a registered structure editor the step counts as done, and the database goes on
        // as it was created.
        const WORD started = registry && registry->GetStructureEditorStart()
                                 ? registry->GetStructureEditorStart()(*this, *mSession)
                                 : 1;
        if (started && CreateDocumentObjects()) {
            LoadStartForm();
            mScriptsAvailable = CountStoredScripts();
            CreateWindow(fullPath);
            result = EnterMode(kModeAddEdit, 1);
        }
    } catch (const cException& e) {
        // The result is still 0 after an exception, so DropSession runs again below; by then there
        // is no session and the second call returns early.
        DropSession(Dropped::GivenUp);
        ReportException(e);
    }
    if (!result)
        DropSession(Dropped::GivenUp);
    return result;
}

// Stops after the shared objects: no structure editor runs, and no form, window or mode is made.
// On success the session stays open in the document for the caller to go on with.
WORD cDatabaseDoc::CreateEmpty(const cString* fileName) {
    if (!fileName)
        return 0;
    const cString fullPath = MakeFullPath(*fileName);
    mSession = CreateSessionAndDatabase(fullPath);
    if (!mSession)
        return 0;
    if (CreateDocumentObjects())
        return 1;
    DropSession(Dropped::GivenUp);
    return 0;
}

// Takes down what uses the session, then the session itself. The first steps run without a session
// too, which makes a repeated call harmless.
void cDatabaseDoc::DropSession(Dropped database) {
    Discard(mModeDocument);
    mActiveView = nullptr;
    DestroyWindow();
    DeleteOwnedObjects();
    mCurrentMode = kModeNone;
    if (!mSession)
        return;
    if (mSession->IsOpen()) {
        try {
            mSession->UnlockDatabase();
        } catch (const cException&) {
            // The database is closed next, which releases its locks anyway.
        }
        // A database given up during its creation is discarded; an existing one is closed and
        // kept.
        if (database == Dropped::GivenUp)
            mSession->DiscardNewDatabase();
        else
            mSession->CloseDatabase();
    }
    // Reached also when the session exists but its database was not open, and while the session
    // object is still there.
    DbReleaseResources(0, 0);
    mSession.reset();
}

// ---- the shared objects ----------------------------------------------------------

bool cDatabaseDoc::CreateDocumentObjects() {
    cDbSession* session = mSession.get();
    // An object that exists already is kept, so a second call makes only what is missing. Init
    // runs on the local object, and one whose Init throws never reaches the member. If the sort
    // object fails, the search object stays for DeleteOwnedObjects.
    if (!mRetrieveSpec && !MakeWithRetries(kConstructionAttempts, [&] {
            auto spec = std::make_unique<cDocRetrieveSpec>(session);
            spec->Init(session);
            mRetrieveSpec = std::move(spec);
        }))
        return false;
    if (!mSortSpec && !MakeWithRetries(kConstructionAttempts, [&] {
            auto spec = std::make_unique<cDocSortSpec>(session);
            spec->Init(session);
            mSortSpec = std::move(spec);
        }))
        return false;
    return true;
}

void cDatabaseDoc::LoadUserSettings() {
    // The record is kept under the default user's name; a name the store
    // cannot hold as a key finds no record, and the settings stay empty.
    cString user;
    if (const cPreferences* preferences = Preferences())
        preferences->GetDefaultUserID(user);
    cDbItemArray settings(mSession.get(), kBlockSettings);
    try {
        const std::vector<BYTE> record = settings.FetchRecord(user.Str().c_str(), 0);
        // The copy is bounded by the smaller of the two sizes, so a record longer than the
        // settings cannot write past them.
        std::copy_n(record.begin(), std::min(record.size(), mUserSettings.size()),
                    mUserSettings.begin());
    } catch (const cEngineError&) {
        // Zeroed settings also mean start form 0, which sends LoadStartForm straight to the
        // default form.
        mUserSettings.fill(0);
    }
}

// Tries the user's start form, then the stored default form, then the input form the open could
// not store, and last a newly made default form. A form held by someone else is read as stored,
// and an unreadable default gives way to an unstored one. Answers 1 when mFormTask holds a form to
// show.
WORD cDatabaseDoc::LoadStartForm() {
    if (!mSession)
        return 0;
    if (!mFormTask)
        mFormTask = std::make_unique<cDbFormTask>(mSession.get());
    // The number is stored low byte first: bytes 0x2C and 0x01 give 0x012C, form 300. Zero means
    // that no start form was chosen.
    const WORD startForm = static_cast<WORD>(mUserSettings[24] | (mUserSettings[25] << 8));
    WORD status = DBERR_NOFORM;
    try {
        // A start form that is gone or cannot be read gives way to the
        // default form, as a missing one does.
        if (startForm != 0) {
            try {
                status = mFormTask->FindByNumber(startForm);
            } catch (const cException&) {
                status = DBERR_DAMAGEDOBJECT;
            }
            if (status == 0)
                return 1;
            // A locked start form is not replaced by the default one, since it can still be shown
            // as it is stored.
            if (status == DBERR_LOCKED)
                return ReadHeldForm();
        }
        // The default form is the oldest stored form.
        status = mFormTask->FindByKey(kDefaultFormKey);
    } catch (const cException& e) {
        // Running out of memory is reported as itself and not as a damaged form. The warning that
        // follows then carries no reason of its own, hence the empty text.
        if (const auto* coded = dynamic_cast<const cCodedException*>(&e);
            coded && coded->GetKind() == kCodedKindNoMemory) {
            ReportException(e);
            return ShowDefaultFormInstead(cString());
        }
        status = DBERR_DAMAGEDOBJECT;
    }
    if (status == 0)
        return 1;
    // The default form gets the same treatment as a locked start form.
    if (status == DBERR_LOCKED)
        return ReadHeldForm();
    if (status == DBERR_DAMAGEDOBJECT || status == DBERR_STORAGE || status == kStatusNoObject) {
        cString damaged = AppResourceModule().LoadGroupString(kGroupOpenMessages, kTextDamaged);
        damaged.Substitute(CurrentFormName(), 1);
        return ShowDefaultFormInstead(damaged);
    }
    // Only the status for no form at all goes on below. CreateDefaultForm replaces a stored item
    // of the default name, so a form that exists but could not be read must not get that far.
    if (status != DBERR_NOFORM)
        return ShowDefaultFormInstead(TaskStatusText(mSession.get(), status, CurrentFormName()));
    // The form this open built from the database's screens and could not
    // store is the one to show.
    cString why;
    // The session gives this form up with the call, so a later LoadStartForm would not find it
    // there again.
    if (std::unique_ptr<cDbFormTask> input = mSession->TakeUnstoredInputForm(why)) {
        NameAsDefaultForm(*input);
        SetCurrentForm(std::move(input));
        TellAboutForm(why, kTextScreenFormShown);
        return 1;
    }
    try {
        // Null means that no layout could be made; there is then nothing to show, and the answer
        // is 0.
        std::unique_ptr<cDbFormTask> made = mSession->CreateDefaultForm();
        if (!made)
            return 0;
        SetCurrentForm(std::move(made));
        return 1;
    } catch (const cException& e) {
        // The new form could not be stored (a read-only database): it is
        // shown all the same, after the engine's words for the refusal.
        const cString why = EngineFailureDetail(e);
        // When the refusal has words, the warning of ShowDefaultFormInstead carries them. Without
        // words the exception is reported here, or its cause would go untold.
        if (why.IsEmpty())
            ReportException(e);
        return ShowDefaultFormInstead(why);
    }
}

// The record's name is empty until a form has been found or named, so messages fall back on the
// default form's name.
cString cDatabaseDoc::CurrentFormName() const {
    if (mFormTask && mFormTask->GetRecord().name[0] != '\0')
        return cString(mFormTask->GetRecord().name);
    return AppResourceModule().LoadString(kStringDefaultForm);
}

WORD cDatabaseDoc::ReadHeldForm() {
    // Who holds it, while the engine still names the holder of the item
    // its lookup refused.
    cString held = AppResourceModule().LoadGroupString(kGroupOpenMessages, kTextTaskInUse);
    // The holder has to be asked for before ReadHeldEntry, whose own engine call could change the
    // answer.
    const cString holder = mSession->Op1122();
    held.Substitute(CurrentFormName(), 1);
    // A holder X fills the second place with a colon, two spaces and X; without a holder the place
    // is emptied, so no stray colon stays in the text.
    held.Substitute(holder.IsEmpty() ? cString() : cString(":  " + holder.Str()), 2);
    WORD status = 0;
    try {
        status = mFormTask->ReadHeldEntry();
    } catch (const cException&) {
        status = DBERR_DAMAGEDOBJECT;
    }
    // A held form that cannot be read either gives way to the default form, with the message about
    // its holder as the reason.
    if (status != 0)
        return ShowDefaultFormInstead(held);
    TellAboutForm(held, kTextFormShownAsStored);
    return 1;
}

// Builds the form in memory and makes it current without storing it. If none can be built, the
// answer is 0 and mFormTask stays as it was.
WORD cDatabaseDoc::ShowDefaultFormInstead(const cString& why) {
    std::unique_ptr<cDbFormTask> made;
    try {
        made = mSession->MakeDefaultForm();
    } catch (const cException& e) {
        ReportException(e);
    }
    if (!made)
        return 0;
    // Not stored, so the stored one is left as it is.
    NameAsDefaultForm(*made);
    SetCurrentForm(std::move(made));
    TellAboutForm(why, kTextDefaultFormShown);
    return 1;
}

void cDatabaseDoc::NameAsDefaultForm(cDbFormTask& form) {
    const cString name = AppResourceModule().LoadString(kStringDefaultForm);
    DBITEMRECORD& record = form.GetRecord();
    // Clearing the field first removes a longer earlier name and leaves zeros behind a shorter new
    // one; the copy below is limited to DB_MAXITEMNAME bytes. CurrentFormName reads this field for
    // later messages.
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, name.Buffer(), std::min<std::size_t>(name.Length(), DB_MAXITEMNAME));
}

// The reason comes first, then on a new line what is shown in its place; with an empty reason the
// box holds the second text alone.
void cDatabaseDoc::TellAboutForm(const cString& why, long shown) {
    const cResourceModule& resources = AppResourceModule();
    cString text = why;
    if (!text.IsEmpty())
        text.Append('\n');
    text.Append(resources.LoadGroupString(kGroupOpenMessages, shown).View());
    cWarningMessage box(this, text, resources.LoadString(kStrProgramCaption), MB_OK);
    box.Execute();
}

cObject* cDatabaseDoc::GetCurrentForm() const {
    return mFormTask.get();
}

// The document takes the form over and deletes the one it replaces, so a pointer got earlier from
// GetCurrentForm must not be used after this.
void cDatabaseDoc::SetCurrentForm(std::unique_ptr<cDbFormTask> form) {
    if (form.get() != mFormTask.get())
        mFormTask = std::move(form);
}

// The list is made on first use and kept until DeleteOwnedObjects. Without a session or the list
// service the answer is null, and the next call tries again.
cLayoutList* cDatabaseDoc::GetFormList() {
    if (!mFormList && mSession)
        if (cLayoutListServices* lists = LayoutListServices())
            mFormList = lists->MakeFormList(*mSession, nullptr);
    return mFormList.get();
}

void cDatabaseDoc::CreateWindow(const cString& title) {
    mWindowTitle = title;
    DestroyWindow();
    auto* application = dynamic_cast<cVantorApp*>(mApplication);
    cMainFrame* frame = application ? application->GetMainFrame() : nullptr;
    // Without a main frame the document goes on with no window, and the other methods test mWindow
    // before using it.
    if (!frame || !frame->GetHandle())
        return;
    // mWindow is assigned after the constructor has finished, so a failed attempt leaves it null,
    // as DestroyWindow set it.
    MakeWithRetries(kConstructionAttempts,
                    [&] { mWindow = new cDatabaseWindow(frame, this, title); });
    if (mWindow)
        frame->ShowDatabaseName(title);
}

void cDatabaseDoc::DestroyWindow() {
    cDatabaseWindow* window = mWindow;
    // The member is cleared before the delete, so a call coming back to ForgetWindow or
    // FitWindowToFrame while the window goes finds none.
    mWindow = nullptr;
    if (window) {
        window->ForgetDocument();
        delete window;
        auto* application = dynamic_cast<cVantorApp*>(mApplication);
        if (cMainFrame* frame = application ? application->GetMainFrame() : nullptr)
            frame->ShowDatabaseName(cString());
    }
}

// Clearing the pointer keeps DestroyWindow from deleting that window a second time. The comparison
// leaves a newer window alone when an older one reports.
void cDatabaseDoc::ForgetWindow(const cDatabaseWindow* window) {
    if (mWindow == window)
        mWindow = nullptr;
}

void cDatabaseDoc::DeleteOwnedObjects() {
    // The tool bar's form list shows the list's entries: it lets go of
    // them before they go.
    auto* app = dynamic_cast<cVantorApp*>(mApplication);
    if (cToolDirector* tools = app ? app->GetToolDirector() : nullptr)
        if (cLayoutListPane* pane = tools->GetToolPane(kFormListPane))
            pane->Clear();
    // These objects were made on the session, so they must go before it does. Resetting an empty
    // pointer does nothing, which lets the closing paths call this more than once.
    mFormList.reset();
    mFormTask.reset();
    mRetrieveSpec.reset();
    mSortSpec.reset();
    mRecordText.reset();
}

// Enters a mode without asking the current one to close, as opening and creating do when no mode
// is in force yet; ReplaceMode is the way that asks first.
WORD cDatabaseDoc::EnterMode(WORD mode, WORD activate) {
    if (!mSession || !mSession->IsOpen())
        return 0;
    std::unique_ptr<cModeDocument> made;
    try {
        made = MakeModeDocument(mode);
    } catch (const cException& e) {
        ReportException(e);
    }
    WORD result = 0;
    if (made && made->Setup())
        result = EnterMode(made, mode, activate);
    // On success `made` holds the mode document that was current before.
    Discard(made);
    return result;
}

// On success the caller's pointer comes back holding the previous mode document, and on failure it
// still holds the new one. The caller discards it in both cases.
WORD cDatabaseDoc::EnterMode(std::unique_ptr<cModeDocument>& document, WORD mode, WORD activate) {
    if (!document)
        return 0;
    // The view kind is noted before the swap, while mModeDocument is still the add/edit mode being
    // left.
    if (mCurrentMode == kModeAddEdit)
        if (auto* addEdit = dynamic_cast<cAddEditMode*>(mModeDocument.get()))
            SetAddEditViewKind(addEdit->GetPresentViewKind());
    auto* view = dynamic_cast<cVantorViewDoc*>(document->GetViewDocument());
    // The view is activated before anything is swapped, so a view that cannot be opened leaves the
    // mode and its document in force.
    if (!ActivateView(view, activate))
        return 0;
    std::swap(document, mModeDocument);
    mCurrentMode = mode;
    // The palette is set from mCurrentMode and so has to follow its change.
    ResetModePalette();
    return 1;
}

// ---- modes -----------------------------------------------------------------------

std::unique_ptr<cModeDocument> cDatabaseDoc::MakeModeDocument(WORD mode) {
    // Null covers a mode out of range, a mode without a manager, which is told in a box, and a
    // right the user lacks. Failures of the manager itself are thrown, and the callers here catch
    // them.
    if (mode < kModeAddEdit || mode > kModeMassDelete || !mSession)
        return nullptr;
    const cFrontEndRegistry* registry = Registry();
    const cModeManager* manager = registry ? registry->FindModeManager(mode) : nullptr;
    if (!manager) {
        cInfoMessage box(this, cString("This mode is not available in this version yet."),
                         cString(kProgramTitle), MB_OK);
        box.Execute();
        return nullptr;
    }
    // A manager that names right 0 asks for none, so no check is made.
    const WORD right = manager->GetRight(*mSession);
    if (right != 0 && !HasRight(right))
        return nullptr;
    return manager->MakeDocument(*this, *mSession);
}

void cDatabaseDoc::Discard(std::unique_ptr<cModeDocument>& document) {
    if (!document)
        return;
    // The views are destroyed while the document they belong to still exists. The caller's pointer
    // is null afterwards, which makes a second call do nothing.
    document->DestroyViews();
    document.reset();
}

// CheckRight answers 0 when the right is held, so the sense is turned round here. A check that
// throws is reported and counts as a missing right.
WORD cDatabaseDoc::HasRight(WORD right) {
    if (!mSession)
        return 0;
    try {
        return mSession->CheckRight(right) == 0 ? 1 : 0;
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
}

WORD cDatabaseDoc::SwitchMode(WORD mode) {
    cWaitCursor wait;
    // Asking for the mode in force succeeds without closing or rebuilding it.
    if (mode == mCurrentMode)
        return 1;
    if (mode < kModeAddEdit || mode > kModeMassDelete || !mSession || !mSession->IsOpen()) {
        // The button pressed may already look chosen, so a refused switch sets the palette back to
        // the mode in force.
        ResetModePalette();
        return 0;
    }
    return ReplaceMode(mode, nullptr);
}

// The order is fixed: the current mode agrees to close, the new one is made, set up and given the
// answer, and then the two are swapped. A failure before the swap leaves the old document in
// place.
WORD cDatabaseDoc::ReplaceMode(WORD mode, const cAssistantAnswer* answer) {
    if (mModeDocument && !mModeDocument->Close(0, 1)) {
        ResetModePalette();
        return 0;
    }
    std::unique_ptr<cModeDocument> made;
    WORD result = 0;
    try {
        made = MakeModeDocument(mode);
        // The two calls answer in opposite senses: Setup gives non-zero for success, TakeAnswer
        // gives 0.
        if (made && made->Setup() && (!answer || made->TakeAnswer(*answer) == 0)) {
            cVantorViewDoc* activeBefore = mActiveView;
            result = EnterMode(made, mode, 1);
            if (!result) {
                // The new view is about to be destroyed with its document, so the earlier view
                // becomes the active one again, and menus belonging to another view are disowned.
                mActiveView = activeBefore;
                ForgetMenusUnlessOf(activeBefore);
            }
        }
    } catch (const cException& e) {
        ReportException(e);
    }
    // The old mode document after a switch, the new one after a failure.
    Discard(made);
    if (!result)
        ResetModePalette();
    return result;
}

// ---- query-assistant answers -------------------------------------------------------

void cDatabaseDoc::ShowNotYet(const char* what) {
    if (cVantorApp* app = cVantorApp::Current())
        app->SayNotYet(cString(what));
}

// The low byte chooses the action, so 0x0107 is handled as 7. A code or task kind without a case
// of its own answers 0 and does nothing.
WORD cDatabaseDoc::CarryOutAnswer(const cAssistantAnswer& answer) {
    switch (answer.GetActionCode() & 0xFF) {
    case 1:
    case 2:
    case 11:
        return ReportForAnswer(answer);
    case 3:
    case 5:
    case 10:
        return ShowRecordsForAnswer(answer);
    case 6:
        return MassUpdateForAnswer(answer);
    case 7:
        // A marked delete answer only shows the records it names.
        return answer.HasMark() ? ShowRecordsForAnswer(answer) : MassDeleteForAnswer(answer);
    case 12:
        // The answer names a stored task to run.
        switch (answer.GetTaskKind()) {
        case 0x11:
            return ExportForAnswer(answer);
        case 0x08:
            return ShowRecordsForAnswer(answer);
        case 0x0B:
            return MassUpdateForAnswer(answer);
        case 0x03:
        case 0x15:
        case 0x16:
        case 0x17:
            return ReportForAnswer(answer);
        case kItemKindScript: {
            // A script run from a script's step.
            cAssistantService* assistant = Assistant();
            // The script is run by the assistant service, whose answer is passed on; without the
            // service the step answers 0.
            return assistant ? assistant->RunScript(*this, answer.GetTaskName()) : 0;
        }
        default:
            return 0;
        }
    default:
        return 0;
    }
}

WORD cDatabaseDoc::ShowRecordsForAnswer(const cAssistantAnswer& answer) {
    cWaitCursor wait;
    if (!mSession || !mSession->IsOpen())
        return 0;
    // From another mode the answer goes along to the new add/edit document, which takes it before
    // its view is shown. In add/edit mode the current document takes it and its view is activated
    // again.
    if (mCurrentMode != kModeAddEdit)
        return ReplaceMode(kModeAddEdit, &answer);
    if (!mModeDocument || mModeDocument->TakeAnswer(answer) != 0)
        return 0;
    return ActivateCurrentMode(mModeDocument.get());
}

WORD cDatabaseDoc::RunCopyDatabase() {
    const cFrontEndRegistry* registry = Registry();
    cCopyDatabaseService* service =
        registry ? registry->GetService<cCopyDatabaseService>() : nullptr;
    if (!mSession || !mSession->IsOpen() || !service)
        return 1;
    // The service tells the user what went wrong, so its status is not used and the command counts
    // as handled.
    service->RunCopyDatabase(*this, *mSession);
    return 1;
}

// Hands the mode's record set to the caller, which becomes its owner. Outside add/edit mode there
// is none to give, and the answer is null.
std::unique_ptr<cDbRecordSet> cDatabaseDoc::DetachRecords() {
    auto* addEdit =
        mCurrentMode == kModeAddEdit ? dynamic_cast<cAddEditMode*>(mModeDocument.get()) : nullptr;
    return addEdit ? addEdit->ReleaseRecords() : nullptr;
}

// Counterpart of DetachRecords. Outside add/edit mode the set is not taken by anyone and is
// deleted as the call ends.
void cDatabaseDoc::ReattachRecords(std::unique_ptr<cDbRecordSet> records) {
    if (auto* addEdit = mCurrentMode == kModeAddEdit
                            ? dynamic_cast<cAddEditMode*>(mModeDocument.get())
                            : nullptr)
        addEdit->ReloadRecordsFrom(std::move(records));
}

WORD cDatabaseDoc::RunImport(WORD created) {
    const cFrontEndRegistry* registry = Registry();
    cImportService* service = registry ? registry->GetService<cImportService>() : nullptr;
    if (!mSession || !mSession->IsOpen() || !service)
        return 0;
    // The add/edit mode gives up its record set for the length of the import and gets a set, or
    // null, back below even when the import throws.
    std::unique_ptr<cDbRecordSet> records = DetachRecords();
    WORD result = 0;
    try {
        result = service->RunImport(*this, *mSession, created);
    } catch (const cException& e) {
        ReportException(e);
    }
    // Records were added: add/edit mode reads its records anew.
    if (result != 0)
        records.reset();
    // After an import that added nothing the mode gets its own set back; otherwise it gets null.
    ReattachRecords(std::move(records));
    return result;
}

WORD cDatabaseDoc::MassDeleteForAnswer(const cAssistantAnswer& answer) {
    return MassOperationForAnswer(kModeMassDelete, kRightMassDelete, answer);
}

WORD cDatabaseDoc::MassUpdateForAnswer(const cAssistantAnswer& answer) {
    return MassOperationForAnswer(kModeMassUpdate, kRightMassUpdate, answer);
}

WORD cDatabaseDoc::MassOperationForAnswer(WORD mode, WORD right, const cAssistantAnswer& answer) {
    if (!mSession || !mSession->IsOpen())
        return 0;
    // In the right mode already, the document takes the answer and is shown again. Otherwise the
    // right is checked before ReplaceMode, so a user without it does not first have the current
    // mode closed.
    if (mCurrentMode == mode) {
        if (!mModeDocument || mModeDocument->TakeAnswer(answer) != 0 ||
            !ActivateCurrentMode(mModeDocument.get()))
            return 0;
    } else if (!HasRight(right) || !ReplaceMode(mode, &answer)) {
        return 0;
    }
    // The mode runs at once, its question first.
    if (mModeDocument)
        mModeDocument->StartOperation();
    // The answer says that the operation was begun, not how it ended.
    return 1;
}

WORD cDatabaseDoc::ReportForAnswer(const cAssistantAnswer&) {
    ShowNotYet("Reports are not available in this version yet.");
    return 0;
}

WORD cDatabaseDoc::ExportForAnswer(const cAssistantAnswer& answer) {
    const cString name = answer.GetTaskName();
    // An answer that names no stored export runs none.
    return name.IsEmpty() ? 0 : RunExport(name);
}

WORD cDatabaseDoc::RunExport(const cString& name) {
    const cFrontEndRegistry* registry = Registry();
    cExportService* service = registry ? registry->GetService<cExportService>() : nullptr;
    // A missing service or a closed database answers 0 without a message. The add/edit mode keeps
    // its records here, unlike during an import.
    if (!mSession || !mSession->IsOpen() || !service)
        return 0;
    try {
        return service->RunExport(*this, *mSession, name);
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
}

WORD cDatabaseDoc::CountStoredScripts() {
    if (!mSession || !mSession->IsOpen())
        return 0;
    try {
        const std::unique_ptr<cOrderedCollection> names =
            mSession->ListStoredItems(kItemKindScript, 0);
        // The count is capped before it is narrowed: 70000 names give 65535, where a plain cast
        // would give 4464, and 65536 would even turn into 0 and switch the script commands off.
        return names ? static_cast<WORD>(std::min<std::size_t>(names->Count(), 0xFFFF)) : WORD{0};
    } catch (const cException&) {
        // A database whose scripts cannot be listed offers none.
        return 0;
    }
}

namespace {

// The tool director forgets the view whose tools it shows: `view`, or
// whichever it is when `view` is null.
void ForgetToolsOf(cVantorViewDoc* view) {
    cVantorApp* app = cVantorApp::Current();
    cToolDirector* tools = app ? app->GetToolDirector() : nullptr;
    if (tools && (!view || tools->GetTarget() == view))
        tools->SetTarget(nullptr);
}

} // namespace

void cDatabaseDoc::ResetModePalette() {
    // The mode buttons show the mode in force: the one entered, and after a
    // refused or failed switch the one still in force, not the button the
    // user pressed.
    cVantorApp* app = cVantorApp::Current();
    cToolDirector* tools = app ? app->GetToolDirector() : nullptr;
    if (!tools)
        return;
    // The commands stand in the order of the modes: mode 3 gives kCmdFirstMode + 2. With no mode
    // in force the value is 0. DoCommand does the reverse sum.
    const WORD command = mCurrentMode >= kModeAddEdit && mCurrentMode <= kModeReportManager
                             ? static_cast<WORD>(kCmdFirstMode + mCurrentMode - 1)
                             : WORD{0};
    tools->SetControlValue(kModeButtonGroup, command);
}

// ---- views -----------------------------------------------------------------------

WORD cDatabaseDoc::ActivateView(cVantorViewDoc* view, WORD activate) {
    cWaitCursor wait;
    if (!view)
        return 0;
    // A view document that has been opened before keeps its visual; one without is opened now, its
    // second argument saying whether it is to stay in the background.
    cVisual* visual = view->GetView();
    if (!visual)
        visual = view->OpenView(0, activate ? 0 : 1, 0);
    if (!visual)
        return 0;
    // Set after the last failure exit and before OnViewActivated. With activate 0 the view becomes
    // the active one, but its menus, tools and pane wait for OnWindowActivated or a later
    // activation.
    mActiveView = view;
    if (activate) {
        // Menus and tools are put up before the visual is attached, shown and drawn.
        OnViewActivated(view);
        AttachPane(visual);
        visual->Show(1);
        view->Refresh();
    }
    return 1;
}

WORD cDatabaseDoc::ActivateCurrentMode(cVantorDoc* document) {
    if (!document)
        return 0;
    auto* view = dynamic_cast<cVantorViewDoc*>(document->GetViewDocument());
    // Deactivating first also clears the owner of the menus and the target of the tools, so they
    // are set up anew even when the same view comes back with changed contents.
    DeactivateActiveView();
    return ActivateView(view, 1) ? 1 : 0;
}

WORD cDatabaseDoc::DeactivateActiveView() {
    if (!mActiveView)
        return 1;
    // The visual is hidden and not destroyed, so ActivateView can show it again later.
    if (cVisual* visual = mActiveView->GetView())
        visual->Show(0);
    ForgetToolsOf(nullptr);
    mActiveView = nullptr;
    // The menus shown are no longer any view's: the next view puts its own.
    ForgetMenusUnlessOf(nullptr);
    return 1;
}

// Clears the menu owner unless it is the given view; with null it clears whichever owner there is.
// The next OnViewActivated then rebuilds the menus.
void cDatabaseDoc::ForgetMenusUnlessOf(const cVantorViewDoc* view) {
    cVantorApp* app = cVantorApp::Current();
    if (app && app->GetMenuOwner() != view)
        app->SetMenuOwner(nullptr);
}

// Removes a view that is going from the places that remember it. The pointer is compared here and
// not followed, so the order of the tests does not matter.
void cDatabaseDoc::ForgetActiveView(cVantorViewDoc* view) {
    if (!view)
        return;
    if (cVantorApp* app = cVantorApp::Current(); app && app->GetMenuOwner() == view)
        app->SetMenuOwner(nullptr);
    if (mTemporaryView == view)
        mTemporaryView = nullptr;
    if (mViewToRestore == view)
        mViewToRestore = nullptr;
    if (mActiveView == view) {
        mActiveView = nullptr;
        // The pane goes with the active view, or the window would keep a visual whose view is
        // gone.
        AttachPane(nullptr);
    }
    // A view that goes must not stay remembered as the one whose tools are
    // shown.
    ForgetToolsOf(view);
}

void cDatabaseDoc::OnViewActivated(cVantorViewDoc* view) {
    cVantorApp* app = cVantorApp::Current();
    if (!view || !app)
        return;
    cMenuTable* table = app->GetMenuTable();
    // The application keeps which view's menus it shows, whichever of its
    // databases that view belongs to.
    if (table && app->GetMenuOwner() != view) {
        // The states are written into the table before it is rebuilt, and the owner is recorded
        // last. An exception on the way leaves the old owner, so the next activation tries again.
        view->SetMenuStates(table);
        table->Rebuild();
        if (cWindow* main = app->GetMainWindow())
            main->SetMenuBar(table->GetHandle(), 2);
        app->SetMenuOwner(view);
    }
    cToolDirector* tools = app->GetToolDirector();
    if (tools && tools->GetTarget() != view) {
        // The layout the view asks for (none: the default one), loaded when
        // it is not the one shown; then the view gets the tool bar's
        // commands and is activated with the director.
        const WORD layout = view->GetToolPaneId();
        if (layout == 0)
            tools->BuildToolPalette(kDefaultToolBarLayout);
        else if (layout != tools->GetCurrentLayoutId())
            tools->BuildToolPalette(layout);
        // The view is made the director's target before it is activated with it, and the test
        // above skips both steps when it is the target already.
        tools->SetTarget(view);
        view->Activate(tools);
    }
    // Done on each activation, even when the menus and tools were already this view's.
    view->SetStatusBar(app->GetStatusBar());
}

void cDatabaseDoc::FitWindowToFrame() {
    if (mWindow)
        mWindow->FitToFrame();
}

// Another database's window may have put up its menus and tools in the meantime; activating the
// view again brings this document's back.
void cDatabaseDoc::OnWindowActivated() {
    FitWindowToFrame();
    if (mActiveView)
        OnViewActivated(mActiveView);
    if (cVantorApp* app = cVantorApp::Current())
        app->SetActiveDocument(this);
}

// While mTemporaryView is set, Close is put off. It is set before the activation, so a close asked
// for while the view opens is held back too; a failed activation clears both pointers.
WORD cDatabaseDoc::BeginTemporaryView(cVantorViewDoc* view) {
    mTemporaryView = view;
    mViewToRestore = mActiveView;
    if (ActivateView(view, 1))
        return 1;
    mTemporaryView = nullptr;
    mViewToRestore = nullptr;
    return 0;
}

void cDatabaseDoc::EndTemporaryView() {
    // The pointer is null when that view was forgotten in the meantime, and then nothing is put
    // back. Close stays put off until the earlier view is active again.
    if (mViewToRestore)
        ActivateView(mViewToRestore, 1);
    mTemporaryView = nullptr;
    mViewToRestore = nullptr;
}

// ---- commands ----------------------------------------------------------------------

WORD cDatabaseDoc::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    // The upper bound is exclusive, so the last command accepted is that of kModeMassDelete.
    if (command >= kCmdFirstMode && command < kCmdFirstMode + kModeMassDelete) {
        const WORD mode = static_cast<WORD>(command - kCmdFirstMode + 1);
        // The switch is posted and not run here, because it destroys the current mode's views and
        // one of them may be what sent this command.
        cEventHandler::PostCommand(std::make_unique<cModeSwitchCommand>(this, mode),
                                   dynamic_cast<cEventHandler*>(mApplication));
        return 1;
    }
    const char* notYet = nullptr;
    if (command >= kCmdFirstScript && command <= kCmdLastScript) {
        cAssistantService* assistant = Assistant();
        if (!assistant) {
            ShowNotYet("Running scripts is not available in this version yet.");
            return 1;
        }
        // The index counts from 0: the third script command asks for script 2.
        assistant->RunMenuScript(*this, static_cast<WORD>(command - kCmdFirstScript));
        return 1;
    }
    // A case that finds its service runs it and returns. One without it leaves a text in notYet,
    // shown at the end, and a command with no case here falls through to the base class.
    switch (command) {
    case kCmdPrintReport:
        notYet = "Printing a stored report is not available in this version yet.";
        break;
    case kCmdAssistant: {
        cAssistantService* assistant = Assistant();
        if (!assistant) {
            notYet = "The query assistant is not available in this version yet.";
            break;
        }
        // The command counts as handled even when no database is open or the right is missing.
        if (mSession && mSession->IsOpen() && HasRight(kRightAssistant))
            assistant->RunAssistant(*this);
        return 1;
    }
    case kCmdScriptPreferences:
        // Greyed while there are no scripts to put in the menu.
        if (!mScriptsAvailable)
            return 1;
        if (cAssistantService* assistant = Assistant()) {
            assistant->EditScriptPreferences(*this);
            return 1;
        }
        notYet = "The script menu is not available in this version yet.";
        break;
    case kCmdChooseScript:
        // Greyed while there are no stored scripts to choose from.
        if (!mScriptsAvailable)
            return 1;
        if (cAssistantService* assistant = Assistant()) {
            assistant->RunChosenScript(*this);
            return 1;
        }
        notYet = "Running scripts is not available in this version yet.";
        break;
    default:
        break;
    }
    // No text means that the command is not one of those above.
    if (!notYet)
        return cDatabaseDocBase::DoCommand(command, a, b, c);
    ShowNotYet(notYet);
    return 1;
}

void cDatabaseDoc::UpdateMenus(cMenu* menu, WORD word) {
    cDatabaseDocBase::UpdateMenus(menu, word);
    if (!menu)
        return;
    // The loop enables whatever lies between the two ids, so a command given a number in that
    // range is enabled as well.
    for (WORD command = kCmdFirstMode; command <= kCmdPrintReport; ++command)
        menu->SetEnabled(command, 1);
    if (auto* table = dynamic_cast<cMenuTable*>(menu)) {
        const cPreferences* preferences = Preferences();
        table->SetItemText(kCmdAssistant, preferences && preferences->mAssistant != 0 ? 1 : 0);
    }
    menu->SetEnabled(kCmdAssistant, 1);
    // The same count that DoCommand tests, so the entry and the command agree on whether there are
    // scripts.
    menu->SetEnabled(kCmdScriptPreferences, mScriptsAvailable ? 1 : 0);
    menu->SetEnabled(kCmdChooseScript, mScriptsAvailable ? 1 : 0);
    for (WORD command = kCmdFirstScript; command <= kCmdLastScript; ++command)
        menu->SetEnabled(command, 1);
    for (WORD command : {kCmdCopyDatabase, kCmdImport, kCmdExport})
        menu->SetEnabled(command, 1);
    // At most one entry is checked, the mode in force; without a mode none is.
    for (WORD mode = kModeAddEdit; mode <= kModeMassDelete; ++mode)
        menu->SetChecked(static_cast<WORD>(kCmdFirstMode + mode - 1), mode == mCurrentMode ? 1 : 0);
}

// ---- what the session asks -----------------------------------------------------------

WORD cDatabaseDoc::IsAdding() const {
    if (mCurrentMode != kModeAddEdit)
        return 0;
    auto* addEdit = dynamic_cast<cAddEditMode*>(mModeDocument.get());
    return addEdit && addEdit->GetAddingRecord() != 0 ? 1 : 0;
}

// In add/edit mode this is the opposite of IsAdding, and mass update counts as updating
// throughout. In the other modes both answer 0.
WORD cDatabaseDoc::IsUpdating() const {
    if (mCurrentMode == kModeMassUpdate)
        return 1;
    if (mCurrentMode != kModeAddEdit)
        return 0;
    auto* addEdit = dynamic_cast<cAddEditMode*>(mModeDocument.get());
    return addEdit && addEdit->GetAddingRecord() == 0 ? 1 : 0;
}

void cDatabaseDoc::OnRightsChanged() {
    // A search or sort on a field the user may no longer use would fail at
    // its next run: it is dropped now.
    const bool search = mRetrieveSpec && mRetrieveSpec->CheckValidity() != 0;
    // A non-zero CheckValidity marks a search that can no longer be run. The object is emptied and
    // not deleted, so it can go on being used.
    if (search)
        mRetrieveSpec->Clear();
    const bool sort = mSortSpec && mSortSpec->CheckValidity() != 0;
    if (sort)
        mSortSpec->ClearFields();
    // The mode is told which of the two was dropped before it is asked to refresh its contents
    // below.
    if (mModeDocument && (search || sort))
        mModeDocument->OnSpecsDropped(search, sort);
    // The form shows only the fields the user may see.
    if (mFormTask)
        mFormTask->OnSaved();
    // The refresh comes last, so that it follows the changes to the search, the sort order and the
    // form.
    if (mModeDocument)
        mModeDocument->RefreshContents();
}

// ---- closing -------------------------------------------------------------------

WORD cDatabaseDoc::Close(WORD closeKind, WORD query) {
    // While a view is shown for a while (the print preview), nothing closes:
    // the view is told what was asked and carries it out as it ends.
    if (mTemporaryView) {
        // A non-zero closeKind means that the whole program is closing, and the view passes on
        // that wish rather than just the closing of the database.
        mTemporaryView->SetPendingClose(closeKind ? kPendingCloseProgram : kPendingCloseDatabase);
        return 0;
    }
    // The document keeps nothing of its own to save: its close query, asked
    // when `query` is set, agrees; the current mode is asked below.
    static_cast<void>(query);
    cWaitCursor wait;
    // The mode may refuse, and then nothing has been taken down and the document goes on as
    // before.
    if (!CloseCurrentMode())
        return 0;
    DeleteOwnedObjects();
    DestroyWindow();
    // The session object stays with its database closed, which is why other methods test IsOpen as
    // well as the pointer; the destructor ends it.
    if (mSession)
        mSession->CloseDatabase();
    return 1;
}

WORD cDatabaseDoc::CloseCurrentMode() {
    if (mModeDocument && !mModeDocument->Close(0, 1))
        return 0;
    // The active view is hidden and forgotten while its mode document still exists, since the next
    // line deletes the document.
    DeactivateActiveView();
    Discard(mModeDocument);
    mCurrentMode = kModeNone;
    return 1;
}

void cDatabaseDoc::ApplyNetworkID() {
    // The settings record is found under the default user's name, which comes from the same
    // preferences, so a change there can mean another record.
    LoadUserSettings();
    if (mSession) {
        // The open session gets the id at once; a session opened later picks it up in
        // BuildSession.
        const cString id = NetworkIdPreference();
        mSession->Check(DbSetNetworkId(mSession->GetSessionNumber(), id.Buffer()), __LINE__);
    }
    // The default font may have changed with the preferences.
    if (mModeDocument)
        mModeDocument->RefreshFonts();
}
