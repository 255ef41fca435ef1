// Parsing and formatting of values by type, with the fixed default settings.

#include "platform/dbeng/value_format.h"

#include <gtest/gtest.h>

using dbeng::Value;
using dbeng::ValueFormat;

namespace {

TEST(ValueFormat, ParsesAndFormatsEachTypeWithTheDefaultSettings) {
    struct Case {
        WORD type;
        signed char decimals;
        BYTE commas;
        const char* input;
        const char* display;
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

TEST(ValueFormat, RefusesTextThatDoesNotFitTheType) {
    struct Case {
        WORD type;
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
        EXPECT_FALSE(why.empty());
    }
    Value v;
    std::string why;
    EXPECT_EQ(ValueFormat::Parse(DBTYPE_DATE, "   ", settings, v, why), DB_OK);
    EXPECT_TRUE(dbeng::IsEmpty(v));
}

TEST(ValueFormat, EveryCodePageByteSurvivesTheStoredForm) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        if (c != '\r' && c != '\n')
            all += static_cast<char>(c);
    std::string back = ValueFormat::TextFromUtf8(ValueFormat::TextToUtf8(all));
    EXPECT_EQ(back, all);
}

} // namespace
