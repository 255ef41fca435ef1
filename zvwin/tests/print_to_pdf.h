#pragma once
// Printing tests of the running program print to the PDF printer: a
// document's print information set to it, and the dialogs of File > Print
// answered as a user answers them.

#include "print/print_ids.h"
#include "print/print_info.h"
#include "print/printer_info.h"

#include "shell/docs/vantor_doc.h"

#include "platform/testkit/modal_driver.h"
#include "platform/win/dialog_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace programtest {

// The document prints on the PDF printer; false (a failure added) when it
// has no print information or no printer.
inline bool PrintOnPdf(cVantorDoc& document) {
    auto* info = ObjectCast<cPrintInfo>(document.GetPrintInfo());
    EXPECT_NE(info, nullptr);
    if (!info || !info->GetPrinterInfo()) {
        ADD_FAILURE() << "the document has no printer";
        return false;
    }
    info->GetPrinterInfo()->SetNames("PDF", "PDF", "FILE:");
    info->GetPrinterInfo()->FitDevModeToPrinter();
    return true;
}

// While it lives: the PDF printer's file dialog is given `pdf`, the print
// dialog is answered OK (and counted, its choice list's text kept), any
// other dialog is a failure and cancelled.
class PdfPrintAnswers {
public:
    explicit PdfPrintAnswers(std::string pdf)
        : mPdf(std::move(pdf)), mDriver([this](testkit::Modal& modal) {
              if (modal.kind() == testkit::Modal::Kind::FileDialog) {
                  modal.setItemText(edt1, mPdf);
                  modal.press(IDOK);
                  return;
              }
              if (modal.caption() != "Print") {
                  ADD_FAILURE() << "unexpected dialog " << modal.caption();
                  modal.press(IDCANCEL);
                  return;
              }
              ++printDialogs;
              choiceShown = modal.itemText(kPrintChoiceList);
              modal.press(IDOK);
          }) {}

    int printDialogs = 0;
    // What the print dialog's list of print choices showed.
    std::string choiceShown;

private:
    std::string mPdf;
    testkit::ModalDriver mDriver;
};

} // namespace programtest
