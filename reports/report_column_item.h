#pragma once
// cReportColumnItem: one reported field during a free-form report run: a
// database field or a derived column, accumulating its values into the
// summaries of the whole report and, through its accumulators, of each
// break group.

#include "reports/accumulator.h"
#include "reports/reports_ids.h"

#include <memory>
#include <vector>

// The program-wide option the column items were last made with: whether an
// empty value counts as 0.0 in summaries.
WORD GetCountBlankAsZero();
void SetCountBlankAsZero(WORD value);

// An aggregate over summaries: sum, average, count, maximum, minimum,
// variance or standard deviation by its code (the population formulas); 0.0
// when nothing was counted and for any other code.
double ComputeAggregate(WORD code, const cRunRecord& values);

class cReportColumnItem {
public:
    // Active, not counting, summaries cleared; the option becomes the
    // program-wide one.
    cReportColumnItem(WORD derived, WORD fieldId, WORD column, WORD countBlankAsZero);
    cReportColumnItem(const cReportColumnItem&) = delete;
    cReportColumnItem& operator=(const cReportColumnItem&) = delete;
    virtual ~cReportColumnItem();

    // The accumulator for the groups `owner` defines of that type, or null.
    cAccumulator* FindAccumulator(const cReportColumnItem* owner, WORD groupType) const;
    // The same, made when there is none.
    cAccumulator& GetAccumulator(const cReportColumnItem* owner, WORD groupType);

    // A new group begins at `key`: closes the current run of every
    // accumulator once per pass.
    void BeginGroup(WORD skip, DWORD key);
    // Reads the value of the record behind `handle` and adds it to the
    // grand summaries and to every accumulator. The value's text comes from
    // the engine: the derived column's value, else the field's display text
    // when the field has one. An empty value is skipped unless blanks count
    // as 0.0; the decimals of numbers and money are tracked.
    void AccumulateRecord(WORD handle, WORD session, DWORD key, WORD skip, WORD derivedFlag);
    // Adds a value text as AccumulateRecord does once it has read it; null
    // or empty text is an empty value. `session` converts the types the
    // engine converts.
    void AccumulateText(const char* text, WORD session, DWORD key, WORD skip);

    double GrandValue(WORD code, WORD& decimals) const;
    // The aggregate of the group of `owner` and type holding the position,
    // 0.0 when there is no such accumulator or run.
    double GroupValue(const cReportColumnItem* owner, WORD groupType, DWORD position, WORD code,
                      WORD& decimals);
    void ResetCursors();
    // The pass level; a zero flag becomes whether the item is in run mode
    // for the group type.
    void SetPassLevel(WORD level, WORD groupType, WORD& flag);
    void SetCounting(WORD bit) { SetFlag(kItemCounting, bit); }
    void SetActive(WORD bit) { SetFlag(kItemActive, bit); }
    void SetGrandDone(WORD bit) { SetFlag(kItemGrandDone, bit); }
    void SetGroupsDone(WORD bit) { SetFlag(kItemGroupsDone, bit); }

    WORD GetFieldId() const { return mFieldId; }
    void SetFieldId(WORD fieldId) { mFieldId = fieldId; }
    WORD IsDerived() const { return mDerived; }
    WORD GetColumn() const { return mColumn; }
    WORD GetFieldType() const { return mFieldType; }
    void SetFieldType(WORD type) { mFieldType = type; }
    WORD GetFlags() const { return mFlags; }
    WORD GetDecimals() const { return mDecimals; }
    void SetDecimals(WORD decimals) { mDecimals = decimals; }
    WORD GetPassLevel() const { return mPassLevel; }
    std::size_t AccumulatorCount() const { return mAccumulators.size(); }

    // Set by the report run.
    WORD mBreakModeOne = 0;
    WORD mKeyOrder = 0;
    WORD mSortField = 0;
    WORD mPerPageValue = 0;

private:
    void SetFlag(WORD flag, WORD bit) { mFlags = bit ? (mFlags | flag) : (mFlags & ~flag); }
    bool Accumulates() const;
    void AddValue(double value, WORD skipped, DWORD key, WORD skip);

    WORD mFieldId;
    WORD mDerived;
    WORD mFieldType = 0;
    WORD mColumn;
    std::vector<std::unique_ptr<cAccumulator>> mAccumulators;
    WORD mFlags = kItemActive;
    WORD mDecimals = 0;
    WORD mPassLevel = 0;
    cRunRecord mGrand;
};
