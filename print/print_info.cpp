/*
 * Keeps a document's printer description and page set-up together and turns them into page
 * geometry in display pixels. The printer may be missing, so the queries fall back on the stored
 * page set-up or on fixed defaults. The geometry builds up in steps: FromDevice scales printer
 * units, GetPaperSize and GetUnprintableMargins use it, GetMarginRect merges the border with the
 * stored margins, and GetPrintableRect combines paper and margins. CheckPrinter can fill in a
 * missing printer, which changes what later queries answer.
 */
#include "print/print_info.h"

#include "print/page_setup_info.h"
#include "print/print_ids.h"
#include "print/printer_info.h"

#include "foundation/core/message_dialog.h"
#include "foundation/units/length_units.h"

#include "platform/ostrel/printer_exception.h"

#include <stdexcept>

OSTREL_DEFINE_CLASS(cPrintInfo, cObject)

namespace {

constexpr const char* kNoPrinterAskDefault =
    "This document was setup for use when no printers were installed.  Would you like to use "
    "the default printer?";
constexpr const char* kNoPrinterNoDefault =
    "This document was setup for use when no printers were installed, and no default printer "
    "is currently installed.  Use Control Panel/Printers to setup a default printer.";

// A printer description, or null when there is no printer to describe.
template <class Make> std::unique_ptr<cPrinterInfo> PrinterOrNone(Make make) {
    // Only a printer exception turns into null. Other exceptions, such as a failed allocation,
    // pass on to the caller, so they are not mistaken for a missing printer.
    try {
        return make();
    } catch (const cPrinterException&) {
        return nullptr;
    }
}

// Device units to display pixels: times the display's pixels per inch over
// the printer's dots per inch, rounded half up.
LONG ToPixels(LONG value, LONG display, LONG device) {
    // Without a printer the resolution is 0, and the value passes through unscaled instead of
    // being divided by zero.
    if (device <= 0)
        return value;
    // The double keeps the product from overflowing a LONG. For example, 4960 dots at 600 per inch
    // on a display of 96 per inch give 793.6; with the half added, the cast cuts 794.1 to 794.
    return static_cast<LONG>(static_cast<double>(value) * display / device + 0.5);
}

// A length through the stored unit and back, as stored tasks keep it.
LONG Quantised(LONG pixels, WORD axis) {
    return LayoutToScreen(ScreenToLayout(pixels, axis).GetValue(), axis).GetValue();
}

} // namespace

cPrintInfo::cPrintInfo()
    : mPrinter(PrinterOrNone([] { return std::make_unique<cPrinterInfo>(); })),
      mPageSetup(std::make_unique<cPageSetupInfo>()) {}

cPrintInfo::cPrintInfo(const cPrintInfo& source)
    : cObject(source), mPageSetup(std::make_unique<cPageSetupInfo>()) {
    mPageSetup->Assign(*source.mPageSetup);
    if (source.mPrinter)
        mPrinter =
            PrinterOrNone([&source] { return std::make_unique<cPrinterInfo>(*source.mPrinter); });
}

cPrintInfo::~cPrintInfo() = default;

// The printer goes first: if copying it throws, the page set-up is still unchanged. Unlike the
// copy constructor, this lets a printer exception out to the caller.
void cPrintInfo::Assign(const cPrintInfo& source) {
    if (&source == this)
        return;
    if (source.mPrinter) {
        if (mPrinter)
            mPrinter->Assign(*source.mPrinter);
        else
            mPrinter = std::make_unique<cPrinterInfo>(*source.mPrinter);
    } else {
        mPrinter.reset();
    }
    mPageSetup->Assign(*source.mPageSetup);
}

// Null is allowed and leaves the information without a printer. The old description is destroyed
// here, so pointers from GetPrinterInfo must not be kept across the call.
void cPrintInfo::SetPrinterInfo(std::unique_ptr<cPrinterInfo> printer) {
    mPrinter.reset();
    mPrinter = std::move(printer);
}

void cPrintInfo::SetPageSetupInfo(std::unique_ptr<cPageSetupInfo> pageSetup) {
    // Checked before the old set-up is dropped, so a refused null leaves the current one in place
    // and mPageSetup can be dereferenced without a test.
    if (!pageSetup)
        throw std::invalid_argument("a print information always has a page set-up");
    mPageSetup.reset();
    mPageSetup = std::move(pageSetup);
}

void cPrintInfo::GetMargins(cLength& left, cLength& right, cLength& top, cLength& bottom) const {
    mPageSetup->GetMargins(left, right, top, bottom);
}

void cPrintInfo::SetMargins(const cLength& left, const cLength& right, const cLength& top,
                            const cLength& bottom) {
    mPageSetup->SetMargins(left, right, top, bottom);
}

WORD cPrintInfo::GetOrientation() const {
    WORD landscape = 0;
    if (mPrinter && mPrinter->GetOrientation(landscape))
        return landscape;
    return mPageSetup->GetOrientation();
}

WORD cPrintInfo::GetCopies() const {
    return mPrinter ? mPrinter->GetCopies() : WORD{1};
}

WORD cPrintInfo::GetCollate() const {
    return mPrinter ? mPrinter->GetCollate() : WORD{0};
}

void cPrintInfo::GetPageRange(WORD& from, WORD& to) const {
    if (mPrinter) {
        mPrinter->GetPageRange(from, to);
        return;
    }
    from = kFirstPageOfAll;
    to = kLastPageOfAll;
}

void cPrintInfo::ResetJobFields() {
    if (mPrinter)
        mPrinter->ResetJobFields();
}

// Left and right scale by the horizontal resolutions, top and bottom by the vertical ones, as a
// printer may differ between the axes. It only scales, so it serves border widths as well as
// positions.
cRect cPrintInfo::FromDevice(const cRect& rect) const {
    const cPoint device = mPrinter ? mPrinter->GetResolution() : cPoint{};
    const POINT display = GetDisplayResolution();
    return cRect{ToPixels(rect.left, display.x, device.x), ToPixels(rect.top, display.y, device.y),
                 ToPixels(rect.right, display.x, device.x),
                 ToPixels(rect.bottom, display.y, device.y)};
}

cPoint cPrintInfo::GetPaperSize() const {
    const cRect paper = mPrinter ? mPrinter->GetPaperRect(1) : cRect{};
    // No printer gives an empty rectangle here, so it takes the same path as a printer that tells
    // no paper.
    if (paper.right <= paper.left || paper.bottom <= paper.top) {
        const cPoint stored = mPageSetup->GetPaperSize();
        return cPoint{Quantised(stored.x, kAxisHorizontal), Quantised(stored.y, kAxisVertical)};
    }
    const cRect pixels = FromDevice(paper);
    return cPoint{pixels.right - pixels.left, pixels.bottom - pixels.top};
}

cRect cPrintInfo::GetUnprintableMargins() const {
    if (!mPrinter)
        return cRect{};
    return FromDevice(mPrinter->GetUnprintableMargins(1));
}

cRect cPrintInfo::GetMarginRect() const {
    const cRect border = GetUnprintableMargins();
    const cRect stored = mPageSetup->GetMarginRect();
    const cRect margins{
        Quantised(stored.left, kAxisHorizontal), Quantised(stored.top, kAxisVertical),
        Quantised(stored.right, kAxisHorizontal), Quantised(stored.bottom, kAxisVertical)};
    // With a stored margin of 20 pixels and an unprintable border of 24 the result is 24; a stored
    // 30 would stay.
    const auto larger = [](LONG margin, LONG unprintable) {
        return unprintable > margin ? unprintable : margin;
    };
    return cRect{larger(margins.left, border.left), larger(margins.top, border.top),
                 larger(margins.right, border.right), larger(margins.bottom, border.bottom)};
}

cRect cPrintInfo::GetPrintableRect() const {
    const cRect margins = GetMarginRect();
    const cPoint paper = GetPaperSize();
    // The right and bottom margins are widths, so they come off the paper size: paper of 794 by
    // 1123 with margins of 96 gives 96, 96, 698, 1027.
    return cRect{margins.left, margins.top, paper.x - margins.right, paper.y - margins.bottom};
}

void cPrintInfo::TakePaperFromPrinter() {
    if (!mPrinter)
        return;
    WORD landscape = 0;
    if (mPrinter->GetOrientation(landscape))
        mPageSetup->SetOrientation(landscape);
    const cRect paper = FromDevice(mPrinter->GetPaperRect(1));
    // A printer that tells no paper leaves the stored one: a page set-up
    // without a paper could not be read back.
    if (paper.right > paper.left && paper.bottom > paper.top)
        mPageSetup->SetPaperSize(cPoint{paper.right - paper.left, paper.bottom - paper.top});
}

WORD cPrintInfo::CheckPrinter(cObject* owner) {
    if (mPrinter)
        return mPrinter->CheckInstalled(owner);
    if (IsDefaultPrinterInstalled()) {
        cQuestionMessage ask(owner, cString(kNoPrinterAskDefault), cString(kPrintCaption),
                             MB_OKCANCEL);
        if (ask.Execute() != IDOK)
            return 0;
        // Making the description can still fail after the user agreed; the information then stays
        // without a printer and the command stops.
        auto printer = PrinterOrNone([] { return std::make_unique<cPrinterInfo>(); });
        if (!printer)
            return 0;
        mPrinter = std::move(printer);
        return 1;
    }
    cStopMessage(owner, cString(kNoPrinterNoDefault), cString(kPrintCaption), MB_OK).Execute();
    return 0;
}

void PrintInfoStartup() {
    RegisterClassFactory(kClassIdPageSetupInfo, &MakeForReading<cPageSetupInfo>);
    RegisterClassFactory(kClassIdPrinterInfo, &MakeForReading<cPrinterInfo>);
}
