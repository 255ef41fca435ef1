// The tools' record text, both ways, on the values that need care.

#include "tools/common/record_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(RecordText, ValuesRoundTripThroughTheirEscapes) {
    struct Case {
        std::string engine; // code page 1252, line breaks as 0xFF 0x01
        std::string line;   // UTF-8 with escapes
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a\tb", "a\\tb"},
        {"two\xFF\x01lines", "two\\nlines"},
        {"cr\ronly", "cr\\ronly"},
        {"back\\slash", "back\\\\slash"},
        {"\\t", "\\\\t"}, // a backslash before a t is no tab
        {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"\xFF", "\xC3\xBF"}, // 0xFF without 0x01 is a letter
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}, // 1252's gaps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(probe::EscapeValue(c.engine), c.line);
        std::vector<std::string> values;
        std::string why;
        ASSERT_TRUE(probe::ParseRecordLine(c.line, values, why)) << why;
        EXPECT_EQ(values, std::vector<std::string>{c.engine});
    }
    // A lone line feed in a value is written as a line break too.
    EXPECT_EQ(probe::EscapeValue("a\nb"), "a\\nb");
}

// Each byte that is written otherwise than as it is, wherever it stands in a
// long run of plain bytes (the writer looks at 64 bytes at a time and copies
// sixteen at a time): at a block's start and end, a line break's pair across
// two blocks, in the last bytes of a value. A record's text turns its line
// feeds into tabs at every place too.
TEST(RecordText, EscapesAByteAtEveryPlaceInARun) {
    const struct {
        std::string engine;
        std::string line;
        std::string recordLine; // the same in a record's text
    } bytes[] = {
        {"\\", "\\\\", "\\\\"},
        {"\t", "\\t", "\\t"},
        {"\r", "\\r", "\\r"},
        {"\n", "\\n", "\t"},
        {"\xFF\x01", "\\n", "\\n"},
        {"\xFF", "\xC3\xBF", "\xC3\xBF"},
        {"\xE9", "\xC3\xA9", "\xC3\xA9"},
        {"\x1F", "\x1F", "\x1F"},
        {"\x7F", "\x7F", "\x7F"},
        {"\x80", "\xE2\x82\xAC", "\xE2\x82\xAC"},
    };
    for (const auto& b : bytes)
        for (std::size_t k = 0; k <= 140; ++k) {
            const std::string before(k, 'x'), after(140 - k, ' ');
            EXPECT_EQ(probe::EscapeValue(before + b.engine + after), before + b.line + after)
                << b.line << " after " << k << " bytes";
            EXPECT_EQ(probe::EscapeValue(before + b.engine), before + b.line)
                << b.line << " ending a value after " << k << " bytes";
            std::string record = "<";
            probe::AppendEscaped(record, before + b.engine + after, true);
            EXPECT_EQ(record, "<" + before + b.recordLine + after)
                << b.line << " in a record after " << k << " bytes";
        }
}

// Every byte after every other, in values long enough to cross blocks: the
// line holds what each byte alone becomes, in order, as a value and as a
// record's text (where a line feed separates values).
TEST(RecordText, EscapesEveryPairOfBytes) {
    std::string engine;
    for (int a = 1; a < 256; ++a)
        for (int b = 1; b < 256; ++b) {
            engine += static_cast<char>(a);
            engine += static_cast<char>(b);
        }
    for (const bool valuesByLine : {false, true}) {
        std::string line;
        for (std::size_t i = 0; i < engine.size(); ++i) {
            const auto c = static_cast<unsigned char>(engine[i]);
            if (c == 0xFF && i + 1 < engine.size() && engine[i + 1] == '\x01') {
                line += "\\n";
                ++i;
            } else if (c == '\n' && valuesByLine) {
                line += '\t';
            } else {
                line += probe::EscapeValue(std::string(1, static_cast<char>(c)));
            }
        }
        std::string escaped;
        probe::AppendEscaped(escaped, engine, valuesByLine);
        EXPECT_EQ(escaped, line) << (valuesByLine ? "a record's text" : "a value");
    }
}

TEST(RecordText, ALineSplitsAtItsTabsOnly) {
    std::vector<std::string> values;
    std::string why;
    ASSERT_TRUE(probe::ParseRecordLine("a\t\tb\\tc\t", values, why)) << why;
    EXPECT_EQ(values, (std::vector<std::string>{"a", "", "b\tc", ""}));
}

TEST(RecordText, RefusesWhatItCannotReadAndKeepsTheValues) {
    struct Case {
        std::string line, why;
    } cases[] = {
        {"bad \\q escape", "unknown escape \\q"},
        {"ends in \\", "lone \\ at the end"},
        {"ok\t\xE4\xB8\xAD", "cannot keep"},
        {"\xC3", "not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> values{"kept"};
        std::string why;
        EXPECT_FALSE(probe::ParseRecordLine(c.line, values, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(values, std::vector<std::string>{"kept"});
    }
}

TEST(RecordText, LinesEndInLfOrCrLf) {
    std::istringstream in("a\r\nb\n\nc\rd\ne");
    std::vector<std::string> lines;
    for (std::string line; probe::ReadRecordLine(in, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "c\rd", "e"}));
}

// A record's text ends at its NUL wherever it stands, or at its buffer's end
// when the buffer holds none; what follows the NUL is never read into the
// line, whatever it holds.
TEST(RecordText, ARecordsTextEndsAtItsNulOrAtItsBuffersEnd) {
    const std::string pattern = "ab\xE9\n\\c\xFF";
    for (std::size_t k = 0; k <= 200; ++k) {
        std::string text;
        for (std::size_t i = 0; i < k; ++i)
            text += pattern[i % pattern.size()];
        std::string expected;
        probe::AppendEscaped(expected, text, true);
        const std::string after = std::string(1, '\0') + "\x01\xE9\n" + std::string(120, 'z');
        for (const bool nul : {true, false}) {
            const std::string buffer = nul ? text + after : text;
            std::vector<char> out(probe::EscapedRoom(buffer.size()) + 1);
            const std::size_t n =
                probe::EscapeTextInto(out.data(), buffer.data(), buffer.size(), true);
            EXPECT_EQ(std::string(out.data(), n), expected)
                << k << " bytes " << (nul ? "and a NUL" : "filling the buffer");
        }
    }
}

} // namespace
