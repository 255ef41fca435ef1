/*
 * Runs the common print dialog in its set-up form on the PRINTDLG held by the document's printer
 * description, so the user's choice lands there directly. RunModal lends the record a template, a
 * hook and flags for one call, turns the answer into a result code and takes them back before a
 * failure is shown.
 */
#include "print/printer_setup_dialog.h"

#include "print/print_ids.h"
#include "print/print_info.h"
#include "print/print_job_dialog.h"
#include "print/print_template.h"
#include "print/printer_info.h"

#include "foundation/core/message_dialog.h"

#include "shell/docs/vantor_doc.h"

cPrinterSetupDlg::cPrinterSetupDlg(cVantorDoc* document, cPrintInfo& printInfo)
    : cBaseDialog(document, 1), mPrintInfo(printInfo) {}

cPrinterSetupDlg::~cPrinterSetupDlg() = default;

void cPrinterSetupDlg::RunModal() {
    cPrinterInfo* printer = mPrintInfo.GetPrinterInfo();
    if (!printer) {
        mExtendedError = PDERR_NODEFAULTPRN;
        SetResult(kPrintResultFailed);
        return;
    }
    PRINTDLG& record = printer->GetPrintDlg();
    // Noted before the call, since PrintDlg may put other blocks in the record; a new handle in
    // either field brings the refresh below.
    const HGLOBAL modeBefore = record.hDevMode;
    const HGLOBAL namesBefore = record.hDevNames;
    printer->ClearDefaultFlag();

    const cPrintTemplate setupTemplate(kPrinterSetupTemplate);
    record.lStructSize = sizeof record;
    record.hSetupTemplate = setupTemplate.Get();
    record.lpfnSetupHook = &PRINTSETUPHOOKFN;
    record.lCustData = reinterpret_cast<LPARAM>(this);
    record.hwndOwner = cPrintTemplate::Owner();
    record.Flags = PD_PRINTSETUP | PD_ENABLESETUPHOOK | PD_ENABLESETUPTEMPLATEHANDLE;

    if (PrintDlg(&record)) {
        if (record.hDevMode != modeBefore || record.hDevNames != namesBefore)
            printer->RefreshFromDriver();
        SetResult(kPrintResultOk);
        printer->ClearDefaultFlag();
    } else {
        // PrintDlg returns zero for a cancel as well as an error; an extended error of 0 tells
        // them apart.
        mExtendedError = CommDlgExtendedError();
        SetResult(mExtendedError == 0 ? kPrintResultCancel : kPrintResultFailed);
    }
    // The record outlives this call, while the template object and this dialog do not, so no
    // pointer to them may stay in it.
    record.lpfnSetupHook = nullptr;
    record.hSetupTemplate = nullptr;
    record.lCustData = 0;
    record.Flags &= ~(PD_PRINTSETUP | PD_ENABLESETUPHOOK | PD_ENABLESETUPTEMPLATEHANDLE);
    if (GetResult() == kPrintResultFailed)
        cStopMessage(nullptr, cString(PrintDialogFailureText(mExtendedError)),
                     cString(kPrintCaption), MB_OK)
            .Execute();
}

UINT PRINTSETUPHOOKFN(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_SHOWWINDOW && wParam)
        PlacePrintDialog(dialog);
    return 0;
}
