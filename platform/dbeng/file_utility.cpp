// The file utility (DbOp1131): a database that the session does not have
// open is checked page by page, taken for the session alone and its index
// file built again from its records; then it is let go.

#include "platform/dbeng/checksum_vfs.h"
#include "platform/dbeng/database_file_internal.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/file_checks.h"

#include "platform/win/codepage.h"

#include <fstream>

namespace dbeng {

void DatabaseFile::CheckFile(const std::string& fileName) {
    if (!detail::FileExists(fileName))
        throw EngineError(DBERR_CANTOPEN, "Can't find the database file " + fileName + ".");
    std::optional<std::string> verdict;
    try {
        SqliteDb db(fileName, false);
        // The first fault SQLite finds in any page or index is enough.
        verdict = db.queryText("PRAGMA main.integrity_check(1)");
    } catch (const SqliteError& e) {
        switch (e.code() & 0xFF) {
        case SQLITE_NOTADB:
            throw EngineError(DBERR_CANTOPEN, fileName + " is not a database of this program.");
        case SQLITE_CORRUPT:
            break; // told below
        case SQLITE_IOERR:
            if (e.code() == SQLITE_IOERR_DATA)
                throw EngineError(DBERR_DAMAGED,
                                  fileName + " is damaged: " + std::string(e.what()) + ".");
            [[fallthrough]];
        case SQLITE_BUSY:
            throw EngineError(DBERR_BUSY, fileName + " is kept busy by another program.");
        default:
            throw EngineError(DBERR_STORAGE,
                              fileName + " could not be read: " + std::string(e.what()));
        }
    }
    if (!verdict || *verdict != "ok")
        throw EngineError(DBERR_DAMAGED, fileName + " is damaged: " +
                                             verdict.value_or("its pages cannot be read") + ".");
    // SQLite's check reads only the pages in use; every page is held to its
    // checksum.
    const std::vector<std::string> faults = PageFaults(fileName, nullptr);
    if (!faults.empty())
        throw EngineError(DBERR_DAMAGED, fileName + " is damaged: " + faults.front() + ".");
}

void DatabaseFile::addChecksums() {
    unsigned char header[100] = {};
    std::ifstream in(mFileName, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return;
    if (ReadHeaderShape(header).reserved == kPageChecksumBytes)
        return;
    // Written whole again, each page with the room for its checksum.
    detail::Guarded("adding checksums to the database file", [&] {
        mDb->forgetStatements();
        mDb->wantChecksums("main");
        mDb->exec("VACUUM main");
    });
}

void DatabaseFile::rebuildIndexFile(OpenHooks& hooks) {
    // The index file is made again from the records, whatever it holds now;
    // a cancelled rebuild keeps the old one.
    mDb->execQuietly("DETACH DATABASE idx");
    try {
        rebuildIndex(hooks);
    } catch (...) {
        attachIndex();
        throw;
    }
    attachIndex();
}

} // namespace dbeng

using namespace dbeng;

extern "C" {

DBSTATUS DbOp1131(WORD session) {
    return Call(session, [&](EngineSession& s) {
        if (s.hasDatabase())
            throw EngineError(DBERR_ALREADYOPEN, "The session already has an open database.");
        const std::string name = win::Cp1252ToUtf8(s.fileName());
        if (name.empty())
            throw EngineError(DBERR_CANTOPEN, "The start block names no database file.");
        s.lastHolders.clear();
        OpenHooks hooks;
        hooks.userAborted = [&s] { return s.userAborted(); };
        hooks.percentRecovery = [&s](SHORT v) { s.percent(&DBCALLBACKS::percentRecovery, v); };
        hooks.recoverPhase = [&s](WORD p) { s.recoverPhase(p); };
        // The user asked for the index file to be built: no question first.
        hooks.recoverConsent = [](WORD) { return true; };
        try {
            // Every page is checked before the open reads any of them.
            DatabaseFile::CheckFile(name);
            std::unique_ptr<DatabaseFile> file = DatabaseFile::Open(name, s.identity(), hooks);
            // Nobody else may have it open while its index file is rebuilt;
            // those who do are named.
            try {
                file->lockDatabase();
            } catch (const EngineError& e) {
                if (e.status() == DBERR_LOCKED) {
                    bool otherLock = false;
                    for (auto& n : file->holders(false, otherLock))
                        s.lastHolders += (s.lastHolders.empty() ? "" : ", ") + n;
                }
                throw;
            }
            file->rebuildIndexFile(hooks);
            // A file made before pages kept checksums gets them now.
            file->addChecksums();
            file->unlockDatabase();
        } catch (const EngineError& e) {
            // Held with the database lock, the open itself is refused.
            if (e.status() == DBERR_LOCKED && s.lastHolders.empty())
                for (auto& n : DatabaseFile::HoldersOf(name))
                    s.lastHolders += (s.lastHolders.empty() ? "" : ", ") + n;
            throw;
        }
    });
}

} // extern "C"
