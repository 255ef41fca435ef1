#pragma once
// One open database: the database file with its companion index file attached
// to one SQLite connection in rollback-journal mode, so that a change to both
// commits as one. Holds the field dictionary, the settings, the lock table
// entries of its session, and reads and writes records.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/sqlite_db.h"
#include "platform/dbeng/value_format.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace dbeng {

// A failure inside the engine: the status the call answers and its text.
// A refusal of a value names its field, which the front end then puts the
// user on.
class EngineError : public std::runtime_error {
public:
    EngineError(DBSTATUS status, const std::string& text)
        : std::runtime_error(text), mStatus(status) {}
    EngineError(DBSTATUS status, const std::string& text, WORD fieldId)
        : std::runtime_error(text), mStatus(status), mFieldId(fieldId) {}
    DBSTATUS status() const { return mStatus; }
    // The field whose value was refused; 0 for a failure of another kind.
    WORD fieldId() const { return mFieldId; }

private:
    DBSTATUS mStatus;
    WORD mFieldId = 0;
};

struct FieldDef {
    WORD id = 0;
    std::string label; // code page 1252
    DBFIELDFORMAT format{};
    // The attributes kept beside the dictionary: empty or 0 until set.
    std::string helpText;   // the free text: code page 1252, a line break as 0xFF 0x01
    std::string pattern;    // the entry pattern: code page 1252
    WORD choice = 0;        // the entry choice word, 0 to 3
    WORD programFlag = 0;   // 1 when the field takes part in the field steps
    std::string program;    // the field's program: code page 1252, checked when stored
    std::string check;      // the criterion each entered value meets: code page 1252
    std::string startValue; // what a new record starts with: code page 1252
    // The rules of record entry.
    std::vector<std::string> valueList; // the values offered, code page 1252
    WORD required = 0;                  // 1: a new record is not added while it is empty
    WORD entrySkipped = 0;              // 1: entry passes over the field
    WORD entryProtected = 0;            // 1: the field is shown, never typed into

    // Whether the field has a program (more than blanks).
    bool hasProgram() const { return program.find_first_not_of(" \t") != std::string::npos; }
};

// Whether a word is one of the eight field types (DBTYPE_...).
inline bool IsFieldType(WORD type) {
    switch (type) {
    case DBTYPE_NUMBER:
    case DBTYPE_MONEY:
    case DBTYPE_DATE:
    case DBTYPE_TIME:
    case DBTYPE_TEXT:
    case DBTYPE_KEYWORD:
    case DBTYPE_YESNO:
    case DBTYPE_PICTURE:
        return true;
    default:
        return false;
    }
}

// The attributes of a field that are kept beside the dictionary.
enum class FieldAttribute {
    HelpText,
    Pattern,
    Choice,
    ProgramFlag,
    ValueList, // a text: the values, each ended by a line break
    Required,
    EntrySkipped,
    EntryProtected,
    Program,   // a text: the field's program
    Check,     // a text: the criterion of the field's values
    StartValue // a text: a value or a value code (DbGetPageOptions)
};

// What a long change of the structure may ask the front end: whether the
// user stopped it (_CHECKFORUSERABORT answered 2) and how far it has come
// (-2 at its start, percentages, -1 at its end).
struct WorkHooks {
    std::function<bool()> userAborted;
    std::function<void(SHORT)> percent;
};

// The field values of one record, by field id.
using FieldValues = std::vector<std::pair<WORD, Value>>;

class DatabaseFile;

// A record as read from the file: its id and each field's stored kind and
// bytes in one buffer, made into values one field at a time as they are
// asked for. The fields are those of when it was read; a value of another
// kind than its field's is told as damage when it is made.
// A row of a batch read ahead may hold only some of its fields' values (those
// the walk went on asking for); a field not read ahead is read from the file
// when first asked for. Its value is then the one the batch would have read
// when nothing changed the record since; otherwise the row takes the record
// as it is stored now, every field not yet asked for.
class StoredRow {
public:
    struct Shape {
        std::string fileName;
        std::vector<FieldDef> fields;
        // The open file the rows of this shape come from; null once it is
        // closed.
        std::shared_ptr<DatabaseFile* const> file;
    };
    // A set of fields by their place in a shape.
    using Places = std::bitset<DB_MAXFIELDS>;
    // What the rows of one read share: the fields they have, which of them
    // were read (`some`, else all), the file's state as they were read, and
    // the fields asked for of any of them since.
    struct Batch {
        std::shared_ptr<const Shape> shape;
        bool whole = true;
        std::vector<std::uint16_t> some; // the places read, in order, unless whole
        std::int64_t readVersion = -1;   // DatabaseFile::readDataVersion after the read
        std::int64_t ownSeen = -1;       // DatabaseFile::ownChanges at the read
        mutable Places asked;
    };
    // Reads the record's id from `values[0]` and the fields' values after
    // it (those of `batch`); fewer values leave the row without values.
    void read(sqlite3_value* const* values, int count, const std::shared_ptr<const Batch>& batch);
    // Reads the record's id and values from a statement's row, the id in
    // column 0 and each field's value after it.
    void read(const Statement& st, const std::shared_ptr<const Batch>& batch);
    std::int64_t rid() const { return mRid; }
    std::size_t size() const { return mColumns.size(); }
    void swap(StoredRow& other) noexcept {
        std::swap(mRid, other.mRid);
        mBatch.swap(other.mBatch);
        mColumns.swap(other.mColumns);
        // Rows of a walk that reads few fields mostly hold no bytes.
        if (!mBytes.empty() || !other.mBytes.empty())
            mBytes.swap(other.mBytes);
        if (!mLateBytes.empty() || !other.mLateBytes.empty())
            mLateBytes.swap(other.mLateBytes);
        std::swap(mMissing, other.mMissing);
        std::swap(mRetaken, other.mRetaken);
    }
    WORD field(std::size_t k) const { return mBatch->shape->fields[k].id; }
    // Field `k`'s value where the row keeps it, valid while the row stays;
    // a value of another kind than its field's is told as damage.
    ValueView view(std::size_t k) const;
    // Makes field `k`'s value in `out`, in the room `out` has.
    void value(std::size_t k, Value& out) const;
    // Counts the times a field's late read took the whole record as it is
    // stored now (it had changed since its batch was read): a value made
    // from the row before such a read is to be made again.
    std::uint32_t retaken() const { return mRetaken; }

private:
    // A column's storage class while its value was not read.
    static constexpr int kNotRead = -1;
    // A column's value as read: a number in place, the bytes of a text or
    // blob by their place in mBytes or mLateBytes. Kept small, as a row
    // holds one for each field and a record kept for ditto copies them.
    struct Column {
        int storage = 0;
        bool late = false; // its bytes are in mLateBytes
        union {
            std::int64_t integer = 0; // SQLITE_INTEGER
            double real;              // SQLITE_FLOAT
        };
        std::size_t offset = 0;
        std::size_t bytes = 0;
    };
    // Reads the fields not read ahead from the file (see above).
    void complete() const;
    std::int64_t mRid = 0;
    std::shared_ptr<const Batch> mBatch;
    mutable std::vector<Column> mColumns;
    std::string mBytes;
    // The bytes of values read after the row, apart, so that a view of a
    // value read before stays valid.
    mutable std::string mLateBytes;
    mutable bool mMissing = false; // some field was not read
    mutable std::uint32_t mRetaken = 0;
};

// The damage of a value of another kind than its field's.
EngineError WrongKindOfValue(const std::string& fileName, const FieldDef& f, std::int64_t rid);

// Who this session is in the lock table.
struct LockIdentity {
    std::string user; // NetworkID or login name (UTF-8)
    std::string host;
    std::int64_t pid = 0;
    std::int64_t started = 0; // the process's start time, so a reused pid is not taken for it
    std::int64_t owner = 0;   // unique for each open
};

// What a long step of the open may ask the front end.
struct OpenHooks {
    std::function<bool()> userAborted;              // _CHECKFORUSERABORT answered 2
    std::function<void(SHORT)> percentRecovery;     // _PERCENTRECOVERY
    std::function<void(WORD)> recoverPhase;         // _RECOVERPHASE
    std::function<bool(WORD total)> recoverConsent; // _RECOVERWARNING answered 0
};

class DatabaseFile {
public:
    // The start time of a process, 0 when it has ended.
    static std::int64_t ProcessStartTime(std::int64_t pid);
    // The index file that belongs to a database file name.
    static std::string IndexFileName(const std::string& databaseFile);
    // Removes a database's two files and their journals, whatever is there.
    static void RemoveFiles(const std::string& databaseFile);
    // Whether the database's files and their folder may be written.
    static bool MayChange(const std::string& fileName);
    // Whether the journal `journal` holds a change to be rolled back when its
    // file is next read by a connection that may write it, unless the writer
    // is still at work: SQLite writes a journal's header whole (its first
    // byte not zero) only once the journal is synced, before any page of the
    // file is written; before that the file is unchanged and the journal is
    // passed over.
    static bool JournalWaits(const std::string& journal);
    // A change of both files commits through a super-journal beside the
    // database file that names the journals of both; a writer that ended
    // mid-commit can leave one that no journal uses any more, which SQLite
    // never removes. Removes those of the database `fileName` that name no
    // journal still there (and the journal of a rebuilt index file that
    // never took the index file's place, with that file), taking the
    // database file's write lock on `db` meanwhile, so that no live commit's
    // is taken. Quick when there are none; failures are left for later.
    static void RemoveLeftoverSuperJournals(const std::string& fileName, SqliteDb& db);

    // Both throw EngineError. Create refuses an existing database file.
    static std::unique_ptr<DatabaseFile> Create(const std::string& fileName,
                                                const LockIdentity& who);
    static std::unique_ptr<DatabaseFile> Open(const std::string& fileName, const LockIdentity& who,
                                              OpenHooks& hooks);
    ~DatabaseFile();

    // The names of the other holders ("NAME on HOST"), of the database lock
    // only or of every open; `otherLock` tells whether another holds the lock.
    std::vector<std::string> holders(bool lockOnly, bool& otherLock);
    // Holders of a file without opening it as this session's database.
    static std::vector<std::string> HoldersOf(const std::string& fileName);

    void lockDatabase();
    void unlockDatabase();
    // The file utility's work (file_utility.cpp). CheckFile: SQLite's check
    // of every page of a database file that is not open (DBERR_DAMAGED at
    // its first fault, DBERR_CANTOPEN for a file that is no database at all,
    // DBERR_BUSY when another program keeps it busy). rebuildIndexFile: the
    // open database's index file built again from its records
    // (DBERR_USERABORT when cancelled, the old index file kept).
    static void CheckFile(const std::string& fileName);
    void rebuildIndexFile(OpenHooks& hooks);
    // Writes a database file made before pages kept checksums whole again,
    // every page with its checksum; nothing for one that keeps them.
    void addChecksums();
    bool databaseLocked() const { return mDatabaseLockRow != 0; }
    // Record locks: answers the lock row; throws DBERR_LOCKED when another
    // session holds the record, DBERR_LOCKREFUSED when another holds the
    // database lock.
    std::int64_t lockRecord(std::int64_t rid);
    // Throws DBERR_LOCKED when another program holds a lock on the record.
    // Within a bulk update's transaction, once it has read what others hold,
    // a record none of them holds is found free in line.
    void requireRecordFree(std::int64_t rid) {
        if (mBulk && mOthersLocks.epoch == mDb->transactionEpoch() && mDb->inTransaction() &&
            mOthersLocks.leaves(rid))
            return;
        requireRecordFreeNow(rid);
    }
    void requireRecordFreeNow(std::int64_t rid);
    void unlockRow(std::int64_t row);
    // The user name of whoever else holds a lock on the record, empty when
    // no other session does.
    std::string recordHolder(std::int64_t rid);
    // Holds of a stored item (by its number) or of the security (a request
    // round, 0): this program's hold, DBERR_LOCKED naming the holder when
    // another holds it (a hold of its own stands); whoever else holds it
    // ("NAME on HOST"), empty when no one; whether this program holds it;
    // and its release.
    enum class Hold { Item = 3, Security = 4 };
    void hold(Hold kind, std::int64_t what);
    std::string holder(Hold kind, std::int64_t what);
    bool holds(Hold kind, std::int64_t what);
    void release(Hold kind, std::int64_t what);
    // Enters this program's holds under another user name (the user who
    // logged in).
    void renameHolder(const std::string& user);
    // This open's mark in the lock table (unique for each open).
    std::int64_t owner() const { return mWho.owner; }

    // ---- dictionary
    const std::vector<FieldDef>& fields() const { return mFields; }
    const FieldDef* field(WORD id) const {
        const std::size_t place = id < mFieldPlace.size() ? mFieldPlace[id] : 0;
        return place ? &mFields[place - 1] : nullptr;
    }
    // What every addition and deletion asks of the fields as a whole, found
    // once as the dictionary is read (the only time the fields change). A
    // read that did not end leaves each true, so that every field is then
    // looked at one by one.
    struct FieldFacts {
        bool indexed = true;  // some field is kept in the index file
        bool program = true;  // some field has a program
        bool required = true; // some field must be filled in
        bool check = true;    // some field has a check
    };
    const FieldFacts& fieldFacts() const { return mFieldFacts; }
    WORD addField(const std::string& label, const DBFIELDFORMAT& format);
    // Both touch every record: they report progress and stop when the user
    // asks, changing nothing then (DBERR_USERABORT).
    void deleteField(WORD id, const WorkHooks& hooks);
    void setFormat(WORD id, const DBFIELDFORMAT& format, const WorkHooks& hooks);
    void setLabels(const std::map<WORD, std::string>& labels);
    // Stores one attribute of several fields in one transaction: a text
    // attribute from `texts`, a word attribute from `words`; an empty text or
    // a 0 takes the attribute away. Fields not named keep theirs.
    void setFieldAttributes(FieldAttribute which, const std::map<WORD, std::string>& texts,
                            const std::map<WORD, WORD>& words);
    // Stores several word attributes of one field in one transaction.
    void setFieldWords(WORD id, const std::vector<std::pair<FieldAttribute, WORD>>& words);
    // The checks and required marks of fields, together in one transaction.
    void setFieldChecks(const std::map<WORD, std::string>& checks,
                        const std::map<WORD, WORD>& required);
    // 0, DBERR_BADFIELDNAME or DBERR_DUPFIELDNAME for a label of field `id`.
    DBSTATUS checkLabel(WORD id, const std::string& label, std::string& why) const;
    // A label with its runs of blanks and tabs made one blank, and none at
    // either end.
    static std::string CollapseBlanks(const std::string& label);
    // What two labels must differ in: the collapsed label, case folded.
    static std::string LabelKey(const std::string& label);
    const DBINTLSETTINGS& settings() const { return mSettings; }
    // A whole-number setting of the database kept under `key` ("entry." and
    // the like), `fallback` when none was stored; storing commits at once.
    std::int64_t storedSetting(const std::string& key, std::int64_t fallback);
    void storeSetting(const std::string& key, std::int64_t value);
    void setSettings(const DBINTLSETTINGS& settings);
    // The two words of the record-program settings, 0 and 0 until stored;
    // stored together in one transaction.
    std::pair<WORD, WORD> recordStepWords();
    void storeRecordStepWords(WORD first, WORD second);
    // Bytes the database keeps under `key` (a text, a table), none when none
    // were stored; storing none takes them away. Storing commits at once.
    std::optional<std::string> storedBytes(const std::string& key);
    void storeBytes(const std::string& key, const std::optional<std::string>& bytes);

    // ---- the files
    const std::string& fileName() const { return mFileName; }
    // The database's stamp: random, made with it, kept by both its files.
    const std::string& stamp() const { return mStamp; }
    // Whether the database was opened for reading only: its files, or the
    // folder that holds them, may not be written. Every change is refused
    // then (DBERR_READONLY).
    bool readOnly() const { return mReadOnly; }
    // Whether this object made the database (Create) rather than opened it.
    bool createdHere() const { return mCreatedHere; }

    // ---- records
    std::optional<FieldValues> loadRecord(std::int64_t rid);
    std::int64_t insertRecord(const FieldValues& values);
    // Writes the values of the fields changed (each field's id and its new
    // value, which stays as it is until the call returns).
    struct ChangedValue {
        WORD id;
        const Value* value;
    };
    void updateRecord(std::int64_t rid, std::span<const ChangedValue> changed);
    void deleteRecord(std::int64_t rid);

    // ---- record set support: rows come with their values
    // The record after (forward) or before `rid`, `skip` further records on.
    std::optional<std::pair<std::int64_t, FieldValues>> step(std::int64_t rid, bool forward,
                                                             std::int64_t skip);
    // Up to `limit` records after `rid`, in order, into `rows`: the rows
    // already there are filled again, so that their values keep their room;
    // `rows` is cut to the records read. With `only`, the rows hold those
    // fields' values (by their place) and read the others when asked.
    // Answers what the rows read share.
    std::shared_ptr<const StoredRow::Batch> stepMany(std::int64_t rid, std::int64_t limit,
                                                     std::vector<StoredRow>& rows,
                                                     const StoredRow::Places* only = nullptr);
    // Reads the record `rid` whole, as stored now, into `row`; false when
    // there is none.
    bool readRow(std::int64_t rid, StoredRow& row);
    // What rows read whole with the fields as they are now share.
    std::shared_ptr<const StoredRow::Batch> wholeRows() const;
    // Where the statement of stepMany puts the rows it reads (zv_row).
    struct RowSink {
        std::vector<StoredRow>* rows = nullptr; // null outside stepMany
        std::size_t filled = 0;
        std::shared_ptr<const StoredRow::Batch> batch;
    };
    // The record id and the fields' columns of the records table named
    // `alias` in a query, as a row reads them (StoredRow::read), and the
    // fields as rows read now keep them.
    std::string recordColumns(const std::string& alias) const;
    std::shared_ptr<const StoredRow::Shape> rowShape() const;
    // The number of records: counted, unless known (see KnownCount).
    std::int64_t recordCount();
    // The highest id a record has (0 for none), found without reading them.
    std::int64_t highestRecordId();
    // The largest value field `id` holds in any record, when one holds one.
    std::optional<double> highestValue(WORD id);
    // Changes whenever another connection committed a change of the file.
    std::int64_t dataVersion();
    // The change count as this connection's last read found it, own
    // commits included (SqliteDb::readDataVersion): unchanged since a
    // dataVersion, nothing any connection committed was seen since.
    std::int64_t readDataVersion() { return mDb->readDataVersion(); }
    // Changes whenever any connection changed the records: the data version
    // and the number of this connection's last own change.
    std::pair<std::int64_t, std::int64_t> changeStamp();
    // A block of records for going to a position: the records from `first`
    // (an id; the record itself may be gone) up to the next block's first,
    // `count` of them. A run holds every id from `first` to
    // first + count - 1 and no other, so a position in it is an id.
    struct PositionBlock {
        std::int64_t first = 0;
        std::int64_t count = 0;
        bool run = false;
    };
    // The records in blocks of `every` in order; a block that is a run of
    // at least `leastRun` ids ends where a gap comes, so that after a few
    // deletions most blocks are runs.
    std::vector<PositionBlock> positionDirectory(std::int64_t every, std::int64_t leastRun);
    // The smallest and the largest record id, 0 and 0 when there are none.
    std::pair<std::int64_t, std::int64_t> ridRange();
    // The id of the record `skip` records after the record `rid` (an id that
    // may be gone), if there is one.
    std::optional<std::int64_t> ridAfter(std::int64_t rid, std::int64_t skip);

    // ---- this connection's own changes of the records, numbered from 1
    struct OwnChange {
        enum Kind { Added, Changed, Deleted } kind;
        std::int64_t rid;
    };
    // The number of the last own change.
    std::int64_t ownChanges() const { return mOwnChanges; }
    // The own changes after number `since`, oldest first; nothing when they
    // are no longer all known (too many since, or a change of every record),
    // so that the asker reads afresh.
    std::optional<std::vector<OwnChange>::const_iterator> ownChangesSince(std::int64_t since) const;
    std::vector<OwnChange>::const_iterator ownChangesEnd() const { return mChangeLog.end(); }
    // Whether the own changes after number `since` are all known and none
    // touches a record for which `touches(rid)` holds: whether rows read
    // ahead then still stand.
    template <typename F> bool ownChangesMiss(std::int64_t since, F&& touches) const {
        if (since == mOwnChanges)
            return true;
        const auto from = ownChangesSince(since);
        if (!from)
            return false;
        for (auto it = *from; it != mChangeLog.end(); ++it)
            if (touches(it->rid))
                return false;
        return true;
    }
    // The own additions less the own deletions, counted over every own change
    // however many, with the number of own changes of every record (a bulk
    // group lost with its transaction, a structure change): a count follows
    // the records by the difference while that number stays.
    struct OwnBalance {
        std::int64_t wholeChanges = 0;
        std::int64_t added = 0;
    };
    OwnBalance ownBalance() const { return mOwnBalance; }

    // ---- bulk updates
    void beginBulk();
    void endBulk();
    bool inBulk() const { return mBulk; }

    // ---- a structure change (database_file_structure_change.cpp)
    // Everything from begin to commit is one transaction of the file: field
    // additions, deletions, type changes, renamings and attributes. A
    // rollback undoes all of it and reads the dictionary again; closing the
    // file with a change still open rolls it back. Beginning again while
    // one is open, or committing or rolling back when none is, does nothing.
    void beginStructureChange();
    void commitStructureChange();
    void rollbackStructureChange();
    bool inStructureChange() const { return mStructureChange; }

    SqliteDb& db() { return *mDb; }

    // Commits a bulk update's group when it is due and no savepoint is open:
    // called after a write that took a savepoint of its own (a record with
    // its attached objects) has released it.
    void commitBulkGroupIfDue();

private:
    // The kinds of rows of the lock table.
    enum LockKind { kLockOpen = 0, kLockDatabase = 1, kLockRecord = 2 };

    DatabaseFile(std::string fileName, LockIdentity who);
    // DBERR_CANTOPEN naming the file when the user may not read it.
    static void RefuseUnreadable(const std::string& path);
    void configure();
    // The fields, then the settings (loadSettings).
    void loadDictionary();
    void loadSettings();
    // ---- the index file
    // The index file's tables in the attached database `schema`.
    static std::string IndexTables(const std::string& schema);
    // The index file's record of which database it belongs to and of its
    // generation, in the attached database `schema`.
    void writeIndexInfo(const std::string& schema, std::int64_t generation);
    // The index file's generation as the database file keeps it.
    std::int64_t indexGeneration();
    // Raises the generation in both files, once in a transaction: before
    // anything writes the index file's keys.
    void markIndexChange();
    void attach(const std::string& file, const std::string& schema);
    void attachIndex();
    bool indexIsSound();
    void rebuildIndex(OpenHooks& hooks);
    // ---- the lock table
    void purgeStaleLocks();
    // Enters a hold of this program in the lock table (the record's id for a
    // record lock, else 0); answers the row's id.
    std::int64_t insertLock(LockKind kind, std::int64_t rid);
    // Enters this program's hold on the open database in the lock table (the
    // row that names it to others), and keeps the row's id.
    void recordOpenLock();
    // ---- the count of records kept at a close for the next open
    // Takes the count kept, when it holds for the file as it is now (its
    // change counter is the one the count was kept at).
    void takeKeptCount();
    // Keeps the count, when known, in the transaction that ends this open:
    // the commit makes the change counter it holds at.
    void keepCount();
    // Takes a kept count out of the file, once in each transaction that adds
    // or deletes records, in that transaction.
    void forgetKeptCount();
    // The count of records now, when it follows from what is known.
    std::optional<std::int64_t> knownCount(std::int64_t version) const;
    // The change counter the main file holds now (read without a lock).
    std::optional<std::uint32_t> changeCounter();
    // ---- records
    // The damage of a records table whose ids do not rise in their order
    // (a page another program wrote): `rid` came after `last` in a walk.
    // Each walk in the order of the ids pays one compare a step for it.
    [[noreturn]] void recordsOutOfOrder(std::int64_t last, std::int64_t rid) const;
    // Walks the ids of every record in their order: DBERR_DAMAGED when one
    // does not rise.
    void requireRecordsInOrder();
    const std::string& columnList() const;
    // Reads the fields' values from `firstColumn` on (the record's id in
    // column 0); a value of another kind than its field's throws DBERR_DAMAGED.
    void readValues(Statement& st, int firstColumn, FieldValues& out) const;
    static void ReadRow(sqlite3_context* context, int count, sqlite3_value** values);
    void bindValue(Statement& st, int index, const FieldDef& f, const Value& v) const;
    void writeKeys(std::int64_t rid, const FieldDef& f, const Value& v);
    void eraseKeys(std::int64_t rid, const FieldDef& f);
    void bulkAfterWrite();
    // Takes away a record a bulk update's group just added, and the keys
    // written for it, after one of its keys failed; when that fails too, the
    // group goes whole.
    void undoBulkAddition(std::int64_t rid);
    void schemaChanged();
    void noteChange(OwnChange::Kind kind, std::int64_t rid);
    // Every record may have changed (a change of the structure, a rollback
    // of a bulk update's group): record sets read afresh.
    void noteChangeOfAll();
    // A bulk update's group is gone with its additions and deletions.
    void noteRecordsLost();
    // Whether a record's values write keys into the index file.
    bool writesKeys(const FieldValues& values) const;
    // ---- field attributes
    // Reads the attributes into the dictionary's fields, when the database
    // has kept any.
    void loadFieldAttributes();
    // Makes the attributes' table when the database has none yet (one made
    // before it existed); inside the caller's transaction.
    void ensureAttributeTable();
    // The writes of setFieldAttributes, inside the caller's transaction.
    void writeFieldAttributes(FieldAttribute which, const std::map<WORD, std::string>& texts,
                              const std::map<WORD, WORD>& words);

    std::string mFileName;
    std::string mIndexFileName;
    LockIdentity mWho;
    std::unique_ptr<SqliteDb> mDb;
    std::vector<FieldDef> mFields;
    // By field id, the field's place in `mFields` plus one (0: no field),
    // made with the dictionary.
    std::vector<std::uint16_t> mFieldPlace;
    FieldFacts mFieldFacts;
    DBINTLSETTINGS mSettings{};
    std::string mStamp;
    std::int64_t mOpenRow = 0;
    std::int64_t mDatabaseLockRow = 0;
    std::int64_t mOwnChanges = 0;
    OwnBalance mOwnBalance;
    mutable std::string mColumnList;
    mutable std::shared_ptr<const StoredRow::Shape> mRowShape;
    mutable std::shared_ptr<const StoredRow::Batch> mWholeRows;
    // The fields stepMany read last when not whole, and its statement.
    StoredRow::Places mStepManyOnly;
    std::string mStepManySome;
    // Points to this file while it is open; rows read from it keep it.
    std::shared_ptr<DatabaseFile*> mSelf;
    std::string mStepForward, mStepBack, mStepMany, mInsert, mLoad;
    RowSink mRowSink;
    KeptStatement mInsertStatement;
    // The UPDATE of the fields last changed together, kept for the next
    // change of the same fields.
    std::vector<WORD> mUpdateFields;
    // The fields of the change being written, with their values.
    std::vector<std::pair<const FieldDef*, const Value*>> mUpdateDefs;
    std::string mUpdate;
    KeptStatement mUpdateStatement;
    std::vector<OwnChange> mChangeLog;
    std::int64_t mChangeLogFirst = 1; // the number of mChangeLog's first entry
    bool mBulk = false;
    bool mStructureChange = false;
    int mBulkPending = 0; // additions in the bulk update's open group
    std::chrono::steady_clock::time_point mBulkGroupStart;
    std::uint64_t mIndexMarkEpoch = ~std::uint64_t{0};
    // The count of records as last known (counted, kept at the last close,
    // or 0 as the file was made), with the file's data version, the own
    // additions less deletions, the connection's rollbacks and the groups
    // lost at that time: it stands, followed by the own additions and
    // deletions, while another program changed nothing and nothing was
    // rolled back or lost since.
    struct KnownCount {
        std::int64_t count = -1; // -1: not known
        std::int64_t version = -1;
        std::int64_t added = 0;
        std::uint64_t rollbacks = 0;
        std::uint64_t recordsLost = 0;
    };
    KnownCount mKnownCount;
    std::uint64_t mRecordsLost = 0;                        // the groups lost (noteRecordsLost)
    std::uint64_t mKeptCountForgotten = ~std::uint64_t{0}; // the transaction it was taken out in
    // Within one write transaction no other program can change the lock
    // table: the records others hold are read once for it (see
    // requireRecordFree).
    struct OthersLocks {
        std::uint64_t epoch = ~std::uint64_t{0};
        bool whole = false;
        std::vector<std::int64_t> records; // in order
        // Whether no other program holds the database or the record.
        bool leaves(std::int64_t rid) const {
            return !whole && !std::binary_search(records.begin(), records.end(), rid);
        }
    };
    OthersLocks mOthersLocks;
    bool mCreatedHere = false;
    bool mReadOnly = false;
};

} // namespace dbeng
