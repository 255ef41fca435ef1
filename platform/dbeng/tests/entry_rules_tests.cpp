// The rules record entry follows for fields, the database's total, the
// session's record-settings value, and what record locks tell entry, on the
// real engine in a temporary directory.

#include "platform/dbeng/checksum_vfs.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/dbeng/tests/tool_run.h"
#include "platform/testkit/child_process.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

using dbtest::Session;

namespace {

// The texts of DbRecordOp1101's block.
std::vector<std::string> ValueList(Session& s, WORD field, WORD* status = nullptr) {
    // The block starts at 4 bytes, yet longer lists are read from it, so the call has to resize it
    // under the same handle. The helper keeps ownership and frees it below.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    const DWORD value = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(block));
    // A call that succeeds without storing a count must not pass for an empty list, hence a start
    // value other than 0.
    WORD count = 0xFFFF;
    const WORD st = DbRecordOp1101(s.n(), field, &count, value);
    // Without a status pointer, a failed call and a field with no values look alike to the caller:
    // both give an empty list.
    if (status)
        *status = st;
    std::vector<std::string> out;
    const char* p = static_cast<const char*>(GlobalLock(block));
    // Each value is copied up to its zero and the pointer steps past that zero. For "Red" and
    // "Green" it moves 4 bytes, then 6. A failed call reads nothing from the block.
    for (WORD i = 0; i < count && st == 0; ++i) {
        out.emplace_back(p);
        p += out.back().size() + 1;
    }
    GlobalUnlock(block);
    GlobalFree(block);
    return out;
}

// `count` values one after the other, each with its zero.
std::string Packed(const std::vector<std::string>& values) {
    std::string out;
    // The zero is appended as a character, so even an empty value takes up a byte: {"a", ""} packs
    // to an 'a' and two zeros, and the engine gets to see the empty one.
    for (const std::string& v : values)
        out += v + '\0';
    return out;
}

// The packed text has no end mark of its own, so the number of values travels beside it. The local
// string owns the bytes and must outlive the call.
WORD SetList(Session& s, WORD field, const std::vector<std::string>& values) {
    const std::string packed = Packed(values);
    return DbSetFieldValueList(s.n(), field, static_cast<WORD>(values.size()), packed.data());
}

class EntryRules : public dbtest::SmallDatabase {};

TEST_F(EntryRules, ValueListsAreKeptInOrderAndSurviveReopening) {
    // The order is not alphabetical, so a list that came back sorted would fail. The bytes above
    // 0x7F must return unchanged, \xFF among them.
    ASSERT_EQ(SetList(s, name, {"Red", "Green", "Blue \xE9", "\xFF"}), 0);
    EXPECT_EQ(ValueList(s, name), (std::vector<std::string>{"Red", "Green", "Blue \xE9", "\xFF"}));
    // Lists belong to single fields: setting one leaves the other field's list empty.
    EXPECT_TRUE(ValueList(s, qty).empty());
    // Reopening makes the second read come from the stored database instead of from anything the
    // session remembered.
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    EXPECT_EQ(ValueList(s, name), (std::vector<std::string>{"Red", "Green", "Blue \xE9", "\xFF"}));
    // A count of 0 with no text at all clears the list, and is no bad argument.
    ASSERT_EQ(DbSetFieldValueList(s.n(), name, 0, nullptr), 0);
    EXPECT_TRUE(ValueList(s, name).empty());
}

TEST_F(EntryRules, BadValueListsAreRefusedAndKeepTheOldList) {
    const WORD picture = s.addField("Photo", DBTYPE_PICTURE);
    // This list is the witness: it must still be there, alone, after every refusal below.
    ASSERT_EQ(SetList(s, name, {"Kept"}), 0);
    std::vector<std::string> tooMany(DB_MAXVALUES + 1, "x");
    struct Case {
        const char* what;
        WORD field;
        std::vector<std::string> values;
        WORD status;
    } cases[] = {
        {"an empty value", name, {"a", ""}, DBERR_BADARGUMENT},
        {"a control character", name, {"a\tb"}, DBERR_BADARGUMENT},
        {"a value too long", name, {std::string(DB_MAXVALUETEXT + 1, 'v')}, DBERR_BADARGUMENT},
        {"too many values", name, tooMany, DBERR_BADARGUMENT},
        {"a picture field", picture, {"a"}, DBERR_BADARGUMENT},
        {"no such field", 77, {"a"}, DBERR_NOFIELD},
    };
    // The list of `name` is read again even when the call aimed at another field, so a refused
    // list that landed in the wrong place would show as well.
    for (const Case& c : cases) {
        EXPECT_EQ(SetList(s, c.field, c.values), c.status) << c.what;
        EXPECT_EQ(ValueList(s, name), std::vector<std::string>{"Kept"}) << c.what;
    }
    // The longest value and the most values are taken.
    EXPECT_EQ(SetList(s, name, {std::string(DB_MAXVALUETEXT, 'v')}), 0);
    // Equal values are accepted, and the list replaces the old one. Were it added to the long
    // value stored just before, the total would be DB_MAXVALUES + 1.
    EXPECT_EQ(SetList(s, name, std::vector<std::string>(DB_MAXVALUES, "x")), 0);
    EXPECT_EQ(ValueList(s, name).size(), DB_MAXVALUES);
}

TEST_F(EntryRules, ARequiredFieldLeftEmptyRefusesTheNewRecordNamingIt) {
    const WORD picture = s.addField("Photo", DBTYPE_PICTURE);
    ASSERT_EQ(DbSetFieldRequired(s.n(), qty, 1), 0);
    ASSERT_EQ(DbSetFieldRequired(s.n(), picture, 1), 0);
    // Only 0 and 1 are rules. The refused 2 must leave the 1 set above, because the first refusal
    // below depends on `qty` still being required.
    EXPECT_EQ(DbSetFieldRequired(s.n(), qty, 2), DBERR_BADARGUMENT);
    // 9 is neither answer, so a call that stored nothing would be caught.
    BYTE rule = 9;
    ASSERT_EQ(DbOp1140(s.n(), picture, &rule), 0);
    EXPECT_EQ(rule, 1);
    ASSERT_EQ(DbOp1140(s.n(), name, &rule), 0);
    EXPECT_EQ(rule, 0);

    // The first required field in database order is named.
    EXPECT_EQ(s.addRecord({{name, "Ann"}}), DBERR_REQUIRED);
    DBSTATUSRECORD status{};
    // The return value says only that a required field is empty. Which one it is stands in the
    // session status, as the field's id in `subject`.
    ASSERT_EQ(DbGetSessionStatus(s.n(), &status), 0);
    EXPECT_EQ(status.status, DBERR_REQUIRED);
    EXPECT_EQ(status.subject, qty);
    // With `qty` filled, the check goes on to the next required field, the picture.
    EXPECT_EQ(s.addRecord({{name, "Ann"}, {qty, "3"}}), DBERR_REQUIRED);
    ASSERT_EQ(DbGetSessionStatus(s.n(), &status), 0);
    EXPECT_EQ(status.subject, picture);
    // Neither refused attempt may leave a partly filled record behind.
    EXPECT_EQ(s.count(), 0u);

    // Without the rule the record goes in.
    ASSERT_EQ(DbSetFieldRequired(s.n(), picture, 0), 0);
    EXPECT_EQ(s.addRecord({{name, "Ann"}, {qty, "3"}}), 0);
    EXPECT_EQ(s.count(), 1u);
}

TEST_F(EntryRules, EntryAttributesAreKeptTogetherAndChecked) {
    BYTE skipped = 9, protect = 9;
    ASSERT_EQ(DbGetFieldEntryAttributes(s.n(), name, &skipped, &protect), 0);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(protect, 0);
    // The two fields get opposite pairs, (1, 0) and (0, 1), so swapped flags or mixed-up fields
    // cannot go unnoticed.
    ASSERT_EQ(DbSetFieldEntryAttributes(s.n(), name, 1, 0), 0);
    ASSERT_EQ(DbSetFieldEntryAttributes(s.n(), qty, 0, 1), 0);
    // A bad second word stores neither.
    EXPECT_EQ(DbSetFieldEntryAttributes(s.n(), name, 0, 2), DBERR_BADARGUMENT);
    EXPECT_EQ(DbSetFieldEntryAttributes(s.n(), 77, 0, 0), DBERR_NOFIELD);
    // After the reopening, `name` must still read 1 and 0. Had the refused pair (0, 2) stored its
    // valid first half, `skipped` would now be 0.
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    ASSERT_EQ(DbGetFieldEntryAttributes(s.n(), name, &skipped, &protect), 0);
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(protect, 0);
    ASSERT_EQ(DbGetFieldEntryAttributes(s.n(), qty, &skipped, &protect), 0);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(protect, 1);
    EXPECT_EQ(DbGetFieldEntryAttributes(s.n(), 77, &skipped, &protect), DBERR_NOFIELD);
}

TEST_F(EntryRules, DatabaseTotalCountsEveryRecord) {
    DWORD total = 9;
    ASSERT_EQ(DbGetDatabaseTotal(s.n(), &total), 0);
    EXPECT_EQ(total, 0u);
    for (const char* n : {"Ann", "Bob", "Cy"})
        ASSERT_EQ(s.addRecord({{name, n}}), 0);
    ASSERT_EQ(DbGetDatabaseTotal(s.n(), &total), 0);
    EXPECT_EQ(total, 3u);
    EXPECT_EQ(DbGetDatabaseTotal(s.n(), nullptr), DBERR_BADARGUMENT);
    // The total needs an open database: the same call with a good pointer is refused once it is
    // closed.
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    EXPECT_EQ(DbGetDatabaseTotal(s.n(), &total), DBERR_NODATABASE);
}

TEST_F(EntryRules, SessionSettingStartsAtZeroAndBelongsToItsSession) {
    DWORD value = 9;
    ASSERT_EQ(DbGetSessionSetting(s.n(), &value), 0);
    EXPECT_EQ(value, 0u);
    // The highest and the lowest bit are both set, so a value cut to 16 bits on its way would not
    // compare equal.
    ASSERT_EQ(DbSetSessionSetting(s.n(), 0x80000001u), 0);
    ASSERT_EQ(DbGetSessionSetting(s.n(), &value), 0);
    EXPECT_EQ(value, 0x80000001u);
    // The second session is never opened here, so reading the setting needs no open database. It
    // starts at 0 although the first session has just changed its own.
    Session other(file);
    ASSERT_EQ(DbGetSessionSetting(other.n(), &value), 0);
    EXPECT_EQ(value, 0u);
}

// Two sessions on one database, each with a handle on its first record.
class EntryLocks : public dbtest::SmallDatabase {
protected:
    // The record has to exist before either set is opened, since both sessions then fetch a handle
    // on the first record. `mine` and `theirs` are thus two separate handles on the same record.
    void SetUp() override {
        SmallDatabase::SetUp();
        ASSERT_EQ(s.addRecord({{name, "Ann"}, {qty, "1"}}), 0);
        ASSERT_EQ(other.open(), 0);
        ASSERT_EQ(DbOpenAllRecords(s.n(), &mySet), 0);
        ASSERT_EQ(DbOpenAllRecords(other.n(), &theirSet), 0);
        ASSERT_EQ(DbFirstRecord(s.n(), mySet, &mine), 0);
        ASSERT_EQ(DbFirstRecord(other.n(), theirSet, &theirs), 0);
    }
    // Handles go before the sets they came from, each through its own session. The statuses are
    // ignored, as this is only cleaning up.
    void TearDown() override {
        DbFreeHandle(s.n(), mine);
        DbFreeHandle(other.n(), theirs);
        DbCloseRecordSet(s.n(), mySet);
        DbCloseRecordSet(other.n(), theirSet);
    }
    // Changes the text held by the handle only; DbUpdateRecord is what writes the record. The
    // length is passed without the closing zero.
    WORD Put(Session& who, WORD handle, WORD field, const char* text) {
        return DbPutFieldText(who.n(), handle, field, text, static_cast<WORD>(std::strlen(text)));
    }

    Session other{file};
    WORD mySet = 0, theirSet = 0, mine = 0, theirs = 0;
};

TEST_F(EntryLocks, MarkedFlagTellsWhetherAnotherSessionChangedTheRecord) {
    BYTE flag = 9;
    ASSERT_EQ(DbLockHandle(s.n(), mine, &flag), 0);
    EXPECT_EQ(flag, 0);
    // The lock is given back after each look, so that the next DbLockHandle compares afresh and
    // the other session's update further down is not refused.
    ASSERT_EQ(DbUnlockHandle(s.n(), mine), 0);

    // A change of this handle's own is no mark.
    ASSERT_EQ(Put(s, mine, qty, "5"), 0);
    ASSERT_EQ(DbLockHandle(s.n(), mine, &flag), 0);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(DbUnlockHandle(s.n(), mine), 0);

    // The other session stores its change while `mine` still holds what it read earlier. The lock
    // is granted all the same, and only the flag tells that the handle is out of date.
    ASSERT_EQ(Put(other, theirs, name, "Anna"), 0);
    ASSERT_EQ(DbUpdateRecord(other.n(), theirs), 0);
    ASSERT_EQ(DbLockHandle(s.n(), mine, &flag), 0);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(DbUnlockHandle(s.n(), mine), 0);

    // A new record is never marked.
    WORD fresh = 0;
    ASSERT_EQ(DbCreateHandle(s.n(), &fresh, DBHANDLE_RECORD), 0);
    flag = 9;
    ASSERT_EQ(DbLockHandle(s.n(), fresh, &flag), 0);
    EXPECT_EQ(flag, 0);
    DbFreeHandle(s.n(), fresh);
}

TEST_F(EntryLocks, MarkedFlagIsSetForARecordDeletedMeanwhile) {
    // The lock call still succeeds on a record that is gone, so the caller has to look at the
    // flag, not just at the status.
    ASSERT_EQ(DbDeleteRecord(other.n(), theirs), 0);
    BYTE flag = 0;
    ASSERT_EQ(DbLockHandle(s.n(), mine, &flag), 0);
    EXPECT_EQ(flag, 1);
}

TEST_F(EntryLocks, DatabaseLockOfAnotherProgramRefusesRecordLocks) {
    // The database lock shuts every other program out at its open, so a
    // holder while this one has the database open is forced into the lock
    // table: a program on another machine.
    sqlite3* raw = nullptr;
    // Through the engine's own file layer, so the pages keep their checksums.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, dbeng::ChecksumVfsName()),
              SQLITE_OK);
    // The owner number serves to find this row again for the DELETE below. The user and host come
    // back in the session's status text as "mass on elsewhere".
    ASSERT_EQ(sqlite3_exec(raw,
                           "INSERT INTO locks(owner, kind, rid, user, host, pid, started) "
                           "VALUES (424242, 1, 0, 'mass', 'elsewhere', 1, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    BYTE flag = 9;
    EXPECT_EQ(DbLockHandle(s.n(), mine, &flag), DBERR_LOCKREFUSED);
    EXPECT_NE(s.statusText().find("mass on elsewhere"), std::string::npos) << s.statusText();
    // A change, which locks the record too, is refused alike.
    ASSERT_EQ(Put(s, mine, qty, "7"), 0);
    EXPECT_EQ(DbUpdateRecord(s.n(), mine), DBERR_LOCKREFUSED);
    ASSERT_EQ(
        sqlite3_exec(raw, "DELETE FROM locks WHERE owner = 424242", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(raw);
    // With the row gone the same handle works again. The refused update kept the "7" in the
    // handle, so it is stored now without a second Put.
    EXPECT_EQ(DbLockHandle(s.n(), mine, &flag), 0);
    EXPECT_EQ(DbUpdateRecord(s.n(), mine), 0);
    EXPECT_EQ(s.text(mine, qty, false), "7");
}

// The tool's rules on a database it made, read back by this program.
TEST(DbprobeRules, SetsEveryRuleOfAFieldAndRefusesMistakesWholly) {
    testkit::TempDir dir;
    const std::string db = dir.file("rules.zdb");
    using dbtest::Probe;
    using dbtest::RunTool;
    ASSERT_EQ(RunTool(dir, {Probe(), "create", db, "Code:text,Photo:picture"}).exit, 0);
    // Repeating `value=` builds a list in the order given. The tool takes its arguments in UTF-8,
    // whereas the engine's text read below holds one byte for the accented letter.
    auto set =
        RunTool(dir, {Probe(), "rules", db, "Code", "help=Two lines\nof help", "template=999-AA",
                      "value=Caf\xC3\xA9", "value=Tea", "required=1", "skip=0", "protect=1"});
    ASSERT_EQ(set.exit, 0) << set.err;
    // A mistake anywhere changes nothing, not even the rules before it.
    for (const char* bad : {"required=2", "colour=red", "help"}) {
        auto refused = RunTool(dir, {Probe(), "rules", db, "Code", "value=Milk", bad});
        EXPECT_EQ(refused.exit, 1) << bad;
        EXPECT_FALSE(refused.err.empty()) << bad;
    }
    EXPECT_EQ(RunTool(dir, {Probe(), "rules", db, "Nothing", "required=1"}).exit, 1);

    Session s(db);
    ASSERT_EQ(s.open(), 0);
    WORD code = 0;
    // Index 0 is `Code`, the first field given to the tool's create command.
    ASSERT_EQ(DbGetFieldIdByIndex(s.n(), 0, &code), 0);
    EXPECT_EQ(ValueList(s, code), (std::vector<std::string>{"Caf\xE9", "Tea"}));
    char help[64] = {};
    WORD length = 0;
    ASSERT_EQ(DbGetFieldAttr1065(s.n(), code, help, sizeof help, &length), 0);
    // The engine keeps a line break in help text as the two bytes FF 01, not as the newline the
    // tool was given.
    EXPECT_EQ(std::string(help, length), "Two lines\xFF\x01of help");
    // The start values all differ from the expected 1, 0 and 1, so each must really be written by
    // the calls.
    BYTE required = 0, skipped = 9, protect = 0;
    ASSERT_EQ(DbOp1140(s.n(), code, &required), 0);
    EXPECT_EQ(required, 1);
    ASSERT_EQ(DbGetFieldEntryAttributes(s.n(), code, &skipped, &protect), 0);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(protect, 1);
    // The templates come as a handle that is read like a record, one text for each field. The
    // caller frees it.
    WORD templates = 0;
    ASSERT_EQ(DbGetFieldSpec40(s.n(), &templates), 0);
    EXPECT_EQ(s.text(templates, code, false), "999-AA");
    DbFreeHandle(s.n(), templates);
}

TEST(DbprobeHold, HoldsTheRecordUntilItsInputCloses) {
    testkit::TempDir dir;
    const std::string db = dir.file("hold.zdb");
    using dbtest::Probe;
    using dbtest::RunTool;
    ASSERT_EQ(RunTool(dir, {Probe(), "create", db, "Name:text"}).exit, 0);
    ASSERT_EQ(RunTool(dir, {Probe(), "add", db}, "Ann\nBob\n").exit, 0);
    // One round lets the holder end normally, the other kills it. The session lives inside the
    // loop, so its own locks are gone before the next holder asks for the record.
    for (bool killed : {false, true}) {
        testkit::ChildProcess holder({Probe(), "hold", db, "1"});
        // Waiting for this line removes the race: the holder has its lock before this program
        // tries for one.
        ASSERT_EQ(holder.ReadLine(), "held");
        Session s(db);
        ASSERT_EQ(s.open(), 0);
        WORD set = 0, first = 0, second = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        // Positions count from 0, so the holder's "1" is the second record, Bob. The first must
        // stay free to lock.
        ASSERT_EQ(DbGotoRecord(s.n(), set, 0, &first), 0);
        ASSERT_EQ(DbGotoRecord(s.n(), set, 1, &second), 0);
        BYTE flag = 0;
        EXPECT_EQ(DbLockHandle(s.n(), first, &flag), 0);
        EXPECT_EQ(DbLockHandle(s.n(), second, &flag), DBERR_LOCKED);
        char text[DB_RECORDTEXTSIZE] = {};
        // A lock held elsewhere stops locking, not reading.
        ASSERT_EQ(DbGetRecordText(s.n(), second, text), 0);
        EXPECT_STRNE(text, "");
        // A killed holder has no chance to release anything, yet its lock must not outlive it. The
        // lock below is tried once, without waiting or retrying.
        if (killed) {
            holder.KillHard();
        } else {
            holder.CloseInput();
            EXPECT_EQ(holder.Wait(), 0);
        }
        EXPECT_EQ(DbLockHandle(s.n(), second, &flag), 0) << s.statusText();
    }
}

} // namespace
