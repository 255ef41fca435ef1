#pragma once
// What the application's file commands need of the database document and of
// the database file dialogs, which live above the shell: the engine's part
// registers an implementation with the front end's registry at start-up.
// Without one the commands say that no database can be opened.
//
// Also here: the shortening of a path for the recent-file menu entries.

#include "platform/ostrel/file_path.h"
#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

#include <memory>

class cDocument;
class cUserFormSettings;
class cFileFilter;
class cVantorApp;
struct cDiagnosticsBlock;

class cDatabaseServices {
public:
    virtual ~cDatabaseServices();
    // A new database document owned by the caller (listed with the
    // application while it lives).
    virtual cDocument* MakeDocument(cVantorApp& application) = 0;
    // Opens the database at `path` in the document: 1 on success, 0 after the
    // document reported the failure.
    virtual WORD OpenDocument(cDocument& document, const cFilePath& path) = 0;
    // Creates the database at `path`; mode 1 an empty one (for an import),
    // any other mode with the structure editor. 1 on success.
    virtual WORD CreateDocument(cDocument& document, const cFilePath& path, WORD mode) = 0;
    // Asks the document to close: 1 closed, 0 refused.
    virtual WORD CloseDocument(cDocument& document, WORD closeKind, WORD query) = 0;
    // The full path of the database the document has open (empty if none).
    virtual cString GetDatabaseFileName(const cDocument& document) = 0;
    // Runs the new-database dialog: 2 when a name was confirmed (`path` then
    // holds it).
    virtual WORD RunNewDialog(cVantorApp& application, cFilePath& path, const cFileFilter& filter,
                              const cFilePath& directory) = 0;
    // Runs the open-database dialog: 2 when a name was confirmed; `found`
    // (may be null) receives whether the chosen database file exists.
    virtual WORD RunOpenDialog(cVantorApp& application, cFilePath& path, const cFileFilter& filter,
                               WORD mustExist, WORD checkIndex, const cString* text,
                               const cFilePath& directory, WORD* found) = 0;
    // Hands the diagnostic switches to the engine.
    virtual void SetDiagnostics(const cDiagnosticsBlock& block) = 0;
    // Hands the NetworkID preference to the document's engine session
    // after the preferences changed.
    virtual void ApplyNetworkID(cDocument& document) = 0;
    // The file utility on the database at `path`, which no document has
    // open: a session of its own runs the engine's check of the file and
    // ends again, and the user is told the outcome (nothing when the user
    // stopped it). Answers the engine's status, 0 when the file was checked
    // and is in order.
    virtual WORD RunFileUtility(cVantorApp& application, const cFilePath& path) = 0;
    // The forms and per-user settings of the database the document has
    // open, for the preferences' database page; null when it has none open.
    // A failure of the engine passes on.
    virtual std::unique_ptr<cUserFormSettings> OpenUserFormSettings(cDocument& document) = 0;
    // Copy Database on the database the document has open: its design into
    // a new file, as the user chooses. Answers 1.
    virtual WORD RunCopyDatabase(cDocument& document) = 0;
    // File > Import into the database the document has open (`created`:
    // made just now for the import). Answers the import's result: 0 when
    // nothing was imported.
    virtual WORD RunImport(cDocument& document, WORD created) = 0;
    // File > Export of the records of the database the document has open:
    // the export dialog. Answers 1 when a file was written.
    virtual WORD RunExport(cDocument& document) = 0;
};

// The path's full text shortened to `maximum` characters for a menu entry:
// the directories after the first "/" give way, one at a time from the
// front, to "..."; when that is not enough, the file name alone.
void ShortenPathForMenu(WORD maximum, cString& result, const cFilePath& path);
