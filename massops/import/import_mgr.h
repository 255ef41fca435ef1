#pragma once
// cImportMgr: File > Import into the open database. It lists the formats
// the filter libraries offer, lets the user choose the source file, opens
// and recognises it through the import/export engine, hands its records to
// the mapping dialog (cImportDlg) for the preview, and on OK reads every
// record of the source and adds it to the database. It owns the import
// control block the engine and the filters work on; one manager serves one
// command.
//
// A record is split at its line feeds into fields; source field i goes to
// the target field the field map (block offset 557) names for it, leading
// blanks dropped, a pair of carriage returns stored as the engine's line
// break (0xFF 0x01). An empty field, or one the map leaves out, is not
// stored, and a record whose stored texts are all single blanks is counted
// but not added. At most 2,200 source fields are read, the size of the map;
// the rest are reported once. Records are added in one bulk update and stay
// when the run stops: a Cancel, the end of the source, or a failure, and a
// run that stops early says why and how many records it added.

#include "engine/document/import_service.h"

#include "platform/iexdb/filter_blocks.h"
#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

#include <memory>
#include <string_view>

class cDatabaseDoc;
class cDbAppSession;
class cFileFilter;
class cImportDlg;
class cVantorApp;

class cImportMgr {
public:
    // What the last run did: records read from the source (an all-blank
    // one included) and records added.
    struct RunCounts {
        LONG read = 0;
        LONG added = 0;
    };

    cImportMgr(cVantorApp* owner, cDatabaseDoc* database, cDbAppSession* session);
    ~cImportMgr();
    cImportMgr(const cImportMgr&) = delete;
    cImportMgr& operator=(const cImportMgr&) = delete;

    // The whole command (`created`: the database was made just now for it,
    // so only formats that may fill a new database are offered): 0 when
    // nothing was started (the right missing, no format, the file dialog
    // cancelled), else the mapping dialog's result.
    WORD DoImport(WORD created);

    // Called by the mapping dialog as it is set up: opens and recognises the
    // source and shows its first record. 0 when the dialog may run, -1 when
    // the source would not open (its prompt cancelled), 37124 when it is not
    // usable (said), or the filter's status from 1 to 32,767.
    SHORT OpenSource(cImportDlg& dialog);
    // The preview one record on or back.
    void PreviewNextRecord();
    void PreviewPreviousRecord();
    // Every entry of the field map 0.
    void ClearFieldMap();
    // Reads every record and adds it, under the progress dialog.
    void RunImport();
    // Frees the option string and closes the source and the import.
    void CloseSource();
    // For a database without fields: a field per source field of the
    // dialog's list, named as the engine accepts, then the form "layout 1"
    // with them all.
    void DefineNewDatabase();
    // Says `text` unless a warning was said already in this import: that
    // the source's records hold more fields than the field map's 2,200,
    // which are not read, or the filter's own warning of a record it cut.
    void TellWarningOnce(const cString& text);
    // The filter's warning of the last read, once.
    void TellFilterWarning();
    // The recognised format's options flag.
    WORD HasOptions() const;

    IMCONTROLBLOCK& GetBlock() { return *mBlock; }
    LONG GetRecordCount() const { return mRecordCount; }
    void SetRecordCount(LONG count) { mRecordCount = count; }
    cDbAppSession* GetSession() const { return mSession; }
    cVantorApp* GetApp() const { return mOwner; }
    const RunCounts& GetRunCounts() const { return mCounts; }

    // One field of a record's text at `position` (its fields separated by
    // line feeds, a NUL at the end): false at the end. The field is ended
    // in place (its line feed overwritten by NUL), its pairs of carriage
    // returns rewritten as 0xFF 0x01; `field` is the field less its
    // leading blanks, and `position` moves to the next field.
    static bool NextField(char*& position, std::string_view& field);
    // The import file dialog's filter of the formats found: each format's
    // own type and the combined type of them all (the default), sorted.
    void BuildFileFilter(cFileFilter& filter, WORD created) const;
    // A name the engine takes for a new field, made from a source field's
    // name at `position` (from 0): ':', '<', '>' and control characters
    // as blanks, cut to the engine's limit, "FIELD 0000n" when nothing is
    // left, numbered on a clash with a field already there.
    cString AcceptableFieldName(const cString& name, WORD position) const;

private:
    // Shows the record in the buffer in the dialog, then frees the buffer.
    void ShowBufferedRecord();
    void FreeRecordBuffer();
    void ResetFieldMap();
    void RestoreFieldMap();
    // Adds the record in `text` by the field map (`added` says whether it
    // was: not when nothing but single blanks was to be stored): the
    // engine's status, 0 when the record was taken.
    WORD StoreRecord(char* text, bool& added);
    void TellStopped(long text, const cString& reason);

    cVantorApp* mOwner;
    cDatabaseDoc* mDatabase;
    cDbAppSession* mSession;
    WORD mFormatCount = 0;
    IEFORMATINFO mFormats[IE_MAX_FORMATS]{};
    LONG mRecordCount = 0;
    cImportDlg* mDialog = nullptr;
    std::unique_ptr<IMCONTROLBLOCK> mBlock;
    std::unique_ptr<WORD[]> mSavedMap;
    RunCounts mCounts;
    bool mWarned = false;
};

// The service the mass operations register for the database document: a
// manager for each Import.
class cImportRunner : public cImportService {
public:
    WORD RunImport(cDatabaseDoc& database, cDbAppSession& session, WORD created) override;
};
