#include "platform/ostrel/visual/color.h"

#include "platform/win/windows.h"

COLORREF cColor::ToRGB() const {
    if (IsNone())
        return RGB(255, 255, 255);
    if (IsStandard())
        return GetSysColor(static_cast<int>(mValue & 0xFFFF));
    return mValue & 0x00FFFFFF;
}
