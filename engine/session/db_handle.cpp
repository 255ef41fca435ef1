/*
 * Wraps one engine handle, addressed by session number and handle, and offers its field text,
 * locks, record changes and attached objects. Failures come back as a status or are raised through
 * the session's checks. Attached objects live in engine slots that hold a raw pointer, a stored
 * reference and a state; the methods read a slot into a local record, change it and write it back.
 * Adding or updating a record stores its objects first, because the record holds their references.
 * Locks nest through mLockCount, so inner Lock and Unlock calls do not reach the engine.
 */
#include "engine/session/db_handle.h"

#include "engine/session/cleanup_report.h"
#include "engine/session/db_database.h"
#include "engine/session/db_object_data_stream.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_block.h"
#include "engine/session/engine_error.h"

#include "shell/shell_ids.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/coded_exception.h"

#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

// Takes over a handle that already exists; the destructor will free it.
cDbHandle::cDbHandle(WORD handle, cDbSession* session) {
    Init(handle, session);
}

cDbHandle::cDbHandle(cDbSession* session, WORD kind) {
    Create(session, kind);
}

cDbHandle::~cDbHandle() {
    // Session number 0 is a real session, so only the session and the handle
    // decide whether there is something to free.
    if (!mSession || mHandle == 0)
        return;
    // The object slots are reached through the handle, so they are emptied before the handle is
    // freed.
    DropAttachedObjects();
    // A failed free is reported, not thrown, because this runs in a destructor.
    const WORD status = DbFreeHandle(mSessionNumber, mHandle);
    if (status)
        ReportEngineCleanupFailure(mSessionNumber, status, "DbFreeHandle");
}

void cDbHandle::Init(WORD handle, cDbSession* session) {
    mSession = session;
    mSessionNumber = session ? session->GetSessionNumber() : 0;
    mHandle = handle;
    mLockCount = 0;
    mKind = 0;
    // A handle from elsewhere may already carry objects. A needless true costs one walk over the
    // slots, while a wrong false would leave objects undeleted.
    mMayHoldObjects = true;
}

void cDbHandle::InitNew(WORD handle, cDbSession* session) {
    Init(handle, session);
    // Init has just set this to true, so it must be cleared after that call, not before.
    mMayHoldObjects = false;
}

void cDbHandle::Create(cDbSession* session, WORD kind) {
    mSessionNumber = 0;
    mSession = session;
    mLockCount = 0;
    if (session) {
        mSessionNumber = session->GetSessionNumber();
        WORD handle = 0;
        const WORD status = DbCreateHandle(mSessionNumber, &handle, kind);
        // The status is checked before mHandle is set, so a throw here leaves no handle number
        // from a failed call in the holder.
        session->Check(status, __LINE__);
        mHandle = handle;
        mMayHoldObjects = false;
    }
    mKind = kind;
}

namespace {

// Session number 0 is a real session, so a holder without a session must not
// reach the engine with it: it would name another session's handle.
void RequireSession(const cDbSession* session) {
    if (!session)
        throw std::logic_error("A handle holder without a session has no record.");
}

} // namespace

// ---- locks ------------------------------------------------------------------------

WORD cDbHandle::LockAndTest(WORD* flag) {
    WORD status = 0;
    BYTE engineFlag = 0;
    // Nested calls skip the engine and give status 0 and flag 0: at count 1 a second call just
    // makes it 2.
    if (mLockCount == 0) {
        status = DbLockHandle(mSessionNumber, mHandle, &engineFlag);
        if (mSession)
            mSession->ThrowIfFailed();
    }
    // A handle the engine reports as already locked is counted too, so it needs its own Unlock
    // even though the caller sees DBERR_ALREADYLOCKED.
    if (status == 0 || status == DBERR_ALREADYLOCKED)
        ++mLockCount;
    if (flag)
        *flag = engineFlag;
    return status;
}

cLockedHandleData::cLockedHandleData(cDbHandle& holder) : mHolder(holder) {
    if (holder.Lock() == 0) {
        mLocked = true;
        // The data is fetched only after the lock is held, and mSize is filled by the same call.
        mData = static_cast<const BYTE*>(holder.GetData(&mSize));
    }
}

cLockedHandleData::~cLockedHandleData() {
    if (mLocked)
        mHolder.Unlock();
}

WORD cDbHandle::Lock() {
    return LockAndTest(nullptr);
}

WORD cDbHandle::Unlock() {
    // An Unlock without a matching Lock does nothing and returns 0.
    if (mLockCount == 0)
        return 0;
    WORD status = 0;
    // Only the last level calls the engine. The count falls after success alone, so a refused
    // unlock leaves it at 1 and can be tried again.
    if (mLockCount == 1) {
        status = DbUnlockHandle(mSessionNumber, mHandle);
        if (mSession)
            mSession->ThrowIfFailed();
    }
    if (status == 0)
        --mLockCount;
    return status;
}

// ---- field values ---------------------------------------------------------------------

WORD cDbHandle::GetCount() {
    const WORD count = DbListCount(mSessionNumber, mHandle);
    if (mSession)
        mSession->ThrowIfFailed();
    return count;
}

// Gives the length of the field's value. FieldHasValue, IsEmpty and CopyFrom use it as the test
// for content, with 0 meaning none.
WORD cDbHandle::GetItem(WORD fieldId) {
    WORD length = 0;
    DbListItem(mSessionNumber, mHandle, fieldId, &length);
    if (mSession)
        mSession->ThrowIfFailed();
    return length;
}

WORD cDbHandle::FieldText(WORD fieldId, cString& text, bool display) {
    // Both the short and the long attempt go through this one reader, so they cannot differ in
    // which form of the text they ask for.
    const auto read = [&](char* buffer, WORD size) {
        const WORD status =
            display ? DbGetFieldDisplayText(mSessionNumber, mHandle, fieldId, buffer, size)
                    : DbGetFieldText(mSessionNumber, mHandle, fieldId, buffer, size);
        if (mSession)
            mSession->ThrowIfFailed();
        return status;
    };
    // Most values fit a small buffer: read once into it, and ask the value's
    // length (which costs the engine a second look at it) only for a longer
    // one.
    char small[256];
    WORD status = read(small, sizeof small);
    if (status == 0) {
        // strnlen stops at the buffer's end, so a text filling all 256 bytes without a closing
        // zero is still bounded.
        text = std::string_view(small, strnlen(small, sizeof small));
        return status;
    }
    // A failing read leaves the buffer as it found it: the text is empty,
    // never what an earlier read left on the stack.
    if (status != DBERR_BUFFERTOOSMALL) {
        text.SetLength(0);
        return status;
    }
    const DWORD length = GetItem(fieldId);
    // The display form may carry separators and a currency symbol beyond the
    // stored length; the engine's buffer size is a 16-bit count.
    DWORD size = length + (display ? 10 : 1);
    // A stored length of 300 asks for 301 bytes, or 310 for the display form. A display length of
    // 65530 gives 65540, which the cast to WORD would wrap to 4, so the size is capped at 65535.
    if (size > 0xFFFF)
        size = 0xFFFF;
    std::vector<char> buffer;
    try {
        buffer.assign(size, 0);
    } catch (const std::bad_alloc&) {
        // Running out of memory is returned as a status like the engine's own failures, and text
        // keeps what the caller had in it.
        return DBERR_NOMEMORY;
    }
    // The buffer was zero-filled, so a second read that writes nothing gives an empty text along
    // with its status.
    status = read(buffer.data(), static_cast<WORD>(size));
    text = std::string_view(buffer.data(), strnlen(buffer.data(), buffer.size()));
    return status;
}

WORD cDbHandle::GetFieldTextInto(WORD fieldId, cString& text) {
    return FieldText(fieldId, text, false);
}

WORD cDbHandle::GetFieldDisplayTextInto(WORD fieldId, cString& text) {
    return FieldText(fieldId, text, true);
}

// The status is dropped here: a caller who must tell a failed read from an empty value needs
// GetFieldTextInto.
cString cDbHandle::GetFieldText(WORD fieldId) {
    cString text;
    FieldText(fieldId, text, false);
    return text;
}

WORD cDbHandle::PutFieldText(WORD fieldId, const char* text) {
    const std::size_t length = text ? std::strlen(text) : 0;
    // The length is passed as a WORD. A text of 65536 characters would be cut to length 0, so
    // longer texts are refused before the engine is called.
    if (length > 0xFFFF)
        return DBERR_BADARGUMENT;
    const WORD status = DbPutFieldText(mSessionNumber, mHandle, fieldId, text ? text : "",
                                       static_cast<WORD>(length));
    if (mSession)
        mSession->ThrowIfFailed();
    return status;
}

WORD cDbHandle::FieldHasValue(WORD fieldId) {
    return GetItem(fieldId) != 0 ? 1 : 0;
}

// Runs check on the fields that hold a value, in index order, and returns its first nonzero
// result. A 0 means that none failed, or that there was no database object to list fields from.
WORD cDbHandle::FirstFailingField(const std::function<WORD(WORD fieldId)>& check) {
    cDbDatabase* database = mSession ? mSession->GetDatabase() : nullptr;
    if (!database)
        return 0;
    const WORD count = database->GetFieldCount();
    for (WORD i = 0; i < count; ++i) {
        const WORD field = database->GetFieldIdByIndex(i);
        if (!FieldHasValue(field))
            continue;
        if (const WORD failed = check(field))
            return failed;
    }
    return 0;
}

namespace {

// The session's database object, or one made for the call when the session
// has none (the fields are the engine's either way).
class FieldDictionary {
public:
    explicit FieldDictionary(cDbSession* session) {
        mDatabase = session ? session->GetDatabase() : nullptr;
        if (!mDatabase) {
            mOwn = std::make_unique<cDbDatabase>(session);
            mDatabase = mOwn.get();
        }
    }
    cDbDatabase* operator->() const { return mDatabase; }

private:
    // Owns only a database made by this constructor; one that came from the session is used
    // through mDatabase and not deleted.
    std::unique_ptr<cDbDatabase> mOwn;
    cDbDatabase* mDatabase = nullptr;
};

} // namespace

void cDbHandle::ClearFields() {
    FieldDictionary fields(mSession);
    const WORD count = fields->GetFieldCount();
    // The test comes before the decrement: a count of 3 visits 2, 1, 0, and a count of 0 skips the
    // body although index is unsigned.
    for (WORD index = count; index-- > 0;) {
        const WORD id = fields->GetFieldIdByIndex(index);
        // Picture fields hold no text to clear; their objects go in DropAttachedObjects below.
        if ((fields->GetFieldInfo(id) & kFieldInfoAttachedObject) == 0)
            PutFieldText(id, "");
    }
    DropAttachedObjects();
}

WORD cDbHandle::IsEmpty() {
    FieldDictionary fields(mSession);
    const WORD count = fields->GetFieldCount();
    for (WORD index = count; index-- > 0;) {
        if (GetItem(fields->GetFieldIdByIndex(index)) != 0)
            return 0;
    }
    // A picture is content too: an object in memory, or a stored body the
    // record names and has not given up.
    DBOBJECTRECORD record{};
    // Field id 0 walks the object slots, with the same record passed back in on each turn. Slot 0
    // marks the end.
    for (;;) {
        if (DbGetObjectData(mSessionNumber, mHandle, 0, &record) != 0 || record.slot == 0)
            return 1;
        // Once the state is nonzero the pointer decides, whatever the reference says. After
        // SetObjectData with null, the slot has state 1, no object and perhaps an old reference,
        // and it counts as empty.
        if (record.state != 0 ? record.object != nullptr : record.reference != 0)
            return 0;
    }
}

namespace {

// Holds one lock of a holder for the length of a copy and releases it on
// every path out; a failing release is not thrown from the destructor.
class HeldLock {
public:
    HeldLock(cDbHandle& holder, cDbSession* session) : mHolder(holder) {
        const WORD status = holder.Lock();
        // The session's check comes first so that the engine's own error is raised where there is
        // a session. The throw below stops the copy if control gets past it.
        if (status != 0 && status != DBERR_ALREADYLOCKED && session)
            session->Check(status, __LINE__);
        if (status != 0 && status != DBERR_ALREADYLOCKED)
            throw std::logic_error("A record without a session cannot be locked.");
    }
    ~HeldLock() {
        try {
            const WORD status = mHolder.Unlock();
            if (status)
                ReportEngineCleanupFailure(mHolder.GetSessionNumber(), status, "DbUnlockHandle");
        } catch (...) {
            // A callback failing during the unlock: nothing may leave here.
        }
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    cDbHandle& mHolder;
};

} // namespace

void cDbHandle::CopyFrom(cDbHandle& source, bool skipNotCopied, bool wholeBlocks) {
    // A self copy must end here, since ClearFields would wipe the values before they were read.
    if (&source == this)
        return;
    // The source is only read: its count goes up for the copy, with no
    // engine lock, and back down after it on every path.
    struct SourceHold {
        // While the count is raised, a Lock on the source during the copy is a nested one and does
        // not reach the engine.
        explicit SourceHold(cDbHandle& holder) : holder(holder) { ++holder.mLockCount; }
        ~SourceHold() { --holder.mLockCount; }
        SourceHold(const SourceHold&) = delete;
        SourceHold& operator=(const SourceHold&) = delete;
        cDbHandle& holder;
    } sourceHold(source);
    // The target is locked before anything is cleared, so a refused lock leaves its fields as they
    // were.
    HeldLock ownLock(*this, mSession);
    // The block copy replaces the data in one call. When the source has no block kind it returns
    // false and the field-by-field copy below takes over.
    if (wholeBlocks && CopyBlockFrom(source))
        return;
    ClearFields();
    const bool records = mKind <= kKindRecord && source.mKind <= kKindRecord;
    FieldDictionary fields(mSession);
    const WORD count = fields->GetFieldCount();
    for (WORD index = count; index-- > 0;) {
        const WORD id = fields->GetFieldIdByIndex(index);
        const bool object = (fields->GetFieldInfo(id) & kFieldInfoAttachedObject) != 0;
        // Only records hold attached objects: a stored object (a search or a
        // sort) has no picture to copy for a picture field.
        if (object && !records)
            continue;
        // A picture field's text says nothing of its picture: its object is
        // asked for below.
        if (!object && source.GetItem(id) == 0)
            continue;
        // ClearFields has already emptied the target, so a field skipped here ends up empty and
        // does not keep its old value.
        if (skipNotCopied && fields->GetAttr1118(id) != 0)
            continue;
        // Attached objects travel as their data, not as text.
        if (object) {
            CopyObjectFrom(source, id);
            continue;
        }
        cString text;
        // The source's session judges the read and the target's session the write, because the two
        // holders may belong to different sessions.
        WORD status = source.GetFieldTextInto(id, text);
        if (status && source.GetSession())
            source.GetSession()->Check(status, __LINE__);
        status = PutFieldText(id, text.Buffer());
        if (status && mSession)
            mSession->Check(status, __LINE__);
    }
}

void cDbHandle::CopyObjectFrom(cDbHandle& source, WORD fieldId) {
    std::unique_ptr<cDbObjectDataStream> copy;
    // Asking first keeps a field without an object out of LoadObjectData; copy then stays null and
    // clears the target's object.
    if (source.HasObjectData(fieldId)) {
        cDbObjectDataStream* object = nullptr;
        const WORD status = source.LoadObjectData(fieldId, object, 0);
        if (status && source.GetSession())
            source.GetSession()->Check(status, __LINE__);
        if (object) {
            // The target needs an object of its own: each slot's object is deleted with its slot,
            // so a shared pointer would be deleted twice.
            copy = object->CopyData();
            if (!copy)
                throw cCodedException::NoMemory(object->GetStream().GetLength());
        }
    }
    // None in the source: none in the copy either.
    const WORD status = SetObjectData(fieldId, std::move(copy));
    if (status && mSession)
        mSession->Check(status, __LINE__);
}

bool cDbHandle::CopyBlockFrom(cDbHandle& source) {
    // Both holders need a session, because the read uses the source's session number and the write
    // uses this one's.
    RequireSession(source.mSession);
    RequireSession(mSession);
    WORD kind = 0;
    source.mSession->Check(DbGetDataKind(source.mSessionNumber, source.mHandle, &kind), __LINE__);
    // Kind 0 sends CopyFrom on to its field-by-field path, with nothing written to the target yet.
    if (kind == 0)
        return false;
    DWORD size = 0;
    // The pointer is the source's own data, so it goes straight into DbSetData with no other call
    // on the source in between.
    const void* data = source.GetData(&size);
    mSession->Check(DbSetData(mSessionNumber, mHandle, data, size), __LINE__);
    return true;
}

// Prefers the whole block; when it falls back to fields, none is left out for its GetAttr1118
// mark.
void cDbHandle::CopyValuesFrom(cDbHandle& source) {
    CopyFrom(source, false, true);
}

// Does not try the block copy, which would bring along the fields that GetAttr1118 marks to be
// left out.
void cDbHandle::CopyFieldsFrom(cDbHandle& source) {
    CopyFrom(source, true, false);
}

// ---- record changes -----------------------------------------------------------------------

WORD cDbHandle::AddRecord() {
    // The record names its objects' bodies: they are stored first.
    WORD status = StoreObjectData();
    if (status == 0)
        status = DbAddRecord(mSessionNumber, mHandle);
    // Success ends all nested levels at once: a count of 2 becomes 0, and a later Unlock by an
    // outer holder returns 0 without an engine call.
    if (status == 0)
        mLockCount = 0;
    if (mSession)
        return mSession->Check(status, __LINE__);
    return status;
}

WORD cDbHandle::UpdateRecord() {
    // Kinds above kKindRecord have no attached objects to store. They take the shared update,
    // which leaves mLockCount as it is.
    if (mKind > kKindRecord) {
        RequireSession(mSession);
        return mSession->Check(DbUpdateRecordShared(mSessionNumber, mHandle), __LINE__);
    }
    // If an object cannot be stored, the update is skipped, so the record is not written with a
    // reference to a body that was not saved.
    WORD status = StoreObjectData();
    if (status == 0)
        status = DbUpdateRecord(mSessionNumber, mHandle);
    // A refused update leaves the handle holding what it held.
    if (status == 0)
        mLockCount = 0;
    if (mSession)
        mSession->ThrowIfFailed();
    return status;
}

WORD cDbHandle::DeleteRecord() {
    // Objects held in memory are deleted while the record is still there to list its slots.
    DropAttachedObjects();
    const WORD status = DbDeleteRecord(mSessionNumber, mHandle);
    if (status == 0)
        mLockCount = 0;
    if (mSession)
        mSession->ThrowIfFailed();
    return status;
}

// ---- attached objects ---------------------------------------------------------------------

namespace {

// The engine keeps an untyped pointer. The cast holds because LoadObjectData and SetObjectData put
// only cDbObjectDataStream objects into the slots.
cDbObjectDataStream* ObjectOf(const DBOBJECTRECORD& record) {
    return static_cast<cDbObjectDataStream*>(record.object);
}

// The in-memory object of a record goes with it.
void DeleteObject(DBOBJECTRECORD& record) {
    // An empty slot is fine, since deleting null does nothing. Only the local copy of the slot
    // changes: the caller must write it back with DbSetObjectData, or the engine keeps a pointer
    // to a deleted object.
    delete ObjectOf(record);
    record.object = nullptr;
}

} // namespace

// Gives out the slot's object, reading the stored body when needed. The slot stays the owner, so
// callers must not delete out. State 1 is an object set in memory and not yet stored, 2 one that
// matches its stored body, and 3 one loaded with a nonzero window.
WORD cDbHandle::LoadObjectData(WORD fieldId, cDbObjectDataStream*& out, WORD window) {
    out = nullptr;
    DBOBJECTRECORD record{};
    WORD status = DbGetObjectData(mSessionNumber, mHandle, fieldId, &record);
    if (status != 0)
        return status;
    // An object in state 3 serves only calls with a window. Asked for with window 0, it is deleted
    // and the body is read again; objects in state 1 or 2 serve both kinds of call.
    if (record.object && record.state != 0 && (window || record.state != 3)) {
        out = ObjectOf(record);
        return 0;
    }
    DeleteObject(record);
    // With no stored body, the emptied slot is written back and out stays null, which is not an
    // error in itself.
    if (record.reference == 0)
        return DbSetObjectData(mSessionNumber, mHandle, fieldId, &record);
    mMayHoldObjects = true;
    auto object = std::make_unique<cDbObjectDataStream>(mSession);
    const DWORD reference = record.reference;
    status = object->LoadBody(DBITEM_OBJECTBODY, &reference, window);
    if (mSession)
        mSession->ThrowIfFailed();
    if (status != 0) {
        // The earlier object was deleted above, so the slot is written back with its null pointer
        // even though the load failed.
        DbSetObjectData(mSessionNumber, mHandle, fieldId, &record);
        return status;
    }
    record.state = window ? 3 : 2;
    // Ownership passes from the unique_ptr to the slot only now; a throw before this point still
    // frees the new object.
    record.object = object.release();
    status = DbSetObjectData(mSessionNumber, mHandle, fieldId, &record);
    out = ObjectOf(record);
    return status;
}

WORD cDbHandle::SetObjectData(WORD fieldId, std::unique_ptr<cDbObjectDataStream> object) {
    DBOBJECTRECORD record{};
    // Until the release further down the argument still owns the object, so an early return here
    // deletes it.
    const WORD status = DbGetObjectData(mSessionNumber, mHandle, fieldId, &record);
    if (status != 0)
        return status;
    // Setting the object that the slot already holds must not delete it, as the same pointer is
    // stored again below.
    if (record.object != object.get())
        DeleteObject(record);
    mMayHoldObjects = true;
    record.object = object.release();
    // State 1 marks the slot as unsaved, for null as well: StoreObjectData then saves the body or,
    // for null, sets the reference to 0.
    record.state = 1;
    return DbSetObjectData(mSessionNumber, mHandle, fieldId, &record);
}

std::unique_ptr<cDbObjectDataStream> cDbHandle::DetachObjectData(WORD fieldId) {
    DBOBJECTRECORD record{};
    if (DbGetObjectData(mSessionNumber, mHandle, fieldId, &record) != 0)
        return nullptr;
    std::unique_ptr<cDbObjectDataStream> object(ObjectOf(record));
    // The slot must forget the pointer, or a later drop would delete an object the caller now
    // owns. Its state and reference are written back unchanged.
    record.object = nullptr;
    DbSetObjectData(mSessionNumber, mHandle, fieldId, &record);
    return object;
}

WORD cDbHandle::HasObjectData(WORD fieldId) {
    DBOBJECTRECORD record{};
    const WORD status = DbGetObjectData(mSessionNumber, mHandle, fieldId, &record);
    CheckEngineStatus(mSessionNumber, status, __LINE__, 0);
    // Follows the same rule as IsEmpty: past state 0 the object in memory counts, and a leftover
    // reference is ignored.
    if (record.state != 0)
        return record.object ? 1 : 0;
    return record.reference != 0 ? 1 : 0;
}

WORD cDbHandle::StoreObjectData() {
    DBOBJECTRECORD record{};
    for (;;) {
        WORD status = DbGetObjectData(mSessionNumber, mHandle, 0, &record);
        // A handle that is no record has no object records to store.
        if (status == DBERR_BADHANDLE)
            return 0;
        if (status != 0 || record.slot == 0)
            return status;
        // State 0 means nothing was set or loaded here, so there is no body to save and the stored
        // reference stays as it is.
        if (record.state == 0) {
            DeleteObject(record);
        } else if (record.state == 1) {
            if (cDbObjectDataStream* object = ObjectOf(record)) {
                const DWORD reference = object->SaveBody(DBITEM_OBJECTBODY);
                if (mSession)
                    mSession->ThrowIfFailed();
                // Stops before the slot is changed, so it stays in state 1 and the next attempt
                // saves the body again.
                if (reference == 0)
                    return kStatusNotStored;
                record.reference = reference;
            } else {
                record.reference = 0;
            }
            // From here the slot matches what is stored. If the record update is then refused and
            // tried again, the body is not written a second time.
            record.state = 2;
        }
        status = DbSetObjectData(mSessionNumber, mHandle, record.slot, &record);
        if (status != 0)
            return status;
    }
}

WORD cDbHandle::DropObjectData() {
    DBOBJECTRECORD record{};
    WORD status = DbGetObjectData(mSessionNumber, mHandle, 0, &record);
    while (status == 0 && record.slot != 0) {
        DeleteObject(record);
        // The cleared pointer goes back before the walk moves on, so that the engine's slot does
        // not keep the address of the deleted object.
        DbSetObjectData(mSessionNumber, mHandle, record.slot, &record);
        status = DbGetObjectData(mSessionNumber, mHandle, 0, &record);
    }
    // This is 0 when the walk reached its end at slot 0, otherwise the status that stopped it.
    return status;
}

void cDbHandle::DropAttachedObjects() noexcept {
    // Skips the engine walk when there is no session or handle, for kinds that have no attached
    // objects, and for a new handle that was never given one.
    if (!mSession || mHandle == 0 || mKind > kKindRecord || !mMayHoldObjects)
        return;
    // The destructor depends on this not throwing: DropObjectData reports by status and makes no
    // session check. That status is ignored here.
    DropObjectData();
}

// ---- stored-object hooks ----------------------------------------------------------------------

WORD cDbHandle::GetHeaderSize() {
    return 0;
}

// Writes nothing, so with this default GetDataBlock returns the block just as FillDataBlock left
// it.
void cDbHandle::PutHeader(void*) {}

void cDbHandle::TakeHeader(const void*) {}

// ---- record state ----------------------------------------------------------------------

void cDbHandle::Op1011(cDbHandle& source) {
    RequireSession(mSession);
    mSession->Check(DbCopyRecordState(mSessionNumber, source.mHandle, mHandle), __LINE__);
}

WORD cDbHandle::GetRecordFlag() {
    // Session number 0 would reach a real session, so a holder without one answers 0 and does not
    // ask the engine.
    if (!mSession)
        return 0;
    BYTE flag = 0;
    DbGetRecordFlag(mSessionNumber, mHandle, &flag);
    mSession->ThrowIfFailed();
    return flag;
}

cString cDbHandle::GetRecordText() {
    if (!mSession)
        return cString();
    char buffer[DB_RECORDTEXTSIZE] = {};
    DbGetRecordText(mSessionNumber, mHandle, buffer);
    mSession->ThrowIfFailed();
    // The zeroed buffer gives an empty text if the engine writes nothing, and this closing zero
    // bounds one that fills the buffer.
    buffer[DB_RECORDTEXTSIZE - 1] = 0;
    return cString(buffer);
}

WORD cDbHandle::Op1049(WORD fieldId, const cString& text, DWORD acceptWord) {
    RequireSession(mSession);
    WORD result = 0;
    mSession->Check(
        DbRecordOp1049(mSessionNumber, mHandle, fieldId, text.Buffer(), &result, acceptWord),
        __LINE__);
    return result;
}

void cDbHandle::Op1089() {
    RequireSession(mSession);
    mSession->Check(DbRecordOp1089(mSessionNumber, mHandle), __LINE__);
}

const void* cDbHandle::GetData(DWORD* size, WORD* status) {
    RequireSession(mSession);
    const void* data = nullptr;
    DWORD bytes = 0;
    mSession->Check(DbGetData(mSessionNumber, mHandle, &data, &bytes), __LINE__);
    if (size)
        *size = bytes;
    // Failures are left to the Check above, so a caller's status is simply set to 0 here.
    if (status)
        *status = 0;
    return data;
}

void cDbHandle::Op1164(WORD fieldId, LPSTR buffer, WORD size, WORD kind, WORD code, WORD a, WORD b,
                       WORD c) {
    RequireSession(mSession);
    mSession->Check(DbRecordOp1164(mSessionNumber, mHandle, fieldId, buffer, size, kind, code,
                                   PackEngineFlags(a, b, c)),
                    __LINE__);
}

void cDbHandle::Op1167(WORD record, LPSTR buffer, WORD size, WORD fieldId) {
    RequireSession(mSession);
    // The record number comes from the caller and mHandle is not used, so the holder supplies only
    // its session.
    mSession->Check(DbOp1167(mSessionNumber, record, buffer, size, fieldId), __LINE__);
}

// Returns an engine block of 1024 bytes, filled by FillDataBlock and then given its header. The
// caller owns the block and must free it.
DWORD cDbHandle::GetDataBlock() {
    const DWORD block = AllocEngineBlock(1024);
    if (!block)
        throw cCodedException::NoMemory(1024);
    try {
        WORD size = 0;
        const WORD status = FillDataBlock(block, &size);
        // With a session, its check can raise the engine's error first; the coded exception below
        // covers a holder without a session.
        if (status && mSession)
            mSession->Check(status, __LINE__);
        if (status)
            throw cCodedException(status, kCodedKindRefused, "The object gave no data.");
        void* bytes = LockEngineBlock(block);
        if (!bytes)
            throw cCodedException(0, kCodedKindRefused, "The engine block could not be locked.");
        // The header goes in after the fill, so the fill cannot overwrite it.
        PutHeader(bytes);
        UnlockEngineBlock(block);
    } catch (...) {
        // The caller has not received the block yet, so a failure has to free it here before the
        // exception goes on.
        FreeEngineBlock(block);
        throw;
    }
    return block;
}

void cDbHandle::EmptyHook() {}

// The nonzero status makes GetDataBlock throw for an object that supplies no data of its own.
WORD cDbHandle::FillDataBlock(DWORD, WORD*) {
    return 1;
}

WORD cDbHandle::EngineQuery(WORD, WORD, WORD) {
    return 1;
}

WORD cDbHandle::EngineQueryInto(WORD, WORD, WORD, WORD, WORD) {
    return 1;
}
