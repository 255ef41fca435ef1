/*
 * Keeps the scroll position as whole units in mUnits and derives the pixel origin and the scroll
 * bars from it. Bar messages and keys meet in OnScroll, which works out a wanted position and
 * leaves the limits to ScrollToUnits; that clamps it and calls the virtual Scroll when the unit
 * index changes. A new step, extent or window size runs the current position through the same
 * clamp, because each can lower the largest position.
 */
#include "platform/ostrel/visual/panorama.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cPanorama, cPane)

cPanorama::cPanorama(cVisual* parent, const cRect& frame, WORD id, DWORD style, WORD options)
    : cPane(parent, frame, id, style, options) {
    // KeepBars has to come first: UpdateBars touches just the bars recorded in mBars, which is
    // still 0 here.
    KeepBars();
    UpdateBars();
}

cPanorama::cPanorama(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                     cDialogItemBlock* block, WORD options)
    : cPane(enclosing, director, resources, block, options) {
    KeepBars();
    UpdateBars();
}

cPanorama::~cPanorama() = default;

void cPanorama::SetScrollStep(WORD axis, LONG pixels) {
    // At least 1, because ScrollTo, GetMaxUnits and PageUnits divide by the step.
    pixels = std::max<LONG>(pixels, 1);
    if (axis == kAxisVertical)
        mStep.y = pixels;
    else
        mStep.x = pixels;
    ScrollToUnits(mUnits);
    UpdateBars();
}

void cPanorama::SetExtent(cPoint extent) {
    mExtent = cPoint{std::max<LONG>(extent.x, 0), std::max<LONG>(extent.y, 0)};
    ScrollToUnits(mUnits);
    UpdateBars();
}

// Rounds up, so the last position may show some space past the content's end. Extent 105, view 50,
// step 10: 55 pixels are over, (55 + 9) / 10 = 6 units; 5 would leave the last 5 pixels out of
// view.
cPoint cPanorama::GetMaxUnits() const {
    const cRect client = GetBounds();
    auto last = [](LONG extent, LONG view, LONG step) {
        const LONG over = extent - view;
        // Enough units to bring the content's end into view.
        return over > 0 ? (over + step - 1) / step : 0;
    };
    return cPoint{last(mExtent.x, client.Width(), mStep.x),
                  last(mExtent.y, client.Height(), mStep.y)};
}

void cPanorama::ScrollTo(cPoint point) {
    // The division drops the remainder: y = 59 with a step of 20 gives unit 2, which is pixel 40.
    ScrollToUnits(cPoint{point.x / mStep.x, point.y / mStep.y});
}

void cPanorama::ScrollToUnits(cPoint units) {
    const cPoint max = GetMaxUnits();
    units.x = std::clamp<LONG>(units.x, 0, max.x);
    units.y = std::clamp<LONG>(units.y, 0, max.y);
    // With the unit index unchanged, Scroll and Scrolled are not called, yet the origin can still
    // move: unit 3 goes from pixel 30 to 60 when the step grows from 10 to 20.
    if (units != mUnits) {
        Scroll(units);
        return;
    }
    // The step may have changed under the same units.
    MoveOrigin(cPoint{units.x * mStep.x, units.y * mStep.y});
    UpdateBars();
}

void cPanorama::Scroll(cPoint units) {
    // Stored before the rest, since UpdateBars and GetScrollPos, and so the position given to
    // Scrolled, read mUnits.
    mUnits = units;
    MoveOrigin(cPoint{units.x * mStep.x, units.y * mStep.y});
    UpdateBars();
    Scrolled(GetScrollPos());
}

void cPanorama::ScrollByUnits(LONG dx, LONG dy) {
    ScrollToUnits(cPoint{mUnits.x + dx, mUnits.y + dy});
}

cRect cPanorama::GetVisibleRect() const {
    const cPoint at = GetScrollPos();
    const cRect client = GetBounds();
    return cRect{at.x, at.y, at.x + client.Width(), at.y + client.Height()};
}

cPoint cPanorama::GetScrollPos() const {
    return cPoint{mUnits.x * mStep.x, mUnits.y * mStep.y};
}

// Read once, at construction: Windows hides a bar whose range is empty and clears its style bit,
// so a later reading could miss a bar that is only hidden.
void cPanorama::KeepBars() {
    if (GetHandle())
        mBars =
            static_cast<DWORD>(GetWindowLong(GetHandle(), GWL_STYLE)) & (WS_HSCROLL | WS_VSCROLL);
}

void cPanorama::UpdateBars() {
    if (!GetHandle())
        return;
    // A range set on a bar the window was made without would show it.
    const cPoint max = GetMaxUnits();
    if (mBars & WS_HSCROLL) {
        // The range is set without a redraw; setting the position after it redraws the bar once
        // for both.
        SetScrollRange(GetHandle(), SB_HORZ, 0, max.x, FALSE);
        SetScrollPos(GetHandle(), SB_HORZ, mUnits.x, TRUE);
    }
    if (mBars & WS_VSCROLL) {
        SetScrollRange(GetHandle(), SB_VERT, 0, max.y, FALSE);
        SetScrollPos(GetHandle(), SB_VERT, mUnits.y, TRUE);
    }
}

// Counts the units that fit whole (height 95, step 20: 4), but at least 1, so that paging still
// moves when a unit is larger than the view.
LONG cPanorama::PageUnits(WORD axis) const {
    const cRect client = GetBounds();
    const LONG page = axis == kAxisVertical ? client.Height() / mStep.y : client.Width() / mStep.x;
    return std::max<LONG>(page, 1);
}

void cPanorama::OnScroll(WORD axis, WORD code, WORD thumb) {
    cPoint units = mUnits;
    // Refers into the local copy, so a step past either end is harmless: mUnits changes only after
    // ScrollToUnits has clamped the result.
    LONG& at = axis == kAxisVertical ? units.y : units.x;
    const cPoint max = GetMaxUnits();
    switch (code) {
    case SB_LINEUP:
        --at;
        break;
    case SB_LINEDOWN:
        ++at;
        break;
    case SB_PAGEUP:
        at -= PageUnits(axis);
        break;
    case SB_PAGEDOWN:
        at += PageUnits(axis);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The bar's range counts units, so the thumb position needs no conversion.
        at = thumb;
        break;
    case SB_TOP:
        at = 0;
        break;
    case SB_BOTTOM:
        at = axis == kAxisVertical ? max.y : max.x;
        break;
    default:
        return;
    }
    ScrollToUnits(units);
}

WORD cPanorama::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    const bool control = (event.modifiers & kModControl) != 0;
    switch (virtualKey) {
    case VK_UP:
        OnScroll(kAxisVertical, SB_LINEUP, 0);
        return 1;
    case VK_DOWN:
        OnScroll(kAxisVertical, SB_LINEDOWN, 0);
        return 1;
    case VK_LEFT:
        OnScroll(kAxisHorizontal, SB_LINEUP, 0);
        return 1;
    case VK_RIGHT:
        OnScroll(kAxisHorizontal, SB_LINEDOWN, 0);
        return 1;
    case VK_PRIOR:
        OnScroll(kAxisVertical, SB_PAGEUP, 0);
        return 1;
    case VK_NEXT:
        OnScroll(kAxisVertical, SB_PAGEDOWN, 0);
        return 1;
    case VK_HOME:
        OnScroll(control ? kAxisVertical : kAxisHorizontal, SB_TOP, 0);
        return 1;
    case VK_END:
        OnScroll(control ? kAxisVertical : kAxisHorizontal, SB_BOTTOM, 0);
        return 1;
    default:
        return cPane::DoKeyDown(event, virtualKey);
    }
}

LRESULT cPanorama::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_VSCROLL:
        OnScroll(kAxisVertical, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_HSCROLL:
        OnScroll(kAxisHorizontal, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_SIZE: {
        const LRESULT result = cPane::WindowProc(message, wParam, lParam);
        // The size changes GetMaxUnits. With extent 105 and step 10, a view growing from 50 to 80
        // lowers the maximum from 6 to 3, and a position of 6 is pulled back to 3.
        ScrollToUnits(mUnits);
        UpdateBars();
        return result;
    }
    default:
        return cPane::WindowProc(message, wParam, lParam);
    }
}
