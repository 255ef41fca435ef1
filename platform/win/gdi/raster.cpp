// The pixel work under every drawing call: raster operations, coverage
// masks, brush patterns, and pen strokes with the old line rule (a segment
// leaves out its end point) and the old dash lengths.

#include <QPainter>
#include <QPainterPath>

#include "platform/win/gdi/gdi_state.h"
#include "platform/win/gdi/print_page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace win::gdi {

// Works on all bits of the pixel at once, adding one term for each set bit of the table.
// R2_COPYPEN is 13, so the table is 12, bits 2 and 3: pen and not dest, or pen and dest, which is
// the pen. R2_XORPEN is 7, so the table is 6, which leaves the bits where the two differ.
std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dest) {
    // R2_ codes minus one are the truth table of (pen, dest): bit (p << 1 | d).
    unsigned table = static_cast<unsigned>(rop2 - 1) & 0xFu;
    std::uint32_t result = 0;
    if (table & 1u)
        result |= ~pen & ~dest;
    if (table & 2u)
        result |= ~pen & dest;
    if (table & 4u)
        result |= pen & ~dest;
    if (table & 8u)
        result |= pen & dest;
    // The operation may invert or clear the alpha byte, so it is set to opaque again whatever came
    // out.
    return 0xFF000000u | (result & 0x00FFFFFFu);
}

// Bit i of the table is the result for pattern, source and dest read as the binary digits of i,
// pattern highest. SRCCOPY's 0xCC sets bits 2, 3, 6 and 7, the four where the source digit is 1,
// so the result is the source. PATCOPY's 0xF0 sets bits 4 to 7 and gives the pattern.
std::uint32_t ApplyRop3(BYTE table, std::uint32_t pattern, std::uint32_t source,
                        std::uint32_t dest) {
    std::uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(table & (1u << i)))
            continue;
        std::uint32_t term = (i & 4) ? pattern : ~pattern;
        term &= (i & 2) ? source : ~source;
        term &= (i & 1) ? dest : ~dest;
        result |= term;
    }
    return 0xFF000000u | (result & 0x00FFFFFFu);
}

// Plain average, rounded down, with 128 and up as white: (255, 128, 0) sums to 383 and gives 127,
// black, while (255, 129, 0) gives 128, white.
std::uint32_t ToMonoPixel(std::uint32_t pixel) {
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return (r + g + b) / 3 >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
}

// ---- masks ---------------------------------------------------------------------

Mask::Mask(const QRect& bounds) : mBounds(bounds) {
    QSize size = bounds.isValid() ? bounds.size() : QSize(0, 0);
    // Empty bounds still get an image of one pixel, so that a painter can open on it. The bounds
    // are then reset to an empty rectangle, which makes Set, SetSpan and Test turn every pixel
    // away.
    mImage = QImage(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_ARGB32_Premultiplied);
    mImage.fill(0u);
    if (size.isEmpty())
        mBounds = QRect();
}

void Mask::Set(int x, int y) {
    if (!mBounds.contains(x, y))
        return;
    reinterpret_cast<std::uint32_t*>(mImage.scanLine(y - mBounds.top()))[x - mBounds.left()] =
        0xFFFFFFFFu;
}

// Covers x0 up to but not including x1, cut to the bounds. With bounds from 10 to 19, a span from
// 5 to 25 sets 10 to 19; a span that ends at or before its start sets nothing.
void Mask::SetSpan(int y, int x0, int x1) {
    if (y < mBounds.top() || y > mBounds.bottom())
        return;
    x0 = std::max(x0, mBounds.left());
    x1 = std::min(x1, mBounds.right() + 1);
    auto* row = reinterpret_cast<std::uint32_t*>(mImage.scanLine(y - mBounds.top()));
    for (int x = x0; x < x1; ++x)
        row[x - mBounds.left()] = 0xFFFFFFFFu;
}

void Mask::FillRect(const QRect& rect) {
    QRect r = rect & mBounds;
    // QRect's right and bottom are the last pixels inside, hence the <= here and the + 1 for
    // SetSpan's open end.
    for (int y = r.top(); y <= r.bottom(); ++y)
        SetSpan(y, r.left(), r.right() + 1);
}

void Mask::ClearRect(const QRect& rect) {
    QRect r = rect & mBounds;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(mImage.scanLine(y - mBounds.top()));
        for (int x = r.left(); x <= r.right(); ++x)
            row[x - mBounds.left()] = 0;
    }
}

// The mask is cut to the box around the clip to keep it small. The clip's exact shape is applied
// later, when PaintArea writes the pixels. Without a target image the mask is empty and draws
// nothing.
Mask MaskFor(DeviceContext& dc, const QRect& bounds) {
    QImage* image = TargetImage(dc);
    if (!image)
        return Mask(QRect());
    return Mask(bounds & EffectiveClip(dc, *image).boundingRect());
}

bool Mask::Test(int x, int y) const {
    if (!mBounds.contains(x, y))
        return false;
    // Any value but zero counts as covered, so whatever is drawn into the image must leave
    // untouched pixels at exactly zero.
    return reinterpret_cast<const std::uint32_t*>(
               mImage.constScanLine(y - mBounds.top()))[x - mBounds.left()] != 0;
}

// Only the overlap of the two bounds can change; rows are addressed from this mask's own corner,
// while the other mask is asked in device coordinates.
void Mask::Subtract(const Mask& other) {
    QRect common = mBounds & other.mBounds;
    for (int y = common.top(); y <= common.bottom(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(mImage.scanLine(y - mBounds.top()));
        for (int x = common.left(); x <= common.right(); ++x)
            if (other.Test(x, y))
                row[x - mBounds.left()] = 0;
    }
}

// ---- brushes -------------------------------------------------------------------

namespace {

// Hatch cells, one byte a row, the leftmost pixel in the high bit.
constexpr BYTE kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00}, // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL  "\"
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL  "/"
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0xFF, 0x08}, // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
};

} // namespace

// Resolves the brush against the DC's colours and origin once, so later changes to the DC do not
// reach it. A missing object, one of another kind and BS_NULL all leave the source null, which
// paints nothing.
BrushSource::BrushSource(const DeviceContext& dc, const Object* brush) {
    if (!brush || brush->kind != ObjectKind::Brush || brush->brush.style == BS_NULL)
        return;
    const BrushData& b = brush->brush;
    mOrigin = dc.a.brushOrg;
    mNull = false;
    switch (b.style) {
    case BS_SOLID:
        mSolid = true;
        mColor = ToPixel(b.color);
        break;
    case BS_HATCHED: {
        // Keeps an unknown hatch number inside the six cells of the table.
        int style = std::clamp(b.hatch, 0, 5);
        std::uint32_t ink = ToPixel(b.color);
        std::uint32_t back = ToPixel(dc.a.bkColor);
        bool opaque = dc.a.bkMode == OPAQUE;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                bool on = (kHatch[style][y] & (0x80 >> x)) != 0;
                mPattern[y * 8 + x] = on ? ink : back;
                // In a transparent background mode the gaps are marked as not inked, so At answers
                // false there and the destination shows through. In OPAQUE mode they carry the
                // background colour.
                mInk[y * 8 + x] = on || opaque;
            }
        }
        break;
    }
    case BS_PATTERN:
    default: {
        // Reads the top left 8 by 8 pixels of the pattern; a brush without an image counts as
        // black throughout. A monochrome pattern takes its two colours from the DC, any other
        // keeps its own.
        std::uint32_t fore = ToPixel(dc.a.textColor);
        std::uint32_t back = ToPixel(dc.a.bkColor);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                std::uint32_t p = b.pattern.isNull() ? 0xFF000000u : b.pattern.pixel(x, y);
                if (b.monoPattern)
                    p = (p & 0x00FFFFFFu) ? back : fore; // 0 bits draw in the text colour
                mPattern[y * 8 + x] = p | 0xFF000000u;
                mInk[y * 8 + x] = true;
            }
        }
        break;
    }
    }
}

bool BrushSource::At(int x, int y, std::uint32_t* pixel) const {
    if (mNull)
        return false;
    if (mSolid) {
        *pixel = mColor;
        return true;
    }
    // C++ remainders keep the sign of the left side, so 8 is added before the second remainder: x
    // = -3 with the origin at 0 gives -3, then 5, the cell's sixth column. The pattern thus runs
    // on evenly across the origin.
    int px = ((x - mOrigin.x) % 8 + 8) % 8;
    int py = ((y - mOrigin.y) % 8 + 8) % 8;
    int i = py * 8 + px;
    // False tells the caller to keep the destination; the output pixel is then not set.
    if (!mInk[i])
        return false;
    *pixel = mPattern[i];
    return true;
}

// ---- what a printer's page keeps -------------------------------------------------

WrittenPixels::WrittenPixels(DeviceContext& dc) : mPage(dc.printPage) {}

// Joins neighbouring pixels of one value into a run with an open right end: x = 4, 5 and 6 on row
// 2 become one run from 4 to 7. This relies on pixels arriving from left to right; others are
// still kept, but as more runs.
void WrittenPixels::Note(int x, int y, std::uint32_t pixel) {
    if (!mPage)
        return;
    // Made opaque so that a written pixel differs from the clear ones in the picture the
    // destructor may build.
    pixel |= 0xFF000000u;
    if (!mRuns.empty()) {
        Run& last = mRuns.back();
        if (last.y == y && last.right == x && last.pixel == pixel) {
            ++last.right;
            return;
        }
        // Comparing with the first run is enough: once one run differs the page needs a picture,
        // and a run that merely grows has the value it was compared with.
        if (pixel != mRuns.front().pixel)
            mUniform = false;
    }
    mRuns.push_back(Run{y, x, x + 1, pixel});
}

// Hands the page one item for the whole drawing call, when the object goes out of scope: an area
// if a single value was written, a picture otherwise. Without a print page there is nothing to do.
WrittenPixels::~WrittenPixels() {
    if (!mPage || mRuns.empty())
        return;
    if (mUniform) {
        // One colour: the area it covers, its rows in order as a region
        // takes them.
        std::sort(mRuns.begin(), mRuns.end(), [](const Run& a, const Run& b) {
            return a.y != b.y ? a.y < b.y : a.left < b.left;
        });
        std::vector<QRect> spans;
        spans.reserve(mRuns.size());
        for (const Run& run : mRuns)
            spans.emplace_back(run.left, run.y, run.right - run.left, 1);
        QRegion area;
        area.setRects(spans.data(), static_cast<int>(spans.size()));
        mPage->Fill(area, mRuns.front().pixel);
        return;
    }
    // Several values: a picture of what was written, clear elsewhere.
    QRect bounds;
    for (const Run& run : mRuns)
        bounds |= QRect(run.left, run.y, run.right - run.left, 1);
    // As large as the box around all runs, so pixels the call left alone inside it stay
    // transparent and do not cover what the page already holds.
    QImage picture(bounds.size(), QImage::Format_ARGB32);
    if (picture.isNull())
        return;
    picture.fill(0u);
    for (const Run& run : mRuns) {
        auto* row = reinterpret_cast<std::uint32_t*>(picture.scanLine(run.y - bounds.top()));
        std::fill(row + run.left - bounds.left(), row + run.right - bounds.left(), run.pixel);
    }
    mPage->Picture(bounds.topLeft(), std::move(picture));
}

// For callers that write one value over a whole region, which spares them the pixel by pixel
// record of WrittenPixels.
void NoteWrittenArea(DeviceContext& dc, const QRegion& area, std::uint32_t pixel) {
    if (dc.printPage)
        dc.printPage->Fill(area, pixel | 0xFF000000u);
}

// ---- painting masks ------------------------------------------------------------

namespace {

// Writes the pixels of `bounds` (device) the DC may touch and `covered`
// answers for: `pixelAt` gives the new pixel or leaves the old one.
template <typename CoveredFn, typename PixelFn>
void PaintArea(DeviceContext& dc, const QRect& bounds, CoveredFn covered, PixelFn pixelAt) {
    QImage* image = TargetImage(dc);
    if (!image || bounds.isEmpty())
        return;
    bool mono = TargetIsMono(dc);
    // Cutting to the clip is also what keeps the rows and columns below inside the image, as no
    // index is checked after this.
    QRegion clip = EffectiveClip(dc, *image) & QRegion(bounds);
    const QPoint origin = dc.baseOrigin;
    WrittenPixels written(dc);
    for (const QRect& r : clip) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // The clip, the coverage and the brush work in the DC's device coordinates; the base
            // origin is added only to find the pixel in the target image.
            auto* row = reinterpret_cast<std::uint32_t*>(image->scanLine(y + origin.y()));
            for (int x = r.left(); x <= r.right(); ++x) {
                if (!covered(x, y))
                    continue;
                std::uint32_t& dest = row[x + origin.x()];
                std::uint32_t result;
                if (!pixelAt(x, y, dest, &result))
                    continue;
                // The page is told the value finally stored, so a result that depends on the
                // destination reaches it already worked out, as does the reduction to black and
                // white.
                dest = mono ? ToMonoPixel(result) : result;
                written.Note(x, y, dest);
            }
        }
    }
}

template <typename PixelFn> void PaintMask(DeviceContext& dc, const Mask& mask, PixelFn pixelAt) {
    PaintArea(
        dc, mask.Bounds(), [&](int x, int y) { return mask.Test(x, y); }, pixelAt);
}

// Writes one pixel value over every pixel of `rect` the DC may touch, a span
// at a time.
void FillArea(DeviceContext& dc, const QRect& rect, std::uint32_t pixel) {
    QImage* image = TargetImage(dc);
    if (!image || rect.isEmpty())
        return;
    if (TargetIsMono(dc))
        pixel = ToMonoPixel(pixel);
    QRegion clip = EffectiveClip(dc, *image) & QRegion(rect);
    const QPoint origin = dc.baseOrigin;
    // The page gets the clipped region, the same one the loop below fills, and the pixel after its
    // reduction for a monochrome target.
    NoteWrittenArea(dc, clip, pixel);
    // Row addresses from the bits taken once (scanLine detaches at every call).
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (const QRect& r : clip) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(bits + (y + origin.y()) * stride);
            std::fill_n(row + r.left() + origin.x(), r.width(), pixel);
        }
    }
}

// Whether an R2_ code's result is the same over any destination.
bool Rop2IgnoresDest(int rop2) {
    // Bits 0 and 1 of the table differ only in dest, as do bits 2 and 3, so each pair must be
    // equal. R2_COPYPEN, table 12, compares 4 with 4 and passes; R2_XORPEN, table 6, compares 1
    // with 4 and fails.
    unsigned table = static_cast<unsigned>(rop2 - 1) & 0xFu;
    return ((table >> 1) & 0x5u) == (table & 0x5u);
}

// Whether a ternary code's result is the same over any destination.
bool Rop3IgnoresDest(BYTE table) {
    // The same test over four pairs: SRCCOPY's 0xCC compares 0x44 with 0x44 and passes,
    // DSTINVERT's 0x55 compares 0 with 0x55 and fails.
    return ((table >> 1) & 0x55) == (table & 0x55);
}

// The brush's pixels combined with the destination by an R2_ code.
auto BrushPixels(const BrushSource& brush, int rop2, bool mono) {
    // Holds the brush by reference, so the function must not outlive it; the callers use it within
    // one painting call. Where the brush has no ink it answers false and the pixel keeps its
    // value.
    return [&brush, rop2, mono](int x, int y, std::uint32_t dest, std::uint32_t* out) {
        std::uint32_t color;
        if (!brush.At(x, y, &color))
            return false;
        *out = ApplyRop2(rop2, mono ? ToMonoPixel(color) : color, dest);
        return true;
    };
}

} // namespace

void PaintMaskPen(DeviceContext& dc, const Mask& mask, std::uint32_t color, int rop2) {
    // Reduced before the operation, so that on a monochrome target black and white are combined
    // with black and white.
    if (TargetIsMono(dc))
        color = ToMonoPixel(color);
    PaintMask(dc, mask, [&](int, int, std::uint32_t dest, std::uint32_t* out) {
        *out = ApplyRop2(rop2, color, dest);
        return true;
    });
}

void PaintMaskBrush(DeviceContext& dc, const Mask& mask, const BrushSource& brush, int rop2) {
    if (brush.IsNull())
        return;
    PaintMask(dc, mask, BrushPixels(brush, rop2, TargetIsMono(dc)));
}

void PaintRectBrush(DeviceContext& dc, const QRect& rect, const BrushSource& brush, int rop2) {
    if (brush.IsNull())
        return;
    bool mono = TargetIsMono(dc);
    std::uint32_t color;
    // A solid brush gives the same colour at any point, so (0, 0) serves, and the 0 passed as
    // destination cannot affect a code that ignores it. One value then fills the rectangle by
    // spans; every other case goes pixel by pixel.
    if (brush.IsSolid() && Rop2IgnoresDest(rop2) && brush.At(0, 0, &color)) {
        FillArea(dc, rect, ApplyRop2(rop2, mono ? ToMonoPixel(color) : color, 0));
        return;
    }
    PaintArea(
        dc, rect, [](int, int) { return true; }, BrushPixels(brush, rop2, mono));
}

// ---- pen strokes ------------------------------------------------------------------

int PenDeviceWidth(const DeviceContext& dc, const PenData& pen) {
    // Width 0 is one device pixel under any mapping; a wider pen's width is
    // in logical units, so a line 1 wide on a 96-dot screen is as wide on
    // a 300-dot page.
    if (pen.width <= 0)
        return 1;
    // A mapping that shrinks the pen below one pixel still leaves a visible line.
    return std::max(1, ToDeviceWidth(dc, pen.width));
}

namespace {

// Lengths in pixels. The count must be even, because ink is told from gap by whether the run's
// index is even, and that has to hold when the pattern starts over.
struct DashPattern {
    int lengths[6];
    int count;
};

// Runs of ink and gap, starting with ink.
const DashPattern* PatternFor(UINT style) {
    static const DashPattern dash{{18, 6}, 2};
    static const DashPattern dot{{3, 3}, 2};
    static const DashPattern dashDot{{9, 6, 3, 6}, 4};
    static const DashPattern dashDotDot{{9, 3, 3, 3, 3, 3}, 6};
    switch (style & PS_STYLE_MASK) {
    case PS_DASH:
        return &dash;
    case PS_DOT:
        return &dot;
    case PS_DASHDOT:
        return &dashDot;
    case PS_DASHDOTDOT:
        return &dashDotDot;
    // Styles without a pattern get none, which DashState takes as ink throughout.
    default:
        return nullptr;
    }
}

// The place in a pen's pattern, as a run and the steps taken in it. One object serves a whole
// figure, so the pattern does not start anew at each corner.
class DashState {
public:
    explicit DashState(const DashPattern* pattern) : mPattern(pattern) {}
    // Whether the next pixel is ink; advances the pattern by one pixel.
    bool Next() {
        if (!mPattern)
            return true;
        // Read before the step is counted, so the answer is for the current pixel. PS_DOT with
        // runs of 3 and 3 gives three times ink, three times gap, then starts over.
        bool ink = (mRun % 2) == 0;
        if (++mStep >= mPattern->lengths[mRun]) {
            mStep = 0;
            mRun = (mRun + 1) % mPattern->count;
        }
        return ink;
    }

    // Advances the pattern by `count` pixels.
    void Skip(long long count) {
        if (!mPattern || count <= 0)
            return;
        int period = 0;
        for (int i = 0; i < mPattern->count; ++i)
            period += mPattern->lengths[i];
        // Whole periods lead back to the same place, so only the remainder is walked: PS_DASH has
        // a period of 24, and skipping 50 pixels takes 2 steps.
        for (long long k = count % period; k > 0; --k)
            Next();
    }

private:
    const DashPattern* mPattern;
    int mRun = 0;
    int mStep = 0;
};

// Bresenham from a to b, leaving out b.
template <typename Fn> void ForEachLinePixel(QPoint a, QPoint b, Fn plot) {
    // Plain int is enough here, since StrokeSegments sends segments longer than kLongLine
    // elsewhere. Equal points give zero steps and plot nothing.
    int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
    int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
    int x = a.x(), y = a.y();
    if (dx >= dy) {
        int error = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            plot(x, y);
            // An exact tie steps sideways when going right and waits when going left, so both
            // directions choose the same pixels. From (0,0) to (4,2) it plots (0,0), (1,1), (2,1),
            // (3,2); from (4,2) back it plots (4,2), (3,2), (2,1), (1,1).
            if (error > 0 || (error == 0 && sx > 0)) {
                y += sy;
                error -= 2 * dx;
            }
            error += 2 * dy;
            x += sx;
        }
    } else {
        int error = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            plot(x, y);
            // The same tie rule for steep lines, decided by whether the line runs down.
            if (error > 0 || (error == 0 && sy > 0)) {
                x += sx;
                error -= 2 * dy;
            }
            error += 2 * dx;
            y += sy;
        }
    }
}

// Segments longer than this are walked only where they cross the mask, so
// absurd coordinates cannot stall a drawing.
constexpr long long kLongLine = 1 << 16;

// Cuts the line to the mask's bounds as a range of the parameter t, 0 at a and 1 at b, then visits
// the steps in that range. The differences are taken in double and 64 bits because two far
// coordinates can be further apart than an int holds. The caller sends only segments longer than
// kLongLine, so n is not zero.
void LongSegment(QPoint a, QPoint b, const QRect& bounds, DashState& dashes, Mask* ink,
                 Mask* gaps) {
    const double x0 = a.x(), y0 = a.y();
    const double ddx = static_cast<double>(b.x()) - a.x(), ddy = static_cast<double>(b.y()) - a.y();
    const long long n = std::max(std::llabs(static_cast<long long>(b.x()) - a.x()),
                                 std::llabs(static_cast<long long>(b.y()) - a.y()));
    // The part of the segment inside the bounds (two pixels to spare).
    double t0 = 0.0, t1 = 1.0;
    // One edge of the box: a negative p means the line enters across it and raises t0, a positive
    // p means it leaves and lowers t1. With p zero the line runs along the edge and q tells
    // whether it lies inside. False means that no part of the line is in the box.
    auto clipEdge = [&](double p, double q) {
        if (p == 0.0)
            return q >= 0.0;
        double r = q / p;
        if (p < 0.0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (bounds.isEmpty())
        return;
    const double left = bounds.left() - 2.0, right = bounds.right() + 2.0;
    const double top = bounds.top() - 2.0, bottom = bounds.bottom() + 2.0;
    if (!clipEdge(-ddx, x0 - left) || !clipEdge(ddx, right - x0) || !clipEdge(-ddy, y0 - top) ||
        !clipEdge(ddy, bottom - y0))
        return;
    // One more step at each end makes up for the rounding of t. From (-100000, 5) to (100000, 5)
    // with bounds 0 to 99 across, t runs from 0.49999 to 0.500505, so about a hundred steps are
    // walked out of 200000. The n - 1 leaves out the end point, as in short segments.
    long long first = std::max(0LL, static_cast<long long>(t0 * static_cast<double>(n)) - 1);
    long long last = std::min(n - 1, static_cast<long long>(t1 * static_cast<double>(n)) + 1);
    // The steps before the bounds still count in the pattern, so the visible dashes lie where a
    // full walk would put them.
    dashes.Skip(first);
    for (long long i = first; i <= last; ++i) {
        // The pixel nearest the ideal line at step i.
        double t = static_cast<double>(i) / static_cast<double>(n);
        // Adding a half and taking the floor rounds the same way on both sides of zero, where a
        // plain cast would pull negative values towards it. Pixels in the spare border are dropped
        // by Mask::Set.
        int x = static_cast<int>(std::floor(x0 + ddx * t + 0.5));
        int y = static_cast<int>(std::floor(y0 + ddy * t + 0.5));
        if (dashes.Next())
            ink->Set(x, y);
        else if (gaps)
            gaps->Set(x, y);
    }
}

// A segment across or down as the rectangle of its pixels, its end point
// left out; false for a slanted segment.
bool StraightSegment(QPoint a, QPoint b, QRect* pixels) {
    if (a.y() == b.y()) {
        // From x = 2 to 6 this gives 2 to 5, and from 6 to 2 it gives 3 to 6: the start is in, the
        // end is out. Equal points give a right edge one below the left, an empty rectangle that
        // the caller skips.
        int l = a.x() < b.x() ? a.x() : b.x() + 1;
        int r = a.x() < b.x() ? b.x() - 1 : a.x();
        *pixels = QRect(QPoint(l, a.y()), QPoint(r, a.y()));
        return true;
    }
    if (a.x() == b.x()) {
        int t = a.y() < b.y() ? a.y() : b.y() + 1;
        int btm = a.y() < b.y() ? b.y() - 1 : a.y();
        *pixels = QRect(QPoint(a.x(), t), QPoint(a.x(), btm));
        return true;
    }
    return false;
}

} // namespace

// The quick way for thin, undashed figures made of level and upright segments, without a mask.
// False means that nothing has been painted and the caller still has to draw the stroke another
// way.
bool PaintStraightStroke(DeviceContext& dc, const PenData& pen, const Stroke& stroke,
                         std::uint32_t color, int rop2) {
    const auto& pts = stroke.points;
    // The code must ignore the destination because spans may cross: a pixel painted twice has to
    // end up the same as one painted once, which XOR would not give.
    if (pts.size() < 2 || PenDeviceWidth(dc, pen) != 1 || PatternFor(pen.style) ||
        !Rop2IgnoresDest(rop2))
        return false;
    std::vector<QRect> spans;
    spans.reserve(pts.size());
    // Spans are collected first and painted after the last one, so a slanted segment late in the
    // figure cannot leave it half drawn.
    auto add = [&](QPoint a, QPoint b) {
        QRect r;
        if (!StraightSegment(a, b, &r))
            return false;
        if (!r.isEmpty())
            spans.push_back(r);
        return true;
    };
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (!add(pts[i - 1], pts[i]))
            return false;
    if (stroke.closed && pts.front() != pts.back() && !add(pts.back(), pts.front()))
        return false;
    if (TargetIsMono(dc))
        color = ToMonoPixel(color);
    std::uint32_t pixel = ApplyRop2(rop2, color, 0);
    for (const QRect& r : spans)
        FillArea(dc, r, pixel);
    return true;
}

// Marks the stroke's pixels in the masks and leaves colour and raster operation to the painting
// calls. Gaps of a dashed pen go to their own mask when the caller gives one and are dropped when
// it is null.
void StrokeSegments(const DeviceContext& dc, const PenData& pen, const Stroke& stroke, Mask* ink,
                    Mask* gaps) {
    const auto& pts = stroke.points;
    if (pts.size() < 2 || (pen.style & PS_STYLE_MASK) == PS_NULL)
        return;
    int width = PenDeviceWidth(dc, pen);
    if (width > 1) {
        // Wide pens draw solid with round ends and joins, end points included.
        QPainter painter(&ink->Image());
        // Smoothed edges would leave faint pixels, which Mask::Test would count as fully covered.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Moves device coordinates to the mask image, whose first pixel is the corner of the
        // bounds.
        painter.translate(-ink->Bounds().topLeft());
        painter.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygon polygon;
        for (const QPoint& p : pts)
            polygon << p;
        if (stroke.closed)
            painter.drawPolygon(polygon);
        else
            painter.drawPolyline(polygon);
        return;
    }
    // A styled pattern runs on across the joints of one figure.
    DashState dashes(PatternFor(pen.style));
    auto segment = [&](QPoint a, QPoint b) {
        ForEachLinePixel(a, b, [&](int x, int y) {
            if (dashes.Next())
                ink->Set(x, y);
            else if (gaps)
                gaps->Set(x, y);
        });
    };
    auto draw = [&](QPoint a, QPoint b) {
        long long major = std::max(std::llabs(static_cast<long long>(b.x()) - a.x()),
                                   std::llabs(static_cast<long long>(b.y()) - a.y()));
        if (major > kLongLine)
            LongSegment(a, b, ink->Bounds(), dashes, ink, gaps);
        else
            segment(a, b);
    };
    // Each segment leaves out its end point and the next one starts with it, so a joint is plotted
    // once and takes one step of the dash pattern.
    for (std::size_t i = 1; i < pts.size(); ++i)
        draw(pts[i - 1], pts[i]);
    // The closing segment adds the last point and stops before the first, which is already drawn.
    // When the two are equal the figure has closed itself.
    if (stroke.closed && pts.front() != pts.back())
        draw(pts.back(), pts.front());
}

} // namespace win::gdi

namespace win::gdi {

void PaintRectRop3(DeviceContext& dc, const QRect& rect, const BrushSource* brush,
                   const SourceFn& source, BYTE table) {
    bool mono = TargetIsMono(dc);
    bool noPattern = !brush || brush->IsNull();
    // With no source, a single pattern value and a code that ignores the destination, the result
    // is the same everywhere and can be filled by spans. BLACKNESS, table 0x00, and WHITENESS,
    // table 0xFF, come through here without a brush.
    if (!source && (noPattern || brush->IsSolid()) && Rop3IgnoresDest(table)) {
        std::uint32_t pattern = 0xFF000000u;
        if (!noPattern)
            brush->At(0, 0, &pattern);
        if (mono)
            pattern = ToMonoPixel(pattern);
        FillArea(dc, rect, ApplyRop3(table, pattern, 0xFF000000u, 0));
        return;
    }
    // A missing or null brush counts as a black pattern and a missing source as black. Where a
    // brush has no ink, or the source function answers false, the destination pixel is left as it
    // was, whatever the code says.
    PaintArea(
        dc, rect, [](int, int) { return true; },
        [&](int x, int y, std::uint32_t dest, std::uint32_t* out) {
            std::uint32_t pattern = 0xFF000000u;
            if (brush && !brush->IsNull() && !brush->At(x, y, &pattern))
                return false;
            if (mono)
                pattern = ToMonoPixel(pattern);
            std::uint32_t src = 0xFF000000u;
            if (source && !source(x, y, &src))
                return false;
            *out = ApplyRop3(table, pattern, src, dest);
            return true;
        });
}

} // namespace win::gdi
