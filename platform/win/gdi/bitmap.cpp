// Bitmaps: device bitmaps, device-independent bitmaps read and written field
// by field, and the block transfers with their raster operations.

#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/gdi/gdi_state.h"
#include "platform/win/metafile_reader.h"

#include <algorithm>
#include <cstring>

using namespace win::gdi;

namespace {

// The largest bitmap made here; anything bigger is refused rather than
// allocated (sizes come from files and resources).
constexpr long long kMaxPixels = 16384LL * 16384LL;

// The long long parameters keep the product from overflowing. Both the sides and the area are
// limited: 65535 x 4096 passes at 268431360 pixels, while 65535 x 4097 is refused though each side
// alone is allowed. Zero and negative sizes fail too.
bool SizeAllowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= 65535 && height <= 65535 &&
           width * height <= kMaxPixels;
}

// Pixels are kept as 32-bit RGB whatever the depth asked for. bitsPixel is stored beside them and
// decides how GetBitmapBits and SetBitmapBits lay out rows and whether SetDIBits reduces its
// result to black and white. Answers null for a refused size or a failed allocation, so callers
// must test the handle.
HBITMAP NewBitmap(int width, int height, int bitsPixel) {
    if (!SizeAllowed(width, height))
        return nullptr;
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Bitmap;
    object->bitmap.image = QImage(width, height, QImage::Format_RGB32);
    // QImage reports a failed allocation by being null, not by throwing.
    if (object->bitmap.image.isNull())
        return nullptr;
    // New bitmaps start black, as the old ones did.
    object->bitmap.image.fill(0xFF000000u);
    object->bitmap.bitsPixel = bitsPixel;
    return static_cast<HBITMAP>(AddObject(std::move(object)));
}

// Rows of device bitmaps are padded to 16 bits, unlike the 32-bit padding in DibStride. Three
// pixels at 24 bits are 72 bits: 10 bytes here, 12 in a DIB.
int RowBytes(int width, int bitsPixel) {
    return ((width * bitsPixel + 15) / 16) * 2;
}

// Builds the value byte by byte from the highest address down, so it needs no alignment and does
// not depend on the host's byte order: 34 12 (hex) reads as 0x1234. The result holds at most four
// bytes.
std::uint32_t ReadLe(const BYTE* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

// The layout of device-independent bits, checked against the bytes present.
struct DibFormat {
    int width = 0;
    int height = 0; // rows
    // Set when the header gave a negative height: the first row in the file is then the top row of
    // the picture, otherwise the bottom one.
    bool topDown = false;
    int bitCount = 0;
    std::vector<std::uint32_t> colors; // RGB32 pixels of the colour table
    // Bytes from one file row to the next, padding included; CheckFormat fills it in.
    std::size_t stride = 0;
};

// Rounds a row up to whole 32-bit units. Five pixels at 4 bits are 20 bits, (20 + 31) / 32 = 1
// unit, so 4 bytes.
std::size_t DibStride(int width, int bitCount) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}

// Both header readers pass through here before they touch a colour table. Width, height and
// bitCount must be set beforehand; stride is valid only after a true answer. As nothing but BI_RGB
// gets through, DecodeRows can take 16-bit pixels as five bits per channel without looking for
// masks.
bool CheckFormat(DibFormat& f, DWORD compression) {
    if (compression != BI_RGB)
        return false;
    switch (f.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    // Limiting the size first also keeps stride times height small enough for the byte counts
    // worked out later.
    if (!SizeAllowed(f.width, f.height))
        return false;
    f.stride = DibStride(f.width, f.bitCount);
    return true;
}

// Takes bytes in blue, green, red order and forces the top byte to opaque: 10 20 30 (hex) becomes
// 0xFF302010. It does not read a fourth byte, so it serves three-byte table entries and 24-bit
// pixels as well as quads.
std::uint32_t PixelFromQuad(const BYTE* quad) {
    return 0xFF000000u | (static_cast<std::uint32_t>(quad[2]) << 16) |
           (static_cast<std::uint32_t>(quad[1]) << 8) | quad[0];
}

// Reads the header and colour table of a DIB from `bytes` (a packed DIB:
// header, table, bits). Answers the offset of the bits, 0 on malformed input.
std::size_t ParsePackedHeader(const BYTE* bytes, std::size_t size, DibFormat* f) {
    // Twelve bytes is the smallest header accepted, and the core branch reads right up to byte 11.
    if (size < 12)
        return 0;
    DWORD headerSize = ReadLe(bytes, 4);
    std::size_t tableOffset;
    int entryBytes;
    std::size_t entries;
    if (headerSize == 12) {
        // The old core header: 16-bit sizes, three-byte table entries.
        f->width = static_cast<int>(ReadLe(bytes + 4, 2));
        f->height = static_cast<int>(ReadLe(bytes + 6, 2));
        f->bitCount = static_cast<int>(ReadLe(bytes + 10, 2));
        // Core sizes are unsigned, so topDown keeps its false default and a zero size is left for
        // CheckFormat to refuse.
        if (!CheckFormat(*f, BI_RGB))
            return 0;
        tableOffset = 12;
        entryBytes = 3;
        entries = f->bitCount <= 8 ? (1u << f->bitCount) : 0;
    } else {
        // With at least 40 bytes present, the fixed offsets below stay inside the block. Longer
        // headers are accepted; their extra fields are skipped because the table is looked for at
        // headerSize.
        if (headerSize < 40 || headerSize > size)
            return 0;
        auto width = static_cast<LONG>(ReadLe(bytes + 4, 4));
        auto height = static_cast<LONG>(ReadLe(bytes + 8, 4));
        f->bitCount = static_cast<int>(ReadLe(bytes + 14, 2));
        DWORD compression = ReadLe(bytes + 16, 4);
        DWORD used = ReadLe(bytes + 32, 4);
        // INT32_MIN has no positive counterpart in 32 bits, so it must be refused before the
        // height is negated.
        if (width <= 0 || height == 0 || height == INT32_MIN)
            return 0;
        f->width = width;
        f->topDown = height < 0;
        f->height = height < 0 ? -height : height;
        if (!CheckFormat(*f, compression))
            return 0;
        tableOffset = headerSize;
        entryBytes = 4;
        std::size_t full = f->bitCount <= 8 ? (1u << f->bitCount) : 0;
        // A zero count means a full table. At 4 bits a count of 20 is cut to 16, while a count of
        // 3 gives three entries with the bits directly after them. Deeper formats do not need a
        // table, but one that is declared still pushes the bits further back.
        entries = used ? std::min<std::size_t>(used, f->bitCount <= 8 ? full : 256) : full;
    }
    std::size_t tableEnd = tableOffset + entries * static_cast<std::size_t>(entryBytes);
    // Must come before the loop, which reads every entry without further checks. It also
    // guarantees that the offset answered does not exceed size, so the caller can subtract it
    // without wrapping.
    if (tableEnd > size)
        return 0;
    for (std::size_t i = 0; i < entries; ++i)
        f->colors.push_back(PixelFromQuad(bytes + tableOffset + i * entryBytes));
    return tableEnd;
}

// Colour tables: a table entry outside the table draws black.
std::uint32_t TableColor(const DibFormat& f, unsigned index) {
    return index < f.colors.size() ? f.colors[index] : 0xFF000000u;
}

// Decodes rows [firstRow, firstRow + rows) of the DIB (counted in file order)
// from `bits` into `image` (top-down).
void DecodeRows(const DibFormat& f, const BYTE* bits, int firstRow, int rows, QImage* image) {
    // bits points at the data of firstRow, not at the start of the whole DIB, so the source
    // address uses r while the target line uses dibRow.
    for (int r = 0; r < rows; ++r) {
        int dibRow = firstRow + r;
        int y = f.topDown ? dibRow : f.height - 1 - dibRow;
        if (y < 0 || y >= image->height())
            continue;
        const BYTE* src = bits + static_cast<std::size_t>(r) * f.stride;
        auto* dest = reinterpret_cast<std::uint32_t*>(image->scanLine(y));
        // The narrower side decides; image pixels to the right of a narrower DIB keep their old
        // values.
        int width = std::min(f.width, image->width());
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0xFF000000u;
            switch (f.bitCount) {
            case 1:
                // The leftmost pixel sits in the highest bit of each byte.
                pixel = TableColor(f, (src[x / 8] >> (7 - x % 8)) & 1u);
                break;
            case 4:
                // Even pixels are in the high half of the byte, odd ones in the low half.
                pixel = TableColor(f, (src[x / 2] >> (x % 2 ? 0 : 4)) & 0xFu);
                break;
            case 8:
                pixel = TableColor(f, src[x]);
                break;
            case 16: {
                std::uint32_t v = ReadLe(src + 2 * x, 2);
                // Widens five bits to eight by repeating the top bits at the bottom, so the full
                // range is reached: 31 becomes 248 | 7 = 255, 16 becomes 132, and 0 stays 0. The
                // top bit of the word is ignored.
                auto five = [](std::uint32_t c) { return (c << 3) | (c >> 2); };
                pixel = 0xFF000000u | (five((v >> 10) & 31) << 16) | (five((v >> 5) & 31) << 8) |
                        five(v & 31);
                break;
            }
            case 24:
                pixel = PixelFromQuad(src + 3 * x);
                break;
            case 32:
                pixel = PixelFromQuad(src + 4 * x);
                break;
            }
            dest[x] = pixel;
        }
    }
}

// The order counts, because a stored 1 bit means white. A table with white first, or one with a
// single entry, does not qualify, and CreateBitmapFromDibBytes then makes a colour bitmap.
bool IsBlackWhiteTable(const DibFormat& f) {
    return f.bitCount == 1 && f.colors.size() == 2 &&
           ((f.colors[0] == 0xFF000000u && f.colors[1] == 0xFFFFFFFFu));
}

// Header and table from the API structures. The table follows the header in
// the caller's block; its length comes from the header.
bool ParseInfo(const BITMAPINFO* info, UINT usage, const DeviceContext* dc, DibFormat* f) {
    if (!info)
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Unlike ParsePackedHeader this does not take the 12-byte core header. No block size is known
    // here, so the caller must supply the whole table that the header describes.
    if (h.biSize < 40 || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return false;
    f->width = h.biWidth;
    f->topDown = h.biHeight < 0;
    f->height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    f->bitCount = h.biBitCount;
    if (!CheckFormat(*f, h.biCompression))
        return false;
    if (f->bitCount <= 8) {
        std::size_t full = 1u << f->bitCount;
        std::size_t entries = h.biClrUsed ? std::min<std::size_t>(h.biClrUsed, full) : full;
        const BYTE* table = reinterpret_cast<const BYTE*>(info) + h.biSize;
        // The DC is needed for its palette alone. Without a DC or a palette, DIB_PAL_COLORS
        // entries come out black rather than failing the call.
        const Object* palette = dc ? FindObject(dc->a.palette, ObjectKind::Palette) : nullptr;
        for (std::size_t i = 0; i < entries; ++i) {
            // Here the table holds 16-bit indices into the DC's palette, two bytes apart, instead
            // of four-byte colours. An index past the end of the palette gives black.
            if (usage == DIB_PAL_COLORS) {
                unsigned index = ReadLe(table + 2 * i, 2);
                std::uint32_t pixel = 0xFF000000u;
                if (palette && index < palette->palette.entries.size()) {
                    const PALETTEENTRY& e = palette->palette.entries[index];
                    pixel |= (static_cast<std::uint32_t>(e.peRed) << 16) |
                             (static_cast<std::uint32_t>(e.peGreen) << 8) | e.peBlue;
                }
                f->colors.push_back(pixel);
            } else {
                f->colors.push_back(PixelFromQuad(table + 4 * i));
            }
        }
    }
    return true;
}

// A colour bitmap unless the DC draws on a monochrome one.
int CompatibleDepth(HDC handle) {
    // A handle that finds no DC counts as colour, so the answer is then 24.
    DeviceContext* dc = FindDc(handle);
    if (dc && TargetIsMono(*dc))
        return 1;
    return 24;
}

// Decoding writes full colours even into a 1-bit bitmap, as the storage is 32 bits wide; this pass
// brings such a bitmap back to mono pixels in place.
void ReduceToMono(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = ToMonoPixel(row[x]);
    }
}

// ---- block transfers ---------------------------------------------------------------

bool UsesSource(DWORD rop) {
    // Bits 16 to 23 of the code are a truth table indexed by pattern (4), source (2) and
    // destination (1). The source matters if the entries with the source bit set differ from those
    // without it. SRCCOPY has 0xCC: 0x33 against 0x00, so it does. PATCOPY has 0xF0: 0x30 on both
    // sides, so it does not.
    BYTE table = static_cast<BYTE>((rop >> 16) & 0xFF);
    return ((table >> 2) & 0x33) != (table & 0x33);
}

QRect DeviceSpan(const DeviceContext& dc, int x, int y, int width, int height, bool* flipX,
                 bool* flipY) {
    // Maps both corners and sorts them, as a negative extent or a mirrored mapping can swap them.
    // Corners at x 100 and 40 give left 40, width 60 and flipX set. The caller needs the flags,
    // since the rectangle itself no longer shows the direction.
    QPoint a = ToDevice(dc, x, y), b = ToDevice(dc, AddClamped(x, width), AddClamped(y, height));
    *flipX = b.x() < a.x();
    *flipY = b.y() < a.y();
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

// Transfers with a source: the source rectangle is copied first (so a copy
// within one image may overlap), each destination pixel takes the nearest
// source pixel, and pixels whose source lies outside the source image are
// left alone.
BOOL Blit(HDC destHandle, int x, int y, int width, int height, HDC srcHandle, int xSrc, int ySrc,
          int srcWidth, int srcHeight, DWORD rop) {
    DeviceContext* dest = FindDc(destHandle);
    if (!dest)
        return FALSE;
    // Decided before the source handle is looked up, so a transfer that ignores its source works
    // with no source DC at all.
    if (!UsesSource(rop))
        return PatBlt(destHandle, x, y, width, height, rop);
    DeviceContext* src = FindDc(srcHandle);
    if (!src)
        return FALSE;
    QImage* srcImage = TargetImage(*src);
    if (!srcImage)
        return FALSE;
    if (dest->recording) {
        // A metafile keeps the source's pixels with the transfer.
        bool ignoreX = false, ignoreY = false;
        const QRect area = DeviceSpan(*src, xSrc, ySrc, srcWidth, srcHeight, &ignoreX, &ignoreY)
                               .translated(src->baseOrigin);
        if (area.isEmpty() || static_cast<long long>(area.width()) * area.height() > (16ll << 20))
            return FALSE;
        // The record stores coordinates as 16-bit words, so a value that does not fit must fail
        // here instead of being cut short by the casts below.
        for (long long v : {static_cast<long long>(x), static_cast<long long>(y),
                            static_cast<long long>(width), static_cast<long long>(height)})
            if (!FitsWord(v))
                return FALSE;
        // The words run from the last parameter to the first: raster code, source height and
        // width, source origin, then the destination. The source origin is 0, 0 because only the
        // pixels of area are appended, so they start at their own corner.
        std::vector<WORD> words = {static_cast<WORD>(rop & 0xFFFF),
                                   static_cast<WORD>(rop >> 16),
                                   static_cast<WORD>(area.height()),
                                   static_cast<WORD>(area.width()),
                                   0,
                                   0,
                                   static_cast<WORD>(height),
                                   static_cast<WORD>(width),
                                   static_cast<WORD>(y),
                                   static_cast<WORD>(x)};
        if (!FitsWord(area.width()) || !FitsWord(area.height()))
            return FALSE;
        AppendPackedBitmap(words, *srcImage, area);
        return dest->recording->RecordWords(win::kMetaDibStretchBlt, words) ? TRUE : FALSE;
    }
    bool flipX = false, flipY = false, srcFlipX = false, srcFlipY = false;
    QRect destRect = DeviceSpan(*dest, x, y, width, height, &flipX, &flipY);
    QRect srcRect = DeviceSpan(*src, xSrc, ySrc, srcWidth, srcHeight, &srcFlipX, &srcFlipY);
    // Mirroring on both sides cancels out; only a flip on one side turns the picture.
    flipX = flipX != srcFlipX;
    flipY = flipY != srcFlipY;
    // Nothing to draw counts as success. This also keeps dw and dh above zero for the divisions in
    // fn.
    if (destRect.isEmpty() || srcRect.isEmpty())
        return TRUE;
    // Only the part inside the source image is copied; the rest has no pixels.
    const QRect avail = srcRect.translated(src->baseOrigin) & srcImage->rect();
    const QImage view = srcImage->copy(avail);
    // Where the copied part begins within the source rectangle. If that rectangle starts 5 pixels
    // left of the image, x is 5: source offsets 0 to 4 become negative and are skipped, and offset
    // 5 reads view column 0.
    const QPoint viewOrigin = avail.topLeft() - src->baseOrigin - srcRect.topLeft();
    bool srcMono = TargetIsMono(*src);
    bool destMono = TargetIsMono(*dest);
    // Expanding mono to colour uses the destination's text and background colours, but reducing
    // colour to mono compares with the source's background colour.
    std::uint32_t monoFore = ToPixel(dest->a.textColor), monoBack = ToPixel(dest->a.bkColor);
    std::uint32_t colorBack = ToPixel(src->a.bkColor);
    // 64-bit, because fn multiplies positions by extents before it divides.
    long long sw = srcRect.width(), sh = srcRect.height();
    long long dw = destRect.width(), dh = destRect.height();
    // PaintRectRop3 gets this to fetch source pixels by destination position; false means there is
    // none. It captures locals by reference, so it must not outlive this call.
    SourceFn fn = [&](int px, int py, std::uint32_t* pixel) {
        long long dx = px - destRect.left(), dy = py - destRect.top();
        if (flipX)
            dx = dw - 1 - dx;
        if (flipY)
            dy = dh - 1 - dy;
        // Scales by whole-number division, rounding down. Stretching 4 pixels to 8, destination
        // offset 5 takes source 5 * 4 / 8 = 2; shrinking 8 to 4, offset 1 takes source 2.
        int sx = static_cast<int>(dx * sw / dw) - viewOrigin.x();
        int sy = static_cast<int>(dy * sh / dh) - viewOrigin.y();
        // The test on avail is needed because QImage::copy given a null rectangle returns the
        // whole image, whose size would let wrong pixels through.
        if (avail.isEmpty() || sx < 0 || sy < 0 || sx >= view.width() || sy >= view.height())
            return false;
        std::uint32_t p =
            reinterpret_cast<const std::uint32_t*>(view.constScanLine(sy))[sx] | 0xFF000000u;
        // Monochrome to colour: 0 bits take the text colour, 1 bits the
        // background; colour to monochrome: the background colour turns white.
        if (srcMono && !destMono)
            p = (p & 0x00FFFFFFu) ? monoBack : monoFore;
        else if (!srcMono && destMono)
            p = p == colorBack ? 0xFFFFFFFFu : 0xFF000000u;
        *pixel = p;
        return true;
    };
    BYTE table = static_cast<BYTE>((rop >> 16) & 0xFF);
    BrushSource brush(*dest, FindObject(dest->a.brush, ObjectKind::Brush));
    PaintRectRop3(*dest, destRect, &brush, fn, table);
    return TRUE;
}

} // namespace

// ---- device bitmaps -----------------------------------------------------------------

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // One plane at 1, 24 or 32 bits is all that the bit readers and writers below handle.
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32))
        return nullptr;
    HBITMAP bitmap = NewBitmap(width, height, static_cast<int>(bitsPerPixel));
    // The caller's block must hold RowBytes times height bytes: a 10 x 4 mono bitmap takes 2 * 4 =
    // 8. Without bits the bitmap stays black.
    if (bitmap && bits)
        SetBitmapBits(bitmap, static_cast<DWORD>(RowBytes(width, bitsPerPixel) * height), bits);
    return bitmap;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap) {
    if (!bitmap)
        return nullptr;
    // bmWidthBytes is not consulted; rows are taken to have the 16-bit padding of RowBytes.
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel,
                        bitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (!FindDc(dc) || width < 0 || height < 0)
        return nullptr;
    // An empty size is not an error here: it yields a 1 x 1 mono bitmap, so the caller still gets
    // a usable handle. Negative sizes were refused above.
    if (width == 0 || height == 0)
        return NewBitmap(1, 1, 1);
    return NewBitmap(width, height, CompatibleDepth(dc));
}

HBITMAP CreateDiscardableBitmap(HDC dc, int width, int height) {
    return CreateCompatibleBitmap(dc, width, height);
}

LONG GetBitmapBits(HBITMAP handle, LONG bytes, void* bits) {
    Object* object = FindLive(handle, ObjectKind::Bitmap);
    if (!object || !bits || bytes <= 0)
        return 0;
    const BitmapData& b = object->bitmap;
    int stride = RowBytes(b.image.width(), b.bitsPixel);
    auto* out = static_cast<BYTE*>(bits);
    long total = std::min<long>(bytes, static_cast<long>(stride) * b.image.height());
    // Clearing first matters: mono pixels are only OR-ed in, and row padding and the fourth byte
    // of 32-bit pixels are not written at all.
    std::memset(out, 0, static_cast<std::size_t>(total));
    for (int y = 0; y < b.image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(b.image.constScanLine(y));
        for (int x = 0; x < b.image.width(); ++x) {
            std::uint32_t p = row[x];
            long at = static_cast<long>(y) * stride;
            if (b.bitsPixel == 1) {
                at += x / 8;
                // Any colour other than black counts as a 1 bit.
                if (at < total && (p & 0x00FFFFFFu))
                    out[at] |= static_cast<BYTE>(0x80 >> (x % 8));
            } else {
                int bpp = b.bitsPixel / 8;
                at += static_cast<long>(x) * bpp;
                // A pixel is written whole or not at all, so a buffer ending in mid-pixel gets
                // zeros in its last bytes.
                if (at + bpp <= total) {
                    out[at] = static_cast<BYTE>(p);
                    out[at + 1] = static_cast<BYTE>(p >> 8);
                    out[at + 2] = static_cast<BYTE>(p >> 16);
                }
            }
        }
    }
    return total;
}

LONG SetBitmapBits(HBITMAP handle, DWORD bytes, const void* bits) {
    Object* object = FindLive(handle, ObjectKind::Bitmap);
    if (!object || !bits)
        return 0;
    BitmapData& b = object->bitmap;
    int stride = RowBytes(b.image.width(), b.bitsPixel);
    const auto* in = static_cast<const BYTE*>(bits);
    long total =
        std::min<long>(static_cast<long>(bytes), static_cast<long>(stride) * b.image.height());
    for (int y = 0; y < b.image.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(b.image.scanLine(y));
        for (int x = 0; x < b.image.width(); ++x) {
            long at = static_cast<long>(y) * stride;
            if (b.bitsPixel == 1) {
                at += x / 8;
                // Offsets grow with x and y, so once one pixel is past the data all later ones are
                // too. Pixels not reached keep their old contents.
                if (at >= total)
                    return total;
                row[x] = (in[at] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u;
            } else {
                int bpp = b.bitsPixel / 8;
                at += static_cast<long>(x) * bpp;
                if (at + bpp > total)
                    return total;
                row[x] = PixelFromQuad(in + at);
            }
        }
    }
    return total;
}

DWORD SetBitmapDimension(HBITMAP handle, int x, int y) {
    Object* object = FindLive(handle, ObjectKind::Bitmap);
    if (!object)
        return 0;
    // The dimension is a note kept for the caller and does not touch the pixels. The old pair is
    // answered with x in the low word: 200 by 100 comes back as 0x006400C8. A 0 may mean a bad
    // handle or an old pair of zeros.
    SIZE previous = object->bitmap.dimension;
    object->bitmap.dimension = SIZE{x, y};
    return MAKELONG(static_cast<WORD>(previous.cx), static_cast<WORD>(previous.cy));
}

DWORD GetBitmapDimension(HBITMAP handle) {
    Object* object = FindLive(handle, ObjectKind::Bitmap);
    if (!object)
        return 0;
    return MAKELONG(static_cast<WORD>(object->bitmap.dimension.cx),
                    static_cast<WORD>(object->bitmap.dimension.cy));
}

// ---- device-independent bitmaps -------------------------------------------------------

int SetDIBits(HDC dcHandle, HBITMAP handle, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage) {
    Object* object = FindLive(handle, ObjectKind::Bitmap);
    DibFormat f;
    // The DC only supplies the palette for DIB_PAL_COLORS. The format comes from info, so the DIB
    // may differ in size from the bitmap.
    if (!object || !bits || !ParseInfo(info, usage, FindDc(dcHandle), &f))
        return 0;
    if (startScan >= static_cast<UINT>(f.height))
        return 0;
    // The test above keeps the subtraction from wrapping. With 100 rows, a start of 90 and 20
    // lines asked for, 10 rows are read, and bits must begin at row 90.
    int rows = static_cast<int>(std::min<UINT>(scanLines, static_cast<UINT>(f.height) - startScan));
    DecodeRows(f, static_cast<const BYTE*>(bits), static_cast<int>(startScan), rows,
               &object->bitmap.image);
    // Covers the whole bitmap, not just the rows written.
    if (object->bitmap.bitsPixel == 1)
        ReduceToMono(object->bitmap.image);
    return rows;
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header || header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT32_MIN)
        return nullptr;
    int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // header gives the size and the DC the depth; info describes the incoming bits and is not read
    // unless they are used.
    HBITMAP bitmap = NewBitmap(header->biWidth, height, CompatibleDepth(dc));
    if (!bitmap)
        return nullptr;
    if ((init & CBM_INIT) && bits) {
        // Zero rows set means the bits or their description were unusable, so the new bitmap is
        // deleted rather than leaked or handed back black.
        if (SetDIBits(dc, bitmap, 0, static_cast<UINT>(height), bits, info, usage) == 0) {
            DeleteObject(bitmap);
            return nullptr;
        }
    }
    return bitmap;
}

namespace {

// Nearest entry of a colour table.
unsigned NearestIndex(const std::vector<std::uint32_t>& table, std::uint32_t pixel) {
    // Compares squared distances over red, green and blue. On a tie the lower index wins, and an
    // empty table answers 0. Between black and white, grey 0x80 is 3 * 128 * 128 = 49152 from
    // black and 3 * 127 * 127 = 48387 from white, so it goes to white.
    unsigned best = 0;
    long bestDistance = -1;
    for (unsigned i = 0; i < table.size(); ++i) {
        long dr =
            static_cast<long>((table[i] >> 16) & 0xFF) - static_cast<long>((pixel >> 16) & 0xFF);
        long dg =
            static_cast<long>((table[i] >> 8) & 0xFF) - static_cast<long>((pixel >> 8) & 0xFF);
        long db = static_cast<long>(table[i] & 0xFF) - static_cast<long>(pixel & 0xFF);
        long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The table GetDIBits writes out and matches pixels against. Depths other than 1, 4 and 8 give an
// empty one, which GetDIBits takes as having no table.
std::vector<std::uint32_t> StandardTable(int bitCount) {
    std::vector<std::uint32_t> table;
    if (bitCount == 1) {
        table = {0xFF000000u, 0xFFFFFFFFu};
    } else if (bitCount == 4) {
        static const std::uint32_t vga[16] = {
            0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        for (std::uint32_t c : vga)
            table.push_back(0xFF000000u | c);
    } else if (bitCount == 8) {
        // A 6x6x6 cube and a grey ramp.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    table.push_back(0xFF000000u | (r * 51u << 16) | (g * 51u << 8) | (b * 51u));
        // The cube has 216 entries, so these 40 fill the table to 256. The steps run from 0
        // through 6 and 13 up to 255. Black and white are in the cube as well, and NearestIndex
        // finds them there first.
        for (int i = 0; i < 40; ++i) {
            std::uint32_t v = static_cast<std::uint32_t>(i * 255 / 39);
            table.push_back(0xFF000000u | (v << 16) | (v << 8) | v);
        }
    }
    return table;
}

} // namespace

int GetDIBits(HDC, HBITMAP handle, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
              UINT) {
    Object* object = FindLive(handle, ObjectKind::Bitmap);
    if (!object || !info || info->bmiHeader.biSize < 40)
        return 0;
    const BitmapData& b = object->bitmap;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // A zero bit count lets the bitmap choose: 1 if it is mono, otherwise 24. A count of 16 is
    // refused below, as there is no case that writes it.
    int bitCount = h.biBitCount ? h.biBitCount : (b.bitsPixel == 1 ? 1 : 24);
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return 0;
    // The sign of the incoming height is the caller's choice of row order, so it must be read
    // before the header is overwritten with the bitmap's real size.
    bool topDown = h.biHeight < 0;
    h.biWidth = b.image.width();
    h.biHeight = topDown ? -b.image.height() : b.image.height();
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = BI_RGB;
    std::size_t stride = DibStride(b.image.width(), bitCount);
    h.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(b.image.height()));
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    std::vector<std::uint32_t> table = StandardTable(bitCount);
    if (!table.empty()) {
        // The full table is written even when bits is null, so the caller's block needs room for
        // it after the header: 1024 bytes at 8 bits.
        BYTE* out = reinterpret_cast<BYTE*>(info) + h.biSize;
        for (std::size_t i = 0; i < table.size(); ++i) {
            out[4 * i] = static_cast<BYTE>(table[i]);
            out[4 * i + 1] = static_cast<BYTE>(table[i] >> 8);
            out[4 * i + 2] = static_cast<BYTE>(table[i] >> 16);
            out[4 * i + 3] = 0;
        }
    }
    // A call without bits is a query: header and table are filled in, and biSizeImage tells how
    // large a buffer for all rows must be.
    if (!bits)
        return b.image.height();
    if (startScan >= static_cast<UINT>(b.image.height()))
        return 0;
    int rows = static_cast<int>(
        std::min<UINT>(scanLines, static_cast<UINT>(b.image.height()) - startScan));
    auto* out = static_cast<BYTE*>(bits);
    for (int r = 0; r < rows; ++r) {
        int dibRow = static_cast<int>(startScan) + r;
        int y = topDown ? dibRow : b.image.height() - 1 - dibRow;
        BYTE* dest = out + static_cast<std::size_t>(r) * stride;
        // The 1-bit and 4-bit cases OR into the row, and padding and the fourth byte of 32-bit
        // pixels rely on being zero.
        std::memset(dest, 0, stride);
        const auto* row = reinterpret_cast<const std::uint32_t*>(b.image.constScanLine(y));
        for (int x = 0; x < b.image.width(); ++x) {
            std::uint32_t p = row[x] | 0xFF000000u;
            switch (bitCount) {
            case 1:
                // Black skips the search. For other colours the index is itself the bit, 1 being
                // white, so a dark grey may still give 0, whereas GetBitmapBits would set the bit.
                if (p & 0x00FFFFFFu ? NearestIndex(table, p) : 0)
                    dest[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
                break;
            case 4:
                dest[x / 2] |= static_cast<BYTE>(NearestIndex(table, p) << (x % 2 ? 0 : 4));
                break;
            case 8:
                dest[x] = static_cast<BYTE>(NearestIndex(table, p));
                break;
            case 24:
            case 32: {
                int bpp = bitCount / 8;
                dest[x * bpp] = static_cast<BYTE>(p);
                dest[x * bpp + 1] = static_cast<BYTE>(p >> 8);
                dest[x * bpp + 2] = static_cast<BYTE>(p >> 16);
                break;
            }
            }
        }
    }
    return rows;
}

int StretchDIBits(HDC dcHandle, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                  int ySrc, int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop) {
    DeviceContext* dc = FindDc(dcHandle);
    DibFormat f;
    if (!dc || !bits || !ParseInfo(info, usage, dc, &f))
        return 0;
    // Decode into a memory DC and transfer from there, so the raster code is one.
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = NewBitmap(f.width, f.height, 24);
    if (!memory || !bitmap) {
        DeleteDC(memory);
        DeleteObject(bitmap);
        return 0;
    }
    Object* object = FindObject(bitmap, ObjectKind::Bitmap);
    // The whole DIB is decoded whatever part is wanted, so bits must hold all f.height rows.
    DecodeRows(f, static_cast<const BYTE*>(bits), 0, f.height, &object->bitmap.image);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // DIB source coordinates count rows from the bottom for bottom-up bits.
    int sy = f.topDown ? ySrc
                       : AddClamped(static_cast<long long>(f.height) - ySrc,
                                    -static_cast<long long>(srcHeight));
    // With a bottom-up DIB of 100 rows, ySrc 10 and srcHeight 30 give sy = 60: rows 60 to 89 from
    // the top, which are rows 10 to 39 from the bottom.
    BOOL ok = Blit(dcHandle, xDest, yDest, destWidth, destHeight, memory, xSrc, sy, srcWidth,
                   srcHeight, rop);
    // The bitmap has to leave the memory DC before either is deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return ok ? srcHeight : 0;
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
    if (!info || startScan != 0)
        return 0; // banded transfers are not used here
    int rows = StretchDIBits(dc, xDest, yDest, width, height, xSrc, ySrc, width, height, bits, info,
                             usage, SRCCOPY);
    // StretchDIBits answers the source height, so only zero or nonzero matters here; success is
    // reported as the caller's own line count.
    return rows ? static_cast<int>(scanLines) : 0;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    // The source extent is the destination's in the source's logical units.
    DeviceContext* d = FindDc(dest);
    DeviceContext* s = FindDc(src);
    if (!d)
        return FALSE;
    // These stand when the raster code needs no source, or when there is no source DC, which Blit
    // then deals with.
    int sw = width, sh = height;
    if (s && UsesSource(rop)) {
        // The same device size on both sides.
        QPoint a = ToDevice(*d, x, y),
               b = ToDevice(*d, AddClamped(x, width), AddClamped(y, height));
        QPoint sa = ToDevice(*s, xSrc, ySrc);
        // Steps from the source corner by the destination's size in device pixels and maps back.
        // If 50 logical units cover 100 pixels in the destination and the source is one to one, sw
        // becomes 100, so Blit copies without stretching. Taking absolute values leaves any
        // mirroring to the destination side.
        QPoint lb =
            ToLogical(*s, sa.x() + std::abs(b.x() - a.x()), sa.y() + std::abs(b.y() - a.y()));
        sw = AddClamped(lb.x(), -static_cast<long long>(xSrc));
        sh = AddClamped(lb.y(), -static_cast<long long>(ySrc));
    }
    return Blit(dest, x, y, width, height, src, xSrc, ySrc, sw, sh, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop) {
    // Both extents go through as given, so they may differ in size, and opposite signs mirror the
    // picture.
    return Blit(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop);
}

// ---- the window half's conversions ----------------------------------------------------

namespace win {

bool ImageFromBitmap(HBITMAP bitmap, QImage* out) {
    Object* object = FindLive(bitmap, ObjectKind::Bitmap);
    if (!object || !out)
        return false;
    *out = object->bitmap.image.convertToFormat(QImage::Format_RGB32);
    return true;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
    if (image.isNull())
        return nullptr;
    HBITMAP bitmap = NewBitmap(image.width(), image.height(), 24);
    // NewBitmap serves for the size check and the object; its black image is replaced here. The
    // conversion matters because the pixel loops in this file read every row as 32-bit RGB.
    if (Object* object = FindObject(bitmap, ObjectKind::Bitmap))
        object->bitmap.image = image.convertToFormat(QImage::Format_RGB32);
    return bitmap;
}

HBITMAP CreateBitmapFromDibBytes(const BYTE* bytes, std::size_t size) {
    if (!bytes)
        return nullptr;
    // A file image starts with its own 14-byte header.
    if (size >= 14 && bytes[0] == 'B' && bytes[1] == 'M') {
        bytes += 14;
        size -= 14;
    }
    DibFormat f;
    // The file header's own offset to the bits is not read: the bits are taken to start right
    // after the colour table.
    std::size_t bitsOffset = ParsePackedHeader(bytes, size, &f);
    if (bitsOffset == 0)
        return nullptr;
    // DecodeRows does not check its source, so all rows must be known to be present first. A 3 x 2
    // image at 24 bits needs 12 * 2 = 24 bytes.
    std::size_t needed = f.stride * static_cast<std::size_t>(f.height);
    if (size - bitsOffset < needed)
        return nullptr;
    // A 1-bit DIB in two other colours is kept at 24 bits, since a mono bitmap would lose them.
    HBITMAP bitmap = NewBitmap(f.width, f.height, IsBlackWhiteTable(f) ? 1 : 24);
    Object* object = FindObject(bitmap, ObjectKind::Bitmap);
    if (!object)
        return nullptr;
    DecodeRows(f, bytes + bitsOffset, 0, f.height, &object->bitmap.image);
    return bitmap;
}

} // namespace win
