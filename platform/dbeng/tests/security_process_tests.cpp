// The security through dbprobe, as users with and without the flags, with no
// front end: logins with the password on standard input, refusals where the
// rights table says, a commit without a flag-A user, a round held by another
// process, a field without access, and files that hold no password.

#include "platform/dbeng/tests/security_helpers.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/dbeng/tests/tool_run.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using dbtest::Probe;
using dbtest::RunTool;

namespace {

// Each test starts on a fresh guarded.zdb in its own temporary directory, holding the group Sales,
// one stored form and four users: ADMIN with flag A, DESIGNER with B, CLERK with 4 in Sales, and
// VIEWER with none. Each setup step is a separate probe run, so one step reaches the next only
// through the files.
class ProbeSecurity : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RunTool(dir, {Probe(), "create", db, "Name:text,Salary:number"}).exit, 0);
        // A commit that leaves no user with flag A is refused.
        auto refused = RunTool(dir, {Probe(), "users", db, "add", "BOSS", "B"}, "boss\n");
        EXPECT_EQ(refused.exit, 1);
        // BOSS would hold only flag B. The refusal must also leave no user behind, because ADMIN
        // is added next without a login.
        EXPECT_NE(refused.err.find("7F19"), std::string::npos) << refused.err;
        Tool({"users", db, "add", "ADMIN", "A"}, "secret\n");
        Tool({"--user", "ADMIN", "groups", db, "add", "Sales"}, "secret\n");
        // With --user, the first input line is the login's password and the second the new user's:
        // "secret" logs ADMIN in, "tiger7" becomes CLERK's. Sales has to exist by now.
        Tool({"--user", "ADMIN", "users", db, "add", "CLERK", "4", "Sales"}, "secret\ntiger7\n");
        Tool({"--user", "ADMIN", "users", db, "add", "VIEWER", "-"}, "secret\nlion5\n");
        Tool({"--user", "ADMIN", "users", db, "add", "DESIGNER", "B"}, "secret\neagle3\n");
        Tool({"--user", "ADMIN", "store", db, "20", "Input", form}, "secret\n");
    }
    dbtest::ToolResult Run(const std::vector<std::string>& args, const std::string& input) {
        std::vector<std::string> all{Probe()};
        all.insert(all.end(), args.begin(), args.end());
        return RunTool(dir, all, input);
    }
    // A failed step is reported with the tool's error text but does not stop the test, so later
    // failures may only follow from the first one reported.
    void Tool(const std::vector<std::string>& args, const std::string& input) {
        auto r = Run(args, input);
        EXPECT_EQ(r.exit, 0) << r.err;
    }
    // The status a command ends with: "0" or its hexadecimal digits.
    std::string StatusOf(const std::vector<std::string>& args, const std::string& input) {
        auto r = Run(args, input);
        if (r.exit == 0)
            return "0";
        // "status " is 7 characters long, so "status 730A" gives "730A". Without that word the
        // whole error text is returned, and the failed comparison then shows it.
        const auto at = r.err.find("status ");
        return at == std::string::npos ? r.err : r.err.substr(at + 7, 4);
    }

    // Must stay declared before db and form: members are initialized in order of declaration, and
    // both take their paths from dir.
    testkit::TempDir dir;
    std::string db = dir.file("guarded.zdb");
    std::string form = dir.write("form.bin", "a stored form's bytes");
};

TEST_F(ProbeSecurity, RefusalsFollowTheRightsTable) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        std::string status;
    } cases[] = {
        {"flag A adds a record", {"--user", "ADMIN", "add", db}, "secret\nAnn\t100\n", "0"},
        {"byte 14 adds a record", {"--user", "clerk", "add", db}, "tiger7\nBob\t5\n", "0"},
        {"no flags: no record", {"--user", "VIEWER", "add", db}, "lion5\nCy\t1\n", "730A"},
        {"flag A stores a form",
         {"--user", "ADMIN", "store", db, "20", "Second", form},
         "secret\n",
         "0"},
        {"flag B stores a form",
         {"--user", "DESIGNER", "store", db, "20", "Third", form},
         "eagle3\n",
         "0"},
        {"byte 14 stores no form",
         {"--user", "CLERK", "store", db, "20", "Fourth", form},
         "tiger7\n",
         "730A"},
        {"byte 14 stores a sort order",
         {"--user", "CLERK", "store", db, "9", "Order", form},
         "tiger7\n",
         "0"},
        {"flag B opens no round", {"--user", "DESIGNER", "users", db}, "eagle3\n", "730A"},
        {"byte 14 opens no round", {"--user", "CLERK", "groups", db}, "tiger7\n", "730A"},
        {"no login", {"dump", db}, "", "7112"},
        {"a wrong password", {"--user", "ADMIN", "dump", db}, "wrong\n", "7112"},
        {"an unknown user", {"--user", "NOBODY", "dump", db}, "secret\n", "7112"},
    };
    // The cases share one database and run in order; the checks after the loop count on the
    // records and forms they leave.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StatusOf(c.args, c.input), c.status);
    }
    // Ann and Bob only: the refused add of Cy left no row.
    auto dump = RunTool(dir, {Probe(), "--user", "ADMIN", "dump", db}, "secret\n");
    EXPECT_EQ(dump.out, "Name\tSalary\nAnn\t100\nBob\t5\n");
    // Listing forms needs no flag, so VIEWER can show that the refused "Fourth" was not stored.
    auto items = RunTool(dir, {Probe(), "--user", "VIEWER", "items", db, "20"}, "lion5\n");
    EXPECT_EQ(items.exit, 0) << items.err;
    EXPECT_NE(items.out.find("Second"), std::string::npos);
    EXPECT_NE(items.out.find("Third"), std::string::npos);
    EXPECT_EQ(items.out.find("Fourth"), std::string::npos);
    // Columns are name, flags and group, with "-" for none. Rows come in name order: DESIGNER was
    // added last but stands before VIEWER.
    auto users = RunTool(dir, {Probe(), "--user", "ADMIN", "users", db}, "secret\n");
    EXPECT_EQ(users.out, "ADMIN\tA\t-\nCLERK\t4\tSales\nDESIGNER\tB\t-\nVIEWER\t-\t-\n");
}

TEST_F(ProbeSecurity, ARoundHeldByAnotherProcessAnswers7400) {
    testkit::ChildProcess round({Probe(), "--user", "ADMIN", "round", db});
    round.Write("secret\n");
    // Waiting for this line makes sure the child already holds the round before anyone else tries
    // to open one.
    ASSERT_EQ(round.ReadLine(), "round");
    EXPECT_EQ(StatusOf({"--user", "ADMIN", "users", db}, "secret\n"), "7400");
    // The log is one static object for the whole process, so answers and counters left by an
    // earlier test must go before this session logs in.
    dbtest::Security() = dbtest::SecurityLog{};
    dbtest::Session s(db);
    dbtest::AnswerSecurity(s.n());
    dbtest::Security().answers = {{"ADMIN", "secret"}};
    ASSERT_EQ(s.open(), 0) << s.statusText();
    EXPECT_EQ(dbtest::Begin(s.n()), DBERR_LOCKED);
    char host[256] = {};
    // One byte less than the array keeps the last zero, so the name stays terminated even when
    // cut.
    gethostname(host, sizeof host - 1);
    EXPECT_NE(s.statusText().find(std::string("ADMIN on ") + host), std::string::npos)
        << s.statusText();
    round.CloseInput();
    // The child must have ended before the next Begin, or the round could still be held.
    EXPECT_EQ(round.Wait(), 0);
    EXPECT_EQ(dbtest::Begin(s.n()), 0) << "free once its holder ended";
}

TEST_F(ProbeSecurity, AFieldWithoutAccessReadsEmptyAndNoFileHoldsAPassword) {
    Tool({"--user", "ADMIN", "add", db}, "secret\nAnn\t100\n");
    // Level 3 is no access. "SALES" finds the group made as "Sales", and CLERK is its only member,
    // so ADMIN still reads the salary below.
    Tool({"--user", "ADMIN", "groups", db, "level", "SALES", "Salary", "3"}, "secret\n");
    auto clerk = RunTool(dir, {Probe(), "--user", "CLERK", "dump", db}, "tiger7\n");
    EXPECT_EQ(clerk.out, "Name\tSalary\nAnn\t\n");
    auto admin = RunTool(dir, {Probe(), "--user", "ADMIN", "dump", db}, "secret\n");
    EXPECT_EQ(admin.out, "Name\tSalary\nAnn\t100\n");
    // A password changed and committed: the new one logs in, the old no more.
    Tool({"--user", "ADMIN", "users", db, "password", "CLERK"}, "secret\nPuma88\n");
    EXPECT_EQ(StatusOf({"--user", "CLERK", "dump", db}, "tiger7\n"), "7112");
    // Set as "Puma88" and accepted as "puma88": case does not count in a password.
    EXPECT_EQ(StatusOf({"--user", "CLERK", "dump", db}, "puma88\n"), "0");
    // Neither file nor any journal holds a password or its upper-cased form,
    // only Argon2id strings.
    std::size_t hashes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".zd") == std::string::npos)
            continue; // the tool's own input files
        SCOPED_TRACE(name);
        const std::string bytes = testkit::ReadFileBytes(entry.path());
        // Both spellings are searched because the engine upper-cases passwords, so a leak could
        // show either one.
        for (const char* clear : {"secret", "SECRET", "tiger7", "TIGER7", "lion5", "LION5",
                                  "eagle3", "EAGLE3", "Puma88", "PUMA88"})
            EXPECT_EQ(bytes.find(clear), std::string::npos) << clear;
        for (std::size_t at = bytes.find("$argon2id$"); at != std::string::npos;
             at = bytes.find("$argon2id$", at + 1))
            ++hashes;
    }
    // One string for each of the four users at least; a journal may hold further copies.
    EXPECT_GE(hashes, 4u);
}

TEST_F(ProbeSecurity, AnOpenHolderIsNamedByItsUser) {
    testkit::ChildProcess open({Probe(), "--user", "CLERK", "open", db});
    open.Write("tiger7\n");
    // The database must be open in the child before the lock is tried, or there would be no holder
    // to name.
    ASSERT_EQ(open.ReadLine(), "open");
    auto lock = RunTool(dir, {Probe(), "--user", "ADMIN", "lock", db}, "secret\n");
    EXPECT_EQ(lock.exit, 1);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_NE(lock.err.find(std::string("CLERK on ") + host), std::string::npos) << lock.err;
    open.CloseInput();
    EXPECT_EQ(open.Wait(), 0);
}

} // namespace
