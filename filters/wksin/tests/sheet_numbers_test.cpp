// The number forms, character sets and format kinds the worksheets share.

#include "filters/common/code_page_table.h"
#include "filters/common/sheet_numbers.h"
#include "filters/wksin/number_format.h"
#include "filters/wksin/wk3_reader.h"
#include "filters/wksout/wks_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using wksin::ValueKind;

TEST(SheetNumbers, ExtendedRealsBothWays) {
    struct Case {
        BYTE bytes[10];
        bool isNumber;
        double value;
    };
    // The last two bytes hold sign and exponent (bias 0x3FFF), the eight before them the mantissa
    // with its leading 1 stored. For 41689 the exponent 0x400E means 2 to the 15th, which makes
    // the top mantissa bytes 0xA2D9 the integer itself; for -2.5, 0xC000 is the sign with 2 to the
    // 1st, and 0xA0 stands for 1.25.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, true, 1.0},
        {{0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}, true, -2.5},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, 0.0},
        {{0, 0, 0, 0, 0, 0, 0xD9, 0xA2, 0x0E, 0x40}, true, 41689.0},
        // 0x7FFF: infinities and NaNs are no number; so is a value past the
        // double's range, never wrapped into its exponent.
        {{0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF}, false, 0},
        {{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}, false, 0},
        {{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x7C}, false, 0},
        // Exponent 0x0001: far below the double's range, so 0.
        {{0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto got = filters::ExtendedToDouble(c.bytes);
        // ASSERT rather than EXPECT: an empty result must end the test before *got is read.
        ASSERT_EQ(got.has_value(), c.isNumber);
        if (!c.isNumber)
            continue;
        EXPECT_EQ(*got, c.value);
        if (c.value == 0 && c.bytes[8] != 0)
            continue; // a value too small for a double: no way back
        BYTE back[10];
        filters::DoubleToExtended(c.value, back);
        EXPECT_TRUE(std::equal(back, back + 10, c.bytes));
    }
    // 5e-324 is the smallest double above zero; the wider exponent of the ten-byte form holds it
    // without loss. No value here is -1, so a conversion that gives nothing fails the comparison.
    for (double v : {1e300, -1e-300, 0.1, 123456789.123456789, 5e-324}) {
        BYTE bytes[10];
        filters::DoubleToExtended(v, bytes);
        EXPECT_EQ(filters::ExtendedToDouble(bytes).value_or(-1), v);
    }
}

TEST(SheetNumbers, RkNumbers) {
    // Bit 1 marks an integer in the upper 30 bits, bit 0 a division by 100: 0x186 is 390, shifted
    // right by two 97, and 0x187 the same 97 as 0.97. Without bit 1 the upper 30 bits are the top
    // of a double, as in 0x3FF00000.
    EXPECT_EQ(filters::RkToDouble(0x186), 97);
    EXPECT_EQ(filters::RkToDouble(0x187), 0.97);
    EXPECT_EQ(filters::RkToDouble(0x3FF00000), 1.0);
    EXPECT_EQ(filters::RkToDouble(0x3FF00001), 0.01);
    // The shift must keep the sign: a logical one would give 1,073,741,823.
    EXPECT_EQ(filters::RkToDouble(0xFFFFFFFE), -1);
    // A whole day's double fits RK's upper half: 33,970 is 40 E0 96 40.
    EXPECT_EQ(filters::DoubleToRk(33970), 0x40E09640u);
    // Read as RK, 10 with both flags set would also be 0.1, yet the writer is expected to give
    // nothing here.
    EXPECT_FALSE(filters::DoubleToRk(0.1).has_value());
}

TEST(SheetNumbers, SerialDaysCountTheWorksheetsOwnLeapDay) {
    // 1 January 1900 is the engine's day 693,596; the worksheets' serial 60 is
    // their 29 February 1900, which gives 28 February.
    struct Case {
        double serial, day;
    };
    // Up to serial 59 the distance is 693,595, from 61 on 693,594: 33,970 + 693,594 = 727,564. The
    // fraction, the time of day, passes through unchanged.
    const Case cases[] = {{1, 693596}, {59, 693654}, {60, 693654}, {61, 693655},
                          {33970, 727564}, {1.5, 693596.5}};
    for (const Case& c : cases) {
        EXPECT_EQ(filters::SerialToDayNumber(c.serial), c.day) << c.serial;
        // Serials 59 and 60 share day 693,654, and the way back gives 59, so 60 cannot return.
        if (c.serial != 60) {
            EXPECT_EQ(filters::DayNumberToSerial(c.day), c.serial) << c.day;
        }
    }
}

TEST(SheetNumbers, FormatTextsGiveTheKindOfANumber) {
    struct Case {
        const char* format;
        ValueKind kind;
    };
    // Letters count only where they are codes: the d of [Red] makes no date and the E of 0.00E+00
    // no time, while [h] is a time although bracketed. An m is a month or a minute by its
    // neighbours, as mmm\-yy and mm:ss show. A currency sign gives Money even inside quotes or as
    // [$...], where 0x80 is the euro sign of 1252.
    const Case cases[] = {
        {"General", ValueKind::Number},
        {"\"0\" 0.00", ValueKind::Number},
        {"00.0", ValueKind::Number},
        {"0.00E+00", ValueKind::Number},
        {"#\\ ?/?", ValueKind::Number},
        {"0%", ValueKind::Number},
        {"#,##0_);[Red]\\(#,##0\\)", ValueKind::Number},
        {"\"$\"#,##0.00_);[RED]\\(\"$\"#,##0.00\\)", ValueKind::Money},
        {"[$\x80-2] #,##0.00", ValueKind::Money},
        {"m/d/yy", ValueKind::Date},
        {"d\\-mmm\\-yy", ValueKind::Date},
        {"mmm\\-yy", ValueKind::Date},
        {"dddd", ValueKind::Date},
        {"h:mm\\ AM/PM", ValueKind::Time},
        {"mm:ss", ValueKind::Time},
        {"[h]:mm", ValueKind::Time},
        {"m/d/yy\\ h:mm", ValueKind::DateTime},
        {"[Red]General", ValueKind::Number},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wksin::ClassifyFormat(c.format), c.kind) << c.format;
}

TEST(SheetNumbers, SmallNumbers) {
    // An even word is a signed integer doubled: 0x0190 is 400, so 200. In an odd one the upper
    // twelve bits are the number and the three above the lowest bit choose the scale: 0x0065 is 6
    // in twentieths. The comparison is exact, and 6 * 0.05 in doubles misses 0.3 where 6 / 20
    // meets it.
    EXPECT_EQ(wksin::SmallNumberValue(0x0065), 0.3);
    EXPECT_EQ(wksin::SmallNumberValue(0x0190), 200);
    EXPECT_EQ(wksin::SmallNumberValue(0xFFFE), -1);
}

TEST(SheetCharacterSets, LicsAndLmbcsBothWays) {
    const filters::cByteMap& lics = filters::cByteMap::Lics();
    EXPECT_EQ(lics[0xE9], '\xE9'); // é
    EXPECT_EQ(lics[0xD7], '\x8C'); // Œ
    EXPECT_EQ(lics[0xA0], '\x83'); // ƒ
    EXPECT_EQ(lics[0xAD], '?');    // π, which 1252 lacks
    EXPECT_EQ(lics[0x14], ' ');
    EXPECT_EQ(wksout::ToLics("caf\xE9 \x8C"), "caf\xE9 \xD7");
    // The literal is split because \x01b would be read as one hex escape.
    EXPECT_EQ(wksout::ToLics("a\xFF\x01"
                             "b"),
              "a\r\nb");

    std::string text;
    // 0x0F introduces a control code raised by 0x20, so 0x2D and 0x2A give CR and LF. The byte
    // 0x82 has no group byte before it and is read as group 1.
    filters::AppendLmbcs("abc\x0F\x2D\x0F\x2A"
                         "def \x82\x01\x0D\x02\x41",
                         text);
    // Group 1 is code page 850 (0x82 is é); another group gives "?".
    EXPECT_EQ(text, "abc\r\ndef \xE9\r?");
    // The engine's line break pair becomes the two raised codes, and the euro sign, which code
    // page 850 lacks, a question mark.
    EXPECT_EQ(wksout::ToLmbcs("\xE9\xFF\x01\x80"), "\x82\x0F\x2D\x0F\x2A?");
}

} // namespace
