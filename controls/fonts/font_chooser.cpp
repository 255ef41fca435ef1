/*
 * Runs the font dialog on a private working copy of the reference's font. Run writes font and
 * colour back together with one Assign, and only after OK.
 */
#include "controls/fonts/font_chooser.h"

#include "foundation/persist/font_ref.h"

#include "controls/controls_ids.h"

#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/dialog.h"

namespace {

constexpr WORD kChooserOptions = kFontDialogEffects | kFontDialogScreenFonts;

} // namespace

cFontChooser::cFontChooser(cEventHandler* owner) : cFontDialog(owner) {
    SetOptions(kChooserOptions);
}

cFontChooser::cFontChooser(cEventHandler* owner, cFontRef* reference)
    : cFontDialog(owner), mReference(reference) {
    SetOptions(kChooserOptions);
    if (mReference) {
        mWorkingFont = mReference->CreateFont();
        SetFont(mWorkingFont.get());
        SetColor(mReference->GetColor());
    }
}

cFontChooser::~cFontChooser() {
    // Members are destroyed before the base class, so the dialog has to let go of mWorkingFont
    // here.
    SetFont(nullptr);
}

WORD cFontChooser::Help() {
    cApplication* application = cApplication::Current();
    return application ? application->ShowHelp(kFontChooserHelpContext) : 0;
}

WORD cFontChooser::Run() {
    const WORD result = cFontDialog::Run();
    if (result == kCommandOK && mReference && mWorkingFont) {
        // A font the registry refuses leaves the reference as it was.
        cFontRef chosen(*mReference);
        // The dialog has put the user's choice into mWorkingFont. Without a reference that font is
        // null and this block is skipped.
        chosen.SetFont(*mWorkingFont);
        chosen.SetColor(GetColor());
        mReference->Assign(chosen);
    }
    return result;
}
