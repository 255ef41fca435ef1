/*
 * Finds tasks in the engine's directory of stored items, rebuilds them from their bodies and
 * stores them back. The Find methods lead through FindEntry, TakeBody and ReadObjects to
 * AttachObject, where each class claims the objects it knows and passes the rest to its base.
 * StoreEntry goes the other way: WriteData fills the body, the body is saved, and only then is the
 * directory entry written. All of them share mRecord, whose kind and subkind select the entry and
 * whose held mark says that it must be given back. At the end a factory makes tasks by kind, and
 * the access levels of an item array are refreshed by loading each item through such a task.
 */
#include "engine/session/db_task.h"

#include "engine/session/cleanup_report.h"
#include "engine/session/db_item_array.h"
#include "engine/session/db_item_data.h"
#include "engine/session/db_session.h"
#include "engine/session/engine_error.h"
#include "engine/session/task_kinds.h"

#include "platform/ostrel/exception.h"

#include <cstring>
#include <exception>
#include <string>
#include <vector>

// ---- cDbTask ------------------------------------------------------------------------

cDbTask::cDbTask(cDbSession* session)
    : mSession(session), mSessionNumber(session ? session->GetSessionNumber() : 0) {}

cDbTask::~cDbTask() {
    // An exception leaving a destructor ends the program, so it is swallowed here. The failure the
    // session may have kept is dropped too, so that it does not surface in a later, unrelated
    // call.
    try {
        ReleaseEntry();
    } catch (...) {
        if (mSession)
            mSession->ForgetCallbackFailure();
    }
    // Destroys the objects from last to first. The vector's own destructor promises no order.
    while (!mUnclaimed.empty())
        mUnclaimed.pop_back();
}

BYTE cDbTask::GetAccessLevel() {
    // No bit set means that no group is barred.
    return 0;
}

void cDbTask::Reset() {
    // Must come first: the engine needs the filled record to free the entry, and the next lines
    // clear it.
    ReleaseEntry();
    // Kind and subkind survive, since FindEntry searches by them and the task is meant to be used
    // again.
    const WORD kind = mRecord.kind;
    const WORD subkind = mRecord.subkind;
    mRecord = DBITEMRECORD{};
    mRecord.kind = kind;
    mRecord.subkind = subkind;
}

void cDbTask::OnLoaded() {}

void cDbTask::OnSaved() {}

void cDbTask::WriteData(cDbStoredItemStream& stream) {
    // Closes the row of objects in the body. The overrides below therefore write their own items
    // first and reach this call last.
    stream.WriteByte(0);
}

void cDbTask::AttachObject(WORD, std::unique_ptr<cPersistent> object) {
    // An object that no class claimed is kept for as long as the task lives, not destroyed.
    if (object)
        mUnclaimed.push_back(std::move(object));
}

void cDbTask::CopyEntry(const cDbTask& other) {
    // Kind, subkind and held stay this task's own. With held copied, two tasks would free the same
    // entry.
    mRecord.number = other.mRecord.number;
    mRecord.link = other.mRecord.link;
    mRecord.access = other.mRecord.access;
    mRecord.reserved5 = other.mRecord.reserved5;
    std::memcpy(mRecord.name, other.mRecord.name, sizeof mRecord.name);
    mRecord.reference = other.mRecord.reference;
}

// ---- the directory ------------------------------------------------------------------

WORD cDbTask::FindEntry(const char* name, DWORD key) {
    cDbItemData data(mSession);
    // The engine fills mRecord and the place of the body in one call, so LoadBody below needs
    // neither a kind nor a reference.
    WORD status = DbFindStoredItem(mSessionNumber, name, mRecord.kind, mRecord.subkind, key, 0,
                                   &mRecord, data.GetBodyRecord());
    if (mSession)
        mSession->ThrowIfFailed();
    if (status != 0)
        return status;
    status = data.LoadBody(0, nullptr, 0);
    if (status != 0)
        return status;
    // A missing entry or body is returned as a status, but a body that cannot be turned into
    // objects throws.
    return TakeBody(data);
}

WORD cDbTask::ReadHeldEntry() {
    // Without a reference there is no body to load, and the record is left alone.
    if (mRecord.reference == 0)
        return DBERR_NOFORM;
    // Not this session's to give back: the other one holds it.
    mRecord.held = 0;
    // With held at 0, the ReleaseEntry calls in TakeBody do nothing, even when the body turns out
    // to be damaged.
    cDbItemData data(mSession);
    const DWORD reference = mRecord.reference;
    const WORD status = data.LoadBody(mRecord.kind, &reference, 0);
    if (status != 0)
        return status;
    return TakeBody(data);
}

bool cDbTask::ReadObjects(cDbStoredItemStream& stream) {
    // Objects are gathered first and attached only when reading is over, so a body that fails at
    // its first object leaves the task's parts unchanged.
    std::vector<std::unique_ptr<cPersistent>> read;
    std::exception_ptr failure;
    try {
        while (std::unique_ptr<cPersistent> object = stream.ReadObject())
            read.push_back(std::move(object));
    } catch (const cException&) {
        if (read.empty())
            throw;
        // The failure waits until the objects read before it are attached. If the third object is
        // damaged, the first two still reach the task.
        failure = std::current_exception();
    }
    for (std::unique_ptr<cPersistent>& object : read) {
        // Asked before the call, because the order in which arguments are set up is unspecified
        // and the pointer could already have been moved from.
        const WORD kind = object->GetClassID();
        AttachObject(kind, std::move(object));
    }
    // A class that accepts a part of its body goes on as if the read had succeeded. For the others
    // the failure comes out here, after the attaching.
    if (failure && !KeepsPartRead())
        std::rethrow_exception(failure);
    // The pointers have been moved out but the vector keeps its length, so this still tells
    // whether anything was read, claimed or not.
    return !read.empty();
}

WORD cDbTask::TakeBody(cDbItemData& data) {
    bool found = false;
    try {
        cDbStoredItemStream stream(data, mSession);
        // Must be set before the first object is read, as it applies to the reading itself.
        stream.SetClassFilter(GetClassFilter());
        found = ReadObjects(stream);
        // Runs after all objects are attached, so an override can rely on the parts being in
        // place.
        if (found)
            OnLoaded();
    } catch (...) {
        // The find may have left the entry held. It is given back before the failure travels on.
        ReleaseEntry();
        throw;
    }
    if (!found) {
        ReleaseEntry();
        throw cEngineError(mSessionNumber, kStatusNoObject, __LINE__);
    }
    return 0;
}

WORD cDbTask::FindByNumber(WORD number) {
    // The number sits in the high word of the key: 5 becomes 0x00050000. FindByNameAndNumber
    // passes its number in the low word instead.
    return FindEntry(nullptr, DWORD{number} << 16);
}

WORD cDbTask::FindByName(const char* name) {
    return FindEntry(name, 0);
}

WORD cDbTask::FindByKey(DWORD key) {
    return FindEntry(nullptr, key);
}

WORD cDbTask::FindByNameAndNumber(const char* name, WORD number) {
    return FindEntry(name, number);
}

WORD cDbTask::StoreEntry(const char* name, WORD replace, WORD hold) {
    const char* newName = name ? name : "";
    // A name the directory cannot hold is refused, never cut to one it can.
    if (std::strlen(newName) > DB_MAXITEMNAME)
        return DBERR_ITEMNAMETOOLONG;
    // Taken before WriteData, because some overrides already change the record's link or number
    // while they write.
    const DBITEMRECORD before = mRecord;
    WORD status = 0;
    {
        cDbItemData data(mSession);
        {
            // The stream lives in a scope of its own and is finished before SaveBody takes the
            // data.
            cDbStoredItemStream stream(data, mSession);
            WriteData(stream);
        }
        const DWORD reference = data.SaveBody(mRecord.kind);
        if (reference == 0) {
            status = kStatusNotStored;
        } else {
            // Asked only now, so the entry carries the level of the content just written.
            mRecord.access = GetAccessLevel();
            // Only kinds in this range take the caller's wish to hold the entry; for others the
            // mark stays as it was.
            if (mRecord.kind >= DBITEM_FIRSTHELD && mRecord.kind <= DBITEM_LASTHELD)
                mRecord.held = hold;
            // The copy below brings no terminator along. The zeros supply it and wipe the tail of
            // a longer former name.
            std::memset(mRecord.name, 0, sizeof mRecord.name);
            std::memcpy(mRecord.name, newName, std::strlen(newName));
            status = DbStoreItem(mSessionNumber, &mRecord, reference, replace);
            if (mSession)
                mSession->ThrowIfFailed();
        }
    }
    if (status != 0) {
        // After a refusal the task describes its former entry again, including the hold on it.
        mRecord = before;
        return status;
    }
    // Saved under a new name, the record now stands for the new entry and the hold on the old one
    // would be lost. A task held as "A" and stored as "B" gives "A" back here; stored as "A" again
    // it keeps its hold.
    if (before.held && std::strcmp(before.name, mRecord.name) != 0) {
        // The engine call takes a record it may change, and before is const.
        DBITEMRECORD old = before;
        DbFreeStoredItem(mSessionNumber, &old);
    }
    OnSaved();
    return 0;
}

void cDbTask::ReleaseEntry() {
    if (!mRecord.held)
        return;
    DbFreeStoredItem(mSessionNumber, &mRecord);
    // A second call then does nothing, so Reset, a failed read and the destructor can each call
    // this freely.
    mRecord.held = 0;
}

// ---- cDbRetrieveTask ------------------------------------------------------------------

cDbRetrieveTask::cDbRetrieveTask(cDbSession* session)
    : cDbTask(session), mRetrieve(std::make_unique<cDbRetrieveSpec>(session)) {
    // The constructors of cDbTaskKind11, cDbTaskKind17 and cDbTaskKind19 run later and put their
    // own kind in its place. cDbRetrieveSortTask keeps this one.
    GetRecord().kind = kTaskRetrieve;
}

BYTE cDbRetrieveTask::GetAccessLevel() {
    return mRetrieve->GetAccessLevel();
}

void cDbRetrieveTask::Reset() {
    mRetrieve->Clear();
    cDbTask::Reset();
}

void cDbRetrieveTask::WriteRetrieve(cDbStoredItemStream& stream) {
    stream.WriteItem(*mRetrieve);
}

void cDbRetrieveTask::WriteData(cDbStoredItemStream& stream) {
    WriteRetrieve(stream);
    // The link word is not part of the criteria's stream form. It travels in the directory entry,
    // which StoreEntry writes after this.
    GetRecord().link = mRetrieve->GetLinkWord();
    cDbTask::WriteData(stream);
}

void cDbRetrieveTask::AttachObject(WORD kind, std::unique_ptr<cPersistent> object) {
    if (kind == kClassIdRetrieveSpec && Take(object, mRetrieve)) {
        // The counterpart of WriteData: the record was filled before the body was read, so its
        // link can be given back to the new criteria.
        mRetrieve->SetLinkWord(GetRecord().link);
        return;
    }
    cDbTask::AttachObject(kind, std::move(object));
}

void cDbRetrieveTask::CopyFrom(cDbRetrieveTask& other) {
    mRetrieve->CopySpecFrom(*other.mRetrieve);
    CopyEntry(other);
}

void cDbRetrieveTask::SetData(std::unique_ptr<cDbRetrieveSpec> spec) {
    // Null is ignored, so mRetrieve stays set, as the other methods use it without a check. The
    // comparison keeps the current object from being destroyed by its own replacement.
    if (spec && spec.get() != mRetrieve.get())
        mRetrieve = std::move(spec);
}

// ---- cDbSortTask ---------------------------------------------------------------------

cDbSortTask::cDbSortTask(cDbSession* session)
    : cDbTask(session), mSort(std::make_unique<cDbSortSpec>(session)) {
    GetRecord().kind = kTaskSort;
}

BYTE cDbSortTask::GetAccessLevel() {
    return mSort->GetAccessLevel();
}

void cDbSortTask::Reset() {
    mSort->ClearFields();
    cDbTask::Reset();
}

void cDbSortTask::WriteData(cDbStoredItemStream& stream) {
    stream.WriteItem(*mSort);
    cDbTask::WriteData(stream);
}

void cDbSortTask::AttachObject(WORD kind, std::unique_ptr<cPersistent> object) {
    // Objects are told apart by class ID, not by their place in the body. Whatever is not taken
    // here ends among the unclaimed ones.
    if (kind == kClassIdSortSpec && Take(object, mSort))
        return;
    cDbTask::AttachObject(kind, std::move(object));
}

void cDbSortTask::CopyFrom(cDbSortTask& other) {
    mSort->CopySpecFrom(*other.mSort);
    CopyEntry(other);
}

void cDbSortTask::SetData(std::unique_ptr<cDbSortSpec> spec) {
    if (spec && spec.get() != mSort.get())
        mSort = std::move(spec);
}

// ---- cDbRetrieveSortTask ----------------------------------------------------------------

cDbRetrieveSortTask::cDbRetrieveSortTask(cDbSession* session)
    : cDbRetrieveTask(session), mSort(std::make_unique<cDbSortSpec>(session)) {}

BYTE cDbRetrieveSortTask::GetAccessLevel() {
    // The bits name barred groups, so a group barred from either part is barred from the whole:
    // 0x01 and 0x04 give 0x05.
    return static_cast<BYTE>(mSort->GetAccessLevel() | cDbRetrieveTask::GetAccessLevel());
}

void cDbRetrieveSortTask::Reset() {
    mSort->ClearFields();
    cDbRetrieveTask::Reset();
}

void cDbRetrieveSortTask::WriteSpecs(cDbStoredItemStream& stream) {
    // Writes both specs without the closing byte, which is left to the caller.
    WriteRetrieve(stream);
    stream.WriteItem(*mSort);
    GetRecord().link = GetRetrieveSpec().GetLinkWord();
}

void cDbRetrieveSortTask::WriteData(cDbStoredItemStream& stream) {
    WriteSpecs(stream);
    // Goes straight to cDbTask, since cDbRetrieveTask::WriteData would write the criteria a second
    // time.
    cDbTask::WriteData(stream);
}

void cDbRetrieveSortTask::AttachObject(WORD kind, std::unique_ptr<cPersistent> object) {
    if (kind == kClassIdSortSpec && Take(object, mSort))
        return;
    cDbRetrieveTask::AttachObject(kind, std::move(object));
}

void cDbRetrieveSortTask::CopySpecsFrom(cDbRetrieveSortTask& other) {
    mSort->CopySpecFrom(*other.mSort);
    // Brings over the criteria and the directory entry, so only the sort order is copied
    // separately.
    CopyFrom(other);
}

// ---- cDbTaskKind11 ------------------------------------------------------------------------

cDbTaskKind11::cDbTaskKind11(cDbSession* session)
    : cDbRetrieveSortTask(session), mOptions(std::make_unique<cDbStoredKind4>(session)) {
    // Replaces the kind that the cDbRetrieveTask constructor set.
    GetRecord().kind = kTaskMassUpdate;
}

BYTE cDbTaskKind11::GetAccessLevel() {
    return static_cast<BYTE>(mOptions->GetAccessLevel() | cDbRetrieveSortTask::GetAccessLevel());
}

void cDbTaskKind11::Reset() {
    mOptions->Clear();
    cDbRetrieveSortTask::Reset();
}

void cDbTaskKind11::WriteData(cDbStoredItemStream& stream) {
    stream.WriteItem(*mOptions);
    // The settings' link word is stored as the entry's number, while the criteria's link word goes
    // into the link field. StoreEntry writes both with the record.
    GetRecord().number = mOptions->GetLinkWord();
    cDbRetrieveSortTask::WriteData(stream);
}

void cDbTaskKind11::AttachObject(WORD kind, std::unique_ptr<cPersistent> object) {
    if (kind == kClassIdStoredKind4 && Take(object, mOptions))
        return;
    cDbRetrieveSortTask::AttachObject(kind, std::move(object));
}

void cDbTaskKind11::CopyAllFrom(cDbTaskKind11& other) {
    mOptions->CopySettingsFrom(*other.mOptions);
    // Copies criteria, sort order and directory entry in one go; kind and hold stay as they are.
    CopySpecsFrom(other);
}

// ---- cDbTaskKind17 ------------------------------------------------------------------------

cDbTaskKind17::cDbTaskKind17(cDbSession* session)
    : cDbRetrieveSortTask(session), mData(std::make_unique<cDbStoredKind17>(session)),
      mBlock(std::make_unique<cDbStoredBlock>()) {
    GetRecord().kind = kTaskExport;
}

BYTE cDbTaskKind17::GetAccessLevel() {
    return static_cast<BYTE>(mData->GetAccessLevel() | cDbRetrieveSortTask::GetAccessLevel());
}

void cDbTaskKind17::Reset() {
    mData->ClearFields();
    // The old block is destroyed and not emptied, so a pointer to it taken earlier is no longer
    // valid.
    mBlock = std::make_unique<cDbStoredBlock>();
    cDbRetrieveSortTask::Reset();
}

void cDbTaskKind17::WriteData(cDbStoredItemStream& stream) {
    stream.WriteItem(*mData);
    stream.WriteItem(*mBlock);
    // Adds criteria and sort order and then the closing byte, so this task's own items have to be
    // written before it.
    cDbRetrieveSortTask::WriteData(stream);
}

void cDbTaskKind17::AttachObject(WORD kind, std::unique_ptr<cPersistent> object) {
    if (kind == kClassIdStoredKind17 && Take(object, mData))
        return;
    if (kind == kClassIdStoredBlock && Take(object, mBlock))
        return;
    cDbRetrieveSortTask::AttachObject(kind, std::move(object));
}

void cDbTaskKind17::SetBlock(std::unique_ptr<cDbStoredBlock> block) {
    if (block && block.get() != mBlock.get())
        mBlock = std::move(block);
}

// ---- cDbTaskKind18 ------------------------------------------------------------------------

cDbTaskKind18::cDbTaskKind18(cDbSession* session)
    : cDbTask(session), mData(std::make_unique<cDbStoredKind18>(session)),
      mBlock(std::make_unique<cDbStoredBlock>()) {
    GetRecord().kind = kTaskKind18;
}

BYTE cDbTaskKind18::GetAccessLevel() {
    // This task has no criteria or sort order, so its data alone decides.
    return mData->GetAccessLevel();
}

void cDbTaskKind18::Reset() {
    mData->ClearFields();
    mBlock = std::make_unique<cDbStoredBlock>();
    cDbTask::Reset();
}

void cDbTaskKind18::WriteData(cDbStoredItemStream& stream) {
    stream.WriteItem(*mData);
    stream.WriteItem(*mBlock);
    cDbTask::WriteData(stream);
}

void cDbTaskKind18::AttachObject(WORD kind, std::unique_ptr<cPersistent> object) {
    if (kind == kClassIdStoredKind18 && Take(object, mData))
        return;
    if (kind == kClassIdStoredBlock && Take(object, mBlock))
        return;
    cDbTask::AttachObject(kind, std::move(object));
}

// ---- cDbTaskKind19 ------------------------------------------------------------------------

cDbTaskKind19::cDbTaskKind19(cDbSession* session)
    : cDbRetrieveSortTask(session), mData(std::make_unique<cDbStoredKind19>(session)) {
    GetRecord().kind = kTaskCopy;
}

BYTE cDbTaskKind19::GetAccessLevel() {
    return cDbRetrieveSortTask::GetAccessLevel();
}

void cDbTaskKind19::Reset() {
    mData->ClearFields();
    cDbRetrieveSortTask::Reset();
}

void cDbTaskKind19::WriteData(cDbStoredItemStream& stream) {
    // The body holds the data first, then the criteria, the sort order and the closing byte.
    stream.WriteItem(*mData);
    cDbRetrieveSortTask::WriteData(stream);
}

void cDbTaskKind19::AttachObject(WORD kind, std::unique_ptr<cPersistent> object) {
    if (kind == kClassIdStoredKind19 && Take(object, mData))
        return;
    cDbRetrieveSortTask::AttachObject(kind, std::move(object));
}

// ---- the factory -------------------------------------------------------------------------

std::unique_ptr<cDbTask> CreateTaskByKind(WORD kind, cDbSession* session) {
    switch (kind) {
    case kTaskRetrieve:
        return std::make_unique<cDbRetrieveTask>(session);
    case kTaskSort:
        return std::make_unique<cDbSortTask>(session);
    case kTaskMassUpdate:
        return std::make_unique<cDbTaskKind11>(session);
    case kTaskExport:
        return std::make_unique<cDbTaskKind17>(session);
    case kTaskKind18:
        return std::make_unique<cDbTaskKind18>(session);
    case kTaskCopy:
        return std::make_unique<cDbTaskKind19>(session);
    default:
        // The reports' and the labels' kinds, as their subsystems register
        // them.
        if (const cTaskKinds* kinds = RegisteredTaskKinds())
            return kinds->Make(kind, session);
        // An unknown kind is no error here. Callers have to test for null, as RefreshItemAccess
        // does.
        return nullptr;
    }
}

// ---- access levels -------------------------------------------------------------------------

namespace {

// The engine's item array of a kind: the count at 6 and from 14 one entry
// of 44 bytes per item, the access level at 0 and the name at 5.
constexpr DWORD kArrayCountOffset = 6;
// The third entry (index 2) starts at 14 + 2 * 44 = 102, with its level there and its name from
// 107.
constexpr DWORD kArrayEntriesOffset = 14;
constexpr DWORD kArrayEntrySize = 44;
constexpr DWORD kArrayNameOffset = 5;

} // namespace

// Loads every item of the kind and writes the level its content asks for into the array. Each path
// that returns gives 0; an item that fails is reported and does not change the result.
WORD RefreshItemAccess(WORD kind, cDbSession* session) {
    cDbItemArray array(session, kind);
    if (array.LoadBlock(0) != 0)
        return 0;
    std::unique_ptr<cDbTask> task = CreateTaskByKind(kind, session);
    // A kind without a task class has nothing to take levels from, so its array stays as it is.
    if (!task)
        return 0;
    {
        DWORD size = 0;
        auto* data = static_cast<BYTE*>(array.LockData(&size));
        // The count is stored low byte first: 02 01 is 258. A block shorter than 8 bytes does not
        // hold it and counts as empty.
        const WORD count =
            size >= kArrayCountOffset + 2
                ? static_cast<WORD>(data[kArrayCountOffset] | (data[kArrayCountOffset + 1] << 8))
                : 0;
        try {
            for (DWORD i = 0; i < count; ++i) {
                // In a block of 100 bytes the entry at 14 ends at 58 and is read. The next would
                // end at 102, so the loop stops whatever the count says.
                const DWORD at = kArrayEntriesOffset + i * kArrayEntrySize;
                // Entries the block does not hold whole are not read.
                if (at + kArrayEntrySize > size)
                    break;
                // One byte longer than the name field, so a name that fills all 39 bytes still
                // ends in a zero.
                char name[kArrayEntrySize - kArrayNameOffset + 1] = {};
                std::memcpy(name, data + at + kArrayNameOffset, kArrayEntrySize - kArrayNameOffset);
                WORD status = 0;
                // Caught for each item, so one damaged item does not keep the others from being
                // refreshed. Exceptions of other types end the whole run.
                try {
                    status = task->FindByName(name);
                } catch (const cEngineError& e) {
                    status = e.GetStatus();
                } catch (const cException&) {
                    status = DBERR_DAMAGEDOBJECT;
                }
                // An item that cannot be read keeps its level; an empty task's
                // level would open it to everyone.
                if (status == 0)
                    data[at] = task->GetAccessLevel();
                else
                    ReportEngineCleanupFailure(session->GetSessionNumber(), status,
                                               "RefreshItemAccess");
                // Gives back an entry the find may have left held and empties the task, so nothing
                // of this item counts towards the next one's level.
                task->Reset();
            }
        } catch (...) {
            // The block must not stay locked when the exception leaves. The array is not saved
            // then, so the levels changed so far are not written back.
            array.UnlockData();
            throw;
        }
        array.UnlockData();
    }
    task.reset();
    // The loop changed the levels only in the array's own data; this call stores them, all at
    // once.
    array.SaveBlock();
    return 0;
}
