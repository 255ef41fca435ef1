// Parsing and formatting of values by type, with the fixed default settings.

#include "platform/dbeng/value_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using dbeng::Value;
using dbeng::ValueFormat;

namespace {

// Each text is parsed, shown in both forms, and its plain form parsed again. The text case breaks
// its literals after the 0x01 because a hex escape takes in every hex digit that follows, and b is
// one.
TEST(ValueFormat, ParsesAndFormatsEachTypeWithTheDefaultSettings) {
    struct Case {
        WORD type;
        signed char decimals;
        BYTE commas;
        const char* input;
        // What DisplayText gives: rounded to the decimals asked for, and grouped when commas is
        // set. With decimals -1 a number takes the places it needs and an amount takes two, so
        // -1000.125 shows as -$1,000.13.
        const char* display;
        // What PlainText gives: no symbol, no grouping and no rounding. 0.1 with three decimals
        // stays 0.1, and the amount 0.0001, which displays as $0.00, keeps its digits; an amount
        // still has at least two places, as in 12.00.
        const char* plain;
    } cases[] = {
        {DBTYPE_NUMBER, -1, 0, "42", "42", "42"},
        {DBTYPE_NUMBER, -1, 1, "-1234567.25", "-1,234,567.25", "-1234567.25"},
        {DBTYPE_NUMBER, 0, 0, "2.5e3", "2500", "2500"},
        {DBTYPE_NUMBER, 3, 0, " 0.1 ", "0.100", "0.1"},
        {DBTYPE_MONEY, -1, 0, "$12", "$12.00", "12.00"},
        {DBTYPE_MONEY, -1, 1, "-$1,000.125", "-$1,000.13", "-1000.125"},
        {DBTYPE_MONEY, -1, 0, "0.0001", "$0.00", "0.0001"},
        {DBTYPE_DATE, -1, 0, "1/2/99", "01/02/1999", "01/02/1999"},
        {DBTYPE_DATE, -1, 0, "2/29/2000", "02/29/2000", "02/29/2000"},
        {DBTYPE_DATE, -1, 0, "2024-12-31", "12/31/2024", "12/31/2024"},
        {DBTYPE_DATE, -1, 0, "1999\\06\\10", "06/10/1999", "06/10/1999"}, // a table import's form
        {DBTYPE_NUMBER, -1, 0, "14.754317602356753", "14.754317602356753", "14.754317602356753"},
        {DBTYPE_NUMBER, -1, 0, "0.30000000000000004", "0.30000000000000004", "0.30000000000000004"},
        {DBTYPE_NUMBER, -1, 0, "0.000000012", "1.2e-08", "1.2e-08"},
        {DBTYPE_NUMBER, -1, 0, "1200000", "1200000", "1200000"},
        {DBTYPE_TIME, -1, 0, "12:00 AM", "00:00", "00:00"},
        {DBTYPE_TIME, -1, 0, "11:59 pm", "23:59", "23:59"},
        {DBTYPE_TIME, -1, 0, "7a", "07:00", "07:00"},
        {DBTYPE_TIME, -1, 0, "1 P", "13:00", "13:00"},
        {DBTYPE_DATE, -1, 0, "0999-01-05", "01/05/0999", "01/05/0999"},
        {DBTYPE_TIME, -1, 0, "7:30:15", "07:30:15", "07:30:15"},
        {DBTYPE_YESNO, -1, 0, "N", "No", "No"},
        {DBTYPE_YESNO, -1, 0, "TRUE", "Yes", "Yes"},
        {DBTYPE_TEXT, -1, 0, "  kept as typed ", "  kept as typed ", "  kept as typed "},
        {DBTYPE_TEXT, -1, 0, "a\r\nb",
         "a\xFF\x01"
         "b",
         "a\xFF\x01"
         "b"},
    };
    DBINTLSETTINGS settings = ValueFormat::DefaultSettings();
    for (auto& c : cases) {
        DBFIELDFORMAT f{};
        f.type = c.type;
        f.decimals = c.decimals;
        f.commas = c.commas;
        Value v;
        std::string why;
        ASSERT_EQ(ValueFormat::Parse(c.type, c.input, settings, v, why), DB_OK) << c.input;
        EXPECT_EQ(ValueFormat::DisplayText(c.type, f, v, settings), c.display) << c.input;
        EXPECT_EQ(ValueFormat::PlainText(c.type, f, v, settings), c.plain) << c.input;
        // The plain form reads back as the same value.
        Value again;
        ASSERT_EQ(ValueFormat::Parse(c.type, ValueFormat::PlainText(c.type, f, v, settings),
                                     settings, again, why),
                  DB_OK);
        EXPECT_EQ(again, v) << c.input;
    }
}

// "As many places as needed" is the "%g" text of the fewest digits from 15
// to 17 that reads back as the same double.
std::string PrintfShortest(double value) {
    char text[64];
    // Seventeen digits bring back every finite double, so the last round cannot fail. 0.1 stops at
    // 15 digits; 0.1 + 0.2 reads as 0.3 with 15 or 16 and goes on to 0.30000000000000004. Starting
    // at 15 makes this no measure for the very smallest doubles: 5e-324 would come out as
    // 4.94065645841247e-324.
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    std::string out = text;
    // Minus zero prints as -0 and passes the comparison above, but it is to be shown without its
    // sign.
    return out == "-0" ? "0" : out;
}

TEST(ValueFormat, NumbersAsNeededAreTheShortestTextThatReadsBack) {
    const DBINTLSETTINGS settings = ValueFormat::DefaultSettings();
    DBFIELDFORMAT f{};
    f.type = DBTYPE_NUMBER;
    f.decimals = -1;
    // Many of these stand where %g changes its form: 0.0001 stays plain while 0.000099 becomes
    // 9.9e-05, and 1e14 is written out while 1e15, with 15 digits asked for, becomes 1e+15.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1,
                                  -1,
                                  0.1,
                                  0.0001,
                                  1e-4,
                                  0.00012,
                                  0.000099,
                                  1e-5,
                                  123456,
                                  1e14,
                                  1e15,
                                  999999999999999.0,
                                  1e15 - 0.5,
                                  1e16,
                                  0.1 + 0.2,
                                  1385729.234,
                                  14.754317602356753,
                                  21.04107572533686,
                                  123456789012345678.0,
                                  -2.5e-7,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  0.3,
                                  2.675,
                                  1.005,
                                  -761.5953,
                                  33162.37};
    // Values of every kind a sheet or table holds: whole, a few decimals,
    // any bits, at every scale.
    std::mt19937_64 random(20240229);
    std::uniform_int_distribution<int> scale(-12, 20);
    for (int i = 0; i < 20000; ++i) {
        // Below ten million and divided by 10^0 to 10^7, so at most seven places; every third
        // value is negated.
        const double whole = static_cast<double>(random() % 10000000);
        values.push_back(whole / std::pow(10.0, i % 8) * (i % 3 == 0 ? -1 : 1));
        // Dropping 11 bits leaves 53, as many as a double holds exactly, and the -53 turns them
        // into a fraction below 1. The scale then sets an upper bound between 2^-36 and 2^60.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), scale(random) * 3 - 53));
        // Steps of 60 put the bound between 2^-720 and 2^1200. A scale of 18 or more overflows to
        // infinity unless the drawn bits are all zero, so DisplayText has to spell infinity as
        // printf does.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), scale(random) * 60 - 53));
    }
    for (double v : values)
        EXPECT_EQ(ValueFormat::DisplayText(DBTYPE_NUMBER, f, Value(v), settings), PrintfShortest(v))
            << v;
    // Below the normal doubles fewer digits read back than 15.
    EXPECT_EQ(ValueFormat::DisplayText(DBTYPE_NUMBER, f, Value(5e-324), settings), "5e-324");
    // The settings' decimal point stands for the point.
    DBINTLSETTINGS comma = settings;
    // The default thousands separator is a comma as well; the two do not meet here because
    // f.commas is 0 and nothing is grouped.
    comma.decimalSeparator = ',';
    EXPECT_EQ(ValueFormat::DisplayText(DBTYPE_NUMBER, f, Value(-1234.5), comma), "-1234,5");
}

// A typed number is the double strtod reads from its digits, short or long,
// with the settings' separators taken out.
TEST(ValueFormat, TypedNumbersReadAsStrtodReadsThem) {
    const DBINTLSETTINGS settings = ValueFormat::DefaultSettings();
    // The long texts stand around the limit of exact whole numbers: 999999999999999 is held
    // exactly, while 9999999999999999 lies above 2^53 and reads as 1e16. Leading zeros make a text
    // long without adding to its value, and -0 and -000 must keep their sign.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "+7",
                                      "0.1",
                                      "17.50",
                                      "-0.000000000000001",
                                      "999999999999999",
                                      "9999999999999999",
                                      "0.999999999999999",
                                      "123456789.012345",
                                      "1234567890123456789",
                                      "000000000000000000001.5",
                                      "2.5e3",
                                      "1,234.5",
                                      ".5",
                                      "-.5",
                                      "5.",
                                      "-000",
                                      "000123.4500",
                                      "0.00000000000001",
                                      "-99999999999999.9",
                                      "900719925474099"};
    std::mt19937_64 random(77);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 18);
        // About one text in four gets a minus.
        std::string text = random() % 4 ? "" : "-";
        const int point = static_cast<int>(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            // Place 0 is skipped and place digits is not reached, so three digits give 123, 1.23
            // or 12.3; the forms .5 and 5. come from the fixed list.
            if (d == point && d > 0)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        Value v;
        std::string why;
        ASSERT_EQ(ValueFormat::Parse(DBTYPE_NUMBER, text, settings, v, why), DB_OK) << text;
        std::string plain = text;
        // strtod knows no thousands separator and would stop at it, reading 1 from 1,234.5.
        plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());
        const double expected = std::strtod(plain.c_str(), nullptr);
        ASSERT_TRUE(std::holds_alternative<double>(v)) << text;
        EXPECT_EQ(std::get<double>(v), expected) << text;
        // 0.0 and -0.0 compare equal, so only the sign bit shows whether -0 kept its minus.
        EXPECT_EQ(std::signbit(std::get<double>(v)), std::signbit(expected)) << text;
    }
}

// An amount typed plainly (digits, a point, a minus) is stored as the same
// text with the currency symbol gives it, or refused alike, with the usual
// settings and with a comma for the point; with a symbol of digits, a plain
// text may end in the symbol.
TEST(ValueFormat, PlainAmountsAreStoredAsTheirFormsWithTheSymbol) {
    DBINTLSETTINGS dollar = ValueFormat::DefaultSettings();
    DBINTLSETTINGS comma = dollar;
    // The defaults have a point for decimals and a comma for thousands, so both change here to
    // stay distinct.
    comma.decimalSeparator = ',';
    comma.thousandsSeparator = '.';
    std::strcpy(comma.currencySymbol, "kr");
    DBINTLSETTINGS digits = dollar;
    // Digits as a symbol can also be the end of a plain amount, so these settings stay out of the
    // table and get their own cases at the end.
    std::strcpy(digits.currencySymbol, "00");
    const struct {
        const char* name;
        const DBINTLSETTINGS& settings;
        // Texts that parse and texts that do not stand together, unmarked, since only an equal
        // outcome with and without the symbol is checked.
        std::vector<std::string> plain;
    } cases[] = {
        {"dollar",
         dollar,
         {"17.50",
          "-17.50",
          "0",
          "-0",
          ".5",
          "5.",
          "-.25",
          "000012.3400",
          "0.00005",
          "0.00015",
          "123456789012.345",
          "-89999999999999.9",
          "899999999999999",
          "900000000000000",
          "1.2.3",
          "-",
          ".",
          "--5",
          "5-",
          "1e5",
          "12,5"}},
        {"comma", comma, {"17,50", "-0,5", "12.5", "1,2,3", "899999999999999"}},
    };
    std::mt19937_64 random(91);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts = c.plain;
        for (int i = 0; i < 5000; ++i) {
            // Fifteen digits reach past the largest amount, 922337203685477.5807, so some drawn
            // texts cannot fit, and both forms have to end alike there too.
            const int n = 1 + static_cast<int>(random() % 15);
            std::string text = random() % 3 ? "" : "-";
            const int point = static_cast<int>(random() % (n + 1));
            for (int d = 0; d < n; ++d) {
                // Unlike the typed numbers above, place 0 does get its separator here, giving
                // .123; place n is not reached and gives a whole amount.
                if (d == point)
                    text += c.settings.decimalSeparator;
                text += static_cast<char>('0' + random() % 10);
            }
            texts.push_back(text);
        }
        const std::string symbol = c.settings.currencySymbol;
        for (const std::string& text : texts) {
            const bool minus = !text.empty() && text[0] == '-';
            // The symbol goes after the minus: -17.50 becomes -$17.50, a lone minus becomes -$,
            // and --5 becomes -$-5.
            const std::string withSymbol = minus ? "-" + symbol + text.substr(1) : symbol + text;
            Value plain, symbolic;
            std::string why;
            const DBSTATUS st = ValueFormat::Parse(DBTYPE_MONEY, text, c.settings, plain, why);
            ASSERT_EQ(st, ValueFormat::Parse(DBTYPE_MONEY, withSymbol, c.settings, symbolic, why))
                << text;
            // Both values start empty and are compared after a refusal too, so a refused text must
            // leave the two alike.
            EXPECT_EQ(plain, symbolic) << text;
        }
    }
    // With a symbol of digits a plain text ending in them is an amount
    // without them.
    for (const auto& [text, amount] : {std::pair<const char*, std::int64_t>{"1500", 150000},
                                       {"-1500", -150000},
                                       {"2.5", 25000}}) {
        Value v;
        std::string why;
        ASSERT_EQ(ValueFormat::Parse(DBTYPE_MONEY, text, digits, v, why), DB_OK) << text;
        // Amounts count ten-thousandths. 1500 ends in the symbol 00 and is read as 15, which is
        // 150000; 2.5 does not end in it and is 25000.
        EXPECT_EQ(v, Value(amount)) << text;
    }
}

TEST(ValueFormat, DatesFollowTheSettingsOrderAndYear) {
    struct Case {
        // 1 puts the month first, 2 the day, 3 the year.
        BYTE order;
        // 0 cuts the year to its last two digits, so 0999 shows as 99; 1 shows all four.
        BYTE fullYear;
        char separator;
        const char* shown;
    } cases[] = {
        {1, 1, '/', "03/07/0999"}, {2, 1, '.', "07.03.0999"}, {3, 1, '-', "0999-03-07"},
        {1, 0, '/', "03/07/99"},   {3, 0, '/', "99/03/07"},
    };
    DBFIELDFORMAT f{};
    f.type = DBTYPE_DATE;
    for (const Case& c : cases) {
        DBINTLSETTINGS settings = ValueFormat::DefaultSettings();
        settings.dateOrder = c.order;
        settings.fullYear = c.fullYear;
        settings.dateSeparator = c.separator;
        // The typed form, and the display without a default format.
        EXPECT_EQ(
            ValueFormat::PlainText(DBTYPE_DATE, f, Value(std::string("0999-03-07")), settings),
            c.shown);
        settings.dateFormat = 0;
        EXPECT_EQ(
            ValueFormat::DisplayText(DBTYPE_DATE, f, Value(std::string("0999-03-07")), settings),
            c.shown);
        // The same text must come from the parts as numbers, so a year of 999 is padded to 0999
        // here.
        EXPECT_EQ(ValueFormat::DateText(999, 3, 7, settings), c.shown);
    }
    // A kept text that is no date is shown as it stands.
    EXPECT_EQ(ValueFormat::DisplayText(DBTYPE_DATE, f, Value(std::string("1999-6-1")),
                                       ValueFormat::DefaultSettings()),
              "1999-6-1");
}

// Dates and times shown for display take the settings' default formats,
// those the forms' lists of formats name; the typed form keeps the order,
// year and clock bytes.
TEST(ValueFormat, DisplayedDatesAndTimesTakeTheDefaultFormats) {
    struct Case {
        WORD type;
        // Dates and times number their formats apart: 3 is Dec 31, 1999 for a date and 1-45 PM for
        // a time. Date format 8, past the others listed, gives the typed form 31.12.99. Time
        // format 1 shows seconds only when there are some, format 2 even when they are zero.
        BYTE format;
        // The weekdays are tried on a leap day, 2000-02-29, and just after the February of 1900, a
        // century year without one. 1999-6-1 lacks its zeros, so it is no kept date and stands
        // unchanged.
        const char* kept;
        const char* shown;
    } cases[] = {
        {DBTYPE_DATE, 1, "1999-12-31", "31.12.1999"},
        {DBTYPE_DATE, 2, "1999-12-31", "31.12.99"},
        {DBTYPE_DATE, 3, "1999-12-31", "Dec 31, 1999"},
        {DBTYPE_DATE, 4, "1999-12-31", "December 31, 1999"},
        {DBTYPE_DATE, 5, "1999-12-31", "Fri, Dec 31, 1999"},
        {DBTYPE_DATE, 6, "1999-12-31", "Friday, December 31, 1999"},
        {DBTYPE_DATE, 7, "1999-12-31", "31 December 1999"},
        {DBTYPE_DATE, 5, "2000-02-29", "Tue, Feb 29, 2000"},
        {DBTYPE_DATE, 6, "1900-03-01", "Thursday, March 1, 1900"},
        {DBTYPE_DATE, 8, "1999-12-31", "31.12.99"},
        {DBTYPE_DATE, 4, "1999-6-1", "1999-6-1"},
        {DBTYPE_TIME, 1, "13:45:00", "13-45"},
        {DBTYPE_TIME, 1, "13:45:30", "13-45-30"},
        {DBTYPE_TIME, 2, "13:45:00", "13-45-00"},
        {DBTYPE_TIME, 3, "13:45:00", "1-45 PM"},
        {DBTYPE_TIME, 3, "00:05:00", "12-05 AM"},
        {DBTYPE_TIME, 4, "09:05:00", "9-05-00 AM"},
        {DBTYPE_TIME, 4, "12:00:07", "12-00-07 PM"},
        {DBTYPE_TIME, 0, "13:45:00", "13-45"},
    };
    DBINTLSETTINGS settings = ValueFormat::DefaultSettings();
    // These settings differ from the defaults, so a shown text tells what its format borrows from
    // them: format 1 gives 31.12.1999, with the separator set here but not the two-digit year, and
    // format 3 gives Dec 31, 1999, with neither.
    settings.dateOrder = 2;
    settings.dateSeparator = '.';
    settings.fullYear = 0;
    settings.timeSeparator = '-';
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kept) + " in format " + std::to_string(c.format));
        // A copy, so that one case's format does not reach the next.
        DBINTLSETTINGS shownBy = settings;
        (c.type == DBTYPE_DATE ? shownBy.dateFormat : shownBy.timeFormat) = c.format;
        DBFIELDFORMAT f{};
        f.type = c.type;
        EXPECT_EQ(ValueFormat::DisplayText(c.type, f, Value(std::string(c.kept)), shownBy),
                  c.shown);
    }
    DBFIELDFORMAT date{};
    date.type = DBTYPE_DATE;
    // DisplayText would now give December 31, 1999; PlainText does not go by the format.
    settings.dateFormat = 4;
    EXPECT_EQ(ValueFormat::PlainText(DBTYPE_DATE, date, Value(std::string("1999-12-31")), settings),
              "31.12.99")
        << "the typed form";
}

TEST(ValueFormat, RefusesTextThatDoesNotFitTheType) {
    struct Case {
        WORD type;
        // Many are near misses of accepted forms: 2.5e3 is a number but 1e lacks its exponent's
        // digits, 1/2/99 is a date but 1/1/123 has a year of three digits, and the twelve-hour
        // clock has no hour 0 for 0:00 PM.
        const char* input;
    } cases[] = {{DBTYPE_NUMBER, "12abc"},
                 {DBTYPE_NUMBER, "1e"},
                 {DBTYPE_NUMBER, "--1"},
                 {DBTYPE_MONEY, "$$1"},
                 {DBTYPE_MONEY, "1e20"},
                 {DBTYPE_DATE, "2/29/2023"},
                 {DBTYPE_DATE, "0/1/2020"},
                 {DBTYPE_DATE, "1/1/123"},
                 {DBTYPE_DATE, "1/2"},
                 {DBTYPE_TIME, "24:00"},
                 {DBTYPE_TIME, "12:5"},
                 {DBTYPE_TIME, "0:00 PM"},
                 {DBTYPE_YESNO, "perhaps"},
                 {DBTYPE_PICTURE, "bytes"},
                 // The backslash only in the year-first form.
                 {DBTYPE_DATE, "06\\10\\1999"},
                 {DBTYPE_DATE, "1999\\13\\01"}};
    DBINTLSETTINGS settings = ValueFormat::DefaultSettings();
    for (auto& c : cases) {
        Value v;
        std::string why;
        EXPECT_EQ(ValueFormat::Parse(c.type, c.input, settings, v, why), DBERR_BADVALUE) << c.input;
        // A refusal must give its reason; why is new for each case, so an earlier reason cannot
        // stand in for it.
        EXPECT_FALSE(why.empty());
    }
    Value v;
    std::string why;
    // Blanks in a date are no error but give the empty value, while a text field keeps its blanks
    // as typed.
    EXPECT_EQ(ValueFormat::Parse(DBTYPE_DATE, "   ", settings, v, why), DB_OK);
    EXPECT_TRUE(dbeng::IsEmpty(v));
}

TEST(ValueFormat, EveryCodePageByteSurvivesTheStoredForm) {
    std::string all;
    // In rising order 0x01 comes first and 0xFF last, so the two do not form the line-break pair,
    // which would be stored as one LF. A line feed is left out because a stored LF is shown as
    // that pair and not as the byte put in.
    for (int c = 1; c < 256; ++c)
        if (c != '\r' && c != '\n')
            all += static_cast<char>(c);
    // Of these 253 bytes, those that code page 1252 leaves unassigned, such as 0x81, need a stored
    // form of their own too, or they would be lost on the way back.
    std::string back = ValueFormat::TextFromUtf8(ValueFormat::TextToUtf8(all));
    EXPECT_EQ(back, all);
}

// A text's line breaks, as an import writes them (0xFF 0x01) or as typed
// (CR LF), are stored as one LF wherever they stand; a lone CR or 0xFF is a
// character of its own.
TEST(ValueFormat, LineBreaksInATextAreStoredAsOneLineFeed) {
    // In 0xFF 0xFF 0x01 the first 0xFF has no 0x01 right after it and is stored as a letter; the
    // second then starts the pair. An 0xFF that ends the text has no byte after it and is a letter
    // as well.
    const struct {
        const char* in;
        const char* stored;
    } cases[] = {
        {"plain text of more than sixteen bytes", "plain text of more than sixteen bytes"},
        {"two\xFF\x01lines", "two\nlines"},
        {"two\r\nlines", "two\nlines"},
        {"\xFF\x01", "\n"},
        {"end\r\n", "end\n"},
        {"M\xFCller\xFF\x01\xC6r\xF8", "M\xC3\xBCller\n\xC3\x86r\xC3\xB8"},
        {"lone\rreturn", "lone\rreturn"},
        {"ends in \xFF", "ends in \xC3\xBF"},
        {"\xFF\xFF\x01", "\xC3\xBF\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueFormat::TextToUtf8(c.in), c.stored) << c.in;
}

// A text parsed into a value that held another (its room reused) comes out
// as a text parsed afresh does, whatever byte calls for a conversion and
// wherever it stands in a run of plain bytes.
TEST(ValueFormat, ATextParsedOverAnotherValueIsConvertedAtEveryPlace) {
    const DBINTLSETTINGS settings = ValueFormat::DefaultSettings();
    const struct {
        const char* what;
        std::string in, stored;
    } marks[] = {
        {"a line-break pair", "\xFF\x01", "\n"},
        {"CR LF", "\r\n", "\n"},
        {"a lone CR", "\r", "\r"},
        {"a 1252 letter", "\xE9", "\xC3\xA9"},
        {"the euro sign", "\x80", "\xE2\x82\xAC"},
        {"a plain byte", "z", "z"},
    };
    // The values held before are none, one of another kind, a text longer than any result, which
    // is at most 23 bytes, and a text shorter than the longer results.
    const Value before[] = {Value{}, Value{std::int64_t{7}}, Value{std::string(64, 'x')},
                            Value{std::string("short")}};
    // The mark stands at each place among 0 to 20 plain bytes, 231 placements in all. With length
    // 3 and place 1 the text is a, the mark, then bb; the two letters show on which side of the
    // mark a byte went wrong.
    for (const auto& m : marks)
        for (std::size_t length = 0; length <= 20; ++length)
            for (std::size_t at = 0; at <= length; ++at) {
                const std::string in = std::string(at, 'a') + m.in + std::string(length - at, 'b');
                const std::string stored =
                    std::string(at, 'a') + m.stored + std::string(length - at, 'b');
                for (const Value& held : before) {
                    Value v = held;
                    std::string why;
                    ASSERT_EQ(ValueFormat::Parse(DBTYPE_TEXT, in, settings, v, why), DB_OK);
                    // Each mark gives at least one byte, so the text is not empty and the value
                    // holds a string; on the empty value std::get would throw.
                    ASSERT_EQ(std::get<std::string>(v), stored)
                        << m.what << " at " << at << " of " << length;
                }
            }
    Value v = std::string("kept before");
    std::string why;
    ASSERT_EQ(ValueFormat::Parse(DBTYPE_KEYWORD, "", settings, v, why), DB_OK);
    EXPECT_TRUE(dbeng::IsEmpty(v)) << "an empty text empties the value";
}

} // namespace

// Amounts and numbers at the ends of what can be kept show their true digits,
// never a wrapped or cut text.
TEST(ValueFormat, ExtremeAmountsAndNumbersShowTheirTrueDigits) {
    const DBINTLSETTINGS settings = ValueFormat::DefaultSettings();
    struct Case {
        const char* name;
        WORD type;
        signed char decimals;
        BYTE commas;
        // An amount is a count of ten-thousandths in 64 bits. INT64_MIN has no positive
        // counterpart there, so plain negation cannot take off its minus. -1 is -0.0001, which
        // rounds to $0.00 and loses its sign in the display but not in the plain form.
        Value value;
        // nullptr where no text is spelled out; the reading back below still checks the result.
        const char* display;
        const char* plain;
    } cases[] = {
        {"the largest amount", DBTYPE_MONEY, -1, 1, INT64_MAX, "$922,337,203,685,477.58",
         "922337203685477.5807"},
        {"the most negative amount", DBTYPE_MONEY, -1, 0, INT64_MIN, "-$922337203685477.58",
         "-922337203685477.5808"},
        {"an amount of more digits than a double holds", DBTYPE_MONEY, -1, 0,
         std::int64_t{8999999999999999999}, "$900000000000000.00", "899999999999999.9999"},
        {"a negative amount that rounds to nothing", DBTYPE_MONEY, -1, 0, std::int64_t{-1}, "$0.00",
         "-0.0001"},
        {"10^63 with fixed decimals", DBTYPE_NUMBER, 2, 0, 1e63,
         "1000000000000000057857959942726969827393378689175040438172647424.00", nullptr},
        {"the largest double with fixed decimals and commas", DBTYPE_NUMBER, 1, 1, DBL_MAX, nullptr,
         nullptr},
        {"the most negative double", DBTYPE_NUMBER, 15, 0, -DBL_MAX, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DBFIELDFORMAT f{};
        f.type = c.type;
        f.decimals = c.decimals;
        f.commas = c.commas;
        // The largest double has 309 whole digits; with 102 commas, a point and one decimal its
        // display is 413 characters long.
        const std::string display = ValueFormat::DisplayText(c.type, f, c.value, settings);
        const std::string plain = ValueFormat::PlainText(c.type, f, c.value, settings);
        if (c.display) {
            EXPECT_EQ(display, c.display);
        }
        if (c.plain) {
            EXPECT_EQ(plain, c.plain);
        }
        // Numbers are read back by strtod but amounts by Parse, since a double cannot hold all 19
        // digits of the largest amounts.
        if (auto* d = std::get_if<double>(&c.value)) {
            // Every whole digit is there: the text without its separators
            // reads back as the same double.
            std::string digits;
            // strtod would stop at the first comma and read 179 from the largest double's display.
            for (char ch : display)
                if (ch != ',')
                    digits += ch;
            EXPECT_EQ(std::strtod(digits.c_str(), nullptr), *d) << display;
            EXPECT_EQ(std::strtod(plain.c_str(), nullptr), *d) << plain;
        } else {
            // The plain form reads back as the very amount, where it may be typed.
            Value again;
            std::string why;
            // A refusal is passed over, and then only the fixed texts of the table speak for the
            // amount.
            if (ValueFormat::Parse(c.type, plain, settings, again, why) == DB_OK) {
                EXPECT_EQ(again, c.value) << plain;
            }
        }
    }
}

// A value of another kind than its field's (what a damaged file holds) gives
// some text and ends: no endless formatting.
TEST(ValueFormat, AValueOfAnotherKindThanItsFieldEnds) {
    const DBINTLSETTINGS settings = ValueFormat::DefaultSettings();
    // Over eight types this makes 24 pairs, a few of them matching, such as 3.5 in a number field.
    const Value kinds[] = {std::int64_t{19100304}, 3.5, std::string("not a date")};
    for (WORD type : {DBTYPE_NUMBER, DBTYPE_MONEY, DBTYPE_DATE, DBTYPE_TIME, DBTYPE_TEXT,
                      DBTYPE_KEYWORD, DBTYPE_YESNO, DBTYPE_PICTURE})
        for (const Value& v : kinds) {
            DBFIELDFORMAT f{};
            f.type = type;
            f.decimals = -1;
            // The results are dropped: the test passes when both calls return and asks nothing of
            // their text.
            ValueFormat::DisplayText(type, f, v, settings);
            ValueFormat::PlainText(type, f, v, settings);
        }
}

namespace {

// Kept times shown by the clock and separator of the settings: seconds only
// where there are some, the twelve-hour clock with its suffix, midnight and
// noon as twelve.
TEST(ValueFormat, TimesShowByTheSettingsClockAndSeparator) {
    struct Case {
        const char* kept;
        // 1 is the twenty-four-hour clock, 0 the twelve-hour one.
        BYTE clock24;
        char separator;
        // The typed form keeps two digits for the hour, 01:07:09 PM, where the display formats
        // with a suffix give 1-45 PM. A kept text that is no time, such as bad, comes back
        // unchanged.
        const char* shown;
    } cases[] = {
        {"00:00:00", 1, ':', "00:00"},       {"07:30:15", 1, ':', "07:30:15"},
        {"23:59:00", 1, '.', "23.59"},       {"00:05:00", 0, ':', "12:05 AM"},
        {"12:00:00", 0, ':', "12:00 PM"},    {"13:07:09", 0, ':', "01:07:09 PM"},
        {"11:59:59", 0, '.', "11.59.59 AM"}, {"bad", 1, ':', "bad"},
    };
    for (const Case& c : cases) {
        DBINTLSETTINGS settings = ValueFormat::DefaultSettings();
        settings.clock24 = c.clock24;
        settings.timeSeparator = c.separator;
        DBFIELDFORMAT f{};
        f.type = DBTYPE_TIME;
        f.decimals = -1;
        // The message prints clock24 through int because a BYTE would come out as a character.
        EXPECT_EQ(ValueFormat::PlainText(DBTYPE_TIME, f, Value(std::string(c.kept)), settings),
                  c.shown)
            << c.kept << " clock24 " << int(c.clock24);
    }
}

} // namespace
