// The calls through which the filter libraries turn numbers, dates and times
// into field text and back: DbFormatNumber and DbTextToNumber, on a real
// database.

#include "platform/dbeng/tests/test_session.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using dbtest::Session;

namespace {

// Gives each test a fresh database with one field of each type used here, so the same calls can be
// tried against every kind of field.
class FilterCalls : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback log is shared between tests, so what an earlier one left is cleared first.
        dbtest::Log() = dbtest::CallbackLog{};
        ASSERT_EQ(DbCreateDatabase(s.n()), 0) << s.statusText();
        number = s.addField("Number", DBTYPE_NUMBER, 2, 1);
        money = s.addField("Money", DBTYPE_MONEY, -1, 1);
        date = s.addField("Date", DBTYPE_DATE);
        time = s.addField("Time", DBTYPE_TIME);
        yesno = s.addField("Ok", DBTYPE_YESNO);
        text = s.addField("Text", DBTYPE_TEXT);
        picture = s.addField("Picture", DBTYPE_PICTURE);
    }

    // Formats through the session and again through DbFormatNumberBy with the same settings, and
    // requires both to agree. Every test that uses this helper therefore checks both calls,
    // refusals included.
    std::string Format(WORD kind, double value, WORD decimals = 0, WORD option3 = 0,
                       WORD* status = nullptr) {
        char buffer[DB_NUMBERTEXTSIZE];
        // Filling the buffer with 'x' makes a missing closing zero visible to the memchr check
        // below.
        std::memset(buffer, 'x', sizeof buffer);
        const WORD st =
            DbFormatNumber(s.n(), 1, value, decimals, kind, 0, 0, option3, 0, 0, -1, buffer);
        if (status)
            *status = st;
        EXPECT_NE(std::memchr(buffer, 0, sizeof buffer), nullptr);
        // Writing by the settings alone, as an import does once it has them,
        // gives the same text and the same refusal.
        DBINTLSETTINGS settings{};
        // Without an open database there are no settings to read, and the comparison is left out.
        if (DbGetIntlSettings(s.n(), &settings) == DB_OK) {
            // The decimals word is signed in meaning: 0xFFFF becomes -1, which like 0 asks for the
            // value as it stands.
            const int word = static_cast<SHORT>(decimals);
            // With option3 at 1 the word is the number of places plus one, so 3 means 2 places and
            // 1 means none. Otherwise 7 simply means 7. DbFormatNumberBy takes the plain number,
            // with -1 for no fixed places.
            const int places = word <= 0 ? -1 : (option3 == 1 ? word - 1 : word);
            char by[DB_NUMBERTEXTSIZE];
            std::memset(by, 'x', sizeof by);
            const WORD stBy =
                DbFormatNumberBy(&settings, kind, value, static_cast<SHORT>(places), by);
            EXPECT_EQ(stBy, st);
            EXPECT_STREQ(by, buffer);
        }
        return buffer;
    }

    testkit::TempDir dir;
    Session s{dir.file("calls.zdb")};
    WORD number = 0, money = 0, date = 0, time = 0, yesno = 0, text = 0, picture = 0;
};

TEST_F(FilterCalls, FormatNumberWritesWhatTheKindsFieldParses) {
    // Dates are day numbers with 1 as 01/01/0001, and times are minutes since midnight, so 450.25
    // is 07:30:15. Worksheet days need 693594 added: serial 61 gives 693655, 59 days after
    // 01/01/1900, which is March 1.
    struct Case {
        WORD kind;
        double value;
        WORD decimals, option3;
        const char* text;
    } cases[] = {
        {DBTYPE_NUMBER, 3.14159, 0, 0, "3.14159"}, // 0: as the value stands
        {DBTYPE_NUMBER, 3.14159, 0, 1, "3.14159"},
        {DBTYPE_NUMBER, 3.14159, 1, 1, "3"}, // places + 1
        {DBTYPE_NUMBER, 3.14159, 3, 1, "3.14"},
        {DBTYPE_NUMBER, 1234.5, 7, 0, "1234.5000000"}, // no grouping
        {DBTYPE_NUMBER, -0.5, 0, 0, "-0.5"},
        {DBTYPE_NUMBER, 14.754317602356753, 0, 0, "14.754317602356753"}, // all 17 digits
        {DBTYPE_NUMBER, 0.1, 0, 0, "0.1"},                               // and no more
        {DBTYPE_NUMBER, 0xFFFF, 0, 0, "65535"},
        {DBTYPE_NUMBER, -2.5, static_cast<WORD>(-1), 0, "-2.5"},
        {DBTYPE_NUMBER, 1e20, 2, 0, "1e+20"}, // too long for fixed places
        {DBTYPE_MONEY, 12.5, 2, 0, "12.50"},  // no currency symbol
        {DBTYPE_MONEY, 1999.999, 3, 1, "2000.00"},
        {DBTYPE_DATE, 693596, 3, 0, "01/01/1900"},
        {DBTYPE_DATE, 61 + 693594, 2, 0, "03/01/1900"}, // a worksheet's serial day 61
        {DBTYPE_DATE, 584023, 0, 0, "01/01/1600"},
        {DBTYPE_DATE, 1491285, 0, 0, "12/31/4083"},
        {DBTYPE_DATE, 738885.9, 0, 0, "12/31/2023"}, // the fraction is dropped
        {DBTYPE_DATE, 1, 0, 0, "01/01/0001"},
        {DBTYPE_DATE, 3652059, 0, 0, "12/31/9999"},
        {DBTYPE_TIME, 450.25, 2, 0, "07:30:15"},
        {DBTYPE_TIME, 1.0 / 120, 1, 0, "00:00:00"},
        {DBTYPE_TIME, 13 * 60 + 1.0 / 120, 1, 0, "13:00:00"},
        {DBTYPE_TIME, 1439.999, 0, 0, "23:59:59"},
    };
    // Indexed by the kind itself, so the order must match the DBTYPE values. The zeros fill the
    // places of kinds the table above does not use.
    const WORD fieldOf[] = {0, number, money, 0, date, 0, 0, 0, time};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WORD status = 1;
        const std::string written = Format(c.kind, c.value, c.decimals, c.option3, &status);
        ASSERT_EQ(status, 0) << s.statusText();
        EXPECT_EQ(written, c.text);
        // The text is one the kind's field takes, and it stands for the value.
        ASSERT_EQ(s.addRecord({{fieldOf[c.kind], written}}), 0) << s.statusText();
        double back = -1;
        ASSERT_EQ(DbTextToNumber(s.n(), fieldOf[c.kind], written.c_str(), &back), 0);
        // What was dropped in writing cannot come back. A date loses its fraction, 738885.9
        // returning as 738885, and a time may be off by up to a second, which is 1/60 of a minute.
        // Numbers are compared with the written text, since 3.14159 may have become "3".
        if (c.kind == DBTYPE_DATE)
            EXPECT_EQ(back, std::trunc(c.value));
        else if (c.kind == DBTYPE_TIME)
            EXPECT_NEAR(back, c.value, 1.0 / 60);
        else
            EXPECT_DOUBLE_EQ(back, std::stod(written));
    }
}

TEST_F(FilterCalls, EveryDayNumberReadsBackAsItself) {
    // Across the calendar, leap years and the turns of the centuries.
    for (long day = 1; day <= 3652059; day += 97) {
        const std::string written = Format(DBTYPE_DATE, static_cast<double>(day));
        double back = 0;
        // ASSERT ends the test at the first bad day, where EXPECT could report thousands.
        ASSERT_EQ(DbTextToNumber(s.n(), date, written.c_str(), &back), 0) << written;
        ASSERT_EQ(back, static_cast<double>(day)) << written;
    }
    double back = 0;
    // 2000 divides by 400 and so has a February 29; 1900 divides by 100 only and goes from the
    // 28th straight to March 1.
    ASSERT_EQ(DbTextToNumber(s.n(), date, "2/29/2000", &back), 0);
    EXPECT_EQ(Format(DBTYPE_DATE, back + 1), "03/01/2000");
    ASSERT_EQ(DbTextToNumber(s.n(), date, "2/28/1900", &back), 0);
    EXPECT_EQ(Format(DBTYPE_DATE, back + 1), "03/01/1900") << "1900 is no leap year";
}

TEST_F(FilterCalls, FormatNumberFollowsTheDatabasesSettings) {
    DBINTLSETTINGS set{};
    // The settings are read first and then altered, so that the members not named below keep valid
    // values.
    ASSERT_EQ(DbGetIntlSettings(s.n(), &set), 0);
    set.decimalSeparator = ',';
    set.thousandsSeparator = '.';
    set.dateSeparator = '.';
    set.dateOrder = 2;
    set.fullYear = 0; // the engine's text keeps the century whatever the display does
    set.timeSeparator = '.';
    set.clock24 = 0;
    ASSERT_EQ(DbSetIntlSettings(s.n(), &set), 0);
    // The thousands separator is never written, though the reading below accepts it in "1.234,5".
    EXPECT_EQ(Format(DBTYPE_NUMBER, 1234.5, 2, 0), "1234,50");
    EXPECT_EQ(Format(DBTYPE_DATE, 693596), "01.01.1900");
    // 1265 minutes are written as 21.05.00 even with the 24-hour clock switched off, so the text
    // needs no AM or PM to be read back.
    EXPECT_EQ(Format(DBTYPE_TIME, 21 * 60 + 5), "21.05.00");
    double back = 0;
    ASSERT_EQ(DbTextToNumber(s.n(), number, "1.234,5", &back), 0);
    EXPECT_DOUBLE_EQ(back, 1234.5);
    // The period now separates both thousands and date parts; the field's type decides which way a
    // text is read.
    ASSERT_EQ(DbTextToNumber(s.n(), date, "01.01.1900", &back), 0);
    EXPECT_EQ(back, 693596);
}

TEST_F(FilterCalls, FormatNumberRefusesWhatHasNoText) {
    struct Case {
        WORD kind;
        double value;
        WORD status;
        const char* says = ""; // part of the session's status text
    } cases[] = {
        {3, 1, DBERR_BADARGUMENT},
        {DBTYPE_TEXT, 1, DBERR_BADARGUMENT},
        {DBTYPE_NUMBER, std::numeric_limits<double>::quiet_NaN(), DBERR_BADVALUE},
        {DBTYPE_MONEY, std::numeric_limits<double>::infinity(), DBERR_BADVALUE},
        {DBTYPE_DATE, 0, DBERR_BADVALUE, "day number 0 lies"},
        {DBTYPE_DATE, -0.5, DBERR_BADVALUE, "day number 0 lies"},
        {DBTYPE_DATE, -5, DBERR_BADVALUE, "day number -5 lies"},
        {DBTYPE_DATE, 3652060, DBERR_BADVALUE, "day number 3652060 lies"},
        // Beyond every whole number of 64 bits, as a worksheet may hold.
        {DBTYPE_DATE, 1e20, DBERR_BADVALUE, "day number 100000000000000000000 lies"},
        {DBTYPE_DATE, -1e20, DBERR_BADVALUE, "day number -100000000000000000000 lies"},
        {DBTYPE_DATE, 1e300, DBERR_BADVALUE, "day number 1000000000000000052504760255"},
        {DBTYPE_TIME, -0.5, DBERR_BADVALUE},
        {DBTYPE_TIME, 1440, DBERR_BADVALUE},
    };
    // The day number is cut towards zero before it is checked, which is why -0.5 is reported as
    // day 0. Times must lie below 1440, the minutes of a day. For 1e300 only the first digits of
    // the long number are compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.value));
        WORD status = 0;
        EXPECT_EQ(Format(c.kind, c.value, 0, 0, &status), "");
        EXPECT_EQ(status, c.status);
        // By now Format has also read the settings successfully, so that later success must not
        // have wiped the refusal's text from the session.
        EXPECT_FALSE(s.statusText().empty());
        EXPECT_NE(s.statusText().find(c.says), std::string::npos) << s.statusText();
    }
    EXPECT_EQ(DbFormatNumber(s.n(), 1, 1, 0, DBTYPE_NUMBER, 0, 0, 0, 0, 0, -1, nullptr),
              DBERR_BADARGUMENT);
    DBINTLSETTINGS settings{};
    ASSERT_EQ(DbGetIntlSettings(s.n(), &settings), 0);
    EXPECT_EQ(DbFormatNumberBy(&settings, DBTYPE_NUMBER, 1, 0, nullptr), DBERR_BADARGUMENT);
    // The "x" shows that a refused call still empties the caller's buffer, so no old text can be
    // taken for a result.
    char none[DB_NUMBERTEXTSIZE] = "x";
    EXPECT_EQ(DbFormatNumberBy(nullptr, DBTYPE_NUMBER, 1, 0, none), DBERR_BADARGUMENT);
    EXPECT_STREQ(none, "");
    // Closing comes last because the checks above need the open database for its settings.
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    char buffer[DB_NUMBERTEXTSIZE] = "x";
    EXPECT_EQ(DbFormatNumber(s.n(), 1, 1, 0, DBTYPE_NUMBER, 0, 0, 0, 0, 0, -1, buffer),
              DBERR_NODATABASE);
    EXPECT_STREQ(buffer, "");
}

TEST_F(FilterCalls, TextToNumberReadsByTheFieldsType) {
    struct Case {
        // A pointer to the fixture's member, so each row names its field directly and the id is
        // looked up when the call is made.
        WORD* field;
        const char* text;
        WORD status;
        double value;
    } cases[] = {
        {&number, "1,234.75", 0, 1234.75},
        {&number, " -2e3 ", 0, -2000},
        {&money, "$1,000.125", 0, 1000.125},
        {&date, "1/2/1999", 0, 729756},
        {&date, "1999-01-02", 0, 729756},
        {&date, "1999\\01\\02", 0, 729756}, // the year-first form of the table imports
        {&time, "2:30 PM", 0, 870},
        {&time, "07:30:15", 0, 450.25},
        {&yesno, "Yes", 0, 1},
        {&yesno, "n", 0, 0},
        {&text, "42.5", 0, 42.5},
        {&number, "", 0, 0},
        {&date, "   ", 0, 0},
        {&number, "12 apples", DBERR_BADVALUE, 0},
        {&date, "2/30/2000", DBERR_BADVALUE, 0},
        {&text, "Smith", DBERR_BADVALUE, 0},
        {&picture, "1", DBERR_BADVALUE, 0},
    };
    // "2:30 PM" is 14 * 60 + 30 = 870 minutes, and all three spellings of January 2, 1999 give day
    // 729756. Blank text succeeds with 0, so only the text itself tells it from a real zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // -99 is no expected result, so the rows that fail also prove that the call stores 0
        // instead of leaving the old value.
        double value = -99;
        EXPECT_EQ(DbTextToNumber(s.n(), *c.field, c.text, &value), c.status);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    double value = -99;
    // An unknown field sets the result to 0 too, just as unreadable text does.
    EXPECT_EQ(DbTextToNumber(s.n(), 999, "1", &value), DBERR_NOFIELD);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(DbTextToNumber(s.n(), number, nullptr, &value), DBERR_BADARGUMENT);
    EXPECT_EQ(DbTextToNumber(s.n(), number, "1", nullptr), DBERR_BADARGUMENT);
}

} // namespace
