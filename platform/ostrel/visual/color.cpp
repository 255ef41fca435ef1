#include "platform/ostrel/visual/color.h"

#include "platform/win/windows.h"

#include <array>

namespace {

// The standard colours past the system colours: the 64 colours of a cube of
// four levels a channel (0, 85, 170, 255), blue changing fastest, then three
// greys.
constexpr WORD kFirstFixedColor = 21;

constexpr std::array<COLORREF, kStandardColorCount - kFirstFixedColor> MakeFixedColors() {
    std::array<COLORREF, kStandardColorCount - kFirstFixedColor> colors{};
    std::size_t n = 0;
    for (int r = 0; r < 4; ++r)
        for (int g = 0; g < 4; ++g)
            for (int b = 0; b < 4; ++b)
                colors[n++] = RGB(r * 85, g * 85, b * 85);
    colors[n++] = RGB(64, 64, 64);
    colors[n++] = RGB(96, 96, 96);
    colors[n++] = RGB(224, 224, 224);
    return colors;
}

constexpr auto kFixedColors = MakeFixedColors();

} // namespace

COLORREF cColor::ToRGB() const {
    if (IsNone())
        return RGB(255, 255, 255);
    if (IsStandard()) {
        const WORD n = static_cast<WORD>(mValue & 0xFFFF);
        if (n < kFirstFixedColor)
            return GetSysColor(n);
        return n < kStandardColorCount ? kFixedColors[n - kFirstFixedColor] : RGB(0, 0, 0);
    }
    return mValue & 0x00FFFFFF;
}
