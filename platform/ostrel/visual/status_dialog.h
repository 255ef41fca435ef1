#pragma once
// cStatusDialog: the class library's modeless status dialog of a document
// being printed. It is made for the document and the printing surface,
// built by its Init (a derived class builds its window from its template
// there), opened modeless with the program's other windows disabled, so
// that only its Cancel button takes input while the pages go out, and it
// hears of each page's start and end. Its cancel flag is what the printing
// surface (cPrinter) reads between the pages; Cancel sets it.
//
// Command 3 (the Cancel button, Escape, the close box) runs Cancel and
// leaves the window standing: the job that opened it deletes it.

#include "platform/ostrel/visual/dialog.h"

#include "platform/win/wintypes.h"

class cDocument;
class cPrinter;

class cStatusDialog : public cDialog {
    OSTREL_DECLARE_CLASS()
public:
    // For the pages of `document` going to `printer` (both borrowed).
    cStatusDialog(cDocument* document, cPrinter* printer);
    // Gives the program's windows their input back.
    ~cStatusDialog() override;

    // Builds the window; the base builds none.
    virtual void Init() {}
    // Init, then shows the window modeless with the window that owns it
    // disabled until the dialog goes.
    void OpenStatus();

    // The printing surface's notifications: a page starts (ShowPage with its
    // number) and a page is done.
    virtual void PageStarted(DWORD page) { ShowPage(page); }
    virtual void PageEnded(DWORD page) { (void)page; }
    // Shows the page being printed; the base shows nothing.
    virtual void ShowPage(DWORD page) { (void)page; }
    // Stops the printing: the cancel flag is set.
    virtual void Cancel() { mCancelFlag = 1; }

    WORD GetCancelFlag() const { return mCancelFlag; }
    cDocument* GetDocument() const { return mDocument; }
    cPrinter* GetPrinter() const { return mPrinter; }

    // 3 runs Cancel and answers 1; the rest as the library dialog.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

private:
    cDocument* mDocument;
    cPrinter* mPrinter;
    WORD mCancelFlag = 0;
    HWND mDisabledOwner = nullptr;
};
