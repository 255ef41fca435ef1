// Small worksheets built record by record, imported through the import/export
// engine and wksin.so: the cases of the reader rules and of damaged files.

#include "filters/common/sheet_numbers.h"
#include "filters/wksin/tests/sheet_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace wkstest;

// The opening record is 4 bytes of header and 2 of body, so the first of the records given stands
// at offset 6, the offset that the messages for damaged files name. With eof false the end record
// 0x0001 is left out.
std::string Wk1(const std::string& records, bool eof = true) {
    return Rec(0x0000, W(0x0406)) + records + (eof ? Rec(0x0001, "") : "");
}
std::string Wk1Cell(WORD op, BYTE format, WORD col, WORD row, const std::string& rest) {
    return Rec(op, B({format}) + W(col) + W(row) + rest);
}
// The text carries a leading apostrophe, the Lotus mark for a left-aligned label, and a closing
// zero byte; neither shows in the imported field. Format 0xFF serves where the case is not about
// formats.
std::string Wk1Label(WORD col, WORD row, const std::string& text, BYTE format = 0xFF) {
    return Wk1Cell(0x000F, format, col, row, "'" + text + std::string(1, '\0'));
}
std::string X(double v) {
    BYTE b[10];
    filters::DoubleToExtended(v, b);
    return std::string(reinterpret_cast<const char*>(b), 10);
}
// A WK3 sheet states its used range in the opening record, here from row 0, column 0 to the last
// row and column given. The cases pass the bounds of their cells, such as lastColumn 3 for four
// cells in a row.
std::string Wk3(const std::string& records, WORD lastRow = 0, BYTE lastColumn = 0) {
    return Rec(0x0000, W(0x1000) + W(4) + W(0) + B({0, 0}) + W(lastRow) + B({0, lastColumn}) +
                           std::string(14, '\0')) +
           records + Rec(0x0001, "");
}
std::string Biff3(const std::string& records) {
    return Rec(0x0209, W(0) + W(0x0010) + W(0)) + records + Rec(0x000A, "");
}
// The second byte is the index of the FORMAT. Header and body come to 16 bytes, which the settings
// test relies on when it counts XFs by length.
std::string Xf3(BYTE format) {
    return Rec(0x0243, B({0, format}) + std::string(10, '\0'));
}
// An RK number keeps two flags in its lowest bits: 2 marks an integer in the 30 bits above, 1 a
// value to divide by 100. 0x186 is 97 times 4 plus 2 and gives 97; 0x187 gives 0.97. Without the
// 2, the rest is the upper part of a double: 0x3FF00000 is 1.
std::string Rk(WORD row, WORD col, WORD xf, unsigned long rk) {
    return Rec(0x027E, W(row) + W(col) + W(xf) + L(rk));
}
std::string Biff2(const std::string& records) {
    return Rec(0x0009, W(2) + W(0x0010)) + records + Rec(0x000A, "");
}

class WksinFixtures : public ::testing::Test {
protected:
    Import Run(const std::string& bytes, WORD format) {
        return ImportSheet(engine, engine.dir().write("sheet.bin", bytes), format);
    }
    cEngine engine;
};

// Each case is a complete file in bytes and the complete list of records expected, names first, so
// an extra row or field fails too.
TEST_F(WksinFixtures, RowsAndFieldsAsTheReaderAssemblesThem) {
    struct Case {
        const char* what;
        std::string bytes;
        WORD format;
        std::vector<Record> records;
    };
    const std::string d93 = DateText(engine, 1993, 1, 1);
    // Twelve bytes, the length the formula records below give as W(12). The expected field is the
    // text 5/12/93 and not the stored value 0.004, with format byte 0xF5 and 0x75 alike.
    const std::string formula =
        B({0x05, 0x05, 0x00, 0x05, 0x0C, 0x00, 0x0C, 0x05, 0x5D, 0x00, 0x0C, 0x03});
    // A BIFF3 sheet of the CODEPAGE given and one label of these bytes.
    const auto labelIn = [](WORD codePage, const std::string& bytes) {
        return Biff3(Rec(0x0042, W(codePage)) +
                     Rec(0x0204, W(0) + W(0) + W(0) + W(static_cast<WORD>(bytes.size())) + bytes));
    };
    // Some numbers worked out: the WK1 INTEGER 0xFFFF is signed and gives -1, while BIFF2's 40000
    // stays positive. The WK3 small number 0x0190 is 400, even, and halved to 200. RK 0x40E09640
    // is the upper half of the double 33970; with DATEMODE 1 that is 1,462 days after 1 January
    // 1993, so 2 January 1997, and under General plain 33970. The text 1.500000 has eight
    // characters, so 22 spaces fill it up to 30.
    const std::vector<Case> cases = {
        {"a gap between two cells is a blank field; nothing after the last",
         Wk1(Wk1Label(0, 0, "a") + Wk1Label(3, 0, "d") + Wk1Label(1, 1, "b")),
         10,
         {{"A", "B", "C", "D"}, {"a", " ", " ", "d"}, {" ", "b"}}},
        {"a record that is no cell inside a row is passed over",
         Wk1(Wk1Label(0, 0, "a") + Rec(0x000C, B({0xFF}) + W(1) + W(0)) + Rec(0x0008, B({9})) +
             Wk1Label(2, 0, "c")),
         10,
         {{"A", "B", "C"}, {"a", " ", "c"}}},
        {"a file without its end record ends at its end",
         Wk1(Wk1Label(0, 0, "x"), false),
         10,
         {{"A"}, {"x"}}},
        {"serial 33,970 of format D1, protected or not, is 1 January 1993; an INTEGER too",
         Wk1(Wk1Cell(0x000E, 0x72, 0, 0, D(33970)) + Wk1Cell(0x000E, 0xF2, 1, 0, D(33970)) +
             Wk1Cell(0x000D, 0x72, 2, 0, W(20000)) + Wk1Cell(0x000E, 0xF2, 3, 0, D(20000)) +
             Wk1Cell(0x000D, 0xFF, 4, 0, W(0xFFFF))),
         10,
         {{"A", "B", "C", "D", "E"},
          {d93, d93, DateText(engine, 1954, 10, 3), DateText(engine, 1954, 10, 3), "-1"}}},
        {"a time of 0.75 is 18:00; the operator formula keeps its text",
         Wk1(Wk1Cell(0x000E, 0xF7, 0, 0, D(0.75)) +
             Wk1Cell(0x0010, 0xF5, 1, 0, D(0.004) + W(12) + formula) +
             Wk1Cell(0x0010, 0x75, 2, 0, D(0.004) + W(12) + formula) +
             Wk1Cell(0x000E, 0xFF, 3, 0, B({0, 0, 0, 0, 0, 0, 0xF0, 0x7F}))),
         10,
         {{"A", "B", "C", "D"}, {"18:00:00", "5/12/93", "5/12/93", "not a number"}}},
        {"release 2 labels are LICS",
         Wk1(Wk1Label(0, 0, "caf\xE9 \xD7")),
         10,
         {{"A"}, {"caf\xE9 \x8C"}}},
        {"small numbers; extended reals of exponent 0x7FFF and 0x0001",
         Wk3(Rec(0x0018, W(0) + B({0, 0}) + W(0x0065)) + Rec(0x0018, W(0) + B({0, 1}) + W(0x0190)) +
                 Rec(0x0017, W(0) + B({0, 2}) + B({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})) +
                 Rec(0x0017, W(0) + B({0, 3}) + B({0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00})),
             0, 3),
         11,
         {{"A", "B", "C", "D"}, {"0.3", "200", "not a number", "0"}}},
        {"a row format payload of 2,000 bytes is read to 256 columns and moved past",
         Wk3(Rec(0x0013, B({0, 0}) + W(0) + std::string(2000, '\x72')) +
             Rec(0x0017, W(0) + B({0, 0}) + X(33970))),
         11,
         {{"A"}, {d93}}},
        {"RK numbers; BIFF3 FORMULA option bits ask for recalculation only",
         Biff3(Rk(0, 0, 0, 0x186) + Rk(0, 1, 0, 0x187) + Rk(0, 2, 0, 0x3FF00000) +
               Rk(0, 3, 0, 0x3FF00001) + Rec(0x0206, W(0) + W(4) + W(0) + D(2.5) + W(3) + W(0))),
         13,
         {{"A", "B", "C", "D", "E"}, {"97", "0.97", "1", "0.01", "2.5"}}},
        {"without FORMAT records the built-in list: index 1 is six decimals in 30",
         Biff3(Xf3(0) + Xf3(1) + Rec(0x0203, W(0) + W(0) + W(1) + D(1.5))),
         13,
         {{"A"}, {"                      1.500000"}}},
        {"a FORMAT text names the kind; DATEMODE 1 counts from 1904",
         Biff3(Rec(0x0022, W(1)) + Rec(0x001E, B({7}) + "General") +
               Rec(0x001E, B({6}) + "d-m-yy") + Xf3(0) + Xf3(1) + Rk(0, 0, 1, 0x40E09640) +
               Rk(0, 1, 0, 0x40E09640)),
         13,
         {{"A", "B"}, {DateText(engine, 1997, 1, 2), "33970"}}},
        {"BIFF2 INTEGER is unsigned; booleans and errors as text",
         Biff2(Rec(0x0002, W(0) + W(0) + B({0, 0, 0}) + W(40000)) +
               Rec(0x0005, W(0) + W(1) + B({0, 0, 0}) + B({1, 0})) +
               Rec(0x0005, W(0) + W(2) + B({0, 0, 0}) + B({0x07, 1}))),
         12,
         {{"A", "B", "C"}, {"40000", "TRUE", "#DIV/0!"}}},
        {"labels in the file's CODEPAGE: Mac Roman (0x8000); a character 1252 lacks is ?",
         labelIn(0x8000, "\x8E\xA7\xB9"),
         13,
         {{"A"}, {"\xE9\xDF?"}}},
        {"code page 437", labelIn(437, "\x82\xE3"), 13, {{"A"}, {"\xE9?"}}},
        {"code page 850", labelIn(850, "\x82\xD5"), 13, {{"A"}, {"\xE9?"}}},
        {"code page 1252, by 0x8001", labelIn(0x8001, "\xE9\x80"), 13, {{"A"}, {"\xE9\x80"}}},
        {"cells out of row order are read by row; of a cell stored twice the last",
         Biff3(Rk(1, 0, 0, 0x0A) + Rk(0, 1, 0, 0x06) + Rk(0, 0, 0, 0x02) + Rk(0, 1, 0, 0x0E)),
         13,
         {{"A", "B"}, {"0", "3"}, {"2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Import got = Run(c.bytes, c.format);
        EXPECT_EQ(got.status, 0) << got.message;
        EXPECT_EQ(got.records, c.records);
    }
}

// One sheet, opened once and started twice: the texts must follow the number settings in force at
// each start, not those at the opening. Each row is compared with what DbFormatNumber writes and
// with fixed texts, so neither can drift alone.
TEST_F(WksinFixtures, NumbersFollowTheDatabasesSettingsAtEveryStart) {
    // A number, an amount, a date, a time and both, by FORMAT texts.
    std::string formats, xfs;
    for (const std::string format : {"General", "$#,##0.00", "m/d/yy", "h:mm:ss", "m/d/yy h:mm"}) {
        formats += Rec(0x001E, B({static_cast<int>(format.size())}) + format);
        // Each XF is 16 bytes, so the length so far divided by 16 is the index of the next: 0, 16
        // and 32 bytes give 0, 1 and 2. XF n thus uses FORMAT n, and the cell in column n uses XF
        // n.
        xfs += Xf3(static_cast<BYTE>(xfs.size() / 16));
    }
    std::string cells;
    const double values[] = {1234.5, 2.5, 33970, 0.75, 33970.5};
    for (WORD col = 0; col < 5; ++col)
        cells += Rec(0x0203, W(0) + W(col) + W(col) + D(values[col]));
    auto block = filtertest::ImportBlock(
        engine.dir().write("settings.xls", Biff3(formats + xfs + cells)), 13);
    block->session = engine.n();
    ASSERT_EQ(iexdb::OpenSourceWithoutPrompt(block.get()), 0) << iexdb::LastMessage();
    // What the engine writes for each value by the database's settings.
    auto engineTexts = [&] {
        auto text = [&](double value, WORD decimals, WORD kind, WORD option3) {
            char buffer[DB_NUMBERTEXTSIZE] = {};
            EXPECT_EQ(DbFormatNumber(engine.n(), 0, value, decimals, kind, 0, 0, option3, 0, 0, -1,
                                     buffer),
                      0);
            return std::string(buffer);
        };
        const double day = filters::SerialToDayNumber(33970);
        // Times are given in minutes of the day: noon is 12 × 60 = 720, and 0.75 of a day is 18 ×
        // 60 = 1,080. The added 1/120 minute is half a second, which keeps a cut to whole seconds
        // from landing on 11:59:59.
        const std::string noon = text(12 * 60 + 1.0 / 120, 0, DBTYPE_TIME, 0);
        return Record{text(1234.5, 0, DBTYPE_NUMBER, 1), text(2.5, 0, DBTYPE_MONEY, 1),
                      text(day, 0, DBTYPE_DATE, 0), text(18 * 60 + 1.0 / 120, 0, DBTYPE_TIME, 0),
                      text(day, 0, DBTYPE_DATE, 0) + "  " + noon};
    };
    auto firstRow = [&] {
        // The first IexImportNext gives the record of names; asking for record 1 then gives the
        // first sheet row. The global memory must stay locked while it is read, and SplitRecord
        // has its copy before the unlock.
        IexStartImport(block.get());
        EXPECT_EQ(IexImportNext(block.get()), 0);
        block->recordWanted = 1;
        EXPECT_EQ(IexImportNext(block.get()), 0) << iexdb::LastMessage();
        const Record row = SplitRecord(static_cast<const char*>(GlobalLock(block->recordBuffer)));
        GlobalUnlock(block->recordBuffer);
        return row;
    };
    const Record usual = firstRow();
    EXPECT_EQ(usual, engineTexts());
    EXPECT_EQ(usual, (Record{"1234.5", "2.5", "01/01/1993", "18:00:00", "01/01/1993  12:00:00"}));

    // Other settings, taken when the same source starts again.
    DBINTLSETTINGS settings{};
    ASSERT_EQ(DbGetIntlSettings(engine.n(), &settings), 0);
    settings.decimalSeparator = ',';
    settings.thousandsSeparator = '.';
    settings.dateOrder = 2;
    settings.dateSeparator = '.';
    settings.timeSeparator = '.';
    ASSERT_EQ(DbSetIntlSettings(engine.n(), &settings), 0);
    // The source is not opened again: only the start of the import lies between the change and the
    // new row, so the new settings must be taken up there.
    const Record changed = firstRow();
    EXPECT_EQ(changed, engineTexts());
    EXPECT_EQ(changed, (Record{"1234,5", "2,5", "01.01.1993", "18.00.00", "01.01.1993  12.00.00"}));
    IexCloseSource(block.get());
    if (block->recordBuffer != nullptr)
        GlobalFree(block->recordBuffer);
}

TEST_F(WksinFixtures, RecordsAcrossTheReadAheadArriveWhole) {
    // Labels of every length up to 300 bytes, more than twice the bytes
    // read ahead at a time: record headers and bodies fall across its ends.
    std::string cells;
    std::vector<Record> expected{{"A", "B"}};
    for (WORD row = 0; cells.size() < 3 * 65540; ++row) {
        const std::string text(1 + row % 300, static_cast<char>('a' + row % 26));
        cells += Rec(0x0204, W(row) + W(0) + W(0) + W(static_cast<WORD>(text.size())) + text);
        // The row number as an RK integer: row 5 is 5 × 4 + 2 = 22. As each row carries its own
        // number, a lost or repeated record shows in the comparison.
        cells += Rk(row, 1, 0, (static_cast<unsigned long>(row) << 2) | 2);
        expected.push_back({text, std::to_string(row)});
    }
    const Import got = Run(Biff3(cells), 13);
    ASSERT_EQ(got.status, 0) << got.message;
    EXPECT_EQ(got.records, expected);
}

TEST_F(WksinFixtures, Wk3RowFormatsHoldForEveryRowAndForRowsThatShareThem) {
    // Row 1,500 formats column A as a date; row 1,501 takes row 1,500's
    // formats, row 1,502 those of a row that has none.
    const auto rowFormat = [](WORD row, BYTE kind, const std::string& payload) {
        // Kind 0 carries formats of its own; kind 2 names another row in its last two bytes.
        return Rec(0x0013, B({0, kind}) + W(row) + payload);
    };
    const auto cell = [](WORD row) { return Rec(0x0017, W(row) + B({0, 0}) + X(33970)); };
    const Import got =
        Run(Wk3(rowFormat(1500, 0, B({0x72, 0, 0, 0})) + rowFormat(1501, 2, W(0) + W(1500)) +
                    rowFormat(1502, 2, W(0) + W(9)) + cell(1500) + cell(1501) + cell(1502),
                1502, 0),
            11);
    ASSERT_EQ(got.status, 0) << got.message;
    // Names and rows 0 to 1502 make 1,504 records, so sheet row r is records[r + 1]; the empty
    // rows before row 1500 count as well.
    ASSERT_EQ(got.records.size(), 1504u);
    const std::string d93 = DateText(engine, 1993, 1, 1);
    EXPECT_EQ(got.records[1501], (Record{d93}));
    EXPECT_EQ(got.records[1502], (Record{d93}));
    EXPECT_EQ(got.records[1503], (Record{"33970"}));
}

TEST_F(WksinFixtures, ColumnNamesAndAUsedRangeFromTheCells) {
    // No DIMENSIONS: the range is that of the cells, A to IV.
    std::string cells;
    // The edges of column naming: 25 is Z, the last single letter, 26 is AA, and 255 is IV, the
    // last column a BIFF sheet has.
    for (WORD col : {0, 25, 26, 255})
        cells += Rk(0, col, 0, 0x06);
    const Import got = Run(Biff3(cells), 13);
    ASSERT_EQ(got.status, 0) << got.message;
    ASSERT_EQ(got.records.at(0).size(), 256u);
    EXPECT_EQ(got.records[0][0], "A");
    EXPECT_EQ(got.records[0][25], "Z");
    EXPECT_EQ(got.records[0][26], "AA");
    EXPECT_EQ(got.records[0][255], "IV");
    // DIMENSIONS that do not cover a cell give way to the cells.
    const Import narrow = Run(Biff3(Rec(0x0200, W(0) + W(1) + W(1) + W(2) + W(0)) +
                                    Rk(0, 0, 0, 0x06) + Rk(2, 3, 0, 0x0A)),
                              13);
    ASSERT_EQ(narrow.status, 0) << narrow.message;
    // The DIMENSIONS cover only row 0 and column B, as their last row and column are given plus
    // one. Cell D3 lies outside, so the range grows to columns A to D and three rows. The row
    // without cells is one empty field, not a run of spaces.
    EXPECT_EQ(narrow.records,
              (std::vector<Record>{{"A", "B", "C", "D"}, {"1"}, {""}, {" ", " ", " ", "2"}}));
    // A sheet without cells has the one field "empty".
    const Import empty = Run(Biff3(""), 13);
    EXPECT_EQ(empty.records, (std::vector<Record>{{"empty"}}));
}

TEST_F(WksinFixtures, RecordsAskedForOutOfOrder) {
    std::string cells;
    for (WORD row = 0; row < 5; ++row)
        cells += Wk1Label(0, row, "r" + std::to_string(row + 1));
    auto block = filtertest::ImportBlock(engine.dir().write("rows.wk1", Wk1(cells)), 10);
    block->session = engine.n();
    ASSERT_EQ(iexdb::OpenSourceWithoutPrompt(block.get()), 0);
    EXPECT_EQ(block->sourceRecords, 5);
    auto read = [&](LONG n) {
        // Only the request for record 0 sets restart, so going back from record 3 to 2 has to work
        // without one, as does skipping from 3 to 5.
        block->restart = n == 0 ? 1 : 0;
        block->recordWanted = n;
        const SHORT status = IexReadRecord(block.get());
        std::string text;
        if (status == 0) {
            text = static_cast<const char*>(GlobalLock(block->recordBuffer));
            GlobalUnlock(block->recordBuffer);
        }
        return std::pair{status, text};
    };
    EXPECT_EQ(read(0), (std::pair<SHORT, std::string>{0, "A"}));
    EXPECT_EQ(block->recordWanted, 0);
    EXPECT_EQ(read(3).second, "r3");
    EXPECT_EQ(read(2).second, "r2");
    EXPECT_EQ(read(3).second, "r3");
    EXPECT_EQ(read(5).second, "r5");
    // Record 6 lies one past the five rows: the answer is end of source, and the buffer is null
    // afterwards, so there is nothing to free, unlike in the settings test.
    EXPECT_EQ(read(6).first, IE_END_OF_SOURCE);
    EXPECT_EQ(block->recordBuffer, nullptr);
    IexCloseSource(block.get());
}

TEST_F(WksinFixtures, DamagedFilesAreRefusedNamingTheRecord) {
    struct Case {
        const char* what;
        std::string bytes;
        WORD format;
        const char* message;
    };
    // Offset 6 is the first record after the opening one. The column case stores 300 counted from
    // 0, so the message names 301; columns stop at IV, the 256th. The WK1 formula promises 40
    // bytes with none behind it, and the first case 500 with two.
    const std::vector<Case> cases = {
        {"a length past the end of the file", Rec(0x0000, W(0x0406)) + W(0x000F) + W(500) + "ab",
         10, "record 0x000F at offset 6 is 500 bytes long, past the end"},
        {"an empty cell body", Wk1(Rec(0x000F, "")), 10,
         "LABEL record 0x000F at offset 6 holds 0 bytes"},
        {"a cut header", Rec(0x0000, W(0x0406)) + "\x0F\x00", 10,
         "ends inside the header of a record at offset 6"},
        {"a short DIMENSIONS", Biff3(Rec(0x0200, W(0))), 13, "DIMENSIONS record 0x0200"},
        {"a short XF", Biff3(Rec(0x0243, "")), 13, "XF record 0x0243"},
        {"a short RANGE", Wk1(Rec(0x0006, W(0))), 10, "RANGE record 0x0006"},
        {"a row format entry cut short", Wk3(Rec(0x0013, B({0, 0}) + W(0) + B({0x71, 0, 0}))), 11,
         "row format record 0x0013"},
        {"a column beyond IV", Biff3(Rk(0, 300, 0, 2)), 13, "column 301"},
        {"a formula longer than its record", Wk1(Wk1Cell(0x0010, 0xFF, 0, 0, D(1) + W(40))), 10,
         "past the end of its record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Import got = Run(c.bytes, c.format);
        EXPECT_EQ(got.status, IEERR_CANNOT_OPEN);
        EXPECT_NE(got.message.find("damaged"), std::string::npos) << got.message;
        EXPECT_NE(got.message.find(c.message), std::string::npos) << got.message;
    }
}

TEST_F(WksinFixtures, ATextPastItsRecordIsCutThereWithAWarning) {
    // The label says 10 bytes and has three. Unlike a bad record length this does not refuse the
    // file: the status stays 0, and the message carries the warning.
    const Import got = Run(Biff3(Rec(0x0204, W(2) + W(1) + W(0) + W(10) + "abc")), 13);
    ASSERT_EQ(got.status, 0) << got.message;
    // Rows count from the top of the sheet, so row 2 from 0 is record 3. The record holds one
    // field although the label stands in column B: without DIMENSIONS the fields begin at the
    // first column in use.
    EXPECT_EQ(got.records.at(3), (Record{"abc"}));
    EXPECT_NE(got.message.find("row 3, column B"), std::string::npos) << got.message;
    // A whole long label is kept (no cut at 248 bytes).
    const std::string longText(1000, 'x');
    const Import whole = Run(Biff3(Rec(0x0204, W(0) + W(0) + W(0) + W(1000) + longText)), 13);
    EXPECT_EQ(whole.records.at(1), (Record{longText}));
}

} // namespace
