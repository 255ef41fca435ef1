/*
 * Wraps GDI regions of several shapes and clips a pane's drawing to one of them. Each derived
 * constructor makes a GDI handle and hands it to the base, which refuses a null one and deletes
 * the handle at the end, so the other methods use it unchecked. A clip selection opens a drawing
 * context, saves its state, selects a device-pixel version of the region and restores the state
 * when it ends.
 */
#include "platform/ostrel/visual/region.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/pane.h"

#include "platform/win/windows.h"

#include <limits>
#include <vector>

OSTREL_DEFINE_CLASS(cRegion, cObject)
OSTREL_DEFINE_CLASS(cRectRegion, cRegion)
OSTREL_DEFINE_CLASS(cRoundRectRegion, cRegion)
OSTREL_DEFINE_CLASS(cEllipseRegion, cRegion)
OSTREL_DEFINE_CLASS(cPolygonRegion, cRegion)

cRegion::cRegion(HRGN region) : mRegion(region) {
    if (!mRegion)
        throw cCodedException(0, kCodedKindRefused);
}

cRegion::~cRegion() {
    DeleteObject(mRegion);
}

int cRegion::Combine(const cRegion& other, int mode) {
    if (mode < kRegionAnd || mode > kRegionCopy)
        return 0;
    // The copy mode reads only the first source, so `other` must stand there; the second is
    // ignored.
    if (mode == kRegionCopy)
        return CombineRgn(mRegion, other.mRegion, other.mRegion, kRegionCopy);
    return CombineRgn(mRegion, mRegion, other.mRegion, mode);
}

bool cRegion::MeetsRect(const cRect& rect) const {
    const RECT r = rect.ToRECT();
    return RectInRegion(mRegion, &r) != FALSE;
}

bool cRegion::Contains(cPoint point) const {
    return PtInRegion(mRegion, point.x, point.y) != FALSE;
}

cRect cRegion::GetBounds() const {
    RECT r{};
    GetRgnBox(mRegion, &r);
    return cRect::FromRECT(r);
}

void cRegion::Offset(LONG dx, LONG dy) {
    OffsetRgn(mRegion, dx, dy);
}

cRectRegion::cRectRegion(const cRect& rect)
    : cRegion(CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom)) {}

cRoundRectRegion::cRoundRectRegion(LONG cornerWidth, LONG cornerHeight, const cRect& rect)
    : cRegion(CreateRoundRectRgn(rect.left, rect.top, rect.right, rect.bottom, cornerWidth,
                                 cornerHeight)) {}

cEllipseRegion::cEllipseRegion(const cRect& rect)
    : cRegion(CreateEllipticRgn(rect.left, rect.top, rect.right, rect.bottom)) {}

namespace {

HRGN MakePolygon(const cPoint* points, std::size_t count, bool winding) {
    // A null array, or a count that does not fit GDI's int, gives an empty region rather than a
    // null handle, which the base constructor would answer with an exception.
    if (!points || count > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return CreateRectRgn(0, 0, 0, 0);
    std::vector<POINT> at(count);
    for (std::size_t i = 0; i < count; ++i)
        at[i] = POINT{points[i].x, points[i].y};
    return CreatePolygonRgn(at.data(), static_cast<int>(count), winding ? WINDING : ALTERNATE);
}

} // namespace

cPolygonRegion::cPolygonRegion(const cPoint* points, std::size_t count, bool winding)
    : cRegion(MakePolygon(points, count, winding)) {}

cClipSelection::cClipSelection(cPane& pane, const cRegion& region)
    : mPane(pane), mContext(new cDrawContext(pane)) {
    HDC dc = pane.GetOpenDC();
    mSaved = SaveDC(dc);
    // Clipping regions are in device pixels: the content coordinates are
    // mapped as the context maps them (moved by the pane's origin, and on a
    // printed page by where the page's part lands, and scaled to a
    // printer's resolution). A rectangle is mapped corner by corner; any
    // other region is only moved.
    RECT box{};
    // An empty region reports NULLREGION and takes the path below, where its moved copy clips away
    // all drawing.
    if (GetRgnBox(region.GetHandle(), &box) == SIMPLEREGION) {
        POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
        if (LPtoDP(dc, corners, 2)) {
            const cRectRegion device(cRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
            // SelectClipRgn works on a copy, so the local region may be deleted on return.
            SelectClipRgn(dc, device.GetHandle());
            return;
        }
    }
    POINT corner{0, 0};
    if (!LPtoDP(dc, &corner, 1)) {
        // Without a mapping the scroll position gives the shift: scrolled to (0, 40), the corner
        // is (0, -40) and content row 100 clips at device row 60.
        const cPoint origin = pane.GetScrollPos();
        corner = POINT{-origin.x, -origin.y};
    }
    cRectRegion device(cRect{});
    device.Combine(region, kRegionCopy);
    device.Offset(corner.x, corner.y);
    SelectClipRgn(dc, device.GetHandle());
}

cClipSelection::~cClipSelection() {
    // The body runs before the members are destroyed, so mContext still exists while the saved
    // state is put back.
    RestoreDC(mPane.GetOpenDC(), mSaved);
}
