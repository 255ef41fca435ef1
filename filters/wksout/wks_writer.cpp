/*
 * Turns the rows of a table into the record streams of Lotus release 2 and release 3 worksheets.
 * Begin goes first, then WriteLayout, then the cells, and End closes the stream. Each cell method
 * writes one record at the inherited mRow and mColumn and then steps mColumn; mRow is only read
 * here, so these methods do not start a new row. Label texts first pass through ToLics or ToLmbcs,
 * which also turn the stored line break pair into the target's form.
 */
#include "filters/wksout/wks_writer.h"

#include "filters/common/code_page_table.h"
#include "filters/common/sheet_numbers.h"
#include "platform/gkr/code_page.h"

namespace wksout {

namespace {
constexpr BYTE kDefaultFormat = 0xFF;
constexpr BYTE kDateD1 = 0xF2;
constexpr BYTE kTimeD7 = 0xF8;
constexpr BYTE kCurrency2 = 0xA2;
constexpr BYTE kGeneral = 0xF1;
constexpr char kLeftAligned = '\'';

// A line break is stored as the byte pair FF 01. The bound check lets a lone FF at the end of the
// text count as an ordinary character; callers step over the second byte themselves.
bool IsLineBreak(std::string_view text, std::size_t i) {
    return text[i] == '\xFF' && i + 1 < text.size() && text[i + 1] == '\x01';
}
} // namespace

std::string ToLics(std::string_view text) {
    static const filters::cByteMap back = filters::cByteMap::Lics().Inverse();
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsLineBreak(text, i)) {
            out += "\r\n";
            ++i;
        } else if (text[i] == '\0') {
            // Labels end at a zero byte, so a zero inside the text would cut it short.
            out += ' ';
        } else {
            out += back[static_cast<BYTE>(text[i])];
        }
    }
    return out;
}

std::string ToLmbcs(std::string_view text) {
    static const filters::cByteMap back =
        filters::cByteMap::OfCodePage(gkr::kCodePageDosLatin1) != nullptr
            ? filters::cByteMap::OfCodePage(gkr::kCodePageDosLatin1)->Inverse()
            : filters::cByteMap::Identity();
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<BYTE>(text[i]);
        // This test has to precede the byte ranges below, or the FF of a pair would be mapped as a
        // character of its own.
        if (IsLineBreak(text, i)) {
            // CR and LF in the same escape as other control characters: 0D + 20 = 2D and 0A + 20 =
            // 2A, each after 0F.
            out += "\x0F\x2D\x0F\x2A";
            ++i;
        } else if (c == 0) {
            out += ' ';
        } else if (c < 0x20) {
            // Below 0x20 the set's bytes name groups: a control character
            // goes escaped.
            out += '\x0F';
            // A tab, 09, goes out as 0F 29.
            out += static_cast<char>(c + 0x20);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            const char b = back[c];
            // A mapped byte below 0x80 would read as ASCII or as a group byte, so it gives way to
            // "?".
            out += static_cast<BYTE>(b) >= 0x80 ? b : '?';
        }
    }
    return out;
}

// ---- release 2 ----------------------------------------------------------------

void cWksWriter::Begin(DWORD, WORD) {
    Record(0x0000, cBody().Word(0x0404));
}

void cWksWriter::WriteLayout(DWORD records, WORD fields) {
    // The range holds last indexes, not counts: 3 fields and 10 records give 2 and 9. An empty
    // table gives 0xFFFF instead of wrapping below zero.
    const unsigned lastColumn = fields == 0 ? 0xFFFF : fields - 1u;
    const unsigned lastRow = records == 0 ? 0xFFFF : static_cast<unsigned>(records - 1) & 0xFFFF;
    Record(0x0006, cBody().Word(0).Word(0).Word(lastColumn).Word(lastRow));
}

void cWksWriter::WriteLabel(std::string_view text) {
    Record(0x000F, cBody()
                       .Byte(kDefaultFormat)
                       .Word(mColumn)
                       .Word(mRow)
                       .Byte(kLeftAligned)
                       .Bytes(ToLics(text))
                       .Byte(0));
    ++mColumn;
}

void cWksWriter::Number(BYTE format, double value) {
    Record(0x000E, cBody().Byte(format).Word(mColumn).Word(mRow).Double(value));
    ++mColumn;
}

void cWksWriter::WriteNumber(double value) {
    Number(kDefaultFormat, value);
}

void cWksWriter::WriteDate(double serial) {
    Number(kDateD1, serial);
}

void cWksWriter::End() {
    Record(0x0001, cBody());
}

// ---- release 3 ----------------------------------------------------------------

void cWk3Writer::Begin(DWORD records, WORD fields) {
    cBody bof;
    bof.Word(0x1000).Word(4).Word(0).Byte(0).Byte(0);
    bof.Word(records == 0 ? 0 : static_cast<unsigned>(records - 1) & 0xFFFF).Byte(0);
    // The last column has one byte here, so 256 fields give 255, the highest it can hold.
    bof.Byte(fields == 0 ? 0 : (fields - 1u) & 0xFF);
    bof.Word(1).Word(0).Byte(1).Byte(10).Word(0).Word(0).Long(0);
    Record(0x0000, bof);
}

void cWk3Writer::WriteLayout(DWORD records, WORD fields) {
    static const BYTE kFixed[28] = {0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x08, 0x14, 0x48, 0x04,
                                    0x04, 0x00, 0x56, 0xCF, 0x08, 0x00, 0xF2, 0xFB, 0x1D, 0x00,
                                    0x56, 0xCF, 0x02, 0x00, 0x68, 0x0A, 0xFC, 0x00};
    Record(0x0004,
           cBody().Bytes(std::string_view(reinterpret_cast<const char*>(kFixed), sizeof kFixed)));
    cBody row0;
    row0.Byte(0).Byte(0).Word(0);
    for (WORD i = 0; i < fields && i < 256; ++i) {
        // A column with several class flags takes the first match: date, then time, then money.
        const WORD c = FieldClass(i);
        const BYTE format = (c & kClassDate) != 0    ? kDateD1
                            : (c & kClassTime) != 0  ? kTimeD7
                            : (c & kClassMoney) != 0 ? kCurrency2
                                                     : kGeneral;
        row0.Byte(format).Byte(0).Byte(0).Byte(0);
    }
    Record(0x0013, row0);
    // Row r names row r - 1 as its source, so row 0 must be written before: for 2 records, row 1
    // points to 0 and row 2 to 1.
    for (DWORD r = 1; r <= records; ++r)
        Record(0x0013, cBody().Byte(0).Byte(2).Word(r).Word(0).Word(r - 1));
}

void cWk3Writer::WriteLabel(std::string_view text) {
    Record(0x0016, cBody()
                       .Word(mRow)
                       .Byte(0)
                       .Byte(mColumn)
                       .Byte(kLeftAligned)
                       .Bytes(ToLmbcs(text))
                       .Byte(0));
    ++mColumn;
}

void cWk3Writer::WriteNumber(double value) {
    BYTE extended[10];
    filters::DoubleToExtended(value, extended);
    Record(0x0017, cBody().Word(mRow).Byte(0).Byte(mColumn).Bytes(std::string_view(
                       reinterpret_cast<const char*>(extended), sizeof extended)));
    ++mColumn;
}

void cWk3Writer::WriteDate(double serial) {
    // The column's format in the row formats makes it a date.
    WriteNumber(serial);
}

void cWk3Writer::End() {
    Record(0x0001, cBody());
}

} // namespace wksout
