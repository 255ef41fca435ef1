// Printer DCs: over page images (the printer's stand-in, for tests and page
// views) and over the listed printers (CreateDC, CreateIC); the document and
// page calls and the abort procedure, the same for both.

#include <QPageSize>

#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/gdi/gdi_state.h"
#include "platform/win/gdi/printer_list.h"
#include "platform/win/gdi/printer_output.h"
#include "platform/win/kernel.h"

#include <cmath>

namespace win::gdi {

// Builds printer DCs and takes them through a document. The state lives in the DC's PageDevice:
// inDocument and inPage enforce the order StartDoc, StartPage, EndPage, EndDoc. While a page is
// open, the DC's `external` points at the PageDevice's image; when it ends, KeepPage stores that
// image in `printed`, or closes the page on the PrinterOutput if the DC has one. A failed page, a
// refusal by the abort procedure and AbortDoc end in DropDocument.
PageDevice::PageDevice() = default;
PageDevice::~PageDevice() = default;

namespace {

constexpr int kLargestPage = 16384;
constexpr int kHighestResolution = 2400;
constexpr double kPointsPerInch = 72.0;

// Null for an unknown handle and for a DC of another kind, so the calls below need only this one
// check.
PageDevice* PagesOf(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    return dc && dc->kind == DcKind::Printer ? dc->pages.get() : nullptr;
}

// The page being drawn is done: a page image is kept, a printer's page goes
// to its output.
bool KeepPage(DeviceContext& dc) {
    PageDevice& pages = *dc.pages;
    bool kept = true;
    if (pages.output) {
        kept = pages.output->EndPage();
        pages.page = QImage();
    } else {
        // The image moves into `printed` without a copy; the assignment after it leaves a null
        // image for the next StartPage to replace.
        pages.printed.push_back(std::move(pages.page));
        pages.page = QImage();
    }
    pages.inPage = false;
    // Both pointers belong to the page just closed. `external` is the address of pages.page, which
    // is now a null image.
    dc.external = nullptr;
    dc.printPage = nullptr;
    return kept;
}

// Ends the document without printing it.
void DropDocument(DeviceContext& dc) {
    PageDevice& pages = *dc.pages;
    dc.external = nullptr;
    dc.printPage = nullptr;
    pages.page = QImage();
    pages.inPage = false;
    // The pages already kept go too, so GetPrintedPageCount gives 0 after an abort.
    pages.printed.clear();
    pages.inDocument = false;
    if (pages.output)
        pages.output->Abort();
}

// Rounds to the nearest pixel: 18 points at 300 per inch are 18 * 300 / 72 = 75 pixels.
int Pixels(double points, int pixelsPerInch) {
    return static_cast<int>(std::lround(points * pixelsPerInch / kPointsPerInch));
}

// The paper's size in points, from the measures it is defined in (whole
// points would cut the metric papers short).
QSizeF PaperPoints(const QPageSize& paper) {
    // A4 is defined as 210 mm wide, 595.28 points, which gives 2480 pixels at 300 per inch; from
    // 595 whole points it would be 2479.
    const QSizeF size = paper.definitionSize();
    switch (paper.definitionUnits()) {
    case QPageSize::Millimeter:
        return size * (kPointsPerInch / 25.4);
    case QPageSize::Inch:
        return size * kPointsPerInch;
    default:
        return paper.size(QPageSize::Point);
    }
}

HDC MakePrinterDc(LPCSTR device, LPCSTR port, const DEVMODE* devMode, bool informationOnly) {
    const std::string name = device ? device : "";
    const std::optional<PrinterDescription> printer = DescribePrinter(name);
    if (!printer) {
        win::SetLastErrorText("The printer \"" + name + "\" is not installed on this system.");
        return nullptr;
    }
    // The settings are the printer's defaults with the caller's valid changes merged in, so a null
    // devMode gives the defaults.
    const PrinterSettings settings = SettingsOf(*printer, devMode);
    const int dpi = settings.resolution;
    QSizeF points = PaperPoints(settings.paper.size);
    if (settings.landscape)
        points.transpose();
    const QMarginsF margins = UnprintableMargins(*printer, settings);
    const QSize paper(Pixels(points.width(), dpi), Pixels(points.height(), dpi));
    const QPoint at(Pixels(margins.left(), dpi), Pixels(margins.top(), dpi));
    // What remains of the paper once the margins on both sides are taken off. The DC draws in this
    // area, and `at` is its corner on the paper.
    const QSize printable(paper.width() - at.x() - Pixels(margins.right(), dpi),
                          paper.height() - at.y() - Pixels(margins.bottom(), dpi));
    if (printable.width() < 1 || printable.height() < 1 || paper.width() > kLargestPage ||
        paper.height() > kLargestPage) {
        win::SetLastErrorText("The printer \"" + name + "\" has no printable area on its paper \"" +
                              settings.paper.name + "\".");
        return nullptr;
    }
    // A null or empty port means the printer's own. For the PDF printer that is kFilePort, so it
    // writes to a file unless another port is named.
    const std::string chosenPort = port && *port ? port : printer->port;
    const bool toFile = lstrcmpi(chosenPort.c_str(), kFilePort) == 0;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Printer;
    dc->pages = std::make_unique<PageDevice>();
    dc->pages->size = printable;
    dc->pages->paper = paper;
    dc->pages->printableAt = at;
    dc->pages->pixelsPerInch = dpi;
    dc->pages->output =
        std::make_unique<PrinterOutput>(*printer, settings, paper, at, toFile, informationOnly);
    win::SetLastErrorText("");
    return AddDc(std::move(dc));
}

} // namespace

} // namespace win::gdi

using namespace win::gdi;

HDC win::CreatePageImageDC(int width, int height, int pixelsPerInch) {
    if (width < 1 || height < 1 || width > kLargestPage || height > kLargestPage ||
        pixelsPerInch < 1 || pixelsPerInch > kHighestResolution)
        return nullptr;
    // No output is set, and this is what makes KeepPage store the pages. The printable area is the
    // whole paper.
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Printer;
    dc->pages = std::make_unique<PageDevice>();
    dc->pages->size = QSize(width, height);
    dc->pages->paper = QSize(width, height);
    dc->pages->pixelsPerInch = pixelsPerInch;
    return AddDc(std::move(dc));
}

int win::GetPrintedPageCount(HDC handle) {
    const PageDevice* pages = PagesOf(handle);
    return pages ? static_cast<int>(pages->printed.size()) : 0;
}

HBITMAP win::CopyPrintedPage(HDC handle, int index) {
    const PageDevice* pages = PagesOf(handle);
    // Indexes start at 0. A DC with an output keeps nothing in `printed`, so it gets null for
    // every index.
    if (!pages || index < 0 || index >= static_cast<int>(pages->printed.size()))
        return nullptr;
    return CreateBitmapFromImage(pages->printed[static_cast<std::size_t>(index)]);
}

HDC CreateDC(LPCSTR, LPCSTR device, LPCSTR port, const DEVMODE* devMode) {
    return MakePrinterDc(device, port, devMode, false);
}

HDC CreateIC(LPCSTR, LPCSTR device, LPCSTR port, const DEVMODE* devMode) {
    return MakePrinterDc(device, port, devMode, true);
}

int SetAbortProc(HDC handle, ABORTPROC proc) {
    PageDevice* pages = PagesOf(handle);
    if (!pages)
        return SP_ERROR;
    // A null procedure takes the earlier one away; EndPage tests for it before the call.
    pages->abortProc = proc;
    return 1;
}

int StartDoc(HDC handle, const DOCINFO* info) {
    PageDevice* pages = PagesOf(handle);
    if (!pages || !info || pages->inDocument)
        return SP_ERROR;
    // The pages of the last document stay readable until this point, where the next one begins.
    pages->printed.clear();
    if (pages->output) {
        // A failed start is returned with the output's own code, and inDocument stays false, so
        // StartDoc may be called again.
        const int started = pages->output->Start(*info);
        if (started <= 0)
            return started;
    }
    pages->inDocument = true;
    return 1;
}

int StartPage(HDC handle) {
    PageDevice* pages = PagesOf(handle);
    if (!pages || !pages->inDocument || pages->inPage)
        return SP_ERROR;
    // Each page starts as a new white image, so nothing of the page before shows through.
    pages->page = QImage(pages->size, QImage::Format_RGB32);
    if (pages->page.isNull())
        return SP_ERROR; // no memory for the page
    pages->page.fill(Qt::white);
    pages->inPage = true;
    DeviceContext* dc = FindDc(handle);
    // Set only after the image is known to exist. The address stays good for the whole page, as
    // the image is a member of the PageDevice.
    dc->external = &pages->page;
    if (pages->output)
        dc->printPage = pages->output->BeginPage();
    return 1;
}

int EndPage(HDC handle) {
    PageDevice* pages = PagesOf(handle);
    if (!pages || !pages->inPage)
        return SP_ERROR;
    DeviceContext& dc = *FindDc(handle);
    if (!KeepPage(dc)) {
        DropDocument(dc);
        return SP_ERROR;
    }
    // Between the pages the abort procedure may let messages through, and
    // stop the document.
    if (pages->abortProc && !pages->abortProc(handle, 0)) {
        // The procedure may have ended the document or the DC itself.
        if (PagesOf(handle) == pages && pages->inDocument)
            DropDocument(dc);
        win::SetLastErrorText("The document was stopped before it was printed.");
        return SP_APPABORT;
    }
    return 1;
}

int EndDoc(HDC handle) {
    PageDevice* pages = PagesOf(handle);
    if (!pages || !pages->inDocument)
        return SP_ERROR;
    DeviceContext& dc = *FindDc(handle);
    // A page still open is closed here as EndPage would do it, but the abort procedure is not
    // asked.
    if (pages->inPage && !KeepPage(dc)) {
        DropDocument(dc);
        return SP_ERROR;
    }
    // Cleared before Finish, so that the document counts as ended even when Finish fails, and a
    // new StartDoc is accepted.
    pages->inDocument = false;
    if (pages->output && !pages->output->Finish())
        return SP_ERROR;
    return 1;
}

int AbortDoc(HDC handle) {
    PageDevice* pages = PagesOf(handle);
    if (!pages || !pages->inDocument)
        return SP_ERROR;
    DropDocument(*FindDc(handle));
    return 1;
}
