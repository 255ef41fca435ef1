#pragma once
// A record set in the order of a sort spec: every record, ordered by the
// levels' fields in the engine's collation (texts by their code page 1252
// bytes with A to Z folded, other values by their kept order, empty values
// first), ties in the order the records were added. The order is taken when
// the set is opened, into a table of the connection's own that numbers the
// records: stepping and going to a position read from it without loading the
// set; records deleted since leave the set, and one added through the
// session's handle joins it at the end when the set is put on it.

#include "platform/dbeng/record_set.h"

#include <string>
#include <vector>

namespace dbeng {

struct SortLevel {
    WORD field = 0;
    bool descending = false;
};

class OrderedRecordSet : public RecordSet {
public:
    // Throws EngineError (a picture field, a field the database lacks).
    OrderedRecordSet(DatabaseFile& file, const std::vector<SortLevel>& levels);
    ~OrderedRecordSet() override;

    std::optional<Row> next() override;
    std::optional<Row> prev() override;
    std::optional<Row> current() override;
    std::optional<Row> move(std::int64_t step) override;
    std::optional<Row> gotoPosition(std::int64_t position) override;
    std::int64_t count() override;
    bool standOn(std::int64_t rid) override;

private:
    // The record at `offset` places after (forward) or before the place
    // `from` in the order, skipping records deleted since.
    std::optional<Row> step(std::int64_t from, bool forward, std::int64_t offset);

    DatabaseFile& mFile;
    std::string mTable;
    std::int64_t mPlace = 0; // the current record's place in the order, 0 before the first
    std::pair<std::int64_t, std::int64_t> mCountStamp{-1, -1};
    std::int64_t mCount = 0;
};

} // namespace dbeng
