/*
 * Turns mouse presses on a two-part button into steps of its client. A press steps once and starts
 * the start timer; that timer's firing sets mDelayOver and asks for a repaint, and Draw then calls
 * StartRepeat, whose chore steps through RepeatFired. mPressedPart and mInside, kept up to date by
 * DoMouseStillDown, give the repeat its direction and pause it. The release drops the timer and
 * tells the client.
 */
#include "controls/spin/spin_button.h"

#include "controls/plain/picture_cells.h"

#include "controls/spin/spin_client.h"

#include "platform/ostrel/visual/cell_bitmap.h"

OSTREL_DEFINE_CLASS(cSpinButton, cButton)
OSTREL_DEFINE_CLASS(cStartTimer, cTimer)
OSTREL_DEFINE_CLASS(cSpinTimerChore, cTimer)

cStartTimer::~cStartTimer() = default;
cSpinTimerChore::~cSpinTimerChore() = default;

cSpinButton::cSpinButton(cVisual* parent, cSpinClient* client, WORD id, WORD bitmapId,
                         const cResourceModule* resources)
    : cButton(parent, cRect{}, id, WS_VISIBLE | BS_OWNERDRAW, cString()), mClient(client) {
    SetBackColor(kColorNone);
    if (bitmapId && resources) {
        mBitmap = std::make_unique<cCellBitmap>(*resources, bitmapId, 1, 4);
        FitToBitmap();
    }
}

cSpinButton::~cSpinButton() = default;

void cSpinButton::FitToBitmap() {
    if (!mBitmap)
        return;
    const cRect frame = FitToCell(*this, *mBitmap);
    if (mClient)
        mClient->ButtonFrame() = frame;
}

void cSpinButton::SetPressedPart(WORD part) {
    mPressedPart = part;
    Invalidate(nullptr, false);
}

void cSpinButton::ClearPressedPart() {
    SetPressedPart(kNoPart);
}

void cSpinButton::StartRepeat() {
    mTimer.reset();
    // The flag must go back to 0 here, or a later repaint would start the repeat anew.
    mDelayOver = 0;
    mTimer = std::make_unique<cSpinTimerChore>(this);
}

bool cSpinButton::IsRepeating() const {
    return ObjectCast<cSpinTimerChore>(mTimer.get()) != nullptr;
}

// Compares the slope from the bottom-left corner to the point with the diagonal's. In a cell 16
// wide and 20 high the diagonal has -20/16 = -1.25: point (4, 4) gives -16/4 = -4, upper; (12, 18)
// gives -2/12, about -0.17, lower.
bool cSpinButton::IsUpperPart(cPoint point) const {
    const cRect cell = mBitmap ? mBitmap->GetBounds(0) : GetBounds();
    double dx = point.x - cell.left;
    // A point in the leftmost column would otherwise divide by 0.
    if (dx == 0)
        dx = 1;
    const double dy = point.y - cell.bottom;
    const double width = cell.right - cell.left;
    const double slope = width != 0 ? (cell.top - cell.bottom) / width : 0.0;
    return dy / dx <= slope;
}

WORD cSpinButton::CellToShow() const {
    const WORD state = GetOwnerDrawState();
    if ((state & ODS_DISABLED) || !IsEnabled())
        return 3;
    const bool highlighted = (state & ODS_SELECTED) != 0;
    if (highlighted && mPressedPart == kUpperPart)
        return 1;
    if (highlighted && mPressedPart == kLowerPart)
        return 2;
    return 0;
}

WORD cSpinButton::Draw(const cRect&) {
    if (mBitmap)
        mBitmap->DrawCell(*this, CellToShow(), cPoint{0, 0});
    // The switch from the start delay to the repeat happens in the first
    // repaint after the delay.
    if (mDelayOver)
        StartRepeat();
    return 1;
}

WORD cSpinButton::DoMouseDown(const cMouseEvent& event) {
    if (event.button != 1 || !HitTest(event.where))
        return 0;
    mTracking = 1;
    mInside = 1;
    if (IsUpperPart(event.where)) {
        SetPressedPart(kUpperPart);
        if (mClient)
            mClient->StepUp();
    } else {
        SetPressedPart(kLowerPart);
        if (mClient)
            mClient->StepDown();
    }
    mTimer.reset();
    mDelayOver = 0;
    mTimer = std::make_unique<cStartTimer>(this);
    // With the capture, moves and the release arrive here even when the pointer is off the button.
    SetCapture(GetHandle());
    return 0;
}

WORD cSpinButton::DoMouseStillDown(const cMouseEvent& event) {
    if (!mTracking)
        return 0;
    if (HitTest(event.where)) {
        SetPressedPart(IsUpperPart(event.where) ? kUpperPart : kLowerPart);
        mInside = 1;
    } else {
        mInside = 0;
    }
    return 0;
}

WORD cSpinButton::DoMouseUp(const cMouseEvent& event) {
    if (event.button != 1)
        return 0;
    mTimer.reset();
    mDelayOver = 0;
    if (HitTest(event.where) && mTracking) {
        ClearPressedPart();
        mInside = 1;
    } else {
        mInside = 0;
    }
    mTracking = 0;
    ReleaseCapture();
    if (mClient)
        mClient->SpinEnded();
    return 0;
}

void cSpinButton::StartTimerFired() {
    // While the pointer is off the button the flag stays 0, and a later firing tries again.
    // StartRepeat is left to Draw: it destroys the start timer, whose Fire is still running here.
    if (mInside)
        mDelayOver = 1;
    Invalidate(nullptr, false);
}

void cSpinButton::RepeatFired() {
    if (!mInside || !mClient)
        return;
    if (mPressedPart == kUpperPart)
        mClient->StepUp();
    else
        mClient->StepDown();
}
