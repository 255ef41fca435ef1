/*
 * Keeps a document's printer, as the device mode and device names blocks of a PRINTDLG record, and
 * answers questions about it. Paper, bin and orientation settings are read and written in the
 * locked device mode, while the lists of what the printer offers come from its driver through
 * DeviceCapabilities. CheckInstalled compares the stored names with the installed printers before
 * printing and can replace them by the default printer. Copying duplicates both blocks, so two
 * descriptions do not share one. Page range and copies belong to a job and are reset after reading
 * from a stream.
 */
#include "print/printer_info.h"

#include "print/print_ids.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/message_dialog.h"
#include "foundation/persist/object_stream.h"

#include "platform/ostrel/collection.h"
#include "platform/ostrel/profile_file.h"
#include "platform/ostrel/resource_string.h"

#include "platform/win/windows.h"

#include <cstring>
#include <memory>
#include <vector>

OSTREL_DEFINE_CLASS(cPrinterInfo, cPrintSettings)

namespace {

constexpr const char* kDriverExtension = ".DRV";
// The keys of this section are printer names; a value holds driver and port with a comma between,
// such as "winspool,Ne00:".
constexpr const char* kDevicesSection = "devices";
// The most entries a printer's list is taken with.
constexpr DWORD kMostListEntries = 0x1000;
// The sizes of the printers' own bin and paper names.
constexpr std::size_t kBinNameSize = 24;
constexpr std::size_t kPaperNameSize = 64;

constexpr const char* kNoPrintersInstalled =
    "No printers are installed on this system, therefore no printing related commands will be "
    "available.  Use Control Panel/Printers to install a printer.";
constexpr const char* kPrinterGoneAskDefault =
    "This document was setup to use with the %%1 printer.  This printer is no longer installed "
    "on this system.  Would you like to use the default printer?";
constexpr const char* kPrinterGoneNoDefault =
    "This document was setup to use with the %%1 printer.  This printer is no longer installed "
    "on this system, and no default printer is installed either.  Use Control Panel/Printers  "
    "to setup a default printer.";

// The device mode, locked for a scope.
class LockedMode {
public:
    explicit LockedMode(const cPrintSettings& settings)
        : mSettings(settings), mMode(settings.LockDevMode()) {}
    ~LockedMode() {
        // A lock that gave null is not undone, which keeps locks and unlocks paired.
        if (mMode)
            mSettings.UnlockDevMode();
    }
    LockedMode(const LockedMode&) = delete;
    LockedMode& operator=(const LockedMode&) = delete;
    DEVMODE* operator->() const { return mMode; }
    explicit operator bool() const { return mMode != nullptr; }
    DEVMODE* Get() const { return mMode; }

private:
    const cPrintSettings& mSettings;
    DEVMODE* mMode;
};

std::string DeviceOf(const cPrintSettings& settings) {
    std::string driver, device, port;
    settings.GetNames(driver, device, port);
    return device;
}

} // namespace

cPrinterInfo::cPrinterInfo() {
    SetValueBlock({});
    ResetJobFields();
    ClearDefaultFlag();
}

// For an object about to be filled by Read, which loads the settings and resets the job fields
// itself.
cPrinterInfo::cPrinterInfo(cStreamInit) : cPrintSettings(cPrintSettings::Empty{}) {}

cPrinterInfo::cPrinterInfo(const cPrinterInfo& source)
    : cPrintSettings(cPrintSettings::Empty{}), cPersistent(source) {
    CopyFrom(source);
}

cPrinterInfo::~cPrinterInfo() = default;

void cPrinterInfo::Assign(const cPrinterInfo& source) {
    if (&source != this)
        CopyFrom(source);
}

void cPrinterInfo::CopyFrom(const cPrinterInfo& source) {
    std::array<LONG, 4> values{};
    source.GetValueBlock(values);
    SetValueBlock(values);
    SetWordA(source.GetWordA());
    SetWordB(source.GetWordB());
    // The copies come first: a block that cannot be copied leaves this
    // description as it was.
    HGLOBAL mode = DuplicateGlobalBlock(source.GetPrintDlg().hDevMode);
    HGLOBAL names = nullptr;
    try {
        names = DuplicateGlobalBlock(source.GetPrintDlg().hDevNames);
    } catch (...) {
        // The first copy is not in the record yet, so nothing else would free it.
        if (mode)
            GlobalFree(mode);
        throw;
    }
    // The old blocks must go before the record is overwritten, as their handles are lost with it.
    FreeBlocks();
    // This also copies the source's two handles. The next two lines must replace them, or both
    // descriptions would own and free the same blocks.
    GetPrintDlg() = source.GetPrintDlg();
    GetPrintDlg().hDevMode = mode;
    GetPrintDlg().hDevNames = names;
}

WORD cPrinterInfo::GetNames(std::string& driver, std::string& device, std::string& port,
                            WORD withExtension) const {
    if (!cPrintSettings::GetNames(driver, device, port))
        return 0;
    if (withExtension)
        driver += kDriverExtension;
    return 1;
}

// Gives 0 when there is no device mode.
WORD cPrinterInfo::GetPaperSource() const {
    const LockedMode mode(*this);
    return mode ? static_cast<WORD>(mode->dmDefaultSource) : 0;
}

WORD cPrinterInfo::GetPaperSize() const {
    const LockedMode mode(*this);
    return mode ? static_cast<WORD>(mode->dmPaperSize) : 0;
}

void cPrinterInfo::SetPaperSource(WORD code) {
    if (const LockedMode mode(*this); mode) {
        mode->dmDefaultSource = static_cast<SHORT>(code);
        // The driver heeds a device mode member when its bit in dmFields is set, so value and bit
        // are written together.
        mode->dmFields |= DM_DEFAULTSOURCE;
    }
}

void cPrinterInfo::SetPaperSize(WORD code) {
    if (const LockedMode mode(*this); mode) {
        mode->dmPaperSize = static_cast<SHORT>(code);
        mode->dmFields |= DM_PAPERSIZE;
    }
}

// Returns 0 and leaves `landscape` untouched without a device mode. A value other than portrait
// counts as landscape.
WORD cPrinterInfo::GetOrientation(WORD& landscape) const {
    const LockedMode mode(*this);
    if (!mode)
        return 0;
    landscape = mode->dmOrientation == DMORIENT_PORTRAIT ? 0 : 1;
    return 1;
}

WORD cPrinterInfo::SetOrientation(WORD landscape) {
    const LockedMode mode(*this);
    if (!mode)
        return 0;
    mode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode->dmFields |= DM_ORIENTATION;
    return 1;
}

// Asks twice: without a buffer for the count, then with one of that size. A printer with three
// bins answers 3, gets room for three codes and must answer 3 again. The buffer holds WORDs, so
// this serves capabilities that list WORDs, as DC_BINS and DC_PAPERS do. The device mode is just
// required to exist; it is not passed on.
std::vector<WORD> cPrinterInfo::CodesOf(WORD capability) const {
    const LockedMode mode(*this);
    const std::string device = DeviceOf(*this);
    if (!mode || device.empty())
        return {};
    const DWORD count = DeviceCapabilities(device.c_str(), nullptr, capability, nullptr, nullptr);
    // A count of none, or the answer of an unknown device, gives nothing.
    if (count == 0 || count == static_cast<DWORD>(-1) || count > kMostListEntries)
        return {};
    std::vector<WORD> codes(count);
    if (DeviceCapabilities(device.c_str(), nullptr, capability,
                           reinterpret_cast<LPSTR>(codes.data()), nullptr) != count)
        return {};
    return codes;
}

std::vector<WORD> cPrinterInfo::GetPaperSourceCodes() const {
    return CodesOf(DC_BINS);
}

std::vector<WORD> cPrinterInfo::GetPaperSizeCodes() const {
    return CodesOf(DC_PAPERS);
}

// Adds one text for each code, in the order of CodesOf, so that an index in the list is also an
// index into the codes. The resource table's name comes first, then the printer's own.
void cPrinterInfo::FillNames(cCollection& list, WORD capability, WORD nameCapability,
                             std::size_t nameSize, WORD table) const {
    const std::vector<WORD> codes = CodesOf(capability);
    if (codes.empty())
        return;
    const cResourceString names(AppResourceModule(), table);
    // The printer's own names, for the codes the table does not name.
    const std::string device = DeviceOf(*this);
    std::vector<char> own(codes.size() * nameSize, '\0');
    // With another number of names than codes the two could not be matched, so the printer's names
    // are blanked. A code the table does not know then gets an empty text but keeps its place.
    if (DeviceCapabilities(device.c_str(), nullptr, nameCapability, own.data(), nullptr) !=
        codes.size())
        own.assign(own.size(), '\0');
    for (std::size_t i = 0; i < codes.size(); ++i) {
        cString text;
        if (!names.CodeToText(codes[i], text)) {
            // Names lie in slots of fixed width: bin name 2 starts at byte 2 * 24 = 48. A name
            // that fills its slot has no terminator, hence the bounded length.
            const char* name = own.data() + i * nameSize;
            text = cString(std::string(name, strnlen(name, nameSize)).c_str());
        }
        list.Add(std::make_unique<cString>(std::move(text)));
    }
}

void cPrinterInfo::FillPaperSources(cCollection& list) const {
    FillNames(list, DC_BINS, DC_BINNAMES, kBinNameSize, kBinNames);
}

void cPrinterInfo::FillPaperSizes(cCollection& list) const {
    FillNames(list, DC_PAPERS, DC_PAPERNAMES, kPaperNameSize, kPaperNames);
}

WORD cPrinterInfo::CanChangeOrientation() const {
    const LockedMode mode(*this);
    const std::string device = DeviceOf(*this);
    if (!mode || device.empty())
        return 0;
    // The answer is the angle between portrait and landscape, 90 or 270, or 0 when the printer has
    // no landscape.
    const DWORD degrees =
        DeviceCapabilities(device.c_str(), nullptr, DC_ORIENTATION, nullptr, nullptr);
    return degrees != 0 && degrees != static_cast<DWORD>(-1) ? 1 : 0;
}

void cPrinterInfo::RefreshFromDriver() {
    std::string driver, device, port;
    const LockedMode mode(*this);
    if (!mode || !cPrintSettings::GetNames(driver, device, port))
        return;
    // With DM_COPY and no input mode the driver writes its defaults over the locked block, so
    // paper, bin and orientation chosen before are lost.
    ExtDeviceMode(nullptr, nullptr, mode.Get(), device.c_str(), port.c_str(), nullptr, nullptr,
                  DM_COPY);
}

// Returns 0 on success, otherwise the common dialog's extended error. The former printer is given
// up first and does not come back on failure.
DWORD cPrinterInfo::TakeDefaultPrinter() {
    // PD_RETURNDEFAULT requires both handles to be null on entry.
    FreeBlocks();
    PRINTDLG& record = GetPrintDlg();
    record.Flags = PD_RETURNDEFAULT;
    const BOOL found = PrintDlg(&record);
    // Left set, the flag would make the next PrintDlg on this record return at once without
    // showing a dialog.
    record.Flags = 0;
    if (!found)
        return CommDlgExtendedError();
    ClearDefaultFlag();
    return 0;
}

// The minimum and maximum are the limits for the page numbers a user may enter; from and to both
// start at the first page.
void cPrinterInfo::ResetJobFields() {
    PRINTDLG& record = GetPrintDlg();
    record.Flags = 0;
    record.nFromPage = kFirstPageOfAll;
    record.nToPage = kFirstPageOfAll;
    record.nMinPage = kFirstPageOfAll;
    record.nMaxPage = kLastPageOfAll;
    record.nCopies = 1;
}

// With the flag set, a later PrintDlg would compare these names with the default printer of that
// moment. Does nothing when the block is missing or too small for the header.
void cPrinterInfo::ClearDefaultFlag() {
    HGLOBAL block = GetPrintDlg().hDevNames;
    if (!block || GlobalSize(block) < sizeof(DEVNAMES))
        return;
    if (void* bytes = GlobalLock(block)) {
        DEVNAMES header{};
        // The header is changed in a copy and written back whole; the name strings behind it are
        // not touched.
        std::memcpy(&header, bytes, sizeof header);
        header.wDefault &= static_cast<WORD>(~DN_DEFAULTPRN);
        std::memcpy(bytes, &header, sizeof header);
        GlobalUnlock(block);
    }
}

// More than a question: device and driver must match, but a printer that moved to another port
// still counts, and the stored port is updated. With "winspool" and "LPT1:" stored and
// "winspool,LPT2:" listed for the same name, the names are set to LPT2: and the result is 1.
WORD cPrinterInfo::IsInstalled(const cCollection& installed) {
    std::string driver, device, port;
    cPrintSettings::GetNames(driver, device, port);
    const cProfileFile profile;
    for (std::size_t i = 0; i < installed.Count(); ++i) {
        const cString* name = installed.AtAs<cString>(i);
        if (!name)
            continue;
        // A printer without a value has no driver to compare and is passed over.
        cString value;
        if (!profile.GetString(cString(kDevicesSection), *name, value) || value.IsEmpty())
            continue;
        cString listedDriver, listedPort;
        SplitAtComma(value, listedDriver, listedPort);
        if (name->CompareText(std::string_view(device), 0) != 0 ||
            listedDriver.CompareText(std::string_view(driver), 0) != 0)
            continue;
        if (listedPort.CompareText(std::string_view(port), 0) != 0)
            SetNames(listedDriver.Buffer(), name->Buffer(), listedPort.Buffer());
        return 1;
    }
    return 0;
}

// Returns 1 when printing can go on. With no printers at all, or with this one gone and no
// default, the user is told and the result is 0. With a default there is a question first, and a
// refusal leaves the description as it was.
WORD cPrinterInfo::CheckInstalled(cObject* owner) {
    const WORD haveDefault = IsDefaultPrinterInstalled();
    cCollection installed(cCollection::Ownership::Owns, 10);
    ListInstalledPrinters(installed);
    const std::string device = DeviceOf(*this);
    if (installed.IsEmpty()) {
        cStopMessage(owner, cString(kNoPrintersInstalled), cString(kPrintCaption), MB_OK).Execute();
        return 0;
    }
    if (IsInstalled(installed)) {
        // The stored device mode is data: one that does not fit the printer
        // becomes its defaults.
        FitDevModeToPrinter();
        return 1;
    }
    if (haveDefault) {
        cQuestionMessage ask(owner, cString(kPrinterGoneAskDefault), cString(kPrintCaption),
                             MB_OKCANCEL);
        ask.GetText().Substitute(std::string_view(device), 1);
        if (ask.Execute() != IDOK)
            return 0;
        // Turns the error code, where 0 is success, into this method's 1 for success.
        return TakeDefaultPrinter() == 0 ? 1 : 0;
    }
    cStopMessage stop(owner, cString(kPrinterGoneNoDefault), cString(kPrintCaption), MB_OK);
    stop.GetText().Substitute(std::string_view(device), 1);
    stop.Execute();
    return 0;
}

// One version byte, then the settings as the base class saves them; Read must take them in the
// same order.
void cPrinterInfo::Write(cObjectStream& stream) const {
    stream.WriteByte(kVersion);
    Save(*stream.GetByteStream());
}

void cPrinterInfo::Read(cObjectStream& stream) {
    stream.Need(1, "the printer's version");
    stream.ReadByte(); // the version: every one is read as the first
    Load(*stream.GetByteStream());
    // Comes after Load, so the job fields start fresh whatever was loaded.
    ResetJobFields();
}

WORD cPrinterInfo::GetClassID() const {
    return kClassIdPrinterInfo;
}

// Works on a record of its own, so no printer description changes, and PD_RETURNDEFAULT shows no
// dialog.
WORD IsDefaultPrinterInstalled() {
    PRINTDLG record{};
    record.lStructSize = sizeof record;
    record.Flags = PD_RETURNDEFAULT;
    const BOOL found = PrintDlg(&record);
    const DWORD error = CommDlgExtendedError();
    // PrintDlg allocates both blocks for the caller, who must free them.
    if (record.hDevMode)
        GlobalFree(record.hDevMode);
    if (record.hDevNames)
        GlobalFree(record.hDevNames);
    return found && error == 0 ? 1 : 0;
}

// Empties the list first, so a second call does not double the names.
void ListInstalledPrinters(cCollection& list) {
    list.DeleteAll();
    const cProfileFile profile;
    for (cString& name : profile.GetKeyNames(cString(kDevicesSection)))
        list.Add(std::make_unique<cString>(std::move(name)));
}

// Splits at the first comma: "winspool,Ne00:,15,45" gives "winspool" and "Ne00:,15,45". Without a
// comma the whole text goes to `before` and `after` becomes empty.
void SplitAtComma(const cString& text, cString& before, cString& after) {
    // Copied first, so `text` may be the same object as one of the results.
    const std::string whole = text.Buffer();
    const std::size_t comma = whole.find(',');
    if (comma == std::string::npos) {
        before = cString(whole.c_str());
        after = cString();
        return;
    }
    before = cString(whole.substr(0, comma).c_str());
    after = cString(whole.substr(comma + 1).c_str());
}
