#pragma once
// Finding a text on a printed page: the text is drawn alone, in the font the
// page was printed with, and its ink (the dark pixels) is looked for on the
// page, pixel for pixel, light pixels inside its box included. A text found
// inside a longer one of the same start is not found: the box's light
// columns to its right must be light on the page too.

#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/rect.h"
#include "platform/testkit/printed_page.h"

#include <string>
#include <vector>

namespace gridtest {

class PageText {
public:
    // The ink of `text` in `font`, with `trailing` light columns after it.
    PageText(const std::string& text, const cFont& font, int trailing = 4) {
        const int width = 16 + 16 * static_cast<int>(text.size()) + trailing;
        const int height = 64;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(width, height, 1, 24, nullptr);
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, white);
        DeleteObject(white);
        HGDIOBJ oldFont = SelectObject(dc, font.GetObjectHandle());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        TextOut(dc, 8, 8, text.c_str(), static_cast<int>(text.size()));
        int left = width, top = height, right = -1, bottom = -1;
        std::vector<bool> ink(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (IsInk(GetPixel(dc, x, y))) {
                    ink[static_cast<std::size_t>(y * width + x)] = true;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        if (right < 0)
            return;
        mWidth = right - left + 1 + trailing;
        mHeight = bottom - top + 1;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x < left + mWidth; ++x)
                mInk.push_back(x <= right && ink[static_cast<std::size_t>(y * width + x)]);
        for (std::size_t i = 0; i < mInk.size() && mFirst < 0; ++i)
            if (mInk[i])
                mFirst = static_cast<int>(i);
    }

    static bool IsInk(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128; }

    // The top-left corners of the text's box wherever it is on the page.
    std::vector<cPoint> FindOn(const testkit::PrintedPage& page) const {
        std::vector<cPoint> found;
        if (mFirst < 0)
            return found;
        const int fx = mFirst % mWidth;
        const int fy = mFirst / mWidth;
        for (int y = 0; y + mHeight <= page.Height(); ++y)
            for (int x = 0; x + mWidth <= page.Width(); ++x) {
                if (!IsInk(page.Pixel(x + fx, y + fy)))
                    continue;
                if (MatchesAt(page, x, y))
                    found.push_back(cPoint{x, y});
            }
        return found;
    }

    int Height() const { return mHeight; }

private:
    bool MatchesAt(const testkit::PrintedPage& page, int x, int y) const {
        for (int dy = 0; dy < mHeight; ++dy)
            for (int dx = 0; dx < mWidth; ++dx)
                if (IsInk(page.Pixel(x + dx, y + dy)) !=
                    mInk[static_cast<std::size_t>(dy * mWidth + dx)])
                    return false;
        return true;
    }

    int mWidth = 0;
    int mHeight = 0;
    int mFirst = -1;
    std::vector<bool> mInk;
};

} // namespace gridtest
