// Device-independent bits without row padding: the stored form of pictures,
// 24 bits a pixel in rows of exactly width x 3 bytes.

#include "platform/win/gdi/gdi_state.h"

#include <algorithm>
#include <cstring>

using namespace win::gdi;

namespace {

// Copies pixels between a live bitmap's 32-bit image and a caller's packed 24-bit buffer. Both
// directions pass the header through CheckUnpadded, which fills this struct, then walk the
// buffer's rows while ImageRow picks the matching image row. The fields count only once that check
// succeeds; height is then never negative, the sign being kept in topDown.
struct UnpaddedFormat {
    int width = 0;
    int height = 0;
    bool topDown = false;
};

// The header's form, when it is the stored one and `size` is its bytes.
bool CheckUnpadded(const BITMAPINFOHEADER& header, DWORD size, UnpaddedFormat* f) {
    // INT32_MIN is refused because its negation below would not fit an int.
    if (header.biSize < 40 || header.biPlanes != 1 || header.biBitCount != 24 ||
        header.biCompression != BI_RGB || header.biWidth < 0 || header.biHeight == INT32_MIN)
        return false;
    f->width = header.biWidth;
    f->topDown = header.biHeight < 0;
    f->height = f->topDown ? -header.biHeight : header.biHeight;
    // Multiplied in 64 bits so large dimensions cannot wrap into a match. A 5 x 2 picture needs
    // exactly 30 bytes; the 32 of rows padded to four bytes are refused.
    return static_cast<unsigned long long>(f->width) * static_cast<unsigned long long>(f->height) *
               3ULL ==
           size;
}

// The bitmap row that DIB row `row` stands for.
int ImageRow(const UnpaddedFormat& f, int row) {
    // Bottom-up with height 3, row 0 is image row 2. The flip uses the DIB's height, so a shorter
    // DIB still maps to the image's top rows.
    return f.topDown ? row : f.height - 1 - row;
}

} // namespace

namespace win {

// A negative height asks for top-down rows.
BITMAPINFOHEADER UnpaddedDIBHeader(LONG width, LONG height) {
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    return header;
}

bool GetUnpaddedDIBits(HBITMAP bitmap, const BITMAPINFOHEADER& header, void* bits, DWORD size) {
    Object* object = FindLive(bitmap, ObjectKind::Bitmap);
    UnpaddedFormat f;
    // Null bits pass only with a size of 0, when there are no pixels to copy.
    if (!object || !CheckUnpadded(header, size, &f) || (size && !bits))
        return false;
    const QImage& image = object->bitmap.image;
    auto* out = static_cast<BYTE*>(bits);
    for (int row = 0; row < f.height; ++row) {
        const int y = ImageRow(f, row);
        BYTE* dest = out + static_cast<std::size_t>(row) * static_cast<std::size_t>(f.width) * 3;
        // Cleared first, so pixels outside the image come out black.
        std::memset(dest, 0, static_cast<std::size_t>(f.width) * 3);
        if (y >= image.height())
            continue;
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        const int width = std::min(f.width, image.width());
        for (int x = 0; x < width; ++x) {
            // Blue goes first: 0xFF112233 is stored as 33 22 11, its top byte dropped.
            dest[3 * x] = static_cast<BYTE>(line[x]);
            dest[3 * x + 1] = static_cast<BYTE>(line[x] >> 8);
            dest[3 * x + 2] = static_cast<BYTE>(line[x] >> 16);
        }
    }
    return true;
}

bool SetUnpaddedDIBits(HBITMAP bitmap, const BITMAPINFOHEADER& header, const void* bits,
                       DWORD size) {
    Object* object = FindLive(bitmap, ObjectKind::Bitmap);
    UnpaddedFormat f;
    if (!object || !CheckUnpadded(header, size, &f) || (size && !bits))
        return false;
    QImage& image = object->bitmap.image;
    const bool mono = object->bitmap.bitsPixel == 1;
    const auto* in = static_cast<const BYTE*>(bits);
    for (int row = 0; row < f.height; ++row) {
        const int y = ImageRow(f, row);
        // Rows beyond the image are ignored; image pixels the DIB does not cover keep their
        // values.
        if (y >= image.height())
            continue;
        const BYTE* src =
            in + static_cast<std::size_t>(row) * static_cast<std::size_t>(f.width) * 3;
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        const int width = std::min(f.width, image.width());
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel =
                0xFF000000u | (static_cast<std::uint32_t>(src[3 * x + 2]) << 16) |
                (static_cast<std::uint32_t>(src[3 * x + 1]) << 8) | src[3 * x];
            line[x] = mono ? ToMonoPixel(pixel) : pixel;
        }
    }
    return true;
}

} // namespace win
