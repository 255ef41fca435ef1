/*
 * Draws the sheet and lets the mouse change it. Each paint counts the labels that fit from the
 * current margins, sizes and gaps, then draws them in rectangles from LabelRect. A press picks a
 * drag mode and runs a cLabelSheetTracker, whose moves come back through Track; that updates and
 * repaints where the step is allowed, then tells the owner. Whole pixels serve drawing and hit
 * testing, while the floats beside the sizes and gaps serve reading back, so the two must change
 * together.
 */
#include "labels/label_sheet_pane.h"

#include "labels/label_sheet_tracker.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

#include "platform/win/windows.h"

#include <cstdlib>

OSTREL_DEFINE_CLASS(cLabelSheetPane, cPane)

namespace {

// The sheet's colours: its paper, the plain labels, and the margin lines,
// the first and last labels and the handle.
constexpr DWORD kPaperColor = StandardColor(0);
constexpr DWORD kPlainColor = StandardColor(1);
constexpr DWORD kMarkColor = StandardColor(8);
// The margin lines are dotted.
constexpr WORD kPenDotted = 1002;
// The corner ellipse of a rounded label, and the half side of the handle.
constexpr LONG kCornerEllipse = 10;
constexpr LONG kHandleHalf = 2;

// How many labels of `size` with `gap` between them fit between `start`
// and `end`, whole.
WORD CountFitting(LONG start, LONG end, LONG size, LONG gap) {
    // A label of no size, or a step that does not move on, fits nowhere:
    // counting them would never end.
    if (size <= 0 || size + gap <= 0)
        return 0;
    // Each edge is the far side of a label, so no gap is needed after the last one. From 10 to 100
    // with size 30 and gap 5 the edges are 40, 75 and 110, which gives 2. The limit keeps the WORD
    // from wrapping to 0.
    WORD count = 0;
    for (LONG edge = start + size; edge <= end && count < 0xFFFF; edge += size + gap)
        ++count;
    return count;
}

} // namespace

// Starts without an area: the preview gives the frame in FitSheet, and with label sizes of 0 no
// label is counted until they are set.
cLabelSheetPane::cLabelSheetPane(cVisual* preview, WORD readOnly)
    : cPane(preview, cRect{0, 0, 0, 0}, 0, WS_VISIBLE), mReadOnly(readOnly) {
    SetBackColor(kPaperColor);
}

cLabelSheetPane::~cLabelSheetPane() = default;

void cLabelSheetPane::SetLabelWidth(float pixels) {
    mExactWidth = pixels;
    mLabelSize.x = static_cast<LONG>(pixels);
    Repaint();
}

void cLabelSheetPane::SetLabelHeight(float pixels) {
    mExactHeight = pixels;
    mLabelSize.y = static_cast<LONG>(pixels);
    Repaint();
}

void cLabelSheetPane::SetHorizontalGap(float pixels) {
    mExactHGap = pixels;
    mGap.x = static_cast<LONG>(pixels);
    Repaint();
}

void cLabelSheetPane::SetVerticalGap(float pixels) {
    mExactVGap = pixels;
    mGap.y = static_cast<LONG>(pixels);
    Repaint();
}

void cLabelSheetPane::SetLabelShape(WORD shape) {
    mShape = shape;
    Repaint();
}

void cLabelSheetPane::Repaint() {
    Invalidate();
    Update();
}

void cLabelSheetPane::CountLabels(WORD& across, WORD& down) const {
    const cRect sheet = GetBounds();
    across = CountFitting(mMargins.left, sheet.Width() - mMargins.right, mLabelSize.x, mGap.x);
    down = CountFitting(mMargins.top, sheet.Height() - mMargins.bottom, mLabelSize.y, mGap.y);
}

cRect cLabelSheetPane::LabelRect(WORD column, WORD row) const {
    // Columns and rows count from 1, so the first label starts on the margin line. With margin 10,
    // width 30 and gap 5, column 2 runs from 45 to 75, the same edge CountFitting tests.
    const LONG left = mMargins.left + (LONG{column} - 1) * (mLabelSize.x + mGap.x);
    const LONG top = mMargins.top + (LONG{row} - 1) * (mLabelSize.y + mGap.y);
    return cRect{left, top, left + mLabelSize.x, top + mLabelSize.y};
}

WORD cLabelSheetPane::Draw(const cRect& area) {
    WORD across = 0;
    WORD down = 0;
    CountLabels(across, down);
    DrawSheet(area, across, down);
    return 1;
}

void cLabelSheetPane::DrawShape(const cRect& rect) {
    if (mShape == kShapeRounded)
        DrawRoundRect(kCornerEllipse, kCornerEllipse, rect);
    else
        DrawEllipse(rect);
}

void cLabelSheetPane::DrawSheet(const cRect&, WORD across, WORD down) {
    const cRect sheet = GetBounds();
    const LONG width = sheet.Width();
    const LONG height = sheet.Height();
    {
        // The pen is declared before its selection, so the selection is destroyed first and does
        // not outlive the pen it uses.
        cPen dotted(1, kMarkColor, kColorNone, kPenDotted);
        cToolSelection use(*this, dotted);
        MoveTo(mMargins.left, 0);
        DrawLineTo(mMargins.left, height);
        MoveTo(width - mMargins.right, 0);
        DrawLineTo(width - mMargins.right, height);
        MoveTo(0, mMargins.top);
        DrawLineTo(width, mMargins.top);
        MoveTo(0, height - mMargins.bottom);
        DrawLineTo(width, height - mMargins.bottom);
    }
    cPen marking(1, kMarkColor);
    cPen plain(1, kPlainColor);
    cBrush paper(kPaperColor);
    cToolSelection usePaper(*this, paper);
    for (WORD row = 1; row <= down; ++row) {
        for (WORD column = 1; column <= across; ++column) {
            const cRect label = LabelRect(column, row);
            const bool first = column == 1 && row == 1;
            if (first && !mReadOnly) {
                {
                    cToolSelection usePen(*this, marking);
                    DrawShape(label);
                    cBrush handle(kMarkColor);
                    cToolSelection useHandle(*this, handle);
                    DrawRect(cRect{label.right - kHandleHalf, label.bottom - kHandleHalf,
                                   label.right + kHandleHalf, label.bottom + kHandleHalf});
                }
            } else if (column == across && row == down && !mReadOnly) {
                // Kept from the painting for DoMouseDown, which tests a press against it to start
                // a gap drag.
                mLastLabel = label;
                cToolSelection usePen(*this, marking);
                DrawShape(label);
            } else {
                cToolSelection usePen(*this, plain);
                DrawShape(label);
            }
        }
    }
}

bool cLabelSheetPane::OnSizeHandle(cPoint point) const {
    // This is the bottom-right corner LabelRect gives for column 1 and row 1. With margin 10 and
    // width 30, x from 38 to 42 hits.
    return std::labs(point.x - (mMargins.left + mLabelSize.x)) <= kHandleHalf &&
           std::labs(point.y - (mMargins.top + mLabelSize.y)) <= kHandleHalf;
}

WORD cLabelSheetPane::DoMouseDown(const cMouseEvent& event) {
    if (mReadOnly)
        return 0;
    try {
        // The handle is tested first because it can overlap the last label, as with two by two
        // labels and no gaps.
        if (OnSizeHandle(event.where))
            mDragMode = kDragSize;
        else if (mLastLabel.Contains(event.where))
            mDragMode = kDragGap;
        else
            mDragMode = kDragNone;
        // The tracker follows the mouse until the button is released.
        mDragging = true;
        // The destructor resets the drag state on every way out, also when Run throws; it then
        // runs before the handler below reports the exception.
        struct Over {
            cLabelSheetPane& sheet;
            ~Over() {
                sheet.mDragging = false;
                sheet.mDragMode = kDragNone;
            }
        } over{*this};
        cLabelSheetTracker tracker(*this);
        tracker.Run(event.where);
    } catch (const cException& e) {
        ReportException(e);
    }
    return 1;
}

void cLabelSheetPane::Track(cPoint previous, cPoint current) {
    const cRect sheet = GetBounds();
    if (mDragMode == kDragSize) {
        // The size follows the pointer's position, not the step, and a value outside the limits on
        // either axis refuses both. Staying below the room between the margins keeps at least one
        // label on the sheet, so there is still a handle to drag.
        const cPoint size{current.x - mMargins.left, current.y - mMargins.top};
        const LONG roomAcross = sheet.Width() - mMargins.left - mMargins.right;
        const LONG roomDown = sheet.Height() - mMargins.top - mMargins.bottom;
        if (size.x > mMinimumSize.x && size.y > mMinimumSize.y && size.x < roomAcross &&
            size.y < roomDown) {
            // The exact value is replaced only on an axis whose whole pixels changed, so a purely
            // vertical drag leaves a width of 22.5 as it was.
            if (size.x != mLabelSize.x)
                mExactWidth = static_cast<float>(size.x);
            if (size.y != mLabelSize.y)
                mExactHeight = static_cast<float>(size.y);
            mLabelSize = size;
            Repaint();
        }
    } else if (mDragMode == kDragGap) {
        const cPoint gap{mGap.x + current.x - previous.x, mGap.y + current.y - previous.y};
        // A step that would make either gap smaller than allowed is refused
        // whole.
        if (gap.x >= mMinimumGap.x && gap.y >= mMinimumGap.y) {
            if (gap.x != mGap.x)
                mExactHGap = static_cast<float>(gap.x);
            if (gap.y != mGap.y)
                mExactVGap = static_cast<float>(gap.y);
            mGap = gap;
            Repaint();
        }
    }
    TellOwner();
}

void cLabelSheetPane::TellOwner() {
    if (cEventHandler* owner = GetNextHandler())
        owner->DoCommand(mCommandId, 1, 0, 0);
}

LRESULT cLabelSheetPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_SETCURSOR carries no position, so the last one is kept here. The SHORT casts keep the
    // sign, since a captured mouse can be left of or above the sheet: 0xFFFB is -5.
    if (message == WM_MOUSEMOVE)
        mPointer = cPoint{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    if (message == WM_SETCURSOR && !mReadOnly) {
        const bool drag = mDragging || OnSizeHandle(mPointer);
        SetCursor(LoadCursor(nullptr, drag ? IDC_SIZENWSE : IDC_ARROW));
        return TRUE;
    }
    return cPane::WindowProc(message, wParam, lParam);
}
