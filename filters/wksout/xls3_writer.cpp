/*
 * Writes Excel worksheets as a stream of records: BIFF3 and BIFF4 through one set of methods that
 * branch on biff4(), BIFF2 through overrides that share the format table, LabelBytes and End.
 * Begin writes the whole head, and the order of its formats and styles fixes the numbers by which
 * the later cells refer to them. So Begin comes first, then the cells, then End. Each cell method
 * writes at the inherited mRow and mColumn and steps the column; the row is only read.
 */
#include "filters/wksout/xls3_writer.h"

#include <cmath>

#include "filters/common/sheet_numbers.h"

namespace wksout {

namespace {

constexpr const char* kFontName = "MS Sans Serif";
// These are zero-based rows of kXf3 and kXf4. Both tables must keep the same meaning at rows 15,
// 19, 21 and 22, since cells use these numbers for either kind.
constexpr WORD kXfGeneral = 15;
constexpr WORD kXfDate = 19;
constexpr WORD kXfMoney = 21;
constexpr WORD kXfTime = 22;

// The built-in number formats, in index order (an entry's kinds: 2 BIFF2,
// 3 BIFF3, 4 BIFF4).
struct BuiltInFormat {
    const char* text; // "$RED" marks the red currency forms, spelt per kind
    // BIFF4 needs no flag because it takes every entry.
    bool biff2, biff3;
};
// A format's number is its position among the entries its kind writes. Adding or moving an entry
// shifts the numbers in kXf3 and kXf4, the cell attributes of BIFF2 and the count in record
// 0x0056. The fraction format is split into pieces so that its question marks and slash do not
// form a trigraph.
const BuiltInFormat kFormats[] = {
    {"General", true, true},
    {"0", true, true},
    {"0.00", true, true},
    {"#,##0", true, true},
    {"#,##0.00", true, true},
    {"#,##0_);\\(#,##0\\)", false, false},
    {"#,##0_);[Red]\\(#,##0\\)", false, false},
    {"#,##0.00_);\\(#,##0.00\\)", false, false},
    {"#,##0.00_);[Red]\\(#,##0.00\\)", false, false},
    {"\"$\"#,##0_);\\(\"$\"#,##0\\)", true, true},
    {"\"$\"#,##0_);$RED\\(\"$\"#,##0\\)", true, true},
    {"\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)", true, true},
    {"\"$\"#,##0.00_);$RED\\(\"$\"#,##0.00\\)", true, true},
    {"0%", true, true},
    {"0.00%", true, true},
    {"0.00E+00", true, true},
    {"#\\ ?/?", false, true},
    {"#\\ ?" "?/?" "?", false, true},
    {"m/d/yy", true, true},
    {"d\\-mmm\\-yy", true, true},
    {"d\\-mmm", true, true},
    {"mmm\\-yy", true, true},
    {"h:mm\\ AM/PM", true, true},
    {"h:mm:ss\\ AM/PM", true, true},
    {"h:mm", true, true},
    {"h:mm:ss", true, true},
    {"m/d/yy\\ h:mm", true, true},
};

// Only the marked currency entries change: BIFF4 gets "[Red]", BIFF2 and BIFF3 "[RED]". The
// entries that spell out "[Red]" are written for BIFF4 alone and need no marker.
std::string FormatText(const BuiltInFormat& f, bool biff4) {
    std::string text = f.text;
    const auto at = text.find("$RED");
    if (at != std::string::npos)
        text.replace(at, 4, biff4 ? "[Red]" : "[RED]");
    return text;
}

// Bytes 0 to 3 of the XF records of BIFF3 and BIFF4.
const BYTE kXf3[23][4] = {
    {0x00, 0x00, 0x05, 0x00}, {0x01, 0x00, 0x05, 0xF4}, {0x01, 0x00, 0x05, 0xF4},
    {0x02, 0x00, 0x05, 0xF4}, {0x02, 0x00, 0x05, 0xF4}, {0x00, 0x00, 0x05, 0xF4},
    {0x00, 0x00, 0x05, 0xF4}, {0x00, 0x00, 0x05, 0xF4}, {0x00, 0x00, 0x05, 0xF4},
    {0x00, 0x00, 0x05, 0xF4}, {0x00, 0x00, 0x05, 0xF4}, {0x00, 0x00, 0x05, 0xF4},
    {0x00, 0x00, 0x05, 0xF4}, {0x00, 0x00, 0x05, 0xF4}, {0x00, 0x00, 0x05, 0xF4},
    {0x00, 0x00, 0x01, 0x00}, {0x05, 0x04, 0x05, 0xF8}, {0x05, 0x08, 0x05, 0xF8},
    {0x05, 0x09, 0x05, 0xF8}, {0x00, 0x0F, 0x05, 0x04}, {0x00, 0x08, 0x01, 0x04},
    {0x00, 0x08, 0x05, 0x04}, {0x00, 0x14, 0x05, 0x04}};
// The first byte is the font number and the second the format number. BIFF4 has four more formats
// ahead of the currency ones, so its numbers run higher: the date style in row 19 names format
// 0x0F (15) in BIFF3 but 0x13 (19) here, both d-mmm-yy.
const BYTE kXf4[27][4] = {
    {0x00, 0x00, 0xF5, 0x00}, {0x01, 0x00, 0xF5, 0xF4}, {0x01, 0x00, 0xF5, 0xF4},
    {0x02, 0x00, 0xF5, 0xF4}, {0x02, 0x00, 0xF5, 0xF4}, {0x00, 0x00, 0xF5, 0xF4},
    {0x00, 0x00, 0xF5, 0xF4}, {0x00, 0x00, 0xF5, 0xF4}, {0x00, 0x00, 0xF5, 0xF4},
    {0x00, 0x00, 0xF5, 0xF4}, {0x00, 0x00, 0xF5, 0xF4}, {0x00, 0x00, 0xF5, 0xF4},
    {0x00, 0x00, 0xF5, 0xF4}, {0x00, 0x00, 0xF5, 0xF4}, {0x00, 0x00, 0xF5, 0xF4},
    {0x00, 0x00, 0xF1, 0x00}, {0x05, 0x0C, 0xF5, 0xF8}, {0x05, 0x0C, 0xF5, 0xF8},
    {0x05, 0x0D, 0xF5, 0xF8}, {0x00, 0x13, 0xF5, 0x04}, {0x00, 0x0C, 0xF1, 0x04},
    {0x00, 0x0C, 0xF5, 0x04}, {0x00, 0x18, 0xF5, 0x04}, {0x00, 0x18, 0xF5, 0x04},
    {0x00, 0x18, 0xF5, 0x04}, {0x00, 0x18, 0xF5, 0x04}, {0x00, 0x18, 0xF5, 0x04}};

// A column with several class flags takes the first match: date, then time, then money.
WORD ColumnXf(WORD c) {
    return (c & kClassDate) != 0    ? kXfDate
           : (c & kClassTime) != 0  ? kXfTime
           : (c & kClassMoney) != 0 ? kXfMoney
                                    : kXfGeneral;
}

} // namespace

// Each pass adds exactly one byte, so the result stops at 255, which the one-byte length of BIFF2
// labels relies on. A line break pair counts once: 254 letters and a pair make 255 bytes and fit
// whole.
std::string cXls3Writer::LabelBytes(std::string_view text) const {
    std::string out;
    for (std::size_t i = 0; i < text.size() && out.size() < 255; ++i) {
        if (text[i] == '\xFF' && i + 1 < text.size() && text[i + 1] == '\x01') {
            out += '\n';
            ++i;
        } else {
            out += text[i] == '\0' ? ' ' : text[i];
        }
    }
    return out;
}

void cXls3Writer::WriteFont(std::string_view name, unsigned attributes) {
    Record(0x0231,
           cBody().Word(200).Word(attributes).Word(0x7FFF).Byte(name.size()).Bytes(name));
}

void cXls3Writer::WriteFormat(std::string_view text) {
    cBody body;
    // BIFF4 has an extra word ahead of the length byte, and its own opcode.
    if (biff4())
        body.Word(0);
    Record(biff4() ? 0x041E : 0x001E, body.Byte(text.size()).Bytes(text));
}

// Only the four head bytes vary between styles; the rest of the body is the same for the whole
// table apart from one byte that depends on the kind.
void cXls3Writer::WriteXf(const BYTE head[4]) {
    cBody body;
    for (int i = 0; i < 4; ++i)
        body.Byte(head[i]);
    body.Byte(biff4() ? 0x20 : 0xF0).Byte(0xFF).Byte(0x00).Byte(0xCE).Long(0);
    Record(biff4() ? 0x0443 : 0x0243, body);
}

void cXls3Writer::Begin(DWORD records, WORD fields) {
    Record(biff4() ? 0x0409 : 0x0209, cBody().Word(0).Word(0x0010).Word(0));
    // The name is padded with blanks to a fixed field: 1 length byte, 7 letters and 24 blanks make
    // 32 bytes.
    Record(0x005C, cBody().Byte(7).Bytes("Unknown").Bytes(std::string(24, ' ')));
    // 0x04E4 is 1252 written out as a number; BIFF3 uses the special value 0x8001 for the same
    // code page.
    Record(0x0042, cBody().Word(biff4() ? 0x04E4 : 0x8001));
    Record(0x000C, cBody().Word(100));
    Record(0x000D, cBody().Word(1));
    Record(0x000E, cBody().Word(1));
    Record(0x000F, cBody().Word(1));
    Record(0x0010, cBody().Double(0.001));
    for (const auto& [opcode, value] : std::initializer_list<std::pair<WORD, unsigned>>{
             {0x0011, 0}, {0x0022, 0}, {0x002A, 0}, {0x002B, 1}, {0x005F, 1}, {0x0082, 0},
             {0x0083, 0}, {0x0084, 0}})
        Record(opcode, cBody().Word(value));
    Record(0x0080, cBody().Word(0).Word(0));
    Record(0x0225, cBody().Word(0).Word(255));
    Record(0x008C, cBody().Word(1).Word(1));
    Record(0x008D, cBody().Word(0));
    Record(0x0081, cBody().Word(0x04C1));
    // BIFF skips font number 4, so these five are fonts 0 to 3 and 5. Rows 16 to 18 of the style
    // tables name font 5, so the fifth record must stay.
    for (unsigned attributes : {0u, 1u, 2u, 3u, 0u})
        WriteFont(kFontName, attributes);
    Record(0x0026, cBody().Double(0.75));
    Record(0x0027, cBody().Double(0.75));
    Record(0x0028, cBody().Double(1.0));
    Record(0x0029, cBody().Double(1.0));
    Record(0x0040, cBody().Word(0));
    // The number of format records that follow: all 27 entries for BIFF4, 23 for BIFF3, which
    // leaves out four.
    Record(0x0056, cBody().Word(biff4() ? 27 : 23));
    for (const BuiltInFormat& f : kFormats)
        if (biff4() || f.biff3)
            WriteFormat(FormatText(f, biff4()));
    for (WORD opcode : {0x0012, 0x0019, 0x0063, 0x0013})
        Record(opcode, cBody().Word(0));
    if (biff4())
        for (const auto& xf : kXf4)
            WriteXf(xf);
    else
        for (const auto& xf : kXf3)
            WriteXf(xf);
    for (unsigned long style : {0xFF038011ul, 0xFF048011ul, 0xFF008000ul, 0xFF058012ul})
        Record(0x0293, cBody().Long(style));
    Record(0x0055, cBody().Word(8));
    // The column number stands twice because the record takes a first and a last column; here each
    // covers one.
    for (WORD i = 0; i < fields; ++i)
        Record(0x007D,
               cBody().Word(i).Word(i).Word(0x09B6).Word(ColumnXf(FieldClass(i))).Word(0).Byte(0));
    // The upper bounds are one past the last index, so plain counts fit: 10 records of 3 fields
    // give 0, 10, 0, 3.
    Record(0x0200, cBody().Word(0).Word(records & 0xFFFF).Word(0).Word(fields).Word(0));
    for (DWORD r = 0; r < records; ++r)
        Record(0x0208,
               cBody().Word(r).Word(0).Word(fields).Word(0x00FF).Word(0).Word(0).Word(0).Word(0));
}

void cXls3Writer::WriteLabel(std::string_view text) {
    // The length is taken after conversion, since a line break pair shrinks to one byte and the
    // record must state the bytes really written.
    const std::string bytes = LabelBytes(text);
    Record(0x0204,
           cBody().Word(mRow).Word(mColumn).Word(kXfGeneral).Word(bytes.size()).Bytes(bytes));
    ++mColumn;
}

void cXls3Writer::WriteNumber(double value) {
    const WORD c = FieldClass(mColumn);
    // Date is not tested, as dates arrive through WriteDate; a plain number in a column with only
    // the date flag is shown as general.
    const WORD xf = (c & kClassMoney) != 0 ? kXfMoney : (c & kClassTime) != 0 ? kXfTime : kXfGeneral;
    Record(0x0203, cBody().Word(mRow).Word(mColumn).Word(xf).Double(value));
    ++mColumn;
}

void cXls3Writer::WriteDate(double serial) {
    // RK holds a whole day in the upper half of its double; any other day
    // goes as NUMBER.
    const auto rk = filters::DoubleToRk(serial);
    // The low two bits of an RK mark a value scaled by 100 or stored as an integer, so zero there
    // means the plain double form. Serial 36526 can go as RK; 36526.5 fails the whole-day test and
    // goes as NUMBER. rk is tested before it is read.
    if (serial == std::trunc(serial) && rk && (*rk & 3) == 0)
        Record(0x027E, cBody().Word(mRow).Word(mColumn).Word(kXfDate).Long(*rk));
    else
        Record(0x0203, cBody().Word(mRow).Word(mColumn).Word(kXfDate).Double(serial));
    ++mColumn;
}

void cXls3Writer::End() {
    Record(0x000A, cBody());
}

// ---- BIFF2 ----------------------------------------------------------------------

void cXlsWriter::Begin(DWORD records, WORD fields) {
    Record(0x0009, cBody().Word(0).Word(0x0010));
    const std::string_view name = kFontName;
    for (int i = 0; i < 4; ++i)
        Record(0x0031, cBody().Word(200).Word(0).Byte(name.size()).Bytes(name));
    // The texts' code page, so that readers take them as 1252.
    Record(0x0042, cBody().Word(0x8001));
    BYTE index = 0;
    for (const BuiltInFormat& f : kFormats)
        if (f.biff2) {
            const std::string text = FormatText(f, false);
            Record(0x001E, cBody().Byte(text.size()).Bytes(text));
            ++index;
        }
    // One style per format, so style k shows format k. This is why BIFF2 cells can pass the same
    // number as style and as format.
    for (BYTE k = 0; k < index; ++k)
        Record(0x0043, cBody().Byte(0).Byte(0).Byte(k).Byte(0));
    Record(0x0000, cBody().Word(0).Word(records & 0xFFFF).Word(0).Word(fields));
}

void cXlsWriter::WriteLabel(std::string_view text) {
    const std::string bytes = LabelBytes(text);
    Record(0x0004, cBody()
                       .Word(mRow)
                       .Word(mColumn)
                       .Byte(0)
                       .Byte(0)
                       .Byte(0)
                       .Byte(bytes.size())
                       .Bytes(bytes));
    ++mColumn;
}

void cXlsWriter::WriteNumber(double value) {
    const WORD c = FieldClass(mColumn);
    // BIFF2 leaves out six table entries, so its numbers differ from those of BIFF3 and BIFF4:
    // General to #,##0.00 are 0 to 4, the currency forms 5 to 8, and 7 is the one with two
    // decimals and no red.
    const unsigned a = (c & kClassMoney) != 0 ? 7 : (c & kClassTime) != 0 ? 16 : 0;
    Record(0x0003, cBody().Word(mRow).Word(mColumn).Byte(a).Byte(a).Byte(0).Double(value));
    ++mColumn;
}

void cXlsWriter::WriteDate(double serial) {
    constexpr unsigned kDate = 13; // d-mmm-yy
    // INTEGER holds an unsigned 16-bit value: 36526 fits, while 36526.5, -1 and 65536 go as
    // NUMBER. The range test also keeps the cast below defined.
    if (serial == std::trunc(serial) && serial >= 0 && serial <= 65535)
        Record(0x0002, cBody()
                           .Word(mRow)
                           .Word(mColumn)
                           .Byte(kDate)
                           .Byte(kDate)
                           .Byte(0)
                           .Word(static_cast<unsigned>(serial)));
    else
        Record(0x0003,
               cBody().Word(mRow).Word(mColumn).Byte(kDate).Byte(kDate).Byte(0).Double(serial));
    ++mColumn;
}

} // namespace wksout
