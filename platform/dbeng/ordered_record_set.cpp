/*
 * Gives a cursor over the records that meet a condition, in the order of the sort levels. While
 * the records stand as they did at the open, positions are answered from two windows of record
 * ids, the first and the last 256. A position between them, a changed record or a write
 * transaction about to begin makes takeOrder write the whole order into a temporary table, for
 * good. The moving methods ask lazyRow first and turn to the table when it does not know. They
 * share mPlace, the cursor's place counted from 1 (0: before the first), and mBetween, set when
 * its record left the set.
 */
#include "platform/dbeng/ordered_record_set.h"

#include "platform/dbeng/database_file_internal.h"
#include "platform/dbeng/engine_session.h"

#include <algorithm>
#include <atomic>
#include <map>

namespace dbeng {

using namespace detail;

namespace {

// Gives each set a table name of its own, since sets open at once on one connection share its temp
// tables.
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

// The records each window of the order holds, at the start and at the end.
constexpr std::int64_t kWindow = 256;

// How the search at the open goes: a count, or the whole order taken, in
// SQLite's steps a record takes, roughly (for the percentages), and how
// often it asks whether the user stopped it: about every 800 records.
struct SearchWork {
    std::int64_t stepsPerRecord;
    int stepsBetweenQuestions;
};
constexpr SearchWork kCounting{4, 3000};
constexpr SearchWork kOrdering{24, 20000};

struct SearchProgress {
    const SearchHooks* hooks;
    std::int64_t expectedSteps;
    int stepsBetweenQuestions;
    std::int64_t steps = 0;
    SHORT shown = -1;
    bool aborted = false;
};

// Inside the search SQLite asks here; no exception may leave.
int AskDuringSearch(void* context) noexcept {
    auto* p = static_cast<SearchProgress*>(context);
    try {
        p->steps += p->stepsBetweenQuestions;
        if (p->hooks->percentSearch) {
            // Stays at 99 until the constructor reports 100, as the expected steps are an
            // estimate. With a highest record id of 1,000, counting expects 4,000 steps: the first
            // question, at 3,000, shows 75 and the second, at 6,000, shows 99.
            const auto percent = static_cast<SHORT>(std::min<std::int64_t>(
                99, p->steps * 100 / std::max<std::int64_t>(1, p->expectedSteps)));
            if (percent != p->shown)
                p->hooks->percentSearch(p->shown = percent);
        }
        if (!p->aborted && p->hooks->userAborted && p->hooks->userAborted())
            p->aborted = true;
    } catch (...) {
        // An exception from a hook stops the search as the user would; the constructor then throws
        // DBERR_USERABORT.
        p->aborted = true;
    }
    return p->aborted ? 1 : 0;
}

} // namespace

OrderedRecordSet::OrderedRecordSet(DatabaseFile& file, const std::vector<SortLevel>& levels,
                                   const Condition* condition, const SearchHooks& hooks)
    : RecordSet(file), mFile(file), mTable(NewTableName()),
      mWhere(condition ? condition->sql : std::string("1")), mRestricted(condition != nullptr) {
    // Builds the order and its exact mirror. For one descending level with key K they are "K DESC,
    // r.rid" and "K, r.rid DESC". The record id breaks ties, so no two records rank the same and
    // window(true) counts back from the true end.
    for (const SortLevel& level : levels) {
        const FieldDef* f = file.field(level.field);
        if (!f)
            throw EngineError(DBERR_NOFIELD,
                              "No field has the id " + std::to_string(level.field) + ".");
        const std::string key = SortKey(*f);
        mOrder += key + (level.descending ? " DESC, " : ", ");
        mReverse += key + (level.descending ? ", " : " DESC, ");
    }
    mOrder += "r.rid";
    mReverse += "r.rid DESC";
    if (condition)
        mCondition = *condition;
    // Without levels the order is the records' own: taken in one pass with
    // the search, it costs less than a count and two windows would. The
    // watch runs before a write transaction begins, not before the writes
    // inside one: inside one the order is taken at once too, to stand
    // whatever the transaction writes.
    const bool orderNow = levels.empty() || file.db().inTransaction();
    const SearchWork work = orderNow ? kOrdering : kCounting;
    // The highest record id bounds the count and is found without reading
    // the records: enough for the percentages.
    SearchProgress progress{&hooks,
                            std::max<std::int64_t>(1, file.highestRecordId()) * work.stepsPerRecord,
                            work.stepsBetweenQuestions};
    auto report = [](const std::function<void(SHORT)>& to, SHORT value) {
        if (to)
            to(value);
    };
    report(hooks.percentSearch, -2);
    if (!levels.empty())
        report(hooks.percentSort, -2);
    try {
        Guarded("choosing and ordering the records", [&] {
            SqliteDb::ProgressHandler asking(file.db(), work.stepsBetweenQuestions, AskDuringSearch,
                                             &progress);
            // The stamp is read before the search, so that a change by another program during it
            // shows as a difference in lazy().
            mOpenStamp = file.changeStamp();
            mBound = file.highestRecordId();
            if (orderNow)
                takeOrder();
            else if (condition)
                lazyCount(); // the search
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
    // Set up only when the order is not taken yet. From here on a write transaction first takes
    // the order, while the records are still those the windows were read from.
    if (!mTaken)
        mWatch.emplace(file.db(), [this] { takeOrder(); });
    report(hooks.percentSearch, 100);
    report(hooks.percentSearch, -1);
    if (!levels.empty()) {
        report(hooks.percentSort, 100);
        report(hooks.percentSort, -1);
    }
}

OrderedRecordSet::~OrderedRecordSet() {
    mWatch.reset();
    if (!mTaken)
        return;
    // Cached statements still name the table, so they are let go before it is dropped.
    mFile.db().forgetStatements();
    mFile.db().execQuietly(("DROP TABLE IF EXISTS temp." + mTable).c_str());
}

// Tells whether the windows may still be used, and takes the order when they may not. After false
// the table exists, the windows are empty and mPlace may have moved, so callers must read mPlace
// again.
bool OrderedRecordSet::lazy() {
    if (mTaken)
        return false;
    if (mFile.changeStamp() == mOpenStamp)
        return true;
    takeOrder();
    return false;
}

// The first `size` record ids of the order or, with `reversed`, the last ones, starting from the
// end. mBound is not needed here, since callers discard the result when lazy() finds a change.
std::vector<std::int64_t> OrderedRecordSet::window(bool reversed, std::int64_t size) {
    return Guarded("ordering the records", [&] {
        // SQLite keeps only the first `size` rows as it reads: no whole sort.
        Statement st(mFile.db(), "SELECT r.rid FROM records r WHERE " + mWhere + " ORDER BY " +
                                     (reversed ? mReverse : mOrder) + " LIMIT " +
                                     std::to_string(size));
        if (mCondition)
            BindCondition(st, *mCondition);
        std::vector<std::int64_t> rids;
        while (st.step())
            rids.push_back(st.columnInt(0));
        return rids;
    });
}

std::optional<std::int64_t> OrderedRecordSet::lazyCount() {
    if (!lazy())
        return std::nullopt;
    if (mLazyCount)
        return mLazyCount;
    const std::int64_t n =
        mCondition ? Guarded("counting records",
                             [&] {
                                 Statement st(mFile.db(),
                                              "SELECT count(*) FROM records r WHERE " + mWhere);
                                 BindCondition(st, *mCondition);
                                 return st.step() ? st.columnInt(0) : std::int64_t{0};
                             })
                   : mFile.recordCount();
    // Counted from records another program changed meanwhile, the count
    // is the taken order's.
    if (!lazy())
        return std::nullopt;
    mLazyCount = n;
    return n;
}

// Finds the record id at a position counted from 0 without the table. `known` false sends the
// caller to the table; `known` true without an id means the position lies outside the set. With
// 1,000 records, position 990 is 9 back from the end and is mLast[9], while position 500 is in
// neither window and makes takeOrder run.
std::optional<std::int64_t> OrderedRecordSet::lazyRid(std::int64_t position, bool& known) {
    known = false;
    if (!lazy())
        return std::nullopt;
    known = true;
    if (position < 0)
        return std::nullopt;
    const auto size = [](const std::vector<std::int64_t>& v) {
        return static_cast<std::int64_t>(v.size());
    };
    // mFirstWhole keeps an empty set from being read again at each call: there mFirst stays empty
    // though it is complete.
    if (mFirst.empty() && !mFirstWhole && position < kWindow) {
        std::vector<std::int64_t> first = window(false, kWindow);
        // Asked again after reading, as another program may have written in between; the window is
        // then thrown away.
        if (!lazy()) {
            known = false;
            return std::nullopt;
        }
        mFirst = std::move(first);
        mFirstWhole = size(mFirst) < kWindow;
        if (mFirstWhole)
            mLazyCount = size(mFirst);
    }
    if (position < size(mFirst))
        return mFirst[static_cast<std::size_t>(position)];
    if (mFirstWhole)
        return std::nullopt;
    const std::optional<std::int64_t> count = lazyCount();
    if (!count) {
        known = false;
        return std::nullopt;
    }
    if (position >= *count)
        return std::nullopt;
    const std::int64_t back = *count - 1 - position;
    if (mLast.empty() && back < kWindow) {
        std::vector<std::int64_t> last = window(true, kWindow);
        if (!lazy()) {
            known = false;
            return std::nullopt;
        }
        mLast = std::move(last);
    }
    if (back < size(mLast))
        return mLast[static_cast<std::size_t>(back)];
    // A position in the middle: only the whole order reaches it.
    takeOrder();
    known = false;
    return std::nullopt;
}

OrderedRecordSet::Lazy OrderedRecordSet::lazyRow(std::int64_t position) {
    bool known = false;
    const std::optional<std::int64_t> rid = lazyRid(position, known);
    if (!known)
        return {};
    if (!rid)
        return {true, std::nullopt};
    std::optional<FieldValues> values = mFile.loadRecord(*rid);
    if (!values)
        return {true, std::nullopt}; // deleted by another program just now
    // The cursor is set only once the record is loaded, so a move past either end leaves it where
    // it was.
    mPlace = position + 1;
    return {true, Row{*rid, std::move(*values)}};
}

// Writes the whole order into the table. mTaken is set only after the fill has succeeded, so that
// after a failure a later call starts afresh.
void OrderedRecordSet::takeOrder() {
    if (mTaken)
        return;
    Guarded("choosing and ordering the records", [&] {
        // Read before the fill: if a change slips in afterwards, count() and gotoPosition see a
        // newer stamp and do not rely on the number of rows taken.
        const auto stamp = mFile.changeStamp();
        // `place` is SQLite's row id: it is given as 1, 2, 3 and so on while the rows arrive in
        // the order of the SELECT.
        mFile.db().exec("CREATE TEMP TABLE " + mTable +
                        "(place INTEGER PRIMARY KEY, rid INTEGER NOT NULL)");
        // The parentheses around the condition keep an OR inside it from escaping the bound on
        // record ids.
        try {
            // Records added since the set was opened stay out of it.
            Statement fill(mFile.db(), "INSERT INTO temp." + mTable +
                                           "(rid) SELECT r.rid FROM records r WHERE (" + mWhere +
                                           ") AND r.rid <= " + std::to_string(mBound) +
                                           " ORDER BY " + mOrder);
            if (mCondition)
                BindCondition(fill, *mCondition);
            fill.run();
            mCount = mFile.db().changes();
        } catch (...) {
            // Dropped here because the destructor drops only a taken table, and does not run at
            // all when the constructor throws.
            mFile.db().execQuietly(("DROP TABLE IF EXISTS temp." + mTable).c_str());
            throw;
        }
        mTaken = true;
        // The count stands until the records change.
        mCountStamp = stamp;
        mTakenStamp = stamp;
    });
    // Taken from the records the windows were read from, each place is its
    // position in them and the cursor stays where it is.
    if (mPlace > 0 && (mTakenStamp != mOpenStamp || mFile.changeStamp() != mTakenStamp))
        placeAfterChange(mPlace - 1);
    // Emptied only now, since placeAfterChange finds the cursor's record through the windows.
    mFirst = {};
    mLast = {};
}

// Finds the cursor's record again after the order was taken from changed records, using the window
// that held it. With ids 40, 41, 42 and the cursor on a vanished 41, a 42 now at place 7 puts
// mPlace at 6 with mBetween set, so that next() gives 42. When neither window holds the position,
// or none of the window's records is left, the cursor goes back to before the first.
void OrderedRecordSet::placeAfterChange(std::int64_t position) {
    // The window that answered the cursor's record, in order, and the
    // record's index in it.
    std::vector<std::int64_t> around;
    std::size_t at = 0;
    if (position < static_cast<std::int64_t>(mFirst.size())) {
        around = mFirst;
        at = static_cast<std::size_t>(position);
    } else if (mLazyCount) {
        const std::int64_t back = *mLazyCount - 1 - position;
        if (back >= 0 && back < static_cast<std::int64_t>(mLast.size())) {
            // mLast runs backwards from the end; turned round, its record with `back` 0 lands at
            // index size - 1.
            around.assign(mLast.rbegin(), mLast.rend());
            at = mLast.size() - 1 - static_cast<std::size_t>(back);
        }
    }
    mPlace = 0;
    mBetween = false;
    if (around.empty())
        return;
    std::map<std::int64_t, std::int64_t> places; // of the window's records still in the set
    Guarded("placing a record in the order", [&] {
        std::string sql = "SELECT rid, place FROM temp." + mTable + " WHERE rid IN (";
        for (std::size_t i = 0; i < around.size(); ++i)
            sql += (i ? ", ?" : "?") + std::to_string(i + 1);
        Statement st(mFile.db(), sql + ")");
        for (std::size_t i = 0; i < around.size(); ++i)
            st.bind(static_cast<int>(i + 1), around[i]);
        while (st.step())
            places[st.columnInt(0)] = st.columnInt(1);
    });
    if (auto it = places.find(around[at]); it != places.end()) {
        mPlace = it->second;
        return;
    }
    // The record left the set: the cursor stands between the records that
    // were beside it.
    for (std::size_t i = at + 1; i < around.size(); ++i)
        if (auto it = places.find(around[i]); it != places.end()) {
            mPlace = it->second - 1;
            mBetween = true;
            return;
        }
    // No later record of the window is left, so the cursor stands just after the nearest earlier
    // one.
    for (std::size_t i = at; i-- > 0;)
        if (auto it = places.find(around[i]); it != places.end()) {
            mPlace = it->second;
            mBetween = true;
            return;
        }
}

// Goes to the record `offset` + 1 steps beyond `from`, counting only records that still exist,
// since the join leaves deleted ones out. Forward from place 4 with offset 1, and place 5 deleted,
// it finds place 7. When there is none the cursor stays.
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
    mBetween = false;
    return Row{found->second, std::move(*values)};
}

// Hands out the table's rows from a batch read ahead. The batch still serves when the cursor
// stands where its last handed row left it, rows remain, and none of them is among the session's
// own changes; otherwise a new one is read from mPlace on.
std::optional<RecordSet::Row> OrderedRecordSet::nextAhead() {
    const std::int64_t own = mFile.ownChanges();
    const bool valid =
        mAheadFrom == mPlace && mAheadNext < mAhead.size() &&
        mFile.ownChangesMiss(mAheadSeen, [&](std::int64_t rid) {
            return std::any_of(mAhead.begin() + static_cast<std::ptrdiff_t>(mAheadNext),
                               mAhead.end(), [rid](const StoredRow& r) { return r.rid() == rid; });
        });
    if (!valid) {
        // The walk goes on past the batch's last row, or starts elsewhere.
        const bool onward = mAheadFrom == mPlace && !mAhead.empty() && mAheadNext == mAhead.size();
        // A walk that goes straight on doubles its batch up to kReadAhead; a jump starts again at
        // kFirstReadAhead, so that one next() after it does not read many rows.
        mAheadSize = onward ? std::min(2 * mAheadSize, kReadAhead) : kFirstReadAhead;
        Guarded("reading records", [&] {
            Statement& st = mFile.db().cached(
                "SELECT " + mFile.recordColumns("r") + ", o.place FROM temp." + mTable +
                " o JOIN records r ON r.rid = o.rid WHERE o.place > ?1 ORDER BY o.place LIMIT ?2");
            st.bind(1, mPlace).bind(2, mAheadSize);
            const std::shared_ptr<const StoredRow::Batch> whole = mFile.wholeRows();
            const int placeColumn = st.columnCount() - 1;
            std::size_t n = 0;
            try {
                while (st.step()) {
                    if (n == mAhead.size())
                        mAhead.emplace_back();
                    mAhead[n].read(st, whole);
                    if (n == mAheadPlaces.size())
                        mAheadPlaces.emplace_back();
                    mAheadPlaces[n++] = st.columnInt(placeColumn);
                }
            } catch (...) {
                // A batch filled halfway would mix new rows with those of the batch before, so
                // nothing of it is kept.
                mAhead.clear();
                mAheadPlaces.clear();
                throw;
            }
            // Reset at once, so that no read lock is left to another program.
            st.reset();
            mAhead.resize(n);
            mAheadPlaces.resize(n);
        });
        mAheadFrom = mPlace;
        mAheadNext = 0;
    }
    mAheadSeen = own;
    if (mAheadNext >= mAhead.size())
        return std::nullopt;
    const std::size_t k = mAheadNext++;
    // mAheadFrom moves along with mPlace; while another method has the cursor elsewhere the two
    // differ and the batch is not used.
    mPlace = mAheadFrom = mAheadPlaces[k];
    mBetween = false;
    mAheadHanded = false;
    // The field values are left out of the row; they wait in the batch for handOver.
    return Row{mAhead[k].rid(), {}};
}

bool OrderedRecordSet::handOver(std::int64_t rid, RecordObject& into) {
    return HandOver(mAhead, mAheadNext, mAheadHanded, rid, into);
}

std::optional<RecordSet::Row> OrderedRecordSet::next() {
    // No batch row waits for handOver unless nextAhead hands one out below and sets this back to
    // false.
    mAheadHanded = true;
    // mPlace counts from 1, so it is also the next record's position counted from 0.
    if (Lazy l = lazyRow(mPlace); l.known)
        return std::move(l.row);
    return nextAhead();
}

std::optional<RecordSet::Row> OrderedRecordSet::prev() {
    mAheadHanded = true;
    if (mPlace == 0)
        return std::nullopt;
    if (Lazy l = lazyRow(mPlace - 2); l.known)
        return std::move(l.row);
    // lazyRow may have taken the order and moved the cursor, so the test is repeated before the
    // table is used.
    if (mPlace == 0)
        return std::nullopt;
    return step(backFrom(), false, 0);
}

std::optional<RecordSet::Row> OrderedRecordSet::current() {
    mAheadHanded = true;
    if (mPlace == 0 || mBetween)
        return std::nullopt;
    if (Lazy l = lazyRow(mPlace - 1); l.known)
        return std::move(l.row);
    if (mPlace == 0 || mBetween)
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

// The offset step takes counts from 0, so a move by 3 passes over 2 records, and a move by -3 does
// the same backwards. A move by 0 reads the cursor's record again, or the first record when the
// cursor is before it.
std::optional<RecordSet::Row> OrderedRecordSet::move(std::int64_t stepBy) {
    mAheadHanded = true;
    if (stepBy == 0)
        return mPlace ? current() : next();
    if (stepBy < 0 && mPlace == 0)
        return std::nullopt;
    if (Lazy l = lazyRow(mPlace - 1 + stepBy); l.known)
        return std::move(l.row);
    if (stepBy > 0)
        return step(mPlace, true, stepBy - 1);
    if (mPlace == 0)
        return std::nullopt;
    return step(backFrom(), false, -stepBy - 1);
}

std::optional<RecordSet::Row> OrderedRecordSet::gotoPosition(std::int64_t position) {
    mAheadHanded = true;
    if (position < 0)
        return std::nullopt;
    if (Lazy l = lazyRow(position); l.known)
        return std::move(l.row);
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
                mBetween = false;
                return Row{*rid, std::move(*values)};
            }
    }
    // Places may have gaps by now, so this walks from the start over the records that still exist.
    return step(0, true, position);
}

// Deleted records keep their rows in the table, so a changed stamp calls for a new count through
// the join. It is kept with the stamp read before it, so that a change during the count is noticed
// next time.
std::int64_t OrderedRecordSet::count() {
    if (const std::optional<std::int64_t> n = lazyCount())
        return *n;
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

// Puts the cursor on a given record even when the condition leaves it out: such a record gets the
// place after the last one and joins the set. False means that the record does not exist, and the
// cursor has not moved.
bool OrderedRecordSet::standOn(std::int64_t rid) {
    mAheadHanded = true;
    if (rid <= 0 || !mFile.loadRecord(rid))
        return false;
    takeOrder();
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
    mBetween = false;
    // The set may have grown although no record of the file changed; this marks the kept count as
    // out of date, so that count() counts again.
    mCountStamp = {-1, -1};
    return true;
}

} // namespace dbeng
