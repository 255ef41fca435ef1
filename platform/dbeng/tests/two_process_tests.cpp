// The engine across processes: a lock held by another program, a writer
// killed in the middle of its additions, and the dbprobe tool.

#include "platform/dbeng/tests/test_session.h"
#include "platform/dbeng/tests/tool_run.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using dbtest::Log;
using dbtest::Session;

namespace {

using dbtest::Probe;
using dbtest::RunTool;

class TwoProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        Log() = dbtest::CallbackLog{};
        Session s(file);
        ASSERT_EQ(DbCreateDatabase(s.n()), 0);
        DBFIELDFORMAT f{};
        f.type = DBTYPE_TEXT;
        f.indexed = 1;
        WORD id = 0;
        ASSERT_EQ(DbGetFieldList(s.n(), "Name", &f, &id), 0);
        ASSERT_EQ(s.addRecord({{id, "first"}}), 0);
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
    long finished = 0;
    while (finished < 150) {
        std::string line = writer.ReadLine();
        ASSERT_FALSE(line.empty()) << "the writer stopped early";
        finished = std::stol(line);
    }
    writer.KillHard();
    // Lines written before the kill that were not read yet count as finished.
    for (std::string line = writer.ReadLine(); !line.empty(); line = writer.ReadLine())
        finished = std::stol(line);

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

} // namespace
