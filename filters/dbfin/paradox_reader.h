#pragma once
// The Paradox reader, for Paradox 2 and 3 tables (file version byte at 0x39
// of 1 to 4; 5 and above are Paradox 4 and later, which are refused).
//
// The 88-byte header gives the record size (word 0), the header size (word
// 2), the block size in units of 1,024 bytes (byte 5, 1 to 4), the record
// count (long 6), the file blocks (word 12), the first block (word 14), the
// field count (word 33) and the encryption (long 37). Then come each field's
// type and size, field count + 1 four-byte items, the 79-byte table name and
// the field names, each ended by a NUL. The records lie in blocks after the
// header, block b at header size + (b - 1) x block size, each starting with
// the next and previous block numbers and the signed offset of its last
// record (negative: no record). Values are big-endian with the sign bit
// inverted.
//
// Every number the header gives is checked against the header and the file;
// a block number outside the file refuses the table, and a block met twice
// (a chain that loops) ends the read with a warning.

#include "filters/dbfin/table_reader.h"

#include "platform/dbeng/dbeng.h"

namespace dbfin {

class cParadoxReader : public cTableReader {
public:
    explicit cParadoxReader(const std::string& path);

    BYTE fileVersion() const { return mFileVersion; }
    LONG blockSize() const { return mBlockSize; }

    WORD GetHeaderText(cRecordText& text, BYTE* types, std::size_t typeRoom) override;
    void Restart() override;
    bool ReadRecordText(cRecordText& text, const ReadContext& context) override;

private:
    void ParseHeader();
    // Reads block `block`'s header; false (with the status set) when the
    // block lies outside the file or does not hold together.
    bool GoToBlock(WORD block);
    void ReadValue(std::size_t index, const BYTE* bytes, cRecordText& text,
                   const ReadContext& context, const DBINTLSETTINGS& settings);
    // The engine's text of a value of a kind into the value; false when the
    // engine refused (status set) other than for the value itself.
    bool FormatValue(std::size_t index, double value, WORD kind, WORD decimals, cRecordText& text,
                     const ReadContext& context, const DBINTLSETTINGS& settings);

    BYTE mFileVersion = 0;
    WORD mRecordSize = 0;
    WORD mHeaderSize = 0;
    LONG mBlockSize = 0;
    WORD mFirstBlock = 0;
    LONG mBlocksInFile = 0;

    // Reading state.
    std::vector<bool> mVisited; // blocks met since the start, by number
    WORD mNextBlock = 0;        // the block after the current one (0: none)
    LONG mBlockStart = 0;       // file position of the current block's first record
    LONG mInBlock = 0;          // records in the current block
    LONG mIndex = 0;            // the next record's index within the block
    LONG mDelivered = 0;
    bool mStarted = false;
    bool mEnded = false;
    std::vector<BYTE> mRecord;
};

} // namespace dbfin
