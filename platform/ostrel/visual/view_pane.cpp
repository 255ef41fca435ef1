/*
 * Divides the client area into a sheet and the strips left over at its right and bottom, and
 * paints from back to front: strips, shadow, sheet, frame. The sheet's rectangle is worked out
 * anew on each call, so Draw and other callers of GetSheetRect agree after a resize or a new frame
 * width.
 */
#include "platform/ostrel/visual/view_pane.h"

#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/director.h"

OSTREL_DEFINE_CLASS(cViewPane, cPane)

namespace {

// The shadow's colour: the system's dark shadow of three-dimensional faces.
constexpr DWORD kShadowColor = StandardColor(COLOR_BTNSHADOW);
constexpr DWORD kFrameColor = StandardColor(COLOR_WINDOWFRAME);

} // namespace

cViewPane::cViewPane(cVisual* owner, cDirector* director, const cRect& frame, WORD options)
    : cPane(owner, frame, 0, WS_VISIBLE, static_cast<WORD>(options | kPaneNoErase)),
      mSurface(*this) {
    if (director)
        SetDirector(director);
}

cViewPane::~cViewPane() = default;

cRect cViewPane::GetSheetRect() const {
    const cRect bounds = GetBounds();
    // A client area of 200 by 100 with a frame width of 6 gives a sheet of 194 by 94.
    cRect sheet{bounds.left, bounds.top, bounds.right - mFrameWidth, bounds.bottom - mFrameWidth};
    // A pane smaller than the frame width gets an empty sheet, not an inverted one: width 4 less 6
    // is -2, raised to the left edge.
    if (sheet.right < sheet.left)
        sheet.right = sheet.left;
    if (sheet.bottom < sheet.top)
        sheet.bottom = sheet.top;
    return sheet;
}

WORD cViewPane::Draw(const cRect& area) {
    const cRect bounds = GetBounds();
    const cRect sheet = GetSheetRect();
    // What the sheet leaves is the enclosure's.
    const DWORD around = GetParentVisual() ? GetParentVisual()->GetBackColor() : kColorNone;
    // This strip runs the full height and takes the corner; the one below stops at the sheet's
    // right edge.
    FillRect(cRect{sheet.right, bounds.top, bounds.right, bounds.bottom}, around);
    FillRect(cRect{bounds.left, sheet.bottom, sheet.right, bounds.bottom}, around);
    if ((GetOptions() & kViewPaneShadow) && mFrameWidth > 0) {
        const LONG offset = mFrameWidth;
        // The shadow is the sheet moved right and down by the frame width, drawn only where it
        // shows: for a 194 by 94 sheet and width 6, (194,6)-(200,100) and (6,94)-(200,100).
        FillRect(
            cRect{sheet.right, sheet.top + offset, sheet.right + offset, sheet.bottom + offset},
            kShadowColor);
        FillRect(
            cRect{sheet.left + offset, sheet.bottom, sheet.right + offset, sheet.bottom + offset},
            kShadowColor);
    }
    FillRect(sheet, GetBackColor());
    // An empty sheet has no room for one-pixel edges; they would fall outside it.
    if (!sheet.IsEmpty()) {
        FillRect(cRect{sheet.left, sheet.top, sheet.right, sheet.top + 1}, kFrameColor);
        FillRect(cRect{sheet.left, sheet.bottom - 1, sheet.right, sheet.bottom}, kFrameColor);
        FillRect(cRect{sheet.left, sheet.top, sheet.left + 1, sheet.bottom}, kFrameColor);
        FillRect(cRect{sheet.right - 1, sheet.top, sheet.right, sheet.bottom}, kFrameColor);
    }
    (void)area;
    return 1;
}
