/*
 * Shows progress from a text pattern read once from the template. The constructor fills in the
 * total, which stays fixed; each update then fills the current number into a copy of the pattern
 * and moves the thermometer.
 */
#include "massops/transfer/copy_thermo_dialog.h"

#include "massops/massops_ids.h"

#include "platform/win/kernel.h"

OSTREL_DEFINE_CLASS(cCopyThermoDlg, cStatusDlg)

cCopyThermoDlg::cCopyThermoDlg(cObject* owner, WORD templateId, LONG total, LONG current)
    : cStatusDlg(owner, templateId, 0, 0), mTotal(total) {
    mPattern = GetItemText(kProgressText);
    cString number;
    number.SetLong(total);
    mPattern.Substitute(number, 2);
    ShowCurrent(current);
}

cCopyThermoDlg::~cCopyThermoDlg() = default;

WORD cCopyThermoDlg::Percent(LONG current, LONG total) {
    if (total == 0)
        return 0;
    // For example, 2 of 3 gives 66.67, which is cut to 66; 100 appears only once current reaches
    // the total.
    const float share = static_cast<float>(current) / static_cast<float>(total) * 100.0f;
    return static_cast<WORD>(static_cast<SHORT>(share));
}

void cCopyThermoDlg::ShowCurrent(LONG current) {
    // Substituting into the pattern itself would use up its "%%1" and freeze the text at the first
    // number.
    cString text = cString::cStringCopy(mPattern);
    cString number;
    number.SetLong(current);
    text.Substitute(number, 1);
    SetItemText(kProgressText, text);
}

cString cCopyThermoDlg::GetProgressText() const {
    return GetItemText(kProgressText);
}

void cCopyThermoDlg::SetProgress(LONG current) {
    const DWORD now = GetTickCount();
    // Unsigned difference: a tick count that wrapped still measures right.
    if (mUpdated && current < mTotal && now - mLastUpdate < kUpdateInterval)
        return;
    mUpdated = true;
    mLastUpdate = now;
    ShowCurrent(current);
    Update(Percent(current, mTotal));
}
