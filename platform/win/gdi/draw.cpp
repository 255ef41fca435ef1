// Lines, figures, pixels and rectangle fills in logical coordinates.

#include <QPainter>
#include <QPainterPath>

#include "platform/win/gdi/gdi_state.h"
#include "platform/win/metafile_reader.h"

#include <algorithm>
#include <cmath>

using namespace win::gdi;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Gives the pen selected in the DC, or a shared null pen when the handle resolves to no pen, so
// callers can read style and width without a null check and simply draw no outline. The result is
// a reference into the pen object itself, valid only while that object lives.
const PenData& PenOf(const DeviceContext& dc) {
    static const PenData nullPen{PS_NULL, 0, 0};
    const Object* pen = FindObject(dc.a.pen, ObjectKind::Pen);
    return pen ? pen->pen : nullPen;
}

bool IsNullPen(const PenData& pen) {
    return (pen.style & PS_STYLE_MASK) == PS_NULL;
}

// The range test relies on PS_DASH, PS_DOT, PS_DASHDOT and PS_DASHDOTDOT being the consecutive
// values 1 to 4. PS_SOLID lies below them, PS_NULL and PS_INSIDEFRAME above.
bool IsStyledPen(const PenData& pen) {
    UINT style = pen.style & PS_STYLE_MASK;
    return style >= PS_DASH && style <= PS_DASHDOTDOT;
}

// Smallest rectangle around the points, widened by margin on each side. Both corners are
// inclusive, as QRect built from two points counts them: the single point (5, 5) with margin 2
// gives 3 to 7 on each axis, five pixels wide. No points give a null rectangle.
QRect BoundsOf(const std::vector<QPoint>& points, int margin) {
    if (points.empty())
        return QRect();
    int l = points[0].x(), r = l, t = points[0].y(), b = t;
    for (const QPoint& p : points) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return QRect(QPoint(l - margin, t - margin), QPoint(r + margin, b + margin));
}

// Draws a pen stroke with the DC's pen, gaps of styled pens in the
// background colour when the background mode is OPAQUE.
void DrawStroke(DeviceContext& dc, const Stroke& stroke) {
    const PenData& pen = PenOf(dc);
    if (IsNullPen(pen) || stroke.points.size() < 2)
        return;
    // A stroke this call can paint itself is finished here. Only when it returns false are masks
    // built and the segments rasterised into them.
    if (PaintStraightStroke(dc, pen, stroke, ToPixel(pen.color), dc.a.rop2))
        return;
    int width = PenDeviceWidth(dc, pen);
    // The pen reaches beyond the points it runs through, so the mask needs a margin of its width
    // and one pixel more.
    QRect bounds = BoundsOf(stroke.points, width + 1);
    Mask ink = MaskFor(dc, bounds);
    bool styled = IsStyledPen(pen);
    std::optional<Mask> gaps;
    // With a transparent background no gap mask exists, StrokeSegments gets a null pointer for it,
    // and the pixels between the dashes keep what was there.
    if (styled && dc.a.bkMode == OPAQUE)
        gaps.emplace(MaskFor(dc, bounds));
    StrokeSegments(dc, pen, stroke, &ink, gaps ? &*gaps : nullptr);
    if (gaps)
        PaintMaskPen(dc, *gaps, ToPixel(dc.a.bkColor), dc.a.rop2);
    PaintMaskPen(dc, ink, ToPixel(pen.color), dc.a.rop2);
}

// Paints with the DC's own brush and drawing mode. Modes such as XOR combine with the destination,
// so callers take the outline's pixels out of the mask first; otherwise the brush would alter what
// the pen then combines with.
void PaintInterior(DeviceContext& dc, const Mask& interior) {
    BrushSource brush(dc, FindObject(dc.a.brush, ObjectKind::Brush));
    PaintMaskBrush(dc, interior, brush, dc.a.rop2);
}

// The device box of a figure with its right and bottom edges left out, the
// pen kept inside it for PS_INSIDEFRAME.
QRect FigureBox(const DeviceContext& dc, int left, int top, int right, int bottom) {
    QRect box = ToDeviceRect(dc, left, top, right, bottom);
    const PenData& pen = PenOf(dc);
    int width = PenDeviceWidth(dc, pen);
    // Shrinks the box so that a pen centred on its edge stays within the original one. With width
    // 5, a box from 10 to 30 becomes 12 to 28, and the pen then covers 10 to 14 on the left and 26
    // to 30 on the right. An even width gives up one pixel more at the left and top than at the
    // right and bottom.
    if ((pen.style & PS_STYLE_MASK) == PS_INSIDEFRAME && width > 1)
        box.adjust(width / 2, width / 2, -((width - 1) / 2), -((width - 1) / 2));
    if (IsNullPen(pen))
        box.adjust(0, 0, -1, -1); // without a pen the fill is one pixel smaller
    return box;
}

// Figures Qt draws: the whole area (fill) and the outline (pen) as masks; the
// brush paints the area without the outline, so no pixel is touched twice.
enum class Shape { Ellipse, RoundRect, Chord, Pie, Arc };

struct ShapeSpec {
    Shape shape;
    QRect box; // the pixels the figure covers, inclusive of box.right()
    int cornerWidth = 0, cornerHeight = 0;
    int startAngle = 0, spanAngle = 0; // sixteenths of a degree
};

void DrawShapeInto(QPainter& painter, const ShapeSpec& spec) {
    // Qt's aliased outline of a rectangle of size w covers w + 1 pixels.
    QRect r(spec.box.topLeft(), QSize(spec.box.width() - 1, spec.box.height() - 1));
    switch (spec.shape) {
    case Shape::Ellipse:
        painter.drawEllipse(r);
        break;
    case Shape::RoundRect:
        painter.drawRoundedRect(r, spec.cornerWidth / 2.0, spec.cornerHeight / 2.0,
                                Qt::AbsoluteSize);
        break;
    case Shape::Chord:
        painter.drawChord(r, spec.startAngle, spec.spanAngle);
        break;
    case Shape::Pie:
        painter.drawPie(r, spec.startAngle, spec.spanAngle);
        break;
    case Shape::Arc:
        painter.drawArc(r, spec.startAngle, spec.spanAngle);
        break;
    }
}

// Covers the whole area of a figure (inside and outline) in the mask with
// what `draw` paints in white.
template <typename Fn> void PaintArea(Mask& area, Fn draw) {
    // The painter lives only for this call, so painting on the mask's image has ended before a
    // caller subtracts from the mask or paints through it.
    QPainter painter(&area.Image());
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Figures are given in device coordinates while the image starts at the mask's own corner, so
    // the shift brings the two together.
    painter.translate(-area.Bounds().topLeft());
    // The white pen makes the boundary pixels part of the area as well. Callers then subtract the
    // real outline, which leaves no unpainted seam between brush and pen.
    QPen qpen(Qt::white, 1);
    qpen.setCosmetic(true);
    painter.setPen(qpen);
    painter.setBrush(Qt::white);
    draw(painter);
}

// The figure's outline as device points in drawing order, the way a thin
// styled pen walks it: the dash pattern runs on along the curve and across
// the straight edges of chords and pies.
std::vector<QPoint> OutlinePoints(const ShapeSpec& spec) {
    // The box counts pixels inclusively, so the path runs between the first and last pixel: a box
    // from 10 to 20 is 11 wide and gives a path from 10 to 20.
    QRectF r(spec.box.left(), spec.box.top(), spec.box.width() - 1, spec.box.height() - 1);
    QPainterPath path;
    double start = spec.startAngle / 16.0, span = spec.spanAngle / 16.0;
    switch (spec.shape) {
    case Shape::Ellipse:
        path.addEllipse(r);
        break;
    case Shape::RoundRect:
        path.addRoundedRect(r, spec.cornerWidth / 2.0, spec.cornerHeight / 2.0, Qt::AbsoluteSize);
        break;
    case Shape::Chord:
        // Moves to the start of the arc first, because arcTo joins the current position to the arc
        // with a straight line and would otherwise add an edge from the origin.
        path.arcMoveTo(r, start);
        path.arcTo(r, start, span);
        path.closeSubpath();
        break;
    case Shape::Pie:
        // Here the joining line of arcTo is wanted: starting at the centre makes it the first
        // radius, and closing the subpath adds the second.
        path.moveTo(r.center());
        path.arcTo(r, start, span);
        path.closeSubpath();
        break;
    case Shape::Arc:
        path.arcMoveTo(r, start);
        path.arcTo(r, start, span);
        break;
    }
    std::vector<QPoint> points;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        for (const QPointF& p : polygon) {
            // Adding a half and taking the floor rounds halves the same way on both sides of zero:
            // 2.5 becomes 3 and -2.5 becomes -2. Rounding halves away from zero would shift a
            // figure by a pixel where it crosses the origin.
            QPoint q(static_cast<int>(std::floor(p.x() + 0.5)),
                     static_cast<int>(std::floor(p.y() + 0.5)));
            // Neighbouring curve points often round to the same pixel. Dropping the repeats keeps
            // zero-length segments out of the stroke.
            if (points.empty() || points.back() != q)
                points.push_back(q);
        }
    }
    return points;
}

// A figure outlined by a thin styled pen: the ink and the gaps are traced
// along the outline, the brush fills what lies inside the traced outline,
// and the gaps take the background colour when the background is opaque.
void DrawStyledShape(DeviceContext& dc, const ShapeSpec& spec, const PenData& pen) {
    Stroke stroke;
    stroke.points = OutlinePoints(spec);
    stroke.closed = spec.shape != Shape::Arc;
    QRect bounds = spec.box.adjusted(-2, -2, 2, 2);
    Mask ink = MaskFor(dc, bounds);
    // Unlike in DrawStroke, the gaps are traced even when the background is transparent, because
    // the brush area below must leave out the whole outline and not just its inked part.
    Mask gaps = MaskFor(dc, bounds);
    StrokeSegments(dc, pen, stroke, &ink, &gaps);
    // An arc has no interior, and fewer than three points enclose none.
    if (spec.shape != Shape::Arc && stroke.points.size() > 2) {
        Mask area = MaskFor(dc, bounds);
        QPolygon polygon;
        for (const QPoint& p : stroke.points)
            polygon << p;
        PaintArea(area, [&](QPainter& painter) { painter.drawPolygon(polygon); });
        area.Subtract(ink);
        area.Subtract(gaps);
        PaintInterior(dc, area);
    }
    if (dc.a.bkMode == OPAQUE)
        PaintMaskPen(dc, gaps, ToPixel(dc.a.bkColor), dc.a.rop2);
    PaintMaskPen(dc, ink, ToPixel(pen.color), dc.a.rop2);
}

void DrawShape(DeviceContext& dc, const ShapeSpec& spec) {
    if (spec.box.width() <= 0 || spec.box.height() <= 0)
        return;
    const PenData& pen = PenOf(dc);
    bool nullPen = IsNullPen(pen);
    // With a null pen the width serves only to size the masks. The outline mask then stays empty,
    // so subtracting it changes nothing and the brush covers the whole figure.
    int width = nullPen ? 1 : PenDeviceWidth(dc, pen);
    // Figures larger than any screen come only from damaged data; their
    // outline is drawn solid rather than walked pixel by pixel.
    constexpr int kWalkable = 1 << 15;
    // Only one-pixel styled pens are walked point by point. A wider pen goes on to the QPainter
    // code below, whose QPen is solid.
    if (!nullPen && width == 1 && IsStyledPen(pen) && spec.box.width() < kWalkable &&
        spec.box.height() < kWalkable) {
        DrawStyledShape(dc, spec, pen);
        return;
    }
    QRect bounds = spec.box.adjusted(-width - 1, -width - 1, width + 1, width + 1);
    Mask outline = MaskFor(dc, bounds);
    if (!nullPen) {
        QPainter painter(&outline.Image());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(-outline.Bounds().topLeft());
        QPen qpen(Qt::white, width);
        qpen.setCosmetic(width <= 1);
        painter.setPen(qpen);
        painter.setBrush(Qt::NoBrush);
        DrawShapeInto(painter, spec);
    }
    if (spec.shape != Shape::Arc) {
        Mask area = MaskFor(dc, bounds);
        PaintArea(area, [&](QPainter& painter) { DrawShapeInto(painter, spec); });
        // Must come before both paint calls: it separates brush pixels from pen pixels, so the
        // drawing mode is applied once to each.
        area.Subtract(outline);
        PaintInterior(dc, area);
    }
    if (!nullPen)
        PaintMaskPen(dc, outline, ToPixel(pen.color), dc.a.rop2);
}

// The angle of a radial point seen from the box's centre, in sixteenths of a
// degree counter-clockwise from three o'clock. The arc ends where the line
// from the centre to the point crosses the ellipse; Qt takes the angle of the
// ellipse's parameter, so the point is first scaled onto a circle.
int RadialAngle(const QRect& box, QPoint p) {
    // The lower limit keeps the divisions below defined when the box is one pixel wide or high, or
    // empty; DrawShape rejects an empty box only after the angles have been computed.
    double rx = std::max(0.5, (box.width() - 1) / 2.0);
    double ry = std::max(0.5, (box.height() - 1) / 2.0);
    double cx = box.left() + (box.width() - 1) / 2.0;
    double cy = box.top() + (box.height() - 1) / 2.0;
    // The y difference is negated because device y grows downwards. In a box from (0, 0) to (20,
    // 10) the centre is (10, 5) and the radii are 10 and 5, so the point (20, 0) scales to (1, 1)
    // and gives 45 degrees, returned as 720. Unscaled it would give about 26.6 degrees. Results
    // lie between -2880 and 2880.
    double degrees = std::atan2(-(p.y() - cy) / ry, (p.x() - cx) / rx) * 180.0 / kPi;
    return static_cast<int>(std::lround(degrees * 16.0));
}

// Shared drawing path of Arc, Chord and Pie, which deal with a recording DC before they call it.
// The figure runs counter-clockwise from the start radial to the end radial.
BOOL ArcFigure(HDC handle, Shape shape, int left, int top, int right, int bottom, int xStart,
               int yStart, int xEnd, int yEnd) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    ShapeSpec spec{shape, FigureBox(*dc, left, top, right, bottom)};
    int start = RadialAngle(spec.box, ToDevice(*dc, xStart, yStart));
    int end = RadialAngle(spec.box, ToDevice(*dc, xEnd, yEnd));
    int span = end - start;
    // Both angles lie within half a turn of zero, so the difference can be negative. From 90
    // degrees (1440) to 0 it is -1440, which becomes 4320, or 270 degrees. From 2880 to -2880, the
    // same direction, it is -5760 and takes two rounds to reach a full turn, hence a loop and not
    // a single addition.
    while (span <= 0)
        span += 360 * 16; // the same point twice is the whole ellipse
    spec.startAngle = start;
    spec.spanAngle = span;
    DrawShape(*dc, spec);
    return TRUE;
}

// The count must not be negative, since the cast for reserve would turn it into a huge size.
// Polyline and PolyPolygon reject counts below 2 before they call.
std::vector<QPoint> DevicePoints(const DeviceContext& dc, const POINT* points, int count) {
    std::vector<QPoint> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(ToDevice(dc, points[i].x, points[i].y));
    return out;
}

void FillDeviceRect(DeviceContext& dc, const QRect& rect, HBRUSH brushHandle, int rop2) {
    if (rect.isEmpty())
        return;
    PaintRectBrush(dc, rect, BrushSource(dc, FindLive(brushHandle, ObjectKind::Brush)), rop2);
}

// Points of a polyline, a polygon or several polygons as a metafile record.
bool RecordPoints(MetafileRecording& recording, WORD function, const POINT* points,
                  const int* counts, int polygons) {
    // A polypolygon is laid out as the number of polygons, the count of each one, then the points;
    // the other records hold one count and then the points. A triangle and a square become 2, 3, 4
    // and 14 coordinate words. Each point is stored x before y, unlike the reversed arguments of
    // the other records.
    std::vector<WORD> words;
    if (function == win::kMetaPolyPolygon)
        words.push_back(static_cast<WORD>(polygons));
    // Wider than int, so that adding up many counts cannot overflow before the sum is checked
    // against the range of a word.
    long long total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2 || !FitsWord(counts[i]))
            return false;
        total += counts[i];
        if (function == win::kMetaPolyPolygon)
            words.push_back(static_cast<WORD>(counts[i]));
    }
    if (function != win::kMetaPolyPolygon)
        words.push_back(static_cast<WORD>(total));
    if (!FitsWord(polygons) || !FitsWord(total))
        return false;
    // Every coordinate is checked while the words are still local. One that does not fit returns
    // false before RecordWords is reached, so no partial record is written.
    for (long long i = 0; i < total; ++i) {
        if (!FitsWord(points[i].x) || !FitsWord(points[i].y))
            return false;
        words.push_back(static_cast<WORD>(points[i].x));
        words.push_back(static_cast<WORD>(points[i].y));
    }
    return recording.RecordWords(function, words);
}

// Rectangles filled with a brush, as the brush selected, pattern copies and
// the brush before it selected again.
BOOL RecordBrushBlts(HDC handle, HBRUSH brush, std::initializer_list<RECT> rects) {
    HGDIOBJ previous = SelectObject(handle, brush);
    if (!previous)
        return FALSE;
    bool done = true;
    for (const RECT& r : rects)
        if (r.right > r.left && r.bottom > r.top)
            done =
                PatBlt(handle, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY) && done;
    // Runs whether or not the fills succeeded, so the caller's brush is selected again in either
    // case.
    SelectObject(handle, previous);
    return done ? TRUE : FALSE;
}

} // namespace

// ---- lines ---------------------------------------------------------------------

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    // The arguments are recorded last one first, as metafile records hold them, here y before x.
    // If recording fails, the function returns before the position or the caller's point changes.
    if (dc->recording && !dc->recording->Record(win::kMetaMoveTo, {y, x}))
        return FALSE;
    if (previous)
        *previous = dc->a.position;
    dc->a.position = POINT{x, y};
    return TRUE;
}

DWORD MoveTo(HDC handle, int x, int y) {
    POINT previous{0, 0};
    if (!MoveToEx(handle, x, y, &previous))
        return 0;
    // Packs x into the low word and y into the high word: (5, 7) gives 0x00070005. Only the low 16
    // bits of each coordinate survive, so MoveToEx is the call for larger ones.
    return MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y));
}

BOOL GetCurrentPositionEx(HDC handle, POINT* point) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !point)
        return FALSE;
    *point = dc->a.position;
    return TRUE;
}

DWORD GetCurrentPosition(HDC handle) {
    POINT p{0, 0};
    if (!GetCurrentPositionEx(handle, &p))
        return 0;
    return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

BOOL LineTo(HDC handle, int x, int y) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    if (dc->recording) {
        if (!dc->recording->Record(win::kMetaLineTo, {y, x}))
            return FALSE;
        // The position is kept up to date while recording too, so that GetCurrentPositionEx and
        // the next MoveToEx report the end of the line.
        dc->a.position = POINT{x, y};
        return TRUE;
    }
    Stroke stroke;
    stroke.points = {ToDevice(*dc, dc->a.position.x, dc->a.position.y), ToDevice(*dc, x, y)};
    DrawStroke(*dc, stroke);
    // Moves even when DrawStroke painted nothing, for example with a null pen. The line is drawn
    // first because it starts at the old position.
    dc->a.position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !points || count < 2)
        return FALSE;
    // The address of count serves as a list of counts with one entry. Neither this branch nor the
    // drawing below reads or moves the current position.
    if (dc->recording)
        return RecordPoints(*dc->recording, win::kMetaPolyline, points, &count, 1);
    Stroke stroke;
    stroke.points = DevicePoints(*dc, points, count);
    DrawStroke(*dc, stroke);
    return TRUE;
}

BOOL PolyPolygon(HDC handle, const POINT* points, const int* counts, int polygons) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !points || !counts || polygons <= 0)
        return FALSE;
    if (dc->recording)
        return RecordPoints(*dc->recording,
                            polygons == 1 ? win::kMetaPolygon : win::kMetaPolyPolygon, points,
                            counts, polygons);
    std::vector<std::vector<QPoint>> figures;
    std::vector<QPoint> all;
    int offset = 0;
    // All counts are checked and all points converted before anything is painted, so a bad count
    // in a later polygon leaves the target untouched. The offset steps through the one array that
    // holds the points of all polygons in turn.
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return FALSE;
        figures.push_back(DevicePoints(*dc, points + offset, counts[i]));
        all.insert(all.end(), figures.back().begin(), figures.back().end());
        offset += counts[i];
    }
    const PenData& pen = PenOf(*dc);
    int width = PenDeviceWidth(*dc, pen);
    QRect bounds = BoundsOf(all, width + 1);
    Mask outline = MaskFor(*dc, bounds);
    if (!IsNullPen(pen)) {
        // All outlines go into one mask, so a pixel where two polygons touch or cross is painted
        // once. With an XOR pen, a second pass would cancel the first.
        for (const auto& figure : figures) {
            Stroke stroke{figure, true};
            StrokeSegments(*dc, pen, stroke, &outline, nullptr);
        }
    }
    Mask area = MaskFor(*dc, bounds);
    {
        QPainter painter(&area.Image());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(-area.Bounds().topLeft());
        // One path holds all the figures because the fill rule works across them. With the
        // odd-even rule a small polygon inside a larger one leaves a hole; with the winding rule
        // that depends on the directions in which the two run.
        QPainterPath path;
        path.setFillRule(dc->a.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        for (const auto& figure : figures) {
            QPolygonF polygon;
            for (const QPoint& p : figure)
                polygon << QPointF(p);
            polygon << QPointF(figure.front());
            path.addPolygon(polygon);
        }
        painter.fillPath(path, Qt::white);
    }
    area.Subtract(outline);
    PaintInterior(*dc, area);
    if (!IsNullPen(pen))
        PaintMaskPen(*dc, outline, ToPixel(pen.color), dc->a.rop2);
    return TRUE;
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
    return PolyPolygon(handle, points, &count, 1);
}

// ---- figures ----------------------------------------------------------------------

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    if (dc->recording)
        return dc->recording->Record(win::kMetaRectangle, {bottom, right, top, left});
    QRect box = FigureBox(*dc, left, top, right, bottom);
    if (box.width() <= 0 || box.height() <= 0)
        return TRUE;
    const PenData& pen = PenOf(*dc);
    if (IsNullPen(pen)) {
        Mask area = MaskFor(*dc, box);
        area.FillRect(box);
        PaintInterior(*dc, area);
        return TRUE;
    }
    int width = PenDeviceWidth(*dc, pen);
    QRect outer = box;
    if (width > 1 && (pen.style & PS_STYLE_MASK) != PS_INSIDEFRAME) {
        // The pen is centred on the one-pixel frame.
        outer = QRect(
            QPoint(box.left() - width / 2, box.top() - width / 2),
            QPoint(box.right() - width / 2 + width - 1, box.bottom() - width / 2 + width - 1));
    }
    QRect inner = outer.adjusted(width, width, -width, -width);
    QRect bounds = outer.adjusted(-1, -1, 1, 1);
    // A pen thick enough to meet itself leaves no interior. A box from 10 to 14 with width 5 has
    // outer 8 to 16 and inner 13 to 11, so the brush is skipped and the frame below stays solid.
    if (inner.width() > 0 && inner.height() > 0) {
        Mask area = MaskFor(*dc, bounds);
        area.FillRect(inner);
        PaintInterior(*dc, area);
    }
    // A one-pixel frame goes through DrawStroke, which handles dashes and their gaps. Wider frames
    // are built below as a solid rectangle with its inside cleared.
    if (width == 1) {
        Stroke stroke;
        stroke.points = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
        stroke.closed = true;
        DrawStroke(*dc, stroke);
        return TRUE;
    }
    Mask frame = MaskFor(*dc, bounds);
    frame.FillRect(outer);
    if (inner.width() > 0 && inner.height() > 0)
        frame.ClearRect(inner);
    PaintMaskPen(*dc, frame, ToPixel(pen.color), dc->a.rop2);
    return TRUE;
}

BOOL RoundRect(HDC handle, int left, int top, int right, int bottom, int width, int height) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    if (dc->recording)
        return dc->recording->Record(win::kMetaRoundRect,
                                     {height, width, bottom, right, top, left});
    ShapeSpec spec{Shape::RoundRect, FigureBox(*dc, left, top, right, bottom)};
    // The corner sizes are full diameters, halved when the figure is drawn. Limiting them to the
    // box keeps each radius within half a side.
    spec.cornerWidth = std::min(ToDeviceWidth(*dc, width), spec.box.width());
    spec.cornerHeight = std::min(ToDeviceHeight(*dc, height), spec.box.height());
    DrawShape(*dc, spec);
    return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    if (dc->recording)
        return dc->recording->Record(win::kMetaEllipse, {bottom, right, top, left});
    DrawShape(*dc, ShapeSpec{Shape::Ellipse, FigureBox(*dc, left, top, right, bottom)});
    return TRUE;
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd) {
    // A recording DC stores the arguments in reverse order and never reaches ArcFigure, which
    // would draw.
    if (MetafileRecording* recording = RecordingOf(dc))
        return recording->Record(win::kMetaArc,
                                 {yEnd, xEnd, yStart, xStart, bottom, right, top, left});
    return ArcFigure(dc, Shape::Arc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
           int yEnd) {
    if (MetafileRecording* recording = RecordingOf(dc))
        return recording->Record(win::kMetaChord,
                                 {yEnd, xEnd, yStart, xStart, bottom, right, top, left});
    return ArcFigure(dc, Shape::Chord, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd) {
    if (MetafileRecording* recording = RecordingOf(dc))
        return recording->Record(win::kMetaPie,
                                 {yEnd, xEnd, yStart, xStart, bottom, right, top, left});
    return ArcFigure(dc, Shape::Pie, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

// ---- pixels ------------------------------------------------------------------------

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return CLR_INVALID;
    if (dc->recording)
        return dc->recording->Record(win::kMetaSetPixel,
                                     {color & 0xFFFF, (color >> 16) & 0xFF, y, x})
                   ? color
                   : CLR_INVALID;
    QImage* image = TargetImage(*dc);
    QPoint p = ToDevice(*dc, x, y);
    // This test also guards the raw memory write below, which has no bounds check of its own. The
    // clip is tested in device coordinates, and baseOrigin is added only to address the image.
    if (!image || !EffectiveClip(*dc, *image).contains(p))
        return CLR_INVALID;
    std::uint32_t pixel = ToPixel(color);
    if (TargetIsMono(*dc))
        pixel = ToMonoPixel(pixel);
    reinterpret_cast<std::uint32_t*>(
        image->scanLine(p.y() + dc->baseOrigin.y()))[p.x() + dc->baseOrigin.x()] = pixel;
    NoteWrittenArea(*dc, QRegion(QRect(p, QSize(1, 1))), pixel);
    // Returns the colour as stored, which on a monochrome target can differ from the one asked
    // for.
    return FromPixel(pixel);
}

COLORREF GetPixel(HDC handle, int x, int y) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return CLR_INVALID;
    QImage* image = TargetImage(*dc);
    QPoint p = ToDevice(*dc, x, y);
    if (!image || !EffectiveClip(*dc, *image).contains(p))
        return CLR_INVALID;
    // constScanLine reads without detaching the image, so a shared image is not copied just to
    // look at one pixel.
    return FromPixel(reinterpret_cast<const std::uint32_t*>(
        image->constScanLine(p.y() + dc->baseOrigin.y()))[p.x() + dc->baseOrigin.x()]);
}

// ---- rectangles ----------------------------------------------------------------------

int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !rect || !FindLive(brush, ObjectKind::Brush))
        return FALSE;
    if (dc->recording)
        return RecordBrushBlts(handle, brush, {*rect});
    // A fill copies the brush whatever the drawing mode.
    FillDeviceRect(*dc, ToDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom), brush,
                   R2_COPYPEN);
    return TRUE;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !rect || !FindLive(brush, ObjectKind::Brush))
        return FALSE;
    if (dc->recording) {
        const RECT& r = *rect;
        // The side strips start below the top strip and end above the bottom one, so no corner is
        // filled twice. For the rectangle (0, 0, 10, 5) the sides run from y 1 to 4. These strips
        // are one logical unit thick, while the frame painted below is one device pixel.
        return RecordBrushBlts(handle, brush,
                               {RECT{r.left, r.top, r.right, r.top + 1},
                                RECT{r.left, r.bottom - 1, r.right, r.bottom},
                                RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1},
                                RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}});
    }
    QRect r = ToDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (r.isEmpty())
        return TRUE;
    Mask mask = MaskFor(*dc, r);
    mask.FillRect(r);
    mask.ClearRect(r.adjusted(1, 1, -1, -1));
    BrushSource source(*dc, FindLive(brush, ObjectKind::Brush));
    PaintMaskBrush(*dc, mask, source, R2_COPYPEN);
    return TRUE;
}

void InvertRect(HDC handle, const RECT* rect) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !rect)
        return;
    if (dc->recording) {
        PatBlt(handle, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
               DSTINVERT);
        return;
    }
    QRect r = ToDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (r.isEmpty())
        return;
    Mask mask = MaskFor(*dc, r);
    mask.FillRect(r);
    // R2_NOT inverts the destination and ignores the pen, so the colour passed has no effect. A
    // second call with the same rectangle restores the pixels.
    PaintMaskPen(*dc, mask, 0xFF000000u, R2_NOT);
}

void DrawFocusRect(HDC handle, const RECT* rect) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !rect)
        return;
    // The dotted frame is a screen mark: a picture holds none.
    if (dc->recording)
        return;
    QRect r = ToDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (r.isEmpty())
        return;
    // Every other pixel of the frame, inverted: drawing it again takes it away.
    Mask mask = MaskFor(*dc, r);
    auto dot = [&](int x, int y) {
        // The pattern follows the parity of the device coordinates and not the distance from the
        // corner, so the same rectangle hits the same pixels each time, which the erasing redraw
        // depends on.
        if (((x + y) & 1) == 0)
            mask.Set(x, y);
    };
    const QRect& on = mask.Bounds();
    for (int x = std::max(r.left(), on.left()); x <= std::min(r.right(), on.right()); ++x) {
        dot(x, r.top());
        dot(x, r.bottom());
    }
    // Starts below the top row and stops before the bottom row, because the loop above has already
    // handled the corners.
    for (int y = std::max(r.top() + 1, on.top()); y < std::min(r.bottom(), on.bottom() + 1); ++y) {
        dot(r.left(), y);
        dot(r.right(), y);
    }
    // XOR with white flips the colour bits: 0x123456 becomes 0xEDCBA9, and a second pass turns it
    // back.
    PaintMaskPen(*dc, mask, 0xFFFFFFFFu, R2_XORPEN);
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    BYTE table = static_cast<BYTE>((rop >> 16) & 0xFF);
    // A code that reads a source has none to read here.
    bool usesSource = ((table >> 2) & 0x33) != (table & 0x33);
    if (usesSource)
        return FALSE;
    if (dc->recording)
        return dc->recording->Record(win::kMetaPatBlt,
                                     {rop & 0xFFFF, rop >> 16, height, width, y, x});
    QRect r = ToDeviceRect(*dc, x, y, AddClamped(x, width), AddClamped(y, height));
    if (r.isEmpty())
        return TRUE;
    BrushSource brush(*dc, FindObject(dc->a.brush, ObjectKind::Brush));
    PaintRectRop3(*dc, r, &brush, {}, table);
    return TRUE;
}
