// The engine across processes: a lock held by another program, a writer
// killed in the middle of its additions, and the dbprobe tool.

#include "platform/dbeng/checksum_vfs.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/dbeng/tests/tool_run.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using dbtest::Log;
using dbtest::Session;

namespace {

using dbtest::Probe;
using dbtest::RunTool;

// Makes a database whose one field, Name, is indexed, on the session's file.
void CreateWithIndexedName(Session& s) {
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    DBFIELDFORMAT f{};
    f.type = DBTYPE_TEXT;
    f.indexed = 1;
    WORD id = 0;
    ASSERT_EQ(DbGetFieldList(s.n(), "Name", &f, &id), 0);
}

class TwoProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        Log() = dbtest::CallbackLog{};
        Session s(file);
        CreateWithIndexedName(s);
        ASSERT_EQ(s.addRecord({{1, "first"}}), 0);
    }
    testkit::TempDir dir;
    std::string file = dir.file("shared.zdb");
};

TEST_F(TwoProcesses, AnotherProgramsLockAnswers7400AndNamesTheHolder) {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    for (bool killed : {false, true}) {
        testkit::ChildProcess holder({Probe(), "lock", file});
        ASSERT_EQ(holder.ReadLine(), "locked");
        {
            Session s(file);
            EXPECT_EQ(s.open(), DBERR_LOCKED);
            HGLOBAL block = GlobalAlloc(GHND, 4); // small: the engine must grow it
            DWORD value = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(block));
            ASSERT_EQ(DbOp1122(s.n(), value), 0) << s.statusText();
            std::string holders = static_cast<const char*>(GlobalLock(block));
            GlobalUnlock(block);
            GlobalFree(block);
            EXPECT_NE(holders.find(std::string(" on ") + host), std::string::npos) << holders;
            EXPECT_GT(holders.size(), std::string(" on ").size() + strlen(host));
        }
        if (killed) {
            // A holder that ended without unlocking leaves a stale row, which
            // the next open releases.
            holder.KillHard();
        } else {
            holder.CloseInput();
            EXPECT_EQ(holder.Wait(), 0);
        }
        Session s(file);
        EXPECT_EQ(s.open(), 0) << s.statusText();
        WORD set = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        HGLOBAL block = GlobalAlloc(GHND, 64);
        DWORD value = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(block));
        BYTE flag = 9;
        ASSERT_EQ(DbGetLockHolders(s.n(), value, 0, &flag), 0);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(static_cast<const char*>(GlobalLock(block))[0], 0); // nobody else
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

TEST_F(TwoProcesses, KilledWriterLeavesExactlyTheFinishedAdditions) {
    testkit::ChildProcess writer(
        {(testkit::BinDir() / "dbeng_test_writer").string(), file, "100000"});
    const long finished = dbtest::KillWriterAfter(writer, 150);
    ASSERT_GE(finished, 0) << "the writer stopped early";

    Session s(file);
    ASSERT_EQ(s.open(), 0) << s.statusText();
    EXPECT_EQ(Log().recoverWarnings, 0) << "the index file was left out of step";
    DWORD count = s.count();
    // The call in flight may have committed before it could report.
    EXPECT_TRUE(count == static_cast<DWORD>(finished + 1) ||
                count == static_cast<DWORD>(finished + 2))
        << count << " records for " << finished << " finished calls";
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0); // the fixture's record
    for (DWORD i = 0; i + 1 < count; ++i) {
        ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
        ASSERT_EQ(s.text(rec, 1), "rec-" + std::to_string(i));
        DbFreeHandle(s.n(), rec);
    }
}

// Writers killed at random moments, one at a time or in a bulk update's
// groups: each database checks sound with the probe (which rolls the change
// that did not finish back first, as the next open would) and holds the
// records written, in order, up to some point; no journal stays behind.
TEST_F(TwoProcesses, WritersKilledAtRandomMomentsLeaveSoundDatabasesWithTheirFirstRecords) {
    std::mt19937 pick(1131);
    std::uniform_int_distribution<long> lines(1, 60);
    std::uniform_int_distribution<int> pause(0, 3000);
    for (int run = 0; run < 30; ++run) {
        const bool bulk = run % 3 == 2;
        SCOPED_TRACE("writer " + std::to_string(run) + (bulk ? " in bulk" : ""));
        const std::string db = dir.file("killed" + std::to_string(run) + ".zdb");
        {
            Session s(db);
            CreateWithIndexedName(s);
        }
        std::vector<std::string> args = {(testkit::BinDir() / "dbeng_test_writer").string(), db,
                                         "100000"};
        if (bulk)
            args.insert(args.end(), {"bulk", "7"});
        long finished = 0;
        {
            testkit::ChildProcess writer(args);
            const long at = lines(pick);
            while (finished < at) {
                const std::string line = writer.ReadLine();
                ASSERT_FALSE(line.empty()) << "the writer stopped early";
                finished = std::stol(line);
            }
            // Somewhere in the next call: in its statement, its commit or
            // between the two files' syncs.
            ::usleep(static_cast<useconds_t>(pause(pick)));
            writer.KillHard();
            for (std::string line = writer.ReadLine(); !line.empty(); line = writer.ReadLine())
                finished = std::stol(line);
        }
        const dbtest::ToolResult check = RunTool(dir, {Probe(), "check", db});
        EXPECT_EQ(check.exit, 0) << check.out << check.err;
        EXPECT_NE(check.out.find("no damage found"), std::string::npos) << check.out;
        {
            Session s(db);
            ASSERT_EQ(s.open(), 0) << s.statusText();
            EXPECT_EQ(Log().recoverWarnings, 0) << "the index file was left out of step";
            const DWORD count = s.count();
            // The call in flight may have committed before it could report;
            // a bulk update loses at most its open group.
            EXPECT_LE(count, static_cast<DWORD>(finished + 1));
            if (!bulk) {
                EXPECT_GE(count, static_cast<DWORD>(finished));
            }
            dbtest::ExpectWriterRecords(s, count);
        }
        // No journal holds a change still to be rolled back (a journal the
        // kill left before its change wrote the file, its header not yet
        // synced, is passed over and goes with the file's next change), and
        // no super-journal is left.
        for (const char* left : {".zdb-journal", ".zdx-journal"}) {
            const std::string journal = dir.file("killed" + std::to_string(run) + left);
            if (std::filesystem::exists(journal)) {
                const std::string bytes = testkit::ReadFileBytes(journal);
                EXPECT_TRUE(bytes.empty() || bytes[0] == 0) << journal;
            }
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find("-mj"), std::string::npos)
                << entry.path();
    }
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A journal that took part in the commit of a change of both files, as SQLite
// leaves it once synced: its header, its pages (here none), then the
// super-journal's name, its length, its checksum and the journal's magic.
std::string JournalNaming(const std::string& super) {
    auto big = [](std::uint32_t v) {
        std::string b(4, '\0');
        for (int i = 3; i >= 0; --i, v >>= 8)
            b[static_cast<std::size_t>(i)] = static_cast<char>(v);
        return b;
    };
    std::uint32_t sum = 0;
    for (char c : super)
        sum += static_cast<std::uint32_t>(c);
    const std::string magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    // Its header, synced whole: the magic first.
    const std::string header = magic + std::string(512 - magic.size(), '\0');
    return header + big(262145) + super + big(static_cast<std::uint32_t>(super.size())) + big(sum) +
           magic;
}

// A writer ended in the commit of a change of both files can leave the
// super-journal that lists both files' journals after no journal needs it any
// more (they were rolled back, never got as far as naming it, or belong to an
// index file rebuilt that never took its place), and SQLite never removes it.
// The next open removes each one that no journal of the database's files
// still names (by then it has read both files, so SQLite rolled back every
// change that needed one), with the half-made index file it lists; a journal
// of another file is its own and stays.
TEST_F(TwoProcesses, TheNextOpenRemovesASuperJournalNoJournalNeeds) {
    const std::string index = dir.file("shared.zdx");
    const std::string rebuild = index + ".rebuild";
    const std::string super = file + "-mj1A2B3C94D";
    const std::string other = dir.file("other.zdb-journal");
    struct Journal {
        std::string name;
        bool namesTheSuper; // its end names the super-journal
    };
    struct Case {
        const char* name;
        std::vector<Journal> journals; // listed by the super-journal; made but the first
    } cases[] = {
        {"the journals of both files gone", {{file + "-journal", false}}},
        {"journals that never named it", {{file + "-journal", false}, {other, false}}},
        {"the journal of a rebuilt index file that never took its place",
         {{file + "-journal", false}, {rebuild + "-journal", true}}},
        {"the journal of a rebuilt index file that names another",
         {{file + "-journal", false}, {rebuild + "-journal", false}}},
        {"a journal of another file naming it", {{file + "-journal", false}, {other, true}}},
        {"no journal listed at all", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string list;
        for (const Journal& j : c.journals) {
            list += j.name + '\0';
            if (j.name != file + "-journal")
                WriteBytes(j.name,
                           j.namesTheSuper ? JournalNaming(super) : std::string(512, '\x01'));
        }
        WriteBytes(super, list);
        WriteBytes(rebuild, "half made");
        {
            Session s(file);
            ASSERT_EQ(s.open(), 0) << s.statusText();
            EXPECT_EQ(s.count(), 1u);
        }
        EXPECT_FALSE(std::filesystem::exists(super));
        // The half-made index file goes with the journal that names the
        // super-journal; one that names none may be another open's at work.
        bool listsRebuild = false, rebuildNamesIt = false;
        for (const Journal& j : c.journals)
            if (j.name == rebuild + "-journal") {
                listsRebuild = true;
                rebuildNamesIt = j.namesTheSuper;
            }
        EXPECT_EQ(std::filesystem::exists(rebuild), !rebuildNamesIt);
        EXPECT_EQ(std::filesystem::exists(rebuild + "-journal"), listsRebuild && !rebuildNamesIt);
        for (const Journal& j : c.journals)
            if (j.name == other) {
                EXPECT_TRUE(std::filesystem::exists(other)) << "another file's journal is its own";
            }
        for (const std::string& p : {super, other, rebuild, rebuild + "-journal"})
            std::filesystem::remove(p);
    }
}

TEST(Dbprobe, CreateAddDumpAndGotoRoundTrip) {
    testkit::TempDir dir;
    std::string db = dir.file("people");
    auto made =
        RunTool(dir, {Probe(), "create", db, "Name:text,Born:date,Paid:money,Ok:yesno,N:number"});
    ASSERT_EQ(made.exit, 0) << made.err;
    EXPECT_EQ(made.out, db + ".zdb\n" + db + ".zdx\n");
    // UTF-8 in, with letters of code page 1252 and every escape.
    std::string tsv = "Ren\xC3\xA9\xE2\x82\xAC\t7/1/1990\t12.5\tyes\t3\n"
                      "two\\nlines \\\\ \\t tab\t\t-1\tno\t\n";
    auto added = RunTool(dir, {Probe(), "add", db}, tsv);
    ASSERT_EQ(added.exit, 0) << added.err;
    auto dump = RunTool(dir, {Probe(), "dump", db + ".zdb"});
    ASSERT_EQ(dump.exit, 0) << dump.err;
    EXPECT_EQ(dump.out, "Name\tBorn\tPaid\tOk\tN\n"
                        "Ren\xC3\xA9\xE2\x82\xAC\t07/01/1990\t$12.50\tYes\t3\n"
                        "two\\nlines \\\\ \\t tab\t\t-$1.00\tNo\t\n");
    auto second = RunTool(dir, {Probe(), "goto", db, "1"});
    EXPECT_EQ(second.exit, 0);
    EXPECT_EQ(second.out, "two\\nlines \\\\ \\t tab\t\t-$1.00\tNo\t\n");
    auto past = RunTool(dir, {Probe(), "goto", db, "2"});
    EXPECT_NE(past.exit, 0);
    EXPECT_NE(past.err.find("7102"), std::string::npos) << past.err;

    struct Bad {
        std::string input, expect;
    } bad[] = {{"a\tnot a date\n", "7F04"},
               {"a\t\t\t\t\textra\n", "has 6 values"},
               {"\xE4\xB8\xAD\n", "cannot keep"},
               {"bad \\q escape\n", "unknown escape"}};
    for (auto& b : bad) {
        auto r = RunTool(dir, {Probe(), "add", db}, b.input);
        EXPECT_NE(r.exit, 0) << b.input;
        EXPECT_NE(r.err.find(b.expect), std::string::npos) << r.err;
    }
    auto after = RunTool(dir, {Probe(), "dump", db});
    EXPECT_EQ(after.out, dump.out) << "a refused line must add nothing";

    std::filesystem::remove(db + ".zdx");
    auto recovered = RunTool(dir, {Probe(), "dump", db});
    EXPECT_EQ(recovered.exit, 0);
    EXPECT_EQ(recovered.out, dump.out);
    EXPECT_NE(recovered.err.find("answered Yes"), std::string::npos);

    auto notDb = RunTool(dir, {Probe(), "dump", dir.write("junk.zdb", "junk")});
    EXPECT_NE(notDb.exit, 0);
    EXPECT_NE(notDb.err.find("7001"), std::string::npos) << notDb.err;
}

TEST(Dbprobe, FailedCreateLeavesNoFileSoARetrySucceeds) {
    testkit::TempDir dir;
    const std::string db = dir.file("twice");
    // The second field's name is the first's: the database is given up.
    auto failed = RunTool(dir, {Probe(), "create", db, "Name,name:number"});
    EXPECT_NE(failed.exit, 0);
    EXPECT_NE(failed.err.find("710C"), std::string::npos) << failed.err;
    EXPECT_FALSE(std::filesystem::exists(db + ".zdb"));
    EXPECT_FALSE(std::filesystem::exists(db + ".zdx"));
    auto retried = RunTool(dir, {Probe(), "create", db, "Name,Qty:number"});
    EXPECT_EQ(retried.exit, 0) << retried.err;
    EXPECT_TRUE(std::filesystem::exists(db + ".zdb"));
}

// The tool's update runs the steps of a mass update on each record; a
// record another program holds is refused at its write and named, and the
// others change.
TEST(Dbprobe, UpdateChangesEveryRecordButTheOneAnotherProgramHolds) {
    testkit::TempDir dir;
    const std::string db = dir.file("stock");
    ASSERT_EQ(RunTool(dir, {Probe(), "create", db, "Name,Qty:number"}).exit, 0);
    ASSERT_EQ(RunTool(dir, {Probe(), "add", db}, "a\t1\nb\t2\nc\t3\n").exit, 0);
    {
        testkit::ChildProcess holder({Probe(), "hold", db, "1"});
        ASSERT_EQ(holder.ReadLine(), "held");
        const dbtest::ToolResult run = RunTool(dir, {Probe(), "update", db, "Qty=Qty * 10"});
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.out.rfind("not changed: record 2: status 7400: ", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("\n2 changed\n1 not changed\n"), std::string::npos) << run.out;
        holder.CloseInput();
        EXPECT_EQ(holder.Wait(), 0);
    }
    EXPECT_EQ(RunTool(dir, {Probe(), "dump", db}).out, "Name\tQty\na\t10\nb\t2\nc\t30\n");
}

TEST_F(TwoProcesses, RecordLockedForAChangeByAnotherProgramStillReads) {
    testkit::ChildProcess holder({Probe(), "lock", file, "0"});
    ASSERT_EQ(holder.ReadLine(), "locked");
    Session s(file);
    ASSERT_EQ(s.open(), 0);
    WORD set = 0, rec = 0, field = 0;
    ASSERT_EQ(DbGetFieldIdByIndex(s.n(), 0, &field), 0);
    ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
    ASSERT_EQ(DbGotoRecord(s.n(), set, 0, &rec), 0);
    EXPECT_EQ(s.text(rec, field), "first");
    // A change needs the lock the other program holds.
    BYTE flag = 0;
    EXPECT_EQ(DbLockHandle(s.n(), rec, &flag), DBERR_LOCKED);
    ASSERT_EQ(DbPutFieldText(s.n(), rec, field, "second", 6), 0);
    EXPECT_EQ(DbUpdateRecord(s.n(), rec), DBERR_LOCKED);
    holder.CloseInput();
    EXPECT_EQ(holder.Wait(), 0);
    EXPECT_EQ(DbUpdateRecord(s.n(), rec), 0) << s.statusText();
}

// In a bulk update the records another program holds are read once for each
// of its transactions: the record it holds is refused, every other changes,
// and a hold of the whole database refuses them all.
TEST_F(TwoProcesses, ABulkWalkChangesEveryRecordButTheOnesAnotherProgramHolds) {
    WORD field = 0;
    {
        Session s(file);
        ASSERT_EQ(s.open(), 0);
        ASSERT_EQ(DbGetFieldIdByIndex(s.n(), 0, &field), 0);
        for (const char* name : {"second", "third"})
            ASSERT_EQ(s.addRecord({{field, name}}), 0);
    }
    // Each record's status in a walk that changes every record.
    std::string refusal; // the text of the first refused change
    auto walk = [&](Session& s) {
        std::vector<WORD> statuses;
        WORD set = 0, rec = 0;
        EXPECT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        EXPECT_EQ(DbBeginBulkUpdate(s.n()), 0);
        while (DbNextRecord(s.n(), set, &rec) == 0) {
            EXPECT_EQ(DbPutFieldText(s.n(), rec, field, "changed", 7), 0);
            statuses.push_back(DbUpdateRecord(s.n(), rec));
            if (statuses.back() && refusal.empty())
                refusal = s.statusText();
            DbFreeHandle(s.n(), rec);
        }
        EXPECT_EQ(DbEndBulkUpdate(s.n()), 0);
        DbCloseRecordSet(s.n(), set);
        return statuses;
    };
    {
        testkit::ChildProcess holder({Probe(), "lock", file, "1"});
        ASSERT_EQ(holder.ReadLine(), "locked");
        Session s(file);
        ASSERT_EQ(s.open(), 0);
        EXPECT_EQ(walk(s), (std::vector<WORD>{0, DBERR_LOCKED, 0}));
        EXPECT_NE(refusal.find("in use by"), std::string::npos) << refusal;
        holder.CloseInput();
        EXPECT_EQ(holder.Wait(), 0);
        EXPECT_EQ(walk(s), (std::vector<WORD>{0, 0, 0}));
    }
    // A hold of the whole database by a program on another machine.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, dbeng::ChecksumVfsName()),
              SQLITE_OK);
    Session s(file);
    ASSERT_EQ(s.open(), 0);
    ASSERT_EQ(sqlite3_exec(raw,
                           "INSERT INTO locks(owner, kind, rid, user, host, pid, started) "
                           "VALUES (424242, 1, 0, 'mass', 'elsewhere', 1, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    refusal.clear();
    EXPECT_EQ(walk(s), (std::vector<WORD>(3, DBERR_LOCKREFUSED)));
    EXPECT_NE(refusal.find("mass on elsewhere"), std::string::npos) << refusal;
    ASSERT_EQ(
        sqlite3_exec(raw, "DELETE FROM locks WHERE owner = 424242", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(raw);
    EXPECT_EQ(walk(s), (std::vector<WORD>{0, 0, 0}));
}

// The count of records a session knows as it closes is kept for the next
// open, which takes it instead of counting while the files are as that close
// left them. After each way the records can change between two opens, the
// count at the next open is that of the records, and positions reach them.
TEST_F(TwoProcesses, TheCountAtAnOpenIsThatOfItsRecordsWhateverChangedThemSinceTheLastClose) {
    std::vector<std::string> model{"first"};
    const auto expectModel = [&](const char* after) {
        SCOPED_TRACE(after);
        Session s(file);
        ASSERT_EQ(s.open(), 0) << s.statusText();
        EXPECT_EQ(Log().recoverWarnings, 0);
        WORD set = 0, rec = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        DWORD count = 0;
        ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
        const std::vector<std::string> walked = s.walk(1);
        EXPECT_EQ(walked, model);
        ASSERT_EQ(count, walked.size());
        for (const LONG p : {LONG{0}, static_cast<LONG>(count / 2), static_cast<LONG>(count) - 1}) {
            ASSERT_EQ(DbGotoRecord(s.n(), set, p, &rec), 0) << p;
            EXPECT_EQ(s.text(rec, 1), walked[static_cast<std::size_t>(p)]) << p;
            DbFreeHandle(s.n(), rec);
        }
        EXPECT_EQ(DbGotoRecord(s.n(), set, static_cast<LONG>(count), &rec), DBERR_NORECORD);
    };
    const auto deleteAt = [&](Session& s, WORD set, LONG p) {
        WORD rec = 0;
        ASSERT_EQ(DbGotoRecord(s.n(), set, p, &rec), 0);
        ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0) << s.statusText();
        DbFreeHandle(s.n(), rec);
        model.erase(model.begin() + p);
    };
    const std::string index = dir.file("shared.zdx");
    const std::string copied = dir.file("copied.zdb"), copiedIndex = dir.file("copied.zdx");
    std::vector<std::string> copiedModel;
    struct Case {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"nothing", [] {}},
        {"additions in bulk and deletions one at a time",
         [&] {
             Session s(file);
             ASSERT_EQ(s.open(), 0);
             ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
             for (int i = 0; i < 700; ++i) {
                 model.push_back("bulk-" + std::to_string(i));
                 ASSERT_EQ(s.addRecord({{1, model.back()}}), 0);
             }
             ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
             WORD set = 0;
             ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
             for (LONG p : {600, 300, 0})
                 deleteAt(s, set, p);
         }},
        {"a count asked, then deletions in bulk and an addition",
         [&] {
             Session s(file);
             ASSERT_EQ(s.open(), 0);
             EXPECT_EQ(s.count(), model.size());
             WORD set = 0;
             ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
             ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
             for (LONG p : {500, 20})
                 deleteAt(s, set, p);
             ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
             model.push_back("single");
             ASSERT_EQ(s.addRecord({{1, model.back()}}), 0);
         }},
        {"another session's deletions while one that counted stays open",
         [&] {
             // The files as the last close left them, for putting back later.
             std::filesystem::copy_file(file, copied);
             std::filesystem::copy_file(index, copiedIndex);
             copiedModel = model;
             Session counted(file);
             ASSERT_EQ(counted.open(), 0);
             EXPECT_EQ(counted.count(), model.size());
             Session other(file);
             ASSERT_EQ(other.open(), 0);
             WORD set = 0;
             ASSERT_EQ(DbOpenAllRecords(other.n(), &set), 0);
             for (LONG p : {100, 10})
                 deleteAt(other, set, p);
             ASSERT_EQ(DbCloseDatabase(other.n()), 0);
             // The session that counted closes last, knowing its count no longer holds.
         }},
        {"another program's deletion, not through the engine",
         [&] {
             sqlite3* raw = nullptr;
             ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE,
                                       dbeng::ChecksumVfsName()),
                       SQLITE_OK);
             const std::string sql = "ATTACH DATABASE '" + index +
                                     "' AS idx; BEGIN;"
                                     "DELETE FROM idx.keys WHERE rid = (SELECT max(rid) FROM "
                                     "records); DELETE FROM records WHERE rid = (SELECT max(rid) "
                                     "FROM records); COMMIT";
             EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(raw);
             model.pop_back();
         }},
        {"a writer killed after some of its additions",
         [&] {
             testkit::ChildProcess writer(
                 {(testkit::BinDir() / "dbeng_test_writer").string(), file, "100000"});
             const long finished = dbtest::KillWriterAfter(writer, 30);
             ASSERT_GE(finished, 0) << "the writer stopped early";
             // Its records as a walk finds them, the count not asked.
             Session s(file);
             ASSERT_EQ(s.open(), 0);
             WORD set = 0, rec = 0;
             ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
             long walked = 0;
             while (DbNextRecord(s.n(), set, &rec) == 0) {
                 ++walked;
                 DbFreeHandle(s.n(), rec);
             }
             const long written = walked - static_cast<long>(model.size());
             // The call in flight may have committed before it could report.
             EXPECT_TRUE(written == finished || written == finished + 1)
                 << written << " records for " << finished << " finished calls";
             for (long i = 0; i < written; ++i)
                 model.push_back("rec-" + std::to_string(i));
         }},
        {"the files put back as an earlier close left them",
         [&] {
             std::filesystem::remove(file);
             std::filesystem::remove(index);
             std::filesystem::copy_file(copied, file);
             std::filesystem::copy_file(copiedIndex, index);
             model = copiedModel;
         }},
    };
    for (const Case& c : cases) {
        c.make();
        if (HasFatalFailure())
            return;
        expectModel(c.change);
    }
}

} // namespace

// The record set a session keeps open follows its own additions and
// deletions (its count and the positions of its records) and, after another
// program's change or a rebuild of the index file, reads them again: at
// every step the kept set agrees with a fresh walk through the records and
// with the records the test knows of.
class SetAgreement : public TwoProcesses {
protected:
    // Checks the kept set `kept` against a fresh walk and against `model`.
    void expectAgreement(Session& s, WORD kept, const std::vector<std::string>& model,
                         const char* when) {
        SCOPED_TRACE(when);
        DWORD count = 0;
        ASSERT_EQ(DbGetRecordCount(s.n(), kept, &count), 0);
        EXPECT_EQ(count, model.size());
        WORD rec = 0;
        ASSERT_EQ(s.walk(1), model);
        // Positions at the ends and on both sides of the directory's blocks.
        const long last = static_cast<long>(model.size()) - 1;
        for (long p :
             {0L, 1L, 255L, 256L, 257L, 511L, 512L, 1000L, 2047L, last / 2, last - 1, last}) {
            if (p < 0 || p > last)
                continue;
            ASSERT_EQ(DbGotoRecord(s.n(), kept, p, &rec), 0) << "position " << p;
            EXPECT_EQ(s.text(rec, 1), model[static_cast<std::size_t>(p)]) << "position " << p;
            DbFreeHandle(s.n(), rec);
        }
        EXPECT_EQ(DbGotoRecord(s.n(), kept, last + 1, &rec), DBERR_NORECORD);
    }
};

TEST_F(SetAgreement, CountPositionsAndRecordsAgreeAfterAddsDeletesAKilledWriterAndARebuild) {
    std::vector<std::string> model{"first"};
    {
        Session s(file);
        ASSERT_EQ(s.open(), 0) << s.statusText();
        WORD kept = 0, rec = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &kept), 0);
        expectAgreement(s, kept, model, "before any change");
        // Additions in bulk and one at a time, so that blocks of the
        // directory grow and split.
        ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
        for (int i = 0; i < 1500; ++i) {
            model.push_back("bulk-" + std::to_string(i));
            ASSERT_EQ(s.addRecord({{1, model.back()}}), 0);
        }
        ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
        for (int i = 0; i < 20; ++i) {
            model.push_back("single-" + std::to_string(i));
            ASSERT_EQ(s.addRecord({{1, model.back()}}), 0);
        }
        expectAgreement(s, kept, model, "after the additions");
        // Deletions through the kept set, in bulk and one at a time: every
        // seventh record from the end back, then the first and the last.
        ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
        for (long p = static_cast<long>(model.size()) - 1; p > 0; p -= 7) {
            ASSERT_EQ(DbGotoRecord(s.n(), kept, p, &rec), 0) << p;
            ASSERT_EQ(s.text(rec, 1), model[static_cast<std::size_t>(p)]);
            ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0) << s.statusText();
            DbFreeHandle(s.n(), rec);
            model.erase(model.begin() + p);
        }
        ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
        for (long p : {static_cast<long>(model.size()) - 1, 0L}) {
            ASSERT_EQ(DbGotoRecord(s.n(), kept, p, &rec), 0);
            ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0);
            DbFreeHandle(s.n(), rec);
            model.erase(model.begin() + p);
        }
        expectAgreement(s, kept, model, "after the deletions");
        // More additions after the deletions, then a change that keeps the
        // count: the set follows both.
        for (int i = 0; i < 300; ++i) {
            model.push_back("late-" + std::to_string(i));
            ASSERT_EQ(s.addRecord({{1, model.back()}}), 0);
        }
        ASSERT_EQ(DbGotoRecord(s.n(), kept, 400, &rec), 0);
        ASSERT_EQ(DbPutFieldText(s.n(), rec, 1, "changed", 7), 0);
        ASSERT_EQ(DbUpdateRecord(s.n(), rec), 0);
        DbFreeHandle(s.n(), rec);
        model[400] = "changed";
        expectAgreement(s, kept, model, "after the late additions and a change");

        // Another program adds records while the set stays open, and is
        // killed in the middle of them.
        testkit::ChildProcess writer(
            {(testkit::BinDir() / "dbeng_test_writer").string(), file, "100000"});
        long finished = 0;
        while (finished < 100) {
            std::string line = writer.ReadLine();
            ASSERT_FALSE(line.empty()) << "the writer stopped early";
            finished = std::stol(line);
        }
        writer.KillHard();
        for (std::string line = writer.ReadLine(); !line.empty(); line = writer.ReadLine())
            finished = std::stol(line);
        DWORD count = 0;
        ASSERT_EQ(DbGetRecordCount(s.n(), kept, &count), 0);
        const long written = static_cast<long>(count) - static_cast<long>(model.size());
        // The call in flight may have committed before it could report.
        EXPECT_TRUE(written == finished || written == finished + 1)
            << written << " records for " << finished << " finished calls";
        for (long i = 0; i < written; ++i)
            model.push_back("rec-" + std::to_string(i));
        expectAgreement(s, kept, model, "after the killed writer");
        DbCloseRecordSet(s.n(), kept);
    }
    {
        // The files are consistent: the next open finds the index file sound.
        Log() = dbtest::CallbackLog{};
        Session s(file);
        ASSERT_EQ(s.open(), 0) << s.statusText();
        EXPECT_EQ(Log().recoverWarnings, 0) << "the index file was left out of step";
        WORD kept = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &kept), 0);
        expectAgreement(s, kept, model, "after opening again");
    }
    // An index file of another time of the database (a copy put back) is
    // found and rebuilt; so is a missing one.
    const std::string index = dir.file("shared.zdx");
    const std::string copy = dir.file("copy.zdx");
    std::filesystem::copy_file(index, copy);
    {
        Session s(file);
        ASSERT_EQ(s.open(), 0) << s.statusText();
        ASSERT_EQ(s.addRecord({{1, "keyed"}}), 0);
        model.push_back("keyed");
    }
    std::filesystem::remove(index);
    std::filesystem::copy_file(copy, index);
    for (bool putBack : {true, false}) {
        if (!putBack)
            std::filesystem::remove(index);
        Log() = dbtest::CallbackLog{};
        Session s(file);
        ASSERT_EQ(s.open(), 0) << s.statusText();
        EXPECT_EQ(Log().recoverWarnings, 1) << (putBack ? "an old copy" : "a missing file");
        WORD kept = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &kept), 0);
        expectAgreement(s, kept, model, "after the rebuild");
    }
    Log() = dbtest::CallbackLog{};
    Session s(file);
    ASSERT_EQ(s.open(), 0);
    EXPECT_EQ(Log().recoverWarnings, 0) << "the rebuilt index file is sound";
}
