#pragma once
// A memory DC over a white colour bitmap, and readable pictures of its pixels.

#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gditest {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class Canvas {
public:
    Canvas(int width = 64, int height = 64, int bits = 24) {
        mDc = CreateCompatibleDC(nullptr);
        mBitmap = CreateBitmap(width, height, 1, static_cast<UINT>(bits), nullptr);
        mOld = SelectObject(mDc, mBitmap);
        Clear(kWhite);
    }
    ~Canvas() {
        SelectObject(mDc, mOld);
        DeleteObject(mBitmap);
        DeleteDC(mDc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return mDc; }
    HBITMAP bitmap() const { return mBitmap; }

    void Clear(COLORREF color) {
        BITMAP bm{};
        GetObject(mBitmap, sizeof bm, &bm);
        HBRUSH brush = CreateSolidBrush(color);
        RECT all{0, 0, bm.bmWidth, bm.bmHeight};
        FillRect(mDc, &all, brush);
        DeleteObject(brush);
    }

    // The pixels of a device rectangle, one text row per pixel row:
    // '.' white, '#' black, 'r' red, 'g' green, 'b' blue, '?' anything else.
    std::string Picture(int left, int top, int right, int bottom) const {
        std::string out;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x)
                out += Letter(GetPixel(mDc, x, y));
            out += '\n';
        }
        return out;
    }

    std::vector<COLORREF> Pixels(int width, int height) const {
        std::vector<COLORREF> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.push_back(GetPixel(mDc, x, y));
        return out;
    }

    // Count of pixels of one colour in a rectangle.
    int Count(COLORREF color, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += GetPixel(mDc, x, y) == color;
        return n;
    }

    static char Letter(COLORREF c) {
        switch (c) {
        case kWhite:
            return '.';
        case kBlack:
            return '#';
        case kRed:
            return 'r';
        case kGreen:
            return 'g';
        case kBlue:
            return 'b';
        default:
            return '?';
        }
    }

private:
    HDC mDc = nullptr;
    HBITMAP mBitmap = nullptr;
    HGDIOBJ mOld = nullptr;
};

// Joins picture rows given one per argument.
inline std::string Rows(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* row : rows) {
        out += row;
        out += '\n';
    }
    return out;
}

// Fills the canvas with a busy pattern so XOR results show.
inline void Busy(Canvas& canvas, int width, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(canvas.dc(), x, y,
                     RGB((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * y * 3) & 0xFF));
}

} // namespace gditest
