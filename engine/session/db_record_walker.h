#pragma once
// cDbRecordWalker: the engine side of a mass update. It opens the records a
// search chooses in the order of a sort order, installs a record
// stepper as the session's record-entry context while it lives, and runs the
// chosen record steps and the update on each record in turn.
//
// A record the walk cannot update (another program holds its lock, or the
// update is refused) is not passed over silently: it is counted, its
// position kept, and the walk moves on.

#include "platform/ostrel/object.h"
#include "platform/win/wintypes.h"

#include <memory>
#include <vector>

class cDbHandle;
class cDbRecordSet;
class cDbRecordStepper;
class cDbRetrieveSpec;
class cDbSession;
class cDbSortSpec;
class cDbStoredKind4;
class cDbTaskKind11;

class cDbRecordWalker : public cObject {
public:
    // The mass-update task's search criteria, sort order and settings.
    explicit cDbRecordWalker(cDbTaskKind11& task);
    // Option flags A, B and C of `options` choose steps 1084, 1083 and 1085.
    cDbRecordWalker(cDbRetrieveSpec& retrieve, cDbSortSpec& sort, cDbStoredKind4& options);
    // Ends the run (RunDone) and removes the record-entry context; a failing
    // end is reported, not thrown.
    ~cDbRecordWalker() override;
    cDbRecordWalker(const cDbRecordWalker&) = delete;
    cDbRecordWalker& operator=(const cDbRecordWalker&) = delete;

    // The next record: 0, or DBERR_NORECORD when there is none (done).
    WORD NextRecord();
    // Steps and updates the current record, then moves on. A failing
    // step throws cEngineError with the record still current.
    WORD UpdateCurrent();
    // UpdateCurrent until done.
    WORD UpdateAll();

    bool IsDone() const { return mDone != 0; }
    DWORD GetRecordCount() const { return mRecordCount; }
    DWORD GetPosition() const { return mPosition; }
    cDbHandle* GetCurrentRecord() const { return mCurrent.get(); }
    cDbRecordStepper* GetStepper() const { return mStepper.get(); }
    // The records that could not be updated: their number and positions.
    DWORD GetNotUpdatedCount() const { return static_cast<DWORD>(mNotUpdated.size()); }
    const std::vector<DWORD>& GetNotUpdated() const { return mNotUpdated; }
    // The engine's status for the last record not updated; 0 while there
    // is none.
    WORD GetLastRefusal() const { return mLastRefusal; }

private:
    void Start(cDbRetrieveSpec& retrieve, cDbSortSpec& sort, cDbStoredKind4& options);

    cDbSession* mSession = nullptr;
    std::unique_ptr<cDbRecordSet> mRecordSet;
    DWORD mRecordCount = 0;
    DWORD mPosition = 0;
    std::unique_ptr<cDbRecordStepper> mStepper;
    std::unique_ptr<cDbHandle> mCurrent;
    WORD mRun1084 = 0;
    WORD mRun1085 = 0;
    WORD mRun1083 = 0;
    WORD mDone = 0;
    std::vector<DWORD> mNotUpdated;
    WORD mLastRefusal = 0;
};
