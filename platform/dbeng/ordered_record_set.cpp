#include "platform/dbeng/ordered_record_set.h"

#include "platform/dbeng/database_file_internal.h"

#include <atomic>

namespace dbeng {

using namespace detail;

namespace {

std::string NewTableName() {
    static std::atomic<unsigned long> counter{0};
    return "zv_order_" + std::to_string(++counter);
}

// The key of a field's values in the engine's collation.
std::string SortKey(const FieldDef& f) {
    switch (f.format.type) {
    case DBTYPE_TEXT:
    case DBTYPE_KEYWORD:
        return "zv_sortkey(" + Column(f.id) + ")";
    case DBTYPE_PICTURE:
        throw EngineError(DBERR_BADARGUMENT,
                          "The picture field " + f.label + " cannot order records.", f.id);
    default:
        return Column(f.id);
    }
}

} // namespace

OrderedRecordSet::OrderedRecordSet(DatabaseFile& file, const std::vector<SortLevel>& levels)
    : RecordSet(file), mFile(file), mTable(NewTableName()) {
    std::string order;
    for (const SortLevel& level : levels) {
        const FieldDef* f = file.field(level.field);
        if (!f)
            throw EngineError(DBERR_NOFIELD,
                              "No field has the id " + std::to_string(level.field) + ".");
        order += SortKey(*f) + (level.descending ? " DESC, " : ", ");
    }
    order += "rid";
    Guarded("ordering the records", [&] {
        file.db().exec("CREATE TEMP TABLE " + mTable +
                       "(place INTEGER PRIMARY KEY, rid INTEGER NOT NULL)");
        try {
            file.db().exec("INSERT INTO temp." + mTable +
                           "(rid) SELECT rid FROM records ORDER BY " + order);
        } catch (...) {
            file.db().execQuietly(("DROP TABLE IF EXISTS temp." + mTable).c_str());
            throw;
        }
    });
}

OrderedRecordSet::~OrderedRecordSet() {
    mFile.db().forgetStatements();
    mFile.db().execQuietly(("DROP TABLE IF EXISTS temp." + mTable).c_str());
}

std::optional<RecordSet::Row> OrderedRecordSet::step(std::int64_t from, bool forward,
                                                     std::int64_t offset) {
    const std::optional<std::pair<std::int64_t, std::int64_t>> found =
        Guarded("reading records", [&]() -> std::optional<std::pair<std::int64_t, std::int64_t>> {
            Statement& st = mFile.db().cached("SELECT o.place, o.rid FROM temp." + mTable +
                                              " o JOIN records r ON r.rid = o.rid WHERE o.place " +
                                              (forward ? ">" : "<") + " ?1 ORDER BY o.place" +
                                              (forward ? "" : " DESC") + " LIMIT 1 OFFSET ?2");
            st.bind(1, from).bind(2, offset);
            std::optional<std::pair<std::int64_t, std::int64_t>> row;
            if (st.step())
                row = std::make_pair(st.columnInt(0), st.columnInt(1));
            st.reset();
            return row;
        });
    if (!found)
        return std::nullopt;
    std::optional<FieldValues> values = mFile.loadRecord(found->second);
    if (!values)
        return std::nullopt;
    mPlace = found->first;
    return Row{found->second, std::move(*values)};
}

std::optional<RecordSet::Row> OrderedRecordSet::next() {
    return step(mPlace, true, 0);
}

std::optional<RecordSet::Row> OrderedRecordSet::prev() {
    if (mPlace == 0)
        return std::nullopt;
    return step(mPlace, false, 0);
}

std::optional<RecordSet::Row> OrderedRecordSet::current() {
    if (mPlace == 0)
        return std::nullopt;
    const std::optional<std::int64_t> rid =
        Guarded("reading records", [&]() -> std::optional<std::int64_t> {
            Statement& st =
                mFile.db().cached("SELECT rid FROM temp." + mTable + " WHERE place = ?1");
            st.bind(1, mPlace);
            std::optional<std::int64_t> found;
            if (st.step())
                found = st.columnInt(0);
            st.reset();
            return found;
        });
    if (!rid)
        return std::nullopt;
    std::optional<FieldValues> values = mFile.loadRecord(*rid);
    if (!values)
        return std::nullopt; // deleted meanwhile
    return Row{*rid, std::move(*values)};
}

std::optional<RecordSet::Row> OrderedRecordSet::move(std::int64_t stepBy) {
    if (stepBy == 0)
        return mPlace ? current() : next();
    if (stepBy > 0)
        return step(mPlace, true, stepBy - 1);
    if (mPlace == 0)
        return std::nullopt;
    return step(mPlace, false, -stepBy - 1);
}

std::optional<RecordSet::Row> OrderedRecordSet::gotoPosition(std::int64_t position) {
    if (position < 0)
        return std::nullopt;
    return step(0, true, position);
}

std::int64_t OrderedRecordSet::count() {
    const auto stamp = mFile.changeStamp();
    if (stamp != mCountStamp) {
        mCount = Guarded("counting records", [&] {
            Statement& st = mFile.db().cached("SELECT count(*) FROM temp." + mTable +
                                              " o JOIN records r ON r.rid = o.rid");
            const std::int64_t n = st.step() ? st.columnInt(0) : 0;
            st.reset();
            return n;
        });
        mCountStamp = stamp;
    }
    return mCount;
}

bool OrderedRecordSet::standOn(std::int64_t rid) {
    if (rid <= 0 || !mFile.loadRecord(rid))
        return false;
    mPlace = Guarded("placing a record in the order", [&] {
        Statement& find = mFile.db().cached("SELECT place FROM temp." + mTable + " WHERE rid = ?1");
        find.bind(1, rid);
        std::int64_t place = find.step() ? find.columnInt(0) : 0;
        find.reset();
        if (!place) {
            Statement add(mFile.db(), "INSERT INTO temp." + mTable + "(rid) VALUES (?1)");
            add.bind(1, rid).run();
            place = mFile.db().lastInsertRowid();
        }
        return place;
    });
    mCountStamp = {-1, -1};
    return true;
}

} // namespace dbeng
