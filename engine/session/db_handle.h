#pragma once
// cDbHandle, the holder of one engine handle (a record, a list a query
// answered, a stored object): it remembers the session, counts the locks
// the front end holds on the handle, frees the handle when it goes, and
// offers the record-level operations (field values as text, add, update,
// delete, copy).
//
// Locks: the engine locks a handle once; the holder counts its own users, so
// only the first Lock reaches the engine and only the last Unlock releases
// it. 0x7403 (already locked) counts as a lock.

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <functional>
#include <memory>

class cDbObjectDataStream;
class cDbSession;

class cDbHandle : public cObject {
public:
    // The handle kinds this front end makes.
    static constexpr WORD kKindRecord = 1;

    // An empty holder: no session, no handle.
    cDbHandle() = default;
    // Takes over an existing engine handle (Init).
    cDbHandle(WORD handle, cDbSession* session);
    // Makes a new engine handle of `kind` (Create); throws cEngineError.
    cDbHandle(cDbSession* session, WORD kind);
    // Frees the handle. A failing DbFreeHandle is reported (a destructor
    // never throws).
    ~cDbHandle() override;
    cDbHandle(const cDbHandle&) = delete;
    cDbHandle& operator=(const cDbHandle&) = delete;

    // Fills an empty holder from an existing handle: lock count 0, kind 0.
    void Init(WORD handle, cDbSession* session);
    // As Init, for a handle the engine has just made for this holder (a
    // record a record set hands out): nothing can be attached to it but
    // through this holder, so freeing it asks the engine for no objects to
    // drop unless the holder attached one.
    void InitNew(WORD handle, cDbSession* session);
    // Fills an empty holder with a new handle of `kind` (DbCreateHandle,
    // checked). A null session makes no engine call.
    void Create(cDbSession* session, WORD kind);

    cDbSession* GetSession() const { return mSession; }
    WORD GetSessionNumber() const { return mSessionNumber; }
    WORD GetHandle() const { return mHandle; }
    WORD GetLockCount() const { return mLockCount; }
    WORD GetKind() const { return mKind; }
    void SetKind(WORD kind) { mKind = kind; }

    // ---- locks: statuses are returned, not thrown ---------------------------
    WORD Lock();
    // As Lock; `flag` receives the engine's byte (0 when no engine call was
    // made because the holder was locked already).
    WORD LockAndTest(WORD* flag);
    WORD Unlock();

    // ---- field values ----------------------------------------------------------
    // The number of fields (DbListCount); no status.
    virtual WORD GetCount();
    // The length in bytes of the field's value, 0 when empty; on a failing
    // call 0 (the status is not examined).
    virtual WORD GetItem(WORD fieldId);
    // The value as typed into `text`; returns the engine's status. A read
    // the engine refuses leaves `text` empty. When the buffer cannot be had,
    // no engine call is made, `text` stays and DBERR_NOMEMORY is returned.
    WORD GetFieldTextInto(WORD fieldId, cString& text);
    // The value as formatted for output.
    WORD GetFieldDisplayTextInto(WORD fieldId, cString& text);
    // The value as typed, in a new string (empty on failure).
    virtual cString GetFieldText(WORD fieldId);
    // Sets the field from text; returns the status, not thrown. A text longer
    // than the engine takes in one call is refused (DBERR_BADARGUMENT), not cut.
    virtual WORD PutFieldText(WORD fieldId, const char* text);
    WORD FieldHasValue(WORD fieldId);
    // Asks `check` of every field of the session's database that holds a
    // value here, in database order, and answers the first answer that is
    // not 0; 0 when each passes, and without a database.
    WORD FirstFailingField(const std::function<WORD(WORD fieldId)>& check);
    // Empties every field that is not an attached object, highest index first.
    void ClearFields();
    // 1 when no field holds a value and no picture field a picture (in
    // memory, or stored and not given up).
    WORD IsEmpty();
    // Copies the source's values into this record: a source that holds one
    // block of data (DbGetDataKind) gives this handle a copy of the block;
    // otherwise field by field, after clearing this record. Only this
    // record, the one written, is locked in the engine for the copy: the
    // source is only read, so another program's lock on it does not stop
    // the copy; the source's own count is raised for the copy's length,
    // so nothing of the front end unlocks it meanwhile. Locks are released
    // on the failure path too; every lock, read and write is checked, so a
    // failing copy throws cEngineError instead of leaving a half copy
    // unnoticed. A picture field gets a copy of the source's picture (the
    // source's stored body read whole), or loses its own when the source
    // has none.
    void CopyValuesFrom(cDbHandle& source);
    // As CopyValuesFrom, always field by field, skipping also the fields
    // marked not to be copied.
    void CopyFieldsFrom(cDbHandle& source);

    // ---- record changes ----------------------------------------------------------
    // Stores the record as a new one; the lock count becomes 0; checked.
    WORD AddRecord();
    // Writes the record. Handle kinds 0 and 1: lock count 0 on success, 1 on
    // failure; the status is returned, not thrown. Kinds above 1 (stored
    // objects) are written as shared ones (DbUpdateRecordShared), checked.
    WORD UpdateRecord();
    // Deletes the record; lock count 0 on success; returns the status.
    WORD DeleteRecord();

    // ---- record state ------------------------------------------------------------
    // Copies the stored record `source` stands for to this handle (a record
    // or, for record entry after an add, the engine handle of a record set:
    // its cursor then stands on that record); checked.
    void Op1011(cDbHandle& source);
    // The record's changed flag: 1 when it holds something to store; the
    // status is not examined (0 on failure).
    WORD GetRecordFlag();
    // The name of whoever else holds the record's lock, empty when none; the
    // status is not examined.
    cString GetRecordText();
    // Stores a typed text for a field with the owner's accept word and
    // answers the engine's verdict (0 stored, 3 refused); checked.
    WORD Op1049(WORD fieldId, const cString& text, DWORD acceptWord);
    // Prepares the record for a new entry; checked.
    void Op1089();

    // ---- record data ---------------------------------------------------------------
    // The block of data the engine keeps for the handle (valid until the
    // handle changes or goes); `size` and `status` receive its size and 0
    // when given; checked.
    virtual const void* GetData(DWORD* size = nullptr, WORD* status = nullptr);
    // The field's value formatted for output into `buffer` of `size` bytes
    // (`kind` the field's type, `code` its format code, `a`, `b`, `c` the
    // mode, the blank-as-zero word and the style); checked.
    void Op1164(WORD fieldId, LPSTR buffer, WORD size, WORD kind, WORD code, WORD a, WORD b,
                WORD c);
    // The value a report column reads of field `fieldId` of the record
    // `record` (the engine call takes no handle of this holder); checked.
    void Op1167(WORD record, LPSTR buffer, WORD size, WORD fieldId);

    // ---- attached objects ------------------------------------------------------
    // The data of the picture field `fieldId` (`out` null when it has none).
    // Data loaded before is used again, unless it was a window only and the
    // whole is asked for; with `window` set only the header and part 0 are
    // read. The object stays the record's. Answers the engine's status.
    WORD LoadObjectData(WORD fieldId, cDbObjectDataStream*& out, WORD window);
    // Gives the field new data (null: none), to be stored with the record;
    // the data it replaces is deleted.
    WORD SetObjectData(WORD fieldId, std::unique_ptr<cDbObjectDataStream> object);
    // Takes the field's in-memory data away from the record.
    std::unique_ptr<cDbObjectDataStream> DetachObjectData(WORD fieldId);
    // 1 when the field has data, stored or attached; the engine's status is
    // thrown.
    WORD HasObjectData(WORD fieldId);
    // Stores every changed object of the record as a body of its own; a
    // body the engine does not take answers 0x7501 and stores no more.
    WORD StoreObjectData();
    // Deletes every in-memory object of the record.
    WORD DropObjectData();

    // ---- stored-object hooks (filled in by derived classes) ------------------
    virtual WORD GetHeaderSize();
    virtual void PutHeader(void* bytes);
    virtual void TakeHeader(const void* bytes);
    // A 1024-byte engine block filled by FillDataBlock with the header put in
    // front; the caller frees it. A failing fill throws after freeing it.
    virtual DWORD GetDataBlock();
    virtual void EmptyHook();
    // The base answers 1 (nothing to fill).
    virtual WORD FillDataBlock(DWORD block, WORD* size);
    virtual WORD EngineQuery(WORD a, WORD b, WORD c);
    virtual WORD EngineQueryInto(WORD a, WORD b, WORD c, WORD d, WORD e);

private:
    WORD FieldText(WORD fieldId, cString& text, bool display);
    void CopyFrom(cDbHandle& source, bool skipNotCopied, bool wholeBlocks);
    // Copies the source's block of data when it holds one; false when it
    // holds field values.
    bool CopyBlockFrom(cDbHandle& source);
    // The picture field's attached object made the source's: a copy of its
    // data, or none; failures are thrown.
    void CopyObjectFrom(cDbHandle& source, WORD fieldId);
    // Drops the attached objects kept in memory for this record, for a path
    // that may not throw.
    void DropAttachedObjects() noexcept;

    cDbSession* mSession = nullptr;
    WORD mSessionNumber = 0;
    WORD mHandle = 0;
    WORD mLockCount = 0;
    WORD mKind = 0;
    // False while the handle is known to hold no attached object: made for
    // this holder, which has attached none to it.
    bool mMayHoldObjects = true;
};

// The block of data a list holder keeps, locked while this lives: Ok when
// the lock was had and the engine gave a block; Size is 0 otherwise.
class cLockedHandleData {
public:
    explicit cLockedHandleData(cDbHandle& holder);
    ~cLockedHandleData();
    cLockedHandleData(const cLockedHandleData&) = delete;
    cLockedHandleData& operator=(const cLockedHandleData&) = delete;
    bool Ok() const { return mLocked && mData; }
    const BYTE* Data() const { return mData; }
    DWORD Size() const { return Ok() ? mSize : 0; }

private:
    cDbHandle& mHolder;
    bool mLocked = false;
    const BYTE* mData = nullptr;
    DWORD mSize = 0;
};
