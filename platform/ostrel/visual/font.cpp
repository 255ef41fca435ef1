/*
 * Turns a family or face name, a size in points and style bits into a GDI font. MakeObject does
 * the conversion and takes the height from GetPixelHeight, so the result depends on the screen's
 * resolution. The colour is carried and copied by Assign but plays no part in the GDI font.
 */
#include "platform/ostrel/visual/font.h"

#include "platform/win/windows.h"

#include <cstring>

OSTREL_DEFINE_CLASS(cFont, cDrawTool)

cFont::cFont(WORD family, WORD size, WORD style) : mFamily(family), mSize(size), mStyle(style) {}

cFont::cFont(const cString& face, WORD size, WORD style)
    : mFamily(0), mFace(face), mSize(size), mStyle(style) {}

cFont::~cFont() = default;

void cFont::Assign(const cFont& other) {
    if (&other == this)
        return;
    mFamily = other.mFamily;
    mFace = other.mFace;
    mSize = other.mSize;
    mStyle = other.mStyle;
    mColor = other.mColor;
    Reset();
}

LONG cFont::GetPixelHeight() const {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    // A point is 1/72 inch, and the 36 rounds to the nearest pixel: 10 points at 96 dpi give (960
    // + 36) / 72 = 13.
    return (static_cast<LONG>(mSize) * (dpi > 0 ? dpi : 96) + 36) / 72;
}

void* cFont::MakeObject() const {
    LOGFONT lf{};
    // Negative, so that GDI takes it as character height and not as cell height.
    lf.lfHeight = -GetPixelHeight();
    lf.lfWeight = (mStyle & kFontBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (mStyle & kFontItalic) ? 1 : 0;
    lf.lfUnderline = (mStyle & kFontUnderline) ? 1 : 0;
    lf.lfStrikeOut = (mStyle & kFontStrikeOut) ? 1 : 0;
    lf.lfCharSet = ANSI_CHARSET;
    static constexpr BYTE kFamilies[] = {FF_DONTCARE, FF_ROMAN,  FF_SWISS,
                                         FF_MODERN,   FF_SCRIPT, FF_DECORATIVE};
    lf.lfPitchAndFamily = mFamily < 6 ? kFamilies[mFamily] : FF_DONTCARE;
    if (mFamily == 3)
        lf.lfPitchAndFamily |= FIXED_PITCH;
    const std::size_t n = std::min<std::size_t>(mFace.Length(), LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, mFace.Buffer(), n);
    lf.lfFaceName[n] = '\0';
    return CreateFontIndirect(&lf);
}
