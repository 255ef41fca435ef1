#include "print/print_manager.h"

#include "shell/docs/vantor_doc.h"

#include "platform/ostrel/visual/pane.h"

namespace {

// Links the pane to the printer for the scope, and gives it back its link.
class PrinterLink {
public:
    PrinterLink(cPane* pane, cPrinter* printer) : mPane(pane) {
        if (!mPane)
            return;
        mBefore = mPane->GetPrinter();
        mPane->SetPrinter(printer);
    }
    ~PrinterLink() {
        if (mPane)
            mPane->SetPrinter(mBefore);
    }
    PrinterLink(const PrinterLink&) = delete;
    PrinterLink& operator=(const PrinterLink&) = delete;

private:
    cPane* mPane;
    cPrinter* mBefore = nullptr;
};

// Calls the shown document's EndPrint when the scope ends, however it ends.
class PrintEnd {
public:
    PrintEnd(cVantorDoc& shown, WORD everyRecord) : mShown(shown), mEveryRecord(everyRecord) {}
    ~PrintEnd() { mShown.EndPrint(mEveryRecord); }
    PrintEnd(const PrintEnd&) = delete;
    PrintEnd& operator=(const PrintEnd&) = delete;

private:
    cVantorDoc& mShown;
    WORD mEveryRecord;
};

} // namespace

cPrintManager::cPrintManager(HDC dc) : cPrinter(dc) {}

cPrintManager::~cPrintManager() = default;

DWORD cPrintManager::PrintDocument(cVantorDoc& shown, WORD everyRecord, const cString& name) {
    mChoices.clear();
    cVantorDoc* document = shown.BeginPrint(everyRecord);
    if (!document)
        return 0;
    const PrintEnd end(shown, everyRecord);
    document->AddPrintChoices(mChoices);
    const PrinterLink link(dynamic_cast<cPane*>(document->GetDrawingPane()), this);
    const cRect page = GetPageRect();
    DWORD pages = 0;
    document->CountPages(pages, page);
    if (pages == 0 || !BeginDocument(name))
        return 0;
    for (DWORD number = 1; number <= pages; ++number) {
        if (!BeginPage(static_cast<LONG>(number))) {
            EndDocument(0);
            return 0;
        }
        document->GetPageRect(number, page);
        if (!EndPage()) {
            EndDocument(0);
            return 0;
        }
    }
    EndDocument(1);
    return pages;
}
