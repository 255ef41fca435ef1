/*
 * Holds one printer's DEVNAMES and DEVMODE global blocks inside a PRINTDLG, reads page geometry
 * from the printer through them, and writes them to and reads them from a stream. NamesOf checks
 * the names block before its strings reach CreateIC, CreateDC or the capability queries. A
 * replacement block is built completely before the old one is freed, so running out of memory
 * while building it does not cost the old block. Load gathers everything in locals before it
 * touches the settings. Whoever calls LockDevMode and gets a record must unlock it before the
 * block is replaced.
 */
#include "platform/ostrel/visual/print_settings.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/stream.h"
#include "platform/ostrel/stream_exception.h"

#include <algorithm>
#include <cstring>
#include <vector>

OSTREL_DEFINE_CLASS(cPrintSettings, cObject)

namespace {

// The page range "all pages".
constexpr WORD kFirstPage = 1;
constexpr WORD kLastPage = 0xFFFF;

// Locks a global block for a scope.
class Locked {
public:
    // A null block or a failed lock leaves mBytes null; Get then answers null and the destructor
    // unlocks nothing.
    explicit Locked(HGLOBAL block) : mBlock(block), mBytes(block ? GlobalLock(block) : nullptr) {}
    ~Locked() {
        if (mBytes)
            GlobalUnlock(mBlock);
    }
    // A copy would unlock the same block a second time.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    void* Get() const { return mBytes; }

private:
    HGLOBAL mBlock;
    void* mBytes;
};

// The default printer's blocks, as PrintDlg answers them without a dialog;
// false when there is no printer.
bool DefaultPrinterBlocks(HGLOBAL& names, HGLOBAL& mode) {
    PRINTDLG record{};
    record.lStructSize = sizeof record;
    // PD_RETURNDEFAULT requires both handles in the record to be null on entry, which the empty
    // initializer provides. The blocks that come back belong to the caller, who frees them with
    // GlobalFree.
    record.Flags = PD_RETURNDEFAULT;
    if (!PrintDlg(&record))
        return false;
    names = record.hDevNames;
    mode = record.hDevMode;
    return true;
}

// Parses into locals and assigns the three outputs only once all of them are good, so a false
// answer leaves the caller's strings as they were.
bool NamesOf(HGLOBAL block, std::string& driver, std::string& device, std::string& port) {
    const Locked locked(block);
    const auto* bytes = static_cast<const char*>(locked.Get());
    if (!bytes)
        return false;
    const DWORD size = static_cast<DWORD>(GlobalSize(block));
    DEVNAMES header{};
    if (size < sizeof header)
        return false;
    std::memcpy(&header, bytes, sizeof header);
    // Each name must start and end inside the block.
    const auto name = [&](WORD offset, std::string& out) {
        // An offset equal to the size is refused too, so memchr has at least one byte to look at.
        // In a block of 40 bytes, a name at offset 38 must have its zero within the last 2 bytes.
        if (offset >= size)
            return false;
        const void* end = std::memchr(bytes + offset, '\0', size - offset);
        if (!end)
            return false;
        out.assign(bytes + offset, static_cast<const char*>(end));
        return true;
    };
    std::string d, v, p;
    if (!name(header.wDriverOffset, d) || !name(header.wDeviceOffset, v) ||
        !name(header.wOutputOffset, p))
        return false;
    driver = std::move(d);
    device = std::move(v);
    port = std::move(p);
    return true;
}

// Answers null when the names cannot be read. A null mode is allowed and lets the driver use its
// own defaults. The caller deletes the context with DeleteDC.
HDC InformationContextOf(HGLOBAL names, HGLOBAL mode) {
    std::string driver, device, port;
    if (!NamesOf(names, driver, device, port))
        return nullptr;
    const Locked locked(mode);
    return CreateIC(driver.c_str(), device.c_str(), port.c_str(),
                    static_cast<const DEVMODE*>(locked.Get()));
}

// ---- the stored form ------------------------------------------------------------

[[noreturn]] void Refuse(const std::string& what) {
    throw cStreamException(cStreamException::Cause::Damaged, "printer settings: " + what);
}

void Need(const cStream& stream, DWORD count, const char* what) {
    // Compares what is left with what is wanted: in a stream of 10 bytes at position 8, a count of
    // 2 passes and 3 is refused.
    if (stream.GetLength() - stream.GetPosition() < count)
        Refuse(std::string("the data ends inside ") + what);
}

void WriteName(cStream& stream, const std::string& name) {
    // Cuts the name to the length ReadName accepts: a name of 300 bytes is stored as its first
    // 255, with 255 as the length word. Without the cut, Load would refuse what Save wrote.
    const std::size_t length = std::min(name.size(), cPrintSettings::kMaxNameLength);
    stream.WriteWord(static_cast<WORD>(length));
    stream.WriteBytes(name.data(), static_cast<DWORD>(length));
}

std::string ReadName(cStream& stream, const char* what) {
    Need(stream, 2, what);
    const WORD length = stream.ReadWord();
    // The length comes from the data, so it is checked against the limit and then against the
    // bytes left before a string of that size is made. A length of 0 is valid and gives an empty
    // name.
    if (length > cPrintSettings::kMaxNameLength)
        Refuse(std::string(what) + " is longer than 255 bytes");
    Need(stream, length, what);
    std::string name(length, '\0');
    stream.ReadExact(name.data(), length);
    // The names are later passed on as C strings, where an inner zero would silently shorten them.
    if (name.find('\0') != std::string::npos)
        Refuse(std::string(what) + " holds a zero byte");
    return name;
}

// Writes 32 + 4 * 2 + 4 + 12 * 2 = 68 bytes, field by field, so the stored form does not depend on
// how the structure is laid out in memory. ReadDevMode must read the same fields in the same
// order; a change to either needs a new kStoredVersion.
void WriteDevMode(cStream& stream, const DEVMODE& mode) {
    stream.WriteBytes(mode.dmDeviceName, CCHDEVICENAME);
    stream.WriteWord(mode.dmSpecVersion);
    stream.WriteWord(mode.dmDriverVersion);
    stream.WriteWord(mode.dmSize);
    stream.WriteWord(mode.dmDriverExtra);
    stream.WriteDword(mode.dmFields);
    for (SHORT value : {mode.dmOrientation, mode.dmPaperSize, mode.dmPaperLength, mode.dmPaperWidth,
                        mode.dmScale, mode.dmCopies, mode.dmDefaultSource, mode.dmPrintQuality,
                        mode.dmColor, mode.dmDuplex, mode.dmYResolution, mode.dmTTOption})
        stream.WriteWord(static_cast<WORD>(value));
}

DEVMODE ReadDevMode(cStream& stream) {
    // One check covers the whole record, so the reads below need none of their own.
    Need(stream, sizeof(DEVMODE), "the device mode");
    DEVMODE mode{};
    stream.ReadExact(mode.dmDeviceName, CCHDEVICENAME);
    mode.dmSpecVersion = stream.ReadWord();
    mode.dmDriverVersion = stream.ReadWord();
    mode.dmSize = stream.ReadWord();
    mode.dmDriverExtra = stream.ReadWord();
    mode.dmFields = stream.ReadDword();
    // The order must match the list in WriteDevMode. The trip through WORD keeps negative values:
    // a dmPrintQuality of -4 is stored as 0xFFFC and comes back as -4.
    for (SHORT* field :
         {&mode.dmOrientation, &mode.dmPaperSize, &mode.dmPaperLength, &mode.dmPaperWidth,
          &mode.dmScale, &mode.dmCopies, &mode.dmDefaultSource, &mode.dmPrintQuality, &mode.dmColor,
          &mode.dmDuplex, &mode.dmYResolution, &mode.dmTTOption})
        *field = static_cast<SHORT>(stream.ReadWord());
    // The name is a text of the record, ended within it.
    mode.dmDeviceName[CCHDEVICENAME - 1] = '\0';
    return mode;
}

// Whether a device-mode record has this platform's form.
bool HasOurForm(const DEVMODE& mode) {
    return mode.dmSize == sizeof(DEVMODE) && mode.dmDriverExtra == 0 &&
           mode.dmSpecVersion == DM_SPECVERSION;
}

// The new block is unlocked on return and belongs to the caller.
HGLOBAL BlockOf(const DEVMODE& mode) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(DEVMODE));
    void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes) {
        // The allocation can succeed and the lock still fail; the block must then be freed before
        // throwing.
        if (block)
            GlobalFree(block);
        throw cCodedException(0, kCodedKindRefused, "no memory for a device mode");
    }
    std::memcpy(bytes, &mode, sizeof mode);
    GlobalUnlock(block);
    return block;
}

// Whether the printer has any entry in the list (a printer may have no
// paper sources to choose).
bool HasList(const std::string& device, WORD list) {
    const DWORD count = DeviceCapabilities(device.c_str(), nullptr, list, nullptr, nullptr);
    // DeviceCapabilities answers -1 for a failure or an unsupported query, which here counts as an
    // empty list.
    return count != static_cast<DWORD>(-1) && count != 0;
}

// Whether the code is one of the printer's list (DC_PAPERS, DC_BINS).
bool IsListed(const std::string& device, WORD list, SHORT code) {
    // The first call, without a buffer, only answers the number of entries; the second fills a
    // vector of that size. The limit of 0x10000 is as many entries as a WORD has distinct values,
    // and it bounds the allocation.
    const DWORD count = DeviceCapabilities(device.c_str(), nullptr, list, nullptr, nullptr);
    if (count == static_cast<DWORD>(-1) || count == 0 || count > 0x10000)
        return false;
    std::vector<WORD> codes(count);
    DeviceCapabilities(device.c_str(), nullptr, list, reinterpret_cast<LPSTR>(codes.data()),
                       nullptr);
    // The code is compared as the WORD the list holds, so a SHORT of -1 matches an entry of
    // 0xFFFF.
    return std::find(codes.begin(), codes.end(), static_cast<WORD>(code)) != codes.end();
}

} // namespace

HGLOBAL DuplicateGlobalBlock(HGLOBAL block) {
    if (!block)
        return nullptr;
    // The destructor releases this lock on each way out, the throws below included.
    const Locked source(block);
    const DWORD size = GlobalSize(block);
    if (!source.Get())
        throw cCodedException(0, kCodedKindRefused, "a block to copy cannot be locked");
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    void* bytes = copy ? GlobalLock(copy) : nullptr;
    if (!bytes) {
        if (copy)
            GlobalFree(copy);
        throw cCodedException(0, kCodedKindRefused, "no memory for a copy of a block");
    }
    std::memcpy(bytes, source.Get(), size);
    GlobalUnlock(copy);
    return copy;
}

cPrintSettings::cPrintSettings() {
    mPrintDlg.lStructSize = sizeof mPrintDlg;
    // On success the two handles pass to the settings and are freed by the destructor. When this
    // throws, the destructor does not run, but no handle has been stored either.
    if (!DefaultPrinterBlocks(mPrintDlg.hDevNames, mPrintDlg.hDevMode))
        throw cPrinterException(cPrinterException::Kind::NoPrinter, std::string(),
                                "no printer is installed");
}

cPrintSettings::cPrintSettings(Empty) {
    mPrintDlg.lStructSize = sizeof mPrintDlg;
}

cPrintSettings::~cPrintSettings() {
    FreeBlocks();
}

void cPrintSettings::FreeBlocks() {
    if (mPrintDlg.hDevMode)
        GlobalFree(mPrintDlg.hDevMode);
    if (mPrintDlg.hDevNames)
        GlobalFree(mPrintDlg.hDevNames);
    // With the handles cleared, a second call, or the destructor after an explicit call, frees
    // nothing twice.
    mPrintDlg.hDevMode = nullptr;
    mPrintDlg.hDevNames = nullptr;
}

DEVMODE* cPrintSettings::LockDevMode() const {
    // A block smaller than a DEVMODE counts as no record, so a caller given a pointer can read
    // every field of the structure.
    if (!mPrintDlg.hDevMode || GlobalSize(mPrintDlg.hDevMode) < sizeof(DEVMODE))
        return nullptr;
    return static_cast<DEVMODE*>(GlobalLock(mPrintDlg.hDevMode));
}

// Lowers the block's lock count by one, so call it only after a LockDevMode that answered a
// record.
void cPrintSettings::UnlockDevMode() const {
    if (mPrintDlg.hDevMode)
        GlobalUnlock(mPrintDlg.hDevMode);
}

WORD cPrintSettings::GetCopies() const {
    // A record the dialog has not filled holds 0 copies, which is answered as 1.
    return mPrintDlg.nCopies ? mPrintDlg.nCopies : WORD{1};
}

WORD cPrintSettings::GetCollate() const {
    return (mPrintDlg.Flags & PD_COLLATE) ? 1 : 0;
}

void cPrintSettings::GetPageRange(WORD& from, WORD& to) const {
    // The dialog's page fields count only while PD_PAGENUMS is set; otherwise they may hold
    // leftovers.
    if (mPrintDlg.Flags & PD_PAGENUMS) {
        from = mPrintDlg.nFromPage;
        to = mPrintDlg.nToPage;
        return;
    }
    from = kFirstPage;
    to = kLastPage;
}

cRect cPrintSettings::GetUnprintableMargins(WORD) const {
    HDC ic = CreateInformationContext();
    if (!ic)
        return cRect{};
    const LONG left = GetDeviceCaps(ic, PHYSICALOFFSETX);
    const LONG top = GetDeviceCaps(ic, PHYSICALOFFSETY);
    // The four numbers are border widths, not the corners of a rectangle. With a physical width of
    // 2480, a printable width of 2400 and a left offset of 30, the right border is 2480 - 2400 -
    // 30 = 50. A negative result is answered as 0.
    const LONG right = GetDeviceCaps(ic, PHYSICALWIDTH) - GetDeviceCaps(ic, HORZRES) - left;
    const LONG bottom = GetDeviceCaps(ic, PHYSICALHEIGHT) - GetDeviceCaps(ic, VERTRES) - top;
    DeleteDC(ic);
    return cRect{left, top, std::max<LONG>(right, 0), std::max<LONG>(bottom, 0)};
}

cRect cPrintSettings::GetPaperRect(WORD) const {
    HDC ic = CreateInformationContext();
    if (!ic)
        return cRect{};
    // PHYSICALWIDTH and PHYSICALHEIGHT measure the whole sheet, including the border that HORZRES
    // and VERTRES leave out.
    const cRect paper{0, 0, GetDeviceCaps(ic, PHYSICALWIDTH), GetDeviceCaps(ic, PHYSICALHEIGHT)};
    DeleteDC(ic);
    return paper;
}

cPoint cPrintSettings::GetResolution() const {
    HDC ic = CreateInformationContext();
    if (!ic)
        return cPoint{};
    const cPoint resolution{GetDeviceCaps(ic, LOGPIXELSX), GetDeviceCaps(ic, LOGPIXELSY)};
    DeleteDC(ic);
    return resolution;
}

bool cPrintSettings::GetNames(std::string& driver, std::string& device, std::string& port) const {
    return NamesOf(mPrintDlg.hDevNames, driver, device, port);
}

void cPrintSettings::SetNames(const std::string& driver, const std::string& device,
                              const std::string& port) {
    // The 3 extra bytes are the names' closing zeros. With an 8-byte DEVNAMES and names of 8, 5
    // and 5 bytes, the size is 29 and the names start at 8, 17 and 23.
    const std::size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + port.size() + 3;
    // The offsets in DEVNAMES are WORDs, so the block has to stay within what they can address.
    if (size > 0xFFFF)
        throw cCodedException(0, kCodedKindRefused, "the printer's names are too long");
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!bytes) {
        if (block)
            GlobalFree(block);
        throw cCodedException(0, kCodedKindRefused, "no memory for the printer's names");
    }
    DEVNAMES header{};
    header.wDriverOffset = sizeof(DEVNAMES);
    header.wDeviceOffset = static_cast<WORD>(header.wDriverOffset + driver.size() + 1);
    header.wOutputOffset = static_cast<WORD>(header.wDeviceOffset + device.size() + 1);
    header.wDefault = 0;
    std::memcpy(bytes, &header, sizeof header);
    std::memcpy(bytes + header.wDriverOffset, driver.c_str(), driver.size() + 1);
    std::memcpy(bytes + header.wDeviceOffset, device.c_str(), device.size() + 1);
    std::memcpy(bytes + header.wOutputOffset, port.c_str(), port.size() + 1);
    HGLOBAL old = mPrintDlg.hDevNames;
    mPrintDlg.hDevNames = block;
    if (old)
        GlobalFree(old);
    GlobalUnlock(block);
}

bool cPrintSettings::FitDevModeToPrinter() {
    std::string driver, device, port;
    if (!GetNames(driver, device, port))
        return false;
    DEVMODE defaults{};
    // DM_COPY without DM_PROMPT fetches the settings without showing a dialog. It is asked before
    // the held record is examined, so a printer that does not answer leaves both blocks untouched.
    if (ExtDeviceMode(nullptr, nullptr, &defaults, device.c_str(), port.c_str(), nullptr, nullptr,
                      DM_COPY) != IDOK)
        return false;
    bool fits = false;
    if (DEVMODE* mode = LockDevMode()) {
        // Works on a copy so that the block is not locked during the printer queries, nor when it
        // is freed further down.
        const DEVMODE held = *mode;
        UnlockDevMode();
        // The form is checked first, before any other field is relied on. The name is compared
        // over 31 characters, as many as dmDeviceName holds before its zero, so a longer printer
        // name matches by its beginning. A printer that lists no paper sources accepts any
        // dmDefaultSource.
        fits =
            HasOurForm(held) &&
            std::strncmp(held.dmDeviceName, device.c_str(), CCHDEVICENAME - 1) == 0 &&
            (held.dmOrientation == DMORIENT_PORTRAIT || held.dmOrientation == DMORIENT_LANDSCAPE) &&
            IsListed(device, DC_PAPERS, held.dmPaperSize) &&
            (!HasList(device, DC_BINS) || IsListed(device, DC_BINS, held.dmDefaultSource)) &&
            held.dmCopies >= 1;
    }
    if (fits)
        return true;
    // BlockOf may throw, so it runs while the old record is still in place.
    HGLOBAL block = BlockOf(defaults);
    HGLOBAL old = mPrintDlg.hDevMode;
    mPrintDlg.hDevMode = block;
    if (old)
        GlobalFree(old);
    return true;
}

HDC cPrintSettings::CreatePrinterDC() const {
    std::string driver, device, port;
    if (!GetNames(driver, device, port))
        return nullptr;
    // Without a usable record this is null, and CreateDC sets up the DC with the driver's
    // defaults.
    const DEVMODE* mode = LockDevMode();
    HDC dc = CreateDC(driver.c_str(), device.c_str(), port.c_str(), mode);
    if (mode)
        UnlockDevMode();
    return dc;
}

HDC cPrintSettings::CreateInformationContext() const {
    if (HDC ic = InformationContextOf(mPrintDlg.hDevNames, mPrintDlg.hDevMode))
        return ic;
    HGLOBAL names = nullptr;
    HGLOBAL mode = nullptr;
    if (!DefaultPrinterBlocks(names, mode))
        return nullptr;
    // The held device mode describes another printer, so it is not passed along with the default
    // printer's names. Both borrowed blocks are freed here, whether or not the context could be
    // made.
    HDC ic = InformationContextOf(names, nullptr);
    GlobalFree(names);
    if (mode)
        GlobalFree(mode);
    return ic;
}

void cPrintSettings::Save(cStream& stream) const {
    std::string driver, device, port;
    // Without a readable names block the three strings stay empty and are stored with length 0.
    GetNames(driver, device, port);
    stream.WriteByte(kStoredVersion);
    WriteName(stream, driver);
    WriteName(stream, device);
    WriteName(stream, port);
    WORD flags = 0;
    if (const Locked names(mPrintDlg.hDevNames);
        names.Get() && GlobalSize(mPrintDlg.hDevNames) >= sizeof(DEVNAMES)) {
        DEVNAMES header{};
        std::memcpy(&header, names.Get(), sizeof header);
        flags = header.wDefault;
    }
    stream.WriteWord(flags);
    const DEVMODE* mode = LockDevMode();
    stream.WriteByte(mode ? 1 : 0);
    if (mode) {
        // Copying and unlocking before the writes keeps the block from staying locked if the
        // stream throws.
        const DEVMODE copy = *mode;
        UnlockDevMode();
        WriteDevMode(stream, copy);
    }
    for (LONG value : mValues)
        stream.WriteDword(static_cast<DWORD>(value));
    stream.WriteWord(mWordA);
    stream.WriteWord(mWordB);
}

// Data that is refused leaves the settings as they were, though the stream's position has moved
// on.
void cPrintSettings::Load(cStream& stream) {
    Need(stream, 1, "the version");
    const BYTE version = stream.ReadByte();
    if (version != kStoredVersion)
        Refuse("version " + std::to_string(version) + " is not known");
    const std::string driver = ReadName(stream, "the driver's name");
    const std::string device = ReadName(stream, "the device's name");
    const std::string port = ReadName(stream, "the port's name");
    // A word of flags and the byte that tells whether a device mode follows: 3 bytes.
    Need(stream, 3, "the flags");
    const WORD flags = stream.ReadWord();
    const BYTE hasMode = stream.ReadByte();
    if (hasMode > 1)
        Refuse("the device mode's flag is " + std::to_string(hasMode));
    DEVMODE mode{};
    if (hasMode)
        mode = ReadDevMode(stream);
    // Four 4-byte numbers and two words: 20 bytes.
    Need(stream, 4 * 4 + 2 + 2, "the values");
    std::array<LONG, 4> values{};
    for (LONG& value : values)
        value = static_cast<LONG>(stream.ReadDword());
    const WORD wordA = stream.ReadWord();
    const WORD wordB = stream.ReadWord();

    // Everything is read: the settings take it.
    SetNames(driver, device, port);
    // SetNames writes a wDefault of 0, so the stored flags are put into the new block afterwards.
    if (const Locked names(mPrintDlg.hDevNames); names.Get()) {
        DEVNAMES header{};
        std::memcpy(&header, names.Get(), sizeof header);
        header.wDefault = flags;
        std::memcpy(names.Get(), &header, sizeof header);
    }
    // A record of another form has still been read in full above, because the values that follow
    // it are found by position.
    HGLOBAL modeBlock = hasMode && HasOurForm(mode) ? BlockOf(mode) : nullptr;
    if (mPrintDlg.hDevMode)
        GlobalFree(mPrintDlg.hDevMode);
    mPrintDlg.hDevMode = modeBlock;
    mValues = values;
    mWordA = wordA;
    mWordB = wordB;
}
