#pragma once
// The test kit's own: writing a picture as <name>.png into ScreenshotDir().

#include <QImage>

#include <filesystem>
#include <string_view>

namespace testkit {

// Answers the file written, or an empty path on failure (a null image, a
// name with a path in it); a failed write leaves no broken picture.
std::filesystem::path SaveImagePng(const QImage& image, std::string_view name);

} // namespace testkit
