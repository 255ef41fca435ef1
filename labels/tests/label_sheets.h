#pragma once
// The label type the label tests start from: a label of the size given on
// Letter paper, with margins of 0.25 inch at the sides and 0.5 inch at the
// top and bottom and no gaps.

#include "labels/label_type_info.h"

namespace labeltest {

inline cLabelTypeInfo LetterType(double width, double height) {
    cLabelTypeInfo t;
    t.SetLabelWidth(cLength(width, kAxisHorizontal));
    t.SetLabelHeight(cLength(height, kAxisVertical));
    t.SetLeftMargin(cLength(0.25, kAxisHorizontal));
    t.SetRightMargin(cLength(0.25, kAxisHorizontal));
    t.SetTopMargin(cLength(0.5, kAxisVertical));
    t.SetBottomMargin(cLength(0.5, kAxisVertical));
    t.SetPaperWidth(cLength(8.5, kAxisHorizontal));
    t.SetPaperHeight(cLength(11, kAxisVertical));
    return t;
}

// The type with gaps of `across` and `down` inches.
inline cLabelTypeInfo WithGaps(cLabelTypeInfo type, double across, double down) {
    type.SetHorizontalGap(cLength(across, kAxisHorizontal));
    type.SetVerticalGap(cLength(down, kAxisVertical));
    return type;
}

} // namespace labeltest
