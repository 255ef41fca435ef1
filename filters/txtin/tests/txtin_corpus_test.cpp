// The real sample files of the corpus, imported through the engine and TXTIN.

#include "filters/common/tests/import_support.h"
#include "platform/iexdb/iexdb.h"
#include "platform/testkit/requirement.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using filtertest::Record;
namespace fs = std::filesystem;

struct Import {
    SHORT status = 0;
    std::vector<Record> records;
    std::string message;
    std::string openMessage; // what the filter said as the file opened
};

// Imports a whole file through the engine, as the front end would, with the
// options set in the block (no dialog).
Import ImportFile(const fs::path& file, WORD format, WORD delimiter, bool quotes,
                  std::size_t limit = 100000) {
    Import result;
    auto block = filtertest::ImportBlock(file, format);
    block->delimiter = delimiter;
    block->quotes = quotes ? 1 : 0;
    result.status = iexdb::OpenSourceWithoutPrompt(block.get());
    if (result.status != 0) {
        result.message = iexdb::LastMessage();
        return result;
    }
    result.openMessage = iexdb::LastMessage();
    IexStartImport(block.get());
    for (LONG n = 1; result.records.size() < limit; ++n) {
        block->recordWanted = n;
        const SHORT status = IexImportNext(block.get());
        if (status != 0) {
            if (status != IE_END_OF_SOURCE) {
                result.status = status;
                result.message = iexdb::LastMessage();
            }
            break;
        }
        result.records.push_back(
            filtertest::SplitRecord(static_cast<const char*>(GlobalLock(block->recordBuffer))));
        GlobalUnlock(block->recordBuffer);
    }
    IexCloseSource(block.get());
    IexEndImport(block.get());
    if (block->recordBuffer != nullptr)
        GlobalFree(block->recordBuffer);
    if (block->optionString != nullptr)
        GlobalFree(block->optionString);
    return result;
}

// The expected records of a csv-spectrum JSON file: an array of flat objects
// of strings. The first record is the keys (TXTIN has no header row of its
// own), then one record of values per object, in code page 1252 with every
// line break (CR LF or LF) as the engine's pair.
class SpectrumJson {
public:
    explicit SpectrumJson(std::string text) : mText(std::move(text)) {}

    std::vector<Record> Records() {
        std::vector<Record> records;
        Skip();
        Expect('[');
        Skip();
        while (Peek() == '{') {
            ++mAt;
            Record keys, values;
            Skip();
            while (Peek() == '"') {
                keys.push_back(String());
                Skip();
                Expect(':');
                Skip();
                values.push_back(String());
                Skip();
                if (Peek() == ',')
                    ++mAt;
                Skip();
            }
            Expect('}');
            if (records.empty())
                records.push_back(keys);
            records.push_back(values);
            Skip();
            if (Peek() == ',')
                ++mAt;
            Skip();
        }
        Expect(']');
        return records;
    }

private:
    char Peek() const { return mAt < mText.size() ? mText[mAt] : '\0'; }
    void Skip() {
        while (mAt < mText.size() && std::isspace(static_cast<unsigned char>(mText[mAt])))
            ++mAt;
    }
    void Expect(char c) {
        if (Peek() != c)
            throw std::runtime_error(std::string("JSON: expected ") + c);
        ++mAt;
    }
    std::string String() {
        Expect('"');
        std::string utf8;
        while (Peek() != '"') {
            char c = mText.at(mAt++);
            if (c == '\\') {
                const char e = mText.at(mAt++);
                c = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
            }
            utf8 += c;
        }
        ++mAt;
        const std::string cp1252 = win::Utf8ToCp1252(utf8);
        std::string text;
        for (std::size_t i = 0; i < cp1252.size(); ++i) {
            if (cp1252[i] == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n')
                continue; // CR LF is one line break
            if (cp1252[i] == '\n')
                text += "\xFF\x01";
            else
                text += cp1252[i];
        }
        return text;
    }

    std::string mText;
    std::size_t mAt = 0;
};

fs::path Csv() {
    return testkit::CorpusDir() / "csv";
}

TEST(TxtinCorpus, SpectrumFilesGiveTheirExpectedValues) {
    ZV_REQUIRE_CORPUS();
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(Csv() / "spectrum")) {
        if (entry.path().extension() != ".json")
            continue;
        fs::path csv = entry.path();
        csv.replace_extension(".csv");
        SCOPED_TRACE(csv.filename().string());
        const bool crlf = csv.stem().string().ends_with("_crlf");
        const auto expected = SpectrumJson(testkit::ReadFileBytes(entry.path())).Records();
        const Import got = ImportFile(csv, crlf ? 1 : 101, IE_DELIM_COMMA, true);
        EXPECT_EQ(got.status, 0) << got.message;
        EXPECT_EQ(got.records, expected);
        ++checked;
    }
    EXPECT_EQ(checked, 11);
}

TEST(TxtinCorpus, EveryFileImportsInEveryMode) {
    ZV_REQUIRE_CORPUS();
    for (const auto& entry : fs::recursive_directory_iterator(Csv())) {
        if (!entry.is_regular_file())
            continue;
        for (WORD format : {1, 101}) {
            for (WORD delimiter : {1, 2, 3, 4, 5, 6}) {
                for (bool quotes : {false, true}) {
                    SCOPED_TRACE(entry.path().filename().string() + " format " +
                                 std::to_string(format) + " delimiter " +
                                 std::to_string(delimiter) + (quotes ? " quotes" : ""));
                    const Import got = ImportFile(entry.path(), format, delimiter, quotes);
                    // A whole file read as one record (the Return delimiter
                    // on a file without empty lines) may be too long: that
                    // is refused plainly, never cut.
                    if (got.status == IEERR_RECORD_TOO_LONG) {
                        EXPECT_NE(got.message.find("65,499"), std::string::npos);
                    } else {
                        EXPECT_EQ(got.status, 0) << got.message;
                    }
                    EXPECT_LT(got.records.size(), 100000u) << "the import did not end";
                    for (const Record& r : got.records)
                        EXPECT_LE(r.size(), 2200u);
                }
            }
        }
    }
}

TEST(TxtinCorpus, TextInOtherEncodingsArrivesAsCodePage1252) {
    ZV_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        WORD format;
        WORD delimiter;
        Record firstRecord;
    };
    const std::vector<Case> cases = {
        {"csvkit/csvkit_test_utf8_bom.csv", 101, 1, {"foo", "bar", "baz"}},
        {"csvkit/csvkit_test_utf16_little.csv", 101, 1, {"a", "b", "c"}},
        {"csvkit/csvkit_test_utf16_big.csv", 101, 1, {"a", "b", "c"}},
        {"exceldatareader/edr_test_issue_566.csv", 101, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Import got = ImportFile(Csv() / c.file, c.format, c.delimiter, true);
        ASSERT_EQ(got.status, 0) << got.message;
        ASSERT_FALSE(got.records.empty());
        if (!c.firstRecord.empty()) {
            EXPECT_EQ(got.records[0], c.firstRecord);
        }
        // No byte-order mark, no UTF-8 lead bytes, no NUL of UTF-16 survive.
        for (const Record& r : got.records)
            for (const std::string& f : r)
                for (unsigned char ch : f) {
                    EXPECT_NE(ch, 0xEF);
                    EXPECT_NE(ch, 0xC3);
                }
    }
}

// A file whose lines end in LF alone reads the same in the CR LF format as in
// the LF format, and the filter says why; a CR LF file and a file that mixes
// both keep the CR LF format's rule.
TEST(TxtinCorpus, LfLinesReadAsLinesInTheCrLfFormat) {
    const char* const lfFiles[] = {
        "exceldatareader/edr_MOCK_DATA.csv",   "csvkit/csvkit_realdata_ks_1033_data.csv",
        "spectrum/spectrum_newlines.csv",      "spectrum/spectrum_quotes_and_newlines.csv",
        "csvkit/csvkit_test_utf16_little.csv",
    };
    for (const char* file : lfFiles) {
        SCOPED_TRACE(file);
        const Import lf = ImportFile(Csv() / file, 101, IE_DELIM_COMMA, true);
        const Import crlf = ImportFile(Csv() / file, 1, IE_DELIM_COMMA, true);
        ASSERT_EQ(lf.status, 0) << lf.message;
        ASSERT_EQ(crlf.status, 0) << crlf.message;
        EXPECT_GT(lf.records.size(), 1u);
        EXPECT_EQ(crlf.records, lf.records);
        EXPECT_NE(crlf.openMessage.find("end in LF alone"), std::string::npos) << crlf.openMessage;
        EXPECT_EQ(lf.openMessage, "");
    }
    // The LF as the delimiter separates fields: today's rule stands.
    const Import lfDelimited =
        ImportFile(Csv() / "spectrum/spectrum_simple.csv", 1, IE_DELIM_LINEFEED, false);
    EXPECT_EQ(lfDelimited.records.size(), 1u);
    EXPECT_EQ(lfDelimited.openMessage, "");

    const Import crlf =
        ImportFile(Csv() / "spectrum/spectrum_newlines_crlf.csv", 1, IE_DELIM_COMMA, true);
    EXPECT_EQ(crlf.openMessage, "");
    testkit::TempDir dir;
    // Mixed: CR LF ends the records, a lone LF is a line break in the value.
    const Import mixed =
        ImportFile(dir.write("mixed.csv", "a,b\r\nc\nd,e\r\n"), 1, IE_DELIM_COMMA, true);
    EXPECT_EQ(mixed.records, (std::vector<Record>{{"a", "b"},
                                                  {"c\xFF\x01"
                                                   "d",
                                                   "e"}}));
    EXPECT_EQ(mixed.openMessage, "");
}

TEST(TxtinCorpus, RefusalsAreClear) {
    testkit::TempDir dir;
    Import got = ImportFile(dir.file("nothing-here.csv"), 1, IE_DELIM_COMMA, true);
    EXPECT_EQ(got.status, IEERR_CANNOT_OPEN);
    EXPECT_NE(got.message.find("nothing-here.csv"), std::string::npos) << got.message;

    got = ImportFile(dir.write("long.csv", std::string(65500, 'x') + "\r\n"), 1, 1, true);
    EXPECT_EQ(got.status, IEERR_RECORD_TOO_LONG);
    EXPECT_NE(got.message.find("longer than 65,499 bytes"), std::string::npos) << got.message;
}

} // namespace
