/*
 * Carries one import from the file prompt to the last record added. DoImport loads the formats,
 * asks for a file and runs the mapping dialog, which calls back for opening, previewing and
 * running. These steps share one control block: recordWanted and restart steer the next read, and
 * recordBuffer holds the text read until it is shown or stored. Previews read under a field map
 * filled with 1 and then put the real pairs back, while the run uses those pairs to place each
 * field.
 */
#include "massops/import/import_mgr.h"

#include "massops/import/import_dialog.h"
#include "massops/import/import_file_dialog.h"
#include "massops/massops_ids.h"
#include "massops/transfer/field_map_item.h"
#include "massops/transfer/filter_formats.h"
#include "massops/transfer/imp_thrm_dialog.h"

#include "entry/entry_ids.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/engine_error.h"

#include "controls/lists/owner_draw_list_box.h"
#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/global_lock.h"
#include "foundation/core/message_dialog.h"
#include "foundation/foundation_ids.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/iexdb/iexdb.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/file_path.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/file_dialog.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The status words of the import/export engine, compared as the signed
// numbers they are.
bool IsPositive(SHORT status) {
    // A status word of 32,768 or more is negative as a SHORT, so 37124 (-28412) does not count as
    // positive.
    return status >= 1;
}

cString Text(long index) {
    return AppResourceModule().LoadGroupString(kGroupImportTexts, index);
}

cString Caption() {
    return AppResourceModule().LoadString(kStrProgramCaption);
}

void CopyText(char* target, std::size_t size, const cString& text) {
    // Longer text is cut to size - 1 characters so that the NUL fits. The size must be at least 1,
    // since 0 - 1 would wrap to a huge length.
    const std::size_t length = std::min(size - 1, text.Length());
    std::memcpy(target, text.Buffer(), length);
    target[length] = '\0';
}

// The engine's reason for the session's last refusal.
cString EngineReason(WORD session, WORD status) {
    DBSTATUSRECORD record{};
    DbGetSessionStatus(session, &record);
    // Ends the text even when the engine filled the whole array, so it can be read as a string
    // below.
    record.text[sizeof record.text - 1] = '\0';
    if (record.text[0] != '\0')
        return cString(record.text);
    // Without a text the user still gets the status itself: 0x2A reads "status 0x002A".
    char number[32];
    std::snprintf(number, sizeof number, "status 0x%04X", status);
    return cString(number);
}

} // namespace

// The owner, the database and the session are borrowed and must outlive the manager; the block and
// the saved map are its own.
cImportMgr::cImportMgr(cVantorApp* owner, cDatabaseDoc* database, cDbAppSession* session)
    : mOwner(owner), mDatabase(database), mSession(session),
      mBlock(std::make_unique<IMCONTROLBLOCK>()), mSavedMap(new WORD[IE_MAX_FIELDS]()) {}

cImportMgr::~cImportMgr() {
    FreeRecordBuffer();
    // A source the mapping dialog never ran for is closed here.
    CloseSource();
}

// ---- the command ----------------------------------------------------------------------

void cImportMgr::BuildFileFilter(cFileFilter& filter, WORD created) const {
    cFileType combined(Text(kTextAllImportFormats));
    for (WORD i = 0; i < mFormatCount; ++i) {
        const IEFORMATINFO& format = mFormats[i];
        if (created && format.newDatabase == 0)
            continue;
        // The name may fill its array without a closing NUL, so its length is bounded by the
        // array; the extensions are read the same way.
        cFileType type{cString(std::string(format.name, strnlen(format.name, sizeof format.name)))};
        cString last;
        for (const auto& extension : format.extensions) {
            if (extension[0] == '\0')
                break;
            last = cString("*.");
            last.Append(std::string_view(extension, strnlen(extension, sizeof extension)));
            type.AddPattern(last);
        }
        // A format without extensions takes files without one ("*.").
        if (last.IsEmpty()) {
            last = cString("*.");
            type.AddPattern(last);
        }
        // The probe is a made-up file name with the pattern's extension: "*.DBF" gives "A.DBF" and
        // "*." gives "A.". If the combined type matches it already, because another format brought
        // the same extension, the pattern is not added twice.
        cString probe("A.");
        probe.Append(std::string_view(last.Buffer() + 2, last.Length() - 2));
        if (!combined.Matches(probe))
            combined.AddPattern(last);
        filter.Append(type);
    }
    filter.SetDefaultType(filter.Append(combined));
    filter.Sort();
}

WORD cImportMgr::DoImport(WORD created) {
    WORD result = 0;
    mDialog = nullptr;
    try {
        // Without a session, or when CheckRight answers other than 0, the command ends without a
        // message.
        if (!mSession || mSession->CheckRight(entry::kRightEditRecords) != 0)
            return 0;
        cString directory;
        mFormatCount = LoadFilterFormats(IE_KIND_IMPORT, directory, mFormats);
        if (mFormatCount == 0) {
            cWarningMessage box(mOwner, Text(kTextNoImportFormats), Caption(), MB_OK);
            box.Execute();
            return 0;
        }
        cFileFilter filter;
        BuildFileFilter(filter, created);
        cFilePath path{cString("*.")};
        cImportFileDlg files(mOwner, path, filter);
        if (files.Open() != kCommandOK)
            return 0;
        CopyText(mBlock->filterDirectory, sizeof mBlock->filterDirectory, directory);
        const cString source = path.GetFullPath();
        // One byte is needed for the NUL, so a path of sizeof - 1 characters just fits and one
        // more is refused.
        if (source.Length() >= sizeof mBlock->sourcePath) {
            // A path the block cannot hold would name another file.
            cStopMessage box(mOwner, Text(kTextSourceNotRecognised), Caption(), MB_OK);
            box.Execute();
            return 0;
        }
        CopyText(mBlock->sourcePath, sizeof mBlock->sourcePath, source);
        cImportDlg dialog(mOwner, this);
        // The callbacks reach the dialog through this pointer to a local object. It is cleared
        // after SetUp and again in the handler, so that nothing can use it once the dialog is
        // gone.
        mDialog = &dialog;
        result = static_cast<WORD>(dialog.SetUp());
        mDialog = nullptr;
    } catch (const cException& e) {
        mDialog = nullptr;
        ReportException(e);
    }
    return result;
}

// ---- the source ---------------------------------------------------------------------------

void cImportMgr::FreeRecordBuffer() {
    // The handle is nulled after freeing, so this may be called at any time and repeatedly. A null
    // buffer also tells the callers that no record is waiting.
    if (mBlock->recordBuffer) {
        GlobalFree(mBlock->recordBuffer);
        mBlock->recordBuffer = nullptr;
    }
}

void cImportMgr::ShowBufferedRecord() {
    {
        // ShowRecord changes the text inside the locked memory. The inner scope ends the lock
        // before the buffer is freed, and the buffer is freed even when there is no dialog.
        cGlobalLock lock(mBlock->recordBuffer);
        if (mDialog)
            mDialog->ShowRecord(static_cast<char*>(lock.Get()));
    }
    FreeRecordBuffer();
}

SHORT cImportMgr::OpenSource(cImportDlg& dialog) {
    mDialog = &dialog;
    IMCONTROLBLOCK& block = *mBlock;
    // The first read asks for record 1 with restart set; restart goes back to 0 right after it.
    block.recordWanted = 1;
    block.restart = 1;
    block.reserved0 = 0;
    block.reserved18199 = 0;
    block.parentWindow = mOwner ? mOwner->GetOwnerWindowHandle() : nullptr;
    IexIdentifySource(&block);
    if (block.formatId == 0) {
        cStopMessage box(mOwner, Text(kTextSourceNotRecognised), Caption(), MB_OK);
        box.Execute();
        return IEERR_CANNOT_OPEN;
    }
    // This failure returns -1 without a message, unlike the unrecognised source above.
    if (IexOpenSource(&block) != 0)
        return -1;
    mRecordCount = block.sourceRecords;
    block.session = mSession->GetSessionNumber();
    // As many fields as the database has, up to the size of the table, are declared as text
    // whatever their own type. Without a database the count is 0 and no entry is written.
    const WORD fields = mSession->GetDatabase() ? mSession->GetDatabase()->GetFieldCount() : 0;
    for (WORD i = 0; i < fields && i < IE_FIELD_TYPE_BYTES; ++i)
        block.fieldTypes[i] = IE_FIELD_TEXT;
    IexStartImport(&block);
    if (IexCheckSource(&block) != 0) {
        ShowError11();
        return IEERR_CANNOT_OPEN;
    }
    ResetFieldMap();
    SHORT status = IexReadRecord(&block);
    block.restart = 0;
    // A first read can succeed and still leave no record. It is then tried once more, with restart
    // already 0, and recordWanted ends at 2.
    if (status == 0 && block.recordBuffer == nullptr) {
        status = IexReadRecord(&block);
        ++block.recordWanted;
    }
    RestoreFieldMap();
    if (status == 0)
        TellFilterWarning();
    // The cast gives the constant the sign the status has: 37126 becomes -28410. Compared as a
    // plain int it would never match a SHORT.
    const auto unreadable = static_cast<SHORT>(37126);
    if (status == unreadable || status == static_cast<SHORT>(37122) ||
        status == IEERR_RECORD_TOO_LONG) {
        cInfoMessage box(mOwner,
                         Text(status == unreadable ? kTextSourceUnreadable : kTextSourceTooLong),
                         Caption(), MB_OK);
        box.Execute();
        // 37126 and 37122 are negative here and come back as 0 from the last line, so the return
        // value does not show them. A formatId of 0, the same as for an unrecognised source, is
        // what stays in the block as the sign.
        block.formatId = 0;
    }
    if (status == 0 && block.recordBuffer)
        ShowBufferedRecord();
    return IsPositive(status) ? status : 0;
}

WORD cImportMgr::HasOptions() const {
    // The table ends at the first formatId of 0. A source that was not recognised has formatId 0
    // in the block as well, so it matches no entry and gets 0.
    for (WORD i = 0; i < IE_MAX_FORMATS - 1 && mFormats[i].formatId != 0; ++i)
        if (mFormats[i].formatId == mBlock->formatId)
            return mFormats[i].hasOptions;
    return 0;
}

void cImportMgr::ResetFieldMap() {
    // Saves the real pairs and fills the map with 1, so that no source field counts as left out in
    // a preview. Each call needs its RestoreFieldMap before the next one: a second reset in
    // between would save the 1s over the pairs.
    std::copy_n(mBlock->fieldMap, IE_MAX_FIELDS, mSavedMap.get());
    std::fill_n(mBlock->fieldMap, IE_MAX_FIELDS, WORD{1});
}

void cImportMgr::RestoreFieldMap() {
    std::copy_n(mSavedMap.get(), IE_MAX_FIELDS, mBlock->fieldMap);
}

void cImportMgr::ClearFieldMap() {
    // StoreRecord skips a source field whose entry is 0, so nothing is stored until new pairs are
    // set.
    std::fill_n(mBlock->fieldMap, IE_MAX_FIELDS, WORD{0});
}

void cImportMgr::PreviewNextRecord() {
    IMCONTROLBLOCK& block = *mBlock;
    // A count of 0 means it is not known yet. With 10 records known and record 10 shown, nothing
    // is read.
    if (mRecordCount != 0 && block.recordWanted >= mRecordCount)
        return;
    ResetFieldMap();
    // The number goes up before the read and is taken back whenever no new record can be shown, so
    // it keeps naming the record on display.
    ++block.recordWanted;
    const SHORT status = IexReadRecord(&block);
    RestoreFieldMap();
    if (status == 0)
        TellFilterWarning();
    if (status == IE_END_OF_SOURCE) {
        FreeRecordBuffer();
        --block.recordWanted;
        if (mDialog)
            mDialog->UpdateRecordCaption();
        return;
    }
    if (IsPositive(status) || block.recordBuffer == nullptr) {
        FreeRecordBuffer();
        --block.recordWanted;
        // This is where an unknown count is learned: when record 8 cannot be had, recordWanted is
        // back at 7, and 7 becomes the count that stops later steps at the top.
        if (mRecordCount == 0) {
            mRecordCount = block.recordWanted;
            if (mDialog)
                mDialog->UpdateRecordCaption();
        }
        return;
    }
    ShowBufferedRecord();
}

void cImportMgr::PreviewPreviousRecord() {
    IMCONTROLBLOCK& block = *mBlock;
    ResetFieldMap();
    // The number stops at 0, and only there is restart set for the read. From record 3 it goes to
    // 2 with restart 0.
    if (block.recordWanted != 0)
        --block.recordWanted;
    block.restart = block.recordWanted == 0 ? 1 : 0;
    const SHORT status = IexReadRecord(&block);
    block.restart = 0;
    RestoreFieldMap();
    if (status == 0)
        TellFilterWarning();
    if (!IsPositive(status) && block.recordBuffer)
        ShowBufferedRecord();
    else
        FreeRecordBuffer();
}

void cImportMgr::CloseSource() {
    // The destructor calls this whatever happened before, so the pointer is nulled to keep a
    // second call from freeing the string again.
    if (mBlock->optionString) {
        GlobalFree(mBlock->optionString);
        mBlock->optionString = nullptr;
    }
    IexCloseSource(mBlock.get());
    IexEndImport(mBlock.get());
}

// ---- the run -----------------------------------------------------------------------------

bool cImportMgr::NextField(char*& position, std::string_view& field) {
    // Only the closing NUL gives false. An empty field between line feeds still counts, which
    // keeps the caller's index in step with the source: "a\n\nb" gives "a", "" and "b". A line
    // feed at the very end adds no field, so "a\n" gives just "a".
    field = std::string_view();
    if (*position == '\0')
        return false;
    char* scan = position;
    for (;;) {
        scan += std::strcspn(scan, "\n\r");
        if (*scan == '\r') {
            // The pair is rewritten in its own two bytes, so the text keeps its length. A single
            // carriage return does not end the field and stays in it; of three in a row, the first
            // two become the break and the third is kept.
            if (scan[1] == '\r') {
                scan[0] = static_cast<char>(0xFF);
                scan[1] = 0x01;
                scan += 2;
            } else {
                ++scan;
            }
            continue;
        }
        break;
    }
    char* start = position;
    const char* end = scan;
    if (*scan == '\n') {
        *scan = '\0';
        position = scan + 1;
    } else {
        // The position stays on the NUL, so the next call returns false.
        position = scan;
    }
    while (start < end && *start == ' ')
        ++start;
    // The view points into the caller's text, so it holds only as long as that buffer stays
    // locked.
    field = std::string_view(start, static_cast<std::size_t>(end - start));
    return true;
}

WORD cImportMgr::StoreRecord(char* text, bool& added) {
    added = false;
    // Clearing keeps the vector's storage for the next record. Its entries point into `text` and
    // mean nothing after the call.
    thread_local std::vector<DBFIELDTEXT> texts;
    texts.clear();
    bool meaningful = false;
    std::size_t index = 0;
    std::string_view field;
    char* position = text;
    while (NextField(position, field)) {
        // The map has no entry from this index on. The fields beyond are dropped, but those
        // collected so far are still added.
        if (index >= IE_MAX_FIELDS) {
            TellWarningOnce(Text(kTextTooManyFields));
            break;
        }
        // The index moves on for skipped fields too, so entry i belongs to source field i. With a
        // map of 3, 0, 1 the record "x\ny\nz" stores x in field 3 and z in field 1.
        const WORD target = mBlock->fieldMap[index++];
        if (target == 0 || field.empty())
            continue;
        texts.push_back(DBFIELDTEXT{target, static_cast<WORD>(field.size()), field.data()});
        meaningful = meaningful || field != " ";
    }
    // Having nothing to store is no refusal: 0 comes back with `added` false, and the run goes on.
    if (!meaningful)
        return 0;
    const WORD status = DbAddRecordTexts(mSession->GetSessionNumber(), texts.data(),
                                         static_cast<WORD>(texts.size()));
    added = status == 0;
    return status;
}

void cImportMgr::TellWarningOnce(const cString& text) {
    // One flag serves both the field limit and the filter's messages, and it is not reset for the
    // run. A warning given during the preview therefore silences all later ones of this manager.
    if (mWarned)
        return;
    mWarned = true;
    cWarningMessage box(mOwner, text, Caption(), MB_OK);
    box.Execute();
}

void cImportMgr::TellFilterWarning() {
    const std::string message = iexdb::LastMessage();
    if (!message.empty())
        TellWarningOnce(cString(message));
}

void cImportMgr::TellStopped(long index, const cString& reason) {
    cString text = Text(index);
    cString number;
    // Placeholder 1 takes the number of records added and 2 the reason, which is empty after a
    // Cancel.
    number.SetLong(mCounts.added);
    text.Substitute(number, 1);
    text.Substitute(reason, 2);
    cWarningMessage box(mOwner, text, Caption(), MB_OK);
    box.Execute();
}

void cImportMgr::RunImport() {
    IMCONTROLBLOCK& block = *mBlock;
    // The run counts recordWanted up from 1, so the number of the previewed record is kept here
    // and put back on both ways out.
    const LONG shown = block.recordWanted;
    mCounts = RunCounts{};
    std::unique_ptr<cCopyThermoDlg> counted;
    std::unique_ptr<cImpThrmDlg> uncounted;
    const WORD session = mSession->GetSessionNumber();
    bool bulk = false;
    try {
        // A known count gets a progress dialog with a total, an unknown one a dialog that only
        // counts up. Exactly one of the two pointers is set, and the tests of `counted` below rely
        // on that.
        if (block.sourceRecords != 0)
            counted = std::make_unique<cCopyThermoDlg>(mOwner, kTemplateImportProgress,
                                                       block.sourceRecords, 0);
        else
            uncounted = std::make_unique<cImpThrmDlg>(mOwner, kTemplateImportCountProgress, 0);
        cStatusDlg& progress = counted ? static_cast<cStatusDlg&>(*counted) : *uncounted;
        progress.Show();
        block.restart = 0;
        block.recordWanted = 1;
        CheckEngineStatus(session, DbBeginBulkUpdate(session), __LINE__, 0);
        bulk = true;
        bool cancelled = false;
        WORD refused = 0;
        SHORT status = 0;
        do {
            status = IexImportNext(&block);
            // A positive status leaves at once. A negative one still has its buffer stored, and
            // then ends the loop because the condition wants exactly 0.
            if (IsPositive(status))
                break;
            if (status == 0)
                TellFilterWarning();
            if (block.recordBuffer) {
                cGlobalLock lock(block.recordBuffer);
                auto* text = static_cast<char*>(lock.Get());
                // An empty text is neither stored nor counted as read.
                if (*text != '\0') {
                    bool added = false;
                    refused = StoreRecord(text, added);
                    if (added)
                        ++mCounts.added;
                    ++mCounts.read;
                    if (counted)
                        counted->SetProgress(mCounts.read);
                    else
                        uncounted->SetCount(mCounts.read);
                    if (refused != 0)
                        break;
                    // Cancel is looked at after the record was stored, so that record stays and is
                    // counted. The status of 1 only ends the loop; `cancelled` keeps it from being
                    // reported as a failure of the filter.
                    if (progress.GetCancelFlag() != 0) {
                        cancelled = true;
                        status = 1;
                    }
                }
            }
            ++block.recordWanted;
        } while (status == 0);
        const std::string filterReason = iexdb::LastMessage();
        FreeRecordBuffer();
        // Cleared before the call, so that an exception from checking its status does not make the
        // handler end the bulk update a second time.
        bulk = false;
        CheckEngineStatus(session, DbEndBulkUpdate(session), __LINE__, 0);
        block.recordWanted = shown;
        counted.reset();
        uncounted.reset();
        // The refusal is tested first because it leaves the loop with the status of the read,
        // which the last branch would report as the filter's own stop.
        if (refused != 0) {
            TellStopped(kTextImportStopped, EngineReason(session, refused));
        } else if (cancelled) {
            TellStopped(kTextImportCancelled, cString());
        } else if (status != IE_END_OF_SOURCE && status != IE_DBF_END_OF_SOURCE) {
            // The filter ended the run before the end of its source.
            cString reason(filterReason);
            if (reason.IsEmpty()) {
                char number[32];
                std::snprintf(number, sizeof number, "status %d", static_cast<int>(status));
                reason = cString(number);
            }
            TellStopped(kTextImportStopped, reason);
        }
    } catch (const cException& e) {
        ReportException(e);
        FreeRecordBuffer();
        // Only a bulk update that was begun and not yet ended is closed here.
        if (bulk)
            DbEndBulkUpdate(session);
        block.recordWanted = shown;
    }
}

// ---- a new database ------------------------------------------------------------------------

cString cImportMgr::AcceptableFieldName(const cString& name, WORD position) const {
    std::string label = name.Str();
    // The cast matters where char is signed: without it, accented letters from 0x80 up would be
    // negative, fall below 0x20 and turn into blanks.
    for (char& c : label)
        if (c == ':' || c == '<' || c == '>' || static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    if (label.size() > DB_MAXLABEL)
        label.resize(DB_MAXLABEL);
    const WORD session = mSession->GetSessionNumber();
    // The engine itself judges the name. One it calls bad is replaced by its position, so position
    // 7 gives "FIELD 00007".
    if (DbFieldAttrOp1064(session, 0, 0, label.c_str()) == DBERR_BADFIELDNAME) {
        char numbered[16];
        std::snprintf(numbered, sizeof numbered, "FIELD %.5u", static_cast<unsigned>(position));
        label = numbered;
    }
    // Each number goes on the first label, not on the last try: "Name" becomes "Name 2", then
    // "Name 3". The base is shortened to make room, so a name at the limit loses two characters to
    // " 2" and three to " 10".
    const std::string base = label;
    for (unsigned n = 2; DbFieldAttrOp1064(session, 0, 0, label.c_str()) == DBERR_DUPFIELDNAME;
         ++n) {
        const std::string suffix = " " + std::to_string(n);
        label = base.substr(0, DB_MAXLABEL - suffix.size()) + suffix;
    }
    return cString(label);
}

void cImportMgr::DefineNewDatabase() {
    cDbDatabase* database = mSession ? mSession->GetDatabase() : nullptr;
    if (!database || !mDialog || database->GetFieldCount() > 0)
        return;
    cBaseOwnerDrawListBox* sources = mDialog->GetSourceList();
    // Without a list no field is made, but the steps after the loop still run.
    for (int i = 0; sources && i < sources->GetCount(); ++i) {
        const cFieldMapItem* entry = mDialog->GetSourceEntry(i);
        if (!entry || !entry->GetSecondText())
            continue;
        const WORD type = entry->GetSourceType();
        DBFIELDFORMAT format{};
        // Bit 0 marks a number and the eight bits from bit 5 up hold its decimals: 0x41 is a
        // number with 2 decimals (0x41 >> 5 = 2). Any type without bit 0 becomes text.
        if (type & 1) {
            format.type = DBTYPE_NUMBER;
            format.decimals = static_cast<signed char>((type >> 5) & 0xFF);
        } else {
            format.type = DBTYPE_TEXT;
        }
        // The name is made just before its field, so the clash test sees the fields of earlier
        // rounds and two source fields of one name get different labels.
        const cString label = AcceptableFieldName(*entry->GetSecondText(), entry->GetSourceId());
        WORD id = 0;
        const WORD status = database->GetFieldList(label.Buffer(), &format, &id);
        if (status != 0) {
            // The database holds no more fields: the rest of the source's
            // fields stay out, as the user is told.
            cString text = Text(kTextFieldsNotMade);
            text.Substitute(label, 1);
            text.Substitute(EngineReason(mSession->GetSessionNumber(), status), 2);
            cWarningMessage box(mOwner, text, Caption(), MB_OK);
            box.Execute();
            break;
        }
    }
    // The form comes after the loop, so that the fields exist before it is made. This part also
    // runs when the loop ended early.
    database->BeginDesignChange();
    std::unique_ptr<cDbFormTask> form = mSession->MakeDefaultForm();
    if (form)
        CheckEngineStatus(mSession->GetSessionNumber(), form->StoreEntry("layout 1", 1, 0),
                          __LINE__, 0);
}

WORD cImportRunner::RunImport(cDatabaseDoc& database, cDbAppSession& session, WORD created) {
    // The manager lives for this call only; its destructor frees the buffer and closes the source
    // however the command ends.
    cImportMgr manager(cVantorApp::Current(), &database, &session);
    return manager.DoImport(created);
}
