// Device contexts: creation over images and bitmaps, attributes, SaveDC and
// RestoreDC, mapping modes, clipping and the device capabilities.

#include <QGuiApplication>
#include <QScreen>

#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/gdi/gdi_state.h"
#include "platform/win/metafile_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace win::gdi {

namespace {

// value * numerator / denominator rounded half away from zero, as the old
// multiply-divide did, in 64 bits.
long long ScaleRound(long long value, int numerator, int denominator) {
    // A zero extent therefore maps each coordinate to the origin added by the caller, with no
    // division by zero.
    if (denominator == 0)
        return 0;
    long long product = value * numerator;
    long long d = std::llabs(static_cast<long long>(denominator));
    // The sign is worked out apart from the size because integer division truncates towards zero.
    // Adding half the divisor to the magnitude then rounds both directions alike: 5 * 1 / 2
    // becomes (5 + 1) / 2 = 3, and -5 * 1 / 2 becomes -3.
    bool negative = (product < 0) != (denominator < 0);
    long long magnitude = (std::llabs(product) + d / 2) / d;
    return negative ? -magnitude : magnitude;
}

// Limits a result to plus or minus kCoordinateLimit, which also makes the narrowing to int
// lossless.
int Clamp(long long v) {
    return static_cast<int>(std::clamp<long long>(v, -kCoordinateLimit, kCoordinateLimit));
}

} // namespace

// The sum is formed in 64 bits and saturates at the int range, so two large ints add up to
// INT32_MAX instead of wrapping round.
int AddClamped(long long a, long long b) {
    return static_cast<int>(std::clamp<long long>(a + b, INT32_MIN, INT32_MAX));
}

// Differs from a plain multiply and divide at its edges: a zero denominator yields 0, and the
// result stops at kCoordinateLimit, well before it could leave the int range.
int MulDivRound(int value, int numerator, int denominator) {
    return Clamp(ScaleRound(value, numerator, denominator));
}

// Subtracts the window origin, scales by viewport extent over window extent, then adds the
// viewport origin. With window extents of 100, 100, viewport extents of 96, -96 and both origins
// at zero, logical (50, 50) becomes device (48, -48). The subtraction is widened first because two
// ints far apart would overflow.
QPoint ToDevice(const DeviceContext& dc, int x, int y) {
    const DcAttributes& a = dc.a;
    long long dx =
        ScaleRound(static_cast<long long>(x) - a.windowOrg.x, a.viewportExt.cx, a.windowExt.cx) +
        a.viewportOrg.x;
    long long dy =
        ScaleRound(static_cast<long long>(y) - a.windowOrg.y, a.viewportExt.cy, a.windowExt.cy) +
        a.viewportOrg.y;
    return QPoint(Clamp(dx), Clamp(dy));
}

// The inverse of ToDevice, with the two extents and the two origins swapped. Rounding happens in
// each direction, so a round trip need not return the starting value: at 254 units to 96 pixels,
// logical 1 becomes pixel 0 and comes back as 0.
QPoint ToLogical(const DeviceContext& dc, int x, int y) {
    const DcAttributes& a = dc.a;
    long long lx =
        ScaleRound(static_cast<long long>(x) - a.viewportOrg.x, a.windowExt.cx, a.viewportExt.cx) +
        a.windowOrg.x;
    long long ly =
        ScaleRound(static_cast<long long>(y) - a.viewportOrg.y, a.windowExt.cy, a.viewportExt.cy) +
        a.windowOrg.y;
    // Logical values may use the whole int range; unlike device values, they are not held to
    // kCoordinateLimit.
    return QPoint(static_cast<int>(std::clamp<long long>(lx, INT32_MIN, INT32_MAX)),
                  static_cast<int>(std::clamp<long long>(ly, INT32_MIN, INT32_MAX)));
}

// A length depends on the extents alone, so the origins play no part, and the sign that a flipped
// axis gives is dropped. It is rounded by itself and can differ by a pixel from the distance
// between two converted points: at a scale of one half, width 1 gives 1, yet points 1 and 2 both
// land on 1.
int ToDeviceWidth(const DeviceContext& dc, int width) {
    return std::abs(MulDivRound(width, dc.a.viewportExt.cx, dc.a.windowExt.cx));
}

int ToDeviceHeight(const DeviceContext& dc, int height) {
    return std::abs(MulDivRound(height, dc.a.viewportExt.cy, dc.a.windowExt.cy));
}

QPoint ClampPoint(QPoint p) {
    return QPoint(std::clamp(p.x(), -kCoordinateLimit, kCoordinateLimit),
                  std::clamp(p.y(), -kCoordinateLimit, kCoordinateLimit));
}

// The corners are sorted after conversion because a negative extent swaps them: in a mode whose y
// grows upwards, the logical top may become the larger device y. Right and bottom are exclusive,
// so at a scale of one, 0 to 10 covers pixels 0 to 9, and equal edges give an empty rectangle.
QRect ToDeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom) {
    QPoint a = ClampPoint(ToDevice(dc, left, top));
    QPoint b = ClampPoint(ToDevice(dc, right, bottom));
    int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
    int t = std::min(a.y(), b.y()), btm = std::max(a.y(), b.y());
    // QRect holds inclusive corners; the width is r - l.
    return QRect(l, t, r - l, btm - t);
}

// Finds the pixels a context draws on: the selected bitmap's for a memory context, the external
// image for the other kinds. Callers must be ready for null, which stands for no bitmap, no image
// or an image without pixels.
QImage* TargetImage(DeviceContext& dc) {
    QImage* image = nullptr;
    if (dc.kind == DcKind::Memory) {
        if (Object* bitmap = FindObject(dc.a.bitmap, ObjectKind::Bitmap))
            image = &bitmap->bitmap.image;
    } else {
        image = dc.external;
    }
    if (!image || image->isNull())
        return nullptr;
    auto format = image->format();
    // The conversion is written back into the bitmap or external image itself, so it happens once
    // per image. It replaces the pixel storage, and pointers into the old pixels must not be kept
    // across this call.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        *image = image->convertToFormat(QImage::Format_RGB32);
    return image;
}

// Asks the bitmap's declared depth and not its QImage format, since TargetImage may have turned
// the pixels into a 32-bit format by now.
bool TargetIsMono(DeviceContext& dc) {
    if (dc.kind != DcKind::Memory)
        return false;
    Object* bitmap = FindObject(dc.a.bitmap, ObjectKind::Bitmap);
    return bitmap && bitmap->bitmap.bitsPixel == 1;
}

// Combines three limits in device coordinates: the image bounds, the base clip and the clip set
// through the context. The base clip is held in image coordinates and so is shifted by the base
// origin. With a base origin of (10, 20), a 100 by 50 image covers device x from -10 up to 90 and
// y from -20 up to 30.
QRegion EffectiveClip(DeviceContext& dc, const QImage& image) {
    // Device pixel (0,0) sits at the base origin of the image.
    QRegion clip(QRect(-dc.baseOrigin, image.size()));
    // An empty base clip means no restriction, whereas an empty a.clip below it hides everything.
    // The two must not be treated alike.
    if (!dc.baseClip.isEmpty())
        clip &= dc.baseClip.translated(-dc.baseOrigin);
    if (dc.a.clip)
        clip &= *dc.a.clip;
    return clip;
}

namespace {

constexpr int kHuge = 1 << 28;

// The cast yields null when there is no application object or it is a plain QCoreApplication, and
// a GUI application may have no screen. The fixed size keeps the capability answers non-zero in
// those cases.
QSize ScreenSize() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = app->primaryScreen())
            return screen->geometry().size();
    }
    return QSize(1024, 768);
}

int RegionType(const QRegion& region) {
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Classifies just the clip set through the context, leaving out the image bounds and base clip. No
// clip at all counts as one simple region. GetClipBox, by contrast, classifies the full effective
// clip.
int ClipType(DeviceContext& dc) {
    if (!dc.a.clip)
        return SIMPLEREGION;
    return RegionType(*dc.a.clip);
}

// Takes one reference for each object a set of attributes names. It must cover the same fields as
// ReleaseAll, or saving and restoring would leak objects or drop them too early. The bitmap alone
// may be absent, hence its test.
void RetainAll(const DcAttributes& a) {
    Retain(a.pen);
    Retain(a.brush);
    Retain(a.font);
    Retain(a.palette);
    if (a.bitmap)
        Retain(a.bitmap);
}

void ReleaseAll(const DcAttributes& a) {
    Release(a.pen);
    Release(a.brush);
    Release(a.font);
    Release(a.palette);
    if (a.bitmap)
        Release(a.bitmap);
}

// Keeps the two scales equal in MM_ISOTROPIC by shrinking the larger one.
void FixIsotropic(DcAttributes& a) {
    if (a.mapMode != MM_ISOTROPIC)
        return;
    // Sizes are compared without signs so that a flipped axis stays flipped; the sign is put back
    // when the shrunken extent is stored.
    long long wx = std::llabs(a.windowExt.cx), wy = std::llabs(a.windowExt.cy);
    long long vx = std::llabs(a.viewportExt.cx), vy = std::llabs(a.viewportExt.cy);
    if (wx == 0 || wy == 0 || vx == 0 || vy == 0)
        return;
    // Cross products compare the scales vx / wx and vy / wy without dividing. With a window of 10
    // by 20 and a viewport of 100 by 100, they are 2000 and 1000, so x is the larger scale and its
    // viewport extent becomes 100 * 10 / 20 = 50. Both axes then map one unit to 5 pixels.
    long long xs = vx * wy, ys = vy * wx;
    if (xs > ys) {
        int nx = MulDivRound(static_cast<int>(vy), static_cast<int>(wx), static_cast<int>(wy));
        a.viewportExt.cx = a.viewportExt.cx < 0 ? -nx : nx;
    } else if (ys > xs) {
        int ny = MulDivRound(static_cast<int>(vx), static_cast<int>(wy), static_cast<int>(wx));
        a.viewportExt.cy = a.viewportExt.cy < 0 ? -ny : ny;
    }
}

// Puts x in the low word and y in the high word, keeping the low 16 bits of each: (-1, 2) packs to
// 0x0002FFFF. Larger coordinates lose their upper bits, which the Ex functions keep.
DWORD Pack(int x, int y) {
    return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y));
}

} // namespace

} // namespace win::gdi

using namespace win::gdi;

// ---- the window half's entry ------------------------------------------------------

namespace win {

// The context stores the pointer and does not copy the pixels. The image must stay alive as long
// as the context uses it, or RetargetDeviceContexts must move the context to another one.
HDC CreateDeviceContextForImage(QImage* image, HWND window) {
    if (!image)
        return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Image;
    dc->external = image;
    dc->window = window;
    return AddDc(std::move(dc));
}

// Accepts contexts over images alone; a memory or printer context is refused and left as it was.
// The selected objects are let go first, while the context still exists to name them.
bool ReleaseDeviceContext(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || dc->kind != DcKind::Image)
        return false;
    DeselectAll(*dc);
    return EraseDc(handle);
}

// The region is in image coordinates, as EffectiveClip shifts it by the base origin. Passing an
// empty region lifts the limit. An unknown handle is ignored.
void SetDeviceContextBaseClip(HDC handle, const QRegion& region) {
    if (DeviceContext* dc = FindDc(handle))
        dc->baseClip = region;
}

void SetDeviceContextBaseOrigin(HDC handle, int x, int y) {
    if (DeviceContext* dc = FindDc(handle))
        dc->baseOrigin = QPoint(x, y);
}

HWND WindowOfDeviceContext(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    return dc ? dc->window : nullptr;
}

QImage* ImageOfDeviceContext(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    return dc ? TargetImage(*dc) : nullptr;
}

// Moves each context drawing on the old image to its replacement, keeping handles and attributes
// intact. The old pointer is compared and not dereferenced. Memory contexts need no change because
// they find their image through the selected bitmap.
void RetargetDeviceContexts(const QImage* oldImage, QImage* newImage) {
    ForEachDc([&](DeviceContext& dc) {
        if (dc.kind == DcKind::Image && dc.external == oldImage)
            dc.external = newImage;
    });
}

} // namespace win

// ---- device contexts ------------------------------------------------------------

HDC CreateCompatibleDC(HDC reference) {
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Memory;
    // The colour depth is all that is taken over from the reference; its attributes, clip and
    // selected objects are not. If the reference is not found, the default depth stays.
    if (DeviceContext* ref = FindDc(reference))
        dc->bitsPixel = ref->bitsPixel;
    return AddDc(std::move(dc));
}

BOOL DeleteDC(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    DeselectAll(*dc);
    return EraseDc(handle) ? TRUE : FALSE;
}

// Pushes a copy of the attributes and returns the new depth, which is the positive level RestoreDC
// accepts for this state. The first save returns 1, so 0 is free to mean failure.
int SaveDC(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return 0;
    // Recorded before the stack changes, so that a failed record leaves the context and the
    // metafile with the same number of saved states.
    if (dc->recording && !dc->recording->Record(win::kMetaSaveDC, {}))
        return 0;
    // The saved copy holds its own references, so an object stays alive in the stack even after
    // another is selected in its place.
    RetainAll(dc->a);
    dc->saved.push_back(dc->a);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    int count = static_cast<int>(dc->saved.size());
    // A negative level counts back from the newest state: with three saved, -1 is level 3 and -3
    // is level 1. Level 0 and anything beyond the stack fail the next test before any state is
    // touched. For the record, level 2 of 3 becomes 2 - 3 - 1 = -2, which resolves to the same
    // state.
    int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count)
        return FALSE;
    // A metafile restores by counting back from its newest saved state.
    if (dc->recording && !dc->recording->Record(win::kMetaRestoreDC, {target - count - 1}))
        return FALSE;
    // Everything saved above the target goes, the target becomes current.
    while (static_cast<int>(dc->saved.size()) > target) {
        // Each skipped state gives back the references that SaveDC took for it.
        ReleaseAll(dc->saved.back());
        dc->saved.pop_back();
    }
    DcAttributes restored = dc->saved.back();
    dc->saved.pop_back();
    HBITMAP previousBitmap = dc->a.bitmap;
    // The current attributes are released without retaining the restored ones, because the popped
    // entry's references now belong to the context. An extra retain here would leak one reference
    // per restore.
    ReleaseAll(dc->a);
    dc->a = restored; // its references move from the saved entry
    // A bitmap records which context it is selected into, so both ends of a change need updating.
    // Stock bitmaps are skipped and carry no such mark.
    if (previousBitmap != restored.bitmap) {
        if (Object* old = FindObject(previousBitmap, ObjectKind::Bitmap); old && !old->stock)
            old->bitmap.selectedInto = nullptr;
        if (Object* now = FindObject(restored.bitmap, ObjectKind::Bitmap); now && !now->stock)
            now->bitmap.selectedInto = handle;
    }
    return TRUE;
}

HWND WindowFromDC(HDC dc) {
    return win::WindowOfDeviceContext(dc);
}

namespace {

// The screen's logical pixels per inch, horizontal and vertical.
int gLogPixelsX = 96;
// Both values are divisors in GetDeviceCaps, so they must stay above zero.
int gLogPixelsY = 96;

} // namespace

// A value of zero or less puts the axis back to 96. This affects the answers of GetDeviceCaps, not
// the fixed mapping modes, which use their own 96 for contexts other than printers.
void win::SetLogicalPixelsPerInchForTesting(int x, int y) {
    gLogPixelsX = x > 0 ? x : 96;
    gLogPixelsY = y > 0 ? y : 96;
}

namespace {

// The screen's measures a test gave, or none (the screen's own).
std::optional<win::ScreenMeasures> gScreenMeasures;

} // namespace

// The measures are copied, so the caller's structure may go away afterwards; null returns to the
// real screen.
void win::SetScreenMeasuresForTesting(const ScreenMeasures* measures) {
    if (measures)
        gScreenMeasures = *measures;
    else
        gScreenMeasures.reset();
}

namespace {

// A printer DC's answers: its page, the paper and where the page lies on
// it, and its resolution; the rest as a colour raster printer's.
int PrinterCaps(const PageDevice& pages, int index) {
    // An inch is 25.4 millimetres, so 3000 pixels at 300 to the inch give 254. The result is
    // rounded to the nearest whole millimetre.
    const auto millimetres = [&](int pixels) {
        return static_cast<int>(std::lround(pixels * 25.4 / pages.pixelsPerInch));
    };
    switch (index) {
    case TECHNOLOGY:
        return DT_RASPRINTER;
    // Resolution and size describe the page area, while the PHYSICAL entries describe the whole
    // paper and where the page starts on it.
    case HORZRES:
        return pages.size.width();
    case VERTRES:
        return pages.size.height();
    case PHYSICALWIDTH:
        return pages.paper.width();
    case PHYSICALHEIGHT:
        return pages.paper.height();
    case PHYSICALOFFSETX:
        return pages.printableAt.x();
    case PHYSICALOFFSETY:
        return pages.printableAt.y();
    case HORZSIZE:
        return millimetres(pages.size.width());
    case VERTSIZE:
        return millimetres(pages.size.height());
    case LOGPIXELSX:
    case LOGPIXELSY:
        return pages.pixelsPerInch;
    case ASPECTX:
    case ASPECTY:
        return 36; // square pixels
    case ASPECTXY:
        // The diagonal of a 36 by 36 pixel is about 50.9, rounded up here.
        return 51;
    case SIZEPALETTE:
    case NUMRESERVED:
    case NUMFONTS:
        return 0;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case DRIVERVERSION:
        return 0x030A;
    case BITSPIXEL:
    case COLORRES:
        return 24;
    case PLANES:
        return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    default:
        return 0;
    }
}

} // namespace

// An unknown handle and an unsupported index both answer 0. Printers are answered from their own
// page; the other kinds share the screen's figures, whatever depth a selected bitmap has.
int GetDeviceCaps(HDC handle, int index) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return 0;
    if (dc->kind == DcKind::Printer)
        return PrinterCaps(*dc->pages, index);
    QSize screen = ScreenSize();
    switch (index) {
    case DRIVERVERSION:
        return 0x030A;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // Test measures replace the size and resolution answers together; the pixels per inch are
        // set separately.
        if (gScreenMeasures)
            return gScreenMeasures->horzSize;
        // At the fallback width of 1024 pixels and 96 to the inch, this is 1024 * 25.4 / 96 =
        // 270.9, so 271 millimetres.
        return static_cast<int>(std::lround(screen.width() * 25.4 / gLogPixelsX));
    case VERTSIZE:
        if (gScreenMeasures)
            return gScreenMeasures->vertSize;
        return static_cast<int>(std::lround(screen.height() * 25.4 / gLogPixelsY));
    case HORZRES:
        return gScreenMeasures ? gScreenMeasures->horzRes : screen.width();
    case VERTRES:
        return gScreenMeasures ? gScreenMeasures->vertRes : screen.height();
    case BITSPIXEL:
        return 24;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMFONTS:
        return 0;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        return 51;
    case LOGPIXELSX:
        return gLogPixelsX;
    case LOGPIXELSY:
        return gLogPixelsY;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    default:
        return 0;
    }
}

// ---- attributes ----------------------------------------------------------------

#define ZV_DC_ATTRIBUTE(Set, Get, Type, field, bad, record)                                        \
    Type Set(HDC handle, Type value) {                                                             \
        DeviceContext* dc = FindDc(handle);                                                        \
        if (!dc || (dc->recording && !(record)))                                                   \
            return bad;                                                                            \
        Type previous = dc->a.field;                                                               \
        dc->a.field = value;                                                                       \
        return previous;                                                                           \
    }                                                                                              \
    Type Get(HDC handle) {                                                                         \
        DeviceContext* dc = FindDc(handle);                                                        \
        return dc ? dc->a.field : bad;                                                             \
    }

// The record argument is pasted into the setter and uses its dc and value. It runs while a
// metafile is recording and before the field changes, so a failed record returns the bad value
// with the attribute unchanged. A colour is recorded as two words, low word first: 0x00112233
// becomes 0x2233 and 0x0011.
ZV_DC_ATTRIBUTE(SetTextColor, GetTextColor, COLORREF, textColor, CLR_INVALID,
                dc->recording->Record(win::kMetaSetTextColor, {value & 0xFFFF, value >> 16}))
ZV_DC_ATTRIBUTE(SetBkColor, GetBkColor, COLORREF, bkColor, CLR_INVALID,
                dc->recording->Record(win::kMetaSetBkColor, {value & 0xFFFF, value >> 16}))
ZV_DC_ATTRIBUTE(SetTextAlign, GetTextAlign, UINT, textAlign, 0,
                dc->recording->Record(win::kMetaSetTextAlign, {value}))
ZV_DC_ATTRIBUTE(SetTextCharacterExtra, GetTextCharacterExtra, int, charExtra, 0x80000000,
                dc->recording->Record(win::kMetaSetTextCharExtra, {value}))

#undef ZV_DC_ATTRIBUTE

namespace {

// Shared setter for int attributes, with the field chosen by member pointer. Range and recording
// are checked before the store, so a refused value reaches neither the metafile nor the context.
// The ranges passed in start at 1, which lets a return of 0 mean failure and not an earlier value.
int SetChecked(HDC handle, int DcAttributes::*field, int value, int low, int high, WORD function) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || value < low || value > high)
        return 0;
    if (dc->recording && !dc->recording->Record(function, {value}))
        return 0;
    int previous = dc->a.*field;
    dc->a.*field = value;
    return previous;
}

int GetField(HDC handle, int DcAttributes::*field) {
    DeviceContext* dc = FindDc(handle);
    return dc ? dc->a.*field : 0;
}

} // namespace

int SetBkMode(HDC dc, int mode) {
    return SetChecked(dc, &DcAttributes::bkMode, mode, TRANSPARENT, OPAQUE, win::kMetaSetBkMode);
}
int GetBkMode(HDC dc) {
    return GetField(dc, &DcAttributes::bkMode);
}
// The drawing modes are consecutive numbers from R2_BLACK to R2_WHITE, so a range check is enough
// to accept all sixteen.
int SetROP2(HDC dc, int mode) {
    return SetChecked(dc, &DcAttributes::rop2, mode, R2_BLACK, R2_WHITE, win::kMetaSetROP2);
}
int GetROP2(HDC dc) {
    return GetField(dc, &DcAttributes::rop2);
}
int SetPolyFillMode(HDC dc, int mode) {
    return SetChecked(dc, &DcAttributes::polyFillMode, mode, ALTERNATE, WINDING,
                      win::kMetaSetPolyFillMode);
}
int GetPolyFillMode(HDC dc) {
    return GetField(dc, &DcAttributes::polyFillMode);
}
int SetStretchBltMode(HDC dc, int mode) {
    return SetChecked(dc, &DcAttributes::stretchMode, mode, BLACKONWHITE, COLORONCOLOR,
                      win::kMetaSetStretchBltMode);
}
int GetStretchBltMode(HDC dc) {
    return GetField(dc, &DcAttributes::stretchMode);
}

BOOL SetBrushOrgEx(HDC handle, int x, int y, POINT* previous) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    // The old origin must be handed out before the store below overwrites it.
    if (previous)
        *previous = dc->a.brushOrg;
    dc->a.brushOrg = POINT{x, y};
    return TRUE;
}

// A return of 0 can mean failure or an earlier origin of (0, 0). A caller that must tell them
// apart needs SetBrushOrgEx.
DWORD SetBrushOrg(HDC dc, int x, int y) {
    POINT previous{0, 0};
    if (!SetBrushOrgEx(dc, x, y, &previous))
        return 0;
    return Pack(previous.x, previous.y);
}

DWORD GetBrushOrg(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    return dc ? Pack(dc->a.brushOrg.x, dc->a.brushOrg.y) : 0;
}

COLORREF GetNearestColor(HDC dc, COLORREF color) {
    if (!FindDc(dc))
        return CLR_INVALID;
    // Clears the high byte, which is not part of the RGB value: 0x02112233 becomes 0x00112233. No
    // palette is searched.
    return color & 0x00FFFFFF;
}

// ---- mapping modes ------------------------------------------------------------

int SetMapMode(HDC handle, int mode) {
    DeviceContext* dc = FindDc(handle);
    // The range test relies on the mode constants being consecutive from MM_TEXT to
    // MM_ANISOTROPIC.
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    if (dc->recording) {
        // A metafile DC records its mapping for playback and keeps MM_TEXT.
        if (!dc->recording->Record(win::kMetaSetMapMode, {mode}))
            return 0;
        // While recording, just the mode number changes, so that GetMapMode and the next return
        // value reflect it. The extents stay as they are.
        const int previous = dc->a.mapMode;
        dc->a.mapMode = mode;
        return previous;
    }
    DcAttributes& a = dc->a;
    int previous = a.mapMode;
    a.mapMode = mode;
    // Logical units per inch of each fixed mode, at the device's pixels an
    // inch (a printer's resolution, so that a drawing lands where it does at
    // any resolution; 96 elsewhere); y grows upwards.
    const int pixelsPerInch =
        dc->kind == DcKind::Printer && dc->pages ? dc->pages->pixelsPerInch : 96;
    // Sets one inch on both sides: that many logical units in the window equal that many pixels in
    // the viewport. In MM_LOMETRIC on a screen, 254 units span 96 pixels, and the negative
    // viewport height turns y upwards. The origins are left alone.
    auto fixed = [&](int unitsPerInch) {
        a.windowExt = SIZE{unitsPerInch, unitsPerInch};
        a.viewportExt = SIZE{pixelsPerInch, -pixelsPerInch};
    };
    switch (mode) {
    case MM_TEXT:
        a.windowExt = SIZE{1, 1};
        a.viewportExt = SIZE{1, 1};
        break;
    case MM_LOMETRIC:
        fixed(254);
        break;
    case MM_HIMETRIC:
        fixed(2540);
        break;
    case MM_LOENGLISH:
        fixed(100);
        break;
    case MM_HIENGLISH:
        fixed(1000);
        break;
    case MM_TWIPS:
        fixed(1440);
        break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        // Leaving a fixed mode keeps its scale until the extents are set.
        if (previous == MM_TEXT) {
            a.windowExt = SIZE{1, 1};
            a.viewportExt = SIZE{1, 1};
        }
        // Does nothing in MM_ANISOTROPIC. It matters when coming from that mode to MM_ISOTROPIC,
        // as the extents kept may have unequal scales.
        FixIsotropic(a);
        break;
    }
    return previous;
}

int GetMapMode(HDC dc) {
    return GetField(dc, &DcAttributes::mapMode);
}

namespace {

// One setter for the origins and the extents; the member pointer picks the field, and extent turns
// on the rules for extents. The earlier value is handed out before the checks, so the caller
// receives it even when a zero extent is refused or a fixed mode ignores the change. Metafile
// parameters are recorded in reverse, y before x.
template <typename T>
BOOL SetPair(HDC handle, T DcAttributes::*field, int x, int y, T* previous, bool extent,
             WORD function) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    T& slot = dc->a.*field;
    if (previous)
        *previous = slot;
    // A metafile DC records its mapping for playback and keeps MM_TEXT.
    if (dc->recording)
        return dc->recording->Record(function, {y, x}) ? TRUE : FALSE;
    if (extent) {
        // Extents only move in the two scalable modes; zero would divide by zero.
        if (dc->a.mapMode != MM_ISOTROPIC && dc->a.mapMode != MM_ANISOTROPIC)
            return TRUE;
        if (x == 0 || y == 0)
            return FALSE;
    }
    slot = T{x, y};
    // Must follow the store, since it compares the new pair with the other one. It can shrink the
    // viewport but not enlarge it, so in MM_ISOTROPIC the window extent should be set first. From
    // 1 by 1 extents, a 2 by 1 window followed by a 200 by 100 viewport keeps 200 by 100. In the
    // other order the viewport first shrinks to 100 by 100, then ends at 100 by 50.
    if (extent)
        FixIsotropic(dc->a);
    return TRUE;
}

template <typename T> BOOL GetPair(HDC handle, T DcAttributes::*field, T* out) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !out)
        return FALSE;
    *out = dc->a.*field;
    return TRUE;
}

// POINT and SIZE name their members differently; with if constexpr the branch that does not fit
// the type is discarded and need not compile.
template <typename T> DWORD PackPair(const T& value) {
    if constexpr (std::is_same_v<T, POINT>)
        return Pack(value.x, value.y);
    else
        return Pack(value.cx, value.cy);
}

} // namespace

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
    return SetPair(dc, &DcAttributes::windowOrg, x, y, previous, false, win::kMetaSetWindowOrg);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
    return SetPair(dc, &DcAttributes::viewportOrg, x, y, previous, false, win::kMetaSetViewportOrg);
}
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) {
    return SetPair(dc, &DcAttributes::windowExt, x, y, previous, true, win::kMetaSetWindowExt);
}
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) {
    return SetPair(dc, &DcAttributes::viewportExt, x, y, previous, true, win::kMetaSetViewportExt);
}
BOOL GetWindowOrgEx(HDC dc, POINT* point) {
    return GetPair(dc, &DcAttributes::windowOrg, point);
}
BOOL GetViewportOrgEx(HDC dc, POINT* point) {
    return GetPair(dc, &DcAttributes::viewportOrg, point);
}
BOOL GetWindowExtEx(HDC dc, SIZE* size) {
    return GetPair(dc, &DcAttributes::windowExt, size);
}
BOOL GetViewportExtEx(HDC dc, SIZE* size) {
    return GetPair(dc, &DcAttributes::viewportExt, size);
}

BOOL OffsetWindowOrgEx(HDC handle, int x, int y, POINT* previous) {
    // While recording, the offset itself is recorded, because origins set during recording are not
    // stored in the context and there is no current one to add to. A null previous makes the
    // getter fail without writing, and that result is ignored on purpose.
    if (MetafileRecording* recording = RecordingOf(handle)) {
        GetWindowOrgEx(handle, previous);
        return recording->Record(win::kMetaOffsetWindowOrg, {y, x}) ? TRUE : FALSE;
    }
    POINT now{0, 0};
    if (!GetWindowOrgEx(handle, &now))
        return FALSE;
    // The setter reads the origin again and fills previous with the value from before the move.
    return SetWindowOrgEx(handle, now.x + x, now.y + y, previous);
}

BOOL OffsetViewportOrgEx(HDC handle, int x, int y, POINT* previous) {
    if (MetafileRecording* recording = RecordingOf(handle)) {
        GetViewportOrgEx(handle, previous);
        return recording->Record(win::kMetaOffsetViewportOrg, {y, x}) ? TRUE : FALSE;
    }
    POINT now{0, 0};
    if (!GetViewportOrgEx(handle, &now))
        return FALSE;
    return SetViewportOrgEx(handle, now.x + x, now.y + y, previous);
}

// Builds the older forms, which return the earlier pair packed in a DWORD. An earlier extent of 1
// by 1 comes back as 0x00010001. Failure gives 0, the same as an origin of (0, 0), so callers
// needing certainty use the Ex functions.
#define ZV_OLD_PAIR(Name, Call, Type)                                                              \
    DWORD Name(HDC dc, int x, int y) {                                                             \
        Type previous{};                                                                           \
        if (!Call(dc, x, y, &previous))                                                            \
            return 0;                                                                              \
        return PackPair(previous);                                                                 \
    }
ZV_OLD_PAIR(SetWindowOrg, SetWindowOrgEx, POINT)
ZV_OLD_PAIR(SetViewportOrg, SetViewportOrgEx, POINT)
ZV_OLD_PAIR(SetWindowExt, SetWindowExtEx, SIZE)
ZV_OLD_PAIR(SetViewportExt, SetViewportExtEx, SIZE)
ZV_OLD_PAIR(OffsetWindowOrg, OffsetWindowOrgEx, POINT)
ZV_OLD_PAIR(OffsetViewportOrg, OffsetViewportOrgEx, POINT)
#undef ZV_OLD_PAIR

#define ZV_OLD_GET(Name, Call, Type)                                                               \
    DWORD Name(HDC dc) {                                                                           \
        Type value{};                                                                              \
        if (!Call(dc, &value))                                                                     \
            return 0;                                                                              \
        return PackPair(value);                                                                    \
    }
ZV_OLD_GET(GetWindowOrg, GetWindowOrgEx, POINT)
ZV_OLD_GET(GetViewportOrg, GetViewportOrgEx, POINT)
ZV_OLD_GET(GetWindowExt, GetWindowExtEx, SIZE)
ZV_OLD_GET(GetViewportExt, GetViewportExtEx, SIZE)
#undef ZV_OLD_GET

BOOL DPtoLP(HDC handle, POINT* points, int count) {
    DeviceContext* dc = FindDc(handle);
    // A null array is accepted when the count is zero, and the call then succeeds without doing
    // anything.
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    // Points are converted in place, each rounded on its own.
    for (int i = 0; i < count; ++i) {
        QPoint p = ToLogical(*dc, points[i].x, points[i].y);
        points[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

BOOL LPtoDP(HDC handle, POINT* points, int count) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        QPoint p = ToDevice(*dc, points[i].x, points[i].y);
        points[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

// ---- clipping -----------------------------------------------------------------

int SelectClipRgn(HDC handle, HRGN region) {
    DeviceContext* dc = FindDc(handle);
    // Regions are not recorded in metafiles here.
    if (!dc || dc->recording)
        return ERROR;
    // A null region removes the clip altogether, which is different from selecting an empty
    // region, where nothing can be drawn.
    if (!region) {
        dc->a.clip.reset();
        return SIMPLEREGION;
    }
    Object* object = FindLive(region, ObjectKind::Region);
    if (!object)
        return ERROR;
    // The clip is a copy, so changing or deleting the region object later does not affect the
    // context. Its coordinates are taken as device pixels without mapping.
    dc->a.clip = object->region;
    return ClipType(*dc);
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return ERROR;
    // The logical coordinates are recorded unmapped, last parameter first, so that the mapping in
    // force at playback applies. No region is computed, and the success value is a fixed answer.
    if (dc->recording)
        return dc->recording->Record(win::kMetaIntersectClipRect, {bottom, right, top, left})
                   ? SIMPLEREGION
                   : ERROR;
    QRegion rect(ToDeviceRect(*dc, left, top, right, bottom));
    // Without a clip the rectangle becomes the clip. If the two do not overlap, an empty region is
    // stored and not an absent one: 0 to 10 cut with 20 to 30 leaves nothing visible, and the
    // result is NULLREGION.
    dc->a.clip = dc->a.clip ? (*dc->a.clip & rect) : rect;
    return ClipType(*dc);
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return ERROR;
    if (dc->recording)
        return dc->recording->Record(win::kMetaExcludeClipRect, {bottom, right, top, left})
                   ? COMPLEXREGION
                   : ERROR;
    QRegion rect(ToDeviceRect(*dc, left, top, right, bottom));
    // Subtraction needs something to subtract from, so an absent clip is replaced by a region far
    // larger than an image. The result then stays set as the clip.
    QRegion current =
        dc->a.clip ? *dc->a.clip : QRegion(QRect(-kHuge, -kHuge, 2 * kHuge, 2 * kHuge));
    dc->a.clip = current - rect;
    return ClipType(*dc);
}

int OffsetClipRgn(HDC handle, int x, int y) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return ERROR;
    if (dc->recording)
        return dc->recording->Record(win::kMetaOffsetClipRgn, {y, x}) ? SIMPLEREGION : ERROR;
    // With no clip there is nothing to move, and the call still reports SIMPLEREGION.
    if (dc->a.clip)
        dc->a.clip->translate(ToDeviceWidth(*dc, x) * (x < 0 ? -1 : 1),
                              ToDeviceHeight(*dc, y) * (y < 0 ? -1 : 1));
    return ClipType(*dc);
}

// Reports the bounds of the effective clip in logical units. A context without an image is treated
// as having an empty clip and gets a zero rectangle with NULLREGION.
int GetClipBox(HDC handle, RECT* rect) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !rect)
        return ERROR;
    QImage* image = TargetImage(*dc);
    QRegion clip = image ? EffectiveClip(*dc, *image) : QRegion();
    QRect box = clip.boundingRect();
    if (clip.isEmpty()) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    QPoint a = ToLogical(*dc, box.left(), box.top());
    // Left plus width gives the exclusive edge that RECT expects, as QRect::right() is one pixel
    // less: a box of 10 pixels from 0 ends at 10. The corners are sorted below because a flipped
    // axis swaps them.
    QPoint b = ToLogical(*dc, box.left() + box.width(), box.top() + box.height());
    *rect = RECT{std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                 std::max(a.y(), b.y())};
    return RegionType(clip);
}

BOOL PtVisible(HDC handle, int x, int y) {
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    QImage* image = TargetImage(*dc);
    if (!image)
        return FALSE;
    // The point is mapped to device pixels first, since the effective clip is held in those.
    return EffectiveClip(*dc, *image).contains(ToDevice(*dc, x, y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC handle, const RECT* rect) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !rect)
        return FALSE;
    QImage* image = TargetImage(*dc);
    if (!image)
        return FALSE;
    // The rectangle is mapped and sorted, so it works with flipped axes. Sharing some pixels with
    // the clip is enough to be visible; it need not lie wholly inside.
    QRect device = ToDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    return EffectiveClip(*dc, *image).intersects(device) ? TRUE : FALSE;
}
