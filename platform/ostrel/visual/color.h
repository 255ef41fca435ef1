#pragma once
// cColor: the class library's 32-bit colour values.
//   0x00bbggrr   an RGB value
//   0x0100nnnn   the standard colour n, one of 88 (0 to 87): 0 to 20 are the
//                Windows system colours, as the platform's colour scheme
//                gives them now (0 white, 8 black), 21 to 87 a fixed range
//                of colours; a number past 87 is black
//   0x02000000   no colour: a pen or brush of it paints nothing, a text
//                background of it is transparent

#include "platform/win/wintypes.h"

inline constexpr DWORD kColorStandardBase = 0x01000000;
inline constexpr WORD kStandardColorCount = 88;
inline constexpr DWORD kColorNone = 0x02000000;
// The default text colour of fonts: standard colour 8, the window text.
inline constexpr DWORD kColorWindowText = 0x01000008;

// The value naming standard colour n.
constexpr DWORD StandardColor(WORD n) {
    return kColorStandardBase | n;
}

class cColor {
public:
    constexpr cColor() = default;
    constexpr explicit cColor(DWORD value) : mValue(value) {}

    constexpr DWORD GetValue() const { return mValue; }
    constexpr bool IsNone() const { return mValue == kColorNone; }
    constexpr bool IsStandard() const { return (mValue & 0xFFFF0000) == kColorStandardBase; }

    // The RGB value to draw with: a standard colour is looked up with
    // GetSysColor; an RGB value is answered as it is (its high byte
    // cleared); "no colour" answers white, for callers that must draw
    // something (a brush or pen of it is hollow instead).
    COLORREF ToRGB() const;
    static COLORREF ToRGB(DWORD value) { return cColor(value).ToRGB(); }

private:
    DWORD mValue = kColorWindowText;
};
