#pragma once
// The system's printers as this platform lists them (print.h): the CUPS
// queues Qt lists, then the PDF printer, which is always there; what each
// offers (papers, paper sources, resolutions, landscape pages), read from
// the printer itself on every question; and its device-mode records.
// Private to platform/win.

#include <QMarginsF>
#include <QPageSize>
#include <QString>

#include "platform/win/print.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::gdi {

inline constexpr char kPdfDevice[] = "PDF";
inline constexpr char kPdfDriver[] = "PDF";
inline constexpr char kFilePort[] = "FILE:";
inline constexpr char kCupsDriver[] = "CUPS";
inline constexpr char kCupsPort[] = "CUPS:";

struct PaperKind {
    WORD code; // DMPAPER_, or from DMPAPER_USER for a paper without one
    std::string name;
    QPageSize size;
};

struct BinKind {
    WORD code; // DMBIN_, or from DMBIN_USER for a source without one
    std::string name;
    std::string keyword; // the printer's own name of the source
};

struct PrinterDescription {
    std::string device; // code page 1252
    std::string driver;
    std::string port;
    QString queue; // the CUPS queue; empty for the PDF printer
    bool isDefault = false;
    std::vector<PaperKind> papers;
    WORD defaultPaper = 0;
    std::vector<BinKind> bins;
    WORD defaultBin = 0;
    std::vector<int> resolutions; // dots per inch, rising
    int defaultResolution = 300;
    bool landscape = true;
    bool color = true;
    int maxCopies = 1;

    bool IsPdf() const { return queue.isEmpty(); }
    const PaperKind* Paper(int code) const;
    const BinKind* Bin(int code) const;
};

// The device names listed, in order.
std::vector<std::string> ListedPrinterNames();
// The printer listed under that device name (letter case aside), or none.
std::optional<PrinterDescription> DescribePrinter(std::string_view device);
// The default printer's device name; "" when there is none.
std::string DefaultPrinterName();
// Whether the printer is still listed (a queue may be removed at any time).
bool PrinterStillListed(const PrinterDescription& printer);

// What a device-mode record sets up on a printer.
struct PrinterSettings {
    PaperKind paper;
    bool landscape = false;
    int resolution = 300;
    int copies = 1;
    std::optional<BinKind> bin;
};

// The printer's defaults as a device-mode record.
DEVMODE DefaultDevMode(const PrinterDescription& printer);
// `base` with the fields of `changes` that fit the printer: a record of
// another size, version or driver-byte count changes nothing, and a field
// the printer cannot take keeps its value in `base`.
DEVMODE MergeDevMode(const PrinterDescription& printer, DEVMODE base, const DEVMODE* changes);
// What a record (merged over the defaults) sets up.
PrinterSettings SettingsOf(const PrinterDescription& printer, const DEVMODE* devMode);
// The border of the paper the printer cannot print on, in points.
QMarginsF UnprintableMargins(const PrinterDescription& printer, const PrinterSettings& settings);

} // namespace win::gdi
