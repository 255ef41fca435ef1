#pragma once
// cPrintManager: the printing surface a document's pages go to, and the
// order in which it asks the document for them. The document shown is
// asked for the document that prints (BeginPrint, with the user's choice
// of every record or the one shown) and for its print choices; then that
// document counts its pages on the printer's page and draws them one by
// one, from page 1, on its drawing pane, which is linked to this printer
// meanwhile; the shown document ends the printing (EndPrint).
//
// There is no print dialog, page set-up or printer choice here: a page is
// the printer's whole printable area, and the printer is the one given.

#include "platform/ostrel/visual/printer.h"

#include <vector>

class cVantorDoc;

class cPrintManager : public cPrinter {
public:
    // Takes over the printer's device context, as cPrinter does.
    explicit cPrintManager(HDC dc);
    ~cPrintManager() override;

    // Prints the pages of `shown` (every record when `everyRecord` is 1)
    // as one printer document named `name`. Answers the number of pages
    // printed; 0 when the document had none or the printer refused to
    // start the document; 0 too when the printer refused a page, the
    // document then abandoned. The shown document gets its EndPrint whenever its
    // BeginPrint answered a document.
    DWORD PrintDocument(cVantorDoc& shown, WORD everyRecord, const cString& name);

    // The choices the printed document offered (its AddPrintChoices).
    const std::vector<cString>& GetPrintChoices() const { return mChoices; }

private:
    std::vector<cString> mChoices;
};
