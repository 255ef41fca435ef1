#include "platform/dbeng/database_file.h"

#include "platform/win/codepage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>

namespace dbeng {

namespace {

constexpr const char* kFormatTag = "zevra-database";
constexpr int kFormatVersion = 1;
constexpr int kBulkGroup = 10000;
constexpr std::int64_t kRebuildChunk = 10000;

enum LockKind { kLockOpen = 0, kLockDatabase = 1, kLockRecord = 2 };

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string Column(WORD id) {
    return "f" + std::to_string(id);
}

DBSTATUS StatusOf(const SqliteError& e) {
    switch (e.code() & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DBERR_BUSY;
    case SQLITE_INTERRUPT:
        return DBERR_USERABORT;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DBERR_CANTOPEN;
    case SQLITE_NOMEM:
        return DBERR_NOMEMORY;
    default:
        return DBERR_STORAGE;
    }
}

// Runs `work`, turning SQLite's failures into the engine's.
template <typename F> auto Guarded(const char* what, F&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const SqliteError& e) {
        throw EngineError(StatusOf(e), std::string(what) + ": " + e.what());
    }
}

std::string RandomStamp() {
    std::random_device device;
    std::uniform_int_distribution<unsigned long long> pick;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%016llx%016llx", pick(device), pick(device));
    return buffer;
}

} // namespace

// The start time of a process (field 22 of /proc/PID/stat), 0 when it is gone.
std::int64_t DatabaseFile::ProcessStartTime(std::int64_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all;
    if (!in || !std::getline(in, all))
        return 0;
    auto close = all.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream rest(all.substr(close + 2));
    std::string item;
    // After the name come the state (field 3) and on to the start time (22).
    for (int field = 3; field <= 22; ++field) {
        if (!(rest >> item))
            return 0;
    }
    try {
        return std::stoll(item);
    } catch (...) {
        return 0;
    }
}

namespace {

void SqlFold(sqlite3_context* context, int, sqlite3_value** argv) {
    const unsigned char* text = sqlite3_value_text(argv[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    std::string folded;
    try {
        folded = ValueFormat::FoldCase(reinterpret_cast<const char*>(text));
    } catch (...) {
        sqlite3_result_error_nomem(context);
        return;
    }
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

std::string DatabaseFile::IndexFileName(const std::string& databaseFile) {
    std::filesystem::path p(databaseFile);
    std::filesystem::path index = p;
    index.replace_extension(DB_INDEX_EXTENSION);
    if (index == p) // a database file named ".zdx" keeps its own name
        index = std::filesystem::path(databaseFile + "." DB_INDEX_EXTENSION);
    return index.string();
}

DatabaseFile::DatabaseFile(std::string fileName, LockIdentity who)
    : mFileName(std::move(fileName)), mIndexFileName(IndexFileName(mFileName)),
      mWho(std::move(who)) {}

DatabaseFile::~DatabaseFile() {
    mCache.clear();
    if (!mDb)
        return;
    try {
        if (mDb->inTransaction())
            mDb->exec("COMMIT");
    } catch (...) {
        sqlite3_exec(mDb->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    try {
        Statement st(mDb->handle(), "DELETE FROM locks WHERE owner = ?1");
        st.bind(1, mWho.owner).run();
    } catch (...) {
        // The row goes when a later open finds this process ended.
    }
}

void DatabaseFile::configure() {
    sqlite3_busy_timeout(mDb->handle(), 10000);
    mDb->exec("PRAGMA journal_mode=DELETE");
    mDb->exec("PRAGMA synchronous=FULL");
    // Pages stay valid between calls while no one changes the file, so a
    // larger cache spares rereading them for every step through a set.
    mDb->exec("PRAGMA cache_size=-65536");
    sqlite3_create_function(mDb->handle(), "zv_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                            nullptr, SqlFold, nullptr, nullptr);
}

std::unique_ptr<DatabaseFile> DatabaseFile::Create(const std::string& fileName,
                                                   const LockIdentity& who) {
    if (FileExists(fileName))
        throw EngineError(DBERR_FILEEXISTS, "The file " + fileName + " already exists.");
    std::unique_ptr<DatabaseFile> file(new DatabaseFile(fileName, who));
    // A creation that fails part-way leaves no file behind.
    struct Cleanup {
        DatabaseFile* file;
        bool done = false;
        ~Cleanup() {
            if (done)
                return;
            file->mCache.clear();
            file->mDb.reset();
            std::error_code ignored;
            for (const std::string& p : {file->mFileName, file->mIndexFileName})
                for (const char* suffix : {"", "-journal"})
                    std::filesystem::remove(p + suffix, ignored);
        }
    } cleanup{file.get()};
    Guarded("creating the database", [&] {
        file->mDb = std::make_unique<SqliteDb>(fileName, true);
        file->configure();
        std::error_code ignored;
        std::filesystem::remove(file->mIndexFileName, ignored);
        std::filesystem::remove(file->mIndexFileName + "-journal", ignored);
        {
            Statement attach(file->mDb->handle(), "ATTACH DATABASE ?1 AS idx");
            attach.bind(1, std::string_view(file->mIndexFileName)).run();
        }
        file->mStamp = RandomStamp();
        Transaction t(*file->mDb);
        file->mDb->exec(
            "CREATE TABLE meta(key TEXT PRIMARY KEY, value);"
            "CREATE TABLE fields(id INTEGER PRIMARY KEY, position INTEGER NOT NULL,"
            " label TEXT NOT NULL, type INTEGER NOT NULL, alignment INTEGER NOT NULL,"
            " format_code INTEGER NOT NULL, decimals INTEGER NOT NULL, commas INTEGER NOT NULL,"
            " indexed INTEGER NOT NULL);"
            "CREATE TABLE records(rid INTEGER PRIMARY KEY);"
            "CREATE TABLE locks(id INTEGER PRIMARY KEY, owner INTEGER NOT NULL,"
            " kind INTEGER NOT NULL, rid INTEGER NOT NULL DEFAULT 0, user TEXT, host TEXT,"
            " pid INTEGER, started INTEGER);"
            "CREATE TABLE idx.info(name TEXT PRIMARY KEY, value);"
            "CREATE TABLE idx.keys(field INTEGER NOT NULL, key TEXT NOT NULL,"
            " rid INTEGER NOT NULL, PRIMARY KEY(field, key, rid)) WITHOUT ROWID;");
        Statement meta(file->mDb->handle(), "INSERT INTO meta(key, value) VALUES (?1, ?2)");
        meta.bind(1, std::string_view("format")).bind(2, std::string_view(kFormatTag)).run();
        meta.reset();
        meta.bind(1, std::string_view("version")).bind(2, std::int64_t{kFormatVersion}).run();
        meta.reset();
        meta.bind(1, std::string_view("stamp")).bind(2, std::string_view(file->mStamp)).run();
        meta.reset();
        meta.bind(1, std::string_view("next_field")).bind(2, std::int64_t{1}).run();
        Statement info(file->mDb->handle(), "INSERT INTO idx.info(name, value) VALUES (?1, ?2)");
        info.bind(1, std::string_view("stamp")).bind(2, std::string_view(file->mStamp)).run();
        info.reset();
        info.bind(1, std::string_view("records")).bind(2, std::int64_t{0}).run();
        t.commit();
        file->setSettings(ValueFormat::DefaultSettings());
        file->purgeStaleLocks();
        file->recordOpenLock();
    });
    cleanup.done = true;
    return file;
}

std::unique_ptr<DatabaseFile> DatabaseFile::Open(const std::string& fileName,
                                                 const LockIdentity& who, OpenHooks& hooks) {
    if (!FileExists(fileName))
        throw EngineError(DBERR_CANTOPEN, "Can't find the database file " + fileName + ".");
    std::unique_ptr<DatabaseFile> file(new DatabaseFile(fileName, who));
    try {
        file->mDb = std::make_unique<SqliteDb>(fileName, false);
        file->configure();
        auto format = file->mDb->queryText("SELECT value FROM meta WHERE key = 'format'");
        if (!format || *format != kFormatTag)
            throw SqliteError(SQLITE_NOTADB, "no format tag");
        auto version = file->mDb->queryInt("SELECT value FROM meta WHERE key = 'version'");
        if (!version || *version > kFormatVersion)
            throw SqliteError(SQLITE_NOTADB, "unknown version");
    } catch (const SqliteError& e) {
        if ((e.code() & 0xFF) == SQLITE_BUSY)
            throw EngineError(DBERR_BUSY, fileName + " is kept busy by another program.");
        throw EngineError(DBERR_CANTOPEN, fileName + " is not a database of this program.");
    }
    Guarded("opening the database", [&] {
        file->mStamp = file->mDb->queryText("SELECT value FROM meta WHERE key = 'stamp'")
                           .value_or(std::string());
        file->loadDictionary();
        // Someone else's database lock refuses the open before anything is
        // done to the files.
        file->purgeStaleLocks();
        bool otherLock = false;
        auto names = file->holders(true, otherLock);
        if (otherLock) {
            std::string text;
            for (auto& n : names)
                text += (text.empty() ? "" : ", ") + n;
            throw EngineError(DBERR_LOCKED, "The database is in use by " + text + ".");
        }
        bool sound = false;
        if (FileExists(file->mIndexFileName)) {
            try {
                file->attachIndex();
                sound = file->indexIsSound();
            } catch (const SqliteError&) {
                sound = false;
            }
            if (!sound)
                sqlite3_exec(file->mDb->handle(), "DETACH DATABASE idx", nullptr, nullptr, nullptr);
        }
        if (!sound) {
            std::int64_t total = file->mDb->queryInt("SELECT count(*) FROM records").value_or(0);
            WORD shown = static_cast<WORD>(std::min<std::int64_t>(total, 0xFFFF));
            if (!hooks.recoverConsent || !hooks.recoverConsent(shown))
                throw EngineError(DBERR_NOINDEX,
                                  "Can't open the index file " + file->mIndexFileName + ".");
            file->rebuildIndex(hooks);
            file->attachIndex();
        }
        file->recordOpenLock();
    });
    return file;
}

void DatabaseFile::recordOpenLock() {
    Statement row(mDb->handle(), "INSERT INTO locks(owner, kind, user, host, pid, started)"
                                 " VALUES (?1, 0, ?2, ?3, ?4, ?5)");
    row.bind(1, mWho.owner)
        .bind(2, std::string_view(mWho.user))
        .bind(3, std::string_view(mWho.host))
        .bind(4, mWho.pid)
        .bind(5, mWho.started)
        .run();
    mOpenRow = sqlite3_last_insert_rowid(mDb->handle());
}

void DatabaseFile::attachIndex() {
    Statement attach(mDb->handle(), "ATTACH DATABASE ?1 AS idx");
    attach.bind(1, std::string_view(mIndexFileName)).run();
}

bool DatabaseFile::indexIsSound() {
    auto stamp = mDb->queryText("SELECT value FROM idx.info WHERE name = 'stamp'");
    if (!stamp || *stamp != mStamp)
        return false;
    auto counted = mDb->queryInt("SELECT value FROM idx.info WHERE name = 'records'");
    auto actual = mDb->queryInt("SELECT count(*) FROM records");
    if (!counted || !actual || *counted != *actual)
        return false;
    mDb->queryInt("SELECT count(*) FROM idx.keys WHERE field = 0");
    return true;
}

void DatabaseFile::rebuildIndex(OpenHooks& hooks) {
    const std::string temp = mIndexFileName + ".rebuild";
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    std::filesystem::remove(temp + "-journal", ignored);
    // The connection opens only existing files, so the new file is made by a
    // connection of its own and then attached.
    Guarded("making the index file", [&] {
        SqliteDb fresh(temp, true);
        fresh.exec("PRAGMA journal_mode=DELETE;"
                   "CREATE TABLE info(name TEXT PRIMARY KEY, value);"
                   "CREATE TABLE keys(field INTEGER NOT NULL, key TEXT NOT NULL,"
                   " rid INTEGER NOT NULL, PRIMARY KEY(field, key, rid)) WITHOUT ROWID;");
    });
    {
        Statement attach(mDb->handle(), "ATTACH DATABASE ?1 AS rebuild");
        attach.bind(1, std::string_view(temp)).run();
    }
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
    bool ok = false;
    if (hooks.percentRecovery)
        hooks.percentRecovery(-2);
    try {
        Transaction t(*mDb);
        sqlite3_progress_handler(mDb->handle(), 20000, handler, &progress);
        std::int64_t total = mDb->queryInt("SELECT count(*) FROM records").value_or(0);
        std::int64_t done = 0, last = 0;
        Statement chunkEnd(mDb->handle(), "SELECT max(rid), count(*) FROM (SELECT rid FROM "
                                          "records WHERE rid > ?1 ORDER BY rid LIMIT ?2)");
        std::vector<std::unique_ptr<Statement>> inserts;
        for (const FieldDef& f : mFields)
            if (f.format.indexed)
                inserts.push_back(std::make_unique<Statement>(
                    mDb->handle(), "INSERT OR IGNORE INTO rebuild.keys(field, key, rid) SELECT " +
                                       std::to_string(f.id) + ", zv_fold(" + Column(f.id) +
                                       "), rid FROM records WHERE rid > ?1 AND rid <= ?2 AND " +
                                       Column(f.id) + " IS NOT NULL"));
        for (;;) {
            chunkEnd.reset();
            chunkEnd.bind(1, last).bind(2, kRebuildChunk);
            if (!chunkEnd.step() || chunkEnd.columnIsNull(0))
                break;
            std::int64_t end = chunkEnd.columnInt(0);
            std::int64_t n = chunkEnd.columnInt(1);
            for (auto& ins : inserts) {
                ins->reset();
                ins->bind(1, last).bind(2, end).run();
            }
            last = end;
            done += n;
            if (hooks.recoverPhase)
                hooks.recoverPhase(static_cast<WORD>(std::min<std::int64_t>(done, 0xFFFF)));
            if (hooks.percentRecovery)
                hooks.percentRecovery(static_cast<SHORT>(total ? done * 100 / total : 100));
            if (progress.aborted || (hooks.userAborted && hooks.userAborted())) {
                progress.aborted = true;
                throw SqliteError(SQLITE_INTERRUPT, "cancelled");
            }
        }
        Statement info(mDb->handle(), "INSERT INTO rebuild.info(name, value) VALUES (?1, ?2)");
        info.bind(1, std::string_view("stamp")).bind(2, std::string_view(mStamp)).run();
        info.reset();
        info.bind(1, std::string_view("records")).bind(2, done).run();
        t.commit();
        ok = true;
    } catch (const SqliteError& e) {
        sqlite3_progress_handler(mDb->handle(), 0, nullptr, nullptr);
        if (mDb->inTransaction())
            sqlite3_exec(mDb->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(mDb->handle(), "DETACH DATABASE rebuild", nullptr, nullptr, nullptr);
        std::filesystem::remove(temp, ignored);
        std::filesystem::remove(temp + "-journal", ignored);
        if (hooks.percentRecovery)
            hooks.percentRecovery(-1);
        if (progress.aborted || (e.code() & 0xFF) == SQLITE_INTERRUPT)
            throw EngineError(DBERR_USERABORT, "The rebuilding of the index file was cancelled.");
        throw;
    }
    sqlite3_progress_handler(mDb->handle(), 0, nullptr, nullptr);
    mDb->exec("DETACH DATABASE rebuild");
    // The finished file takes the old one's place in one step, so a crash
    // leaves either the old index file or the new one, never half of one.
    std::filesystem::rename(temp, mIndexFileName);
    if (hooks.percentRecovery)
        hooks.percentRecovery(-1);
    (void)ok;
}

void DatabaseFile::purgeStaleLocks() {
    Transaction t(*mDb);
    Statement rows(mDb->handle(), "SELECT id, pid, started FROM locks WHERE host = ?1");
    rows.bind(1, std::string_view(mWho.host));
    std::vector<std::int64_t> stale;
    while (rows.step()) {
        std::int64_t pid = rows.columnInt(1);
        if (pid <= 0 || ProcessStartTime(pid) != rows.columnInt(2))
            stale.push_back(rows.columnInt(0));
    }
    Statement drop(mDb->handle(), "DELETE FROM locks WHERE id = ?1");
    for (auto id : stale) {
        drop.reset();
        drop.bind(1, id).run();
    }
    t.commit();
}

std::vector<std::string> DatabaseFile::holders(bool lockOnly, bool& otherLock) {
    otherLock = false;
    std::vector<std::string> names;
    Statement st(mDb->handle(), "SELECT owner, kind, user, host FROM locks WHERE kind IN (0, 1) "
                                "ORDER BY id");
    while (st.step()) {
        bool mine = st.columnInt(0) == mWho.owner;
        int kind = static_cast<int>(st.columnInt(1));
        if (kind == kLockDatabase && !mine)
            otherLock = true;
        if (mine || (lockOnly && kind != kLockDatabase))
            continue;
        std::string name = st.columnText(2) + " on " + st.columnText(3);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

std::vector<std::string> DatabaseFile::HoldersOf(const std::string& fileName) {
    std::vector<std::string> names;
    if (!FileExists(fileName))
        return names;
    try {
        SqliteDb db(fileName, false);
        sqlite3_busy_timeout(db.handle(), 2000);
        Statement st(db.handle(), "SELECT user, host FROM locks WHERE kind = 1 ORDER BY id");
        while (st.step())
            names.push_back(st.columnText(0) + " on " + st.columnText(1));
    } catch (const SqliteError&) {
    }
    return names;
}

void DatabaseFile::lockDatabase() {
    if (mDatabaseLockRow)
        return;
    Guarded("locking the database", [&] {
        purgeStaleLocks();
        Transaction t(*mDb);
        Statement others(mDb->handle(),
                         "SELECT user, host FROM locks WHERE owner <> ?1 AND kind IN (0, 1)");
        others.bind(1, mWho.owner);
        std::string text;
        while (others.step())
            text +=
                (text.empty() ? "" : ", ") + others.columnText(0) + " on " + others.columnText(1);
        if (!text.empty())
            throw EngineError(DBERR_LOCKED, "The database is in use by " + text + ".");
        Statement row(mDb->handle(), "INSERT INTO locks(owner, kind, user, host, pid, started)"
                                     " VALUES (?1, 1, ?2, ?3, ?4, ?5)");
        row.bind(1, mWho.owner)
            .bind(2, std::string_view(mWho.user))
            .bind(3, std::string_view(mWho.host))
            .bind(4, mWho.pid)
            .bind(5, mWho.started)
            .run();
        mDatabaseLockRow = sqlite3_last_insert_rowid(mDb->handle());
        t.commit();
    });
}

void DatabaseFile::unlockDatabase() {
    if (!mDatabaseLockRow)
        return;
    unlockRow(mDatabaseLockRow);
    mDatabaseLockRow = 0;
}

std::int64_t DatabaseFile::storedSetting(const std::string& key, std::int64_t fallback) {
    return Guarded("reading a setting", [&] {
        Statement get(mDb->handle(), "SELECT value FROM meta WHERE key = ?1");
        get.bind(1, std::string_view(key));
        return get.step() && !get.columnIsNull(0) ? get.columnInt(0) : fallback;
    });
}

void DatabaseFile::storeSetting(const std::string& key, std::int64_t value) {
    Guarded("storing a setting", [&] {
        Transaction t(*mDb);
        Statement put(mDb->handle(), "INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)");
        put.bind(1, std::string_view(key)).bind(2, value).run();
        t.commit();
    });
}

std::string DatabaseFile::recordHolder(std::int64_t rid) {
    return Guarded("reading the record's lock", [&] {
        purgeStaleLocks();
        Statement other(mDb->handle(), "SELECT user FROM locks WHERE kind = 2 AND rid = ?1 "
                                       "AND owner <> ?2 ORDER BY id");
        other.bind(1, rid).bind(2, mWho.owner);
        return other.step() ? other.columnText(0) : std::string();
    });
}

std::int64_t DatabaseFile::lockRecord(std::int64_t rid) {
    return Guarded("locking the record", [&] {
        purgeStaleLocks();
        Transaction t(*mDb);
        Statement other(mDb->handle(), "SELECT user, host FROM locks WHERE kind = 2 AND rid = ?1 "
                                       "AND owner <> ?2");
        other.bind(1, rid).bind(2, mWho.owner);
        if (other.step())
            throw EngineError(DBERR_LOCKED, "The record is in use by " + other.columnText(0) +
                                                " on " + other.columnText(1) + ".");
        Statement row(mDb->handle(), "INSERT INTO locks(owner, kind, rid, user, host, pid, started)"
                                     " VALUES (?1, 2, ?2, ?3, ?4, ?5, ?6)");
        row.bind(1, mWho.owner)
            .bind(2, rid)
            .bind(3, std::string_view(mWho.user))
            .bind(4, std::string_view(mWho.host))
            .bind(5, mWho.pid)
            .bind(6, mWho.started)
            .run();
        std::int64_t id = sqlite3_last_insert_rowid(mDb->handle());
        t.commit();
        return id;
    });
}

void DatabaseFile::unlockRow(std::int64_t row) {
    Guarded("releasing a lock", [&] {
        Transaction t(*mDb);
        Statement drop(mDb->handle(), "DELETE FROM locks WHERE id = ?1 AND owner = ?2");
        drop.bind(1, row).bind(2, mWho.owner).run();
        t.commit();
    });
}

// ---- dictionary ----------------------------------------------------------------

void DatabaseFile::loadDictionary() {
    mFields.clear();
    mColumnList.clear();
    mStepForward.clear();
    mStepBack.clear();
    mStepMany.clear();
    Statement st(mDb->handle(), "SELECT id, label, type, alignment, format_code, decimals, "
                                "commas, indexed FROM fields ORDER BY position, id");
    while (st.step()) {
        FieldDef f;
        f.id = static_cast<WORD>(st.columnInt(0));
        f.label = ValueFormat::TextFromUtf8(st.columnText(1));
        f.format.type = static_cast<WORD>(st.columnInt(2));
        f.format.alignment = static_cast<WORD>(st.columnInt(3));
        f.format.formatCode = static_cast<WORD>(st.columnInt(4));
        f.format.decimals = static_cast<signed char>(st.columnInt(5));
        f.format.commas = static_cast<BYTE>(st.columnInt(6));
        f.format.indexed = static_cast<BYTE>(st.columnInt(7));
        mFields.push_back(f);
    }
    DBINTLSETTINGS s = ValueFormat::DefaultSettings();
    Statement get(mDb->handle(), "SELECT key, value FROM meta WHERE key LIKE 'intl.%'");
    while (get.step()) {
        std::string key = get.columnText(0);
        std::string text = get.columnText(1);
        std::int64_t n = get.columnInt(1);
        auto ch = [&] { return text.empty() ? '\0' : text[0]; };
        if (key == "intl.currency_symbol") {
            std::string sym = win::Utf8ToCp1252(text);
            std::memset(s.currencySymbol, 0, sizeof s.currencySymbol);
            std::memcpy(s.currencySymbol, sym.data(),
                        std::min(sym.size(), sizeof s.currencySymbol - 1));
        } else if (key == "intl.currency_position")
            s.currencyPosition = static_cast<BYTE>(n);
        else if (key == "intl.currency_space")
            s.currencySpace = static_cast<BYTE>(n);
        else if (key == "intl.currency_decimals")
            s.currencyDecimals = static_cast<BYTE>(n);
        else if (key == "intl.decimal_separator")
            s.decimalSeparator = ch();
        else if (key == "intl.thousands_separator")
            s.thousandsSeparator = ch();
        else if (key == "intl.date_separator")
            s.dateSeparator = ch();
        else if (key == "intl.date_order")
            s.dateOrder = static_cast<BYTE>(n);
        else if (key == "intl.full_year")
            s.fullYear = static_cast<BYTE>(n);
        else if (key == "intl.clock24")
            s.clock24 = static_cast<BYTE>(n);
        else if (key == "intl.time_separator")
            s.timeSeparator = ch();
    }
    mSettings = s;
}

void DatabaseFile::setSettings(const DBINTLSETTINGS& in) {
    DBINTLSETTINGS s = in;
    s.currencySymbol[sizeof s.currencySymbol - 1] = 0;
    // Separators must stay printable and distinct, or no number could be read back.
    auto printable = [](char c) {
        return static_cast<unsigned char>(c) > ' ' && !(c >= '0' && c <= '9');
    };
    if (!printable(s.decimalSeparator) || !printable(s.dateSeparator) ||
        !printable(s.timeSeparator) || s.decimalSeparator == s.thousandsSeparator ||
        (s.thousandsSeparator != ' ' && !printable(s.thousandsSeparator)))
        throw EngineError(DBERR_BADARGUMENT, "The separators of the settings are not usable.");
    Guarded("storing the settings", [&] {
        Transaction t(*mDb);
        Statement put(mDb->handle(), "INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)");
        auto text = [&](const char* key, std::string value) {
            put.reset();
            put.bind(1, std::string_view(key)).bind(2, std::string_view(value)).run();
        };
        auto number = [&](const char* key, int value) {
            put.reset();
            put.bind(1, std::string_view(key)).bind(2, std::int64_t{value}).run();
        };
        text("intl.currency_symbol", win::Cp1252ToUtf8(s.currencySymbol));
        number("intl.currency_position", s.currencyPosition);
        number("intl.currency_space", s.currencySpace);
        number("intl.currency_decimals", s.currencyDecimals);
        text("intl.decimal_separator", win::Cp1252ToUtf8(std::string(1, s.decimalSeparator)));
        text("intl.thousands_separator", win::Cp1252ToUtf8(std::string(1, s.thousandsSeparator)));
        text("intl.date_separator", win::Cp1252ToUtf8(std::string(1, s.dateSeparator)));
        number("intl.date_order", s.dateOrder);
        number("intl.full_year", s.fullYear);
        number("intl.clock24", s.clock24);
        text("intl.time_separator", win::Cp1252ToUtf8(std::string(1, s.timeSeparator)));
        t.commit();
    });
    mSettings = s;
}

const FieldDef* DatabaseFile::field(WORD id) const {
    for (const FieldDef& f : mFields)
        if (f.id == id)
            return &f;
    return nullptr;
}

std::string DatabaseFile::LabelKey(const std::string& label) {
    std::string collapsed;
    for (char c : label) {
        if (c == ' ' || c == '\t') {
            if (!collapsed.empty() && collapsed.back() != ' ')
                collapsed += ' ';
        } else {
            collapsed += c;
        }
    }
    while (!collapsed.empty() && collapsed.back() == ' ')
        collapsed.pop_back();
    return ValueFormat::FoldCase(collapsed);
}

DBSTATUS DatabaseFile::checkLabel(WORD id, const std::string& label, std::string& why) const {
    std::string key = LabelKey(label);
    if (key.empty()) {
        why = "A field name cannot be empty.";
        return DBERR_BADFIELDNAME;
    }
    if (label.size() > DB_MAXLABEL) {
        why = "A field name can have at most 79 characters.";
        return DBERR_BADFIELDNAME;
    }
    for (unsigned char c : label)
        if (c < 0x20) {
            why = "A field name cannot hold control characters.";
            return DBERR_BADFIELDNAME;
        }
    for (const FieldDef& f : mFields)
        if (f.id != id && LabelKey(f.label) == key) {
            why = "Another field is already named " + f.label + ".";
            return DBERR_DUPFIELDNAME;
        }
    return DB_OK;
}

namespace {

void CheckFormat(const DBFIELDFORMAT& f) {
    switch (f.type) {
    case DBTYPE_NUMBER:
    case DBTYPE_MONEY:
    case DBTYPE_DATE:
    case DBTYPE_TIME:
    case DBTYPE_TEXT:
    case DBTYPE_KEYWORD:
    case DBTYPE_YESNO:
    case DBTYPE_PICTURE:
        break;
    default:
        throw EngineError(DBERR_BADARGUMENT, "The field type " + std::to_string(f.type) +
                                                 " is not one of the eight types.");
    }
    if (f.indexed && f.type != DBTYPE_TEXT && f.type != DBTYPE_KEYWORD)
        throw EngineError(DBERR_BADARGUMENT, "Only text and keyword fields can be indexed.");
}

} // namespace

WORD DatabaseFile::addField(const std::string& label, const DBFIELDFORMAT& format) {
    CheckFormat(format);
    if (mFields.size() >= DB_MAXFIELDS)
        throw EngineError(DBERR_TOOMANYFIELDS, "A database can have at most 250 fields.");
    std::string why;
    if (DBSTATUS s = checkLabel(0, label, why))
        throw EngineError(s, why);
    WORD id = Guarded("adding a field", [&] {
        Transaction t(*mDb);
        std::int64_t next =
            mDb->queryInt("SELECT value FROM meta WHERE key = 'next_field'").value_or(1);
        if (next > 0xFFFF)
            throw EngineError(DBERR_TOOMANYFIELDS, "No further field ids are left.");
        std::int64_t position =
            mDb->queryInt("SELECT coalesce(max(position), -1) + 1 FROM fields").value_or(0);
        Statement ins(mDb->handle(), "INSERT INTO fields(id, position, label, type, alignment, "
                                     "format_code, decimals, commas, indexed) VALUES "
                                     "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        ins.bind(1, next)
            .bind(2, position)
            .bind(3, std::string_view(ValueFormat::TextToUtf8(label)))
            .bind(4, std::int64_t{format.type})
            .bind(5, std::int64_t{format.alignment})
            .bind(6, std::int64_t{format.formatCode})
            .bind(7, std::int64_t{format.decimals})
            .bind(8, std::int64_t{format.commas ? 1 : 0})
            .bind(9, std::int64_t{format.indexed ? 1 : 0})
            .run();
        // The column's name is made from the id alone, never from the label.
        mDb->exec("ALTER TABLE records ADD COLUMN " + Column(static_cast<WORD>(next)));
        Statement upd(mDb->handle(), "UPDATE meta SET value = ?1 WHERE key = 'next_field'");
        upd.bind(1, next + 1).run();
        t.commit();
        return static_cast<WORD>(next);
    });
    schemaChanged();
    loadDictionary();
    return id;
}

void DatabaseFile::deleteField(WORD id) {
    const FieldDef* f = field(id);
    if (!f)
        throw EngineError(DBERR_NOFIELD, "No field has the id " + std::to_string(id) + ".");
    Guarded("deleting a field", [&] {
        schemaChanged();
        Transaction t(*mDb);
        Statement del(mDb->handle(), "DELETE FROM fields WHERE id = ?1");
        del.bind(1, std::int64_t{id}).run();
        Statement keys(mDb->handle(), "DELETE FROM idx.keys WHERE field = ?1");
        keys.bind(1, std::int64_t{id}).run();
        mDb->exec("ALTER TABLE records DROP COLUMN " + Column(id));
        t.commit();
    });
    loadDictionary();
}

void DatabaseFile::setFormat(WORD id, const DBFIELDFORMAT& format) {
    CheckFormat(format);
    const FieldDef* current = field(id);
    if (!current)
        throw EngineError(DBERR_NOFIELD, "No field has the id " + std::to_string(id) + ".");
    FieldDef before = *current;
    if ((before.format.type == DBTYPE_PICTURE) != (format.type == DBTYPE_PICTURE))
        throw EngineError(DBERR_CONVERSION, "A field cannot change to or from a picture field.");
    Guarded("changing a field's format", [&] {
        schemaChanged();
        Transaction t(*mDb);
        if (before.format.type != format.type) {
            // Every value is carried over through its text; one that does not
            // fit the new type refuses the whole change.
            Statement all(mDb->handle(), "SELECT rid, " + Column(id) + " FROM records WHERE " +
                                             Column(id) + " IS NOT NULL");
            Statement put(mDb->handle(),
                          "UPDATE records SET " + Column(id) + " = ?1 WHERE rid = ?2");
            FieldDef after = before;
            after.format = format;
            while (all.step()) {
                Value old;
                switch (all.columnType(1)) {
                case SQLITE_INTEGER:
                    old = all.columnInt(1);
                    break;
                case SQLITE_FLOAT:
                    old = all.columnDouble(1);
                    break;
                default:
                    old = all.columnText(1);
                }
                std::string text =
                    ValueFormat::PlainText(before.format.type, before.format, old, mSettings);
                Value converted;
                std::string why;
                if (ValueFormat::Parse(format.type, text, mSettings, converted, why) != DB_OK)
                    throw EngineError(DBERR_CONVERSION,
                                      "The value \"" + text +
                                          "\" cannot become the new type: " + why + ".");
                put.reset();
                bindValue(put, 1, after, converted);
                put.bind(2, all.columnInt(0)).run();
            }
        }
        Statement upd(mDb->handle(), "UPDATE fields SET type = ?1, alignment = ?2, "
                                     "format_code = ?3, decimals = ?4, commas = ?5, indexed = ?6 "
                                     "WHERE id = ?7");
        upd.bind(1, std::int64_t{format.type})
            .bind(2, std::int64_t{format.alignment})
            .bind(3, std::int64_t{format.formatCode})
            .bind(4, std::int64_t{format.decimals})
            .bind(5, std::int64_t{format.commas ? 1 : 0})
            .bind(6, std::int64_t{format.indexed ? 1 : 0})
            .bind(7, std::int64_t{id})
            .run();
        Statement keys(mDb->handle(), "DELETE FROM idx.keys WHERE field = ?1");
        keys.bind(1, std::int64_t{id}).run();
        if (format.indexed) {
            Statement fill(mDb->handle(),
                           "INSERT OR IGNORE INTO idx.keys(field, key, rid) SELECT ?1, "
                           "zv_fold(" +
                               Column(id) + "), rid FROM records WHERE " + Column(id) +
                               " IS NOT NULL");
            fill.bind(1, std::int64_t{id}).run();
        }
        t.commit();
    });
    loadDictionary();
}

void DatabaseFile::setLabels(const std::map<WORD, std::string>& labels) {
    // Checked as a whole: the new names against each other, so two fields
    // may swap their names in one call.
    std::vector<FieldDef> after = mFields;
    for (FieldDef& f : after) {
        auto it = labels.find(f.id);
        if (it != labels.end() && !it->second.empty())
            f.label = it->second;
    }
    for (const FieldDef& f : after) {
        if (f.label.size() > DB_MAXLABEL)
            throw EngineError(DBERR_BADFIELDNAME, "A field name can have at most 79 characters.");
        if (LabelKey(f.label).empty())
            throw EngineError(DBERR_BADFIELDNAME, "A field name cannot be empty.");
    }
    Guarded("renaming fields", [&] {
        Transaction t(*mDb);
        Statement upd(mDb->handle(), "UPDATE fields SET label = ?1 WHERE id = ?2");
        for (const FieldDef& f : after) {
            upd.reset();
            upd.bind(1, std::string_view(ValueFormat::TextToUtf8(f.label)))
                .bind(2, std::int64_t{f.id})
                .run();
        }
        t.commit();
    });
    loadDictionary();
}

// ---- records ------------------------------------------------------------------

void DatabaseFile::schemaChanged() {
    mCache.clear();
}

Statement& DatabaseFile::cached(const std::string& sql) {
    auto it = mCache.find(sql);
    if (it == mCache.end())
        it = mCache.emplace(sql, std::make_unique<Statement>(mDb->handle(), sql)).first;
    it->second->reset();
    return *it->second;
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
    if (st.raw() == nullptr)
        return;
    if (sqlite3_column_count(st.raw()) < first + static_cast<int>(mFields.size()))
        return;
    for (const FieldDef& f : mFields) {
        Value v;
        switch (st.columnType(column)) {
        case SQLITE_INTEGER:
            v = st.columnInt(column);
            break;
        case SQLITE_FLOAT:
            v = st.columnDouble(column);
            break;
        case SQLITE_TEXT:
            v = st.columnText(column);
            break;
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(st.raw(), column);
            int n = sqlite3_column_bytes(st.raw(), column);
            v = std::string(static_cast<const char*>(p), static_cast<std::size_t>(n));
            break;
        }
        default:
            break;
        }
        out.emplace_back(f.id, std::move(v));
        ++column;
    }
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
        Statement& st = cached("SELECT " + columnList() + " FROM records WHERE rid = ?1");
        st.bind(1, rid);
        if (!st.step())
            return std::nullopt;
        FieldValues values;
        readValues(st, 1, values);
        st.reset();
        return values;
    });
}

void DatabaseFile::writeKeys(std::int64_t rid, const FieldDef& f, const Value& v) {
    auto* s = std::get_if<std::string>(&v);
    if (!f.format.indexed || !s)
        return;
    Statement& st = cached("INSERT OR IGNORE INTO idx.keys(field, key, rid) VALUES (?1, ?2, ?3)");
    st.bind(1, std::int64_t{f.id})
        .bind(2, std::string_view(ValueFormat::FoldCase(*s)))
        .bind(3, rid);
    st.run();
}

void DatabaseFile::eraseKeys(std::int64_t rid, const FieldDef& f) {
    if (!f.format.indexed)
        return;
    Statement& st = cached("DELETE FROM idx.keys WHERE field = ?1 AND rid = ?2");
    st.bind(1, std::int64_t{f.id}).bind(2, rid);
    st.run();
}

void DatabaseFile::adjustCount(std::int64_t delta) {
    Statement& st = cached("UPDATE idx.info SET value = value + ?1 WHERE name = 'records'");
    st.bind(1, delta);
    st.run();
    ++mOwnChanges;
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
        Statement& st = cached(sql + ") " + marks + ")");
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
        std::int64_t rid = sqlite3_last_insert_rowid(mDb->handle());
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
        Statement& exists = cached("SELECT 1 FROM records WHERE rid = ?1");
        exists.bind(1, rid);
        bool there = exists.step();
        exists.reset();
        if (!there)
            throw EngineError(DBERR_RECORDGONE, "The record was deleted by another user.");
        for (auto& [id, value] : changed) {
            const FieldDef* f = field(id);
            if (!f)
                continue;
            Statement& st = cached("UPDATE records SET " + Column(id) + " = ?1 WHERE rid = ?2");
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
        Statement& st = cached("DELETE FROM records WHERE rid = ?1");
        st.bind(1, rid);
        st.run();
        if (sqlite3_changes(mDb->handle()) == 0)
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
        Statement& st = cached(sql);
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
        Statement& st = cached(mStepMany);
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

std::pair<std::int64_t, std::int64_t> DatabaseFile::changeStamp() {
    return Guarded("reading the change count", [&] {
        Statement& st = cached("PRAGMA data_version");
        std::int64_t version = st.step() ? st.columnInt(0) : 0;
        st.reset();
        return std::make_pair(version, mOwnChanges);
    });
}

std::vector<std::int64_t> DatabaseFile::positionDirectory(std::int64_t every) {
    return Guarded("reading records", [&] {
        std::vector<std::int64_t> out;
        Statement st(mDb->handle(), "SELECT rid FROM records ORDER BY rid");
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
