#include "platform/ostrel/visual/font_dialog.h"

#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/window.h"

#include "platform/win/windows.h"

#include <cstring>

OSTREL_DEFINE_CLASS(cFontDialog, cDirector)

cFontDialog::cFontDialog(cEventHandler* owner, cFont* font)
    : cDirector(owner), mOwnFont(std::make_unique<cFont>(cString("MS Sans Serif"), 10, 0)),
      mFont(font ? font : mOwnFont.get()) {}

cFontDialog::~cFontDialog() = default;

WORD cFontDialog::Run() {
    // The font as the dialog's starting LOGFONT: the one the font makes.
    LOGFONT logFont{};
    HFONT made = static_cast<HFONT>(mFont->GetObjectHandle());
    if (!made || GetObject(made, sizeof logFont, &logFont) == 0)
        logFont = LOGFONT{};
    CHOOSEFONT choice{};
    choice.lStructSize = sizeof choice;
    for (cEventHandler* h = GetOwner(); h && !choice.hwndOwner; h = h->GetNextHandler()) {
        if (auto* director = ObjectCast<cDirector>(h); director && director->GetWindow())
            choice.hwndOwner = director->GetWindow()->GetHandle();
        else if (auto* visual = ObjectCast<cVisual>(h))
            choice.hwndOwner = visual->GetHandle();
    }
    choice.lpLogFont = &logFont;
    choice.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS |
                   ((mOptions & kFontDialogEffects) ? CF_EFFECTS : 0);
    const COLORREF start = cColor::ToRGB(mColor);
    choice.rgbColors = start;
    if (!ChooseFont(&choice)) {
        mResult = kCommandCancel;
        return mResult;
    }
    WORD style = 0;
    if (logFont.lfWeight >= FW_SEMIBOLD)
        style |= kFontBold;
    if (logFont.lfItalic)
        style |= kFontItalic;
    if (logFont.lfUnderline)
        style |= kFontUnderline;
    if (logFont.lfStrikeOut)
        style |= kFontStrikeOut;
    const std::string face(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
    const DWORD color = mFont->GetColor();
    mFont->Assign(cFont(cString(face), static_cast<WORD>(choice.iPointSize / 10), style));
    mFont->SetColor(color);
    if ((choice.rgbColors & 0xFFFFFF) != (start & 0xFFFFFF))
        mColor = choice.rgbColors & 0xFFFFFF;
    mResult = kCommandOK;
    return mResult;
}
