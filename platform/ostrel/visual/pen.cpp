/*
 * Turns the pen's width, colour and style into a GDI pen.
 */
#include "platform/ostrel/visual/pen.h"

#include "platform/win/windows.h"

OSTREL_DEFINE_CLASS(cPen, cDrawTool)

cPen::cPen(WORD width, DWORD color, DWORD background, WORD style)
    : mWidth(width), mColor(color), mBackground(background), mStyle(style) {}

cPen::~cPen() = default;

void* cPen::MakeObject() const {
    if (mStyle == kPenNone || mColor == kColorNone)
        return CreatePen(PS_NULL, 0, 0);
    // Style 1002 becomes dash 2; a style below 1000 or above kPenNone is drawn solid.
    int dash = mStyle >= 1000 && mStyle < kPenNone ? mStyle - 1000 : PS_SOLID;
    return CreatePen(dash, mWidth, cColor::ToRGB(mColor));
}
