#pragma once
// cDbRecordSet holds one engine record set and hands out record holders for
// the next, previous, current, moved-to or numbered record. "No further
// record" (0x7102) is never an exception here: the fetchers answer null and
// give the status through the caller's word.
//
// The current record set: the set most recently opened through the engine;
// the documents' text output reads its records from it. Deleting any record
// set leaves no current record set.

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <cstddef>
#include <memory>

class cDbHandle;
class cDbSession;

class cDbRecordSet : public cObject {
public:
    enum Kind : WORD { kTwoSpecifications = 0, kOneSpecification = 1, kAllRecords = 3 };

    // The records the search criteria choose in the order of the
    // sort order (null: none), from their data blocks (kind 0). Both
    // are locked while their blocks are taken; blocks and
    // locks are released on every path, a failure thrown after that. The
    // session is the search's. The set becomes the current
    // record set.
    cDbRecordSet(cDbHandle& retrieve, cDbHandle* sort);
    // The same from search criteria alone (kind 1).
    explicit cDbRecordSet(cDbHandle& retrieve);
    // All records of the session's database (DbOpenAllRecords, checked); the
    // set becomes the current record set.
    explicit cDbRecordSet(cDbSession* session);
    // Takes over an existing engine record set without an engine call; it
    // does not become the current record set.
    cDbRecordSet(cDbSession* session, WORD recordSet);
    // Closes the engine set. A failing DbCloseRecordSet is reported, not
    // thrown (a destructor never throws).
    ~cDbRecordSet() override;
    cDbRecordSet(const cDbRecordSet&) = delete;
    cDbRecordSet& operator=(const cDbRecordSet&) = delete;

    static cDbRecordSet* GetCurrent();

    cDbSession* GetSession() const { return mSession; }
    WORD GetHandle() const { return mRecordSet; }
    WORD GetKind() const { return mKind; }

    // Each answers a new record holder, or null for 0x7102; any other
    // failing status is thrown. `status` (when given) receives the status.
    std::unique_ptr<cDbHandle> NextRecord(WORD* status = nullptr);
    std::unique_ptr<cDbHandle> PrevRecord(WORD* status = nullptr);
    std::unique_ptr<cDbHandle> CurrentRecord(WORD* status = nullptr);
    std::unique_ptr<cDbHandle> MoveRecord(LONG step, WORD* status = nullptr);
    // `position` counts from 0, the first record.
    std::unique_ptr<cDbHandle> GotoRecord(LONG position, WORD* status = nullptr);

    // The set's place given back by a reader that moved it (a table's paint
    // reading its rows): the set goes to record `position` (from 0) only when
    // it next steps from its place (NextRecord, PrevRecord, CurrentRecord,
    // MoveRecord), and not at all when a jump or StandOn places it first. A
    // failure of that return is the step's own: no record there any more
    // answers 0x7102 for the step, which then does not move.
    void ReturnLater(LONG position);
    // Whether a place given back is still to be gone to.
    bool ReturnPending() const { return mReturnTo >= 0; }
    // The set stands on the stored record `record` stands for
    // (DbCopyRecordState): the next step moves on from it, and a place given
    // back is dropped. Answers the engine's status; a refusal leaves the set
    // and a place given back as they were.
    WORD StandOn(cDbHandle& record);

    // The text the engine gives the set for a report (DbOp1136; a set made
    // over handle 0 asks as handle 1), in a new string or in `buffer` of
    // `size` bytes (cut to fit, always ended by a zero); checked.
    cString Op1136ToString();
    void Op1136ToBuffer(LPSTR buffer, std::size_t size);

    // 1 when the set is known to hold a selection: a set of a
    // search and a sort always, a set of all records never; a set of
    // one search, or one made over an existing handle, asks the engine
    // (DbIsRestricted, checked).
    WORD IsRestricted();

private:
    template <class F> std::unique_ptr<cDbHandle> Fetch(WORD* status, F&& call);
    // The return ReturnLater put off, made before a step from the place:
    // false, with the status in `status` (when given), when there is no
    // record to return to.
    bool Return(WORD* status);
    void OpenFromSpecifications(cDbHandle& retrieve, cDbHandle* sort, bool one);

    cDbSession* mSession;
    WORD mSessionNumber;
    WORD mRecordSet = 0;
    WORD mRestricted = 0;
    WORD mKind = 0xFFFF; // none: made over an existing handle
    // The record the set is to stand on before its next step; -1 when it
    // stands where it should.
    LONG mReturnTo = -1;
};
