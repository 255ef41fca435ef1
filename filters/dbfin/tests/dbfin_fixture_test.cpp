// Small tables built byte by byte, each showing one rule of the readers: the
// checks of lengths and offsets, the value forms and the record delivery.

#include "filters/dbfin/table_import.h"
#include "filters/dbfin/tests/table_import_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

namespace {

using dbftest::ImportSession;
using dbftest::ImportTable;
using dbftest::Record;
using dbftest::TableImport;

void Put16(std::string& s, std::size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::size_t at, unsigned long v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct DbfField {
    std::string name;
    char type;
    int length;
    int decimals = 0;
};

// A dBASE III table (version byte `version`) of the fields and records
// (each record's bytes after its deletion flag, blank-padded to the record);
// `count` < 0 gives the records' number.
std::string Dbase3(const std::vector<DbfField>& fields, const std::vector<std::string>& records,
                   unsigned char version = 0x03, long count = -1,
                   std::set<std::size_t> deleted = {}) {
    const std::size_t headerLength = 33 + 32 * fields.size();
    std::size_t recordLength = 1;
    for (const DbfField& f : fields)
        recordLength += static_cast<std::size_t>(f.length);
    std::string t(headerLength, '\0');
    t[0] = static_cast<char>(version);
    t[1] = 99;
    t[2] = 1;
    t[3] = 2;
    Put32(t, 4, count < 0 ? records.size() : static_cast<unsigned long>(count));
    Put16(t, 8, static_cast<unsigned>(headerLength));
    Put16(t, 10, static_cast<unsigned>(recordLength));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t d = 32 + 32 * i;
        std::memcpy(&t[d], fields[i].name.data(), std::min<std::size_t>(fields[i].name.size(), 10));
        t[d + 11] = fields[i].type;
        t[d + 16] = static_cast<char>(fields[i].length);
        t[d + 17] = static_cast<char>(fields[i].decimals);
    }
    t[headerLength - 1] = 0x0D;
    for (std::size_t r = 0; r < records.size(); ++r) {
        std::string record = (deleted.count(r) ? "*" : " ") + records[r];
        record.resize(recordLength, ' ');
        t += record;
    }
    t += '\x1A';
    return t;
}

// A dBASE IV memo file of `blockSize`-byte blocks whose memos start at blocks
// 1, 2, ... (one block each, each given its own length word); its header
// gives the block size as `declared` (0: the block size).
std::string Dbase4Memo(const std::vector<std::pair<std::string, unsigned long>>& memos,
                       std::size_t blockSize = 512, unsigned declared = 0) {
    std::string m(blockSize, '\0');
    Put32(m, 0, memos.size() + 1);
    Put16(m, 20, declared != 0 ? declared : static_cast<unsigned>(blockSize));
    for (const auto& [text, length] : memos) {
        std::string block(8, '\0');
        block[0] = '\xFF';
        block[1] = '\xFF';
        block[2] = 8;
        Put32(block, 4, length);
        block += text;
        block.resize(blockSize, '\0');
        m += block;
    }
    return m;
}

struct PxField {
    unsigned char type;
    unsigned char size;
    std::string name;
};

struct PxBlock {
    unsigned next;
    std::vector<std::string> records; // each the record's bytes
    int lastOffset = 0x7FFF;          // 0x7FFF: from the records
};

// A Paradox table: the 88-byte header, the fields, the blocks in file order
// (block numbers from 1), each `units` KB.
std::string Paradox(const std::vector<PxField>& fields, const std::vector<PxBlock>& blocks,
                    unsigned long count, unsigned char units = 1, unsigned char version = 3,
                    const std::string& tableName = "TABLE.DB", unsigned long encryption = 0) {
    std::size_t recordSize = 0;
    for (const PxField& f : fields)
        recordSize += f.size;
    std::string h(88, '\0');
    for (const PxField& f : fields) {
        h += static_cast<char>(f.type);
        h += static_cast<char>(f.size);
    }
    h += std::string(4 * (fields.size() + 1), '\0');
    std::string name = tableName;
    name.resize(79, '\0');
    h += name;
    for (const PxField& f : fields)
        h += f.name + '\0';
    Put16(h, 0, static_cast<unsigned>(recordSize));
    Put16(h, 2, static_cast<unsigned>(h.size()));
    h[4] = 2;
    h[5] = static_cast<char>(units);
    Put32(h, 6, count);
    Put16(h, 10, static_cast<unsigned>(blocks.size()));
    Put16(h, 12, static_cast<unsigned>(blocks.size()));
    Put16(h, 14, blocks.empty() ? 0 : 1);
    Put16(h, 16, static_cast<unsigned>(blocks.size()));
    Put16(h, 33, static_cast<unsigned>(fields.size()));
    Put32(h, 37, encryption);
    h[0x39] = static_cast<char>(version);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        std::string block(6, '\0');
        Put16(block, 0, blocks[b].next);
        Put16(block, 2, static_cast<unsigned>(b));
        const int last =
            blocks[b].lastOffset != 0x7FFF
                ? blocks[b].lastOffset
                : (static_cast<int>(blocks[b].records.size()) - 1) * static_cast<int>(recordSize);
        Put16(block, 4, static_cast<unsigned>(last) & 0xFFFF);
        for (const std::string& r : blocks[b].records)
            block += r;
        block.resize(1024u * units, '\0');
        h += block;
    }
    return h;
}

std::string PxShort(int v) {
    const unsigned u = static_cast<unsigned>(v) ^ 0x8000u;
    return {static_cast<char>((u >> 8) & 0xFF), static_cast<char>(u & 0xFF)};
}
std::string PxNumber(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    if (v < 0 || std::signbit(v))
        bits = ~bits;
    else
        bits |= 0x8000000000000000ull;
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i)
        s[i] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
    return s;
}
std::string PxDate(long day) {
    const unsigned long u = static_cast<unsigned long>(day) | 0x80000000ul;
    return {static_cast<char>((u >> 24) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
            static_cast<char>((u >> 8) & 0xFF), static_cast<char>(u & 0xFF)};
}
std::string Alpha(const std::string& text, std::size_t size) {
    std::string s = text;
    s.resize(size, '\0');
    return s;
}

class DbfinFixture : public ::testing::Test {
protected:
    TableImport Import(const std::string& name, const std::string& bytes, WORD format) {
        return ImportTable(session.dir().write(name, bytes), format, session.n());
    }
    ImportSession session;
};

bool Mentions(const TableImport& t, const std::string& part) {
    for (const std::string& w : t.warnings)
        if (w.find(part) != std::string::npos)
            return true;
    return t.refusal.find(part) != std::string::npos;
}

// ---- dBASE -------------------------------------------------------------------

TEST_F(DbfinFixture, DbaseHeadersThatDoNotHoldTogetherAreRefused) {
    const std::string good = Dbase3({{"NAME", 'C', 5}}, {"abc"});
    std::string longHeader = good;
    Put16(longHeader, 8, 5000); // past the file's end
    std::string shortHeader = good;
    Put16(shortHeader, 8, 20);
    std::string hugeHeader = good;
    Put16(hugeHeader, 8, 9000);
    std::string noRecordLength = good;
    Put16(noRecordLength, 10, 0);
    std::string dbase2Short(300, '\0');
    dbase2Short[0] = 2;
    struct Case {
        std::string name, bytes;
        WORD format;
        std::string reason;
    };
    const Case cases[] = {
        {"descriptors past the header", longHeader, 5, "longer than the file"},
        {"a header shorter than its descriptor", shortHeader, 5, "lies outside 33 to 8,225"},
        {"a header too long", hugeHeader, 5, "lies outside 33 to 8,225"},
        {"no record length", noRecordLength, 5, "record length of 0"},
        {"a cut dBASE II header", dbase2Short, 4, "truncated"},
        {"a cut dBASE III header", good.substr(0, 20), 5, "truncated"},
        {"an empty file", "", 5, "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableImport t = Import("t.dbf", c.bytes, c.format);
        EXPECT_EQ(t.openStatus, IEERR_CANNOT_OPEN);
        EXPECT_NE(t.refusal.find(c.reason), std::string::npos) << t.refusal;
    }
}

TEST_F(DbfinFixture, DescriptorsEndAtTheTerminatorOrTheHeadersEnd) {
    // Two descriptors, but a header length that holds only the first (and no
    // terminator): the second is not read, the record stays as long as the
    // header says.
    std::string t = Dbase3({{"ONE", 'C', 3}, {"TWO", 'C', 3}}, {"abcdef"});
    Put16(t, 8, 64);
    Put16(t, 10, 7);
    std::string records = " abcdef"
                          " uvwxyz";
    t = t.substr(0, 64) + records;
    Put32(t, 4, 2);
    const TableImport r = Import("t.dbf", t, 5);
    ASSERT_EQ(r.status, IE_DBF_END_OF_SOURCE) << r.refusal;
    EXPECT_EQ(r.names, (Record{"ONE"}));
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[1], (Record{"uvw"}));

    // dBASE II: the descriptors end at the first slot that starts with a
    // carriage return, whatever the slots after it hold.
    std::string two(521, '\0');
    two[0] = 2;
    Put16(two, 1, 1);
    Put16(two, 6, 1 + 2 + 3);
    const auto slot = [&](std::size_t n, const char* name, char type, int length) {
        std::memcpy(&two[8 + 16 * n], name, std::strlen(name));
        two[8 + 16 * n + 11] = type;
        two[8 + 16 * n + 12] = static_cast<char>(length);
    };
    slot(0, "AB", 'C', 2);
    slot(1, "CDE", 'C', 3);
    two[8 + 16 * 2] = 0x0D;
    slot(3, "JUNK", 'C', 9);
    two[520] = 0x0D;
    const TableImport d2 = Import("two.dbf", two + " abxyz" + "\x1A", 4);
    ASSERT_EQ(d2.status, IE_DBF_END_OF_SOURCE) << d2.refusal;
    EXPECT_EQ(d2.names, (Record{"AB", "CDE"}));
    EXPECT_EQ(d2.records, (std::vector<Record>{{"ab", "xyz"}}));

    // A field that passes the record's length is cut to it.
    std::string cut = Dbase3({{"A", 'C', 4}, {"B", 'C', 10}}, {"aaaabbbbbbbbbb"});
    Put16(cut, 10, 8); // 1 + 4 + 3
    cut = cut.substr(0, 33 + 64) + " aaaabbb" + "\x1A";
    const TableImport c = Import("c.dbf", cut, 5);
    ASSERT_EQ(c.status, IE_DBF_END_OF_SOURCE) << c.refusal;
    EXPECT_EQ(c.records, (std::vector<Record>{{"aaaa", "bbb"}}));

    // A header's record length short of its fields, where the file holds its
    // records at the fields' length: that length, with a warning. Where the
    // file bears out neither length, the header's stands.
    std::string shortLength = Dbase3({{"A", 'C', 4}, {"B", 'C', 3}}, {"aaaabbb", "ccccddd"});
    Put16(shortLength, 10, 7);
    const TableImport m = Import("m.dbf", shortLength, 5);
    ASSERT_EQ(m.status, IE_DBF_END_OF_SOURCE) << m.refusal;
    EXPECT_EQ(m.records, (std::vector<Record>{{"aaaa", "bbb"}, {"cccc", "ddd"}}));
    EXPECT_TRUE(Mentions(m, "gives records of 7 bytes, but its fields take 8"));
    const TableImport n = Import("n.dbf", shortLength + "xyz", 5);
    ASSERT_EQ(n.status, IE_DBF_END_OF_SOURCE) << n.refusal;
    EXPECT_EQ(n.records, (std::vector<Record>{{"aaaa", "bb"}, {" ccc", "cd"}}));
    EXPECT_FALSE(Mentions(n, "gives records of"));
}

TEST_F(DbfinFixture, ACountPastTheFileIsCutWithAWarning) {
    const std::string t = Dbase3({{"N", 'C', 2}}, {"a", "b", "c"}, 0x03, 1000);
    const TableImport r = Import("t.dbf", t, 5);
    ASSERT_EQ(r.status, IE_DBF_END_OF_SOURCE) << r.refusal;
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.records.size(), 3u);
    EXPECT_TRUE(Mentions(r, "counts 1000 records, but the file holds only 3"));
}

TEST_F(DbfinFixture, ValueFormsOfEveryType) {
    const std::vector<DbfField> fields = {
        {"C", 'C', 6}, {"N", 'N', 6, 2}, {"D", 'D', 8}, {"L", 'L', 1}, {"F", 'F', 4, 1}};
    struct Case {
        std::string bytes; // the record after its flag
        Record values;
        std::string warning;
    };
    const Case cases[] = {
        {std::string(" ab  ") + " " + "  1.50" + "19931231" + "T" + " 2.5",
         {" ab", "1.50", "1993\\12\\31", "T", "2.5"},
         ""},
        {std::string("a\0b\0\0\0", 6) + "      " + "        " + "?" + "   .",
         {"a b", "", "", "", ""},
         ""},
        {std::string("a\nb   ") + "******" + "00000000" + " " + "****",
         {"a\rb", "", "", "", ""},
         ""},
        {std::string("      ") + "    -1" + "19990231" + "F" + "    ",
         {"", "-1", "", "F", ""},
         "\"19990231\" is no date"},
        {std::string("      ") + "   12." + "1999/1/2" + "y" + "1e3 ",
         {"", "12.", "", "y", "1e3"},
         "\"1999/1/2\" is no date"},
    };
    std::vector<std::string> records;
    for (const Case& c : cases)
        records.push_back(c.bytes);
    const TableImport r = Import("t.dbf", Dbase3(fields, records), 5);
    ASSERT_EQ(r.status, IE_DBF_END_OF_SOURCE) << r.refusal;
    EXPECT_EQ(r.types, (std::vector<int>{56, 67, 4, 64, 35}));
    ASSERT_EQ(r.records.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        EXPECT_EQ(r.records[i], cases[i].values);
        if (!cases[i].warning.empty()) {
            EXPECT_TRUE(
                Mentions(r, "Record " + std::to_string(i + 1) + ", field D: " + cases[i].warning));
        }
    }
}

TEST_F(DbfinFixture, ANumberOfMorePlacesThanTheCodeHoldsKeepsItsDigits) {
    const TableImport r = Import("t.dbf", Dbase3({{"N", 'N', 15, 12}}, {"0.123456789012"}), 5);
    ASSERT_EQ(r.status, IE_DBF_END_OF_SOURCE) << r.refusal;
    EXPECT_EQ(r.types, (std::vector<int>{3 + 32 * 7}));
    EXPECT_EQ(r.records, (std::vector<Record>{{"0.123456789012"}}));
}

TEST_F(DbfinFixture, DeletedRecordsAreNotDelivered) {
    const TableImport r =
        Import("t.dbf", Dbase3({{"N", 'C', 2}}, {"a", "b", "c", "d"}, 0x03, -1, {0, 2}), 5);
    ASSERT_EQ(r.status, IE_DBF_END_OF_SOURCE) << r.refusal;
    EXPECT_EQ(r.count, 4) << "the header's count stays";
    EXPECT_EQ(r.records, (std::vector<Record>{{"b"}, {"d"}}));
}

TEST_F(DbfinFixture, UnknownFieldTypesAreRefusedByName) {
    const TableImport r =
        Import("t.dbf", Dbase3({{"OK", 'C', 2}, {"PIC", 'G', 10}, {"RAW", 'B', 10}}, {}), 6);
    ASSERT_EQ(r.openStatus, 0) << r.refusal;
    EXPECT_EQ(r.status, 16);
    EXPECT_NE(r.refusal.find("PIC (type G), RAW (type B)"), std::string::npos) << r.refusal;
}

TEST_F(DbfinFixture, Dbase4MemosOfBadLengthsAreEmptyWithAWarning) {
    const std::vector<DbfField> fields = {{"K", 'C', 2}, {"MEMO", 'M', 10}};
    const std::string table = Dbase3(
        fields, {"a          1", "b          2", "c          3", "d          9", "e 9980122190"},
        0x8B);
    session.dir().write("t.dbt", Dbase4Memo({{"first", 13}, {"", 8}, {"xyz", 60000}}));
    const TableImport r = Import("t.dbf", table, 6);
    ASSERT_EQ(r.status, IE_DBF_END_OF_SOURCE) << r.refusal;
    EXPECT_EQ(r.records,
              (std::vector<Record>{{"a", "first"}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}}));
    EXPECT_TRUE(Mentions(r, "Record 2, field MEMO: the memo at block 2 gives a length of 8"));
    EXPECT_TRUE(Mentions(r, "Record 3, field MEMO: the memo at block 3 gives a length of 60000"));
    EXPECT_TRUE(Mentions(r, "Record 4, field MEMO: the memo's block 9 lies past the end"));
    // A block number beyond 32 bits is no block of any memo file.
    EXPECT_TRUE(Mentions(r, "Record 5, field MEMO: the memo's block 9980122190 lies past the end"));
}

TEST_F(DbfinFixture, Dbase4MemoBlocksAreTheSizeTheMemoFileGives) {
    const std::string table = Dbase3({{"MEMO", 'M', 10}}, {"         1", "         2"}, 0x8B);
    const std::string long1(700, 'a'), long2(900, 'b');
    struct Case {
        const char* what;
        std::string memo;
        std::vector<Record> records;
    };
    const Case cases[] = {
        {"blocks of 1,024 bytes",
         Dbase4Memo({{long1, 708}, {long2, 908}}, 1024),
         {{long1}, {long2}}},
        {"blocks of 2,048 bytes", Dbase4Memo({{"x", 9}, {"y", 9}}, 2048), {{"x"}, {"y"}}},
        // A size that is no multiple of 512 is taken as 512.
        {"a size of 100", Dbase4Memo({{"x", 9}, {"y", 9}}, 512, 100), {{"x"}, {"y"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.dir().write("m.dbt", c.memo);
        const TableImport r = Import("m.dbf", table, 6);
        ASSERT_EQ(r.status, IE_DBF_END_OF_SOURCE) << r.refusal;
        EXPECT_EQ(r.records, c.records);
        EXPECT_TRUE(r.warnings.empty());
    }
}

TEST_F(DbfinFixture, MemoKindsDecideBetweenDbase3AndDbase4) {
    const std::vector<DbfField> fields = {{"MEMO", 'M', 10}};
    const std::string table = Dbase3(fields, {"         1"}, 0x8B);
    // The memo file's extension in another case is found all the same.
    session.dir().write("t.DBT", Dbase4Memo({{"four", 12}}));
    const std::string path = session.dir().write("t.dbf", table);
    EXPECT_EQ(ImportTable(path, 5, session.n()).openStatus, IEERR_CANNOT_OPEN);
    const TableImport four = ImportTable(path, 6, session.n());
    EXPECT_EQ(four.records, (std::vector<Record>{{"four"}}));

    // Recognition applies the same test, so the engine picks dBASE IV.
    auto block = filtertest::ImportBlock(path, 0);
    IexIdentifySource(block.get());
    EXPECT_EQ(block->formatId, IE_FORMAT_DBASE4);

    // A dBASE III memo file: the other way round.
    std::string three(1024, '\0');
    std::memcpy(&three[512], "three\x1A", 6);
    session.dir().write("t.DBT", three);
    EXPECT_EQ(ImportTable(path, 6, session.n()).openStatus, IEERR_CANNOT_OPEN);
    EXPECT_EQ(ImportTable(path, 5, session.n()).records, (std::vector<Record>{{"three"}}));
    IexIdentifySource(block.get());
    EXPECT_EQ(block->formatId, IE_FORMAT_DBASE3);
}

TEST_F(DbfinFixture, AMemoLongerThanTheRecordTextIsCutWithAWarning) {
    std::string memo(512, '\0');
    memo += std::string(70000, 'm') + "\x1A";
    session.dir().write("t.dbt", memo);
    const TableImport r = Import(
        "t.dbf", Dbase3({{"MEMO", 'M', 10}, {"AFTER", 'C', 5}}, {"         1after"}, 0x83), 5);
    ASSERT_EQ(r.status, IE_DBF_END_OF_SOURCE) << r.refusal;
    ASSERT_EQ(r.records.size(), 1u);
    ASSERT_EQ(r.records[0].size(), 2u);
    EXPECT_EQ(r.records[0][1], "after") << "the fields after the memo keep their values";
    EXPECT_EQ(r.records[0][0].size() + 1 + r.records[0][1].size(), 65499u);
    EXPECT_TRUE(Mentions(r, "Record 1, field MEMO: the value was cut"));
}

TEST_F(DbfinFixture, RecordsAreDeliveredInAnyOrderAsked) {
    const std::string path = session.dir().write(
        "t.dbf", Dbase3({{"N", 'C', 3}}, {"r1", "x", "r2", "r3"}, 0x03, -1, {1}));
    auto block = filtertest::ImportBlock(path, IE_FORMAT_DBASE3);
    block->session = session.n();
    ASSERT_EQ(iexdb::OpenSourceWithoutPrompt(block.get()), 0);
    auto read = [&](LONG wanted, bool restart = false) {
        block->recordWanted = wanted;
        block->restart = restart ? 1 : 0;
        const SHORT status = IexReadRecord(block.get());
        std::string text = "<no buffer>";
        if (block->recordBuffer != nullptr) {
            text = static_cast<const char*>(GlobalLock(block->recordBuffer));
            GlobalUnlock(block->recordBuffer);
        }
        return std::to_string(status) + ":" + text;
    };
    EXPECT_EQ(read(1, true), "0:N");
    EXPECT_EQ(block->recordWanted, 0);
    EXPECT_EQ(read(3), "0:r3");
    EXPECT_EQ(read(1), "0:r1");
    EXPECT_EQ(read(3), "0:r3");
    EXPECT_EQ(read(1, true), "0:N") << "record 0 again";
    EXPECT_EQ(read(2), "0:r2") << "without disturbing the place";
    // At the end the buffer ("EOF") is freed: no record is there.
    EXPECT_EQ(read(4), "1:<no buffer>") << "beyond the records left";
    EXPECT_EQ(read(9), "1:<no buffer>") << "beyond the count";
    EXPECT_EQ(read(2), "0:r2") << "and on again";
    IexCloseSource(block.get());
}

// ---- Paradox --------------------------------------------------------------------

const std::vector<PxField> kPxFields = {
    {1, 6, "Name"}, {3, 2, "Count"}, {6, 8, "Amount"}, {2, 4, "When"}, {5, 8, "Price"}};

std::string PxRecord(const std::string& name, const std::string& count, const std::string& amount,
                     const std::string& when, const std::string& price) {
    return Alpha(name, 6) + count + amount + when + price;
}

TEST_F(DbfinFixture, ParadoxValuesAreDecoded) {
    const std::string z2(2, '\0'), z4(4, '\0'), z8(8, '\0');
    const std::vector<std::string> records = {
        PxRecord("abc", PxShort(-5), PxNumber(0.000000012), PxDate(693596), PxNumber(12.5)),
        PxRecord("sixsix", PxShort(0), PxNumber(-1234.25), PxDate(0) /* day 0 */, PxNumber(-3)),
        PxRecord("", z2, z8, z4, z8),
        PxRecord("a\nb", PxShort(32767), PxNumber(1e20), PxDate(584022), PxNumber(0)),
    };
    const TableImport r = Import("t.db", Paradox(kPxFields, {{0, records}}, 4), 8);
    ASSERT_EQ(r.status, IE_DBF_END_OF_SOURCE) << r.refusal;
    EXPECT_EQ(r.names, (Record{"Name", "Count", "Amount", "When", "Price"}));
    EXPECT_EQ(r.types, (std::vector<int>{120, 1, 1, 4, 67}));
    const std::vector<Record> expected = {
        {"abc", "-5", "1.2e-08", "01/01/1900", "12.5"},
        {"sixsix", "0", "-1234.25", "", "-3"},
        {"", "", "", "", ""}, // a blank short is empty, not -32768
        {"a\rb", "32767", "1e+20", "", "0"},
    };
    EXPECT_EQ(r.records, expected);
    EXPECT_TRUE(Mentions(r, "Record 4, field When: the day number 584022 is no date"));
}

TEST_F(DbfinFixture, ParadoxBlocksAreFollowedAndChecked) {
    const std::vector<PxField> fields = {{1, 4, "K"}};
    const auto rec = [](const char* k) { return Alpha(k, 4); };
    struct Case {
        std::string name;
        std::vector<PxBlock> blocks;
        unsigned long count;
        std::vector<Record> records;
        SHORT status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a chain over three blocks, one of them empty",
         {{3, {rec("a"), rec("b")}}, {0, {rec("d")}}, {2, {}, -4}},
         3,
         {{"a"}, {"b"}, {"d"}},
         IE_DBF_END_OF_SOURCE,
         ""},
        {"a chain that loops",
         {{2, {rec("a")}}, {1, {rec("b")}}},
         2 + 3,
         {{"a"}, {"b"}},
         IE_DBF_END_OF_SOURCE,
         "form a loop at block 1"},
        {"a block past the file",
         {{99, {rec("a")}}},
         2,
         {{"a"}},
         3,
         "block 99 lies outside the file"},
        {"a last-record offset past the block",
         {{0, {rec("a")}, 1020}},
         1,
         {},
         3,
         "claims records past its end"},
        {"fewer records than counted",
         {{0, {rec("a")}}},
         2,
         {{"a"}},
         IE_DBF_END_OF_SOURCE,
         "hold 1 records, fewer than the 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableImport r = Import("t.db", Paradox(fields, c.blocks, c.count), 8);
        ASSERT_EQ(r.openStatus, 0) << r.refusal;
        EXPECT_EQ(r.status, c.status) << r.refusal;
        EXPECT_EQ(r.records, c.records);
        if (!c.message.empty()) {
            EXPECT_TRUE(Mentions(r, c.message)) << r.refusal;
        }
    }
}

TEST_F(DbfinFixture, ParadoxHeadersThatDoNotHoldTogetherAreRefused) {
    const std::vector<PxField> fields = {{1, 4, "K"}};
    const std::vector<PxBlock> one = {{0, {Alpha("a", 4)}}};
    std::string badNames = Paradox(fields, one, 1);
    Put16(badNames, 2, 88 + 2 + 8 + 79 + 1); // the name's NUL past the header
    std::string badSize = Paradox({{2, 3, "D"}}, {{0, {"abc"}}}, 1);
    struct Case {
        std::string name, bytes, reason;
    };
    const Case cases[] = {
        {"Paradox 4", Paradox(fields, one, 1, 2, 9), "version 4 or later (file version 9)"},
        {"Paradox 7", Paradox(fields, one, 1, 2, 12), "version 4 or later"},
        {"encrypted", Paradox(fields, one, 1, 1, 3, "TABLE.DB", 0x1234), "password protected"},
        {"not a .DB name", Paradox(fields, one, 1, 1, 3, "TABLE.TXT"), "does not end in \".DB\""},
        {"blocks of 5 KB", Paradox(fields, one, 1, 5), "block size byte 5"},
        {"more records than the file holds", Paradox(fields, one, 500), "do not fit the file"},
        {"names past the header", badNames, "field names pass the end of its header"},
        {"a date of 3 bytes", badSize, "has a size of 3"},
        {"a file shorter than a header", std::string(40, '\x01'), "shorter than a Paradox header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableImport r = Import("t.db", c.bytes, 8);
        EXPECT_EQ(r.openStatus, IEERR_CANNOT_OPEN);
        EXPECT_NE(r.refusal.find(c.reason), std::string::npos) << r.refusal;
    }
    // A stored name in lower case is accepted; so are 2 KB blocks.
    EXPECT_EQ(Import("t.db", Paradox(fields, one, 1, 2, 3, "lower.db"), 8).records,
              (std::vector<Record>{{"a"}}));
}

TEST_F(DbfinFixture, TheReaderRunsOverBytesInMemory) {
    // The entry for fuzzing: any bytes, any format, no crash.
    const std::string dbf = Dbase3({{"A", 'C', 3}, {"M", 'M', 10}}, {"abc         1"}, 0x8B);
    const std::string memo = Dbase4Memo({{"text", 12}});
    const std::string px = Paradox(
        kPxFields, {{0, {PxRecord("a", PxShort(1), PxNumber(2), PxDate(700000), PxNumber(3))}}}, 1);
    auto bytes = [](const std::string& s) {
        return std::span<const BYTE>(reinterpret_cast<const BYTE*>(s.data()), s.size());
    };
    EXPECT_EQ(dbfin::ReadTableBytes(6, bytes(dbf), bytes(memo), session.n()), 0);
    EXPECT_EQ(dbfin::ReadTableBytes(8, bytes(px), {}, session.n()), 0);
    EXPECT_EQ(dbfin::ReadTableBytes(4, bytes(dbf), {}, session.n()), 3);
    for (std::size_t cut = 0; cut < px.size(); cut += 7)
        dbfin::ReadTableBytes(8, bytes(px.substr(0, cut)), {}, session.n());
    for (std::size_t cut = 0; cut < dbf.size(); cut += 3)
        dbfin::ReadTableBytes(6, bytes(dbf.substr(0, cut)), bytes(memo), session.n());
}

} // namespace
