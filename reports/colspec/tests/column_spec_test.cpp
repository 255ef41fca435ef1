// The column-specification compiler of both dialects, word by word, with
// its attribute markers, its recoveries from words it does not know and
// its bound on the caller's buffer; and the readers of lengths and heading
// widths.

#include "reports/colspec/column_spec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Words = std::vector<WORD>;

// The words of an inline text: its bytes two to a word, "Q" padding it.
Words TextWords(std::string text) {
    // The pad byte is not counted in an item's length word: "Total" becomes the three words "To",
    // "ta", "lQ", while the expected length stays 5.
    if (text.size() % 2 != 0)
        text.push_back('Q');
    Words words;
    // The first byte of a pair goes into the low half, so "To" gives 0x6F54. The cast to BYTE
    // comes before the widening because a signed char of 0x80 or above would extend its sign into
    // the other byte's half.
    for (std::size_t i = 0; i < text.size(); i += 2)
        words.push_back(
            static_cast<WORD>(static_cast<BYTE>(text[i]) | (static_cast<BYTE>(text[i + 1]) << 8)));
    return words;
}

// Strings the pieces of an expected code list together, since an item's code words, its text and
// the end word are written in different ways. A part written {0} is one word of value 0, not an
// empty part.
Words Join(std::initializer_list<Words> parts) {
    Words all;
    for (const Words& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Splits the 8 bytes of a double into four words, the least significant first, as the scale item
// stores them: 0.5 has the bits 0x3FE0000000000000 and gives 0, 0, 0, 0x3FE0.
Words DoubleWords(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    return {static_cast<WORD>(bits), static_cast<WORD>(bits >> 16), static_cast<WORD>(bits >> 32),
            static_cast<WORD>(bits >> 48)};
}

// Runs the compiler on a buffer of its own and cuts the result to the words answered, end word
// included. Without a capacity the buffer gets two words per character plus 8, so "3 AS T" gets
// 20. The terminator comes from c_str(), so a zero byte inside `text` would end the specification
// early.
Words Compile(int crossTab, const std::string& text, int capacity = -1) {
    if (capacity < 0)
        capacity = static_cast<int>(2 * text.size() + 8);
    Words buffer(static_cast<std::size_t>(capacity));
    const int n = CompileColumnSpec(capacity, crossTab, buffer.data(), text.c_str());
    // An empty list stands for the answer -1. It cannot be confused with a compiled list, because
    // even the shortest one holds its end word.
    if (n < 0)
        return {};
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

// Attribute markers: bit b on and off.
std::string On(int b) {
    // The braces make a string of these two characters; parentheses would select the constructor
    // taking a count and a character. `b` must stay within 0 to 15, or the second byte runs into
    // the range of the off markers. On(1) is 0xFF, 0x81 and shows up as attribute word 2, that is
    // 1 << 1.
    return std::string{'\xFF', static_cast<char>(0x80 + b)};
}
std::string Off(int b) {
    return std::string{'\xFF', static_cast<char>(0x90 + b)};
}

// Flags or-ed into a code: kText | 88 is 0x4058. When both flags are set, the attribute word
// stands before the length word.
constexpr WORD kText = 0x4000;
constexpr WORD kAttr = 0x8000;

struct CompileCase {
    const char* what;
    int crossTab;
    // A std::string, because the cases with markers are built by concatenation and the row has to
    // own the result.
    std::string text;
    Words words;
};

} // namespace

TEST(ColumnSpec, CompilesEachCaseToItsWords) {
    // The column dialect puts a column number first even when none is given, hence the leading 0;
    // the cross-tab rows begin with 500 only where a number or "#" leads. Marker bytes never count
    // as text: "A", On(1), "B", Off(1) is six bytes between the parentheses, yet its length word
    // is 2.
    const CompileCase cases[] = {
        {"column number, a sort and a total", 0, "3 AS T", {3, 1, 14, 0}},
        {"empty specification", 0, "", {0, 0}},
        {"separators only", 0, " , ,", {0, 0}},
        {"the other members of a used group no longer match", 0, "AS DS D MS YS", {0, 1, 0}},
        {"the longest format key is found first", 0, "F(D20)", {0, 729, 56, 720, 0}},
        {"a format group of two", 0, "F(JL N2)", {0, 729, 19, 29, 720, 0}},
        {"FORMAT( is the same group", 0, "FORMAT(JC,WC) T", {0, 729, 21, 23, 720, 14, 0}},
        {"a second format group does not open", 0, "F(N2) F(N3)", {0, 729, 29, 720, 0}},
        {"a label with its text", 0, "TL(Total)",
         Join({{0, kText | 88, 5}, TextWords("Total"), {0}})},
        {"an empty label text", 0, "SL()", {0, kText | 96, 0, 0}},
        {"a label key without text is a plain code", 0, "TL T", {0, 88, 14, 0}},
        {"a heading keeps its width prefix", 0, "H(2IN:Name)",
         Join({{0, kText | 728, 8}, TextWords("2IN:Name"), {0}})},
        {"H alone stores nothing", 0, "H K", {0, 98, 4, 0}},
        {"HEADING( is a heading", 0, "HEADING(A) H(B)",
         Join({{0, kText | 728, 1}, TextWords("A"), {0}})},
        {"a repeated keyword is skipped", 0, "T T A", {0, 14, 15, 0}},
        {"an unknown word is skipped to the next separator", 0, "AS XYZ,T", {0, 1, 14, 0}},
        {"lower case matches nothing", 0, "as t K", {0, 4, 0}},
        {"a number of five digits is not a column number", 0, "12345 T", {0, 14, 0}},
        {"a number of four digits is", 0, "9999 T", {9999, 14, 0}},
        {"a text without its ) ends at the end", 0, "TL(Tot",
         Join({{0, kText | 88, 3}, TextWords("Tot"), {0}})},
        {"a format group without its ) is closed", 0, "F(N2 XYZ) AS", {0, 729, 29, 720, 1, 0}},
        {"a format group at the end is closed", 0, "F(N", {0, 729, 26, 720, 0}},
        {"TR is a column format", 0, "F(TR)", {0, 729, 25, 720, 0}},
        {"keys need no separator between them", 0, "ASTK", {0, 1, 14, 4, 0}},
        // Attributes: "on" markers bind to the character after them, "off"
        // markers to the one before; codes that take them carry them.
        {"a total carries the attribute on where it stood",
         0,
         On(1) + "T" + Off(1) + " A",
         {0, kAttr | 14, 2, 15, 0}},
        {"a sort does not take attributes", 0, On(0) + "AS" + Off(0) + " T", {0, 1, 14, 0}},
        {"the column number carries its attribute",
         0,
         On(0) + "12 T",
         {kAttr | 12, 1, kAttr | 14, 1, 0}},
        {"a text's attributes become its attribute word", 0, "TL(A" + On(1) + "B" + Off(1) + ")",
         Join({{0, kAttr | kText | 88, 2, 2}, TextWords("AB"), {0}})},
        {"a text takes the attributes on before it", 0, On(2) + "TL(AB)" + Off(2),
         Join({{0, kAttr | kText | 88, 4, 2}, TextWords("AB"), {0}})},
        {"a heading's width prefix carries no attribute", 0, On(0) + "H(2IN:Name)" + Off(0),
         Join({{0, kAttr | kText | 728, 1, 8}, TextWords("2IN:Name"), {0}})},
        {"a heading of only its prefix has no attribute word", 0, On(0) + "H(20:)" + Off(0),
         Join({{0, kText | 728, 3}, TextWords("20:"), {0}})},
        {"nor one of its first two !", 0, On(3) + "H(!!)" + Off(3),
         Join({{0, kText | 728, 2}, TextWords("!!"), {0}})},
        {"a third ! keeps it", 0, On(3) + "H(!!!)" + Off(3),
         Join({{0, kAttr | kText | 728, 8, 3}, TextWords("!!!"), {0}})},
        {"9IN is over 8 inches: only the digit is the prefix", 0, On(0) + "H(9IN)" + Off(0),
         Join({{0, kAttr | kText | 728, 1, 3}, TextWords("9IN"), {0}})},
        {"markers inside a key do not break it",
         0,
         "A" + On(4) + "S" + Off(4) + " T",
         {0, 1, 14, 0}},
        // The cross-tab dialect.
        {"a leading number", 1, "#12", {500, 12, 0, 0}},
        {"a leading number without #", 1, "7 T", {500, 7, 14, 0}},
        {"# without a number", 1, "# T", {500, 0, 14, 0}},
        {"no leading number", 1, "T", {14, 0}},
        {"empty", 1, "", {0}},
        {"a scale", 1, "SCALE(0.5)", Join({{3}, DoubleWords(0.5), {0}})},
        {"S( is the scale", 1, "S(2) T", Join({{3}, DoubleWords(2.0), {14, 0}})},
        {"ROW and R are one group", 1, "ROW R", {70, 0}},
        {"C is a column break here", 1, "C", {5, 0}},
        {"TR is no cross-tab format: T, then the row", 1, "F(TR)", {729, 61, 720, 70, 0}},
        {"a label text", 1, "TL(Sum)", Join({{kText | 88, 3}, TextWords("Sum"), {0}})},
        {"a normalized label keeps its attributes", 1, "HS(A" + On(0) + "B" + Off(0) + ")",
         Join({{kAttr | kText | 95, 1, 2}, TextWords("AB"), {0}})},
        {"a heading's prefix keeps attributes here", 1, On(0) + "H(20:)" + Off(0),
         Join({{kAttr | kText | 728, 1, 3}, TextWords("20:"), {0}})},
        {"a number that reads as a code is still a number", 1, "#728 #3 T", {500, 728, 14, 0}},
    };
    // Comparing whole vectors also checks the number of words, so a lost end word or an extra item
    // fails the row. EXPECT lets the remaining rows run after a failure.
    for (const CompileCase& c : cases)
        EXPECT_EQ(Compile(c.crossTab, c.text), c.words) << c.what;
}

// Below the size the list needs the answer is -1, and not a word past the
// capacity is touched; from that size on the list is whole.
TEST(ColumnSpec, NeverWritesPastItsCapacity) {
    // Together the rows cover plain codes, inline texts, a format group, attribute words and an
    // 8-byte scale, so the capacity limit falls inside each kind of item at some size.
    const struct {
        int crossTab;
        std::string text;
    } cases[] = {
        {0, "3 AS T"},
        {0, "TL(Total) H(2IN:Name) F(JR N2)"},
        {0, On(1) + "TL(A" + On(2) + "B" + Off(2) + "C)" + Off(1) + " T"},
        {1, "#12 SCALE(0.5) HS(Head)"},
    };
    constexpr WORD kCanary = 0xC0DE;
    for (const auto& c : cases) {
        // Compiled with the roomy default capacity, this list is the reference for the tighter
        // runs below.
        const Words whole = Compile(c.crossTab, c.text);
        ASSERT_FALSE(whole.empty()) << c.text;
        const int needed = static_cast<int>(whole.size());
        // Begins at 0, where the compiler may write nothing at all. For "3 AS T", which needs 4
        // words, the capacities run from 0 to 12.
        for (int capacity = 0; capacity <= needed + 8; ++capacity) {
            // Sixteen guard words follow the capacity the compiler is told about, so an overrun of
            // up to that many words lands in memory the test owns and can inspect.
            Words buffer(static_cast<std::size_t>(capacity) + 16, kCanary);
            const int n = CompileColumnSpec(capacity, c.crossTab, buffer.data(), c.text.c_str());
            // Checked before looking at `n`, since a run that answers -1 must leave the guard
            // words alone too. Words below the capacity are not examined here.
            for (std::size_t i = static_cast<std::size_t>(capacity); i < buffer.size(); ++i)
                ASSERT_EQ(buffer[i], kCanary)
                    << c.text << " capacity " << capacity << " word " << i;
            if (n < 0)
                continue;
            // Drops the guard words and the unused tail, so that the comparison is with the list
            // alone.
            buffer.resize(static_cast<std::size_t>(n));
            EXPECT_EQ(buffer, whole) << c.text << " capacity " << capacity;
        }
    }
}

TEST(ColumnSpec, ReadsLengths) {
    const struct {
        const char* text;
        int consumed;
        // One inch is 3,600 units, so 1.5IN is 5400. 2 CM comes to 2834.6 and is expected as 2834:
        // the fraction is cut off, not rounded. The rejected rows expect -1, the value set before
        // the call.
        LONG value;
    } cases[] = {
        {"1.5IN", 5, 5400},
        {"1.5in:Name", 5, 5400},
        {"2 CM", 4, 2834},
        {"2cm", 3, 2834},
        {"2\"", 2, 7200},
        {"2  IN", 5, 7200},
        {".5IN", 4, 1800},
        {"8IN", 3, 28800},
        {"12", 0, -1},
        {"12 ", 0, -1},
        {"", 0, -1},
        {" 2IN", 0, -1},
        {"2 5IN", 0, -1},
        {"1.2.3IN", 0, -1},
        {".IN", 0, -1},
        {"IN", 0, -1},
        {"2X", 0, -1},
        {"2I", 0, -1},
        {"2C", 0, -1},
        {"99999999999IN", 0, -1},      // beyond 32 bits
        {"0000000000000001IN", 0, -1}, // more than 16 characters
        {"0000000000001IN", 15, 3600},
    };
    for (const auto& c : cases) {
        // Set afresh for each row, so a reader that stores something and then answers 0 is caught.
        LONG value = -1;
        EXPECT_EQ(ReadLength(c.text, &value), c.consumed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ColumnSpec, ReadsHeadingWidths) {
    const struct {
        const char* text;
        int level;
        // The sign tells the two kinds of width apart: 1.5in is -5400, while 20 characters is 20.
        // Eight inches, -28800, is still accepted; 9in is too long and is read as the count 9,
        // leaving "in:X" behind.
        LONG first;
        // A second width needs the ":" and level 0: "20:1IN:Name" gives -3600 at level 0, but at
        // level 1 the "1IN" stays in the text. In "20:0:Name" the 0 is no valid count, so reading
        // stops after the first ":".
        LONG second;
        const char* rest;
    } cases[] = {
        {"20:Name", 0, 20, 0, "Name"},
        {"1.5in:Name", 0, -5400, 0, "Name"},
        {"12 Months", 0, 12, 0, "Months"},
        {"12: Months", 0, 12, 0, "Months"},
        {"  3 X", 0, 3, 0, "X"},
        {"100:Name", 0, 0, 0, "100:Name"},
        {"0:Name", 0, 0, 0, "0:Name"},
        {"81:Name", 0, 0, 0, "81:Name"},
        {"80:Name", 0, 80, 0, "Name"},
        {"9in:X", 0, 9, 0, "in:X"},
        {"8IN:X", 0, -28800, 0, "X"},
        {"Name", 0, 0, 0, "Name"},
        {"20:1IN:Name", 0, 20, -3600, "Name"},
        {"20:5 Name", 0, 20, 5, "Name"},
        {"20:0:Name", 0, 20, 0, "0:Name"},
        {"20:1IN:Name", 1, 20, 0, "1IN:Name"},
        {"20 1IN:Name", 0, 20, 0, "1IN:Name"},
    };
    for (const auto& c : cases) {
        const char* position = c.text;
        // Starts at a value no row expects, which shows that `second` is set to 0 even when the
        // text has no prefix.
        LONG second = -1;
        EXPECT_EQ(ReadHeadingWidth(&position, c.level, &second), c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
        // Compares the characters from the advanced position on; for a text without a prefix that
        // is the whole text again.
        EXPECT_STREQ(position, c.rest) << c.text;
    }
}
