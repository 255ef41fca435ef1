#pragma once
// A session on the real engine for the tests, with callbacks whose answers a
// test sets and whose calls it can count.

#include "platform/dbeng/dbeng.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace dbtest {

struct CallbackLog {
    WORD recoverAnswer = 0;    // 0 Yes, 2 No
    int abortAfterChecks = -1; // answer 2 from this many checks on; -1 never
    bool throwInAbort = false;
    int checks = 0;
    int recoverWarnings = 0;
    WORD lastRecoverTotal = 0;
    std::vector<SHORT> percents;      // _PERCENTRECOVERY
    std::vector<SHORT> indexPercents; // _PERCENTINDEX
    std::vector<WORD> phases;
};

inline CallbackLog& Log() {
    static CallbackLog log;
    return log;
}

inline WORD OnRecoverWarning(WORD, WORD total) {
    ++Log().recoverWarnings;
    Log().lastRecoverTotal = total;
    return Log().recoverAnswer;
}
inline WORD OnRecoverPhase(WORD, WORD phase) {
    Log().phases.push_back(phase);
    return 0;
}
inline WORD OnPercentRecovery(WORD, SHORT value) {
    Log().percents.push_back(value);
    return 0;
}
inline WORD OnPercentIndex(WORD, SHORT value) {
    Log().indexPercents.push_back(value);
    return 0;
}
inline WORD OnCheckForUserAbort(WORD) {
    ++Log().checks;
    if (Log().throwInAbort)
        throw std::runtime_error("front end failure");
    return (Log().abortAfterChecks >= 0 && Log().checks > Log().abortAfterChecks) ? 2 : 0;
}
inline WORD OnExpandHandle(DWORD block, WORD wanted, void** address) {
    HGLOBAL memory = reinterpret_cast<HGLOBAL>(static_cast<std::uintptr_t>(block));
    GlobalUnlock(memory);
    HGLOBAL grown = memory;
    if (GlobalSize(memory) < wanted)
        grown = GlobalReAlloc(memory, wanted, GMEM_MOVEABLE);
    void* p = GlobalLock(memory);
    *address = p;
    return (grown == memory && p) ? 0 : 1;
}

inline DBSTARTBLOCK MakeBlock(const std::string& file) {
    DBSTARTBLOCK block;
    std::memset(&block, 0, sizeof block);
    DbGetStartDefaults(&block.defaults);
    std::memcpy(block.fileName, file.data(), std::min(file.size(), sizeof block.fileName - 1));
    block.version = DB_STARTBLOCK_VERSION;
    block.keyboardCodePage = 1252;
    block.callbacks.recoverWarning = OnRecoverWarning;
    block.callbacks.recoverPhase = OnRecoverPhase;
    block.callbacks.percentRecovery = OnPercentRecovery;
    block.callbacks.percentIndex = OnPercentIndex;
    block.callbacks.checkForUserAbort = OnCheckForUserAbort;
    block.callbacks.expandHandle = OnExpandHandle;
    return block;
}

// Bytes in a locked global block, as the front end hands the data of a
// search or sort over; freed when it goes.
class GlobalBytes {
public:
    explicit GlobalBytes(const std::string& bytes) {
        mBlock = GlobalAlloc(GHND, static_cast<DWORD>(std::max<std::size_t>(bytes.size(), 1)));
        mData = GlobalLock(mBlock);
        std::memcpy(mData, bytes.data(), bytes.size());
    }
    ~GlobalBytes() {
        GlobalUnlock(mBlock);
        GlobalFree(mBlock);
    }
    GlobalBytes(const GlobalBytes&) = delete;
    GlobalBytes& operator=(const GlobalBytes&) = delete;
    const void* data() const { return mData; }

private:
    HGLOBAL mBlock = nullptr;
    void* mData = nullptr;
};

// A started session; ended (and its database closed) when it goes.
class Session {
public:
    explicit Session(const std::string& file) {
        auto block = std::make_unique<DBSTARTBLOCK>(MakeBlock(file));
        mStart = DbStartSession(block.get(), &mNumber, 0);
    }
    ~Session() {
        if (mStart == 0)
            DbEndSession(mNumber);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    WORD n() const { return mNumber; }
    WORD startStatus() const { return mStart; }
    WORD open() {
        WORD mode = 9;
        BYTE arg = 9, security = 9;
        return DbOpenDatabase(mNumber, 1, &mode, &arg, &security);
    }
    std::string statusText() const {
        DBSTATUSRECORD r{};
        DbGetSessionStatus(mNumber, &r);
        return r.text;
    }
    WORD addField(const std::string& label, WORD type, signed char decimals = -1, BYTE commas = 0,
                  BYTE indexed = 0) {
        DBFIELDFORMAT f{};
        f.type = type;
        f.decimals = decimals;
        f.commas = commas;
        f.indexed = indexed;
        WORD id = 0;
        WORD st = DbGetFieldList(mNumber, label.c_str(), &f, &id);
        return st ? 0 : id;
    }
    // Adds one record from (field id, text) pairs; answers the status.
    WORD addRecord(const std::vector<std::pair<WORD, std::string>>& values) {
        WORD h = 0;
        WORD st = DbCreateHandle(mNumber, &h, DBHANDLE_RECORD);
        for (auto& [id, text] : values)
            if (!st)
                st = DbPutFieldText(mNumber, h, id, text.c_str(), static_cast<WORD>(text.size()));
        if (!st)
            st = DbAddRecord(mNumber, h);
        DbFreeHandle(mNumber, h);
        return st;
    }
    std::string text(WORD record, WORD field, bool display = true) {
        char buffer[512] = {};
        WORD st = display ? DbGetFieldDisplayText(mNumber, record, field, buffer, sizeof buffer)
                          : DbGetFieldText(mNumber, record, field, buffer, sizeof buffer);
        return st ? "<status " + std::to_string(st) + ">" : std::string(buffer);
    }
    // The texts of field `field` of every record, in order, walked in a set
    // of their own.
    std::vector<std::string> walk(WORD field) {
        WORD set = 0, rec = 0;
        std::vector<std::string> texts;
        if (DbOpenAllRecords(mNumber, &set) != 0)
            return texts;
        while (DbNextRecord(mNumber, set, &rec) == 0) {
            texts.push_back(text(rec, field));
            DbFreeHandle(mNumber, rec);
        }
        DbCloseRecordSet(mNumber, set);
        return texts;
    }
    DWORD count() {
        WORD set = 0;
        DbOpenAllRecords(mNumber, &set);
        DWORD n = 0;
        DbGetRecordCount(mNumber, set, &n);
        DbCloseRecordSet(mNumber, set);
        return n;
    }

private:
    WORD mNumber = 0xFFFF;
    WORD mStart = 0;
};

// The records a test writer (tests/test_writer.cpp) added, in the order it
// added them: "rec-0", "rec-1", ... in field 1, `count` of them and no more.
inline void ExpectWriterRecords(Session& s, DWORD count) {
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    for (DWORD i = 0; i < count; ++i) {
        ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
        ASSERT_EQ(s.text(rec, 1), "rec-" + std::to_string(i));
        DbFreeHandle(s.n(), rec);
    }
    EXPECT_EQ(DbNextRecord(s.n(), set, &rec), DBERR_NORECORD);
    DbCloseRecordSet(s.n(), set);
}

// A test on a new database of the real engine in a temporary directory with
// a text field Name and a number field Qty.
class SmallDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        Log() = CallbackLog{};
        ASSERT_EQ(DbCreateDatabase(s.n()), 0);
        name = s.addField("Name", DBTYPE_TEXT);
        qty = s.addField("Qty", DBTYPE_NUMBER);
    }

    testkit::TempDir dir;
    std::string file = dir.file("small.zdb");
    Session s{file};
    WORD name = 0, qty = 0;
};

} // namespace dbtest
