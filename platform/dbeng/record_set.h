#pragma once
// A record set: a cursor over a query, here all records in the order they
// were added (by record id); a set of a search or sort order
// (ordered_record_set.h) gives it a condition and an order.
// Nothing is loaded whole: stepping reads a batch of rows at a time, and
// going to a position uses a directory of blocks of records with their
// counts, made when first needed. The batch, the directory and the count
// follow this session's own additions, changes and deletions; another
// program's change makes the directory and the count again.

#include "platform/dbeng/database_file.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dbeng {

struct RecordObject;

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
    // Gives the row `next` answered last, as it was read, to the record
    // `into` (which makes its values as they are asked for); `into`'s former
    // row is kept as room for the rows read next. False when that row was
    // not read ahead: its values are then in the row answered.
    virtual bool handOver(std::int64_t rid, RecordObject& into);
    // Whether the set holds a selection rather than every record (a set
    // narrowed by a search, ordered_record_set.h).
    virtual bool restricted() const { return false; }

protected:
    // handOver of the row before `next` of rows read ahead, unless `handed`.
    static bool HandOver(std::vector<StoredRow>& rows, std::size_t next, bool& handed,
                         std::int64_t rid, RecordObject& into);

private:
    using Change = DatabaseFile::OwnChange;
    // What a set keeps beside the file: up to date with the file's data
    // version and with the own changes up to `seen`. `read` is the
    // connection's read change count (DatabaseFile::readDataVersion) as the
    // version was asked: while it stays, no read found a commit since, and
    // the version stands without asking the file again.
    struct Kept {
        std::int64_t version = -1;
        std::int64_t seen = -1;
        std::int64_t read = -1;
    };
    std::optional<Row> land(std::optional<Row> row);
    // The first record after `from` from the rows read ahead, which are
    // read again from there when they do not follow on to it: at least
    // `least` rows when the walk starts there.
    std::optional<Row> ahead(std::int64_t from, std::int64_t least);
    // Brings what `kept` stands for up to date through `apply` for each own
    // change since; false when it must be made afresh (another program
    // changed the file, the changes are no longer known, or `apply` cannot
    // follow one).
    template <typename F> bool follow(Kept& kept, F&& apply);
    // The record at `position` of the `records` counted, kDirectoryStep or
    // further on.
    std::optional<Row> gotoCounted(std::int64_t position, std::int64_t records);
    // The directory's block that holds the record `rid`, or the end.
    std::vector<DatabaseFile::PositionBlock>::iterator blockOf(std::int64_t rid);
    // The place in the directory of the block that holds `position`, or the
    // directory's size when it holds fewer records.
    std::size_t blockAt(std::int64_t position);
    bool applyToDirectory(const Change& change);

    static constexpr std::int64_t kDirectoryStep = 256;
    // A run of ids this long or longer ends its block of the directory at
    // the gap after it; shorter runs share a block with what follows.
    static constexpr std::int64_t kLeastRun = 16;
    // A batch after a jump reads as many rows as the walk after the jump
    // before went on for (at least kFirstReadAhead); each batch the walk
    // runs through reads twice as many, up to kReadAhead. A screenful read
    // at a random place thus reads about a screenful, a scan big batches.
    static constexpr std::int64_t kFirstReadAhead = 16;
    static constexpr std::int64_t kReadAhead = 256;
    std::vector<StoredRow> mAhead;
    std::shared_ptr<const StoredRow::Batch> mAheadBatch; // what the rows read last share
    std::int64_t mAheadSize = kFirstReadAhead;           // the rows the batch asked for
    std::int64_t mWalked = 0; // the rows `next` answered since the last jump
    std::size_t mAheadNext = 0;
    std::int64_t mAheadLast = -1; // the last record of the batch
    bool mAheadHanded = true;     // whether the row answered last was handed over
    std::int64_t mAheadFrom = -1; // the record the next row of the batch follows
    std::int64_t mAheadSeen = -1; // the own changes the batch has followed
    DatabaseFile& mFile;
    bool mOnRecord = false;
    std::int64_t mCurrent = 0;
    std::vector<DatabaseFile::PositionBlock> mDirectory;
    // The positions before each block of the directory, right for the
    // first mBeforeKnown blocks; a change of a block leaves those after it
    // to be summed again when a position needs them.
    std::vector<std::int64_t> mBefore;
    std::size_t mBeforeKnown = 0;
    Kept mDirectoryKept;
    Kept mCountKept;
    DatabaseFile::OwnBalance mCountBalance; // the balance `mCount` follows from
    std::int64_t mCount = 0;
    // The connection's read change count (DatabaseFile::readDataVersion)
    // as the count was made or found standing; -1 before.
    std::int64_t mCountRead = -1;
    // The smallest and largest id, as of the count's state.
    std::pair<std::int64_t, std::int64_t> mRange{0, 0};
    Kept mRangeKept;
};

} // namespace dbeng
