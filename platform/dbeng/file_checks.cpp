/*
 * Examines a database file and the index file beside it, and gathers what is wrong as damage and
 * what is merely worth telling as notes. CheckDatabaseFiles first has an unfinished change rolled
 * back, then tests page checksums with plain file reads, then opens the database read-only for
 * SQLite's own check and the engine's rules. The order matters: a rollback rewrites pages, so
 * checksums read before it would judge a state that the next open does away with. SQLite errors
 * end up as findings or are left for a later stage to meet again.
 */
#include "platform/dbeng/file_checks.h"

#include "platform/dbeng/checksum_vfs.h"
#include "platform/dbeng/database_file_internal.h"
#include "platform/dbeng/security_store.h"
#include "platform/dbeng/stored_items.h"
#include "platform/dbeng/stored_value_check.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace dbeng {

namespace {

// Pages named one by one before the rest are only counted.
constexpr int kPagesNamed = 10;
// SQLite's check says this much at most.
constexpr int kIntegrityMessages = 20;
// Values of another kind named one by one.
constexpr int kValuesNamed = 10;

// Holds a read transaction on the file while its bytes are read beside
// SQLite, so that no writer changes them meanwhile; nothing when the file
// cannot be opened so (what follows finds why).
class ReadHold {
public:
    explicit ReadHold(const std::string& path) {
        try {
            mDb = std::make_unique<SqliteDb>(path, false, true);
            mDb->exec("BEGIN");
            // In SQLite, BEGIN alone takes no lock; the first read does, so this query is what
            // holds writers off.
            mDb->queryInt("SELECT count(*) FROM sqlite_master");
        } catch (const SqliteError&) {
        }
    }

private:
    // Closing the connection ends the transaction, so the object has to outlive the reads it
    // covers.
    std::unique_ptr<SqliteDb> mDb;
};

void IntegrityCheck(SqliteDb& db, const char* schema, FileFinding::File which,
                    std::vector<FileFinding>& out) {
    try {
        // A schema name cannot be bound as a parameter, so it is joined into the text; the callers
        // pass the literals "main" and "idx".
        Statement st(db, "PRAGMA " + std::string(schema) + ".integrity_check(" +
                             std::to_string(kIntegrityMessages) + ")");
        while (st.step()) {
            const std::string line = st.columnText(0);
            // SQLite answers a sound file with the single row "ok"; any other row is a fault of
            // its own.
            if (line != "ok")
                out.push_back({which, "SQLite's check: " + line});
        }
    } catch (const SqliteError& e) {
        out.push_back({which, std::string("SQLite's check could not read the file: ") + e.what()});
    }
}

// The engine's own rules of the database file.
// A database whose security tables lost their users outside the engine (a
// table removed or emptied by hand) opens as one without users: worth
// telling, though the files are sound.
void UsersRemoved(SqliteDb& db, const std::string& fileName, std::vector<std::string>& notes) {
    Statement had(db, "SELECT value FROM main.meta WHERE key = ?1");
    had.bind(1, std::string_view(kUsersCountSetting));
    const std::int64_t users = had.step() ? had.columnInt(0) : 0;
    if (users <= 0)
        return;
    const bool table =
        db.queryInt("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND "
                    "name = 'users'")
            .value_or(0) != 0;
    // `table` is tested first, since counting the rows of a missing table would be an SQLite
    // error.
    if (table && db.queryInt("SELECT count(*) FROM main.users").value_or(0) > 0)
        return;
    notes.push_back(fileName + ": its settings say it had " + std::to_string(users) +
                    (users == 1 ? " user" : " users") + ", but its security tables " +
                    (table ? "hold none" : "are missing") +
                    ", as when they are changed outside this program: it opens as a database "
                    "without users, which everyone may change");
}

void Invariants(SqliteDb& db, bool indexAttached, std::vector<FileFinding>& out) {
    using File = FileFinding::File;
    auto fault = [&](File which, const std::string& what) { out.push_back({which, what}); };
    // Asked first so that a foreign SQLite file gives a finding about its tag instead of an error
    // about a missing table.
    const bool hasMeta =
        db.queryInt("SELECT count(*) FROM main.sqlite_master WHERE name = 'meta'").value_or(0);
    auto format =
        hasMeta ? db.queryText("SELECT value FROM main.meta WHERE key = 'format'") : std::nullopt;
    if (!format || *format != detail::kFormatTag) {
        fault(File::Database, "it has no format tag of this program");
        // The rules below assume this program's tables, so without the tag they are not tried.
        return;
    }
    auto version = db.queryInt("SELECT value FROM main.meta WHERE key = 'version'");
    if (!version || *version < 1 || *version > detail::kFormatVersion)
        fault(File::Database, "its format version is unknown");
    // The dictionary: known types, unique ids' columns, positions and labels.
    std::set<std::string> columns;
    {
        Statement info(db, "PRAGMA main.table_info(records)");
        while (info.step())
            columns.insert(info.columnText(1));
    }
    struct Field {
        std::int64_t id;
        WORD type;
        std::string label;
    };
    std::vector<Field> fields;
    std::set<std::int64_t> positions;
    std::set<std::string> labels;
    std::int64_t largest = 0;
    {
        Statement st(db, "SELECT id, position, label, type FROM main.fields ORDER BY position");
        while (st.step()) {
            Field f{st.columnInt(0), static_cast<WORD>(st.columnInt(3)), st.columnText(2)};
            const std::string name = "field " + std::to_string(f.id) + " (\"" + f.label + "\")";
            // The type was narrowed to a WORD, so the stored number is compared with it again:
            // 65537 would shrink to 1 and could pass for a known type.
            if (!IsFieldType(f.type) || st.columnInt(3) != f.type)
                fault(File::Database, name + " has no type of this program");
            if (!positions.insert(st.columnInt(1)).second)
                fault(File::Database, name + " shares its position with another field");
            // LabelKey decides what counts as the same name, so the keys are compared and not the
            // labels as written.
            if (!labels.insert(DatabaseFile::LabelKey(f.label)).second)
                fault(File::Database, name + " shares its name with another field");
            if (!columns.count(detail::Column(static_cast<WORD>(f.id))))
                fault(File::Database, name + " has no column in the records");
            largest = std::max(largest, f.id);
            fields.push_back(f);
        }
    }
    // With 7 as the largest id in use the setting must be 8 or more, or a new field would take an
    // id that exists. A missing setting counts as 0 and fails too.
    if (db.queryInt("SELECT value FROM main.meta WHERE key = 'next_field'").value_or(0) <= largest)
        fault(File::Database, "the next field's number is taken already");
    // Every value of its field's kind.
    std::string sql = "SELECT rid";
    std::vector<const Field*> read;
    // Fields faulted above for their type or column are left out; naming a missing column would
    // make the whole SELECT fail.
    for (const Field& f : fields)
        if (IsFieldType(f.type) && columns.count(detail::Column(static_cast<WORD>(f.id)))) {
            sql += ", " + detail::Column(static_cast<WORD>(f.id));
            read.push_back(&f);
        }
    int named = 0;
    std::int64_t wrong = 0;
    Statement records(db, sql + " FROM main.records ORDER BY rid");
    while (records.step())
        for (std::size_t i = 0; i < read.size(); ++i) {
            // Column 0 is rid, so the field at index i is column i + 1.
            const int column = static_cast<int>(i) + 1;
            if (StoredValueFits(read[i]->type, records.columnType(column),
                                detail::ColumnValue(records, column)))
                continue;
            // The comma counts each wrong value before the limit is tested: of 13 wrong values 10
            // are named, and the finding below adds "3 more".
            if (++wrong, named++ < kValuesNamed)
                fault(File::Database, "record " + std::to_string(records.columnInt(0)) +
                                          " holds a value of another kind than its field \"" +
                                          read[i]->label + "\" keeps");
        }
    if (wrong > kValuesNamed)
        fault(File::Database,
              std::to_string(wrong - kValuesNamed) + " more values of another kind");
    // The stored-item directory: known kinds, and every body it names there.
    if (db.queryInt("SELECT count(*) FROM main.sqlite_master WHERE name = 'items'").value_or(0)) {
        // Body 0 means that the item has none, and so passes; any other number has to be in
        // `bodies`.
        Statement items(db, "SELECT number, kind, body, body = 0 OR EXISTS"
                            " (SELECT 1 FROM main.bodies WHERE ref = items.body) FROM main.items");
        while (items.step()) {
            const std::string name = "stored item " + std::to_string(items.columnInt(0));
            const std::int64_t kind = items.columnInt(1);
            // The range is tested before the cast, since 65537 would shrink to 1.
            if (kind < 1 || kind > 0xFFFF || !IsItemKind(static_cast<WORD>(kind)))
                fault(File::Database, name + " has no kind of this program");
            if (!items.columnInt(3))
                fault(File::Database, name + " names a body the file does not hold");
        }
    }
    if (!indexAttached)
        return;
    // The index file belongs to this database and is of its generation (a
    // pair of files from before the generations: counts its records).
    const auto stamp = db.queryText("SELECT value FROM main.meta WHERE key = 'stamp'");
    const auto generation = db.queryInt("SELECT value FROM idx.info WHERE name = 'generation'");
    // Optionals are compared, so a stamp absent on both sides counts as equal and the tests go on.
    // The chain gives one finding at most: an index of another database is not also faulted for
    // its generation or record count.
    if (db.queryText("SELECT value FROM idx.info WHERE name = 'stamp'") != stamp)
        fault(File::Index, "it belongs to another database file");
    else if (generation) {
        if (*generation !=
            db.queryInt("SELECT value FROM main.meta WHERE key = 'index_generation'").value_or(0))
            fault(File::Index, "it is from another time of the database file");
    } else if (db.queryInt("SELECT value FROM idx.info WHERE name = 'records'") !=
               db.queryInt("SELECT count(*) FROM main.records"))
        fault(File::Index, "its record count is not the database file's");
}

// A change whose writer ended before it finished leaves its journal beside
// the file, and the first connection that may write the file and reads it
// rolls the change back. Done here as the next open would do it: both files
// read by a connection that may write them, and the super-journals left over
// removed. Where the files may not be written, a journal the file needs
// rolled back is only told of. Answers whether the files stand as the next
// open finds them.
bool RollBackUnfinished(const std::string& fileName, FileCheck& check) {
    const std::string indexName = DatabaseFile::IndexFileName(fileName);
    // Run before and after the attempt, so that the difference shows which journals were rolled
    // back.
    auto waiting = [&] {
        std::vector<std::string> files;
        for (const std::string& path : {fileName, indexName})
            if (DatabaseFile::JournalWaits(path + "-journal"))
                files.push_back(path);
        return files;
    };
    const std::vector<std::string> before = waiting();
    if (DatabaseFile::MayChange(fileName)) {
        try {
            SqliteDb db(fileName, false);
            // A writer at work is waited for, up to 10 seconds, before SQLite gives up with a busy
            // error.
            db.setBusyTimeout(10000);
            if (!before.empty()) {
                // SQLite rolls back at the first read, not at the opening, so the count is asked
                // for that effect and its result dropped. The index file needs a read of its own.
                db.queryInt("SELECT count(*) FROM main.sqlite_master");
                if (detail::FileExists(indexName)) {
                    Statement attach(db, "ATTACH DATABASE ?1 AS idx");
                    attach.bind(1, std::string_view(indexName)).run();
                    db.queryInt("SELECT count(*) FROM idx.sqlite_master");
                }
            }
            // Has to follow the reads above: SQLite takes a journal whose super-journal is gone as
            // finished and does not roll it back, so removing one too early could keep half a
            // change.
            DatabaseFile::RemoveLeftoverSuperJournals(fileName, db);
        } catch (const SqliteError&) {
            // What cannot be read is found by the checks that follow.
        }
        const std::vector<std::string> after = waiting();
        // A journal still there after the attempt gets no note; true is returned all the same, and
        // the checks run on the files as they are.
        for (const std::string& path : before)
            if (std::find(after.begin(), after.end(), path) == after.end())
                check.notes.push_back(path + ": a change that did not finish was rolled back "
                                             "first, as the next open would have done");
        return true;
    }
    // A read-only connection reads a file whose journal waits for a writer
    // still at work, and is refused one whose change must be rolled back.
    for (const std::string& path : before) {
        try {
            SqliteDb db(path, false, true);
            db.queryInt("SELECT count(*) FROM sqlite_master");
        } catch (const SqliteError& e) {
            if (e.code() == SQLITE_READONLY_ROLLBACK) {
                check.journalWaiting = true;
                check.notes.push_back(path + " has the journal of a change that did not finish: "
                                             "the next open by a user who may write the files "
                                             "rolls it back");
            }
        }
    }
    return !check.journalWaiting;
}

} // namespace

std::vector<std::string> PageFaults(const std::string& path, std::vector<std::string>* notes) {
    std::vector<std::string> faults;
    // Taken before the stream opens and, being declared first, let go after it closes.
    ReadHold hold(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        faults.push_back("it cannot be read");
        return faults;
    }
    struct stat st {};
    const std::int64_t size = ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
    unsigned char header[100] = {};
    if (size < 100 || !in.read(reinterpret_cast<char*>(header), sizeof header)) {
        faults.push_back("it is too short to be a database file (" + std::to_string(size) +
                         " bytes)");
        return faults;
    }
    const FileHeaderShape shape = ReadHeaderShape(header);
    if (!shape.pageSize) {
        faults.push_back("its header is not that of a database file");
        return faults;
    }
    // Noted without a return, since the pages can still be tested one by one.
    if (const std::string fault = ShapeFault(shape, size); !fault.empty())
        faults.push_back(fault);
    std::vector<unsigned char> page(shape.pageSize);
    in.seekg(0);
    const bool first = static_cast<bool>(
        in.read(reinterpret_cast<char*>(page.data()), static_cast<std::streamsize>(page.size())));
    // Without the expected reserved bytes there are no checksums to test, so this branch ends the
    // work. A first page that still shows checksums means a changed header; failing that, any
    // other reserved size is a fault, and zero is just a note.
    if (shape.reserved != kPageChecksumBytes) {
        if (first && HeaderLostChecksums(page.data(), page.size()))
            faults.push_back("its header was changed: it no longer says its pages keep checksums");
        else if (shape.reserved != 0)
            faults.push_back("its header reserves " + std::to_string(shape.reserved) +
                             " bytes a page, which this program never does");
        else if (notes)
            notes->push_back(path + " keeps no page checksums (it was made before they were "
                                    "kept); it gets them when it is next written whole");
        return faults;
    }
    // In a file shorter than one page the read above met the end and set the stream's fail bits;
    // reading again needs them cleared.
    in.clear();
    in.seekg(0);
    std::uint32_t number = 0;
    int bad = 0;
    while (
        in.read(reinterpret_cast<char*>(page.data()), static_cast<std::streamsize>(page.size()))) {
        // Page numbers start at 1 and go into the checksum test, so the count has to include the
        // skipped page too.
        ++number;
        // SQLite leaves the page that holds its lock bytes unused, so no checksum is expected
        // there.
        if (number == LockBytePage(shape.pageSize) ||
            PageChecksumHolds(page.data(), page.size(), number))
            continue;
        if (bad++ < kPagesNamed)
            faults.push_back("page " + std::to_string(number) + " does not match its checksum");
    }
    if (bad > kPagesNamed)
        faults.push_back(std::to_string(bad - kPagesNamed) +
                         " more pages do not match their checksums");
    return faults;
}

FileCheck CheckDatabaseFiles(const std::string& fileName) {
    using File = FileFinding::File;
    FileCheck check;
    const std::string indexName = DatabaseFile::IndexFileName(fileName);
    check.indexFile = indexName;
    // Before a needed rollback the pages can hold half a change, and findings would be about a
    // state that the next open does away with.
    if (detail::FileExists(fileName) && !RollBackUnfinished(fileName, check))
        return check;
    bool indexThere = detail::FileExists(indexName);
    for (const auto& [path, which] :
         {std::pair{fileName, File::Database}, std::pair{indexName, File::Index}}) {
        if (!detail::FileExists(path)) {
            check.damage.push_back({which, "it is missing"});
            continue;
        }
        for (std::string& fault : PageFaults(path, &check.notes))
            check.damage.push_back({which, std::move(fault)});
    }
    if (!detail::FileExists(fileName))
        return check;
    try {
        SqliteDb db(fileName, false, true);
        IntegrityCheck(db, "main", File::Database, check.damage);
        bool attached = false;
        if (indexThere) {
            // An index that cannot be attached leaves `attached` false: Invariants then skips its
            // idx queries, and the database file is still judged.
            try {
                Statement attach(db, "ATTACH DATABASE ?1 AS idx");
                attach.bind(1, std::string_view(indexName)).run();
                attached = true;
                IntegrityCheck(db, "idx", File::Index, check.damage);
            } catch (const SqliteError& e) {
                check.damage.push_back(
                    {File::Index, std::string("it cannot be read: ") + e.what()});
            }
        }
        // Findings made before an error stay in the list. The error is put on the index when its
        // damaged schema is "idx", and on the database file in every other case.
        try {
            Invariants(db, attached, check.damage);
            UsersRemoved(db, fileName, check.notes);
        } catch (const SqliteError& e) {
            check.damage.push_back({e.damagedSchema() == "idx" ? File::Index : File::Database,
                                    std::string("its tables cannot be read: ") + e.what()});
        }
    } catch (const SqliteError& e) {
        check.damage.push_back({File::Database, std::string("it cannot be opened: ") + e.what()});
    }
    return check;
}

} // namespace dbeng
