/*
 * Turns the phases a copy reports into a named step and a percentage in a status window, counting
 * for itself how many it has shown.
 */
#include "massops/copy/copy_design_dialog.h"

#include "massops/massops_ids.h"

#include "foundation/core/app_resources.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/window.h"

OSTREL_DEFINE_CLASS(cCopyDesignDlg, cStatusDlg)

cCopyDesignDlg::cCopyDesignDlg(cObject* owner, WORD phaseCount)
    : cStatusDlg(owner, kTemplateCopyDesignProgress, 0, 0), mCount(phaseCount) {
    // The template's text is kept as the pattern for every phase, since the control itself is
    // overwritten.
    mSavedText = GetItemText(kCopyPhaseText);
    SetItemText(kCopyPhaseText, cString());
}

cCopyDesignDlg::~cCopyDesignDlg() = default;

void cCopyDesignDlg::Show() {
    cStatusDlg::Show();
    RepaintChildren(GetWindow());
}

WORD cCopyDesignDlg::Percent(WORD shown, WORD count) {
    // With shown at 0 the unsigned subtraction would wrap. The third of 25 phases gives 200 / 25 =
    // 8.
    if (count == 0 || shown == 0)
        return 0;
    return static_cast<WORD>((shown * 100u - 100u) / count);
}

void cCopyDesignDlg::SetPhase(WORD phase) {
    ++mShown;
    cString name;
    try {
        name = AppResourceModule().LoadGroupString(kGroupCopyPhases, phase);
    } catch (const cException&) {
        // A phase without a name shows none.
    }
    cString text = cString::cStringCopy(mSavedText);
    text.Substitute(name, 1);
    SetItemText(kCopyPhaseText, text);
    // The update lets a press of Cancel through.
    Update(Percent(mShown, mCount));
}
