// The design copy (DbCopyDesign): a new database, named in the target
// session's start block, made with the fields of the source session's
// database (their ids, formats and attributes), its settings and, by the
// caller's options, its stored forms, reports and specifications and its
// users and groups, but none of its records. The copy is written in phases,
// each told to the front end (_COPYDESIGNPHASE) with a chance to stop in
// between (_CHECKFORUSERABORT); a copy that fails or is stopped leaves no
// file behind.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/security.h"
#include "platform/dbeng/stored_items.h"

#include "platform/win/file_names.h"

#include <functional>
#include <string>
#include <vector>

using namespace dbeng;
using namespace dbeng::detail;

namespace {

// The phases, told as their codes 1 to DB_COPYDESIGNPHASES in this order.
enum Phase : WORD {
    kReadDesign = 1,
    kMakeFiles,
    kFields,
    kFieldColumns,
    kHelpTexts,
    kPatterns,
    kChoices,
    kProgramFlags,
    kValueLists,
    kRequiredMarks,
    kSkipMarks,
    kProtectMarks,
    kPrograms,
    kChecks,
    kStartValues,
    kIntlSettings,
    kEntrySettings,
    kDatabaseTexts,
    kForms,
    kReports,
    kOtherItems,
    kItemBlocks,
    kUsers,
    kGroups,
    kWrite,
};
static_assert(kWrite == DB_COPYDESIGNPHASES);

// Tells the front end a phase; a callback that fails stops the copy.
void TellPhase(EngineSession& s, WORD code) {
    const DBWORDPROC entry = s.block().callbacks.copyDesignPhase;
    if (!entry)
        return;
    try {
        entry(s.number(), code);
    } catch (...) {
        throw EngineError(DBERR_CALLBACK, "The progress of the design copy could not be shown.");
    }
}

// The end of the phases, told however the copy ends.
void TellEnd(EngineSession& s) noexcept {
    const DBWORDPROC entry = s.block().callbacks.copyDesignPhase;
    if (!entry)
        return;
    try {
        entry(s.number(), DB_COPYDESIGNEND);
    } catch (...) {
    }
}

bool HasTable(SqliteDb& db, const char* table) {
    Statement st(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
    st.bind(1, std::string_view(table));
    return st.step() && st.columnInt(0) != 0;
}

// Copies the rows `select` reads from the source into `table` of the
// target, column by column as the source holds them; a row of the same key
// the new database made for itself gives way.
void CopyRows(SqliteDb& from, SqliteDb& to, const std::string& select, const std::string& table,
              const std::function<void(Statement&)>& bind = {}) {
    Statement read(from, select);
    if (bind)
        bind(read);
    std::unique_ptr<Statement> write;
    while (read.step()) {
        const int n = read.columnCount();
        if (!write) {
            std::string sql = "INSERT OR REPLACE INTO " + table + " VALUES (";
            for (int i = 0; i < n; ++i)
                sql += (i ? ", ?" : "?") + std::to_string(i + 1);
            write = std::make_unique<Statement>(to, sql + ")");
        }
        write->reset();
        for (int i = 0; i < n; ++i) {
            switch (read.columnType(i)) {
            case SQLITE_INTEGER:
                write->bind(i + 1, read.columnInt(i));
                break;
            case SQLITE_FLOAT:
                write->bind(i + 1, read.columnDouble(i));
                break;
            case SQLITE_TEXT:
                write->bind(i + 1, read.columnTextView(i));
                break;
            case SQLITE_BLOB:
                write->bindBlob(i + 1, read.columnBlobView(i));
                break;
            default:
                write->bindNull(i + 1);
                break;
            }
        }
        write->run();
    }
}

// The settings of the meta table whose keys begin with one of `prefixes`.
void CopySettings(SqliteDb& from, SqliteDb& to, std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes)
        CopyRows(from, to, "SELECT key, value FROM meta WHERE substr(key, 1, ?1) = ?2", "meta",
                 [prefix](Statement& st) {
                     const std::string_view p(prefix);
                     st.bind(1, static_cast<std::int64_t>(p.size())).bind(2, p);
                 });
}

void CopyAttribute(SqliteDb& from, SqliteDb& to, const char* name) {
    if (!HasTable(from, "field_attributes"))
        return;
    CopyRows(from, to, "SELECT field, name, value FROM field_attributes WHERE name = ?1",
             "field_attributes", [name](Statement& st) { st.bind(1, std::string_view(name)); });
}

// The stored items of the kinds `where` selects, with their bodies; the
// bodies of records' pictures (of no item) stay behind.
void CopyItems(SqliteDb& from, SqliteDb& to, const std::string& where) {
    CopyRows(from, to,
             "SELECT ref, kind, data, 0 FROM bodies WHERE ref IN (SELECT body FROM items WHERE " +
                 where + ")",
             "bodies");
    CopyRows(from, to, "SELECT * FROM items WHERE " + where, "items");
}

struct CopyOptions {
    bool items = false;    // the stored forms, reports, specifications and tasks
    bool security = false; // the users and groups
};

// The phases that write the target's design, inside its transaction.
void CopyPhase(WORD phase, SqliteDb& from, SqliteDb& to, const CopyOptions& options) {
    switch (phase) {
    case kFields:
        CopyRows(from, to, "SELECT * FROM fields ORDER BY position", "fields");
        CopySettings(from, to, {"next_field"});
        return;
    case kFieldColumns: {
        // The records' columns are named by the fields' ids alone.
        Statement ids(from, "SELECT id FROM fields ORDER BY position");
        while (ids.step())
            to.exec("ALTER TABLE records ADD COLUMN " +
                    Column(static_cast<WORD>(ids.columnInt(0))));
        return;
    }
    case kHelpTexts:
        return CopyAttribute(from, to, "help");
    case kPatterns:
        return CopyAttribute(from, to, "pattern");
    case kChoices:
        return CopyAttribute(from, to, "choice");
    case kProgramFlags:
        return CopyAttribute(from, to, "program_flag");
    case kValueLists:
        return CopyAttribute(from, to, "values");
    case kRequiredMarks:
        return CopyAttribute(from, to, "required");
    case kSkipMarks:
        return CopyAttribute(from, to, "entry_skipped");
    case kProtectMarks:
        return CopyAttribute(from, to, "entry_protected");
    case kPrograms:
        return CopyAttribute(from, to, "program");
    case kChecks:
        return CopyAttribute(from, to, "check");
    case kStartValues:
        return CopyAttribute(from, to, "start_value");
    case kIntlSettings:
        // The new database's fixed defaults give way to the source's.
        to.exec("DELETE FROM meta WHERE substr(key, 1, 5) = 'intl.'");
        return CopySettings(from, to, {"intl."});
    case kEntrySettings:
        return CopySettings(from, to, {"entry."});
    case kDatabaseTexts:
        return CopySettings(from, to, {"structure.", "text_pair.", "engine."});
    case kForms:
        if (options.items)
            CopyItems(from, to,
                      "kind IN (" + std::to_string(DBITEM_FORM) + ", " +
                          std::to_string(DBITEM_SCREEN) + ")");
        return;
    case kReports:
        if (options.items)
            CopyItems(from, to, "kind IN (" + std::to_string(DBITEM_REPORTSPEC) + ", 21, 22, 23)");
        return;
    case kOtherItems:
        if (options.items)
            CopyItems(from, to,
                      "kind NOT IN (" + std::to_string(DBITEM_FORM) + ", " +
                          std::to_string(DBITEM_SCREEN) + ", " + std::to_string(DBITEM_REPORTSPEC) +
                          ", 21, 22, 23, " + std::to_string(DBITEM_OBJECTBODY) + ")");
        return;
    case kItemBlocks:
        if (options.items) {
            CopyRows(from, to, "SELECT * FROM blocks", "blocks");
            CopySettings(from, to, {"items.", "forms."});
        }
        return;
    case kUsers:
        if (options.security) {
            CopyRows(from, to, "SELECT * FROM users", "users");
            CopySettings(from, to, {"security.users", "restriction."});
        }
        return;
    case kGroups:
        if (options.security) {
            CopyRows(from, to, "SELECT * FROM user_groups", "user_groups");
            CopyRows(from, to, "SELECT * FROM field_levels", "field_levels");
        }
        return;
    default:
        return;
    }
}

void CopyDesign(EngineSession& source, EngineSession& target, const CopyOptions& options) {
    DatabaseFile& sourceFile = source.database();
    if (target.hasDatabase())
        throw EngineError(DBERR_ALREADYOPEN, "The target session already has an open database.");
    const std::string name = win::FileSystemName(target.fileName());
    Require(!name.empty(), "The target's start block names no database file.");
    if (name == sourceFile.fileName())
        throw EngineError(DBERR_FILEEXISTS, "A database cannot be copied onto itself.");
    // Leaving the users and groups behind takes the security away from the
    // copy, as turning it off would.
    if (!options.security && Protected(source))
        RequireRight(source, kRightAdmin, "Copying a design without its users and groups");

    auto step = [&](WORD phase) {
        TellPhase(source, phase);
        if (source.userAborted())
            throw EngineError(DBERR_USERABORT, "The design copy was stopped.");
    };
    step(kReadDesign);
    step(kMakeFiles);
    std::unique_ptr<DatabaseFile> made = DatabaseFile::Create(name, target.identity());
    struct Cleanup {
        std::unique_ptr<DatabaseFile>& file;
        const std::string& name;
        bool done = false;
        ~Cleanup() {
            if (done)
                return;
            file.reset();
            DatabaseFile::RemoveFiles(name);
        }
    } cleanup{made, name};
    ItemStore(*made).ensureTables();
    SecurityStore(*made).ensureTables();
    Guarded("copying the design", [&] {
        SqliteDb& from = sourceFile.db();
        SqliteDb& to = made->db();
        Transaction t(to);
        for (WORD phase = kFields; phase < kWrite; ++phase) {
            step(phase);
            CopyPhase(phase, from, to, options);
        }
        step(kWrite);
        t.commit();
    });
    // Opened again, the copy reads its dictionary and settings as any
    // database does.
    made.reset();
    OpenHooks hooks;
    hooks.userAborted = [] { return false; };
    target.setDatabase(DatabaseFile::Open(name, target.identity(), hooks));
    try {
        OpenCopiedSecurity(target, source);
    } catch (...) {
        target.closeDatabase();
        throw;
    }
    cleanup.done = true;
}

} // namespace

extern "C" {

DBSTATUS DbCopyDesign(WORD source, WORD target, WORD withItems, WORD withoutSecurity) {
    return Call(source, [&](EngineSession& s) {
        EngineSession* other = EngineSession::ForCall(target);
        if (!other || other == &s)
            throw EngineError(DBERR_BADSESSION, "The target of a design copy is no other session.");
        EngineSession::CallScope scope(*other);
        s.database();
        CopyOptions options;
        options.items = withItems != 0;
        options.security = withoutSecurity == 0;
        TellPhase(s, 0);
        try {
            CopyDesign(s, *other, options);
        } catch (...) {
            TellEnd(s);
            throw;
        }
        TellEnd(s);
    });
}

} // extern "C"
