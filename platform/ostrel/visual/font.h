#pragma once
// cFont: a font of the class library: a family or a face name, a size in
// points and style bits (bit 0 bold, bit 1 italic, bit 2 underline, bit 3
// strike-out). Families: 0 the default face, 1 roman (serif), 2 swiss
// (sans serif), 3 modern (fixed pitch), 4 script, 5 decorative. The text
// colour of a new font is 0x01000008 (window text).

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/draw_tool.h"

inline constexpr WORD kFontBold = 0x0001;
inline constexpr WORD kFontItalic = 0x0002;
inline constexpr WORD kFontUnderline = 0x0004;
inline constexpr WORD kFontStrikeOut = 0x0008;

class cFont : public cDrawTool {
    OSTREL_DECLARE_CLASS()
public:
    cFont(WORD family, WORD size, WORD style);
    cFont(const cString& face, WORD size, WORD style);
    ~cFont() override;

    // Takes the other font's face, family, size, style and colour.
    void Assign(const cFont& other);

    Kind GetKind() const override { return Kind::Font; }
    WORD GetFamily() const { return mFamily; }
    const cString& GetFace() const { return mFace; }
    WORD GetSize() const { return mSize; }
    WORD GetStyle() const { return mStyle; }
    DWORD GetColor() const { return mColor; }
    void SetColor(DWORD color) { mColor = color; }
    // The character height in pixels at the screen's resolution.
    LONG GetPixelHeight() const;

protected:
    void* MakeObject() const override;

private:
    WORD mFamily;
    cString mFace;
    WORD mSize;
    WORD mStyle;
    DWORD mColor = kColorWindowText;
};
