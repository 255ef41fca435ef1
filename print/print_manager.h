#pragma once
// cPrintManager: the printing surface of one print job: the printer of the
// job's print information, with the job's page geometry. A page is the
// printable rectangle (display pixels, from (0, 0)); its drawing starts at
// the effective margins, measured on the printer's printable area.

#include "platform/ostrel/visual/printer.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/wintypes.h"

class cPrintSettings;

// The page parameters of a print job, which its surface reads. Rows and
// columns are counted from 1; a count of 0 is not known in advance.
struct cPageParameters {
    WORD copies = 1;
    WORD collate = 0;
    DWORD firstRow = 1;
    DWORD lastRow = 0xFFFFFFFF;
    DWORD columns = 0;
    DWORD rows = 0;
    DWORD currentColumn = 1;
    DWORD currentRow = 1;
    cPoint paperSize;
    // The printer's unprintable border: left, top, right, bottom widths.
    cRect unprintable;
    // The effective margins, the same four sides.
    cRect margins;
    // Added to the drawing origin of every page: (0, 0) when printing, the
    // effective left and top margins in the preview.
    cPoint pageOffset;
    cPoint printableSize;
    // The printable rectangle on the paper.
    cRect printableRect;
};

class cPrintManager : public cPrinter {
public:
    // For `document`'s pages drawn on `pane`, printed on `settings`' printer
    // (all borrowed), with the job's `parameters` (borrowed, they outlive
    // the surface).
    cPrintManager(cDocument* document, cPane* pane, cPrintSettings* settings,
                  const cPageParameters& parameters);
    ~cPrintManager() override;

    // (0, 0, printable width, printable height).
    cRect GetPageRect() const override;
    // The effective margins less the unprintable border, at the left and top.
    cPoint GetPageOffset() const override;
    // Column and row back to 1, then the page ends.
    WORD EndPage(WORD flag = 1) override;
    // Keeps the page's column and row, then begins the page (its row the
    // printer's page number).
    WORD StartPageAt(DWORD column, DWORD row);

    DWORD GetColumn() const { return mColumn; }
    DWORD GetRow() const { return mRow; }

private:
    DWORD mColumn = 1;
    DWORD mRow = 1;
    const cPageParameters& mParameters;
};
