// The update run of a mass update on the real engine: the update programs
// bound at DbBeginUpdateRun and run by DbNavStep1088, the meanings the start,
// closing and edit steps take during a run, and what a failing step leaves.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/test_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dbtest::Session;

// What the walk of a mass update runs on each record, by its three options.
struct Options {
    // With all three left false, a walk runs the bound programs and then the update, nothing else.
    bool startValues = false;   // DbNavStep1084
    bool fieldPrograms = false; // DbNavStep1083
    bool entryRules = false;    // DbNavStep1085
};

class UpdateRun : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // A new database of its own: three records of Name, Qty, City, Total
    // and a picture field.
    void fresh() {
        // The old session is dropped before the next is made, so two are not open at once, and the
        // counter gives each database its own file name in the one directory.
        s.reset();
        s = std::make_unique<Session>(dir.file("update" + std::to_string(++made) + ".zdb"));
        ASSERT_EQ(DbCreateDatabase(n()), 0);
        name = s->addField("Name", DBTYPE_TEXT);
        qty = s->addField("Qty", DBTYPE_NUMBER);
        city = s->addField("City", DBTYPE_TEXT);
        total = s->addField("Total", DBTYPE_NUMBER);
        pic = s->addField("Pic", DBTYPE_PICTURE);
        // Ann and Bob have no Total, and Bob no City: the tests of empty fields, start values and
        // required fields count on these gaps.
        ASSERT_EQ(s->addRecord({{name, "Ann"}, {qty, "2"}, {city, "Oslo"}}), 0);
        ASSERT_EQ(s->addRecord({{name, "Bob"}, {qty, "5"}}), 0);
        ASSERT_EQ(s->addRecord({{name, "Cid"}, {qty, "7"}, {city, "Rome"}, {total, "1"}}), 0);
    }
    WORD n() const { return s->n(); }

    // A stored object of one text per field.
    WORD object(const std::vector<std::pair<WORD, std::string>>& texts) {
        WORD h = 0;
        EXPECT_EQ(DbCreateHandle(n(), &h, DBHANDLE_OBJECT), 0);
        for (const auto& [id, text] : texts)
            EXPECT_EQ(DbPutFieldText(n(), h, id, text.c_str(), static_cast<WORD>(text.size())), 0);
        return h;
    }
    // The object is freed as soon as the run has begun or been refused, so the walks that follow
    // show that a run does not need the caller's handle. After a refusal the tests call subject()
    // past this free, which must leave the session's status alone.
    WORD begin(const std::vector<std::pair<WORD, std::string>>& programs) {
        const WORD spec = object(programs);
        const WORD status = DbBeginUpdateRun(n(), spec);
        DbFreeHandle(n(), spec);
        return status;
    }
    // Walks every record as the mass update's walker does; the statuses of
    // the records' updates, in order.
    std::vector<WORD> walk(const Options& o) {
        std::vector<WORD> statuses;
        WORD set = 0, rec = 0;
        EXPECT_EQ(DbOpenAllRecords(n(), &set), 0);
        while (DbNextRecord(n(), set, &rec) == 0) {
            BYTE marked = 0;
            // The first step that returns a status stops the rest for this record, DbUpdateRecord
            // with them, so what earlier steps put into it is not stored; the walk still goes on
            // to the next record. Start values come before the update programs, field programs and
            // entry rules after them, so the latter two see the programs' results.
            WORD st = DbLockHandle(n(), rec, &marked);
            WORD field = 0;
            if (!st && o.startValues)
                st = DbNavStep1084(n(), rec, &field);
            if (!st)
                st = DbNavStep1088(n(), rec, 0);
            if (!st && o.fieldPrograms)
                st = DbNavStep1083(n(), rec);
            if (!st && o.entryRules)
                st = DbNavStep1085(n(), rec);
            if (!st)
                st = DbUpdateRecord(n(), rec);
            statuses.push_back(st);
            // The subject is read before the frees that follow; lastSubject keeps its old value
            // when no record is refused.
            if (st)
                lastSubject = subject();
            DbFreeHandle(n(), rec);
        }
        DbCloseRecordSet(n(), set);
        return statuses;
    }
    std::vector<std::string> column(WORD field) { return s->walk(field); }
    WORD subject() {
        DBSTATUSRECORD r{};
        DbGetSessionStatus(n(), &r);
        return r.subject;
    }
    void startValue(WORD field, const std::string& text) {
        WORD list = 0;
        // The whole list is fetched, one entry replaced and the list put back, so the other fields
        // keep theirs.
        ASSERT_EQ(DbGetFieldSpec28(n(), &list), 0);
        ASSERT_EQ(DbPutFieldText(n(), list, field, text.c_str(), static_cast<WORD>(text.size())),
                  0);
        ASSERT_EQ(DbPutFieldSpec28(n(), list), 0);
        DbFreeHandle(n(), list);
    }
    void check(WORD field, const std::string& text) {
        WORD list = 0;
        ASSERT_EQ(DbGetFieldSpec24(n(), &list), 0);
        ASSERT_EQ(DbPutFieldText(n(), list, field, text.c_str(), static_cast<WORD>(text.size())),
                  0);
        ASSERT_EQ(DbPutFieldSpec24(n(), list), 0);
        DbFreeHandle(n(), list);
    }
    void fieldProgram(WORD field, const std::string& text) {
        const WORD spec = object({{field, text}});
        // This made hides the fixture's counter: it receives a handle, which has to be freed when
        // the call gives one.
        WORD result = 0, made = 0;
        ASSERT_EQ(DbPutProgramSpec(n(), spec, 3, &result, nullptr, nullptr, 0, 0, &made, nullptr),
                  0);
        if (made)
            DbFreeHandle(n(), made);
        DbFreeHandle(n(), spec);
    }

    testkit::TempDir dir;
    int made = 0;
    // The field the last refused record's status named.
    WORD lastSubject = 0;
    std::unique_ptr<Session> s;
    WORD name = 0, qty = 0, city = 0, total = 0, pic = 0;
};

using Column = std::vector<std::string>;

TEST_F(UpdateRun, EachFieldsProgramGivesItsNewValueFromTheRecord) {
    struct Case {
        const char* what;
        std::vector<std::pair<WORD, std::string>> programs;
        WORD field;
        Column expected;
    };
    // An empty Total counts as nothing in Qty + Total, so Ann and Bob get 10 and Cid 10 + 1 = 11.
    // The program under Name assigns Total and gives no value of its own, so Name stays as it was.
    const std::vector<Case> cases = {
        {"an expression gives the field its value", {{qty, "Qty * 2"}}, qty, {"4", "10", "14"}},
        {"a text in quotes", {{city, "\"Bergen\""}}, city, {"Bergen", "Bergen", "Bergen"}},
        {"a field set by another's program", {{name, "Total := Qty + 1"}}, total, {"3", "6", "8"}},
        {"a condition chooses",
         {{city, "if City = \"\" then \"none\" else City end"}},
         city,
         {"Oslo", "none", "Rome"}},
        {"a later program sees what an earlier one set",
         {{qty, "10"}, {total, "Qty + Total"}},
         total,
         {"10", "10", "11"}},
        {"blanks are no program", {{qty, "   "}}, qty, {"2", "5", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // On a shared database the first case would leave 4, 10, 14 in Qty for the cases after it.
        fresh();
        ASSERT_EQ(begin(c.programs), 0) << s->statusText();
        EXPECT_EQ(walk({}), (std::vector<WORD>{0, 0, 0}));
        // Record 0 with a last argument of 1 ends the run; walk passes the record and 0.
        ASSERT_EQ(DbNavStep1088(n(), 0, 1), 0);
        EXPECT_EQ(column(c.field), c.expected);
        EXPECT_EQ(column(name), (Column{"Ann", "Bob", "Cid"}));
    }
}

TEST_F(UpdateRun, AProgramTheRunCannotTakeStartsNoRun) {
    struct Case {
        const char* what;
        std::vector<std::pair<WORD, std::string>> programs;
        WORD status;
        WORD field;
    };
    const std::vector<Case> cases = {
        {"a syntax error", {{qty, "Qty * * 2"}}, DBERR_BADPROGRAM, qty},
        {"a field no one has", {{city, "Town"}}, DBERR_BADPROGRAM, city},
        {"a picture field's text", {{pic, "1"}}, DBERR_BADARGUMENT, pic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, because a refused run must leave the records as they were.
        EXPECT_EQ(begin(c.programs), c.status);
        EXPECT_EQ(subject(), c.field);
        // No run: the end of a record's steps changes nothing.
        walk({});
        EXPECT_EQ(column(qty), (Column{"2", "5", "7"}));
    }
}

TEST_F(UpdateRun, AProgramThatCannotRunLeavesItsRecordAsItWas) {
    // Qty * 3 works and would make Ann's 2 a 6, but Name * 2 fails, as Ann is no number. The new
    // Qty is lost with it, since walk skips the update after a status.
    ASSERT_EQ(begin({{qty, "Qty * 3"}, {total, "Name * 2"}}), 0);
    const std::vector<WORD> statuses = walk({});
    EXPECT_EQ(statuses, (std::vector<WORD>(3, DBERR_BADVALUE)));
    EXPECT_EQ(lastSubject, total);
    EXPECT_EQ(column(qty), (Column{"2", "5", "7"}));
}

TEST_F(UpdateRun, TheStepsTakeTheirMeaningsFromTheFieldsOnlyInARun) {
    // Set after the records were added, so Bob's City is still empty when the run begins.
    startValue(city, "Paris");
    fieldProgram(qty, "Total := Qty + 100");
    // Outside a run the start, closing and edit steps change nothing.
    walk({true, true, true});
    EXPECT_EQ(column(city), (Column{"Oslo", "", "Rome"}));
    EXPECT_EQ(column(total), (Column{"", "", "1"}));

    ASSERT_EQ(begin({{qty, "Qty + 1"}}), 0);
    // Each walk in the run applies Qty + 1 again: 2, 5, 7 become 3, 6, 8 here and 4, 7, 9 in the
    // next.
    EXPECT_EQ(walk({true, false, false}), (std::vector<WORD>{0, 0, 0}));
    EXPECT_EQ(column(city), (Column{"Oslo", "Paris", "Rome"})) << "start values fill empty fields";
    EXPECT_EQ(column(total), (Column{"", "", "1"})) << "no field program without option 2";
    // The field program runs after the update program and so uses the new Qty: Ann's Total is 4 +
    // 100 = 104.
    EXPECT_EQ(walk({false, true, false}), (std::vector<WORD>{0, 0, 0}));
    EXPECT_EQ(column(qty), (Column{"4", "7", "9"}));
    EXPECT_EQ(column(total), (Column{"104", "107", "109"})) << "the changed field's program ran";
    ASSERT_EQ(DbNavStep1088(n(), 0, 1), 0);
    walk({true, true, true});
    EXPECT_EQ(column(qty), (Column{"4", "7", "9"})) << "the run has ended";
}

TEST_F(UpdateRun, TheEntryRulesRefuseARecordThatBreaksThem) {
    // A broken check and a missing required value give the same status. Ann breaks both rules in
    // the first walk, so it takes the last one, without the entry rules, to show that the check
    // alone refuses her.
    check(qty, ">3");
    ASSERT_EQ(DbSetFieldRequired(n(), total, 1), 0);
    ASSERT_EQ(begin({{qty, "Qty + 1"}}), 0);
    // Ann's Qty becomes 3, below the check; Bob has no Total; Cid holds both.
    EXPECT_EQ(walk({false, false, true}), (std::vector<WORD>{DBERR_REQUIRED, DBERR_REQUIRED, 0}));
    // Only Cid was stored, 7 + 1 = 8. The run is still open, so the next walk adds one again:
    // Ann's 3 is refused, Bob's 6 and Cid's 9 are stored.
    EXPECT_EQ(column(qty), (Column{"2", "5", "8"}));
    // Without the rules' step only the changed field meets its check.
    EXPECT_EQ(walk({}), (std::vector<WORD>{DBERR_REQUIRED, 0, 0}));
}

} // namespace
