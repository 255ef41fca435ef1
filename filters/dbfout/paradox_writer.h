#pragma once
// The Paradox writer: Paradox 2 (format 7, file version byte 2) and Paradox 3
// (format 8, file version byte 3).
//
// An 88-byte header with the counts, the fields' types and sizes, field
// count + 1 empty four-byte items, the table's name (the target's file name
// with the extension ".DB", within 79 bytes) and the field names. Then the
// blocks: 1,024 bytes for records of up to 1,018 bytes (as many as fit), else
// one record in a block of whole kilobytes; each starts with the next and the
// previous block's numbers and the offset of its last record, and is filled
// up with zero bytes. Byte 5 of the header is the block size in kilobytes.
//
// Values are big-endian with the sign bit inverted: numbers and money as the
// 8 bytes of the real, a value of 0 or more with its top bit set and a
// negative one complemented; dates as the day number with the top bit set.
// Text and yes/no are alphanumeric, as wide as the longest value (at least
// the export block's width, at most 255). An empty value is all zero bytes.

#include "filters/dbfout/table_writer.h"

namespace dbfout {

class cParadoxWriter : public cTableWriter {
public:
    cParadoxWriter(WORD formatId, std::string targetPath)
        : mFormat(formatId), mTargetPath(std::move(targetPath)) {}

    std::size_t FieldLimit() const override { return 256; }
    std::size_t Layout(std::vector<ExportField>& fields) override;
    bool WriteHeader(filters::cTargetFile& file, const std::vector<ExportField>& fields,
                     LONG records) override;
    bool WriteRecord(filters::cTargetFile& file, const std::vector<ExportField>& fields,
                     const std::vector<FieldText>& values, LONG record) override;
    bool Finish(filters::cTargetFile& file) override;

    // The table name stored in the header for a target path.
    static std::string TableName(const std::string& targetPath);

private:
    bool FlushBlock(filters::cTargetFile& file);

    WORD mFormat;
    std::string mTargetPath;
    std::size_t mRecordSize = 0;
    std::size_t mBlockSize = 1024;
    std::size_t mPerBlock = 1;
    LONG mRecords = 0; // of the whole table
    LONG mWritten = 0;
    LONG mBlocks = 0;
    LONG mBlock = 0; // the number of the block being filled
    std::string mBlockBytes;
    std::size_t mInBlock = 0;
};

} // namespace dbfout
