#pragma once
// The dBASE III and IV readers, whose memo fields are read from the DBT memo
// file beside the table.
//
// The memo file is looked for only in the table's own directory, under the
// table's name with the extension "dbt" (names compared without regard to
// case, as the tables come from systems that ignore it); no path is ever
// taken from a file. A memo field holds, as decimal text, the number of the
// memo's first block. A dBASE III memo is plain text from block number x 512
// up to the byte 0x1A; a dBASE IV memo block starts with 8 bytes whose long
// at offset 4 is the memo's length with them, in blocks of the size at
// offset 20 of the memo file (a multiple of 512, else 512), and block 1
// starts with the word 0xFFFF, which tells the two kinds apart.
//
// A table whose memo file is missing or unreadable (shorter than its first
// block) is read with empty memos and one warning; a memo that points past
// the memo file's end, or a dBASE IV memo whose length is 8 or less or
// passes the end, is read empty with a warning naming its record and field.

#include "filters/dbfin/dbf_reader.h"

#include <memory>
#include <optional>

namespace dbfin {

class cDbfMemoReader : public cDbfReader {
public:
    // The memo file found beside the table (code page 1252), or "".
    const std::string& memoPath() const { return mMemoPath; }

protected:
    enum class MemoKind { Unknown, Dbase3, Dbase4 };

    // Reads the header and opens the memo file; a memo file of kind
    // `refused` refuses the table.
    cDbfMemoReader(const std::string& path, MemoKind refused);

    BYTE TypeCode(const FieldDescriptor& field) const override;
    void ReadValue(std::size_t index, const BYTE* bytes, cRecordText& text,
                   const ReadContext& context) override;

    // Reads the memo starting at block `block` into the current value.
    virtual void ReadMemo(std::size_t index, LONG block, cRecordText& text) = 0;

    std::unique_ptr<filters::cBufferedReader> mMemo;
    LONG mMemoSize = 0;
    LONG mDbase4BlockSize = 512;

private:
    void OpenMemoFile(MemoKind refused);
    void ReadDate(std::size_t index, const BYTE* bytes, cRecordText& text);
    // Memo text: every line feed, and every byte whose low seven bits are a
    // carriage return, becomes a carriage return; then the code page.
    void CleanMemoText(std::size_t start, cRecordText& text) const;

    std::string mMemoPath;

    friend class cDbf3Reader;
    friend class cDbf4Reader;
};

class cDbf3Reader : public cDbfMemoReader {
public:
    explicit cDbf3Reader(const std::string& path) : cDbfMemoReader(path, MemoKind::Dbase4) {}

protected:
    void ReadMemo(std::size_t index, LONG block, cRecordText& text) override;
};

class cDbf4Reader : public cDbfMemoReader {
public:
    explicit cDbf4Reader(const std::string& path) : cDbfMemoReader(path, MemoKind::Dbase3) {}

protected:
    void ReadMemo(std::size_t index, LONG block, cRecordText& text) override;
};

// The memo file of the table `tablePath` (code page 1252): the file of its
// directory whose name is the table's name up to its last "." followed by
// ".dbt", compared without regard to case (an exact match first); "" when
// there is none.
std::string FindMemoFile(const std::string& tablePath);

} // namespace dbfin
