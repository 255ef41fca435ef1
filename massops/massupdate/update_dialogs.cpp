/*
 * Puts up the modal boxes of a mass update and its progress box, and hands the user's answers to
 * whoever opened them. The record-by-record box keeps no state of the run: it passes each Update
 * or Skip to the document, asks AtEnd() afterwards, and returns any closing command as the result
 * of Execute(). The options box copies three flags from the spec into check boxes before it opens,
 * and back again only on OK. The progress box adds to its base class just its reaction to Cancel.
 */
#include "massops/massupdate/update_dialogs.h"

#include "massops/massops_ids.h"
#include "massops/massupdate/update_mode_document.h"

#include "engine/session/db_record_walker.h"
#include "engine/session/db_stored_object.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/visual.h"

OSTREL_DEFINE_CLASS(cUpdateThermoDlg, cCopyThermoDlg)
OSTREL_DEFINE_CLASS(cUpdateConfirmDlg, cBaseDialog)
OSTREL_DEFINE_CLASS(cUpdateOptionsDlg, cBaseDialog)

// ---- progress -----------------------------------------------------------------------------

cUpdateThermoDlg::cUpdateThermoDlg(cObject* owner, LONG total, LONG current)
    : cCopyThermoDlg(owner, kTemplateUpdateProgress, total, current) {}

cUpdateThermoDlg::~cUpdateThermoDlg() = default;

// The base class gets the command last, whatever happened before. A text that cannot be loaded is
// reported, but the button is still greyed and the cancel still passed on. The loop in UpdateStep
// looks at the cancel flag between records.
WORD cUpdateThermoDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kProgressCancel) {
        try {
            SetItemText(kProgressText,
                        AppResourceModule().LoadGroupString(kGroupMassTexts, kTextUpdateStopping));
        } catch (const cException& failure) {
            ReportException(failure);
        }
        if (cVisual* cancel = GetItem(kProgressCancel))
            cancel->Enable(0);
    }
    return cCopyThermoDlg::DoCommand(command, a, b, c);
}

// ---- record by record -----------------------------------------------------------------------

cUpdateConfirmDlg::cUpdateConfirmDlg(cUpdateModeDocument* owner)
    : cBaseDialog(owner, 1), mDocument(owner) {
    SetTemplate(this, kTemplateUpdateConfirm);
}

cUpdateConfirmDlg::~cUpdateConfirmDlg() = default;

int cUpdateConfirmDlg::Execute() {
    // Cleared first, so that an answer left from an earlier showing cannot be returned.
    SetResult(0);
    RunModal();
    return GetResult();
}

WORD cUpdateConfirmDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kCmdUpdateRecord:
        case kCmdSkipRecord:
            // The document catches and reports its own failures, so a failed step comes back here
            // like any other, and the box stays open unless AtEnd() holds. Closing with kCommandOK
            // makes RunWalk do nothing more, as it goes on only for kCmdUpdateAll.
            mDocument->DoCommand(command, 0, 0, 0);
            if (mDocument->AtEnd()) {
                SetResult(kCommandOK);
                EndDialog(kCommandOK);
            }
            return 1;
        case kCmdUpdateAll:
        case kCommandOK:
        case kCommandCancel:
            SetResult(command);
            EndDialog(command);
            return 1;
        default:
            return cBaseDialog::DoCommand(command, a, b, c);
        }
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
}

// ---- options ------------------------------------------------------------------------------------

cUpdateOptionsDlg::cUpdateOptionsDlg(cObject* owner, cDbStoredKind4* spec)
    : cBaseDialog(owner, 1), mSpec(spec) {
    SetTemplate(this, kTemplateUpdateOptions);
}

cUpdateOptionsDlg::~cUpdateOptionsDlg() = default;

int cUpdateOptionsDlg::Execute() {
    if (mSpec) {
        SetItemCheck(kOptionStartValues, mSpec->GetFlagA());
        SetItemCheck(kOptionFieldPrograms, mSpec->GetFlagB());
        SetItemCheck(kOptionEntryRules, mSpec->GetFlagC());
    }
    SetResult(0);
    RunModal();
    // Any result but OK, including the 0 set above, counts as Cancel.
    return GetResult() == kCommandOK ? kCommandOK : kCommandCancel;
}

WORD cUpdateOptionsDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kOptionStartValues:
    case kOptionFieldPrograms:
    case kOptionEntryRules:
        // The check boxes keep their own state.
        return 1;
    case kCommandOK:
        if (mSpec)
            mSpec->SetFlags(IsItemChecked(kOptionStartValues) ? 1 : 0,
                            IsItemChecked(kOptionFieldPrograms) ? 1 : 0,
                            IsItemChecked(kOptionEntryRules) ? 1 : 0);
        SetResult(kCommandOK);
        EndDialog(kCommandOK);
        return 1;
    default:
        return cBaseDialog::DoCommand(command, a, b, c);
    }
}
