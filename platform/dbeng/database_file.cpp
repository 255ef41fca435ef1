// The database file: making and opening one, with its companion index file
// attached. The families of its work live beside it: database_file_records,
// _fields (the dictionary and the structure), _locks, _index (the index
// file) and _settings (the stored settings).

#include "platform/dbeng/database_file_internal.h"

#include "platform/dbeng/collation.h"
#include "platform/dbeng/criteria_query.h"

#include "platform/win/target_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace dbeng {

using namespace detail;

namespace {

// Takes the database file's write lock at the start of a transaction
// without touching the index file (SqliteDb::setWriteLockProbe).
constexpr const char* kWriteLockProbe = "DELETE FROM main.meta WHERE 0";

std::string RandomStamp() {
    std::random_device device;
    std::uniform_int_distribution<unsigned long long> pick;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%016llx%016llx", pick(device), pick(device));
    return buffer;
}

// Whether the journal `journal` waits to be rolled back as part of the commit
// the super-journal `super` was made for: a journal that took part in the
// commit of a change of both files keeps the super-journal's name at its end
// (a page number, the name, its length, a checksum and the journal's magic).
// One that does not, that waits for nothing, or that is gone needs nothing of
// it.
bool JournalNames(const std::filesystem::path& journal, const std::filesystem::path& super) {
    static const unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    constexpr std::size_t kMostName = 4096;
    std::error_code error;
    if (!std::filesystem::is_regular_file(journal, error) ||
        !DatabaseFile::JournalWaits(journal.string()))
        return false;
    std::ifstream in(journal, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    unsigned char tail[16];
    if (size < 16 || !in.seekg(size - 16) || !in.read(reinterpret_cast<char*>(tail), 16) ||
        std::memcmp(tail + 8, kJournalMagic, 8) != 0)
        return false;
    const std::size_t n = (std::size_t{tail[0]} << 24) | (std::size_t{tail[1]} << 16) |
                          (std::size_t{tail[2]} << 8) | tail[3];
    if (n == 0 || n > kMostName || static_cast<std::streamoff>(n) > size - 16)
        return false;
    std::string name(n, '\0');
    if (!in.seekg(size - 16 - static_cast<std::streamoff>(n)) || !in.read(name.data(), n))
        return false;
    return std::filesystem::weakly_canonical(name, error) ==
           std::filesystem::weakly_canonical(super, error);
}

} // namespace

bool detail::FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

void detail::MakeIndexFile(const std::string& path) {
    if (const int error = win::MakeNewFile(path))
        throw EngineError(DBERR_STORAGE, "The index file " + path +
                                             " cannot be made: " + std::strerror(error) + ".");
}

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
      mWho(std::move(who)), mSelf(std::make_shared<DatabaseFile*>(this)) {}

DatabaseFile::~DatabaseFile() {
    // Rows still held read nothing more from it.
    *mSelf = nullptr;
    if (!mDb)
        return;
    mDb->forgetStatements();
    try {
        // A structure change never commits half-way: only its commit keeps it.
        if (mStructureChange)
            mDb->execQuietly("ROLLBACK");
        else if (mDb->inTransaction())
            mDb->exec("COMMIT");
    } catch (...) {
        mDb->execQuietly("ROLLBACK");
    }
    try {
        if (mOpenRow) {
            // One transaction ends the open: its rows leave the lock table,
            // and the count of records, when known, is kept for the next.
            mDb->exec("BEGIN");
            mDb->exec(kWriteLockProbe);
            Statement st(*mDb, "DELETE FROM locks WHERE owner = ?1");
            st.bind(1, mWho.owner).run();
            keepCount();
            mDb->exec("COMMIT");
        } else {
            Statement st(*mDb, "DELETE FROM locks WHERE owner = ?1");
            st.bind(1, mWho.owner).run();
        }
    } catch (...) {
        mDb->execQuietly("ROLLBACK");
        // The row goes when a later open finds this process ended.
    }
}

void DatabaseFile::configure() {
    mDb->setBusyTimeout(10000);
    mDb->exec("PRAGMA journal_mode=DELETE");
    mDb->exec("PRAGMA synchronous=FULL");
    mDb->exec(CacheSizeSql("main"));
    // The same for the connection's own tables (the order of a record set)
    // and the sorts that fill them, so that ordering a large set stays in
    // memory longer before it spills to a file.
    mDb->exec(CacheSizeSql("temp"));
    // The index keys: a text's places in the engine's collation, so that
    // keys compare as the texts do.
    mDb->defineTextFunction("zv_fold", [](const char* text) { return Collation::KeyOfKept(text); });
    mDb->defineOwnFunction("zv_row", ReadRow, &mRowSink);
    RegisterCollation(*mDb);
}

void DatabaseFile::RemoveFiles(const std::string& databaseFile) {
    std::error_code ignored;
    for (const std::string& p : {databaseFile, IndexFileName(databaseFile)})
        for (const char* suffix : {"", "-journal"})
            std::filesystem::remove(p + suffix, ignored);
}

std::unique_ptr<DatabaseFile> DatabaseFile::Create(const std::string& fileName,
                                                   const LockIdentity& who) {
    // The file is made here, empty, in its folder and never through a link:
    // SQLite, given a link to nowhere at the name, would make the file the
    // link names, wherever that is.
    if (const int error = win::MakeNewFile(fileName)) {
        if (error == EEXIST)
            throw EngineError(DBERR_FILEEXISTS, "The file " + fileName + " already exists.");
        throw EngineError(DBERR_STORAGE,
                          "creating the database: " + fileName + ": " + std::strerror(error) + ".");
    }
    std::unique_ptr<DatabaseFile> file(new DatabaseFile(fileName, who));
    // A creation that fails part-way leaves no file behind.
    struct Cleanup {
        DatabaseFile* file;
        bool done = false;
        ~Cleanup() {
            if (done)
                return;
            file->mDb.reset();
            RemoveFiles(file->mFileName);
        }
    } cleanup{file.get()};
    Guarded("creating the database", [&] {
        file->mDb = std::make_unique<SqliteDb>(fileName, true);
        file->configure();
        std::error_code ignored;
        std::filesystem::remove(file->mIndexFileName, ignored);
        std::filesystem::remove(file->mIndexFileName + "-journal", ignored);
        MakeIndexFile(file->mIndexFileName);
        file->attachIndex();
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
            " pid INTEGER, started INTEGER);" +
            IndexTables("idx"));
        Statement meta(*file->mDb, "INSERT INTO meta(key, value) VALUES (?1, ?2)");
        meta.bind(1, std::string_view("format")).bind(2, std::string_view(kFormatTag)).run();
        meta.reset();
        meta.bind(1, std::string_view("version")).bind(2, std::int64_t{kFormatVersion}).run();
        meta.reset();
        meta.bind(1, std::string_view("stamp")).bind(2, std::string_view(file->mStamp)).run();
        meta.reset();
        meta.bind(1, std::string_view("next_field")).bind(2, std::int64_t{1}).run();
        meta.reset();
        meta.bind(1, std::string_view("index_generation")).bind(2, std::int64_t{0}).run();
        file->ensureAttributeTable();
        file->writeIndexInfo("idx", 0);
        t.commit();
        file->mDb->setWriteLockProbe(kWriteLockProbe);
        file->setSettings(ValueFormat::DefaultSettings());
        file->purgeStaleLocks();
        file->recordOpenLock();
        file->mKnownCount = {0, file->dataVersion(), file->mOwnBalance.added,
                             file->mDb->rollbacks(), file->mRecordsLost};
    });
    cleanup.done = true;
    file->mCreatedHere = true;
    return file;
}

std::unique_ptr<DatabaseFile> DatabaseFile::Open(const std::string& fileName,
                                                 const LockIdentity& who, OpenHooks& hooks) {
    if (!FileExists(fileName))
        throw EngineError(DBERR_CANTOPEN, "Can't find the database file " + fileName + ".");
    RefuseUnreadable(fileName);
    RefuseUnreadable(IndexFileName(fileName));
    std::unique_ptr<DatabaseFile> file(new DatabaseFile(fileName, who));
    try {
        file->mDb = std::make_unique<SqliteDb>(fileName, false, !MayChange(fileName));
        file->mReadOnly = file->mDb->readOnly();
        file->configure();
        auto format = file->mDb->queryText("SELECT value FROM meta WHERE key = 'format'");
        if (!format || *format != kFormatTag)
            throw SqliteError(SQLITE_NOTADB, "no format tag");
        auto version = file->mDb->queryInt("SELECT value FROM meta WHERE key = 'version'");
        if (!version || *version > kFormatVersion)
            throw SqliteError(SQLITE_NOTADB, "unknown version");
        file->mDb->setWriteLockProbe(kWriteLockProbe);
    } catch (const SqliteError& e) {
        if ((e.code() & 0xFF) == SQLITE_BUSY)
            throw EngineError(DBERR_BUSY, fileName + " is kept busy by another program.");
        // Opened read-only, a file whose last change did not finish cannot
        // be read until the change is rolled back, which needs the right to
        // write it.
        if (e.code() == SQLITE_READONLY_ROLLBACK)
            throw EngineError(DBERR_STORAGE,
                              fileName + " holds a change that did not finish: the next open by "
                                         "a user who may write the database's files rolls it "
                                         "back, and it can be read then.");
        if (StatusOf(e) == DBERR_DAMAGED)
            throw EngineError(DBERR_DAMAGED, fileName + " is damaged: " + e.what() + ".");
        throw EngineError(DBERR_CANTOPEN, fileName + " is not a database of this program.");
    }
    Guarded("opening the database", [&] {
        file->mStamp = file->mDb->queryText("SELECT value FROM meta WHERE key = 'stamp'")
                           .value_or(std::string());
        file->loadDictionary();
        // Before this open writes anything (its lock row moves the change
        // counter on).
        file->takeKeptCount();
        // Someone else's database lock refuses the open before anything is
        // done to the files. A database open read-only enters no lock row:
        // it changes nothing, so holds nothing others must wait for.
        if (!file->mReadOnly)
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
                file->mDb->execQuietly("DETACH DATABASE idx");
        }
        if (!sound && file->mReadOnly)
            throw EngineError(DBERR_NOINDEX, "Can't open the index file " + file->mIndexFileName +
                                                 ", and it cannot be built again while the" +
                                                 " database is read-only.");
        if (!sound) {
            std::int64_t total = file->mDb->queryInt("SELECT count(*) FROM records").value_or(0);
            WORD shown = static_cast<WORD>(std::min<std::int64_t>(total, 0xFFFF));
            if (!hooks.recoverConsent || !hooks.recoverConsent(shown))
                throw EngineError(DBERR_NOINDEX,
                                  "Can't open the index file " + file->mIndexFileName + ".");
            file->rebuildIndex(hooks);
            file->attachIndex();
        }
        if (!file->mReadOnly) {
            RemoveLeftoverSuperJournals(fileName, *file->mDb);
            file->recordOpenLock();
        }
    });
    return file;
}

void DatabaseFile::RefuseUnreadable(const std::string& path) {
    if (::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0 && errno == EACCES)
        throw EngineError(DBERR_CANTOPEN,
                          "You may not read the file " + path + " (permission denied).");
}

bool DatabaseFile::JournalWaits(const std::string& journal) {
    std::ifstream in(journal, std::ios::binary);
    char first = 0;
    return in.read(&first, 1) && first != 0;
}

void DatabaseFile::RemoveLeftoverSuperJournals(const std::string& fileName, SqliteDb& db) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file(fileName);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    // SQLite names them after the database file: NAME-mj and a random part.
    const std::string prefix = file.filename().string() + "-mj";
    std::vector<fs::path> found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().rfind(prefix, 0) == 0 && it->is_regular_file(error))
            found.push_back(it->path());
    if (found.empty())
        return;
    // The journals a change of this program's files can list: those of the
    // two files and of an index file being rebuilt. A name it lists is the
    // file's whole path; any other is no journal of these files.
    const std::string rebuilt = IndexFileName(fileName) + ".rebuild";
    const fs::path journals[] = {fs::weakly_canonical(fileName + "-journal", error),
                                 fs::weakly_canonical(IndexFileName(fileName) + "-journal", error),
                                 fs::weakly_canonical(rebuilt + "-journal", error)};
    const fs::path& rebuiltJournal = journals[2];
    // A super-journal lists a few whole paths; anything longer is no list of
    // these files' journals.
    constexpr std::size_t kMostList = 3 * 4096;
    try {
        // Every change of this program's files holds the database file's
        // write lock from its start to its end: while this transaction holds
        // it, no super-journal of the database belongs to a live commit.
        Transaction t(db);
        for (const fs::path& super : found) {
            std::string list(kMostList + 1, '\0');
            {
                std::ifstream in(super, std::ios::binary);
                in.read(list.data(), static_cast<std::streamsize>(list.size()));
                list.resize(static_cast<std::size_t>(in.gcount()));
            }
            // The journals it lists, each ended by a zero byte. One that
            // names it still is to be rolled back when its file is next read,
            // which needs the super-journal; SQLite removes it then.
            bool needed = false;
            for (std::size_t at = 0; at < list.size() && list.size() <= kMostList;) {
                std::size_t stop = list.find('\0', at);
                if (stop == std::string::npos)
                    stop = list.size();
                const fs::path listed = fs::weakly_canonical(list.substr(at, stop - at), error);
                at = stop + 1;
                if (std::find(std::begin(journals), std::end(journals), listed) ==
                        std::end(journals) ||
                    !JournalNames(listed, super))
                    continue;
                // A rebuilt index file that never took the index file's
                // place is thrown away, whatever its journal holds.
                if (listed == rebuiltJournal) {
                    fs::remove(listed, error);
                    fs::remove(rebuilt, error);
                    continue;
                }
                needed = true;
            }
            if (!needed)
                fs::remove(super, error);
        }
        t.commit();
    } catch (const SqliteError&) {
        // Busy or unreadable: a later open removes them.
    }
}

bool DatabaseFile::MayChange(const std::string& fileName) {
    // A change writes both files and makes a journal beside them.
    auto writable = [](const std::string& path) {
        return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    };
    std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    if (folder.empty())
        folder = ".";
    const std::string index = IndexFileName(fileName);
    return writable(fileName) && writable(folder.string()) &&
           (!FileExists(index) || writable(index));
}

} // namespace dbeng
