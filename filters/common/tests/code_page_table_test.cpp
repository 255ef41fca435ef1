// The code pages of tables and their conversion into the system's code page.

#include "filters/common/code_page_table.h"

#include <gtest/gtest.h>

#include <string>

namespace filters {
namespace {

TEST(CodePageTable, LanguageDriversNameTheirCodePages) {
    struct Case {
        BYTE driver;
        UINT codePage;
    };
    // Several driver bytes can share a code page, as 0x03 and 0x57 do with 1252, so the way back
    // has to settle on one: 1252 gives 0x57. Bytes without a code page give 0.
    const Case cases[] = {
        {0x00, 0},   {0x01, 437}, {0x02, 850}, {0x03, 1252}, {0x57, 1252}, {0x1B, 437}, {0x4D, 936},
        {0x4F, 950}, {0x64, 852}, {0x65, 866}, {0xC8, 1250}, {0xC9, 1251}, {0xF0, 0},   {0xFF, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodePageOfLanguageDriver(c.driver), c.codePage) << int(c.driver);
    EXPECT_EQ(LanguageDriverOfCodePage(1252), 0x57);
    // For 850 only the round trip is checked, not which driver byte it goes through.
    EXPECT_EQ(CodePageOfLanguageDriver(LanguageDriverOfCodePage(850)), 850u);
    EXPECT_EQ(LanguageDriverOfCodePage(12345), 0);
}

TEST(CodePageTable, TextBecomesTheSystemsCodePage) {
    struct Case {
        UINT codePage;
        std::string text;
        std::string expected;
        bool converts;
    };
    // The literals are split after \xE1 and \xE3 because the letter that follows would be read as
    // another hex digit.
    const Case cases[] = {
        {0, "\x82\x99\xE1", "\x82\x99\xE1", false}, // no code page: the bytes stay
        {1252, "\x80\xE9", "\x80\xE9", false},
        {12345, "\x82", "\x82", false}, // unknown
        {437,
         "Gr\x81\xE1"
         "e \x9C",
         "Gr\xFC\xDF"
         "e \xA3",
         true},
        {850, "\x82\xD5", "\xE9?", true},    // dotless i has no place
        {866, "\x80\x81 ok", "?? ok", true}, // Cyrillic
        {936,
         "ab\xC4\xE3"
         "cd",
         "ab?cd", true}, // one character of two bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        const cCodePageConverter converter(c.codePage);
        EXPECT_EQ(converter.converts(), c.converts);
        std::string text = c.text;
        // Convert rewrites the bytes in place and answers the new length, which can be smaller: in
        // the 936 case six bytes become five.
        text.resize(converter.Convert(text.data(), text.size()));
        EXPECT_EQ(text, c.expected);
    }
}

} // namespace
} // namespace filters
