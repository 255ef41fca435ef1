#include "filters/txtin/record_assembler.h"
#include "filters/txtin/tests/record_test_support.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace txtin {
namespace {

using testing::ReadAll;
using testing::Record;

struct Case {
    const char* name;
    std::string bytes;
    WORD format;
    WORD delimiter;
    bool quotes;
    std::vector<Record> expected;
};

const std::string LB = "\xFF\x01"; // the engine's line-break pair

TEST(RecordAssembler, ReadsDelimitedTextByTheRules) {
    const std::vector<Case> cases = {
        {"quoted delimiter belongs to the field, quotes removed",
         "a,\"b,c\",d\r\n",
         1,
         1,
         true,
         {{"a", "b,c", "d"}}},
        {"quotes off keeps the quote characters",
         "a,\"b,c\",d\r\n",
         1,
         1,
         false,
         {{"a", "\"b", "c\"", "d"}}},
        {"CR LF inside quotes is one line break",
         "\"x\r\ny\",z\r\n",
         1,
         1,
         true,
         {{"x" + LB + "y", "z"}}},
        {"LF inside quotes is one line break (format 101)",
         "\"x\ny\",z\n",
         101,
         1,
         true,
         {{"x" + LB + "y", "z"}}},
        {"doubled quote is one quote",
         "\"ha \"\"ha\"\" ha\",1\r\n",
         1,
         1,
         true,
         {{"ha \"ha\" ha", "1"}}},
        {"last line without its line end is a record",
         "a,b\r\nc,d",
         1,
         1,
         true,
         {{"a", "b"}, {"c", "d"}}},
        {"a lone CR is an ordinary character",
         "a\rb,c\r\nd\r",
         1,
         1,
         true,
         {{"a\rb", "c"}, {"d\r"}}},
        {"format 101 keeps the CR of a CR LF file",
         "a,b\r\nc\r\n",
         101,
         1,
         true,
         {{"a", "b\r"}, {"c\r"}}},
        {"a lone LF in format 1 is a line break in the value",
         "a\nb,c\r\n",
         1,
         1,
         true,
         {{"a" + LB + "b", "c"}}},
        {"a line feed inside quotes with the line-feed delimiter is a line break",
         "\"a\nb\"\nc\r\n",
         1,
         6,
         true,
         {{"a" + LB + "b", "c"}}},
        {"NUL is a blank", std::string("a\0b,c\r\n", 7), 1, 1, true, {{"a b", "c"}}},
        {"a quote inside a field is ordinary", "ab\"c,d\r\n", 1, 1, true, {{"ab\"c", "d"}}},
        {"blanks around a quoted value are padding", " \"x\" ,y\r\n", 1, 1, true, {{"x", "y"}}},
        {"text after the closing quote is kept", "\"ab\"cd,e\r\n", 1, 1, true, {{"abcd", "e"}}},
        {"leading and trailing blanks of unquoted fields stay",
         " a , b \r\n",
         1,
         1,
         true,
         {{" a ", " b "}}},
        {"empty fields", ",,\r\n\"\",x\r\n", 1, 1, true, {{"", "", ""}, {"", "x"}}},
        {"an empty line is a record of one empty field",
         "a\r\n\r\nb\r\n",
         1,
         1,
         true,
         {{"a"}, {""}, {"b"}}},
        {"unterminated quote runs to the end of the file",
         "\"abc\r\nd",
         1,
         1,
         true,
         {{"abc" + LB + "d"}}},
        {"tab delimiter", "a\tb c\t\"d\te\"\r\n", 1, 2, true, {{"a", "b c", "d\te"}}},
        {"semicolon delimiter", "a;b,c;d\r\n", 1, 3, true, {{"a", "b,c", "d"}}},
        {"space delimiter", "a b \"c d\"\r\n", 1, 4, true, {{"a", "b", "c d"}}},
        {"return delimiter groups lines, last group kept",
         "Smith\r\nJohn\r\n\r\nDoe\r\nJane",
         1,
         5,
         true,
         {{"Smith", "John"}, {"Doe", "Jane"}}},
        {"return delimiter with a quoted line break",
         "\"a\r\nb\"\r\nc\r\n\r\n",
         1,
         5,
         true,
         {{"a" + LB + "b", "c"}}},
        {"empty file", "", 1, 1, true, {}},
        {"a code outside 1 to 6 counts as comma", "a,b\r\n", 1, 9, true, {{"a", "b"}}},
    };
    testkit::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("case.txt", c.bytes);
        ReadOptions options;
        options.format = c.format;
        options.delimiter = c.delimiter;
        options.quotes = c.quotes;
        EXPECT_EQ(ReadAll(path, options), c.expected);
    }
}

// A byte with a meaning of its own is found wherever it stands in a long
// run of plain bytes: at its start, inside and across every block of bytes
// the reader compares at once (sixteen, thirty-two and sixty-four), and in
// the tail after the last block.
TEST(RecordAssembler, FindsEachMeaningfulByteAtEveryPlaceInARun) {
    struct Shape {
        const char* name;
        WORD delimiter;
        // The file for a run of `a` bytes, the meaningful bytes, then `b` bytes.
        std::string (*bytes)(const std::string& a, const std::string& b);
        std::vector<Record> (*expected)(const std::string& a, const std::string& b);
    };
    const Shape shapes[] = {
        {"delimiter", 1, [](auto& a, auto& b) { return a + "," + b + "\r\n"; },
         [](auto& a, auto& b) {
             return std::vector<Record>{{a, b}};
         }},
        {"doubled quote inside quotes", 1,
         [](auto& a, auto& b) { return "\"" + a + "\"\"" + b + "\",z\r\n"; },
         [](auto& a, auto& b) {
             return std::vector<Record>{{a + "\"" + b, "z"}};
         }},
        {"delimiter inside quotes", 1,
         [](auto& a, auto& b) { return "\"" + a + "," + b + "\"\r\n"; },
         [](auto& a, auto& b) { return std::vector<Record>{{a + "," + b}}; }},
        {"line end", 1, [](auto& a, auto& b) { return a + "\r\n" + b + "\r\n"; },
         [](auto& a, auto& b) {
             return b.empty() ? std::vector<Record>{{a}, {""}} : std::vector<Record>{{a}, {b}};
         }},
        {"NUL read as a blank", 1,
         [](auto& a, auto& b) { return a + std::string(1, '\0') + b + "\r\n"; },
         [](auto& a, auto& b) { return std::vector<Record>{{a + " " + b}}; }},
        {"another delimiter's byte is plain", 2,
         [](auto& a, auto& b) { return a + "," + b + "\t" + b + "\r\n"; },
         [](auto& a, auto& b) {
             return std::vector<Record>{{a + "," + b, b}};
         }},
        {"closing quote at the line end", 1,
         [](auto& a, auto& b) { return b + ",\"" + a + "\"\r\n" + b + "\r\n"; },
         [](auto& a, auto& b) {
             return b.empty() ? std::vector<Record>{{b, a}, {""}}
                              : std::vector<Record>{{b, a}, {b}};
         }},
        {"line end inside quotes", 1,
         [](auto& a, auto& b) { return "\"" + a + "\r\n" + b + "\",z\r\n"; },
         [](auto& a, auto& b) {
             return std::vector<Record>{{a + LB + b, "z"}};
         }},
        {"quote inside an unquoted value", 1,
         [](auto& a, auto& b) { return "z" + a + "\"" + b + ",z\r\n"; },
         [](auto& a, auto& b) {
             return std::vector<Record>{{"z" + a + "\"" + b, "z"}};
         }},
        {"blanks before an opening quote", 1,
         [](auto& a, auto& b) { return std::string(a.size(), ' ') + "\"" + b + "\",z\r\n"; },
         [](auto&, auto& b) {
             return std::vector<Record>{{b, "z"}};
         }},
        {"lone CR is plain", 1, [](auto& a, auto& b) { return a + "\r" + b + ",z\r\n"; },
         [](auto& a, auto& b) {
             return std::vector<Record>{{a + "\r" + b, "z"}};
         }},
    };
    testkit::TempDir dir;
    for (const Shape& shape : shapes) {
        for (std::size_t k = 0; k <= 140; ++k) {
            SCOPED_TRACE(std::string(shape.name) + " after " + std::to_string(k) + " bytes");
            const std::string a(k, 'x');
            const std::string b(140 - k, 'y');
            const std::string path = dir.write("run.txt", shape.bytes(a, b));
            ReadOptions options;
            options.delimiter = shape.delimiter;
            options.quotes = true;
            EXPECT_EQ(ReadAll(path, options), shape.expected(a, b));
        }
    }
}

// The line-feed delimiter separates fields in an LF file too, wherever it
// stands: after a quoted value's padding, in a short record and in one that
// fills the buffer to its last bytes, where the bytes are taken one at a time.
TEST(RecordAssembler, TheLineFeedDelimiterSeparatesFieldsInAnLfFile) {
    testkit::TempDir dir;
    ReadOptions options;
    options.format = IE_FORMAT_TEXT_LF;
    options.delimiter = IE_DELIM_LINEFEED;
    options.quotes = true;
    const std::string filler(IE_RECORD_BUFFER_SIZE - 12, 'f');
    for (const std::string& first : {std::string("a"), filler}) {
        SCOPED_TRACE(first.size());
        // The blank after the closing quote is read past one byte at a time.
        const std::string path = dir.write("lf.txt", first + "\n\"b\nc\" \nd");
        EXPECT_EQ(ReadAll(path, options), (std::vector<Record>{{first, "b" + LB + "c", "d"}}));
    }
}

// A record that comes within a few bytes of the buffer's end reads the same
// as a short one: each rule holds at every length up to the last byte.
TEST(RecordAssembler, ReadsEachRuleTheSameUpToTheBuffersLastByte) {
    testkit::TempDir dir;
    ReadOptions options;
    options.quotes = true;
    const std::string tail = ",\"q\"\"r\",\"s\r\nt\",  \"u\" ,v";
    const Record tailFields = {"q\"r", "s" + LB + "t", "u", "v"};
    // The whole record's text: the first field, the separators and the tail's values.
    const std::size_t tailText = 4 + 3 + 4 + 1 + 1;
    for (std::size_t size = IE_RECORD_BUFFER_SIZE - 200; size <= IE_RECORD_BUFFER_SIZE; ++size) {
        SCOPED_TRACE(size);
        const std::string first(size - 1 - tailText, 'p');
        const std::string path = dir.write("edge.txt", first + tail + "\r\nnext\r\n");
        Record expected = {first};
        expected.insert(expected.end(), tailFields.begin(), tailFields.end());
        const auto records = ReadAll(path, options);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0], expected);
        EXPECT_EQ(records[1], Record{"next"});
    }
}

// Records read across the reader's buffer ends, with the options changing
// from one record to the next and after going back to a record's place:
// each record is read by its own call's delimiter, never by what the reader
// found for an earlier one.
TEST(RecordAssembler, EachCallReadsByItsOwnOptionsAcrossBufferEnds) {
    testkit::TempDir dir;
    std::string text;
    std::vector<Record> byComma, bySemicolon;
    for (int i = 0; text.size() < 3 * cTextReader::BUFFER_SIZE; ++i) {
        const std::string a = std::to_string(i),
                          b = std::string(static_cast<std::size_t>(i % 97), 'b');
        text += a + ",\"" + b + ";x\";" + a + "\r\n";
        byComma.push_back({a, b + ";x;" + a});
        bySemicolon.push_back({a + ",\"" + b, "x\"", a});
    }
    const std::string path = dir.write("both.txt", text);
    HFILE file = testing::OpenForReading(path);
    ASSERT_NE(file, HFILE_ERROR);
    cTextReader reader(file);
    ReadOptions comma, semicolon;
    comma.quotes = semicolon.quotes = true;
    semicolon.delimiter = IE_DELIM_SEMICOLON;
    std::vector<char> buffer(IE_RECORD_BUFFER_SIZE);
    std::vector<cTextReader::Offset> places;
    auto read = [&](std::size_t i, bool bySemi) {
        const AssembleResult r =
            AssembleRecord(reader, bySemi ? semicolon : comma, buffer.data(), buffer.size());
        ASSERT_EQ(r.kind, AssembleResult::Kind::Record) << i;
        EXPECT_EQ(testing::SplitRecord(buffer.data()), bySemi ? bySemicolon[i] : byComma[i]) << i;
    };
    for (std::size_t i = 0; i < byComma.size(); ++i) {
        places.push_back(reader.Tell());
        read(i, i % 3 == 1);
    }
    for (std::size_t i : {std::size_t{5}, byComma.size() / 2, std::size_t{0}, byComma.size() - 1}) {
        reader.Seek(places[i]);
        read(i, true);
        if (i + 1 < byComma.size())
            read(i + 1, false);
    }
}

// Records read many at a time are the records read one by one, with the
// same fields and ending at the same places: through each kind of record
// that the quick rules leave to the byte-by-byte ones, across the reader's
// buffer ends, and up to the batch's limits of records and bytes.
TEST(RecordAssembler, RecordsReadManyAtATimeAreThoseReadOneByOne) {
    const std::string shapes[] = {
        "1,two,3\r\n",
        "\"q, \"\"r\"\"\",s\r\n",
        "\"two\r\nlines\",x\r\n",
        "\r\n",
        std::string("nul\0byte,z\r\n", 13),
        "lone\rcr,z\r\n",
        "lone\nlf,z\r\n",
        "\"closed\" blank,z\r\n",
        "  \"padded\"  ,z\r\n",
        "in\"side,\"end\"\r\n",
        "a;b;\"c;d\";e\r\n",
        "a\tb\t\"c\td\"\r\n",
        "\"lf\ninside\",z\n",
        std::string(300, 'w') + "," + std::string(200, 'v') + "\r\n",
    };
    std::string text;
    for (std::size_t i = 0; text.size() < 3 * cTextReader::BUFFER_SIZE; ++i)
        text += shapes[(i * 7 + i / 5) % std::size(shapes)];
    testkit::TempDir dir;
    const std::string path = dir.write("mixed.txt", text + "last,\"open");

    struct Options {
        WORD format;
        WORD delimiter;
        bool quotes;
    };
    for (const Options& o : {Options{IE_FORMAT_TEXT, IE_DELIM_COMMA, true},
                             Options{IE_FORMAT_TEXT, IE_DELIM_COMMA, false},
                             Options{IE_FORMAT_TEXT, IE_DELIM_SEMICOLON, true},
                             Options{IE_FORMAT_TEXT, IE_DELIM_TAB, true},
                             Options{IE_FORMAT_TEXT_LF, IE_DELIM_COMMA, true},
                             Options{IE_FORMAT_TEXT_LF, IE_DELIM_LINEFEED, true}}) {
        SCOPED_TRACE(std::to_string(o.format) + "/" + std::to_string(o.delimiter) + "/" +
                     std::to_string(o.quotes));
        ReadOptions options;
        options.format = o.format;
        options.delimiter = o.delimiter;
        options.quotes = o.quotes;
        struct Read {
            std::string text;
            int fields;
            cTextReader::Offset next;
            bool operator==(const Read&) const = default;
        };
        std::vector<char> buffer(IE_RECORD_BUFFER_SIZE);
        std::vector<Read> oneByOne;
        {
            cTextReader reader(testing::OpenForReading(path));
            for (;;) {
                const AssembleResult r =
                    AssembleRecord(reader, options, buffer.data(), buffer.size());
                if (r.kind == AssembleResult::Kind::End)
                    break;
                oneByOne.push_back({buffer.data(), r.fields, reader.Tell()});
            }
        }
        // A few records and a few hundred bytes at a time, the rest one by one.
        cTextReader reader(testing::OpenForReading(path));
        constexpr std::size_t kMost = 7, kBytes = 500;
        std::vector<char> batch(kBytes + IE_RECORD_BUFFER_SIZE);
        RecordRead reads[kMost];
        std::vector<Read> many;
        std::size_t together = 0;
        while (many.size() <= oneByOne.size()) {
            const cTextReader::Offset from = reader.Tell();
            const std::size_t got =
                AssembleRecords(reader, options, batch.data(), buffer.size(), kMost, kBytes, reads);
            ASSERT_LE(got, kMost);
            const char* at = batch.data();
            for (std::size_t k = 0; k < got; ++k) {
                ASSERT_EQ(std::strlen(at), reads[k].length);
                many.push_back(
                    {at, reads[k].fields, from + static_cast<cTextReader::Offset>(reads[k].bytes)});
                at += reads[k].length + 1;
            }
            together += got;
            if (got > 0) {
                EXPECT_EQ(reader.Tell(), many.back().next);
                continue;
            }
            const AssembleResult r = AssembleRecord(reader, options, buffer.data(), buffer.size());
            if (r.kind == AssembleResult::Kind::End)
                break;
            many.push_back({buffer.data(), r.fields, reader.Tell()});
        }
        EXPECT_EQ(many, oneByOne);
        // Many CR LF records are read by the quick rules (LF lines keep the CR).
        if (o.format == IE_FORMAT_TEXT) {
            EXPECT_GT(together, oneByOne.size() / 3);
        }
    }
}

TEST(RecordAssembler, RefusesARecordThatDoesNotFitAndReadsOn) {
    testkit::TempDir dir;
    const std::string longField(70000, 'x');
    const std::string fits(IE_RECORD_BUFFER_SIZE - 1, 'y');
    const std::string path =
        dir.write("long.txt", "a\r\n" + longField + "\r\n" + fits + "\r\nb\r\n");
    ReadOptions options;
    const auto records = ReadAll(path, options);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], Record{"a"});
    EXPECT_EQ(records[1], Record{"<too long>"});
    EXPECT_EQ(records[2], Record{fits}); // exactly 65,499 bytes and the NUL
    EXPECT_EQ(records[3], Record{"b"});
}

// In LF lines each line feed inside quotes becomes the two bytes of a line
// break: a value of them fills the buffer twice as fast as it is read, and
// is still refused whole when it does not fit, nothing written beyond the
// buffer, the next record read as usual.
TEST(RecordAssembler, LineBreaksOfLfLinesInsideQuotesNeverOutgrowTheBuffer) {
    struct Size {
        std::size_t lineFeeds;
        bool fits; // 2 bytes a line feed and the NUL within the buffer
    };
    const Size sizes[] = {{32000, true}, {32749, true}, {32750, false}, {40000, false}};
    testkit::TempDir dir;
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.lineFeeds) + " line feeds");
        const std::string path =
            dir.write("lf.txt", "\"" + std::string(size.lineFeeds, '\n') + "\"\nnext\n");
        HFILE file = testing::OpenForReading(path);
        ASSERT_NE(file, HFILE_ERROR);
        cTextReader reader(file);
        ReadOptions options;
        options.format = IE_FORMAT_TEXT_LF;
        options.quotes = true;
        // Room past the buffer to see any byte put there.
        std::vector<char> buffer(2 * IE_RECORD_BUFFER_SIZE, '#');
        const AssembleResult r =
            AssembleRecord(reader, options, buffer.data(), IE_RECORD_BUFFER_SIZE);
        EXPECT_EQ(std::count(buffer.begin() + IE_RECORD_BUFFER_SIZE, buffer.end(), '#'),
                  static_cast<std::ptrdiff_t>(IE_RECORD_BUFFER_SIZE));
        if (size.fits) {
            ASSERT_EQ(r.kind, AssembleResult::Kind::Record);
            std::string expected;
            for (std::size_t k = 0; k < size.lineFeeds; ++k)
                expected += LB;
            EXPECT_EQ(std::string(buffer.data()), expected);
        } else {
            EXPECT_EQ(r.kind, AssembleResult::Kind::TooLong);
        }
        ASSERT_EQ(AssembleRecord(reader, options, buffer.data(), IE_RECORD_BUFFER_SIZE).kind,
                  AssembleResult::Kind::Record);
        EXPECT_STREQ(buffer.data(), "next");
    }
}

TEST(RecordAssembler, CutsALineAtTheFieldMapAndReportsIt) {
    testkit::TempDir dir;
    std::string line;
    for (int i = 0; i < 20000; ++i)
        line += (i == 0 ? "" : ",") + std::to_string(i % 10);
    const std::string path = dir.write("wide.txt", line + "\r\nnext\r\n");
    OFSTRUCT of{};
    HFILE file = OpenFile(path.c_str(), &of, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    cTextReader reader(file);
    std::vector<char> buffer(IE_RECORD_BUFFER_SIZE);
    ReadOptions options;
    AssembleResult r = AssembleRecord(reader, options, buffer.data(), buffer.size());
    ASSERT_EQ(r.kind, AssembleResult::Kind::Record);
    EXPECT_EQ(r.fields, 2200);
    EXPECT_EQ(r.sourceFields, 20000);
    EXPECT_TRUE(r.cut());
    const Record fields = testing::SplitRecord(buffer.data());
    ASSERT_EQ(fields.size(), 2200u);
    EXPECT_EQ(fields[2199], "9");
    r = AssembleRecord(reader, options, buffer.data(), buffer.size());
    ASSERT_EQ(r.kind, AssembleResult::Kind::Record);
    EXPECT_STREQ(buffer.data(), "next");
}

TEST(RecordAssembler, NeverWritesBeyondASmallBuffer) {
    testkit::TempDir dir;
    const std::string path = dir.write("small.txt", "abcdef\r\nab\r\n");
    HFILE file = testing::OpenForReading(path);
    cTextReader reader(file);
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    ReadOptions options;
    EXPECT_EQ(AssembleRecord(reader, options, buffer, 4).kind, AssembleResult::Kind::TooLong);
    EXPECT_EQ(buffer[4], '#');
    EXPECT_EQ(AssembleRecord(reader, options, buffer, 4).kind, AssembleResult::Kind::Record);
    EXPECT_STREQ(buffer, "ab");
}

} // namespace
} // namespace txtin
