#pragma once
// The dBASE readers' common part (cDbfReader) and the dBASE II reader.
//
// A dBASE II table has a 521-byte header: the version byte 2, the record
// count (word at 1), the record length (word at 6) and up to 32 field
// descriptors of 16 bytes from byte 8 (name of 11 bytes, type letter at 11,
// length at 12, decimals at 15), the first slot starting with a carriage
// return ending them. A dBASE III or IV table (version byte and 0x37 = 3) has
// a 32-byte header: the record count (long at 4), the header length (word at
// 8, 33 to 8,225), the record length (word at 10) and the language driver
// (byte 29), then 32-byte descriptors (name of 11 bytes, type letter at 11,
// length at 16, decimals at 17) up to a carriage return or the header's end.
// Records follow the header: a deletion flag ("*" marks a deleted record,
// which is not delivered) and the fields at their offsets.

#include "filters/common/code_page_table.h"
#include "filters/dbfin/table_reader.h"

namespace dbfin {

class cDbfReader : public cTableReader {
public:
    // 2 or 3 once the header is read and recognised, else 0.
    BYTE version() const { return mVersion; }

    WORD GetHeaderText(cRecordText& text, BYTE* types, std::size_t typeRoom) override;
    void Restart() override;
    bool ReadRecordText(cRecordText& text, const ReadContext& context) override;

protected:
    // Reads the header; a table that is not of dBASE version `wanted` (2, or
    // 3 for III and IV) is refused with status 3, naming what it is.
    cDbfReader(const std::string& path, BYTE wanted);

    // The type code of a field for record 0; 0 for a type that cannot be read.
    virtual BYTE TypeCode(const FieldDescriptor& field) const = 0;
    // Appends the value of field `index` (its `length` bytes at `bytes`) to
    // the current value of `text`.
    virtual void ReadValue(std::size_t index, const BYTE* bytes, cRecordText& text,
                           const ReadContext& context) = 0;

    // The common value forms: text without its trailing pad blanks, in the
    // system's code page; a number's text ("." or "*" alone, or blanks,
    // being empty); a logical ("?" or a blank being empty).
    void ReadText(const BYTE* bytes, std::size_t length, cRecordText& text) const;
    static void ReadNumber(const BYTE* bytes, std::size_t length, cRecordText& text);
    static void ReadLogical(const BYTE* bytes, std::size_t length, cRecordText& text);
    static BYTE NumberCode(const FieldDescriptor& field);

    filters::cCodePageConverter mConverter{0};

private:
    void ReadHeader(BYTE wanted);
    // Reads the next `count` header bytes (at most 8,225); false, refused,
    // when the file ends first.
    bool ReadHeaderBytes(BYTE* to, std::size_t count);
    bool ReadDbase2Header();
    bool ReadDbase3Header();
    void PlaceFields();
    // A record length shorter than the header's own fields, which the file's
    // size shows to be wrong, becomes the fields' length.
    void MendRecordLength();

    BYTE mVersion = 0;
    WORD mRecordLength = 0;
    LONG mDataStart = 0;
    LONG mRecordsRead = 0; // records of the file read since the start, deleted ones too
    std::vector<BYTE> mRecord;
    // For each field, the most text the fields after it give, memos left
    // out: kept free while it is read, so that a memo never crowds them out.
    std::vector<std::size_t> mRoomAfter;
};

class cDbf2Reader : public cDbfReader {
public:
    explicit cDbf2Reader(const std::string& path) : cDbfReader(path, 2) {}

protected:
    BYTE TypeCode(const FieldDescriptor& field) const override;
    void ReadValue(std::size_t index, const BYTE* bytes, cRecordText& text,
                   const ReadContext& context) override;
};

} // namespace dbfin
