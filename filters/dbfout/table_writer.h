#pragma once
// The writers of DBFOUT, one per kind of table: the base cTableWriter, the
// dBASE writer (dbf_writer.h) and the Paradox writer (paradox_writer.h). A
// writer lays out the exported fields, writes the header with the counts the
// first pass found, then one record at a time, then what ends the table.

#include "filters/common/target_file.h"
#include "filters/dbfout/export_field.h"
#include "platform/win/wintypes.h"

#include <memory>
#include <string>
#include <vector>

namespace dbfout {

class cTableWriter {
public:
    virtual ~cTableWriter() = default;

    // The most fields and records the format holds.
    virtual std::size_t FieldLimit() const = 0;
    virtual LONG RecordLimit() const { return 0x7FFFFFFF; }
    // The longest record the writer writes.
    static constexpr std::size_t LONGEST_RECORD = 4000;

    // Names the fields and gives each its type, width, decimals and offset;
    // answers the record length.
    virtual std::size_t Layout(std::vector<ExportField>& fields) = 0;
    // Writes the header of a table of `records` records.
    virtual bool WriteHeader(filters::cTargetFile& file, const std::vector<ExportField>& fields,
                             LONG records) = 0;
    // Writes one record of the values (one per field). `record` numbers it
    // (from 1) in the warnings of a value cut or too wide.
    virtual bool WriteRecord(filters::cTargetFile& file, const std::vector<ExportField>& fields,
                             const std::vector<FieldText>& values, LONG record) = 0;
    // Writes what follows the last record.
    virtual bool Finish(filters::cTargetFile& file) = 0;

    std::vector<std::string> TakeWarnings();

protected:
    void Warn(std::string text) { mWarnings.push_back(std::move(text)); }
    // A text cut to `width`, with a warning naming the record and field.
    std::string Fit(const std::string& text, std::size_t width, const ExportField& field,
                    LONG record);

    std::vector<std::string> mWarnings;
};

// The writer of a format id (4 to 8); null for another.
std::unique_ptr<cTableWriter> MakeTableWriter(WORD formatId, const std::string& targetPath);

// The text of `value` with `places` decimals, "." as the decimal point,
// whatever the locale.
std::string FixedText(double value, int places);
// The places the shortest exact text of `value` has after its point.
int PlacesOf(double value);

} // namespace dbfout
