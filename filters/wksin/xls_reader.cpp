/*
 * Turns Excel 2.1 worksheet records into cell texts and serves as the base for Excel 3 and 4.
 * ScanRecord gathers formats, XF records, code page and date system; ClassifyCell places a cell
 * and ties a preceding IXFE to it; DecodeCell then sends numbers through NumberText and texts
 * through LabelText. Both depend on the scanned tables, and the format lookup also depends on
 * mCellXf, so a cell has to be decoded before the next one is classified.
 */
#include "filters/wksin/xls_reader.h"

#include "filters/common/sheet_numbers.h"
#include "platform/gkr/code_page.h"

#include <algorithm>
#include <cmath>

namespace wksin {

namespace {
constexpr WORD kEof = 0x000A;
constexpr WORD kDimensions2 = 0x0000;
constexpr WORD kDimensions3 = 0x0200;
constexpr WORD kBlank = 0x0001;
constexpr WORD kInteger = 0x0002;
constexpr WORD kNumber = 0x0003;
constexpr WORD kLabel = 0x0004;
constexpr WORD kBoolErr = 0x0005;
constexpr WORD kFormula = 0x0006;
constexpr WORD kString = 0x0007;
constexpr WORD kString3 = 0x0207;
constexpr WORD kLabel3 = 0x0204;
constexpr WORD kFormat = 0x001E;
constexpr WORD kFormat4 = 0x041E;
constexpr WORD kXf2 = 0x0043;
constexpr WORD kXf3 = 0x0243;
constexpr WORD kXf4 = 0x0443;
constexpr WORD kIxfe = 0x0044;
constexpr WORD kCodePage = 0x0042;
constexpr WORD kDateMode = 0x0022;
// The highest value of the six-bit XF field, used as a sign that the real index is in the IXFE
// record before the cell.
constexpr WORD kXfFromIxfe = 63;
} // namespace

const char* ExcelErrorText(BYTE code) {
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    // Unlisted codes also come out as #N/A, so the caller always gets a text.
    default:
        return "#N/A";
    }
}

// These tables are filled by appending, so a second scan without this would shift every index and
// bring over the earlier date system.
void cXlsReader::ResetTables() {
    mXfFormats.clear();
    mFormatKinds.clear();
    mDate1904 = false;
    mCodePage = filters::cCodePageConverter(0);
    mPendingXf = -1;
}

void cXlsReader::ScanRecord(const SheetRecord& record) {
    const bool biff2 = formatId() == 12;
    switch (record.opcode) {
    case kDimensions2:
    case kDimensions3: {
        // Each generation has its own DIMENSIONS opcode; the other one is passed over.
        if (record.opcode != (biff2 ? kDimensions2 : kDimensions3))
            return;
        record.Need(8, "DIMENSIONS");
        // The rows and columns after the last are stored; 0 declares none.
        const WORD rowsEnd = record.Get16(2), columnsEnd = record.Get16(6);
        // Ends are exclusive: 10 stored means that 9 is the last row. The test for 0 also keeps
        // the subtraction from wrapping.
        if (rowsEnd != 0 && columnsEnd != 0)
            DeclareRange(record.Get16(0), static_cast<DWORD>(rowsEnd) - 1, record.Get16(4),
                         static_cast<WORD>(columnsEnd - 1));
        return;
    }
    case kFormat:
    case kFormat4: {
        const std::size_t at = record.opcode == kFormat ? 0 : 2;
        record.Need(at + 1, "FORMAT");
        // A text length past the end of the record is cut to what is there. The check before it
        // guarantees the length byte, so the subtraction cannot go below 0.
        const std::size_t length = std::min<std::size_t>(record.body[at], record.size() - at - 1);
        // A format's index is its position in this list, so each FORMAT record must add exactly
        // one entry, whatever its text.
        mFormatKinds.push_back(ClassifyFormat(
            std::string_view(reinterpret_cast<const char*>(record.body.data()) + at + 1, length)));
        return;
    }
    case kXf2:
        if (biff2) {
            record.Need(3, "XF");
            // XF records are found by position too; the low six bits are the format index.
            mXfFormats.push_back(record.body[2] & 0x3F);
        }
        return;
    case kXf3:
    case kXf4:
        if (!biff2) {
            record.Need(2, "XF");
            mXfFormats.push_back(record.body[1]);
        }
        return;
    case kCodePage: {
        record.Need(2, "CODEPAGE");
        WORD codePage = record.Get16(0);
        // Excel has numbers of its own for the Macintosh and Windows character sets; they are
        // mapped to real code pages before the check below.
        if (codePage == 0x8000)
            codePage = gkr::kCodePageMacRoman;
        else if (codePage == 0x8001)
            codePage = gkr::kCodePageWindows;
        if (codePage != gkr::kCodePageWindows && !gkr::IsKnownCodePage(codePage))
            Warn("The file names code page " + std::to_string(codePage) +
                 ", which is not known here; its texts were taken as code page 1252.");
        mCodePage = filters::cCodePageConverter(codePage);
        return;
    }
    case kDateMode:
        record.Need(2, "DATEMODE");
        mDate1904 = record.Get16(0) == 1;
        return;
    default:
        return;
    }
}

WORD cXlsReader::CellFormatIndex(const SheetRecord& record) const {
    const BYTE xf = record.body[4] & 0x3F;
    // An IXFE index is used only if one came before the cell and the XF table holds it; otherwise
    // the format index is in the low six bits of the cell's own byte 5.
    if (xf == kXfFromIxfe && mCellXf >= 0) {
        const auto index = static_cast<std::size_t>(mCellXf);
        if (index < mXfFormats.size())
            return mXfFormats[index];
    }
    return record.body[5] & 0x3F;
}

cSheetReader::Role cXlsReader::Classify(const SheetRecord& record, Place& place) {
    static constexpr RecordShape kCells[] = {{kNumber, 15, "NUMBER"},   {kInteger, 9, "INTEGER"},
                                             {kLabel, 8, "LABEL"},      {kBlank, 7, "BLANK"},
                                             {kFormula, 17, "FORMULA"}, {kLabel3, 8, "LABEL"},
                                             {kBoolErr, 9, "BOOLERR"}};
    if (record.opcode == kIxfe) {
        record.Need(2, "IXFE");
        // Kept until the next cell is classified; the record itself yields no cell.
        mPendingXf = record.Get16(0);
        return Role::Prefix;
    }
    return ClassifyCell(record, kCells, place);
}

cSheetReader::Role cXlsReader::ClassifyCell(const SheetRecord& record,
                                            std::span<const RecordShape> cells, Place& place) {
    // The minimum covers the length field alone, one byte or two, so an empty string is valid.
    static constexpr RecordShape kStrings[] = {{kString, 1, "STRING"}, {kString3, 2, "STRING"}};
    if (const Role role = RoleByShape(record, kEof, kStrings, cells); role != Role::Cell)
        return role;
    CheckColumn(record, record.Get16(2));
    place.row = record.Get16(0);
    place.column = record.Get16(2);
    // The pending index is moved, not copied, so that it serves one cell: after IXFE 70 the next
    // cell gets 70 and the one after it -1.
    mCellXf = mPendingXf;
    mPendingXf = -1;
    return Role::Cell;
}

// `decimals` is left at -1 where the list fixes no number of places. With the shift below, BIFF2's
// index 12 is looked up as 14, a date.
ValueKind cXlsReader::BuiltInKind(WORD index, int& decimals) const {
    // BIFF2's list lacks two fraction formats before m/d/yy.
    if (formatId() == 12 && index >= 12)
        index = static_cast<WORD>(index + 2);
    decimals = -1;
    switch (index) {
    case 0:
        return ValueKind::Number;
    case 3:
        decimals = 0;
        return ValueKind::Number;
    case 4:
        decimals = 2;
        return ValueKind::Number;
    case 5:
    case 6:
        decimals = 0;
        return ValueKind::Money;
    case 7:
    case 8:
        decimals = 2;
        return ValueKind::Money;
    case 14:
    case 15:
    case 16:
    case 17:
        return ValueKind::Date;
    case 18:
    case 19:
    case 20:
    case 21:
        return ValueKind::Time;
    case 22:
        return ValueKind::DateTime;
    default:
        return ValueKind::Fixed30;
    }
}

void cXlsReader::NumberText(const SheetRecord& record, double value, std::string& text) {
    if (!std::isfinite(value)) {
        text += kNotANumber;
        return;
    }
    const WORD format = CellFormatIndex(record);
    int decimals = -1;
    ValueKind kind = ValueKind::Number;
    // A file's own FORMAT records replace the built-in list entirely; an index past them is a
    // plain number, not a built-in one.
    if (!mFormatKinds.empty())
        kind = format < mFormatKinds.size() ? mFormatKinds[format] : ValueKind::Number;
    else
        kind = BuiltInKind(format, decimals);
    // Dates in the 1904 system count from a later day, so the difference is added. Plain times
    // have no day to move.
    if (mDate1904 && (kind == ValueKind::Date || kind == ValueKind::DateTime))
        value += filters::kDays1904;
    ValueText(kind, value, text, decimals);
}

void cXlsReader::LabelText(const SheetRecord& record, std::size_t from, std::size_t length,
                           Place place, std::string& out) {
    // `from` must lie within the record. A label that claims 20 bytes with 12 left keeps the 12
    // and is reported as cut.
    const std::size_t room = record.size() - from;
    if (length > room)
        WarnCut(place);
    const std::span<const BYTE> bytes = record.body.subspan(from, std::min(length, room));
    const std::string_view kept(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!mCodePage.converts()) {
        AppendCellText(kept, out);
        return;
    }
    std::string text(kept);
    // The conversion is done in place and returns the new length, to which the text is then set.
    text.resize(mCodePage.Convert(text.data(), text.size()));
    AppendCellText(text, out);
}

void cXlsReader::BoolErrText(BYTE value, BYTE isError, std::string& text) const {
    if (isError != 0)
        text += ExcelErrorText(value);
    else
        text += value != 0 ? "TRUE" : "FALSE";
}

void cXlsReader::FormulaResult(const SheetRecord& record, std::size_t at, Place place,
                               std::string& text) {
    const std::span<const BYTE> r = record.body.subspan(at, 8);
    // Two 0xFF bytes at the top would make the double a NaN, so no finite result can be mistaken
    // for this mark; byte 0 then tells the kind of result.
    if (r[6] != 0xFF || r[7] != 0xFF) {
        NumberText(record, record.GetDouble(at), text);
        return;
    }
    switch (r[0]) {
    case 0: {
        SheetRecord string;
        if (!FollowingString(string)) {
            Warn("The formula in row " + std::to_string(place.row + 1) + ", column " +
                 GetColumnName(place.column) + " has a text result that the file does not hold.");
            return;
        }
        // The Excel 3 string record has a 16-bit length before its text, the older one a single
        // byte.
        const bool wide = string.opcode == kString3;
        LabelText(string, wide ? 2 : 1, wide ? string.Get16(0) : string.body[0], place, text);
        return;
    }
    case 1:
        BoolErrText(r[2], 0, text);
        return;
    case 2:
        BoolErrText(r[2], 1, text);
        return;
    case 3:
        return; // an empty text
    default:
        text += kNotANumber;
        return;
    }
}

// A BIFF2 cell has three attribute bytes after row and column, so its value starts at 7, one byte
// later than in Excel 3.
void cXlsReader::DecodeCell(const SheetRecord& record, Place place, std::string& text) {
    switch (record.opcode) {
    case kBlank:
        text += ' ';
        return;
    case kInteger:
        // Unlike the Lotus integer this one is unsigned: 0xFFFF is 65535.
        NumberText(record, record.Get16(7), text);
        return;
    case kNumber:
        NumberText(record, record.GetDouble(7), text);
        return;
    case kLabel:
        LabelText(record, 8, record.body[7], place, text);
        return;
    case kLabel3:
        // This label form has a 16-bit length at 6, where the BIFF2 one has a single byte at 7;
        // the text starts at 8 in both.
        LabelText(record, 8, record.Get16(6), place, text);
        return;
    case kBoolErr:
        BoolErrText(record.body[7], record.body[8], text);
        return;
    default: // FORMULA
        FormulaResult(record, 7, place, text);
        return;
    }
}

} // namespace wksin
