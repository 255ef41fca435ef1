#include "filters/common/code_page_table.h"

#include "platform/gkr/code_page.h"
#include "platform/win/codepage.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace filters {

namespace {

struct LanguageDriver {
    BYTE driver;
    UINT codePage;
};

// The language drivers of dBASE, FoxPro and the programs that write their
// tables. The first entry of a code page is the byte written for it.
const LanguageDriver kDrivers[] = {
    {0x01, 437},  {0x02, 850},  {0x03, 1252},  {0x04, 10000}, {0x08, 865},   {0x09, 437},
    {0x0A, 850},  {0x0B, 437},  {0x0D, 437},   {0x0E, 850},   {0x0F, 437},   {0x10, 850},
    {0x11, 437},  {0x12, 850},  {0x13, 932},   {0x14, 850},   {0x15, 437},   {0x16, 850},
    {0x17, 865},  {0x18, 437},  {0x19, 437},   {0x1A, 850},   {0x1B, 437},   {0x1C, 863},
    {0x1D, 850},  {0x1F, 852},  {0x22, 852},   {0x23, 852},   {0x24, 860},   {0x25, 850},
    {0x26, 866},  {0x37, 850},  {0x40, 852},   {0x4D, 936},   {0x4E, 949},   {0x4F, 950},
    {0x50, 874},  {0x58, 1252}, {0x59, 1252},  {0x64, 852},   {0x65, 866},   {0x66, 865},
    {0x67, 861},  {0x6A, 737},  {0x6B, 857},   {0x6C, 863},   {0x78, 950},   {0x79, 949},
    {0x7A, 936},  {0x7B, 932},  {0x7C, 874},   {0x7D, 1255},  {0x7E, 1256},  {0x86, 737},
    {0x87, 852},  {0x88, 857},  {0x96, 10007}, {0x97, 10029}, {0x98, 10006}, {0xC8, 1250},
    {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253},  {0xCC, 1257},
};

// The byte written for 1252 is the one the common readers take for it.
constexpr BYTE kWindowsDriver = 0x57;

} // namespace

UINT CodePageOfLanguageDriver(BYTE driver) {
    if (driver == kWindowsDriver)
        return gkr::kCodePageWindows;
    for (const LanguageDriver& d : kDrivers)
        if (d.driver == driver)
            return d.codePage;
    return 0;
}

BYTE LanguageDriverOfCodePage(UINT codePage) {
    if (codePage == gkr::kCodePageWindows)
        return kWindowsDriver;
    for (const LanguageDriver& d : kDrivers)
        if (d.codePage == codePage)
            return d.driver;
    return 0;
}

cCodePageConverter::cCodePageConverter(UINT codePage) : mCodePage(codePage) {
    if (codePage == 0 || codePage == gkr::kCodePageWindows || !gkr::IsKnownCodePage(codePage))
        return;
    // A single-byte code page (one whose bytes have code points of their own)
    // turns every byte into one byte: a table of 256 is built once.
    if (gkr::CodePageCharToUnicode(codePage, 'A') == 0xFFFFFFFF) {
        mKind = Kind::MultiByte;
        return;
    }
    std::string out;
    for (unsigned value = 0; value < 256; ++value) {
        const char in = static_cast<char>(value);
        gkr::ConvertCodePage(std::string_view(&in, 1), codePage, gkr::kCodePageWindows, out);
        mTable[value] = out.size() == 1 ? out[0] : '?';
    }
    mKind = Kind::SingleByte;
}

std::size_t cCodePageConverter::Convert(char* text, std::size_t length) const {
    switch (mKind) {
    case Kind::Keep:
        return length;
    case Kind::SingleByte:
        for (std::size_t i = 0; i < length; ++i)
            text[i] = mTable[static_cast<unsigned char>(text[i])];
        return length;
    case Kind::MultiByte:
        break;
    }
    std::string out;
    if (!gkr::ConvertCodePage(std::string_view(text, length), mCodePage, gkr::kCodePageWindows,
                              out))
        return length;
    // Each character of the source takes at least one byte there and becomes
    // one byte here; the cut only guards that rule.
    const std::size_t n = out.size() < length ? out.size() : length;
    std::memcpy(text, out.data(), n);
    return n;
}

namespace {

// The characters of the Lotus International Character Set from 0x80 up
// (0 where the set defines none).
constexpr char32_t kLicsHigh[128] = {
    // 0x80: the accents, lower-case forms, then nothing
    0x0060, 0x00B4, 0x005E, 0x00A8, 0x007E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x90: the accents, upper-case forms; dotless i, ordinal mark, symbols
    0x0060, 0x00B4, 0x005E, 0x00A8, 0x007E, 0x0131, 0x005F, 0x002E, 0x25BC, 0x25AC, 0x2022,
    0x2190, 0, 0, 0, 0,
    // 0xA0
    0x0192, 0x00A1, 0x00A2, 0x00A3, 0x201E, 0x00A5, 0x20A7, 0x00A7, 0x00A4, 0x00A9, 0x00AA,
    0x00AB, 0x0394, 0x03C0, 0x2265, 0x00F7,
    // 0xB0
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x201D, 0x00B5, 0x00B6, 0x00B7, 0x2122, 0x00B9, 0x00BA,
    0x00BB, 0x00BC, 0x00BD, 0x2264, 0x00BF,
    // 0xC0: Latin-1
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA,
    0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    // 0xD0: Latin-1 but for OE and Y with diaeresis
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x0152, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x0178, 0x00DE, 0x00DF,
    // 0xE0
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA,
    0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    // 0xF0: Latin-1 but for oe and y with diaeresis
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x0153, 0x00F8, 0x00F9, 0x00FA,
    0x00FB, 0x00FC, 0x00FF, 0x00FE, 0};

char To1252(char32_t c) {
    return c == 0 ? '?' : win::Utf16CharToCp1252(c);
}

} // namespace

void cByteMap::Append(std::string_view bytes, std::string& out) const {
    for (const char c : bytes)
        out.push_back(mTo1252[static_cast<BYTE>(c)]);
}

cByteMap cByteMap::Inverse() const {
    cByteMap back;
    std::array<bool, 256> set{};
    // A byte that stands for itself keeps it; then the lowest byte of each
    // other character.
    for (unsigned b = 0; b < 256; ++b)
        if (static_cast<BYTE>(mTo1252[b]) == b) {
            back.mTo1252[b] = static_cast<char>(b);
            set[b] = true;
        }
    for (unsigned b = 0; b < 256; ++b) {
        const auto c = static_cast<BYTE>(mTo1252[b]);
        if (!set[c] && c != '?') {
            back.mTo1252[c] = static_cast<char>(b);
            set[c] = true;
        }
    }
    for (unsigned c = 0; c < 256; ++c)
        if (!set[c])
            back.mTo1252[c] = '?';
    return back;
}

const cByteMap& cByteMap::Identity() {
    static const cByteMap map = [] {
        cByteMap m;
        for (unsigned b = 0; b < 256; ++b)
            m.mTo1252[b] = static_cast<char>(b);
        return m;
    }();
    return map;
}

const cByteMap& cByteMap::Lics() {
    static const cByteMap map = [] {
        cByteMap m;
        for (unsigned b = 0; b < 0x80; ++b)
            m.mTo1252[b] = static_cast<char>(b);
        m.mTo1252[0x14] = ' ';
        for (unsigned b = 0x80; b < 256; ++b)
            m.mTo1252[b] = To1252(kLicsHigh[b - 0x80]);
        return m;
    }();
    return map;
}

const cByteMap* cByteMap::OfCodePage(UINT codePage) {
    if (codePage == gkr::kCodePageWindows)
        return &Identity();
    static std::mutex mutex;
    static std::map<UINT, std::unique_ptr<cByteMap>> maps;
    std::lock_guard lock(mutex);
    auto it = maps.find(codePage);
    if (it == maps.end()) {
        std::unique_ptr<cByteMap> map;
        const cCodePageConverter converter(codePage);
        if (converter.converts() && gkr::CodePageCharToUnicode(codePage, 'A') != 0xFFFFFFFF) {
            map = std::make_unique<cByteMap>();
            for (unsigned b = 0; b < 256; ++b) {
                char c = static_cast<char>(b);
                converter.Convert(&c, 1);
                map->mTo1252[b] = c;
            }
        }
        it = maps.emplace(codePage, std::move(map)).first;
    }
    return it->second.get();
}

void AppendLmbcs(std::string_view bytes, std::string& out) {
    const cByteMap* group1 = cByteMap::OfCodePage(gkr::kCodePageDosLatin1);
    auto latin = [&](BYTE b) { return group1 != nullptr ? (*group1)[b] : '?'; };
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<BYTE>(bytes[i++]);
        if (b == 0)
            break;
        if (b >= 0x80) {
            out.push_back(latin(b));
        } else if (b >= 0x20 || b == 0x09 || b == 0x0A || b == 0x0D) {
            out.push_back(static_cast<char>(b));
        } else if (b == 0x01) {
            // Group 1 named explicitly: the byte after it, controls included.
            if (i < bytes.size())
                out.push_back(latin(static_cast<BYTE>(bytes[i++])));
        } else if (b == 0x0F) {
            // The escape of a control character: its number plus 0x20.
            if (i < bytes.size()) {
                const auto c = static_cast<BYTE>(bytes[i++]);
                out.push_back(c >= 0x20 && c < 0x40 ? static_cast<char>(c - 0x20) : '?');
            }
        } else {
            // Another group: one byte after the prefix, two for the
            // double-byte groups (0x10 to 0x13) and the Unicode group (0x14).
            i += b >= 0x10 && b <= 0x14 ? 2 : 1;
            out.push_back('?');
        }
    }
}

} // namespace filters
