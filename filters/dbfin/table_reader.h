#pragma once
// The readers of DBFIN, one per kind of table: the base cTableReader, the
// dBASE readers (dbf_reader.h, dbf_memo_reader.h) and the Paradox reader
// (paradox_reader.h). A reader reads its table through a cBufferedReader,
// delivers the field names and field-type codes as record 0 and each record
// as record text. Every length and offset it reads from the file is checked
// against the header and the file before it is used: a table that does not
// hold together is refused with status 3 and a plain reason, never read past.

#include "filters/common/buffered_reader.h"
#include "filters/dbfin/record_text.h"
#include "platform/win/wintypes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace dbfin {

// The reader's status word.
constexpr WORD READER_OK = 0;
constexpr WORD READER_CANNOT_OPEN = 2; // the file cannot be opened
constexpr WORD READER_BAD_FORMAT = 3;  // not of the reader's format, or damaged
constexpr WORD READER_NO_MEMORY = 8;
constexpr WORD READER_UNSUPPORTED = 16; // encrypted, or of field types that cannot be read

// Field-type codes of record 0.
constexpr BYTE TYPE_CODE_DATE = 4;
constexpr BYTE TYPE_CODE_LOGICAL = 64;
constexpr BYTE TYPE_CODE_NUMBER = 1;    // plus 2 for a dBASE number, plus 32 per decimal
constexpr BYTE TYPE_CODE_CURRENCY = 67; // a number of 2 places
constexpr BYTE TYPE_CODE_DBASE3_TEXT = 56;
constexpr BYTE TYPE_CODE_DBASE2_TEXT = 60;
constexpr BYTE TYPE_CODE_PARADOX_TEXT = 120;

// What a record read needs of the import run: the engine's session for the
// number and date texts, and the field map whose word for a source field
// names the target field whose form applies.
struct ReadContext {
    WORD session = 0;
    const WORD* fieldMap = nullptr;
    std::size_t fieldMapSize = 0;
    WORD FieldWord(std::size_t index) const {
        return fieldMap != nullptr && index < fieldMapSize ? fieldMap[index] : 0;
    }
};

// One field of a table, as its descriptor gives it.
struct FieldDescriptor {
    std::string name; // code page 1252
    BYTE type = 0;    // a dBASE type letter or a Paradox type number
    WORD length = 0;  // bytes in the record (cut to the record)
    WORD decimals = 0;
    WORD offset = 0; // from the record's first byte
};

class cTableReader {
public:
    virtual ~cTableReader() = default;
    cTableReader(const cTableReader&) = delete;
    cTableReader& operator=(const cTableReader&) = delete;

    WORD status() const { return mStatus; }
    // Why the status is not 0, naming the file.
    const std::string& problem() const { return mProblem; }
    // The record count at import block offset 8: the header's, cut to the
    // records the file holds.
    LONG recordCount() const { return mRecordCount; }
    // The number (from 1) of the record the next ReadRecordText delivers.
    LONG nextRecord() const { return mNextRecord; }
    // The file position of the next record.
    LONG filePosition() const { return mFile.Tell(); }
    const std::vector<FieldDescriptor>& fields() const { return mFields; }

    // Warnings of the table as a whole (a memo file missing, a count cut),
    // given again with every record 0.
    const std::vector<std::string>& tableWarnings() const { return mTableWarnings; }
    // The warnings of the reads since the last call (a memo cut, a date that
    // is no date), each naming its record and field.
    std::vector<std::string> TakeWarnings();

    // Record 0: the field names, and the type code of each field into
    // `types` (room for `typeRoom`). Answers the status; 16 names the fields
    // whose types cannot be read.
    virtual WORD GetHeaderText(cRecordText& text, BYTE* types, std::size_t typeRoom) = 0;
    // Back to the first record.
    virtual void Restart() = 0;
    // The next record that is not marked deleted into `text`. False at the
    // end of the records, or when the status became non-zero.
    virtual bool ReadRecordText(cRecordText& text, const ReadContext& context) = 0;

protected:
    // Opens the table; a status of 2 when it cannot be opened.
    explicit cTableReader(const std::string& path);

    // Sets the status (the first one stays) and its reason, naming the file.
    void Refuse(WORD status, const std::string& why);
    void WarnTable(std::string text) { mTableWarnings.push_back(std::move(text)); }
    void Warn(std::string text) { mWarnings.push_back(std::move(text)); }
    // "Record N, field NAME" for warnings.
    std::string Where(std::size_t field) const;
    // The file name without its directory, for messages.
    std::string FileName() const;

    std::string mPath;
    filters::cBufferedReader mFile;
    LONG mFileSize = 0;
    std::vector<FieldDescriptor> mFields;
    LONG mRecordCount = 0;
    LONG mNextRecord = 1;

private:
    WORD mStatus = READER_OK;
    std::string mProblem;
    std::vector<std::string> mTableWarnings;
    std::vector<std::string> mWarnings;
};

// The reader of a format id (4 dBASE II, 5 dBASE III, 6 dBASE IV, 7 and 8
// Paradox) on the table `path` (code page 1252), its header read; null for
// another id. The reader's status says whether the table is of that format.
std::unique_ptr<cTableReader> MakeTableReader(WORD formatId, const std::string& path);

// ASCII letters compared without case.
bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace dbfin
