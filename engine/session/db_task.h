#pragma once
// Stored tasks: named definitions the user keeps in the database and uses
// again. In memory a task holds one directory record and the stored objects
// that make up its content; in the database it is a directory item whose
// body is those objects written one after the other, then a byte 0.
//
// | kind | class               | objects, in the order written              |
// | 8    | cDbRetrieveTask     | search criteria                            |
// | 8    | cDbRetrieveSortTask | search criteria, sort order                |
// | 9    | cDbSortTask         | sort order                                 |
// | 11   | cDbTaskKind11       | kind-4 settings, search, sort order        |
// | 17   | cDbTaskKind17       | kind-17 data, byte block, retrieve, sort   |
// | 18   | cDbTaskKind18       | kind-18 data, byte block                   |
// | 19   | cDbTaskKind19       | kind-19 data, search, sort order           |
//
// Directory operations: a lookup fills the record and loads the body into the
// task (each object handed to AttachObject by its class ID); a store writes
// the body, puts the task's access level into the record and stores it under
// a name. A lookup that finds nothing answers the engine's status; a body
// without any object throws cEngineError kStatusNoObject.

#include "engine/session/db_stored_object.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/object.h"
#include "platform/win/wintypes.h"

#include <memory>
#include <vector>

class cDbItemData;
class cDbSession;
class cDbStoredItemStream;

// Task kinds.
inline constexpr WORD kTaskRetrieve = 8;
inline constexpr WORD kTaskSort = 9;
inline constexpr WORD kTaskMassUpdate = 11;
inline constexpr WORD kTaskExport = 17;
inline constexpr WORD kTaskKind18 = 18;
inline constexpr WORD kTaskCopy = 19;
inline constexpr WORD kTaskForm = 20;

class cDbTask : public cObject {
public:
    explicit cDbTask(cDbSession* session);
    // Gives the directory entry back.
    ~cDbTask() override;
    cDbTask(const cDbTask&) = delete;
    cDbTask& operator=(const cDbTask&) = delete;

    cDbSession* GetSession() const { return mSession; }
    WORD GetSessionNumber() const { return mSessionNumber; }
    DBITEMRECORD& GetRecord() { return mRecord; }
    const DBITEMRECORD& GetRecord() const { return mRecord; }
    WORD GetTaskKind() const { return mRecord.kind; }

    // The bitwise OR of its objects' access levels; the base 0.
    virtual BYTE GetAccessLevel();
    // Empties the task: the entry given back, every record field cleared but
    // kind and subkind.
    virtual void Reset();
    virtual void OnLoaded();
    virtual void OnSaved();
    // Writes the objects in order and the closing byte 0.
    virtual void WriteData(cDbStoredItemStream& stream);
    // Takes over an object read from the body when it is of a kind the task
    // holds. One it does not take goes to the base, which keeps it until the
    // task goes: another object read with it may still refer to it.
    virtual void AttachObject(WORD kind, std::unique_ptr<cPersistent> object);
    // Reads every object of `stream` and hands each to AttachObject once the
    // whole body is read: any later object may refer to an earlier one, so
    // none is destroyed (as one the task does not take is) while the stream
    // can still resolve a reference to it. Answers whether an object was
    // read. A read that fails after some objects were read attaches them and
    // throws unless KeepsPartRead keeps them; one that fails before throws.
    bool ReadObjects(cDbStoredItemStream& stream);
    // The classes a body of the task may hold, or null for every registered
    // class: a body naming another is refused as damaged, nothing of it made.
    using ClassTest = bool (*)(WORD classID);
    virtual ClassTest GetClassFilter() const { return nullptr; }
    // Item number, link word, access level, the word at 5, the name and the
    // item reference of `other`.
    void CopyEntry(const cDbTask& other);

    // ---- the directory ------------------------------------------------------------
    WORD FindEntry(const char* name, DWORD key);
    WORD FindByNumber(WORD number);
    WORD FindByName(const char* name);
    WORD FindByKey(DWORD key);
    WORD FindByNameAndNumber(const char* name, WORD number);
    // After a lookup another session's hold refused (DBERR_LOCKED, the
    // record filled all the same): the item's body as it was last stored,
    // read into the task without the hold, which stays the other
    // session's. Answers as FindEntry does.
    WORD ReadHeldEntry();
    // Stores the body under `name`: a name over DB_MAXITEMNAME characters is
    // refused (DBERR_ITEMNAMETOOLONG) before anything is written; a body the
    // engine did not take answers kStatusNotStored. A refused store puts the
    // record back as it was; a store under a new name gives back the item
    // held under the old one.
    WORD StoreEntry(const char* name, WORD replace, WORD hold);
    // Gives a held item back (DbFreeStoredItem) and clears the held flag.
    void ReleaseEntry();
    WORD HasStoredEntry() const { return mRecord.reference != 0 ? 1 : 0; }

protected:
    // A read of the body failed (the stream refuses the rest) after at least
    // one object was taken: true when the task is whole without the rest and
    // keeps what it has, false to refuse the entry. The base refuses.
    virtual bool KeepsPartRead() { return false; }
    // Replaces `slot` with the object when it is a T; answers whether it was.
    template <class T>
    static bool Take(std::unique_ptr<cPersistent>& object, std::unique_ptr<T>& slot) {
        T* typed = dynamic_cast<T*>(object.get());
        if (!typed)
            return false;
        if (typed != slot.get()) {
            object.release();
            slot.reset(typed);
        }
        return true;
    }

private:
    // Reads the body `data` holds into the task (FindEntry's loading).
    WORD TakeBody(cDbItemData& data);

    cDbSession* mSession;
    WORD mSessionNumber;
    DBITEMRECORD mRecord{};
    // The objects read that no part of the task took, kept for the objects
    // that refer to them; they go in the reverse order of their reading.
    std::vector<std::unique_ptr<cPersistent>> mUnclaimed;
};

class cDbRetrieveTask : public cDbTask {
public:
    explicit cDbRetrieveTask(cDbSession* session);
    BYTE GetAccessLevel() override;
    void Reset() override;
    void WriteData(cDbStoredItemStream& stream) override;
    void AttachObject(WORD kind, std::unique_ptr<cPersistent> object) override;
    // The criteria's values, their stored fields and flags, then the entry.
    void CopyFrom(cDbRetrieveTask& other);

    cDbRetrieveSpec& GetRetrieveSpec() { return *mRetrieve; }
    void SetData(std::unique_ptr<cDbRetrieveSpec> spec);

protected:
    // The search criteria's part of the body, and the link word it gives the
    // record.
    void WriteRetrieve(cDbStoredItemStream& stream);

private:
    std::unique_ptr<cDbRetrieveSpec> mRetrieve;
};

class cDbSortTask : public cDbTask {
public:
    explicit cDbSortTask(cDbSession* session);
    BYTE GetAccessLevel() override;
    void Reset() override;
    void WriteData(cDbStoredItemStream& stream) override;
    void AttachObject(WORD kind, std::unique_ptr<cPersistent> object) override;
    void CopyFrom(cDbSortTask& other);

    cDbSortSpec& GetSortSpec() { return *mSort; }
    void SetData(std::unique_ptr<cDbSortSpec> spec);

private:
    std::unique_ptr<cDbSortSpec> mSort;
};

class cDbRetrieveSortTask : public cDbRetrieveTask {
public:
    explicit cDbRetrieveSortTask(cDbSession* session);
    BYTE GetAccessLevel() override;
    void Reset() override;
    void WriteData(cDbStoredItemStream& stream) override;
    void AttachObject(WORD kind, std::unique_ptr<cPersistent> object) override;
    // The sort order, then CopyFrom.
    void CopySpecsFrom(cDbRetrieveSortTask& other);

    cDbSortSpec& GetSortSpec() { return *mSort; }

protected:
    // The search's and the sort order's part of the body, the sort order's after the search's.
    void WriteSpecs(cDbStoredItemStream& stream);

private:
    std::unique_ptr<cDbSortSpec> mSort;
};

class cDbTaskKind11 : public cDbRetrieveSortTask {
public:
    explicit cDbTaskKind11(cDbSession* session);
    BYTE GetAccessLevel() override;
    void Reset() override;
    void WriteData(cDbStoredItemStream& stream) override;
    void AttachObject(WORD kind, std::unique_ptr<cPersistent> object) override;
    void CopyAllFrom(cDbTaskKind11& other);

    cDbStoredKind4& GetOptions() { return *mOptions; }

private:
    std::unique_ptr<cDbStoredKind4> mOptions;
};

class cDbTaskKind17 : public cDbRetrieveSortTask {
public:
    explicit cDbTaskKind17(cDbSession* session);
    BYTE GetAccessLevel() override;
    void Reset() override;
    void WriteData(cDbStoredItemStream& stream) override;
    void AttachObject(WORD kind, std::unique_ptr<cPersistent> object) override;

    cDbStoredKind17& GetData() { return *mData; }
    cDbStoredBlock& GetBlock() { return *mBlock; }
    void SetBlock(std::unique_ptr<cDbStoredBlock> block);

private:
    std::unique_ptr<cDbStoredKind17> mData;
    std::unique_ptr<cDbStoredBlock> mBlock;
};

class cDbTaskKind18 : public cDbTask {
public:
    explicit cDbTaskKind18(cDbSession* session);
    BYTE GetAccessLevel() override;
    void Reset() override;
    void WriteData(cDbStoredItemStream& stream) override;
    void AttachObject(WORD kind, std::unique_ptr<cPersistent> object) override;

    cDbStoredKind18& GetData() { return *mData; }
    cDbStoredBlock& GetBlock() { return *mBlock; }

private:
    std::unique_ptr<cDbStoredKind18> mData;
    std::unique_ptr<cDbStoredBlock> mBlock;
};

class cDbTaskKind19 : public cDbRetrieveSortTask {
public:
    explicit cDbTaskKind19(cDbSession* session);
    // The search's and sort order's levels only: the copy settings carry none of their own.
    BYTE GetAccessLevel() override;
    void Reset() override;
    void WriteData(cDbStoredItemStream& stream) override;
    void AttachObject(WORD kind, std::unique_ptr<cPersistent> object) override;

    cDbStoredKind19& GetData() { return *mData; }

private:
    std::unique_ptr<cDbStoredKind19> mData;
};

// A new, empty task of `kind`: the engine's own kinds here, the others as
// their subsystems registered them (cTaskKinds); null for a kind nobody makes.
std::unique_ptr<cDbTask> CreateTaskByKind(WORD kind, cDbSession* session);

// Recomputes the access level of every item of `kind` from its body and
// stores the levels back (a refused store throws cEngineError). An item
// whose lookup fails keeps the level it had; each such failure is reported
// through the engine's cleanup reporter. Answers 0.
WORD RefreshItemAccess(WORD kind, cDbSession* session);
