#pragma once
// The GDI tables: objects and device contexts, and the pixel helpers every
// drawing call shares. Private to platform/win/gdi.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRegion>

#include "platform/win/gdi.h"
#include "platform/win/gdi/metafile_record.h"
#include "platform/win/print.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace win::gdi {

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region, Palette };

struct PenData {
    UINT style = PS_SOLID;
    int width = 0; // logical units; 0 draws one pixel
    COLORREF color = 0;
};

struct BrushData {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    // BS_PATTERN: 8x8 RGB32 copy of the bitmap's corner; a monochrome pattern
    // keeps black/white and draws in the DC's text/background colours.
    QImage pattern;
    bool monoPattern = false;
};

struct BitmapData {
    QImage image; // RGB32 always; a monochrome bitmap holds only black and white
    int bitsPixel = 1;
    SIZE dimension{0, 0};
    HDC selectedInto = nullptr;
};

struct PaletteData {
    std::vector<PALETTEENTRY> entries;
};

// A font as text is drawn with it at one device scale and letter spacing:
// the Qt font (its engine resolved at the first use) and its metrics.
struct FontDrawing {
    int scaleNum = 0;
    int scaleDen = 0;
    int letterSpacing = 0; // device pixels
    QFont font;
    QFontMetrics metrics{QFont()};
};

struct Object {
    ObjectKind kind;
    bool stock = false;
    bool deletePending = false; // deleted while selected: freed when let go
    int selectCount = 0;
    PenData pen;
    BrushData brush;
    LOGFONT font{};
    // Fonts: what the last text drawn with the font used, made again only
    // for another scale or spacing; it lives and dies with the object.
    std::optional<FontDrawing> drawing;
    BitmapData bitmap;
    QRegion region;
    PaletteData palette;
};

// Lookup by handle; null for unknown or other-kind handles. FindLive also
// answers null for objects deleted while still selected (the handle is dead
// for callers; the DCs holding it still draw with it).
Object* FindObject(const void* handle);
Object* FindObject(const void* handle, ObjectKind kind);
Object* FindLive(const void* handle, ObjectKind kind);
Object* FindLive(const void* handle);
void* AddObject(std::unique_ptr<Object> object);
HGDIOBJ StockHandle(int index);
HBITMAP DefaultMemoryBitmap();
// Selection counting keeps selected objects alive after DeleteObject.
void Retain(void* handle);
void Release(void* handle);

// ---- device contexts ------------------------------------------------------------
enum class DcKind { Memory, Image, Printer, Metafile };

struct DcAttributes {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr; // memory DCs
    HPALETTE palette = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int charExtra = 0;
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};
    POINT brushOrg{0, 0};
    POINT position{0, 0};
    std::optional<QRegion> clip; // device pixels
};

class PrintPage;
class PrinterOutput;

// A printer DC's pages: the page being drawn, and those ended since the
// document started (or in the last document). A listed printer's DC
// (CreateDC) keeps no page images: its output takes each page's drawing and
// sends the document where it goes.
struct PageDevice {
    PageDevice();
    ~PageDevice();
    QSize size;         // the printable area, device pixels
    QSize paper;        // the whole paper
    QPoint printableAt; // the printable area's corner on the paper
    int pixelsPerInch = 96;
    bool inDocument = false;
    bool inPage = false;
    QImage page;
    std::vector<QImage> printed;
    ABORTPROC abortProc = nullptr;
    std::unique_ptr<PrinterOutput> output; // a listed printer's; null for page images
};

struct DeviceContext {
    DcKind kind = DcKind::Memory;
    QImage* external = nullptr; // image DCs: the window's backing image
    HWND window = nullptr;
    QRegion baseClip; // image pixels; empty = none
    QPoint baseOrigin{0, 0};
    int bitsPixel = 32;
    DcAttributes a;
    std::vector<DcAttributes> saved;
    // Metafile DCs: the records written so far (their drawing calls record
    // instead of drawing).
    std::unique_ptr<MetafileRecording> recording;
    // Printer DCs: their pages (`external` points at the page being drawn,
    // null between pages, so nothing is drawn there).
    std::unique_ptr<PageDevice> pages;
    // A listed printer's page being drawn: every pixel a drawing call writes
    // on `external`, and every text, is kept there as well (print_page.h).
    PrintPage* printPage = nullptr;
};

DeviceContext* FindDc(HDC dc);
HDC AddDc(std::unique_ptr<DeviceContext> dc);
bool EraseDc(HDC dc);
void ForEachDc(const std::function<void(DeviceContext&)>& visit);
void SelectDefaults(HDC handle, DeviceContext& dc);
void DeselectAll(DeviceContext& dc);
// The image the DC draws on, converted to a 32-bit format; null when none.
QImage* TargetImage(DeviceContext& dc);
// A memory DC over a monochrome bitmap: colours become black or white.
bool TargetIsMono(DeviceContext& dc);
// A colour as a monochrome bitmap keeps it: white for light colours, else black.
std::uint32_t ToMonoPixel(std::uint32_t pixel);

// ---- coordinates -------------------------------------------------------------------
// Device coordinates are held within +-2^29 so sums and widths never overflow.
constexpr int kCoordinateLimit = 1 << 29;
QPoint ClampPoint(QPoint p);
// a + b held inside int (caller sizes may be anything).
int AddClamped(long long a, long long b);
int MulDivRound(int value, int numerator, int denominator);
QPoint ToDevice(const DeviceContext& dc, int x, int y);
QPoint ToLogical(const DeviceContext& dc, int x, int y);
// Lengths along an axis in device pixels (absolute value).
int ToDeviceWidth(const DeviceContext& dc, int width);
int ToDeviceHeight(const DeviceContext& dc, int height);
// A logical rectangle in device pixels, normalised (left <= right).
QRect ToDeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom);

// ---- pixels ---------------------------------------------------------------------
// The area a drawing may touch, in image pixels: the image bounds, the base
// clip and the DC's clip.
QRegion EffectiveClip(DeviceContext& dc, const QImage& image);

inline std::uint32_t ToPixel(COLORREF c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF FromPixel(std::uint32_t p) {
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}
// Combines pen and destination pixels by an R2_ code.
std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dest);
// Combines pattern, source and destination by the ternary code's truth table
// (the third byte of the ROP value).
std::uint32_t ApplyRop3(BYTE table, std::uint32_t pattern, std::uint32_t source,
                        std::uint32_t dest);

// A coverage mask in device pixels of the DC: covered pixels are drawn.
class Mask {
public:
    explicit Mask(const QRect& bounds);
    void Set(int x, int y);
    void SetSpan(int y, int x0, int x1); // [x0, x1)
    void FillRect(const QRect& rect);    // the part of rect inside the mask
    void ClearRect(const QRect& rect);
    bool Test(int x, int y) const;
    void Subtract(const Mask& other);
    const QRect& Bounds() const { return mBounds; }
    QImage& Image() { return mImage; } // Grayscale8, 255 = covered
    const QImage& Image() const { return mImage; }

private:
    QRect mBounds;
    QImage mImage;
};

// A mask over `bounds` cut to what the DC may touch, so a figure far larger
// than the image never allocates more than the image.
Mask MaskFor(DeviceContext& dc, const QRect& bounds);

// The brush's colour at a device pixel; false where a hatch leaves the
// background showing in TRANSPARENT mode.
class BrushSource {
public:
    BrushSource(const DeviceContext& dc, const Object* brush);
    bool IsNull() const { return mNull; }
    // One colour at every pixel.
    bool IsSolid() const { return mSolid; }
    bool At(int x, int y, std::uint32_t* pixel) const;

private:
    bool mNull = true;
    bool mSolid = false;
    std::uint32_t mColor = 0;
    std::uint32_t mBack = 0;
    bool mOpaqueBack = true;
    std::array<std::uint32_t, 64> mPattern{};
    std::array<bool, 64> mInk{};
    POINT mOrigin{0, 0};
};

// Keeps what a drawing call wrote on a printer's page (DeviceContext::
// printPage) as the page's drawing: Note each pixel written, and when the
// call ends it goes to the page as an area of one colour, or as a picture.
// Does nothing for other DCs.
class WrittenPixels {
public:
    explicit WrittenPixels(DeviceContext& dc);
    ~WrittenPixels();
    WrittenPixels(const WrittenPixels&) = delete;
    WrittenPixels& operator=(const WrittenPixels&) = delete;
    void Note(int x, int y, std::uint32_t pixel);

private:
    // Pixels written side by side on a row, of one value.
    struct Run {
        int y, left, right; // [left, right)
        std::uint32_t pixel;
    };
    PrintPage* mPage;
    std::vector<Run> mRuns;
    bool mUniform = true;
};
// An area of one pixel value written on a printer's page (nothing for other DCs).
void NoteWrittenArea(DeviceContext& dc, const QRegion& area, std::uint32_t pixel);

// Writes the masked pixels with a solid colour under the DC's ROP2.
void PaintMaskPen(DeviceContext& dc, const Mask& mask, std::uint32_t color, int rop2);
// Writes the masked pixels with a brush under the DC's ROP2.
void PaintMaskBrush(DeviceContext& dc, const Mask& mask, const BrushSource& brush, int rop2);
// Writes every pixel of `rect` (device) the DC may touch with a brush under
// an R2_ code, as PaintMaskBrush over a mask covering `rect` does.
void PaintRectBrush(DeviceContext& dc, const QRect& rect, const BrushSource& brush, int rop2);

// Writes every pixel of `rect` (device) by a ternary raster operation over
// the brush (may be null), `source` (may be empty; answers false where no
// source pixel lies under a device pixel, which is then left alone) and the
// destination.
using SourceFn = std::function<bool(int x, int y, std::uint32_t* pixel)>;
void PaintRectRop3(DeviceContext& dc, const QRect& rect, const BrushSource* brush,
                   const SourceFn& source, BYTE table);

// Rasterises a pen stroke along device points into `mask` (each segment
// without its end point; `closed` joins the last point to the first).
// `dashOn` answers whether a pixel is ink or a dash gap.
struct Stroke {
    std::vector<QPoint> points;
    bool closed = false;
};
void StrokeSegments(const DeviceContext& dc, const PenData& pen, const Stroke& stroke, Mask* ink,
                    Mask* gaps);
// Writes a thin solid pen's stroke made only of segments across or down
// under an R2_ code that ignores the destination, a span a segment, with the
// pixels StrokeSegments and PaintMaskPen would write; false (nothing
// written) for any other stroke.
bool PaintStraightStroke(DeviceContext& dc, const PenData& pen, const Stroke& stroke,
                         std::uint32_t color, int rop2);
// A pen's device width (at least 1): its logical width through the
// mapping, one pixel for width 0.
int PenDeviceWidth(const DeviceContext& dc, const PenData& pen);

// ---- fonts ----------------------------------------------------------------------
// Fonts need the Qt GUI application; false when the window system cannot
// be reached (text calls then fail instead of drawing).
bool EnsureApplication();
QFont MakeQFont(const LOGFONT& font, int deviceHeightScaleNum = 1, int deviceHeightScaleDen = 1);
const LOGFONT& SelectedFont(const DeviceContext& dc);
// The selected font as the DC draws text with it (its scale and letter
// spacing applied), kept with the font object between calls.
FontDrawing DrawingFont(DeviceContext& dc);

// ---- text ------------------------------------------------------------------------
// The text as drawn: aliases of file names show as the real names, unless
// each byte must stay one character (widths given per character).
QString ToQString(const char* text, int count, bool realNames = true);

} // namespace win::gdi
