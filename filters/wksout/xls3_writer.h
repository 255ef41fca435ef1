#pragma once
// cXls3Writer and cXls4Writer: Excel 3 and Excel 4 worksheets (BIFF3, BIFF4),
// and cXlsWriter, Excel 2.1 (BIFF2). Each writes the head records of its
// kind (the built-in number formats and cell styles among them), one cell per
// field and the end record. Cells name the styles of the built-in table:
// general, date (d-mmm-yy), money ($#,##0.00) and time (h:mm). A text of
// more than 255 characters is cut to 255. A date goes as RK (BIFF3/4) or
// INTEGER (BIFF2) when that holds it exactly, else as NUMBER.

#include "filters/wksout/sheet_writer.h"

namespace wksout {

class cXls3Writer : public cSheetWriter {
public:
    using cSheetWriter::cSheetWriter;
    DWORD MaxRows() const override { return 16384; }
    std::size_t MaxText() const override { return 255; }
    void Begin(DWORD records, WORD fields) override;
    void WriteLabel(std::string_view text) override;
    void WriteNumber(double value) override;
    void WriteDate(double serial) override;
    void End() override;

protected:
    virtual bool biff4() const { return false; }
    void WriteFont(std::string_view name, unsigned attributes);
    void WriteFormat(std::string_view text);
    void WriteXf(const BYTE head[4]);
    std::string LabelBytes(std::string_view text) const;
};

class cXls4Writer : public cXls3Writer {
public:
    using cXls3Writer::cXls3Writer;

protected:
    bool biff4() const override { return true; }
};

class cXlsWriter : public cXls3Writer {
public:
    using cXls3Writer::cXls3Writer;
    void Begin(DWORD records, WORD fields) override;
    void WriteLabel(std::string_view text) override;
    void WriteNumber(double value) override;
    void WriteDate(double serial) override;
};

} // namespace wksout
