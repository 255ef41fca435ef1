/*
 * Adapts the BIFF2 reader to Excel 3 and 4, whose cells start with row, column and a 16-bit XF
 * index, so that values begin at byte 6. Classify passes its own record shapes to the base's
 * ClassifyCell, and DecodeCell hands the fields to the base's text methods, which come back here
 * through CellFormatIndex for the format. For Excel 4 only the list of built-in formats differs.
 */
#include "filters/wksin/xls3_reader.h"

#include "filters/common/sheet_numbers.h"

namespace wksin {

namespace {
constexpr WORD kBlank = 0x0201;
constexpr WORD kNumber = 0x0203;
constexpr WORD kLabel = 0x0204;
constexpr WORD kBoolErr = 0x0205;
constexpr WORD kFormula3 = 0x0206;
constexpr WORD kFormula4 = 0x0406;
constexpr WORD kRk = 0x027E;
} // namespace

WORD cXls3Reader::CellFormatIndex(const SheetRecord& record) const {
    // XF records are numbered by their order in the file; an index past them is taken as format 0.
    const WORD xf = record.Get16(4);
    return xf < mXfFormats.size() ? mXfFormats[xf] : 0;
}

cSheetReader::Role cXls3Reader::Classify(const SheetRecord& record, Place& place) {
    // The sizes cover the fixed fields DecodeCell reads: a NUMBER is 6 bytes of start and 8 of
    // value, 14 in all.
    static constexpr RecordShape kCells[] = {
        {kRk, 10, "RK"},         {kNumber, 14, "NUMBER"},    {kLabel, 8, "LABEL"},
        {kBlank, 6, "BLANK"},    {kFormula3, 18, "FORMULA"}, {kFormula4, 18, "FORMULA"},
        {kBoolErr, 8, "BOOLERR"}};
    return ClassifyCell(record, kCells, place);
}

void cXls3Reader::DecodeCell(const SheetRecord& record, Place place, std::string& text) {
    switch (record.opcode) {
    case kBlank:
        // A blank cell yields one space, not an empty text.
        text += ' ';
        return;
    case kNumber:
        NumberText(record, record.GetDouble(6), text);
        return;
    case kRk:
        NumberText(record, filters::RkToDouble(record.Get32(6)), text);
        return;
    case kLabel:
        LabelText(record, 8, record.Get16(6), place, text);
        return;
    case kBoolErr:
        BoolErrText(record.body[6], record.body[7], text);
        return;
    default: // FORMULA; its option bits only say when it is recalculated
        FormulaResult(record, 6, place, text);
        return;
    }
}

// The numbering differs from the base's: 20 is a date here but a time there. NumberText asks for
// it only when the file brought no FORMAT records.
ValueKind cXls4Reader::BuiltInKind(WORD index, int& decimals) const {
    decimals = -1;
    switch (index) {
    case 1:
    case 3:
    case 5:
    case 6:
        decimals = 0;
        return ValueKind::Number;
    case 2:
    case 4:
    case 7:
    case 8:
        decimals = 2;
        return ValueKind::Number;
    case 9:
    case 10:
        decimals = 0;
        return ValueKind::Money;
    case 11:
    case 12:
        decimals = 2;
        return ValueKind::Money;
    case 18:
    case 19:
    case 20:
    case 21:
        return ValueKind::Date;
    case 22:
    case 23:
    case 24:
    case 25:
        return ValueKind::Time;
    case 26:
        return ValueKind::DateTime;
    default:
        return ValueKind::Number;
    }
}

} // namespace wksin
