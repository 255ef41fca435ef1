/*
 * Checks the exact bytes the line writer produces for single records, then that such lines survive
 * a trip through the import reader. Line is the shared path: it runs one writer through Begin, one
 * AddField per value and End, and returns the finished text. The first test compares that text
 * with literals; the second joins many lines into a file and compares the parsed records with the
 * table they came from. Values use the byte pair FF 01 for a line break, which the writer turns
 * into the line end of the chosen format.
 */
#include "filters/txtin/tests/record_test_support.h"
#include "filters/txtout/line_writer.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace txtout {
namespace {

// The flag asks for quotes but does not rule them out: a value with quoted set to false still gets
// them when it holds the delimiter, a quote or a line break.
struct Field {
    std::string value;
    bool quoted;
};

// The last argument of AddField marks the final field, which gets no comma or similar separator
// after it. The result is copied into a string because the writer is local to this function.
std::string Line(WORD delimiter, const std::vector<Field>& fields, WORD format = IE_FORMAT_TEXT) {
    cLineWriter writer(delimiter, LineEndOf(format));
    writer.Begin();
    for (std::size_t i = 0; i < fields.size(); ++i)
        writer.AddField(fields[i].value, fields[i].quoted, i + 1 == fields.size());
    writer.End();
    return std::string(writer.line());
}

TEST(LineWriter, WritesAndQuotesFields) {
    struct Case {
        const char* name;
        WORD delimiter;
        std::vector<Field> fields;
        std::string expected;
        WORD format = IE_FORMAT_TEXT;
    };
    // With delimiter 5 each field ends its own line and End adds one more, so an empty line closes
    // the record. An unquoted empty field is written as a blank for that reason; as an empty line
    // it would look like the record's end.
    const std::vector<Case> cases = {
        {"quoted text and a plain number", 1, {{"Smith", true}, {"12", false}}, "\"Smith\",12\r\n"},
        {"a value holding the delimiter is quoted",
         1,
         {{"a,b", false}, {"c", false}},
         "\"a,b\",c\r\n"},
        {"embedded quotes are doubled", 1, {{"5\" disk", false}}, "\"5\"\" disk\"\r\n"},
        {"a line break is written as CR LF inside quotes",
         1,
         {{"x\xFF\x01y", false}},
         "\"x\r\ny\"\r\n"},
        {"tab delimiter leaves commas alone",
         2,
         {{"a,b", false}, {"c\td", false}},
         "a,b\t\"c\td\"\r\n"},
        {"semicolon", 3, {{"a", true}, {"b;c", false}}, "\"a\";\"b;c\"\r\n"},
        {"space", 4, {{"a b", false}, {"c", false}}, "\"a b\" c\r\n"},
        {"return: one field a line, empty unquoted as a blank",
         5,
         {{"f1", false}, {"", false}, {"", true}},
         "f1\r\n \r\n\"\"\r\n\r\n"},
        {"empty fields", 1, {{"", false}, {"", true}, {"", false}}, ",\"\",\r\n"},
        // Format 101 ends every line with LF, inside values too.
        {"101: the record end", 1, {{"Smith", true}, {"12", false}}, "\"Smith\",12\n", 101},
        {"101: a line break inside quotes", 1, {{"x\xFF\x01y", false}}, "\"x\ny\"\n", 101},
        {"101: a lone CR stays, quoted", 1, {{"a\rb", false}}, "\"a\rb\"\n", 101},
        {"101: the Return delimiter", 5, {{"f1", false}, {"", false}}, "f1\n \n\n", 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Line(c.delimiter, c.fields, c.format), c.expected);
    }
}

// Export then import: every awkward value reads back unchanged through TXTIN
// (quotes on, in the format it was written in) with the comma, tab and
// semicolon delimiters.
TEST(LineWriter, RoundTripsThroughTheImportFilter) {
    // Some literals are split after \x01 because a hex escape takes in every hex digit that
    // follows, and the b of "break" is one. Joined as one literal, the escape would no longer be
    // the single byte 01.
    const std::vector<std::vector<std::string>> table = {
        {"plain", "with, comma", "with; semicolon", "with\ttab"},
        {"\"quoted\"", "in \"the\" middle", "\"", "\"\""},
        {"line\xFF\x01"
         "break",
         "\xFF\x01",
         "two\xFF\x01\xFF\x01"
         "breaks",
         "end\xFF\x01"},
        {"  leading", "trailing  ", " both ", "   "},
        {"", "", "x", ""},
        {"caf\xE9", "\x80 euro", "\xFF\xFE\xFD", "na\xEFve \x93quoted\x94"},
        {" \"padded\" ", "a\rb", "'single'", "=1+2"},
    };
    testkit::TempDir dir;
    for (WORD format : {IE_FORMAT_TEXT, IE_FORMAT_TEXT_LF}) {
        for (WORD delimiter : {1, 2, 3}) {
            SCOPED_TRACE("format " + std::to_string(format) + ", delimiter " +
                         std::to_string(delimiter));
            std::string file;
            for (const auto& row : table) {
                std::vector<Field> fields;
                // Quotes are requested for every field, so this pass covers quoted output only;
                // the unquoted forms are covered by the literals in the test above.
                for (const std::string& v : row)
                    fields.push_back({v, true});
                file += Line(delimiter, fields, format);
            }
            txtin::ReadOptions options;
            options.format = format;
            options.delimiter = delimiter;
            options.quotes = true;
            const auto records = txtin::testing::ReadAll(dir.write("round.txt", file), options);
            EXPECT_EQ(records, table);
        }
    }
}

} // namespace
} // namespace txtout
