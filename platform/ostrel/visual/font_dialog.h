#pragma once
// cFontDialog: the class library's font dialog over the window layer's
// ChooseFont. It edits a font of the class library and a colour: Run shows
// the dialog starting from them and, when the user confirms, the font takes
// the chosen face, size and style and the colour the chosen one.
//
// Options (SetOptions): kFontDialogEffects offers the colour, underline and
// strike-out; kFontDialogScreenFonts the screen's fonts (the only ones here).

#include "platform/ostrel/visual/director.h"
#include "platform/ostrel/visual/font.h"

#include <exception>
#include <memory>

inline constexpr WORD kFontDialogEffects = 0x0002;
inline constexpr WORD kFontDialogScreenFonts = 0x0004;

class cFontDialog : public cDirector {
    OSTREL_DECLARE_CLASS()
public:
    // `owner` is the director that asks; borrowed. `font` (borrowed, may be
    // null) is the font the dialog starts from and the one the choice goes
    // into; without one the dialog edits a font of its own (the window
    // text's face at 10 points).
    explicit cFontDialog(cEventHandler* owner, cFont* font = nullptr);
    ~cFontDialog() override;

    void SetOptions(WORD options) { mOptions = options; }
    WORD GetOptions() const { return mOptions; }
    // The colour (a class library colour value) the dialog starts from and,
    // after a confirmed run, the one chosen; an unchanged colour keeps its
    // value as it was given.
    void SetColor(DWORD color) { mColor = color; }
    DWORD GetColor() const { return mColor; }
    cFont& GetFont() { return *mFont; }
    // Makes `font` (borrowed; null: the dialog's own) the font edited.
    void SetFont(cFont* font) { mFont = font ? font : mOwnFont.get(); }

    // Runs the dialog: 2 when the user confirmed (the font and the colour
    // now hold the choice), 3 when cancelled or when the dialog could not be
    // shown (nothing changes).
    virtual WORD Run();
    // The last run's answer, 0 before the first.
    WORD GetResult() const { return mResult; }

    // A dialog with help has a Help button; pressing it asks Help, and the
    // dialog stays open. The defaults have none. Help answers whether help
    // was shown (1) or not (0).
    virtual bool HasHelp() const { return false; }
    virtual WORD Help() { return 0; }

    // Inside the library: the window layer's help request calls this. An
    // exception that leaves Help is passed on by Run once the dialog has
    // closed.
    void HelpRequested();

private:
    std::unique_ptr<cFont> mOwnFont;
    cFont* mFont;
    WORD mOptions = kFontDialogEffects | kFontDialogScreenFonts;
    DWORD mColor = kColorWindowText;
    WORD mResult = 0;
    std::exception_ptr mFailure;
};
