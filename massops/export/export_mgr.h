#pragma once
// cExportMgr: File > Export of the open database's records. Interactively
// it runs the export dialog (cExportDlg), in which the user chooses the
// format, the fields and their order, the records and the format's
// options; a stored export specification can also be run by name without
// the dialog. A run asks for the target file, opens the records the
// retrieve and sort specs choose, fills the export control block and lets
// the import/export engine write the file through the format's filter,
// under a counted progress dialog whose Cancel the filter hears of through
// IMPEXPUPDATE. The filters write beside the target and put the file in
// its place only when the export ended well, so a cancelled or failed run
// leaves no file, or the earlier one unchanged. One manager serves one
// command and owns the control block and its option string.

#include "engine/document/export_service.h"
#include "engine/session/db_stored_object.h"

#include "platform/iexdb/filter_blocks.h"
#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

#include <memory>
#include <vector>

class cCopyThermoDlg;
class cDatabaseDoc;
class cDbAppSession;
class cDbRetrieveSpec;
class cDbSortSpec;
class cDbTaskKind17;
class cExportDlg;
class cVantorApp;

class cExportMgr {
public:
    cExportMgr(cVantorApp* owner, cDatabaseDoc* database, cDbAppSession* session);
    ~cExportMgr();
    cExportMgr(const cExportMgr&) = delete;
    cExportMgr& operator=(const cExportMgr&) = delete;

    // The interactive command: the export dialog, run until it ends with OK
    // (2) or Cancel (3). Answers 1 when a file was written.
    WORD DoExport();
    // Runs the stored export specification `name` without the dialog.
    // Answers 1 when a file was written; what went wrong is said.
    WORD ExportToFile(const cString& name);

    // The export formats: how many (0 when no filter library was found,
    // in either directory); `table` receives the manager's table.
    WORD LoadFormatList(const IEFORMATINFO*& table);
    // The format's options prompt over `window`: the engine's status.
    SHORT OpenExportFilter(WORD formatId, HWND window);
    cString GetOptionString() const;
    // Puts `text` into the block's option string (made or resized for it).
    void SetOptionString(const cString& text);
    void FreeOptionString();

    // One run of the format with the fields in `order`: 0 when written,
    // kExportNotWritten (4096) when nothing was written because the user
    // cancelled, there was no record or the records could not be opened
    // (said), or the engine's status (shown by the caller,
    // ShowExportError). Fewer records written than counted, the user not
    // having cancelled, is said with the counts, and the filter's warning
    // of a run that ended well is said too.
    WORD RunExport(WORD formatId, const std::vector<WORD>& order);
    // The export file dialog for the format: 1 with the full name in
    // `path`, 0 when none was chosen (or the format is not in the table,
    // said).
    WORD AskTargetFile(WORD formatId, cString& path);
    // The field order of a specification record: the fields by their
    // positions, a gap closed up (said).
    std::vector<WORD> BuildFieldOrder(cDbStoredKind17& record);
    // The retrieve and sort specs of the run: the dialog's, else the
    // stored run's task's.
    cDbRetrieveSpec* GetRetrieveSpec();
    cDbSortSpec* GetSortSpec();

    // The output width of a field of type `info` (DBTYPE_...) for the
    // format.
    static WORD FieldWidth(WORD formatId, WORD info);
    // The message for an engine status of a run: 5000/12, 13, 15, or 14
    // with the status in upper-case hexadecimal.
    static cString ExportErrorText(WORD status);
    // Shows it, as a warning captioned by the program, with the filter's
    // reason after it when it gave one.
    void ShowExportError(WORD status) const;

    EXCONTROLBLOCK& GetBlock() { return *mBlock; }
    cCopyThermoDlg* GetProgress() const { return mProgress.get(); }
    cDbAppSession* GetSession() const { return mSession; }
    cDatabaseDoc* GetDatabase() const { return mDatabase; }
    cVantorApp* GetApp() const { return mOwner; }
    // The manager whose run is in progress, for IMPEXPUPDATE; null between
    // runs.
    static cExportMgr* Current();

private:
    void Warn(const cString& text) const;

    cExportDlg* mDialog = nullptr;
    std::unique_ptr<cDbTaskKind17> mTask;
    cVantorApp* mOwner;
    cDatabaseDoc* mDatabase;
    cDbAppSession* mSession;
    std::unique_ptr<EXCONTROLBLOCK> mBlock;
    IEFORMATINFO mFormats[IE_MAX_FORMATS]{};
    WORD mFormatCount = 0;
    std::unique_ptr<cCopyThermoDlg> mProgress;
};

// The front end's progress callback of an export, which the filter calls
// through the control block: 1 once the user has pressed Cancel (the filter
// stops), else 0 after showing the record number.
extern "C" int IMPEXPUPDATE(LONG record);

// The service the mass operations register for the database document: a
// manager for each Export.
class cExportRunner : public cExportService {
public:
    WORD RunExport(cDatabaseDoc& database, cDbAppSession& session, const cString& name) override;
};
