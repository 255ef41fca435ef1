// The commands on a database's structure: its fields with every attribute,
// its settings, its structure table and its restriction.

#include "tools/dbprobe/probe_tool.h"

#include "platform/dbeng/dbeng.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "tools/common/record_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace dbprobe {

namespace {

// The settings' bytes shown: up to the default forms of dates and times.
constexpr int kShownSettingsBytes = 18;
// CommandTable ends an output line after this many cells, so it must match the row width of the
// stored table.
constexpr int kTableCells = 5;

// A code outside the named ones comes out as its decimal number, so an unexpected type still shows
// in the listing.
std::string TypeName(WORD type) {
    switch (type) {
    case DBTYPE_NUMBER:
        return "number";
    case DBTYPE_MONEY:
        return "money";
    case DBTYPE_DATE:
        return "date";
    case DBTYPE_TIME:
        return "time";
    case DBTYPE_TEXT:
        return "text";
    case DBTYPE_KEYWORD:
        return "keyword";
    case DBTYPE_YESNO:
        return "yesno";
    case DBTYPE_PICTURE:
        return "picture";
    default:
        return std::to_string(type);
    }
}

// The nine bytes of a format record, in hex, little-endian.
std::string FormatBytes(const DBFIELDFORMAT& f) {
    // The words are split by hand, low byte first, so the result depends neither on the host's
    // byte order nor on padding in the struct: a formatCode of 0x0102 prints as 0201. The cast of
    // decimals to BYTE keeps -1 at FF instead of letting it widen to FFFFFFFF.
    const unsigned bytes[9] = {f.type & 0xFFu,
                               unsigned{f.type} >> 8u,
                               f.alignment & 0xFFu,
                               unsigned{f.alignment} >> 8u,
                               f.formatCode & 0xFFu,
                               unsigned{f.formatCode} >> 8u,
                               static_cast<BYTE>(f.decimals),
                               f.commas,
                               f.indexed};
    std::string out;
    char hex[4];
    for (unsigned b : bytes) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        out += hex;
    }
    return out;
}

// The text of each field in a list of one text per field; freed after.
std::string ListText(WORD list, WORD field) {
    // The length is asked for first, then the text is read into a buffer one byte larger for its
    // ending zero. A field without text skips the second call and gives an empty string.
    WORD length = 0;
    Check(DbListItem(Session().n(), list, field, &length), "reading a list");
    std::string text(length + 1u, '\0');
    if (length)
        Check(DbGetFieldText(Session().n(), list, field, text.data(), length + 1u),
              "reading a list");
    // Drops the extra byte again, so the ending zero does not become part of the string.
    text.resize(length);
    return text;
}

// Builds a sample amount from the settings. A positive currencyDecimals holds the number of places
// plus one: 3 gives two places, 1 gives none, and 0 falls back to two.
std::string Money(const DBINTLSETTINGS& set) {
    const int places = set.currencyDecimals > 0 ? set.currencyDecimals - 1 : 2;
    std::string amount = std::string("1") + set.thousandsSeparator + "234";
    // "50" is cut or padded to the places wanted: one place gives 5, two give 50, three give 500.
    // With no places the decimal separator is left out too.
    if (places > 0)
        amount += set.decimalSeparator + std::string("50").substr(0, std::min(places, 2)) +
                  std::string(places > 2 ? places - 2 : 0, '0');
    // The symbol may fill all six bytes without an ending zero, so the length is bounded by
    // strnlen.
    const std::string symbol(set.currencySymbol, strnlen(set.currencySymbol, 6));
    const std::string space = set.currencySpace == 1 ? " " : "";
    return set.currencyPosition == 2 ? amount + space + symbol : symbol + space + amount;
}

// Order 2 puts the day first, 3 the year, anything else the month. Day 27 cannot be taken for a
// month, so the printed sample shows which order is set.
std::string Date(const DBINTLSETTINGS& set) {
    const std::string year = set.fullYear == 1 ? "2026" : "26";
    const char sep = set.dateSeparator;
    switch (set.dateOrder) {
    case 2:
        return std::string("27") + sep + "12" + sep + year;
    case 3:
        return year + sep + "12" + sep + "27";
    default:
        return std::string("12") + sep + "27" + sep + year;
    }
}

// An afternoon hour makes the two clocks differ: 13 and 05 on the 24-hour clock, 1 and 05 PM
// otherwise.
std::string Time(const DBINTLSETTINGS& set) {
    const char sep = set.timeSeparator;
    return set.clock24 == 1 ? std::string("13") + sep + "05" : std::string("1") + sep + "05 PM";
}

} // namespace

int CommandSettings(const std::string& file) {
    Open(WithExtension(file));
    DBINTLSETTINGS set{};
    Check(DbGetIntlSettings(Session().n(), &set), "reading the settings");
    // Read as unsigned char because a plain char may be signed, and a byte such as E4 would then
    // widen to FFFFFFE4 when formatted.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&set);
    std::string line;
    char hex[4];
    for (int i = 0; i < kShownSettingsBytes; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        line += (i ? " " : "") + std::string(hex);
    }
    std::cout << "bytes\t" << line << "\n"
              << "money\t" << probe::EscapeValue(Money(set)) << "\n"
              << "date\t" << probe::EscapeValue(Date(set)) << "\n"
              << "time\t" << probe::EscapeValue(Time(set)) << "\n"
              << "date format\t" << unsigned{set.dateFormat} << "\n"
              << "time format\t" << unsigned{set.timeFormat} << "\n";
    return 0;
}

// Prints the table one row a line with tabs between the cells. When the engine reports no table
// through the flag, nothing is printed and the command still succeeds.
int CommandTable(const std::string& file) {
    Open(WithExtension(file));
    const WORD n = Session().n();
    WORD table = 0;
    BYTE flag = 0;
    Check(DbStructureOp1076(n, &table, &flag), "reading the structure table");
    if (!flag)
        return 0;
    const void* data = nullptr;
    DWORD size = 0;
    const WORD status = DbGetData(n, table, &data, &size);
    // The handle is freed before Check gets the failing status, so the error path does not leave
    // it behind.
    if (status != 0) {
        DbFreeHandle(n, table);
        Check(status, "reading the structure table");
    }
    // Rows of five cells; the engine keeps whole rows only.
    const char* at = static_cast<const char*>(data);
    const char* end = at + size;
    std::string row;
    int cell = 0;
    // Each cell ends at a zero byte, and two zeros in a row make an empty cell that still counts.
    // The search is bounded by the bytes left, so a last cell without its zero simply ends with
    // the data.
    while (at < end) {
        const char* zero = static_cast<const char*>(std::memchr(at, 0, end - at));
        const char* cellEnd = zero ? zero : end;
        row += (cell ? "\t" : "") + probe::EscapeValue(win::Cp1252ToUtf8(std::string(at, cellEnd)));
        at = zero ? zero + 1 : end;
        if (++cell == kTableCells) {
            std::cout << row << "\n";
            row.clear();
            cell = 0;
        }
    }
    if (cell)
        std::cout << row << "\n";
    // Freed only now because the loop reads through the pointer that DbGetData gave for this
    // handle.
    DbFreeHandle(n, table);
    return 0;
}

// Prints the mask as eight hex digits and only whether a password is kept; the text itself is not
// printed.
int CommandRestrictions(const std::string& file) {
    Open(WithExtension(file));
    char text[DB_TEXTPAIRSIZE] = {};
    DWORD mask = 0;
    Check(DbOp1113(Session().n(), text, &mask), "reading the restriction");
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(mask));
    std::cout << "mask\t" << hex << "\n"
              << (text[0] == DB_RESTRICTIONKEPT ? "password set" : "no password") << "\n";
    // A plain memset on a buffer that is not read again may be dropped by the optimiser;
    // explicit_bzero is not.
    explicit_bzero(text, sizeof text);
    return 0;
}

// Prints one line of eleven columns a field. The checks, start values, patterns and programs are
// fetched once as lists, and ListText then picks each field's text out of them by field id.
int CommandFields(const std::string& file) {
    Open(WithExtension(file));
    const WORD n = Session().n();
    WORD count = 0;
    Check(DbGetFieldCount(n, &count), "counting the fields");
    WORD checks = 0, values = 0, patterns = 0, programs = 0;
    Check(DbGetFieldSpec24(n, &checks), "reading the checks");
    Check(DbGetFieldSpec28(n, &values), "reading the start values");
    Check(DbGetFieldSpec40(n, &patterns), "reading the patterns");
    Check(DbGetProgramSpec(n, &programs, nullptr, nullptr), "reading the programs");
    for (WORD i = 0; i < count; ++i) {
        WORD id = 0;
        // The index is only a position; the calls below and the lists take the id found here.
        Check(DbGetFieldIdByIndex(n, i, &id), "reading the fields");
        char label[DB_MAXLABEL + 1] = {};
        Check(DbGetFieldLabel(n, id, label), "reading a field label");
        DBFIELDFORMAT format{};
        Check(DbGetFieldFormat(n, id, &format), "reading a format");
        WORD choice = 0;
        Check(DbGetFieldAttr1067(n, id, &choice), "reading a choice");
        BYTE flag = 0;
        Check(DbGetFieldAttr1072(n, id, &flag), "reading a program flag");
        char help[DB_MAXFREETEXT + 1] = {};
        WORD helpLength = 0;
        Check(DbGetFieldAttr1065(n, id, help, DB_MAXFREETEXT, &helpLength), "reading a free text");
        // The flag is widened to unsigned because a BYTE would be streamed as a character. The
        // free text is built from the length the engine reported.
        std::cout << id << "\t" << probe::EscapeValue(label) << "\t" << TypeName(format.type)
                  << "\t" << FormatBytes(format) << "\t" << choice << "\t" << unsigned{flag} << "\t"
                  << probe::EscapeValue(ListText(checks, id)) << "\t"
                  << probe::EscapeValue(ListText(values, id)) << "\t"
                  << probe::EscapeValue(ListText(patterns, id)) << "\t"
                  << probe::EscapeValue(std::string(help, helpLength)) << "\t"
                  << probe::EscapeValue(ListText(programs, id)) << "\n";
    }
    // The lists are read for each field, so they can be freed only after the last row.
    for (WORD list : {checks, values, patterns, programs})
        DbFreeHandle(n, list);
    return 0;
}

} // namespace dbprobe
