/*
 * Shows the progress of a print job in a window built from a template. Init keeps the two texts
 * with their placeholders and fills in the document's title; ShowPage then fills the page text
 * anew for each page, so Init must come first.
 */
#include "print/print_status_dialog.h"

#include "print/print_ids.h"

#include "foundation/core/app_resources.h"

#include "platform/ostrel/visual/printer.h"
#include "platform/ostrel/visual/visual.h"

OSTREL_DEFINE_CLASS(cPrintStatusDlg, cStatusDialog)

namespace {

constexpr const char* kPrintingCancelled = "Printing Cancelled";

} // namespace

cPrintStatusDlg::cPrintStatusDlg(cDocument* printView, cPrinter* printManager)
    : cStatusDialog(printView, printManager) {}

cPrintStatusDlg::~cPrintStatusDlg() = default;

void cPrintStatusDlg::Init() {
    InitFromTemplate(AppResourceModule(), kPrintStatusTemplate);
    mPageText = GetItem(kStatusPageText);
    mDocumentText = GetItem(kStatusDocumentText);
    if (mPageText)
        mPageTemplate = mPageText->GetText();
    if (mDocumentText) {
        mDocumentTemplate = mDocumentText->GetText();
        // Substitution works on a copy, so the kept template still has its placeholder.
        cString text = cString::cStringCopy(mDocumentTemplate);
        text.Substitute(GetPrinter() ? GetPrinter()->GetTitle() : cString(), 1);
        mDocumentText->SetText(text);
    }
    // Keeps the bare placeholder from showing before the first page.
    if (mPageText)
        mPageText->SetText(cString(""));
}

void cPrintStatusDlg::ShowPage(DWORD page) {
    if (!mPageText)
        return;
    cString number;
    number.SetLong(static_cast<LONG>(page));
    cString text = cString::cStringCopy(mPageTemplate);
    text.Substitute(number, 1);
    mPageText->SetText(text);
}

// The base class handles the cancelling; this adds the message, which a later ShowPage would
// replace.
void cPrintStatusDlg::Cancel() {
    cStatusDialog::Cancel();
    if (mPageText)
        mPageText->SetText(cString(kPrintingCancelled));
}

WORD cPrintStatusDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kCommandCancel) {
        Cancel();
        return 1;
    }
    return cStatusDialog::DoCommand(command, a, b, c);
}
