// The engine on real files in a temporary directory.

#include "platform/dbeng/checksum_vfs.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/testkit/planted_links.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

using dbtest::Log;
using dbtest::Session;

namespace {

struct FreshLog {
    FreshLog() { Log() = dbtest::CallbackLog{}; }
};

// Makes a database with one field of every type but picture.
struct AllTypes {
    WORD name, price, qty, when, at, ok, tags, note;
    explicit AllTypes(Session& s) {
        name = s.addField("Name", DBTYPE_TEXT);
        price = s.addField("Price", DBTYPE_MONEY, -1, 1);
        qty = s.addField("Qty", DBTYPE_NUMBER, 2, 1);
        when = s.addField("When", DBTYPE_DATE);
        at = s.addField("At", DBTYPE_TIME);
        ok = s.addField("Ok", DBTYPE_YESNO);
        tags = s.addField("Tags", DBTYPE_KEYWORD);
        note = s.addField("Note", DBTYPE_TEXT);
    }
};

class Engine : public ::testing::Test {
protected:
    FreshLog fresh;
    testkit::TempDir dir;
    std::string file = dir.file("shop.zdb");
};

TEST_F(Engine, CreatesBothFilesAndValuesReadBackAfterReopen) {
    // Texts with Windows-1252 letters (é, €, ß) and a line break pair.
    const std::string cafe = "Caf\xE9 \x80 Stra\xDF"
                             "e";
    const std::string twoLines = "first\xFF\x01second";
    struct Case {
        int field;
        std::string input, display, plain;
    } cases[] = {
        {0, cafe, cafe, cafe},
        {1, "$1,234.5", "$1,234.50", "1234.50"},
        {2, "1234567.891", "1,234,567.89", "1234567.891"},
        {3, "3/14/2024", "03/14/2024", "03/14/2024"},
        {4, "2:05 PM", "14:05", "14:05"},
        {5, "yes", "Yes", "Yes"},
        {6, "red;blue", "red;blue", "red;blue"},
        {7, twoLines, twoLines, twoLines},
    };
    {
        Session s(file);
        ASSERT_EQ(DbCreateDatabase(s.n()), 0) << s.statusText();
        AllTypes f(s);
        WORD ids[] = {f.name, f.price, f.qty, f.when, f.at, f.ok, f.tags, f.note};
        std::vector<std::pair<WORD, std::string>> values;
        for (auto& c : cases)
            values.emplace_back(ids[c.field], c.input);
        ASSERT_EQ(s.addRecord(values), 0) << s.statusText();
        ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("shop.zdb")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("shop.zdx")));
    Session s(file);
    ASSERT_EQ(s.open(), 0) << s.statusText();
    EXPECT_EQ(Log().recoverWarnings, 0);
    WORD count = 0;
    ASSERT_EQ(DbGetFieldCount(s.n(), &count), 0);
    ASSERT_EQ(count, 8);
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
    for (auto& c : cases) {
        WORD id = 0;
        ASSERT_EQ(DbGetFieldIdByIndex(s.n(), static_cast<WORD>(c.field), &id), 0);
        EXPECT_EQ(s.text(rec, id, true), c.display) << "field " << c.field;
        EXPECT_EQ(s.text(rec, id, false), c.plain) << "field " << c.field;
        WORD length = 0;
        ASSERT_EQ(DbListItem(s.n(), rec, id, &length), 0);
        EXPECT_GE(length, c.display.size());
    }
    char label[80];
    ASSERT_EQ(DbGetFieldLabel(s.n(), 1, label), 0);
    EXPECT_STREQ(label, "Name");
    WORD info = 0;
    ASSERT_EQ(DbGetFieldInfo(s.n(), 2, &info), 0);
    EXPECT_EQ(info, DBTYPE_MONEY);
}

TEST_F(Engine, ChangesAndDeletionsLastAndRefusedValuesChangeNothing) {
    Session s(file);
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    AllTypes f(s);
    ASSERT_EQ(s.addRecord({{f.name, "one"}, {f.qty, "1"}}), 0);
    ASSERT_EQ(s.addRecord({{f.name, "two"}, {f.qty, "2"}}), 0);
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
    struct Bad {
        WORD field;
        const char* text;
    } bad[] = {{f.qty, "abc"},     {f.when, "2/30/2024"}, {f.at, "25:00"},   {f.ok, "maybe"},
               {f.price, "1.2.3"}, {f.when, "13/1/2024"}, {f.at, "13:00 PM"}};
    for (auto& b : bad) {
        EXPECT_EQ(DbPutFieldText(s.n(), rec, b.field, b.text, static_cast<WORD>(strlen(b.text))),
                  DBERR_BADVALUE)
            << b.text;
        DBSTATUSRECORD r{};
        DbGetSessionStatus(s.n(), &r);
        EXPECT_EQ(r.status, DBERR_BADVALUE);
        EXPECT_NE(std::string(r.text).find(b.text), std::string::npos) << r.text;
    }
    ASSERT_EQ(DbPutFieldText(s.n(), rec, f.name, "uno", 3), 0);
    ASSERT_EQ(DbUpdateRecord(s.n(), rec), 0) << s.statusText();
    WORD second = 0;
    ASSERT_EQ(DbNextRecord(s.n(), set, &second), 0);
    ASSERT_EQ(DbDeleteRecord(s.n(), second), 0) << s.statusText();
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);

    ASSERT_EQ(s.open(), 0);
    EXPECT_EQ(s.count(), 1u);
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
    EXPECT_EQ(s.text(rec, f.name), "uno");
    EXPECT_EQ(s.text(rec, f.qty), "1.00");
    EXPECT_EQ(DbNextRecord(s.n(), set, &rec), DBERR_NORECORD);
}

// A text refused for a field a new record has no value for yet leaves the
// field without one: read, added and stored empty, and a later text for it
// taken as for any field.
TEST_F(Engine, ARefusedTextLeavesANewRecordWithoutThatValue) {
    Session s(file);
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    AllTypes f(s);
    const struct {
        WORD field;
        const char* bad;
        const char* good;
        const char* stored; // the good text as read back
    } cases[] = {
        {f.qty, "abc", "7", "7.00"},
        {f.when, "2/30/2024", "3/1/2024", "03/01/2024"},
        {f.at, "25:00", "9:30", "09:30"},
        {f.ok, "maybe", "no", "No"},
        {f.price, "1.2.3", "2.5", "$2.50"},
        {f.when, "13/1/2024", "1/13/2024", "01/13/2024"},
        {f.at, "13:00 PM", "1:00 PM", "13:00"},
    };
    const auto put = [&](WORD h, WORD field, const char* text) {
        return DbPutFieldText(s.n(), h, field, text, static_cast<WORD>(strlen(text)));
    };
    WORD number = 0;
    for (const auto& c : cases)
        for (bool first : {true, false}) {
            SCOPED_TRACE(std::string(c.bad) + (first ? ", put first" : ", put after the name"));
            const std::string name = "r" + std::to_string(++number);
            WORD h = 0;
            ASSERT_EQ(DbCreateHandle(s.n(), &h, DBHANDLE_RECORD), 0);
            if (!first) {
                ASSERT_EQ(put(h, f.name, name.c_str()), 0);
            }
            EXPECT_EQ(put(h, c.field, c.bad), DBERR_BADVALUE);
            EXPECT_EQ(s.text(h, c.field), "");
            if (first) {
                ASSERT_EQ(put(h, f.name, name.c_str()), 0);
            }
            ASSERT_EQ(DbAddRecord(s.n(), h), 0) << s.statusText();
            EXPECT_EQ(s.text(h, c.field), "");
            // The same handle, now a stored record, takes the good text.
            ASSERT_EQ(put(h, c.field, c.good), 0) << s.statusText();
            ASSERT_EQ(DbUpdateRecord(s.n(), h), 0) << s.statusText();
            // Refused over a value, the text leaves that value.
            EXPECT_EQ(put(h, c.field, c.bad), DBERR_BADVALUE);
            EXPECT_EQ(s.text(h, c.field), c.stored);
            ASSERT_EQ(DbFreeHandle(s.n(), h), 0);
        }
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    for (const auto& c : cases)
        for (int twice = 0; twice < 2; ++twice) {
            SCOPED_TRACE(c.bad);
            ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
            EXPECT_EQ(s.text(rec, c.field), c.stored);
            for (WORD other : {f.qty, f.when, f.at, f.ok, f.price}) {
                if (other != c.field) {
                    EXPECT_EQ(s.text(rec, other), "") << other;
                }
            }
            DbFreeHandle(s.n(), rec);
        }
    EXPECT_EQ(DbNextRecord(s.n(), set, &rec), DBERR_NORECORD);
}

TEST_F(Engine, RecordSetStepsBothWaysGoesToPositionsAndCounts) {
    Session s(file);
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    WORD n = s.addField("N", DBTYPE_NUMBER);
    const int total = 3000; // beyond one block of the position directory
    ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
    for (int i = 0; i < total; ++i)
        ASSERT_EQ(s.addRecord({{n, std::to_string(i)}}), 0);
    ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    DWORD count = 0;
    ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
    EXPECT_EQ(count, static_cast<DWORD>(total));
    EXPECT_EQ(DbPrevRecord(s.n(), set, &rec), DBERR_NORECORD);
    for (int i = 0; i < total; ++i) {
        ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
        ASSERT_EQ(s.text(rec, n), std::to_string(i));
        DbFreeHandle(s.n(), rec);
    }
    EXPECT_EQ(DbNextRecord(s.n(), set, &rec), DBERR_NORECORD);
    ASSERT_EQ(DbCurrentRecord(s.n(), set, &rec), 0);
    EXPECT_EQ(s.text(rec, n), std::to_string(total - 1));
    for (int i = total - 2; i >= 0; --i) {
        ASSERT_EQ(DbPrevRecord(s.n(), set, &rec), 0);
        ASSERT_EQ(s.text(rec, n), std::to_string(i));
        DbFreeHandle(s.n(), rec);
    }
    EXPECT_EQ(DbPrevRecord(s.n(), set, &rec), DBERR_NORECORD);
    for (LONG pos : {0, 1, 1023, 1024, 1025, 2047, 2048, 2999}) {
        ASSERT_EQ(DbGotoRecord(s.n(), set, pos, &rec), 0) << pos;
        EXPECT_EQ(s.text(rec, n), std::to_string(pos));
        DbFreeHandle(s.n(), rec);
    }
    rec = 77;
    EXPECT_EQ(DbGotoRecord(s.n(), set, total, &rec), DBERR_NORECORD);
    EXPECT_EQ(rec, 0);
    EXPECT_EQ(DbGotoRecord(s.n(), set, -1, &rec), DBERR_NORECORD);
    ASSERT_EQ(DbGotoRecord(s.n(), set, 10, &rec), 0);
    ASSERT_EQ(DbMoveRecord(s.n(), set, 5, &rec), 0);
    EXPECT_EQ(s.text(rec, n), "15");
    ASSERT_EQ(DbMoveRecord(s.n(), set, -15, &rec), 0);
    EXPECT_EQ(s.text(rec, n), "0");
    EXPECT_EQ(DbMoveRecord(s.n(), set, -1, &rec), DBERR_NORECORD);

    // A deleted record leaves the set: position 0, then 1500, then the count.
    ASSERT_EQ(DbGotoRecord(s.n(), set, 0, &rec), 0);
    ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0);
    ASSERT_EQ(DbGotoRecord(s.n(), set, 0, &rec), 0);
    EXPECT_EQ(s.text(rec, n), "1");
    ASSERT_EQ(DbGotoRecord(s.n(), set, 1500, &rec), 0);
    EXPECT_EQ(s.text(rec, n), "1501");
    ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
    EXPECT_EQ(count, static_cast<DWORD>(total - 1));
    ASSERT_EQ(DbCloseRecordSet(s.n(), set), 0);
    EXPECT_EQ(DbNextRecord(s.n(), set, &rec), DBERR_BADHANDLE);
}

// A new database of `total` records, numbered from 0 in a number field,
// added in bulk; answers the field.
WORD NumberedRecords(Session& s, int total) {
    EXPECT_EQ(DbCreateDatabase(s.n()), 0);
    const WORD n = s.addField("N", DBTYPE_NUMBER);
    EXPECT_EQ(DbBeginBulkUpdate(s.n()), 0);
    for (int i = 0; i < total; ++i)
        EXPECT_EQ(s.addRecord({{n, std::to_string(i)}}), 0);
    EXPECT_EQ(DbEndBulkUpdate(s.n()), 0);
    return n;
}

// Two sessions on a new database of `total` numbered records, each with a
// set of every record open, and the numbers of the records in order.
struct TwoSessions {
    TwoSessions(const std::string& file, int total) : s(file), other(file), model(total) {
        n = NumberedRecords(s, total);
        EXPECT_EQ(other.open(), 0);
        EXPECT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        EXPECT_EQ(DbOpenAllRecords(other.n(), &otherSet), 0);
        for (int i = 0; i < total; ++i)
            model[static_cast<std::size_t>(i)] = i;
    }
    Session s, other;
    WORD n = 0, set = 0, otherSet = 0;
    std::vector<int> model;
};

// Walks of every length from a jump: each crosses the ends of the batches
// read ahead (which grow as the walk goes on, and are sized after the walk
// before), and none loses, repeats or reorders a record, also when this
// session deletes a record still ahead of the walk.
TEST_F(Engine, WalksAfterJumpsAnswerEveryRecordInOrder) {
    Session s(file);
    const int total = 2000;
    const WORD n = NumberedRecords(s, total);
    std::vector<int> model(total);
    for (int i = 0; i < total; ++i)
        model[i] = i;
    struct Case {
        LONG position;
        int walk;    // records after the one gone to
        int delete_; // a record this far ahead is deleted on the way (0: none)
    } cases[] = {
        {5, 100, 0}, {900, 41, 0}, {300, 41, 0},  {301, 1, 0},   {1200, 300, 20},
        {40, 16, 0}, {40, 17, 3},  {1700, 33, 0}, {1980, 30, 0}, {0, 600, 250},
    };
    WORD set = 0, other = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbOpenAllRecords(s.n(), &other), 0);
    for (const Case& c : cases) {
        const std::string at = "from " + std::to_string(c.position);
        ASSERT_EQ(DbGotoRecord(s.n(), set, c.position, &rec), 0) << at;
        EXPECT_EQ(s.text(rec, n), std::to_string(model[c.position])) << at;
        DbFreeHandle(s.n(), rec);
        std::size_t p = static_cast<std::size_t>(c.position);
        for (int k = 1; k <= c.walk; ++k) {
            if (c.delete_ && k == 2) {
                const std::size_t gone = p + static_cast<std::size_t>(c.delete_);
                ASSERT_EQ(DbGotoRecord(s.n(), other, static_cast<LONG>(gone), &rec), 0) << at;
                ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0) << at;
                DbFreeHandle(s.n(), rec);
                model.erase(model.begin() + static_cast<long>(gone));
            }
            const WORD st = DbNextRecord(s.n(), set, &rec);
            if (++p >= model.size()) {
                EXPECT_EQ(st, DBERR_NORECORD) << at << ", past the last";
                break;
            }
            ASSERT_EQ(st, 0) << at << ", step " << k;
            ASSERT_EQ(s.text(rec, n), std::to_string(model[p])) << at << ", step " << k;
            DbFreeHandle(s.n(), rec);
        }
    }
}

// More own changes than the set can follow one by one (a walk changing
// every record), then additions and deletions: the count stays that of the
// records, and positions up to it reach them.
TEST_F(Engine, CountFollowsAdditionsAndDeletionsAfterAWalkOfManyChanges) {
    Session s(file);
    const int total = 10000;
    const WORD n = NumberedRecords(s, total);
    WORD set = 0, walk = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    EXPECT_EQ(s.count(), static_cast<DWORD>(total));
    DWORD count = 0;
    ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
    ASSERT_EQ(DbOpenAllRecords(s.n(), &walk), 0);
    ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
    while (DbNextRecord(s.n(), walk, &rec) == 0) {
        ASSERT_EQ(DbPutFieldText(s.n(), rec, n, "7", 1), 0);
        ASSERT_EQ(DbUpdateRecord(s.n(), rec), 0);
        DbFreeHandle(s.n(), rec);
    }
    ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(s.addRecord({{n, "1"}}), 0);
    for (LONG p : {0, 5000}) {
        ASSERT_EQ(DbGotoRecord(s.n(), set, p, &rec), 0);
        ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0);
        DbFreeHandle(s.n(), rec);
    }
    ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
    EXPECT_EQ(count, static_cast<DWORD>(total + 1));
    ASSERT_EQ(DbGotoRecord(s.n(), set, total, &rec), 0);
    EXPECT_EQ(s.text(rec, n), "1");
    DbFreeHandle(s.n(), rec);
    EXPECT_EQ(DbGotoRecord(s.n(), set, total + 1, &rec), DBERR_NORECORD);
}

// A position gone to right after a count, when another connection deleted
// or added records in between: the record shown is the one at that
// position now, and a position past the new end is refused.
TEST_F(Engine, APositionGoneToAfterACountFindsAnotherConnectionsChangeInBetween) {
    TwoSessions two(file, 600);
    Session &s = two.s, &other = two.other;
    const WORD n = two.n, set = two.set, otherSet = two.otherSet;
    std::vector<int>& model = two.model;
    WORD rec = 0;
    const auto deleteAt = [&](LONG p) {
        ASSERT_EQ(DbGotoRecord(other.n(), otherSet, p, &rec), 0);
        ASSERT_EQ(DbDeleteRecord(other.n(), rec), 0) << other.statusText();
        DbFreeHandle(other.n(), rec);
        model.erase(model.begin() + p);
    };
    const auto add = [&](int value) {
        ASSERT_EQ(other.addRecord({{n, std::to_string(value)}}), 0);
        model.push_back(value);
    };
    // Each change is made twice: once between a count and a position within
    // the records, once between a count and the position just past them.
    struct Case {
        const char* change;
        std::function<void()> make;
        LONG position; // after the first change
    } cases[] = {
        {"a record before the position deleted", [&] { deleteAt(100); }, 300},
        {"the last record deleted", [&] { deleteAt(static_cast<LONG>(model.size()) - 1); }, 596},
        {"records added", [&] { add(1000), add(1001); }, 597},
        {"a record at the position deleted", [&] { deleteAt(400); }, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        DWORD count = 0;
        ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
        ASSERT_EQ(count, model.size());
        c.make();
        ASSERT_LT(static_cast<std::size_t>(c.position), model.size());
        ASSERT_EQ(DbGotoRecord(s.n(), set, c.position, &rec), 0);
        EXPECT_EQ(s.text(rec, n), std::to_string(model[static_cast<std::size_t>(c.position)]));
        DbFreeHandle(s.n(), rec);
        ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
        ASSERT_EQ(count, model.size());
        c.make();
        EXPECT_EQ(DbGotoRecord(s.n(), set, static_cast<LONG>(model.size()), &rec), DBERR_NORECORD);
    }
}

// Deletions and additions of every shape the position directory follows: in
// the middle of a long run of ids, at its ends, near them, every other record
// of a stretch, a whole block, the last record and an addition after it. After
// each, every position of the set kept open (which followed the changes) and
// of a set opened afresh (which reads them) holds the record the test knows
// to be there, and the count is that of the records.
TEST_F(Engine, EveryPositionHoldsItsRecordAfterDeletionsInAndAroundRunsOfIds) {
    Session s(file);
    // Two stretches of 2000 records: the first changed in bulk, the second
    // one record at a time.
    const int total = 4000;
    const WORD n = NumberedRecords(s, total);
    std::vector<int> model(total);
    for (int i = 0; i < total; ++i)
        model[i] = i;
    int next = total; // the number of the next record added
    WORD kept = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &kept), 0);
    const auto expectEveryPosition = [&](WORD set, const char* which) {
        SCOPED_TRACE(which);
        DWORD count = 0;
        ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
        ASSERT_EQ(count, model.size());
        for (std::size_t p = 0; p < model.size(); ++p) {
            ASSERT_EQ(DbGotoRecord(s.n(), set, static_cast<LONG>(p), &rec), 0) << p;
            ASSERT_EQ(s.text(rec, n), std::to_string(model[p])) << "position " << p;
            DbFreeHandle(s.n(), rec);
        }
        EXPECT_EQ(DbGotoRecord(s.n(), set, static_cast<LONG>(model.size()), &rec), DBERR_NORECORD);
    };
    // Deletes the record numbered `number` through the kept set.
    const auto erase = [&](int number) {
        const auto at = std::find(model.begin(), model.end(), number);
        ASSERT_NE(at, model.end()) << number;
        const LONG p = static_cast<LONG>(at - model.begin());
        ASSERT_EQ(DbGotoRecord(s.n(), kept, p, &rec), 0);
        ASSERT_EQ(s.text(rec, n), std::to_string(number));
        ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0) << s.statusText();
        DbFreeHandle(s.n(), rec);
        model.erase(at);
    };
    // Each change is made to the records numbered from `base` on.
    struct Case {
        const char* change;
        std::function<void(int base)> make;
    } cases[] = {
        {"one record in the middle of a run", [&](int b) { erase(b + 1000); }},
        {"the records on either side of the gap", [&](int b) { erase(b + 999), erase(b + 1001); }},
        {"the first and last records of runs",
         [&](int b) { erase(b), erase(b + 998), erase(b + 1002); }},
        {"records a few ids from a run's ends",
         [&](int b) { erase(b + 1005), erase(b + 1500), erase(b + 1762); }},
        {"every other record of a stretch",
         [&](int b) {
             for (int i = b + 1801; i < b + 1900; i += 2)
                 erase(i);
         }},
        {"a whole block of records",
         [&](int b) {
             for (int i = b + 1200; i < b + 1460; ++i)
                 erase(i);
         }},
        {"the last record, then additions after the others",
         [&](int) {
             erase(model.back());
             for (int i = 0; i < 300; ++i, ++next) {
                 ASSERT_EQ(s.addRecord({{n, std::to_string(next)}}), 0);
                 model.push_back(next);
             }
         }},
        {"a record in the middle of the additions", [&](int) { erase(next - 150); }},
    };
    for (const int base : {0, total / 2})
        for (const Case& c : cases) {
            const bool bulk = base == 0;
            SCOPED_TRACE(std::string(c.change) + (bulk ? ", in bulk" : ", one at a time"));
            if (bulk) {
                ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
            }
            c.make(base);
            if (bulk) {
                ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
            }
            if (HasFatalFailure())
                return;
            expectEveryPosition(kept, "the set kept open");
            WORD fresh = 0;
            ASSERT_EQ(DbOpenAllRecords(s.n(), &fresh), 0);
            expectEveryPosition(fresh, "a set opened afresh");
            DbCloseRecordSet(s.n(), fresh);
        }
}

// Going to a position twice with no count in between, while another
// connection deletes or adds records: the second time shows the record at
// that position now, in a set whose records have gaps (the directory's road)
// as in one without.
TEST_F(Engine, APositionGoneToAgainFindsAnotherConnectionsChangeInBetween) {
    TwoSessions two(file, 3000);
    Session &s = two.s, &other = two.other;
    const WORD n = two.n, set = two.set, otherSet = two.otherSet;
    std::vector<int>& model = two.model;
    WORD rec = 0;
    const auto deleteAt = [&](WORD session, WORD from, LONG p) {
        ASSERT_EQ(DbGotoRecord(session, from, p, &rec), 0);
        ASSERT_EQ(DbDeleteRecord(session, rec), 0);
        DbFreeHandle(session, rec);
        model.erase(model.begin() + p);
    };
    const auto expectAt = [&](LONG p) {
        ASSERT_EQ(DbGotoRecord(s.n(), set, p, &rec), 0) << p;
        EXPECT_EQ(s.text(rec, n), std::to_string(model[static_cast<std::size_t>(p)]))
            << "position " << p;
        DbFreeHandle(s.n(), rec);
    };
    for (bool gaps : {false, true}) {
        SCOPED_TRACE(gaps ? "with gaps" : "without gaps");
        if (gaps) // this session's own deletions: the set follows them
            for (LONG p : {2500, 1200, 700})
                deleteAt(s.n(), set, p);
        struct Case {
            const char* change;
            std::function<void()> make;
        } cases[] = {
            {"a record before the position deleted", [&] { deleteAt(other.n(), otherSet, 10); }},
            {"the record at the position deleted", [&] { deleteAt(other.n(), otherSet, 1800); }},
            {"a record after the position deleted", [&] { deleteAt(other.n(), otherSet, 2700); }},
            {"a record added",
             [&] {
                 ASSERT_EQ(other.addRecord({{n, "9999"}}), 0);
                 model.push_back(9999);
             }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.change);
            expectAt(1800);
            c.make();
            expectAt(1800);
            expectAt(static_cast<LONG>(model.size()) - 1);
        }
    }
}

// Records of as many fields as a database may have, on either side of the
// most a row-reading function may be given, are walked and read whole.
TEST_F(Engine, RecordsOfEveryWidthAreWalkedAndReadToTheLastField) {
    for (const int width : {126, 127, DB_MAXFIELDS}) {
        const std::string wide = dir.file("wide" + std::to_string(width) + ".zdb");
        Session s(wide);
        ASSERT_EQ(DbCreateDatabase(s.n()), 0) << width;
        std::vector<WORD> fields;
        for (int k = 0; k < width; ++k)
            fields.push_back(s.addField("F" + std::to_string(k), DBTYPE_TEXT));
        ASSERT_NE(fields.back(), 0) << width << ": " << s.statusText();
        const int total = 300; // beyond one batch read ahead
        ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
        for (int i = 0; i < total; ++i)
            ASSERT_EQ(s.addRecord({{fields.front(), "a" + std::to_string(i)},
                                   {fields.back(), "z" + std::to_string(i)}}),
                      0)
                << width;
        ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
        WORD set = 0, rec = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        for (int i = 0; i < total; ++i) {
            ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0) << width << ": " << s.statusText();
            ASSERT_EQ(s.text(rec, fields.front()), "a" + std::to_string(i)) << width;
            ASSERT_EQ(s.text(rec, fields.back()), "z" + std::to_string(i)) << width;
            DbFreeHandle(s.n(), rec);
        }
        EXPECT_EQ(DbNextRecord(s.n(), set, &rec), DBERR_NORECORD) << width;
        for (LONG pos : {0L, 255L, 256L, 299L}) {
            ASSERT_EQ(DbGotoRecord(s.n(), set, pos, &rec), 0) << width << " at " << pos;
            EXPECT_EQ(s.text(rec, fields.back()), "z" + std::to_string(pos)) << width;
            DbFreeHandle(s.n(), rec);
        }
    }
}

// A change of one, of many and of every field of a record writes each field
// changed and leaves the others, read back after the database is opened again.
TEST_F(Engine, AChangeOfManyFieldsWritesEachOfThem) {
    const int width = 40;
    std::vector<WORD> fields;
    {
        Session s(file);
        ASSERT_EQ(DbCreateDatabase(s.n()), 0);
        for (int k = 0; k < width; ++k)
            fields.push_back(
                s.addField("F" + std::to_string(k), k % 2 ? DBTYPE_NUMBER : DBTYPE_TEXT));
        for (int record = 0; record < 4; ++record) {
            std::vector<std::pair<WORD, std::string>> values;
            for (int k = 0; k < width; ++k)
                values.emplace_back(fields[k], std::to_string(k));
            ASSERT_EQ(s.addRecord(values), 0);
        }
        WORD set = 0, rec = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        for (int changed : {1, 16, 17, width}) {
            ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
            for (int k = 0; k < changed; ++k) {
                const std::string text = std::to_string(1000 + k);
                ASSERT_EQ(DbPutFieldText(s.n(), rec, fields[k], text.c_str(),
                                         static_cast<WORD>(text.size())),
                          0);
            }
            ASSERT_EQ(DbUpdateRecord(s.n(), rec), 0) << changed << ": " << s.statusText();
            DbFreeHandle(s.n(), rec);
        }
    }
    Session s(file);
    ASSERT_EQ(s.open(), 0);
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    for (int changed : {1, 16, 17, width}) {
        ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
        for (int k = 0; k < width; ++k)
            EXPECT_EQ(s.text(rec, fields[k], false), std::to_string(k < changed ? 1000 + k : k))
                << changed << " changed, field " << k;
        DbFreeHandle(s.n(), rec);
    }
}

// A walk reads ahead the fields it went on asking for. Whichever field it
// asks for, and whenever, it reads as stored: the value the batch read while
// nothing changed the record, the record as it is now once another program
// or this session changed it, and DBERR_RECORDGONE for a field of a record
// deleted meanwhile that was not read with it.
TEST_F(Engine, AWalkReadsWhicheverFieldItAsksForWheneverItAsks) {
    const int total = 1200;
    Session s(file);
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    const WORD a = s.addField("A", DBTYPE_TEXT);
    const WORD b = s.addField("B", DBTYPE_NUMBER);
    const WORD c = s.addField("C", DBTYPE_TEXT);
    ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
    for (int i = 0; i < total; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_EQ(s.addRecord({{a, "a" + n}, {b, n}, {c, "c" + n}}), 0);
    }
    ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
    Session other(file);
    ASSERT_EQ(other.open(), 0);
    const auto stored = [&](int i, WORD f) {
        const std::string n = std::to_string(i);
        return f == a ? "a" + n : f == b ? n : "c" + n;
    };
    using Fields = std::vector<WORD>;
    struct Case {
        const char* walk;
        std::function<Fields(int)> asks; // of the record at each place
    } cases[] = {
        {"A throughout, B too from record 700 on",
         [&](int i) {
             return i < 700 ? Fields{a} : Fields{a, b};
         }},
        {"nothing, then every field from record 900 on",
         [&](int i) {
             return i < 900 ? Fields{} : Fields{c, b, a};
         }},
        {"A, and C at every 97th record",
         [&](int i) {
             return i % 97 ? Fields{a} : Fields{a, c};
         }},
        {"B, and A at the last", [&](int i) { return i < total - 1 ? Fields{b} : Fields{a}; }},
        {"one field after another",
         [&](int i) {
             return Fields{i % 300 < 100 ? a : i % 300 < 200 ? b : c};
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.walk);
        WORD set = 0, rec = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        for (int i = 0; i < total; ++i) {
            ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0) << i;
            for (WORD f : k.asks(i))
                ASSERT_EQ(s.text(rec, f, false), stored(i, f)) << "record " << i;
            DbFreeHandle(s.n(), rec);
        }
        EXPECT_EQ(DbNextRecord(s.n(), set, &rec), DBERR_NORECORD);
        DbCloseRecordSet(s.n(), set);
    }

    // Changes while the walk holds a record, asking for A alone: another
    // program's change of A and C, its deletion of the record; this
    // session's own change of C in a bulk walk, then B asked for.
    WORD set = 0, rec = 0, otherSet = 0, gone = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbOpenAllRecords(other.n(), &otherSet), 0);
    // The other program changes C to "new" and A to "newer".
    const auto changeBoth = [&](int i) {
        ASSERT_EQ(DbGotoRecord(other.n(), otherSet, i, &gone), 0);
        ASSERT_EQ(DbPutFieldText(other.n(), gone, c, "new", 3), 0);
        ASSERT_EQ(DbPutFieldText(other.n(), gone, a, "newer", 5), 0);
        ASSERT_EQ(DbUpdateRecord(other.n(), gone), 0) << other.statusText();
        DbFreeHandle(other.n(), gone);
    };
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0) << i;
        ASSERT_EQ(s.text(rec, a, false), stored(i, a)) << i;
        if (i == 800) {
            changeBoth(i);
            if (HasFatalFailure())
                return;
            // The record is then read as it is now, A too.
            EXPECT_EQ(s.text(rec, c, false), "new");
            EXPECT_EQ(s.text(rec, b, false), "800");
            EXPECT_EQ(s.text(rec, a, false), "newer");
        }
        if (i == 850) {
            // Copied whole before any field not read ahead is asked for:
            // the copy is of one state of the record, the one stored now,
            // never A as read ahead beside C as changed.
            changeBoth(i);
            if (HasFatalFailure())
                return;
            WORD copy = 0;
            ASSERT_EQ(DbCreateHandle(s.n(), &copy, DBHANDLE_RECORD), 0);
            ASSERT_EQ(DbCopyRecordState(s.n(), rec, copy), 0) << s.statusText();
            EXPECT_EQ(s.text(copy, a, false), "newer");
            EXPECT_EQ(s.text(copy, c, false), "new");
            EXPECT_EQ(s.text(rec, a, false), "newer");
            DbFreeHandle(s.n(), copy);
        }
        if (i == 900) {
            ASSERT_EQ(DbGotoRecord(other.n(), otherSet, 900, &gone), 0);
            ASSERT_EQ(DbDeleteRecord(other.n(), gone), 0) << other.statusText();
            DbFreeHandle(other.n(), gone);
            char text[64] = "unchanged";
            EXPECT_EQ(DbGetFieldText(s.n(), rec, c, text, sizeof text), DBERR_RECORDGONE);
            EXPECT_STREQ(text, "unchanged");
            EXPECT_EQ(s.text(rec, a, false), "a900");
        }
        DbFreeHandle(s.n(), rec);
    }
    DbCloseRecordSet(s.n(), set);
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
    for (int i = 0; i < total - 1; ++i) {
        ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0) << i;
        const int n = i < 900 ? i : i + 1;
        const std::string changed = "x" + std::to_string(n);
        ASSERT_EQ(DbPutFieldText(s.n(), rec, c, changed.c_str(), static_cast<WORD>(changed.size())),
                  0);
        ASSERT_EQ(DbUpdateRecord(s.n(), rec), 0) << i;
        if (i > 600) {
            ASSERT_EQ(s.text(rec, b, false), stored(n, b)) << i;
            ASSERT_EQ(s.text(rec, c, false), changed) << i;
        }
        DbFreeHandle(s.n(), rec);
    }
    ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
}

TEST_F(Engine, OpeningWhatIsNoDatabaseAnswers7001) {
    struct Case {
        const char* name;
        std::string bytes;
        bool write;
    } cases[] = {{"missing.zdb", "", false},
                 {"text.zdb", "just some text, not a database\n", true},
                 {"empty.zdb", "", true}};
    for (auto& c : cases) {
        std::string path = c.write ? dir.write(c.name, c.bytes) : dir.file(c.name);
        Session s(path);
        EXPECT_EQ(s.open(), DBERR_CANTOPEN) << c.name;
        EXPECT_FALSE(s.statusText().empty());
        EXPECT_EQ(Log().recoverWarnings, 0);
    }
}

// The files are made in their folder and never through a symbolic link, as
// SQLite left to itself would make the file a link to nowhere names: a link
// at the database's name is a file there. What stands at the index file's
// name, or at the name its rebuild fills, and cannot be taken away (another
// user's entry in a folder everyone may write to with the sticky bit, as
// /tmp; a folder here) fails the creation or the rebuild with a message
// naming it, and nothing is made through it.
TEST_F(Engine, TheFilesAreMadeInTheirFolderAndNeverThroughALink) {
    namespace fs = std::filesystem;
    const fs::path shared = dir.path() / "shared";
    ASSERT_TRUE(testkit::MakeSharedFolder(shared));
    const fs::path elsewhere = dir.path() / "elsewhere.zdb";
    const std::string db = (shared / "new.zdb").string();
    const std::string index = (shared / "new.zdx").string();
    fs::create_symlink(elsewhere, db);
    {
        Session s(db);
        EXPECT_EQ(DbCreateDatabase(s.n()), DBERR_FILEEXISTS) << s.statusText();
    }
    EXPECT_TRUE(fs::is_symlink(db));
    EXPECT_FALSE(fs::exists(elsewhere)) << "nothing made where the link points";
    fs::remove(db);

    auto blocked = [&](const std::string& name) {
        fs::create_directories(fs::path(name) / "held");
    };
    blocked(index);
    {
        Session s(db);
        EXPECT_EQ(DbCreateDatabase(s.n()), DBERR_STORAGE);
        EXPECT_NE(s.statusText().find(index), std::string::npos) << s.statusText();
    }
    EXPECT_FALSE(fs::exists(db)) << "the failed creation removed what it made";
    fs::remove_all(index);
    // A superuser may take another user's link away: it is, and nothing is
    // made where it pointed.
    if (testkit::MayPlantLinks("another user's link at the index file's name")) {
        ASSERT_TRUE(testkit::PlantLink(elsewhere, index));
    }
    {
        Session s(db);
        ASSERT_EQ(DbCreateDatabase(s.n()), 0) << s.statusText();
        ASSERT_EQ(s.addRecord({{s.addField("Name", DBTYPE_TEXT), "Ann"}}), 0);
    }
    EXPECT_FALSE(fs::is_symlink(index));
    EXPECT_FALSE(fs::exists(elsewhere));

    fs::remove(index);
    blocked(index + ".rebuild");
    {
        Session s(db);
        EXPECT_EQ(s.open(), DBERR_STORAGE);
        EXPECT_NE(s.statusText().find(index + ".rebuild"), std::string::npos) << s.statusText();
    }
    EXPECT_FALSE(fs::exists(index));
    fs::remove_all(index + ".rebuild");
    Session s(db);
    EXPECT_EQ(s.open(), 0) << s.statusText();
    EXPECT_EQ(s.count(), 1u);
}

class IndexRecovery : public Engine {
protected:
    void SetUp() override {
        Session s(file);
        ASSERT_EQ(DbCreateDatabase(s.n()), 0);
        name = s.addField("Name", DBTYPE_TEXT);
        DBFIELDFORMAT indexed{};
        indexed.type = DBTYPE_KEYWORD;
        indexed.decimals = -1;
        indexed.indexed = 1;
        ASSERT_EQ(DbGetFieldList(s.n(), "Key", &indexed, &key), 0);
        ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
        for (int i = 0; i < total; ++i)
            ASSERT_EQ(
                s.addRecord({{name, "r" + std::to_string(i)}, {key, "K" + std::to_string(i % 7)}}),
                0);
        ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
    }
    std::string index = dir.file("shop.zdx");
    WORD name = 0, key = 0;
    static constexpr int total = 25000;
};

TEST_F(IndexRecovery, MissingOrDamagedIndexIsRebuiltOnYes) {
    for (bool damage : {false, true}) {
        Log() = dbtest::CallbackLog{};
        if (damage)
            dir.write("shop.zdx", std::string(4096, 'x'));
        else
            std::filesystem::remove(index);
        Session s(file);
        ASSERT_EQ(s.open(), 0) << s.statusText();
        EXPECT_EQ(Log().recoverWarnings, 1);
        EXPECT_EQ(Log().lastRecoverTotal, total);
        ASSERT_FALSE(Log().percents.empty());
        EXPECT_EQ(Log().percents.front(), -2);
        EXPECT_EQ(Log().percents.back(), -1);
        ASSERT_FALSE(Log().phases.empty());
        EXPECT_EQ(Log().phases.back(), total);
        EXPECT_EQ(s.count(), static_cast<DWORD>(total));
        WORD set = 0, rec = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        ASSERT_EQ(DbGotoRecord(s.n(), set, total - 1, &rec), 0);
        EXPECT_EQ(s.text(rec, name), "r" + std::to_string(total - 1));
    }
    // The rebuilt file is sound: the next open asks nothing.
    Log() = dbtest::CallbackLog{};
    Session again(file);
    ASSERT_EQ(again.open(), 0);
    EXPECT_EQ(Log().recoverWarnings, 0);
}

TEST_F(IndexRecovery, NoAnswers700BAndCancelAnswers7100ChangingNothing) {
    std::filesystem::remove(index);
    {
        Log().recoverAnswer = 2;
        Session s(file);
        EXPECT_EQ(s.open(), DBERR_NOINDEX);
        EXPECT_FALSE(std::filesystem::exists(index));
    }
    for (bool throwing : {false, true}) {
        Log() = dbtest::CallbackLog{};
        Log().abortAfterChecks = 1;
        Log().throwInAbort = throwing;
        Session s(file);
        EXPECT_EQ(s.open(), DBERR_USERABORT);
        EXPECT_GT(Log().checks, 0);
        EXPECT_FALSE(std::filesystem::exists(index));
        EXPECT_FALSE(std::filesystem::exists(index + ".rebuild"));
        EXPECT_EQ(Log().percents.back(), -1);
    }
    Log() = dbtest::CallbackLog{};
    Session s(file);
    ASSERT_EQ(s.open(), 0);
    EXPECT_EQ(s.count(), static_cast<DWORD>(total));
}

// A front end may end the session from a callback inside a long call: the
// call finishes on the session it started with, and the number is free after.
WORD EndSessionInCheck(WORD session) {
    ++Log().checks;
    DbEndSession(session);
    return 0;
}

TEST_F(IndexRecovery, ASessionEndedByACallbackLastsTillItsCallReturns) {
    std::filesystem::remove(index);
    Log() = dbtest::CallbackLog{};
    DBSTARTBLOCK block = dbtest::MakeBlock(file);
    block.callbacks.checkForUserAbort = EndSessionInCheck;
    WORD n = 0;
    ASSERT_EQ(DbStartSession(&block, &n, 0), 0);
    WORD mode = 9;
    BYTE arg = 9, security = 9;
    DbOpenDatabase(n, 1, &mode, &arg, &security);
    EXPECT_GT(Log().checks, 0);
    WORD count = 0;
    EXPECT_EQ(DbGetFieldCount(n, &count), DBERR_BADSESSION);
    EXPECT_EQ(DbEndSession(n), DBERR_BADSESSION);

    Log() = dbtest::CallbackLog{};
    Session s(file);
    ASSERT_EQ(s.open(), 0);
    EXPECT_EQ(s.count(), static_cast<DWORD>(total));
}

TEST_F(Engine, StructureCallsDefineRenameCheckAndDeleteFields) {
    Session s(file);
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    WORD a = s.addField("First Name", DBTYPE_TEXT);
    WORD b = s.addField("Amount", DBTYPE_TEXT);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    struct Case {
        const char* label;
        WORD field;
        WORD status;
    } cases[] = {{"first  name", 0, DBERR_DUPFIELDNAME},
                 {"   ", 0, DBERR_BADFIELDNAME},
                 {"", 0, DBERR_BADFIELDNAME},
                 {"a\tb\x01", 0, DBERR_BADFIELDNAME},
                 {"First Name", a, 0},
                 {"FIRST NAME", b, DBERR_DUPFIELDNAME},
                 {"Caf\xE9", 0, 0}};
    for (auto& c : cases)
        EXPECT_EQ(DbFieldAttrOp1064(s.n(), 0, c.field, c.label), c.status) << c.label;
    std::string tooLong(80, 'x');
    EXPECT_EQ(DbFieldAttrOp1064(s.n(), 0, 0, tooLong.c_str()), DBERR_BADFIELDNAME);
    DBFIELDFORMAT text{};
    text.type = DBTYPE_TEXT;
    WORD id = 0;
    EXPECT_EQ(DbGetFieldList(s.n(), "FIRST NAME", &text, &id), DBERR_DUPFIELDNAME);

    char key1[80], key2[80];
    ASSERT_EQ(DbOp1169(s.n(), "  Last   Name ", key1), 0);
    ASSERT_EQ(DbOp1162(s.n(), key1, key2), 0);
    EXPECT_STREQ(key2, "last name");

    // Renaming through the label list; two fields may swap their names.
    WORD list = 0;
    ASSERT_EQ(DbGetFieldSpec20(s.n(), &list), 0);
    EXPECT_EQ(DbListCount(s.n(), list), 2);
    ASSERT_EQ(DbPutFieldText(s.n(), list, a, "Amount", 6), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), list, b, "First Name", 10), 0);
    ASSERT_EQ(DbPutFieldSpec20(s.n(), list), 0) << s.statusText();
    ASSERT_EQ(DbFreeHandle(s.n(), list), 0);
    char label[80];
    ASSERT_EQ(DbGetFieldLabel(s.n(), a, label), 0);
    EXPECT_STREQ(label, "Amount");

    // A type change carries the values over, or changes nothing.
    ASSERT_EQ(s.addRecord({{a, "12.5"}, {b, "x"}}), 0);
    DBFIELDFORMAT number{};
    number.type = DBTYPE_NUMBER;
    number.decimals = 2;
    ASSERT_EQ(DbSetFieldFormat(s.n(), a, &number), 0) << s.statusText();
    EXPECT_EQ(DbSetFieldFormat(s.n(), b, &number), DBERR_CONVERSION);
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
    EXPECT_EQ(s.text(rec, a), "12.50");
    EXPECT_EQ(s.text(rec, b), "x");
    DBFIELDFORMAT picture{};
    picture.type = DBTYPE_PICTURE;
    EXPECT_EQ(DbSetFieldFormat(s.n(), b, &picture), DBERR_CONVERSION);

    WORD left = 0;
    ASSERT_EQ(DbOp1163(s.n(), &left), 0);
    EXPECT_EQ(left, DB_MAXFIELDS - 2);
    ASSERT_EQ(DbFieldAttrOp1096(s.n(), a), 0) << s.statusText();
    WORD count = 0, first = 0;
    ASSERT_EQ(DbGetFieldCount(s.n(), &count), 0);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(DbGetFieldIdByIndex(s.n(), 0, &first), 0);
    EXPECT_EQ(first, b);
    WORD info = 0;
    EXPECT_EQ(DbGetFieldInfo(s.n(), a, &info), DBERR_NOFIELD);
    // Ids are not given again after a deletion.
    EXPECT_GT(s.addField("New", DBTYPE_DATE), b);
}

TEST_F(Engine, SettingsAreFixedAtCreationAndKeptInTheDatabase) {
    Session s(file);
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    DBINTLSETTINGS set{};
    ASSERT_EQ(DbGetIntlSettings(s.n(), &set), 0);
    EXPECT_STREQ(set.currencySymbol, "$");
    EXPECT_EQ(set.decimalSeparator, '.');
    EXPECT_EQ(set.dateOrder, 1);
    EXPECT_EQ(set.dateFormat, 1);
    EXPECT_EQ(set.timeFormat, 1);
    WORD d = s.addField("D", DBTYPE_DATE);
    WORD m = s.addField("M", DBTYPE_MONEY, -1, 1);
    ASSERT_EQ(s.addRecord({{d, "2024-07-04"}, {m, "1234.5"}}), 0);
    std::strcpy(set.currencySymbol, "\x80");
    set.currencyPosition = 2;
    set.currencySpace = 1;
    set.decimalSeparator = ',';
    set.thousandsSeparator = '.';
    set.dateSeparator = '.';
    set.dateOrder = 2;
    set.dateFormat = 4;
    set.timeFormat = 3;
    ASSERT_EQ(DbSetIntlSettings(s.n(), &set), 0);
    DBINTLSETTINGS broken = set;
    broken.thousandsSeparator = ',';
    broken.decimalSeparator = ',';
    EXPECT_EQ(DbSetIntlSettings(s.n(), &broken), DBERR_BADARGUMENT);
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    WORD rs = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &rs), 0);
    ASSERT_EQ(DbNextRecord(s.n(), rs, &rec), 0);
    EXPECT_EQ(s.text(rec, d), "July 4, 2024") << "shown in the default format 4";
    EXPECT_EQ(s.text(rec, d, false), "04.07.2024") << "typed in the order and separator";
    EXPECT_EQ(s.text(rec, m), "1.234,50 \x80");
    DBINTLSETTINGS back{};
    ASSERT_EQ(DbGetIntlSettings(s.n(), &back), 0);
    EXPECT_EQ(back.dateFormat, 4);
    EXPECT_EQ(back.timeFormat, 3);
}

TEST_F(Engine, StartBlockCarriesLongNamesWholeAndChecksItsVersion) {
    std::string deep = dir.path().string();
    for (int i = 0; i < 4; ++i) {
        deep += "/a directory with a rather long name number " + std::to_string(i);
        std::filesystem::create_directory(deep);
    }
    std::string longName = deep + "/database.zdb";
    ASSERT_GT(longName.size(), 133u);
    {
        Session s(longName);
        ASSERT_EQ(s.startStatus(), 0);
        ASSERT_EQ(DbCreateDatabase(s.n()), 0) << s.statusText();
        DBSTARTBLOCK back;
        ASSERT_EQ(DbGetSessionBlock(s.n(), &back), 0);
        EXPECT_EQ(std::string(back.fileName), longName);
    }
    EXPECT_TRUE(std::filesystem::exists(longName));
    EXPECT_TRUE(std::filesystem::exists(deep + "/database.zdx"));

    auto block = std::make_unique<DBSTARTBLOCK>(dbtest::MakeBlock(file));
    WORD n = 0;
    block->version = 1006;
    EXPECT_EQ(DbStartSession(block.get(), &n, 0), DBERR_BADVERSION);
    block->version = DB_STARTBLOCK_VERSION;
    std::memset(block->fileName, 'x', sizeof block->fileName); // no terminating zero
    EXPECT_EQ(DbStartSession(block.get(), &n, 0), DBERR_NAMETOOLONG);
}

TEST_F(Engine, SessionsAreElevenAndInvalidNumbersAnswerPlainly) {
    std::vector<std::unique_ptr<Session>> sessions;
    for (int i = 0; i < 11; ++i) {
        sessions.push_back(std::make_unique<Session>(file));
        ASSERT_EQ(sessions.back()->startStatus(), 0);
    }
    Session twelfth(file);
    EXPECT_EQ(twelfth.startStatus(), DBERR_TOOMANYSESSIONS);
    sessions.clear();
    WORD count = 0;
    EXPECT_EQ(DbGetFieldCount(11, &count), DBERR_BADSESSION);
    DBSTATUSRECORD r{};
    EXPECT_EQ(DbGetSessionStatus(3, &r), DBERR_BADSESSION);
    Session s(file);
    EXPECT_EQ(DbGetFieldCount(s.n(), &count), DBERR_NODATABASE);
    EXPECT_EQ(DbCloseDatabase(s.n()), 0);
}

TEST_F(Engine, ValuesLongerThanTheBufferAreRefusedNotCut) {
    Session s(file);
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    WORD t = s.addField("T", DBTYPE_TEXT);
    ASSERT_EQ(s.addRecord({{t, "abcdefghij"}}), 0);
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
    char buffer[8];
    EXPECT_EQ(DbGetFieldText(s.n(), rec, t, buffer, sizeof buffer), DBERR_BUFFERTOOSMALL);
    EXPECT_EQ(std::string(buffer), "abcdefg");
    char exact[10];
    EXPECT_EQ(DbGetFieldText(s.n(), rec, t, exact, sizeof exact), 0);
    EXPECT_EQ(std::string(exact, 10), "abcdefghij");
}

// A stored text read into buffers around its length: 1252 letters and a line
// break pair count as their bytes across the interface, a cut one ends the
// buffer as any other text does.
TEST_F(Engine, StoredTextsFillTheBufferByTheirCodePageBytes) {
    struct Case {
        std::string stored;
        WORD size;
        DBSTATUS status;
        std::string read; // the buffer's bytes up to its zero, or all when none
    };
    std::vector<Case> cases = {
        {"plain words", 32, DB_OK, "plain words"},
        {"Caf\xE9 \x80 Stra\xDF"
         "e \x9D",
         32, DB_OK,
         "Caf\xE9 \x80 Stra\xDF"
         "e \x9D"},
        {"abcdefgh", 8, DB_OK, "abcdefgh"},
        {"abcdefghi", 8, DBERR_BUFFERTOOSMALL, "abcdefg"},
        {"abcdefg\xE9", 8, DB_OK, "abcdefg\xE9"},
        {"abcdef\xE9x", 8, DB_OK, "abcdef\xE9x"},
        {"abcdefg\xE9x", 8, DBERR_BUFFERTOOSMALL, "abcdefg"},
        {"ab\xFF\x01"
         "cd",
         6, DB_OK,
         "ab\xFF\x01"
         "cd"},
        {"abcdefg\xFF\x01", 9, DB_OK, "abcdefg\xFF\x01"},
        {"abcdefg\xFF\x01", 8, DBERR_BUFFERTOOSMALL, "abcdefg"},
        {"\xE9\xE9\xE9", 2, DBERR_BUFFERTOOSMALL, "\xE9"},
        {"", 4, DB_OK, ""},
        {"", 0, DB_OK, ""},
        {"x", 0, DBERR_BUFFERTOOSMALL, ""},
    };
    // A letter, a line break and the buffer's end at every place of a run
    // longer than a few words of plain bytes.
    const std::string run = "abcdefghijklmnopqrstuvwx";
    for (std::size_t at = 0; at < run.size(); ++at) {
        std::string letter = run, broken = run;
        letter[at] = '\xE9';
        broken.replace(at, 1, "\xFF\x01");
        cases.push_back({letter, 32, DB_OK, letter});
        cases.push_back({broken, 32, DB_OK, broken});
        cases.push_back(
            {run, static_cast<WORD>(at), DBERR_BUFFERTOOSMALL, at ? run.substr(0, at - 1) : ""});
    }
    // And in the short texts, whose ends are read a word at a time too.
    for (std::size_t length = 1; length < 12; ++length)
        for (std::size_t at = 0; at < length; ++at) {
            std::string letter = run.substr(0, length), fed = letter;
            letter[at] = '\x80';
            fed[at] = '\xFF';
            fed.insert(at + 1, "\x01");
            cases.push_back({letter, 32, DB_OK, letter});
            cases.push_back({fed, 32, DB_OK, fed});
        }
    Session s(file);
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    WORD t = s.addField("T", DBTYPE_TEXT);
    for (auto& c : cases)
        ASSERT_EQ(s.addRecord({{t, c.stored}}), 0) << s.statusText();
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    // A text's display form is the text itself: both reads fill the buffer
    // alike.
    using Read = DBSTATUS (*)(WORD, WORD, WORD, LPSTR, WORD);
    const std::pair<const char*, Read> reads[] = {{"typed", DbGetFieldText},
                                                  {"shown", DbGetFieldDisplayText}};
    for (auto& c : cases) {
        ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
        for (const auto& [form, read] : reads) {
            char buffer[40];
            std::memset(buffer, '#', sizeof buffer);
            EXPECT_EQ(read(s.n(), rec, t, buffer, c.size), c.status) << c.stored << ", " << form;
            EXPECT_EQ(std::string(buffer, strnlen(buffer, c.size)), c.read)
                << c.stored << ", " << form;
            EXPECT_EQ(buffer[c.size], '#')
                << c.stored << ", " << form << ": nothing is written past the buffer";
        }
    }
    // The buffer is checked only after the field: no field answers first.
    for (const auto& [form, read] : reads) {
        EXPECT_EQ(read(s.n(), rec, 999, nullptr, 4), DBERR_NOFIELD) << form;
        EXPECT_EQ(read(s.n(), rec, t, nullptr, 4), DBERR_BADARGUMENT) << form;
    }
}

TEST_F(Engine, RecordLocksAreCountedPerHandleAndRefuseOtherSessions) {
    Session s(file);
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    WORD t = s.addField("T", DBTYPE_TEXT);
    ASSERT_EQ(s.addRecord({{t, "a"}}), 0);
    Session other(file);
    ASSERT_EQ(other.open(), 0);
    WORD set1 = 0, set2 = 0, r1 = 0, r2 = 0;
    BYTE flag = 9;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set1), 0);
    ASSERT_EQ(DbNextRecord(s.n(), set1, &r1), 0);
    ASSERT_EQ(DbOpenAllRecords(other.n(), &set2), 0);
    ASSERT_EQ(DbNextRecord(other.n(), set2, &r2), 0);
    ASSERT_EQ(DbLockHandle(s.n(), r1, &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(DbLockHandle(s.n(), r1, &flag), DBERR_ALREADYLOCKED);
    EXPECT_EQ(DbLockHandle(other.n(), r2, &flag), DBERR_LOCKED);
    ASSERT_EQ(DbPutFieldText(other.n(), r2, t, "b", 1), 0);
    EXPECT_EQ(DbUpdateRecord(other.n(), r2), DBERR_LOCKED);
    ASSERT_EQ(DbUnlockHandle(s.n(), r1), 0);
    EXPECT_EQ(DbUpdateRecord(other.n(), r2), 0);
    // The database lock: refused while the other session has it open.
    EXPECT_EQ(DbLockDatabase(s.n()), DBERR_LOCKED);
    ASSERT_EQ(DbCloseDatabase(other.n()), 0);
    EXPECT_EQ(DbLockDatabase(s.n()), 0);
    EXPECT_EQ(other.open(), DBERR_LOCKED);
    ASSERT_EQ(DbUnlockDatabase(s.n()), 0);
    EXPECT_EQ(other.open(), 0);
}

// A change of a stored record is one commit of the database file, whether its
// handle locked the record first or not, and leaves no record lock behind; a
// change that fails keeps the lock the handle held until it is freed.
TEST_F(Engine, ARecordChangeIsOneCommitThatReleasesTheHandlesLock) {
    Session s(file);
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    const WORD t = s.addField("T", DBTYPE_TEXT);
    for (const char* value : {"a", "b", "c", "d", "e"})
        ASSERT_EQ(s.addRecord({{t, value}}), 0);
    // The database file's change counter, which each commit raises.
    auto commits = [&] {
        std::ifstream in(file, std::ios::binary);
        unsigned char word[4] = {};
        in.seekg(24);
        in.read(reinterpret_cast<char*>(word), 4);
        return std::uint32_t{word[0]} << 24 | std::uint32_t{word[1]} << 16 |
               std::uint32_t{word[2]} << 8 | word[3];
    };
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, dbeng::ChecksumVfsName()),
              SQLITE_OK);
    auto recordLocks = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT count(*) FROM locks WHERE kind = 2", -1, &st, nullptr);
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    };
    WORD set = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    struct Case {
        const char* what;
        bool lockFirst, remove;
    } cases[] = {
        {"an update", false, false},
        {"an update of a locked record", true, false},
        {"a deletion", false, true},
        {"a deletion of a locked record", true, true},
    };
    for (const Case& c : cases) {
        WORD rec = 0;
        ASSERT_EQ(DbGotoRecord(s.n(), set, 0, &rec), 0) << c.what;
        BYTE flag = 0;
        if (c.lockFirst) {
            ASSERT_EQ(DbLockHandle(s.n(), rec, &flag), 0) << c.what;
        }
        if (!c.remove) {
            ASSERT_EQ(DbPutFieldText(s.n(), rec, t, "z", 1), 0) << c.what;
        }
        const std::uint32_t before = commits();
        EXPECT_EQ(c.remove ? DbDeleteRecord(s.n(), rec) : DbUpdateRecord(s.n(), rec), 0)
            << c.what << ": " << s.statusText();
        EXPECT_EQ(commits() - before, 1u) << c.what;
        EXPECT_EQ(recordLocks(), 0) << c.what;
        ASSERT_EQ(DbFreeHandle(s.n(), rec), 0);
    }
    // A record deleted behind the handle's back: the update fails, the
    // handle keeps its lock, and its free releases it.
    WORD rec = 0;
    ASSERT_EQ(DbGotoRecord(s.n(), set, 0, &rec), 0);
    BYTE flag = 0;
    ASSERT_EQ(DbLockHandle(s.n(), rec, &flag), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), rec, t, "y", 1), 0);
    ASSERT_EQ(sqlite3_exec(raw, "DELETE FROM records WHERE rid = (SELECT min(rid) FROM records)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(DbUpdateRecord(s.n(), rec), DBERR_RECORDGONE);
    EXPECT_EQ(recordLocks(), 1) << "the failed change keeps the handle's lock";
    ASSERT_EQ(DbFreeHandle(s.n(), rec), 0);
    EXPECT_EQ(recordLocks(), 0);
    DbCloseRecordSet(s.n(), set);
    sqlite3_close(raw);
}

} // namespace

TEST(Diagnostics, SwitchesAreKeptForTheRun) {
    WORD words[4] = {9, 9, 9, 9};
    ASSERT_EQ(DbGetDiagnostics(words), DB_OK);
    EXPECT_EQ(std::vector<WORD>(words, words + 4), (std::vector<WORD>{0, 0, 0, 0}));
    const WORD given[4] = {1, 0, 7, 65535};
    ASSERT_EQ(DbSetDiagnostics(given), DB_OK);
    ASSERT_EQ(DbGetDiagnostics(words), DB_OK);
    EXPECT_EQ(std::vector<WORD>(words, words + 4), (std::vector<WORD>{1, 0, 7, 65535}));
    EXPECT_EQ(DbSetDiagnostics(nullptr), DBERR_BADARGUMENT);
    EXPECT_EQ(DbGetDiagnostics(nullptr), DBERR_BADARGUMENT);
}

// A set stepping through the records reads ahead; a change of a field's type
// in the middle of the walk shows in the records that come next, not only in
// those read afresh.
TEST_F(Engine, ASetOpenAcrossAFieldsTypeChangeReadsTheChangedValues) {
    Session s(file);
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    WORD code = s.addField("Code", DBTYPE_TEXT);
    for (const char* value : {"007", "008", "009"})
        ASSERT_EQ(s.addRecord({{code, value}}), 0);
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
    EXPECT_EQ(s.text(rec, code, false), "007");
    DbFreeHandle(s.n(), rec);
    DBFIELDFORMAT number{};
    number.type = DBTYPE_NUMBER;
    number.decimals = -1;
    ASSERT_EQ(DbSetFieldFormat(s.n(), code, &number), 0) << s.statusText();
    for (const char* expected : {"8", "9"}) {
        ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
        EXPECT_EQ(s.text(rec, code, false), expected);
        DbFreeHandle(s.n(), rec);
    }
    EXPECT_EQ(DbNextRecord(s.n(), set, &rec), DBERR_NORECORD);
}

// A field indexed while the session is open takes the keys of the records
// added after it and loses those of the records deleted after it: a search
// through the keys finds an added record, and a record added in the place of
// a deleted one (SQLite gives it the same id) is not found by the deleted
// record's value.
TEST_F(Engine, AFieldIndexedInTheSessionKeepsTheKeysOfLaterChanges) {
    Session s(file);
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    const WORD name = s.addField("Name", DBTYPE_TEXT);
    ASSERT_EQ(s.addRecord({{name, "Ann"}}), 0);
    DBFIELDFORMAT format{};
    ASSERT_EQ(DbGetFieldFormat(s.n(), name, &format), 0);
    format.indexed = 1;
    ASSERT_EQ(DbSetFieldFormat(s.n(), name, &format), 0) << s.statusText();
    auto found = [&](const std::string& text) {
        const std::string entry =
            std::string{static_cast<char>(name & 0xFF), static_cast<char>(name >> 8)} + text +
            std::string(1, '\0');
        const dbtest::GlobalBytes retrieve(std::string(1, '\0') + entry + std::string(2, '\0'));
        WORD set = 0, rec = 0;
        EXPECT_EQ(DbOpenRecordSet(s.n(), retrieve.data(), nullptr, &set), 0) << s.statusText();
        std::string names;
        while (DbNextRecord(s.n(), set, &rec) == 0) {
            names += (names.empty() ? "" : "|") + s.text(rec, name);
            DbFreeHandle(s.n(), rec);
        }
        DbCloseRecordSet(s.n(), set);
        return names;
    };
    EXPECT_EQ(found("Ann"), "Ann");

    ASSERT_EQ(s.addRecord({{name, "Zed"}}), 0) << s.statusText();
    EXPECT_EQ(found("Zed"), "Zed");

    WORD all = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &all), 0);
    ASSERT_EQ(DbGotoRecord(s.n(), all, 1, &rec), 0);
    ASSERT_EQ(s.text(rec, name), "Zed");
    ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0) << s.statusText();
    DbFreeHandle(s.n(), rec);
    DbCloseRecordSet(s.n(), all);
    ASSERT_EQ(s.addRecord({{name, "Amy"}}), 0) << s.statusText();
    EXPECT_EQ(found("Zed"), "");
    EXPECT_EQ(found("Amy"), "Amy");
}
