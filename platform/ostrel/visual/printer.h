#pragma once
// cPrinter: the printing surface a print job draws its pages on. It is built
// either over a device context (a printer's stand-in of page images, or the
// surface of a view that shows pages) or for a printer's settings
// (cPrintSettings), whose printer DC it makes when the document begins and
// deletes when it ends. The job begins the document, begins and ends each
// page and ends the document; between a page's begin and end, a drawing
// context opened on a pane whose printer link is this surface
// (cPane::SetPrinter) draws on the page.
//
// Drawing units. The panes draw in display pixels (the screen's logical
// resolution); on a printer whose resolution differs the surface maps them
// onto its dots (an anisotropic mapping of display pixels per inch onto the
// printer's dots per inch), so a drawing lands in the same place at every
// resolution. The page's drawing origin is the surface's origin (device
// units) plus its page offset (display pixels, GetPageOffset), both taken
// into the device context by UpdateContext, which BeginPage runs.
//
// Cancelling. While a document prints, the surface lets the messages of its
// status dialog through between the pages (the printer's abort procedure)
// and reads the dialog's cancel flag: a document cancelled there is
// abandoned at the end of the page, and the step throws cPrinterException
// of the kind UserAbort. A printer that fails (a file that cannot be
// written, a queue that went away) throws cPrinterException naming the
// printer and the reason.

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/handler_ref.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/windows.h"

class cDocument;
class cPane;
class cPrintSettings;
class cStatusDialog;

class cPrinter {
public:
    // Takes over `dc` (null makes a surface that prints nothing: every step
    // answers 0). With `owned` false the DC stays the caller's.
    explicit cPrinter(HDC dc, bool owned = true);
    // A surface for `document`'s pages, drawn on `pane` (both borrowed, may
    // be null), printed on the printer of `settings` (borrowed; it must
    // outlive the surface). Its printer DC is made by BeginDocument.
    cPrinter(cDocument* document, cPane* pane, cPrintSettings* settings);
    virtual ~cPrinter();
    cPrinter(const cPrinter&) = delete;
    cPrinter& operator=(const cPrinter&) = delete;

    // The device context drawn on now, or null.
    virtual HDC GetDC() const { return mDC; }
    cDocument* GetDocument() const { return mDocument; }
    cPane* GetPane() const { return mPane; }
    cPrintSettings* GetSettings() const { return mSettings; }

    // The page's extent in device units: (0, 0, width, height) of the
    // printable area.
    virtual cRect GetPageRect() const;
    // Where the page's drawing starts on the printable area, in display
    // pixels; the base answers (0, 0).
    virtual cPoint GetPageOffset() const { return cPoint{}; }

    // The drawing origin in device units (initially (0, 0)); SetOrigin takes
    // effect with UpdateContext.
    cPoint GetOrigin() const { return mOrigin; }
    void SetOrigin(cPoint origin) { mOrigin = origin; }
    // Puts the mapping and the origin into the device context.
    void UpdateContext();
    // Device units per display pixel: the printer's dots per inch over the
    // display's pixels per inch on each axis (x, then y, as numerator and
    // denominator pairs).
    cPoint GetDeviceResolution() const;
    static cPoint GetDisplayResolution();
    // A length of display pixels in the device's units (rounded to nearest).
    cPoint ToDeviceUnits(cPoint point) const;

    // The document's name for the printer's records and the status window.
    void SetTitle(const cString& title) { mTitle = cString::cStringCopy(title); }
    const cString& GetTitle() const { return mTitle; }
    // The dialog whose cancel flag stops the document (borrowed; it may go
    // first). Null: none.
    void SetStatusDialog(cStatusDialog* dialog);
    // The user cancelled the document in the status dialog.
    bool IsCancelled() const;

    // Each answers 1, or 0 when the printer refuses the step out of order.
    // A printer that fails, or a document cancelled, throws
    // cPrinterException (the document abandoned first).
    WORD BeginDocument(const cString& name);
    // `page` is the page's number for the printer's own records.
    WORD BeginPage(LONG page);
    // Flag 1 keeps the page; 0 is the same here (the printer keeps every
    // page it was given).
    virtual WORD EndPage(WORD flag = 1);
    // Flag 1 ends the document; 0 abandons it and its pages.
    WORD EndDocument(WORD flag);
    WORD IsPrintingPage() const { return mInPage ? 1 : 0; }
    WORD IsPrintingDocument() const { return mInDocument ? 1 : 0; }

private:
    // The printer's name for messages: the device, or "the printer".
    std::string PrinterName() const;
    [[noreturn]] void Fail(const char* step);
    [[noreturn]] void Abandon();
    // The document abandoned (nothing of it printed) and its DC given back.
    void StopDocument();
    void ReleaseDC();
    static BOOL AbortProcedure(HDC dc, int code);

    HDC mDC = nullptr;
    bool mOwned = true;
    cDocument* mDocument = nullptr;
    cPane* mPane = nullptr;
    cPrintSettings* mSettings = nullptr;
    cPoint mOrigin;
    cString mTitle;
    cHandlerRef mStatus;
    bool mInPage = false;
    bool mInDocument = false;
};
