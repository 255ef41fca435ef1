/*
 * Edits a private copy of the caller's picture settings and writes it back only on OK. The
 * constructor fills the copy, builds the window and points the preview at the copy; Run then sets
 * the controls from it and starts the modal loop. While that runs, DoCommand passes each mode or
 * alignment button to UpdateFromControls, which reads the controls back into the copy and repaints
 * the preview.
 */
#include "controls/picture/picture_options_dialog.h"

#include "controls/picture/picture_format_pane.h"

#include "foundation/core/message_dialog.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/window.h"

#include "platform/win/windows.h"

OSTREL_DEFINE_CLASS(cPictureOptionsDlg, cBaseDialog)

namespace {

constexpr WORD kOk = 2;
constexpr long kWarningGroup = 2004;
constexpr long kWarningCaption = 8;
constexpr long kWarningText = 15;

} // namespace

cPictureOptionsDlg::cPictureOptionsDlg(cObject* owner, cPictureFit* settings, WORD allowFourth)
    : cBaseDialog(owner, 1), mSettings(settings), mAllowFourth(allowFourth) {
    if (mSettings)
        mWorking = *mSettings;
    SetTemplate(this, kTemplate);
    // The preview borrows the address of mWorking, not of the caller's settings, so it follows
    // choices that are not confirmed yet.
    if (auto* preview = ObjectCast<cPictureFormatPane>(GetItem(kPreview)))
        preview->ShowSettings(&mWorking);
}

cPictureOptionsDlg::~cPictureOptionsDlg() = default;

// Answers the first checked id of three adjacent buttons. With none checked it answers `first`, so
// the callers' subtraction yields 0 and stays within 0 to 2.
WORD cPictureOptionsDlg::CheckedOf(WORD first) const {
    for (WORD id = first; id < first + 3; ++id)
        if (IsItemChecked(id))
            return id;
    return first;
}

void cPictureOptionsDlg::EnableAlignments(bool enable) {
    // Each group box goes together with its three buttons: 200 with 208 to 210, 201 with 211 to
    // 213.
    for (WORD group : {kHorizontalGroup, kVerticalGroup}) {
        const WORD first = group == kHorizontalGroup ? kLeft : kTop;
        for (WORD id : {group, first, static_cast<WORD>(first + 1), static_cast<WORD>(first + 2)})
            if (cVisual* item = GetItem(id))
                item->Enable(enable ? 1 : 0);
    }
}

WORD cPictureOptionsDlg::Run() {
    const HWND window = GetWindow()->GetHandle();
    // The alignment value is the button's offset from the first one. The clamp keeps a stray value
    // inside the group: 7 becomes 2 and checks 210.
    CheckRadioButton(window, kLeft, kLeft + 2, kLeft + std::min<WORD>(mWorking.mHorizontalAlign, 2));
    CheckRadioButton(window, kTop, kTop + 2, kTop + std::min<WORD>(mWorking.mVerticalAlign, 2));
    // Any mode other than the two named ones is shown as keep size.
    const WORD mode = mWorking.mFitMode == kFitToFrame     ? kFrameButton
                      : mWorking.mFitMode == kFitKeepRatio ? kRatioButton
                                                           : kSizeButton;
    CheckRadioButton(window, kSizeButton, kFrameButton, mode);
    EnableAlignments(mWorking.mFitMode != kFitToFrame);
    if (mAllowFourth)
        SetItemCheck(kFourthBox, mWorking.mFourthSetting ? 1 : 0);
    else if (cVisual* box = GetItem(kFourthBox))
        box->Enable(0);
    return static_cast<WORD>(Execute());
}

void cPictureOptionsDlg::UpdateFromControls() {
    if (IsItemChecked(kFrameButton)) {
        mWorking.mFitMode = kFitToFrame;
        EnableAlignments(false);
    } else {
        mWorking.mFitMode = IsItemChecked(kRatioButton) ? kFitKeepRatio : kFitKeepSize;
        EnableAlignments(true);
    }
    // Fitted to the frame the alignments are kept as they were.
    if (mWorking.mFitMode != kFitToFrame) {
        mWorking.mVerticalAlign = static_cast<WORD>(CheckedOf(kTop) - kTop);
        mWorking.mHorizontalAlign = static_cast<WORD>(CheckedOf(kLeft) - kLeft);
    }
    // The erase flag matters: a sample that has become smaller or moved would otherwise leave its
    // old pixels around it.
    if (cVisual* preview = GetItem(kPreview))
        preview->Invalidate(nullptr, true);
}

WORD cPictureOptionsDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        // The ranges are 204 to 206 and 208 to 213. Check box 207 lies between them and goes to
        // the base class, since its state is read only on OK.
        const bool choice = (command >= kSizeButton && command <= kFrameButton) ||
                            (command >= kLeft && command <= kLeft + 5);
        if (choice) {
            UpdateFromControls();
            return 1;
        }
        // The settings are stored before the base class gets the command. Any other command, such
        // as Cancel, reaches the base class without touching them.
        if (command == kOk && mSettings) {
            UpdateFromControls();
            // The fourth setting is the box's when it is offered, else it
            // stays as it was.
            if (mAllowFourth)
                mWorking.mFourthSetting = IsItemChecked(kFourthBox) ? 1 : 0;
            *mSettings = mWorking;
        }
        return cBaseDialog::DoCommand(command, a, b, c);
    } catch (const cException&) {
        cWarningMessage warning(this, kWarningText, kWarningGroup, kWarningCaption, kWarningGroup,
                                MB_OK);
        warning.Execute();
        return 1;
    }
}
