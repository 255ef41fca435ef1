/*
 * Checks the string class, which holds bytes of code page 1252 with an explicit length, so zero
 * bytes are ordinary content. The tests cover conversion to and from Unicode, filling of message
 * placeholders, number parsing and formatting, comparison, and editing in place. Number parsing
 * has two sides: the getters return whatever leading number they find, and separate checks tell
 * whether the whole text was a number. Most tests run a table of inputs and print the text of the
 * failing row.
 */
#include "platform/ostrel/string.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(String, RoundTripsEveryByteThroughUtf8AndUtf16) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const cString text(all);
    // The first byte is zero, so a length taken from a terminator would be 0 here.
    ASSERT_EQ(text.Length(), 256u);

    const std::string utf8 = text.ToUtf8();
    EXPECT_GT(utf8.size(), 256u); // the upper half takes two or three bytes each
    EXPECT_EQ(cString::FromUtf8(utf8).Str(), all);
    EXPECT_EQ(cString::FromUtf16(text.ToUtf16()).Str(), all);

    // The euro sign is 0x80 in code page 1252; an undefined byte keeps its code point.
    EXPECT_EQ(cString("\x80").ToUtf8(), "\xE2\x82\xAC");
    EXPECT_EQ(cString("\x81").ToUtf8(), "\xC2\x81");
    // A character that has no byte in 1252 becomes "?".
    EXPECT_EQ(cString::FromUtf8("\xE2\x98\x83").Str(), "?");
}

TEST(String, SubstituteFillsNumberedPlaceholders) {
    struct Case {
        const char* text;
        const char* argument;
        int number;
        const char* expected;
        int count;
    };
    // These are not printf formats: both percent signs stand in the text. A placeholder ends where
    // its digits end, so "%%12" is not number 1 followed by a 2.
    const Case cases[] = {
        {"Can't find %%1.", "C:\\DATA\\A.ZDB", 1, "Can't find C:\\DATA\\A.ZDB.", 1},
        {"No placeholder here", "x", 1, "No placeholder here", 0},
        {"%%2 only", "x", 1, "%%2 only", 0},
        {"%%1 and %%1 again", "ab", 1, "ab and ab again", 2},
        {"%%1%%2", "A", 1, "A%%2", 1},
        {"A%%2", "B", 2, "AB", 1},
        {"%%12 is not %%1", "x", 1, "%%12 is not x", 1},
        {"ends with %%", "x", 1, "ends with %%", 0},
        {"%%1", "", 1, "", 1},
        // Inserted text is not searched again.
        {"%%1!", "%%1", 1, "%%1!", 1},
    };
    for (const Case& c : cases) {
        cString text(c.text);
        // The result is the number of places filled, and 0 means the text was left as it was.
        EXPECT_EQ(text.Substitute(cString(c.argument), c.number), c.count) << c.text;
        EXPECT_EQ(text.Str(), c.expected) << c.text;
    }

    // Filling 1 then 2 of the same message, as the message boxes do.
    cString message("Record %%1 of %%2");
    // Each call searches the whole text again, so a "%%2" brought in by the first argument would
    // be filled by the second call.
    message.Substitute("3", 1);
    message.Substitute("10", 2);
    EXPECT_EQ(message.Str(), "Record 3 of 10");
}

TEST(String, IntegerConversionsReadTheLeadingNumberAndClampToTheirRange) {
    struct Case {
        const char* text;
        SHORT asInt;
        LONG asLong;
        bool valid;
    };
    // The getters clamp instead of wrapping: 70000 gives 32767 as a SHORT but stays 70000 as a
    // LONG. Validity looks at the form only, so 99999999999 is valid although both values are
    // clamped, while "12abc" yields 12 and is not valid. Blanks on either side are allowed.
    const Case cases[] = {
        {"42", 42, 42, true},
        {"  -17", -17, -17, true},
        {"\t+8", 8, 8, true},
        {"12abc", 12, 12, false},
        {"", 0, 0, false},
        {"-", 0, 0, false},
        {"abc", 0, 0, false},
        {"70000", 32767, 70000, true},
        {"-70000", -32768, -70000, true},
        {"99999999999", 32767, 2147483647, true},
        {" 5 ", 5, 5, true},
    };
    for (const Case& c : cases) {
        const cString text(c.text);
        EXPECT_EQ(text.GetInt(), c.asInt) << c.text;
        EXPECT_EQ(text.GetLong(), c.asLong) << c.text;
        EXPECT_EQ(text.IsValidNumber2(), c.valid) << c.text;
    }

    cString text;
    text.SetInt(-12);
    EXPECT_EQ(text.Str(), "-12");
    // Written as a subtraction because 2147483648 itself does not fit in a 32-bit int.
    text.SetLong(-2147483647 - 1);
    EXPECT_EQ(text.Str(), "-2147483648");
    text.SetUnsigned(4294967295u);
    EXPECT_EQ(text.Str(), "4294967295");
}

TEST(String, DoubleTextReadsBackWithinItsPrecision) {
    struct Case {
        double value;
        const char* text;
    };
    // At least 2 and at most 5 decimals are written: 2.0 is padded to "2.00", 0.125 keeps its
    // three, and a third is rounded to five. -0.000001 rounds to zero and loses its sign as well.
    const Case cases[] = {
        {2.54, "2.54"},  {5.08, "5.08"},         {2.0, "2.00"},       {0.125, "0.125"},
        {-2.5, "-2.50"}, {1.0 / 3.0, "0.33333"}, {-0.000001, "0.00"}, {1234567.5, "1234567.50"},
    };
    for (const Case& c : cases) {
        cString text;
        ASSERT_TRUE(text.SetDouble(c.value, 2, 5));
        EXPECT_EQ(text.Str(), c.text);
        EXPECT_TRUE(text.IsValidNumber()) << c.text;
        // The tolerance is half a unit of the fifth decimal, the largest error that rounding to
        // five places can leave.
        EXPECT_NEAR(text.GetDouble(), c.value, 0.000005) << c.text;
    }

    cString text;
    // With a minimum of 0 decimals the point is dropped too.
    ASSERT_TRUE(text.SetDouble(3.0, 0, 2));
    EXPECT_EQ(text.Str(), "3");
    // A value that is no number is refused, and the text, "3" until now, is emptied.
    EXPECT_FALSE(text.SetDouble(std::nan(""), 2, 5));
    EXPECT_EQ(text.Str(), "");
    EXPECT_FALSE(text.IsValidNumber());
}

TEST(String, NumberCheckAcceptsOnlyWholeNumbers) {
    struct Case {
        const char* text;
        bool valid;
        double value;
    };
    // An invalid text still yields its leading number, as "3cm" gives 3 and "1.2.3" gives 1.2.
    // "nan" has to give 0, although the C library's own parser would accept it.
    const Case cases[] = {
        {"2.54", true, 2.54}, {" -1.5 ", true, -1.5}, {"+3", true, 3.0},    {".5", true, 0.5},
        {"5.", true, 5.0},    {"1e3", true, 1000.0},  {"2E-2", true, 0.02}, {"3cm", false, 3.0},
        {"", false, 0.0},     {".", false, 0.0},      {"1e", false, 1.0},   {"1.2.3", false, 1.2},
        {"nan", false, 0.0},  {"- 1", false, 0.0},
    };
    for (const Case& c : cases) {
        const cString text(c.text);
        EXPECT_EQ(text.IsValidNumber(), c.valid) << c.text;
        EXPECT_DOUBLE_EQ(text.GetDouble(), c.value) << c.text;
    }
}

TEST(String, CompareTextIgnoresCaseOnlyWithFlagZero) {
    EXPECT_EQ(cString("apple").CompareText(cString("APPLE"), 0), 0);
    EXPECT_NE(cString("apple").CompareText(cString("APPLE"), 1), 0);
    // By raw bytes "a" (0x61) would rank after "B" (0x42); without case "apple" comes first.
    EXPECT_LT(cString("apple").CompareText(cString("Banana"), 0), 0);
    EXPECT_GT(cString("banana").CompareText(cString("apple"), 0), 0);
    EXPECT_LT(cString("app").CompareText(cString("apple"), 0), 0);
    // Accented letters of 1252 compare by their capitals: "é" (0xE9) and "É" (0xC9).
    EXPECT_EQ(cString("\xE9t\xE9").CompareText(cString("\xC9T\xC9"), 0), 0);
    // Bytes above 0x7F rank after ASCII (unsigned comparison).
    EXPECT_GT(cString("\xC9").CompareText(cString("Z"), 1), 0);

    cString text("caf\xE9 \xFF");
    text.ToUpper();
    // 0xFF becomes 0x9F, so capitals need the code page's own table: subtracting 0x20 would give
    // 0xDF, another letter.
    EXPECT_EQ(text.Str(), "CAF\xC9 \x9F");
}

TEST(String, AllocateAndSetLengthFillInPlace) {
    cString text("abc");
    // Growing to 8 keeps "abc" and fills the rest with zeros. The pointer is for writing in place
    // and is not used after the next length change.
    char* buffer = text.Allocate(8);
    ASSERT_EQ(text.Length(), 8u);
    EXPECT_EQ(text[3], '\0');
    buffer[3] = 'd';
    text.SetLength(4);
    EXPECT_EQ(text.Str(), "abcd");
    text.SetLength(6);
    EXPECT_EQ(text.Length(), 6u);
    // The regrown part is zeros again.
    EXPECT_EQ(text[5], '\0');
}

TEST(String, ShortAndLongStringsKeepLongTextsWhole) {
    const std::string longText(5000, 'x');
    // Despite the name, a short string does not cut its text.
    cShortString shortText(longText);
    cLongString longString;
    longString = longText;
    EXPECT_EQ(shortText.Length(), 5000u);
    EXPECT_EQ(longString.Length(), 5000u);
    EXPECT_TRUE(shortText.IsKindOf(cString::Type()));
    // The two classes are siblings under cString, so neither is a kind of the other.
    EXPECT_FALSE(shortText.IsKindOf(cLongString::Type()));
    EXPECT_TRUE(shortText.IsEqual(longString));
    // Equality and hash go by the text, not by the string's class.
    EXPECT_EQ(shortText.Hash(), longString.Hash());
}
