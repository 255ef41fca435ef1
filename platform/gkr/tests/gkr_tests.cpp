/*
 * Checks counted texts, character classes, the separator scan, code pages and the date and time
 * conversions, largely through tables of cases run in a loop. The character class test asks
 * CodePageCharToUnicode for its code points, so a wrong 1252 table fails there too. Some tests
 * change state of the whole process or system: the locale, the TZ variable and the profile
 * settings. They reset or clear it when done, so that tests run later do not depend on it.
 */
#include "platform/gkr/char_class.h"
#include "platform/gkr/code_page.h"
#include "platform/gkr/counted_text.h"
#include "platform/gkr/date_time.h"
#include "platform/gkr/separator_scan.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwctype>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// ---- counted texts -------------------------------------------------------

TEST(CountedText, LayoutIsLittleEndianCountCharactersAndZero) {
    // The two bytes of this length differ, so a swapped order would show: 258 is 0x0102, and the
    // low byte 0x02 has to come first.
    const std::string chars(0x0102, 'x');
    const auto text = gkr::MakeCountedText(chars);
    ASSERT_TRUE(text);
    ASSERT_EQ(text->size(), chars.size() + 3);
    EXPECT_EQ(static_cast<unsigned char>((*text)[0]), 0x02);
    EXPECT_EQ(static_cast<unsigned char>((*text)[1]), 0x01);
    EXPECT_EQ(text->back(), '\0');
    EXPECT_EQ(gkr::StrLength(text->data()), 0x0102);
    EXPECT_EQ(gkr::StrView(text->data()), chars);
    // strlen agreeing with the count shows that the first zero lies right after the last
    // character.
    EXPECT_EQ(std::strlen(gkr::StrChars(text->data())), chars.size());
}

// 65,535 characters fill the 16-bit count and pass; one more would wrap it to 0 and is refused.
// The s suffix keeps the zero inside "ab\0cd": as a plain literal it would end at "ab" and be
// accepted.
TEST(CountedText, MakeRefusesWhatTheCountCannotHold) {
    EXPECT_TRUE(gkr::MakeCountedText(std::string(0xFFFF, 'a')));
    EXPECT_FALSE(gkr::MakeCountedText(std::string(0x10000, 'a')));
    EXPECT_FALSE(gkr::MakeCountedText("ab\0cd"s));
}

TEST(CountedText, WellFormedNeedsNoInnerZeroAndAClosingZero) {
    struct Case {
        std::string bytes;
        bool wellFormed;
    };
    // The literals are split after the count because a \x escape takes in every hex digit that
    // follows, so the a, b and c of the text would be read as part of it.
    const Case cases[] = {
        {"\x03\x00"s
         "abc\0"s,
         true},
        {"\x00\x00\0"s, true},
        {"\x03\x00"s
         "a\0c\0"s,
         false}, // an inner zero would shorten the text
        {"\x03\x00"s
         "abcd"s,
         false}, // no zero after the characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(gkr::StrIsWellFormed(c.bytes.data()), c.wellFormed) << c.bytes.size();
    // Null is not well formed, although its count reads as 0 like that of an empty text.
    EXPECT_FALSE(gkr::StrIsWellFormed(nullptr));
    EXPECT_EQ(gkr::StrLength(nullptr), 0);
}

// "path" takes 2 + 4 + 1 = 7 bytes. A block of 6 is refused with its '#' filling intact, 7 is
// enough, and the '#' at index 7 shows that nothing is written past the end.
TEST(CountedText, CopyNewCopiesTheWholeTextOrNothing) {
    const auto text = gkr::MakeCountedText("path");
    char block[16];
    std::memset(block, '#', sizeof block);
    EXPECT_FALSE(gkr::StrCopyNew(block, 6, text->data()));
    EXPECT_EQ(block[0], '#');
    ASSERT_TRUE(gkr::StrCopyNew(block, 7, text->data()));
    EXPECT_EQ(std::string(block, 7), *text);
    EXPECT_EQ(block[7], '#');
}

// Four bytes hold three characters and the zero, so "abc" fits and "abcd" is cut to "abc" with the
// answer false.
TEST(CountedText, CopyTellsWhetherTheTextFit) {
    char buffer[4];
    EXPECT_TRUE(gkr::StrCopy(buffer, sizeof buffer, "abc"));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_FALSE(gkr::StrCopy(buffer, sizeof buffer, "abcd"));
    EXPECT_STREQ(buffer, "abc");
    // With a size of 0 there is no room even for the zero.
    EXPECT_FALSE(gkr::StrCopy(buffer, 0, "a"));

    // The array starts without a zero, so reading back "xy" shows that StrCopyN put its own at
    // index 2.
    char exact[4] = {'#', '#', '#', '#'};
    gkr::StrCopyN(exact, "xyz", 2);
    EXPECT_STREQ(exact, "xy");
}

// ---- character classes ---------------------------------------------------

// The classes and case of every byte agree with what the C library says of
// the same character in Unicode.
TEST(CharClass, AgreesWithUnicodeForEveryByte) {
    // The isw functions answer by the LC_CTYPE locale, so accented letters need a Unicode one;
    // without it there is nothing to compare with and the test is skipped.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        GTEST_SKIP() << "no C.UTF-8 locale";
    for (unsigned value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        // The C library is asked about the code point and not the byte: 0x9F, for one, stands for
        // U+0178.
        const auto wc = static_cast<wint_t>(gkr::CodePageCharToUnicode(1252, byte));
        EXPECT_EQ(gkr::CharIsAlpha(byte), std::iswalpha(wc) != 0) << std::hex << value;
        EXPECT_EQ(gkr::CharIsDigit(byte), std::iswdigit(wc) != 0) << std::hex << value;
        EXPECT_EQ(gkr::CharIsUpper(byte), std::iswupper(wc) != 0) << std::hex << value;
        EXPECT_EQ(gkr::CharIsLower(byte), std::iswlower(wc) != 0) << std::hex << value;

        // The capital of the character when 1252 has a byte for it, else the
        // byte itself.
        unsigned char expectedUpper = byte;
        const auto upper = static_cast<char32_t>(std::towupper(wc));
        // The capital is looked up backwards through the 1252 table. 0xFF has the capital U+0178,
        // found at byte 0x9F; the capital of 0xB5 is a Greek letter without a byte, so 0xB5 is
        // expected to stay.
        for (unsigned other = 0; other < 256; ++other)
            if (gkr::CodePageCharToUnicode(1252, static_cast<unsigned char>(other)) == upper)
                expectedUpper = static_cast<unsigned char>(other);
        EXPECT_EQ(gkr::CharUpper(byte), expectedUpper) << std::hex << value;
    }
    // The locale belongs to the whole process, so it goes back to "C", the one a program starts
    // with.
    std::setlocale(LC_CTYPE, "C");
}

// The walk starts from capitals, because a lower-case letter need not have a capital in 1252 to
// come back from.
TEST(CharClass, UpperAndLowerAreInversesOnCasedLetters) {
    for (unsigned value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        if (gkr::CharIsUpper(byte)) {
            EXPECT_EQ(gkr::CharUpper(gkr::CharLower(byte)), byte) << std::hex << value;
        }
    }
    // 0xE9 lies 0x20 above its capital like an ASCII letter, but 0xFF and 0x9A do not, so a fixed
    // offset would fail here. 0xDF has no capital in 1252 and stays.
    char text[] = "caf\xE9 \xFF\x9A\xDF";
    gkr::StrUpper(text, std::strlen(text));
    EXPECT_STREQ(text, "CAF\xC9 \x9F\x8A\xDF");
}

TEST(CharClass, TheNumberClassesHoldWhatANumberIsWrittenWith) {
    struct Case {
        const char* characters;
        unsigned classes;
    };
    // The last row holds near misses: hex letters other than e, the comma, and the superscript two
    // (0xB2) and one half (0xBD), which look like numbers but are in neither class.
    const Case cases[] = {
        {"0123456789", gkr::kCharClassDigit},
        {"+-.eE", gkr::kCharClassNumberMark},
        {"abcdfxABCDFX ,\"%$\t\xb2\xbd", 0},
    };
    for (const Case& c : cases)
        for (const char* p = c.characters; *p; ++p) {
            const auto byte = static_cast<unsigned char>(*p);
            EXPECT_EQ(gkr::CharClassesOf(byte), c.classes) << *p;
            // kCharClassNumber joins both bits, so one test has to accept the first two rows and
            // refuse the third.
            EXPECT_EQ(gkr::CharIsInClasses(byte, gkr::kCharClassNumber), c.classes != 0) << *p;
        }
    EXPECT_FALSE(gkr::CharIsInClasses('7', gkr::kCharClassNumberMark));
}

// At the end CharNext stays where it is, and so does CharPrev at the start; a loop that steps with
// them cannot leave the text.
TEST(CharClass, SteppingStaysInsideTheText) {
    const char text[] = "ab";
    EXPECT_EQ(gkr::CharNext(text, text + 2), text + 1);
    EXPECT_EQ(gkr::CharNext(text + 2, text + 2), text + 2);
    EXPECT_EQ(gkr::CharPrev(text, text), text);
    EXPECT_EQ(gkr::CharPrev(text, text + 1), text);
}

// ---- separator scanning ---------------------------------------------------

const gkr::Separator kFileSeparators[] = {{1, ":", 1}, {2, "\\\\", 2}, {3, "\\", 1}, {4, ".", 1}};

// Positions count from 0, and an escaped backslash is one character: "C:\\DIR\\FILE.TXT" has its
// colon at 1, backslashes at 2 and 6 and the dot at 11. In the table the doubled backslash (kind
// 2) stands before the single one (kind 3), so a pair is never reported as two singles.
TEST(SeparatorScan, TableOrderTellsDoubledFromSingleBackslashes) {
    struct Case {
        const char* text;
        std::vector<std::pair<WORD, std::size_t>> hits; // kind, position
    };
    const Case cases[] = {
        {"C:\\DIR\\FILE.TXT", {{1, 1}, {3, 2}, {3, 6}, {4, 11}}},
        {"\\\\SERVER\\SHARE", {{2, 0}, {3, 8}}},
        {"A\\B\\C", {{3, 1}, {3, 3}}},
        {"A\\\\\\B", {{2, 1}, {3, 3}}}, // three in a row: doubled, then single
        {"C:\\\\X", {{1, 1}, {2, 2}}},
        {"..", {{4, 0}, {4, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<gkr::SeparatorHit> hits;
        EXPECT_EQ(gkr::ScanSeparators(c.text, kFileSeparators, hits), gkr::kScanFound) << c.text;
        // Lengths are not compared directly, but a wrong step after a doubled backslash would
        // shift or split the hits that follow it.
        std::vector<std::pair<WORD, std::size_t>> got;
        for (const auto& hit : hits)
            got.emplace_back(hit.kind, hit.position);
        EXPECT_EQ(got, c.hits) << c.text;
    }
}

TEST(SeparatorScan, AnswersNoneAndBadArguments) {
    // The list starts with a stale entry, so finding it empty shows that the scan clears what it
    // is given.
    std::vector<gkr::SeparatorHit> hits{{1, 0, 1}};
    EXPECT_EQ(gkr::ScanSeparators("FILE", kFileSeparators, hits), gkr::kScanNone);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(gkr::ScanSeparators("", kFileSeparators, hits), gkr::kScanNone);
    // A null pointer with length 0 is an empty text; only null with a length is a bad argument.
    EXPECT_EQ(gkr::ScanSeparators(std::string_view(nullptr, 0), kFileSeparators, hits),
              gkr::kScanNone);
    const gkr::Separator empty[] = {{1, "", 0}};
    EXPECT_EQ(gkr::ScanSeparators("a", empty, hits), gkr::kScanBadArgument);
}

// ---- code pages ------------------------------------------------------------

TEST(CodePage, EveryByteRoundTripsThroughUtf8) {
    // The string takes in the zero byte as well, since std::string keeps its length apart from its
    // contents.
    std::string all;
    for (unsigned value = 0; value < 256; ++value)
        all.push_back(static_cast<char>(value));
    // Coming back unchanged needs a code point of its own for each byte of a page: the way back is
    // a map that keeps the first byte entered for a code point, so a second one sharing it would
    // return as the first.
    for (UINT codePage : {437u, 850u, 1252u}) {
        std::string utf8, back;
        ASSERT_TRUE(gkr::ConvertCodePage(all, codePage, gkr::kCodePageUtf8, utf8));
        ASSERT_TRUE(gkr::ConvertCodePage(utf8, gkr::kCodePageUtf8, codePage, back));
        EXPECT_EQ(back, all) << codePage;
    }
}

TEST(CodePage, ConvertsKnownCharacters) {
    struct Case {
        std::string text;
        UINT from;
        UINT to;
        std::string expected;
    };
    const Case cases[] = {
        {"\x82", 850, 1252, "\xE9"}, // e acute
        {"\xE9", 1252, 437, "\x82"},
        {"\xC4", 437, gkr::kCodePageUtf8, "\xE2\x94\x80"},  // box drawing horizontal
        {"\x80", 1252, gkr::kCodePageUtf8, "\xE2\x82\xAC"}, // euro sign
        {"\x80", 1252, 437, "?"},                           // no euro in 437
        {"\x81", 1252, gkr::kCodePageUtf8, "\xC2\x81"},     // an undefined byte keeps its number
        {"\xC2\x81", gkr::kCodePageUtf8, 1252, "\x81"},
        {"a\xE2\x82z", gkr::kCodePageUtf8, 1252, "a??z"},    // a broken sequence
        {"\xC0\xAF", gkr::kCodePageUtf8, 1252, "??"},        // an overlong form
        {"\xED\xA0\x80", gkr::kCodePageUtf8, 1252, "???"},   // a surrogate
        {"\xF0\x9F\x98\x80", gkr::kCodePageUtf8, 1252, "?"}, // outside 1252
    };
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(gkr::ConvertCodePage(c.text, c.from, c.to, out));
        EXPECT_EQ(out, c.expected) << c.from << "->" << c.to;
    }
}

TEST(CodePage, RefusesUnknownCodePages) {
    // The text put in beforehand shows that a refusal empties `out`.
    std::string out = "left";
    EXPECT_FALSE(gkr::ConvertCodePage("a", 12345, 1252, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(gkr::ConvertCodePage("a", 1252, 12345, out));
    // 936 has no single-byte table to look characters up in, so it can be a source but not a
    // target.
    EXPECT_FALSE(gkr::ConvertCodePage("a", 1252, 936, out)) << "a multi-byte target";
    EXPECT_FALSE(gkr::IsKnownCodePage(12345));
    // IconvName gives no name for 0, so iconv is not asked.
    EXPECT_FALSE(gkr::IsKnownCodePage(0));
    EXPECT_TRUE(gkr::IsKnownCodePage(437));
}

TEST(CodePage, ConvertsTheOtherCodePagesIconvKnows) {
    struct Case {
        std::string text;
        UINT from;
        std::string expected; // in 1252
    };
    const Case cases[] = {
        {"\xE9", 1250, "\xE9"},     // e acute in Central European
        {"\x8A", 1250, "\x8A"},     // S caron
        {"\xA5", 1250, "?"},        // A ogonek has no place in 1252
        {"\x82\x9B", 852, "\xE9?"}, // e acute, t caron
        {"\xC0\xE0", 1251, "??"},   // Cyrillic A, a
        {"ab\xC4\xE3"
         "cd",
         936, "ab?cd"},                  // one Chinese character
        {"\xB4\xFA\xAA\xED", 950, "??"}, // two in Big5
        {"x\xC4", 936, "x?"},            // a character cut at the end
    };
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(gkr::ConvertCodePage(c.text, c.from, 1252, out)) << c.from;
        EXPECT_EQ(out, c.expected) << c.from;
    }
    std::string utf8;
    // With UTF-8 as the target the intermediate text is the answer, so the character survives as
    // U+4F60.
    ASSERT_TRUE(gkr::ConvertCodePage("\xC4\xE3", 936, gkr::kCodePageUtf8, utf8));
    EXPECT_EQ(utf8, "\xE4\xBD\xA0");
}

// ---- date and time --------------------------------------------------------

class DateTime : public ::testing::Test {
protected:
    // localtime_r need not look at TZ again by itself; tzset makes the new zone count.
    void SetTimeZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Runs after a failed test too, so a zone set by one test does not reach the next.
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
};

TEST_F(DateTime, FillsEveryFieldOfAKnownMoment) {
    // 2024-02-29 13:45:30.250 UTC, a Thursday, the 60th day of the year.
    const std::time_t moment = 1709214330;
    struct Case {
        const char* zone;
        WORD hour;
        SHORT offset;
    };
    // TZ strings count hours west of UTC as positive, the reverse of utcOffsetMinutes: "ZZZ-2" is
    // two hours east, giving 15:45 and 120, and "ZZZ5" is five hours west, giving 8:45 and -300.
    // None of them names a summer time, so daylightSaving stays 0.
    const Case cases[] = {{"UTC0", 13, 0}, {"ZZZ-2", 15, 120}, {"ZZZ5", 8, -300}};
    for (const Case& c : cases) {
        SetTimeZone(c.zone);
        gkr::DateTimeRecord record{};
        ASSERT_TRUE(gkr::FillDateTime(record, moment, 250, gkr::kTimeNowLocal));
        EXPECT_EQ(record.year, 2024);
        EXPECT_EQ(record.month, 2);
        EXPECT_EQ(record.day, 29);
        EXPECT_EQ(record.hour, c.hour) << c.zone;
        EXPECT_EQ(record.minute, 45);
        EXPECT_EQ(record.second, 30);
        EXPECT_EQ(record.millisecond, 250);
        EXPECT_EQ(record.dayOfWeek, 4);
        // 31 days of January and 29 of February; tm_yday counts from 0 and would say 59.
        EXPECT_EQ(record.dayOfYear, 60);
        EXPECT_EQ(record.utcOffsetMinutes, c.offset) << c.zone;
        EXPECT_EQ(record.daylightSaving, 0);
        EXPECT_EQ(record.code, 915);
        EXPECT_EQ(record.reserved, 0u);
    }
}

TEST_F(DateTime, TimeOp26FillsTheCurrentTimeOnlyForItsCode) {
    SetTimeZone("UTC0");
    gkr::DateTimeRecord record{};
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(gkr::TimeOp26(&record, gkr::kTimeNowLocal), gkr::kTimeOk);
    std::tm now{};
    // gmtime_r can stand in for local time because the zone was set to UTC above.
    gmtime_r(&before, &now);
    EXPECT_EQ(record.year, now.tm_year + 1900);
    EXPECT_EQ(record.code, 915);

    gkr::DateTimeRecord untouched{};
    untouched.year = 1999;
    // An unknown code is refused before the clock is read, so the year put in has to survive.
    EXPECT_EQ(gkr::TimeOp26(&untouched, 914), gkr::kTimeUnknownCode);
    EXPECT_EQ(untouched.year, 1999);
    EXPECT_EQ(gkr::TimeOp26(nullptr, gkr::kTimeNowLocal), gkr::kTimeNoRecord);
}

} // namespace

#include "platform/gkr/date_text.h"
#include "platform/win/kernel.h"

namespace {

// The fields not set here stay zero; DateToText and TimeToText read just these six.
gkr::DateTimeRecord Moment(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    gkr::DateTimeRecord record{};
    record.year = year;
    record.month = month;
    record.day = day;
    record.hour = hour;
    record.minute = minute;
    record.second = second;
    return record;
}

TEST(DateText, DatesFollowThePicture) {
    // March has a one-digit day and month and December two-digit ones, so a leading zero can show
    // in the first alone. An empty picture gives an empty text: DateToText has no default of its
    // own.
    const gkr::DateTimeRecord march = Moment(2024, 3, 7, 9, 5, 4);
    const gkr::DateTimeRecord december = Moment(1999, 12, 31, 23, 59, 59);
    struct Case {
        const char* picture;
        const char* march;
        const char* december;
    } cases[] = {
        {"M/d/yy", "3/7/24", "12/31/99"},
        {"MM/dd/yyyy", "03/07/2024", "12/31/1999"},
        {"dd.MM.yyyy", "07.03.2024", "31.12.1999"},
        {"yyyy-MM-dd", "2024-03-07", "1999-12-31"},
        {"d. M. yy", "7. 3. 24", "31. 12. 99"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gkr::DateToText(march, {c.picture}), c.march) << c.picture;
        EXPECT_EQ(gkr::DateToText(december, {c.picture}), c.december) << c.picture;
    }
}

// The braces give, in order, the 24-hour flag, the separator, the leading zero and the two
// suffixes; empty ones mean the 12-hour defaults. Hour 15 gives 15 % 12 = 3, and with an empty
// suffix no blank may be left after the seconds.
TEST(DateText, TimesFollowTheClockAndItsSeparators) {
    struct Case {
        WORD hour;
        gkr::TimeTextFormat format;
        const char* text;
    } cases[] = {
        {9, {}, "9:05:04 AM"},
        {0, {}, "12:05:04 AM"},  // midnight on a 12-hour clock
        {12, {}, "12:05:04 PM"}, // noon
        {21, {}, "9:05:04 PM"},
        {21, {true, ":", false, "AM", "PM"}, "21:05:04"},
        {9, {true, ".", true, "", ""}, "09.05.04"},
        {9, {false, ":", true, "am", "pm"}, "09:05:04 am"},
        {15, {false, ":", false, "", ""}, "3:05:04"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gkr::TimeToText(Moment(2024, 1, 1, c.hour, 5, 4), c.format), c.text) << c.hour;
}

// Writing a null value removes a key, so the first part sees the defaults and the closing loop
// takes the keys written here out again.
TEST(DateText, TheInternationalSettingsGiveTheForms) {
    // Not there: the defaults.
    WriteProfileString("intl", "sShortDate", nullptr);
    WriteProfileString("intl", "iTime", nullptr);
    EXPECT_EQ(gkr::IntlDateFormat().picture, "M/d/yy");
    EXPECT_FALSE(gkr::IntlTimeFormat().twentyFourHours);
    EXPECT_EQ(gkr::IntlTimeFormat().am, "AM");
    // As WIN.INI holds them.
    WriteProfileString("intl", "sShortDate", "dd.MM.yyyy");
    WriteProfileString("intl", "iTime", "1");
    WriteProfileString("intl", "sTime", ".");
    WriteProfileString("intl", "iTLZero", "1");
    const gkr::DateTimeRecord moment = Moment(2024, 3, 7, 9, 5, 4);
    EXPECT_EQ(gkr::DateToText(moment, gkr::IntlDateFormat()), "07.03.2024");
    // With iTLZero at 1 the hour 9 reads "09", and iTime at 1 leaves out the suffix.
    EXPECT_EQ(gkr::TimeToText(moment, gkr::IntlTimeFormat()), "09.05.04");
    for (const char* key : {"sShortDate", "iTime", "sTime", "iTLZero"})
        WriteProfileString("intl", key, nullptr);
}

} // namespace
