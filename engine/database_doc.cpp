/*
 * Opens, creates and closes a database document around one engine session. Open and CreateNew get
 * a session, build the retrieve and sort specs on it, record the window title and enter the
 * add/edit mode; CreateEmpty stops after the specs. The specs are built with the session's
 * pointer, so every teardown path releases them before it closes the database. A session that
 * can't be built or opened is reported to the user here and comes back as null, which the callers
 * turn into 0.
 */
#include "engine/database_doc.h"

#include "engine/db_database.h"
#include "engine/doc_retrieve_spec.h"
#include "engine/doc_sort_spec.h"
#include "engine/document_ids.h"
#include "engine/engine_error.h"
#include "engine/front_end_host.h"
#include "engine/status_message.h"

#include "shell/app_resources.h"
#include "shell/error_reporter.h"
#include "shell/message_dialog.h"
#include "shell/preferences.h"
#include "shell/wait_cursor.h"

#include "platform/ostrel/exception.h"
#include "platform/win/codepage.h"
#include "platform/win/user.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

StructureEditorStart& StructureEditor() {
    // Constructed on the first call, so it is ready however early SetStructureEditorStart runs.
    static StructureEditorStart start;
    return start;
}

// Gives an empty string when there is no host or no preferences; the callers pass that on to the
// engine like any other ID.
cString NetworkIdPreference() {
    cString id;
    if (cFrontEndHost* host = GetFrontEndHost())
        if (const cPreferences* preferences = host->GetPreferences())
            preferences->GetNetworkID(id);
    return id;
}

// Runs `make` until it succeeds, reporting each failure, at most `attempts`
// times. An engine refusal is not tried again: the engine would only give
// the same answer, and the user would see the same box once more.
template <class Make> bool MakeWithRetries(int attempts, Make&& make) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        try {
            make();
            return true;
        } catch (const cException& e) {
            // Reported before the kind is tested, so the refusal that ends the loop is shown too.
            // Anything that is not a cException passes straight through to the caller.
            ReportException(e);
            if (ExcIsKindOf(cEngineError::Type(), e))
                return false;
        }
    }
    return false;
}

} // namespace

void SetStructureEditorStart(StructureEditorStart start) {
    StructureEditor() = std::move(start);
}

cDatabaseDoc::cDatabaseDoc(cEventHandler* application)
    : cDatabaseDocBase(application), mApplication(application) {}

cDatabaseDoc::~cDatabaseDoc() {
    DeleteOwnedObjects();
    // The database object goes before the engine session ends, so nothing
    // it holds outlives the session's handles.
    if (mSession && mSession->IsOpen()) {
        // An exception that left a destructor would end the program, so everything is caught here,
        // not only cException.
        try {
            mSession->CloseDatabase();
        } catch (...) {
            // Ending the session below closes the engine's database anyway.
        }
    }
    mSession.reset();
}

// Without a session or its database the answer is an empty label, and GetFieldInfo likewise
// answers 0, so both can be called before a database is open.
cString cDatabaseDoc::GetFieldLabel(WORD fieldId) {
    if (!mSession || !mSession->GetDatabase())
        return cString();
    return mSession->GetDatabase()->GetFieldLabelString(fieldId);
}

WORD cDatabaseDoc::GetFieldInfo(WORD fieldId) {
    if (!mSession || !mSession->GetDatabase())
        return 0;
    return mSession->GetDatabase()->GetFieldInfo(fieldId);
}

// A name that starts with a slash comes back unchanged; another is appended to the working
// directory, so "a.db" in "/data" gives "/data/a.db". Parts such as ".." are not resolved, and if
// the working directory can't be read the name is returned as given.
cString cDatabaseDoc::MakeFullPath(const cString& fileName) {
    if (!fileName.IsEmpty() && fileName[0] == '/')
        return fileName;
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    if (error)
        return fileName;
    // The directory is converted to code page 1252 before the name's bytes are appended as they
    // are, so that the path doesn't mix two encodings.
    std::string full = win::Utf8ToCp1252(cwd.string());
    // The root directory already ends in a slash and must not get a second one.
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
    mSession = OpenSession(fullPath);
    if (!mSession)
        return 0;
    if (!CreateDocumentObjects()) {
        // Releases a spec that was already made and closes the database, so a failed opening
        // leaves no session behind.
        DropSession();
        return 0;
    }
    LoadUserSettings();
    // No stored-item search yet, so no query-assistant scripts are found.
    mScriptsAvailable = 0;
    LoadStartForm();
    CreateWindow(fullPath);
    return EnterMode(kModeAddEdit, 1) ? 1 : 0;
}

std::unique_ptr<cDbAppSession> cDatabaseDoc::BuildSession(const cString& fullPath, bool networkId) {
    std::unique_ptr<cDbAppSession> session;
    MakeWithRetries(kConstructionAttempts, [&] {
        // Held in a local until the network ID is accepted. If that step throws, this session is
        // destroyed with the attempt and the next one starts with a new session, so the caller
        // never receives one that is half set up.
        auto made = std::make_unique<cDbAppSession>(fullPath.Buffer(), mApplication, this);
        if (networkId) {
            const cString id = NetworkIdPreference();
            made->Check(DbSetNetworkId(made->GetSessionNumber(), id.Buffer()), __LINE__);
        }
        session = std::move(made);
    });
    return session;
}

std::unique_ptr<cDbAppSession> cDatabaseDoc::OpenSession(const cString& fullPath) {
    std::unique_ptr<cDbAppSession> session = BuildSession(fullPath, true);
    if (!session)
        return nullptr;
    try {
        const WORD status = session->OpenDatabase();
        // Taken right after the opening, because the choice below depends on which alert, if any,
        // came up during it.
        const WORD alert = session->TakeLastAlert();
        if (status == 0)
            return session;
        // The general rule for the status, which the three cases below replace. For example,
        // kStatusWrongVersion is shown only if the prompt flag and the alert are both 0; if either
        // is set, no second box appears.
        bool show = IsOpenStatusMessage(status);
        if (status == kStatusDamaged)
            show = alert != 3; // the alert said so already
        else if (status == kStatusWrongVersion)
            show = session->TakePromptFlag() == 0 && alert == 0;
        else if (status == kStatusNoAccess)
            show = session->TakePromptFlag() == 0 && alert != 9;
        if (show) {
            // Asked only for a locked database, and while the session still exists; other statuses
            // pass an empty holder.
            const cString holder = status == DBERR_LOCKED ? session->Op1122() : cString();
            const cEngineMessage message =
                EngineStatusMessage(AppResourceModule(), status, fullPath, holder);
            cStopMessage box(this, message.text, message.caption, MB_OK);
            box.Execute();
        }
    } catch (const cException& e) {
        // The failed session is ended before the error is reported, so it isn't kept while the
        // report is shown.
        session.reset();
        ReportException(e);
        return nullptr;
    }
    return nullptr;
}

// ---- creating ------------------------------------------------------------------

std::unique_ptr<cDbAppSession> cDatabaseDoc::CreateSessionAndDatabase(const cString& fullPath) {
    // No network ID is set on this path; ApplyNetworkID can set it on the session afterwards.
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
        const StructureEditorStart& start = StructureEditor();
        // With no start function set, this step counts as done. A function that answers 0 leaves
        // result at 0, and the new session is dropped below.
        const WORD started = start ? start(*this, *mSession) : 1;
        if (started && CreateDocumentObjects()) {
            LoadStartForm();
            mScriptsAvailable = 0;
            CreateWindow(fullPath);
            result = EnterMode(kModeAddEdit, 1);
        }
    } catch (const cException& e) {
        DropSession();
        ReportException(e);
    }
    // Also reached after the catch block, where DropSession has already run; the second call finds
    // no specs and no session and returns early.
    if (!result)
        DropSession();
    return result;
}

WORD cDatabaseDoc::CreateEmpty(const cString* fileName) {
    if (!fileName)
        return 0;
    const cString fullPath = MakeFullPath(*fileName);
    mSession = CreateSessionAndDatabase(fullPath);
    if (!mSession)
        return 0;
    // Neither a window title nor a mode is set here: on success the document has just an open
    // session and its two specs.
    if (CreateDocumentObjects())
        return 1;
    DropSession();
    return 0;
}

// The order matters: the specs go first because they were built on the session, the database is
// unlocked and closed next, and the session object goes last because the calls before it still
// need it. Without a session only the specs and the mode are reset.
void cDatabaseDoc::DropSession() {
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
        mSession->CloseDatabase();
    }
    DbReleaseResources(0, 0);
    mSession.reset();
}

// ---- the shared objects ----------------------------------------------------------

bool cDatabaseDoc::CreateDocumentObjects() {
    // A spec that already exists is kept, and a new one is stored only after its Init succeeded,
    // so neither member holds a half-made object. If the sort spec fails, the retrieve spec stays;
    // the callers then release it through DropSession.
    cDbSession* session = mSession.get();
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
    // The per-user settings come with the keyed record store; until then
    // the record stays as it is (no start form named).
}

WORD cDatabaseDoc::LoadStartForm() {
    // No form task exists yet to find or build the start form.
    return 0;
}

void cDatabaseDoc::CreateWindow(const cString& title) {
    mWindowTitle = title;
}

void cDatabaseDoc::DeleteOwnedObjects() {
    mRetrieveSpec.reset();
    mSortSpec.reset();
}

// Refused without an open database, and the current mode then stays as it was. The second argument
// has no effect.
WORD cDatabaseDoc::EnterMode(WORD mode, WORD) {
    if (!mSession || !mSession->IsOpen())
        return 0;
    mCurrentMode = mode;
    return 1;
}

// ---- closing -------------------------------------------------------------------

WORD cDatabaseDoc::Close(WORD, WORD) {
    cWaitCursor wait;
    // Asked before anything is released, so that a refusal would leave the document whole.
    if (!CloseCurrentMode())
        return 0;
    DeleteOwnedObjects();
    // Only the database is closed; the session object stays. DropSession and the destructor ask
    // IsOpen before they close it.
    if (mSession)
        mSession->CloseDatabase();
    return 1;
}

WORD cDatabaseDoc::CloseCurrentMode() {
    mCurrentMode = kModeNone;
    return 1;
}

void cDatabaseDoc::ApplyNetworkID() {
    LoadUserSettings();
    // Without a session there is nothing to update, since the next Open reads the preference
    // itself. What Check throws goes to the caller here, whereas BuildSession reports it.
    if (mSession) {
        const cString id = NetworkIdPreference();
        mSession->Check(DbSetNetworkId(mSession->GetSessionNumber(), id.Buffer()), __LINE__);
    }
}
