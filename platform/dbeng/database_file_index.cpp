// The companion index file: its tables, attaching it, checking that it
// belongs to the database file, rebuilding it from the records, and the keys
// that every change of a record keeps in step.
//
// Both files keep the index file's generation (the database file in meta
// "index_generation", the index file in info "generation"). A transaction
// that writes keys raises both once, in the same commit; one that writes no
// keys leaves the index file alone, so that it commits the database file
// only. An index file whose generation differs from the database file's is
// from another time of the database (a copy put back, a file of a crash
// outside this program's commits) and is rebuilt.

#include "platform/dbeng/database_file_internal.h"

#include "platform/dbeng/collation.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace dbeng {

using namespace detail;

namespace {

constexpr std::int64_t kRebuildChunk = 10000;
// The form of the keys (Collation::Key of the text), kept in the index file.
constexpr std::int64_t kKeyForm = 1;

} // namespace

std::string DatabaseFile::IndexTables(const std::string& schema) {
    return "CREATE TABLE " + schema +
           ".info(name TEXT PRIMARY KEY, value);"
           "CREATE TABLE " +
           schema +
           ".keys(field INTEGER NOT NULL, key TEXT NOT NULL,"
           " rid INTEGER NOT NULL, PRIMARY KEY(field, key, rid)) WITHOUT ROWID;";
}

void DatabaseFile::writeIndexInfo(const std::string& schema, std::int64_t generation) {
    Statement info(*mDb, "INSERT OR REPLACE INTO " + schema + ".info(name, value) VALUES (?1, ?2)");
    info.bind(1, std::string_view("stamp")).bind(2, std::string_view(mStamp)).run();
    info.reset();
    info.bind(1, std::string_view("generation")).bind(2, generation).run();
    info.reset();
    info.bind(1, std::string_view("keys")).bind(2, kKeyForm).run();
}

std::int64_t DatabaseFile::indexGeneration() {
    return mDb->queryInt("SELECT value FROM meta WHERE key = 'index_generation'").value_or(0);
}

void DatabaseFile::attach(const std::string& file, const std::string& schema) {
    Statement attach(*mDb, "ATTACH DATABASE ?1 AS " + schema);
    attach.bind(1, std::string_view(file)).run();
    // An attached file gets SQLite's small cache unless told otherwise.
    mDb->exec(CacheSizeSql(schema));
    if (!mDb->readOnly())
        mDb->wantChecksums(schema.c_str());
}

void DatabaseFile::attachIndex() {
    attach(mIndexFileName, "idx");
}

bool DatabaseFile::indexIsSound() {
    auto stamp = mDb->queryText("SELECT value FROM idx.info WHERE name = 'stamp'");
    if (!stamp || *stamp != mStamp)
        return false;
    // Keys of another form would find the wrong records.
    if (mDb->queryInt("SELECT value FROM idx.info WHERE name = 'keys'") != kKeyForm)
        return false;
    auto generation = mDb->queryInt("SELECT value FROM idx.info WHERE name = 'generation'");
    if (!generation) {
        // A pair of files from before the generations kept the index file's
        // record count instead: sound when it matches, and from then on
        // kept by generation.
        auto counted = mDb->queryInt("SELECT value FROM idx.info WHERE name = 'records'");
        auto actual = mDb->queryInt("SELECT count(*) FROM records");
        if (!counted || !actual || *counted != *actual)
            return false;
        if (mDb->readOnly())
            return true; // kept as it is: a read-only open writes nothing
        Transaction t(*mDb);
        const std::int64_t now = indexGeneration();
        Statement meta(*mDb, "INSERT OR REPLACE INTO meta(key, value) VALUES "
                             "('index_generation', ?1)");
        meta.bind(1, now).run();
        writeIndexInfo("idx", now);
        mDb->exec("DELETE FROM idx.info WHERE name = 'records'");
        t.commit();
        generation = now;
    }
    if (*generation != indexGeneration())
        return false;
    // Counting the keys reads every page that holds them, each checked as
    // it is read: a damaged index file takes the road of a missing one.
    mDb->queryInt("SELECT count(*) FROM idx.keys");
    return true;
}

void DatabaseFile::rebuildIndex(OpenHooks& hooks) {
    const std::string temp = mIndexFileName + ".rebuild";
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    std::filesystem::remove(temp + "-journal", ignored);
    MakeIndexFile(temp);
    // The connection opens only existing files, so the new file is filled by
    // a connection of its own and then attached.
    Guarded("making the index file", [&] {
        SqliteDb fresh(temp, true);
        fresh.exec("PRAGMA journal_mode=DELETE;" + IndexTables("main"));
    });
    attach(temp, "rebuild");
    struct Progress {
        OpenHooks* hooks;
        bool aborted = false;
    } progress{&hooks};
    // Inside long statements SQLite asks here; no exception may leave.
    auto handler = [](void* context) noexcept -> int {
        auto* p = static_cast<Progress*>(context);
        try {
            if (!p->aborted && p->hooks->userAborted && p->hooks->userAborted())
                p->aborted = true;
        } catch (...) {
            p->aborted = true;
        }
        return p->aborted ? 1 : 0;
    };
    // Whatever stops the rebuild, the half-made file goes.
    auto discard = [&] {
        if (mDb->inTransaction())
            mDb->execQuietly("ROLLBACK");
        mDb->execQuietly("DETACH DATABASE rebuild");
        std::filesystem::remove(temp, ignored);
        std::filesystem::remove(temp + "-journal", ignored);
        if (hooks.percentRecovery)
            hooks.percentRecovery(-1);
    };
    if (hooks.percentRecovery)
        hooks.percentRecovery(-2);
    try {
        Transaction t(*mDb);
        SqliteDb::ProgressHandler asking(*mDb, 20000, handler, &progress);
        std::int64_t total = mDb->queryInt("SELECT count(*) FROM records").value_or(0);
        std::vector<std::unique_ptr<Statement>> inserts;
        for (const FieldDef& f : mFields)
            if (f.format.indexed)
                inserts.push_back(std::make_unique<Statement>(
                    *mDb, "INSERT OR IGNORE INTO rebuild.keys(field, key, rid) SELECT " +
                              std::to_string(f.id) + ", zv_fold(" + Column(f.id) +
                              "), rid FROM records WHERE rid > ?1 AND rid <= ?2 AND " +
                              Column(f.id) + " IS NOT NULL"));
        // One walk through the records in the order of their ids cuts them
        // into chunks, each indexed whole. Each id must follow the one before:
        // a tree whose ids do not rise would index records twice or never,
        // and send a walk that starts again after a chunk back over it.
        std::int64_t done = 0, inChunk = 0;
        std::int64_t chunkAfter = std::numeric_limits<std::int64_t>::min(), last = chunkAfter;
        auto indexChunk = [&] {
            for (auto& ins : inserts) {
                ins->reset();
                ins->bind(1, chunkAfter).bind(2, last).run();
            }
            chunkAfter = last;
            done += inChunk;
            inChunk = 0;
            if (hooks.recoverPhase)
                hooks.recoverPhase(static_cast<WORD>(std::min<std::int64_t>(done, 0xFFFF)));
            if (hooks.percentRecovery)
                hooks.percentRecovery(static_cast<SHORT>(total ? done * 100 / total : 100));
            if (progress.aborted || (hooks.userAborted && hooks.userAborted())) {
                progress.aborted = true;
                throw SqliteError(SQLITE_INTERRUPT, "cancelled");
            }
        };
        {
            Statement walk(*mDb, "SELECT rid FROM records ORDER BY rid");
            while (walk.step()) {
                const std::int64_t rid = walk.columnInt(0);
                if (done + inChunk > 0 && rid <= last)
                    recordsOutOfOrder(last, rid);
                last = rid;
                if (++inChunk == kRebuildChunk)
                    indexChunk();
            }
        }
        if (inChunk > 0)
            indexChunk();
        // The rebuilt file starts a generation of its own, so that no copy of
        // an older index file can pass for it.
        const std::int64_t generation = indexGeneration() + 1;
        Statement meta(*mDb, "INSERT OR REPLACE INTO meta(key, value) VALUES "
                             "('index_generation', ?1)");
        meta.bind(1, generation).run();
        writeIndexInfo("rebuild", generation);
        t.commit();
    } catch (const SqliteError& e) {
        discard();
        if (progress.aborted || (e.code() & 0xFF) == SQLITE_INTERRUPT)
            throw EngineError(DBERR_USERABORT, "The rebuilding of the index file was cancelled.");
        throw;
    } catch (...) {
        // Damage found on the way (EngineError) and any other failure alike.
        discard();
        if (progress.aborted)
            throw EngineError(DBERR_USERABORT, "The rebuilding of the index file was cancelled.");
        throw;
    }
    mDb->exec("DETACH DATABASE rebuild");
    // The finished file takes the old one's place in one step, so a crash
    // leaves either the old index file or the new one, never half of one. A
    // journal the old one left (its file removed by hand) would otherwise be
    // rolled back into the new one.
    std::filesystem::remove(mIndexFileName + "-journal", ignored);
    std::filesystem::rename(temp, mIndexFileName);
    if (hooks.percentRecovery)
        hooks.percentRecovery(-1);
}

void DatabaseFile::markIndexChange() {
    if (mIndexMarkEpoch == mDb->transactionEpoch())
        return;
    // Both generations rise or neither does, also where the keys written
    // after have no savepoint of their own (a bulk update's additions).
    Transaction both(*mDb);
    mDb->run("UPDATE meta SET value = value + 1 WHERE key = 'index_generation'");
    mDb->run("UPDATE idx.info SET value = value + 1 WHERE name = 'generation'");
    both.commit();
    mIndexMarkEpoch = mDb->transactionEpoch();
}

void DatabaseFile::writeKeys(std::int64_t rid, const FieldDef& f, const Value& v) {
    auto* s = std::get_if<std::string>(&v);
    if (!f.format.indexed || !s)
        return;
    markIndexChange();
    Statement& st =
        mDb->cached("INSERT OR IGNORE INTO idx.keys(field, key, rid) VALUES (?1, ?2, ?3)");
    st.bind(1, std::int64_t{f.id}).bind(2, std::string_view(Collation::KeyOfKept(*s))).bind(3, rid);
    st.run();
}

void DatabaseFile::eraseKeys(std::int64_t rid, const FieldDef& f) {
    if (!f.format.indexed)
        return;
    markIndexChange();
    Statement& st = mDb->cached("DELETE FROM idx.keys WHERE field = ?1 AND rid = ?2");
    st.bind(1, std::int64_t{f.id}).bind(2, rid);
    st.run();
}

} // namespace dbeng
