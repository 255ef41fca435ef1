#include "filters/txtin/records_ahead.h"

#include <cstring>

namespace txtin {

void cRecordsAhead::Fill(cTextReader& reader, const ReadOptions& options, std::size_t capacity,
                         LONG record, LONG field) {
    Forget();
    if (capacity == 0 || capacity > IE_RECORD_BUFFER_SIZE)
        return;
    // Room for kBytes of texts and then one more record of any size the
    // buffer takes, so that each is assembled with the buffer's own limit.
    if (!mText)
        mText = std::make_unique<char[]>(kBytes + IE_RECORD_BUFFER_SIZE);
    mOptions = options;
    mCapacity = capacity;
    mAfter = record;
    mField = field;
    // Only what the reader holds already: a batch never reads the file, so
    // that a caller who wants no more records has not waited for them. The
    // record that runs past the buffer's end is read again by the usual path.
    reader.HoldAtBuffer();
    std::size_t used = 0;
    RecordRead reads[kRecords];
    auto full = [&] { return mRecords.size() >= kRecords || used >= kBytes; };
    while (!full()) {
        // As many as the quick rules read at once, then one the usual way.
        const cTextReader::Offset from = reader.Tell();
        const std::size_t got = AssembleRecords(reader, options, mText.get() + used, capacity,
                                                kRecords - mRecords.size(), kBytes - used, reads);
        for (std::size_t k = 0; k < got; ++k) {
            Record& r = mRecords.emplace_back();
            r.start = used;
            r.length = reads[k].length;
            r.fields = reads[k].fields;
            r.next = from + static_cast<cTextReader::Offset>(reads[k].bytes);
            used += r.length + 1;
        }
        if (full())
            break;
        char* const text = mText.get() + used;
        const AssembleResult result = AssembleRecord(reader, options, text, capacity);
        if (reader.heldBack() || reader.readError() ||
            result.kind != AssembleResult::Kind::Record || result.cut())
            break;
        Record& r = mRecords.emplace_back();
        r.start = used;
        r.length = std::strlen(text);
        r.fields = result.fields;
        r.next = reader.Tell();
        used += r.length + 1;
    }
    reader.Unhold();
}

const cRecordsAhead::Record* cRecordsAhead::Next(LONG record, LONG field,
                                                 const ReadOptions& options,
                                                 std::size_t capacity) const {
    if (mNext >= mRecords.size() || record != mAfter || field != mField || capacity != mCapacity ||
        options.format != mOptions.format || options.delimiter != mOptions.delimiter ||
        options.quotes != mOptions.quotes)
        return nullptr;
    return &mRecords[mNext];
}

void cRecordsAhead::Release() {
    Forget();
    mRecords.shrink_to_fit();
    mText.reset();
}

} // namespace txtin
