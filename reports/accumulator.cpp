/*
 * Gathers the figures of a column's groups and, in run mode, files them as records for later
 * lookup. Add is the entry point and asks IsRunMode on each call whether to extend the current
 * group or hand over to CloseRun. A run is stored only when the next one begins, so the one still
 * open is visible through Current and not through Lookup. Lookup moves a cursor that is kept
 * between calls, and ReadRun decodes the record it stands on.
 */
#include "reports/accumulator.h"

#include "reports/report_column_item.h"

#include "foundation/persist/le_double.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace {

void PutDword(BYTE* at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<BYTE>(v >> (8 * i));
}

DWORD GetDword(const BYTE* at) {
    return DWORD(at[0]) | DWORD(at[1]) << 8 | DWORD(at[2]) << 16 | DWORD(at[3]) << 24;
}

} // namespace

WORD IsRunMode(const cReportColumnItem& owner, WORD groupType) {
    const WORD level = owner.GetPassLevel();
    switch (groupType) {
    case kGroupTypeMonth:
        return level >= 2;
    case kGroupTypeYear:
        return level >= 3;
    case kGroupTypePlain:
        return level != 0;
    default:
        return 0;
    }
}

cAccumulator::cAccumulator(const cReportColumnItem* owner, WORD groupType)
    : mOwner(owner), mGroupType(groupType),
      mRuns(std::make_unique<cRecordArray>(kRunRecordSize, kRunRecordCapacity)) {}

cAccumulator::~cAccumulator() = default;

void cAccumulator::Add(double value, WORD skip, DWORD key) {
    if (mOwner && IsRunMode(*mOwner, mGroupType)) {
        CloseRun(key, value, skip);
        return;
    }
    if (skip)
        return;
    mSum += value;
    mSumSquares += value * value;
    // The first value replaces both extremes, because their initial 0.0 is no real value: with 5
    // alone the minimum must be 5, not 0.
    mMinimum = mCount == 0 ? value : std::min(mMinimum, value);
    mMaximum = mCount == 0 ? value : std::max(mMaximum, value);
    ++mCount;
}

void cAccumulator::CloseRun(DWORD key, double value, WORD skip) {
    std::array<BYTE, kRunRecordSize> record{};
    PutDword(&record[kRunRecordFirst], mCurrentKey);
    // A run begun at 0 and closed at key 5 is stored as 0 to 4, and the next begins at 5. Keys
    // must not fall, or the last position would lie before the first.
    PutDword(&record[kRunRecordLast], mCurrentKey == key ? key : key - 1);
    PutLeDouble(&record[kRunRecordSum], mSum);
    PutLeDouble(&record[kRunRecordSumSquares], mSumSquares);
    PutLeDouble(&record[kRunRecordMinimum], mMinimum);
    PutLeDouble(&record[kRunRecordMaximum], mMaximum);
    PutDword(&record[kRunRecordCount], mCount);
    mRuns->Set(mRunCount, record.data());
    mCurrentKey = key;
    mSum = mMinimum = mMaximum = value;
    mSumSquares = value * value;
    mCount = skip ? 0 : 1;
    ++mRunCount;
}

WORD cAccumulator::ReadRun(DWORD index, cRunRecord& out) const {
    std::array<BYTE, kRunRecordSize> record{};
    if (!mRuns->Get(index, record.data()))
        return 0;
    out.first = GetDword(&record[kRunRecordFirst]);
    out.last = GetDword(&record[kRunRecordLast]);
    out.sum = GetLeDouble(&record[kRunRecordSum]);
    out.sumSquares = GetLeDouble(&record[kRunRecordSumSquares]);
    out.minimum = GetLeDouble(&record[kRunRecordMinimum]);
    out.maximum = GetLeDouble(&record[kRunRecordMaximum]);
    out.count = GetDword(&record[kRunRecordCount]);
    return 1;
}

WORD cAccumulator::Lookup(DWORD position, cRunRecord& out) {
    if (mCursor >= mRunCount)
        return 0;
    cRunRecord run;
    if (!ReadRun(mCursor, run))
        return 0;
    while (position < run.first) {
        if (mCursor == 0)
            return 0;
        --mCursor;
        if (!ReadRun(mCursor, run))
            return 0;
    }
    // Runs adjoin, so no check for a gap is needed. With runs 0 to 4 and 5 to 9 and the cursor on
    // the first, position 7 takes one step.
    while (position > run.last) {
        if (mCursor + 1 >= mRunCount)
            return 0;
        ++mCursor;
        if (!ReadRun(mCursor, run))
            return 0;
    }
    out = run;
    return 1;
}

cRunRecord cAccumulator::Current() const {
    return cRunRecord{mCurrentKey, mCurrentKey, mSum, mSumSquares, mMinimum, mMaximum, mCount};
}
