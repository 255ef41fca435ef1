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
#include <string>
#include <string_view>
#include <vector>

namespace dbeng {

// A record in memory (or the list of field labels, which behaves like one).
struct RecordObject {
    enum class Kind { Record, LabelList };
    Kind kind = Kind::Record;
    std::int64_t rid = 0; // 0: not stored yet
    FieldValues values;   // by field id; a field not listed is empty
    std::vector<WORD> changed;
    std::int64_t lockRow = 0;
    std::map<WORD, std::string> labels; // the label list's values (code page 1252)

    const Value* find(WORD fieldId) const;
    void set(WORD fieldId, Value value);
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

    WORD number() const { return mNumber; }
    DBSTARTBLOCK& block() { return mBlock; }
    std::string fileName() const;

    void fail(DBSTATUS status, const std::string& text);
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
    WORD addRecord(std::unique_ptr<RecordObject> record);
    WORD addRecordSet(std::unique_ptr<RecordSet> set);
    RecordObject& record(WORD handle);
    RecordSet& recordSet(WORD handle);
    void freeHandle(WORD handle);
    void freeRecordSet(WORD handle);

    // ---- the database
    DatabaseFile& database();
    bool hasDatabase() const { return mDatabase != nullptr; }
    void setDatabase(std::unique_ptr<DatabaseFile> file) { mDatabase = std::move(file); }
    void closeDatabase();
    LockIdentity identity() const;
    void setNetworkId(std::string id) { mNetworkId = std::move(id); }
    // Whoever else held the database when the last open was refused.
    std::string lastHolders;

private:
    struct Entry {
        std::unique_ptr<RecordObject> record;
        std::unique_ptr<RecordSet> set;
    };
    WORD newHandle();

    WORD mNumber;
    DBSTARTBLOCK mBlock;
    DBSTATUSRECORD mStatus{};
    std::string mNetworkId;
    std::unique_ptr<DatabaseFile> mDatabase;
    std::map<WORD, Entry> mHandles;
    WORD mNextHandle = 1;
    bool mCallbackFailed = false;
};

} // namespace dbeng
