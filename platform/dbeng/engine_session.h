#pragma once
// One engine session: its start block, status record, open database and
// handle table, and the only road back to the front end, the callback entries
// of the start block, each called so that no exception can cross it.

#include "platform/dbeng/database_file.h"
#include "platform/dbeng/record_set.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbeng {

struct ItemSessionState;
struct SessionSecurity;
struct UpdateRun;

// What a record handle keeps of an attached object of one picture field:
// the front end's object record (DBOBJECTRECORD) but for its slot.
struct ObjectSlot {
    DWORD engine = 0;
    DWORD reference = 0;
    void* object = nullptr;
    WORD state = 0;
};

// The values of a record by field id (a field not listed is empty): those
// set, and those of a row as read, each made when it is first asked for, so
// that a value of another kind than its field's is refused by whatever asks
// for that field.
class RecordValues {
public:
    // Every value, the row's all made.
    FieldValues& all();
    const FieldValues& all() const;
    // A field's value, made from the row when first asked for.
    const Value* find(WORD fieldId) const;
    // A field's value where it is kept (the row as read, while its value is
    // not made), empty for a field not listed; a value of another kind than
    // its field's is told as damage. Valid until the values change.
    ValueView view(WORD fieldId) const;
    // Sets a field's value without making the others.
    void set(WORD fieldId, Value value);
    // The place of a field's value, to be written over as it stands (an
    // empty value for a field without one), without making the others.
    Value& place(WORD fieldId);
    // The place of a value for a field not listed yet, listed now with an
    // empty value; null for a field listed already, whose place `listed`
    // then is, for replace. dropNew takes the field listed so out again, no
    // other having been listed since.
    Value* placeNew(WORD fieldId, std::size_t& listed);
    void dropNew() { mValues.pop_back(); }
    // Writes over the value at the place placeNew found listed, the values
    // not changed since.
    void replace(std::size_t listed, Value value);
    bool empty() const { return mSpread ? mValues.empty() : mRow.size() == 0; }
    void reserve(std::size_t n) { mValues.reserve(n); }
    // Replaces every value, dropping the row held.
    void assign(FieldValues values);
    // Takes `row`, as read, for the values, giving `row` the room of the one
    // held before.
    void hold(StoredRow& row);
    // No value, the room of the row kept.
    void clear();

private:
    Value& append(WORD fieldId);
    // The value at place `k`, to be written over.
    Value& writtenAt(std::size_t k);
    void make(std::size_t k) const;
    // After a read of the row took the record as it is stored now, makes
    // again the values made from the row before it, so that the values are
    // all of one state of the record (those written over stay).
    void followRow() const;
    // Lists the fields of the row held in `mValues`, none made yet.
    void spread() const;
    // The place of a field's value in `mValues` (in the row held while it
    // is not spread), or the size for none. Fields are mostly read in their
    // order: the look starts after the place found last.
    std::size_t indexOf(WORD fieldId) const;
    // Values not yet asked for are empty in `mValues` while `mMade` says
    // they are still to be made from `mRow` (a value after the row's is
    // always made): kToMake, kFromRow once made from it, kWritten once
    // written over.
    static constexpr char kToMake = 0, kFromRow = 1, kWritten = 2;
    mutable FieldValues mValues;
    mutable std::vector<char> mMade;
    mutable std::uint32_t mRowTaken = 0; // the row's retaken() the values follow
    mutable std::size_t mToMake = 0;
    mutable std::size_t mNextPlace = 0; // where the next look starts
    // Once spread, bit (id % 64) clear: no field of such an id is listed,
    // and a look for it (a new record's every field) need not walk them.
    mutable std::uint64_t mMayList = 0;
    // False while the fields of the row held are not yet in `mValues`.
    mutable bool mSpread = true;
    StoredRow mRow;
};

// A record in memory, a list of one text per field (which behaves like a
// record), or a block of bytes handed over as one (a record handle that
// DbSetData filled, or a table the engine answered).
struct RecordObject {
    enum class Kind { Record, FieldTexts, Data };
    // What the texts of a FieldTexts list are. An Object list (a stored
    // object, DBHANDLE_OBJECT) holds only the texts set, as bytes.
    enum class Texts { Labels, Checks, Values, Patterns, Programs, Object };
    Kind kind = Kind::Record;
    std::int64_t rid = 0; // 0: not stored yet
    // The fields whose values changed since the record was read or stored.
    // Each is listed in the values: a field is listed before it goes on
    // the list, and the values are replaced only with the list cleared or
    // with the list that goes with them.
    std::vector<WORD> changed;
    // The fields of a new entry that hold their start value (DbRecordOp1089)
    // and were not typed into since: they do not make the entry pending.
    std::vector<WORD> preset;
    std::int64_t lockRow = 0;
    Texts textsOf = Texts::Labels;
    std::map<WORD, std::string> texts; // a FieldTexts list's values (code page 1252)
    std::string data;                  // a Data handle's bytes
    WORD listKind = 0;                 // a Data handle's list of stored items: its kind
    std::map<WORD, ObjectSlot> slots;  // a record's attached objects, by field id
    // The record steps' state: the field a step named for entry next (0 for
    // none), a count of the changes to the values, and at which count each
    // field's program last ran.
    WORD stepField = 0;
    std::uint64_t edits = 0;
    std::map<WORD, std::uint64_t> programRan;

    // The values by field id (a field not listed is empty), made first from
    // the row held, if any.
    FieldValues& values() { return mValues.all(); }
    const FieldValues& values() const { return mValues.all(); }
    const RecordValues& held() const { return mValues; }
    RecordValues& held() { return mValues; }
    // A field's value, made from the row held when first asked for.
    const Value* find(WORD fieldId) const { return mValues.find(fieldId); }
    void set(WORD fieldId, Value value) {
        ++edits;
        mValues.set(fieldId, std::move(value));
    }
    // Replaces every value, dropping the row held.
    void setValues(FieldValues values) { mValues.assign(std::move(values)); }
    // Takes `row`, as read, for the values, giving `row` the room of the one
    // held before.
    void holdRow(StoredRow& row) { mValues.hold(row); }
    // As new, but for the room its values and its row had.
    void clearForReuse();

private:
    RecordValues mValues;
};

class EngineSession {
public:
    EngineSession(WORD number, const DBSTARTBLOCK& block);
    ~EngineSession();

    // The session table: sessions 0 to 10, filled by DbStartSession and
    // emptied by DbEndSession, under TableLock().
    static constexpr WORD kTableSize = 11;
    static std::recursive_mutex& TableLock();
    static std::array<std::shared_ptr<EngineSession>, kTableSize>& Table();
    // The live session with that number, or null. The shared pointer keeps it
    // alive for the length of a call, even when a callback inside the call
    // ends it.
    static std::shared_ptr<EngineSession> Find(WORD number);
    // The live session with that number for the length of one engine call
    // (see CallScope), or null: no lock and no count of owners, the engine
    // being called from one thread.
    static EngineSession* ForCall(WORD number) {
        return number < kTableSize ? sLive[number] : nullptr;
    }
    // Puts a session into the table or takes it out (under TableLock()). A
    // session taken out while a call on it runs is kept until that call
    // returns.
    static void Enter(WORD number, std::shared_ptr<EngineSession> session);
    static void Leave(WORD number);

    // Marks the length of one engine call on the session.
    class CallScope {
    public:
        explicit CallScope(EngineSession& s) : mSession(s) { ++s.mCalls; }
        ~CallScope() {
            if (--mSession.mCalls == 0 && (mSession.mEndedInCall || !mSession.mFreedInCall.empty()))
                mSession.endAfterCall();
        }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        EngineSession& mSession;
    };

    WORD number() const { return mNumber; }
    DBSTARTBLOCK& block() { return mBlock; }

    // ---- report mode: the state bytes and the one report definition
    std::array<BYTE, 2>& reportState() { return mReportState; }
    bool& reportDefined() { return mReportDefined; }
    std::string fileName() const;

    // Records a failure: its status, text and the word the front end reads
    // at +4 of the status record (the field a refused value belongs to,
    // else the number of the stored record the call concerned).
    void fail(DBSTATUS status, const std::string& text, WORD subject);
    // Inside the handler of a call's failure: records the failure being
    // handled, of whatever kind, and answers its status.
    DBSTATUS failCall() noexcept;
    // The stored record the current call concerns (0 for none): set as a
    // call takes a record handle, cleared as the next call starts.
    void noteRecord(std::int64_t rid) { mCallRecord = rid; }
    std::int64_t callRecord() const { return mCallRecord; }
    const DBSTATUSRECORD& statusRecord() const { return mStatus; }

    // ---- callbacks: a throwing callback counts as "stop"
    bool userAborted();
    void percent(DBPERCENTPROC DBCALLBACKS::*entry, SHORT value);
    bool recoverConsent(WORD total);
    void recoverPhase(WORD phase);
    bool callbackFailed() const { return mCallbackFailed; }

    // Writes bytes into a growable block, enlarging it through _EXPANDHANDLE.
    void writeBlock(DWORD block, std::string_view bytes);

    // ---- handles
    // A record object as new, made again from one a freed handle left where
    // there is one, so that stepping through records makes no new room for
    // each.
    std::unique_ptr<RecordObject> newRecordObject();
    // The record object a record added whole is made in (DbAddRecordTexts),
    // taken without values for the length of one call and given back at its
    // end; no handle stands for it. The session keeps it from one addition
    // to the next so that adding record after record makes no new room for
    // each; a call made inside a callback of another gets one of its own.
    class RecordToAdd {
    public:
        explicit RecordToAdd(EngineSession& s);
        ~RecordToAdd();
        RecordToAdd(const RecordToAdd&) = delete;
        RecordToAdd& operator=(const RecordToAdd&) = delete;
        RecordObject& operator*() { return *mRecord; }

    private:
        EngineSession& mSession;
        std::unique_ptr<RecordObject> mRecord;
    };
    WORD addRecord(std::unique_ptr<RecordObject> record);
    WORD addRecordSet(std::unique_ptr<RecordSet> set);
    RecordObject& record(WORD handle) {
        if (handle >= mHandles.size() || !mHandles[handle].record) [[unlikely]]
            NoRecord(handle);
        return *mHandles[handle].record;
    }
    RecordSet& recordSet(WORD handle);
    void freeHandle(WORD handle);
    void freeRecordSet(WORD handle);

    // ---- the database
    DatabaseFile& database() {
        if (!mDatabase) [[unlikely]]
            NoDatabase();
        return *mDatabase;
    }
    bool hasDatabase() const { return mDatabase != nullptr; }
    void setDatabase(std::unique_ptr<DatabaseFile> file) { mDatabase = std::move(file); }
    void closeDatabase();
    LockIdentity identity() const;
    void setNetworkId(std::string id) { mNetworkId = std::move(id); }
    // Whoever else held the database when the last open was refused.
    std::string lastHolders;
    // The values of the record the session stored last (added or updated),
    // which a program's ditto takes; empty until one is stored.
    std::optional<RecordValues> previousRecord;
    // The front end's record-settings value (DbGetSessionSetting), 0 at
    // the start.
    DWORD entrySetting = 0;
    // The mass update's run (DbBeginUpdateRun), until it ends or the
    // database closes; null outside a run.
    std::unique_ptr<UpdateRun> updateRun;
    // The session's state of stored items (its bodies in transfer, the open's
    // mode), made at first use and dropped with the database.
    ItemSessionState& items();
    // The session's security (its user, rights and round), made when the
    // database opens and dropped with it.
    SessionSecurity& security();
    // The session's security when it is made already, else null.
    const SessionSecurity* madeSecurity() const { return mSecurity.get(); }
    SessionSecurity* madeSecurity() { return mSecurity.get(); }
    // At the start of a call that looks, outside the write transaction the
    // last look was made in (within it no other program can commit, which
    // the call frame decides in line): finds what other programs changed of
    // the security, at most once a millisecond. A call that does not look
    // only marks that it has not looked yet (engine_call.h).
    void beforeCall();

private:
    // The sessions of the table as ForCall finds them.
    static inline std::array<EngineSession*, kTableSize> sLive{};
    // The outermost call has returned: what calls made from its callbacks
    // freed goes, and the session too when one of them ended it.
    void endAfterCall();

    struct Entry {
        std::unique_ptr<RecordObject> record;
        std::unique_ptr<RecordSet> set;
    };
    WORD newHandle();
    // The failures of record and database.
    [[noreturn, gnu::cold]] static void NoRecord(WORD handle);
    [[noreturn, gnu::cold]] static void NoDatabase();

    WORD mNumber;
    DBSTARTBLOCK mBlock;
    std::array<BYTE, 2> mReportState{};
    bool mReportDefined = false;
    DBSTATUSRECORD mStatus{};
    std::string mNetworkId;
    std::unique_ptr<DatabaseFile> mDatabase;
    std::unique_ptr<ItemSessionState> mItems;
    std::unique_ptr<SessionSecurity> mSecurity;
    // By handle number; a number is free while its entry holds nothing.
    std::vector<Entry> mHandles;
    std::vector<std::unique_ptr<RecordObject>> mSpareRecords;
    std::unique_ptr<RecordObject> mToAdd;
    WORD mNextHandle = 1;
    bool mCallbackFailed = false;
    std::int64_t mCallRecord = 0;
    // The calls on the session now running (a callback may call again), and
    // the session itself once ended by one of them.
    int mCalls = 0;
    std::shared_ptr<EngineSession> mEndedInCall;
    // Records whose handles a call made from a callback freed: the call the
    // callback came from may still be working on them, so they last until
    // the outermost call returns.
    std::vector<std::unique_ptr<RecordObject>> mFreedInCall;
};

} // namespace dbeng
