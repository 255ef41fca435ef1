// Field programs on the real engine: stored through DbPutProgramSpec, run by
// the record steps with a start block whose callbacks record what they were
// told, judging typed values through DbRecordOp1049, and the check of
// whole searches and mass updates.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/test_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the program asked of the front end, in order, one line a request.
std::vector<std::string>& Told() {
    static std::vector<std::string> told;
    return told;
}

WORD OnProgAssign(WORD, WORD field, WORD, WORD length, void* text) {
    Told().push_back("assign " + std::to_string(field) + " " +
                     std::string(static_cast<const char*>(text), length));
    return 0;
}
WORD OnAtMessage(WORD, LPCSTR text) {
    Told().push_back(std::string("message ") + text);
    return 0;
}
WORD OnAtHelp(WORD, LPCSTR text, WORD field) {
    Told().push_back("help " + std::to_string(field) + " " + text);
    return 0;
}
WORD OnAtLayout(WORD, void* name) {
    Told().push_back(std::string("layout ") + static_cast<const char*>(name));
    return 0;
}
WORD OnDitto(WORD, WORD field) {
    Told().push_back("ditto " + std::to_string(field));
    return 0;
}
WORD OnThrowingMessage(WORD, LPCSTR) {
    throw std::runtime_error("the status bar is gone");
}

// The product of `count` factors `number`, as program text.
std::string Power(const std::string& number, int count) {
    std::string out = number;
    for (int i = 1; i < count; ++i)
        out += " * " + number;
    return out;
}

class Programs : public ::testing::Test {
protected:
    void SetUp() override {
        Told().clear();
        ASSERT_EQ(s.startStatus(), 0);
        ASSERT_EQ(DbCreateDatabase(s.n()), 0);
        name = s.addField("Name", DBTYPE_TEXT);
        qty = s.addField("Qty", DBTYPE_NUMBER);
        price = s.addField("Price", DBTYPE_MONEY, 2);
        total = s.addField("Total", DBTYPE_MONEY, 2);
        day = s.addField("Day", DBTYPE_DATE);
        due = s.addField("Due", DBTYPE_DATE);
        at = s.addField("At", DBTYPE_TIME);
        ok = s.addField("Ok", DBTYPE_YESNO);
        city = s.addField("City", DBTYPE_TEXT);
        pic = s.addField("Pic", DBTYPE_PICTURE);
        DBSTARTBLOCK block{};
        ASSERT_EQ(DbGetSessionBlock(s.n(), &block), 0);
        block.callbacks.progAssign = OnProgAssign;
        block.callbacks.atMessage = OnAtMessage;
        block.callbacks.atHelp = OnAtHelp;
        block.callbacks.atLayout = OnAtLayout;
        block.callbacks.ditto = OnDitto;
        ASSERT_EQ(DbSetSessionBlock(s.n(), &block), 0);
        ASSERT_EQ(DbCreateHandle(s.n(), &record, DBHANDLE_RECORD), 0);
    }
    void TearDown() override { DbFreeHandle(s.n(), record); }

    // Stores the fields' programs as a form does.
    WORD program(const std::vector<std::pair<WORD, std::string>>& programs) {
        WORD object = 0;
        EXPECT_EQ(DbCreateHandle(s.n(), &object, DBHANDLE_OBJECT), 0);
        for (const auto& [id, text] : programs)
            EXPECT_EQ(
                DbPutFieldText(s.n(), object, id, text.c_str(), static_cast<WORD>(text.size())), 0);
        WORD result = 0, made = 0;
        const WORD status =
            DbPutProgramSpec(s.n(), object, 3, &result, nullptr, nullptr, 0, 0, &made, nullptr);
        if (made)
            DbFreeHandle(s.n(), made);
        DbFreeHandle(s.n(), object);
        return status;
    }
    void put(WORD field, const std::string& text) {
        ASSERT_EQ(
            DbPutFieldText(s.n(), record, field, text.c_str(), static_cast<WORD>(text.size())), 0);
    }
    std::string value(WORD field) { return s.text(record, field, false); }
    WORD stepField() {
        WORD next = 9;
        EXPECT_EQ(DbGetStepField(s.n(), record, &next), 0);
        return next;
    }
    std::string told() {
        std::string out;
        for (const std::string& line : Told())
            out += (out.empty() ? "" : "|") + line;
        Told().clear();
        return out;
    }

    testkit::TempDir dir;
    dbtest::Session s{dir.file("programs.zdb")};
    WORD name = 0, qty = 0, price = 0, total = 0, day = 0, due = 0, at = 0, ok = 0, city = 0,
         pic = 0;
    WORD record = 0;
};

TEST_F(Programs, ExpressionsGiveTheirFieldsValuesOfEachType) {
    struct Case {
        const char* program;
        WORD target;
        const char* value;
    };
    const Case cases[] = {
        {"Total := Qty * Price", total, "7.50"},
        {"Total := ROUND(Price / 3, 2)", total, "0.83"},
        {"Qty := -Qty + ABS(-10) - 2 * (1 + 1)", qty, "3"},
        {"Due := Day + 30", due, "03/31/2024"},
        {"Due := Day - 1", due, "02/29/2024"},
        {"Qty := Day - DATE(2024, 1, 1)", qty, "60"},
        {"Qty := YEAR(Day) * 10000 + MONTH(Day) * 100 + DAY(Day)", qty, "20240301"},
        {"At := At + 3600", at, "00:30"},
        {"City := UPPER(TRIM(Name))", city, "ADA LOVELACE"},
        {"City := LOWER(\"\xC9MILE\") & \"/\" & LEN(Name)", city, "\xE9mile/15"},
        {"City := UPPER(\"\xE9t\xE9 \xDF\")", city, "\xC9T\xC9 \xDF"},
        {"City := LEFT(TRIM(Name), 3) & RIGHT(TRIM(Name), 3) & MID(TRIM(Name), 5, 4)", city,
         "adaacelove"},
        {"City := Qty & \" at \" & Price & \" on \" & Day", city, "3 at 2.5 on 03/01/2024"},
        {"Qty := VALUE(\"1,234.5\")", qty, "1234.5"},
        {"Ok := Qty > 2 and not (Name = \"\")", ok, "Yes"},
        {"Ok := Qty > 2 and Price > 100", ok, "No"},
        {"Qty := \"42\"", qty, "42"},
        {"City := TEXT(Ok)", city, ""},
        {"if Qty >= 3 then City := \"many\" else City := \"few\" end", city, "many"},
        {"if Name = \"ADA*\" then City := \"x\" else City := \"no wildcard\" end", city,
         "no wildcard"},
        {"if TRIM(Name) = \"ADA LOVELACE\" then City := \"same\" end", city, "same"},
        {"Due := Ok", due, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // Each case starts from a new record of these values.
        DbFreeHandle(s.n(), record);
        ASSERT_EQ(DbCreateHandle(s.n(), &record, DBHANDLE_RECORD), 0);
        put(name, "  ada lovelace ");
        put(qty, "3");
        put(price, "2.50");
        put(day, "03/01/2024");
        put(at, "23:30:00");
        ASSERT_EQ(program({{name, c.program}}), 0) << s.statusText();
        EXPECT_EQ(DbNavStep1086(s.n(), record, name, 0, 0), 0) << s.statusText();
        EXPECT_EQ(value(c.target), c.value);
        ASSERT_EQ(DbNavStep1088(s.n(), record, 0), 0);
        Told().clear();
    }
}

TEST_F(Programs, StatementsReachTheFrontEndThroughTheCallbacks) {
    ASSERT_EQ(program({{qty, "Total := Qty * 2; message \"Total \" & Total; help \"Count\"; "
                             "layout \"Orders\"; goto City"}}),
              0);
    put(qty, "4");
    ASSERT_EQ(DbNavStep1086(s.n(), record, qty, 0, 0), 0) << s.statusText();
    EXPECT_EQ(told(), "assign " + std::to_string(total) + " 8.00|message Total 8|help " +
                          std::to_string(qty) + " Count|layout Orders");
    EXPECT_EQ(stepField(), city);
    EXPECT_EQ(stepField(), 0) << "the named field is told once";

    // The field-program step and the field step of one leave run it once;
    // a change runs it again, and so does the next record.
    ASSERT_EQ(DbNavStep1087(s.n(), record, qty, 0, 0), 0);
    ASSERT_EQ(DbNavStep1086(s.n(), record, qty, 0, 0), 0);
    EXPECT_EQ(told(), "");
    put(qty, "5");
    ASSERT_EQ(DbNavStep1087(s.n(), record, qty, 0, 0), 0);
    ASSERT_EQ(DbNavStep1086(s.n(), record, qty, 0, 0), 0);
    EXPECT_EQ(value(total), "10.00");
    EXPECT_EQ(Told().size(), 4u);
    Told().clear();
    ASSERT_EQ(DbNavStep1088(s.n(), record, 0), 0);
    ASSERT_EQ(DbNavStep1086(s.n(), record, qty, 0, 0), 0);
    EXPECT_EQ(Told().size(), 4u);

    // A field without a program, field 0 and the steps without programs.
    Told().clear();
    EXPECT_EQ(DbNavStep1086(s.n(), record, name, 0, 0), 0);
    EXPECT_EQ(DbNavStep1086(s.n(), record, 0, 0, 0), 0);
    EXPECT_EQ(DbNavStep1086(s.n(), record, 999, 0, 0), DBERR_NOFIELD);
    EXPECT_EQ(DbNavStep1083(s.n(), record), 0);
    EXPECT_EQ(DbNavStep1085(s.n(), record), 0);
    EXPECT_EQ(told(), "");
}

TEST_F(Programs, DittoTakesTheValueOfTheRecordStoredLast) {
    ASSERT_EQ(program({{name, "ditto City; ditto Day"}}), 0);
    // Nothing stored yet: nothing to take.
    ASSERT_EQ(DbNavStep1086(s.n(), record, name, 0, 0), 0);
    EXPECT_EQ(told(), "");
    EXPECT_EQ(s.addRecord({{city, "Oslo"}, {day, "05/17/2024"}}), 0);
    ASSERT_EQ(DbNavStep1088(s.n(), record, 0), 0);
    ASSERT_EQ(DbNavStep1086(s.n(), record, name, 0, 0), 0);
    EXPECT_EQ(value(city), "Oslo");
    EXPECT_EQ(value(day), "05/17/2024");
    EXPECT_EQ(told(), "ditto " + std::to_string(city) + "|assign " + std::to_string(city) +
                          " Oslo|ditto " + std::to_string(day) + "|assign " + std::to_string(day) +
                          " 05/17/2024");
}

// The record stored last keeps every value it was stored with, also when a
// walk had read only some of its fields: its deletion, and another
// program's change of it, change nothing of what ditto takes.
TEST_F(Programs, DittoTakesTheRecordStoredLastAsItWasStoredAfterAWalkReadPartOfIt) {
    ASSERT_EQ(program({{name, "ditto City"}}), 0);
    const int count = 120, changed = 100;
    ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(s.addRecord({{name, "n" + std::to_string(i)}, {city, "c" + std::to_string(i)}}),
                  0);
    ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted since" : "changed by another program since");
        // A walk that asks for the name alone, then changes a record's name.
        WORD set = 0, rec = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        for (int i = 0; i <= changed; ++i) {
            ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0) << i;
            ASSERT_FALSE(s.text(rec, name, false).empty()) << i;
            if (i < changed)
                DbFreeHandle(s.n(), rec);
        }
        ASSERT_EQ(DbPutFieldText(s.n(), rec, name, "stored", 6), 0);
        ASSERT_EQ(DbUpdateRecord(s.n(), rec), 0) << s.statusText();
        const std::string kept = s.text(rec, city, false);
        if (deleted) {
            ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0) << s.statusText();
        } else {
            dbtest::Session other(dir.file("programs.zdb"));
            ASSERT_EQ(other.open(), 0);
            WORD otherSet = 0, theirs = 0;
            ASSERT_EQ(DbOpenAllRecords(other.n(), &otherSet), 0);
            ASSERT_EQ(DbGotoRecord(other.n(), otherSet, changed, &theirs), 0);
            ASSERT_EQ(DbPutFieldText(other.n(), theirs, city, "elsewhere", 9), 0);
            ASSERT_EQ(DbUpdateRecord(other.n(), theirs), 0) << other.statusText();
            DbFreeHandle(other.n(), theirs);
            DbCloseRecordSet(other.n(), otherSet);
        }
        DbFreeHandle(s.n(), rec);
        DbCloseRecordSet(s.n(), set);
        ASSERT_EQ(DbNavStep1088(s.n(), record, 0), 0);
        EXPECT_EQ(DbNavStep1086(s.n(), record, name, 0, 0), 0) << s.statusText();
        EXPECT_EQ(value(city), kept);
    }
}

TEST_F(Programs, TypedValuesAreConfirmedOrRefusedByTheFieldsProgram) {
    ASSERT_EQ(program({{qty, "if Qty > 100 then confirm \"Over 100?\" end; "
                             "if Qty < 0 then refuse \"No negative counts\" end; "
                             "Total := 1"}}),
              0);
    struct Case {
        const char* text;
        DWORD accept;
        WORD result;
        const char* kept;
        const char* told;
    };
    const Case cases[] = {
        {"5", 0, DBACCEPT_STORED, "5", ""},
        {"500", 0, DBACCEPT_CONFIRM, "5", "message Over 100?"},
        {"500", 1, DBACCEPT_STORED, "500", ""},
        {"-1", 1, DBACCEPT_REFUSED, "500", "message No negative counts"},
        {"abc", 0, DBACCEPT_REFUSED, "500", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.accept));
        WORD result = 9;
        ASSERT_EQ(DbRecordOp1049(s.n(), record, qty, c.text, &result, c.accept), 0)
            << s.statusText();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value(qty), c.kept);
        EXPECT_EQ(told(), c.told);
        EXPECT_EQ(value(total), "") << "judging a value runs no assignment";
    }
}

TEST_F(Programs, AProgramThatCannotRunLeavesTheRecordAsItWas) {
    struct Case {
        std::string program;
        WORD status;
        const char* words;
    };
    const Case cases[] = {
        {"City := \"set\"; Qty := Name * 2", DBERR_BADVALUE, "no number"},
        {"City := \"set\"; Qty := 1 / 0", DBERR_BADVALUE, "division by zero"},
        {"City := \"set\"; Day := \"the 5th\"", DBERR_BADVALUE, "no value for the field Day"},
        {"City := \"set\"; Due := DATE(2023, 2, 29)", DBERR_BADVALUE, "no calendar"},
        {"City := \"set\"; Qty := YEAR(Name)", DBERR_BADVALUE, "no date"},
        {"City := \"set\"; Qty := " + Power("99999999999", 30), DBERR_BADVALUE, "too large"},
        {"City := \"set\"; Due := DATE(" + Power("99999999999", 2) + ", 1, 1)", DBERR_BADVALUE,
         "no calendar"},
        {"City := \"set\"; Due := DATE(2024, 1, 1) + " + Power("99999999999", 2), DBERR_BADVALUE,
         "outside"},
    };
    put(name, "Bob");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ASSERT_EQ(program({{name, c.program}}), 0);
        EXPECT_EQ(DbNavStep1086(s.n(), record, name, 0, 0), c.status);
        EXPECT_NE(s.statusText().find(c.words), std::string::npos) << s.statusText();
        EXPECT_EQ(value(city), "");
        BYTE changed = 9;
        ASSERT_EQ(DbGetRecordFlag(s.n(), record, &changed), 0);
        EXPECT_EQ(changed, 1) << "the typed name is still to store";
        ASSERT_EQ(DbNavStep1088(s.n(), record, 0), 0);
    }

    // A callback that fails stops the step the same way.
    ASSERT_EQ(program({{name, "City := \"set\"; message \"hi\""}}), 0);
    DBSTARTBLOCK block{};
    ASSERT_EQ(DbGetSessionBlock(s.n(), &block), 0);
    block.callbacks.atMessage = OnThrowingMessage;
    ASSERT_EQ(DbSetSessionBlock(s.n(), &block), 0);
    EXPECT_EQ(DbNavStep1086(s.n(), record, name, 0, 0), DBERR_CALLBACK);
    EXPECT_EQ(value(city), "");

    // A program whose field was renamed since no longer binds.
    ASSERT_EQ(program({{name, "City := Name"}}), 0);
    WORD labels = 0;
    ASSERT_EQ(DbGetFieldSpec20(s.n(), &labels), 0);
    ASSERT_EQ(DbPutFieldText(s.n(), labels, city, "Town", 4), 0);
    ASSERT_EQ(DbPutFieldSpec20(s.n(), labels), 0);
    DbFreeHandle(s.n(), labels);
    EXPECT_EQ(DbNavStep1086(s.n(), record, name, 0, 0), DBERR_BADVALUE);
    EXPECT_NE(s.statusText().find("no longer fits"), std::string::npos) << s.statusText();
}

// A message callback that frees the very record its program runs on and
// makes a new one: the program's later assignments stay with the freed
// record, which lasts until the step returns, and never reach the new one.
struct FreeingCallback {
    WORD session = 0, victim = 0, made = 0;
};
FreeingCallback& Freeing() {
    static FreeingCallback f;
    return f;
}
WORD OnFreeingMessage(WORD, LPCSTR) {
    FreeingCallback& f = Freeing();
    EXPECT_EQ(DbFreeHandle(f.session, f.victim), 0);
    EXPECT_EQ(DbCreateHandle(f.session, &f.made, DBHANDLE_RECORD), 0);
    return 0;
}

TEST_F(Programs, ARecordFreedByACallbackLastsUntilTheStepReturns) {
    ASSERT_EQ(program({{name, "message \"bye\"; City := \"after\"; Qty := 7"}}), 0);
    DBSTARTBLOCK block{};
    ASSERT_EQ(DbGetSessionBlock(s.n(), &block), 0);
    block.callbacks.atMessage = OnFreeingMessage;
    ASSERT_EQ(DbSetSessionBlock(s.n(), &block), 0);
    Freeing() = {s.n(), record, 0};
    put(name, "Bob");
    EXPECT_EQ(DbNavStep1086(s.n(), record, name, 0, 0), 0) << s.statusText();
    const WORD made = Freeing().made;
    ASSERT_NE(made, 0);
    ASSERT_NE(made, record) << "a freed number is not handed out again at once";
    EXPECT_EQ(s.text(made, city, false), "");
    EXPECT_EQ(s.text(made, qty, false), "");
    EXPECT_EQ(s.text(record, name, false), "<status " + std::to_string(DBERR_BADHANDLE) + ">");
    // The new record is whole and can be stored as any other.
    ASSERT_EQ(DbPutFieldText(s.n(), made, name, "Ann", 3), 0);
    ASSERT_EQ(DbAddRecord(s.n(), made), 0) << s.statusText();
    EXPECT_EQ(s.count(), 1u);
    // The fixture's own record went with the callback; the new one stands in
    // for it at the end.
    record = made;
}

TEST_F(Programs, ProgramsAreKeptInTheDatabaseFile) {
    ASSERT_EQ(program({{qty, "Total := Qty * 3"}}), 0);
    DbFreeHandle(s.n(), record);
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(s.open(), 0);
    ASSERT_EQ(DbCreateHandle(s.n(), &record, DBHANDLE_RECORD), 0);
    put(qty, "2");
    ASSERT_EQ(DbNavStep1086(s.n(), record, qty, 0, 0), 0);
    EXPECT_EQ(value(total), "6.00");
    // A blank text removes the program.
    ASSERT_EQ(program({{qty, "  "}}), 0);
    put(qty, "3");
    ASSERT_EQ(DbNavStep1086(s.n(), record, qty, 0, 0), 0);
    EXPECT_EQ(value(total), "6.00");
}

TEST_F(Programs, TheWholeSpecCheckAnswersByTheFirstFieldInError) {
    struct Case {
        WORD kind;
        std::vector<std::pair<WORD, std::string>> texts;
        WORD code;
        WORD field;
        WORD second;
    };
    const Case cases[] = {
        {4, {}, DBPROGCHECK_PASSED, 0, 0},
        {4, {{name, "Sm*"}, {qty, "5..10"}}, DBPROGCHECK_PASSED, 0, 0},
        {4, {{name, "Sm*"}, {qty, "5..x"}}, DBPROGCHECK_ERROR, 0, 4},
        {4, {{name, std::string(241, 'x')}}, DBPROGCHECK_TOOLONG, 0, 0},
        {4, {{pic, "x"}}, DBPROGCHECK_PICTURE, 0, 0},
        {2, {{total, "Qty * Price"}}, DBPROGCHECK_PASSED, 0, 0},
        {2, {{total, "Qty *"}}, DBPROGCHECK_ERROR, 0, 6},
        {9, {{name, "x"}}, DBPROGCHECK_UNCHECKED, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " +
                     (c.texts.empty() ? "" : c.texts.back().second.substr(0, 20)));
        WORD spec = 0;
        ASSERT_EQ(DbCreateHandle(s.n(), &spec, DBHANDLE_OBJECT), 0);
        for (const auto& [id, text] : c.texts)
            ASSERT_EQ(DbPutFieldText(s.n(), spec, id, text.c_str(), static_cast<WORD>(text.size())),
                      0);
        WORD result = 99, field = 99, second = 99;
        char message[DB_PROGRAMTEXTSIZE] = "x";
        EXPECT_EQ(
            DbPutProgramSpec(s.n(), spec, c.kind, &result, &field, &second, 0, 0, nullptr, message),
            0);
        EXPECT_EQ(result, c.code);
        const WORD expectedField = c.code == DBPROGCHECK_PASSED || c.code == DBPROGCHECK_UNCHECKED
                                       ? 0
                                       : (c.field ? c.field : c.texts.back().first);
        EXPECT_EQ(field, expectedField);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(message[0] != 0, c.code != DBPROGCHECK_PASSED) << message;
        DbFreeHandle(s.n(), spec);
    }
    // The check changes no program.
    WORD kept = 0;
    ASSERT_EQ(DbGetProgramSpec(s.n(), &kept, nullptr, nullptr), 0);
    WORD length = 9;
    ASSERT_EQ(DbListItem(s.n(), kept, total, &length), 0);
    EXPECT_EQ(length, 0);
    DbFreeHandle(s.n(), kept);
}

} // namespace
