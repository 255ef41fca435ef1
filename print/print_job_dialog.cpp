/*
 * Runs the common print dialog for a print job and turns what the user did into a result code.
 * RunModal lends the printer's PRINTDLG record two templates, two hooks and a pointer to the
 * dialog object, calls PrintDlg, then takes them back. While PrintDlg runs, PRINTJOBHOOKFN finds
 * that object through lCustData at WM_INITDIALOG, keeps it in gCurrentDialog and writes result and
 * print choice into it as buttons are pressed. ReportFailure makes sense after a run that ended as
 * failed.
 */
#include "print/print_job_dialog.h"

#include "print/print_ids.h"
#include "print/print_info.h"
#include "print/print_template.h"
#include "print/printer_info.h"
#include "print/printer_setup_dialog.h"

#include "foundation/core/message_dialog.h"

#include "shell/docs/vantor_doc.h"

#include "platform/ostrel/collection.h"
#include "platform/ostrel/string.h"

#include <cstdio>

namespace {

// The print-job dialog the hook works on; set when the common dialog
// starts, cleared when it ends.
cPrintJobDlg* gCurrentDialog = nullptr;

// SetWindowPos flags: no size and no z-order change.
constexpr UINT kPlaceOnly = SWP_NOSIZE | SWP_NOZORDER;

// Clears the current dialog however the common dialog ends.
class Current {
public:
    ~Current() { gCurrentDialog = nullptr; }
};

} // namespace

// Example: a 424 by 318 window on a 1024 by 768 screen goes to x = (1024 - 424) / 2 = 300 and y =
// (768 - 318) / 3 = 150.
void PlacePrintDialog(HWND dialog) {
    RECT frame{};
    GetWindowRect(dialog, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 3;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, kPlaceOnly);
}

std::string PrintDialogFailureText(DWORD extendedError) {
    const char* reason = "the printer could not be set up";
    switch (extendedError) {
    case PDERR_NODEFAULTPRN:
    case PDERR_NODEVICES:
        reason = "no printer is installed";
        break;
    case PDERR_PRINTERNOTFOUND:
        reason = "the printer is no longer installed";
        break;
    case CDERR_NOTEMPLATE:
    case CDERR_FINDRESFAILURE:
    case CDERR_LOADRESFAILURE:
        reason = "a part of the program's resources is missing";
        break;
    case CDERR_MEMALLOCFAILURE:
    case CDERR_MEMLOCKFAILURE:
        reason = "there is not enough memory";
        break;
    // An error without a text of its own keeps the general reason set at the top; its code still
    // reaches the user.
    default:
        break;
    }
    char code[16];
    // At least four hexadecimal digits: CDERR_FINDRESFAILURE, 6, reads "0006". A DWORD needs at
    // most eight, so the buffer holds it with its terminator.
    std::snprintf(code, sizeof code, "%04lX", static_cast<unsigned long>(extendedError));
    return std::string("The print dialog could not be shown: ") + reason + " (error " + code + ").";
}

cPrintJobDlg::cPrintJobDlg(cVantorDoc* document, cPrintInfo& printInfo, const cCollection& choices,
                           WORD& printChoice, WORD hideButtons, WORD showChoices)
    : cBaseDialog(document, 1), mPrintInfo(printInfo), mChoices(choices), mPrintChoice(printChoice),
      mHideButtons(hideButtons), mShowChoices(showChoices) {}

cPrintJobDlg::~cPrintJobDlg() = default;

cPrintJobDlg* CurrentPrintJobDialog() {
    return gCurrentDialog;
}

void cPrintJobDlg::RunModal() {
    cPrinterInfo* printer = mPrintInfo.GetPrinterInfo();
    if (!printer) {
        // PrintDlg is not called here, so the error is set by hand to give ReportFailure a reason
        // to show.
        mExtendedError = PDERR_NODEFAULTPRN;
        SetResult(kPrintResultFailed);
        return;
    }
    PRINTDLG& record = printer->GetPrintDlg();
    const cPrintTemplate print(kPrintDialogTemplate);
    const cPrintTemplate setup(kPrinterSetupTemplate);
    record.lStructSize = sizeof record;
    record.hPrintTemplate = print.Get();
    record.hSetupTemplate = setup.Get();
    record.lpfnPrintHook = &PRINTJOBHOOKFN;
    record.lpfnSetupHook = &PRINTSETUPHOOKFN;
    // PrintDlg passes the record's address to the print hook with WM_INITDIALOG, which is how the
    // hook gets back to this object.
    record.lCustData = reinterpret_cast<LPARAM>(this);
    record.hwndOwner = cPrintTemplate::Owner();
    record.Flags = PD_NOSELECTION | PD_COLLATE | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK |
                   PD_ENABLEPRINTTEMPLATEHANDLE | PD_ENABLESETUPTEMPLATEHANDLE;
    // Set before the call, because the hook may not run at all. A Cancel left from an earlier run
    // would otherwise keep the extended error from being read below.
    SetResult(kPrintResultFailed);
    BOOL shown = FALSE;
    {
        const Current current;
        shown = PrintDlg(&record);
    }
    if (!shown && GetResult() != kPrintResultCancel) {
        mExtendedError = CommDlgExtendedError();
        // A dialog closed without OK (its window gone) is a cancel.
        SetResult(mExtendedError ? kPrintResultFailed : kPrintResultCancel);
    }
    // The record belongs to the printer description and outlives this call, while the templates
    // and this object do not. The flags go with the pointers; PD_COLLATE and the page range flag
    // stay as the user's answers.
    record.lpfnPrintHook = nullptr;
    record.lpfnSetupHook = nullptr;
    record.hPrintTemplate = nullptr;
    record.hSetupTemplate = nullptr;
    record.lCustData = 0;
    record.Flags &= ~(PD_ENABLEPRINTTEMPLATEHANDLE | PD_ENABLESETUPTEMPLATEHANDLE |
                      PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK | PD_NOSELECTION);
    printer->ClearDefaultFlag();
}

void cPrintJobDlg::ReportFailure() const {
    cStopMessage(nullptr, cString(PrintDialogFailureText(mExtendedError)), cString(kPrintCaption),
                 MB_OK)
        .Execute();
}

UINT PRINTJOBHOOKFN(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* record = reinterpret_cast<const PRINTDLG*>(lParam);
        gCurrentDialog = record ? reinterpret_cast<cPrintJobDlg*>(record->lCustData) : nullptr;
        cPrintJobDlg* job = gCurrentDialog;
        if (!job)
            return 0;
        // The buttons are hidden, not removed, so the template's layout stays as it is.
        if (job->GetHideButtons()) {
            ShowWindow(GetDlgItem(dialog, kPrintPreviewButton), SW_HIDE);
            ShowWindow(GetDlgItem(dialog, kPrintSetupButton), SW_HIDE);
        }
        HWND list = GetDlgItem(dialog, kPrintChoiceList);
        if (job->GetChoices().IsEmpty() || !job->GetShowChoices()) {
            ShowWindow(list, SW_HIDE);
            ShowWindow(GetDlgItem(dialog, kPrintChoiceLabel), SW_HIDE);
        } else {
            for (std::size_t i = 0; i < job->GetChoices().Count(); ++i) {
                const cString* text = job->GetChoices().AtAs<cString>(i);
                // A null element still adds an empty line, since the list index is later stored as
                // the index into the choices. For the same reason the template's list must not
                // sort.
                SendMessage(list, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(text ? text->Buffer() : ""));
            }
            SendMessage(list, CB_SETCURSEL, 0, 0);
        }
        return 0;
    }
    case WM_SHOWWINDOW:
        if (wParam)
            PlacePrintDialog(dialog);
        return 0;
    case WM_COMMAND: {
        cPrintJobDlg* job = gCurrentDialog;
        if (!job)
            return 0;
        switch (LOWORD(wParam)) {
        case kPrintPreviewButton:
            // OK goes first, so that the common dialog takes the settings over and closes. That
            // nested message sets the result to OK, so Preview must be written after it.
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
            job->SetResult(kPrintResultPreview);
            break;
        case IDOK: {
            HWND list = GetDlgItem(dialog, kPrintChoiceList);
            // With the list hidden the caller's print choice stays untouched.
            if (list && IsWindowVisible(list)) {
                const LRESULT chosen = SendMessage(list, CB_GETCURSEL, 0, 0);
                job->SetPrintChoice(chosen < 0 ? kNoPrintChoice : static_cast<WORD>(chosen));
            }
            job->SetResult(kPrintResultOk);
            break;
        }
        case IDCANCEL:
            job->SetResult(kPrintResultCancel);
            break;
        default:
            break;
        }
        return 0;
    }
    default:
        return 0;
    }
}
