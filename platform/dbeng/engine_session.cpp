#include "platform/dbeng/engine_session.h"

#include "platform/dbeng/database_file_internal.h"

#include "platform/dbeng/security.h"
#include "platform/dbeng/stored_items.h"
#include "platform/dbeng/update_run.h"

#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/kernel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <random>
#include <unistd.h>

namespace dbeng {

namespace {

std::uint64_t ListBit(WORD fieldId) {
    return std::uint64_t{1} << (fieldId % 64);
}

} // namespace

void RecordValues::make(std::size_t k) const {
    mRow.value(k, mValues[k].second);
    mMade[k] = kFromRow;
    --mToMake;
    if (mRow.retaken() != mRowTaken)
        followRow();
}

void RecordValues::followRow() const {
    mRowTaken = mRow.retaken();
    for (std::size_t k = 0; k < mMade.size(); ++k)
        if (mMade[k] == kFromRow)
            mRow.value(k, mValues[k].second);
}

void RecordValues::spread() const {
    if (mSpread)
        return;
    mSpread = true;
    const std::size_t n = mRow.size();
    mValues.resize(n);
    std::uint64_t mayList = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const WORD id = mRow.field(k);
        mValues[k].first = id;
        mayList |= ListBit(id);
    }
    mMayList = mayList;
    mMade.assign(n, 0);
    mToMake = n;
}

FieldValues& RecordValues::all() {
    spread();
    for (std::size_t k = 0; mToMake > 0 && k < mMade.size(); ++k)
        if (!mMade[k])
            make(k);
    // The caller may list other fields.
    mMayList = ~std::uint64_t{0};
    return mValues;
}

const FieldValues& RecordValues::all() const {
    return const_cast<RecordValues*>(this)->all();
}

std::size_t RecordValues::indexOf(WORD fieldId) const {
    const auto look = [&](std::size_t n, auto idAt) {
        for (std::size_t k = mNextPlace; k < n; ++k)
            if (idAt(k) == fieldId) {
                mNextPlace = k + 1;
                return k;
            }
        for (std::size_t k = 0; k < n && k < mNextPlace; ++k)
            if (idAt(k) == fieldId) {
                mNextPlace = k + 1;
                return k;
            }
        return n;
    };
    if (!mSpread)
        return look(mRow.size(), [this](std::size_t k) { return mRow.field(k); });
    if (!(mMayList & ListBit(fieldId)))
        return mValues.size();
    return look(mValues.size(), [this](std::size_t k) { return mValues[k].first; });
}

const Value* RecordValues::find(WORD fieldId) const {
    spread();
    // The field found last, asked for again (a put, then the write of the
    // change), is where it was.
    const bool again =
        mNextPlace > 0 && mNextPlace <= mValues.size() && mValues[mNextPlace - 1].first == fieldId;
    const std::size_t k = again ? mNextPlace - 1 : indexOf(fieldId);
    if (k == mValues.size())
        return nullptr;
    if (k < mMade.size() && !mMade[k])
        make(k);
    return &mValues[k].second;
}

ValueView RecordValues::view(WORD fieldId) const {
    const std::size_t k = indexOf(fieldId);
    if (!mSpread)
        return k == mRow.size() ? ValueView{} : mRow.view(k);
    if (k == mValues.size())
        return {};
    if (k < mMade.size() && !mMade[k]) {
        const ValueView v = mRow.view(k);
        if (mRow.retaken() != mRowTaken)
            followRow();
        return v;
    }
    return ViewOf(mValues[k].second);
}

void RecordValues::set(WORD fieldId, Value value) {
    place(fieldId) = std::move(value);
}

inline Value& RecordValues::append(WORD fieldId) {
    auto& added = mValues.emplace_back();
    added.first = fieldId;
    mMayList |= ListBit(fieldId);
    return added.second;
}

inline Value& RecordValues::writtenAt(std::size_t k) {
    // Written over, the value is no longer to be made from the row.
    if (k < mMade.size()) {
        if (!mMade[k])
            --mToMake;
        mMade[k] = kWritten;
    }
    return mValues[k].second;
}

Value& RecordValues::place(WORD fieldId) {
    spread();
    if (const std::size_t k = indexOf(fieldId); k < mValues.size())
        return writtenAt(k);
    return append(fieldId);
}

Value* RecordValues::placeNew(WORD fieldId, std::size_t& listed) {
    spread();
    listed = indexOf(fieldId);
    return listed < mValues.size() ? nullptr : &append(fieldId);
}

void RecordValues::replace(std::size_t listed, Value value) {
    writtenAt(listed) = std::move(value);
}

void RecordValues::assign(FieldValues values) {
    mValues = std::move(values);
    mMayList = 0;
    for (const auto& [id, value] : mValues)
        mMayList |= ListBit(id);
    mMade.clear();
    mToMake = 0;
    mSpread = true;
    mNextPlace = 0;
}

void RecordValues::hold(StoredRow& row) {
    mRow.swap(row);
    mRowTaken = mRow.retaken();
    // The row's fields are listed in the values only when a value is asked
    // for or set: a record only read is read from the row.
    mValues.clear();
    mMade.clear();
    mToMake = 0;
    mSpread = false;
    mNextPlace = 0;
}

void RecordValues::clear() {
    mValues.clear();
    mMayList = 0;
    mMade.clear();
    mToMake = 0;
    mSpread = true;
    mNextPlace = 0;
}

void RecordObject::clearForReuse() {
    // Member by member, so that the room of each stays for its next use.
    kind = Kind::Record;
    rid = 0;
    changed.clear();
    preset.clear();
    lockRow = 0;
    textsOf = Texts::Labels;
    // Most records never hold a text of a list, an attached object or a
    // program's run: an empty map is left as it is.
    if (!texts.empty())
        texts.clear();
    data.clear();
    listKind = 0;
    if (!slots.empty())
        slots.clear();
    stepField = 0;
    edits = 0;
    if (!programRan.empty())
        programRan.clear();
    mValues.clear();
}

std::recursive_mutex& EngineSession::TableLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::array<std::shared_ptr<EngineSession>, EngineSession::kTableSize>& EngineSession::Table() {
    static std::array<std::shared_ptr<EngineSession>, kTableSize> table;
    return table;
}

std::shared_ptr<EngineSession> EngineSession::Find(WORD number) {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    if (number >= kTableSize)
        return nullptr;
    return Table()[number];
}

void EngineSession::Enter(WORD number, std::shared_ptr<EngineSession> session) {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    sLive[number] = session.get();
    Table()[number] = std::move(session);
}

void EngineSession::Leave(WORD number) {
    std::shared_ptr<EngineSession> s;
    {
        std::lock_guard<std::recursive_mutex> guard(TableLock());
        sLive[number] = nullptr;
        s = std::move(Table()[number]);
    }
    if (!s)
        return;
    try {
        s->closeDatabase();
    } catch (...) {
    }
    // Ended by a callback inside a call on it: freed as that call returns.
    EngineSession* ended = s.get();
    if (ended->mCalls > 0)
        ended->mEndedInCall = std::move(s);
}

void EngineSession::endAfterCall() {
    // The last thing the call does: the session goes with this.
    std::shared_ptr<EngineSession> ended = std::move(mEndedInCall);
    mFreedInCall.clear();
}

EngineSession::EngineSession(WORD number, const DBSTARTBLOCK& block)
    : mNumber(number), mBlock(block) {}

EngineSession::~EngineSession() {
    closeDatabase();
}

SessionSecurity& EngineSession::security() {
    if (!mSecurity)
        mSecurity = std::make_unique<SessionSecurity>();
    return *mSecurity;
}

void EngineSession::beforeCall() {
    if (!mSecurity) {
        if (mDatabase)
            PollSecurity(*this);
        return;
    }
    SessionSecurity& sec = *mSecurity;
    sec.lookedThisCall = false;
    if (!mDatabase)
        return;
    // Most calls come within a millisecond of the last look.
    if (std::chrono::steady_clock::now() - sec.lastLook >= SessionSecurity::kLookEvery)
        PollSecurity(*this);
}

ItemSessionState& EngineSession::items() {
    if (!mItems)
        mItems = std::make_unique<ItemSessionState>();
    return *mItems;
}

std::string EngineSession::fileName() const {
    return std::string(mBlock.fileName, strnlen(mBlock.fileName, sizeof mBlock.fileName));
}

void EngineSession::fail(DBSTATUS status, const std::string& text, WORD subject) {
    mStatus.status = status;
    mStatus.subject = subject;
    std::memset(mStatus.text, 0, sizeof mStatus.text);
    // The texts are the engine's own in UTF-8 (file names among them); the
    // record is read in code page 1252, a file name as the front end named
    // it. A long text is cut at its end.
    std::string cp = win::SystemTextFromUtf8(text);
    std::memcpy(mStatus.text, cp.data(), std::min(cp.size(), sizeof mStatus.text - 1));
}

DBSTATUS EngineSession::failCall() noexcept {
    DBSTATUS status = DBERR_STORAGE;
    WORD field = 0;
    try {
        std::string text;
        try {
            throw;
        } catch (const EngineError& e) {
            status = e.status();
            text = e.what();
            field = e.fieldId();
        } catch (const SqliteError& e) {
            status = detail::StatusOf(e);
            text = detail::TextOf(e, "The database files could not be read or written");
        } catch (const std::bad_alloc&) {
            status = DBERR_NOMEMORY;
            text = "There is not enough memory.";
        } catch (const std::exception& e) {
            status = DBERR_STORAGE;
            text = e.what();
        } catch (...) {
            status = DBERR_STORAGE;
            text = "An unexpected failure.";
        }
        if (mCallbackFailed && status == DBERR_USERABORT)
            text = "A callback of the front end failed; the call was stopped.";
        // A refused value names its field; any other failure the stored
        // record the call concerned, its number cut to the word's range.
        const WORD subject =
            field ? field : static_cast<WORD>(std::clamp<std::int64_t>(mCallRecord, 0, 0xFFFF));
        fail(status, text, subject);
    } catch (...) {
    }
    return status;
}

bool EngineSession::userAborted() {
    auto entry = mBlock.callbacks.checkForUserAbort;
    if (!entry)
        return false;
    try {
        return entry(mNumber) == 2;
    } catch (...) {
        mCallbackFailed = true;
        return true;
    }
}

void EngineSession::percent(DBPERCENTPROC DBCALLBACKS::*member, SHORT value) {
    auto entry = mBlock.callbacks.*member;
    if (!entry)
        return;
    try {
        entry(mNumber, value);
    } catch (...) {
        mCallbackFailed = true;
    }
}

bool EngineSession::recoverConsent(WORD total) {
    auto entry = mBlock.callbacks.recoverWarning;
    if (!entry)
        return false; // nobody to ask: the index file is not touched
    try {
        return entry(mNumber, total) != 2;
    } catch (...) {
        mCallbackFailed = true;
        return false;
    }
}

void EngineSession::recoverPhase(WORD phase) {
    auto entry = mBlock.callbacks.recoverPhase;
    if (!entry)
        return;
    try {
        entry(mNumber, phase);
    } catch (...) {
        mCallbackFailed = true;
    }
}

void EngineSession::writeBlock(DWORD block, std::string_view bytes) {
    HGLOBAL memory = reinterpret_cast<HGLOBAL>(static_cast<std::uintptr_t>(block));
    if (!block)
        throw EngineError(DBERR_BADARGUMENT, "No block was given for the result.");
    void* address = GlobalLock(memory);
    if (!address)
        throw EngineError(DBERR_BADARGUMENT, "The block for the result is not valid.");
    if (GlobalSize(memory) < bytes.size()) {
        auto expand = mBlock.callbacks.expandHandle;
        WORD answer = 1;
        if (expand && bytes.size() <= 0xFFFF) {
            try {
                answer = expand(block, static_cast<WORD>(bytes.size()), &address);
            } catch (...) {
                mCallbackFailed = true;
                answer = 1;
            }
        }
        if (answer != 0 || !address || GlobalSize(memory) < bytes.size()) {
            GlobalUnlock(memory);
            throw EngineError(DBERR_NOMEMORY, "The block for the result could not be enlarged.");
        }
    }
    std::memcpy(address, bytes.data(), bytes.size());
    GlobalUnlock(memory);
}

WORD EngineSession::newHandle() {
    // Numbers are handed out in turn rather than the lowest free one first,
    // so that a number just freed is not at once another object's.
    for (int tries = 0; tries < 0x10000; ++tries) {
        WORD h = mNextHandle++;
        if (mNextHandle == 0)
            mNextHandle = 1;
        if (h == 0)
            continue;
        if (h >= mHandles.size())
            mHandles.resize(std::max<std::size_t>(h + 1, mHandles.size() * 2));
        if (!mHandles[h].record && !mHandles[h].set)
            return h;
    }
    throw EngineError(DBERR_NOMEMORY, "All 65,535 handles of the session are in use.");
}

namespace {

constexpr std::size_t kSpareRecords = 16;

} // namespace

std::unique_ptr<RecordObject> EngineSession::newRecordObject() {
    if (mSpareRecords.empty())
        return std::make_unique<RecordObject>();
    std::unique_ptr<RecordObject> record = std::move(mSpareRecords.back());
    mSpareRecords.pop_back();
    record->clearForReuse();
    return record;
}

WORD EngineSession::addRecord(std::unique_ptr<RecordObject> record) {
    WORD h = newHandle();
    mHandles[h].record = std::move(record);
    return h;
}

WORD EngineSession::addRecordSet(std::unique_ptr<RecordSet> set) {
    WORD h = newHandle();
    mHandles[h].set = std::move(set);
    return h;
}

void EngineSession::NoRecord(WORD handle) {
    throw EngineError(DBERR_BADHANDLE,
                      "The handle " + std::to_string(handle) + " is no record of this session.");
}

RecordSet& EngineSession::recordSet(WORD handle) {
    if (handle >= mHandles.size() || !mHandles[handle].set)
        throw EngineError(DBERR_BADHANDLE, "The handle " + std::to_string(handle) +
                                               " is no record set of this session.");
    return *mHandles[handle].set;
}

void EngineSession::freeHandle(WORD handle) {
    RecordObject& r = record(handle);
    if (r.lockRow && mDatabase) {
        std::int64_t row = r.lockRow;
        r.lockRow = 0;
        mDatabase->unlockRow(row);
    }
    // Freed from a callback, the record waits for the outermost call to
    // return, and its room is not handed to the next record made meanwhile.
    if (mCalls > 1)
        mFreedInCall.push_back(std::move(mHandles[handle].record));
    // Only a record's room is kept: a block or a list may hold much more.
    else if (mSpareRecords.size() < kSpareRecords && r.kind == RecordObject::Kind::Record &&
             r.data.empty())
        mSpareRecords.push_back(std::move(mHandles[handle].record));
    else
        mHandles[handle].record.reset();
}

EngineSession::RecordToAdd::RecordToAdd(EngineSession& s)
    : mSession(s), mRecord(std::move(s.mToAdd)) {
    if (!mRecord)
        mRecord = std::make_unique<RecordObject>();
    // Only the values, their changes and the stored id are ever set in it.
    mRecord->rid = 0;
    mRecord->changed.clear();
    mRecord->held().clear();
}

EngineSession::RecordToAdd::~RecordToAdd() {
    if (!mSession.mToAdd)
        mSession.mToAdd = std::move(mRecord);
}

void EngineSession::freeRecordSet(WORD handle) {
    recordSet(handle);
    mHandles[handle].set.reset();
}

void EngineSession::NoDatabase() {
    throw EngineError(DBERR_NODATABASE, "The session has no open database.");
}

void EngineSession::closeDatabase() {
    // Handles go before the database they read from.
    mFreedInCall.clear();
    mHandles.clear();
    mHandles.shrink_to_fit();
    previousRecord.reset();
    updateRun.reset();
    mItems.reset();
    mSecurity.reset(); // a round open drops its changes
    if (mDatabase) {
        try {
            // Bodies this session wrote and nothing came to name.
            ItemStore(*mDatabase).dropOrphans(mDatabase->owner());
        } catch (...) {
        }
    }
    mDatabase.reset(); // releases the session's rows of the lock table
}

LockIdentity EngineSession::identity() const {
    LockIdentity who;
    if (!mNetworkId.empty()) {
        who.user = win::Cp1252ToUtf8(mNetworkId);
    } else {
        struct passwd* pw = getpwuid(geteuid());
        const char* env = std::getenv("USER");
        who.user = pw && pw->pw_name ? pw->pw_name : (env ? env : "unknown user");
    }
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0 || !host[0])
        std::strcpy(host, "localhost");
    who.host = host;
    who.pid = getpid();
    who.started = DatabaseFile::ProcessStartTime(who.pid);
    std::random_device device;
    std::uniform_int_distribution<std::int64_t> pick(1, (std::int64_t{1} << 62));
    who.owner = pick(device);
    return who;
}

} // namespace dbeng
