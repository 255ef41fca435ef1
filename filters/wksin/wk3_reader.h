#pragma once
// cWk3Reader: Lotus 1-2-3 release 3 worksheets (WK3; format 11). Cells are
// LABEL, NUMBER (an 80-bit extended real), small NUMBER and FORMULA records
// (row 16-bit, sheet, column 8-bit each), a formula's text result in the
// record after it; the beginning record declares the used range. Labels are
// in the Lotus multi-byte character set.
//
// A cell's format lives in the row format records: for every row of the
// first sheet an array of 256 column formats, or the array of another row.
// A cell of a row without one has the default, general.
//
// Only the first sheet (that of the file's first cell) is imported; cells of
// other sheets are passed over with a warning.

#include "filters/wksin/sheet_reader.h"

#include <array>
#include <memory>
#include <vector>

namespace wksin {

class cWk3Reader : public cSheetReader {
public:
    explicit cWk3Reader(std::unique_ptr<cSheetBytes> bytes)
        : cSheetReader(std::move(bytes), 11, SheetKind::Wk3) {}

    // The format byte of a cell (bit 7 protection, bits 0 to 6 the code).
    BYTE CellFormat(DWORD row, WORD column) const;

protected:
    void ScanRecord(const SheetRecord& record) override;
    Role Classify(const SheetRecord& record, Place& place) override;
    void DecodeCell(const SheetRecord& record, Place place, std::string& text) override;
    void ResetTables() override;

private:
    using RowFormats = std::array<BYTE, 256>;
    void RowFormatRecord(const SheetRecord& record);

    // Shared between rows that repeat another row's formats, so that a row
    // given an array of its own later leaves the others theirs.
    std::vector<std::shared_ptr<const RowFormats>> mRowFormats;
    int mSheet = -1; // the sheet imported, once a cell named it
    bool mWarnedSheets = false;
};

// The value of a small number: bit 0 clear, the word shifted right by one;
// set, the word shifted right by four times 5000, 500, 0.05, 0.005, 0.0005,
// 0.00005, 1/16 or 1/64 by bits 1 to 3, to nine significant digits.
double SmallNumberValue(WORD word);

} // namespace wksin
