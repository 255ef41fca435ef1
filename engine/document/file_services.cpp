/*
 * Carries out the application's file commands by passing them to the database document, the file
 * dialogs and the engine. The document commands take a general document reference, cast it to the
 * database document and forward the call, so nothing is kept here between calls. The file utility
 * does more: it opens a separate engine session on the file, collects the status and its texts,
 * and shows one message once that session has ended.
 */
#include "engine/document/file_services.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/document/doc_form_settings.h"
#include "engine/document/new_database_dialog.h"
#include "engine/document/open_database_dialog.h"

#include "engine/engine_ids.h"

#include "foundation/core/message_dialog.h"
#include "foundation/core/wait_cursor.h"
#include "shell/app/vantor_app.h"
#include "shell/menus/command_line.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/resource_module.h"

#include <iterator>

namespace {

// The cast is to a reference, so a document of another type throws std::bad_cast; the callers
// therefore have no null to test.
cDatabaseDoc& AsDatabaseDoc(cDocument& document) {
    return dynamic_cast<cDatabaseDoc&>(document);
}

// The file utility's message for each status it may answer: the box, the
// text of message group 6500 (or 6510 for success) and whether the file's
// path stands for %%1. A status the table does not name gets its last row.
struct FileUtilityMessage {
    WORD status;
    bool stop;
    long group;
    long index;
    bool path;
};
// The row with 0xFFFF must stay last: the search in ShowFileUtilityOutcome has no other end and
// would run past the table without it.
constexpr FileUtilityMessage kFileUtilityMessages[] = {
    {DB_OK, false, kGroupStatusLine, kTextFileChecked, true},
    {kStatusNotADatabase, true, kGroupOpenMessages, kTextNotADatabase, true},
    {DBERR_DAMAGED, true, kGroupOpenMessages, kTextDamaged, true},
    {kStatusNotClosedProperly, true, kGroupOpenMessages, kTextNotClosedProperly, true},
    {DBERR_LOCKED, true, kGroupOpenMessages, kTextInUseBy, true},
    {kStatusNoAccess, true, kGroupOpenMessages, kTextNoAccess, false},
    {0xFFFF, true, kGroupOpenMessages, kTextCannotBeChecked, true},
};

// `detail` is the engine's own text of what went wrong, %%2 of the message
// for a status the table does not name; `holder` (%%2 for DBERR_LOCKED)
// names who holds the database.
void ShowFileUtilityOutcome(cVantorApp& application, WORD status, const cString& file,
                            const cString& holder, const cString& detail) {
    // A run the user broke off gets no message at all.
    if (status == DBERR_USERABORT)
        return;
    // Walks to the row of the status or to the last one. DBERR_LOCKED, for example, stops at the
    // fifth row, while a status without a row stops at 0xFFFF.
    const FileUtilityMessage* row = std::begin(kFileUtilityMessages);
    while (row->status != 0xFFFF && row->status != status)
        ++row;
    cString text = application.GetResourceModule()->LoadGroupString(row->group, row->index);
    if (row->path)
        text.Substitute(file, 1);
    // The lock is recognised by the status itself, but the fallback by its row, since a status
    // that ends there can have any value the table lacks.
    if (status == DBERR_LOCKED)
        text.Substitute(holder, 2);
    else if (row->status == 0xFFFF)
        text.Substitute(detail, 2);
    const cString caption = application.GetResourceModule()->LoadString(kStrProgramCaption);
    if (row->stop) {
        cStopMessage box(&application, text, caption, MB_OK);
        box.Execute();
    } else {
        cInfoMessage box(&application, text, caption, MB_OK);
        box.Execute();
    }
}

} // namespace

cDocument* cFileServices::MakeDocument(cVantorApp& application) {
    return new cDatabaseDoc(&application);
}

WORD cFileServices::OpenDocument(cDocument& document, const cFilePath& path) {
    const cString name = path.GetFullPath();
    return AsDatabaseDoc(document).Open(&name);
}

// Mode 1 makes the database through CreateEmpty; every other value goes through CreateNew.
WORD cFileServices::CreateDocument(cDocument& document, const cFilePath& path, WORD mode) {
    const cString name = path.GetFullPath();
    cDatabaseDoc& database = AsDatabaseDoc(document);
    return mode == 1 ? database.CreateEmpty(&name) : database.CreateNew(&name);
}

WORD cFileServices::CloseDocument(cDocument& document, WORD closeKind, WORD query) {
    return AsDatabaseDoc(document).Close(closeKind, query);
}

// Casts to a pointer, unlike the commands above, so a document of another type or one without a
// session gives an empty name instead of an exception.
cString cFileServices::GetDatabaseFileName(const cDocument& document) {
    const auto* database = dynamic_cast<const cDatabaseDoc*>(&document);
    if (!database || !database->GetSession())
        return cString();
    return database->GetSession()->GetDatabasePath();
}

WORD cFileServices::RunNewDialog(cVantorApp& application, cFilePath& path,
                                 const cFileFilter& filter, const cFilePath& directory) {
    cNewDatabaseDialog dialog(&application, path, filter, nullptr);
    // The starting directory has to be set before Open runs the dialog.
    dialog.SetDirectory(directory);
    return dialog.Open();
}

WORD cFileServices::RunOpenDialog(cVantorApp& application, cFilePath& path,
                                  const cFileFilter& filter, WORD mustExist, WORD checkIndex,
                                  const cString* text, const cFilePath& directory, WORD* found) {
    cOpenDatabaseDialog dialog(&application, path, filter, mustExist, checkIndex);
    // The default name is optional: with a null `text` the dialog keeps what it was constructed
    // with.
    if (text)
        dialog.SetDefaultName(*text);
    dialog.SetDirectory(directory);
    const WORD result = dialog.Open();
    // Read after Open and while the dialog still exists; a caller that does not need the value
    // passes null.
    if (found)
        *found = dialog.GetFound();
    return result;
}

void cFileServices::SetDiagnostics(const cDiagnosticsBlock& block) {
    DbSetDiagnostics(block.words);
}

void cFileServices::ApplyNetworkID(cDocument& document) {
    AsDatabaseDoc(document).ApplyNetworkID();
}

WORD cFileServices::RunFileUtility(cVantorApp& application, const cFilePath& path) {
    const cString file = path.GetFullPath();
    WORD status = 0;
    // Both texts are declared outside the block below because the message needs them after the
    // session has gone.
    cString holder;
    cString detail;
    {
        // The block ends the session and then the wait cursor before the message box opens, so
        // neither lasts while the box waits for the user.
        cWaitCursor wait;
        // A session of its own for the file, which it ends as it goes.
        cDbAppSession session(file.Buffer(), &application);
        status = DbOp1131(session.GetSessionNumber());
        // The holder's name is asked for only when the file is locked, and here because the
        // session must still exist to answer.
        if (status == DBERR_LOCKED)
            holder = session.Op1122();
        // As large as the text field of the engine's status record, and empty at first so that it
        // is a valid string whatever is written to it.
        char text[sizeof(DBSTATUSRECORD::text)] = "";
        session.GetStatusText(text, sizeof text);
        detail = cString(text);
    }
    ShowFileUtilityOutcome(application, status, file, holder, detail);
    return status;
}

WORD cFileServices::RunCopyDatabase(cDocument& document) {
    return AsDatabaseDoc(document).RunCopyDatabase();
}

WORD cFileServices::RunImport(cDocument& document, WORD created) {
    return AsDatabaseDoc(document).RunImport(created);
}

WORD cFileServices::RunExport(cDocument& document) {
    return AsDatabaseDoc(document).RunExport(cString());
}

// Each call makes a new object, owned by the caller, on the session the document has at that
// moment.
std::unique_ptr<cUserFormSettings> cFileServices::OpenUserFormSettings(cDocument& document) {
    cDbAppSession* session = AsDatabaseDoc(document).GetSession();
    if (!session)
        return nullptr;
    return std::make_unique<cDocFormSettings>(session);
}
