#include "platform/dbeng/ordered_record_set.h"

#include "platform/dbeng/database_file_internal.h"

#include <algorithm>
#include <atomic>

namespace dbeng {

using namespace detail;

namespace {

std::string NewTableName() {
    static std::atomic<unsigned long> counter{0};
    return "zv_order_" + std::to_string(++counter);
}

// The key of a field's values in the engine's collation: texts by their
// collation keys, which order as the collation does and are made once a row.
std::string SortKey(const FieldDef& f) {
    switch (f.format.type) {
    case DBTYPE_TEXT:
    case DBTYPE_KEYWORD:
        return "zv_sortkey(r." + Column(f.id) + ")";
    case DBTYPE_PICTURE:
        throw EngineError(DBERR_BADARGUMENT,
                          "The picture field " + f.label + " cannot order records.", f.id);
    default:
        return "r." + Column(f.id);
    }
}

// How often, in SQLite's steps, a search asks whether the user stopped it,
// and the steps a record takes, roughly, for the percentages.
constexpr int kStepsBetweenQuestions = 20000;
constexpr std::int64_t kStepsPerRecord = 24;

struct SearchProgress {
    const SearchHooks* hooks;
    std::int64_t expectedSteps;
    std::int64_t steps = 0;
    SHORT shown = -1;
    bool aborted = false;
};

// Inside the search SQLite asks here; no exception may leave.
int AskDuringSearch(void* context) noexcept {
    auto* p = static_cast<SearchProgress*>(context);
    try {
        p->steps += kStepsBetweenQuestions;
        if (p->hooks->percentSearch) {
            const auto percent = static_cast<SHORT>(std::min<std::int64_t>(
                99, p->steps * 100 / std::max<std::int64_t>(1, p->expectedSteps)));
            if (percent != p->shown)
                p->hooks->percentSearch(p->shown = percent);
        }
        if (!p->aborted && p->hooks->userAborted && p->hooks->userAborted())
            p->aborted = true;
    } catch (...) {
        p->aborted = true;
    }
    return p->aborted ? 1 : 0;
}

} // namespace

OrderedRecordSet::OrderedRecordSet(DatabaseFile& file, const std::vector<SortLevel>& levels,
                                   const Condition* condition, const SearchHooks& hooks)
    : RecordSet(file), mFile(file), mTable(NewTableName()), mRestricted(condition != nullptr) {
    std::string order;
    for (const SortLevel& level : levels) {
        const FieldDef* f = file.field(level.field);
        if (!f)
            throw EngineError(DBERR_NOFIELD,
                              "No field has the id " + std::to_string(level.field) + ".");
        order += SortKey(*f) + (level.descending ? " DESC, " : ", ");
    }
    order += "r.rid";
    const auto stamp = file.changeStamp();
    // The highest record id bounds the count and is found without reading
    // the records: enough for the percentages.
    SearchProgress progress{&hooks,
                            std::max<std::int64_t>(1, file.highestRecordId()) * kStepsPerRecord};
    auto report = [](const std::function<void(SHORT)>& to, SHORT value) {
        if (to)
            to(value);
    };
    report(hooks.percentSearch, -2);
    if (!levels.empty())
        report(hooks.percentSort, -2);
    try {
        Guarded("choosing and ordering the records", [&] {
            file.db().exec("CREATE TEMP TABLE " + mTable +
                           "(place INTEGER PRIMARY KEY, rid INTEGER NOT NULL)");
            try {
                SqliteDb::ProgressHandler asking(file.db(), kStepsBetweenQuestions, AskDuringSearch,
                                                 &progress);
                Statement fill(file.db(), "INSERT INTO temp." + mTable +
                                              "(rid) SELECT r.rid FROM records r WHERE " +
                                              (condition ? condition->sql : std::string("1")) +
                                              " ORDER BY " + order);
                if (condition)
                    BindCondition(fill, *condition);
                fill.run();
                mCount = file.db().changes();
            } catch (...) {
                file.db().execQuietly(("DROP TABLE IF EXISTS temp." + mTable).c_str());
                throw;
            }
        });
    } catch (const EngineError&) {
        report(hooks.percentSearch, -1);
        if (!levels.empty())
            report(hooks.percentSort, -1);
        if (progress.aborted)
            throw EngineError(DBERR_USERABORT, "The search was cancelled; the records shown "
                                               "before it stay.");
        throw;
    }
    // The count stands until the records change.
    mCountStamp = stamp;
    mTakenStamp = stamp;
    report(hooks.percentSearch, 100);
    report(hooks.percentSearch, -1);
    if (!levels.empty()) {
        report(hooks.percentSort, 100);
        report(hooks.percentSort, -1);
    }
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
    // While no record changed since the set was taken, its places are 1 to
    // the count without a gap, so a position is a place: no walk is needed.
    if (mFile.changeStamp() == mTakenStamp && position < mCount) {
        const std::optional<std::int64_t> rid =
            Guarded("reading records", [&]() -> std::optional<std::int64_t> {
                Statement& st =
                    mFile.db().cached("SELECT rid FROM temp." + mTable + " WHERE place = ?1");
                st.bind(1, position + 1);
                std::optional<std::int64_t> found;
                if (st.step())
                    found = st.columnInt(0);
                st.reset();
                return found;
            });
        if (rid)
            if (std::optional<FieldValues> values = mFile.loadRecord(*rid)) {
                mPlace = position + 1;
                return Row{*rid, std::move(*values)};
            }
    }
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
