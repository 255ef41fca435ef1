#pragma once
// cAppPrefsPage: the application page of the preferences dialog: the unit
// of length (inches or centimetres), the order of field lists, the query
// assistant's setting, the DOS accelerators and the default font. A value
// that no button stands for (a Units of 2) selects no button and is kept
// unless the user chooses one. The font button opens the font dialog on
// the page's own copy of the font, which reaches the preferences on OK only.

#include "foundation/core/preferences.h"
#include "shell/app/prefs_page.h"

class cAppPrefsPage : public cPrefsPage {
    OSTREL_DECLARE_CLASS()
public:
    cAppPrefsPage(cPrefsDlg* owner, cPreferences* preferences, WORD templateId);
    ~cAppPrefsPage() override;

    void StorePrefs(cPreferences& preferences) override;
    void ShowPage() override;
    void HidePage() override;

    // The buttons read the controls back (once they are all set); the font
    // button runs ChooseDefaultFont; the rest goes on to the dialog.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // The font dialog on the page's copy of the font: 2 when the user
    // confirmed (the copy holds the choice), else 3 and the copy unchanged.
    WORD ChooseDefaultFont();
    void SetControls();
    void ReadControls();

    const cFontSpec& GetFont() const { return mDefaultFont; }
    SHORT GetUnits() const { return mUnits; }

private:
    WORD mControlsLoaded = 1;
    cFontSpec mDefaultFont;
    SHORT mFieldSortOrder;
    SHORT mUnits;
    SHORT mAssistant;
    SHORT mDosAccelerators;
};
