// The real sample files of the corpus, imported through the import/export
// engine and wksin.so.

#include "filters/wksin/sheet_import.h"
#include "filters/wksin/tests/sheet_test_support.h"
#include "platform/win/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace wkstest;
namespace fs = std::filesystem;

// The corpus must be there: without it CorpusDir throws and the test fails,
// never skips.
fs::path Corpus() {
    return testkit::CorpusDir();
}

// The format a file of the corpus is read as, by its folder.
WORD FormatOfFolder(const fs::path& file) {
    // Only the folder right above the file counts: lotus/wk1/a.wk1 gives wk1 and so 10, whatever
    // the file's own extension says.
    const std::string folder = file.parent_path().filename().string();
    // The wks and wk1 folders share format 10. A new folder of readable files needs its entry
    // here, or its files are taken for ones to be refused.
    static const std::map<std::string, WORD> formats = {
        {"wks", 10}, {"wk1", 10}, {"wk3", 11}, {"biff2", 12}, {"biff3", 13}, {"biff4", 14}};
    const auto it = formats.find(folder);
    // A folder that is not in the table, such as refuse, gives 0. No format from 10 to 14 equals
    // 0, so the first test accepts no successful import of such a file, and the xlrd test skips it
    // as below 12.
    return it == formats.end() ? 0 : it->second;
}

// Each file under lotus and excel is read in all five formats, twice over: through the engine and
// straight from memory. A read may succeed only in the format of the file's folder; any other
// outcome has to be a refusal with a message.
TEST(WksinCorpus, EveryFileImportsOrIsRefusedAsEveryFormat) {
    const fs::path corpus = Corpus();
    cEngine engine;
    int files = 0;
    for (const char* kind : {"lotus", "excel"}) {
        for (const auto& entry : fs::recursive_directory_iterator(corpus / kind)) {
            if (!entry.is_regular_file())
                continue;
            ++files;
            // The folder's format is the one allowed to succeed, not one that has to:
            // sheetjs_CRLFR9.FM3 lies in wk3 and the .xlw workbook in biff4, yet both are refused
            // in every format.
            const WORD own = FormatOfFolder(entry.path());
            const std::string bytes = testkit::ReadFileBytes(entry.path());
            for (WORD format = 10; format <= 14; ++format) {
                SCOPED_TRACE(entry.path().filename().string() + " as " + std::to_string(format));
                const Import got = ImportSheet(engine, entry.path(), format);
                if (got.status == 0) {
                    EXPECT_EQ(format, own);
                    // Record 0 holds the column names, and a 16-bit row number counts at most
                    // 65,536 rows, so 65,537 records are the most a sheet can give.
                    EXPECT_LT(got.records.size(), 65538u);
                } else {
                    EXPECT_EQ(got.status, IEERR_CANNOT_OPEN);
                    EXPECT_FALSE(got.message.empty());
                }
                // The whole image read in memory, as the fuzz targets do.
                const SHORT whole = wksin::ReadSheetBytes(
                    format, std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()),
                    engine.n());
                // The two routes have to agree on whether the file is readable. The status codes
                // are not compared, so they may report a refusal differently.
                EXPECT_EQ(whole == 0, got.status == 0);
            }
        }
    }
    // With empty folders the loops above would check nothing and pass; this floor makes a corpus
    // that has shrunk fail.
    EXPECT_GE(files, 40);
}

// Refused whatever format is asked for: 14 files in five formats make 70 imports. The message has
// to tell what the file really is, even when the format asked for belongs to the other family.
TEST(WksinCorpus, RefusedFilesAreNamedByTheirKind) {
    const fs::path corpus = Corpus();
    struct Case {
        const char* file;
        const char* kind;
    };
    const Case cases[] = {
        {"lotus/refuse/opf_KSBASE.WQ1", "Quattro Pro"},
        {"lotus/refuse/sheetjs_CRLFR9.WK4", "WK4"},
        {"lotus/refuse/sheetjs_crlfw4_3.wks", "0x00FF"},
        {"lotus/refuse/sheetjs_write_L9.123", ".123"},
        {"lotus/wk3/sheetjs_CRLFR9.FM3", "no worksheet"},
        {"excel/biff4/freexl_simple2003_4WB.xlw", "workbook"},
        {"excel/refuse/edr_Test_git_issue_368_header.xls", "0x0809"},
        {"excel/refuse/edr_as3xls_BIFF5.xls", "Excel 5 or later"},
        {"excel/refuse/freexl_simple2003_5WB.xls", "Excel 5 or later"},
        {"excel/refuse/freexl_simple2003_biff8.xls", "Excel 5 or later"},
        {"excel/refuse/poi_testEXCEL_5.xls", "Excel 5 or later"},
        {"excel/refuse/poi_testEXCEL_95.xls", "Excel 5 or later"},
        {"excel/refuse/sheetjs_CRLFX5_5.XLS", "Excel 5 or later"},
        {"excel/refuse/xlrd_ragged.xls", "Excel 5 or later"},
    };
    cEngine engine;
    for (const Case& c : cases) {
        for (WORD format = 10; format <= 14; ++format) {
            SCOPED_TRACE(std::string(c.file) + " as " + std::to_string(format));
            const Import got = ImportSheet(engine, corpus / c.file, format);
            EXPECT_EQ(got.status, IEERR_CANNOT_OPEN);
            EXPECT_NE(got.message.find(c.kind), std::string::npos) << got.message;
        }
    }
}

// Fixed expectations, file by file. Record 0 is the column names, so sheet row n is records[n] and
// the loops over cells start at 1.
TEST(WksinCorpus, FilesGiveTheirMakersValues) {
    const fs::path corpus = Corpus();
    cEngine engine;
    const std::string feb22 = DateText(engine, 2007, 2, 22), jan19 = DateText(engine, 2002, 1, 19);
    // The as3xls sheet in its three kinds: the same records.
    std::vector<Record> as3xls;
    for (const auto& [file, format] : {std::pair{"excel/biff2/edr_as3xls_BIFF2.xls", 12},
                                       std::pair{"excel/biff3/edr_as3xls_BIFF3.xls", 13},
                                       std::pair{"excel/biff4/edr_as3xls_BIFF4.xls", 14}}) {
        SCOPED_TRACE(file);
        const Import got = ImportSheet(engine, corpus / file, static_cast<WORD>(format));
        ASSERT_EQ(got.status, 0) << got.message;
        ASSERT_EQ(got.records.size(), 11u);
        EXPECT_EQ(got.records[1],
                  (Record{"1", "Hi", "10.22", "14.754317602356753", "21.04107572533686"}));
        std::vector<std::string> columnC;
        for (std::size_t r = 1; r < got.records.size(); ++r)
            columnC.push_back(got.records[r].at(2));
        EXPECT_EQ(columnC, (std::vector<std::string>{"10.22", feb22, jan19, "Saturday", "0.33",
                                                     "19", "Goog", "12.19", "99", "1385729.234"}));
        // The BIFF2 file comes first and sets the standard; BIFF3 and BIFF4 then have to match it
        // record for record.
        if (as3xls.empty())
            as3xls = got.records;
        EXPECT_EQ(got.records, as3xls);
    }

    // Both twins as their DATEMODE says (the stored serials are the same, so
    // the 1904 file's dates lie 1,462 days later), with the same time.
    const Import plain = ImportSheet(engine, corpus / "excel/biff4/freexl_simple2003_4.xls", 14);
    const Import shifted =
        ImportSheet(engine, corpus / "excel/biff4/freexl_simple2003_4_1904.xls", 14);
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(shifted.status, 0);
    // The same stored serial in both files: 1 October 1967 plus 1,462 days is 2 October 1971, four
    // years of 1,461 days and one day more.
    EXPECT_EQ(plain.records.at(4).at(3), DateText(engine, 1967, 10, 1));
    EXPECT_EQ(shifted.records.at(4).at(3), DateText(engine, 1971, 10, 2));
    EXPECT_EQ(shifted.records.at(3).at(5), DateText(engine, 2008, 12, 1));
    // The time is the fraction of the serial, and the two date systems differ by whole days, so it
    // must not move.
    EXPECT_EQ(plain.records.at(2).at(5), "23:34:04");
    EXPECT_EQ(shifted.records.at(2).at(5), "23:34:04");

    // Excel 2.0's own formats: every cell a number, n mod 10.
    const Import formats =
        ImportSheet(engine, corpus / "excel/biff2/edr_Test_git_issue_368_formats.xls", 12);
    ASSERT_EQ(formats.status, 0);
    // 42 values under the row of names, so at least 43 records. The last, n = 41, is records[42]
    // and has to read 1.
    ASSERT_GE(formats.records.size(), 43u);
    for (int n = 0; n < 42; ++n)
        EXPECT_EQ(formats.records[static_cast<std::size_t>(n) + 1].at(0), std::to_string(n % 10));

    // Cells stored column by column, each XF given by the IXFE before it.
    const Import ixfe =
        ImportSheet(engine, corpus / "excel/biff2/edr_Test_git_issue_368_ixfe.xls", 12);
    ASSERT_EQ(ixfe.status, 0);
    ASSERT_GE(ixfe.records.size(), 3u);
    EXPECT_EQ(Record(ixfe.records[1].begin(), ixfe.records[1].begin() + 3),
              (Record{"BIFF2", "1234.5678", "1234"}));
    EXPECT_EQ(Record(ixfe.records[2].begin(), ixfe.records[2].begin() + 3),
              (Record{"BIFF2!", "8765.4321", "4321"}));

    // Formula results that are errors, and the error constants.
    const Import errors =
        ImportSheet(engine, corpus / "excel/biff3/edr_Test_git_issue_466_biff3.xls", 13);
    ASSERT_EQ(errors.status, 0);
    const Record errorTexts = {"#DIV/0!", "#N/A", "#VALUE!", "#NAME?", "#REF!"};
    EXPECT_EQ(errors.records,
              (std::vector<Record>{{"A", "B", "C", "D", "E"}, errorTexts, errorTexts}));

    // Texts that must be there.
    auto holds = [](const Import& got, const std::vector<std::string>& texts) {
        // A text counts as found when it is part of a field, so 11 would also match 110, and the
        // record of names is searched too.
        for (const std::string& t : texts) {
            bool found = false;
            for (const Record& r : got.records)
                for (const std::string& f : r)
                    found = found || f.find(t) != std::string::npos;
            EXPECT_TRUE(found) << t;
        }
    };
    holds(ImportSheet(engine, corpus / "excel/biff3/poi_testEXCEL_3.xls", 13),
          {"Season beginning August", "USDA", "347", "228"});
    holds(ImportSheet(engine, corpus / "excel/biff4/poi_testEXCEL_4.xls", 14),
          {"Size", "Returns", "11", "784"});

    // 65,535 rows declared, no FORMAT records: the 108 labels, then the end.
    const Import labels =
        ImportSheet(engine, corpus / "excel/biff4/xlrd_biff4_no_format_no_window2.xls", 14);
    ASSERT_EQ(labels.status, 0);
    // This count follows the rows declared and leaves out the names, while the records that arrive
    // end with the last stored row: 28 below, which is the names and 27 rows.
    EXPECT_EQ(labels.sourceRecords, 65535);
    // A label, even an empty one, is a field of its text; a cell that is not
    // there is a blank.
    std::size_t cells = 0;
    for (std::size_t r = 1; r < labels.records.size(); ++r)
        for (const std::string& f : labels.records[r])
            cells += f != " " ? 1 : 0;
    EXPECT_EQ(labels.records.size(), 28u);
    EXPECT_EQ(labels.records[1], (Record{"ID", "TOTAL", "MAIN", "SUB"}));
    EXPECT_EQ(labels.records[27], (Record{"Z", "GIFTWARE", "Giftware", ""}));
    EXPECT_EQ(cells, 108u);

    // The three Lotus kinds of one small sheet: the same records.
    std::vector<Record> small;
    for (const auto& [file, format] : {std::pair{"lotus/wks/sheetjs_write_L1.wks", 10},
                                       std::pair{"lotus/wk1/sheetjs_write_L2.wk1", 10},
                                       std::pair{"lotus/wk1/sheetjs_write_Led.wke", 10},
                                       std::pair{"lotus/wk3/sheetjs_write_L3.wk3", 11}}) {
        SCOPED_TRACE(file);
        const Import got = ImportSheet(engine, corpus / file, static_cast<WORD>(format));
        ASSERT_EQ(got.status, 0) << got.message;
        if (small.empty()) {
            small = got.records;
            // The last number needs all 17 significant digits: cut to 0.3 it would name a
            // different double.
            EXPECT_EQ(small.at(3),
                      (Record{"foo", "bar", DateText(engine, 2014, 2, 19), "0.30000000000000004"}));
        }
        EXPECT_EQ(got.records, small);
    }

    // The other program's WKS dialect: its 0x54xx records passed over.
    const Import dialect = ImportSheet(engine, corpus / "lotus/wks/sheetjs_crlfw4_2.wks", 10);
    ASSERT_EQ(dialect.status, 0);
    // The literal is split because a hex escape takes every hex digit after it, and d, e and f are
    // hex digits: \x01def would be one escape.
    EXPECT_EQ(dialect.records.at(1), (Record{"Normal", "abc\xFF\x01"
                                                       "def"}));

    // 1,029 numbers and 5 labels.
    const Import trend = ImportSheet(engine, corpus / "lotus/wk3/opf_PEYTREND.WK3", 11);
    ASSERT_EQ(trend.status, 0);
    std::size_t numbers = 0, texts = 0;
    for (std::size_t r = 1; r < trend.records.size(); ++r)
        for (const std::string& f : trend.records[r]) {
            // A field is a number when strtod uses up all of it. An empty field would pass that
            // test, as its end is its start, hence the check for empty. A lone space converts
            // nothing, stops at the space and is neither number nor text.
            char* end = nullptr;
            std::strtod(f.c_str(), &end);
            if (!f.empty() && end != nullptr && *end == '\0')
                ++numbers;
            else if (f != " ")
                ++texts;
        }
    EXPECT_EQ(numbers, 1029u);
    EXPECT_EQ(texts, 5u);
}

TEST(WksinCorpus, LineBreaksInsideCellsArriveAsTheEnginesPair) {
    const fs::path corpus = Corpus();
    const std::string broken = "abc\xFF\x01"
                               "def";
    struct Case {
        const char* file;
        WORD format;
        // The row indexes the records, so 1 is the first sheet row below the names; the column
        // counts from 0. Row 1, column 1 is cell B1.
        std::size_t row, column;
    };
    const Case cases[] = {
        {"excel/biff2/sheetjs_CRLFX5_2.XLS", 12, 1, 1},
        {"excel/biff2/sheetjs_CRLFX5_2.XLS", 12, 2, 1},
        {"excel/biff3/sheetjs_CRLFX5_3.XLS", 13, 1, 1},
        {"excel/biff3/sheetjs_CRLFX5_3.XLS", 13, 2, 1},
        {"excel/biff4/sheetjs_CRLFX5_4.XLS", 14, 1, 1},
        {"excel/biff4/sheetjs_CRLFX5_4.XLS", 14, 2, 1},
        {"excel/biff4/sheetjs_CRLFR9_4.XLS", 14, 1, 1},
        {"lotus/wk3/sheetjs_CRLFR9.WK3", 11, 1, 1},
        {"lotus/wk3/sheetjs_CRLFR9.WK3", 11, 2, 1},
        {"lotus/wk3/sheetjs_crlfq9.wk3", 11, 2, 1},
        {"lotus/wks/sheetjs_crlfw4_2.wks", 10, 1, 1},
        // Quattro's release 2 files: a label, and a formula's STRING result.
        {"lotus/wks/sheetjs_crlfq9.wks", 10, 2, 1},
        {"lotus/wk1/sheetjs_crlfq9.wk1", 10, 2, 1},
    };
    cEngine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " row " + std::to_string(c.row));
        const Import got = ImportSheet(engine, corpus / c.file, c.format);
        ASSERT_EQ(got.status, 0) << got.message;
        ASSERT_GT(got.records.size(), c.row);
        ASSERT_GT(got.records[c.row].size(), c.column);
        EXPECT_EQ(got.records[c.row][c.column], broken);
    }
}

// Every cell xlrd finds in a file, one a line: row, column, kind and value,
// tab-separated, in UTF-8. Dates come as their six parts by the file's
// DATEMODE; a line break inside a text, whatever its form, as \n.
const char* kXlrdCells = R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], logfile=open('/dev/null', 'w'))
s = b.sheet_by_index(0)
for r in range(s.nrows):
    for c in range(s.ncols):
        t, v = s.cell_type(r, c), s.cell_value(r, c)
        if t == xlrd.XL_CELL_NUMBER: v = repr(v)
        elif t == xlrd.XL_CELL_TEXT: v = v.replace('\r\n', '\n').replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n')
        elif t == xlrd.XL_CELL_DATE: v = ' '.join(str(p) for p in xlrd.xldate_as_tuple(v, b.datemode))
        elif t == xlrd.XL_CELL_BOOLEAN: v = 'TRUE' if v else 'FALSE'
        elif t == xlrd.XL_CELL_ERROR: v = xlrd.error_text_from_code[v]
        else: continue
        print('%d\t%d\t%d\t%s' % (r, c, t, v))
)";

// xlrd acts as a second reader: the script above goes into a temporary directory, runs once for
// each sheet, and prints the cells the import must match. Cells that xlrd calls empty or blank are
// not printed, so the check goes from its cells to ours and not back.
TEST(WksinCorpus, ExcelSheetsGiveTheValuesXlrdGives) {
    const fs::path corpus = Corpus();
    testkit::TempDir dir;
    const std::string script = dir.write("cells.py", kXlrdCells);
    cEngine engine;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus / "excel")) {
        const WORD format = FormatOfFolder(entry.path());
        // xlrd reads a workbook's first sheet; WKSIN refuses workbooks.
        if (!entry.is_regular_file() || format < 12 || entry.path().extension() == ".xlw")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const Import got = ImportSheet(engine, entry.path(), format);
        ASSERT_EQ(got.status, 0) << got.message;
        std::string out;
        ASSERT_TRUE(filtertest::RunTool(
            "/usr/bin/python3 '" + script + "' '" + entry.path().string() + "'", out))
            << "xlrd (Debian python3-xlrd, installed by scripts/install-deps): " << out;
        std::istringstream lines(out);
        std::string line;
        int cells = 0;
        while (std::getline(lines, line)) {
            const Record cell = SplitRecord(line.c_str(), '\t');
            // The script turns tabs and line breaks inside texts into escapes, so a tab splits
            // only between the four fields and a line is one whole cell.
            ASSERT_EQ(cell.size(), 4u) << line;
            // xlrd counts rows from 0 and has no record of names: its row 0 is our records[1],
            // while the columns agree. The trace counts both from 1.
            const std::size_t row = std::stoul(cell[0]) + 1, column = std::stoul(cell[1]);
            const int kind = std::stoi(cell[2]);
            SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column + 1));
            ASSERT_LT(row, got.records.size());
            ASSERT_LT(column, got.records[row].size());
            std::string ours = got.records[row][column];
            // The engine's two bytes become a backslash and an n, the form the script prints. The
            // loop ends because the replacement does not contain the pair it looks for.
            for (std::size_t at; (at = ours.find("\xFF\x01")) != std::string::npos;)
                ours.replace(at, 2, "\\n");
            const std::string& theirs = cell[3];
            if (kind == 2) {
                // Compared as doubles, since the spellings differ: Python writes 97.0 where the
                // import gives 97.
                EXPECT_EQ(std::strtod(ours.c_str(), nullptr), std::strtod(theirs.c_str(), nullptr))
                    << ours << " / " << theirs;
            } else if (kind == 3) {
                // xldate_as_tuple gives year, month and day as 0 for a serial below 1, which is a
                // time alone: 0 0 0 23 34 4 has to read 23:34:04. With a year, the field has to be
                // the date only.
                int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
                std::istringstream(theirs) >> y >> m >> d >> hh >> mm >> ss;
                char time[16];
                std::snprintf(time, sizeof time, "%02d:%02d:%02d", hh, mm, ss);
                EXPECT_EQ(ours, y == 0 ? std::string(time) : DateText(engine, y, m, d));
            } else {
                // Texts, booleans and errors: the import delivers code page 1252 and the script
                // UTF-8, so ours is converted before comparing.
                EXPECT_EQ(win::Cp1252ToUtf8(ours), theirs);
            }
            ++cells;
        }
        EXPECT_GT(cells, 0);
        ++files;
    }
    // An exact count: adding a readable sheet to biff2, biff3 or biff4 means raising it, and a
    // file that drops out of the loop is noticed.
    EXPECT_EQ(files, 20);
}

// The CSV that ssconvert wrote for a file, captured once into tests/data:
// rows of fields, quotes undone.
std::vector<Record> ReadCsv(const fs::path& file) {
    std::vector<Record> rows;
    const std::string text = testkit::ReadFileBytes(file);
    // A row starts as one empty field, so a blank line gives a record of one empty field. The line
    // a,"b ""c""", gives three fields: a, b "c" and an empty one.
    Record row(1);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Two quotes together inside a quoted field stand for one; this has to be asked before
            // the single quote, which ends the quoting. The index moves past the second so that it
            // is not read again.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                row.back() += text[++i];
            else if (c == '"')
                quoted = false;
            else
                row.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.emplace_back();
        } else if (c == '\n') {
            // A row is stored at its line end only, so the captured files have to end with one.
            rows.push_back(row);
            row.assign(1, std::string());
        } else {
            row.back() += c;
        }
    }
    return rows;
}

TEST(WksinCorpus, RealWk1FilesGiveTheValuesAnOpenReaderGives) {
    const fs::path corpus = Corpus();
    cEngine engine;
    const fs::path data = testkit::SourceDir() / "filters/wksin/tests/data";
    for (const char* name : {"KSBASE", "PEYNEVAL", "PF", "PFVALUES"}) {
        SCOPED_TRACE(name);
        const Import got =
            ImportSheet(engine, corpus / "lotus/wk1" / (std::string("opf_") + name + ".WK1"), 10);
        ASSERT_EQ(got.status, 0) << got.message;
        const auto expected = ReadCsv(data / (std::string("opf_") + name + ".ssconvert.csv"));
        ASSERT_FALSE(expected.empty());
        // ssconvert leaves out the rows above the first cell; so does the
        // comparison.
        std::size_t first = 1;
        // Starts at 1 to pass the names, then moves over rows of nothing but blanks. With two
        // empty rows on top it becomes 3, and CSV row r is records[3 + r].
        while (first < got.records.size() &&
               std::all_of(got.records[first].begin(), got.records[first].end(),
                           [](const std::string& f) { return f.empty() || f == " "; }))
            ++first;
        int compared = 0;
        for (std::size_t r = 0; r < expected.size(); ++r) {
            ASSERT_LT(first + r, got.records.size());
            const Record& ours = got.records[first + r];
            for (std::size_t c = 0; c < expected[r].size(); ++c) {
                const std::string want = expected[r][c];
                // A record ends at its last cell, so it can be shorter than the CSV row; a field
                // that is not there counts as empty.
                const std::string have =
                    c < ours.size() ? win::Cp1252ToUtf8(ours[c]) : std::string();
                SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
                if (want.empty()) {
                    EXPECT_TRUE(have.empty() || have == " ") << have;
                    continue;
                }
                ++compared;
                char* wantEnd = nullptr;
                char* haveEnd = nullptr;
                const double w = std::strtod(want.c_str(), &wantEnd);
                const double h = std::strtod(have.c_str(), &haveEnd);
                // Compared as numbers only if strtod uses up both texts. An empty field of ours
                // would look used up too, so it is ruled out; the wanted text cannot be empty
                // here.
                if (*wantEnd == '\0' && !have.empty() && *haveEnd == '\0') {
                    EXPECT_EQ(w, h) << want << " / " << have;
                } else if (want == "#NUM!") {
                    EXPECT_EQ(have, "not a number");
                } else if (want.size() == 10 && want[4] == '/' && want[7] == '/') {
                    // A date comes as yyyy/mm/dd: 1993/01/01 has its slashes at 4 and 7, and the
                    // parts start at 0, 5 and 8.
                    EXPECT_EQ(have,
                              DateText(engine, std::stoi(want.substr(0, 4)),
                                       std::stoi(want.substr(5, 2)), std::stoi(want.substr(8, 2))));
                } else {
                    EXPECT_EQ(have, want);
                }
            }
        }
        EXPECT_GT(compared, 500);
    }
}

} // namespace
