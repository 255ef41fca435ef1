/*
 * Stores the owner and centre flag for derived dialogs; the default command handler answers 0,
 * meaning not handled.
 */
#include "shell/base_dialog.h"

OSTREL_DEFINE_CLASS(cBaseDialog, cObject)

cBaseDialog::cBaseDialog(cObject* owner, WORD centre) : mOwner(owner), mCentre(centre) {}

cBaseDialog::~cBaseDialog() = default;

int cBaseDialog::DoCommand(WORD, WORD, WORD, WORD) {
    return 0;
}

void cBaseDialog::SetTemplate(cObject*, WORD) {}
