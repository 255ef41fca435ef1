// Reading the printer's stand-in's pages.
#include <QImage>

#include "platform/testkit/printed_page.h"

#include "platform/testkit/png_internal.h"
#include "platform/win/gdi/gdi_internal.h"

namespace testkit {

// Copies the page's pixels out once, so the object no longer needs the printer DC afterwards. Any
// failure leaves the size at 0, which is what Exists() tests.
PrintedPage::PrintedPage(HDC printer, int index) {
    HBITMAP bitmap = win::CopyPrintedPage(printer, index);
    if (!bitmap)
        return;
    QImage image;
    const bool read = win::ImageFromBitmap(bitmap, &image);
    // Deleted before the result is looked at, so that the failing path frees the bitmap as well.
    DeleteObject(bitmap);
    if (!read || image.isNull())
        return;
    mWidth = image.width();
    mHeight = image.height();
    mPixels.reserve(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight));
    for (int y = 0; y < mHeight; ++y) {
        // Reading the line as QRgb needs an image with 32 bits a pixel.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // COLORREF holds red in its lowest byte and QRgb holds blue there, so the channels are
        // repacked; SavePng turns them back.
        for (int x = 0; x < mWidth; ++x)
            mPixels.push_back(RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
    }
}

COLORREF PrintedPage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return CLR_INVALID;
    return mPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) +
                   static_cast<std::size_t>(x)];
}

std::filesystem::path PrintedPage::SavePng(std::string_view name) const {
    if (!Exists())
        return {};
    QImage image(mWidth, mHeight, QImage::Format_RGB32);
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            const COLORREF c = Pixel(x, y);
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return SaveImagePng(image, name);
}

} // namespace testkit
