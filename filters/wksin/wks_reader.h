#pragma once
// cWksReader: Lotus 1-2-3 release 2 worksheets (WKS, WK1; format 10). Cells
// are INTEGER, NUMBER, LABEL and FORMULA records (column, then row, 16-bit
// each, after the format byte), a formula's text result in the STRING record
// after it; the RANGE record declares the used range. Labels are in the Lotus
// International Character Set.
//
// A number's kind comes from its format byte without the protection bit:
// dates (D1 to D5), times (D6 to D9), else a number. A formula whose format
// is text and whose bytes are the operator form "A op B op C" (the way a
// date typed as 5/12/93 is kept) gives that text; every other formula gives
// its result.

#include "filters/wksin/sheet_reader.h"

namespace wksin {

class cWksReader : public cSheetReader {
public:
    explicit cWksReader(std::unique_ptr<cSheetBytes> bytes)
        : cSheetReader(std::move(bytes), 10, SheetKind::Wks) {}

protected:
    void ScanRecord(const SheetRecord& record) override;
    Role Classify(const SheetRecord& record, Place& place) override;
    void DecodeCell(const SheetRecord& record, Place place, std::string& text) override;
};

// The kind of a Lotus number by its format code (the format byte without bit
// 7): `release3` leaves D3 (0x74) a number and takes 0x20 and 0x22 as money.
ValueKind LotusValueKind(BYTE code, bool release3);

// The text of a formula in the operator form, when `formula` is one (12
// bytes: 0x05 A, 0x05 B, P, 0x05 C, Q with the operators 9 to 19 as
// "+-*/!!+-*/!"); empty otherwise.
std::string OperatorFormText(std::span<const BYTE> formula);

} // namespace wksin
