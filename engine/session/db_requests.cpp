// The request rounds of the database object: users, groups and the access
// levels of fields, through one request block per call.

#include "engine/session/db_database.h"

#include "engine/session/db_session.h"
#include "engine/session/engine_block.h"
#include "engine/session/engine_error.h"

#include "engine/engine_ids.h"

#include "platform/dbeng/dbeng.h"

#include <cstring>
#include <string.h>

namespace {

// The bytes read below are 12, 13 and 19, so byte 19 is the last one of an entry.
constexpr std::size_t kEntrySize = 20;
constexpr std::size_t kNameField = 21;  // 20 characters and the zero
constexpr std::size_t kGroupField = 33; // 32 characters and the zero

// One request block, wiped when it goes (an entry may carry a password).
struct Block {
    BYTE bytes[DB_REQUESTSIZE];
    explicit Block(WORD code) {
        std::memset(bytes, 0, sizeof bytes);
        // The code is stored low byte first, as are the field ids in Request12 and Request13.
        bytes[DBREQ_CODE] = static_cast<BYTE>(code);
        bytes[DBREQ_CODE + 1] = static_cast<BYTE>(code >> 8);
    }
    // explicit_bzero is used because a plain memset of memory about to go may be optimised away.
    ~Block() { explicit_bzero(bytes, sizeof bytes); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    // Copies a text with its zero into its field: false, copying nothing,
    // when it is longer than the field takes.
    bool text(std::size_t at, std::size_t room, const cString& value) {
        const std::string& text = value.Str();
        const std::size_t length = std::strlen(text.c_str());
        // The field must also hold the zero, so a room of 21 takes 20 characters and refuses 21.
        // The zero itself is not copied; it is there from the constructor's fill.
        if (length >= room)
            return false;
        std::memcpy(bytes + at, text.data(), length);
        return true;
    }
    void entry(const BYTE* record) { std::memcpy(bytes + DBREQ_ENTRY, record, kEntrySize); }
};

// Opens a round when none is open, and ends only the round it opened (on the
// failure path too; a failure to end it there is dropped).
class OwnRound {
public:
    // Inside a round that is already open, or when the begin is refused with a status, mOpened
    // stays false and the destructor sends no end.
    explicit OwnRound(cDbDatabase& db)
        : mDb(db), mOpened(!db.GetRequestRoundFlag() && db.RequestBegin() == 0) {}
    ~OwnRound() {
        if (!mOpened)
            return;
        // RequestEnd can throw, and an exception leaving a destructor would end the program, so it
        // is stopped here.
        try {
            mDb.RequestEnd();
        } catch (...) {
            mDb.GetSession()->ForgetCallbackFailure();
        }
    }
    OwnRound(const OwnRound&) = delete;
    OwnRound& operator=(const OwnRound&) = delete;

private:
    cDbDatabase& mDb;
    bool mOpened;
};

[[noreturn]] void TooLong() {
    throw cEngineError(0xFFFF, DBERR_BADARGUMENT, __LINE__, 0);
}

} // namespace

// Sends the block and rethrows a callback's failure, but hands the status back unjudged, so that
// each caller decides between throwing and answering it. The engine's answers come back in the
// same block.
WORD cDbDatabase::Send(BYTE* block) {
    const WORD status = DbRequest(mSession->GetSessionNumber(), block);
    mSession->ThrowIfFailed();
    return status;
}

WORD cDbDatabase::RequestBegin() {
    Block b(DBREQ_BEGIN);
    const WORD status = Send(b.bytes);
    if (status == 0)
        mRequestRound = 1;
    return status;
}

// The flag is cleared only after the check, so an end that throws leaves the round marked open.
WORD cDbDatabase::RequestEnd() {
    Block b(DBREQ_END);
    const WORD status = Send(b.bytes);
    mSession->Check(status, __LINE__);
    mRequestRound = 0;
    return status;
}

// Sends the commit request through the session; once it succeeds the round counts as closed, and
// the next OwnRound begins a new one.
WORD cDbDatabase::RunSessionRequest() {
    const WORD status = mSession->Request15();
    if (status == 0)
        mRequestRound = 0;
    return mSession->Check(status, __LINE__);
}

// Answers the status instead of throwing it, so a caller can test whether a user exists. `entry`
// must have room for 20 bytes; it is zeroed for a name that is too long and otherwise filled
// whatever the status, so the status has to be looked at before the entry is used.
WORD cDbDatabase::Request1(const cString& name, BYTE* entry) {
    Block b(DBREQ_USER);
    if (!b.text(DBREQ_FIRSTTEXT, kNameField, name)) {
        std::memset(entry, 0, kEntrySize);
        return DBERR_BADARGUMENT;
    }
    const WORD status = Send(b.bytes);
    std::memcpy(entry, b.bytes + DBREQ_ENTRY, kEntrySize);
    return status;
}

void cDbDatabase::Request2(const cString& name, const BYTE* entry) {
    Block b(DBREQ_CREATE);
    b.entry(entry);
    // A name that does not fit is thrown before anything is sent, so the engine does not see a cut
    // name.
    if (!b.text(DBREQ_FIRSTTEXT, kNameField, name))
        TooLong();
    mSession->Check(Send(b.bytes), __LINE__);
}

void cDbDatabase::Request3(const cString& name) {
    Block b(DBREQ_DELETE);
    if (!b.text(DBREQ_FIRSTTEXT, kNameField, name))
        TooLong();
    mSession->Check(Send(b.bytes), __LINE__);
}

WORD cDbDatabase::Request4(const cString& name, const BYTE* entry) {
    Block b(DBREQ_WRITE);
    b.entry(entry);
    if (!b.text(DBREQ_FIRSTTEXT, kNameField, name))
        TooLong();
    return mSession->Check(Send(b.bytes), __LINE__);
}

void cDbDatabase::Request5(const cString& from, const cString& to) {
    Block b(DBREQ_RENAME);
    if (!b.text(DBREQ_FIRSTTEXT, kNameField, from) || !b.text(DBREQ_SECONDTEXT, kNameField, to))
        TooLong();
    mSession->Check(Send(b.bytes), __LINE__);
}

WORD cDbDatabase::Request7Text(BYTE number, cString& name) {
    Block b(DBREQ_GROUPNAME);
    b.bytes[DBREQ_BYTE] = number;
    const WORD status = mSession->Check(Send(b.bytes), __LINE__);
    // Puts a zero at the block's very end, so that reading the name cannot run past it.
    b.bytes[DB_REQUESTSIZE - 1] = 0;
    name = reinterpret_cast<const char*>(b.bytes + DBREQ_THIRDTEXT);
    return status;
}

// Unlike the requests that change users, the group requests answer a name that is too long, or an
// engine refusal, as a status and do not throw it.
WORD cDbDatabase::Request8(const cString& name) {
    Block b(DBREQ_NEWGROUP);
    if (!b.text(DBREQ_THIRDTEXT, kGroupField, name))
        return DBERR_BADARGUMENT;
    return Send(b.bytes);
}

WORD cDbDatabase::Request9(BYTE number) {
    Block b(DBREQ_DELETEGROUP);
    b.bytes[DBREQ_BYTE] = number;
    return Send(b.bytes);
}

WORD cDbDatabase::Request10(BYTE number, const cString& name) {
    Block b(DBREQ_RENAMEGROUP);
    b.bytes[DBREQ_BYTE] = number;
    if (!b.text(DBREQ_THIRDTEXT, kGroupField, name))
        return DBERR_BADARGUMENT;
    return Send(b.bytes);
}

// The level comes back in the same byte of the block in which Request13 sends it. A field id of
// 0x0123 goes out as 0x23, then 0x01.
BYTE cDbDatabase::Request12(WORD fieldId, BYTE group) {
    Block b(DBREQ_LEVEL);
    b.bytes[DBREQ_WORD] = static_cast<BYTE>(fieldId);
    b.bytes[DBREQ_WORD + 1] = static_cast<BYTE>(fieldId >> 8);
    b.bytes[DBREQ_BYTE] = group;
    mSession->Check(Send(b.bytes), __LINE__);
    return b.bytes[DBREQ_ANSWERBYTE];
}

void cDbDatabase::Request13(WORD fieldId, BYTE group, BYTE level) {
    Block b(DBREQ_SETLEVEL);
    b.bytes[DBREQ_WORD] = static_cast<BYTE>(fieldId);
    b.bytes[DBREQ_WORD + 1] = static_cast<BYTE>(fieldId >> 8);
    b.bytes[DBREQ_BYTE] = group;
    b.bytes[DBREQ_ANSWERBYTE] = level;
    mSession->Check(Send(b.bytes), __LINE__);
}

std::unique_ptr<cOrderedCollection> cDbDatabase::Request7List() {
    auto names = std::make_unique<cOrderedCollection>(cCollection::Ownership::Owns, 10);
    // Holds one round around all eight requests, and ends it also when one of them throws.
    OwnRound round(*this);
    for (BYTE number = 1; number <= 8; ++number) {
        cString name;
        Request7Text(number, name);
        // Unnamed groups are left out, so a place in the list is not a group number: with only
        // groups 1 and 3 named, group 3 stands at index 1.
        if (!name.IsEmpty())
            names->Add(std::make_unique<cString>(name));
    }
    return names;
}

WORD cDbDatabase::Request7Count() {
    return static_cast<WORD>(Request7List()->Count());
}

// Answers the group's number, or 0 for no match, which is free because numbers start at 1. A
// number whose request fails is passed over, and an empty stored name does not match even an empty
// `name`.
WORD cDbDatabase::Request7Find(const cString& name) {
    for (BYTE number = 1; number <= 8; ++number) {
        Block b(DBREQ_GROUPNAME);
        b.bytes[DBREQ_BYTE] = number;
        if (Send(b.bytes) != 0)
            continue;
        b.bytes[DB_REQUESTSIZE - 1] = 0;
        const char* text = reinterpret_cast<const char*>(b.bytes + DBREQ_THIRDTEXT);
        if (*text && EngineTextEqual(text, name.Str().c_str()))
            return number;
    }
    return 0;
}

// Fetches the list of user names in one call, then looks up each user's entry with Request1 and
// keeps the names that fit `selector`.
std::unique_ptr<cOrderedCollection> cDbDatabase::Request1WithData(SHORT selector) {
    EngineBlock block(1024);
    OwnRound round(*this);
    WORD count = 0, second = 0;
    mSession->Check(DbOp1109(mSession->GetSessionNumber(), block.Value(), &count, &second),
                    __LINE__);
    auto users = block.TerminatedList();
    auto kept = std::make_unique<cOrderedCollection>(cCollection::Ownership::Owns, 10);
    for (std::size_t i = 0; i < users->Count(); ++i) {
        const cString& name = *users->AtAs<cString>(i);
        BYTE entry[kEntrySize] = {};
        const WORD status = Request1(name, entry);
        bool take = false;
        // The choice for all users comes before the status test, so it keeps names whose lookup
        // failed. A selector that is none of the categories is a group number: 3 keeps the users
        // with 3 in byte 19.
        if (selector == kCategoryAllUsers)
            take = true;
        else if (status != 0)
            take = false; // a lookup that failed says nothing of the user's class
        else if (selector == kCategoryPrivileged)
            take = entry[12] || entry[13];
        else if (selector == kCategoryNoGroup)
            take = !entry[12] && !entry[13] && !entry[19];
        else
            take = selector >= 0 && entry[19] == selector;
        if (take)
            kept->Add(std::make_unique<cString>(name));
    }
    return kept;
}

// Bytes 12 and 13 win over the group: an entry with byte 12 set and group 4 is privileged, while
// one with both zero and group 4 answers 4.
SHORT cDbDatabase::ClassifyRequestEntry(const BYTE* entry) {
    if (entry[12] || entry[13])
        return kCategoryPrivileged;
    if (entry[19] == 0)
        return kCategoryNoGroup;
    return entry[19];
}

// Any status but 0 counts as not existing, a name too long for its field included.
WORD cDbDatabase::RequestEntryExists(const cString& name) {
    OwnRound round(*this);
    BYTE entry[kEntrySize] = {};
    return Request1(name, entry) == 0 ? 1 : 0;
}
