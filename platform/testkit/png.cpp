// Writing a window's picture as a PNG under the build tree.
#include <QColor>
#include <QImage>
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

std::filesystem::path ScreenshotDir() {
    const char* binary = std::getenv("ZV_BINARY_DIR");
    std::filesystem::path root =
        binary && *binary ? std::filesystem::path(binary) : BinDir().parent_path();
    return root / "screenshots";
}

std::filesystem::path SaveImagePng(const QImage& image, std::string_view name) {
    if (image.isNull() || name.empty() || name.find('/') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return {};
    const std::filesystem::path dir = ScreenshotDir();
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        return {};
    const std::filesystem::path file = dir / (std::string(name) + ".png");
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

int InkHeight(HWND window, const RECT* area) {
    const QImage image = win::WindowPicture(window);
    if (image.isNull())
        return 0;
    const int left = area ? std::max(0, static_cast<int>(area->left)) : 0;
    const int top = area ? std::max(0, static_cast<int>(area->top)) : 0;
    const int right = area ? std::min(image.width(), static_cast<int>(area->right)) : image.width();
    const int bottom =
        area ? std::min(image.height(), static_cast<int>(area->bottom)) : image.height();
    int first = -1;
    int last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

int PixelCount(HWND window, const RECT& area, COLORREF colour) {
    const QImage image = win::WindowPicture(window);
    const QRect within =
        QRect(QPoint(static_cast<int>(area.left), static_cast<int>(area.top)),
              QPoint(static_cast<int>(area.right) - 1, static_cast<int>(area.bottom) - 1))
            .intersected(image.rect());
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)) & RGB_MASK;
    int count = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            count += (image.pixel(x, y) & RGB_MASK) == wanted;
    return count;
}

std::size_t PictureDigest(HWND window) {
    QImage image = win::WindowPicture(window);
    if (image.isNull())
        return 0;
    image = image.convertToFormat(QImage::Format_ARGB32);
    std::size_t digest = std::hash<int>{}(image.width() * 65536 + image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const char*>(image.constScanLine(y));
        digest = digest * 31 + std::hash<std::string_view>{}(std::string_view(
                                   row, static_cast<std::size_t>(image.width()) * 4));
    }
    return digest;
}

} // namespace testkit
