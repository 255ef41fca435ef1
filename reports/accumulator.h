#pragma once
// cAccumulator: the summaries of one column item for one kind of group
// during a report run: the sums, extremes and count of the current group,
// and, when the group's column is in run mode, a run record per group
// closed, which Lookup finds by record position.
//
// A run record is 44 bytes, little-endian without padding: the first and
// last record position (32-bit), sum, sum of squares, minimum, maximum
// (doubles), count (32-bit).

#include "reports/record_array.h"
#include "reports/reports_ids.h"

#include <memory>

class cReportColumnItem;

struct cRunRecord {
    DWORD first = 0;
    DWORD last = 0;
    double sum = 0.0;
    double sumSquares = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    DWORD count = 0;
};

// Whether the owner's groups of that type are kept as runs: by month
// (type 1) from pass level 2, by year (type 2) from 3, plain (type 0) at
// any level but 0.
WORD IsRunMode(const cReportColumnItem& owner, WORD groupType);

class cAccumulator {
public:
    // For the groups `owner` (not owned) defines, of the group type; its run
    // records start with room for 20.
    cAccumulator(const cReportColumnItem* owner, WORD groupType);
    virtual ~cAccumulator();

    // Adds a value to the current group; in run mode it closes the current
    // run at `key` instead and starts the next with the value. A skipped
    // value is not counted.
    void Add(double value, WORD skip, DWORD key);
    // Stores the current run, ending at `key` (or just before it when it
    // began before it), and starts the next one at `key` with the value.
    void CloseRun(DWORD key, double value, WORD skip);
    // The run record holding the position: 1 with it in `out`, 0 when no
    // stored run holds it. The cursor stays at the run found, so ascending
    // positions each cost one step.
    WORD Lookup(DWORD position, cRunRecord& out);
    void ResetCursor() { mCursor = 0; }

    const cReportColumnItem* GetOwner() const { return mOwner; }
    WORD GetGroupType() const { return mGroupType; }
    DWORD GetRunCount() const { return mRunCount; }
    DWORD GetCursor() const { return mCursor; }
    // The current group's summaries.
    cRunRecord Current() const;

private:
    WORD ReadRun(DWORD index, cRunRecord& out) const;

    const cReportColumnItem* mOwner;
    WORD mGroupType;
    DWORD mCurrentKey = 0;
    std::unique_ptr<cRecordArray> mRuns;
    DWORD mCursor = 0;
    DWORD mRunCount = 0;
    double mSum = 0.0;
    double mSumSquares = 0.0;
    double mMinimum = 0.0;
    double mMaximum = 0.0;
    DWORD mCount = 0;
};
