/*
 * Opens a print job's status window with its owner disabled, turns the cancel command into Cancel,
 * and enables the owner again on destruction.
 */
#include "platform/ostrel/visual/status_dialog.h"

#include "platform/ostrel/visual/document.h"
#include "platform/ostrel/visual/window.h"

OSTREL_DEFINE_CLASS(cStatusDialog, cDialog)

cStatusDialog::cStatusDialog(cDocument* document, cPrinter* printer)
    : cDialog(document), mDocument(document), mPrinter(printer) {}

cStatusDialog::~cStatusDialog() {
    if (mDisabledOwner && IsWindow(mDisabledOwner))
        EnableWindow(mDisabledOwner, TRUE);
}

void cStatusDialog::OpenStatus() {
    Init();
    if (!GetWindow() || !GetWindow()->GetHandle())
        return;
    HWND owner = ::GetWindow(GetWindow()->GetHandle(), GW_OWNER);
    // Only an owner disabled here is remembered, so one that was already disabled stays so when
    // the dialog goes.
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        mDisabledOwner = owner;
    }
    Open(0);
}

WORD cStatusDialog::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kCommandCancel) {
        Cancel();
        return 1;
    }
    return cDialog::DoCommand(command, a, b, c);
}
