#pragma once
// The records that follow the one a call delivered, assembled in one go while
// the reader's buffer and the assembler are at hand, and handed out one a call
// for as long as the caller goes on to the next record with the same options
// and record buffer. An import run asks for record after record; taking them
// in batches keeps the assembler's work together instead of spreading it
// between the work the caller does with each record.
//
// Only ordinary records that lie whole in the reader's buffer are held: a
// record that runs past the buffer, ends the source, is too long for the
// record buffer or is cut at the field map stops the batch, and the call that
// asks for it reads it again the usual way, from the place the last delivered
// record ended.

#include "filters/txtin/record_assembler.h"
#include "filters/txtin/text_reader.h"
#include "platform/win/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace txtin {

class cRecordsAhead {
public:
    // A batch holds up to this many records and this many bytes of their
    // texts (the last one may go past by one record).
    static constexpr std::size_t kRecords = 256;
    static constexpr std::size_t kBytes = 32 * 1024;

    struct Record {
        std::size_t start = 0;  // of its NUL-terminated text in the batch
        std::size_t length = 0; // of the text, the NUL not counted
        int fields = 1;
        cTextReader::Offset next = 0; // where the following record starts
    };

    // Reads the records after record `record`, from the reader's place, where
    // that record ended; `field` is the block's resume field after it.
    // `capacity` is the record buffer's, the NUL included.
    void Fill(cTextReader& reader, const ReadOptions& options, std::size_t capacity, LONG record,
              LONG field);
    // The record after record `record`, when the batch holds it for a call
    // with the block's resume field `field`, these options and this capacity;
    // nullptr otherwise.
    const Record* Next(LONG record, LONG field, const ReadOptions& options,
                       std::size_t capacity) const;
    const char* Text(const Record& r) const { return mText.get() + r.start; }
    // The record Next answered has been delivered, with the block's new
    // resume field.
    void Passed(LONG field) {
        ++mNext;
        ++mAfter;
        mField = field;
    }
    // Holds nothing (a new source, a restart or any other reading).
    void Forget() {
        mRecords.clear();
        mNext = 0;
    }
    // Holds nothing and gives its memory back.
    void Release();

private:
    std::unique_ptr<char[]> mText;
    std::vector<Record> mRecords;
    std::size_t mNext = 0;
    ReadOptions mOptions;
    std::size_t mCapacity = 0;
    LONG mAfter = 0;
    LONG mField = 0;
};

} // namespace txtin
