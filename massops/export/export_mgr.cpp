/*
 * Carries an export from the command, or from a stored specification, to the written file.
 * DoExport leaves the choices to the dialog, while ExportToFile loads a task, decodes its block
 * and calls RunExport itself. RunExport asks for the target, opens and counts the records, fills
 * the control block and hands it to the engine, which reports back through IMPEXPUPDATE. The block
 * and the format table are shared by these steps. The table must be loaded before RunExport is
 * called, because AskTargetFile searches it first.
 */
#include "massops/export/export_mgr.h"

#include "massops/export/export_dialog.h"
#include "massops/export/export_file_dialog.h"
#include "massops/export/export_spec_data.h"
#include "massops/massops_ids.h"
#include "massops/transfer/copy_thermo_dialog.h"
#include "massops/transfer/filter_formats.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/document/task_manager.h"
#include "engine/session/db_database.h"
#include "engine/session/db_record_set.h"
#include "engine/session/db_task.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/global_lock.h"
#include "foundation/core/message_dialog.h"
#include "foundation/foundation_ids.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/iexdb/iexdb.h"
#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/file_path.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/file_dialog.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

// The manager whose run is in progress.
cExportMgr* gCurrentExport = nullptr;

// Names the manager for IMPEXPUPDATE while a run lasts, however it ends.
class cCurrentExport {
public:
    // The callback receives nothing but a record number, so it finds its manager through this
    // global. The destructor sets null and does not restore an earlier manager, so runs must not
    // nest.
    explicit cCurrentExport(cExportMgr* manager) { gCurrentExport = manager; }
    ~cCurrentExport() { gCurrentExport = nullptr; }
    cCurrentExport(const cCurrentExport&) = delete;
    cCurrentExport& operator=(const cCurrentExport&) = delete;
};

cString Text(long index) {
    return AppResourceModule().LoadGroupString(kGroupImportTexts, index);
}

cString Caption() {
    return AppResourceModule().LoadString(kStrProgramCaption);
}

cString Number(unsigned long value) {
    return cString(std::to_string(value));
}

// Copies `text` into a block field of `size` bytes; false when it would
// not fit whole.
bool CopyWhole(char* target, std::size_t size, const cString& text) {
    // One byte is kept for the terminating NUL: a field of 8 bytes takes at most 7 characters. A
    // text that is too long leaves the target untouched.
    if (text.Length() >= size)
        return false;
    std::memcpy(target, text.Buffer(), text.Length());
    target[text.Length()] = '\0';
    return true;
}

// The name may fill its array without a terminating NUL, so the array's size bounds the length.
cString FormatName(const IEFORMATINFO& format) {
    return cString(std::string(format.name, strnlen(format.name, sizeof format.name)));
}

cString FirstExtension(const IEFORMATINFO& format) {
    const char* extension = format.extensions[0];
    return cString(std::string(extension, strnlen(extension, sizeof format.extensions[0])));
}

} // namespace

// The block is value-initialised, so the option handle starts null; SetOptionString and
// FreeOptionString both decide by that.
cExportMgr::cExportMgr(cVantorApp* owner, cDatabaseDoc* database, cDbAppSession* session)
    : mOwner(owner), mDatabase(database), mSession(session),
      mBlock(std::make_unique<EXCONTROLBLOCK>()) {}

// The option string is a global memory handle inside the block, which deleting the block alone
// would not free.
cExportMgr::~cExportMgr() {
    FreeOptionString();
}

cExportMgr* cExportMgr::Current() {
    return gCurrentExport;
}

void cExportMgr::Warn(const cString& text) const {
    cWarningMessage box(mOwner, text, Caption(), MB_OK);
    box.Execute();
}

// ---- the commands ------------------------------------------------------------------------

WORD cExportMgr::DoExport() {
    mBlock->formatId = 0xFFFF;
    FreeOptionString();
    WORD written = 0;
    try {
        cExportDlg dialog(mOwner, this, mDatabase);
        // While this pointer is set, GetRetrieveSpec and GetSortSpec answer from the dialog's task
        // and not from mTask.
        mDialog = &dialog;
        int result = 0;
        // A result other than OK or Cancel runs the same dialog object again, so its state carries
        // over.
        do {
            result = dialog.Execute();
        } while (result != kCommandOK && result != kCommandCancel);
        written = result == kCommandOK ? 1 : 0;
    } catch (const cException& e) {
        ReportException(e);
    }
    // The dialog was a local of the try block and is gone by now, whether it ended normally or by
    // an exception; the pointer must not outlive it.
    mDialog = nullptr;
    FreeOptionString();
    return written;
}

WORD cExportMgr::ExportToFile(const cString& name) {
    try {
        const IEFORMATINFO* table = nullptr;
        if (LoadFormatList(table) == 0) {
            Warn(Text(kTextNoImportFormats));
            return 0;
        }
        // The task is kept in a member, not a local, because RunExport reaches its retrieve and
        // sort specs through mTask.
        mTask = std::make_unique<cDbTaskKind17>(mSession);
        cExportTaskManager manager(mOwner, mSession, mTask.get());
        // The load says why it failed; nothing is run for a spec not had.
        if (manager.LoadNamed(name, 0) == 0) {
            mTask.reset();
            return 0;
        }
        cExportSpecData::Contents contents;
        if (!cExportSpecData::Decode(mTask->GetBlock().Bytes(), contents)) {
            Warn(Text(kTextFormatNotOffered));
            mTask.reset();
            return 0;
        }
        // The options go into the block before the run, since the block is all that the engine is
        // given.
        SetOptionString(cString(contents.options));
        const std::vector<WORD> order = BuildFieldOrder(mTask->GetData());
        const WORD status = RunExport(contents.formatId, order);
        mTask.reset();
        FreeOptionString();
        // kExportNotWritten needs no message here: either the user cancelled or RunExport has
        // already said why. Other nonzero statuses have not been shown yet.
        if (status != 0 && status != kExportNotWritten)
            ShowExportError(status);
        return status == 0 ? 1 : 0;
    } catch (const cException& e) {
        // An option string set before the exception stays in the block; the destructor frees it.
        mTask.reset();
        ReportException(e);
        return 0;
    }
}

// ---- the formats and their options ---------------------------------------------------------

WORD cExportMgr::LoadFormatList(const IEFORMATINFO*& table) {
    // Loads the table and copies the filter directory into the block, where the engine finds it. A
    // directory too long for its field counts as no formats at all, so callers have one failure to
    // test, a count of 0. The table handed out points into this manager and is valid only as long
    // as it lives.
    cString directory;
    mFormatCount = LoadFilterFormats(IE_KIND_EXPORT, directory, mFormats);
    if (mFormatCount != 0 &&
        !CopyWhole(mBlock->filterDirectory, sizeof mBlock->filterDirectory, directory))
        mFormatCount = 0;
    table = mFormats;
    return mFormatCount;
}

SHORT cExportMgr::OpenExportFilter(WORD formatId, HWND window) {
    const IEFORMATINFO* table = nullptr;
    if (LoadFormatList(table) == 0)
        return IEERR_CANNOT_OPEN;
    mBlock->formatId = formatId;
    mBlock->reserved0 = 0;
    mBlock->parentWindow = window;
    return IexOpenExportFilter(mBlock.get());
}

void cExportMgr::SetOptionString(const cString& text) {
    // The added bytes are zeroed below, so the text is terminated and has spare room behind it: 20
    // characters take 20 + IE_OPTION_STRING_SIZE bytes.
    const DWORD size = static_cast<DWORD>(text.Length() + IE_OPTION_STRING_SIZE);
    if (!mBlock->optionString) {
        mBlock->optionString = GlobalAlloc(GHND, size);
        if (!mBlock->optionString)
            throw cCodedException(0, 0);
    } else {
        // The result goes into a local first. When the call fails the old handle is still valid
        // and still in the block, so it is freed later and not lost.
        HGLOBAL resized = GlobalReAlloc(mBlock->optionString, size, GHND);
        if (!resized)
            throw cCodedException(0, 0);
        mBlock->optionString = resized;
    }
    cGlobalLock lock(mBlock->optionString);
    auto* bytes = static_cast<char*>(lock.Get());
    // On a resize GHND zeroes at most the bytes that were added, so the old text has to be cleared
    // here or its tail would follow a shorter new one.
    std::memset(bytes, 0, size);
    std::memcpy(bytes, text.Buffer(), text.Length());
    // The filters lock the block by its handle; no address outlives the lock.
    mBlock->optionText = nullptr;
}

cString cExportMgr::GetOptionString() const {
    if (!mBlock->optionString)
        return cString();
    cGlobalLock lock(mBlock->optionString);
    const auto* bytes = static_cast<const char*>(lock.Get());
    // The search for the NUL stops at the size of the memory block, so a text that fills it
    // completely is still read within bounds.
    return cString(std::string(bytes, strnlen(bytes, GlobalSize(mBlock->optionString))));
}

// Clearing the handle makes a repeated call harmless, which matters because the commands and the
// destructor both call this.
void cExportMgr::FreeOptionString() {
    if (mBlock->optionString) {
        GlobalFree(mBlock->optionString);
        mBlock->optionString = nullptr;
    }
    mBlock->optionText = nullptr;
}

// ---- the run ---------------------------------------------------------------------------------

WORD cExportMgr::FieldWidth(WORD formatId, WORD info) {
    // Only dates and numbers depend on the format; money is treated as a number. Yes/no fields and
    // the remaining types have one width for all formats.
    WORD date = kWidthDate;
    WORD number = kWidthNumber;
    if (formatId == IE_FORMAT_PARADOX2 || formatId == IE_FORMAT_PARADOX3) {
        date = kWidthDateParadox;
        number = kWidthNumberParadox;
    } else if (formatId == IE_FORMAT_DBASE2) {
        date = kWidthDateDbase2;
        number = kWidthNumberDbase2;
    }
    switch (info) {
    case DBTYPE_DATE:
        return date;
    case DBTYPE_YESNO:
        return kWidthYesNo;
    case DBTYPE_NUMBER:
    case DBTYPE_MONEY:
        return number;
    default:
        return kWidthOther;
    }
}

// Collects id and value of the database's fields in database order, which OrderByPosition uses to
// settle equal positions. Without a session or a database the list is empty, and so is the order.
std::vector<WORD> cExportMgr::BuildFieldOrder(cDbStoredKind17& record) {
    cDbDatabase* database = mSession ? mSession->GetDatabase() : nullptr;
    std::vector<std::pair<WORD, std::string>> values;
    const WORD count = database ? database->GetFieldCount() : 0;
    for (WORD index = 0; index < count; ++index) {
        const WORD id = database->GetFieldIdByIndex(index);
        values.emplace_back(id, record.GetFieldText(id).Str());
    }
    bool closedUp = false;
    std::vector<WORD> order = cExportSpecData::OrderByPosition(values, closedUp);
    if (closedUp)
        Warn(Text(kTextPositionsClosedUp));
    return order;
}

// Null when there is neither a dialog nor a task; RunExport then opens all records.
cDbRetrieveSpec* cExportMgr::GetRetrieveSpec() {
    if (mDialog)
        return &mDialog->GetTask().GetRetrieveSpec();
    return mTask ? &mTask->GetRetrieveSpec() : nullptr;
}

cDbSortSpec* cExportMgr::GetSortSpec() {
    if (mDialog)
        return &mDialog->GetTask().GetSortSpec();
    return mTask ? &mTask->GetSortSpec() : nullptr;
}

WORD cExportMgr::AskTargetFile(WORD formatId, cString& path) {
    const IEFORMATINFO* format = nullptr;
    // The search does not stop at a match, so if an id occurs twice the last entry counts.
    for (WORD i = 0; i < mFormatCount; ++i)
        if (mFormats[i].formatId == formatId)
            format = &mFormats[i];
    if (!format) {
        Warn(Text(kTextUnknownFormat));
        return 0;
    }
    const cString extension = FirstExtension(*format);
    cString pattern("*.");
    pattern.Append(extension.View());
    cFileFilter filter;
    filter.Append(cFileType(FormatName(*format), pattern));
    // The path starts as the pattern, such as *.dbf, and the dialog then puts the user's choice in
    // the same object.
    cFilePath chosen{pattern};
    cExportFileDlg dialog(mOwner, chosen, filter, extension);
    if (dialog.Open() != kCommandOK)
        return 0;
    // The dialog's full name is preferred because it has the extension added: for a typed OUT it
    // ends in OUT.dbf, while the chosen path may lack it.
    path = dialog.GetFullName().IsEmpty() ? chosen.GetFullPath() : dialog.GetFullName();
    return 1;
}

WORD cExportMgr::RunExport(WORD formatId, const std::vector<WORD>& order) {
    cString target;
    if (AskTargetFile(formatId, target) == 0)
        return kExportNotWritten;
    const IEFORMATINFO* table = nullptr;
    if (LoadFormatList(table) == 0) {
        Warn(Text(kTextNoImportFormats));
        return kExportNotWritten;
    }
    EXCONTROLBLOCK& block = *mBlock;
    // A path too long for the block is answered as a file that cannot be opened, and the caller
    // shows the message.
    if (!CopyWhole(block.targetPath, sizeof block.targetPath, target))
        return kStatusExportCannotOpen;
    const WORD session = mSession->GetSessionNumber();
    block.session = session;
    block.formatId = formatId;
    block.reserved0 = 0;

    std::unique_ptr<cDbRecordSet> records;
    try {
        cDbRetrieveSpec* retrieve = GetRetrieveSpec();
        cDbSortSpec* sort = GetSortSpec();
        // The sort spec counts only together with a retrieve spec; a sort spec alone leads to all
        // records, unsorted by it.
        if (retrieve && sort)
            records = mSession->OpenSpecRecordSet(*retrieve, *sort);
        else if (retrieve)
            records = std::make_unique<cDbRecordSet>(*retrieve);
        else
            records = mSession->OpenAllRecords();
    } catch (const cCodedException&) {
        // A coded exception is not reported here. The null record set leads to ShowError11 below,
        // the same way as an open that returned nothing.
        records.reset();
    } catch (const cException& e) {
        // Said, and nothing written: the dialog stays for another try.
        ReportException(e);
        return kExportNotWritten;
    }
    if (!records) {
        ShowError11();
        return kExportNotWritten;
    }
    // The count serves three purposes: it refuses an empty export, sets the range of the progress
    // dialog and shows afterwards whether the run was complete.
    DWORD count = 0;
    mSession->Check(DbGetRecordCount(session, records->GetHandle(), &count), __LINE__);
    if (count == 0) {
        cInfoMessage box(mOwner, AppResourceModule().LoadGroupString(kGroupMassTexts, kTextNoMatch),
                         Text(kTextExportCaption), MB_OK);
        box.Execute();
        return kExportNotWritten;
    }
    // The block only borrows the handle, so the record set must stay alive until the engine has
    // returned.
    block.recordSet = records->GetHandle();
    block.recordCounter = 0;
    // The block outlives a single run. Without this, a run with fewer fields than the one before
    // would leave old ids and widths behind its last field.
    std::fill(std::begin(block.fieldIds), std::end(block.fieldIds), WORD{0});
    std::fill(std::begin(block.fieldWidths), std::end(block.fieldWidths), WORD{0});
    std::fill(std::begin(block.fieldStarts), std::end(block.fieldStarts), WORD{0});
    cDbDatabase* database = mSession->GetDatabase();
    // Fields beyond IE_MAX_FIELDS are dropped, which keeps the loop within the block's arrays.
    const std::size_t fields = std::min(order.size(), IE_MAX_FIELDS);
    block.fieldStarts[0] = 0;
    for (std::size_t i = 0; i < fields; ++i) {
        block.fieldIds[i] = order[i];
        const WORD width = FieldWidth(formatId, database->GetFieldInfo(order[i]));
        block.fieldWidths[i] = width;
        // Each start is the sum of the widths before it: widths 10, 5 and 12 give starts 0, 10, 15
        // and 27, the last being the total width.
        block.fieldStarts[i + 1] = static_cast<WORD>(block.fieldStarts[i] + width);
    }

    SHORT status = 0;
    bool cancelled = false;
    {
        // The progress dialog exists before the callback is set, and the callback is cleared
        // before the dialog goes, so a call during the run finds both manager and dialog.
        mProgress = std::make_unique<cCopyThermoDlg>(mOwner, kTemplateExportProgress,
                                                     static_cast<LONG>(count), 0);
        mProgress->Show();
        cCurrentExport current(this);
        block.progress = &IMPEXPUPDATE;
        status = IexRunExport(&block);
        block.progress = nullptr;
        // The cancel flag belongs to the dialog and must be read before the dialog is destroyed on
        // the next line.
        cancelled = mProgress->GetCancelFlag() != 0;
        mProgress.reset();
    }
    records.reset();
    block.recordSet = 0;
    const std::string reason = iexdb::LastMessage();
    if (status != 0)
        return static_cast<WORD>(status);
    // With 120 records counted and 80 written, a cancelled run answers kExportNotWritten, while an
    // uncancelled one warns with 80 and 120 and still answers 0. Cancel pressed too late to stop
    // anything leaves the counter at 120, and the run counts as complete.
    if (block.recordCounter < static_cast<LONG>(count)) {
        if (cancelled)
            return kExportNotWritten;
        // Fewer records than counted, and not by the user's choice: how many.
        cString text = Text(kTextExportShort);
        // A negative counter is raised to 0 first, since converting it to unsigned would show a
        // huge number.
        text.Substitute(Number(static_cast<unsigned long>(std::max<LONG>(0, block.recordCounter))),
                        1);
        text.Substitute(Number(count), 2);
        text.Substitute(std::string_view(reason), 3);
        Warn(text);
        return 0;
    }
    // The filter's warning of a value it could not write as it stood.
    if (!reason.empty())
        Warn(cString(reason));
    return 0;
}

// ---- the messages ----------------------------------------------------------------------------

cString cExportMgr::ExportErrorText(WORD status) {
    switch (status) {
    case kStatusUnknownFormat:
        return Text(kTextUnknownFormat);
    case kStatusExportNoMemory:
        return Text(kTextExportNoMemory);
    case kStatusExportCannotOpen:
        return Text(kTextExportCannotOpen);
    default: {
        cString text = Text(kTextExportFailed);
        char number[16];
        // RunExport turns the engine's signed status into a WORD, so 31 appears as 1F and -1 as
        // FFFF.
        std::snprintf(number, sizeof number, "%X", static_cast<unsigned>(status));
        text.Substitute(number, 1);
        return text;
    }
    }
}

// The reason is fetched when this is called, not when the run failed, so call it before the engine
// is used for something else.
void cExportMgr::ShowExportError(WORD status) const {
    cString text = ExportErrorText(status);
    const std::string reason = iexdb::LastMessage();
    if (!reason.empty()) {
        text.Append(std::string_view("\n\n"));
        text.Append(std::string_view(reason));
    }
    Warn(text);
}

// ---- the callback ------------------------------------------------------------------------------

extern "C" int IMPEXPUPDATE(LONG record) {
    cExportMgr* manager = cExportMgr::Current();
    cCopyThermoDlg* progress = manager ? manager->GetProgress() : nullptr;
    // With no run or no dialog the answer is 0, which lets the filter go on.
    if (!progress)
        return 0;
    if (progress->GetCancelFlag() != 0)
        return 1;
    // The caller is the engine, behind a C interface, so no exception may leave this function.
    try {
        progress->SetProgress(record);
    } catch (...) {
        // The filter is told nothing of a dialog that could not be drawn.
    }
    return 0;
}

// An empty name selects the dialog, any other the stored specification. The manager is local, so
// its block and option string are released when the command ends.
WORD cExportRunner::RunExport(cDatabaseDoc& database, cDbAppSession& session, const cString& name) {
    cExportMgr manager(cVantorApp::Current(), &database, &session);
    return name.IsEmpty() ? manager.DoExport() : manager.ExportToFile(name);
}
