// Record steps, record state, session texts and record sets from
// searches and sorts, on the real engine in a temporary directory.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

using dbtest::Session;

namespace {

// Each test starts from a new database holding a text field, a number field and the records Ann,
// Bob and Cy, whose Qty is empty. The tests call the engine directly with the session number
// s.n(), take 0 as success and compare any other answer with a DBERR code. Record handles obtained
// along the way are freed with DbFreeHandle and sets closed with DbCloseRecordSet. Output
// variables mostly start at a value the engine should not answer, such as 9 or 99, so that a call
// which writes nothing fails the check after it.
class RecordCalls : public ::testing::Test {
protected:
    // The callback log is shared between tests, so it is emptied before the session starts. A
    // failed ASSERT here makes googletest skip the test body, so the tests may rely on both fields
    // being there.
    void SetUp() override {
        dbtest::Log() = dbtest::CallbackLog{};
        ASSERT_EQ(s.startStatus(), 0);
        ASSERT_EQ(DbCreateDatabase(s.n()), 0);
        name = s.addField("Name", DBTYPE_TEXT);
        qty = s.addField("Qty", DBTYPE_NUMBER);
        // The order counts: the tests expect the first DbNextRecord on a set of all records to
        // give Ann, and a record added later to follow Cy.
        for (const char* n : {"Ann", "Bob", "Cy"})
            ASSERT_EQ(s.addRecord({{name, n}}), 0);
    }
    // EXPECT is used because ASSERT returns without a value and would not compile in a function
    // that returns a WORD. The caller frees the handle.
    WORD NewRecord() {
        WORD h = 0;
        EXPECT_EQ(DbCreateHandle(s.n(), &h, DBHANDLE_RECORD), 0);
        return h;
    }

    // The declaration order is needed: file is built from dir and s from file. Destruction runs
    // the other way, so the session ends before the directory object does.
    testkit::TempDir dir;
    std::string file = dir.file("calls.zdb");
    Session s{file};
    WORD name = 0, qty = 0;
};

TEST_F(RecordCalls, StepsAnswerZeroForRecordsAndRefuseOtherHandles) {
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
    // Only the row for 1084 passes this variable on. It starts at 77 so that the 0 checked after
    // the loop must have been written by that step.
    WORD answer = 77;
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to this plain function pointer. One
        // signature serves all the steps, and rows that have no use for the last parameter leave
        // it unnamed.
        DBSTATUS (*run)(WORD, WORD, WORD*);
    };
    const Case cases[] = {
        {"1132", [](WORD n, WORD h, WORD*) { return DbOp1132(n, h, 1); }},
        {"1083", [](WORD n, WORD h, WORD*) { return DbNavStep1083(n, h); }},
        {"1084", [](WORD n, WORD h, WORD* a) { return DbNavStep1084(n, h, a); }},
        {"1085", [](WORD n, WORD h, WORD*) { return DbNavStep1085(n, h); }},
        {"1086", [](WORD n, WORD h, WORD*) { return DbNavStep1086(n, h, 1, 0, 0); }},
        {"1087", [](WORD n, WORD h, WORD*) { return DbNavStep1087(n, h, 1, 0, 0); }},
        {"1088", [](WORD n, WORD h, WORD*) { return DbNavStep1088(n, h, 0); }},
    };
    // Kept to show after the loop that none of the steps altered the record's text.
    const std::string before = s.text(rec, name);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.run(s.n(), rec, &answer), 0);
        EXPECT_EQ(c.run(s.n(), set, &answer), DBERR_BADHANDLE); // a record set is no record
        EXPECT_EQ(c.run(s.n(), 999, &answer), DBERR_BADHANDLE);
        // The handle is a valid one here, so only the session number can be the reason for the
        // refusal.
        EXPECT_EQ(c.run(10, rec, &answer), DBERR_BADSESSION);
    }
    EXPECT_EQ(answer, 0); // the start step named no field
    EXPECT_EQ(s.text(rec, name), before);
    // The end of a run needs no record; an unknown kind of end is refused.
    EXPECT_EQ(DbNavStep1088(s.n(), 0, 1), 0);
    EXPECT_EQ(DbNavStep1088(s.n(), rec, 2), DBERR_BADARGUMENT);
    DbFreeHandle(s.n(), rec);
    EXPECT_EQ(DbNavStep1083(s.n(), rec), DBERR_BADHANDLE); // freed
    DbCloseRecordSet(s.n(), set);
    DbCloseDatabase(s.n());
    // The same call answered 0 a few lines above. The session itself still exists, so the answer
    // is about the missing database and not a bad session.
    EXPECT_EQ(DbNavStep1088(s.n(), 0, 1), DBERR_NODATABASE);
}

// One handle goes through blank, typed, emptied, added and changed again. The flag follows what
// the record holds compared with what is stored, not whether a field was ever touched.
TEST_F(RecordCalls, RecordFlagTellsWhetherThereIsSomethingToStore) {
    WORD h = NewRecord();
    BYTE flag = 9;
    ASSERT_EQ(DbGetRecordFlag(s.n(), h, &flag), 0);
    EXPECT_EQ(flag, 0); // a blank new record stores nothing
    ASSERT_EQ(DbPutFieldText(s.n(), h, name, "x", 1), 0);
    ASSERT_EQ(DbGetRecordFlag(s.n(), h, &flag), 0);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(DbPutFieldText(s.n(), h, name, "", 0), 0);
    ASSERT_EQ(DbGetRecordFlag(s.n(), h, &flag), 0);
    EXPECT_EQ(flag, 0); // typed and emptied again: still nothing to store
    ASSERT_EQ(DbPutFieldText(s.n(), h, name, "Dee", 3), 0);
    ASSERT_EQ(DbAddRecord(s.n(), h), 0);
    ASSERT_EQ(DbGetRecordFlag(s.n(), h, &flag), 0);
    EXPECT_EQ(flag, 0); // stored, no change since
    // Changing a field other than the one filled before the add raises the flag again, so the
    // comparison covers the whole record.
    ASSERT_EQ(DbPutFieldText(s.n(), h, qty, "4", 1), 0);
    ASSERT_EQ(DbGetRecordFlag(s.n(), h, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(DbGetRecordFlag(s.n(), h, nullptr), DBERR_BADARGUMENT);
    DbFreeHandle(s.n(), h);
}

// The source handle comes first and the target second. With a record set as the target, the call
// moves the set to the source's stored record.
TEST_F(RecordCalls, CopyRecordStatePutsTheSetOnTheAddedRecord) {
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    // The set is placed on Ann first, so that finding it on Dee later can only be the work of the
    // copy.
    ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0); // Ann
    DbFreeHandle(s.n(), rec);
    WORD h = NewRecord();
    EXPECT_EQ(DbCopyRecordState(s.n(), h, set), DBERR_NORECORD); // not added yet
    ASSERT_EQ(DbPutFieldText(s.n(), h, name, "Dee", 3), 0);
    ASSERT_EQ(DbAddRecord(s.n(), h), 0);
    ASSERT_EQ(DbCopyRecordState(s.n(), h, set), 0);
    ASSERT_EQ(DbCurrentRecord(s.n(), set, &rec), 0);
    EXPECT_EQ(s.text(rec, name), "Dee");
    DbFreeHandle(s.n(), rec);
    // Stepping back from Dee reaches Cy, which shows that the set took over the record's place in
    // the order and not just its contents.
    ASSERT_EQ(DbPrevRecord(s.n(), set, &rec), 0);
    EXPECT_EQ(s.text(rec, name), "Cy");
    DbFreeHandle(s.n(), rec);
    // With the arguments swapped the source is a record set, and that is refused as a bad handle.
    EXPECT_EQ(DbCopyRecordState(s.n(), set, h), DBERR_BADHANDLE);
    DbFreeHandle(s.n(), h);
    DbCloseRecordSet(s.n(), set);
}

TEST_F(RecordCalls, CopyRecordStateToARecordSharesTheStoredRecordWithoutItsLock) {
    WORD set = 0, a = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbNextRecord(s.n(), set, &a), 0);
    BYTE flag = 0;
    ASSERT_EQ(DbLockHandle(s.n(), a, &flag), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), a, qty, "7", 1), 0);
    // The 7 typed into a has not been stored yet. Reading it through b shows that the copy carries
    // pending changes along with the stored values.
    WORD b = NewRecord();
    ASSERT_EQ(DbCopyRecordState(s.n(), a, b), 0);
    EXPECT_EQ(s.text(b, name), "Ann");
    EXPECT_EQ(s.text(b, qty), "7");
    // b holds no lock of its own: a's lock still guards the record.
    ASSERT_EQ(DbUnlockHandle(s.n(), a), 0);
    // Although b began as a new record, it now stands for Ann's stored record, so it is updated
    // and not added.
    ASSERT_EQ(DbUpdateRecord(s.n(), b), 0);
    WORD again = 0;
    // Place 0 is the first record, Ann. A fresh handle from the set is used so that the 7 is read
    // from the database and not from what a or b hold in memory.
    ASSERT_EQ(DbGotoRecord(s.n(), set, 0, &again), 0);
    EXPECT_EQ(s.text(again, qty), "7");
    for (WORD h : {a, b, again})
        DbFreeHandle(s.n(), h);
    DbCloseRecordSet(s.n(), set);
}

// Two sessions open the same file and each gets its own handle on Ann. A lock taken by one is
// visible to the other through the record, since the handles have nothing else in common.
TEST_F(RecordCalls, RecordTextNamesAnotherSessionHoldingTheLock) {
    const std::string longName = "a-very-long-network-user-name";
    Session other(file);
    DbSetNetworkId(other.n(), longName.c_str()); // taken when the database opens
    ASSERT_EQ(other.open(), 0);
    WORD mySet = 0, theirSet = 0, mine = 0, theirs = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &mySet), 0);
    ASSERT_EQ(DbOpenAllRecords(other.n(), &theirSet), 0);
    ASSERT_EQ(DbNextRecord(s.n(), mySet, &mine), 0);
    ASSERT_EQ(DbNextRecord(other.n(), theirSet, &theirs), 0);
    // Four bytes longer than the engine may fill and set to '#' throughout, so that a write past
    // DB_RECORDTEXTSIZE would show in the byte at that index.
    char text[DB_RECORDTEXTSIZE + 4];
    std::memset(text, '#', sizeof text);
    ASSERT_EQ(DbGetRecordText(s.n(), mine, text), 0);
    EXPECT_STREQ(text, "");
    BYTE flag = 0;
    ASSERT_EQ(DbLockHandle(other.n(), theirs, &flag), 0);
    std::memset(text, '#', sizeof text);
    ASSERT_EQ(DbGetRecordText(s.n(), mine, text), 0);
    // Cut to the room of the buffer, never written past it.
    EXPECT_EQ(std::string(text), longName.substr(0, DB_RECORDTEXTSIZE - 1));
    EXPECT_EQ(text[DB_RECORDTEXTSIZE], '#');
    // The holder's own view names no one.
    ASSERT_EQ(DbGetRecordText(other.n(), theirs, text), 0);
    EXPECT_STREQ(text, "");
    ASSERT_EQ(DbUnlockHandle(other.n(), theirs), 0);
    // The text is empty again as soon as the lock is gone, so the holder is looked up at each call
    // and not remembered.
    ASSERT_EQ(DbGetRecordText(s.n(), mine, text), 0);
    EXPECT_STREQ(text, "");
    DbFreeHandle(s.n(), mine);
    DbFreeHandle(other.n(), theirs);
    DbCloseRecordSet(s.n(), mySet);
    DbCloseRecordSet(other.n(), theirSet);
}

TEST_F(RecordCalls, StoringATypedValueAnswersStoredOrRefused) {
    WORD h = NewRecord();
    // All rows use the same record, so each starts from the value the row before it left, and
    // their order matters. "twelve" can only keep "12" because the first row stored it.
    struct Case {
        WORD field;
        const char* text;
        WORD result;
        const char* kept; // the field's text afterwards
    } cases[] = {
        {qty, "12", DBACCEPT_STORED, "12"},
        {qty, "twelve", DBACCEPT_REFUSED, "12"}, // refused: the old value stays
        {name, "Eve", DBACCEPT_STORED, "Eve"},
        {name, nullptr, DBACCEPT_STORED, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        WORD result = 99;
        // A refused value is still a successful call: the status is 0 and the verdict is in
        // result. Only a wrong call, such as the unknown field 77 below, fails by its status.
        ASSERT_EQ(DbRecordOp1049(s.n(), h, c.field, c.text, &result, 0), 0);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(s.text(h, c.field, false), c.kept);
    }
    WORD result = 0;
    EXPECT_EQ(DbRecordOp1049(s.n(), h, 77, "x", &result, 0), DBERR_NOFIELD);
    EXPECT_EQ(DbRecordOp1089(s.n(), h), 0);
    DbFreeHandle(s.n(), h);
    EXPECT_EQ(DbRecordOp1089(s.n(), h), DBERR_BADHANDLE);
}

TEST_F(RecordCalls, ATypedValueOutsideItsFieldsCheckIsRefusedAsItIsTyped) {
    WORD list = 0;
    ASSERT_EQ(DbGetFieldSpec24(s.n(), &list), 0);
    // The list of field checks is filled in like a record: the text put under Qty's id is the
    // check for Qty. It takes effect on the database when DbPutFieldSpec24 hands the list back.
    ASSERT_EQ(DbPutFieldText(s.n(), list, qty, ">0", 2), 0);
    ASSERT_EQ(DbPutFieldSpec24(s.n(), list), 0);
    DbFreeHandle(s.n(), list);
    WORD h = NewRecord();
    // "5" is stored first to give the refused rows a value to keep, and the empty text comes last
    // because it clears that value.
    struct Case {
        const char* text;
        WORD result;
        const char* kept;
    } cases[] = {
        {"5", DBACCEPT_STORED, "5"},
        {"0", DBACCEPT_CHECK, "5"}, // the check refuses it: the old value stays
        {"-3", DBACCEPT_CHECK, "5"},
        {"x", DBACCEPT_REFUSED, "5"}, // no number at all: the type refuses it first
        {"", DBACCEPT_STORED, ""},    // an empty value is left to the required mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WORD result = 99;
        ASSERT_EQ(DbRecordOp1049(s.n(), h, qty, c.text, &result, 0), 0);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(s.text(h, qty, false), c.kept);
    }
    DbFreeHandle(s.n(), h);
}

TEST_F(RecordCalls, DateAndTimeTextsFollowTheDatabaseSettings) {
    char date[DB_DATETIMETEXTSIZE], time[DB_DATETIMETEXTSIZE];
    ASSERT_EQ(DbOp1135(s.n(), date, time), 0);
    // The fixed settings of a new database: month/day/year with "/".
    ASSERT_EQ(std::strlen(date), 10u) << date;
    // A text such as 01/02/2024 has ten characters, with the separators at index 2 and 5.
    EXPECT_EQ(date[2], '/');
    EXPECT_EQ(date[5], '/');
    EXPECT_NE(std::strchr(time, ':'), nullptr) << time;
    DBINTLSETTINGS settings{};
    // The settings are read, changed in two places and written back whole, so the others keep
    // their values.
    ASSERT_EQ(DbGetIntlSettings(s.n(), &settings), 0);
    settings.dateOrder = 3;
    settings.dateSeparator = '-';
    ASSERT_EQ(DbSetIntlSettings(s.n(), &settings), 0);
    ASSERT_EQ(DbOp1135(s.n(), date, time), 0);
    // A separator at index 4 means that the four-digit year now comes first, as in 2024-01-02.
    EXPECT_EQ(date[4], '-') << date;
    EXPECT_EQ(DbOp1135(s.n(), nullptr, time), DBERR_BADARGUMENT);
}

TEST_F(RecordCalls, ExpressionTextComesBackWholeWithItsLength) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8); // too small: grown through the callback
    const DWORD value = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(block));
    WORD length = 0;
    BYTE flag = 9;
    const std::string expr = "Qty * 2 + Price";
    ASSERT_EQ(DbOp1137(s.n(), expr.c_str(), value, &length, &flag), 0);
    // The expression has 15 characters and the length counts the closing zero, so 16 is expected,
    // twice the 8 bytes the block began with.
    EXPECT_EQ(length, expr.size() + 1);
    EXPECT_EQ(flag, 0);
    // Locked only after the call, because growing a movable block may move its memory. The handle
    // itself stays valid.
    auto* p = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::string(p), expr);
    GlobalUnlock(block);
    GlobalFree(block);
    // No block: a failure with the length left at 0.
    length = 5;
    // The length was set to 5 just before, so the 0 checked next shows that it is written even
    // when the call fails.
    EXPECT_EQ(DbOp1137(s.n(), "x", 0, &length, &flag), DBERR_BADARGUMENT);
    EXPECT_EQ(length, 0);
}

TEST_F(RecordCalls, FieldHelpAndPictureRuleAreEmptyAndCheckTheField) {
    char buffer[16];
    WORD length = 9;
    // Having no text is a success with length 0, while a field that does not exist is an error.
    ASSERT_EQ(DbGetFieldAttr1065(s.n(), name, buffer, sizeof buffer, &length), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(DbGetFieldAttr1065(s.n(), 77, buffer, sizeof buffer, &length), DBERR_NOFIELD);
    BYTE value = 9;
    ASSERT_EQ(DbOp1140(s.n(), name, &value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(DbOp1140(s.n(), 77, &value), DBERR_NOFIELD);
}

TEST_F(RecordCalls, RecordSetFromEmptySpecificationsHoldsEveryRecordInOrder) {
    // A header byte and no criteria; no sort levels.
    const dbtest::GlobalBytes emptyRetrieve(std::string("\x03\0\0", 3));
    // The lengths are given because the data holds zero bytes. Without them the string would end
    // at the first zero and the block would be too short.
    const dbtest::GlobalBytes emptySort(std::string("\0\0", 2));
    struct Case {
        const char* what;
        const void* retrieve;
        const void* sort;
        bool one;
    } cases[] = {
        {"neither search nor sort", nullptr, nullptr, false},
        {"empty search and sort", emptyRetrieve.data(), emptySort.data(), false},
        {"an empty search alone", emptyRetrieve.data(), nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WORD set = 0;
        ASSERT_EQ(c.one ? DbOpenRecordSetFromSpec(s.n(), c.retrieve, &set)
                        : DbOpenRecordSet(s.n(), c.retrieve, c.sort, &set),
                  0);
        DWORD count = 0;
        ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
        EXPECT_EQ(count, 3u);
        std::string names;
        WORD rec = 0;
        // The loop stops at any status other than 0, so an error would look like the end of the
        // set. The comparison of the names catches a walk that ended early.
        while (DbNextRecord(s.n(), set, &rec) == 0) {
            names += s.text(rec, name) + ",";
            DbFreeHandle(s.n(), rec);
        }
        EXPECT_EQ(names, "Ann,Bob,Cy,");
        BYTE restricted = 9;
        ASSERT_EQ(DbIsRestricted(s.n(), set, &restricted), 0);
        // A search without criteria leaves out no record, so the set does not count as restricted.
        EXPECT_EQ(restricted, 0);
        DbCloseRecordSet(s.n(), set);
    }
}

TEST_F(RecordCalls, SearchAndSortDataOutsideEngineBlocksIsNotRead) {
    // The bytes themselves describe a search without criteria, so the refusal below is about where
    // they lie and not what they say.
    const unsigned char onStack[3] = {0, 0, 0};
    WORD set = 5;
    // Data that lies in no engine block has no known end: it is not read.
    EXPECT_EQ(DbOpenRecordSet(s.n(), onStack, nullptr, &set), DBERR_BADARGUMENT);
    BYTE restricted = 0;
    WORD rec = NewRecord();
    EXPECT_EQ(DbIsRestricted(s.n(), rec, &restricted), DBERR_BADHANDLE);
    DbFreeHandle(s.n(), rec);
}

} // namespace

namespace {

TEST_F(RecordCalls, RecordProgramSettingsSurviveReopening) {
    WORD first = 9, second = 9;
    ASSERT_EQ(DbRecordOp1081(s.n(), &first, &second), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // Two different values are used so that a swap of the two settings would show. Both must come
    // back after the database is closed and opened again.
    ASSERT_EQ(DbRecordOp1082(s.n(), 1, 2), 0);
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    EXPECT_EQ(DbRecordOp1081(s.n(), &first, &second), DBERR_NODATABASE);
    ASSERT_EQ(s.open(), 0);
    ASSERT_EQ(DbRecordOp1081(s.n(), &first, &second), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(DbRecordOp1081(s.n(), nullptr, &second), DBERR_BADARGUMENT);
}

TEST_F(RecordCalls, FieldEntryAttributesAndValueListsAreEmpty) {
    BYTE attr = 9;
    ASSERT_EQ(DbGetFieldAttr1072(s.n(), name, &attr), 0);
    EXPECT_EQ(attr, 0);
    EXPECT_EQ(DbGetFieldAttr1072(s.n(), 77, &attr), DBERR_NOFIELD);
    WORD help = 9;
    ASSERT_EQ(DbOp1155(s.n(), &help), 0);
    EXPECT_EQ(help, 0);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    const DWORD value = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(block));
    auto* p = static_cast<char*>(GlobalLock(block));
    // Marks the block so that the zero found later must have been written by the call as an empty
    // list.
    p[0] = 'x';
    GlobalUnlock(block);
    WORD count = 9;
    ASSERT_EQ(DbRecordOp1101(s.n(), name, &count, value), 0);
    EXPECT_EQ(count, 0);
    // The earlier pointer may not be used after GlobalUnlock, so the block is locked again to get
    // its present address.
    p = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ(p[0], 0);
    GlobalUnlock(block);
    EXPECT_EQ(DbRecordOp1101(s.n(), 77, &count, value), DBERR_NOFIELD);
    GlobalFree(block);
}

} // namespace
