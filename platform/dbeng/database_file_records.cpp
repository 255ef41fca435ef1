// The records: reading, adding, changing and deleting one, stepping through
// them in order, counting them, bulk updates that commit in groups, and the
// log of this connection's own changes that record sets follow.

#include "platform/dbeng/database_file_internal.h"
#include "platform/dbeng/stored_value_check.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace dbeng {

using namespace detail;

namespace {

// A bulk update's group is committed once it has run this long, checked
// every kBulkClockEvery additions (a clock read per record shows in an
// import's profile), and never holds more than kBulkGroupMost additions.
constexpr auto kBulkGroupTime = std::chrono::seconds(1);
constexpr int kBulkClockEvery = 256;
constexpr int kBulkGroupMost = 1000000;

// ZV_BULK_GROUP=N (1 to kBulkGroupMost) makes every group exactly N
// additions, whatever the time; read once, at the first bulk update. Any
// other value is ignored.
int BulkGroupFixed() {
    static const int fixed = [] {
        const char* text = std::getenv("ZV_BULK_GROUP");
        if (!text)
            return 0;
        int n = 0;
        const char* end = text + std::strlen(text);
        const auto [at, error] = std::from_chars(text, end, n);
        return error == std::errc{} && at == end && n >= 1 && n <= kBulkGroupMost ? n : 0;
    }();
    return fixed;
}
// Own changes kept for record sets to follow; a set further behind reads
// afresh.
constexpr std::size_t kChangeLogKept = 4096;

} // namespace

void DatabaseFile::schemaChanged() {
    mDb->forgetStatements();
}

void DatabaseFile::noteChange(OwnChange::Kind kind, std::int64_t rid) {
    ++mOwnChanges;
    mOwnBalance.added += kind == OwnChange::Added ? 1 : kind == OwnChange::Deleted ? -1 : 0;
    if (mChangeLog.size() >= 2 * kChangeLogKept) {
        mChangeLog.erase(mChangeLog.begin(), mChangeLog.begin() + kChangeLogKept);
        mChangeLogFirst += kChangeLogKept;
    }
    mChangeLog.push_back({kind, rid});
}

void DatabaseFile::noteRecordsLost() {
    ++mRecordsLost;
    noteChangeOfAll();
}

void DatabaseFile::noteChangeOfAll() {
    ++mOwnChanges;
    ++mOwnBalance.wholeChanges;
    mChangeLog.clear();
    mChangeLogFirst = mOwnChanges + 1;
}

std::optional<std::vector<DatabaseFile::OwnChange>::const_iterator>
DatabaseFile::ownChangesSince(std::int64_t since) const {
    if (since < 0 || since > mOwnChanges || since + 1 < mChangeLogFirst)
        return std::nullopt;
    return mChangeLog.begin() + (since + 1 - mChangeLogFirst);
}

const std::string& DatabaseFile::columnList() const {
    if (mColumnList.empty()) {
        mColumnList = "rid";
        for (const FieldDef& f : mFields)
            mColumnList += ", " + Column(f.id);
    }
    return mColumnList;
}

std::string DatabaseFile::recordColumns(const std::string& alias) const {
    std::string out = alias + ".rid";
    for (const FieldDef& f : mFields)
        out += ", " + alias + "." + Column(f.id);
    return out;
}

void DatabaseFile::readValues(Statement& st, int first, FieldValues& out) const {
    if (st.columnCount() < first + static_cast<int>(mFields.size())) {
        out.clear();
        return;
    }
    // The values are written over those already there, so that a row read
    // again into the same place makes no new room for them.
    out.resize(mFields.size());
    int column = first;
    for (std::size_t k = 0; k < mFields.size(); ++k, ++column) {
        out[k].first = mFields[k].id;
        Value& v = out[k].second;
        const int storage = st.columnType(column);
        switch (storage) {
        case SQLITE_INTEGER:
            v = st.columnInt(column);
            break;
        case SQLITE_FLOAT:
            v = st.columnDouble(column);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const std::string_view bytes =
                storage == SQLITE_TEXT ? st.columnTextView(column) : st.columnBlobView(column);
            if (auto* s = std::get_if<std::string>(&v))
                s->assign(bytes);
            else
                v.emplace<std::string>(bytes);
            break;
        }
        default:
            v = std::monostate{};
        }
        // A value of another kind than its field's is damage, told as such.
        if (!StoredValueFits(mFields[k].format.type, storage, v))
            throw WrongKindOfValue(mFileName, mFields[k], first > 0 ? st.columnInt(0) : 0);
    }
}

[[gnu::cold]] void DatabaseFile::recordsOutOfOrder(std::int64_t last, std::int64_t rid) const {
    throw EngineError(DBERR_DAMAGED, "The database file " + mFileName +
                                         " is damaged: its records are out of order (record " +
                                         std::to_string(rid) + " comes after record " +
                                         std::to_string(last) + ").");
}

void DatabaseFile::requireRecordsInOrder() {
    Statement walk(*mDb, "SELECT rid FROM records ORDER BY rid");
    std::int64_t last = 0;
    for (bool first = true; walk.step(); first = false) {
        const std::int64_t rid = walk.columnInt(0);
        if (!first && rid <= last)
            recordsOutOfOrder(last, rid);
        last = rid;
    }
}

EngineError WrongKindOfValue(const std::string& fileName, const FieldDef& f, std::int64_t rid) {
    return EngineError(DBERR_DAMAGED, "The database file " + fileName + " is damaged: record " +
                                          std::to_string(rid) + " holds a value of another kind" +
                                          " than its field \"" + f.label + "\" keeps.");
}

std::shared_ptr<const StoredRow::Shape> DatabaseFile::rowShape() const {
    if (!mRowShape) {
        auto shape = std::make_shared<StoredRow::Shape>();
        shape->fileName = mFileName;
        for (const FieldDef& f : mFields) {
            FieldDef& kept = shape->fields.emplace_back();
            kept.id = f.id;
            kept.label = f.label;
            kept.format = f.format;
        }
        shape->file = mSelf;
        mRowShape = std::move(shape);
    }
    return mRowShape;
}

std::shared_ptr<const StoredRow::Batch> DatabaseFile::wholeRows() const {
    if (!mWholeRows || mWholeRows->shape != rowShape()) {
        auto batch = std::make_shared<StoredRow::Batch>();
        batch->shape = rowShape();
        mWholeRows = std::move(batch);
    }
    return mWholeRows;
}

void StoredRow::read(sqlite3_value* const* values, int count,
                     const std::shared_ptr<const Batch>& batch) {
    mRid = sqlite3_value_int64(values[0]);
    // The rows of a batch mostly come back to it from the records they were
    // handed to: they keep the batch they had.
    if (mBatch != batch)
        mBatch = batch;
    mBytes.clear();
    mLateBytes.clear();
    const std::size_t fields = mBatch->shape->fields.size();
    const std::size_t given = mBatch->whole ? fields : mBatch->some.size();
    if (count < 1 + static_cast<int>(given)) {
        mColumns.clear();
        mMissing = false;
        return;
    }
    // Each column is written over: what a column's storage does not use is
    // never read.
    mColumns.resize(fields);
    mMissing = given < fields;
    if (mMissing)
        for (Column& c : mColumns)
            c.storage = kNotRead;
    for (std::size_t i = 0; i < given; ++i) {
        Column& c = mColumns[mBatch->whole ? i : mBatch->some[i]];
        sqlite3_value* v = values[i + 1];
        c.storage = sqlite3_value_type(v);
        c.late = false;
        switch (c.storage) {
        case SQLITE_INTEGER:
            c.integer = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            c.real = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // The bytes as stored (the files keep UTF-8), not ended or
            // converted as a text would be.
            const void* bytes = sqlite3_value_blob(v);
            c.offset = mBytes.size();
            c.bytes = bytes ? static_cast<std::size_t>(sqlite3_value_bytes(v)) : 0;
            if (c.bytes > 0)
                mBytes.append(static_cast<const char*>(bytes), c.bytes);
            break;
        }
        default:
            break;
        }
    }
}

void StoredRow::read(const Statement& st, const std::shared_ptr<const Batch>& batch) {
    // The id and the fields' values, read in place: no room is made per row.
    // Only the `count` values given are ever read.
    std::array<sqlite3_value*, DB_MAXFIELDS + 1> values;
    const int count = std::min(st.columnCount(), static_cast<int>(values.size()));
    for (int k = 0; k < count; ++k)
        values[static_cast<std::size_t>(k)] = st.columnValue(k);
    read(values.data(), count, batch);
}

void StoredRow::complete() const {
    DatabaseFile* file = mBatch->shape->file ? *mBatch->shape->file : nullptr;
    if (!file)
        throw EngineError(DBERR_NODATABASE, "The database of the record is no longer open.");
    StoredRow now;
    if (!file->readRow(mRid, now))
        throw EngineError(DBERR_RECORDGONE, "The record was deleted meanwhile.");
    if (now.mBatch->shape != mBatch->shape)
        throw EngineError(DBERR_RECORDGONE,
                          "The fields of the database changed since the record was read.");
    // Unchanged since the batch was read (no commit of any connection seen
    // since, no own change of the record), the values are the batch's own:
    // only those not read are taken. Else the record is taken as it is now.
    const std::int64_t rid = mRid;
    const bool unchanged =
        file->readDataVersion() == mBatch->readVersion &&
        file->ownChangesMiss(mBatch->ownSeen, [rid](std::int64_t r) { return r == rid; });
    if (!unchanged)
        ++mRetaken;
    for (std::size_t k = 0; k < mColumns.size() && k < now.mColumns.size(); ++k) {
        Column& c = mColumns[k];
        if (unchanged && c.storage != kNotRead)
            continue;
        c = now.mColumns[k];
        if (c.storage == SQLITE_TEXT || c.storage == SQLITE_BLOB) {
            c.offset = mLateBytes.size();
            c.late = true;
            mLateBytes.append(now.mBytes, now.mColumns[k].offset, c.bytes);
        }
    }
    mMissing = false;
}

ValueView StoredRow::view(std::size_t k) const {
    mBatch->asked[k] = true;
    if (mColumns[k].storage == kNotRead)
        complete();
    const Column& c = mColumns[k];
    ValueView v;
    switch (c.storage) {
    case SQLITE_INTEGER:
        v = c.integer;
        break;
    case SQLITE_FLOAT:
        v = c.real;
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        v = std::string_view((c.late ? mLateBytes : mBytes).data() + c.offset, c.bytes);
        break;
    default:
        break;
    }
    const FieldDef& f = mBatch->shape->fields[k];
    // A text of a text field, the most read, fits as it is.
    const bool text = c.storage == SQLITE_TEXT &&
                      (f.format.type == DBTYPE_TEXT || f.format.type == DBTYPE_KEYWORD);
    if (!text && !StoredValueFits(f.format.type, c.storage, v))
        throw WrongKindOfValue(mBatch->shape->fileName, f, mRid);
    return v;
}

void StoredRow::value(std::size_t k, Value& v) const {
    const ValueView seen = view(k);
    if (auto* bytes = std::get_if<std::string_view>(&seen)) {
        if (auto* s = std::get_if<std::string>(&v))
            s->assign(*bytes);
        else
            v.emplace<std::string>(*bytes);
    } else if (auto* i = std::get_if<std::int64_t>(&seen)) {
        v = *i;
    } else if (auto* d = std::get_if<double>(&seen)) {
        v = *d;
    } else {
        v = std::monostate{};
    }
}

void DatabaseFile::bindValue(Statement& st, int index, const FieldDef& f, const Value& v) const {
    // Bound without a copy: the value stays as it is until the statement runs.
    if (auto* i = std::get_if<std::int64_t>(&v))
        st.bind(index, *i);
    else if (auto* d = std::get_if<double>(&v))
        st.bind(index, *d);
    else if (auto* s = std::get_if<std::string>(&v)) {
        if (f.format.type == DBTYPE_PICTURE)
            st.bindBlobStatic(index, *s);
        else
            st.bindStatic(index, std::string_view(*s));
    } else
        st.bindNull(index);
}

std::optional<FieldValues> DatabaseFile::loadRecord(std::int64_t rid) {
    return Guarded("reading a record", [&]() -> std::optional<FieldValues> {
        if (mLoad.empty())
            mLoad = "SELECT " + columnList() + " FROM records WHERE rid = ?1";
        Statement& st = mDb->cached(mLoad);
        st.bind(1, rid);
        if (!st.step())
            return std::nullopt;
        FieldValues values;
        readValues(st, 1, values);
        st.reset();
        return values;
    });
}

void DatabaseFile::bulkAfterWrite() {
    if (!mBulk)
        return;
    ++mBulkPending;
    commitBulkGroupIfDue();
}

void DatabaseFile::commitBulkGroupIfDue() {
    // A write inside a savepoint of its own (a record and its attached
    // objects) leaves its group open: a commit here would end the savepoint
    // with the group, and what the caller writes after it could no longer
    // be undone with the record. The group is committed once the savepoint
    // is released.
    if (!mBulk || mDb->inSavepoint())
        return;
    if (const int fixed = BulkGroupFixed()) {
        if (mBulkPending < fixed)
            return;
    } else if (mBulkPending < kBulkGroupMost &&
               (mBulkPending % kBulkClockEvery != 0 ||
                std::chrono::steady_clock::now() - mBulkGroupStart < kBulkGroupTime)) {
        return;
    }
    try {
        mDb->commit();
        mDb->beginWrite();
    } catch (...) {
        // The group is gone with its transaction: the sets read afresh.
        noteRecordsLost();
        throw;
    }
    mBulkPending = 0;
    mBulkGroupStart = std::chrono::steady_clock::now();
}

bool DatabaseFile::writesKeys(const FieldValues& values) const {
    // Most databases an import fills have no index: no value is looked at.
    if (!mFieldFacts.indexed)
        return false;
    for (auto& [id, value] : values)
        if (const FieldDef* f = field(id); f && f->format.indexed && !IsEmpty(value))
            return true;
    return false;
}

std::int64_t DatabaseFile::insertRecord(const FieldValues& values) {
    return Guarded("adding a record", [&] {
        if (mInsert.empty()) {
            std::string marks = "VALUES (NULL";
            mInsert = "INSERT INTO records(rid";
            int n = 0;
            for (const FieldDef& f : mFields) {
                mInsert += ", " + Column(f.id);
                marks += ", ?" + std::to_string(++n);
            }
            mInsert += ") " + marks + ")";
        }
        // Within a bulk update one statement is undone whole by SQLite when
        // it fails, so a record needs no savepoint of its own; nor do its
        // keys, which a savepoint would cost more than the record itself
        // (it copies each page they and the record change): when a key
        // fails, the record and its keys are taken away again by hand.
        const bool keys = writesKeys(values);
        const bool undoByHand = mBulk && mDb->inTransaction();
        std::optional<Transaction> t;
        if (!mDb->inTransaction() || (keys && !undoByHand))
            t.emplace(*mDb);
        forgetKeptCount();
        // Every parameter is bound below, so the last record's bindings need
        // no clearing.
        Statement& st = mInsertStatement.get(*mDb, mInsert, false);
        int n = 0;
        for (std::size_t k = 0; k < mFields.size(); ++k) {
            const FieldDef& f = mFields[k];
            ++n;
            // A record given whole has its values in field order: the value
            // at the field's own place is looked at first.
            const Value* v = nullptr;
            if (k < values.size() && values[k].first == f.id)
                v = &values[k].second;
            else
                for (auto& [id, value] : values)
                    if (id == f.id)
                        v = &value;
            // Bound from the record's own value, which outlives the statement's
            // run (a copy made here would not).
            if (v)
                bindValue(st, n, f, *v);
            else
                st.bindNull(n);
        }
        st.run();
        std::int64_t rid = mDb->lastInsertRowid();
        try {
            if (keys)
                for (const FieldDef& f : mFields)
                    for (auto& [id, value] : values)
                        if (id == f.id)
                            writeKeys(rid, f, value);
        } catch (...) {
            if (undoByHand)
                undoBulkAddition(rid);
            throw;
        }
        if (t)
            t->commit();
        noteChange(OwnChange::Added, rid);
        bulkAfterWrite();
        return rid;
    });
}

void DatabaseFile::undoBulkAddition(std::int64_t rid) {
    if (mDb->inTransaction()) {
        try {
            for (const FieldDef& f : mFields)
                eraseKeys(rid, f);
            Statement& drop = mDb->cached("DELETE FROM records WHERE rid = ?1");
            drop.bind(1, rid).run();
            drop.reset();
            return;
        } catch (...) {
        }
        // No record may be committed without its keys: when it cannot be
        // taken away the group goes whole, as a crash would take it.
        mDb->execQuietly("ROLLBACK");
        mDb->noteTransactionChange();
    }
    // The group is gone (SQLite ends the transaction itself after some
    // failures): the sets read afresh, and the bulk update goes on in a
    // group of its own.
    noteRecordsLost();
    try {
        mDb->beginWrite();
    } catch (...) {
    }
    mBulkPending = 0;
    mBulkGroupStart = std::chrono::steady_clock::now();
}

void DatabaseFile::updateRecord(std::int64_t rid, std::span<const ChangedValue> changed) {
    Guarded("changing a record", [&] {
        auto& fields = mUpdateDefs;
        fields.clear();
        bool keys = false;
        bool same = true;
        for (auto& [id, value] : changed) {
            const FieldDef* f = field(id);
            if (!f)
                continue;
            same =
                same && fields.size() < mUpdateFields.size() && mUpdateFields[fields.size()] == id;
            fields.emplace_back(f, value);
            keys = keys || f->format.indexed;
        }
        same = same && fields.size() == mUpdateFields.size();
        std::optional<Transaction> t;
        if (keys || !mDb->inTransaction())
            t.emplace(*mDb);
        bool there = false;
        if (fields.empty()) {
            Statement& exists = mDb->cached("SELECT 1 FROM records WHERE rid = ?1");
            exists.bind(1, rid);
            there = exists.step();
            exists.reset();
        } else {
            if (!same) {
                // Another set of fields than the last change's: its own
                // statement, kept in turn.
                mUpdate = "UPDATE records SET ";
                mUpdateFields.clear();
                for (auto [f, value] : fields) {
                    mUpdate += (mUpdateFields.empty() ? "" : ", ") + Column(f->id) + " = ?" +
                               std::to_string(mUpdateFields.size() + 1);
                    mUpdateFields.push_back(f->id);
                }
                mUpdate += " WHERE rid = ?" + std::to_string(fields.size() + 1);
                mUpdateStatement = KeptStatement{};
            }
            // Every parameter is bound below, so the last change's bindings
            // need no clearing.
            Statement& st = mUpdateStatement.get(*mDb, mUpdate, false);
            int n = 0;
            for (auto [f, value] : fields)
                bindValue(st, ++n, *f, *value);
            st.bind(n + 1, rid);
            st.run();
            there = mDb->changes() != 0;
        }
        if (!there)
            throw EngineError(DBERR_RECORDGONE, "The record was deleted by another user.");
        if (keys)
            for (auto [f, value] : fields)
                if (f->format.indexed) {
                    eraseKeys(rid, *f);
                    writeKeys(rid, *f, *value);
                }
        if (t)
            t->commit();
        noteChange(OwnChange::Changed, rid);
        bulkAfterWrite();
    });
}

void DatabaseFile::deleteRecord(std::int64_t rid) {
    Guarded("deleting a record", [&] {
        const bool keys = mFieldFacts.indexed;
        std::optional<Transaction> t;
        if (keys || !mDb->inTransaction())
            t.emplace(*mDb);
        forgetKeptCount();
        Statement& st = mDb->cached("DELETE FROM records WHERE rid = ?1");
        st.bind(1, rid);
        st.run();
        if (mDb->changes() == 0)
            throw EngineError(DBERR_RECORDGONE, "The record was deleted by another user.");
        if (keys)
            for (const FieldDef& f : mFields)
                eraseKeys(rid, f);
        if (t)
            t->commit();
        noteChange(OwnChange::Deleted, rid);
        bulkAfterWrite();
    });
}

std::optional<std::pair<std::int64_t, FieldValues>>
DatabaseFile::step(std::int64_t rid, bool forward, std::int64_t skip) {
    return Guarded("reading records", [&]() -> std::optional<std::pair<std::int64_t, FieldValues>> {
        std::string& sql = forward ? mStepForward : mStepBack;
        if (sql.empty())
            sql = "SELECT " + columnList() + " FROM records WHERE rid " +
                  (forward ? "> ?1 ORDER BY rid" : "< ?1 ORDER BY rid DESC") + " LIMIT 1 OFFSET ?2";
        Statement& st = mDb->cached(sql);
        st.bind(1, rid).bind(2, skip);
        if (!st.step())
            return std::nullopt;
        std::pair<std::int64_t, FieldValues> out;
        out.first = st.columnInt(0);
        // A tree whose ids do not rise would answer a record already passed.
        if (forward ? out.first <= rid : out.first >= rid) {
            st.reset();
            recordsOutOfOrder(rid, out.first);
        }
        readValues(st, 1, out.second);
        st.reset();
        return out;
    });
}

// zv_row(rid, f1, f2, ...): the row read, put into the sink of its
// database file. The statement hands over nothing itself: the function
// takes each value where SQLite holds it as the row is made, which spares
// asking the statement for every column.
void DatabaseFile::ReadRow(sqlite3_context* context, int count, sqlite3_value** values) {
    auto* sink = static_cast<RowSink*>(sqlite3_user_data(context));
    if (!sink->rows || count < 1) {
        sqlite3_result_error(context, "zv_row reads only for the engine's record sets", -1);
        return;
    }
    // No exception may cross SQLite's frames.
    try {
        if (sink->filled == sink->rows->size())
            sink->rows->emplace_back();
        (*sink->rows)[sink->filled++].read(values, count, sink->batch);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

std::shared_ptr<const StoredRow::Batch> DatabaseFile::stepMany(std::int64_t rid, std::int64_t limit,
                                                               std::vector<StoredRow>& rows,
                                                               const StoredRow::Places* only) {
    return Guarded("reading records", [&] {
        auto batch = std::make_shared<StoredRow::Batch>();
        batch->shape = rowShape();
        batch->ownSeen = mOwnChanges;
        if (only) {
            for (std::size_t k = 0; k < mFields.size(); ++k)
                if ((*only)[k])
                    batch->some.push_back(static_cast<std::uint16_t>(k));
            // Every field asked for: the rows are read whole.
            if (batch->some.size() == mFields.size())
                only = nullptr;
            batch->whole = only == nullptr;
        }
        // A record of more fields than a function call may take is read
        // column by column from the statement.
        const std::size_t given = only ? batch->some.size() : mFields.size();
        const bool byFunction = static_cast<int>(given) + 1 <= mDb->functionArgumentLimit();
        std::string& sql = only ? mStepManySome : mStepMany;
        if (sql.empty() || (only && *only != mStepManyOnly)) {
            std::string columns = "rid";
            for (std::size_t k = 0; k < mFields.size(); ++k)
                if (!only || (*only)[k])
                    columns += ", " + Column(mFields[k].id);
            sql = (byFunction ? "SELECT zv_row(" + columns + ")" : "SELECT " + columns) +
                  " FROM records WHERE rid > ?1 ORDER BY rid LIMIT ?2";
            if (only)
                mStepManyOnly = *only;
        }
        Statement& st = mDb->cached(sql);
        st.bind(1, rid).bind(2, limit);
        // The rows keep the bytes as read; their values are made as the
        // fields are asked for.
        if (byFunction)
            mRowSink = RowSink{&rows, 0, batch};
        struct Done {
            RowSink& sink;
            ~Done() { sink = RowSink{}; }
        } done{mRowSink};
        std::size_t stepped = 0;
        try {
            while (st.step()) {
                if (!byFunction) {
                    if (stepped == rows.size())
                        rows.emplace_back();
                    rows[stepped].read(st, batch);
                }
                ++stepped;
            }
        } catch (...) {
            rows.clear();
            throw;
        }
        // Reset at once: a statement left open would hold the file's read
        // lock and keep other programs from committing.
        st.reset();
        if (byFunction && mRowSink.filled != stepped) {
            rows.clear();
            throw EngineError(DBERR_STORAGE, "The records could not be read in order.");
        }
        rows.resize(stepped);
        // Each row follows the one before: a tree whose ids do not rise would
        // send the walk back over records it passed, without end.
        std::int64_t last = rid;
        for (const StoredRow& row : rows) {
            if (row.rid() <= last) {
                const std::int64_t wrong = row.rid();
                rows.clear();
                recordsOutOfOrder(last, wrong);
            }
            last = row.rid();
        }
        // As of the read just made: a field read later is the batch's own
        // while this stays and no own change touched its record.
        batch->readVersion = mDb->readDataVersion();
        return std::shared_ptr<const StoredRow::Batch>(std::move(batch));
    });
}

bool DatabaseFile::readRow(std::int64_t rid, StoredRow& row) {
    return Guarded("reading a record", [&] {
        if (mLoad.empty())
            mLoad = "SELECT " + columnList() + " FROM records WHERE rid = ?1";
        Statement& st = mDb->cached(mLoad);
        st.bind(1, rid);
        if (!st.step())
            return false;
        row.read(st, wholeRows());
        st.reset();
        return true;
    });
}

std::int64_t DatabaseFile::recordCount() {
    return Guarded("counting records", [&] {
        const std::int64_t version = dataVersion();
        if (const std::optional<std::int64_t> known = knownCount(version))
            return *known;
        const std::int64_t count = mDb->queryInt("SELECT count(*) FROM records").value_or(0);
        mKnownCount = {count, version, mOwnBalance.added, mDb->rollbacks(), mRecordsLost};
        return count;
    });
}

std::optional<std::int64_t> DatabaseFile::knownCount(std::int64_t version) const {
    const KnownCount& k = mKnownCount;
    if (k.count < 0 || k.version != version || k.rollbacks != mDb->rollbacks() ||
        k.recordsLost != mRecordsLost)
        return std::nullopt;
    return k.count + (mOwnBalance.added - k.added);
}

std::optional<std::uint32_t> DatabaseFile::changeCounter() {
    const std::string bytes = mDb->fileChangeBytes();
    if (bytes.size() < 4)
        return std::nullopt;
    std::uint32_t counter = 0;
    for (int i = 0; i < 4; ++i)
        counter = (counter << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return counter;
}

void DatabaseFile::takeKeptCount() {
    Guarded("reading the count of records", [&] {
        // The count and the change counter in one read of the file, which
        // no commit can come into.
        mDb->exec("BEGIN");
        try {
            std::optional<std::int64_t> count, at;
            {
                Statement st(*mDb, "SELECT key, value FROM meta WHERE key IN "
                                   "('record_count', 'record_count_at')");
                while (st.step())
                    (st.columnText(0) == "record_count" ? count : at) = st.columnInt(1);
            }
            const std::optional<std::uint32_t> counter = changeCounter();
            const std::int64_t version = dataVersion();
            mDb->exec("COMMIT");
            if (count && at && counter && *at == std::int64_t{*counter} && *count >= 0)
                mKnownCount = {*count, version, mOwnBalance.added, mDb->rollbacks(), mRecordsLost};
        } catch (...) {
            mDb->execQuietly("ROLLBACK");
            throw;
        }
    });
}

void DatabaseFile::keepCount() {
    const std::optional<std::int64_t> count = knownCount(dataVersion());
    const std::optional<std::uint32_t> counter = changeCounter();
    if (!count || !counter)
        return;
    // Within the write transaction no other program can commit: this
    // transaction's commit moves the counter on by one.
    const std::int64_t at = (std::int64_t{*counter} + 1) & 0xFFFFFFFF;
    Statement put(*mDb, "INSERT OR REPLACE INTO meta(key, value) VALUES "
                        "('record_count', ?1), ('record_count_at', ?2)");
    put.bind(1, *count).bind(2, at).run();
}

void DatabaseFile::forgetKeptCount() {
    if (mKeptCountForgotten == mDb->transactionEpoch())
        return;
    mDb->run("DELETE FROM meta WHERE key = 'record_count'");
    mKeptCountForgotten = mDb->transactionEpoch();
}

std::int64_t DatabaseFile::highestRecordId() {
    return Guarded("counting records", [&] {
        return mDb->queryInt("SELECT coalesce(max(rid), 0) FROM records").value_or(0);
    });
}

std::optional<double> DatabaseFile::highestValue(WORD id) {
    return Guarded("finding a field's highest value", [&]() -> std::optional<double> {
        Statement st(*mDb, "SELECT max(" + Column(id) + ") FROM records");
        std::optional<double> highest;
        if (st.step() && !st.columnIsNull(0))
            highest = st.columnDouble(0);
        return highest;
    });
}

std::int64_t DatabaseFile::dataVersion() {
    return Guarded("reading the change count", [&] {
        Statement& st = mDb->cached("PRAGMA data_version");
        std::int64_t version = st.step() ? st.columnInt(0) : 0;
        st.reset();
        return version;
    });
}

std::pair<std::int64_t, std::int64_t> DatabaseFile::changeStamp() {
    return std::make_pair(dataVersion(), mOwnChanges);
}

std::vector<DatabaseFile::PositionBlock> DatabaseFile::positionDirectory(std::int64_t every,
                                                                         std::int64_t leastRun) {
    return Guarded("reading records", [&] {
        std::vector<PositionBlock> out;
        Statement st(*mDb, "SELECT rid FROM records ORDER BY rid");
        std::int64_t last = 0;
        while (st.step()) {
            const std::int64_t rid = st.columnInt(0);
            if (!out.empty() && rid <= last)
                recordsOutOfOrder(last, rid);
            const bool follows = !out.empty() && rid == last + 1;
            if (out.empty() || out.back().count == every ||
                (!follows && out.back().run && out.back().count >= leastRun))
                out.push_back({rid, 0, true});
            else if (!follows)
                out.back().run = false;
            ++out.back().count;
            last = rid;
        }
        return out;
    });
}

std::pair<std::int64_t, std::int64_t> DatabaseFile::ridRange() {
    return Guarded("reading records", [&] {
        // Each in a query of its own, which SQLite answers from the ends of the
        // table rather than a walk through it.
        Statement& st =
            mDb->cached("SELECT (SELECT min(rid) FROM records), (SELECT max(rid) FROM records)");
        std::pair<std::int64_t, std::int64_t> range{0, 0};
        if (st.step())
            range = {st.columnInt(0), st.columnInt(1)};
        st.reset();
        return range;
    });
}

std::optional<std::int64_t> DatabaseFile::ridAfter(std::int64_t rid, std::int64_t skip) {
    return Guarded("reading records", [&]() -> std::optional<std::int64_t> {
        Statement& st =
            mDb->cached("SELECT rid FROM records WHERE rid > ?1 ORDER BY rid LIMIT 1 OFFSET ?2");
        st.bind(1, rid).bind(2, skip);
        std::optional<std::int64_t> found;
        if (st.step())
            found = st.columnInt(0);
        st.reset();
        if (found && *found <= rid)
            recordsOutOfOrder(rid, *found);
        return found;
    });
}

void DatabaseFile::beginBulk() {
    if (mBulk)
        return;
    Guarded("starting a bulk update", [&] { mDb->beginWrite(); });
    mBulk = true;
    mBulkPending = 0;
    mBulkGroupStart = std::chrono::steady_clock::now();
}

void DatabaseFile::endBulk() {
    if (!mBulk)
        return;
    mBulk = false;
    Guarded("ending a bulk update", [&] {
        try {
            mDb->commit();
        } catch (...) {
            noteRecordsLost();
            throw;
        }
    });
}

} // namespace dbeng
