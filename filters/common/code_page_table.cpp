#include "filters/common/code_page_table.h"

#include "platform/gkr/code_page.h"

#include <cstring>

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

} // namespace filters
