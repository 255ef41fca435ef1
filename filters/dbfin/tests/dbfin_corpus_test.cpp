// The real dBASE and Paradox tables of the corpus, imported through the
// import/export engine and dbfin.so on a session of the real engine.

#include "filters/dbfin/tests/table_import_harness.h"
#include "platform/win/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using dbftest::ImportSession;
using dbftest::ImportTable;
using dbftest::Record;
using dbftest::TableImport;

fs::path Corpus(const std::string& relative) {
    return testkit::CorpusDir() / relative;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<fs::path> FilesUnder(const std::string& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(Corpus(dir)))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::size_t FieldIndex(const TableImport& t, const std::string& name) {
    const auto it = std::find(t.names.begin(), t.names.end(), name);
    return static_cast<std::size_t>(it - t.names.begin());
}

bool Mentions(const std::vector<std::string>& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

TEST(DbfinCorpus, EveryFileImportsOrIsRefusedPlainlyInEveryFormat) {
    ZV_REQUIRE_CORPUS();
    ImportSession session;
    for (const std::string dir : {"dbase", "paradox"}) {
        for (const fs::path& file : FilesUnder(dir)) {
            for (WORD format = 4; format <= 8; ++format) {
                SCOPED_TRACE(file.filename().string() + " as format " + std::to_string(format));
                const TableImport t = ImportTable(file, format, session.n());
                if (t.openStatus != 0) {
                    EXPECT_EQ(t.openStatus, IEERR_CANNOT_OPEN);
                    EXPECT_NE(t.refusal.find(file.filename().string()), std::string::npos)
                        << t.refusal;
                    continue;
                }
                if (t.status == IE_DBF_END_OF_SOURCE) {
                    EXPECT_LE(static_cast<LONG>(t.records.size()), t.count);
                    EXPECT_EQ(t.types.size(), t.names.size());
                    for (const Record& r : t.records)
                        ASSERT_EQ(r.size(), t.names.size()) << "every record has every field";
                } else {
                    // Refused while reading: types that cannot be read, or
                    // damage found on the way, always with the reason.
                    EXPECT_TRUE(t.status == 16 || t.status == 3) << t.status;
                    EXPECT_FALSE(t.refusal.empty());
                }
            }
        }
    }
}

TEST(DbfinCorpus, RefusedTablesSayWhatTheyAre) {
    ZV_REQUIRE_CORPUS();
    ImportSession session;
    const std::map<std::string, std::string> kinds = {
        {"infused_dbase_8c.dbf", "dBASE 7"},
        {"javadbf_test_delete_level7.dbf", "dBASE 7"},
        {"sheetjs_d11.dbf", "dBASE 7"},
        {"phpxbase_dBaseVII.dbf", "dBASE 7"},
        {"infused_dbase_31.dbf", "Visual FoxPro"},
        {"infused_cp1251.dbf", "Visual FoxPro"},
        {"dbfread_memotest.dbf", "Visual FoxPro"},
        {"javadbf_myfileafter-corrupted.dbf", "Visual FoxPro"},
        {"dans_fox26_MEMOTEST.DBF", "is a FoxPro table"},
        {"dans_EMPTY.DBF", "truncated"},
    };
    int checked = 0;
    for (const fs::path& file : FilesUnder("dbase/refuse")) {
        const auto kind = kinds.find(file.filename().string());
        if (kind == kinds.end())
            continue; // the memo files of the refused tables
        for (WORD format : {4, 5, 6}) {
            SCOPED_TRACE(file.filename().string() + " as format " + std::to_string(format));
            const TableImport t = ImportTable(file, format, session.n());
            EXPECT_EQ(t.openStatus, IEERR_CANNOT_OPEN);
            EXPECT_NE(t.refusal.find(kind->second), std::string::npos) << t.refusal;
        }
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(kinds.size()));
    for (const fs::path& file : FilesUnder("paradox/refuse")) {
        if (Lower(file.extension().string()) != ".db")
            continue;
        SCOPED_TRACE(file.filename().string());
        const TableImport t = ImportTable(file, 8, session.n());
        EXPECT_EQ(t.openStatus, IEERR_CANNOT_OPEN);
        EXPECT_NE(t.refusal.find("version 4 or later"), std::string::npos) << t.refusal;
    }
    const TableImport encrypted =
        ImportTable(Corpus("paradox/px35/encrypted35.db"), 8, session.n());
    EXPECT_EQ(encrypted.openStatus, IEERR_CANNOT_OPEN);
    EXPECT_NE(encrypted.refusal.find("password protected"), std::string::npos) << encrypted.refusal;
}

TEST(DbfinCorpus, TablesGiveTheirMakersValues) {
    ZV_REQUIRE_CORPUS();
    ImportSession session;
    struct Value {
        std::size_t record; // from 1
        std::string field;
        std::string text;
    };
    struct Case {
        std::string file;
        WORD format;
        std::size_t fields;
        std::size_t records;
        std::vector<Value> values;
    };
    const std::string memo83 =
        "Our Original assortment...a little taste of heaven for everyone.  Let us\r\r"
        "select a special assortment of our chocolate and pastel favorites for you.\r\r"
        "Each petit four is its own special hand decorated creation. Multi-layers of\r\r"
        "moist cake with combinations of specialty fillings create memorable cake\r\r"
        "confections. Varietes include; Luscious Lemon, Strawberry Hearts, White\r\r"
        "Chocolate, Mocha Bean, Roasted Almond, Triple Chocolate, Chocolate Hazelnut,\r\r"
        "Grand Orange, Plum Squares, Milk chocolate squares, and Raspberry Blanc.";
    const std::vector<Case> cases = {
        {"dbase/dbase2/infused_dbase_02.dbf",
         4,
         14,
         9,
         {{1, "EMP:NMBR", "2"},
          {1, "LAST", "Stegman"},
          {1, "HIREDATE", "07/31/82"},
          {1, "START:PAY", "6.000"},
          {9, "PAYRATE", "0.000"},
          {9, "START:PAY", ""}}},
        {"dbase/dbase3/infused_dbase_03.dbf", 5, 31, 14, {}},
        {"dbase/dbase3-memo/infused_dbase_83.dbf",
         5,
         15,
         67,
         {{1, "ID", "87"},
          {1, "CATCOUNT", "2"},
          {1, "AGRPCOUNT", "0"},
          {1, "PGRPCOUNT", "0"},
          {1, "ORDER", "87"},
          {1, "CODE", "1"},
          {1, "NAME", "Assorted Petits Fours"},
          {1, "THUMBNAIL", "graphics/00000001/t_1.jpg"},
          {1, "IMAGE", "graphics/00000001/1.jpg"},
          {1, "PRICE", "0.00"},
          {1, "COST", "0.00"},
          {1, "DESC", memo83},
          {1, "WEIGHT", "5.51"},
          {1, "TAXABLE", "T"},
          {1, "ACTIVE", "T"}}},
        {"dbase/dbase3/dans_d3p_DATE.DBF",
         5,
         1,
         3,
         {{1, "DATE", "1999\\06\\10"}, {2, "DATE", "1901\\01\\01"}, {3, "DATE", "1970\\01\\01"}}},
        {"dbase/dbase3/dans_d3p_DATE9999.DBF",
         5,
         1,
         3,
         {{1, "DATE", "1099\\07\\10"}, {2, "DATE", "1901\\01\\01"}, {3, "DATE", "2970\\01\\01"}}},
        {"dbase/dbase4/dans_d4_DATE.DBF", 6, 1, 4, {{1, "DATE", "1999\\06\\10"}, {4, "DATE", ""}}},
        {"dbase/dbase3/dans_d3p_BOOLEAN.DBF",
         5,
         2,
         5,
         {{1, "BOOLEAN", "T"}, {2, "BOOLEAN", "F"}, {3, "BOOLEAN", "Y"}, {4, "BOOLEAN", "N"}}},
        {"dbase/dbase4/dans_d4_FLOAT.DBF",
         6,
         5,
         4,
         {{1, "FLOAT3", "1.111111111111110000"},
          {3, "FLOAT1", ""},
          {3, "FLOAT2", ""},
          {3, "FLOAT3", ""},
          {3, "FLOAT4", ""}}},
        {"dbase/dbase3/dbffile_PYACFL.DBF", 5, 0, 15, {}},
        {"dbase/dbase3-memo/dans_d3p_cars_del.dbf", 5, 6, 3, {{2, "NAME", "JETTA"}}},
        {"dbase/dbase3/dbffile_WSPMST.DBF", 5, 32, 6797, {}},
        {"dbase/dbase3/javadbf_continents_no_header_record_terminator.dbf",
         5,
         1,
         7,
         {{1, "name", "North America"}, {7, "name", "Antarctica"}}},
        {"dbase/dbase3/dbasers_stations_with_deleted.dbf",
         5,
         4,
         5,
         // Its header's record length is one byte short of its fields,
         // which the file's records take: read at the fields' length, the
         // records stay aligned.
         {{1, "name", "Franconia-Springfield"},
          {1, "line", "blue"},
          {2, "marker-col", "#0000ff"},
          {5, "name", "Metro Center"},
          {5, "marker-sym", "rail-metro"},
          {5, "line", "red"}}},
        {"dbase/dbase3/dbasers_contain_null_padded_numeric.dbf", 5, 1, 1, {{1, "number", "1234."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TableImport t = ImportTable(Corpus(c.file), c.format, session.n());
        ASSERT_EQ(t.openStatus, 0) << t.refusal;
        ASSERT_EQ(t.status, IE_DBF_END_OF_SOURCE) << t.refusal;
        if (c.fields != 0) {
            EXPECT_EQ(t.names.size(), c.fields);
        }
        EXPECT_EQ(t.records.size(), c.records);
        for (const Value& v : c.values) {
            SCOPED_TRACE("record " + std::to_string(v.record) + " " + v.field);
            const std::size_t f = FieldIndex(t, v.field);
            ASSERT_LT(f, t.names.size());
            ASSERT_LE(v.record, t.records.size());
            EXPECT_EQ(t.records[v.record - 1][f], v.text);
        }
    }
}

TEST(DbfinCorpus, FieldNamesAndTypeCodes) {
    ZV_REQUIRE_CORPUS();
    ImportSession session;
    const TableImport two =
        ImportTable(Corpus("dbase/dbase2/infused_dbase_02.dbf"), 4, session.n());
    ASSERT_EQ(two.names.size(), 14u);
    EXPECT_EQ(two.names.front(), "EMP:NMBR");
    EXPECT_EQ(two.names.back(), "START:PAY");
    // N3 with no places, the texts, and N8 of three places ("6.000").
    const std::vector<int> twoCodes = {3, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 99, 99};
    EXPECT_EQ(two.types, twoCodes);

    const TableImport four =
        ImportTable(Corpus("dbase/dbase4-memo/infused_dbase_8b.dbf"), 6, session.n());
    ASSERT_EQ(four.openStatus, 0) << four.refusal;
    const std::vector<int> fourCodes = {56, 67, 4, 64, 227, 56}; // F20.18 keeps 7 places
    EXPECT_EQ(four.types, fourCodes);
    EXPECT_EQ(four.records.size(), 10u);

    const TableImport koe =
        ImportTable(Corpus("dbase/dbase4-memo/dans_d5_KOE2.DBF"), 6, session.n());
    ASSERT_EQ(koe.openStatus, 0) << koe.refusal;
    EXPECT_EQ(koe.status, 16);
    EXPECT_NE(koe.refusal.find("(type G)"), std::string::npos) << koe.refusal;
    EXPECT_NE(koe.refusal.find("(type B)"), std::string::npos) << koe.refusal;
}

TEST(DbfinCorpus, MemosOfEveryLengthAndEveryKind) {
    ZV_REQUIRE_CORPUS();
    ImportSession session;
    struct Case {
        std::string file;
        WORD format;
        std::size_t fullBlock; // the memo that fills its block: the text it holds
    };
    const Case cases[] = {
        {"dbase/dbase3-memo/dans_d3p_MEMOTEST.DBF", 5, 510}, // and its two 0x1A: 512
        {"dbase/dbase3-memo/dans_clipper5_MEMOTEST.DBF", 5, 509},
        {"dbase/dbase4-memo/dans_d4_MEMOTEST.DBF", 6, 509}, // and its 8-byte head: 517
        {"dbase/dbase4-memo/dans_d5_MEMOTEST.DBF", 6, 510},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TableImport t = ImportTable(Corpus(c.file), c.format, session.n());
        ASSERT_EQ(t.status, IE_DBF_END_OF_SOURCE) << t.refusal;
        ASSERT_EQ(t.records.size(), 4u);
        EXPECT_TRUE(t.warnings.empty());
        std::map<std::string, std::string> memo;
        for (const Record& r : t.records)
            memo[r[0]] = r[1];
        EXPECT_EQ(memo["One character memo"], "m");
        EXPECT_EQ(memo["empty memofield"], "");
        EXPECT_GT(memo["a very long memo field"].size(), 512u);
        EXPECT_EQ(memo["a very long memo field"].rfind("This is a very long", 0), 0u);
        EXPECT_EQ(memo["memo exactly 512 bytes"].size(), c.fullBlock);
        EXPECT_EQ(memo["memo exactly 512 bytes"].find('\n'), std::string::npos);
    }
}

TEST(DbfinCorpus, DamagedOrMissingMemoFilesGiveEmptyMemosAndAWarning) {
    ZV_REQUIRE_CORPUS();
    ImportSession session;
    struct Case {
        std::string file;
        WORD format;
        std::string warning;
        std::size_t emptyUpTo; // the records (from 1) whose memos are empty
    };
    const Case cases[] = {
        {"dbase/dbase3-memo/dans_d3p_PNTRERR.DBF", 5, "Record 1, field MEMO: the memo's block 99",
         1},
        {"dbase/dbase3-memo/dans_d3p_MISSMEMO.DBF", 5, "No memo file", 4},
        {"dbase/dbase3-memo/dans_d3p_MEMEMPTY.DBF", 5, "cannot be read (1 bytes)", 4},
        {"dbase/dbase3-memo/infused_dbase_83_missing_memo.dbf", 5, "No memo file", 67},
        {"dbase/dbase4-memo/dbffile_dbase_8b_missing_memo.dbf", 6, "No memo file", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TableImport t = ImportTable(Corpus(c.file), c.format, session.n());
        ASSERT_EQ(t.status, IE_DBF_END_OF_SOURCE) << t.refusal;
        EXPECT_TRUE(Mentions(t.warnings, c.warning));
        EXPECT_EQ(std::count_if(
                      t.warnings.begin(), t.warnings.end(),
                      [&](const std::string& w) { return w.find(c.warning) != std::string::npos; }),
                  1)
            << "one warning";
        ASSERT_GE(t.records.size(), c.emptyUpTo);
        for (std::size_t r = 0; r < c.emptyUpTo; ++r) {
            for (std::size_t f = 0; f < t.names.size(); ++f) {
                if (t.names[f] == "MEMO" || t.names[f] == "DESC") {
                    EXPECT_EQ(t.records[r][f], "") << t.names[f];
                }
            }
        }
    }
    // The memo file is found whatever the case of its name (AGENCIAS.DBT
    // beside agencias.dbf).
    const TableImport agencias =
        ImportTable(Corpus("dbase/dbase3-memo/javadbf_agencias.dbf"), 5, session.n());
    ASSERT_EQ(agencias.openStatus, 0) << agencias.refusal;
    EXPECT_FALSE(Mentions(agencias.warnings, "memo")) << "its memo file was found";
    EXPECT_EQ(agencias.names.size(), 102u);
}

TEST(DbfinCorpus, CodePagesOfTheHeaderAreConverted) {
    ZV_REQUIRE_CORPUS();
    ImportSession session;
    // Code page 936 has no place in 1252 for its characters: "?" for each.
    const TableImport chinese =
        ImportTable(Corpus("dbase/dbase3/dbasers_cp936.dbf"), 5, session.n());
    ASSERT_EQ(chinese.records.size(), 1u);
    EXPECT_EQ(chinese.records[0][0].find_first_not_of('?'), std::string::npos)
        << chinese.records[0][0];
    EXPECT_FALSE(chinese.records[0][0].empty());
    // A language driver byte that names no code page keeps the bytes.
    const TableImport cyrillic =
        ImportTable(Corpus("dbase/dbase3/infused_dbase_03_cyrillic.dbf"), 5, session.n());
    ASSERT_EQ(cyrillic.names.size(), 2u);
    EXPECT_EQ(cyrillic.names[0], "\xD0\xA8\xD0\x90\xD0\xA0") << "its UTF-8 bytes kept";
}

// A CSV line split at commas outside quotes.
Record SplitCsv(const std::string& line) {
    Record values(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            values.emplace_back();
        else if (c != '\r')
            values.back() += c;
    }
    return values;
}

TEST(DbfinCorpus, CensusTableMatchesItsConvertedCsv) {
    ZV_REQUIRE_CORPUS();
    ImportSession session;
    const TableImport t = ImportTable(Corpus("dbase/dbase3/csvkit_testdbf.dbf"), 5, session.n());
    ASSERT_EQ(t.status, IE_DBF_END_OF_SOURCE) << t.refusal;
    std::istringstream csv(
        testkit::ReadFileBytes(Corpus("dbase/dbase3/csvkit_testdbf_converted.csv")));
    std::string line;
    std::getline(csv, line);
    const Record header = SplitCsv(line);
    EXPECT_EQ(t.names, header);
    std::size_t n = 0;
    while (std::getline(csv, line) && !line.empty()) {
        ASSERT_LT(n, t.records.size());
        const Record expected = SplitCsv(line);
        for (const std::string field : {"NAMELSAD10", "ALAND10"}) {
            const std::size_t f = FieldIndex(t, field);
            ASSERT_LT(f, expected.size());
            EXPECT_EQ(t.records[n][f], expected[f]) << field << " of record " << n + 1;
        }
        ++n;
    }
    EXPECT_EQ(n, t.records.size());
    EXPECT_EQ(n, 8u);
}

// ---- Paradox beside pxlib -------------------------------------------------------

struct PxlibTable {
    int code = -1;
    long count = -1;
    Record names;
    Record types;
    std::vector<Record> records;
};

// Undoes pxlib_dump's escapes of one value.
std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char e = s[++i];
            out += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
            out += s[i];
        }
    }
    return out;
}

PxlibTable ReadWithPxlib(const fs::path& file) {
    PxlibTable table;
    const std::string command =
        "'" + (testkit::BinDir() / "pxlib_dump").string() + "' '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return table;
    std::string text;
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        text.append(buffer.data(), got);
    const int status = pclose(pipe);
    table.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        Record values(1);
        for (char c : line) {
            if (c == '\t')
                values.emplace_back();
            else
                values.back() += c;
        }
        for (std::string& v : values)
            v = Unescape(v);
        if (n == 0 && values.size() >= 2)
            table.count = std::stol(values[1]);
        else if (n == 1)
            table.names = values;
        else if (n == 2)
            table.types = values;
        else if (n > 2)
            table.records.push_back(values);
        ++n;
    }
    if (table.code == 3)
        ADD_FAILURE() << text;
    return table;
}

// The engine's date text (month/day/year by the default settings) as pxlib
// writes it.
std::string IsoDate(const std::string& engine) {
    int month = 0, day = 0, year = 0;
    if (std::sscanf(engine.c_str(), "%d/%d/%d", &month, &day, &year) != 3)
        return "<" + engine + ">";
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, month, day);
    return iso;
}

TEST(DbfinCorpus, ParadoxTablesGiveWhatPxlibGives) {
    ZV_REQUIRE_CORPUS();
    ImportSession session;
    int tables = 0;
    for (const std::string dir :
         {"paradox/px3", "paradox/px3-mtdemo", "paradox/px3-pcldata", "paradox/px35"}) {
        for (const fs::path& file : FilesUnder(dir)) {
            if (Lower(file.extension().string()) != ".db" || file.filename() == "encrypted35.db")
                continue;
            SCOPED_TRACE(file.filename().string());
            const PxlibTable px = ReadWithPxlib(file);
            ASSERT_EQ(px.code, 0) << "pxlib could not read it";
            const TableImport t = ImportTable(file, 8, session.n());
            ASSERT_EQ(t.status, IE_DBF_END_OF_SOURCE) << t.refusal;
            EXPECT_EQ(t.count, px.count);
            EXPECT_EQ(t.names, px.names);
            ASSERT_EQ(t.records.size(), px.records.size());
            for (std::size_t r = 0; r < px.records.size(); ++r) {
                for (std::size_t f = 0; f < px.types.size(); ++f) {
                    const std::string& ours = t.records[r][f];
                    const std::string& theirs = px.records[r][f];
                    SCOPED_TRACE("record " + std::to_string(r + 1) + " field " + px.names[f]);
                    if (theirs.empty() || ours.empty()) {
                        // pxlib writes day 0 as a date of its own.
                        EXPECT_EQ(ours, theirs == "0000-00-00" ? "" : theirs);
                    } else if (px.types[f] == "D") {
                        EXPECT_EQ(IsoDate(ours), theirs);
                    } else if (px.types[f] == "N" || px.types[f] == "S") {
                        EXPECT_EQ(std::stod(ours), std::stod(theirs)) << ours;
                    } else if (px.types[f] == "$") {
                        EXPECT_NEAR(std::stod(ours), std::stod(theirs), 0.005) << ours;
                    } else {
                        EXPECT_EQ(ours, theirs);
                    }
                }
            }
            ++tables;
        }
    }
    EXPECT_EQ(tables, 18);
}

TEST(DbfinCorpus, ParadoxShortsMoneyBlocksAndLongAlphas) {
    ZV_REQUIRE_CORPUS();
    ImportSession session;
    const TableImport employee =
        ImportTable(Corpus("paradox/px3-mtdemo/EMPLOYEE.DB"), 8, session.n());
    ASSERT_EQ(employee.records.size(), 21u);
    EXPECT_EQ(employee.types, (std::vector<int>{120, 1, 120}));
    EXPECT_EQ(employee.records[0], (Record{"A", "1", "Cynthia Elkins"}));
    // CUSTOMER: 2 KB blocks, an A240 field and money.
    const TableImport customer =
        ImportTable(Corpus("paradox/px3-mtdemo/CUSTOMER.DB"), 8, session.n());
    ASSERT_EQ(customer.records.size(), 28u);
    EXPECT_EQ(customer.types[FieldIndex(customer, "Open Balance")], 67);
    std::size_t longest = 0;
    for (const Record& r : customer.records)
        longest = std::max(longest, r[FieldIndex(customer, "Notes")].size());
    EXPECT_GT(longest, 100u);
    EXPECT_LE(longest, 240u);
}

// Every date, number and logical delivered is one the engine takes into a
// field of its type.
TEST(DbfinCorpus, DeliveredValuesStoreIntoFieldsOfTheirTypes) {
    ZV_REQUIRE_CORPUS();
    ImportSession session;
    dbtest::Session& s = session.session();
    const WORD date = s.addField("Date", DBTYPE_DATE);
    const WORD number = s.addField("Number", DBTYPE_NUMBER);
    const WORD money = s.addField("Money", DBTYPE_MONEY);
    const WORD yesno = s.addField("Yes", DBTYPE_YESNO);
    ASSERT_NE(date * number * money * yesno, 0);
    WORD record = 0;
    ASSERT_EQ(DbCreateHandle(s.n(), &record, DBHANDLE_RECORD), 0);
    std::size_t stored = 0;
    for (const std::string dir : {"dbase", "paradox"}) {
        for (const fs::path& file : FilesUnder(dir)) {
            for (WORD format : {4, 5, 6, 8}) {
                const TableImport t = ImportTable(file, format, session.n());
                if (t.openStatus != 0)
                    continue;
                SCOPED_TRACE(file.filename().string() + " as " + std::to_string(format));
                for (std::size_t f = 0; f < t.types.size(); ++f) {
                    const int code = t.types[f];
                    const WORD field = code == 4    ? date
                                       : code == 64 ? yesno
                                       : code == 67 ? money
                                       : (code & 1) ? number
                                                    : 0;
                    if (field == 0)
                        continue;
                    for (const Record& r : t.records) {
                        const std::string& v = r[f];
                        EXPECT_EQ(DbPutFieldText(s.n(), record, field, v.c_str(),
                                                 static_cast<WORD>(v.size())),
                                  0)
                            << t.names[f] << " \"" << v << "\": " << s.statusText();
                        ++stored;
                    }
                }
            }
        }
    }
    DbFreeHandle(s.n(), record);
    EXPECT_GT(stored, 10000u);
}

} // namespace
