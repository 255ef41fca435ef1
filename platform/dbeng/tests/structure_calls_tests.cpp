// Changes of the structure over many records (progress, Cancel, a refused
// conversion), the attributes of fields, the lists of texts per field, the
// programs, the structure table, record data as one block, the database's
// own texts, values as output shows them, a new database given up, and the
// status record's word at +4, on the real engine in a temporary directory.

#include "platform/dbeng/checksum_vfs.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using dbtest::Log;
using dbtest::Session;

namespace {

// Each test gets a fresh fixture object, and with it its own directory, database file and session.
// The database is made by DbCreateDatabase and not opened, which DbDiscardNewDatabase later
// distinguishes. Tests refer to the two starting fields by the ids in `name` and `qty`. The
// helpers that return a value check with EXPECT, because ASSERT needs a function that returns
// void. After a failed call they go on and return what they have.
class Structure : public ::testing::Test {
protected:
    // The callback log is not a member of the fixture, so it is emptied before the first engine
    // call. Reports or a cancel setting left by an earlier test would otherwise enter the counts
    // checked here.
    void SetUp() override {
        Log() = dbtest::CallbackLog{};
        ASSERT_EQ(DbCreateDatabase(s.n()), 0);
        name = s.addField("Name", DBTYPE_TEXT);
        qty = s.addField("Qty", DBTYPE_NUMBER);
    }
    // The caller owns the handle and gives it back with DbFreeHandle. The record is not part of
    // the database until DbAddRecord takes it. When the handle cannot be made, the answer is 0.
    WORD NewRecord() {
        WORD h = 0;
        EXPECT_EQ(DbCreateHandle(s.n(), &h, DBHANDLE_RECORD), 0);
        return h;
    }
    // Takes the status left by the call before it, so it has to be read before the next engine
    // call that is under test. Reading does not use it up: tests call this several times in a row
    // for one refusal.
    DBSTATUSRECORD Status() {
        DBSTATUSRECORD r{};
        DbGetSessionStatus(s.n(), &r);
        return r;
    }
    // Every record's plain text of a field, in order.
    std::vector<std::string> Column(WORD field) {
        std::vector<std::string> out;
        WORD set = 0;
        EXPECT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        // Any status other than 0 ends the loop, an error as well as the end of the set. A read
        // that breaks off shows up as a short column, which callers notice by comparing sizes or
        // whole vectors. Each step makes a new record handle, freed before the next.
        for (WORD rec = 0; DbNextRecord(s.n(), set, &rec) == 0;) {
            out.push_back(s.text(rec, field, false));
            DbFreeHandle(s.n(), rec);
        }
        DbCloseRecordSet(s.n(), set);
        return out;
    }
    WORD TypeOf(WORD field) {
        WORD info = 0;
        EXPECT_EQ(DbGetFieldInfo(s.n(), field, &info), 0);
        return info;
    }
    // The texts of a list of one text per field, by field id.
    std::map<WORD, std::string> ListTexts(WORD list) {
        // The result has an entry for both starting fields, with "" where the list keeps no text,
        // so expected maps must name both. Fields a test adds itself are left out. Each text is
        // read up to its first zero byte, so texts with zero bytes inside cannot be compared this
        // way.
        std::map<WORD, std::string> out;
        for (WORD id : {name, qty}) {
            char buffer[128] = {};
            EXPECT_EQ(DbGetFieldText(s.n(), list, id, buffer, sizeof buffer), 0);
            out[id] = buffer;
        }
        return out;
    }

    // The order of these members matters: `file` is built from `dir`, and `s` from `file`. They
    // are destroyed in reverse, so the session is gone before the directory it works in.
    testkit::TempDir dir;
    std::string file = dir.file("structure.zdb");
    Session s{file};
    WORD name = 0, qty = 0;
};

// Adds `count` records whose Name is the text of a number.
void AddNumberTexts(Session& s, WORD field, int count) {
    // The records go in as one bulk update. Record i holds the text of i, so position and value
    // agree: with 100000 records the last one holds "99999". A failed ASSERT leaves just this
    // function and the calling test goes on, so callers do well to check the outcome, as the first
    // test does with the column's size.
    ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(s.addRecord({{field, std::to_string(i)}}), 0);
    ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
}

} // namespace

// Runs the same type change three times over the same records: cancelled, refused because of one
// value, and carried out. The first two must leave type and values as they were, since each round
// starts from the state the round before it left.
TEST_F(Structure, TypeChangeOverManyRecordsIsCancelledWholeRefusedWholeOrDoneWhole) {
    constexpr int kRecords = 100000;
    AddNumberTexts(s, name, kRecords);
    std::vector<std::string> before = Column(name);
    ASSERT_EQ(before.size(), static_cast<std::size_t>(kRecords));
    // A `decimals` of -1 sets no fixed number of places. The same format serves all three rounds,
    // so their outcomes differ through the log setting and the data alone.
    DBFIELDFORMAT number{};
    number.type = DBTYPE_NUMBER;
    number.decimals = -1;

    // Cancelled at the first progress report: every value and the old type stay.
    Log() = dbtest::CallbackLog{};
    // With 0 the first question is already answered with a cancel. It has to be set after the log
    // is emptied, as emptying puts the default back, under which the change runs through. That is
    // how the next round gets rid of the cancel.
    Log().abortAfterChecks = 0;
    EXPECT_EQ(DbSetFieldFormat(s.n(), name, &number), DBERR_USERABORT);
    // The shortest run is -2 for the start, one percentage and -1 for the end. The size is
    // asserted first because the lines below index into the vector. The closing -1 must come after
    // a cancel too, or whoever shows the progress would never learn that it is over.
    ASSERT_GE(Log().indexPercents.size(), 3u);
    EXPECT_EQ(Log().indexPercents.front(), -2);
    EXPECT_EQ(Log().indexPercents[1], 1);
    EXPECT_EQ(Log().indexPercents.back(), -1);
    // One question and no more: once cancelled, the engine stops asking.
    EXPECT_EQ(Log().checks, 1);
    EXPECT_EQ(TypeOf(name), DBTYPE_TEXT);
    EXPECT_EQ(Column(name), before);

    // One value that cannot become a number refuses the change whole.
    Log() = dbtest::CallbackLog{};
    ASSERT_EQ(s.addRecord({{name, "abc"}}), 0);
    EXPECT_EQ(DbSetFieldFormat(s.n(), name, &number), DBERR_CONVERSION);
    // The refusal names the field by its id in `subject`, while the text quotes the value that
    // could not be converted.
    EXPECT_EQ(Status().subject, name);
    EXPECT_NE(std::string(Status().text).find("abc"), std::string::npos) << Status().text;
    EXPECT_EQ(Log().indexPercents.back(), -1);
    EXPECT_EQ(TypeOf(name), DBTYPE_TEXT);
    std::vector<std::string> withBad = before;
    withBad.push_back("abc");
    EXPECT_EQ(Column(name), withBad);

    // Without it, every value is converted, with progress from -2 to -1.
    WORD set = 0, last = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    // Positions count from 0. The number texts fill 0 to 99999, so position kRecords is the "abc"
    // added after them.
    ASSERT_EQ(DbGotoRecord(s.n(), set, kRecords, &last), 0);
    ASSERT_EQ(DbDeleteRecord(s.n(), last), 0);
    // Deleting the record does not replace freeing its handle, so both are done, and then the set
    // is closed.
    DbFreeHandle(s.n(), last);
    DbCloseRecordSet(s.n(), set);
    Log() = dbtest::CallbackLog{};
    ASSERT_EQ(DbSetFieldFormat(s.n(), name, &number), 0) << s.statusText();
    EXPECT_EQ(TypeOf(name), DBTYPE_NUMBER);
    // This is a reference into the live log, not a copy. Emptying the log while `p` is in use
    // would change what the checks below see.
    const std::vector<SHORT>& p = Log().indexPercents;
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p.front(), -2);
    EXPECT_EQ(p[p.size() - 2], 100);
    EXPECT_EQ(p.back(), -1);
    // Compares percentages with each other and nothing else. For reports -2, 1, 2, ..., 100, -1
    // the first pair is 2 against 1 and the last ends at 100. The closing -1 is left out, as it
    // would break the rising order.
    for (std::size_t i = 2; i + 1 < p.size(); ++i)
        EXPECT_GT(p[i], p[i - 1]) << "at report " << i;
    // Every report is followed by the question.
    EXPECT_GE(Log().checks, static_cast<int>(p.size()) - 2);
    // std::to_string writes no leading zeros and no decimals, so a converted number reads back as
    // the same text and the column taken before the change still serves as the expected one.
    EXPECT_EQ(Column(name), before);
    // Numbers now: "007" would read as 7.
    ASSERT_EQ(s.addRecord({{name, "007"}}), 0);
    EXPECT_EQ(Column(name).back(), "7");
}

// Deletes a field twice, first cancelled and then carried through. The field also carries a free
// text, so the test covers what is kept beside the records as well as the values in them.
TEST_F(Structure, DeletingAFieldOfManyRecordsIsCancelledWithItsValuesKept) {
    constexpr int kRecords = 20000;
    AddNumberTexts(s, name, kRecords);
    WORD help = 0;
    const char* text = "Type the name";
    // The 13 is the count of characters in "Type the name" without the closing zero. It is given
    // twice, as the text's length and as its room; a length greater than the room is refused.
    ASSERT_EQ(DbSetFieldAttr1066(s.n(), name, text, 13, 13), 0);

    // The log is not emptied here, after the loading. One question and a first report of -2
    // therefore also show that adding the records and setting the free text neither asked nor
    // reported anything.
    Log().abortAfterChecks = 0;
    EXPECT_EQ(DbFieldAttrOp1096(s.n(), name), DBERR_USERABORT);
    EXPECT_EQ(Log().checks, 1);
    EXPECT_EQ(Log().indexPercents.front(), -2);
    EXPECT_EQ(Log().indexPercents.back(), -1);
    WORD count = 0;
    // A cancelled deletion must bring back three things: the field in the count, its values in the
    // records, and its free text.
    ASSERT_EQ(DbGetFieldCount(s.n(), &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Column(name).back(), std::to_string(kRecords - 1));
    char buffer[64] = {};
    ASSERT_EQ(DbGetFieldAttr1065(s.n(), name, buffer, sizeof buffer, &help), 0);
    EXPECT_EQ(std::string(buffer, help), text);

    Log() = dbtest::CallbackLog{};
    ASSERT_EQ(DbFieldAttrOp1096(s.n(), name), 0) << s.statusText();
    EXPECT_GT(Log().checks, 1);
    EXPECT_EQ(Log().indexPercents.front(), -2);
    EXPECT_EQ(Log().indexPercents[Log().indexPercents.size() - 2], 100);
    EXPECT_EQ(Log().indexPercents.back(), -1);
    ASSERT_EQ(DbGetFieldCount(s.n(), &count), 0);
    EXPECT_EQ(count, 1);
    // Deleting a field takes its values out of the records but leaves the records themselves, even
    // those that held nothing else.
    EXPECT_EQ(s.count(), static_cast<DWORD>(kRecords));

    // A new field of that name starts empty, without the old free text.
    const WORD again = s.addField("Name", DBTYPE_TEXT);
    ASSERT_NE(again, 0);
    EXPECT_EQ(Column(again).back(), "");
    ASSERT_EQ(DbGetFieldAttr1065(s.n(), again, buffer, sizeof buffer, &help), 0);
    EXPECT_EQ(help, 0);
}

// Checks what `subject` holds after different refusals: a field id when a field is at fault, the
// record's number when a lock is, and 0 when there is nothing to name.
TEST_F(Structure, StatusRecordNamesTheRefusedFieldOrTheRecord) {
    ASSERT_EQ(s.addRecord({{name, "Ann"}}), 0);
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbGotoRecord(s.n(), set, 0, &rec), 0);
    // The record locked by another session: writing it names the record.
    Session other(file);
    ASSERT_EQ(other.open(), 0);
    WORD otherSet = 0, otherRec = 0;
    ASSERT_EQ(DbOpenAllRecords(other.n(), &otherSet), 0);
    ASSERT_EQ(DbGotoRecord(other.n(), otherSet, 0, &otherRec), 0);
    BYTE flag = 0;
    // The lock is held through the other session's own handle for the same record. It must last
    // until the table below has run, as two cases depend on it.
    ASSERT_EQ(DbLockHandle(other.n(), otherRec, &flag), 0);

    DBFIELDFORMAT picture{};
    picture.type = DBTYPE_PICTURE;
    double number = 0;
    // The calls are stored as lambdas that capture by reference. Nothing runs while the table is
    // built; each call is made in the loop, directly before its status is read.
    struct Case {
        const char* what;
        std::function<WORD()> call;
        WORD status;
        WORD subject;
    };
    const Case cases[] = {
        {"a text that is no number", [&] { return DbPutFieldText(s.n(), rec, qty, "x", 1); },
         DBERR_BADVALUE, qty},
        {"a text that is no number to read",
         [&] { return DbTextToNumber(s.n(), qty, "x", &number); }, DBERR_BADVALUE, qty},
        {"a type the values cannot take", [&] { return DbSetFieldFormat(s.n(), name, &picture); },
         DBERR_CONVERSION, name},
        {"a record locked elsewhere", [&] { return DbUpdateRecord(s.n(), rec); }, DBERR_LOCKED, 1},
        {"a record locked elsewhere, locked", [&] { return DbLockHandle(s.n(), rec, &flag); },
         DBERR_LOCKED, 1},
        {"no record at all", [&] { return DbGetFieldInfo(s.n(), 999, nullptr); }, DBERR_NOFIELD, 0},
    };
    // The order of the cases carries meaning. The two lock refusals leave 1 as subject, for the
    // record that DbGotoRecord counts as position 0. The unknown field comes after them and must
    // answer 0, so a subject left over from an earlier refusal would be noticed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.status);
        EXPECT_EQ(Status().status, c.status);
        EXPECT_EQ(Status().subject, c.subject);
    }
    DbUnlockHandle(other.n(), otherRec);
}

// First stores good attributes, then tries a row of refused changes on the same fields, then opens
// the database again and reads. A refused change that was partly written would show up in that
// last step.
TEST_F(Structure, FieldAttributesAreKeptAndRefusedWhole) {
    // The two bytes between the lines are a line break kept inside the text. The text is 8 + 2 + 8
    // = 18 bytes long, and all of them must come back unchanged.
    const std::string help = "Line one\xFF\x01line two";
    ASSERT_EQ(DbSetFieldAttr1066(s.n(), qty, help.c_str(), static_cast<WORD>(help.size()),
                                 static_cast<WORD>(help.size())),
              0);
    // The values 3 and 1 are the highest these two attributes take; the refusals below try 4 and
    // 2.
    ASSERT_EQ(DbSetFieldAttr1068(s.n(), qty, 3), 0);
    ASSERT_EQ(DbSetFieldAttr1073(s.n(), qty, 1), 0);
    WORD patterns = 0;
    // The pattern lists follow a fixed order: fetch a list, change its texts, hand it back, free
    // the handle. Changes stay in the list until DbPutFieldSpec40 takes them into the database.
    ASSERT_EQ(DbGetFieldSpec40(s.n(), &patterns), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), patterns, name, "AAA-999", 7), 0);
    ASSERT_EQ(DbPutFieldSpec40(s.n(), patterns), 0);
    DbFreeHandle(s.n(), patterns);

    const std::string tooLong(DB_MAXFREETEXT + 1, 'x');
    const std::string longPattern(DB_MAXPATTERN + 1, '9');
    WORD list = 0;
    ASSERT_EQ(DbGetFieldSpec40(s.n(), &list), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), list, qty, "99", 2), 0);
    // The list itself accepts a pattern over the limit; the length is judged when the list is
    // handed back. The "99" put in for Qty is valid, but it must be dropped together with the bad
    // pattern, which is why Qty reads as "" after the reopening.
    ASSERT_EQ(DbPutFieldText(s.n(), list, name, longPattern.c_str(),
                             static_cast<WORD>(longPattern.size())),
              0);
    struct Refusal {
        const char* what;
        std::function<WORD()> call;
        WORD status;
    };
    const Refusal refusals[] = {
        {"free text too long",
         [&] {
             return DbSetFieldAttr1066(s.n(), qty, tooLong.c_str(),
                                       static_cast<WORD>(tooLong.size()),
                                       static_cast<WORD>(tooLong.size()));
         },
         DBERR_BADARGUMENT},
        {"length beyond its room", [&] { return DbSetFieldAttr1066(s.n(), qty, "abc", 3, 2); },
         DBERR_BADARGUMENT},
        {"choice 4", [&] { return DbSetFieldAttr1068(s.n(), qty, 4); }, DBERR_BADARGUMENT},
        {"program flag 2", [&] { return DbSetFieldAttr1073(s.n(), qty, 2); }, DBERR_BADARGUMENT},
        {"no such field", [&] { return DbSetFieldAttr1068(s.n(), 99, 1); }, DBERR_NOFIELD},
        {"a pattern too long, with a good one", [&] { return DbPutFieldSpec40(s.n(), list); },
         DBERR_BADARGUMENT},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.call(), r.status);
    }
    DbFreeHandle(s.n(), list);

    // Read back after the database is opened again: nothing of the refusals.
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    // The buffer has exactly the room of the longest free text and none for a closing zero, so the
    // text is built from the returned length and not read as a C string.
    char buffer[DB_MAXFREETEXT] = {};
    WORD length = 0;
    ASSERT_EQ(DbGetFieldAttr1065(s.n(), qty, buffer, sizeof buffer, &length), 0);
    EXPECT_EQ(std::string(buffer, length), help);
    // With 4 bytes of room the answer is a length of 4, not the 18 the text needs. A caller cannot
    // learn the size for a second try from it.
    EXPECT_EQ(DbGetFieldAttr1065(s.n(), qty, buffer, 4, &length), DBERR_BUFFERTOOSMALL);
    EXPECT_EQ(length, 4);
    WORD choice = 0;
    ASSERT_EQ(DbGetFieldAttr1067(s.n(), qty, &choice), 0);
    EXPECT_EQ(choice, 3);
    BYTE flag = 9;
    ASSERT_EQ(DbGetFieldAttr1072(s.n(), qty, &flag), 0);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(DbGetFieldAttr1072(s.n(), name, &flag), 0);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(DbGetFieldSpec40(s.n(), &list), 0);
    EXPECT_EQ(ListTexts(list), (std::map<WORD, std::string>{{name, "AAA-999"}, {qty, ""}}));
    // An empty text takes the pattern away.
    ASSERT_EQ(DbPutFieldText(s.n(), list, name, "", 0), 0);
    ASSERT_EQ(DbPutFieldSpec40(s.n(), list), 0);
    DbFreeHandle(s.n(), list);
    ASSERT_EQ(DbGetFieldSpec40(s.n(), &list), 0);
    EXPECT_EQ(ListTexts(list)[name], "");
    DbFreeHandle(s.n(), list);
}

// Takes the attributes table out of the file to get a database that lacks it, then shows that
// reading, deleting a field and setting an attribute each work without it.
TEST_F(Structure, ADatabaseMadeBeforeTheAttributesTableGetsItAtItsFirstAttribute) {
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    // Changed through the engine's file layer, which keeps the pages' checksums.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, dbeng::ChecksumVfsName()),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE field_attributes", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The direct connection is closed before the session opens the file again, so the engine finds
    // the table missing from the start.
    sqlite3_close(raw);

    ASSERT_EQ(s.open(), 0) << s.statusText();
    // Answers are preset to 9 here and elsewhere, a value the call would not give. A call that
    // returns 0 without writing its answer is thereby told apart from one that really answers 0.
    WORD choice = 9;
    ASSERT_EQ(DbGetFieldAttr1067(s.n(), qty, &choice), 0);
    EXPECT_EQ(choice, 0);
    // The deletion has to come before the first attribute is set. Setting one creates the table,
    // and after that a deletion would no longer show that it copes without it.
    ASSERT_EQ(DbFieldAttrOp1096(s.n(), name), 0) << s.statusText();
    ASSERT_EQ(DbSetFieldAttr1068(s.n(), qty, 2), 0) << s.statusText();
    ASSERT_EQ(DbGetFieldAttr1067(s.n(), qty, &choice), 0);
    EXPECT_EQ(choice, 2);
}

TEST_F(Structure, StartValuesAreValuesOrCodesTheFieldsTypeTakes) {
    const WORD when = s.addField("When", DBTYPE_DATE);
    const WORD at = s.addField("At", DBTYPE_TIME);
    struct Case {
        WORD field;
        const char* given;
        DBSTATUS status;
    };
    // The cases build on each other. When the refused ones come, Qty holds "" from the case
    // before, Name holds "Ann", When holds "Today" and At holds "Now", and each of these must
    // survive. A code is known whatever its case and outer spaces, but is kept exactly as typed: "
    // next NUMBER " comes back with both.
    const Case cases[] = {
        {qty, "12", 0},
        {qty, "Next number", 0},
        {qty, " next NUMBER ", 0},
        {name, "Ann", 0},
        {when, "Today", 0},
        {at, "Now", 0},
        {qty, "", 0},
        {qty, "abc", DBERR_BADVALUE},
        {name, "Today", DBERR_BADVALUE},
        {when, "Now", DBERR_BADVALUE},
        {at, "Next number", DBERR_BADVALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        WORD list = 0;
        ASSERT_EQ(DbGetFieldSpec28(s.n(), &list), 0);
        // Remembers the start value before the change, so that a refused case can be compared with
        // what was there and not with a fixed text.
        char before[64] = {};
        ASSERT_EQ(DbGetFieldText(s.n(), list, c.field, before, sizeof before), 0);
        ASSERT_EQ(DbPutFieldText(s.n(), list, c.field, c.given, WORD(std::strlen(c.given))), 0);
        EXPECT_EQ(DbPutFieldSpec28(s.n(), list), c.status);
        DbFreeHandle(s.n(), list);
        ASSERT_EQ(DbGetFieldSpec28(s.n(), &list), 0);
        char kept[64] = {};
        ASSERT_EQ(DbGetFieldText(s.n(), list, c.field, kept, sizeof kept), 0);
        if (c.status) {
            EXPECT_EQ(Status().subject, c.field);
            EXPECT_STREQ(kept, before);
        } else {
            EXPECT_EQ(kept, std::string(c.given));
        }
        DbFreeHandle(s.n(), list);
    }

    // A list remembers which kind of text it was fetched for. One fetched for labels is refused as
    // start values and as checks, although it also holds one text per field.
    WORD labels = 0;
    ASSERT_EQ(DbGetFieldSpec20(s.n(), &labels), 0);
    EXPECT_EQ(DbPutFieldSpec28(s.n(), labels), DBERR_BADHANDLE);
    EXPECT_EQ(DbPutFieldSpec24(s.n(), labels), DBERR_BADHANDLE);
    DbFreeHandle(s.n(), labels);
}

TEST_F(Structure, ValueCodesAndTheirTextsGoBothWays) {
    // Takes each code to its text and back again. The texts themselves appear just in the failure
    // message, so the test holds for whatever wording the engine uses.
    for (WORD code = 1; code <= 3; ++code) {
        char text[32] = {};
        ASSERT_EQ(DbPutPageOptions(s.n(), code, text, sizeof text), 0);
        WORD back = 9;
        ASSERT_EQ(DbGetPageOptions(s.n(), text, &back), 0);
        EXPECT_EQ(back, code) << text;
    }
    // A text that is no code, or an empty one, is not an error: the call answers status 0 and code
    // 0. Callers have to look at the code to know whether they were given a plain value.
    WORD code = 9;
    EXPECT_EQ(DbGetPageOptions(s.n(), "12", &code), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(DbGetPageOptions(s.n(), "", &code), 0);
    EXPECT_EQ(code, 0);
    char text[32] = {};
    EXPECT_EQ(DbPutPageOptions(s.n(), 0, text, sizeof text), DBERR_BADARGUMENT);
    EXPECT_EQ(DbPutPageOptions(s.n(), 4, text, sizeof text), DBERR_BADARGUMENT);
    // Too little room counts as a bad argument here, not as DBERR_BUFFERTOOSMALL as in the calls
    // that read field texts.
    EXPECT_EQ(DbPutPageOptions(s.n(), 3, text, 3), DBERR_BADARGUMENT);
    EXPECT_EQ(DbGetPageOptions(s.n(), "Now", nullptr), DBERR_BADARGUMENT);
}

// Follows start values from the list into records: filled in by DbRecordOp1089, told apart from
// typed values, and left out of records already stored.
TEST_F(Structure, ANewRecordStartsWithItsFieldsStartValues) {
    const WORD when = s.addField("When", DBTYPE_DATE);
    WORD list = 0;
    ASSERT_EQ(DbGetFieldSpec28(s.n(), &list), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), list, name, "Ann", 3), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), list, qty, "Next number", 11), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), list, when, "Today", 5), 0);
    ASSERT_EQ(DbPutFieldSpec28(s.n(), list), 0) << s.statusText();
    DbFreeHandle(s.n(), list);

    // Kept by the database: they are there when it opens again.
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char todayText[32];
    // localtime_r counts months from 0 and years from 1900, so March 4, 2024 arrives as month 2
    // and year 124 and needs both corrections.
    std::snprintf(todayText, sizeof todayText, "%d/%d/%d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900);
    WORD h = NewRecord();
    ASSERT_EQ(DbRecordOp1089(s.n(), h), 0);
    EXPECT_EQ(s.text(h, name, false), "Ann");
    EXPECT_EQ(s.text(h, qty, false), "1"); // no record holds a number yet
    // Start values alone do not make the entry one to keep; typing does.
    BYTE flag = 9;
    ASSERT_EQ(DbGetRecordFlag(s.n(), h, &flag), 0);
    EXPECT_EQ(flag, 0);
    // Types the very text the start value had already put there. The flag still turns to 1, so it
    // follows the act of typing and not a difference between old and new value.
    ASSERT_EQ(DbPutFieldText(s.n(), h, name, "Ann", 3), 0);
    ASSERT_EQ(DbGetRecordFlag(s.n(), h, &flag), 0);
    EXPECT_EQ(flag, 1);
    // Today's date, as a date typed today would be kept.
    WORD typed = NewRecord();
    ASSERT_EQ(DbPutFieldText(s.n(), typed, when, todayText, WORD(std::strlen(todayText))), 0)
        << s.statusText();
    // The date is compared with a second record in which the same day was typed, so the test does
    // not depend on how a date is written out.
    EXPECT_EQ(s.text(h, when, false), s.text(typed, when, false));
    EXPECT_FALSE(s.text(h, when, false).empty());
    DbFreeHandle(s.n(), typed);
    ASSERT_EQ(DbAddRecord(s.n(), h), 0) << s.statusText();
    DbFreeHandle(s.n(), h);

    // The next number counts on from the highest one kept; a typed value stays.
    ASSERT_EQ(s.addRecord({{qty, "41"}}), 0);
    h = NewRecord();
    // The name is typed before the start values are asked for. The call fills empty fields only,
    // so "Bob" stays and "Ann" is not put over it. Qty was left empty and gets 42, one above the
    // 41 just stored; the 1 from the first record is lower and plays no part.
    ASSERT_EQ(DbPutFieldText(s.n(), h, name, "Bob", 3), 0);
    ASSERT_EQ(DbRecordOp1089(s.n(), h), 0);
    EXPECT_EQ(s.text(h, qty, false), "42");
    EXPECT_EQ(s.text(h, name, false), "Bob");
    DbFreeHandle(s.n(), h);

    // A stored record is not a new entry: it keeps what it holds.
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
    ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
    ASSERT_EQ(DbRecordOp1089(s.n(), rec), 0);
    // The second record was added with Qty alone, so its Name is empty. It stays empty although
    // Name has a start value, which shows that the call leaves stored records as they are.
    EXPECT_EQ(s.text(rec, name, false), "");
    DbFreeHandle(s.n(), rec);
    DbCloseRecordSet(s.n(), set);
}

TEST_F(Structure, ChecksAreCriteriaWithARequiredMarkAndStayOnReopening) {
    struct Case {
        const char* given;
        DBSTATUS status;
        const char* listed; // after the put; the previous list when refused
        BYTE required;
    };
    // A leading "!" is the required mark, the rest is the criterion. On the way in the spaces go:
    // "  ! >10 " is listed as "!>10" with the mark at 1. The refused ">abc" follows the case that
    // emptied the check, so the list it must leave in place is "".
    const Case cases[] = {
        {">10", 0, ">10", 0},   {"!", 0, "!", 1}, {"  ! >10 ", 0, "!>10", 1},
        {"1..5", 0, "1..5", 0}, {"", 0, "", 0},   {">abc", DBERR_BADVALUE, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        WORD list = 0;
        ASSERT_EQ(DbGetFieldSpec24(s.n(), &list), 0);
        ASSERT_EQ(DbPutFieldText(s.n(), list, qty, c.given, WORD(std::strlen(c.given))), 0);
        EXPECT_EQ(DbPutFieldSpec24(s.n(), list), c.status);
        if (c.status) {
            EXPECT_EQ(Status().subject, qty);
        }
        DbFreeHandle(s.n(), list);
        ASSERT_EQ(DbGetFieldSpec24(s.n(), &list), 0);
        EXPECT_EQ(ListTexts(list)[qty], c.listed);
        EXPECT_EQ(ListTexts(list)[name], "");
        DbFreeHandle(s.n(), list);
        BYTE required = 9;
        ASSERT_EQ(DbOp1140(s.n(), qty, &required), 0);
        EXPECT_EQ(required, c.required);
    }

    // The check is the database's: it is there when the file opens again.
    WORD list = 0;
    ASSERT_EQ(DbGetFieldSpec24(s.n(), &list), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), list, qty, "!<5", 3), 0);
    ASSERT_EQ(DbPutFieldSpec24(s.n(), list), 0);
    DbFreeHandle(s.n(), list);
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    ASSERT_EQ(DbGetFieldSpec24(s.n(), &list), 0);
    EXPECT_EQ(ListTexts(list)[qty], "!<5");
    DbFreeHandle(s.n(), list);

    struct Position {
        const char* text;
        bool wrong;
    };
    const Position positions[] = {{"", false},      {"!", false},   {">10", false},
                                  {"! >10", false}, {">abc", true}, {"!>abc", true}};
    for (const Position& p : positions) {
        SCOPED_TRACE(p.text);
        WORD position = 9;
        // A faulty text does not make this call fail. The status is 0 either way, and a position
        // other than 0 is what reports the fault; a status comes back just for a field that does
        // not exist.
        EXPECT_EQ(DbFieldAttrOp1056(s.n(), qty, p.text, &position), 0);
        EXPECT_EQ(position != 0, p.wrong);
    }
    WORD position = 9;
    EXPECT_EQ(DbFieldAttrOp1056(s.n(), 99, "", &position), DBERR_NOFIELD);
}

// Sets a criterion on Qty and the required mark on Name, then tries them on new records and on an
// update of a stored one.
TEST_F(Structure, ARecordFailingItsFieldsCheckIsRefusedNamingTheField) {
    WORD list = 0;
    ASSERT_EQ(DbGetFieldSpec24(s.n(), &list), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), list, qty, ">10", 3), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), list, name, "!", 1), 0);
    ASSERT_EQ(DbPutFieldSpec24(s.n(), list), 0);
    DbFreeHandle(s.n(), list);

    struct Case {
        const char* name;
        const char* qty;
        DBSTATUS status;
        WORD subject;
    };
    // The bound itself is outside ">10": 5 and 10 are refused and 12 is taken. An empty Name fails
    // its required mark. A record with an empty Qty is taken, because Qty has no such mark.
    const Case cases[] = {
        {"Ann", "5", DBERR_REQUIRED, 0},
        {"Ann", "10", DBERR_REQUIRED, 0},
        {"", "12", DBERR_REQUIRED, 0},
        {"Ann", "12", 0, 0},
        {"Bob", "", 0, 0}, // an empty value is left to the required mark
    };
    std::size_t added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.qty);
        WORD h = NewRecord();
        ASSERT_EQ(DbPutFieldText(s.n(), h, name, c.name, WORD(std::strlen(c.name))), 0);
        ASSERT_EQ(DbPutFieldText(s.n(), h, qty, c.qty, WORD(std::strlen(c.qty))), 0);
        EXPECT_EQ(DbAddRecord(s.n(), h), c.status);
        // Each refused case breaks one check, and the name tells which: an empty name fails on
        // Name, any other refused case on Qty.
        if (c.status)
            EXPECT_EQ(Status().subject, *c.name ? qty : name);
        else
            ++added;
        DbFreeHandle(s.n(), h);
    }
    EXPECT_EQ(Column(qty).size(), added);

    // An update is held to the check of the fields it changes.
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
    BYTE flag = 0;
    ASSERT_EQ(DbLockHandle(s.n(), rec, &flag), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), rec, qty, "5", 1), 0);
    EXPECT_EQ(DbUpdateRecord(s.n(), rec), DBERR_REQUIRED);
    EXPECT_EQ(Status().subject, qty);
    // This reads the stored records, not the handle. The 5 is still in `rec`, while the database
    // keeps 12 for the first record and nothing for the second.
    EXPECT_EQ(Column(qty), (std::vector<std::string>{"12", ""}));
    // The refused update keeps its lock and its typed value to mend.
    ASSERT_EQ(DbPutFieldText(s.n(), rec, qty, "20", 2), 0);
    EXPECT_EQ(DbUpdateRecord(s.n(), rec), 0);
    EXPECT_EQ(Column(qty), (std::vector<std::string>{"20", ""}));
    DbFreeHandle(s.n(), rec);
    DbCloseRecordSet(s.n(), set);
}

// The two words and the programs of the fields are stored by one call, so a refused program must
// hold back the words that came with it.
TEST_F(Structure, ProgramSpecKeepsItsWordsAndProgramsAndRefusesAProgramInError) {
    ASSERT_EQ(DbRecordOp1082(s.n(), 3, 4), 0);
    WORD list = 0, first = 0, second = 0;
    ASSERT_EQ(DbGetProgramSpec(s.n(), &list, &first, &second), 0);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 4);
    EXPECT_EQ(ListTexts(list), (std::map<WORD, std::string>{{name, ""}, {qty, ""}}));

    // A program: stored with the words, and listed back.
    ASSERT_EQ(DbPutFieldText(s.n(), list, qty, "Qty := 1", 8), 0);
    WORD result = 9, field = 9, position = 9, made = 9;
    char message[DB_PROGRAMTEXTSIZE] = "x";
    // The answers were preset to 9 and "x". An accepted program has to clear them, so that nothing
    // from an earlier error is left for the caller to show.
    ASSERT_EQ(DbPutProgramSpec(s.n(), list, 0, &result, &field, &position, 5, 6, &made, message),
              0);
    EXPECT_EQ(result, DBPROGRAM_ACCEPTED);
    EXPECT_EQ(field, 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(made, 0);
    EXPECT_STREQ(message, "");
    ASSERT_EQ(DbRecordOp1081(s.n(), &first, &second), 0);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 6);
    WORD kept = 0;
    ASSERT_EQ(DbGetProgramSpec(s.n(), &kept, nullptr, nullptr), 0);
    EXPECT_EQ(ListTexts(kept), (std::map<WORD, std::string>{{name, ""}, {qty, "Qty := 1"}}));
    DbFreeHandle(s.n(), kept);

    // A program in error: nothing taken, the answers naming the field and
    // the position.
    ASSERT_EQ(DbPutFieldText(s.n(), list, name, "Name := ", 8), 0);
    // The refused list also empties Qty's program. Had any of the list been taken, "Qty := 1"
    // would be gone from the programs read back below.
    ASSERT_EQ(DbPutFieldText(s.n(), list, qty, "", 0), 0);
    EXPECT_EQ(DbPutProgramSpec(s.n(), list, 0, &result, &field, &position, 7, 8, &made, message),
              DBERR_BADPROGRAM);
    EXPECT_EQ(result, DBPROGRAM_NOTTAKEN);
    EXPECT_EQ(field, name);
    // Positions count from 1. "Name := " has 8 characters and the value is missing after them, so
    // the fault lies at 9, one past the end.
    EXPECT_EQ(position, 9);
    EXPECT_NE(std::string(message).find("character 9"), std::string::npos) << message;
    ASSERT_EQ(DbRecordOp1081(s.n(), &first, &second), 0);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 6);
    ASSERT_EQ(DbGetProgramSpec(s.n(), &kept, nullptr, nullptr), 0);
    EXPECT_EQ(ListTexts(kept), (std::map<WORD, std::string>{{name, ""}, {qty, "Qty := 1"}}));
    DbFreeHandle(s.n(), kept);

    // Lists of another kind are not taken.
    WORD labels = 0;
    ASSERT_EQ(DbGetFieldSpec20(s.n(), &labels), 0);
    // Answers the caller does not want may be passed as null. `result` is still written on this
    // refusal.
    EXPECT_EQ(DbPutProgramSpec(s.n(), labels, 0, &result, nullptr, nullptr, 0, 0, nullptr, nullptr),
              DBERR_BADHANDLE);
    EXPECT_EQ(result, DBPROGRAM_NOTTAKEN);
    DbFreeHandle(s.n(), labels);
    DbFreeHandle(s.n(), list);

    struct Check {
        const char* text;
        WORD position;
        WORD number;
    };
    // Position 0 means no fault, and an empty or blank program has none. "Qty +" has 5 characters
    // and lacks its second operand, hence 6. In "order 0" the fault is the digit itself, the 7th
    // character. The last column is the number DbOp1148 finds after "order", 0 when there is none
    // it accepts.
    const Check checks[] = {{"", 0, 0},        {"   ", 0, 0},
                            {"Qty + 1", 0, 0}, {"order 7; Qty := 1", 0, 7},
                            {"Qty +", 6, 0},   {"order 0", 7, 0}};
    for (const Check& c : checks) {
        SCOPED_TRACE(c.text);
        WORD at = 9, number = 9;
        EXPECT_EQ(DbCheckProgram(s.n(), c.text, 3, &at), 0);
        EXPECT_EQ(at, c.position);
        EXPECT_EQ(DbOp1148(s.n(), c.text, 0, &number), 0);
        EXPECT_EQ(number, c.number);
    }
}

// Hands over a stored object in place of a program list, with 3 as the argument after it. In this
// form an accepted program also answers a list of its own through `made`.
TEST_F(Structure, FormProgramsBecomeTheFieldsProgramsAndComeBackAsKept) {
    WORD object = 0;
    ASSERT_EQ(DbCreateHandle(s.n(), &object, DBHANDLE_OBJECT), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), object, name, "", 0), 0);
    WORD result = 9, field = 9, position = 9, made = 9;
    char message[DB_PROGRAMTEXTSIZE] = "x";
    EXPECT_EQ(DbPutProgramSpec(s.n(), object, 3, &result, &field, &position, 0, 0, &made, message),
              0);
    EXPECT_EQ(result, DBPROGRAM_ACCEPTED);
    EXPECT_EQ(field, 0);
    // With no program text in the object there is nothing to list, so the call succeeds and gives
    // no handle. A caller must test `made` before using it.
    EXPECT_EQ(made, 0);

    ASSERT_EQ(DbPutFieldText(s.n(), object, qty, "Qty := Qty + 1", 14), 0);
    ASSERT_EQ(DbPutProgramSpec(s.n(), object, 3, &result, &field, &position, 0, 0, &made, message),
              0);
    EXPECT_EQ(result, DBPROGRAM_ACCEPTED);
    ASSERT_NE(made, 0);
    EXPECT_EQ(ListTexts(made), (std::map<WORD, std::string>{{name, ""}, {qty, "Qty := Qty + 1"}}));
    // The list in `made` belongs to the caller. What the database keeps is fetched separately
    // below, after this one is freed.
    DbFreeHandle(s.n(), made);
    WORD kept = 0;
    ASSERT_EQ(DbGetProgramSpec(s.n(), &kept, nullptr, nullptr), 0);
    EXPECT_EQ(ListTexts(kept), (std::map<WORD, std::string>{{name, ""}, {qty, "Qty := Qty + 1"}}));
    DbFreeHandle(s.n(), kept);

    // A label no field has: refused at its position, the kept program stays.
    ASSERT_EQ(DbPutFieldText(s.n(), object, qty, "Price := 1", 10), 0);
    EXPECT_EQ(DbPutProgramSpec(s.n(), object, 3, &result, &field, &position, 0, 0, &made, message),
              DBERR_BADPROGRAM);
    EXPECT_EQ(result, DBPROGRAM_NOTTAKEN);
    EXPECT_EQ(field, qty);
    // "Price" stands at the start of the text, so the position is 1. `made` must go back to 0 as
    // well; otherwise it would still hold the number of the list freed above.
    EXPECT_EQ(position, 1);
    EXPECT_EQ(made, 0);
    ASSERT_EQ(DbGetProgramSpec(s.n(), &kept, nullptr, nullptr), 0);
    EXPECT_EQ(ListTexts(kept), (std::map<WORD, std::string>{{name, ""}, {qty, "Qty := Qty + 1"}}));
    DbFreeHandle(s.n(), kept);

    WORD labels = 0;
    ASSERT_EQ(DbGetFieldSpec20(s.n(), &labels), 0);
    EXPECT_EQ(DbPutProgramSpec(s.n(), labels, 3, &result, nullptr, nullptr, 0, 0, nullptr, nullptr),
              DBERR_BADHANDLE);
    DbFreeHandle(s.n(), labels);
    DbFreeHandle(s.n(), object);
}

TEST_F(Structure, StructureTableIsKeptAsWholeRowsOfFiveTexts) {
    WORD handle = 9;
    BYTE flag = 9;
    ASSERT_EQ(DbStructureOp1076(s.n(), &handle, &flag), 0);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(flag, 0);

    // The length is given because the text has zero bytes inside. Each cell ends with one: a, b,
    // two empty cells and e make five cells in 8 bytes, which is one row.
    const std::string table("a\0b\0\0\0e\0", 8);
    struct Case {
        const char* what;
        std::string block;
        WORD status;
    };
    // Two rules are tried: the number of cells must be a multiple of five, and the last cell must
    // have its zero. Ten zero bytes are ten empty cells, so two rows, and valid.
    const Case cases[] = {
        {"one row", table, 0},
        {"four cells", std::string("a\0b\0c\0d\0", 8), DBERR_BADARGUMENT},
        {"a cell without its zero", std::string("a\0b\0c\0d\0e", 9), DBERR_BADARGUMENT},
        {"two empty rows", std::string(10, '\0'), 0},
    };
    // Follows the last block that was accepted, here the ten zero bytes. The refused blocks before
    // it must leave no trace in what is read after the reopening.
    std::string kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WORD h = NewRecord();
        ASSERT_EQ(DbSetData(s.n(), h, c.block.data(), static_cast<DWORD>(c.block.size())), 0);
        EXPECT_EQ(DbStructureOp1077(s.n(), h), c.status);
        if (c.status == 0)
            kept = c.block;
        DbFreeHandle(s.n(), h);
    }
    // A record that holds values is no table.
    const WORD values = NewRecord();
    EXPECT_EQ(DbStructureOp1077(s.n(), values), DBERR_BADHANDLE);
    DbFreeHandle(s.n(), values);

    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    ASSERT_EQ(DbStructureOp1076(s.n(), &handle, &flag), 0);
    // The handle is valid only when the flag is 1, so a missing table stops the test here, before
    // the handle is used.
    ASSERT_EQ(flag, 1);
    const void* data = nullptr;
    DWORD size = 0;
    ASSERT_EQ(DbGetData(s.n(), handle, &data, &size), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), kept);
    DbFreeHandle(s.n(), handle);

    // An empty block takes the table away.
    const WORD empty = NewRecord();
    // Setting zero bytes still turns the handle into a block, which makes it a valid empty table.
    // A record handle that never had data set is refused, as shown above.
    ASSERT_EQ(DbSetData(s.n(), empty, nullptr, 0), 0);
    ASSERT_EQ(DbStructureOp1077(s.n(), empty), 0);
    ASSERT_EQ(DbStructureOp1076(s.n(), &handle, &flag), 0);
    EXPECT_EQ(flag, 0);
}

// A record handle holds either field values or one block of bytes. The test turns one from the
// first into the second and then tries the calls that belong to the other kind.
TEST_F(Structure, HandlesHoldValuesOrOneBlockOfData) {
    ASSERT_EQ(s.addRecord({{name, "Ann"}}), 0);
    WORD set = 0, stored = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbGotoRecord(s.n(), set, 0, &stored), 0);
    const WORD block = NewRecord();
    ASSERT_EQ(DbPutFieldText(s.n(), block, name, "gone", 4), 0);
    // The array has a zero byte inside and another added by the compiler at its end. The size 3 is
    // passed explicitly, so the inner zero counts and the closing one does not.
    const char bytes[] = "\x01\x00\x02";

    WORD kind = 9;
    ASSERT_EQ(DbGetDataKind(s.n(), block, &kind), 0);
    EXPECT_EQ(kind, 0);
    // Setting data replaces the values: the text typed above is given up and the kind goes from 0
    // to 1. From then on the handle refuses field texts and cannot be added as a record.
    ASSERT_EQ(DbSetData(s.n(), block, bytes, 3), 0);
    ASSERT_EQ(DbGetDataKind(s.n(), block, &kind), 0);
    EXPECT_EQ(kind, 1);
    DWORD size = 0;
    ASSERT_EQ(DbGetDataSize(s.n(), block, &size), 0);
    EXPECT_EQ(size, 3u);
    const void* data = nullptr;
    ASSERT_EQ(DbGetData(s.n(), block, &data, &size), 0);
    EXPECT_EQ(std::memcmp(data, bytes, 3), 0);

    const std::string big(DB_MAXDATA + 1, 'x');
    struct Case {
        const char* what;
        std::function<WORD()> call;
        WORD status;
    };
    const Case cases[] = {
        {"a stored record takes no block", [&] { return DbSetData(s.n(), stored, bytes, 3); },
         DBERR_BADHANDLE},
        {"a record has no block", [&] { return DbGetData(s.n(), stored, &data, &size); },
         DBERR_BADHANDLE},
        {"too large", [&] { return DbSetData(s.n(), block, big.data(), DB_MAXDATA + 1); },
         DBERR_BADARGUMENT},
        {"no bytes for a size", [&] { return DbSetData(s.n(), block, nullptr, 2); },
         DBERR_BADARGUMENT},
        {"a block is no record to add", [&] { return DbAddRecord(s.n(), block); }, DBERR_BADHANDLE},
        {"a block has no fields", [&] { return DbPutFieldText(s.n(), block, name, "x", 1); },
         DBERR_BADHANDLE},
        {"a record set holds neither", [&] { return DbGetDataKind(s.n(), set, &kind); },
         DBERR_BADHANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.status);
    }
    // After the refused calls the block still has its 3 bytes and the database its one record, so
    // neither the oversized data nor the attempted add left anything behind.
    ASSERT_EQ(DbGetDataSize(s.n(), block, &size), 0);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(s.count(), 1u);
    DbFreeHandle(s.n(), stored);
    DbCloseRecordSet(s.n(), set);
}

// Goes through settings that belong to the database as a whole. Those set before the reopening are
// read back after it.
TEST_F(Structure, DatabaseTextsAndChoicesAreKept) {
    char first[DB_TEXTPAIRSIZE] = "x", second[DB_TEXTPAIRSIZE] = "x";
    ASSERT_EQ(DbOp1111(s.n(), first, second), 0);
    EXPECT_STREQ(first, "");
    EXPECT_STREQ(second, "");
    ASSERT_EQ(DbOp1112(s.n(), "Caf\xE9 list", "v2"), 0);
    // As long as the buffer itself, so its closing zero would not fit: the longest text allowed is
    // one character shorter. The two texts are taken or refused as a pair, so neither "kept?" nor
    // "ok" may be found later.
    const std::string longText(DB_TEXTPAIRSIZE, 'a');
    EXPECT_EQ(DbOp1112(s.n(), longText.c_str(), "kept?"), DBERR_BADARGUMENT);
    EXPECT_EQ(DbOp1112(s.n(), "ok", "tab\there"), DBERR_BADARGUMENT);
    ASSERT_EQ(DbOp1156(s.n(), 1), 0);
    EXPECT_EQ(DbOp1156(s.n(), 2), DBERR_BADARGUMENT);

    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    ASSERT_EQ(DbOp1111(s.n(), first, second), 0);
    EXPECT_STREQ(first, "Caf\xE9 list");
    EXPECT_STREQ(second, "v2");
    WORD help = 9;
    ASSERT_EQ(DbOp1155(s.n(), &help), 0);
    EXPECT_EQ(help, 1);

    // No restriction yet; one set keeps its mask, never answers its password.
    char text[DB_TEXTPAIRSIZE] = "x";
    DWORD mask = 9;
    ASSERT_EQ(DbOp1113(s.n(), text, &mask), 0);
    EXPECT_EQ(mask, 0u);
    EXPECT_STREQ(text, "");
    // The mask has its highest bit set and no other, so a mask that passed through a signed or
    // narrower number on its way would not compare equal.
    EXPECT_EQ(DbOp1114(s.n(), "secret", 0x80000000u), 0);
    ASSERT_EQ(DbOp1113(s.n(), text, &mask), 0);
    EXPECT_EQ(mask, 0x80000000u);
    EXPECT_EQ(std::string(text), std::string(1, DB_RESTRICTIONKEPT)) << "only that one is kept";

    // One order of comparison.
    HGLOBAL memory = GlobalAlloc(GHND, 2);
    // The block is passed as a number made from its handle. It was allocated with 2 bytes, while
    // "Standard" needs 9 with its zero, so the call has to make the block larger and keep the same
    // handle. The memory is movable, which is why it is locked to read it and unlocked before it
    // is freed.
    const DWORD block = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(memory));
    WORD count = 0, choice = 0;
    ASSERT_EQ(DbOp1159(s.n(), &count, block), 0) << s.statusText();
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(memory)), "Standard");
    GlobalUnlock(memory);
    GlobalFree(memory);
    ASSERT_EQ(DbOp1216(s.n(), &choice), 0);
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(DbOp1217(s.n(), 1), 0);
    EXPECT_EQ(DbOp1217(s.n(), 2), DBERR_BADARGUMENT);

    // The stored form of a derived column's expression is the text itself.
    memory = GlobalAlloc(GHND, 4);
    const DWORD expression = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(memory));
    WORD consumed = 0;
    ASSERT_EQ(DbQueryColumns(s.n(), "Qty * 2", expression, &consumed), 0);
    // All 7 characters of "Qty * 2" were used. The 4 bytes allocated are again fewer than the 8
    // the text needs with its zero.
    EXPECT_EQ(consumed, 7);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(memory)), "Qty * 2");
    GlobalUnlock(memory);
    GlobalFree(memory);
    BYTE flags = 9;
    ASSERT_EQ(DbOp1160(s.n(), qty, &flags), 0);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(DbOp1160(s.n(), 99, &flags), DBERR_NOFIELD);
}

// The engine's option: 0 for a new database, kept as set, 0 to 2 only, and
// not changed while another program has the database open.
TEST_F(Structure, TheEngineOptionIsKeptAndWaitsForTheDatabaseToBeItsSessions) {
    DBOPTIONS options{};
    options.option = 9;
    ASSERT_EQ(DbGetOptions1124(s.n(), &options), 0);
    EXPECT_EQ(options.option, 0);
    EXPECT_EQ(DbGetOptions1124(s.n(), nullptr), DBERR_BADARGUMENT);
    // Goes through every allowed value and ends on 2, the value the other session must still read
    // after the attempt to set 1 is refused.
    for (WORD value : {2, 1, 0, 2}) {
        ASSERT_EQ(DbSetOptions1125(s.n(), value), 0) << value;
        ASSERT_EQ(DbGetOptions1124(s.n(), &options), 0);
        EXPECT_EQ(options.option, value);
    }
    EXPECT_EQ(DbSetOptions1125(s.n(), 3), DBERR_BADARGUMENT);
    {
        // The session lives in this block alone. Its end closes the database there, and the same
        // change that was refused inside succeeds right after it.
        dbtest::Session other(file);
        ASSERT_EQ(other.open(), 0);
        EXPECT_EQ(DbSetOptions1125(s.n(), 1), DBERR_OPENELSEWHERE);
        ASSERT_EQ(DbGetOptions1124(other.n(), &options), 0);
        EXPECT_EQ(options.option, 2) << "the option read elsewhere";
    }
    ASSERT_EQ(DbSetOptions1125(s.n(), 1), 0);
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    ASSERT_EQ(DbGetOptions1124(s.n(), &options), 0);
    EXPECT_EQ(options.option, 1);
}

TEST_F(Structure, ValuesAreWrittenAsOutputShowsThem) {
    DBFIELDFORMAT money{};
    money.type = DBTYPE_MONEY;
    money.decimals = -1;
    money.commas = 1;
    WORD price = 0;
    // Adds a field with the given label and format and answers its id, which the calls below use.
    ASSERT_EQ(DbGetFieldList(s.n(), "Price", &money, &price), 0);
    const WORD when = s.addField("When", DBTYPE_DATE);
    DBFIELDFORMAT grouped{};
    // Reads the whole format, changes two members and writes it back, so the rest of Qty's format
    // stays as it was.
    ASSERT_EQ(DbGetFieldFormat(s.n(), qty, &grouped), 0);
    grouped.decimals = 2;
    grouped.commas = 1;
    ASSERT_EQ(DbSetFieldFormat(s.n(), qty, &grouped), 0);
    // Neither record is added to the database. Values are written out from what the handle holds.
    const WORD rec = NewRecord();
    ASSERT_EQ(DbPutFieldText(s.n(), rec, qty, "1234.5", 6), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), rec, name, "Ann", 3), 0);
    const WORD empty = NewRecord();

    const WORD blankAsZero = 1 << 2;
    // All the calls share this buffer, so each result has to be checked before the next call runs.
    char buffer[64];
    struct Case {
        const char* what;
        std::function<WORD()> call;
        WORD status;
        const char* text;
    };
    // The argument after the kind sets the decimals, one higher than the places written: 4 gives
    // "1,234.500" and 2 gives "7.5". With 0 the field's format decides, two places for Qty. Times
    // count in minutes, so 90.5 is one hour, 30 minutes and 30 seconds. In 4 bytes "1,2" and its
    // zero fit, and the status reports the cut. DbOp1167 leaves the format aside and gives
    // "1234.5".
    const Case cases[] = {
        {"a number by its field's format",
         [&] { return DbRecordOp1164(s.n(), rec, qty, buffer, 64, DBTYPE_NUMBER, 0, 0); }, 0,
         "1,234.50"},
        {"with three decimal places",
         [&] { return DbRecordOp1164(s.n(), rec, qty, buffer, 64, DBTYPE_NUMBER, 4, 0); }, 0,
         "1,234.500"},
        {"an empty number as 0",
         [&] {
             return DbRecordOp1164(s.n(), empty, qty, buffer, 64, DBTYPE_NUMBER, 0, blankAsZero);
         },
         0, "0.00"},
        {"an empty number as nothing",
         [&] { return DbRecordOp1164(s.n(), empty, qty, buffer, 64, DBTYPE_NUMBER, 0, 0); }, 0, ""},
        {"a text", [&] { return DbRecordOp1164(s.n(), rec, name, buffer, 64, DBTYPE_TEXT, 0, 0); },
         0, "Ann"},
        {"a kind that is not the field's",
         [&] { return DbRecordOp1164(s.n(), rec, name, buffer, 64, DBTYPE_NUMBER, 0, 0); },
         DBERR_BADARGUMENT, ""},
        {"a buffer too small",
         [&] { return DbRecordOp1164(s.n(), rec, qty, buffer, 4, DBTYPE_NUMBER, 0, 0); },
         DBERR_BUFFERTOOSMALL, "1,2"},
        {"a report's own mode",
         [&] { return DbRecordOp1164(s.n(), rec, qty, buffer, 64, DBTYPE_NUMBER, 0, 1); },
         DBERR_NOTYET, ""},
        {"an amount by its field",
         [&] { return DbOp1165(s.n(), price, 1234.5, buffer, 64, DBTYPE_MONEY, 0, 0); }, 0,
         "$1,234.50"},
        {"a plain number",
         [&] { return DbOp1165(s.n(), 0, 2.25, buffer, 64, DBTYPE_NUMBER, 0, 0); }, 0, "2.25"},
        {"a day number", [&] { return DbOp1165(s.n(), 0, 693596, buffer, 64, DBTYPE_DATE, 0, 0); },
         0, "01/01/1900"},
        {"minutes", [&] { return DbOp1165(s.n(), 0, 90.5, buffer, 64, DBTYPE_TIME, 0, 0); }, 0,
         "01:30:30"},
        {"yes", [&] { return DbOp1165(s.n(), 0, 1, buffer, 64, DBTYPE_YESNO, 0, 0); }, 0, "Yes"},
        {"a date's style",
         [&] { return DbOp1165(s.n(), when, 693596, buffer, 64, DBTYPE_DATE, 2, 0); }, DBERR_NOTYET,
         ""},
        {"a text's style",
         [&] { return DbOp1165(s.n(), 0, 1, buffer, 64, DBTYPE_TEXT, 0, 1 << 3); }, DBERR_NOTYET,
         ""},
        {"no such kind", [&] { return DbOp1165(s.n(), 0, 1, buffer, 64, 3, 0, 0); },
         DBERR_BADARGUMENT, ""},
        {"a date given as text",
         [&] { return DbOp1166(s.n(), when, "3/4/2024", buffer, 64, DBTYPE_DATE, 0, 0); }, 0,
         "03/04/2024"},
        {"a number given as text",
         [&] { return DbOp1166(s.n(), 0, "7.5", buffer, 64, DBTYPE_NUMBER, 2, 0); }, 0, "7.5"},
        {"a text that is no date",
         [&] { return DbOp1166(s.n(), when, "soon", buffer, 64, DBTYPE_DATE, 0, 0); },
         DBERR_BADVALUE, ""},
        {"a report column's value", [&] { return DbOp1167(s.n(), rec, buffer, 64, qty); }, 0,
         "1234.5"},
        {"a column of no field", [&] { return DbOp1167(s.n(), rec, buffer, 64, 99); },
         DBERR_NOFIELD, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled with a letter and no zero, so a call that writes nothing would fail the
        // comparison. Where "" is expected with a refusal, the call must have put the closing zero
        // there itself.
        std::memset(buffer, 'z', sizeof buffer);
        EXPECT_EQ(c.call(), c.status) << s.statusText();
        EXPECT_STREQ(buffer, c.text);
    }
}

// The calls in the table answer DBERR_NOTYET, give a readable reason, and leave the data alone.
TEST_F(Structure, CallsWhoseMeaningComesLaterAnswerTheirOwnStatus) {
    ASSERT_EQ(s.addRecord({{name, "Ann"}}), 0);
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbGotoRecord(s.n(), set, 0, &rec), 0);
    HGLOBAL memory = GlobalAlloc(GHND, 64);
    const DWORD block = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(memory));
    struct Case {
        const char* what;
        std::function<WORD()> call;
    };
    const Case cases[] = {
        {"a record set's text for a report", [&] { return DbOp1136(s.n(), set, block); }},
        {"a shared stored object", [&] { return DbUpdateRecordShared(s.n(), rec); }},
        {"the call no part gives a meaning", [&] { return DbOp1097(s.n()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The status is checked as returned and as recorded. The text must be longer than 20
        // characters, so that a user gets a sentence and not just a number.
        EXPECT_EQ(c.call(), DBERR_NOTYET);
        EXPECT_EQ(Status().status, DBERR_NOTYET);
        EXPECT_GT(std::strlen(Status().text), 20u) << Status().text;
    }
    GlobalFree(memory);
    EXPECT_EQ(s.text(rec, name), "Ann");
    EXPECT_EQ(s.count(), 1u);
    // Without a database they answer as every call does.
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    // The missing database is reported first: the same call answered DBERR_NOTYET while one was
    // open.
    EXPECT_EQ(DbOp1097(s.n()), DBERR_NODATABASE);
}

// Discarding deletes files, so each condition that must prevent it is tried first: another session
// has the database open, it holds a record, or this session opened it without having made it.
TEST_F(Structure, NewDatabaseIsGivenUpOnlyWhenMadeHereAndEmpty) {
    const std::string index = std::filesystem::path(file).replace_extension("zdx").string();
    // Open elsewhere: kept.
    {
        Session other(file);
        ASSERT_EQ(other.open(), 0);
        // The fixture's database is still new and without records at this point, so the other
        // session is the one reason for the refusal. That session closes again before the next
        // condition is tried.
        EXPECT_EQ(DbDiscardNewDatabase(s.n()), DBERR_LOCKED);
        ASSERT_EQ(DbCloseDatabase(other.n()), 0);
    }
    // Holding a record: kept.
    ASSERT_EQ(s.addRecord({{name, "Ann"}}), 0);
    EXPECT_EQ(DbDiscardNewDatabase(s.n()), DBERR_BADARGUMENT);
    EXPECT_TRUE(std::filesystem::exists(file));
    // Opened, not made here: kept.
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    EXPECT_EQ(DbDiscardNewDatabase(s.n()), DBERR_BADARGUMENT);
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);

    // Made here and empty: both files go, and the name can be made again.
    const std::string fresh = dir.file("fresh.zdb");
    Session made(fresh);
    ASSERT_EQ(DbCreateDatabase(made.n()), 0);
    // A field is added on purpose: a database with a structure but no records still counts as
    // empty.
    ASSERT_NE(made.addField("Name", DBTYPE_TEXT), 0);
    ASSERT_EQ(DbDiscardNewDatabase(made.n()), 0);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(fresh).replace_extension("zdx")));
    WORD count = 0;
    // After the discard the session has no database open, which is also what lets it make a new
    // one under the same name.
    EXPECT_EQ(DbGetFieldCount(made.n(), &count), DBERR_NODATABASE);
    EXPECT_EQ(DbCreateDatabase(made.n()), 0);
    // `index` belongs to the fixture's database, not to the discarded one. Its file must still be
    // there, so the discard removed no files but its own.
    EXPECT_TRUE(std::filesystem::exists(index));
}
