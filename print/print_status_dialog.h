#pragma once
// cPrintStatusDlg: the window that shows, while pages go to the printer,
// which document prints and which page is under way, with a Cancel button
// (template 33000: control 100 the page, 101 the document, each text with
// the placeholder %%1). Cancel sets the cancel flag the printing surface
// reads between the pages and shows "Printing Cancelled".

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/status_dialog.h"

class cPrintStatusDlg : public cStatusDialog {
    OSTREL_DECLARE_CLASS()
public:
    cPrintStatusDlg(cDocument* printView, cPrinter* printManager);
    ~cPrintStatusDlg() override;

    // Builds the window from its template and names the document.
    void Init() override;
    // The page being printed (its row).
    void ShowPage(DWORD page) override;
    void Cancel() override;
    // 3 (Cancel) runs Cancel; the rest as the status dialog.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

private:
    cString mPageTemplate;
    cString mDocumentTemplate;
    cVisual* mPageText = nullptr;
    cVisual* mDocumentText = nullptr;
};
