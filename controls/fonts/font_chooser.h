#pragma once
// cFontChooser: the font dialog for something that keeps its font as a
// reference into a font registry (a table view's fonts, the preferences'
// default font, texts of layouts, columns of reports): it starts from the
// reference's font and colour and, when the user confirms, registers the
// chosen font in the reference's registry and gives the reference it and the
// chosen colour. Cancelled, the reference keeps its font and colour; a
// chooser without a reference stores nothing.

#include "platform/ostrel/visual/font_dialog.h"

#include <memory>

class cFontRef;

class cFontChooser : public cFontDialog {
public:
    // The dialog's options are 6: the screen's fonts with their effects
    // (colour, underline, strike-out).
    explicit cFontChooser(cEventHandler* owner);
    // `reference` is borrowed and must outlive the chooser.
    cFontChooser(cEventHandler* owner, cFontRef* reference);
    ~cFontChooser() override;

    // The dialog, then, when it was confirmed (2), the choice stored in the
    // reference. A failure to register the font passes the exception on
    // and leaves the reference as it was.
    WORD Run() override;

    // The Help button shows the program's help at its first topic (context
    // 0) through the application; answers whether it was shown.
    bool HasHelp() const override { return true; }
    WORD Help() override;

private:
    std::unique_ptr<cFont> mWorkingFont;
    cFontRef* mReference = nullptr;
};
