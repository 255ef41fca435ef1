#pragma once
// The dBASE writer: dBASE II (format 4) and dBASE III and IV (5 and 6, both
// written with the version byte 3 and no memo file).
//
// dBASE II: a 521-byte header (version 2, the record count as a word, the
// record length, 32 descriptor slots of 16 bytes, the empty ones at the end
// starting with a carriage return, and a carriage return at byte 520). dBASE
// III/IV: a header of 33 + 32 bytes per field (version 3, the date of the
// export, the record count, header and record lengths, the language driver of
// code page 1252, the descriptors and a carriage return). Records follow, a
// blank deletion flag and the fields, then the byte 0x1A.
//
// Fields: text as C, as wide as its longest value (at least the export
// block's width, at most 254); numbers and money as N, formatted from the
// value with the field's places (money 2; as many as the values need when the
// field shows as many as it has), a value too wide for the field written as
// asterisks and reported; dates as D, YYYYMMDD from the day number (dBASE II:
// C, the display text); yes/no as L.

#include "filters/dbfout/table_writer.h"

namespace dbfout {

class cDbfWriter : public cTableWriter {
public:
    explicit cDbfWriter(WORD formatId) : mFormat(formatId) {}

    std::size_t FieldLimit() const override;
    LONG RecordLimit() const override;
    std::size_t Layout(std::vector<ExportField>& fields) override;
    bool WriteHeader(filters::cTargetFile& file, const std::vector<ExportField>& fields,
                     LONG records) override;
    bool WriteRecord(filters::cTargetFile& file, const std::vector<ExportField>& fields,
                     const std::vector<FieldText>& values, LONG record) override;
    bool Finish(filters::cTargetFile& file) override;

private:
    bool Dbase2() const;

    WORD mFormat;
    std::size_t mRecordLength = 0;
    std::string mRecord;
};

// The calendar date of a day number (1 is 1 January of the year 1); false
// outside the years 1 to 9999.
bool CalendarDate(long day, int& year, int& month, int& dayOfMonth);

} // namespace dbfout
