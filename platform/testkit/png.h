#pragma once
// Pictures of windows: a window's image written as a PNG to a named place in
// the build tree, for looking at what a test drew.

#include "platform/win/windows.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace testkit {

// Writes the window's picture as a user sees it (its frame with every child
// window and control in it) to
// <build>/screenshots/<name>.png ($ZV_BINARY_DIR, else the directory above
// BinDir()). Answers the file written, or an empty path on failure.
std::filesystem::path SaveWindowPng(HWND window, std::string_view name);

// The directory SaveWindowPng writes into.
std::filesystem::path ScreenshotDir();

// The height of the ink in the window's picture (as SaveWindowPng takes it),
// within `area` when one is given: the rows from the first to the last that
// hold a pixel darker than mid grey, as dark text on a light ground. 0 when
// there is none.
int InkHeight(HWND window, const RECT* area = nullptr);

// The width of the ink in the window's picture within `area`: the columns
// from the first to the last that hold a pixel darker than mid grey. 0 when
// there is none.
int InkWidth(HWND window, const RECT& area);

// The smallest rectangle of the window's picture (as SaveWindowPng takes
// it), within `area` when one is given, that holds every pixel darker than
// mid grey, in the window's client coordinates; empty when there is none.
RECT InkBounds(HWND window, const RECT* area = nullptr);

// How many pixels of the window's picture (as SaveWindowPng takes it) within
// `area` have the colour `colour`.
int PixelCount(HWND window, const RECT& area, COLORREF colour);

// A digest of the window's picture (as SaveWindowPng takes it), within
// `area` when one is given: two pictures with the same pixels have the same
// digest. 0 when there is none.
std::size_t PictureDigest(HWND window, const RECT* area = nullptr);

// The greys of the window's picture (as SaveWindowPng takes it), 0 black
// to 255 white, for comparing what a window shows with a printed page.
class WindowGreys {
public:
    explicit WindowGreys(HWND window);
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // The grey at a pixel; 255 outside the picture.
    int Grey(int x, int y) const;

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<unsigned char> mGreys;
};

} // namespace testkit
