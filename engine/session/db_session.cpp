/*
 * Starts and ends an engine session and wraps the engine calls made under its number. A table from
 * session number to object lets callbacks, which are plain functions, find their session; the
 * callback methods answer 0 or pass the call to the installed record or report context. A failure
 * recorded during a callback waits in mCallbackFailure until the engine call has returned, and
 * then ThrowIfFailed rethrows it or ForgetCallbackFailure drops it. Wrappers therefore have to do
 * one of the two after an engine call, or the failure would surface at a later, unrelated one.
 */
#include "engine/session/db_session.h"

#include "engine/session/cleanup_report.h"
#include "engine/session/db_database.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"
#include "engine/session/db_record_stepper.h"
#include "engine/session/db_report_context.h"
#include "engine/session/engine_block.h"
#include "engine/session/engine_callbacks.h"
#include "engine/session/engine_error.h"

#include "platform/dbeng/dbeng.h"

#include "platform/win/kernel.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A static inside the function is built at first use, with all entries null. The pointers are
// borrowed: the destructor of a session clears its own entry.
std::array<cDbSession*, cDbSession::kSessionTableSize>& SessionTable() {
    static std::array<cDbSession*, cDbSession::kSessionTableSize> table{};
    return table;
}

} // namespace

cDbClient::~cDbClient() = default;

// ---- starting and ending ------------------------------------------------------

cDbSession::cDbSession(const char* fileName) {
    auto block = std::make_unique<DBSTARTBLOCK>();
    // The zero fill also ends the file name, which is copied below without its zero.
    std::memset(block.get(), 0, sizeof *block);
    DbGetStartDefaults(&block->defaults);
    const std::size_t length = fileName ? std::strlen(fileName) : 0;
    if (length > DB_MAXFILENAME) {
        // Carried whole or not at all: a cut name would open another file.
        throw cEngineError(0xFFFF, DBERR_NAMETOOLONG, __LINE__, 0);
    }
    if (length)
        std::memcpy(block->fileName, fileName, length);
    block->instance = GetModuleHandle(nullptr);
    FillEngineCallbacks(block->callbacks);
    block->keyboardCodePage = static_cast<WORD>(GetKBCodePage());
    block->version = DB_STARTBLOCK_VERSION;
    Start(*block);
}

cDbSession::cDbSession(const DBSTARTBLOCK& caller) {
    // Works on a copy because Start writes the session object into the block, and the caller's
    // block is const.
    auto block = std::make_unique<DBSTARTBLOCK>(caller);
    Start(*block);
}

void cDbSession::Start(DBSTARTBLOCK& block) {
    block.sessionObject = this;
    WORD number = 0xFFFF;
    WORD status = DbStartSession(&block, &number, 0);
    if (status == 0 && number >= kSessionTableSize) {
        // The table has no entry for such a number, so no callback could
        // find the session: it is refused rather than run half-connected.
        DbEndSession(number);
        status = DBERR_TOOMANYSESSIONS;
    }
    // Stored before the check, which passes the number on with a failing status.
    mSessionNumber = number;
    if (status == 0) {
        SessionTable()[number] = this;
        mRegistered = true;
    }
    Check(status, __LINE__);
}

cDbSession::~cDbSession() {
    // A session that did not get its table entry has nothing to end here.
    if (!mRegistered)
        return;
    // The callbacks are plain functions here, so there are no procedure
    // instances to free. The table entry is cleared whatever the engine
    // answers, so no callback can reach a session that is gone.
    SessionTable()[mSessionNumber] = nullptr;
    mRegistered = false;
    // A failure still waiting is dropped, since a destructor has no way to throw it.
    mCallbackFailure = nullptr;
    const WORD status = DbEndSession(mSessionNumber);
    if (status)
        ReportEngineCleanupFailure(mSessionNumber, status, "DbEndSession");
}

// Answers null both for a number outside the table and for an entry no session holds.
cDbSession* cDbSession::FromNumber(WORD number) {
    if (number >= kSessionTableSize)
        return nullptr;
    return SessionTable()[number];
}

// ---- callback failures --------------------------------------------------------

void cDbSession::RecordCallbackFailure(std::exception_ptr failure) noexcept {
    // Keeps the first failure only; later ones recorded before it is taken are dropped.
    if (!mCallbackFailure)
        mCallbackFailure = std::move(failure);
}

void cDbSession::ThrowIfFailed() {
    if (mCallbackFailure) {
        // The failure is taken out of the member before it is thrown, so that the next check does
        // not throw it a second time.
        std::exception_ptr failure = std::move(mCallbackFailure);
        mCallbackFailure = nullptr;
        std::rethrow_exception(failure);
    }
}

// A callback's failure goes before the status, so the caller gets the original exception and not
// just the engine's answer to the same call.
WORD cDbSession::Check(WORD status, int line) {
    ThrowIfFailed();
    return CheckEngineStatus(mSessionNumber, status, line, 0);
}

// ---- the database ---------------------------------------------------------------

WORD cDbSession::OpenDatabase() {
    WORD mode = 0;
    BYTE byteArgument = 0;
    BYTE security = 0;
    const WORD status = DbOpenDatabase(mSessionNumber, 1, &mode, &byteArgument, &security);
    ThrowIfFailed();
    if (status != 0) {
        if (status == DBERR_CANTOPEN)
            Check(status, __LINE__);
        return status;
    }
    // The session counts as open before the remaining work starts, so a failure thrown from that
    // work leaves a database that CloseDatabase still has to close.
    mDatabase = MakeDatabase();
    mOpenFlag = 1;
    mOpenTime = GetCurrentTime();
    // With nothing left to do, DbAfterOpen is not called either. With mode 1 and security 0,
    // UpdateToLatest runs, RecalcSecurity does not, and DbAfterOpen follows.
    if (mode == 0 && security == 0)
        return 0;
    if (mode == 2)
        CreateInputForm(byteArgument);
    else if (mode == 1)
        UpdateToLatest(byteArgument);
    if (security != 0)
        RecalcSecurity(security);
    Check(DbAfterOpen(mSessionNumber), __LINE__);
    return 0;
}

void cDbSession::CloseDatabase() {
    if (mOpenFlag) {
        // The database object goes while the engine still has the database open.
        mDatabase.reset();
        mOpenFlag = 0;
    }
    // Called even when mOpenFlag is 0: if MakeDatabase threw during OpenDatabase, the engine's
    // database is open without the flag.
    DbCloseDatabase(mSessionNumber);
    // Closing is part of every cleanup path; nothing it meets is thrown.
    ForgetCallbackFailure();
}

WORD cDbSession::CreateDatabase() {
    Check(DbCreateDatabase(mSessionNumber), __LINE__);
    try {
        mDatabase = MakeDatabase();
    } catch (...) {
        // A database this call made and cannot hand on is not left behind.
        DiscardNewDatabase();
        throw;
    }
    mOpenTime = GetCurrentTime();
    mOpenFlag = 1;
    return 0;
}

// Drops the object first, then has the engine discard the database. If the engine refuses, the
// database is at least closed; the answer is still the status of the discard.
WORD cDbSession::DiscardNewDatabase() {
    mDatabase.reset();
    mOpenFlag = 0;
    const WORD status = DbDiscardNewDatabase(mSessionNumber);
    if (status)
        DbCloseDatabase(mSessionNumber);
    ForgetCallbackFailure();
    return status;
}

// The status is the answer to the question, so it is returned and not thrown; only a callback's
// failure throws.
WORD cDbSession::CheckRight(WORD right) {
    const WORD status = DbCheckRight(mSessionNumber, right, 1);
    ThrowIfFailed();
    return status;
}

WORD cDbSession::LockDatabase() {
    const WORD status = DbLockDatabase(mSessionNumber);
    // Set before anything can throw, so the flag matches the engine's answer even when a callback
    // failed during the call.
    mLockFlag = status == 0 ? 1 : 0;
    ThrowIfFailed();
    // A database locked by someone else is an expected answer and is returned; other failures go
    // through Check.
    if (status == DBERR_LOCKED)
        return status;
    return Check(status, __LINE__);
}

WORD cDbSession::UnlockDatabase() {
    const WORD status = DbUnlockDatabase(mSessionNumber);
    // Status 0 clears the flag, and a failing unlock leaves it nonzero, so the database still
    // counts as locked.
    mLockFlag = status;
    return Check(status, __LINE__);
}

std::unique_ptr<cDbDatabase> cDbSession::MakeDatabase() {
    return std::make_unique<cDbDatabase>(this);
}

// ---- base answers of the callbacks ---------------------------------------------

WORD cDbSession::OnPercentIndex(SHORT) {
    return 0;
}
WORD cDbSession::OnPercentSearch(SHORT) {
    return 0;
}
WORD cDbSession::OnPercentSort(SHORT) {
    return 0;
}
WORD cDbSession::OnPercentLex(SHORT) {
    return 0;
}
WORD cDbSession::OnPercentSpare(SHORT) {
    return 0;
}
WORD cDbSession::OnPercentRecovery(SHORT) {
    return 0;
}
WORD cDbSession::CheckForUserAbort() {
    return 0;
}

// The record context's OnProgAssign gives no answer, so the engine gets 0 with or without a
// context.
WORD cDbSession::OnProgAssign(WORD a, WORD b, WORD c, void* p) {
    if (mRecordContext)
        mRecordContext->OnProgAssign(a, b, c, p);
    return 0;
}

WORD cDbSession::OnChangedRights() {
    return 0;
}
WORD cDbSession::GetNewPassword(LPSTR, LPSTR, LPSTR, WORD, WORD*) {
    return 0;
}
WORD cDbSession::GetPassword(LPSTR, LPSTR, WORD, WORD*) {
    return 0;
}
WORD cDbSession::RemovePasswordPrompt() {
    return 0;
}
WORD cDbSession::UpgradePrompt(void*) {
    return 0;
}
WORD cDbSession::AlertBadIndex() {
    return 0;
}
WORD cDbSession::OnRecoverPhase(WORD) {
    return 0;
}
WORD cDbSession::OnRecoverWarning(WORD) {
    return 0;
}
WORD cDbSession::OnFatalError(WORD) {
    return 0;
}
WORD cDbSession::AlertMessage(WORD) {
    return 0;
}

WORD cDbSession::OnPreReport(WORD) {
    if (!mReportContext)
        return 0;
    // The report gets a holder of this session that names no handle, so its
    // end frees nothing.
    cDbHandle report(0, this);
    return mReportContext->OnPreReport(report);
}

WORD cDbSession::OnRplrf(WORD a, WORD b) {
    return mReportContext ? mReportContext->OnReportLine(a, b) : 0;
}

WORD cDbSession::OnAtMessage(LPCSTR text) {
    // A null text reaches the context as an empty string, so overrides need no null test.
    if (mRecordContext)
        mRecordContext->OnAtMessage(cString(text ? text : ""));
    return 0;
}

WORD cDbSession::OnAtHelp(LPCSTR text, WORD value) {
    if (mRecordContext)
        mRecordContext->OnAtHelp(cString(text ? text : ""), value);
    return 0;
}

WORD cDbSession::OnDitto(WORD value) {
    return mRecordContext ? mRecordContext->OnDitto(value) : 0;
}

WORD cDbSession::InAdd() {
    return 0;
}
WORD cDbSession::InUpdate() {
    return 0;
}
WORD cDbSession::CreateInputForm(WORD) {
    return 0;
}
WORD cDbSession::UpdateToLatest(WORD) {
    return 0;
}

WORD cDbSession::OnAtLayout(void* p) {
    return mRecordContext ? mRecordContext->OnAtLayout(p) : 0;
}

WORD cDbSession::OnCopyDesignPhase(WORD) {
    return 0;
}

// Without a record context nothing is written through `answer`, and the engine keeps whatever it
// put there.
WORD cDbSession::IsFieldInLayout(WORD session, WORD* answer) {
    if (mRecordContext)
        mRecordContext->IsFieldInLayout(session, answer);
    return 0;
}

WORD cDbSession::OnAggrCell(WORD session, WORD v1, WORD v2, WORD v3, WORD v4, WORD v5, WORD v6,
                            WORD v7, void* p) {
    return mReportContext ? mReportContext->OnAggrCell(session, v1, v2, v3, v4, v5, v6, v7, p) : 0;
}

WORD cDbSession::LookupErrorMessage(LPCSTR) {
    return 0;
}

// ---- session wrappers -------------------------------------------------------------

cString cDbSession::GetDatabasePath() const {
    auto block = std::make_unique<DBSTARTBLOCK>();
    std::memset(block.get(), 0, sizeof *block);
    DbGetSessionBlock(mSessionNumber, block.get());
    // The length is bounded by the field, so a name that fills it without a zero is still read
    // correctly.
    return cString(
        std::string_view(block->fileName, strnlen(block->fileName, sizeof block->fileName)));
}

cString cDbSession::GetDatabaseFileName() const {
    // The path is kept in a local because `name` only views its characters.
    const cString path = GetDatabasePath();
    const std::string_view name = path.Str();
    const std::size_t slash = name.rfind('/');
    // For "data/stock" the slash is at 4, so the name starts at 5 and is "stock"; a path without a
    // slash is answered whole.
    return cString(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

cString cDbSession::Op1122() {
    cString text;
    {
        EngineBlock block(1024);
        const WORD status = DbOp1122(mSessionNumber, block.Value());
        ThrowIfFailed();
        if (status == 0)
            text = block.Text();
        else
            Check(status, __LINE__);
    }
    return text;
}

// Answers the list the engine writes into a block. `flag` is set only when the call succeeds, and
// a list that cannot be read is turned into DBERR_LOCKLIST.
std::unique_ptr<cOrderedCollection> cDbSession::GetLockHolders(WORD kind, WORD* flag) {
    std::unique_ptr<cOrderedCollection> list;
    WORD status = 0;
    {
        EngineBlock block(1024);
        BYTE flagByte = 0;
        status = DbGetLockHolders(mSessionNumber, block.Value(), kind, &flagByte);
        ThrowIfFailed();
        if (status == 0) {
            if (flag)
                *flag = flagByte;
            try {
                list = block.TerminatedList();
            } catch (...) {
                status = DBERR_LOCKLIST;
            }
        }
    }
    // Checked outside the inner scope, so the block is already released when a failing status is
    // thrown.
    Check(status, __LINE__);
    return list;
}

void cDbSession::GetStatusText(LPSTR buffer, std::size_t size) const {
    if (!buffer || size == 0)
        return;
    DBSTATUSRECORD record{};
    DbGetSessionStatus(mSessionNumber, &record);
    const std::size_t length = strnlen(record.text, sizeof record.text);
    // Leaves room for the zero: a text of 15 characters in a buffer of 10 gives 9 characters and
    // the zero at index 9. The test for size 0 above keeps size - 1 from wrapping round.
    const std::size_t n = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, record.text, n);
    buffer[n] = 0;
}

// The engine takes the input before the output, the reverse of this method's order.
void cDbSession::Op1162(LPSTR output, LPCSTR input) {
    Check(DbOp1162(mSessionNumber, input, output), __LINE__);
}

// ---- record sets and handles ---------------------------------------------------------

void cDbSession::Op1135(cString& dateText, cString& timeText) {
    char date[DB_DATETIMETEXTSIZE] = {};
    char time[DB_DATETIMETEXTSIZE] = {};
    Check(DbOp1135(mSessionNumber, date, time), __LINE__);
    // Ends both texts inside their buffers whatever the engine wrote. The caller's strings are
    // assigned only after the check, so a failing call leaves them as they were.
    date[DB_DATETIMETEXTSIZE - 1] = 0;
    time[DB_DATETIMETEXTSIZE - 1] = 0;
    dateText = date;
    timeText = time;
}

WORD cDbSession::Op1137ToString(LPCSTR expression, cString& text, WORD* flag) {
    // A failing call leaves the length the engine wrote undefined, so nothing
    // is copied then; on success the copy stops at the block's end whatever
    // length the engine gave.
    text = "";
    EngineBlock block(1024);
    WORD length = 0;
    BYTE flagByte = 0;
    const WORD status = DbOp1137(mSessionNumber, expression, block.Value(), &length, &flagByte);
    ThrowIfFailed();
    // A refusal is not reported: the answer is 0, the text is empty and `flag` stays untouched.
    if (status != 0)
        return 0;
    if (const auto* bytes = static_cast<const char*>(LockEngineBlock(block.Value()))) {
        const std::size_t room = std::min<std::size_t>(length, block.Size());
        // The text also stops at its first zero: a length of 12 with a zero at index 5 gives 5
        // characters.
        const std::size_t n = room ? strnlen(bytes, room) : 0;
        text = std::string_view(bytes, n);
        UnlockEngineBlock(block.Value());
    }
    if (flag)
        *flag = flagByte;
    return 0;
}

// Runs the same engine call for its flag alone and drops the text. The answer is the flag, not a
// status; a failing status goes through Check.
WORD cDbSession::Op1137(LPCSTR expression) {
    WORD status = 0;
    BYTE flagByte = 0;
    {
        // The block is not held locked across the call, so that the engine
        // can still enlarge it for a long expression.
        EngineBlock block(1024);
        WORD length = 0;
        status = DbOp1137(mSessionNumber, expression, block.Value(), &length, &flagByte);
    }
    Check(status, __LINE__);
    return flagByte;
}

std::unique_ptr<cDbRecordSet> cDbSession::OpenRecordSet(cDbHandle& retrieve, cDbHandle* sort) {
    return std::make_unique<cDbRecordSet>(retrieve, sort);
}

std::unique_ptr<cDbRecordSet> cDbSession::OpenSpecRecordSet(cDbHandle& retrieve, cDbHandle& sort) {
    // An empty sort order is not handed to the engine; the set is then opened from the search
    // criteria alone.
    if (sort.IsEmpty())
        return std::make_unique<cDbRecordSet>(retrieve);
    return std::make_unique<cDbRecordSet>(retrieve, &sort);
}

std::unique_ptr<cDbRecordSet> cDbSession::OpenAllRecords() {
    return std::make_unique<cDbRecordSet>(this);
}

std::unique_ptr<cDbHandle> cDbSession::NewRecordHandle() {
    return std::make_unique<cDbHandle>(this, cDbHandle::kKindRecord);
}

WORD cDbSession::Request15() {
    BYTE block[DB_REQUESTSIZE] = {};
    // Only the low byte of the code is written; the high byte stays 0 from the fill.
    block[DBREQ_CODE] = DBREQ_COMMIT;
    return Check(DbRequest(mSessionNumber, block), __LINE__);
}

namespace {

// A holder over a list the engine answered, or null.
std::unique_ptr<cDbHandle> ListHolder(cDbSession* session, WORD status, WORD handle,
                                      WORD* statusOut) {
    // Given out before the test, so the caller can tell why it got null.
    if (statusOut)
        *statusOut = status;
    if (status != 0)
        return nullptr;
    return std::make_unique<cDbHandle>(handle, session);
}

} // namespace

std::unique_ptr<cDbHandle> cDbSession::QueryStoredItems(WORD kind, WORD second, WORD* status) {
    WORD handle = 0;
    const WORD st = DbQueryStoredItems(mSessionNumber, kind, second, &handle);
    // Drops a callback's failure instead of throwing it, so the caller learns the outcome from
    // `status` and the null answer alone.
    ForgetCallbackFailure();
    auto list = ListHolder(this, st, handle, status);
    // The holder is made from the handle alone, so the kind asked for is set on it afterwards.
    if (list)
        list->SetKind(kind);
    return list;
}

// Works like QueryStoredItems, but from a query of `size` bytes, and sets no kind on the holder.
std::unique_ptr<cDbHandle> cDbSession::QueryList(const void* query, WORD size, WORD* status) {
    WORD handle = 0;
    const WORD st = DbQueryList(mSessionNumber, query, size, &handle);
    ForgetCallbackFailure();
    return ListHolder(this, st, handle, status);
}
