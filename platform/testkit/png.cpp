// Writing a window's picture as a PNG under the build tree.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include "platform/testkit/png.h"
#include "platform/testkit/png_internal.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user/user_internal.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <system_error>

namespace testkit {

// An empty ZV_BINARY_DIR counts as unset. The path is only named here, and SaveImagePng makes the
// directory when it first needs it.
std::filesystem::path ScreenshotDir() {
    const char* binary = std::getenv("ZV_BINARY_DIR");
    std::filesystem::path root =
        binary && *binary ? std::filesystem::path(binary) : BinDir().parent_path();
    return root / "screenshots";
}

std::filesystem::path SaveImagePng(const QImage& image, std::string_view name) {
    // A slash or ".." anywhere in the name is refused, which keeps the picture directly inside
    // ScreenshotDir(); a harmless "a..b" is turned away too.
    if (image.isNull() || name.empty() || name.find('/') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return {};
    const std::filesystem::path dir = ScreenshotDir();
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        return {};
    const std::filesystem::path file = dir / (std::string(name) + ".png");
    // The partial file sits in the same directory, so the rename stays on one file system and
    // replaces an earlier picture of that name in one step. Its ".part" ending tells Qt no format,
    // hence the explicit "PNG" in the save.
    const std::filesystem::path partial = dir / (std::string(name) + ".png.part");
    // Written beside and renamed, so a failed write leaves no broken picture.
    if (!image.save(QString::fromStdString(partial.string()), "PNG"))
        return {};
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return {};
    }
    return file;
}

std::filesystem::path SaveWindowPng(HWND window, std::string_view name) {
    return SaveImagePng(win::WindowPicture(window), name);
}

namespace {

// The part of `image` inside `area` (all of it without one).
QRect Within(const QImage& image, const RECT* area) {
    const QRect all(0, 0, image.width(), image.height());
    if (!area)
        return all;
    // A RECT's right and bottom lie just outside it, while QRect's two-point constructor takes
    // corners that belong to it, hence the -1: left 10 and right 30 give columns 10 to 29, width
    // 20. The intersection keeps later pixel reads inside the image.
    return all.intersected(
        QRect(QPoint(area->left, area->top), QPoint(area->right - 1, area->bottom - 1)));
}

// The caller keeps (x, y) inside the image; InkSpan does so by walking only what Within answers.
bool Ink(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

namespace {

// The first and last rows (or, `across`, columns) of `area` that hold ink,
// in the picture's coordinates; false when none does.
bool InkSpan(const QImage& image, const RECT* area, bool across, int& first, int& last) {
    first = last = -1;
    if (image.isNull())
        return false;
    const QRect part = Within(image, area);
    const int lines = across ? part.width() : part.height();
    const int length = across ? part.height() : part.width();
    // The outer loop walks the rows (or columns) and the inner one stops at the first ink in each.
    // `first` is set once and `last` moves on with every inked line: ink in rows 13 and 17 only
    // gives 13 and 17, which InkExtent counts as 17 - 13 + 1 = 5 rows, the blank ones between
    // included.
    for (int line = 0; line < lines; ++line)
        for (int at = 0; at < length; ++at) {
            const int x = part.left() + (across ? line : at);
            const int y = part.top() + (across ? at : line);
            if (Ink(image, x, y)) {
                if (first < 0)
                    first = (across ? part.left() : part.top()) + line;
                last = (across ? part.left() : part.top()) + line;
                break;
            }
        }
    return first >= 0;
}

// How many rows (or, `across`, columns) of `area` lie from the first to the
// last that hold ink.
int InkExtent(HWND window, const RECT* area, bool across) {
    int first = 0, last = 0;
    return InkSpan(win::WindowPicture(window), area, across, first, last) ? last - first + 1 : 0;
}

} // namespace

int InkHeight(HWND window, const RECT* area) {
    return InkExtent(window, area, false);
}

int InkWidth(HWND window, const RECT& area) {
    return InkExtent(window, &area, true);
}

RECT InkBounds(HWND window, const RECT* area) {
    // One picture serves both passes, so the columns and rows found belong to the same drawing.
    const QImage image = win::WindowPicture(window);
    RECT bounds{0, 0, 0, 0};
    int first = 0, last = 0;
    // Ink in no column means ink in no row, so this one check also covers the second InkSpan call,
    // whose answer is not looked at.
    if (!InkSpan(image, area, true, first, last))
        return bounds;
    bounds.left = first;
    // RECT's right side is exclusive, so one is added to the last inked column; bottom is treated
    // alike.
    bounds.right = last + 1;
    InkSpan(image, area, false, first, last);
    bounds.top = first;
    bounds.bottom = last + 1;
    return bounds;
}

int PixelCount(HWND window, const RECT& area, COLORREF colour) {
    const QImage image = win::WindowPicture(window);
    const QRect within = Within(image, &area);
    // COLORREF and QRgb keep red and blue in opposite places, so the colour is rebuilt channel by
    // channel. The mask drops alpha here and in the loop, leaving only the colour to compare.
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)) & RGB_MASK;
    int count = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            count += (image.pixel(x, y) & RGB_MASK) == wanted;
    return count;
}

std::size_t PictureDigest(HWND window, const RECT* area) {
    QImage image = win::WindowPicture(window);
    if (image.isNull())
        return 0;
    // One fixed format makes the bytes depend on the pixels, not on how the picture happened to be
    // stored, and gives the four bytes a pixel that the row length below counts on.
    image = image.copy(Within(image, area)).convertToFormat(QImage::Format_ARGB32);
    // The size starts the digest, so that pictures of different shape with the same bytes, such as
    // two blank ones, start from different values.
    std::size_t digest = std::hash<int>{}(image.width() * 65536 + image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const char*>(image.constScanLine(y));
        // Multiplying by 31 before adding makes the order of the rows count.
        digest = digest * 31 + std::hash<std::string_view>{}(std::string_view(
                                   row, static_cast<std::size_t>(image.width()) * 4));
    }
    return digest;
}

// The picture is taken once, here; what the window draws later does not show. Without a picture
// the size stays 0 by 0, and Grey() answers 255 everywhere.
WindowGreys::WindowGreys(HWND window) {
    const QImage image = win::WindowPicture(window);
    if (image.isNull())
        return;
    mWidth = image.width();
    mHeight = image.height();
    mGreys.reserve(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight));
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            mGreys.push_back(static_cast<unsigned char>(qGray(image.pixel(x, y))));
}

int WindowGreys::Grey(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return 255;
    // Rows lie one after another, as the constructor pushed them.
    return mGreys[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) +
                  static_cast<std::size_t>(x)];
}

} // namespace testkit
