#pragma once
// cXls3Reader and cXls4Reader: Excel 3 and Excel 4 worksheets (BIFF3 and
// BIFF4; formats 13 and 14). As BIFF2, but every cell names its XF record by
// index, and the XF's byte 1 is its format index; numbers may also be RK
// records. A BIFF4 FORMAT record has two bytes before its text.

#include "filters/wksin/xls_reader.h"

namespace wksin {

class cXls3Reader : public cXlsReader {
public:
    explicit cXls3Reader(std::unique_ptr<cSheetBytes> bytes)
        : cXls3Reader(std::move(bytes), 13, SheetKind::Biff3) {}

protected:
    cXls3Reader(std::unique_ptr<cSheetBytes> bytes, WORD formatId, SheetKind kind)
        : cXlsReader(std::move(bytes), formatId, kind) {}

    Role Classify(const SheetRecord& record, Place& place) override;
    void DecodeCell(const SheetRecord& record, Place place, std::string& text) override;
    WORD CellFormatIndex(const SheetRecord& record) const override;
};

class cXls4Reader : public cXls3Reader {
public:
    explicit cXls4Reader(std::unique_ptr<cSheetBytes> bytes)
        : cXls3Reader(std::move(bytes), 14, SheetKind::Biff4) {}

protected:
    ValueKind BuiltInKind(WORD index, int& decimals) const override;
};

} // namespace wksin
