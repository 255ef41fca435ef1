/*
 * Turns a pattern number and two colours into a GDI brush. The constructors only store the values;
 * MakeObject does the work, trying hollow, solid, hatched and bitmap-patterned brushes in that
 * order. A hollow brush is a real handle too, so null means that GDI failed.
 */
#include "platform/ostrel/visual/brush.h"

#include "platform/win/windows.h"

OSTREL_DEFINE_CLASS(cBrush, cDrawTool)

cBrush::cBrush(DWORD color)
    : mPattern(kPatternSolid), mForeground(color), mBackground(kColorNone) {}

cBrush::cBrush(WORD pattern, DWORD foreground, DWORD background)
    : mPattern(pattern), mForeground(foreground), mBackground(background) {}

cBrush::~cBrush() = default;

std::unique_ptr<cBrush> cBrush::cBrushForCell(WORD pattern, DWORD foreground, DWORD background) {
    return std::make_unique<cBrush>(pattern, foreground, background);
}

void* cBrush::MakeObject() const {
    if (mPattern == kPatternNone || mForeground == kColorNone || mPattern >= kPatternCount) {
        LOGBRUSH hollow{BS_NULL, 0, 0};
        return CreateBrushIndirect(&hollow);
    }
    const COLORREF fg = cColor::ToRGB(mForeground);
    if (mPattern == kPatternSolid)
        return CreateSolidBrush(fg);
    if (mPattern >= 2 && mPattern <= 7)
        return CreateHatchBrush(mPattern - 2, fg);
    // The dithers: an 8 x 8 pattern in the two colours.
    const COLORREF bg = mBackground == kColorNone ? RGB(255, 255, 255) : cColor::ToRGB(mBackground);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    if (!dc || !bitmap) {
        if (dc)
            DeleteDC(dc);
        if (bitmap)
            DeleteObject(bitmap);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Pattern 8 is a checkerboard with 32 of the 64 pixels in the foreground colour; the
            // other test sets 16, one in each 2 by 2 block.
            const bool on = mPattern == 8 ? ((x + y) % 2 == 0) : (x % 2 == 0 && y % 2 == 0);
            SetPixel(dc, x, y, on ? fg : bg);
        }
    // The bitmap must leave the DC before the DC is deleted and the bitmap serves as a pattern.
    SelectObject(dc, old);
    DeleteDC(dc);
    HBRUSH brush = CreatePatternBrush(bitmap);
    // The brush keeps its own copy of the pattern, so the bitmap can go.
    DeleteObject(bitmap);
    return brush;
}
