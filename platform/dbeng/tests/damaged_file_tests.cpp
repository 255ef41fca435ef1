// Damaged databases on the real engine: bytes flipped, files cut or swapped,
// values of another kind than their fields', old files without checksums,
// read-only and unreadable files. Each is refused or sent to the rebuild of
// its index file with its message; none shows a value other than the one
// stored.

#include "platform/dbeng/checksum_vfs.h"
#include "platform/dbeng/collation.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/raw_sql.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/dbeng/tests/tool_run.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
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

TEST_F(DamagedFiles, AFileTheUserMayNotReadSaysSo) {
    LetViewerIn(dir.path());
    ASSERT_EQ(::chmod(db.c_str(), Viewer() ? 0600 : 0), 0);
    const dbtest::ToolResult r = dbtest::RunTool(dir, {dbtest::Probe(), "dump", db}, "", Viewer());
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("permission denied"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("not a database"), std::string::npos) << r.err;
    ::chmod(db.c_str(), 0600);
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
