/*
 * Shows a running count by filling in a text template read once from the dialog's own control.
 */
#include "engine/document/recovery_dialog.h"

OSTREL_DEFINE_CLASS(cRecoverDialog, cStatusDlg)

namespace {
cString Decimal(WORD value) {
    cString text;
    text.SetUnsigned(value);
    return text;
}
} // namespace

cRecoverDialog::cRecoverDialog(cObject* owner, WORD templateId, WORD total)
    : cStatusDlg(owner, templateId, 0, 0) {
    // Read before SetCount overwrites the control. With a total of 40 the template becomes "%%1 of
    // 40", and SetCount(7) shows "7 of 40".
    GetItemText(kCountFieldId, mCountTemplate);
    mCountTemplate.Substitute(Decimal(total), 2);
    SetCount(0);
}

cRecoverDialog::~cRecoverDialog() = default;

void cRecoverDialog::SetCount(WORD count) {
    cString text = mCountTemplate;
    text.Substitute(Decimal(count), 1);
    SetItemText(kCountFieldId, text);
}
