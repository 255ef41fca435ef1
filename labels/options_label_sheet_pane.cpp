/*
 * Numbers the labels of the sheet and keeps the one printing starts at, both as a number and as a
 * rectangle. The number depends on the print order, while the rectangle records the place, so a
 * change of order can find the same label again and renumber it. Mouse input and SetPrintOrder go
 * through SelectLabelAt to SelectStartLabel, which updates both values, tells the owner and
 * repaints. SetStartLabel works the other way, from number to place, and does not tell the owner.
 */
#include "labels/options_label_sheet_pane.h"

#include "labels/labels_ids.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/cell_bitmap.h"

#include "platform/win/windows.h"

#include <string>

OSTREL_DEFINE_CLASS(cOptionsLabelSheetPane, cLabelSheetPane)

namespace {

// The part of each label around its number and arrow.
constexpr LONG kLabelInset = 4;
// The arrow images, side by side.
constexpr WORD kArrowImages = 2;

} // namespace

cOptionsLabelSheetPane::cOptionsLabelSheetPane(cVisual* preview, WORD readOnly)
    : cLabelSheetPane(preview, readOnly) {
    try {
        // Without a resource module mArrows stays null, as it does after a failed load, and
        // DrawSheet tests for that.
        if (const cResourceModule* resources = GetAppResourceModule())
            mArrows =
                std::make_unique<cCellBitmap>(*resources, kPrintOrderArrowsBitmap, kArrowImages, 1);
    } catch (const cException& e) {
        // The start label goes unmarked; everything else works.
        ReportException(e);
    }
}

cOptionsLabelSheetPane::~cOptionsLabelSheetPane() = default;

// Column and row count from 1. On a sheet of 3 across and 10 down, the label in column 2, row 4 is
// (4 - 1) * 3 + 2 = 11 across first, and (2 - 1) * 10 + 4 = 14 down first.
WORD cOptionsLabelSheetPane::LabelNumber(WORD column, WORD row) const {
    WORD across = 0;
    WORD down = 0;
    CountLabels(across, down);
    return mPrintOrder == kAcrossFirst ? static_cast<WORD>((row - 1) * across + column)
                                       : static_cast<WORD>((column - 1) * down + row);
}

void cOptionsLabelSheetPane::DrawSheet(const cRect& area, WORD across, WORD down) {
    cLabelSheetPane::DrawSheet(area, across, down);
    const bool acrossFirst = mPrintOrder == kAcrossFirst;
    const WORD outerCount = acrossFirst ? down : across;
    const WORD innerCount = acrossFirst ? across : down;
    for (WORD outer = 1; outer <= outerCount; ++outer) {
        for (WORD inner = 1; inner <= innerCount; ++inner) {
            const WORD column = acrossFirst ? inner : outer;
            const WORD row = acrossFirst ? outer : inner;
            // Has to agree with LabelNumber, or the arrow would mark a label other than the one
            // selected.
            const auto number = static_cast<WORD>((outer - 1) * innerCount + inner);
            cRect label = LabelRect(column, row);
            label.left += kLabelInset;
            label.top += kLabelInset;
            label.right -= kLabelInset;
            label.bottom -= kLabelInset;
            if (mShowNumbers)
                DrawText(cString(std::to_string(number)), DT_VCENTER, label);
            if (number == mStartLabel && mArrows) {
                const WORD image = acrossFirst ? 0 : 1;
                // Centres the arrow: in an inset label 40 wide, a cell 16 wide starts 20 - 8 = 12
                // from the left.
                const LONG left = label.left + label.Width() / 2 - mArrows->GetCellWidth() / 2;
                const LONG top = label.top + label.Height() / 2 - mArrows->GetCellHeight() / 2;
                mArrows->DrawCell(*this, image, cPoint{left, top});
            }
        }
    }
}

// Column and row are sought separately, along the first row and down the first column. Edges count
// as inside, and the first match wins. A point in a gap or outside the labels leaves at least one
// of them 0.
void cOptionsLabelSheetPane::HitLabel(cPoint point, WORD& column, WORD& row) const {
    WORD across = 0;
    WORD down = 0;
    CountLabels(across, down);
    column = 0;
    row = 0;
    for (WORD c = 1; c <= across && column == 0; ++c) {
        const cRect label = LabelRect(c, 1);
        if (point.x >= label.left && point.x <= label.right)
            column = c;
    }
    for (WORD r = 1; r <= down && row == 0; ++r) {
        const cRect label = LabelRect(1, r);
        if (point.y >= label.top && point.y <= label.bottom)
            row = r;
    }
}

void cOptionsLabelSheetPane::SelectStartLabel(WORD column, WORD row) {
    // A miss keeps the present start label, so pressing in a gap changes nothing.
    if (column == 0 || row == 0)
        return;
    mStartLabel = LabelNumber(column, row);
    mStartRect = LabelRect(column, row);
    // Called once number and rectangle are both set, so the owner can read the new values back.
    TellOwner();
    Invalidate();
    Update();
}

void cOptionsLabelSheetPane::SelectLabelAt(cPoint point) {
    WORD column = 0;
    WORD row = 0;
    HitLabel(point, column, row);
    SelectStartLabel(column, row);
}

WORD cOptionsLabelSheetPane::DoMouseDown(const cMouseEvent& event) {
    // A press on the start label itself switches the order. Selecting its centre again keeps the
    // place but renumbers it, as from 11 to 14 in the example at LabelNumber.
    if (mStartRect.Contains(event.where)) {
        mPrintOrder = mPrintOrder == kAcrossFirst ? kDownFirst : kAcrossFirst;
        SelectLabelAt(cPoint{mStartRect.left + mStartRect.Width() / 2,
                             mStartRect.top + mStartRect.Height() / 2});
    } else {
        // The press itself chooses, as holding the button on a label does.
        SelectLabelAt(event.where);
    }
    cLabelSheetPane::DoMouseDown(event);
    return 1;
}

// Dragging moves the start label along, but only a press switches the order, so holding the button
// on the start label switches it once.
WORD cOptionsLabelSheetPane::DoMouseStillDown(const cMouseEvent& event) {
    SelectLabelAt(event.where);
    cLabelSheetPane::DoMouseStillDown(event);
    return 1;
}

void cOptionsLabelSheetPane::SetStartLabel(WORD number) {
    if (number == mStartLabel)
        return;
    mStartLabel = number;
    WORD across = 0;
    WORD down = 0;
    CountLabels(across, down);
    for (WORD row = 1; row <= down; ++row)
        for (WORD column = 1; column <= across; ++column)
            if (LabelNumber(column, row) == number) {
                mStartRect = LabelRect(column, row);
                Invalidate();
                Update();
                return;
            }
    // No label has the number: none is the start label to press on.
    mStartRect = cRect{0, 0, 0, 0};
}

void cOptionsLabelSheetPane::SetStartAndOrder(WORD order, WORD number) {
    // Set first, because SetStartLabel searches by the numbers this order gives: on a sheet of 3
    // by 10, number 11 is column 2, row 4 across first, but column 2, row 1 down first.
    mPrintOrder = order;
    SetStartLabel(number);
}

void cOptionsLabelSheetPane::SetPrintOrder(WORD order) {
    if (order == mPrintOrder)
        return;
    mPrintOrder = order;
    // The centre of the old rectangle leads back to the same label, whose number is then worked
    // out in the new order.
    SelectLabelAt(
        cPoint{mStartRect.left + mStartRect.Width() / 2, mStartRect.top + mStartRect.Height() / 2});
}

void cOptionsLabelSheetPane::SetShowNumbers(WORD flag) {
    if (flag == mShowNumbers)
        return;
    mShowNumbers = flag;
    Invalidate();
    Update();
}
