/*
 * Turns the records of a report run into running totals and answers aggregates from them.
 * AccumulateRecord fetches a value as text, AccumulateText converts it, and AddValue puts it into
 * the grand record and hands it to the accumulators; GrandValue and GroupValue later pass the
 * stored totals to ComputeAggregate. The flag word decides whether values are taken: the item must
 * be counting and active, and it stops once both done bits are set. The text buffer and the blank
 * option are shared by all items.
 */
#include "reports/report_column_item.h"

#include "platform/dbeng/dbeng.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

WORD gCountBlankAsZero = 0;

// The run's buffer that value texts are read into.
std::vector<char>& ValueText() {
    // The extra byte holds the terminator AccumulateRecord writes at index kValueTextRoom.
    static std::vector<char> buffer(std::size_t(kValueTextRoom) + 1);
    return buffer;
}

// The digits after the first "." of a number's text, those after a second
// "." too.
WORD DecimalsOf(const char* text) {
    const char* dot = std::strchr(text, '.');
    if (!dot)
        return 0;
    // Other characters are passed over without ending the scan: "12.50" gives 2, and so does
    // "1.2.3".
    WORD digits = 0;
    for (const char* c = dot + 1; *c; ++c)
        if (*c >= '0' && *c <= '9')
            ++digits;
    return digits;
}

} // namespace

WORD GetCountBlankAsZero() {
    return gCountBlankAsZero;
}

void SetCountBlankAsZero(WORD value) {
    gCountBlankAsZero = value;
}

double ComputeAggregate(WORD code, const cRunRecord& v) {
    if (v.count == 0)
        return 0.0;
    const double n = v.count;
    const auto variance = [&] {
        const double mean = v.sum / n;
        // The mean of the squares less the square of the mean: 2 and 4 have sum 6 and squares 20,
        // so 10 - 9 gives 1.
        const double d = v.sumSquares / n - mean * mean;
        // Rounding can take the difference just below 0 when the values are nearly equal, and the
        // square root would then be NaN.
        return d > 0.0 ? d : 0.0;
    };
    switch (code) {
    case kAggregateSum:
        return v.sum;
    case kAggregateAverage:
        return v.sum / n;
    case kAggregateCount:
        return n;
    case kAggregateMaximum:
        return v.maximum;
    case kAggregateMinimum:
        return v.minimum;
    case kAggregateVariance:
        return variance();
    case kAggregateDeviation:
        return std::sqrt(variance());
    default:
        return 0.0;
    }
}

cReportColumnItem::cReportColumnItem(WORD derived, WORD fieldId, WORD column, WORD countBlankAsZero)
    : mFieldId(fieldId), mDerived(derived), mColumn(column) {
    SetCountBlankAsZero(countBlankAsZero);
}

cReportColumnItem::~cReportColumnItem() = default;

cAccumulator* cReportColumnItem::FindAccumulator(const cReportColumnItem* owner,
                                                 WORD groupType) const {
    for (const auto& a : mAccumulators)
        if (a->GetOwner() == owner && a->GetGroupType() == groupType)
            return a.get();
    return nullptr;
}

cAccumulator& cReportColumnItem::GetAccumulator(const cReportColumnItem* owner, WORD groupType) {
    if (cAccumulator* found = FindAccumulator(owner, groupType))
        return *found;
    // The vector holds pointers, so references returned earlier stay valid when it grows.
    mAccumulators.push_back(std::make_unique<cAccumulator>(owner, groupType));
    return *mAccumulators.back();
}

bool cReportColumnItem::Accumulates() const {
    // One done bit alone does not stop the item: with only the grand total done, the groups still
    // take values.
    const WORD done = kItemGrandDone | kItemGroupsDone;
    return (mFlags & kItemCounting) && (mFlags & kItemActive) && (mFlags & done) != done;
}

void cReportColumnItem::BeginGroup(WORD skip, DWORD key) {
    if (!Accumulates())
        return;
    // The grand total closes even when skip is set; the groups close only with skip 0 and at least
    // one accumulator. Both bits then stay set until SetGrandDone and SetGroupsDone clear them for
    // another pass.
    mFlags |= kItemGrandDone;
    if (!mAccumulators.empty() && !skip && !(mFlags & kItemGroupsDone)) {
        mFlags |= kItemGroupsDone;
        for (const auto& a : mAccumulators)
            a->CloseRun(key, 0.0, 1);
    }
}

void cReportColumnItem::AccumulateRecord(WORD handle, WORD session, DWORD key, WORD skip,
                                         WORD derivedFlag) {
    if (!Accumulates())
        return;
    std::vector<char>& text = ValueText();
    // The buffer still holds the text of the value read before, so it is emptied first; a value
    // that cannot be read then counts as empty.
    text[0] = 0;
    if (derivedFlag) {
        if (DbOp1167(session, handle, text.data(), kValueTextRoom, mFieldId) != DB_OK)
            text[0] = 0;
    } else {
        WORD length = 0;
        if (DbListItem(session, handle, mFieldId, &length) == DB_OK && length != 0 &&
            DbGetFieldDisplayText(session, handle, mFieldId, text.data(), kValueTextRoom) != DB_OK)
            text[0] = 0;
    }
    // Ends the text inside the buffer even if the engine filled all the room.
    text[kValueTextRoom] = 0;
    AccumulateText(text.data(), session, key, skip);
}

void cReportColumnItem::AccumulateText(const char* text, WORD session, DWORD key, WORD skip) {
    if (!Accumulates())
        return;
    double value = 0.0;
    WORD skipped = 0;
    if (!text || !*text) {
        // A blank taken as 0.0 also raises the count: 10 and a blank average 5, but 10 when blanks
        // are skipped.
        skipped = GetCountBlankAsZero() ? 0 : 1;
    } else if (mFieldType == DBTYPE_TEXT || mFieldType == DBTYPE_KEYWORD) {
        // Texts and keywords add nothing to the sum but are still counted.
        value = 0.0;
    } else {
        // The largest number of decimals wins: "1.5" followed by "2.25" leaves 2.
        if (mFieldType == DBTYPE_NUMBER || mFieldType == DBTYPE_MONEY)
            mDecimals = std::max(mDecimals, DecimalsOf(text));
        if (DbTextToNumber(session, mFieldId, text, &value) != DB_OK)
            value = 0.0;
    }
    AddValue(value, skipped, key, skip);
}

void cReportColumnItem::AddValue(double value, WORD skipped, DWORD key, WORD skip) {
    if (!skipped && !(mFlags & kItemGrandDone)) {
        mGrand.sum += value;
        mGrand.sumSquares += value * value;
        // The first value becomes both bounds, whatever the record held before.
        mGrand.minimum = mGrand.count == 0 ? value : std::min(mGrand.minimum, value);
        mGrand.maximum = mGrand.count == 0 ? value : std::max(mGrand.maximum, value);
        ++mGrand.count;
    }
    // Skipped values go to the accumulators too, with their flag and key, though the grand total
    // ignores them.
    if (!mAccumulators.empty() && !skip && !(mFlags & kItemGroupsDone))
        for (const auto& a : mAccumulators)
            a->Add(value, skipped, key);
}

double cReportColumnItem::GrandValue(WORD code, WORD& decimals) const {
    decimals = mDecimals;
    return ComputeAggregate(code, mGrand);
}

double cReportColumnItem::GroupValue(const cReportColumnItem* owner, WORD groupType, DWORD position,
                                     WORD code, WORD& decimals) {
    // Set before the look-up, so the caller gets the decimals even when the result is 0.0 for want
    // of a run.
    decimals = mDecimals;
    cAccumulator* a = FindAccumulator(owner, groupType);
    cRunRecord run;
    if (!a || !a->Lookup(position, run))
        return 0.0;
    return ComputeAggregate(code, run);
}

void cReportColumnItem::ResetCursors() {
    for (const auto& a : mAccumulators)
        a->ResetCursor();
}

void cReportColumnItem::SetPassLevel(WORD level, WORD groupType, WORD& flag) {
    mPassLevel = level;
    // A flag that is already nonzero is kept, so one flag can be passed through several items.
    if (flag == 0)
        flag = IsRunMode(*this, groupType);
}
