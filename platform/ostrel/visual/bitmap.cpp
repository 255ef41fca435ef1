/*
 * Turns a device-independent bitmap into a GDI bitmap in the screen's format, or makes one of a
 * given size. The resource constructor delegates to the DIB one, which checks the header and the
 * offset of the pixels before GDI reads either. Handle and size are kept in step: a null handle
 * goes with a size of 0 by 0.
 */
#include "platform/ostrel/visual/bitmap.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"

#include <cstring>
#include <string>
#include <vector>

OSTREL_DEFINE_CLASS(cBitmap, cObject)

cBitmap::cBitmap(const cResourceModule& module, UINT id)
    : cBitmap(module.LoadBitmap(id), "bitmap " + std::to_string(id)) {}

cBitmap::cBitmap(const cDibData& dib, const std::string& what) {
    if (dib.bytes.size() < sizeof(BITMAPINFOHEADER))
        throw cResourceException(cResourceException::Cause::Damaged, what + " has no header");
    // The header is copied into an aligned record before it is read.
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.bytes.data(), sizeof header);
    const std::size_t colors =
        header.biBitCount <= 8 ? (header.biClrUsed ? header.biClrUsed : (1u << header.biBitCount))
                               : 0;
    // The pixels follow the header, the colour table and, for BI_BITFIELDS, three 4-byte masks. An
    // 8-bit DIB with a 40-byte header and biClrUsed 0 has 256 colours, so they start at 40 + 256 *
    // 4 = 1064.
    const std::size_t bitsAt =
        header.biSize + colors * sizeof(RGBQUAD) + (header.biCompression == BI_BITFIELDS ? 12 : 0);
    if (header.biSize < 40 || bitsAt > dib.bytes.size())
        throw cResourceException(cResourceException::Cause::Damaged, what + " is damaged");
    // GDI reads the header and colour table as a record: give it an aligned copy.
    std::vector<std::uint32_t> info((bitsAt + 3) / 4);
    std::memcpy(info.data(), dib.bytes.data(), bitsAt);
    HDC screen = GetDC(nullptr);
    mBitmap = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(info.data()),
                             CBM_INIT, dib.bytes.data() + bitsAt,
                             reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!mBitmap)
        throw cCodedException(0, kCodedKindRefused, "GDI refused " + what);
    mWidth = dib.width;
    // A negative height marks a DIB stored top row first; the size kept is positive, so -32
    // becomes 32.
    mHeight = dib.height < 0 ? -dib.height : dib.height;
}

cBitmap::cBitmap(LONG width, LONG height) : mWidth(width), mHeight(height) {
    HDC screen = GetDC(nullptr);
    mBitmap = CreateCompatibleBitmap(screen, width, height);
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!mBitmap)
        throw cCodedException(0, kCodedKindRefused, "GDI refused a bitmap");
}

cBitmap::cBitmap() = default;

void cBitmap::SetBitmap(HBITMAP bitmap, LONG width, LONG height) {
    // Passing the handle already held keeps it alive and updates only the size.
    if (mBitmap && mBitmap != bitmap)
        DeleteObject(mBitmap);
    mBitmap = bitmap;
    mWidth = bitmap ? width : 0;
    mHeight = bitmap ? height : 0;
}

cBitmap::~cBitmap() {
    if (mBitmap)
        DeleteObject(mBitmap);
}

cRect cBitmap::GetBounds(WORD) const {
    return cRect{0, 0, mWidth, mHeight};
}
