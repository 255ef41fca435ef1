/*
 * Turns release 3 worksheet records into cell texts. ScanRecord collects the declared range and
 * the first sheet's column formats; Classify keeps the cells of one sheet and gives each its
 * place, and DecodeCell looks up the format by that place to decide how the value is written. A
 * cell decoded before its row's format record was scanned would get the default format. The kinds
 * of format codes and the operator form of formulas come from the release 2 reader.
 */
#include "filters/wksin/wk3_reader.h"

#include "filters/common/code_page_table.h"
#include "filters/common/sheet_numbers.h"
#include "filters/wksin/wks_reader.h"

#include <cstdio>
#include <cstdlib>

namespace wksin {

namespace {
constexpr WORD kBof = 0x0000;
constexpr WORD kEof = 0x0001;
constexpr WORD kRowFormats = 0x0013;
constexpr WORD kLabel = 0x0016;
constexpr WORD kNumber = 0x0017;
constexpr WORD kSmallNumber = 0x0018;
constexpr WORD kFormula = 0x0019;
constexpr WORD kString = 0x001A;
constexpr BYTE kDefaultFormat = 0xF1;

// Without a NUL the rest of the record is taken and `cut` is set, so that the caller can warn.
// `from` must not exceed the record's size.
void LabelText(const SheetRecord& record, std::size_t from, std::string& out, bool& cut) {
    std::size_t end = from;
    while (end < record.size() && record.body[end] != 0)
        ++end;
    cut = end == record.size();
    std::string text;
    filters::AppendLmbcs(
        std::string_view(reinterpret_cast<const char*>(record.body.data()) + from, end - from),
        text);
    AppendCellText(text, out);
}

} // namespace

double SmallNumberValue(WORD word) {
    const auto value = static_cast<SHORT>(word);
    // The shift works on the signed value, so 0xFFFE gives -1.
    if ((word & 1) == 0)
        return value >> 1;
    static const double kScale[8] = {5000, 500, 0.05, 0.005, 0.0005, 0.00005, 0.0625, 0.015625};
    // 0x0035 is 3 times 0.05, which in binary comes out slightly above 0.15; the trip through nine
    // digits brings it back to the double nearest 0.15.
    const double scaled = (value >> 4) * kScale[(word >> 1) & 7];
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", scaled);
    return std::strtod(text, nullptr);
}

void cWk3Reader::ResetTables() {
    mRowFormats.clear();
    mSheet = -1;
    mWarnedSheets = false;
}

// A row past the table, a row with a null entry and a column past 255 all fall back to the
// default, so callers need no check of their own.
BYTE cWk3Reader::CellFormat(DWORD row, WORD column) const {
    if (row < mRowFormats.size() && mRowFormats[row] && column < 256)
        return (*mRowFormats[row])[column];
    return kDefaultFormat;
}

void cWk3Reader::RowFormatRecord(const SheetRecord& record) {
    record.Need(4, "row format");
    const BYTE sheet = record.body[0], kind = record.body[1];
    const WORD row = record.Get16(2);
    if (sheet != 0 || kind == 1)
        return;
    const std::span<const BYTE> payload = record.body.subspan(4);
    // The table grows to the highest row named so far; rows skipped on the way hold null, which
    // CellFormat reads as the default.
    if (mRowFormats.size() <= row)
        mRowFormats.resize(static_cast<std::size_t>(row) + 1);
    if (kind == 2) {
        // The formats of another row, when the payload names one.
        if (payload.size() != 4)
            return;
        const WORD sourceSheet = static_cast<WORD>(payload[0] | (payload[1] << 8));
        const WORD sourceRow = static_cast<WORD>(payload[2] | (payload[3] << 8));
        // The row shares the array the source row has at this moment; a later record for the
        // source row does not change it. A source row not yet in the table gives null, so the
        // order of the records matters.
        if (sourceSheet == 0)
            mRowFormats[row] = sourceRow < mRowFormats.size() ? mRowFormats[sourceRow] : nullptr;
        return;
    }
    // Runs of 4-byte entries; bit 15 of an entry's second word says a count
    // byte follows and the entry stands that many times more.
    auto formats = std::make_shared<RowFormats>();
    formats->fill(kDefaultFormat);
    // Columns the runs do not reach keep the default, and payload left after column 255 is
    // ignored.
    std::size_t column = 0, at = 0;
    while (at < payload.size() && column < 256) {
        if (payload.size() - at < 4)
            throw cSheetDamage("The row format " + RecordName(record.opcode, record.offset) +
                               " ends inside an entry.");
        const BYTE format = payload[at];
        const bool repeated = (payload[at + 3] & 0x80) != 0;
        at += 4;
        std::size_t times = 1;
        if (repeated) {
            if (at >= payload.size())
                throw cSheetDamage("The row format " + RecordName(record.opcode, record.offset) +
                                   " ends before the count of an entry.");
            // The count is of further columns: a count byte of 3 fills four.
            times += payload[at++];
        }
        for (; times > 0 && column < 256; --times)
            (*formats)[column++] = format;
    }
    // Stored only once the whole payload is read, so a damaged record leaves the row's previous
    // formats in place.
    mRowFormats[row] = std::move(formats);
}

void cWk3Reader::ScanRecord(const SheetRecord& record) {
    if (record.opcode == kBof) {
        record.Need(12, "beginning");
        // Rows are at 4 and 8, columns at 7 and 11; the bytes between them, at 6 and 10, are not
        // read.
        DeclareRange(record.Get16(4), record.Get16(8), record.body[7], record.body[11]);
    } else if (record.opcode == kRowFormats) {
        RowFormatRecord(record);
    }
}

cSheetReader::Role cWk3Reader::Classify(const SheetRecord& record, Place& place) {
    static constexpr RecordShape kStrings[] = {{kString, 4, "formula text"}};
    static constexpr RecordShape kCells[] = {{kLabel, 4, "LABEL"},
                                             {kNumber, 14, "NUMBER"},
                                             {kSmallNumber, 6, "small number"},
                                             {kFormula, 14, "FORMULA"}};
    if (const Role role = RoleByShape(record, kEof, kStrings, kCells); role != Role::Cell)
        return role;
    const int sheet = record.body[2];
    // The first cell fixes the sheet for the rest of the file, until ResetTables.
    if (mSheet < 0)
        mSheet = sheet;
    if (sheet != mSheet) {
        if (!mWarnedSheets)
            Warn("The file holds more than one sheet; only the first was imported.");
        mWarnedSheets = true;
        return Role::Other;
    }
    place.row = record.Get16(0);
    place.column = record.body[3];
    return Role::Cell;
}

void cWk3Reader::DecodeCell(const SheetRecord& record, Place place, std::string& text) {
    const BYTE code = CellFormat(place.row, place.column) & 0x7F;
    switch (record.opcode) {
    case kLabel: {
        bool cut = false;
        // Byte 4 comes before the text and is skipped; a record of just 4 bytes has no such byte,
        // and starting at 5 would be past its end.
        LabelText(record, record.size() > 4 ? 5 : 4, text, cut);
        if (cut)
            WarnCut(place);
        return;
    }
    case kSmallNumber:
        ValueText(LotusValueKind(code, true), SmallNumberValue(record.Get16(4)), text);
        return;
    case kNumber: {
        const auto value = filters::ExtendedToDouble(record.body.data() + 4);
        if (value)
            ValueText(LotusValueKind(code, true), *value, text);
        else
            text += kNotANumber;
        return;
    }
    default: { // FORMULA
        const auto value = filters::ExtendedToDouble(record.body.data() + 4);
        const std::span<const BYTE> formula = record.body.subspan(14);
        // Under the text format the formula itself is wanted, so its bytes are tried first; a
        // formula in neither known form falls through to its result.
        if (code == 0x75) {
            std::string form = OperatorFormText(formula);
            // A string constant: 0x06, the text, its NUL, then 0x4D 0x03.
            if (form.empty() && formula.size() >= 4 && formula[0] == 0x06) {
                std::size_t end = 1;
                while (end < formula.size() && formula[end] != 0)
                    ++end;
                // Both closing bytes must lie inside the formula. The shortest match is 0x06 0x00
                // 0x4D 0x03, an empty constant, which returns with no text instead of going on to
                // the result.
                if (end + 2 < formula.size() && formula[end + 1] == 0x4D &&
                    formula[end + 2] == 0x03) {
                    filters::AppendLmbcs(
                        std::string_view(reinterpret_cast<const char*>(formula.data()) + 1,
                                         end - 1),
                        form);
                    AppendCellText(std::string(form), text);
                    return;
                }
            }
            if (!form.empty()) {
                text += form;
                return;
            }
        }
        if (value) {
            ValueText(LotusValueKind(code, true), *value, text);
            return;
        }
        // No number in the result field means that the result may be a text in the next record; if
        // there is none, the cell is marked as not a number.
        SheetRecord string;
        if (FollowingString(string)) {
            bool cut = false;
            LabelText(string, 4, text, cut);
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
