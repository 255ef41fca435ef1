// The records: reading, adding, changing and deleting one, stepping through
// them in order, counting them, and bulk updates that commit in groups.

#include "platform/dbeng/database_file_internal.h"
#include "platform/dbeng/stored_value_check.h"

namespace dbeng {

using namespace detail;

namespace {

constexpr int kBulkGroup = 10000;

} // namespace

void DatabaseFile::schemaChanged() {
    mDb->forgetStatements();
}

const std::string& DatabaseFile::columnList() const {
    if (mColumnList.empty()) {
        mColumnList = "rid";
        for (const FieldDef& f : mFields)
            mColumnList += ", " + Column(f.id);
    }
    return mColumnList;
}

void DatabaseFile::readValues(Statement& st, int first, FieldValues& out) const {
    out.clear();
    out.reserve(mFields.size());
    int column = first;
    if (st.columnCount() < first + static_cast<int>(mFields.size()))
        return;
    for (const FieldDef& f : mFields) {
        Value v = ColumnValue(st, column);
        // A value of another kind than its field's is damage, told as such.
        if (!StoredValueFits(f.format.type, st.columnType(column), v))
            throw WrongKindOfValue(f, first > 0 ? st.columnInt(0) : 0);
        out.emplace_back(f.id, std::move(v));
        ++column;
    }
}

EngineError DatabaseFile::WrongKindOfValue(const FieldDef& f, std::int64_t rid) const {
    return EngineError(DBERR_DAMAGED, "The database file " + mFileName + " is damaged: record " +
                                          std::to_string(rid) + " holds a value of another kind" +
                                          " than its field \"" + f.label + "\" keeps.");
}

void DatabaseFile::bindValue(Statement& st, int index, const FieldDef& f, const Value& v) const {
    if (auto* i = std::get_if<std::int64_t>(&v))
        st.bind(index, *i);
    else if (auto* d = std::get_if<double>(&v))
        st.bind(index, *d);
    else if (auto* s = std::get_if<std::string>(&v)) {
        if (f.format.type == DBTYPE_PICTURE)
            st.bindBlob(index, *s);
        else
            st.bind(index, std::string_view(*s));
    } else
        st.bindNull(index);
}

std::optional<FieldValues> DatabaseFile::loadRecord(std::int64_t rid) {
    return Guarded("reading a record", [&]() -> std::optional<FieldValues> {
        Statement& st = mDb->cached("SELECT " + columnList() + " FROM records WHERE rid = ?1");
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
    if (mBulk && ++mBulkPending >= kBulkGroup) {
        mDb->exec("COMMIT; BEGIN IMMEDIATE");
        mBulkPending = 0;
    }
}

std::int64_t DatabaseFile::insertRecord(const FieldValues& values) {
    return Guarded("adding a record", [&] {
        std::string sql = "INSERT INTO records(rid";
        std::string marks = "VALUES (NULL";
        int n = 0;
        for (const FieldDef& f : mFields) {
            sql += ", " + Column(f.id);
            marks += ", ?" + std::to_string(++n);
        }
        Transaction t(*mDb);
        Statement& st = mDb->cached(sql + ") " + marks + ")");
        n = 0;
        for (const FieldDef& f : mFields) {
            ++n;
            const Value* v = nullptr;
            for (auto& [id, value] : values)
                if (id == f.id)
                    v = &value;
            bindValue(st, n, f, v ? *v : Value{});
        }
        st.run();
        std::int64_t rid = mDb->lastInsertRowid();
        for (const FieldDef& f : mFields)
            for (auto& [id, value] : values)
                if (id == f.id)
                    writeKeys(rid, f, value);
        adjustCount(1);
        t.commit();
        bulkAfterWrite();
        return rid;
    });
}

void DatabaseFile::updateRecord(std::int64_t rid, const FieldValues& changed) {
    Guarded("changing a record", [&] {
        Transaction t(*mDb);
        Statement& exists = mDb->cached("SELECT 1 FROM records WHERE rid = ?1");
        exists.bind(1, rid);
        bool there = exists.step();
        exists.reset();
        if (!there)
            throw EngineError(DBERR_RECORDGONE, "The record was deleted by another user.");
        for (auto& [id, value] : changed) {
            const FieldDef* f = field(id);
            if (!f)
                continue;
            Statement& st =
                mDb->cached("UPDATE records SET " + Column(id) + " = ?1 WHERE rid = ?2");
            bindValue(st, 1, *f, value);
            st.bind(2, rid);
            st.run();
            eraseKeys(rid, *f);
            writeKeys(rid, *f, value);
        }
        ++mOwnChanges;
        t.commit();
        bulkAfterWrite();
    });
}

void DatabaseFile::deleteRecord(std::int64_t rid) {
    Guarded("deleting a record", [&] {
        Transaction t(*mDb);
        Statement& st = mDb->cached("DELETE FROM records WHERE rid = ?1");
        st.bind(1, rid);
        st.run();
        if (mDb->changes() == 0)
            throw EngineError(DBERR_RECORDGONE, "The record was deleted by another user.");
        for (const FieldDef& f : mFields)
            eraseKeys(rid, f);
        adjustCount(-1);
        t.commit();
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
        readValues(st, 1, out.second);
        st.reset();
        return out;
    });
}

std::vector<std::pair<std::int64_t, FieldValues>> DatabaseFile::stepMany(std::int64_t rid,
                                                                         std::int64_t limit) {
    return Guarded("reading records", [&] {
        if (mStepMany.empty())
            mStepMany = "SELECT " + columnList() +
                        " FROM records WHERE rid > ?1 ORDER BY rid "
                        "LIMIT ?2";
        Statement& st = mDb->cached(mStepMany);
        st.bind(1, rid).bind(2, limit);
        std::vector<std::pair<std::int64_t, FieldValues>> rows;
        while (st.step()) {
            rows.emplace_back();
            rows.back().first = st.columnInt(0);
            readValues(st, 1, rows.back().second);
        }
        // Reset at once: a statement left open would hold the file's read
        // lock and keep other programs from committing.
        st.reset();
        return rows;
    });
}

std::int64_t DatabaseFile::recordCount() {
    return Guarded("counting records",
                   [&] { return mDb->queryInt("SELECT count(*) FROM records").value_or(0); });
}

std::int64_t DatabaseFile::highestRecordId() {
    return Guarded("counting records", [&] {
        return mDb->queryInt("SELECT coalesce(max(rid), 0) FROM records").value_or(0);
    });
}

std::pair<std::int64_t, std::int64_t> DatabaseFile::changeStamp() {
    return Guarded("reading the change count", [&] {
        Statement& st = mDb->cached("PRAGMA data_version");
        std::int64_t version = st.step() ? st.columnInt(0) : 0;
        st.reset();
        return std::make_pair(version, mOwnChanges);
    });
}

std::vector<std::int64_t> DatabaseFile::positionDirectory(std::int64_t every) {
    return Guarded("reading records", [&] {
        std::vector<std::int64_t> out;
        Statement st(*mDb, "SELECT rid FROM records ORDER BY rid");
        std::int64_t i = 0;
        while (st.step()) {
            if (i % every == 0)
                out.push_back(st.columnInt(0));
            ++i;
        }
        return out;
    });
}

void DatabaseFile::beginBulk() {
    if (mBulk)
        return;
    Guarded("starting a bulk update", [&] { mDb->exec("BEGIN IMMEDIATE"); });
    mBulk = true;
    mBulkPending = 0;
}

void DatabaseFile::endBulk() {
    if (!mBulk)
        return;
    mBulk = false;
    Guarded("ending a bulk update", [&] { mDb->exec("COMMIT"); });
}

} // namespace dbeng
