#pragma once
// A record set: a cursor over a query, here all records in the order they
// were added (by record id); a set of a retrieve or sort spec
// (ordered_record_set.h) gives it a condition and an order.
// Nothing is loaded whole: stepping reads one row at a time, and going to a
// position uses a directory of every 1,024th record, made when first needed
// and made again after any change of the records.

#include "platform/dbeng/database_file.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace dbeng {

class RecordSet {
public:
    using Row = std::pair<std::int64_t, FieldValues>;

    explicit RecordSet(DatabaseFile& file) : mFile(file) {}
    // A set in another order (ordered_record_set.h) replaces the steps.
    virtual ~RecordSet() = default;

    // Each answers the row reached, or nothing (the cursor then stays).
    virtual std::optional<Row> next();
    virtual std::optional<Row> prev();
    virtual std::optional<Row> current();
    virtual std::optional<Row> move(std::int64_t step);
    virtual std::optional<Row> gotoPosition(std::int64_t position);
    virtual std::int64_t count();
    // Puts the cursor on a stored record, so that stepping goes on from it
    // (after a record was added through another handle). Answers false,
    // leaving the cursor, when no stored record has that id.
    virtual bool standOn(std::int64_t rid);
    // Whether the set holds a selection rather than every record (a set
    // narrowed by a retrieve spec, ordered_record_set.h).
    virtual bool restricted() const { return false; }

private:
    std::optional<Row> land(std::optional<Row> row);

    static constexpr std::int64_t kDirectoryStep = 1024;
    static constexpr std::int64_t kReadAhead = 64;
    std::vector<Row> mAhead;
    std::size_t mAheadNext = 0;
    std::int64_t mAheadFrom = -1; // the record the next row of the batch follows
    std::int64_t mAheadChanges = -1;
    DatabaseFile& mFile;
    bool mOnRecord = false;
    std::int64_t mCurrent = 0;
    std::vector<std::int64_t> mDirectory;
    std::pair<std::int64_t, std::int64_t> mDirectoryStamp{-1, -1};
    std::pair<std::int64_t, std::int64_t> mCountStamp{-1, -1};
    std::int64_t mCount = 0;
};

} // namespace dbeng
