// Stored items across processes: a body being stored when its writer is
// killed, an item held by dbprobe, and dbprobe's item commands.

#include "platform/dbeng/tests/item_helpers.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/dbeng/tests/tool_run.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

using dbtest::FindItem;
using dbtest::Probe;
using dbtest::Session;
using dbtest::StoreItem;

namespace {

// Every line a program writes, once its input is closed.
std::vector<std::string> Lines(testkit::ChildProcess& child) {
    // Input is closed first because a child may be waiting on it: the item writer blocks in
    // `getline` after "taken" and stores only once that returns, so reading first would wait on
    // both sides.
    child.CloseInput();
    std::vector<std::string> lines;
    // An empty string marks the end of the output, so a blank line from the child would also cut
    // the list short.
    for (std::string line = child.ReadLine(); !line.empty(); line = child.ReadLine())
        lines.push_back(line);
    return lines;
}

// Each test starts from a new database holding one form, "Input", of 300000 bytes of 'p'. Sessions
// here live in short scopes, so the child processes work on the file between them.
class ItemProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        dbtest::Log() = dbtest::CallbackLog{};
        Session s(file);
        ASSERT_EQ(DbCreateDatabase(s.n()), 0);
        ASSERT_NE(s.addField("Name", DBTYPE_TEXT), 0);
        ASSERT_EQ(StoreItem(s.n(), DBITEM_FORM, "Input", previous), 0);
    }
    // Opens a new session for each call, so the answer comes from the file. A failed lookup
    // becomes a "<status N>" text, which matches no expected body and shows the status in the
    // failure message.
    std::string Stored() {
        Session s(file);
        EXPECT_EQ(s.open(), 0);
        std::string bytes;
        const WORD st = FindItem(s.n(), DBITEM_FORM, "Input", bytes);
        return st ? "<status " + std::to_string(st) + ">" : bytes;
    }

    testkit::TempDir dir;
    // Built from `dir`, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::string file = dir.file("shared.zdb");
    const std::string previous = std::string(300000, 'p');
};

TEST_F(ItemProcesses, AWriterKilledOnItsWayLeavesThePreviousBodyWhole) {
    const std::string writer = (testkit::BinDir() / "dbeng_test_item_writer").string();
    // 25165824 bytes. The writer reaches "chunk 2000" only if a chunk holds at most 12589 bytes; a
    // larger capacity would end the first case with "taken" and then a wait.
    const std::string size = std::to_string(24u * 1024 * 1024);
    struct Case {
        const char* what;
        const char* killAfter; // the line after which the writer is killed
    } cases[] = {
        {"in the middle of its chunks", "chunk 2000"},
        {"with the body taken and the item not yet stored", "taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            testkit::ChildProcess child({writer, file, "20", "Input", size, "n"});
            // The empty line check stops the loop when the writer exits before the awaited line,
            // which would otherwise never come.
            for (std::string line = child.ReadLine(); line != c.killAfter; line = child.ReadLine())
                ASSERT_FALSE(line.empty()) << "the writer ended early";
            // The writer may run on past the awaited line, but no further than its wait for input,
            // so the item cannot be stored before the kill.
            child.KillHard();
        }
        EXPECT_EQ(Stored(), previous);
    }
    // The body left behind by the writer killed after it was taken is gone
    // once a later open found its writer ended: the file keeps one body.
    sqlite3* raw = nullptr;
    // Read through SQLite directly, so that leftover rows in `bodies` are counted, which a lookup
    // by name would not show.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT count(*) FROM bodies", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    // The statement goes first: `sqlite3_close` refuses with SQLITE_BUSY while one is still open.
    sqlite3_finalize(st);
    sqlite3_close(raw);
    // Let through, the writer replaces the body.
    testkit::ChildProcess child({writer, file, "20", "Input", "5000", "n"});
    // Reads past the "chunk N" lines, so that only "stored" is left for `Lines` to return.
    for (std::string line = child.ReadLine(); line != "taken"; line = child.ReadLine())
        ASSERT_FALSE(line.empty());
    EXPECT_EQ(Lines(child), std::vector<std::string>{"stored"});
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(Stored(), std::string(5000, 'n'));
}

TEST_F(ItemProcesses, AnItemHeldByDbprobeIsRefusedUntilItsHolderEnds) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "ended");
        testkit::ChildProcess holder({Probe(), "find", file, "20", "Input", "hold"});
        ASSERT_EQ(holder.ReadLine(), "status 0000");
        // `rfind` with position 0 tests the start of the line only, so further columns may follow.
        ASSERT_EQ(holder.ReadLine().rfind("1\t20\t0\tInput\t0\t300000", 0), 0u);
        // Waiting for "held" makes sure the lookup below meets the hold.
        ASSERT_EQ(holder.ReadLine(), "held");
        {
            Session s(file);
            ASSERT_EQ(s.open(), 0);
            std::string bytes;
            EXPECT_EQ(FindItem(s.n(), DBITEM_FORM, "Input", bytes), DBERR_LOCKED);
            char host[256] = {};
            // The last byte stays zero, since a truncated host name need not be terminated.
            gethostname(host, sizeof host - 1);
            EXPECT_NE(s.statusText().find(std::string(" on ") + host), std::string::npos)
                << s.statusText();
        }
        if (killed) {
            holder.KillHard();
        } else {
            holder.CloseInput();
            EXPECT_EQ(holder.Wait(), 0);
        }
        EXPECT_EQ(Stored(), previous) << "held and given up, the item is free and whole";
    }
}

TEST_F(ItemProcesses, DbprobeListsFindsAndStoresScreens) {
    const std::string header(26, '\0');
    // Lengths are given explicitly because the literals contain zero bytes, at which a plain C
    // string would end.
    const std::string screens = header + std::string("\x81\x00\x02", 3) + "Hi" + "\xFF" + header +
                                std::string("\x20", 1) + std::string(17, '\0') + "\xFF";
    const std::string screenFile = dir.write("screens.bin", screens);
    {
        testkit::ChildProcess store({Probe(), "screens", file, screenFile});
        EXPECT_EQ(Lines(store), std::vector<std::string>{"2 screens"});
        EXPECT_EQ(store.Wait(), 0);
    }
    {
        testkit::ChildProcess items({Probe(), "items", file});
        // The last column is the body's length: 26 + 3 + 2 + 1 = 32 and 26 + 1 + 17 + 1 = 45. Both
        // screens, of kind 2, are listed ahead of the form of kind 20, although it was stored
        // first.
        EXPECT_EQ(Lines(items),
                  (std::vector<std::string>{"2\t2\t0\tScreen 1\t0\t32", "3\t2\t0\tScreen 2\t0\t45",
                                            "1\t20\t0\tInput\t0\t300000"}));
        EXPECT_EQ(items.Wait(), 0);
    }
    {
        testkit::ChildProcess items({Probe(), "items", file, "20"});
        EXPECT_EQ(Lines(items), std::vector<std::string>{"1\t20\t0\tInput\t0\t300000"});
    }
    {
        testkit::ChildProcess find({Probe(), "find", file, "20", "Nothing"});
        EXPECT_EQ(Lines(find), std::vector<std::string>{"status 7602"});
        EXPECT_EQ(find.Wait(), 1);
    }
    // Stops right after the three bytes, without the text and closing 0xFF that the first good
    // screen has.
    const std::string damaged = dir.write("damaged.bin", header + std::string("\x81\x00\x09", 3));
    testkit::ChildProcess refused({Probe(), "screens", file, damaged});
    EXPECT_TRUE(Lines(refused).empty());
    EXPECT_EQ(refused.Wait(), 1);
    // The two screens are those stored above.
    testkit::ChildProcess after({Probe(), "items", file, "2"});
    EXPECT_EQ(Lines(after).size(), 2u) << "a damaged file stores nothing";
}

} // namespace
