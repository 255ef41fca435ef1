// The file utility (DbOp1131): a database that the session does not have
// open is taken for the session alone, checked whole and its index file
// built again from its records; then it is let go.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"

#include "platform/win/codepage.h"

namespace dbeng {

void DatabaseFile::checkWhole(OpenHooks& hooks) {
    // SQLite's own check of every page and index of the database file; the
    // first fault it names is told.
    const std::optional<std::string> verdict = mDb->queryText("PRAGMA main.integrity_check(1)");
    if (!verdict || *verdict != "ok")
        throw EngineError(DBERR_DAMAGED, mFileName + " is damaged: " +
                                             verdict.value_or("it cannot be checked") + ".");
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
            std::unique_ptr<DatabaseFile> file = DatabaseFile::Open(name, s.identity(), hooks);
            // Nobody else may have it open while it is checked.
            file->lockDatabase();
            file->checkWhole(hooks);
            file->unlockDatabase();
        } catch (const EngineError& e) {
            if (e.status() == DBERR_LOCKED) {
                std::string text;
                for (auto& n : DatabaseFile::HoldersOf(name))
                    text += (text.empty() ? "" : ", ") + n;
                s.lastHolders = text;
            }
            throw;
        }
    });
}

} // extern "C"
