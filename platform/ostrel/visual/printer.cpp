/*
 * Drives one print job over a printer DC, in the order BeginDocument, BeginPage and EndPage for
 * each page, then EndDocument. With settings, the DC is made when the document begins and released
 * when it ends or fails, and printer failures are thrown; without settings, they are answered with
 * 0. A cancel is thrown in both cases. gPrinting leads the static abort procedure back to the
 * object, whose status dialog supplies the cancel flag. mInDocument and mInPage guard the order of
 * the calls and decide whether AbortDoc is due.
 */
#include "platform/ostrel/visual/printer.h"

#include "platform/ostrel/printer_exception.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/print_settings.h"
#include "platform/ostrel/visual/status_dialog.h"
#include "platform/ostrel/visual/window.h"

#include <string>

namespace {

// The surface whose document is printing now: the printer's abort procedure
// has no word of its own to find it by. One document prints at a time.
cPrinter* gPrinting = nullptr;

// Rounds to the nearest, symmetrically around zero: 10 * 300 / 96 is 31.25 and gives 31, and -10
// gives -31. The product is formed in 64 bits so that it cannot overflow before the division. A
// denominator of 0 or less returns the value unscaled.
LONG Scaled(LONG value, LONG numerator, LONG denominator) {
    if (denominator <= 0)
        return value;
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<LONG>(product >= 0 ? (product + half) / denominator
                                          : (product - half) / denominator);
}

} // namespace

cPrinter::cPrinter(HDC dc, bool owned) : mDC(dc), mOwned(owned) {}

cPrinter::cPrinter(cDocument* document, cPane* pane, cPrintSettings* settings)
    : mDocument(document), mPane(pane), mSettings(settings) {}

cPrinter::~cPrinter() {
    if (gPrinting == this)
        gPrinting = nullptr;
    // An open document is aborted while the DC still exists; ReleaseDC may delete it.
    if (mInDocument && mDC)
        AbortDoc(mDC);
    ReleaseDC();
}

void cPrinter::ReleaseDC() {
    // A DC that is not owned is only forgotten; deleting it is left to its owner.
    if (mDC && mOwned)
        DeleteDC(mDC);
    mDC = nullptr;
}

cRect cPrinter::GetPageRect() const {
    HDC dc = GetDC();
    if (!dc)
        return cRect{};
    return cRect{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
}

cPoint cPrinter::GetDisplayResolution() {
    HDC screen = ::GetDC(nullptr);
    cPoint resolution{96, 96};
    if (screen) {
        resolution = cPoint{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
        ::ReleaseDC(nullptr, screen);
    }
    if (resolution.x <= 0 || resolution.y <= 0)
        resolution = cPoint{96, 96};
    return resolution;
}

cPoint cPrinter::GetDeviceResolution() const {
    HDC dc = GetDC();
    // A DC that is not a raster printer's gets the display's resolution, so ToDeviceUnits then
    // leaves points unchanged and UpdateContext sets no scaling.
    if (!dc || GetDeviceCaps(dc, TECHNOLOGY) != DT_RASPRINTER)
        return GetDisplayResolution();
    const cPoint resolution{GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)};
    return resolution.x > 0 && resolution.y > 0 ? resolution : GetDisplayResolution();
}

cPoint cPrinter::ToDeviceUnits(cPoint point) const {
    const cPoint device = GetDeviceResolution();
    const cPoint display = GetDisplayResolution();
    return cPoint{Scaled(point.x, device.x, display.x), Scaled(point.y, device.y, display.y)};
}

void cPrinter::UpdateContext() {
    HDC dc = GetDC();
    if (!dc)
        return;
    const cPoint device = GetDeviceResolution();
    const cPoint display = GetDisplayResolution();
    // Lets drawing code keep display units: with 96 dots per inch on the display and 300 on the
    // printer, 96 logical units cover 300 printer dots, one inch on both.
    if (device.x != display.x || device.y != display.y) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, display.x, display.y, nullptr);
        SetViewportExtEx(dc, device.x, device.y, nullptr);
    }
    // The viewport origin is in device units, so the page offset is converted before it is added.
    const cPoint offset = ToDeviceUnits(GetPageOffset());
    SetViewportOrgEx(dc, mOrigin.x + offset.x, mOrigin.y + offset.y, nullptr);
}

void cPrinter::SetStatusDialog(cStatusDialog* dialog) {
    mStatus = cHandlerRef(dialog);
}

bool cPrinter::IsCancelled() const {
    auto* dialog = static_cast<cStatusDialog*>(mStatus.Get());
    return dialog && dialog->GetCancelFlag();
}

std::string cPrinter::PrinterName() const {
    std::string driver, device, port;
    if (mSettings && mSettings->GetNames(driver, device, port) && !device.empty())
        return device;
    return std::string();
}

void cPrinter::Fail(const char* step) {
    // The error text is fetched first, because AbortDoc and DeleteDC in StopDocument may change
    // the last error.
    std::string reason = win::LastErrorText();
    if (reason.empty())
        reason = std::string("the printer refused to ") + step;
    StopDocument();
    throw cPrinterException(cPrinterException::Kind::Failed, PrinterName(), reason);
}

void cPrinter::Abandon() {
    StopDocument();
    throw cPrinterException(cPrinterException::Kind::UserAbort, PrinterName(),
                            "the printing was cancelled");
}

// Clears the job's state before Fail and Abandon throw. With settings the DC goes too, and the
// next BeginDocument makes a new one; a DC given from outside stays. A second call finds nothing
// to abort.
void cPrinter::StopDocument() {
    if (mInDocument && mDC)
        AbortDoc(mDC);
    mInDocument = false;
    mInPage = false;
    if (gPrinting == this)
        gPrinting = nullptr;
    if (mSettings)
        ReleaseDC();
}

// GDI calls this during printing: TRUE carries on, FALSE cancels the job. A call for a DC other
// than the current document's carries on.
BOOL cPrinter::AbortProcedure(HDC dc, int) {
    cPrinter* printer = gPrinting;
    if (!printer || printer->GetDC() != dc)
        return TRUE;
    // Only the status window takes input while the pages go out.
    auto* dialog = static_cast<cStatusDialog*>(printer->mStatus.Get());
    // The messages must be handled before the flag is read below, or a press on the dialog's
    // cancel button would not be noticed here.
    if (dialog && dialog->GetWindow())
        if (cApplication* app = cApplication::Current())
            app->ProcessWindowMessages(dialog->GetWindow());
    return printer->IsCancelled() ? FALSE : TRUE;
}

WORD cPrinter::BeginDocument(const cString& name) {
    if (mInDocument)
        return 0;
    if (mSettings && !mDC) {
        mDC = mSettings->CreatePrinterDC();
        mOwned = true;
        if (!mDC)
            Fail("start the document");
    }
    if (!mDC)
        return 0;
    if (mTitle.IsEmpty())
        SetTitle(name);
    const DOCINFO info{sizeof(DOCINFO), name.Buffer(), nullptr};
    const int started = StartDoc(mDC, &info);
    if (started <= 0) {
        // Out of order is a refusal; a printer's own failure names itself.
        // A file name the user cancelled ends the job as a cancel does.
        if (started == SP_USERABORT || started == SP_APPABORT)
            Abandon();
        if (mSettings)
            Fail("start the document");
        return 0;
    }
    // Set only after StartDoc has succeeded, so the failures above do not call AbortDoc for a
    // document that never began.
    mInDocument = true;
    gPrinting = this;
    SetAbortProc(mDC, &cPrinter::AbortProcedure);
    return 1;
}

WORD cPrinter::BeginPage(LONG) {
    if (!mDC || !mInDocument)
        return 0;
    if (IsCancelled())
        Abandon();
    const int started = StartPage(mDC);
    if (started <= 0) {
        if (mSettings)
            Fail("start a page");
        return 0;
    }
    mInPage = true;
    // Done anew for each page, after StartPage, which can reset the DC's attributes.
    UpdateContext();
    return 1;
}

WORD cPrinter::EndPage(WORD) {
    if (!mDC || !mInPage)
        return 0;
    mInPage = false;
    const int ended = ::EndPage(mDC);
    // The cancel flag counts even when the page itself went out well, so a cancel takes effect at
    // the end of the page at the latest.
    if (ended == SP_APPABORT || ended == SP_USERABORT || IsCancelled())
        Abandon();
    if (ended <= 0) {
        if (mSettings)
            Fail("end a page");
        return 0;
    }
    return 1;
}

WORD cPrinter::EndDocument(WORD flag) {
    if (!mDC)
        return 0;
    // The state is cleared before EndDoc, so a failure there does not lead StopDocument to abort a
    // document already ended. The saved value limits the exception to a document that was really
    // open.
    const bool wasInDocument = mInDocument;
    mInPage = false;
    mInDocument = false;
    if (gPrinting == this)
        gPrinting = nullptr;
    // A nonzero flag finishes the job; 0 discards it.
    const int ended = flag ? EndDoc(mDC) : AbortDoc(mDC);
    if (ended <= 0 && flag && wasInDocument && mSettings)
        Fail("end the document");
    if (mSettings)
        ReleaseDC();
    return ended > 0 ? 1 : 0;
}
