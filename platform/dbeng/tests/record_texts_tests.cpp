// A record added whole from its field texts (DbAddRecordTexts) beside the
// same record put field by field into a handle and added, on the real engine
// in a temporary directory: what each stores, what each refuses, and a
// bulk writer killed in the middle of its additions.

#include "platform/dbeng/checksum_vfs.h"
#include "platform/dbeng/collation.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/raw_sql.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/dbeng/tests/tool_run.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using dbtest::RunSql;
using dbtest::Session;

namespace {

// One field's text as a caller hands it over: `length` bytes of `text`
// (which may hold a zero byte before them or go on after them).
struct Text {
    WORD field;
    std::string text;
    WORD length;
};

std::vector<Text> Texts(const std::vector<std::pair<WORD, std::string>>& pairs) {
    std::vector<Text> texts;
    for (const auto& [id, text] : pairs)
        texts.push_back({id, text, static_cast<WORD>(text.size())});
    return texts;
}

DBSTATUS AddPerField(WORD s, const std::vector<Text>& texts) {
    WORD h = 0;
    DBSTATUS st = DbCreateHandle(s, &h, DBHANDLE_RECORD);
    for (const Text& t : texts)
        if (!st)
            st = DbPutFieldText(s, h, t.field, t.text.c_str(), t.length);
    if (!st)
        st = DbAddRecord(s, h);
    DbFreeHandle(s, h);
    return st;
}

DBSTATUS AddWhole(WORD s, const std::vector<Text>& texts) {
    std::vector<DBFIELDTEXT> given;
    for (const Text& t : texts)
        given.push_back({t.field, t.length, t.text.c_str()});
    return DbAddRecordTexts(s, given.data(), static_cast<WORD>(given.size()));
}

DBSTATUSRECORD StatusOf(WORD s) {
    DBSTATUSRECORD r{};
    DbGetSessionStatus(s, &r);
    return r;
}

// Every stored row of the records table with each value's storage class and
// bytes, as SQLite itself reads them.
std::string StoredRows(const std::string& file) {
    sqlite3* db = nullptr;
    std::string rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "<cannot open>";
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM records ORDER BY rid", -1, &st, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const int type = sqlite3_column_type(st, c);
                const char* bytes = static_cast<const char*>(sqlite3_column_blob(st, c));
                rows += std::to_string(type) + ":" +
                        std::string(bytes ? bytes : "", sqlite3_column_bytes(st, c)) + "|";
            }
            rows += "\n";
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Two new databases of the same fields, one filled through each road.
class RecordTexts : public ::testing::Test {
protected:
    void SetUp() override {
        dbtest::Log() = dbtest::CallbackLog{};
        for (Session* s : {&perField, &whole}) {
            ASSERT_EQ(DbCreateDatabase(s->n()), 0);
            name = s->addField("Name", DBTYPE_TEXT);
            qty = s->addField("Qty", DBTYPE_NUMBER);
            paid = s->addField("Paid", DBTYPE_MONEY);
            born = s->addField("Born", DBTYPE_DATE);
            at = s->addField("At", DBTYPE_TIME);
            ok = s->addField("Ok", DBTYPE_YESNO);
            word = s->addField("Word", DBTYPE_KEYWORD);
            ASSERT_NE(word, 0);
        }
    }

    testkit::TempDir dir;
    std::string perFieldFile = dir.file("field.zdb"), wholeFile = dir.file("whole.zdb");
    Session perField{perFieldFile}, whole{wholeFile};
    WORD name = 0, qty = 0, paid = 0, born = 0, at = 0, ok = 0, word = 0;
};

TEST_F(RecordTexts, StoreTheSameRecordsAsTheCallsPerField) {
    const std::vector<std::vector<Text>> records = {
        Texts({{name, "Ren\xE9 \x80"},
               {qty, " 12.5 "},
               {paid, "$1,234.56"},
               {born, "7/1/1990"},
               {at, "13:45"},
               {ok, "yes"},
               {word, "red"}}),
        // Line breaks as the engine's pair and as CR LF, a lone CR and a lone
        // 0xFF; blanks only; every other field empty.
        Texts({{name, "two\xFF\x01lines\r\nthree\rcr \xFF"}, {word, "   "}, {qty, ""}}),
        // No value at all, and a field given twice (the last text stands).
        {},
        Texts({{qty, "1"}, {name, "first"}, {qty, "-7"}, {ok, "N"}}),
        // A length shorter than the text, and a zero byte inside it.
        {{name, "cut here", 3}, {word, std::string("ab\0cd", 5), 5}},
        // Out of order, and a value at the money limit's side.
        Texts({{at, "0:00:01"}, {born, "12/31/1899"}, {paid, "-0.01"}, {name, "last"}}),
    };
    for (bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "in a bulk update" : "each its own transaction");
        if (bulk) {
            ASSERT_EQ(DbBeginBulkUpdate(perField.n()), 0);
            ASSERT_EQ(DbBeginBulkUpdate(whole.n()), 0);
        }
        for (const auto& r : records) {
            ASSERT_EQ(AddPerField(perField.n(), r), 0) << perField.statusText();
            ASSERT_EQ(AddWhole(whole.n(), r), 0) << whole.statusText();
        }
        if (bulk) {
            ASSERT_EQ(DbEndBulkUpdate(perField.n()), 0);
            ASSERT_EQ(DbEndBulkUpdate(whole.n()), 0);
        }
    }
    EXPECT_EQ(whole.count(), 2 * records.size());
    const std::string rows = StoredRows(wholeFile);
    EXPECT_EQ(rows, StoredRows(perFieldFile));
    EXPECT_NE(rows.find("Ren\xC3\xA9 \xE2\x82\xAC"), std::string::npos) << rows;
    // And as the engine gives them back.
    ASSERT_EQ(DbCloseDatabase(perField.n()), 0);
    ASSERT_EQ(DbCloseDatabase(whole.n()), 0);
    auto a = dbtest::RunTool(dir, {dbtest::Probe(), "dump", perFieldFile});
    auto b = dbtest::RunTool(dir, {dbtest::Probe(), "dump", wholeFile});
    ASSERT_EQ(b.exit, 0) << b.err;
    EXPECT_EQ(b.out, a.out);
}

TEST_F(RecordTexts, RefuseWhatTheCallsPerFieldRefuseAndAddNothing) {
    for (Session* s : {&perField, &whole}) {
        ASSERT_EQ(DbSetFieldRequired(s->n(), word, 1), 0);
        WORD list = 0;
        ASSERT_EQ(DbGetFieldSpec24(s->n(), &list), 0);
        ASSERT_EQ(DbPutFieldText(s->n(), list, qty, ">10", 3), 0);
        ASSERT_EQ(DbPutFieldSpec24(s->n(), list), 0);
        DbFreeHandle(s->n(), list);
    }
    struct Case {
        const char* what;
        std::vector<Text> texts;
        DBSTATUS status;
        WORD subject; // the field the status record names
    };
    const Case cases[] = {
        {"a number that is none, between good values",
         Texts({{name, "Ann"}, {qty, "12x"}, {born, "1/2/1990"}, {word, "w"}}), DBERR_BADVALUE,
         qty},
        {"a date that is none, last",
         Texts({{name, "Ann"}, {word, "w"}, {qty, "11"}, {born, "13/45/1990"}}), DBERR_BADVALUE,
         born},
        {"the first of two bad values is the one told",
         Texts({{word, "w"}, {at, "25:99"}, {paid, "lots"}}), DBERR_BADVALUE, at},
        {"money past its limit", Texts({{word, "w"}, {paid, "1e300"}}), DBERR_BADVALUE, paid},
        {"yes or no that is neither", Texts({{word, "w"}, {ok, "maybe"}}), DBERR_BADVALUE, ok},
        {"a field the database lacks", Texts({{name, "Ann"}, {999, "x"}, {word, "w"}}),
         DBERR_NOFIELD, 0},
        {"a required field left empty", Texts({{name, "Ann"}, {word, ""}, {qty, "11"}}),
         DBERR_REQUIRED, word},
        {"a value short of its field's check", Texts({{word, "w"}, {qty, "3"}}), DBERR_REQUIRED,
         qty},
        {"a bad value before an empty required field", Texts({{qty, "x"}, {name, "Ann"}}),
         DBERR_BADVALUE, qty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DBSTATUS before = AddPerField(perField.n(), c.texts);
        const DBSTATUS now = AddWhole(whole.n(), c.texts);
        EXPECT_EQ(now, c.status);
        EXPECT_EQ(now, before);
        const DBSTATUSRECORD told = StatusOf(whole.n()), toldBefore = StatusOf(perField.n());
        EXPECT_STREQ(told.text, toldBefore.text);
        EXPECT_EQ(told.status, toldBefore.status);
        EXPECT_EQ(told.subject, toldBefore.subject);
        if (c.subject) {
            EXPECT_EQ(told.subject, c.subject);
        }
        EXPECT_EQ(whole.count(), 0u) << "a refused record adds nothing";
        // The next good record is added as usual.
        EXPECT_EQ(AddWhole(whole.n(), Texts({{word, "w"}, {qty, "20"}})), 0) << whole.statusText();
        ASSERT_EQ(AddPerField(perField.n(), Texts({{word, "w"}, {qty, "20"}})), 0);
        WORD set = 0, rec = 0;
        ASSERT_EQ(DbOpenAllRecords(whole.n(), &set), 0);
        ASSERT_EQ(DbFirstRecord(whole.n(), set, &rec), 0);
        EXPECT_EQ(whole.text(rec, name), "") << "nothing of the refused record stays";
        EXPECT_EQ(whole.text(rec, qty, false), "20");
        EXPECT_EQ(DbDeleteRecord(whole.n(), rec), 0);
        DbFreeHandle(whole.n(), rec);
        DbCloseRecordSet(whole.n(), set);
    }
    EXPECT_EQ(DbAddRecordTexts(whole.n(), nullptr, 1), DBERR_BADARGUMENT);
    EXPECT_EQ(DbAddRecordTexts(77, nullptr, 0), DBERR_BADSESSION);
}

TEST(RecordTextsWide, FieldsWhoseIdsAre64ApartKeepEachItsOwnLastText) {
    testkit::TempDir dir;
    Session s(dir.file("wide.zdb"));
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    for (int k = 1; k <= 66; ++k) {
        DBFIELDFORMAT f{};
        f.type = DBTYPE_TEXT;
        WORD id = 0;
        ASSERT_EQ(DbGetFieldList(s.n(), ("F" + std::to_string(k)).c_str(), &f, &id), 0);
        ASSERT_EQ(id, k);
    }
    const auto texts = Texts({{1, "a"}, {65, "b"}, {1, "c"}, {66, "d"}, {2, "x"}, {65, "e"}});
    ASSERT_EQ(AddWhole(s.n(), texts), 0) << s.statusText();
    ASSERT_EQ(AddPerField(s.n(), texts), 0) << s.statusText();
    WORD set = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n == 0 ? "added whole" : "added field by field");
        WORD rec = 0;
        ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0) << s.statusText();
        EXPECT_EQ(s.text(rec, 1), "c");
        EXPECT_EQ(s.text(rec, 65), "e");
        EXPECT_EQ(s.text(rec, 66), "d");
        EXPECT_EQ(s.text(rec, 2), "x");
        EXPECT_EQ(s.text(rec, 3), "");
        // A record read and changed: the field written over is the one
        // listed, not a second of the same id.
        ASSERT_EQ(DbPutFieldText(s.n(), rec, 66, "f", 1), 0);
        ASSERT_EQ(DbPutFieldText(s.n(), rec, 65, "g", 1), 0);
        ASSERT_EQ(DbUpdateRecord(s.n(), rec), 0) << s.statusText();
        EXPECT_EQ(s.text(rec, 1), "c");
        EXPECT_EQ(s.text(rec, 65), "g");
        EXPECT_EQ(s.text(rec, 66), "f");
        EXPECT_EQ(s.text(rec, 2), "x");
        DbFreeHandle(s.n(), rec);
    }
    DbCloseRecordSet(s.n(), set);
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    for (int n = 0; n < 2; ++n) {
        WORD rec = 0;
        ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
        EXPECT_EQ(s.text(rec, 1) + s.text(rec, 2) + s.text(rec, 65) + s.text(rec, 66), "cxgf");
        DbFreeHandle(s.n(), rec);
    }
    DbCloseRecordSet(s.n(), set);
}

// Each record's key of its text in field 1 and each key the index file keeps
// for that field, both by record id: in step, they are the same.
void ExpectKeysInStep(const std::string& file, const std::string& index) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, dbeng::ChecksumVfsName()),
              SQLITE_OK);
    const std::string attach = "ATTACH DATABASE '" + index + "' AS idx";
    ASSERT_EQ(sqlite3_exec(raw, attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const auto rows = [&](const char* sql, bool fold) {
        std::vector<std::pair<sqlite3_int64, std::string>> out;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(raw, sql, -1, &st, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const std::string value(text ? text : "", sqlite3_column_bytes(st, 1));
            out.emplace_back(sqlite3_column_int64(st, 0),
                             fold ? dbeng::Collation::KeyOfKept(value) : value);
        }
        sqlite3_finalize(st);
        return out;
    };
    EXPECT_EQ(rows("SELECT rid, f1 FROM records WHERE f1 IS NOT NULL ORDER BY rid", true),
              rows("SELECT rid, key FROM idx.keys WHERE field = 1 ORDER BY rid", false));
    sqlite3_close(raw);
}

TEST(RecordTextsWithoutDatabase, AreRefusedAsAnAddIs) {
    testkit::TempDir dir;
    Session s(dir.file("none.zdb"));
    const DBFIELDTEXT text{1, 1, "x"};
    EXPECT_EQ(DbAddRecordTexts(s.n(), &text, 1), DBERR_NODATABASE);
    EXPECT_EQ(DbAddRecordTexts(s.n(), nullptr, 1), DBERR_NODATABASE);
}

TEST(RecordTextsKilled, ABulkWriterKilledMidwayLeavesWholeRecordsInOrderAndSoundFiles) {
    struct Case {
        const char* what;
        const char* group; // ZV_BULK_GROUP for the writer, nullptr for groups by time
    };
    const Case cases[] = {
        {"groups of 10,000 records", "10000"},
        {"groups by time", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        const std::string file = dir.file("bulk.zdb");
        {
            Session s(file);
            ASSERT_EQ(DbCreateDatabase(s.n()), 0);
            DBFIELDFORMAT f{};
            f.type = DBTYPE_TEXT;
            f.indexed = 1; // every record writes keys into the index file too
            WORD id = 0;
            ASSERT_EQ(DbGetFieldList(s.n(), "Name", &f, &id), 0);
        }
        std::vector<std::string> args{(testkit::BinDir() / "dbeng_test_writer").string(), file,
                                      "100000", "bulk"};
        if (c.group)
            args.push_back(c.group);
        testkit::ChildProcess writer(args);
        const long finished = dbtest::KillWriterAfter(writer, 25000);
        ASSERT_GE(finished, 0) << "the writer stopped early";

        Session s(file);
        ASSERT_EQ(s.open(), 0) << s.statusText();
        EXPECT_EQ(dbtest::Log().recoverWarnings, 0) << "the index file was left out of step";
        const DWORD count = s.count();
        // The call in flight may have ended a group before it could report.
        EXPECT_LE(count, static_cast<DWORD>(finished + 1));
        if (c.group) {
            // Whole groups and nothing of the group in flight.
            EXPECT_EQ(count % 10000, 0u) << count;
            EXPECT_GE(count, 20000u);
        }
        // A prefix of whole records in the order they were added.
        dbtest::ExpectWriterRecords(s, count);
        // The file utility finds every page sound and builds the same index.
        ASSERT_EQ(DbCloseDatabase(s.n()), 0);
        ExpectKeysInStep(file, dir.file("bulk.zdx"));
        EXPECT_EQ(DbOp1131(s.n()), 0) << s.statusText();
        ASSERT_EQ(s.open(), 0) << s.statusText();
        EXPECT_EQ(s.count(), count);
        // The database takes further records, through either road.
        ASSERT_EQ(AddWhole(s.n(), Texts({{1, "after"}})), 0) << s.statusText();
        ASSERT_EQ(AddPerField(s.n(), Texts({{1, "after too"}})), 0);
        EXPECT_EQ(s.count(), count + 2);
    }
}

// In a bulk update an addition writes its keys without a savepoint of its
// own: one whose key is refused (here by a trigger another program put in
// the index file) adds nothing, neither the record nor a key, and the
// records around it stand. One whose record cannot be taken away again
// either (a trigger in the database file) takes its group with it, as a
// crash would, never leaving a record without its key.
TEST(RecordTextsInBulk, AnAdditionWhoseKeyIsRefusedAddsNothingAndTheKeysStayInStep) {
    testkit::TempDir dir;
    const std::string file = dir.file("keys.zdb");
    const std::string index = dir.file("keys.zdx");
    {
        Session s(file);
        ASSERT_EQ(DbCreateDatabase(s.n()), 0);
        ASSERT_EQ(s.addField("Name", DBTYPE_TEXT, -1, 0, 1), 1);
    }
    const auto keyLiteral = [](const std::string& text) {
        std::string hex;
        for (unsigned char c : dbeng::Collation::Key(text)) {
            char two[3];
            std::snprintf(two, sizeof two, "%02X", c);
            hex += two;
        }
        return "CAST(X'" + hex + "' AS TEXT)";
    };
    RunSql(index, "CREATE TRIGGER refused BEFORE INSERT ON keys WHEN NEW.key IN (" +
                      keyLiteral("poison") + ", " + keyLiteral("kept") +
                      ") BEGIN SELECT RAISE(ABORT, 'refused'); END");
    RunSql(file, "CREATE TRIGGER kept BEFORE DELETE ON records WHEN OLD.f1 = 'kept' "
                 "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    std::vector<std::string> model;
    Session s(file);
    ASSERT_EQ(s.open(), 0) << s.statusText();
    WORD set = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    const auto expectRecords = [&](const char* when) {
        SCOPED_TRACE(when);
        DWORD count = 0;
        ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
        EXPECT_EQ(count, model.size());
        EXPECT_EQ(s.walk(1), model);
    };
    ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
    for (int i = 0; i < 300; ++i) {
        if (i == 100) {
            EXPECT_NE(AddWhole(s.n(), Texts({{1, "poison"}})), 0);
        }
        if (i == 200) {
            EXPECT_NE(AddPerField(s.n(), Texts({{1, "poison"}})), 0);
        }
        model.push_back("n-" + std::to_string(i));
        ASSERT_EQ(AddWhole(s.n(), Texts({{1, model.back()}})), 0) << s.statusText();
    }
    expectRecords("within the bulk update");
    ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
    expectRecords("after the bulk update");

    ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(AddWhole(s.n(), Texts({{1, "lost-" + std::to_string(i)}})), 0);
    EXPECT_NE(AddWhole(s.n(), Texts({{1, "kept"}})), 0);
    expectRecords("after the group was lost");
    for (int i = 0; i < 50; ++i) {
        model.push_back("later-" + std::to_string(i));
        ASSERT_EQ(AddWhole(s.n(), Texts({{1, model.back()}})), 0) << s.statusText();
    }
    ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
    expectRecords("after the next group");
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ExpectKeysInStep(file, index);
    dbtest::Log() = dbtest::CallbackLog{};
    ASSERT_EQ(s.open(), 0) << s.statusText();
    EXPECT_EQ(dbtest::Log().recoverWarnings, 0) << "the index file was left out of step";
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    expectRecords("after opening again");
}

} // namespace
