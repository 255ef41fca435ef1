/*
 * Edits the caller's copy options through check boxes. Execute loads the boxes from the struct and
 * runs the dialog, and DoCommand writes them back only once OK has passed its checks, so a
 * cancelled dialog leaves the struct as it was.
 */
#include "massops/copy/copy_options_dialog.h"

#include "massops/massops_ids.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/message_dialog.h"
#include "foundation/foundation_ids.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/win/user.h"

OSTREL_DEFINE_CLASS(cCopyOptionsDlg, cBaseDialog)

cCopyOptionsDlg::cCopyOptionsDlg(cObject* owner, cCopyOptions& options)
    : cBaseDialog(owner, 1), mOptions(options) {
    SetTemplate(this, kTemplateCopyOptions);
}

cCopyOptionsDlg::~cCopyOptionsDlg() = default;

void cCopyOptionsDlg::UpdateButtons() {
    const bool design = IsItemChecked(kOptionCopyDesign);
    // Only the enabling changes here, not the check marks, so clearing the design and checking it
    // again brings back the earlier choice.
    for (const WORD id : {kOptionCopyItems, kOptionCopyUsers})
        if (cVisual* box = GetItem(id))
            box->Enable(design ? 1 : 0);
    // The records' copy needs the field mapping, which is not offered.
    if (cVisual* records = GetItem(kOptionCopyRecords))
        records->Enable(0);
    if (cVisual* ok = GetItem(kCommandOK))
        ok->Enable(design ? 1 : 0);
}

int cCopyOptionsDlg::Execute() {
    SetItemCheck(kOptionCopyDesign, mOptions.design);
    // This box starts clear whatever the struct holds, and OK stores 0 for it as well.
    SetItemCheck(kOptionCopyRecords, 0);
    SetItemCheck(kOptionCopyItems, mOptions.items);
    SetItemCheck(kOptionCopyUsers, mOptions.users);
    UpdateButtons();
    SetResult(0);
    RunModal();
    // The result was cleared before the modal run, so every way out except an accepted OK counts
    // as Cancel.
    return GetResult() == kCommandOK ? kCommandOK : kCommandCancel;
}

WORD cCopyOptionsDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kOptionCopyDesign:
    case kOptionCopyRecords:
        UpdateButtons();
        return 1;
    case kOptionCopyItems:
    case kOptionCopyUsers:
        return 1;
    case kCommandOK: {
        const bool design = IsItemChecked(kOptionCopyDesign);
        if (!design)
            return 1;
        if (!IsItemChecked(kOptionCopyUsers)) {
            const cResourceModule& resources = AppResourceModule();
            cWarningMessage question(
                this, resources.LoadGroupString(kGroupCopyTexts, kTextCopyWithoutUsers),
                resources.LoadString(kStrProgramCaption), MB_YESNO);
            // Any answer but Yes returns to the open dialog with nothing stored yet.
            if (question.Execute() != IDYES)
                return 1;
        }
        mOptions.design = 1;
        mOptions.items = IsItemChecked(kOptionCopyItems) ? 1 : 0;
        mOptions.users = IsItemChecked(kOptionCopyUsers) ? 1 : 0;
        mOptions.records = 0;
        SetResult(kCommandOK);
        EndDialog(kCommandOK);
        return 1;
    }
    default:
        return cBaseDialog::DoCommand(command, a, b, c);
    }
}
