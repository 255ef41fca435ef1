/*
 * Checks the conversions between code page 1252 and UTF-8 or UTF-16 in both directions. Bytes 1 to
 * 255 must survive the round trip, single characters are compared with known values, and what 1252
 * cannot hold must become a question mark.
 */
#include "platform/win/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage, AllBytesRoundTripThroughUtf8AndUtf16) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(win::Utf8ToCp1252(win::Cp1252ToUtf8(all)), all);
    EXPECT_EQ(win::Utf16ToCp1252(win::Cp1252ToUtf16(all)), all);
}

TEST(Codepage, KnownCharacters) {
    // 1252 assigns no character to 0x81, 0x8D, 0x8F, 0x90 and 0x9D. They map to the code points of
    // the same number, without which the round trip above would lose them.
    struct Case {
        unsigned char byte;
        char16_t unit;
    } cases[] = {{0x41, u'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D},
                 {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D}, {0x9F, 0x0178},
                 {0xE9, 0x00E9}, {0x93, 0x201C}, {0xA0, 0x00A0}};
    for (const auto& c : cases) {
        EXPECT_EQ(win::Cp1252CharToUtf16(c.byte), c.unit) << int(c.byte);
        EXPECT_EQ(static_cast<unsigned char>(win::Utf16CharToCp1252(c.unit)), c.byte)
            << int(c.byte);
    }
    EXPECT_EQ(win::Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
}

TEST(Codepage, CharactersOutside1252BecomeQuestionMarks) {
    // One question mark stands for the whole character, not for each of its three bytes. The
    // literal is split because b is a hex digit and would be read into the escape.
    EXPECT_EQ(win::Utf8ToCp1252("a\xE4\xB8\xAD"
                                "b"),
              "a?b");                                      // a CJK character
    EXPECT_EQ(win::Utf8ToCp1252("\xF0\x9F\x98\x80"), "?"); // outside the BMP
    EXPECT_EQ(win::Utf8ToCp1252("x\xC3"), "x?");           // cut sequence
    EXPECT_EQ(win::Utf8ToCp1252("\xC0\xAF"), "?");         // overlong form
    EXPECT_EQ(win::Utf16ToCp1252(u"\xD83D\xDE00z"), "?z"); // a pair is one character
    EXPECT_EQ(win::Utf16ToCp1252(std::u16string(1, char16_t(0xDC00))), "?");
}

} // namespace
