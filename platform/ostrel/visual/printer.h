#pragma once
// cPrinter: the printing surface a print job draws its pages on, over a
// printer's device context (which it owns and deletes). The job begins the
// document, begins and ends each page and ends the document; between a
// page's begin and end, a drawing context opened on a pane whose printer
// link is this surface (cPane::SetPrinter) draws on the page.

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/windows.h"

class cPrinter {
public:
    // Takes over `dc` (null makes a surface that prints nothing: every
    // step answers 0).
    explicit cPrinter(HDC dc);
    virtual ~cPrinter();
    cPrinter(const cPrinter&) = delete;
    cPrinter& operator=(const cPrinter&) = delete;

    HDC GetDC() const { return mDC; }
    // The page's extent in device units: (0, 0, width, height) of the
    // printable area.
    virtual cRect GetPageRect() const;

    // Each answers 1, or 0 when the printer refuses the step (out of order
    // or failed); nothing is thrown.
    WORD BeginDocument(const cString& name);
    // `page` is the page's number for the printer's own records.
    WORD BeginPage(LONG page);
    WORD EndPage();
    // Flag 1 ends the document; 0 abandons it and its pages.
    WORD EndDocument(WORD flag);
    WORD IsPrintingPage() const { return mInPage ? 1 : 0; }

private:
    HDC mDC;
    bool mInPage = false;
};
