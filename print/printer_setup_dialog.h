#pragma once
// cPrinterSetupDlg: the Printer Setup command's dialog: the common print
// dialog in its set-up form over the document's printer, from template
// 1539 with the hook PRINTSETUPHOOKFN (which only places the window). The
// result is 2 when the user confirmed (the device mode refreshed from the
// printer when the printer or its settings changed), 3 when the user
// cancelled, 0 when the dialog failed (its extended error kept and shown).

#include "foundation/core/base_dialog.h"

#include "platform/win/windows.h"

class cPrintInfo;
class cVantorDoc;

class cPrinterSetupDlg : public cBaseDialog {
public:
    cPrinterSetupDlg(cVantorDoc* document, cPrintInfo& printInfo);
    ~cPrinterSetupDlg() override;

    void RunModal() override;
    DWORD GetExtendedError() const { return mExtendedError; }

private:
    cPrintInfo& mPrintInfo;
    DWORD mExtendedError = 0;
};

// The set-up dialog's hook: places the window; always 0.
UINT PRINTSETUPHOOKFN(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
