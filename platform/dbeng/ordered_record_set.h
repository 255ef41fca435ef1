#pragma once
// A record set of a search and sort order: the records that meet a
// condition (criteria_query.h), ordered by the levels' fields (texts in the
// engine's collation, collation.h; other values by their kept order; empty
// values first), ties in the order the records were added.
// A set without levels takes its order, the records' own, when opened. A
// sorted set takes its order lazily: opened, it knows only its count
// (counted at once for a retrieve: that is the search); its first and its
// last records are read as windows of the order when first asked for, each
// one query of SQLite's own ordered reading cut short. The whole order is
// taken, into a table of the connection's own that numbers the records,
// when a position neither window reaches is asked for, before this
// connection begins to write anything (so that a walk that changes records
// visits each record of the set once, in the order it had), and when
// another program changed the records. From then on stepping and going to a
// position read from that table without loading the set; records deleted
// since leave the set, and one added through the session's handle joins it
// at the end when the set is put on it. Records added after the set was
// opened are never in it.

#include "platform/dbeng/criteria_query.h"
#include "platform/dbeng/record_set.h"

#include <functional>

#include <string>
#include <vector>

namespace dbeng {

struct SortLevel {
    WORD field = 0;
    bool descending = false;
};

// What the search may ask the front end: whether the user stopped it, and
// how far the search and the sort have come (-2 at the start, percentages,
// -1 at the end).
struct SearchHooks {
    std::function<bool()> userAborted;
    std::function<void(SHORT)> percentSearch;
    std::function<void(SHORT)> percentSort;
};

class OrderedRecordSet : public RecordSet {
public:
    // `condition` null: every record. Throws EngineError (a picture field, a
    // field the database lacks; DBERR_USERABORT when the user stopped it).
    OrderedRecordSet(DatabaseFile& file, const std::vector<SortLevel>& levels,
                     const Condition* condition = nullptr, const SearchHooks& hooks = {});
    ~OrderedRecordSet() override;

    std::optional<Row> next() override;
    std::optional<Row> prev() override;
    std::optional<Row> current() override;
    std::optional<Row> move(std::int64_t step) override;
    std::optional<Row> gotoPosition(std::int64_t position) override;
    std::int64_t count() override;
    bool standOn(std::int64_t rid) override;
    bool restricted() const override { return mRestricted; }
    bool handOver(std::int64_t rid, RecordObject& into) override;

private:
    // An answer of the windows: `known` false when only the whole order
    // can answer (it has been taken then).
    struct Lazy {
        bool known = false;
        std::optional<Row> row;
    };
    // The row at `position` from the windows, reading a window when one
    // reaches it; the cursor goes to it.
    Lazy lazyRow(std::int64_t position);
    std::optional<std::int64_t> lazyRid(std::int64_t position, bool& known);
    // The set's count while the order is not taken; nothing when it has
    // been taken meanwhile.
    std::optional<std::int64_t> lazyCount();
    // Whether the order is still to be taken and the records are as they
    // were when the set was opened; takes the order when they are not.
    bool lazy();
    // The first `size` record ids of the order, or of the order reversed.
    std::vector<std::int64_t> window(bool reversed, std::int64_t size);
    // Takes the whole order into the table, once; the cursor stays on its
    // record (see placeAfterChange).
    void takeOrder();
    // After the records changed before the order was taken: the cursor on
    // its record's place, or between the places of the records the window
    // had beside it when another program deleted it.
    void placeAfterChange(std::int64_t position);

    // The record at `offset` places after (forward) or before the place
    // `from` in the order, skipping records deleted since.
    std::optional<Row> step(std::int64_t from, bool forward, std::int64_t offset);
    // The next record once the order is taken, from a batch of rows read
    // ahead in order. The batch holds while this session changes none of
    // the rows still ahead in it; another program's change shows from the
    // next batch on.
    std::optional<Row> nextAhead();
    // The place the cursor steps back from.
    std::int64_t backFrom() const { return mPlace + (mBetween ? 1 : 0); }

    DatabaseFile& mFile;
    std::string mTable;
    std::string mWhere; // the condition's SQL, "1" for every record
    std::optional<Condition> mCondition;
    std::string mOrder, mReverse; // the ORDER BY terms, and those reversed
    bool mRestricted = false;

    // ---- while the order is not taken
    std::pair<std::int64_t, std::int64_t> mOpenStamp{-1, -1}; // the records when opened
    std::int64_t mBound = 0;                                  // the highest record id then
    std::vector<std::int64_t> mFirst;                         // the first records in order
    std::vector<std::int64_t> mLast;                          // the last records, the last first
    bool mFirstWhole = false;                                 // mFirst holds the whole set
    std::optional<std::int64_t> mLazyCount;
    std::optional<SqliteDb::WriteWatch> mWatch;

    // ---- the order taken
    bool mTaken = false;
    std::int64_t mPlace = 0; // the current record's place in the order, 0 before the first
    bool mBetween = false;   // on no record, between mPlace and the next place
    std::pair<std::int64_t, std::int64_t> mCountStamp{-1, -1};
    std::int64_t mCount = 0;
    std::pair<std::int64_t, std::int64_t> mTakenStamp{-1, -1}; // the records when the set was taken
    // A batch after a jump reads kFirstReadAhead rows; each batch a walk
    // runs through reads twice as many, up to kReadAhead.
    static constexpr std::int64_t kFirstReadAhead = 32;
    static constexpr std::int64_t kReadAhead = 256;
    std::vector<StoredRow> mAhead;
    std::vector<std::int64_t> mAheadPlaces;
    std::int64_t mAheadSize = kFirstReadAhead;
    std::size_t mAheadNext = 0;
    std::int64_t mAheadFrom = -1; // the place the batch's next row follows
    std::int64_t mAheadSeen = -1; // the own changes the batch has followed
    bool mAheadHanded = true;     // whether the row answered last was handed over
};

} // namespace dbeng
