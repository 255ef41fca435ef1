/*
 * Works out rectangles and points for the layout model, and draws the selection handles from the
 * same square that HandleRect gives. The functions keep no state: each takes its rectangles by
 * reference and answers a new one, so callers can go on using the originals.
 */
#include "layout/model/geometry.h"

#include "layout/layout_ids.h"
#include "layout/model/graphic_object.h"

#include "foundation/persist/picture_fit.h"
#include "foundation/units/length_units.h"

#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/tool_selection.h"

#include <algorithm>

bool RectsIntersect(const cRect& a, const cRect& b) {
    return a.right >= b.left && a.left <= b.right && a.bottom >= b.top && a.top <= b.bottom;
}

cRect HandleRect(LONG x, LONG y) {
    return cRect{x - kHandleHalf, y - kHandleHalf, x + kHandleHalf, y + kHandleHalf};
}

void DrawHandle(cPane& pane, cPoint point) {
    pane.DrawRect(HandleRect(point.x, point.y));
}

void DrawHandleHollow(cPane& pane, cPoint point) {
    // The brush is declared before its selection and so is destroyed after it; it has to outlive
    // its use in the pane.
    cBrush hollow(kColorNone);
    cToolSelection brush(pane, hollow);
    pane.DrawRect(HandleRect(point.x, point.y));
}

cRect InflatedBy3(const cRect& rect) {
    cRect grown = rect;
    // The margin covers a handle centred on a corner, which reaches 3 beyond the frame.
    grown.Grow(3, 3);
    return grown;
}

cDrawingAttributes AttributesOfObject(const cGraphicObject& object) {
    return object.GetDrawingAttributes();
}

cRect BoundsUnion(const cRect& a, const cRect& b) {
    // An empty rectangle still pulls the result towards its position: {0,0,0,0} with {50,50,60,60}
    // gives {0,0,60,60}.
    return cRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

cRect FitPictureRect(const cPictureFit& fit, const cRect& frame, const cRect& picture) {
    const LONG fw = frame.right - frame.left;
    const LONG fh = frame.bottom - frame.top;
    const LONG pw = picture.right - picture.left;
    const LONG ph = picture.bottom - picture.top;
    cRect r = picture;
    r.Offset(frame.left, frame.top);
    if (fit.mFitMode == kFitKeepRatio) {
        // A frame without width or height would divide by zero below; the picture then stays at
        // its natural size.
        if (fw != 0 && fh != 0) {
            // The larger quotient decides, so both sides fit: a 200 by 100 picture in a 100 by 100
            // frame has ratio 2 and becomes 100 by 50. Centred vertically, it then moves down by
            // 50 / 2 = 25.
            const double ratio =
                std::max(static_cast<double>(pw) / fw, static_cast<double>(ph) / fh);
            // A picture without extent keeps its natural rectangle: there is
            // nothing to scale.
            if (ratio != 0.0)
                r = cRect{frame.left, frame.top, frame.left + static_cast<LONG>(pw / ratio),
                          frame.top + static_cast<LONG>(ph / ratio)};
        }
    } else if (fit.mFitMode == kFitToFrame) {
        // No spare room is left after this, so the alignments below move nothing.
        r = frame;
    }
    // Negative when a picture at natural size is wider than the frame: end alignment then lets it
    // overhang on the left, centring on both sides.
    const LONG spareX = fw - (r.right - r.left);
    if (fit.mHorizontalAlign == kAlignEnd)
        r.Offset(spareX, 0);
    else if (fit.mHorizontalAlign == kAlignCentre)
        r.Offset(spareX / 2, 0);
    const LONG spareY = fh - (r.bottom - r.top);
    if (fit.mVerticalAlign == kAlignEnd)
        r.Offset(0, spareY);
    else if (fit.mVerticalAlign == kAlignCentre)
        r.Offset(0, spareY / 2);
    return r;
}

cPoint FrameCentre(const cRect& frame) {
    // With edges -3 and 0 the shift gives -2, where a division by 2 would give -1.
    return cPoint{(frame.left + frame.right) >> 1, (frame.top + frame.bottom) >> 1};
}

cRect ResizedFromSaved(const cRect& s, LONG w, LONG h, WORD handle) {
    // Every edge is computed from the saved frame, so repeated steps of one drag don't add up
    // their changes. For {10,20,110,70} resized to 50 by 25 at the top left, left becomes 60 and
    // top 45, while right and bottom stay.
    cRect r = s;
    switch (handle) {
    case kHandleTopLeft:
        r.top = s.bottom - h;
        r.left = s.right - w;
        break;
    case kHandleTopRight:
        r.top = s.bottom - h;
        r.right = s.left + w;
        break;
    case kHandleBottomRight:
        r.right = s.left + w;
        r.bottom = s.top + h;
        break;
    case kHandleBottomLeft:
        r.bottom = s.top + h;
        r.left = s.right - w;
        break;
    default:
        break;
    }
    return r;
}

cPoint DisplayResolution() {
    POINT resolution = GetDisplayResolution();
    // Before the units of length have started there is no measure of the
    // display: the reference display's stands in, never a zero.
    if (resolution.x <= 0 || resolution.y <= 0)
        resolution = POINT{kReferencePixelsPerInch, kReferencePixelsPerInch};
    return cPoint{resolution.x, resolution.y};
}
