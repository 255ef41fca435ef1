#pragma once
// The pages a printer's stand-in printed (win::CreatePageImageDC): a copy of
// one page whose pixels a test reads, and its picture as a PNG.

#include "platform/win/windows.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace testkit {

class PrintedPage {
public:
    // Page `index` (from 0) of the printer DC; no page (Exists() false)
    // past the last one.
    PrintedPage(HDC printer, int index);

    bool Exists() const { return mWidth > 0; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // The colour at (x, y); CLR_INVALID outside the page.
    COLORREF Pixel(int x, int y) const;
    // Writes the page as <name>.png where SaveWindowPng writes; answers the
    // file, or an empty path on failure.
    std::filesystem::path SavePng(std::string_view name) const;

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<COLORREF> mPixels;
};

} // namespace testkit
