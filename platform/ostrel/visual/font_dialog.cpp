/*
 * Runs the Windows font dialog on a cFont and a colour. Run fills a CHOOSEFONT from them, and only
 * a confirmed choice is written back. While ChooseFont is up, the Help button comes in through
 * FontHelpHook, which finds the dialog object in lCustData and calls HelpRequested. An exception
 * from Help waits in mFailure until ChooseFont has returned.
 */
#include "platform/ostrel/visual/font_dialog.h"

#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/window.h"

#include "platform/win/windows.h"

#include <cstring>

OSTREL_DEFINE_CLASS(cFontDialog, cDirector)

namespace {

// The window layer calls this when the user asks for help in the dialog.
// Nothing may leave it as an exception.
UINT FontHelpHook(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (!lParam || message != RegisterWindowMessage(HELPMSGSTRING))
        return 0;
    const auto* choice = reinterpret_cast<const CHOOSEFONT*>(lParam);
    if (auto* dialog = reinterpret_cast<cFontDialog*>(choice->lCustData))
        dialog->HelpRequested();
    return 0;
}

} // namespace

cFontDialog::cFontDialog(cEventHandler* owner, cFont* font)
    : cDirector(owner), mOwnFont(std::make_unique<cFont>(cString("MS Sans Serif"), 10, 0)),
      mFont(font ? font : mOwnFont.get()) {}

cFontDialog::~cFontDialog() = default;

void cFontDialog::HelpRequested() {
    try {
        Help();
    } catch (...) {
        // The first failure is the one kept; Help can be pressed again while the dialog is still
        // open.
        if (!mFailure)
            mFailure = std::current_exception();
    }
}

WORD cFontDialog::Run() {
    // The font as the dialog's starting LOGFONT: the one the font makes.
    LOGFONT logFont{};
    HFONT made = static_cast<HFONT>(mFont->GetObjectHandle());
    if (!made || GetObject(made, sizeof logFont, &logFont) == 0)
        logFont = LOGFONT{};
    CHOOSEFONT choice{};
    choice.lStructSize = sizeof choice;
    // Walks up the handler chain to the first director or visual that yields a window handle; if
    // none does, the dialog has no owner window.
    for (cEventHandler* h = GetOwner(); h && !choice.hwndOwner; h = h->GetNextHandler()) {
        if (auto* director = ObjectCast<cDirector>(h); director && director->GetWindow())
            choice.hwndOwner = director->GetWindow()->GetHandle();
        else if (auto* visual = ObjectCast<cVisual>(h))
            choice.hwndOwner = visual->GetHandle();
    }
    choice.lpLogFont = &logFont;
    choice.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS |
                   ((mOptions & kFontDialogEffects) ? CF_EFFECTS : 0);
    if (HasHelp()) {
        choice.Flags |= CF_SHOWHELP | CF_ENABLEHOOK;
        choice.lpfnHook = FontHelpHook;
        choice.lCustData = reinterpret_cast<LPARAM>(this);
    }
    const COLORREF start = cColor::ToRGB(mColor);
    choice.rgbColors = start;
    mFailure = nullptr;
    const BOOL chosen = ChooseFont(&choice);
    // Checked before the answer, so a failed Help counts as Cancel and leaves font and colour
    // alone even if the user pressed OK.
    if (mFailure) {
        std::exception_ptr failure = mFailure;
        mFailure = nullptr;
        mResult = kCommandCancel;
        std::rethrow_exception(failure);
    }
    if (!chosen) {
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
    // iPointSize is in tenths of a point, so 120 becomes 12. Assign also copies the temporary
    // font's default colour, hence the colour saved before and restored after.
    mFont->Assign(cFont(cString(face), static_cast<WORD>(choice.iPointSize / 10), style));
    mFont->SetColor(color);
    // Compared as RGB, so an untouched colour keeps its class library value, such as window text,
    // and does not become a fixed RGB.
    if ((choice.rgbColors & 0xFFFFFF) != (start & 0xFFFFFF))
        mColor = choice.rgbColors & 0xFFFFFF;
    mResult = kCommandOK;
    return mResult;
}
