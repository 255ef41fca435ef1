#pragma once
// A record set of a retrieve and sort spec: the records that meet a
// condition (criteria_query.h), ordered by the levels' fields (texts in the
// engine's collation, collation.h; other values by their kept order; empty
// values first), ties in the order the records were added. The order is taken when
// the set is opened, into a table of the connection's own that numbers the
// records: stepping and going to a position read from it without loading the
// set; records deleted since leave the set, and one added through the
// session's handle joins it at the end when the set is put on it.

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

private:
    // The record at `offset` places after (forward) or before the place
    // `from` in the order, skipping records deleted since.
    std::optional<Row> step(std::int64_t from, bool forward, std::int64_t offset);

    DatabaseFile& mFile;
    std::string mTable;
    std::int64_t mPlace = 0; // the current record's place in the order, 0 before the first
    std::pair<std::int64_t, std::int64_t> mCountStamp{-1, -1};
    std::int64_t mCount = 0;
    std::pair<std::int64_t, std::int64_t> mTakenStamp{-1, -1}; // the records when the set was taken
    bool mRestricted = false;
};

} // namespace dbeng
