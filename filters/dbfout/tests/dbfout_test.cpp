// DBFOUT through the import/export engine, over records of the real engine:
// the tables it writes byte by byte where the rules fix them, read back by
// DBFIN, and read by the common open readers.

#include "filters/common/tests/refused_targets.h"
#include "filters/dbfin/tests/table_import_harness.h"
#include "filters/dbfout/field_names.h"
#include "platform/win/codepage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using dbftest::ImportTable;
using dbftest::Record;
using dbftest::TableImport;

// A field to make in the test database. Decimals of -1 go to addField for fields with no fixed
// places; with 2, as for Big below, the value 1 comes back from the table as 1.00.
struct Column {
    std::string label;
    WORD type = DBTYPE_TEXT;
    signed char decimals = -1;
};

// The output width the front end gives a field of a type for a format.
WORD WidthFor(WORD type, WORD format) {
    // The Paradox formats have the highest ids, 7 and 8, so one comparison tells them from the
    // dBASE formats 4 to 6.
    const bool paradox = format >= IE_FORMAT_PARADOX2;
    switch (type) {
    case DBTYPE_DATE:
        // In dBASE II a date gets the same 20 characters as a text; SheetJS reads it back below as
        // the string 12/31/1993.
        return paradox ? 4 : format == IE_FORMAT_DBASE2 ? 20 : 8;
    case DBTYPE_NUMBER:
    case DBTYPE_MONEY:
        return paradox ? 8 : format == IE_FORMAT_DBASE2 ? 15 : 19;
    case DBTYPE_YESNO:
        return 1;
    default:
        return 20;
    }
}

// The progress callback receives nothing but a record number, so its calls are gathered in a
// static list. Export clears the list before each run.
std::vector<LONG>& ProgressCalls() {
    static std::vector<LONG> calls;
    return calls;
}
int Progress(LONG record) {
    ProgressCalls().push_back(record);
    return 1; // "cancelled": the table filters go on to the end all the same
}

// What one export leaves behind. The status starts at -99 so that a result that was never filled
// in cannot pass for the 0 of success.
struct ExportResult {
    SHORT status = -99;
    std::string message;
    LONG counter = 0;
};

// Gives each test a new database in its own temporary folder. A test makes its table with
// MakeTable, passes the ids, or a chosen part of them, to Export, and then looks at the target's
// bytes or reads it back with ImportTable.
class DbfoutExport : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DbCreateDatabase(s.n()), 0) << s.statusText(); }

    // Makes the fields and adds the rows (texts by field), answering the ids.
    std::vector<WORD> MakeTable(const std::vector<Column>& columns,
                                const std::vector<std::vector<std::string>>& rows) {
        // The ids keep the order of the columns, so a test can pick fields by position.
        std::vector<WORD> ids;
        for (const Column& c : columns) {
            ids.push_back(s.addField(c.label, c.type, c.decimals));
            EXPECT_NE(ids.back(), 0) << c.label << ": " << s.statusText();
        }
        DbBeginBulkUpdate(s.n());
        for (const auto& row : rows) {
            std::vector<std::pair<WORD, std::string>> values;
            // A row may be shorter than the columns, which leaves its last fields unset, but never
            // longer, since ids is indexed by the same position.
            for (std::size_t i = 0; i < row.size(); ++i)
                values.emplace_back(ids[i], row[i]);
            EXPECT_EQ(s.addRecord(values), 0) << s.statusText();
        }
        DbEndBulkUpdate(s.n());
        return ids;
    }

    // Plays the part of the front end: fills a control block for all records and the given fields,
    // finds the filter, runs it, and copies out the results before the block goes away.
    ExportResult Export(WORD format, const std::string& target, const std::vector<WORD>& ids) {
        ExportResult result;
        // make_unique value-initialises the block, and the code below relies on it: strncpy with
        // the size less one writes no terminator after a path that fills the buffer, and
        // fieldStarts[0] is read without being set first.
        auto block = std::make_unique<EXCONTROLBLOCK>();
        block->formatId = format;
        std::strncpy(block->filterDirectory, testkit::BinDir().string().c_str(),
                     sizeof block->filterDirectory - 1);
        std::strncpy(block->targetPath, target.c_str(), sizeof block->targetPath - 1);
        block->session = s.n();
        WORD set = 0;
        EXPECT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        block->recordSet = set;
        block->progress = Progress;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            WORD info = 0;
            DbGetFieldInfo(s.n(), ids[i], &info);
            block->fieldIds[i] = ids[i];
            // The type is the low byte of the field info, so the rest is masked off before the
            // width is chosen.
            block->fieldWidths[i] = WidthFor(info & 0xFF, format);
            // Each start is the sum of the widths before it, with one entry more than there are
            // fields. Widths of 20, 20 and 19 give the starts 0, 20, 40 and 59.
            block->fieldStarts[i + 1] =
                static_cast<WORD>(block->fieldStarts[i] + block->fieldWidths[i]);
        }
        ProgressCalls().clear();
        // The filter has to be found before the run. LastMessage is read again right after the
        // run, because a later call could replace it.
        EXPECT_EQ(iexdb::FindExportFilter(block.get()), 0) << iexdb::LastMessage();
        result.status = IexRunExport(block.get());
        result.message = iexdb::LastMessage();
        result.counter = block->recordCounter;
        DbCloseRecordSet(s.n(), set);
        return result;
    }

    // The folder is declared before the session because the session's path is made from it.
    // Members are destroyed in reverse order, so the session is gone before the folder is.
    testkit::TempDir dir;
    dbtest::Session s{dir.file("records.zdb")};
};

// Indexed by format id: 4 to 6 are the dBASE formats, 7 and 8 Paradox. The empty entries only fill
// the places of the lower ids.
const char* kExtension[] = {"", "", "", "", "dbf", "dbf", "dbf", "db", "db"};

// ---- the names ------------------------------------------------------------------

TEST(DbfoutNames, LabelsBecomeNamesEachFormatTakes) {
    using dbfout::NameStyle;
    struct Case {
        std::vector<std::string> labels;
        NameStyle style;
        std::size_t longest;
        std::vector<std::string> names;
    };
    // The digit in NONAME is the field's position from 0, so an empty second label gives NONAME1.
    // Labels are compared after conversion, which makes Name, name and NAME clash and take _2 and
    // _3. A suffix must fit within the longest length: Customer Name is first cut to CUSTOMER_N,
    // which is taken, and becomes CUSTOMER_2, still ten characters. Leading characters that no
    // name may start with are dropped, and a leading digit gets an F before it.
    const Case cases[] = {
        {{"order date", ""}, NameStyle::Capitals, 10, {"ORDER_DATE", "NONAME1"}},
        {{"order date", ""}, NameStyle::Dbase2, 10, {"order:date", "NONAME1"}},
        {{"", "Name", "name", "NAME"},
         NameStyle::Capitals,
         10,
         {"NONAME0", "NAME", "NAME_2", "NAME_3"}},
        {{"# in Stock", "2nd try", "caf\xE9", "a-b.c"},
         NameStyle::Capitals,
         10,
         {"IN_STOCK", "F2ND_TRY", "CAF_", "A_B_C"}},
        {{"Customer Number Of The Region"}, NameStyle::Capitals, 10, {"CUSTOMER_N"}},
        {{"Customer Number", "Customer Name"},
         NameStyle::Capitals,
         10,
         {"CUSTOMER_N", "CUSTOMER_2"}},
        {{"Customer Number Of The Region"}, NameStyle::Capitals, 25, {"CUSTOMER_NUMBER_OF_THE_RE"}},
        {{"***"}, NameStyle::Capitals, 10, {"NONAME0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dbfout::MakeFieldNames(c.labels, c.style, c.longest), c.names) << c.labels[0];
}

// ---- round trips ----------------------------------------------------------------

TEST_F(DbfoutExport, AwkwardValuesComeBackInEveryFormat) {
    // 4 + 120 + 6 + 123 + 1 characters make 254, the longest text a dBASE III field takes before
    // it is cut. The double blank, the bytes above 0x7F and the final mark show losses in the
    // middle or at the end.
    const std::string longText = "a  b" + std::string(120, 'x') + " \xE9\xFC\x80\x9C " +
                                 std::string(123, 'y') + "!"; // 254 characters
    ASSERT_EQ(longText.size(), 254u);
    const std::vector<Column> columns = {{"Text", DBTYPE_TEXT},      {"Amount", DBTYPE_NUMBER},
                                         {"Price", DBTYPE_MONEY},    {"When", DBTYPE_DATE},
                                         {"Done", DBTYPE_YESNO},     {"Long text", DBTYPE_TEXT},
                                         {"Fixed", DBTYPE_NUMBER, 2}};
    // The first text is split after \xDF because a hex escape takes in every hex digit that
    // follows it, and the e of the word is one.
    const std::vector<std::vector<std::string>> rows = {
        {"caf\xE9 \x80 Stra\xDF"
         "e",
         "-12.345", "$1,200.50", "12/31/1993", "Yes", longText, "3.25"},
        {"  leading", "0.000001", "-0.99", "02/29/2000", "No", "", "-1"},
        {"", "1234567", "0", "01/01/1900", "", "x", ""},
        {"", "", "", "", "", "", ""}, // not written
        {"last", "-0.5", "", "", "No", "\xC0\xFF\xE4 1252", "1000000"},
    };
    const std::vector<WORD> ids = MakeTable(columns, rows);
    // The values as the engine shows them, by record (the empty one left out).
    std::vector<std::vector<std::string>> shown;
    {
        WORD set = 0;
        DbOpenAllRecords(s.n(), &set);
        for (LONG r = 0; r < static_cast<LONG>(rows.size()); ++r) {
            // Positions count from 0, so 3 is the fourth row, the one with no values. Skipping it
            // keeps shown in step with the four records the import answers.
            if (r == 3)
                continue;
            WORD record = 0;
            ASSERT_EQ(DbGotoRecord(s.n(), set, r, &record), 0);
            std::vector<std::string> values;
            for (WORD id : ids)
                values.push_back(s.text(record, id));
            shown.push_back(values);
            DbFreeHandle(s.n(), record);
        }
        DbCloseRecordSet(s.n(), set);
    }
    // The same ids go through all five formats, and each format has to give back the same shown
    // values.
    for (WORD format = 4; format <= 8; ++format) {
        SCOPED_TRACE("format " + std::to_string(format));
        const std::string target = dir.file("round." + std::string(kExtension[format]));
        const ExportResult e = Export(format, target, ids);
        ASSERT_EQ(e.status, 0) << e.message;
        EXPECT_EQ(e.message, "");
        // The counter ends one past the last record visited, so five records leave 6. The table
        // itself holds four, as t.count says below.
        EXPECT_EQ(e.counter, 6);
        EXPECT_EQ(ProgressCalls(), (std::vector<LONG>{1, 2, 3, 4, 5})) << "the empty one too";

        const TableImport t = ImportTable(target, format, s.n());
        ASSERT_EQ(t.status, IE_DBF_END_OF_SOURCE) << t.refusal;
        // An assertion, not an expectation, because r indexes both lists in the loop below.
        ASSERT_EQ(t.records.size(), shown.size());
        EXPECT_EQ(t.count, 4);
        // Each value stored back into a field of its type shows as before.
        testkit::TempDir back;
        // The imported texts need not be spelled as the engine shows them, so they are stored in a
        // new database with the same fields and compared through its display.
        dbtest::Session b(back.file("back.zdb"));
        ASSERT_EQ(DbCreateDatabase(b.n()), 0);
        std::vector<WORD> backIds;
        for (const Column& c : columns)
            backIds.push_back(b.addField(c.label, c.type, c.decimals));
        for (std::size_t r = 0; r < t.records.size(); ++r) {
            WORD record = 0;
            ASSERT_EQ(DbCreateHandle(b.n(), &record, DBHANDLE_RECORD), 0);
            for (std::size_t f = 0; f < columns.size(); ++f) {
                SCOPED_TRACE("record " + std::to_string(r + 1) + " " + columns[f].label);
                const std::string& v = t.records[r][f];
                // An assertion inside the loop ends the whole test, so a value the engine refuses
                // also leaves the remaining formats unchecked.
                ASSERT_EQ(DbPutFieldText(b.n(), record, backIds[f], v.c_str(),
                                         static_cast<WORD>(v.size())),
                          0)
                    << "\"" << v << "\": " << b.statusText();
                EXPECT_EQ(b.text(record, backIds[f]), shown[r][f]) << "\"" << v << "\"";
            }
            DbFreeHandle(b.n(), record);
        }
    }
}

// A text's line break is written as CR LF, which other programs read as
// one; a number too small for its field's places is written as 0 with a
// warning that names the record and the field (Paradox keeps the number).
TEST_F(DbfoutExport, ALineBreakIsWrittenAsCrLfAndATinyNumberWarns) {
    // The bytes 0xFF 0x01 are the line break inside a record's text. The second number needs more
    // decimal places than any dBASE number field here is wide.
    const std::vector<WORD> ids =
        MakeTable({{"Text", DBTYPE_TEXT}, {"Amount", DBTYPE_NUMBER}},
                  {{"line\xFF\x01one", "0.00000000000000000001"}, {"plain", "2"}});
    for (WORD format = 4; format <= 8; ++format) {
        SCOPED_TRACE("format " + std::to_string(format));
        const std::string target = dir.file("breaks." + std::string(kExtension[format]));
        const ExportResult e = Export(format, target, ids);
        ASSERT_EQ(e.status, 0) << e.message;
        // The warning is compared with this flag, so the test works both ways: the dBASE formats
        // must give it and the Paradox formats must not. The prefix stops at the A because the
        // rest of the name may be in capitals or not.
        const bool dbase = format <= IE_FORMAT_DBASE4;
        // The field by its name in the table: AMOUNT in dBASE III and IV.
        EXPECT_EQ(e.message.starts_with("Record 1, field A") &&
                      e.message.find("it was written as 0.") != std::string::npos,
                  dbase)
            << e.message;
        const TableImport t = ImportTable(target, format, s.n());
        ASSERT_EQ(t.status, IE_DBF_END_OF_SOURCE) << t.refusal;
        ASSERT_EQ(t.records.size(), 2u);
        // Looks at the raw file, since the import turns the pair into its own line break and could
        // not show which bytes were written.
        EXPECT_NE(testkit::ReadFileBytes(target).find("line\r\none"), std::string::npos);
        // The import reads the CR LF as its line break.
        EXPECT_EQ(t.records[0][0], "line\r\rone");
        EXPECT_EQ(t.records[1][0], "plain");
    }
}

// ---- the written bytes ------------------------------------------------------------

TEST_F(DbfoutExport, NamesAndNumbersByteForByte) {
    const std::vector<WORD> ids =
        MakeTable({{"#", DBTYPE_TEXT}, {"order date", DBTYPE_TEXT}, {"Amount", DBTYPE_NUMBER}},
                  {{"a", "b", "12.5"}});
    const std::string three = dir.file("three.dbf");
    ASSERT_EQ(Export(IE_FORMAT_DBASE3, three, ids).status, 0);
    const std::string t3 = testkit::ReadFileBytes(three);
    // A 32-byte header, three descriptors of 32 bytes and the 0x0D end at 129. One record follows,
    // its deletion flag and 20 + 20 + 19 characters, and then the end mark 0x1A: 190 bytes.
    ASSERT_EQ(t3.size(), 33u + 96 + 1 + 20 + 20 + 19 + 1);
    // The length is passed because the literal holds NULs, at which a string made from the pointer
    // alone would end. Names fill 11 bytes, padded with NULs.
    EXPECT_EQ(t3.substr(32, 11), std::string("NONAME0\0\0\0\0", 11));
    EXPECT_EQ(t3.substr(64, 11), std::string("ORDER_DATE\0", 11));
    // The twelfth byte, right after the name, is the field type.
    EXPECT_EQ(t3.substr(96, 12), std::string("AMOUNT\0\0\0\0\0N", 12));
    EXPECT_EQ(t3[96 + 16], 19) << "width";
    EXPECT_EQ(t3[96 + 17], 1) << "the places 12.5 needs";
    // Offset 128 is 32 + 3 x 32, the first byte after the descriptors.
    EXPECT_EQ(t3[128], '\x0D');
    // Texts are padded on the right and numbers on the left: 15 blanks and the four characters of
    // 12.5 fill the 19 places. The leading blank marks a record that is not deleted.
    EXPECT_EQ(t3.substr(129),
              " a                   b                   " + std::string(15, ' ') + "12.5" + "\x1A");

    const std::string two = dir.file("two.dbf");
    ASSERT_EQ(Export(IE_FORMAT_DBASE2, two, ids).status, 0);
    const std::string t2 = testkit::ReadFileBytes(two);
    // The dBASE II header has a fixed size: 8 bytes, 32 slots of 16 bytes and the 0x0D, 521 in
    // all, however many fields are used.
    ASSERT_EQ(t2.size(), 521u + 1 + 20 + 20 + 15 + 1);
    EXPECT_EQ(t2.substr(8, 12), std::string("NONAME0\0\0\0\0C", 12));
    EXPECT_EQ(t2.substr(24, 11), std::string("order:date\0", 11));
    // The third slot begins at 8 + 2 x 16 = 40. Within a slot the type is at offset 11 and the
    // decimals at offset 15.
    EXPECT_EQ(t2[8 + 32 + 11], 'N');
    EXPECT_EQ(t2[8 + 32 + 15], 1) << "decimals";
    EXPECT_EQ(t2[8 + 48], '\x0D') << "the first empty slot";
    // Offset 520 is 8 + 32 x 16, just past the last slot. This mark is there as well as the one in
    // the first empty slot.
    EXPECT_EQ(t2[520], '\x0D');
    EXPECT_EQ(t2.substr(521, 1 + 40 + 15),
              " a                   b                   " + std::string(11, ' ') + "12.5");
}

// Neither value stops the export: the status stays 0, and the message names each record and field
// affected.
TEST_F(DbfoutExport, ValuesThatDoNotFitAreCutOrStarredAndReported) {
    const std::string longText(300, 't');
    const std::vector<WORD> ids = MakeTable({{"Text", DBTYPE_TEXT}, {"Big", DBTYPE_NUMBER, 2}},
                                            {{longText, "123456789012345678"}, {"short", "1"}});
    const std::string target = dir.file("cut.dbf");
    const ExportResult e = Export(IE_FORMAT_DBASE3, target, ids);
    ASSERT_EQ(e.status, 0) << e.message;
    EXPECT_NE(e.message.find("Record 1, field TEXT: the value of 300 characters was cut to the "
                             "field's 254."),
              std::string::npos)
        << e.message;
    // With its two fixed places the number takes 21 characters, two more than the field has. Its
    // last digits read 680 and not 678 because that is the nearest value a double can hold.
    EXPECT_NE(e.message.find("Record 1, field BIG: 123456789012345680.00 does not fit the "
                             "field's 19 places"),
              std::string::npos)
        << e.message;
    const TableImport t = ImportTable(target, 5, s.n());
    ASSERT_EQ(t.records.size(), 2u);
    // The control block asked for a width of 20, yet 254 characters arrive: the text field is
    // sized by its values, up to the format's limit.
    EXPECT_EQ(t.records[0][0], std::string(254, 't'));
    EXPECT_EQ(t.records[0][1], "") << "asterisks read as no number";
    EXPECT_EQ(t.records[1][1], "1.00");
}

TEST_F(DbfoutExport, FieldsBeyondTheFormatsLimitAreReported) {
    std::vector<Column> columns;
    std::vector<std::string> row;
    // 33 fields, F0 to F32, are one more than dBASE II has slots for, so F32 is the one left out
    // and F31 the last one written.
    for (int i = 0; i < 33; ++i) {
        columns.push_back({"F" + std::to_string(i), DBTYPE_TEXT});
        row.push_back(std::to_string(i));
    }
    const std::vector<WORD> ids = MakeTable(columns, {row});
    const std::string target = dir.file("wide.dbf");
    const ExportResult e = Export(IE_FORMAT_DBASE2, target, ids);
    ASSERT_EQ(e.status, 0);
    EXPECT_NE(e.message.find("Only the first 32 of the 33 fields were exported"), std::string::npos)
        << e.message;
    const TableImport t = ImportTable(target, 4, s.n());
    ASSERT_EQ(t.names.size(), 32u);
    EXPECT_EQ(t.names.back(), "F31");
    EXPECT_EQ(t.records.at(0).back(), "31");
}

TEST_F(DbfoutExport, ARecordTooLongIsRefusedAndLeavesEarlierFilesAlone) {
    std::vector<Column> columns;
    std::vector<std::string> row;
    // A0 to A15 take positions 0 to 15, C position 16 and B position 17; the two field lists below
    // are picked by these positions.
    for (int i = 0; i < 16; ++i) {
        columns.push_back({"A" + std::to_string(i), DBTYPE_TEXT});
        row.push_back(std::string(250, 'a'));
    }
    columns.push_back({"C", DBTYPE_TEXT});
    row.push_back(std::string(243, 'c'));
    columns.push_back({"B", DBTYPE_NUMBER});
    row.push_back("1");
    const std::vector<WORD> all = MakeTable(columns, {row});
    // Records of 4,001 bytes: the deletion flag and 16 x 250 for dBASE;
    // 15 x 250 + 243 + 8 for Paradox.
    const std::vector<WORD> dbase(all.begin(), all.begin() + 16);
    // The 8 bytes are the Paradox number B. Paradox has no deletion flag, so C is given 243
    // characters to reach the same 4,001.
    std::vector<WORD> paradox(all.begin(), all.begin() + 15);
    paradox.push_back(all[16]);
    paradox.push_back(all[17]);
    for (const auto& [format, ids] :
         {std::pair{IE_FORMAT_DBASE3, dbase}, std::pair{IE_FORMAT_PARADOX3, paradox}}) {
        SCOPED_TRACE(format);
        const std::string name = "long." + std::string(kExtension[format]);
        // Puts a file at the target beforehand, so that a refusal that came after the target was
        // opened for writing would show as lost content.
        const std::string target = dir.write(name, "an earlier file");
        const ExportResult e = Export(format, target, ids);
        EXPECT_EQ(e.status, 17) << e.message;
        EXPECT_NE(e.message.find("takes 4001 bytes, more than the 4,000"), std::string::npos)
            << e.message;
        EXPECT_EQ(testkit::ReadFileBytes(target), "an earlier file");
        // Without one of its fields the record fits, and is written.
        std::vector<WORD> fewer = ids;
        // Position 14 is a 250-character text in both lists, so either record falls from 4,001 to
        // 3,751 bytes.
        fewer.erase(fewer.begin() + 14);
        EXPECT_EQ(
            Export(format, dir.file("fewer." + std::string(kExtension[format])), fewer).status, 0);
    }
    // A refused export must not leave its temporary file behind either.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    // The next export writes its header normally.
    const std::vector<WORD> some(all.begin(), all.begin() + 2);
    EXPECT_EQ(Export(IE_FORMAT_DBASE3, dir.file("after.dbf"), some).status, 0);
    EXPECT_EQ(ImportTable(dir.file("after.dbf"), 5, s.n()).records.size(), 1u);
}

TEST_F(DbfoutExport, ATargetThatCannotBeWrittenLeavesNoFileAndSaysWhy) {
    const std::vector<WORD> ids = MakeTable({{"A", DBTYPE_TEXT}}, {{"x"}});
    // The targets get a folder apart from the fixture's own, which holds the database, so that the
    // entries can be counted exactly.
    const testkit::TempDir targets;
    for (const filtertest::RefusedTarget& c : filtertest::RefusedTargets(targets)) {
        for (WORD format : {IE_FORMAT_DBASE3, IE_FORMAT_PARADOX3}) {
            SCOPED_TRACE(std::string(c.name) + " as " + std::to_string(format));
            const ExportResult e =
                filtertest::RunFor(c, [&] { return Export(format, c.target, ids); });
            EXPECT_EQ(e.status, IEERR_CANNOT_OPEN);
            EXPECT_NE(e.message.find(c.reason), std::string::npos) << e.message;
            // A default directory iterator is the end, so the distance is the number of entries.
            // It is taken after each failed export, which shows any file that was left there.
            EXPECT_EQ(std::distance(fs::directory_iterator(targets.path()), {}), 2)
                << "only the pipe and the shared folder";
        }
    }
}

TEST_F(DbfoutExport, Dbase2StopsAtItsRecordLimit) {
    const std::vector<WORD> ids = MakeTable({{"N", DBTYPE_TEXT}}, {});
    DbBeginBulkUpdate(s.n());
    // Two records more than the limit of 65535, so the message's total differs from both the limit
    // and the counter's 65536.
    for (int i = 0; i < 65537; ++i)
        ASSERT_EQ(s.addRecord({{ids[0], "r"}}), 0);
    DbEndBulkUpdate(s.n());
    const std::string target = dir.file("many.dbf");
    const ExportResult e = Export(IE_FORMAT_DBASE2, target, ids);
    ASSERT_EQ(e.status, 0);
    EXPECT_NE(e.message.find("at most 65535 records; the first 65535 of 65537"), std::string::npos)
        << e.message;
    EXPECT_EQ(e.counter, 65536) << "the next record, short of the count";
    const std::string t = testkit::ReadFileBytes(target);
    // The record count is a 16-bit number, low byte first. The casts keep a byte of 0xFF from
    // being extended as a negative char, and both bytes are 0xFF here.
    EXPECT_EQ(static_cast<unsigned char>(t[1]) | static_cast<unsigned char>(t[2]) << 8, 65535);
    // Each record is the deletion flag and 20 characters, 21 bytes, after the 521-byte header and
    // before the one-byte end mark.
    EXPECT_EQ(t.size(), 521u + 65535u * 21 + 1) << "records of C20";
}

TEST_F(DbfoutExport, ParadoxTableNameAndBlocks) {
    std::vector<std::vector<std::string>> rows;
    // Every seventh value, from record 0 on, is empty, so missing numbers are spread over the
    // blocks. Record 129 holds -129 x 1.5 = -193.5.
    for (int i = 0; i < 130; ++i)
        rows.push_back({std::to_string(i), i % 7 == 0 ? "" : std::to_string(-i * 1.5)});
    const std::vector<WORD> ids = MakeTable({{"Key", DBTYPE_TEXT}, {"Value", DBTYPE_NUMBER}}, rows);
    const std::string longName = std::string(90, 'n') + ".db";
    const std::string target = dir.file(longName);
    ASSERT_EQ(Export(IE_FORMAT_PARADOX3, target, ids).status, 0);
    const std::string t = testkit::ReadFileBytes(target);
    EXPECT_EQ(static_cast<unsigned char>(t[5]), 1) << "1 KB blocks";
    EXPECT_EQ(t[0x39], 3);
    const std::size_t nameAt = 88 + 4 + 12;
    // Made from the pointer so that it ends at the first NUL, as the stored name does.
    const std::string stored(t.c_str() + nameAt);
    // The name of 93 characters is shortened to 75 and the extension, so the cut falls in the stem
    // and .db is kept.
    EXPECT_EQ(stored.size(), 78u);
    EXPECT_EQ(stored.substr(stored.size() - 3), ".db");
    // 20 + 8 bytes a record: 36 to a block, 130 records in 4 blocks.
    const std::size_t headerSize =
        static_cast<unsigned char>(t[2]) | static_cast<unsigned char>(t[3]) << 8;
    // A block of 1,024 bytes begins with three 16-bit words, read below for the last one. The
    // other 1,018 bytes hold 36 records of 28 bytes, and 130 records need 3 x 36 + 22, so four
    // blocks.
    EXPECT_EQ(t.size(), headerSize + 4 * 1024 + 1024);
    const auto word = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(t[at]) |
                                static_cast<unsigned char>(t[at + 1]) << 8);
    };
    EXPECT_EQ(word(10), 4);
    const std::size_t last = headerSize + 3 * 1024;
    EXPECT_EQ(word(last), 0) << "no next block";
    // Blocks are numbered from 1, so the fourth one points back to 3, and 0 means there is none.
    EXPECT_EQ(word(last + 2), 3);
    // The word gives where the last record starts, not how many there are: 22 records put it at 21
    // x 28 = 588.
    EXPECT_EQ(word(last + 4), (130 - 3 * 36 - 1) * 28) << "its last record's offset";
    const TableImport back = ImportTable(target, 8, s.n());
    ASSERT_EQ(back.records.size(), 130u);
    EXPECT_EQ(back.records[129], (Record{"129", "-193.5"}));
    EXPECT_EQ(back.records[7], (Record{"7", ""}));
    // Paradox 2 keeps its version byte.
    ASSERT_EQ(Export(IE_FORMAT_PARADOX2, dir.file("two.db"), ids).status, 0);
    EXPECT_EQ(testkit::ReadFileBytes(dir.file("two.db"))[0x39], 2);
    EXPECT_EQ(ImportTable(dir.file("two.db"), 7, s.n()).records.size(), 130u);
}

// ---- the open readers -------------------------------------------------------------

using filtertest::RunTool;

// Exports one small table for programs that share no code with the filters, so that a mistake made
// alike in DBFOUT and DBFIN would still show. The third row has a price only, which is enough for
// it to be written and shows how each reader sees empty fields.
class DbfoutOpenReaders : public DbfoutExport {
protected:
    void SetUp() override {
        // The base creates the database, so it has to run before the fields are made.
        DbfoutExport::SetUp();
        ids = MakeTable({{"Name", DBTYPE_TEXT},
                         {"Amount", DBTYPE_NUMBER},
                         {"Price", DBTYPE_MONEY},
                         {"When", DBTYPE_DATE},
                         {"Done", DBTYPE_YESNO}},
                        {{"caf\xE9 one", "-12.345", "1200.5", "12/31/1993", "Yes"},
                         {"two", "0.5", "", "02/29/2000", "No"},
                         {"", "", "3", "", ""}});
    }
    std::vector<WORD> ids;
};

// One line per record from dbfread: name=type:value, tab-separated.
const char* kDbfread = R"(
import dbfread, sys
t = dbfread.DBF(sys.argv[1], encoding=None)
for r in t:
    print('\t'.join('%s=%s:%s' % (k, type(v).__name__, '' if v is None else v) for k, v in r.items()))
)";

TEST_F(DbfoutOpenReaders, DbfreadReadsDbase3AndDbase4) {
    for (WORD format : {IE_FORMAT_DBASE3, IE_FORMAT_DBASE4}) {
        SCOPED_TRACE(format);
        const std::string target = dir.file("open" + std::to_string(format) + ".dbf");
        ASSERT_EQ(Export(format, target, ids).status, 0);
        const std::string script = dir.write("read.py", kDbfread);
        std::string out;
        ASSERT_TRUE(RunTool("/usr/bin/python3 '" + script + "' '" + target + "'", out))
            << "dbfread (Debian python3-dbfread, installed by scripts/install-deps): " << out;
        // With encoding=None dbfread takes the code page from the table's header. The byte 0xE9
        // comes out as the UTF-8 pair C3 A9 only if the header names the right one.
        EXPECT_EQ(out, "NAME=str:caf\xC3\xA9 one\tAMOUNT=float:-12.345\tPRICE=float:1200.5\t"
                       "WHEN=date:1993-12-31\tDONE=bool:True\n"
                       "NAME=str:two\tAMOUNT=float:0.5\tPRICE=NoneType:\tWHEN=date:2000-02-29\t"
                       "DONE=bool:False\n"
                       "NAME=str:\tAMOUNT=NoneType:\tPRICE=float:3.0\tWHEN=NoneType:\t"
                       "DONE=NoneType:\n");
    }
}

TEST_F(DbfoutOpenReaders, OgrinfoReadsDbase3AndDbase4) {
    for (WORD format : {IE_FORMAT_DBASE3, IE_FORMAT_DBASE4}) {
        SCOPED_TRACE(format);
        const std::string target = dir.file("ogr" + std::to_string(format) + ".dbf");
        ASSERT_EQ(Export(format, target, ids).status, 0);
        std::string out;
        ASSERT_TRUE(RunTool("ogrinfo -al -q '" + target + "'", out))
            << "ogrinfo (Debian gdal-bin, installed by scripts/install-deps): " << out;
        // The feature lines: "  NAME (Type) = value".
        std::string features;
        std::istringstream lines(out);
        std::string line;
        // Keeps only the indented lines with a typed value, so that the layer's name and the
        // feature headings do not matter.
        while (std::getline(lines, line))
            if (line.rfind("  ", 0) == 0 && line.find(") = ") != std::string::npos)
                features += line.substr(2) + "\n";
        // AMOUNT shows three places in each record because the places belong to the column, and
        // -12.345 needs three. The last record has no WHEN line, as ogrinfo prints none for its
        // empty date.
        EXPECT_EQ(features, "NAME (String) = caf\xC3\xA9 one\n"
                            "AMOUNT (Real) = -12.345\n"
                            "PRICE (Real) = 1200.50\n"
                            "WHEN (Date) = 1993/12/31\n"
                            "DONE (String) = Y\n"
                            "NAME (String) = two\n"
                            "AMOUNT (Real) = 0.500\n"
                            "PRICE (Real) = (null)\n"
                            "WHEN (Date) = 2000/02/29\n"
                            "DONE (String) = N\n"
                            "NAME (String) = (null)\n"
                            "AMOUNT (Real) = (null)\n"
                            "PRICE (Real) = 3.00\n"
                            "DONE (String) = (null)\n");
    }
}

TEST_F(DbfoutOpenReaders, SheetjsReadsDbase2) {
    const std::string target = dir.file("open2.dbf");
    ASSERT_EQ(Export(IE_FORMAT_DBASE2, target, ids).status, 0);
    std::string root;
    ASSERT_TRUE(RunTool("npm root -g", root)) << "npm: " << root;
    // npm ends its answer with a newline, which would otherwise become part of the path in
    // NODE_PATH.
    while (!root.empty() && (root.back() == '\n' || root.back() == '\r'))
        root.pop_back();
    const std::string script =
        dir.write("read.js", "const X = require('xlsx');\n"
                             "const wb = X.readFile(process.argv[2]);\n"
                             "const rows = X.utils.sheet_to_json(wb.Sheets[wb.SheetNames[0]], "
                             "{header: 1, raw: true});\n"
                             "console.log(JSON.stringify(rows));\n");
    std::string out;
    // The script lies in the temporary folder, from where require would not find a globally
    // installed module; NODE_PATH points it there.
    ASSERT_TRUE(RunTool("NODE_PATH='" + root + "' node '" + script + "' '" + target + "'", out))
        << "SheetJS xlsx (npm, installed by scripts/install-deps): " << out;
    // The names keep their small letters in dBASE II. The last row ends after its price because
    // the cells behind it are empty.
    EXPECT_EQ(out, "[[\"Name\",\"Amount\",\"Price\",\"When\",\"Done\"],"
                   "[\"caf\xC3\xA9 one\",-12.345,1200.5,\"12/31/1993\",true],"
                   "[\"two\",0.5,null,\"02/29/2000\",false],"
                   "[null,null,3]]\n");
}

TEST_F(DbfoutOpenReaders, PxlibReadsParadox3) {
    const std::string target = dir.file("open.db");
    ASSERT_EQ(Export(IE_FORMAT_PARADOX3, target, ids).status, 0);
    std::string out;
    ASSERT_TRUE(
        RunTool("'" + (testkit::BinDir() / "pxlib_dump").string() + "' '" + target + "'", out))
        << out;
    // pxlib_dump passes the text bytes on as stored, so the accent stays 0xE9 here. Yes/no is
    // written as a text of three characters, enough for Yes. The long form of -12.345 is the
    // stored double printed to 17 digits, and the empty date shows as zeros.
    EXPECT_EQ(out, "count\t3\tversion\t30\n"
                   "NAME\tAMOUNT\tPRICE\tWHEN\tDONE\n"
                   "A20\tN\t$\tD\tA3\n"
                   "caf\xE9 one\t-12.345000000000001\t1200.5\t1993-12-31\tYes\n"
                   "two\t0.5\t\t2000-02-29\tNo\n"
                   "\t\t3\t0000-00-00\t\n");
}

} // namespace
