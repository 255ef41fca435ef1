#pragma once
// cWksWriter and cWk3Writer: Lotus 1-2-3 release 2 (WKS) and release 3 (WK3)
// worksheets. Release 2 writes the beginning record, RANGE, one LABEL or
// NUMBER per cell (a date a NUMBER of format D1) and the end record; release
// 3 the beginning record, its fixed record 0x0004, the row formats of row 0
// (a column format per field: D1, D7, currency or general) with every later
// row taking them from the row before, then LABEL and NUMBER (80-bit) cells.
// Texts go out in the Lotus character sets (release 2 LICS, release 3 its
// multi-byte set with group 1 as code page 850); a character they lack is
// "?".

#include "filters/wksout/sheet_writer.h"

namespace wksout {

class cWksWriter : public cSheetWriter {
public:
    using cSheetWriter::cSheetWriter;
    DWORD MaxRows() const override { return 8192; }
    void Begin(DWORD records, WORD fields) override;
    void WriteLayout(DWORD records, WORD fields) override;
    void WriteLabel(std::string_view text) override;
    void WriteNumber(double value) override;
    void WriteDate(double serial) override;
    void End() override;

private:
    void Number(BYTE format, double value);
};

class cWk3Writer : public cSheetWriter {
public:
    using cSheetWriter::cSheetWriter;
    DWORD MaxRows() const override { return 8192; }
    void Begin(DWORD records, WORD fields) override;
    void WriteLayout(DWORD records, WORD fields) override;
    void WriteLabel(std::string_view text) override;
    void WriteNumber(double value) override;
    void WriteDate(double serial) override;
    void End() override;
};

// The text of a 1252 text in the Lotus International Character Set, line
// breaks as CR LF.
std::string ToLics(std::string_view text);
// The text in the release 3 multi-byte set, line breaks as 0x0F 0x2D 0x0F 0x2A.
std::string ToLmbcs(std::string_view text);

} // namespace wksout
