/*
 * Turns a label description into its stored bytes and back, compares two of them, checks their
 * lengths and counts how many labels a sheet takes. ToBytes and FromBytes must agree on the order
 * of the ten lengths. FromBytes accepts whatever the bytes hold, so a caller reading from outside
 * has to ask IsSound afterwards. The counting changes inches to internal units first, so that it
 * adds and compares integers.
 */
#include "labels/label_type_info.h"

#include "foundation/persist/le_double.h"
#include "foundation/units/length_units.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

void PutWord(BYTE* at, WORD value) {
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}

WORD GetWord(const BYTE* at) {
    return static_cast<WORD>(at[0] | (at[1] << 8));
}

// Length n of the stored order lies at n * 10, the shape word at 100.
constexpr std::size_t kShapeOffset = 100;

} // namespace

bool cLabelTypeInfo::Matches(const cLabelTypeInfo& other, WORD level) const {
    // Unknown levels are turned away first; otherwise they would fall through to the paper
    // comparison at the end.
    if (level != kMatchWithPaper && level != kMatchWithMargins && level != kMatchSizeOnly)
        return false;
    const bool size = mLabelWidth == other.mLabelWidth && mLabelHeight == other.mLabelHeight &&
                      mShape == other.mShape;
    if (level == kMatchSizeOnly)
        return size;
    const bool margins = mLeftMargin == other.mLeftMargin && mRightMargin == other.mRightMargin &&
                         mTopMargin == other.mTopMargin && mBottomMargin == other.mBottomMargin;
    if (level == kMatchWithMargins)
        return size && margins;
    return size && margins && mPaperWidth == other.mPaperWidth &&
           mPaperHeight == other.mPaperHeight;
}

void cLabelTypeInfo::ToBytes(std::span<BYTE, kLabelTypeRecordSize> out) const {
    const double lengths[] = {mLabelWidth,  mLabelHeight,  mLeftMargin, mRightMargin,
                              mTopMargin,   mBottomMargin, mPaperWidth, mPaperHeight,
                              mVerticalGap, mHorizontalGap};
    // Entry i of axes belongs to entry i of lengths. The vertical gap is stored before the
    // horizontal one, and both lists here and the one in FromBytes must keep that order.
    const WORD axes[] = {kAxisHorizontal, kAxisVertical,  kAxisHorizontal, kAxisHorizontal,
                         kAxisVertical,   kAxisVertical,  kAxisHorizontal, kAxisVertical,
                         kAxisVertical,   kAxisHorizontal};
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        PutLeDouble(out.data() + i * kStoredLengthSize, lengths[i]);
        PutWord(out.data() + i * kStoredLengthSize + 8, axes[i]);
    }
    PutWord(out.data() + kShapeOffset, mShape);
}

cLabelTypeInfo cLabelTypeInfo::FromBytes(std::span<const BYTE, kLabelTypeRecordSize> in) {
    cLabelTypeInfo record;
    double* lengths[] = {&record.mLabelWidth,   &record.mLabelHeight, &record.mLeftMargin,
                         &record.mRightMargin,  &record.mTopMargin,   &record.mBottomMargin,
                         &record.mPaperWidth,   &record.mPaperHeight, &record.mVerticalGap,
                         &record.mHorizontalGap};
    // The stored axis words are not read: each field has its own.
    for (std::size_t i = 0; i < std::size(lengths); ++i)
        *lengths[i] = GetLeDouble(in.data() + i * kStoredLengthSize);
    record.mShape = GetWord(in.data() + kShapeOffset);
    return record;
}

bool cLabelTypeInfo::IsSound() const {
    for (double inches : {mLabelWidth, mLabelHeight, mLeftMargin, mRightMargin, mTopMargin,
                          mBottomMargin, mPaperWidth, mPaperHeight, mVerticalGap, mHorizontalGap})
        if (!IsSoundLabelLength(inches))
            return false;
    return true;
}

bool IsSoundLabelLength(double inches) {
    return std::isfinite(inches) && inches >= 0.0 && inches <= kMaxLabelInches;
}

namespace {

// The labels of `size` and `gap` whose far edge lies within `low` to `high`.
DWORD CountOnAxis(const cLength& size, const cLength& gap, const cLength& lowMargin,
                  const cLength& highMargin, const cLength& paper) {
    // In inches, labels 3 wide with a gap of 0.5 and margins of 0.25 on paper 8.5 wide have low
    // 0.25, high 8.25 and a step of 3.5; the far edges 3.25 and 6.75 fit, 10.25 does not, so the
    // count is 2.
    const std::int64_t low = ToInternalLength(lowMargin).GetValue();
    const std::int64_t high =
        std::int64_t{ToInternalLength(paper).GetValue()} - ToInternalLength(highMargin).GetValue();
    const std::int64_t width = ToInternalLength(size).GetValue();
    const std::int64_t step = width + ToInternalLength(gap).GetValue();
    // With no forward step the edge would never pass high and the loop below would not end.
    if (step <= 0)
        return 0;
    DWORD count = 0;
    for (std::int64_t edge = low + width; edge <= high; edge += step)
        ++count;
    return count;
}

} // namespace

// The two axes are counted apart; the number of labels on the sheet is across times down.
void CountLabelsOnSheet(const cLabelTypeInfo& type, DWORD& across, DWORD& down) {
    across = CountOnAxis(type.GetLabelWidth(), type.GetHorizontalGap(), type.GetLeftMargin(),
                         type.GetRightMargin(), type.GetPaperWidth());
    down = CountOnAxis(type.GetLabelHeight(), type.GetVerticalGap(), type.GetTopMargin(),
                       type.GetBottomMargin(), type.GetPaperHeight());
}
