#pragma once
// cPen: a pen of a width, a colour and a dash style. Styles: 1000 + n is the
// Windows dash style n (1000 solid, 1001 dash, 1002 dot, 1003 dash-dot,
// 1004 dash-dot-dot), 1005 no line. A pen of "no colour" draws nothing.

#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/draw_tool.h"

inline constexpr WORD kPenSolid = 1000;
inline constexpr WORD kPenNone = 1005;

class cPen : public cDrawTool {
    OSTREL_DECLARE_CLASS()
public:
    // `background` is the colour between the dashes (kColorNone: the
    // drawing shows through).
    explicit cPen(WORD width = 1, DWORD color = kColorWindowText, DWORD background = kColorNone,
                  WORD style = kPenSolid);
    ~cPen() override;

    Kind GetKind() const override { return Kind::Pen; }
    WORD GetWidth() const { return mWidth; }
    DWORD GetColor() const { return mColor; }
    DWORD GetBackground() const { return mBackground; }
    WORD GetStyle() const { return mStyle; }

protected:
    void* MakeObject() const override;

private:
    WORD mWidth;
    DWORD mColor;
    DWORD mBackground;
    WORD mStyle;
};
