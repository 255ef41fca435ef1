// Regions: rectangles, ellipses, rounded rectangles and polygons with the
// same pixels their figures fill, combined and painted.

#include <QPainter>
#include <QPainterPath>

#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/gdi/gdi_state.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace win::gdi;

namespace {

// Classifies a region for the return values of the region calls. The empty test comes first
// because an empty region has no rectangle to count; one rectangle is simple, and an L shape,
// which needs two, is already complex.
int RegionType(const QRegion& region) {
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Accepts the corners in either order and leaves the right and bottom edges out. Corners (10, 10)
// and (4, 2) give a rectangle at (4, 2), 6 wide and 8 high; equal coordinates give an empty one.
// Both corners are clamped before the subtraction, so the sizes come from the clamped values.
QRect NormalRect(int left, int top, int right, int bottom) {
    QPoint a = ClampPoint(QPoint(left, top)), b = ClampPoint(QPoint(right, bottom));
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

// The object is moved into AddObject, so from here on the callers reach it through the handle, by
// FindLive.
HRGN NewRegion(const QRegion& area) {
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Region;
    object->region = area;
    return static_cast<HRGN>(AddObject(std::move(object)));
}

// The covered pixels of a mask image as a region, row by row.
QRegion RegionFromMask(const QImage& mask, QPoint origin) {
    std::vector<QRect> rects;
    for (int y = 0; y < mask.height(); ++y) {
        // Pixels are read as 32-bit words, so the mask must have a 32-bit format; a word that is
        // not 0 counts as covered.
        const auto* row = reinterpret_cast<const std::uint32_t*>(mask.constScanLine(y));
        int x = 0;
        while (x < mask.width()) {
            while (x < mask.width() && row[x] == 0)
                ++x;
            // Each run is taken as long as it goes: a row 0 1 1 0 1 gives a run at 1 of length 2
            // and a run at 4 of length 1. Runs in a row therefore never touch, which setRects
            // relies on.
            int start = x;
            while (x < mask.width() && row[x] != 0)
                ++x;
            if (x > start)
                rects.emplace_back(origin.x() + start, origin.y() + y, x - start, 1);
        }
    }
    QRegion region;
    // setRects takes the list as it stands: the rectangles must be sorted by y, then x, must not
    // overlap, and those with one top must share a height. The scan order and the height of 1 give
    // that.
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

// Regions larger than this are computed row by row instead of painted, so a
// huge figure never allocates a huge mask; rows beyond the world (far
// outside any image) are left out.
constexpr long long kMaxPaintedPixels = 1LL << 24;
// Half the side of the square the row method works in: it runs from -65536 to 65536 in both
// directions.
constexpr int kWorld = 1 << 16;

// A rounded rectangle (an ellipse when the corners are half the box) from
// the rows' centres.
QRegion RowsOfRoundRect(const QRect& box, double rx, double ry) {
    const QRect world(-kWorld, -kWorld, 2 * kWorld, 2 * kWorld);
    QRect rows = box & world;
    std::vector<QRect> rects;
    // QRect::bottom() and right() name the last pixel inside, so the outer edges are worked out
    // here, in double so that the sum cannot overflow an int.
    const double top = box.top(), bottom = static_cast<double>(box.top()) + box.height();
    const double left = box.left(), right = static_cast<double>(box.left()) + box.width();
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        // Example: a 10 by 10 circle at 0 with both radii 5. Row 0 has its centre at 0.5, so d =
        // 4.5 / 5 = 0.9 and the inset is 5 * (1 - sqrt(0.19)), about 2.82. The row then covers
        // pixels 3 to 6.
        double yc = y + 0.5;
        double inset = 0.0;
        double d = 0.0;
        if (ry > 0.0 && yc < top + ry)
            d = (top + ry - yc) / ry;
        else if (ry > 0.0 && yc > bottom - ry)
            d = (yc - (bottom - ry)) / ry;
        // At a distance of 1 or more the row lies outside the curve. Skipping it also keeps the
        // square root below from getting a negative number.
        if (d >= 1.0)
            continue;
        if (d > 0.0)
            inset = rx * (1.0 - std::sqrt(1.0 - d * d));
        // A pixel belongs to the row when its centre, x + 0.5, lies between the two inset edges.
        // With no inset this gives left to right - 1, the plain rectangle.
        long long x0 = static_cast<long long>(std::ceil(left + inset - 0.5));
        long long x1 = static_cast<long long>(std::floor(right - inset - 0.5));
        x0 = std::max<long long>(x0, -kWorld);
        x1 = std::min<long long>(x1, kWorld);
        if (x1 >= x0)
            rects.emplace_back(static_cast<int>(x0), y, static_cast<int>(x1 - x0 + 1), 1);
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

// Paints a figure into a scratch mask and reads the covered pixels back, so a region matches what
// the painter draws. Empty bounds give an empty region. The fallback is a finished region,
// returned when the bounds hold more than 2^24 pixels: 4096 by 4096 is still painted, 5000 by 5000
// is not.
template <typename DrawFn>
QRegion PaintedRegion(const QRect& bounds, DrawFn draw, const QRegion& fallback) {
    if (bounds.isEmpty())
        return QRegion();
    if (static_cast<long long>(bounds.width()) * bounds.height() > kMaxPaintedPixels)
        return fallback;
    // The mask has a spare pixel on every side for outlines that touch the bounds. The top-left of
    // the bounds therefore lands on mask pixel (1, 1), and the return below takes the same offset
    // off again.
    QImage mask(bounds.size() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    mask.fill(0u);
    {
        // The inner block ends the painter before the mask is read.
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(-bounds.topLeft() + QPoint(1, 1));
        QPen pen(Qt::white, 1);
        // A cosmetic pen stays one pixel wide under whatever transform the draw function sets.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::white);
        draw(painter);
    }
    return RegionFromMask(mask, bounds.topLeft() - QPoint(1, 1));
}

// A region in a DC's logical units to device pixels.
QRegion RegionToDevice(const DeviceContext& dc, const QRegion& region) {
    // The rectangles are joined by union rather than handed to setRects, because scaling down can
    // make neighbours overlap or fall on the same pixels.
    QRegion out;
    for (const QRect& r : region)
        out += ToDeviceRect(dc, r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return out;
}

// The mask is made for the bounding box, then filled one rectangle at a time, so holes and gaps in
// the region stay unpainted.
Mask MaskFromRegion(DeviceContext& dc, const QRegion& region) {
    Mask mask = MaskFor(dc, region.boundingRect());
    for (const QRect& r : region)
        mask.FillRect(r);
    return mask;
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return NewRegion(QRegion(NormalRect(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect)
        return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// The figure is drawn one pixel smaller than the box because the pen's outline adds a pixel at the
// right and bottom: a box 10 wide is drawn as 9, and its outline ends on the tenth pixel.
HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    QRect box = NormalRect(left, top, right, bottom);
    return NewRegion(PaintedRegion(
        box, [&](QPainter& p) { p.drawEllipse(QRect(box.topLeft(), box.size() - QSize(1, 1))); },
        RowsOfRoundRect(box, box.width() / 2.0, box.height() / 2.0)));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
    if (!rect)
        return nullptr;
    return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// width and height are the full axes of the corner ellipse, so the radii are their halves: 20 by
// 10 gives radii 10 and 5. Their signs are ignored.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
    QRect box = NormalRect(left, top, right, bottom);
    return NewRegion(PaintedRegion(
        box,
        [&](QPainter& p) {
            p.drawRoundedRect(QRect(box.topLeft(), box.size() - QSize(1, 1)), std::abs(width) / 2.0,
                              std::abs(height) / 2.0, Qt::AbsoluteSize);
        },
        RowsOfRoundRect(box, std::abs(width) / 2.0, std::abs(height) / 2.0)));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (!points || count < 3)
        return nullptr;
    QPolygonF polygon;
    QPolygon bounds;
    for (int i = 0; i < count; ++i) {
        polygon << QPointF(points[i].x, points[i].y);
        bounds << QPoint(points[i].x, points[i].y);
    }
    // Closes the outline by repeating the first point; count is at least 3 here, so front()
    // exists.
    polygon << polygon.front();
    QRect box = bounds.boundingRect();
    // The region holds the pixels whose centres lie inside, as a polygon fill;
    // a polygon too large to paint is approximated by its box.
    QRegion area = PaintedRegion(
        box.adjusted(0, 0, 1, 1),
        [&](QPainter& p) {
            QPainterPath path;
            // Any mode but WINDING fills by the even-odd rule. In a five-pointed star drawn in one
            // stroke, WINDING fills the middle and the other rule leaves it open.
            path.setFillRule(fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
            path.addPolygon(polygon);
            // fillPath draws no outline, so the pen set by PaintedRegion adds no pixels here and
            // the box needs no shrinking.
            p.fillPath(path, Qt::white);
        },
        QRegion(box & QRect(-kWorld, -kWorld, 2 * kWorld, 2 * kWorld)));
    return NewRegion(area);
}

void SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    if (Object* object = FindLive(region, ObjectKind::Region))
        object->region = QRegion(NormalRect(left, top, right, bottom));
}

// Writes the result into dest, which must already be a live region. dest may also be one of the
// sources, since the new region is complete before it is assigned. An unknown mode returns ERROR
// and leaves dest as it was.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    Object* d = FindLive(dest, ObjectKind::Region);
    Object* a = FindLive(src1, ObjectKind::Region);
    if (!d || !a)
        return ERROR;
    // The copy is done before src2 is looked up, so src2 need not be a valid handle in this mode.
    if (mode == RGN_COPY) {
        d->region = a->region;
        return RegionType(d->region);
    }
    Object* b = FindLive(src2, ObjectKind::Region);
    if (!b)
        return ERROR;
    switch (mode) {
    case RGN_AND:
        d->region = a->region & b->region;
        break;
    case RGN_OR:
        d->region = a->region | b->region;
        break;
    case RGN_XOR:
        d->region = a->region ^ b->region;
        break;
    case RGN_DIFF:
        d->region = a->region - b->region;
        break;
    default:
        return ERROR;
    }
    return RegionType(d->region);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    Object* x = FindLive(a, ObjectKind::Region);
    Object* y = FindLive(b, ObjectKind::Region);
    if (!x || !y)
        return FALSE;
    return x->region == y->region ? TRUE : FALSE;
}

int OffsetRgn(HRGN region, int x, int y) {
    Object* object = FindLive(region, ObjectKind::Region);
    if (!object)
        return ERROR;
    object->region.translate(x, y);
    return RegionType(object->region);
}

int GetRgnBox(HRGN region, RECT* rect) {
    Object* object = FindLive(region, ObjectKind::Region);
    if (!object || !rect)
        return ERROR;
    QRect box = object->region.boundingRect();
    // An empty region reports a rectangle of zeros. Otherwise right and bottom are one past the
    // last pixel, as in the calls that create regions.
    if (object->region.isEmpty())
        *rect = RECT{0, 0, 0, 0};
    else
        *rect = RECT{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    return RegionType(object->region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    Object* object = FindLive(region, ObjectKind::Region);
    return object && object->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

// The corners may come in either order. A rectangle that just touches the region's edge does not
// count, since right and bottom lie outside it.
BOOL RectInRegion(HRGN region, const RECT* rect) {
    Object* object = FindLive(region, ObjectKind::Region);
    if (!object || !rect)
        return FALSE;
    return object->region.intersects(NormalRect(rect->left, rect->top, rect->right, rect->bottom))
               ? TRUE
               : FALSE;
}

BOOL FillRgn(HDC handle, HRGN region, HBRUSH brush) {
    DeviceContext* dc = FindDc(handle);
    Object* object = FindLive(region, ObjectKind::Region);
    Object* b = FindLive(brush, ObjectKind::Brush);
    if (!dc || !object || !b)
        return FALSE;
    // The region is kept in logical units and converted at each paint, so a changed mapping moves
    // and scales the same region.
    Mask mask = MaskFromRegion(*dc, RegionToDevice(*dc, object->region));
    PaintMaskBrush(*dc, mask, BrushSource(*dc, b), dc->a.rop2);
    return TRUE;
}

BOOL PaintRgn(HDC handle, HRGN region) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    return FillRgn(handle, region, dc->a.brush);
}

BOOL InvertRgn(HDC handle, HRGN region) {
    DeviceContext* dc = FindDc(handle);
    Object* object = FindLive(region, ObjectKind::Region);
    if (!dc || !object)
        return FALSE;
    Mask mask = MaskFromRegion(*dc, RegionToDevice(*dc, object->region));
    // R2_NOT inverts the destination and takes nothing from the pen, so the colour given here has
    // no effect.
    PaintMaskPen(*dc, mask, 0xFF000000u, R2_NOT);
    return TRUE;
}

BOOL FrameRgn(HDC handle, HRGN region, HBRUSH brush, int width, int height) {
    DeviceContext* dc = FindDc(handle);
    Object* object = FindLive(region, ObjectKind::Region);
    Object* b = FindLive(brush, ObjectKind::Brush);
    if (!dc || !object || !b || width <= 0 || height <= 0)
        return FALSE;
    QRegion area = RegionToDevice(*dc, object->region);
    // A frame wider than the region is the whole region.
    QRect box = area.boundingRect();
    // At least one pixel, so a thin frame does not vanish when scaled down, and at most the box,
    // which bounds the loops below.
    int w = std::clamp(ToDeviceWidth(*dc, width), 1, std::max(1, box.width()));
    int h = std::clamp(ToDeviceHeight(*dc, height), 1, std::max(1, box.height()));
    // The frame is the region less the region shrunk by the frame's width and height.
    QRegion inner = area;
    // A pixel stays inside only if its neighbours at every distance up to w, on both sides, are in
    // the region. Testing distance w alone would jump over narrower gaps. For a row 0 to 9 and w =
    // 2 the inside is 2 to 7, so the frame is 0, 1, 8 and 9.
    for (int dx = 1; dx <= w; ++dx)
        inner &= area.translated(dx, 0) & area.translated(-dx, 0);
    for (int dy = 1; dy <= h; ++dy)
        inner &= area.translated(0, dy) & area.translated(0, -dy);
    Mask mask = MaskFromRegion(*dc, area - inner);
    PaintMaskBrush(*dc, mask, BrushSource(*dc, b), dc->a.rop2);
    return TRUE;
}

// ---- the window half's conversions ----------------------------------------------------

namespace win {

QColor ColorFromCOLORREF(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF COLORREFFromColor(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

// On a bad handle *out is emptied as well, so a caller that ignores the result does not go on with
// an old region.
bool RegionFromHandle(HRGN region, QRegion* out) {
    Object* object = FindLive(region, ObjectKind::Region);
    if (!object || !out) {
        if (out)
            *out = QRegion();
        return false;
    }
    *out = object->region;
    return true;
}

HRGN CreateRegionFromQRegion(const QRegion& region) {
    return NewRegion(region);
}

// Replaces the contents in place; the handle stays the same for whoever holds it.
bool SetRegionFromQRegion(HRGN region, const QRegion& area) {
    Object* object = FindLive(region, ObjectKind::Region);
    if (!object)
        return false;
    object->region = area;
    return true;
}

// Wraps the image in a temporary device context so that FillRect does the painting, and releases
// the context afterwards.
void FillImageWithBrush(QImage* image, const RECT& rect, HBRUSH brush) {
    if (!image)
        return;
    HDC dc = CreateDeviceContextForImage(image, nullptr);
    if (!dc)
        return;
    FillRect(dc, &rect, brush);
    ReleaseDeviceContext(dc);
}

} // namespace win
