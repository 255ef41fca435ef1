// Writing a window's picture as a PNG under the build tree.
#include <QImage>
#include <QString>

#include "platform/testkit/png.h"
#include "platform/testkit/png_internal.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user/user_internal.h"

#include <cstdlib>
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

} // namespace testkit
