// TXTOUT through the real database engine and the import/export engine:
// records kept in a database on a temporary file, exported by txtout.so
// through IexRunExport and read back by txtin.so into a second database.

#include "filters/common/tests/import_support.h"
#include "filters/common/tests/refused_targets.h"
#include "filters/txtin/record_assembler.h"
#include "filters/txtin/text_reader.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/iexdb/iexdb.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Values that a delimited file must carry through unchanged: the delimiters,
// quotes anywhere, the engine's line break, a lone carriage return, blanks at
// either end, empty values and the bytes of code page 1252 (the five it leaves
// undefined among them).
const std::vector<std::string> kAwkward = {
    "Smith",
    "",
    "a,b",
    "a\tb",
    "a;b",
    "He said \"hi\"",
    "\"quoted\"",
    "\"",
    "\"\"",
    "x\"",
    "  \"x",
    "first\xFF\x01second",
    "\xFF\x01",
    "cr\ronly",
    "  leading",
    "trailing  ",
    "  both  ",
    " ",
    "caf\xE9 \x80 Stra\xDF"
    "e",
    "\x81\x8D\x8F\x90\x9D",
    "\xFF",
    "\xFFx",
    ",",
    ";;\t\t",
    "back\\slash",
};
constexpr int kColumns = 3;

// Shifts the list by one for each column, so every value is tried in each position of a record.
// Record 0 holds "Smith", "" and "a,b"; record 24, column 1 gives index 25 % 25 = 0 and starts
// again at "Smith". The modulus also lets tests ask for more records than there are values.
std::string Cell(std::size_t record, int column) {
    return kAwkward[(record + static_cast<std::size_t>(column)) % kAwkward.size()];
}

// The callback is a plain function without a context argument, so its state has to live in
// globals. SetUp resets them for each test; -1 matches no record number and so means that nothing
// is cancelled.
int gProgressCalls = 0;
LONG gCancelAt = -1;
std::vector<LONG> gProgress;
// A nonzero answer asks the export to stop. It is given only when a call arrives for exactly the
// record in gCancelAt.
int Progress(LONG record) {
    ++gProgressCalls;
    gProgress.push_back(record);
    return record == gCancelAt ? 1 : 0;
}

// GHND zeroes the memory, so copying at most one byte less than the size leaves a terminator in
// place. The handle passes to the caller, who has to free it.
HGLOBAL OptionString(const std::string& text) {
    HGLOBAL handle = GlobalAlloc(GHND, IE_OPTION_STRING_SIZE);
    std::strncpy(static_cast<char*>(GlobalLock(handle)), text.c_str(), IE_OPTION_STRING_SIZE - 1);
    GlobalUnlock(handle);
    return handle;
}

using filtertest::SplitRecord;

// Holds the source database, its three text columns and the current export block. A test adds
// records, calls MakeBlock, runs the export and then looks at the target file, directly or through
// ImportBack.
class TxtoutEngine : public ::testing::Test {
protected:
    void SetUp() override {
        dbtest::Log() = dbtest::CallbackLog{};
        gProgressCalls = 0;
        gCancelAt = -1;
        gProgress.clear();
        ASSERT_EQ(DbCreateDatabase(source.n()), 0) << source.statusText();
        for (int c = 0; c < kColumns; ++c)
            fields.push_back(source.addField("Column " + std::to_string(c + 1), DBTYPE_TEXT));
    }
    // Runs before the members are destroyed, so the record set is closed while its session still
    // exists.
    void TearDown() override {
        if (set != 0)
            DbCloseRecordSet(source.n(), set);
        if (block && block->optionString != nullptr)
            GlobalFree(block->optionString);
    }

    void AddAwkwardRecords(std::size_t count) {
        for (std::size_t r = 0; r < count; ++r) {
            std::vector<std::pair<WORD, std::string>> values;
            for (int c = 0; c < kColumns; ++c)
                values.emplace_back(fields[c], Cell(r, c));
            ASSERT_EQ(source.addRecord(values), 0) << source.statusText();
        }
    }

    // The export block as the export manager fills it, over all records.
    void MakeBlock(const std::string& options, const std::vector<WORD>& ids) {
        // Only one record set handle is kept, so a test that calls this again has the earlier set
        // closed first. The new set is opened at this point, after the test has added its records.
        if (set != 0)
            DbCloseRecordSet(source.n(), set);
        ASSERT_EQ(DbOpenAllRecords(source.n(), &set), 0);
        block = std::make_unique<EXCONTROLBLOCK>();
        block->formatId = IE_FORMAT_TEXT;
        std::strncpy(block->filterDirectory, testkit::BinDir().string().c_str(), IE_PATH_SIZE - 1);
        std::strncpy(block->targetPath, target.c_str(), IE_PATH_SIZE - 1);
        block->session = source.n();
        block->recordSet = set;
        for (std::size_t i = 0; i < ids.size(); ++i)
            block->fieldIds[i] = ids[i];
        block->optionString = OptionString(options);
        block->progress = Progress;
    }

    // Reads the exported file back through TXTIN (quotes on) and
    // stores each record in a second database, as the import manager does;
    // answers the stored records' plain texts.
    std::vector<std::vector<std::string>> ImportBack(WORD delimiter, int button,
                                                     WORD format = IE_FORMAT_TEXT) {
        // Walks the whole import side: open the exported file, fetch records one by one, store
        // them in a fresh database, then read the stored texts back. Errors are reported with
        // EXPECT rather than ASSERT because ASSERT needs a function returning void.
        std::vector<std::vector<std::string>> records;
        auto in = filtertest::ImportBlock(target, format);
        in->delimiter = delimiter;
        in->quotes = 1;
        in->optionString = OptionString(std::to_string(button) + ",1");
        EXPECT_EQ(iexdb::OpenSourceWithoutPrompt(in.get()), 0) << iexdb::LastMessage();

        // The counter gives each call its own file, so repeated imports within one test do not
        // meet an existing database.
        const std::string copyFile = dir.file("copy" + std::to_string(copies++) + ".zdb");
        dbtest::Session copy(copyFile);
        EXPECT_EQ(DbCreateDatabase(copy.n()), 0);
        std::vector<WORD> ids;
        for (int c = 0; c < kColumns; ++c)
            ids.push_back(copy.addField("Column " + std::to_string(c + 1), DBTYPE_TEXT));
        IexStartImport(in.get());
        // Record numbers start at 1 and the loop has no limit of its own. The end-of-source status
        // is the normal way out; any other failure is reported and also leaves the loop, which
        // could otherwise repeat the same error forever.
        for (LONG n = 1;; ++n) {
            in->recordWanted = n;
            const SHORT status = IexImportNext(in.get());
            if (status == IE_END_OF_SOURCE)
                break;
            EXPECT_EQ(status, 0) << iexdb::LastMessage();
            if (status != 0 || in->recordBuffer == nullptr)
                break;
            // The record is split into strings before the unlock, so nothing refers to the buffer
            // once it is released.
            const auto values = SplitRecord(static_cast<const char*>(GlobalLock(in->recordBuffer)));
            GlobalUnlock(in->recordBuffer);
            EXPECT_EQ(values.size(), static_cast<std::size_t>(kColumns)) << "record " << n;
            std::vector<std::pair<WORD, std::string>> put;
            // Bounded by both sizes, so a record with a wrong field count fails the check above
            // without indexing past the column ids.
            for (std::size_t c = 0; c < values.size() && c < ids.size(); ++c)
                put.emplace_back(ids[c], values[c]);
            EXPECT_EQ(copy.addRecord(put), 0) << copy.statusText();
        }
        IexCloseSource(in.get());
        IexEndImport(in.get());
        if (in->recordBuffer != nullptr)
            GlobalFree(in->recordBuffer);
        GlobalFree(in->optionString);

        WORD copySet = 0, record = 0;
        EXPECT_EQ(DbOpenAllRecords(copy.n(), &copySet), 0);
        // Each step hands out a record handle that is freed at the end of the pass; the set itself
        // is closed after the loop.
        while (DbNextRecord(copy.n(), copySet, &record) == 0) {
            std::vector<std::string> texts;
            for (WORD id : ids) {
                std::vector<char> buffer(40000);
                EXPECT_EQ(DbGetFieldText(copy.n(), record, id, buffer.data(), 40000), 0);
                texts.emplace_back(buffer.data());
            }
            records.push_back(texts);
            DbFreeHandle(copy.n(), record);
        }
        DbCloseRecordSet(copy.n(), copySet);
        return records;
    }

    // Counts every entry in the test directory, which lets the tests notice leftovers whatever
    // their names are.
    std::size_t FilesInDir() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
            ++n;
        return n;
    }

    // Has to stay ahead of target and source, whose paths are built from it. Members are destroyed
    // in reverse order, so the session ends before the directory object does.
    testkit::TempDir dir;
    std::string target = dir.file("export.txt");
    dbtest::Session source{dir.file("source.zdb")};
    std::vector<WORD> fields;
    WORD set = 0;
    std::unique_ptr<EXCONTROLBLOCK> block;
    int copies = 0;
};

TEST_F(TxtoutEngine, ExportThenImportRoundTripsAwkwardTexts) {
    AddAwkwardRecords(kAwkward.size());
    struct Case {
        const char* name;
        int button;
        WORD delimiter;
        int quotes;
    } cases[] = {
        {"comma, quotes", 103, IE_DELIM_COMMA, 1},
        {"tab, quotes", 104, IE_DELIM_TAB, 1},
        {"semicolon, quotes", 106, IE_DELIM_SEMICOLON, 1},
        {"comma", 103, IE_DELIM_COMMA, 0},
        {"tab", 104, IE_DELIM_TAB, 0},
        {"semicolon", 106, IE_DELIM_SEMICOLON, 0},
    };
    for (WORD format : {IE_FORMAT_TEXT, IE_FORMAT_TEXT_LF}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", format " + std::to_string(format));
            MakeBlock(std::to_string(c.button) + "," + std::to_string(c.quotes) + ",0", fields);
            // MakeBlock sets the CR LF format, so the format under test is put in afterwards,
            // before the run.
            block->formatId = format;
            ASSERT_EQ(IexRunExport(block.get()), 0) << iexdb::LastMessage();
            // After a complete run the counter stands one past the last record: 25 records leave
            // it at 26.
            EXPECT_EQ(block->recordCounter, static_cast<LONG>(kAwkward.size()) + 1);
            EXPECT_EQ(block->delimiter, c.delimiter);
            EXPECT_EQ(block->quotes, c.quotes);
            const std::string written = testkit::ReadFileBytes(target);
            // The two sides must agree: the LF format may hold no CR LF anywhere, and the other
            // must hold at least one. The value with a lone CR does not disturb this, as no LF
            // follows it.
            EXPECT_EQ(written.find("\r\n") == std::string::npos, format == IE_FORMAT_TEXT_LF);
            const auto records = ImportBack(c.delimiter, c.button, format);
            ASSERT_EQ(records.size(), kAwkward.size());
            for (std::size_t r = 0; r < records.size(); ++r)
                for (int col = 0; col < kColumns; ++col)
                    EXPECT_EQ(records[r][static_cast<std::size_t>(col)], Cell(r, col))
                        << "record " << r + 1 << ", column " << col + 1;
        }
    }
}

TEST_F(TxtoutEngine, WritesEachFieldTypeAsTheEngineFormatsIt) {
    const WORD number = source.addField("Qty", DBTYPE_NUMBER, 2, 1);
    const WORD money = source.addField("Price", DBTYPE_MONEY, -1, 1);
    const WORD date = source.addField("When", DBTYPE_DATE);
    const WORD yesno = source.addField("Ok", DBTYPE_YESNO);
    ASSERT_EQ(source.addRecord({{fields[0], "Smith"},
                                {number, "1234.5"},
                                {money, "12"},
                                {date, "3/14/2024"},
                                {yesno, "y"}}),
              0);
    // Only the first column is filled here. The missing number and price come out as nothing
    // between the commas, while the missing date and yes/no, being text, come out as empty quotes.
    ASSERT_EQ(source.addRecord({{fields[0], "Jones"}}), 0);
    // The field ids decide which columns are written and in what order; the fixture's second and
    // third columns are left out.
    MakeBlock("103,1,0", {fields[0], number, money, date, yesno});
    ASSERT_EQ(IexRunExport(block.get()), 0) << iexdb::LastMessage();
    // Numbers and money stand unquoted (a grouped number is quoted for its
    // comma); dates and yes/no count as text.
    EXPECT_EQ(testkit::ReadFileBytes(target),
              "\"Smith\",\"1,234.50\",$12.00,\"03/14/2024\",\"Yes\"\r\n"
              "\"Jones\",,,\"\",\"\"\r\n");
    EXPECT_EQ(block->recordCounter, 3);
}

TEST_F(TxtoutEngine, ProgressReachesTheFrontEndAndCancelLeavesNoFile) {
    AddAwkwardRecords(300);
    MakeBlock("104,1,0", fields);
    ASSERT_EQ(IexRunExport(block.get()), 0);
    // 300 records: a call once more than 300 / 128 = 2 records have passed.
    ASSERT_EQ(gProgress.size(), 100u);
    // The count starts again after each call, so calls arrive at 3, 6, 9 and so on up to 300,
    // which makes the 100 calls checked above.
    EXPECT_EQ(gProgress[0], 3);
    EXPECT_EQ(gProgress[1], 6);
    EXPECT_EQ(gProgress.back(), 300);
    const std::string complete = testkit::ReadFileBytes(target);

    // Cancelled: the earlier file stays as it was, and nothing else is left.
    gProgress.clear();
    // Has to be a multiple of 3, because the callback sees only every third record. With 151 the
    // comparison would never match and the export would run to its end.
    gCancelAt = 150;
    MakeBlock("103,1,0", fields);
    // A cancelled run still answers 0. What tells it apart is the counter, which stays at 150
    // instead of reaching 301.
    ASSERT_EQ(IexRunExport(block.get()), 0);
    EXPECT_EQ(block->recordCounter, 150);
    EXPECT_EQ(gProgress.back(), 150);
    EXPECT_EQ(testkit::ReadFileBytes(target), complete);
    // Taken while the earlier export is still present. Once that file is removed and the next run
    // is cancelled too, the directory must hold exactly one entry fewer; an equal count would mean
    // something was left behind.
    const std::size_t files = FilesInDir();

    std::filesystem::remove(target);
    MakeBlock("103,1,0", fields);
    ASSERT_EQ(IexRunExport(block.get()), 0);
    EXPECT_EQ(block->recordCounter, 150);
    EXPECT_FALSE(std::filesystem::exists(target)) << "a cancelled export writes no file";
    EXPECT_EQ(FilesInDir(), files - 1);
}

TEST_F(TxtoutEngine, RefusalsAreClearAndLeaveNoFile) {
    ASSERT_EQ(source.addRecord({{fields[0], "first"}}), 0);
    const std::vector<filtertest::RefusedTarget> cases = filtertest::RefusedTargets(dir);
    // Counted after the refused targets are built, since they put entries of their own into the
    // directory.
    const std::size_t files = FilesInDir();
    for (const filtertest::RefusedTarget& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBlock("103,1,0", fields);
        // Replaces the path MakeBlock filled in. strncpy pads the rest of the range with zeros, so
        // no tail of a longer earlier path remains.
        std::strncpy(block->targetPath, c.target.c_str(), IE_PATH_SIZE - 1);
        EXPECT_EQ(filtertest::RunFor(c, [&] { return IexRunExport(block.get()); }),
                  IEERR_CANNOT_OPEN);
        // All cases share one error code, so the reason text is what shows that the target was
        // refused for the expected cause.
        EXPECT_NE(iexdb::LastMessage().find(c.reason), std::string::npos) << iexdb::LastMessage();
        EXPECT_EQ(FilesInDir(), files)
            << "only the database's two files, the pipe and the shared folder";
    }
}

// The longest values the engine keeps, with quotes, delimiters and line
// breaks in them, are exported whole and read back whole by the import's
// reader (with a record buffer larger than the import interface's).
TEST_F(TxtoutEngine, ExportsTheLongestValuesWhole) {
    std::vector<std::string> longest;
    for (int col = 0; col < kColumns; ++col) {
        std::string v;
        // Each pass adds 20 bytes, so 3277 passes reach 65540 and the cut to 65534 falls inside
        // "caf". The column number makes the three values differ, so swapped columns would show.
        while (v.size() < 65534)
            v += "Smith, \"J.\" caf\xE9 " + std::to_string(col) + "\xFF\x01";
        v.resize(65534);
        if (v.back() == '\xFF')
            v.back() = 'x'; // no line-break pair cut in half
        longest.push_back(v);
    }
    std::vector<std::pair<WORD, std::string>> values;
    for (int col = 0; col < kColumns; ++col)
        values.emplace_back(fields[col], longest[static_cast<std::size_t>(col)]);
    // A short record goes first, so the long one is read from a position inside the file and not
    // from its start.
    ASSERT_EQ(source.addRecord({{fields[0], "first"}}), 0);
    ASSERT_EQ(source.addRecord(values), 0) << source.statusText();
    MakeBlock("103,1,0", fields);
    ASSERT_EQ(IexRunExport(block.get()), 0) << iexdb::LastMessage();
    EXPECT_EQ(block->recordCounter, 3);

    OFSTRUCT of{};
    txtin::cTextReader reader(OpenFile(target.c_str(), &of, OF_READ));
    txtin::ReadOptions options;
    options.quotes = true;
    // Three values of 65534 bytes need 196602 bytes plus separators; the 262144 bytes here hold
    // them with room to spare.
    std::vector<char> buffer(4 * 65536);
    ASSERT_EQ(txtin::AssembleRecord(reader, options, buffer.data(), buffer.size()).kind,
              txtin::AssembleResult::Kind::Record);
    EXPECT_EQ(SplitRecord(buffer.data()), (std::vector<std::string>{"first", "", ""}));
    ASSERT_EQ(txtin::AssembleRecord(reader, options, buffer.data(), buffer.size()).kind,
              txtin::AssembleResult::Kind::Record);
    EXPECT_EQ(SplitRecord(buffer.data()), longest);
    // A third read has to find the end, which shows that no quote or line break inside the long
    // values split them into extra records.
    EXPECT_EQ(txtin::AssembleRecord(reader, options, buffer.data(), buffer.size()).kind,
              txtin::AssembleResult::Kind::End);
}

} // namespace
