// The calls on a session's database as a whole: making, opening and closing
// it, bulk updates, and the rights check.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/security.h"
#include "platform/dbeng/stored_items.h"

#include "platform/win/file_names.h"

#include <string>
#include <vector>

using namespace dbeng;

namespace {

// The mode an open answers: 2 for a database of character screens without
// a form, 1 when fields came since the forms were made, else 0.
WORD OpenMode(DatabaseFile& db, ItemStore& store) {
    const bool forms = store.anyOfKind(DBITEM_FORM);
    // A form outranks the screens: with both a form and a screen the answer is 1 or 0, never 2.
    if (!forms && store.anyOfKind(DBITEM_SCREEN))
        return 2;
    // The fields-added mark counts only beside a form, so a database with neither forms nor
    // screens answers 0 even when the mark is set.
    if (forms && db.storedSetting(kFieldsAddedSetting, 0) != 0)
        return 1;
    return 0;
}

// The lambdas hold the session by reference, so the hooks must not outlive it; DbOpenDatabase uses
// them only while DatabaseFile::Open runs.
OpenHooks HooksFor(EngineSession& s) {
    OpenHooks hooks;
    hooks.userAborted = [&s] { return s.userAborted(); };
    hooks.percentRecovery = [&s](SHORT v) { s.percent(&DBCALLBACKS::percentRecovery, v); };
    hooks.recoverPhase = [&s](WORD p) { s.recoverPhase(p); };
    hooks.recoverConsent = [&s](WORD total) { return s.recoverConsent(total); };
    return hooks;
}

} // namespace

extern "C" {

DBSTATUS DbCreateDatabase(WORD session) {
    return Call(session, [&](EngineSession& s) {
        if (s.hasDatabase())
            throw EngineError(DBERR_ALREADYOPEN, "The session already has an open database.");
        std::string name = win::FileSystemName(s.fileName());
        Require(!name.empty(), "The start block names no database file.");
        // The file stays in this local pointer until its item and security tables exist, so a
        // failure there leaves the session without a database.
        std::unique_ptr<DatabaseFile> file = DatabaseFile::Create(name, s.identity());
        try {
            ItemStore(*file).ensureTables();
            SecurityStore(*file).ensureTables();
        } catch (...) {
            // Destroying the file object still writes to the database, to take its rows out of the
            // lock table, and closes the connection, so it comes before the removal of the files.
            file.reset();
            DatabaseFile::RemoveFiles(name);
            throw;
        }
        s.setDatabase(std::move(file));
        OpenSecurity(s);
    });
}

DBSTATUS DbOpenDatabase(WORD session, WORD, WORD* mode, BYTE* byteArgument, BYTE* security) {
    return Call(session, [&](EngineSession& s) {
        // The answers are zeroed before the first check that can throw here, so a refused open
        // does not leave the caller's old values in them.
        if (mode)
            *mode = 0;
        if (byteArgument)
            *byteArgument = 0;
        if (security)
            *security = 0;
        if (s.hasDatabase())
            throw EngineError(DBERR_ALREADYOPEN, "The session already has an open database.");
        std::string name = win::FileSystemName(s.fileName());
        if (name.empty())
            throw EngineError(DBERR_CANTOPEN, "The start block names no database file.");
        s.lastHolders.clear();
        OpenHooks hooks = HooksFor(s);
        try {
            s.setDatabase(DatabaseFile::Open(name, s.identity(), hooks));
        } catch (const EngineError& e) {
            // Open threw before setDatabase ran, so the session has no file to ask; the static
            // HoldersOf reads the names, and two holders give a text like "A on X, B on Y".
            if (e.status() == DBERR_LOCKED) {
                std::string text;
                for (auto& n : DatabaseFile::HoldersOf(name))
                    text += (text.empty() ? "" : ", ") + n;
                s.lastHolders = text;
            }
            throw;
        }
        // The user logs in before anything else is read or changed.
        BYTE byte = 0;
        try {
            byte = OpenSecurity(s);
        } catch (...) {
            // Without this close the session would keep the database after a failed login, and the
            // next open would be refused with DBERR_ALREADYOPEN.
            s.closeDatabase();
            throw;
        }
        // Kept for DbAfterOpen, which clears the pending recalculation only when this open asked
        // for it.
        s.security().openAskedRecalc = byte != 0;
        if (security)
            *security = byte;
        ItemStore store(s.database());
        store.ensureTables();
        store.dropOrphans(0);
        const WORD opened = OpenMode(s.database(), store);
        ItemSessionState& items = s.items();
        items.openMode = opened;
        items.afterOpenPending = opened != 0;
        items.formAsked = opened == 1 || opened == 2;
        if (mode)
            *mode = opened;
        // Only mode 1 sets this byte; mode 2 also leaves work for DbAfterOpen but answers 0 here.
        if (byteArgument)
            *byteArgument = opened == 1 ? 1 : 0;
        // The open succeeds; the status record says how.
        if (s.database().readOnly())
            s.fail(DB_OK,
                   name + " is open read-only: its files or their folder may not be written, "
                          "so every change is refused.",
                   0);
    });
}

DBSTATUS DbDiscardNewDatabase(WORD session) {
    return Call(session, [&](EngineSession& s) {
        DatabaseFile& db = s.database();
        if (!db.createdHere())
            throw EngineError(DBERR_BADARGUMENT,
                              "Only a database this session made can be given up.");
        if (db.recordCount() != 0)
            throw EngineError(DBERR_BADARGUMENT, "The database holds records; it is kept.");
        bool otherLock = false;
        // With false every open of the file counts, not just a database lock, so the names alone
        // decide and otherLock is not looked at.
        const std::vector<std::string> others = db.holders(false, otherLock);
        if (!others.empty()) {
            std::string text;
            for (const std::string& n : others)
                text += (text.empty() ? "" : ", ") + n;
            throw EngineError(DBERR_LOCKED, "The database is open for " + text + "; it is kept.");
        }
        // The name is copied because fileName() answers a reference into the object that
        // closeDatabase gives up.
        const std::string file = db.fileName();
        s.closeDatabase();
        DatabaseFile::RemoveFiles(file);
    });
}

DBSTATUS DbAfterOpen(WORD session) {
    return Call(session, [&](EngineSession& s) {
        DatabaseFile& db = s.database();
        ItemSessionState& items = s.items();
        // A database open read-only keeps the marks for an open that may
        // write them.
        if (items.afterOpenPending && items.openMode == 1 && !db.readOnly())
            db.storeSetting(kFieldsAddedSetting, 0);
        // A write that throws above leaves these flags set, so the call can be repeated; once they
        // are cleared, a second call stores nothing.
        items.afterOpenPending = false;
        items.formAsked = false;
        // The front end recalculated the access levels the open asked for.
        SessionSecurity& sec = s.security();
        if (sec.openAskedRecalc && !db.readOnly())
            SecurityStore(db).setRecalcPending(false);
        sec.openAskedRecalc = false;
    });
}

// As the DatabaseFile is destroyed, a structure change still open is rolled back, while any other
// open transaction, such as a bulk update's group, is committed.
DBSTATUS DbCloseDatabase(WORD session) {
    return Call(session, [&](EngineSession& s) { s.closeDatabase(); });
}

// Bulk writes are committed in groups as each falls due, so a later failure can lose the open
// group but not those already committed.
DBSTATUS DbBeginBulkUpdate(WORD session) {
    return Call(session, [&](EngineSession& s) { s.database().beginBulk(); });
}

DBSTATUS DbEndBulkUpdate(WORD session) {
    return Call(session, [&](EngineSession& s) { s.database().endBulk(); });
}

} // extern "C"
