#pragma once
// cXlsReader: Excel 2.1 worksheets (BIFF2; format 12), and the base of the
// BIFF3 and BIFF4 readers. Cells are BLANK, INTEGER, NUMBER, LABEL, BOOLERR
// and FORMULA records (row, column, then the cell's attributes); a formula's
// text result is in the STRING record after it; DIMENSIONS declares the used
// range.
//
// A number's kind comes from the text of the FORMAT record its format index
// names (the formats are numbered in file order). A BIFF2 cell carries its
// format index in its attributes, or names XF 63 and takes the XF that the
// IXFE record before it gives. A file without FORMAT records falls back to
// the writing program's built-in list. Serial days count from 1904 when
// DATEMODE says so. Labels are converted from the CODEPAGE the file names.

#include "filters/common/code_page_table.h"
#include "filters/wksin/sheet_reader.h"

#include <vector>

namespace wksin {

class cXlsReader : public cSheetReader {
public:
    explicit cXlsReader(std::unique_ptr<cSheetBytes> bytes)
        : cXlsReader(std::move(bytes), 12, SheetKind::Biff2) {}

protected:
    cXlsReader(std::unique_ptr<cSheetBytes> bytes, WORD formatId, SheetKind kind)
        : cSheetReader(std::move(bytes), formatId, kind) {}

    void ScanRecord(const SheetRecord& record) override;
    Role Classify(const SheetRecord& record, Place& place) override;
    void DecodeCell(const SheetRecord& record, Place place, std::string& text) override;
    void ClearPrefix() override { mPendingXf = -1; }
    void ResetTables() override;

    // The format index of the cell just classified.
    virtual WORD CellFormatIndex(const SheetRecord& record) const;
    // The built-in list's kind and decimals of a format index, for a file
    // without FORMAT records.
    virtual ValueKind BuiltInKind(WORD index, int& decimals) const;

    // The role of a record that is no prefix: the end, a formula's STRING,
    // a cell of one of the `cells` (its place and format index taken), or
    // another record.
    Role ClassifyCell(const SheetRecord& record, std::span<const RecordShape> cells, Place& place);
    // A number of the cell just classified (`record`), by its format.
    void NumberText(const SheetRecord& record, double value, std::string& text);
    // The text of `length` bytes from `from` of the record, in the file's code
    // page; what passes the record's end is cut, with a warning.
    void LabelText(const SheetRecord& record, std::size_t from, std::size_t length, Place place,
                   std::string& out);
    // A formula's result (8 bytes at `at`): a number, or the marker of a
    // text (in the STRING after it), a boolean, an error or an empty text.
    void FormulaResult(const SheetRecord& record, std::size_t at, Place place, std::string& text);
    void BoolErrText(BYTE value, BYTE isError, std::string& text) const;

    std::vector<WORD> mXfFormats; // the format index of each XF record
    int mPendingXf = -1;          // the XF an IXFE gave the next cell
    int mCellXf = -1;             // the XF an IXFE gave the cell just classified

private:
    std::vector<ValueKind> mFormatKinds; // of each FORMAT record, in file order
    bool mDate1904 = false;
    filters::cCodePageConverter mCodePage{0};
};

// The text of an Excel error code (#NULL!, #DIV/0!, #VALUE!, #REF!, #NAME?,
// #NUM!, #N/A).
const char* ExcelErrorText(BYTE code);

} // namespace wksin
