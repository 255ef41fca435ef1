// Damaged databases on the real engine: bytes flipped, files cut or swapped,
// values of another kind than their fields', old files without checksums,
// read-only and unreadable files. Each is refused or sent to the rebuild of
// its index file with its message; none shows a value other than the one
// stored.

#include "platform/dbeng/checksum_vfs.h"
#include "platform/dbeng/collation.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/raw_sql.h"
#include "platform/dbeng/tests/records_tree.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/dbeng/tests/tool_run.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using dbtest::Log;
using dbtest::RunSql;
using dbtest::Session;

namespace {

constexpr int kRecords = 300;
constexpr std::size_t kPage = 4096;

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every record for display, one tab-separated line each, as far as the
// engine lets it be read; `status` is the first failure (0 for none).
std::vector<std::string> Dump(const std::string& file, WORD& status) {
    std::vector<std::string> lines;
    Session s(file);
    status = s.open();
    if (status)
        return lines;
    WORD count = 0;
    status = DbGetFieldCount(s.n(), &count);
    std::vector<WORD> fields(count);
    for (WORD i = 0; i < count && !status; ++i)
        status = DbGetFieldIdByIndex(s.n(), i, &fields[i]);
    WORD set = 0;
    if (!status)
        status = DbOpenAllRecords(s.n(), &set);
    while (!status) {
        WORD record = 0;
        status = DbNextRecord(s.n(), set, &record);
        if (status == DBERR_NORECORD) {
            status = 0;
            break;
        }
        std::string line;
        for (WORD id : fields) {
            char text[256] = {};
            if (!status)
                status = DbGetFieldDisplayText(s.n(), record, id, text, sizeof text);
            line += std::string(text) + "\t";
        }
        DbFreeHandle(s.n(), record);
        if (!status)
            lines.push_back(line);
    }
    if (set)
        DbCloseRecordSet(s.n(), set);
    return lines;
}

class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Log() = dbtest::CallbackLog{};
        {
            Session s(db);
            ASSERT_EQ(DbCreateDatabase(s.n()), 0);
            DBFIELDFORMAT indexed{};
            indexed.type = DBTYPE_TEXT;
            indexed.decimals = -1;
            indexed.indexed = 1;
            ASSERT_EQ(DbGetFieldList(s.n(), "Name", &indexed, &name), 0);
            born = s.addField("Born", DBTYPE_DATE);
            at = s.addField("At", DBTYPE_TIME);
            paid = s.addField("Paid", DBTYPE_MONEY);
            number = s.addField("N", DBTYPE_NUMBER);
            ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
            for (int i = 1; i <= kRecords; ++i)
                ASSERT_EQ(s.addRecord({{name, "Name " + std::to_string(i)},
                                       {born, "3/4/" + std::to_string(1900 + i % 100)},
                                       {at, std::to_string(i % 24) + ":30"},
                                       {paid, std::to_string(i) + ".25"},
                                       {number, std::to_string(i * 7)}}),
                          0);
            ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
        }
        dbBytes = testkit::ReadFileBytes(db);
        indexBytes = testkit::ReadFileBytes(index);
        WORD status = 0;
        stored = Dump(db, status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(stored.size(), static_cast<std::size_t>(kRecords));
    }

    void Restore(const std::string& dbNow, const std::string& indexNow) {
        WriteBytes(db, dbNow);
        WriteBytes(index, indexNow);
        std::filesystem::remove(db + "-journal");
    }

    // Every line shown is the stored line in its place.
    void ExpectOnlyStoredValues(const std::vector<std::string>& shown) {
        ASSERT_LE(shown.size(), stored.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], stored[i]) << "record " << i + 1;
    }

    testkit::TempDir dir;
    std::string db = dir.file("people.zdb");
    std::string index = dir.file("people.zdx");
    WORD name = 0, born = 0, at = 0, paid = 0, number = 0;
    std::string dbBytes, indexBytes;
    std::vector<std::string> stored;
};

// The checksum is part of every file written: the same page and page number
// give the same checksum in every build, or the files written before would
// read as damaged.
TEST(PageChecksums, AreTheOnesTheFilesKeep) {
    struct Case {
        std::size_t size;
        std::uint32_t page;
        std::uint64_t checksum;
    };
    // Pages whose byte i is (i * 131 + 7) mod 256; the last sizes are not
    // whole pages and sum their last bytes one by one.
    const Case cases[] = {
        {512, 1, 0x3cdd2639e2d2e892ULL},   {4096, 1, 0x19de004808327e48ULL},
        {4096, 2, 0x667dfab05b920315ULL},  {4096, 24865, 0x06e9bb4acaaaf7a5ULL},
        {65536, 7, 0x686e5cfa5f8727c5ULL}, {100, 1, 0x5c4987b493033d7fULL},
        {45, 3, 0x1fe3d020569dd112ULL},    {4101, 9, 0x4481ba49011e5933ULL},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> page(c.size);
        for (std::size_t i = 0; i < c.size; ++i)
            page[i] = static_cast<unsigned char>((i * 131 + 7) & 0xFF);
        EXPECT_EQ(dbeng::PageChecksum(page.data(), page.size(), c.page), c.checksum)
            << c.size << "-byte page " << c.page;
    }
}

TEST_F(DamagedFiles, EachIsRefusedOrRebuiltWithItsMessageAndNoneShowsAnotherValue) {
    const std::size_t record = dbBytes.find("Name 150");
    ASSERT_NE(record, std::string::npos);
    // The key of the text as the index file keeps it.
    const std::size_t key = indexBytes.find(dbeng::Collation::Key("Name 150"));
    ASSERT_NE(key, std::string::npos);
    auto flip = [](std::string bytes, std::size_t at, unsigned char bits) {
        bytes[at] = static_cast<char>(bytes[at] ^ bits);
        return bytes;
    };
    const std::string column = "f" + std::to_string(born);
    enum class Outcome { Refused, Rebuilt };
    struct Case {
        const char* name;
        std::function<void()> damage;
        Outcome outcome;
        WORD status;         // of a refusal
        const char* message; // in the refusal's text
        const char* check;   // in what dbprobe check says
    };
    const std::vector<Case> cases = {
        {"a byte flipped in a record", [&] { Restore(flip(dbBytes, record + 5, 1), indexBytes); },
         Outcome::Refused, DBERR_DAMAGED, "does not match its checksum",
         "does not match its checksum"},
        {"a byte flipped in a B-tree page's header",
         [&] { Restore(flip(dbBytes, record / kPage * kPage + 3, 0x10), indexBytes); },
         Outcome::Refused, DBERR_DAMAGED, "does not match its checksum",
         "does not match its checksum"},
        {"the header's page count changed", [&] { Restore(flip(dbBytes, 31, 0x40), indexBytes); },
         Outcome::Refused, DBERR_DAMAGED, "header counts", "header counts"},
        {"the header's change counter changed",
         [&] { Restore(flip(dbBytes, 27, 0x01), indexBytes); }, Outcome::Refused, DBERR_DAMAGED,
         "page 1", "page 1 does not match"},
        {"the header no longer says the pages keep checksums",
         [&] { Restore(flip(dbBytes, 20, 0x08), indexBytes); }, Outcome::Refused, DBERR_DAMAGED,
         "header", "its header was changed"},
        {"the file cut by one byte",
         [&] { Restore(dbBytes.substr(0, dbBytes.size() - 1), indexBytes); }, Outcome::Refused,
         DBERR_DAMAGED, "not a whole number", "not a whole number"},
        {"the file cut by one page",
         [&] { Restore(dbBytes.substr(0, dbBytes.size() - kPage), indexBytes); }, Outcome::Refused,
         DBERR_DAMAGED, "header counts", "header counts"},
        {"the two files swapped", [&] { Restore(indexBytes, dbBytes); }, Outcome::Refused,
         DBERR_CANTOPEN, "not a database of this program", "format tag"},
        {"a number in a date field",
         [&] {
             Restore(dbBytes, indexBytes);
             RunSql(db, "UPDATE records SET " + column + " = 19100304 WHERE rid = 7");
         },
         Outcome::Refused, DBERR_DAMAGED, "\"Born\"", "record 7 holds a value of another kind"},
        {"a number in a time field",
         [&] {
             Restore(dbBytes, indexBytes);
             RunSql(db, "UPDATE records SET f" + std::to_string(at) + " = 1.5 WHERE rid = 8");
         },
         Outcome::Refused, DBERR_DAMAGED, "\"At\"", "record 8 holds a value of another kind"},
        {"a real in a money field",
         [&] {
             Restore(dbBytes, indexBytes);
             RunSql(db, "UPDATE records SET f" + std::to_string(paid) + " = 2.5 WHERE rid = 9");
         },
         Outcome::Refused, DBERR_DAMAGED, "\"Paid\"", "record 9 holds a value of another kind"},
        {"a text in a number field",
         [&] {
             Restore(dbBytes, indexBytes);
             RunSql(db, "UPDATE records SET f" + std::to_string(number) + " = 'x' WHERE rid = 10");
         },
         Outcome::Refused, DBERR_DAMAGED, "\"N\"", "record 10 holds a value of another kind"},
        {"a byte flipped in the index file",
         [&] { Restore(dbBytes, flip(indexBytes, key + 2, 1)); }, Outcome::Rebuilt, 0, "",
         "does not match its checksum"},
        {"the index file cut by one page",
         [&] { Restore(dbBytes, indexBytes.substr(0, indexBytes.size() - kPage)); },
         Outcome::Rebuilt, 0, "", "header counts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        // dbprobe check names the damage before anything is opened.
        const dbtest::ToolResult check = dbtest::RunTool(dir, {dbtest::Probe(), "check", db});
        EXPECT_EQ(check.exit, 1) << check.out << check.err;
        EXPECT_NE(check.out.find(c.check), std::string::npos) << check.out;

        Log() = dbtest::CallbackLog{};
        WORD status = 0;
        std::string text;
        std::vector<std::string> shown;
        {
            Session s(db);
            status = s.open();
            text = s.statusText();
        }
        shown = Dump(db, status);
        ExpectOnlyStoredValues(shown);
        if (c.outcome == Outcome::Rebuilt) {
            EXPECT_EQ(status, 0);
            EXPECT_GE(Log().recoverWarnings, 1);
            EXPECT_EQ(shown.size(), stored.size());
            const dbtest::ToolResult after = dbtest::RunTool(dir, {dbtest::Probe(), "check", db});
            EXPECT_EQ(after.exit, 0) << "rebuilt, the index file is sound: " << after.out;
        } else {
            EXPECT_EQ(status, c.status);
            if (text.find(c.message) == std::string::npos) {
                // The damage may be met only as the records are read, by the
                // step or by the reading of the damaged field.
                Session s(db);
                if (s.open() == 0) {
                    WORD count = 0, set = 0, rec = 0, st = DbGetFieldCount(s.n(), &count);
                    if (!st)
                        st = DbOpenAllRecords(s.n(), &set);
                    for (int i = 0; i < kRecords && !st; ++i) {
                        st = DbNextRecord(s.n(), set, &rec);
                        for (WORD k = 0; k < count && !st; ++k) {
                            WORD id = 0;
                            char field[256];
                            st = DbGetFieldIdByIndex(s.n(), k, &id);
                            if (!st)
                                st = DbGetFieldDisplayText(s.n(), rec, id, field, sizeof field);
                        }
                        if (rec)
                            DbFreeHandle(s.n(), rec);
                        rec = 0;
                    }
                    EXPECT_EQ(st, c.status);
                }
                text = s.statusText();
            }
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
            // The probe shows the program's own message for the status, and
            // the damage's name beside it.
            if (c.status == DBERR_DAMAGED) {
                const dbtest::ToolResult dump = dbtest::RunTool(dir, {dbtest::Probe(), "dump", db});
                EXPECT_EQ(dump.exit, 1);
                EXPECT_NE(dump.err.find("is damaged and cannot be used"), std::string::npos)
                    << dump.err;
                EXPECT_NE(dump.err.find(c.message), std::string::npos) << dump.err;
            }
        }
    }
}

// A records table whose ids do not rise (one cell pointer of a leaf changed,
// the page sealed again, as another program could write it) is damage: every
// walk in the order of the ids ends with DBERR_DAMAGED naming the file and the
// record, whether it walks forward, back, to a position or through every
// record for a change, and the open without an index file stops its rebuild
// with it, leaving no half-made index file. The probe's check names it too.
TEST_F(DamagedFiles, ARecordsTreeWhoseIdsDoNotRiseEndsEveryWalkAsDamage) {
    // A record deleted in the second leaf makes a gap, so that positions come
    // from the directory of blocks rather than from the ids.
    {
        Session s(db);
        ASSERT_EQ(s.open(), 0);
        WORD set = 0, rec = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        ASSERT_EQ(DbGotoRecord(s.n(), set, 199, &rec), 0);
        ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0);
        DbFreeHandle(s.n(), rec);
        DbCloseRecordSet(s.n(), set);
    }
    const std::string sound = testkit::ReadFileBytes(db);
    const std::string soundIndex = testkit::ReadFileBytes(index);
    stored.erase(stored.begin() + 199);
    const std::string rebuild = index + ".rebuild";
    struct Walk {
        const char* name;
        std::function<WORD(Session&)> walk;
    };
    const std::vector<Walk> walks = {
        {"stepping forward through every record",
         [](Session& s) {
             WORD set = 0, rec = 0, st = DbOpenAllRecords(s.n(), &set);
             for (int i = 0; i <= kRecords && !st; ++i) {
                 st = DbNextRecord(s.n(), set, &rec);
                 if (!st)
                     DbFreeHandle(s.n(), rec);
             }
             return st;
         }},
        {"stepping back from the last record",
         [](Session& s) {
             WORD set = 0, rec = 0, st = DbOpenAllRecords(s.n(), &set);
             if (!st)
                 st = DbGotoRecord(s.n(), set, kRecords - 2, &rec);
             for (int i = 0; i <= kRecords && !st; ++i) {
                 DbFreeHandle(s.n(), rec);
                 st = DbPrevRecord(s.n(), set, &rec);
             }
             return st;
         }},
        {"going to a position",
         [](Session& s) {
             WORD set = 0, rec = 0, st = DbOpenAllRecords(s.n(), &set);
             return st ? st : DbGotoRecord(s.n(), set, 260, &rec);
         }},
        {"changing a field's type",
         [this](Session& s) {
             DBFIELDFORMAT f{};
             WORD st = DbGetFieldFormat(s.n(), number, &f);
             f.type = DBTYPE_TEXT;
             return st ? st : DbSetFieldFormat(s.n(), number, &f);
         }},
    };
    struct Case {
        const char* name;
        int back; // the leaf's middle cell points this many cells back
    } cases[] = {{"an id repeated", 1}, {"an earlier id after a later one", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dbtest::RecordsTree tree(sound);
        const std::uint32_t leaf = tree.FirstLeaf();
        const int at = tree.Cells(leaf) / 2;
        ASSERT_GT(at, c.back);
        tree.PointBack(leaf, at, c.back);
        // Ids 1, 2, ... in the first leaf: the cell at `at` held record at + 1.
        const std::string named = "record " + std::to_string(at + 1 - c.back) +
                                  " comes after record " + std::to_string(at);
        for (bool withIndex : {true, false}) {
            SCOPED_TRACE(withIndex ? "with the index file" : "without the index file");
            Restore(tree.bytes(), soundIndex);
            if (!withIndex)
                std::filesystem::remove(index);
            const dbtest::ToolResult check = dbtest::RunTool(dir, {dbtest::Probe(), "check", db});
            EXPECT_EQ(check.exit, 1) << check.out;
            EXPECT_NE(check.out.find("out of order"), std::string::npos) << check.out;

            const dbtest::ToolResult dump = dbtest::RunTool(dir, {dbtest::Probe(), "dump", db});
            EXPECT_EQ(dump.exit, 1) << dump.err;
            EXPECT_NE(dump.err.find("is damaged and cannot be used"), std::string::npos)
                << dump.err;
            EXPECT_NE(dump.err.find(named), std::string::npos) << dump.err;
            EXPECT_FALSE(std::filesystem::exists(rebuild));
            EXPECT_FALSE(std::filesystem::exists(rebuild + "-journal"));
            EXPECT_EQ(std::filesystem::exists(index), withIndex);

            Log() = dbtest::CallbackLog{};
            WORD status = 0;
            const std::vector<std::string> shown = Dump(db, status);
            EXPECT_EQ(status, DBERR_DAMAGED);
            ExpectOnlyStoredValues(shown);
            EXPECT_EQ(Log().recoverWarnings, withIndex ? 0 : 1);
            {
                Session s(db);
                const WORD opened = s.open();
                if (!withIndex) {
                    EXPECT_EQ(opened, DBERR_DAMAGED);
                    EXPECT_NE(s.statusText().find(named), std::string::npos) << s.statusText();
                    EXPECT_NE(s.statusText().find(db), std::string::npos) << s.statusText();
                    EXPECT_FALSE(std::filesystem::exists(rebuild));
                    EXPECT_FALSE(std::filesystem::exists(index));
                    continue;
                }
                ASSERT_EQ(opened, 0) << s.statusText();
                for (const Walk& w : walks) {
                    SCOPED_TRACE(w.name);
                    EXPECT_EQ(w.walk(s), DBERR_DAMAGED);
                    EXPECT_NE(s.statusText().find(named), std::string::npos) << s.statusText();
                }
                DBFIELDFORMAT f{};
                ASSERT_EQ(DbGetFieldFormat(s.n(), number, &f), 0);
                EXPECT_EQ(f.type, DBTYPE_NUMBER) << "the refused change changed nothing";
            }
        }
    }
}

// A record is read ahead as stored and its fields read where the row keeps
// them: a damaged field is refused each time it is asked for, by every way of
// reading it, nothing of it shown, and the record's other fields still show.
// The record is reached early in a walk (read ahead whole) and late in a walk
// that asked for no field before (its fields read as they are asked for).
TEST_F(DamagedFiles, AValueOfAnotherKindIsRefusedWhereverItsFieldIsRead) {
    const struct {
        const char* name;
        WORD field;
        const char* stored; // an SQL literal of another kind than the field's
        const char* shown;  // what must never reach the buffer
    } cases[] = {
        {"a text in a number field", number, "'x'", "x"},
        {"a number in a text field", name, "5", "5"},
        {"a fraction in a money field", paid, "2.5", "2"},
        {"a month 13 in a date field", born, "'1999-13-01'", "13"},
        {"an hour 25 in a time field", at, "'25:00:00'", "25"},
        {"a number in a time field", at, "7", "7"},
    };
    for (const int damaged : {10, kRecords - 1})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + (" at record " + std::to_string(damaged)));
            const std::string n = std::to_string(damaged);
            Restore(dbBytes, indexBytes);
            RunSql(db, "UPDATE records SET f" + std::to_string(c.field) + " = " + c.stored +
                           " WHERE rid = " + n);
            Session s(db);
            ASSERT_EQ(s.open(), 0);
            WORD set = 0, rec = 0, copy = 0;
            ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
            for (int i = 1; i <= damaged; ++i) {
                if (rec) {
                    ASSERT_EQ(DbFreeHandle(s.n(), rec), 0);
                }
                ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0) << i;
            }
            // The handle keeps its row without the set.
            ASSERT_EQ(DbCloseRecordSet(s.n(), set), 0);
            char text[256] = {};
            const WORD other = c.field == name ? paid : name;
            ASSERT_EQ(DbGetFieldText(s.n(), rec, other, text, sizeof text), 0) << s.statusText();
            EXPECT_EQ(text, other == name ? "Name " + n : n + ".25");
            for (int again = 0; again < 2; ++again) {
                SCOPED_TRACE(again);
                std::strcpy(text, "unchanged");
                EXPECT_EQ(DbGetFieldText(s.n(), rec, c.field, text, sizeof text), DBERR_DAMAGED);
                EXPECT_EQ(std::string(text).find(c.shown), std::string::npos) << text;
                EXPECT_NE(s.statusText().find("record " + n + " holds a value of another kind"),
                          std::string::npos)
                    << s.statusText();
                std::strcpy(text, "unchanged");
                EXPECT_EQ(DbGetFieldDisplayText(s.n(), rec, c.field, text, sizeof text),
                          DBERR_DAMAGED);
                EXPECT_EQ(std::string(text).find(c.shown), std::string::npos) << text;
                WORD length = 0;
                EXPECT_EQ(DbListItem(s.n(), rec, c.field, &length), DBERR_DAMAGED);
            }
            ASSERT_EQ(DbCreateHandle(s.n(), &copy, DBHANDLE_RECORD), 0);
            EXPECT_EQ(DbCopyRecordState(s.n(), rec, copy), DBERR_DAMAGED);
            ASSERT_EQ(DbGetFieldText(s.n(), rec, paid == c.field ? name : paid, text, sizeof text),
                      0);
            EXPECT_EQ(text, paid == c.field ? "Name " + n : n + ".25");
            DbFreeHandle(s.n(), copy);
            DbFreeHandle(s.n(), rec);
        }
}

// Changing one field of such a record, alone and in a bulk walk, writes that
// field and leaves the damaged one as stored, refused wherever it is read.
TEST_F(DamagedFiles, AChangeToAnotherFieldOfARecordWithAValueOfAnotherKindKeepsBoth) {
    Restore(dbBytes, indexBytes);
    RunSql(db, "UPDATE records SET f" + std::to_string(number) + " = 'x' WHERE rid = 10");
    for (bool bulk : {false, true}) {
        SCOPED_TRACE(bulk);
        const std::string paidText = bulk ? "7.50" : "3.25";
        {
            Session s(db);
            ASSERT_EQ(s.open(), 0);
            WORD set = 0, rec = 0;
            ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
            if (bulk) {
                ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
            }
            for (WORD st = DbNextRecord(s.n(), set, &rec); st != DBERR_NORECORD;
                 st = DbNextRecord(s.n(), set, &rec)) {
                ASSERT_EQ(st, 0);
                char text[64] = {};
                ASSERT_EQ(DbGetFieldText(s.n(), rec, name, text, sizeof text), 0);
                if (bulk || std::string(text) == "Name 10") {
                    ASSERT_EQ(DbPutFieldText(s.n(), rec, paid, paidText.c_str(),
                                             static_cast<WORD>(paidText.size())),
                              0);
                    EXPECT_EQ(DbUpdateRecord(s.n(), rec), 0) << text;
                }
                ASSERT_EQ(DbFreeHandle(s.n(), rec), 0);
            }
            if (bulk) {
                ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
            }
            DbCloseRecordSet(s.n(), set);
        }
        Session s(db);
        ASSERT_EQ(s.open(), 0);
        WORD set = 0, rec = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        for (int i = 1; i <= 10; ++i) {
            if (rec)
                DbFreeHandle(s.n(), rec);
            ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
        }
        char text[64] = {};
        ASSERT_EQ(DbGetFieldText(s.n(), rec, paid, text, sizeof text), 0);
        EXPECT_EQ(text, paidText);
        std::strcpy(text, "unchanged");
        EXPECT_EQ(DbGetFieldText(s.n(), rec, number, text, sizeof text), DBERR_DAMAGED);
        EXPECT_STRNE(text, "x");
        DbFreeHandle(s.n(), rec);
        DbCloseRecordSet(s.n(), set);
    }
}

TEST_F(DamagedFiles, RandomByteFlipsNeverShowAnotherValue) {
    std::mt19937 pick(12);
    const std::string both = dbBytes + indexBytes;
    std::uniform_int_distribution<std::size_t> where(0, both.size() - 1);
    std::uniform_int_distribution<int> bit(0, 7);
    int refused = 0;
    for (int run = 0; run < 1000; ++run) {
        const std::size_t at = where(pick);
        std::string d = dbBytes, x = indexBytes;
        std::string& target = at < d.size() ? d : x;
        const std::size_t offset = at < d.size() ? at : at - d.size();
        target[offset] = static_cast<char>(target[offset] ^ (1 << bit(pick)));
        Restore(d, x);
        WORD status = 0;
        const std::vector<std::string> shown = Dump(db, status);
        SCOPED_TRACE("byte " + std::to_string(offset) + " of the " +
                     (at < dbBytes.size() ? "database" : "index") + " file");
        ExpectOnlyStoredValues(shown);
        if (status == 0)
            EXPECT_EQ(shown.size(), stored.size());
        else
            ++refused;
        if (HasFailure())
            break;
    }
    // Most flips land in pages that are read.
    EXPECT_GT(refused, 0);
}

TEST_F(DamagedFiles, AFileWithoutChecksumsOpensAndGetsThemWhenWrittenWhole) {
    // A file of an older make: the same tables and rows, written by SQLite's
    // own file layer, with no room for checksums in its pages.
    WriteBytes(dir.file("checked.zdb"), dbBytes);
    std::filesystem::remove(db);
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
        const std::string attach = "ATTACH '" + dir.file("checked.zdb") + "' AS old";
        ASSERT_EQ(sqlite3_exec(raw, attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        std::vector<std::pair<std::string, std::string>> tables;
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw,
                                     "SELECT name, sql FROM old.sqlite_master WHERE sql IS NOT "
                                     "NULL AND type = 'table' AND name NOT LIKE 'sqlite_%'",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        for (const auto& [table, sql] : tables) {
            const std::string copy =
                sql + "; INSERT INTO main.\"" + table + "\" SELECT * FROM old.\"" + table + "\"";
            ASSERT_EQ(sqlite3_exec(raw, copy.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(raw);
        }
        sqlite3_close(raw);
    }
    auto reserved = [&] { return static_cast<int>(testkit::ReadFileBytes(db)[20]); };
    ASSERT_EQ(reserved(), 0);
    WORD status = 0;
    EXPECT_EQ(Dump(db, status), stored);
    EXPECT_EQ(status, 0);
    const dbtest::ToolResult check = dbtest::RunTool(dir, {dbtest::Probe(), "check", db});
    EXPECT_EQ(check.exit, 0) << check.out;
    EXPECT_NE(check.out.find("keeps no page checksums"), std::string::npos) << check.out;
    // The file utility writes it whole again, with checksums.
    {
        Session s(db);
        ASSERT_EQ(DbOp1131(s.n()), 0) << s.statusText();
    }
    EXPECT_EQ(reserved(), dbeng::kPageChecksumBytes);
    EXPECT_EQ(Dump(db, status), stored);
    const dbtest::ToolResult after = dbtest::RunTool(dir, {dbtest::Probe(), "check", db});
    EXPECT_EQ(after.exit, 0) << after.out;
    EXPECT_EQ(after.out.find("keeps no page checksums"), std::string::npos) << after.out;
}

// The user the tests look at files as: themselves, or another user where
// they run as root (who may read and write any file).
uid_t Viewer() {
    return geteuid() == 0 ? 65534 : 0;
}

// Lets the viewer reach the test's folder: its folders become passable.
void LetViewerIn(const std::filesystem::path& folder) {
    if (!Viewer())
        return;
    const std::filesystem::path top = std::filesystem::path(std::getenv("TMPDIR")).parent_path();
    for (std::filesystem::path p = folder; p != top.parent_path() && !p.empty();
         p = p.parent_path())
        ::chmod(p.c_str(), 0711);
}

TEST_F(DamagedFiles, AReadOnlyDatabaseShowsItsRecordsAndRefusesChanges) {
    const std::filesystem::path folder = dir.path() / "shelf";
    std::filesystem::create_directory(folder);
    const std::string file = (folder / "people.zdb").string();
    WriteBytes(file, dbBytes);
    WriteBytes((folder / "people.zdx").string(), indexBytes);
    LetViewerIn(dir.path());
    for (const char* name : {"people.zdb", "people.zdx"})
        ASSERT_EQ(::chmod((folder / name).c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder.c_str(), Viewer() ? 0755 : 0555), 0);
    const dbtest::ToolResult shown =
        dbtest::RunTool(dir, {dbtest::Probe(), "dump", file}, "", Viewer());
    EXPECT_EQ(shown.exit, 0) << shown.err;
    EXPECT_NE(shown.err.find("read-only"), std::string::npos) << shown.err;
    const dbtest::ToolResult all = dbtest::RunTool(dir, {dbtest::Probe(), "dump", db});
    EXPECT_EQ(shown.out, all.out);
    const dbtest::ToolResult added =
        dbtest::RunTool(dir, {dbtest::Probe(), "add", file}, "Someone\t1/1/2000\n", Viewer());
    EXPECT_EQ(added.exit, 1);
    EXPECT_NE(added.err.find("status 7F1A"), std::string::npos) << added.err;
    EXPECT_NE(added.err.find("read-only"), std::string::npos) << added.err;
    EXPECT_EQ(testkit::ReadFileBytes(file), dbBytes);
    EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
    ::chmod(folder.c_str(), 0755);
}

// Leaves a change that did not finish, as a writer killed in its middle
// leaves it: another process changes the records in one transaction through
// the engine's file layer with room for few pages, so that SQLite writes
// changed pages into the file (having synced the journal whole first), and
// ends without committing or rolling back.
void LeaveUnfinishedChange(const std::string& file) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, dbeng::ChecksumVfsName()) !=
            SQLITE_OK)
            _exit(3);
        const char* change = "PRAGMA cache_size = 1; BEGIN IMMEDIATE;"
                             "UPDATE records SET f1 = f1 || hex(randomblob(300));";
        _exit(sqlite3_exec(raw, change, nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A change that did not finish leaves its journal; the probe's check, run by
// a user who may not write the files, cannot roll it back: it says that the
// journal waits and that the next open by a user who may write the files
// rolls it back, and calls nothing damage. Run by that user, it rolls the
// change back first and finds the files sound, every record as it was.
TEST_F(DamagedFiles, AJournalTheCheckerMayNotRollBackIsToldOfAndNotTakenForDamage) {
    auto waits = [](const std::string& journal) {
        if (!std::filesystem::exists(journal))
            return false;
        const std::string bytes = testkit::ReadFileBytes(journal);
        return !bytes.empty() && bytes[0] != 0;
    };
    LeaveUnfinishedChange(db);
    ASSERT_TRUE(waits(db + "-journal"));
    ASSERT_NE(testkit::ReadFileBytes(db), dbBytes) << "the change reached the file";
    LetViewerIn(dir.path());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("people.zd", 0) == 0)
            files.push_back(entry.path().string());
    for (const std::string& f : files)
        ASSERT_EQ(::chmod(f.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), Viewer() ? 0755 : 0555), 0);
    const dbtest::ToolResult told =
        dbtest::RunTool(dir, {dbtest::Probe(), "check", db}, "", Viewer());
    // Opened by that user, the database says the same.
    const dbtest::ToolResult opened =
        dbtest::RunTool(dir, {dbtest::Probe(), "dump", db}, "", Viewer());
    ::chmod(dir.path().c_str(), 0700);
    for (const std::string& f : files)
        ::chmod(f.c_str(), 0600);
    EXPECT_EQ(told.exit, 0) << told.out << told.err;
    EXPECT_NE(told.out.find("has the journal of a change that did not finish"), std::string::npos)
        << told.out;
    EXPECT_NE(told.out.find("the next open by a user who may write the files rolls it back"),
              std::string::npos)
        << told.out;
    EXPECT_NE(told.out.find("not checked"), std::string::npos) << told.out;
    EXPECT_EQ(told.out.find("readonly"), std::string::npos) << told.out;
    EXPECT_EQ(opened.exit, 1);
    EXPECT_NE(opened.err.find("the next open by a user who may write the database's files rolls "
                              "it back"),
              std::string::npos)
        << opened.err;
    const dbtest::ToolResult rolled = dbtest::RunTool(dir, {dbtest::Probe(), "check", db});
    EXPECT_EQ(rolled.exit, 0) << rolled.out;
    EXPECT_NE(rolled.out.find("was rolled back first"), std::string::npos) << rolled.out;
    EXPECT_NE(rolled.out.find("no damage found"), std::string::npos) << rolled.out;
    EXPECT_FALSE(waits(db + "-journal") || waits(index + "-journal"));
    WORD status = 0;
    EXPECT_EQ(Dump(db, status), stored);
    EXPECT_EQ(status, 0);
}

TEST_F(DamagedFiles, AFileTheUserMayNotReadSaysSo) {
    LetViewerIn(dir.path());
    ASSERT_EQ(::chmod(db.c_str(), Viewer() ? 0600 : 0), 0);
    const dbtest::ToolResult r = dbtest::RunTool(dir, {dbtest::Probe(), "dump", db}, "", Viewer());
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("permission denied"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("not a database"), std::string::npos) << r.err;
    ::chmod(db.c_str(), 0600);
}

// Grows a sound database file past `bytes` with free pages, as a database
// that held that much once would be: the header counts them and lists them
// in its free list, each page keeps its checksum, and the lock-byte page at
// 1 GiB is left unwritten, as SQLite leaves it. Only the bytes that are not
// zero are written, so the file is mostly holes.
void GrowWithFreePages(const std::string& path, std::uint32_t pageSize, std::int64_t bytes) {
    std::string first(pageSize, '\0');
    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pread(fd, first.data(), pageSize, 0), static_cast<ssize_t>(pageSize));
    auto* header = reinterpret_cast<unsigned char*>(first.data());
    auto big = [](const unsigned char* p) {
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
               (std::uint32_t{p[2]} << 8) | p[3];
    };
    auto putBig = [](unsigned char* p, std::uint32_t v) {
        for (int i = 3; i >= 0; --i, v >>= 8)
            p[i] = static_cast<unsigned char>(v);
    };
    auto seal = [pageSize](unsigned char* page, std::uint32_t number) {
        std::uint64_t sum = dbeng::PageChecksum(page, pageSize, number);
        for (std::size_t i = 0; i < 8; ++i, sum >>= 8)
            page[pageSize - 8 + i] = static_cast<unsigned char>(sum);
    };
    ASSERT_EQ(dbeng::ReadHeaderShape(header).pageSize, pageSize);
    ASSERT_EQ(big(header + 32), 0u) << "the file has a free list already";
    const std::uint32_t used = big(header + 28);
    const auto total = static_cast<std::uint32_t>((bytes + pageSize - 1) / pageSize);
    const std::uint32_t locpageSize = dbeng::LockBytePage(pageSize);
    ASSERT_GT(total, locpageSize);
    // Trunk pages, each listing the free pages after it.
    const std::uint32_t perTrunk = (pageSize - 8) / 4 - 2;
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(total) * static_cast<off_t>(pageSize)), 0);
    std::vector<unsigned char> page(pageSize);
    std::uint32_t next = used + 1, trunks = 0, free = 0;
    std::uint32_t firstTrunk = 0, lastTrunk = 0;
    std::vector<unsigned char> trunk(pageSize);
    auto writePage = [&](std::uint32_t number, const unsigned char* bytes) {
        const off_t at = static_cast<off_t>(number - 1) * static_cast<off_t>(pageSize);
        ASSERT_EQ(::pwrite(fd, bytes, pageSize, at), static_cast<ssize_t>(pageSize));
    };
    while (next <= total) {
        if (next == locpageSize)
            ++next;
        const std::uint32_t at = next++;
        std::fill(trunk.begin(), trunk.end(), 0);
        std::uint32_t leaves = 0;
        while (leaves < perTrunk && next <= total) {
            if (next == locpageSize) {
                ++next;
                continue;
            }
            putBig(trunk.data() + 8 + 4 * leaves++, next);
            // A free page holds nothing but its checksum.
            std::fill(page.begin(), page.end(), 0);
            seal(page.data(), next);
            const off_t end = static_cast<off_t>(next) * static_cast<off_t>(pageSize) - 8;
            ASSERT_EQ(::pwrite(fd, page.data() + pageSize - 8, 8, end), 8);
            ++next;
        }
        putBig(trunk.data() + 4, leaves);
        free += leaves + 1;
        ++trunks;
        if (lastTrunk) {
            // The trunk before points to this one.
            std::vector<unsigned char> before(pageSize);
            const off_t where = static_cast<off_t>(lastTrunk - 1) * static_cast<off_t>(pageSize);
            ASSERT_EQ(::pread(fd, before.data(), pageSize, where), static_cast<ssize_t>(pageSize));
            putBig(before.data(), at);
            seal(before.data(), lastTrunk);
            writePage(lastTrunk, before.data());
        } else {
            firstTrunk = at;
        }
        seal(trunk.data(), at);
        writePage(at, trunk.data());
        lastTrunk = at;
    }
    ASSERT_GT(trunks, 0u);
    putBig(header + 28, total);
    putBig(header + 32, firstTrunk);
    putBig(header + 36, free);
    // A change of the file: its counter and the copy that says the page
    // count is up to date move together.
    const std::uint32_t change = big(header + 24) + 1;
    putBig(header + 24, change);
    putBig(header + 92, change);
    seal(header, 1);
    writePage(1, header);
    ::close(fd);
}

// A database file past 1 GiB holds SQLite's lock-byte page, which it never
// writes: the probe's check and the file utility find the file sound, and a
// byte flipped in a page past 1 GiB is still found. The file has pages of
// 64 KiB, so that its free pages are mostly holes and the test writes and
// syncs little; the lock-byte page is found by the page size alike.
TEST_F(DamagedFiles, AFilePastOneGibibyteChecksSoundAndAFlipPastItIsFound) {
    EXPECT_EQ(dbeng::LockBytePage(4096), 262145u);
    constexpr std::uint32_t kLargePage = 65536;
    EXPECT_EQ(dbeng::LockBytePage(kLargePage), 16385u);
    {
        // The same database written again in pages of 64 KiB, through the
        // engine's file layer.
        const std::string large = dir.file("large.zdb");
        RunSql(db, "PRAGMA page_size = " + std::to_string(kLargePage) + "; VACUUM INTO '" + large +
                       "'");
        std::filesystem::rename(large, db);
    }
    GrowWithFreePages(db, kLargePage, std::int64_t{1} << 30 | std::int64_t{1} << 27); // 1.125 GiB
    ASSERT_GT(std::filesystem::file_size(db), std::uintmax_t{1} << 30);
    const dbtest::ToolResult check = dbtest::RunTool(dir, {dbtest::Probe(), "check", db});
    EXPECT_EQ(check.exit, 0) << check.out;
    EXPECT_NE(check.out.find("no damage found"), std::string::npos) << check.out;
    {
        Session s(db);
        ASSERT_EQ(DbOp1131(s.n()), 0) << s.statusText();
    }
    WORD status = 0;
    EXPECT_EQ(Dump(db, status), stored);
    EXPECT_EQ(status, 0);
    // A byte flipped in a free page past the lock-byte page.
    const std::uint32_t past = dbeng::LockBytePage(kLargePage) + 1000;
    {
        const int fd = ::open(db.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        const off_t at = static_cast<off_t>(past - 1) * static_cast<off_t>(kLargePage) + 100;
        const char flipped = 0x10;
        ASSERT_EQ(::pwrite(fd, &flipped, 1, at), 1);
        ::close(fd);
    }
    const std::string named = "page " + std::to_string(past) + " does not match its checksum";
    const dbtest::ToolResult after = dbtest::RunTool(dir, {dbtest::Probe(), "check", db});
    EXPECT_EQ(after.exit, 1) << after.out;
    EXPECT_NE(after.out.find(named), std::string::npos) << after.out;
    Session s(db);
    EXPECT_EQ(DbOp1131(s.n()), DBERR_DAMAGED);
    EXPECT_NE(s.statusText().find(named), std::string::npos) << s.statusText();
}

// A session still open as the process ends closes its database from the
// static destructors, after the thread's own storage has gone: the last
// writes must not reach for it (the sanitizers' build tells).
TEST_F(DamagedFiles, ADatabaseClosedAsTheProcessEndsIsWrittenSafely) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static Session* left = new Session(db);
        static struct Closer {
            ~Closer() { delete left; }
        } closer;
        if (left->open() != 0)
            std::_Exit(3);
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    WORD opened = 0;
    EXPECT_EQ(Dump(db, opened), stored);
}

} // namespace
