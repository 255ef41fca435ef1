// printprobe printers: each printer the platform lists (WIN.INI's [devices]),
// the default one marked, with its papers, paper sources, orientations and
// resolutions, as the printer's own answers give them.
//
// printprobe testpage TARGET [MODE]: prints the test page (test_page.h), in
// the mapping mode MODE (text, lometric, himetric, loenglish, hienglish,
// twips, isotropic, anisotropic) or, without one, a page in each mode in
// that order. TARGET is a printer's device name, or a PDF file (a name with
// a "/" or ending in ".pdf"), which the PDF printer writes.
//
// Runs without a display. Exit code 0, 1 when the printer refuses (the
// reason on standard error), 2 for a wrong command line.

#include "tools/printprobe/test_page.h"

#include "platform/win/file_names.h"
#include "platform/win/windows.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;
// Bytes for the whole list of device names, their terminating zeros included.
constexpr int kListRoom = 32768;
// DC_PAPERNAMES and DC_BINNAMES answer with fixed-width fields of 64 and 24 bytes, so these are
// strides between names, not just upper limits.
constexpr int kPaperNameBytes = 64;
constexpr int kBinNameBytes = 24;

int Usage() {
    std::fputs("usage: printprobe printers\n"
               "       printprobe testpage TARGET [MODE]\n",
               stderr);
    return kUsage;
}

// Reads the last error itself, so call it straight after the failed call, before another one can
// replace that error.
int Refused(const std::string& what) {
    std::fprintf(stderr, "printprobe: %s: %s\n", what.c_str(), win::LastErrorText().c_str());
    return kFailed;
}

// For printed text only: device names go back to the printer calls in the form in which those
// calls gave them.
std::string Utf8(const std::string& text) {
    return win::RealNamesUtf8(text);
}

// ---- printers -------------------------------------------------------------------------

std::vector<std::string> DeviceNames() {
    std::vector<char> list(kListRoom, '\0');
    // A null key asks for the names of all keys in the section, each ending in a zero, with one
    // more zero after the last.
    GetProfileString("devices", nullptr, "", list.data(), kListRoom);
    std::vector<std::string> names;
    // Steps over a name and its zero, and stops at an empty name: "PDF\0zvtest\0\0" gives two
    // names, an empty section none.
    for (const char* at = list.data(); *at; at += std::strlen(at) + 1)
        names.emplace_back(at);
    return names;
}

// PD_RETURNDEFAULT makes PrintDlg fill in the default printer's handles without showing a dialog.
// When it fails the result is empty, and ListPrinters then marks no printer.
std::string DefaultDevice() {
    PRINTDLG record{};
    record.lStructSize = sizeof record;
    record.Flags = PD_RETURNDEFAULT;
    if (!PrintDlg(&record))
        return {};
    std::string device;
    if (const auto* names = static_cast<const char*>(GlobalLock(record.hDevNames))) {
        DEVNAMES header{};
        std::memcpy(&header, names, sizeof header);
        // The offset counts characters from the start of the locked block, so the name has to be
        // copied out before the unlock.
        device = names + header.wDeviceOffset;
        GlobalUnlock(record.hDevNames);
    }
    // PrintDlg leaves both memory blocks to its caller to free.
    GlobalFree(record.hDevNames);
    GlobalFree(record.hDevMode);
    return device;
}

// Asks twice: without a buffer the call returns how many answers there are, then it fills a buffer
// of count times size bytes. The size is the distance between answers and must not be smaller than
// T, as sizeof(T) bytes are copied from each. A count of 0 or -1, the failure value, gives an
// empty list.
template <typename T> std::vector<T> Answers(const std::string& device, WORD index, int size) {
    const DWORD count = DeviceCapabilities(device.c_str(), nullptr, index, nullptr, nullptr);
    if (count == static_cast<DWORD>(-1) || count == 0)
        return {};
    std::vector<char> bytes(static_cast<std::size_t>(count) * static_cast<std::size_t>(size));
    DeviceCapabilities(device.c_str(), nullptr, index, bytes.data(), nullptr);
    std::vector<T> out;
    for (DWORD i = 0; i < count; ++i) {
        T value{};
        std::memcpy(&value, bytes.data() + i * static_cast<std::size_t>(size), sizeof value);
        out.push_back(value);
    }
    return out;
}

std::vector<std::string> Names(const std::string& device, WORD index, int size) {
    const DWORD count = DeviceCapabilities(device.c_str(), nullptr, index, nullptr, nullptr);
    if (count == static_cast<DWORD>(-1) || count == 0)
        return {};
    std::vector<char> bytes(static_cast<std::size_t>(count) * static_cast<std::size_t>(size));
    DeviceCapabilities(device.c_str(), nullptr, index, bytes.data(), nullptr);
    std::vector<std::string> out;
    for (DWORD i = 0; i < count; ++i) {
        const char* name = bytes.data() + i * static_cast<std::size_t>(size);
        // A name that fills its whole field has no terminating zero, so the field's size bounds
        // the search for one.
        out.emplace_back(name, strnlen(name, static_cast<std::size_t>(size)));
    }
    return out;
}

int ListPrinters() {
    const std::string chosen = DefaultDevice();
    for (const std::string& device : DeviceNames()) {
        char value[256] = "";
        GetProfileString("devices", device.c_str(), "", value, sizeof value);
        std::printf("printer \"%s\"%s\n", Utf8(device).c_str(),
                    lstrcmpi(device.c_str(), chosen.c_str()) == 0 ? " (default)" : "");
        std::printf("  devices %s\n", Utf8(value).c_str());
        const auto papers = Answers<WORD>(device, DC_PAPERS, sizeof(WORD));
        const auto paperNames = Names(device, DC_PAPERNAMES, kPaperNameBytes);
        // Numbers, names and sizes come from separate answers and are matched by index; where a
        // list is shorter, the name prints empty or the size as 0.0. Sizes are in tenths of a
        // millimetre: 2159 x 3556 prints as 215.9 x 355.6 mm.
        const auto sizes = Answers<POINT>(device, DC_PAPERSIZE, sizeof(POINT));
        for (std::size_t i = 0; i < papers.size(); ++i)
            std::printf("  paper %u \"%s\" %.1f x %.1f mm\n", papers[i],
                        i < paperNames.size() ? Utf8(paperNames[i]).c_str() : "",
                        i < sizes.size() ? sizes[i].x / 10.0 : 0.0,
                        i < sizes.size() ? sizes[i].y / 10.0 : 0.0);
        const auto bins = Answers<WORD>(device, DC_BINS, sizeof(WORD));
        const auto binNames = Names(device, DC_BINNAMES, kBinNameBytes);
        for (std::size_t i = 0; i < bins.size(); ++i)
            std::printf("  bin %u \"%s\"\n", bins[i],
                        i < binNames.size() ? Utf8(binNames[i]).c_str() : "");
        // The answer is the angle in degrees between portrait and landscape; 0 means the printer
        // has no landscape, and -1 is a failure, shown as portrait only.
        const DWORD rotation =
            DeviceCapabilities(device.c_str(), nullptr, DC_ORIENTATION, nullptr, nullptr);
        std::printf("  orientation %s\n", rotation != 0 && rotation != static_cast<DWORD>(-1)
                                              ? "portrait, landscape"
                                              : "portrait");
        // Each answer is a pair, the horizontal and then the vertical resolution; the first one is
        // printed.
        for (const auto& pair :
             Answers<std::array<LONG, 2>>(device, DC_ENUMRESOLUTIONS, 2 * sizeof(LONG)))
            std::printf("  resolution %d dpi\n", static_cast<int>(pair[0]));
    }
    return 0;
}

// ---- the test page ------------------------------------------------------------------------

// Logical units per inch on each axis (negative where y grows upwards), once
// the DC is in the mode.
struct Units {
    double x;
    double y;
};

// Puts the DC in the mode and returns the scale that At() needs to turn inches into logical units.
// The metric, English and twips modes have fixed scales, such as 254 tenths of a millimetre to the
// inch; the other modes depend on the printer's dpi.
Units EnterMode(HDC dc, int mode) {
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    SetMapMode(dc, mode);
    switch (mode) {
    case MM_LOMETRIC:
        return {254, -254};
    case MM_HIMETRIC:
        return {2540, -2540};
    case MM_LOENGLISH:
        return {100, -100};
    case MM_HIENGLISH:
        return {1000, -1000};
    case MM_TWIPS:
        return {1440, -1440};
    case MM_ISOTROPIC:
        // 200 units an inch, y growing upwards.
        SetWindowExtEx(dc, 2000, 2000, nullptr);
        // The window extent has to be set first, because in MM_ISOTROPIC setting the viewport
        // adjusts it to keep both axes' units equal. At 300 dpi 2000 units cover 3000 dots, so 200
        // units make an inch; the minus turns y upwards.
        SetViewportExtEx(dc, 10 * dpi, -10 * dpi, nullptr);
        return {200, -200};
    case MM_ANISOTROPIC:
        // 100 units an inch across, 50 down.
        SetWindowExtEx(dc, 1000, 500, nullptr);
        // Ten inches of dots on each axis hold 1000 units across but 500 down, which gives the
        // unequal scales returned below.
        SetViewportExtEx(dc, 10 * dpi, 10 * dpi, nullptr);
        return {100, 50};
    default:
        return {static_cast<double>(dpi), static_cast<double>(dpi)};
    }
}

// Rounds to the nearest unit and keeps the scale's sign: 2 inches at -254 units an inch is -508,
// below the origin where y grows upwards.
int At(double inches, double unitsPerInch) {
    return static_cast<int>(std::lround(inches * unitsPerInch));
}

// Takes the place in inches, not in logical units. The negative font height asks for character
// height rather than cell height, and fabs keeps it negative in modes with a negative y scale:
// 0.25 inch in lometric is 63.5, rounded to 64 and passed as -64.
void DrawText(HDC dc, const Units& units, const char* text, double left, double top) {
    HFONT font = CreateFont(-At(printprobe::kTextHeight, std::fabs(units.y)), 0, 0, 0, FW_NORMAL, 0,
                            0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_TOP | TA_LEFT);
    TextOut(dc, At(left, units.x), At(top, units.y), text, static_cast<int>(std::strlen(text)));
    // A font still selected into a DC must not be deleted, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(font);
}

// Draws the marks and the mode's name between SaveDC and RestoreDC, so the mapping mode, extents
// and text settings of one page don't carry over to the next.
void DrawPage(HDC dc, const char* modeName, int mode) {
    SaveDC(dc);
    const Units units = EnterMode(dc, mode);
    // Pen widths are in logical units, so the width follows the mode: 0.04 inch is 58 units in
    // twips. It must be positive, hence fabs.
    HPEN pen = CreatePen(PS_SOLID, At(printprobe::kRuleWidth, std::fabs(units.x)), RGB(0, 0, 0));
    for (const printprobe::Mark& mark : printprobe::kMarks) {
        const int left = At(mark.left, units.x), top = At(mark.top, units.y);
        const int right = At(mark.right, units.x), bottom = At(mark.bottom, units.y);
        switch (mark.kind) {
        case printprobe::MarkKind::Text:
            DrawText(dc, units, mark.text, mark.left, mark.top);
            break;
        case printprobe::MarkKind::Rule: {
            HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, left, top, nullptr);
            LineTo(dc, right, bottom);
            SelectObject(dc, old);
            break;
        }
        case printprobe::MarkKind::Box: {
            // Without a pen the fill alone makes the box; an outline would add to its edges.
            HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
            HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
            Rectangle(dc, left, top, right, bottom);
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
            break;
        }
        case printprobe::MarkKind::Frame: {
            HGDIOBJ oldPen = SelectObject(dc, pen);
            // The null brush keeps Rectangle from painting the frame's inside, so only the outline
            // is drawn.
            HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, left, top, right, bottom);
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
            break;
        }
        }
    }
    std::string name = modeName;
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    DrawText(dc, units, name.c_str(), printprobe::kNameLeft, printprobe::kNameTop);
    DeleteObject(pen);
    RestoreDC(dc, -1);
}

// The ending is compared without regard to case, so "page.PDF" is a file; a bare ".pdf" is too
// short to count unless a "/" comes before it.
bool IsFile(const std::string& target) {
    return target.find('/') != std::string::npos ||
           (target.size() > 4 && lstrcmpi(target.c_str() + target.size() - 4, ".pdf") == 0);
}

// Picks the modes, opens the printer, then prints one page per mode as a single document. The mode
// is checked first, so a wrong one creates no DC and starts no job.
int PrintTestPage(const std::string& target, const char* onlyMode) {
    std::vector<printprobe::ModeName> modes;
    for (const printprobe::ModeName& mode : printprobe::kModes) {
        std::string name = mode.name;
        // No mode given selects the whole table; otherwise "twips", "TWIPS" and "MM_TWIPS" all
        // match the same entry.
        if (!onlyMode || lstrcmpi(onlyMode, name.c_str()) == 0 ||
            lstrcmpi(onlyMode, ("mm_" + name).c_str()) == 0)
            modes.push_back(mode);
    }
    // Reached only with a mode given, since a null onlyMode selects every entry, so the message
    // has a name to print.
    if (modes.empty()) {
        std::fprintf(stderr, "printprobe: no mapping mode \"%s\"\n", onlyMode);
        return kUsage;
    }
    const bool toFile = IsFile(target);
    const std::string device = toFile ? "PDF" : target;
    HDC dc = CreateDC(nullptr, device.c_str(), nullptr, nullptr);
    if (!dc)
        return Refused("printer \"" + device + "\"");
    std::printf(
        "printer \"%s\": paper %d x %d dots at %d dpi, printable area %d x %d from (%d, %d)\n",
        Utf8(device).c_str(), GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT),
        GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES),
        GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY));
    // For a file the path travels as the document's output name, while the DC belongs to the
    // printer named PDF; a null output leaves the destination to the printer.
    const DOCINFO info{sizeof(DOCINFO), "printprobe test page", toFile ? target.c_str() : nullptr};
    int result = StartDoc(dc, &info);
    // The result carries each call's outcome: the first value of 0 or less ends the loop, skips
    // EndDoc and leads to the failure message.
    for (std::size_t i = 0; result > 0 && i < modes.size(); ++i) {
        result = StartPage(dc);
        if (result > 0) {
            DrawPage(dc, modes[i].name, modes[i].mode);
            result = EndPage(dc);
        }
    }
    if (result > 0)
        result = EndDoc(dc);
    // Taken before DeleteDC, which could replace the last error; it is used only when printing
    // failed.
    const std::string why = win::LastErrorText();
    DeleteDC(dc);
    if (result <= 0) {
        std::fprintf(stderr, "printprobe: the test page was not printed: %s\n", why.c_str());
        return kFailed;
    }
    std::printf("printed %zu page%s\n", modes.size(), modes.size() == 1 ? "" : "s");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // No display is needed: the printers draw offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 2 && std::string(argv[1]) == "printers")
        return ListPrinters();
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "testpage")
        return PrintTestPage(win::SystemFileName(argv[2]), argc == 4 ? argv[3] : nullptr);
    return Usage();
}
