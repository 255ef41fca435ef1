#pragma once
// cRecordCursor: the current record of add/edit mode. It knows the mode's
// record set (not owned), the 0-based number of the record it stands on, the
// engine handle of that record (owned) and whether the record is stored or a
// new one not stored yet. Its operations answer the small results of
// entry_ids.h for the ordinary cases (no record set, end of the set, record
// not locked once); an engine refusal of a move empties the cursor (3), and
// any other failure of a move is reported through the central error reporter
// and empties it too. Commit raises the engine's failures of an add.
//
// A new record stands after the last one: its number is the record count at
// the time it was started.

#include "platform/ostrel/object.h"
#include "platform/win/wintypes.h"

#include <memory>

class cDbHandle;
class cDbRecordSet;
class cDbSession;

class cRecordCursor : public cObject {
public:
    // An empty cursor without a record set: every move answers 4.
    explicit cRecordCursor(cDbSession* session);
    // On the record `recordNumber` of the set (GoTo).
    cRecordCursor(cDbSession* session, cDbRecordSet* recordSet, LONG recordNumber);
    // On a new record after the last of the set (NewRecord).
    cRecordCursor(cDbSession* session, cDbRecordSet* recordSet);
    // Releases the record's engine lock when the cursor holds it once.
    ~cRecordCursor() override;
    cRecordCursor(const cRecordCursor&) = delete;
    cRecordCursor& operator=(const cRecordCursor&) = delete;

    // The record `recordNumber`: 0 (also when the cursor stands on it
    // already, without asking the engine), 3, 4, or 24 past either end with
    // the current record kept.
    virtual WORD GoTo(LONG recordNumber);
    // A fresh new record after the last one: 0 or 4; 3 (reported, the cursor
    // empty) when no new record could be made.
    virtual WORD NewRecord();
    // The last record of the set, however many the set holds: 0; 24 for an
    // empty set, 3 when the engine refuses (the cursor as it was), 4
    // without a record set.
    virtual WORD GoToLast();
    // The record after the current one: 0, 3, 4, or 24 after the last.
    virtual WORD Next();
    // Reads the current record again (a new record starts afresh): 0 or the
    // engine's status (the state then 0); 4 without a record set; 3
    // (reported, the cursor empty) when no new record could be made.
    virtual WORD Revert();
    // Puts a fresh new-record handle in place of the current record, state
    // 2 (for the document's re-read): 0 or 4; 3 as NewRecord.
    virtual WORD ReplaceWithBlank();
    // Lock with the marked flag discarded.
    virtual WORD LockQuietly();
    // Locks the current record in the engine and answers its status; `marked`
    // (when given) receives the engine's flag that the record changed since
    // it was read. Lock state 2 when the lock is held, else 1. 4 without a
    // record set or current record.
    virtual WORD Lock(WORD* marked);
    // Releases one lock of the current record: the unlock's status, 4
    // without a record set or current record.
    virtual WORD Unlock();
    // Stores the current record: a new one is added (21 when a required
    // field is empty, 28 when the engine refused it otherwise, 22 when it
    // holds nothing to store, 6 when the set could not be put on it), a
    // stored one written back (1 when the update failed). 8 when the record
    // is not locked exactly once, 4 without a record set or current record.
    // Other failures of an add are raised as cEngineError.
    virtual WORD Commit();
    // After a Commit answering 21: the required field the engine named (0
    // when it named none).
    WORD GetRequiredField() const { return mRequiredField; }

    // The record number, 0 for an empty cursor.
    LONG GetPosition() const;
    // Sets the record number unless the cursor is empty.
    void SetPosition(LONG recordNumber);
    // The engine's changed flag of the current record: 4 for an empty cursor,
    // 0 without a current record.
    WORD GetRecordFlag();
    // Makes `record` the current, stored record (state 2).
    void SetRecord(std::unique_ptr<cDbHandle> record);
    void SetRecordAt(LONG recordNumber, std::unique_ptr<cDbHandle> record);

    cDbSession* GetSession() const { return mSession; }
    cDbRecordSet* GetRecordSet() const { return mRecordSet; }
    WORD GetState() const { return mState; }
    WORD GetLockState() const { return mLockState; }
    WORD GetCommitted() const { return mCommitted; }
    // The current record's handle, null when there is none.
    cDbHandle* GetRecord() const { return mRecord.get(); }

private:
    // Fetches a record of the set through `fetch` (answers the handle, or null
    // with the status): the handle and 0, or null with 0x7102 or the engine's
    // refusal. Any other failure is reported and answered as a refusal.
    template <class F> std::unique_ptr<cDbHandle> Fetch(F&& fetch, WORD& status);
    // Takes a fetched record as the current one at `recordNumber`: 0; 24
    // for 0x7102 (the current record kept); 3 for another status, the cursor
    // emptied.
    WORD MoveTo(std::unique_ptr<cDbHandle> record, WORD status, LONG recordNumber);
    // Drops the current record: state 0.
    void Empty();

    cDbSession* mSession;
    LONG mRecordNumber = 0;
    WORD mState = 0;
    cDbRecordSet* mRecordSet = nullptr;
    std::unique_ptr<cDbHandle> mRecord;
    WORD mLockState = 0;
    WORD mCommitted = 0;
    WORD mRequiredField = 0;
};
