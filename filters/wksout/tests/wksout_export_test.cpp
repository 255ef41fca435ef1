// WKSOUT through the real database engine and the import/export engine:
// records kept in a database on a temporary file, exported by wksout.so, the
// bytes checked, read back by wksin.so and by open readers.

#include "filters/common/tests/refused_targets.h"
#include "filters/wksin/tests/sheet_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

using namespace wkstest;
namespace fs = std::filesystem;

struct Field {
    std::string name;
    WORD type;
};

// Each test gets its own temporary directory with a new database in it. Fill creates the fields
// and leaves their ids in `ids`; Export lists those ids in that order and leaves the run's message
// and counter in the members, so the checks on them must come before the next Export.
class WksoutExport : public ::testing::Test {
protected:
    // A database with the fields and records given (plain texts).
    void Fill(const std::vector<Field>& fields, const std::vector<Record>& records) {
        ids.clear();
        for (const Field& f : fields)
            ids.push_back(session.addField(f.name, f.type));
        DbBeginBulkUpdate(session.n());
        for (const Record& r : records) {
            std::vector<std::pair<WORD, std::string>> values;
            // A record may be shorter than the field list but not longer, since its position picks
            // the id.
            for (std::size_t i = 0; i < r.size(); ++i)
                values.emplace_back(ids[i], r[i]);
            ASSERT_EQ(session.addRecord(values), 0) << session.statusText();
        }
        DbEndBulkUpdate(session.n());
    }
    // Exports every record as `format` into `target`; the status.
    SHORT Export(WORD format, const std::string& target) {
        WORD set = 0;
        EXPECT_EQ(DbOpenAllRecords(session.n(), &set), 0);
        // make_unique zeroes the whole block. The field list therefore ends in a zero id, and the
        // paths stay terminated, as strncpy is given one byte less than the room.
        auto block = std::make_unique<EXCONTROLBLOCK>();
        block->formatId = format;
        std::strncpy(block->filterDirectory, testkit::BinDir().string().c_str(), IE_PATH_SIZE - 1);
        std::strncpy(block->targetPath, target.c_str(), IE_PATH_SIZE - 1);
        block->session = session.n();
        block->recordSet = set;
        // A test may change `ids` between exports to list a field twice or leave one out.
        for (std::size_t i = 0; i < ids.size(); ++i)
            block->fieldIds[i] = ids[i];
        const SHORT status = IexRunExport(block.get());
        // Taken straight after the run, so that closing the set or a later import cannot put
        // another message in its place.
        message = iexdb::LastMessage();
        counter = block->recordCounter;
        DbCloseRecordSet(session.n(), set);
        return status;
    }
    // Exports as `format` into a file named `name` and the format, and reads
    // it back through the import filter.
    Import RoundTrip(cEngine& engine, WORD format, const std::string& name) {
        const std::string target = dir.file(name + std::to_string(format));
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // with a result does not allow.
        EXPECT_EQ(Export(format, target), 0) << message;
        Import got = ImportSheet(engine, target, format);
        EXPECT_EQ(got.status, 0) << got.message;
        return got;
    }
    // Each call writes to the same name, so a second export in a test also replaces an existing
    // file.
    std::string Bytes(WORD format) {
        const std::string target = dir.file("out.bin");
        EXPECT_EQ(Export(format, target), 0) << message;
        return testkit::ReadFileBytes(target);
    }

    // Declared before the session, whose database file lies in it: members are built in this order
    // and destroyed in reverse, so the directory outlives the session.
    testkit::TempDir dir;
    dbtest::Session session{dir.file("source.zdb")};
    std::vector<WORD> ids;
    std::string message;
    LONG counter = 0;

    void SetUp() override { ASSERT_EQ(DbCreateDatabase(session.n()), 0); }
};

// Finds the part at any offset, not just at a record's start. The checks therefore mostly include
// the opcode and length, which makes a chance match unlikely.
bool Holds(const std::string& bytes, const std::string& part) {
    return bytes.find(part) != std::string::npos;
}

TEST_F(WksoutExport, TheBytesOfEachKind) {
    const std::string day = "01/01/1993"; // serial 33,970
    // The second record has an empty date, money and text, the third an empty number, so both ways
    // of writing an empty field come up.
    Fill({{"N", DBTYPE_NUMBER}, {"D", DBTYPE_DATE}, {"M", DBTYPE_MONEY}, {"T", DBTYPE_TEXT}},
         {{"1", day, "1200", "abc"}, {"2.5", "", "", ""}, {"", day, "3", "x"}});
    // Release 2: BOF 0x0404, RANGE (0, 0, 3, 2), cells, EOF.
    const std::string wks = Bytes(10);
    // The first 18 bytes are two whole records: 4 + 2 for BOF and 4 + 8 for RANGE. The range gives
    // column before row: last column 3, last row 2.
    EXPECT_EQ(wks.substr(0, 18), Rec(0x0000, W(0x0404)) + Rec(0x0006, W(0) + W(0) + W(3) + W(2)));
    // A Lotus cell is a format byte, the column, the row and the value; the BIFF cells further
    // down have the row first.
    EXPECT_TRUE(Holds(wks, Rec(0x000E, B({0xFF}) + W(0) + W(0) + D(1))));
    EXPECT_TRUE(Holds(wks, Rec(0x000E, B({0xF2}) + W(1) + W(0) + D(33970))));
    EXPECT_TRUE(Holds(wks, Rec(0x000E, B({0xFF}) + W(2) + W(0) + D(1200))));
    // The empty date is a label of its prefix alone; the empty number no cell.
    EXPECT_TRUE(Holds(wks, B({0x0F, 0x00, 0x07, 0x00, 0xFF}) + W(1) + W(1) + B({0x27, 0})));
    // Column 0, row 2 with the value 0 is what an empty number would leave if it were written as
    // zero.
    EXPECT_FALSE(Holds(wks, W(0) + W(2) + D(0)));
    EXPECT_EQ(wks.substr(wks.size() - 4), Rec(0x0001, ""));
    EXPECT_EQ(counter, 4);

    // BIFF2: its first bytes, the date as INTEGER B2 84, money attributes 7.
    const std::string biff2 = Bytes(12);
    // BOF takes 8 bytes. The FONT record after it has a body of 0x12 = 18 bytes: height 200,
    // attributes, the name length 13 and the 13 characters of the name.
    EXPECT_EQ(biff2.substr(0, 17 + 13),
              B({0x09, 0, 4, 0, 0, 0, 0x10, 0, 0x31, 0, 0x12, 0, 0xC8, 0, 0, 0, 0x0D}) +
                  "MS Sans Serif");
    // Row 0, column 1, three attribute bytes, then the day as an unsigned word: 0x84B2 is 33,970,
    // low byte first.
    EXPECT_TRUE(Holds(biff2, Rec(0x0002, W(0) + W(1) + B({13, 13, 0}) + B({0xB2, 0x84}))));
    EXPECT_TRUE(Holds(biff2, Rec(0x0003, W(0) + W(2) + B({7, 7, 0}) + D(1200))));

    // BIFF3 and BIFF4: the label abc, the date as RK 40 96 E0 40, money XF 21.
    for (WORD format : {13, 14}) {
        SCOPED_TRACE(format);
        const std::string biff = Bytes(format);
        // The length 0x0B counts row, column, XF 15 and text length, two bytes each, plus the
        // three letters: 8 + 3 = 11.
        EXPECT_TRUE(Holds(biff, B({0x04, 0x02, 0x0B, 0, 0, 0, 3, 0, 0x0F, 0, 3, 0}) + "abc"));
        // As a double, 33,970 is 40E09640 00000000 in hex. An RK value keeps the top 30 bits, and
        // its two low flag bits are 0 here, which leaves 0x40E09640, stored low byte first.
        EXPECT_TRUE(Holds(biff, Rec(0x027E, W(0) + W(1) + W(19) + B({0x40, 0x96, 0xE0, 0x40}))));
        EXPECT_TRUE(Holds(biff, Rec(0x0203, W(0) + W(2) + W(21) + D(1200))));
        EXPECT_EQ(biff.substr(biff.size() - 4), Rec(0x000A, ""));
    }
}

TEST_F(WksoutExport, ThreeRecordsOfANumberAndADateInRelease2ByteForByte) {
    // The two days around the end of February 1900 have serials 59 and 61, not 59 and 60: the
    // worksheets' calendar counts a 29 February 1900 that never was.
    Fill({{"N", DBTYPE_NUMBER}, {"D", DBTYPE_DATE}},
         {{"1", "01/01/1993"}, {"-2.5", "02/28/1900"}, {"0", "03/01/1900"}});
    const std::string cells = Rec(0x000E, B({0xFF}) + W(0) + W(0) + D(1)) +
                              Rec(0x000E, B({0xF2}) + W(1) + W(0) + D(33970)) +
                              Rec(0x000E, B({0xFF}) + W(0) + W(1) + D(-2.5)) +
                              Rec(0x000E, B({0xF2}) + W(1) + W(1) + D(59)) +
                              Rec(0x000E, B({0xFF}) + W(0) + W(2) + D(0)) +
                              Rec(0x000E, B({0xF2}) + W(1) + W(2) + D(61));
    // Compares the whole file, so an extra record, or cells in another order than row by row,
    // fails here.
    EXPECT_EQ(Bytes(10), Rec(0x0000, W(0x0404)) + Rec(0x0006, W(0) + W(0) + W(1) + W(2)) + cells +
                             Rec(0x0001, ""));
}

TEST_F(WksoutExport, EmptyRecordSets) {
    // Without records, what is written about the columns can come only from the field classes.
    Fill({{"D", DBTYPE_DATE}, {"T", DBTYPE_TIME}, {"M", DBTYPE_MONEY}, {"X", DBTYPE_TEXT}}, {});
    const std::string biff3 = Bytes(13);
    // DIMENSIONS holds the first row and the row after the last, then the same for columns: no
    // rows, but still four columns.
    EXPECT_TRUE(Holds(biff3, Rec(0x0200, W(0) + W(0) + W(0) + W(4) + W(0))));
    // No ROW record (opcode 0x0208, length 16) may appear when there are no rows.
    EXPECT_FALSE(Holds(biff3, W(0x0208) + W(16)));
    // The date column, column 0, still gets its width and XF 19, the XF that date cells carry in
    // the test above.
    EXPECT_TRUE(Holds(biff3, Rec(0x007D, W(0) + W(0) + W(0x09B6) + W(19) + W(0) + B({0}))));
    // The counter is records + 1, so a successful run over nothing gives 1, while 0 means failure.
    EXPECT_EQ(counter, 1);
    const std::string wk3 = Bytes(11);
    EXPECT_EQ(wk3.substr(0, 4), W(0x0000) + W(26));
    EXPECT_EQ(wk3.substr(12, 2), W(0)); // last row 0
    // After four zero bytes comes one 4-byte entry for each field, in field order: date F2, time
    // F8, money A2, text F1.
    EXPECT_TRUE(Holds(
        wk3, Rec(0x0013, B({0, 0}) + W(0) +
                             B({0xF2, 0, 0, 0, 0xF8, 0, 0, 0, 0xA2, 0, 0, 0, 0xF1, 0, 0, 0}))));
    EXPECT_FALSE(Holds(wk3, B({0x13, 0, 8, 0})));
    EXPECT_EQ(wk3.substr(wk3.size() - 4), Rec(0x0001, ""));
}

TEST_F(WksoutExport, WhatAKindCannotHoldIsRefusedAndLeavesNoFile) {
    // Rows past a kind's limit: 8,193 pass the Lotus kinds' 8,192, 16,385
    // Excel's 16,384; each refused before anything is written.
    std::vector<Record> rows(8193, Record{"1"});
    Fill({{"N", DBTYPE_NUMBER}}, rows);
    // Each format gets a target name of its own, so the check that no file exists cannot be upset
    // by another run.
    auto refused = [&](WORD format, const char* limit) {
        SCOPED_TRACE(format);
        const std::string target = dir.file("big" + std::to_string(format));
        EXPECT_EQ(Export(format, target), IEERR_CANNOT_OPEN);
        EXPECT_NE(message.find(limit), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(counter, 0);
    };
    for (WORD format : {10, 11})
        refused(format, "at most 8,192 rows");
    // The same 8,193 rows are within the Excel kinds' limit, so the refusals above come from the
    // kind and not from the data.
    const std::string target = dir.file("fits.xls");
    EXPECT_EQ(Export(14, target), 0) << message;
    EXPECT_EQ(counter, 8194);
    DbBeginBulkUpdate(session.n());
    // Adds 8,192 records to the 8,193 already there: 16,385, one more than an Excel sheet holds.
    for (int i = 8193; i < 16385; ++i)
        ASSERT_EQ(session.addRecord({{ids[0], "2"}}), 0);
    DbEndBulkUpdate(session.n());
    for (WORD format : {12, 13, 14})
        refused(format, "16,385 records, and a sheet holds at most 16,384 rows");
}

TEST_F(WksoutExport, MoreFieldsThanASheetHasColumnsAreRefused) {
    // A database holds at most 250 fields; a field listed more than once
    // takes a column each time, so a list can pass a sheet's 256 columns.
    std::vector<Field> fields;
    Record row;
    for (int i = 0; i < DB_MAXFIELDS; ++i) {
        // The value of each field is its own index, so a cell read back tells which field it came
        // from.
        fields.push_back({"F" + std::to_string(i), DBTYPE_TEXT});
        row.push_back(std::to_string(i));
    }
    Fill(fields, {row});
    // 250 fields and the first 7 again make 257 columns, one too many.
    for (std::size_t i = 0; i < 7; ++i)
        ids.push_back(ids[i]);
    for (WORD format = 10; format <= 14; ++format) {
        SCOPED_TRACE(format);
        const std::string target = dir.file("wide" + std::to_string(format));
        EXPECT_EQ(Export(format, target), IEERR_CANNOT_OPEN);
        EXPECT_NE(message.find("257 fields, and a sheet holds at most 256 columns"),
                  std::string::npos)
            << message;
        EXPECT_FALSE(fs::exists(target));
    }
    // Without the last one they fit, to column IV.
    ids.pop_back();
    cEngine engine;
    for (WORD format = 10; format <= 14; ++format) {
        SCOPED_TRACE(format);
        const Import got = RoundTrip(engine, format, "fits");
        // The first record read back holds the column letters, the second the one data row.
        ASSERT_EQ(got.records.size(), 2u);
        EXPECT_EQ(got.records[0].size(), 256u);
        EXPECT_EQ(got.records[0].back(), "IV");
        // Columns 250 to 255 repeat fields 0 to 5, so the last one holds "5".
        EXPECT_EQ(got.records[1].back(), "5");
    }
}

TEST_F(WksoutExport, ExcelTextsPastACellsRoomAreCutWithAWarning) {
    // 250 + 1 + 49 = 300 characters. The accented one is at index 250, so a cut to 255 keeps it
    // and four of the z's.
    const std::string longText = std::string(250, 'x') + "\xE9" + std::string(49, 'z');
    // The second text is exactly at the limit and must not be counted, which is why the warning
    // speaks of one text.
    Fill({{"T", DBTYPE_TEXT}}, {{longText}, {std::string(255, 'y')}});
    cEngine engine;
    for (WORD format = 10; format <= 14; ++format) {
        SCOPED_TRACE(format);
        const bool excel = format >= 12;
        const Import got = RoundTrip(engine, format, "texts");
        // The message is the export's own, as the import in RoundTrip does not touch the member.
        // The Lotus kinds take all 300 characters and say nothing.
        EXPECT_EQ(message, excel ? "1 text was longer than the 255 characters a cell holds and "
                                   "was cut to 255."
                                 : "");
        ASSERT_EQ(got.records.size(), 3u);
        EXPECT_EQ(got.records[1][0], excel ? longText.substr(0, 255) : longText);
        EXPECT_EQ(got.records[2][0], std::string(255, 'y')) << "255 characters fit";
    }
}

TEST_F(WksoutExport, ATargetThatCannotBeWrittenLeavesNoFileAndSaysWhy) {
    Fill({{"N", DBTYPE_NUMBER}, {"T", DBTYPE_TEXT}}, {{"1", "one"}, {"2", "two"}});
    // A directory apart from `dir`, which also holds the database, so that its entries can be
    // counted below.
    const testkit::TempDir targets;
    for (const filtertest::RefusedTarget& c : filtertest::RefusedTargets(targets)) {
        for (WORD format : {10, 11, 12, 13, 14}) {
            SCOPED_TRACE(std::string(c.name) + " as " + std::to_string(format));
            EXPECT_EQ(filtertest::RunFor(c, [&] { return Export(format, c.target); }),
                      IEERR_CANNOT_OPEN);
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            // Counts the directory's entries. A target, or a partial file left beside it, would
            // make more than two.
            EXPECT_EQ(std::distance(fs::directory_iterator(targets.path()), {}), 2)
                << "only the pipe and the shared folder";
        }
    }
}

// The awkward values of the round trip, as plain texts of their fields.
const std::vector<Field> kFields = {{"Number", DBTYPE_NUMBER},
                                    {"Money", DBTYPE_MONEY},
                                    {"Date", DBTYPE_DATE},
                                    {"Text", DBTYPE_TEXT}};
std::vector<Record> AwkwardRecords() {
    // 255 characters above ASCII just fill an Excel cell, so a conversion that lengthened the text
    // would show as a cut.
    const std::string latin(255, '\xE9');
    std::string mixed;
    // The literal is split because a hex escape takes in every hex digit after it, and the "e"
    // would join \xDF. One turn adds 10 characters, so the loop stops at 260.
    while (mixed.size() < 255)
        mixed += "Stra\xDF"
                 "e \xC7\xE0 ";
    mixed.resize(255);
    // The dates lie on both sides of the missing leap day. 12/31/2099 is serial 73,050, already
    // more than a 16-bit word holds. Each of the four columns also has an empty value in some
    // record.
    return {
        {"12345678901234567", "1200.5", "01/01/1900", latin},
        {"-2.5", "-0.01", "02/28/1900", mixed},
        {"0.1", "", "03/01/1900", ""},
        {"", "0", "",
         "a\xFF\x01"
         "b"},
        {"-1e-10", "99999999.99", "12/31/2099", "plain"},
        // A day past RK's range and BIFF2's 16 bits: a NUMBER cell.
        {"7", "", "12/31/9999", "last"},
    };
}

TEST_F(WksoutExport, RoundTripThroughTheImportInEachKind) {
    const auto records = AwkwardRecords();
    Fill(kFields, records);
    cEngine engine;
    for (WORD format = 10; format <= 14; ++format) {
        SCOPED_TRACE(format);
        const Import got = RoundTrip(engine, format, "round");
        // One more than was exported, for the row of column letters; hence the r + 1 below.
        ASSERT_EQ(got.records.size(), records.size() + 1);
        for (std::size_t r = 0; r < records.size(); ++r) {
            const Record& want = records[r];
            const Record& have = got.records[r + 1];
            for (std::size_t c = 0; c < want.size(); ++c) {
                SCOPED_TRACE("record " + std::to_string(r + 1) + " field " + std::to_string(c));
                // A row may come back shorter than it was written; a missing cell counts as empty.
                const std::string h = c < have.size() ? have[c] : std::string();
                if (want[c].empty()) {
                    // An empty field may come back as nothing or as a single blank; both are
                    // taken.
                    EXPECT_TRUE(h.empty() || h == " ") << h;
                } else if (c < 2) {
                    // Compared as doubles, since the digits may differ: 12345678901234567 is past
                    // 2^53 and has the same double as 12345678901234568.
                    EXPECT_EQ(std::strtod(h.c_str(), nullptr),
                              std::strtod(want[c].c_str(), nullptr))
                        << h;
                } else if (c == 2) {
                    // The source text is month, day and year at offsets 0, 3 and 6; DateText gives
                    // the form to expect from the import.
                    const int m = std::stoi(want[c].substr(0, 2)),
                              d = std::stoi(want[c].substr(3, 2)),
                              y = std::stoi(want[c].substr(6, 4));
                    EXPECT_EQ(h, DateText(engine, y, m, d));
                } else {
                    EXPECT_EQ(h, want[c]);
                }
            }
        }
    }
}

// Runs a command and answers its standard output ("" when it failed).
std::string Output(const std::string& command) {
    std::string out;
    return filtertest::RunTool(command, out, false) ? out : std::string();
}

// Whether the open reader is there. scripts/install-deps installs them all:
// a missing one fails the test, it never skips.
bool HaveReader(const char* what, const std::string& check) {
    const bool have = std::system((check + " >/dev/null 2>&1").c_str()) == 0;
    // Marks the test as failed but does not end it, so the other readers still get their turn.
    if (!have)
        ADD_FAILURE() << what << " is missing (scripts/install-deps installs it)";
    return have;
}

TEST_F(WksoutExport, OpenReadersReadTheWrittenFiles) {
    // The second record's empty money and the third's empty text show whether a reader keeps the
    // later columns in place.
    Fill(kFields, {{"12345678901234567", "1200.5", "01/01/1900", "caf\xE9"},
                   {"-2.5", "", "02/28/1900", "plain"},
                   {"0.1", "3", "03/01/1900", ""}});
    if (HaveReader("xlrd (python3-xlrd)", "/usr/bin/python3 -c 'import xlrd'")) {
        // Prints a row per line with | between the cells. Cell type 3 is a date and 2 a number;
        // repr keeps all the digits of a number. Serials below 61 are printed as they are, because
        // xldate_as_tuple would refuse them.
        const char* script =
            "import sys, xlrd\n"
            "b = xlrd.open_workbook(sys.argv[1])\n"
            "s = b.sheet_by_index(0)\n"
            "for r in range(s.nrows):\n"
            "  out = []\n"
            "  for c in range(s.ncols):\n"
            "    t, v = s.cell_type(r, c), s.cell_value(r, c)\n"
            "    if t == 3 and v >= 61: v = '%04d-%02d-%02d' % xlrd.xldate_as_tuple(v, 0)[:3]\n"
            "    elif t == 3: v = 'serial %g' % v\n"
            "    elif t == 2: v = repr(v)\n"
            "    out.append(str(v))\n"
            "  print('|'.join(out))\n";
        const std::string py = dir.write("read.py", script);
        for (WORD format : {12, 13, 14}) {
            SCOPED_TRACE(format);
            const std::string target = dir.file("open" + std::to_string(format) + ".xls");
            ASSERT_EQ(Export(format, target), 0) << message;
            // xlrd gives no date before 1 March 1900 in the 1900 system: the
            // serials there are the worksheets' own, 1 and 59.
            EXPECT_EQ(Output("/usr/bin/python3 " + py + " " + target),
                      "1.2345678901234568e+16|1200.5|serial 1|caf\xC3\xA9\n"
                      "-2.5||serial 59|plain\n"
                      "0.1|3.0|1900-03-01|\n");
        }
    }
    if (HaveReader("ssconvert (gnumeric)", "command -v ssconvert")) {
        for (WORD format : {10, 11}) {
            SCOPED_TRACE(format);
            const std::string target =
                dir.file("open" + std::to_string(format) + (format == 10 ? ".wk1" : ".wk3"));
            ASSERT_EQ(Export(format, target), 0) << message;
            // Names the Lotus importer, so the format is not guessed from the file, and sends the
            // CSV to standard output for Output to catch.
            const std::string csv = Output(
                "ssconvert -I Gnumeric_lotus:lotus -T Gnumeric_stf:stf_csv " + target + " fd://1");
            // Gnumeric takes release 2 labels as a DOS code page, not as the
            // Lotus set: only the release 3 label of an accent is compared.
            EXPECT_TRUE(Holds(csv, format == 10
                                       ? "12345678901234568,1200.5,1900/01/01,caf"
                                       : "12345678901234568,1200.5,1900/01/01,caf\xC3\xA9"))
                << csv;
            EXPECT_TRUE(Holds(csv, "-2.5,,1900/02/28,plain")) << csv;
            // Gnumeric prints the stored double in full: 0.1 has no exact binary form, and these
            // digits show that its bits arrived unchanged.
            EXPECT_TRUE(Holds(csv, "0.10000000000000000555,3,1900/03/01")) << csv;
        }
    }
    if (HaveReader("wks2csv (libwps-tools)", "command -v wks2csv")) {
        for (WORD format : {10, 11}) {
            SCOPED_TRACE(format);
            const std::string target =
                dir.file("wps" + std::to_string(format) + (format == 10 ? ".wk1" : ".wk3"));
            ASSERT_EQ(Export(format, target), 0) << message;
            const std::string csv = Output("wks2csv " + target);
            // libwps prints six digits and two-digit years, and counts the
            // days before 1 March 1900 its own way (no 29 February): the
            // second row's date is left out.
            EXPECT_TRUE(Holds(csv, "\"1.23457e+16\",\"1200.5\",\"01/01/00\",")) << csv;
            // The second row is checked in two pieces, the number with the empty money and then
            // the text, to leave out the date between them.
            EXPECT_TRUE(Holds(csv, "\"-2.5\",\"\",")) << csv;
            EXPECT_TRUE(Holds(csv, "\",\"plain\"")) << csv;
            EXPECT_TRUE(Holds(csv, "\"0.1\",\"3\",\"03/01/00\",\"\"")) << csv;
        }
    }
}

} // namespace
