#pragma once
// cPictureOptionsDlg: the picture placement dialog (template 31893): how a
// picture is fitted into its frame (keep size 204, keep ratio 205, fit to
// frame 206, in group 203), its horizontal (208 left, 209 centre, 210 right, in group 200)
// and vertical alignment (211 top, 212 centre, 213 bottom, in group 201),
// and the fourth setting (check box 207); the preview (202) shows each
// choice at once. Confirmed, the choices go to the caller's settings;
// cancelled, those are untouched.

#include "foundation/core/base_dialog.h"
#include "foundation/persist/picture_fit.h"

class cPictureOptionsDlg : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    static constexpr WORD kTemplate = 31893;
    static constexpr WORD kHorizontalGroup = 200;
    static constexpr WORD kVerticalGroup = 201;
    static constexpr WORD kPreview = 202;
    static constexpr WORD kModeGroup = 203;
    static constexpr WORD kSizeButton = 204;
    static constexpr WORD kRatioButton = 205;
    static constexpr WORD kFrameButton = 206;
    static constexpr WORD kFourthBox = 207;
    static constexpr WORD kLeft = 208;
    static constexpr WORD kTop = 211;

    // `settings` (borrowed) are the caller's, updated when the dialog is
    // confirmed; `allowFourth` 0 disables check box 207. Builds the window
    // from template 31893 of the application's resource module.
    cPictureOptionsDlg(cObject* owner, cPictureFit* settings, WORD allowFourth);
    ~cPictureOptionsDlg() override;

    // Sets the controls from the settings, then runs the dialog; answers the
    // command that ended it (2 confirmed).
    WORD Run();
    const cPictureFit& GetWorkingCopy() const { return mWorking; }

    // The mode and alignment buttons update the working copy and the
    // preview; OK stores the choices in the caller's settings. A failure is
    // shown in a warning box and the command counts as handled.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

private:
    void UpdateFromControls();
    void EnableAlignments(bool enable);
    WORD CheckedOf(WORD first) const;

    cPictureFit* mSettings;
    cPictureFit mWorking;
    WORD mAllowFourth;
};
