/*
 * Turns release 2 worksheet records into cell texts, and holds the format code and operator form
 * helpers that the release 3 reader calls too. ScanRecord takes the used range, Classify checks a
 * cell record and reads its place, and DecodeCell relies on those checks when it reads fixed
 * offsets. Each cell carries its own format byte, so no table has to be filled before decoding.
 */
#include "filters/wksin/wks_reader.h"

#include "filters/common/code_page_table.h"

#include <cmath>

namespace wksin {

namespace {
constexpr WORD kEof = 0x0001;
constexpr WORD kRange = 0x0006;
constexpr WORD kInteger = 0x000D;
constexpr WORD kNumber = 0x000E;
constexpr WORD kLabel = 0x000F;
constexpr WORD kFormula = 0x0010;
constexpr WORD kString = 0x0033;

// The marker a release 2 number holds in place of a value (NA, ERR, and a
// formula's text result).
bool IsLotusSpecial(double value, const SheetRecord& record, std::size_t at) {
    // These are the two high bytes of a little-endian double: 0xF0 followed by 0x7F or 0xFF means
    // an exponent of all ones, with either sign. The finiteness test also catches NaNs with other
    // bits in byte 6.
    return (record.body[at + 6] == 0xF0 && (record.body[at + 7] & 0x7F) == 0x7F) ||
           !std::isfinite(value);
}

// A release 2 label's text: the alignment prefix dropped, up to its NUL.
void LabelText(const SheetRecord& record, std::size_t from, bool prefix, std::string& out,
               bool& cut) {
    // The prefix is skipped only if the record has a byte there, so `start` stays within the
    // record.
    std::size_t start = from + (prefix && record.size() > from ? 1 : 0);
    std::size_t end = start;
    while (end < record.size() && record.body[end] != 0)
        ++end;
    cut = end == record.size();
    std::string text;
    filters::cByteMap::Lics().Append(
        std::string_view(reinterpret_cast<const char*>(record.body.data()) + start, end - start),
        text);
    AppendCellText(text, out);
}

} // namespace

// Callers must mask off bit 7 first: 0xF2 is a protected 0x72, a date, but unmasked it would match
// no case and come out as a plain number.
ValueKind LotusValueKind(BYTE code, bool release3) {
    switch (code) {
    case 0x72:
    case 0x73:
    case 0x79:
    case 0x7A:
        return ValueKind::Date;
    case 0x74:
        return release3 ? ValueKind::Number : ValueKind::Date;
    case 0x77:
    case 0x78:
    case 0x7B:
    case 0x7C:
        return ValueKind::Time;
    case 0x20:
    case 0x22:
        return release3 ? ValueKind::Money : ValueKind::Number;
    default:
        return ValueKind::Number;
    }
}

// The operands and operators are stored in postfix order. 05 05 00, 05 0C 00, 0C, 05 5D 00, 0C and
// a last byte that is not checked give 5, 12, '/', 93, '/', hence "5/12/93".
std::string OperatorFormText(std::span<const BYTE> f) {
    if (f.size() != 12 || f[0] != 0x05 || f[3] != 0x05 || f[7] != 0x05)
        return {};
    static const char kOperators[] = "+-*/!!+-*/!";
    const BYTE p = f[6], q = f[10];
    // Keeps the index into kOperators within 0 to 10.
    if (p < 9 || p > 19 || q < 9 || q > 19)
        return {};
    auto integer = [&](std::size_t at) {
        // Operands are signed: the bytes FF FF give -1.
        return std::to_string(static_cast<SHORT>(f[at] | (f[at + 1] << 8)));
    };
    return integer(1) + kOperators[p - 9] + integer(4) + kOperators[q - 9] + integer(8);
}

void cWksReader::ScanRecord(const SheetRecord& record) {
    if (record.opcode != kRange)
        return;
    record.Need(8, "RANGE");
    // Quattro's RANGE is 16 bytes; the first 8 are these. A last column or
    // row of -1 (an empty sheet) declares nothing.
    const WORD firstColumn = record.Get16(0), firstRow = record.Get16(2);
    const WORD lastColumn = record.Get16(4), lastRow = record.Get16(6);
    // The record stores columns before rows, while DeclareRange takes the rows first.
    if (lastColumn < 0x8000 && lastRow < 0x8000)
        DeclareRange(firstRow, lastRow, firstColumn, lastColumn);
}

cSheetReader::Role cWksReader::Classify(const SheetRecord& record, Place& place) {
    static constexpr RecordShape kStrings[] = {{kString, 5, "STRING"}};
    static constexpr RecordShape kCells[] = {{kInteger, 7, "INTEGER"},
                                             {kNumber, 13, "NUMBER"},
                                             {kLabel, 5, "LABEL"},
                                             {kFormula, 15, "FORMULA"}};
    if (const Role role = RoleByShape(record, kEof, kStrings, kCells); role != Role::Cell)
        return role;
    // DecodeCell cuts the formula out by this length, so it must fit. The shape check has already
    // ensured 15 bytes, so the subtraction cannot wrap; a 20-byte record has room for 5 bytes of
    // formula.
    if (record.opcode == kFormula && record.Get16(13) > record.size() - 15)
        throw cSheetDamage(
            "The formula of the FORMULA " + RecordName(record.opcode, record.offset) + " is " +
            std::to_string(record.Get16(13)) + " bytes long, past the end of its record.");
    CheckColumn(record, record.Get16(1));
    place.column = record.Get16(1);
    place.row = record.Get16(3);
    return Role::Cell;
}

void cWksReader::DecodeCell(const SheetRecord& record, Place place, std::string& text) {
    const BYTE code = record.body[0] & 0x7F;
    switch (record.opcode) {
    case kInteger:
        // The stored word is signed, so 0xFFFF is -1.
        ValueText(LotusValueKind(code, false), static_cast<SHORT>(record.Get16(5)), text);
        return;
    case kNumber: {
        const double value = record.GetDouble(5);
        if (IsLotusSpecial(value, record, 5))
            text += kNotANumber;
        else
            ValueText(LotusValueKind(code, false), value, text);
        return;
    }
    case kLabel: {
        bool cut = false;
        LabelText(record, 5, true, text, cut);
        if (cut)
            WarnCut(place);
        return;
    }
    default: { // FORMULA
        const double value = record.GetDouble(5);
        const bool special = IsLotusSpecial(value, record, 5);
        // The operator form is tried before the result, so a date typed with slashes keeps its
        // text and is not shown as the quotient.
        if (code == 0x75) {
            const std::string form = OperatorFormText(record.body.subspan(15, record.Get16(13)));
            if (!form.empty()) {
                text += form;
                return;
            }
        }
        if (!special) {
            ValueText(LotusValueKind(code, false), value, text);
            return;
        }
        // A special value stands for a text result as well as for NA and ERR; whether a string
        // record follows tells them apart.
        SheetRecord string;
        if (FollowingString(string)) {
            bool cut = false;
            // The string record has the cell's 5-byte start but no alignment prefix, so nothing
            // more is dropped.
            LabelText(string, 5, false, text, cut);
            if (cut)
                WarnCut(place);
        } else {
            text += kNotANumber;
        }
        return;
    }
    }
}

} // namespace wksin
