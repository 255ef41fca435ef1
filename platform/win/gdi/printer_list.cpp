// The printers' list: the CUPS queues through Qt (their papers and
// resolutions) and CUPS itself (their paper sources, which Qt does not
// give), and the PDF printer; their device-mode records; DeviceCapabilities,
// ExtDeviceMode and WIN.INI's [devices] section over them.

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/win/gdi/printer_list.h"

#include "platform/win/codepage.h"
#include "platform/win/gdi/gdi_state.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <cups/cups.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace win::gdi {

namespace {

// Answers what printers there are, what they offer and which settings a program gets.
// DescribePrinter turns a device name into a PrinterDescription, from Qt and CUPS for a queue or
// from fixed values for the PDF printer, and builds it anew at each call. DefaultDevMode makes a
// device-mode record from the description, MergeDevMode lets in the caller's changes that the
// printer can meet, and SettingsOf turns the result into PrinterSettings. Listing, lookup and the
// default printer all pass through Hidden, so a narrowed list looks the same from each of them.
constexpr WORD kDriverVersion = 0x0100;
constexpr int kLargestResolution = 600; // a page image beyond it would not fit in memory
// The default of the PDF printer, and the value a queue's default is chosen closest to.
constexpr int kPreferredResolution = 300;
constexpr int kQueueCopies = 999;
// The fixed widths of the name entries DeviceCapabilities writes, the closing zero included: a
// paper name has at most 63 bytes, a source name 23.
constexpr int kPaperNameBytes = 64;
constexpr int kBinNameBytes = 24;
constexpr int kLandscapeRotation = 90;

// ---- the list a test narrows -----------------------------------------------------------

bool gNoPrinters = false;
// Device names, compared by SameDevice, so their case does not matter.
std::vector<std::string> gHidden;

// The views are copied into strings because lstrcmpi needs a closing zero, which a view need not
// have.
bool SameDevice(std::string_view a, std::string_view b) {
    return a.size() == b.size() && lstrcmpi(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

bool Hidden(std::string_view device) {
    // This covers the PDF printer as well, so the list is then empty.
    if (gNoPrinters)
        return true;
    return std::any_of(gHidden.begin(), gHidden.end(),
                       [&](const std::string& name) { return SameDevice(name, device); });
}

// ---- CUPS --------------------------------------------------------------------------------

// The CUPS server is the one CUPS_SERVER names as it stands now: CUPS keeps
// the server it first used, so a change of the variable is handed on.
void FollowCupsServer() {
    // `used` starts out empty, just like an unset variable; `followed` makes the first call hand
    // the server on even so.
    static bool followed = false;
    static std::string used;
    const char* variable = std::getenv("CUPS_SERVER");
    const std::string now = variable ? variable : "";
    if (followed && now == used)
        return;
    // Null sets CUPS back to its own choice of server once the variable is gone or empty.
    cupsSetServer(now.empty() ? nullptr : now.c_str());
    used = now;
    followed = true;
}

// The queues Qt lists, by their own names.
QStringList Queues() {
    // Qt's printer classes need the application object. Without one the list is empty, not an
    // error.
    if (!EnsureApplication())
        return {};
    FollowCupsServer();
    return QPrinterInfo::availablePrinterNames();
}

// Programs see this name in code page 1252, where characters can be lost. The description
// therefore keeps the queue's own name too, for the calls to Qt and CUPS.
std::string DeviceOf(const QString& queue) {
    return win::Utf8ToCp1252(queue.toStdString());
}

// A CUPS source keyword's standard bin.
WORD StandardBin(std::string_view keyword) {
    // "top" and "main" share a code; ReadBins gives it to the first of them and a user code to the
    // other. 0 says the keyword has no standard bin.
    struct Known {
        const char* keyword;
        WORD code;
    } static const known[] = {
        {"auto", DMBIN_AUTO},         {"top", DMBIN_UPPER},
        {"main", DMBIN_UPPER},        {"bottom", DMBIN_LOWER},
        {"middle", DMBIN_MIDDLE},     {"manual", DMBIN_MANUAL},
        {"envelope", DMBIN_ENVELOPE}, {"large-capacity", DMBIN_LARGECAPACITY},
    };
    for (const Known& k : known)
        if (keyword == k.keyword)
            return k.code;
    return 0;
}

// A source keyword the printer gives no name for, as a name: "large-capacity"
// is "Large Capacity".
std::string KeywordName(std::string_view keyword) {
    std::string name;
    bool start = true;
    for (char c : keyword) {
        if (c == '-' || c == '_') {
            name += ' ';
            start = true;
        } else {
            // Only the letters a to z are raised, and only at the start of a word: "tray-1"
            // becomes "Tray 1". Other bytes pass unchanged.
            name += start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            start = false;
        }
    }
    return name;
}

// The queue's paper sources, with the one it takes by default.
void ReadBins(const QString& queue, PrinterDescription& printer) {
    // A queue CUPS does not find simply has no sources. `dest` and `info` are owned here and freed
    // below; the attributes belong to `info`, so it is freed after the last of them is read.
    const QByteArray name = queue.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t* supported =
                cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
            const int count = ippGetCount(supported);
            for (int i = 0; i < count; ++i) {
                const char* keyword = ippGetString(supported, i, nullptr);
                if (!keyword)
                    continue;
                WORD code = StandardBin(keyword);
                // Codes must be unique, as Bin finds a source by its code. With the sources "top"
                // and "main", "top" takes DMBIN_UPPER and "main", at index 1, gets DMBIN_USER + 1.
                if (code == 0 || printer.Bin(code))
                    code = static_cast<WORD>(DMBIN_USER + i);
                const char* text =
                    cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, "media-source", keyword);
                // A text equal to the keyword means there is no real name for it, so one is made
                // from the keyword.
                const std::string name =
                    text && std::strcmp(text, keyword) != 0 ? text : KeywordName(keyword);
                printer.bins.push_back(BinKind{code, win::Utf8ToCp1252(name), keyword});
            }
        }
        // The default is matched by keyword, because the code may have been made up above.
        if (ipp_attribute_t* chosen =
                cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media-source"))
            if (const char* keyword = ippGetString(chosen, 0, nullptr))
                for (const BinKind& bin : printer.bins)
                    if (bin.keyword == keyword)
                        printer.defaultBin = bin.code;
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    // With no default named, the first source is it. With no sources at all it stays 0, and
    // DefaultDevMode leaves DM_DEFAULTSOURCE out.
    if (printer.defaultBin == 0 && !printer.bins.empty())
        printer.defaultBin = printer.bins.front().code;
}

// ---- what the printers offer -----------------------------------------------------------

// A paper's code: its standard one, or the next one from DMPAPER_USER for
// a paper without one (or whose standard one another paper took).
WORD PaperCode(const PrinterDescription& printer, const QPageSize& size) {
    // windowsId is 0 for a paper without a standard code.
    const WORD standard = static_cast<WORD>(size.windowsId());
    if (standard != 0 && standard < DMPAPER_USER && !printer.Paper(standard))
        return standard;
    // Finds the first free code, so each paper must be in printer.papers before the code of the
    // next is asked: two papers without a standard code get DMPAPER_USER and DMPAPER_USER + 1.
    WORD code = DMPAPER_USER;
    while (printer.Paper(code))
        ++code;
    return code;
}

PaperKind PaperOf(const QPageSize& size, WORD code) {
    return PaperKind{code, win::Utf8ToCp1252(size.name().toStdString()), size};
}

// The paper of the user's locale (LC_PAPER), for the PDF printer: US Letter
// where it is, else A4.
QPageSize::PageSizeId LocalePaper() {
    // The empty name takes the locale from the environment, without touching the locale the
    // program has set.
    locale_t locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
    if (!locale)
        return QPageSize::A4;
    // The paper's measures come as numbers in the place of the text.
    const auto millimetres = [locale](nl_item item) {
        // The pointer is never followed; its low bits are the number itself.
        return static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(item, locale)));
    };
    const int width = millimetres(_NL_PAPER_WIDTH);
    const int height = millimetres(_NL_PAPER_HEIGHT);
    freelocale(locale);
    // US Letter is 215.9 by 279.4 mm, which the locale gives as 216 by 279.
    return width == 216 && height == 279 ? QPageSize::Letter : QPageSize::A4;
}

PrinterDescription PdfPrinter() {
    PrinterDescription printer;
    printer.device = kPdfDevice;
    printer.driver = kPdfDriver;
    printer.port = kFilePort;
    const QPageSize::PageSizeId ids[] = {
        QPageSize::Letter,  QPageSize::Legal, QPageSize::ExecutiveStandard,
        QPageSize::Tabloid, QPageSize::A3,    QPageSize::A4,
        QPageSize::A5,      QPageSize::JisB5, QPageSize::Comm10E,
        QPageSize::DLE,
    };
    // LocalePaper returns Letter or A4. Both must stay in the list above, or the printer would
    // have no default paper.
    const QPageSize::PageSizeId wanted = LocalePaper();
    for (QPageSize::PageSizeId id : ids) {
        const QPageSize size(id);
        printer.papers.push_back(PaperOf(size, PaperCode(printer, size)));
        if (id == wanted)
            printer.defaultPaper = printer.papers.back().code;
    }
    // In rising order, since ChosenResolution reads the first as the lowest and the last as the
    // highest.
    printer.resolutions = {150, 300, 600};
    printer.defaultResolution = kPreferredResolution;
    printer.landscape = true;
    printer.color = true;
    // A file holds the document once; copies are the program's to print.
    printer.maxCopies = 1;
    return printer;
}

PrinterDescription QueuePrinter(const QPrinterInfo& info) {
    PrinterDescription printer;
    printer.queue = info.printerName();
    printer.device = DeviceOf(printer.queue);
    printer.driver = kCupsDriver;
    printer.port = kCupsPort;
    const QList<QPageSize> sizes = info.supportedPageSizes();
    const QPageSize chosen = info.defaultPageSize();
    for (const QPageSize& size : sizes) {
        const WORD code = PaperCode(printer, size);
        printer.papers.push_back(PaperOf(size, code));
        // Compares the sizes, not the names. If several papers are equivalent to the default, the
        // last one is taken.
        if (size.isEquivalentTo(chosen))
            printer.defaultPaper = code;
    }
    // The list must not be empty: SettingsOf falls back on its first paper.
    if (printer.papers.empty())
        printer.papers.push_back(PaperOf(QPageSize(QPageSize::A4), DMPAPER_A4));
    // 0 means that no paper matched the queue's default.
    if (printer.defaultPaper == 0)
        printer.defaultPaper = printer.papers.front().code;
    // Resolutions outside 72 to 600 are dropped, then the rest is sorted and doubles removed:
    // 1200, 600, 300, 300 becomes 300, 600.
    for (int dpi : info.supportedResolutions())
        if (dpi >= 72 && dpi <= kLargestResolution)
            printer.resolutions.push_back(dpi);
    std::sort(printer.resolutions.begin(), printer.resolutions.end());
    printer.resolutions.erase(std::unique(printer.resolutions.begin(), printer.resolutions.end()),
                              printer.resolutions.end());
    // ChosenResolution and the choice below read elements without a check, so there must be at
    // least one.
    if (printer.resolutions.empty())
        printer.resolutions.push_back(kPreferredResolution);
    // At equal distance the lower one wins, as min_element keeps the first: of 200 and 400 it is
    // 200.
    printer.defaultResolution =
        *std::min_element(printer.resolutions.begin(), printer.resolutions.end(), [](int a, int b) {
            return std::abs(a - kPreferredResolution) < std::abs(b - kPreferredResolution);
        });
    printer.landscape = true;
    printer.color = info.supportedColorModes().contains(QPrinter::Color);
    printer.maxCopies = kQueueCopies;
    // Comes after queue is set and fills in the bins and their default.
    ReadBins(printer.queue, printer);
    return printer;
}

void CopyName(char* to, std::size_t room, const std::string& name) {
    // `room` must be at least 1. A name of 70 bytes in a room of 64 is cut to 63; the rest is
    // filled with zeros, so the text always ends and no old bytes remain.
    const std::size_t n = std::min(name.size(), room - 1);
    std::memcpy(to, name.data(), n);
    std::memset(to + n, 0, room - n);
}

int ChosenResolution(const PrinterDescription& printer, int quality) {
    const std::vector<int>& all = printer.resolutions;
    // A positive quality is a resolution in dots per inch and must be one the printer lists. 0 as
    // an answer means "not offered", and the caller keeps what it had.
    if (quality > 0)
        return std::find(all.begin(), all.end(), quality) != all.end() ? quality : 0;
    switch (quality) {
    case DMRES_HIGH:
        return all.back();
    case DMRES_MEDIUM:
        // The middle of the sorted list, the upper one of two: of 150, 300, 600 it is 300, of 300,
        // 600 it is 600.
        return all[all.size() / 2];
    case DMRES_LOW:
    case DMRES_DRAFT:
        return all.front();
    default:
        return 0;
    }
}

void SetPaper(DEVMODE& mode, const PaperKind& paper) {
    // The record's measures are in tenths of a millimetre and always upright: A4 is 2100 by 2970.
    // Orientation is a field of its own.
    const QSizeF size = paper.size.size(QPageSize::Millimeter);
    mode.dmPaperSize = static_cast<SHORT>(paper.code);
    mode.dmPaperWidth = static_cast<SHORT>(std::lround(size.width() * 10));
    mode.dmPaperLength = static_cast<SHORT>(std::lround(size.height() * 10));
}

// [devices]: each printer with "driver,port".
std::vector<std::pair<std::string, std::string>> DevicesSection() {
    std::vector<std::pair<std::string, std::string>> section;
    for (const std::string& name : ListedPrinterNames()) {
        // The name alone tells the driver and port, so no printer has to be described to list the
        // section.
        const bool pdf = SameDevice(name, kPdfDevice);
        section.emplace_back(name, pdf ? std::string(kPdfDriver) + "," + kFilePort
                                       : std::string(kCupsDriver) + "," + kCupsPort);
    }
    return section;
}

// Exists for its initializer, which registers DevicesSection during static initialization; the
// value is not read.
[[maybe_unused]] const bool gDevicesSectionGiven =
    (win::SetDeviceSectionSource(&DevicesSection), true);

} // namespace

// The pointer leads into `papers`, so it is good only while the description lives and no paper is
// added.
const PaperKind* PrinterDescription::Paper(int code) const {
    for (const PaperKind& paper : papers)
        if (paper.code == code)
            return &paper;
    return nullptr;
}

// Null for an unknown code, which ReadBins uses to see whether a code is still free. The pointer
// leads into `bins`.
const BinKind* PrinterDescription::Bin(int code) const {
    for (const BinKind& bin : bins)
        if (bin.code == code)
            return &bin;
    return nullptr;
}

std::vector<std::string> ListedPrinterNames() {
    std::vector<std::string> names;
    if (!EnsureApplication())
        return names;
    for (const QString& queue : Queues()) {
        std::string device = DeviceOf(queue);
        // The PDF printer's name is the platform's own.
        if (!Hidden(device) && !SameDevice(device, kPdfDevice))
            names.push_back(std::move(device));
    }
    // Comes last, and is there even when CUPS has no queues.
    if (!Hidden(kPdfDevice))
        names.push_back(kPdfDevice);
    return names;
}

std::optional<PrinterDescription> DescribePrinter(std::string_view device) {
    if (device.empty() || Hidden(device) || !EnsureApplication())
        return std::nullopt;
    std::optional<PrinterDescription> found;
    // Tested before the queues, so that a queue of the same name cannot take its place;
    // ListedPrinterNames leaves such a queue out.
    if (SameDevice(device, kPdfDevice)) {
        found = PdfPrinter();
    } else {
        for (const QString& queue : Queues())
            if (SameDevice(DeviceOf(queue), device)) {
                // Qt is asked by the queue's own name, not by the converted one. If two queues
                // convert to the same device name, the first one is used.
                const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
                if (!info.isNull())
                    found = QueuePrinter(info);
                break;
            }
    }
    // The device is compared in the description's spelling; the caller's may differ in case.
    if (found)
        found->isDefault = SameDevice(found->device, DefaultPrinterName());
    return found;
}

std::string DefaultPrinterName() {
    if (!EnsureApplication())
        return {};
    FollowCupsServer();
    const QString queue = QPrinterInfo::defaultPrinterName();
    if (!queue.isEmpty()) {
        const std::string device = DeviceOf(queue);
        // The system's default counts only if it is neither hidden nor missing from the queues;
        // otherwise the PDF printer stands in, and an empty string means that one is hidden too.
        if (!Hidden(device) && Queues().contains(queue))
            return device;
    }
    return Hidden(kPdfDevice) ? std::string() : std::string(kPdfDevice);
}

bool PrinterStillListed(const PrinterDescription& printer) {
    if (Hidden(printer.device))
        return false;
    // Takes a description made earlier and asks the queues again, so a queue removed since then is
    // noticed. The PDF printer is there unless hidden.
    return printer.IsPdf() || Queues().contains(printer.queue);
}

DEVMODE DefaultDevMode(const PrinterDescription& printer) {
    DEVMODE mode{};
    CopyName(mode.dmDeviceName, sizeof mode.dmDeviceName, printer.device);
    mode.dmSpecVersion = DM_SPECVERSION;
    mode.dmDriverVersion = kDriverVersion;
    mode.dmSize = sizeof(DEVMODE);
    mode.dmDriverExtra = 0;
    // dmFields names the members that carry a meaning. dmScale and dmDuplex get plain values
    // below, but no bit here.
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                    DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR;
    if (!printer.bins.empty())
        mode.dmFields |= DM_DEFAULTSOURCE;
    mode.dmOrientation = DMORIENT_PORTRAIT;
    if (const PaperKind* paper = printer.Paper(printer.defaultPaper))
        SetPaper(mode, *paper);
    mode.dmScale = 100;
    mode.dmCopies = 1;
    mode.dmDefaultSource = static_cast<SHORT>(printer.defaultBin);
    mode.dmPrintQuality = static_cast<SHORT>(printer.defaultResolution);
    mode.dmYResolution = static_cast<SHORT>(printer.defaultResolution);
    mode.dmColor = printer.color ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    mode.dmDuplex = DMDUP_SIMPLEX;
    return mode;
}

DEVMODE MergeDevMode(const PrinterDescription& printer, DEVMODE base, const DEVMODE* changes) {
    // A record of another size or version, or with driver data behind it, is passed over whole,
    // because its members could not be read reliably. The base then comes back unchanged.
    if (!changes || changes->dmSize != sizeof(DEVMODE) || changes->dmDriverExtra != 0 ||
        changes->dmSpecVersion != DM_SPECVERSION)
        return base;
    // From here each field is judged alone, and one the printer cannot meet leaves the base as it
    // was: a request for an unknown paper and 2 copies on a queue changes only the copies.
    const DWORD fields = changes->dmFields;
    if ((fields & DM_ORIENTATION) &&
        (changes->dmOrientation == DMORIENT_PORTRAIT ||
         (changes->dmOrientation == DMORIENT_LANDSCAPE && printer.landscape)))
        base.dmOrientation = changes->dmOrientation;
    // The paper is chosen by its code; SetPaper writes the width and length to match, and those in
    // `changes` are not read.
    if (fields & DM_PAPERSIZE)
        if (const PaperKind* paper = printer.Paper(changes->dmPaperSize))
            SetPaper(base, *paper);
    if ((fields & DM_COPIES) && changes->dmCopies >= 1 && changes->dmCopies <= printer.maxCopies)
        base.dmCopies = changes->dmCopies;
    if ((fields & DM_DEFAULTSOURCE) && printer.Bin(changes->dmDefaultSource))
        base.dmDefaultSource = changes->dmDefaultSource;
    // With 150, 300 and 600 offered, 450 yields 0 and changes nothing, while DMRES_HIGH is stored
    // as 600. The record thus holds real dots per inch, the same in both directions.
    if (fields & DM_PRINTQUALITY)
        if (const int dpi = ChosenResolution(printer, changes->dmPrintQuality)) {
            base.dmPrintQuality = static_cast<SHORT>(dpi);
            base.dmYResolution = static_cast<SHORT>(dpi);
        }
    if ((fields & DM_COLOR) && (changes->dmColor == DMCOLOR_MONOCHROME ||
                                (changes->dmColor == DMCOLOR_COLOR && printer.color)))
        base.dmColor = changes->dmColor;
    return base;
}

PrinterSettings SettingsOf(const PrinterDescription& printer, const DEVMODE* devMode) {
    const DEVMODE mode = MergeDevMode(printer, DefaultDevMode(printer), devMode);
    PrinterSettings settings;
    const PaperKind* paper = printer.Paper(mode.dmPaperSize);
    settings.paper = paper ? *paper : printer.papers.front();
    settings.landscape = mode.dmOrientation == DMORIENT_LANDSCAPE;
    // A plain resolution by now, as MergeDevMode has replaced the DMRES codes.
    settings.resolution = mode.dmPrintQuality;
    settings.copies = mode.dmCopies;
    // Without sources, `bin` stays as PrinterSettings makes it.
    if (const BinKind* bin = printer.Bin(mode.dmDefaultSource))
        settings.bin = *bin;
    return settings;
}

QMarginsF UnprintableMargins(const PrinterDescription& printer, const PrinterSettings& settings) {
    // The PDF printer can print to the paper's edge, so its margins are zero. So are those of a
    // queue that is no longer found.
    if (printer.IsPdf() || !EnsureApplication())
        return QMarginsF();
    FollowCupsServer();
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.queue);
    if (info.isNull())
        return QMarginsF();
    QPrinter device(info, QPrinter::HighResolution);
    // Paper and orientation are set before the layout is read, so that the margins are those for
    // this page and not for the queue's default.
    device.setPageSize(settings.paper.size);
    device.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageLayout layout = device.pageLayout();
    // The caller counts in points; the units must be set before the margins are taken.
    layout.setUnits(QPageLayout::Point);
    return layout.minimumMargins();
}

} // namespace win::gdi

using namespace win::gdi;

void win::NarrowPrinterListForTesting(bool none, const char* const* hidden, int count) {
    // Each call replaces the narrowing before it: false with no names shows all printers again.
    // Null entries are skipped.
    gNoPrinters = none;
    gHidden.clear();
    for (int i = 0; i < count && hidden; ++i)
        if (hidden[i])
            gHidden.emplace_back(hidden[i]);
}

namespace {

// Writes `count` entries of `size` bytes each from `put` into `output`.
template <typename Fn> DWORD Answer(LPSTR output, std::size_t count, std::size_t size, Fn put) {
    // A null output asks only for the count, from which the caller works out the room: the count
    // times `size` bytes must fit.
    if (output)
        for (std::size_t i = 0; i < count; ++i)
            put(output + i * size, i);
    return static_cast<DWORD>(count);
}

// Differs from 0, which is a true answer, such as the number of sources of a printer that has
// none.
constexpr DWORD kNoAnswer = static_cast<DWORD>(-1);

// The codes, or the names in `size` bytes each, of a printer's papers or
// sources.
template <typename Kinds> DWORD Codes(LPSTR output, const Kinds& kinds) {
    return Answer(output, kinds.size(), sizeof(WORD), [&](char* at, std::size_t i) {
        const WORD code = kinds[i].code;
        // Copied as bytes, since the caller's buffer need not be aligned for a WORD.
        std::memcpy(at, &code, sizeof code);
    });
}

template <typename Kinds> DWORD KindNames(LPSTR output, const Kinds& kinds, int size) {
    return Answer(output, kinds.size(), static_cast<std::size_t>(size),
                  [&](char* at, std::size_t i) {
                      CopyName(at, static_cast<std::size_t>(size), kinds[i].name);
                  });
}

} // namespace

DWORD DeviceCapabilities(LPCSTR device, LPCSTR, WORD index, LPSTR output, const DEVMODE*) {
    const std::optional<PrinterDescription> printer = DescribePrinter(device ? device : "");
    if (!printer) {
        win::SetLastErrorText(std::string("the printer \"") + (device ? device : "") +
                              "\" is not installed");
        return kNoAnswer;
    }
    const PrinterDescription& p = *printer;
    switch (index) {
    case DC_FIELDS:
        return DefaultDevMode(p).dmFields;
    case DC_PAPERS:
        return Codes(output, p.papers);
    case DC_PAPERNAMES:
        return KindNames(output, p.papers, kPaperNameBytes);
    case DC_PAPERSIZE:
        return Answer(output, p.papers.size(), sizeof(POINT), [&](char* at, std::size_t i) {
            // In tenths of a millimetre, as in SetPaper, so both give the same numbers for a
            // paper.
            const QSizeF size = p.papers[i].size.size(QPageSize::Millimeter);
            const POINT tenths{static_cast<LONG>(std::lround(size.width() * 10)),
                               static_cast<LONG>(std::lround(size.height() * 10))};
            std::memcpy(at, &tenths, sizeof tenths);
        });
    case DC_BINS:
        return Codes(output, p.bins);
    case DC_BINNAMES:
        return KindNames(output, p.bins, kBinNameBytes);
    case DC_ENUMRESOLUTIONS:
        return Answer(output, p.resolutions.size(), 2 * sizeof(LONG), [&](char* at, std::size_t i) {
            // The resolution across and down, which is one number here.
            const LONG pair[2] = {p.resolutions[i], p.resolutions[i]};
            std::memcpy(at, pair, sizeof pair);
        });
    case DC_ORIENTATION:
        // The degrees a landscape page is turned by; 0 says there is no landscape.
        return p.landscape ? kLandscapeRotation : 0;
    case DC_COPIES:
        return static_cast<DWORD>(p.maxCopies);
    case DC_SIZE:
        return sizeof(DEVMODE);
    case DC_EXTRA:
    case DC_DUPLEX:
        // No driver data follows the record, in line with dmDriverExtra, and printing on both
        // sides is not offered.
        return 0;
    case DC_VERSION:
        return DM_SPECVERSION;
    case DC_DRIVER:
        return kDriverVersion;
    default:
        win::SetLastErrorText("the printers answer no question " + std::to_string(index));
        return kNoAnswer;
    }
}

int ExtDeviceMode(HWND, HANDLE, DEVMODE* output, LPCSTR device, LPCSTR, const DEVMODE* input,
                  LPCSTR, WORD mode) {
    const std::optional<PrinterDescription> printer = DescribePrinter(device ? device : "");
    if (!printer) {
        win::SetLastErrorText(std::string("the printer \"") + (device ? device : "") +
                              "\" is not installed");
        return -1;
    }
    // Mode 0 asks for the size of the record to provide, so it is answered before `output` is
    // looked at.
    if (mode == 0)
        return sizeof(DEVMODE);
    // Refused even together with DM_COPY, so nothing is written in that case.
    if (mode & (DM_UPDATE | DM_PROMPT)) {
        win::SetLastErrorText("the printers keep no settings of their own and have no set-up "
                              "dialog");
        return -1;
    }
    if (!(mode & DM_COPY) || !output)
        return IDOK;
    // Built in a local record and written out at the end, so `input` and `output` may be the same
    // one. With DM_MODIFY and a null input the defaults are given.
    DEVMODE settings = DefaultDevMode(*printer);
    if (mode & DM_MODIFY)
        settings = MergeDevMode(*printer, settings, input);
    *output = settings;
    return IDOK;
}
