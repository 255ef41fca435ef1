#pragma once
// cPrintJobDlg: the print dialog of a print job: the common print dialog
// over the document's printer, from the resource library's templates 1538
// (print) and 1539 (printer set-up, behind Setup), with the hook
// PRINTJOBHOOKFN, which adds a Preview button, the document's print choices
// and the program's results: 2 OK, 100 Preview, 3 Cancel, 0 when the common
// dialog failed (its extended error kept).

#include "foundation/core/base_dialog.h"

#include "platform/win/windows.h"

class cCollection;
class cPrintInfo;
class cVantorDoc;

class cPrintJobDlg : public cBaseDialog {
public:
    // `choices` holds the texts of the print choices (cString elements);
    // `printChoice` takes the chosen index (0xFFFF for none) on OK. With
    // `hideButtons` Preview and Setup are hidden; with `showChoices` 0, or
    // no choices, the choice list is.
    cPrintJobDlg(cVantorDoc* document, cPrintInfo& printInfo, const cCollection& choices,
                 WORD& printChoice, WORD hideButtons, WORD showChoices);
    ~cPrintJobDlg() override;

    // Shows the common dialog; the result is GetResult's.
    void RunModal() override;

    const cCollection& GetChoices() const { return mChoices; }
    WORD GetHideButtons() const { return mHideButtons; }
    WORD GetShowChoices() const { return mShowChoices; }
    void SetPrintChoice(WORD choice) { mPrintChoice = choice; }
    DWORD GetExtendedError() const { return mExtendedError; }
    // Tells the user that the print dialog could not be shown, and why.
    void ReportFailure() const;

private:
    cPrintInfo& mPrintInfo;
    const cCollection& mChoices;
    WORD& mPrintChoice;
    WORD mHideButtons;
    WORD mShowChoices;
    DWORD mExtendedError = 0;
};

// The print dialog's hook; always 0, so the common dialog handles every
// message as well.
UINT PRINTJOBHOOKFN(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The print-job dialog being shown, or null.
cPrintJobDlg* CurrentPrintJobDialog();

// Places a print dialog's window as the print dialogs' hooks do: centred
// across, its top at a third of the free height.
void PlacePrintDialog(HWND dialog);
// The text that tells why a common print dialog failed (its extended error).
std::string PrintDialogFailureText(DWORD extendedError);
