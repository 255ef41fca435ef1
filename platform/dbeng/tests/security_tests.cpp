// The security of databases on the real engine: request rounds, users and
// groups, passwords only as Argon2id strings, logging in, the rights table
// enforced by the calls, field access levels, hidden items, the restriction,
// and changes found by another session at its next call.

#include "platform/dbeng/checksum_vfs.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/object_data.h"
#include "platform/dbeng/tests/item_helpers.h"
#include "platform/dbeng/tests/security_helpers.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/dbeng/tests/tool_run.h"
#include "platform/testkit/clock.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using dbtest::Begin;
using dbtest::Commit;
using dbtest::CreateGroup;
using dbtest::CreateUser;
using dbtest::LoginAnswer;
using dbtest::Request;
using dbtest::Security;
using dbtest::Session;
using dbtest::SetLevel;

namespace {

constexpr WORD kSortTask = 9;
constexpr WORD kSortOwner = 9;
constexpr BYTE kSortTag = 3;

std::string Status(WORD st) {
    return st ? "<status " + std::to_string(st) + ">" : "ok";
}

class Protection : public ::testing::Test {
protected:
    // The time the waits after refused passwords count by: it moves only as
    // a test moves it (or its scripted user waits), never in real time.
    testkit::ManualClock clock;

    void SetUp() override {
        dbtest::Log() = dbtest::CallbackLog{};
        Security() = dbtest::SecurityLog{};
        Session maker(file);
        dbtest::AnswerSecurity(maker.n()); // its recalculation ends
        ASSERT_EQ(DbCreateDatabase(maker.n()), 0);
        name = maker.addField("Name", DBTYPE_TEXT);
        salary = maker.addField("Salary", DBTYPE_NUMBER);
        ASSERT_EQ(maker.addRecord({{name, "Ann"}, {salary, "100"}}), 0);
        // A first form needs no right: it is stored before the users.
        ASSERT_EQ(dbtest::StoreItem(maker.n(), DBITEM_FORM, "Input", "form"), 0);
        ASSERT_EQ(Begin(maker.n()), 0);
        ASSERT_EQ(CreateGroup(maker.n(), "Sales"), 0);
        ASSERT_EQ(CreateUser(maker.n(), "ADMIN", "A", 0, "secret"), 0);
        ASSERT_EQ(CreateUser(maker.n(), "CLERK", "4", 1, "tiger7"), 0);
        ASSERT_EQ(CreateUser(maker.n(), "VIEWER", "", 0, "lion5"), 0);
        ASSERT_EQ(CreateUser(maker.n(), "DESIGNER", "B", 0, "eagle3"), 0);
        ASSERT_EQ(SetLevel(maker.n(), 1, salary, 3), 0);
        ASSERT_EQ(Commit(maker.n()), 0);
        Security() = dbtest::SecurityLog{};
    }
    // A session logged in as `user` (its password the user's own, lower
    // case as the front end would never send it: the engine upper-cases).
    // The open's mode word and security byte go to `mode` and `security`.
    std::unique_ptr<Session> As(const std::string& user, const std::string& password,
                                WORD* mode = nullptr, BYTE* security = nullptr) {
        auto s = std::make_unique<Session>(file);
        dbtest::AnswerSecurity(s->n());
        Security().answers = {{user, password}};
        Security().next = 0;
        WORD opened = 9;
        BYTE byte = 9, secured = 9;
        EXPECT_EQ(DbOpenDatabase(s->n(), 1, &opened, &byte, &secured), 0)
            << user << ": " << s->statusText();
        if (mode)
            *mode = opened;
        if (security)
            *security = secured;
        return s;
    }
    std::string FileBytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    testkit::TempDir dir;
    std::string file = dir.file("secure.zdb");
    WORD name = 0, salary = 0;
};

TEST_F(Protection, RequestsKeepUsersAndGroupsAndNeverAnswerAPassword) {
    auto admin = As("admin", "secret");
    const WORD s = admin->n();
    ASSERT_EQ(Begin(s), 0);
    Request read;
    read.code(DBREQ_USER).first("clerk");
    ASSERT_EQ(read.send(s), 0);
    const BYTE* e = read.entryBytes();
    EXPECT_TRUE(std::all_of(e, e + 11, [](BYTE b) { return b == 0; })) << "no password answered";
    EXPECT_EQ(e[11], 1);
    EXPECT_EQ(e[12] + e[13], 0);
    EXPECT_EQ(e[14], 1);
    EXPECT_EQ(e[19], 1);
    // Names collide with A to Z folded; texts longer than their fields are
    // refused, not cut.
    struct Case {
        const char* what;
        Request request;
        WORD status;
    } cases[] = {
        {"a user name in another case",
         Request().code(DBREQ_CREATE).first("Clerk").entry("", 0, "x"), DBERR_NAMETAKEN},
        {"a group name in another case", Request().code(DBREQ_NEWGROUP).third("SALES"),
         DBERR_NAMETAKEN},
        {"a user name of 21 characters",
         Request().code(DBREQ_CREATE).first(std::string(21, 'u')).entry("", 0, "x"),
         DBERR_BADARGUMENT},
        {"a group name of 32 characters",
         Request().code(DBREQ_NEWGROUP).third(std::string(32, 'g')), DBERR_BADARGUMENT},
        {"a password of 11 characters",
         Request().code(DBREQ_CREATE).first("LONG").entry("", 0, "12345678901"), DBERR_BADARGUMENT},
        {"a user in a group that is not there",
         Request().code(DBREQ_CREATE).first("X").entry("", 5, "x"), DBERR_BADARGUMENT},
        {"no such user", Request().code(DBREQ_DELETE).first("NOBODY"), DBERR_NOUSER},
        {"an access level of 4", Request().code(DBREQ_SETLEVEL).group(1).field(1).level(4),
         DBERR_BADARGUMENT},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.request.send(s), c.status);
    }
    // The clear password a request carries is wiped in the caller's block,
    // whether the request was taken or refused.
    for (const char* name : {"NEWONE", "ADMIN"}) {
        SCOPED_TRACE(name);
        Request made;
        made.code(DBREQ_CREATE).first(name).entry("", 0, "hidden9");
        made.send(s);
        const BYTE* sent = made.entryBytes();
        EXPECT_TRUE(std::all_of(sent, sent + 12, [](BYTE b) { return b == 0; }));
    }
    ASSERT_EQ(Request().code(DBREQ_DELETE).first("NEWONE").send(s), 0);
    // The ninth group is refused; a new group takes the lowest free number.
    for (int g = 2; g <= 8; ++g)
        ASSERT_EQ(CreateGroup(s, "Group " + std::to_string(g)), 0);
    EXPECT_EQ(CreateGroup(s, "Ninth"), DBERR_TOOMANYGROUPS);
    ASSERT_EQ(Request().code(DBREQ_DELETEGROUP).group(3).send(s), 0);
    Request made;
    made.code(DBREQ_NEWGROUP).third("Again");
    ASSERT_EQ(made.send(s), 0);
    EXPECT_EQ(made.block[DBREQ_BYTE], 3);
    Request groupName;
    groupName.code(DBREQ_GROUPNAME).group(3);
    ASSERT_EQ(groupName.send(s), 0);
    EXPECT_EQ(groupName.thirdText(), "Again");
    // Levels: 2 is taken as 3.
    ASSERT_EQ(SetLevel(s, 2, name, 2), 0);
    Request level;
    level.code(DBREQ_LEVEL).group(2).field(name);
    ASSERT_EQ(level.send(s), 0);
    EXPECT_EQ(level.block[DBREQ_ANSWERBYTE], 3);
    // A deleted group's users move to no group.
    ASSERT_EQ(Request().code(DBREQ_DELETEGROUP).group(1).send(s), 0);
    ASSERT_EQ(read.send(s), 0);
    EXPECT_EQ(read.entryBytes()[19], 0);
    // The round's own requests see its changes; another session sees them
    // once committed, and a renamed user keeps its password.
    ASSERT_EQ(Request().code(DBREQ_RENAME).first("VIEWER").second("Reader").send(s), 0);
    HGLOBAL names = GlobalAlloc(GHND, 8);
    WORD count = 0, second = 9;
    ASSERT_EQ(
        DbOp1109(s, static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(names)), &count, &second),
        0);
    EXPECT_EQ(count, 4);
    std::vector<std::string> listed;
    for (const char* p = static_cast<const char*>(GlobalLock(names)); *p; p += strlen(p) + 1)
        listed.emplace_back(p);
    GlobalUnlock(names);
    GlobalFree(names);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"ADMIN", "CLERK", "DESIGNER", "Reader"}));
    ASSERT_EQ(Commit(s), 0);
    auto reader = As("reader", "lion5");
    EXPECT_EQ(DbCheckRight(reader->n(), 0, 0), DBERR_SECURITY);
}

TEST_F(Protection, ACommitLeavingNoUserWithFlagARefusedAndRemovingEveryoneNeedsRight0) {
    auto admin = As("ADMIN", "SECRET");
    const WORD s = admin->n();
    ASSERT_EQ(Begin(s), 0);
    ASSERT_EQ(Request().code(DBREQ_WRITE).first("ADMIN").entry("B", 0, nullptr).send(s), 0);
    EXPECT_EQ(Commit(s), DBERR_NOADMIN);
    EXPECT_EQ(Begin(s), 0) << "the round stays open";
    ASSERT_EQ(Request().code(DBREQ_WRITE).first("ADMIN").entry("A", 0, nullptr).send(s), 0);
    for (const char* user : {"ADMIN", "CLERK", "VIEWER", "DESIGNER"})
        ASSERT_EQ(Request().code(DBREQ_DELETE).first(user).send(s), 0);
    ASSERT_EQ(Commit(s), 0);
    // Without users everyone holds every right.
    Session anyone(file);
    ASSERT_EQ(anyone.open(), 0);
    EXPECT_EQ(DbCheckRight(anyone.n(), 0, 0), 0);
    BYTE out = 9;
    ASSERT_EQ(DbGetStoredItemInfo(anyone.n(), 0x00FF, &out), 0);
    EXPECT_EQ(out, 0) << "without users every item may be used";
}

TEST_F(Protection, APasswordIsKeptOnlyAsAnArgon2idString) {
    // A change of a password at the login, and one through a round.
    {
        auto s = std::make_unique<Session>(file);
        dbtest::AnswerSecurity(s->n());
        Security().answers = {{"CLERK", "tiger7", 0, "Changed9"}};
        ASSERT_EQ(s->open(), 0) << s->statusText();
    }
    auto admin = As("ADMIN", "secret");
    ASSERT_EQ(Begin(admin->n()), 0);
    ASSERT_EQ(
        Request().code(DBREQ_WRITE).first("VIEWER").entry("", 0, "Pass8word").send(admin->n()), 0);
    ASSERT_EQ(Commit(admin->n()), 0);
    admin.reset();
    auto clerk = As("CLERK", "CHANGED9");
    EXPECT_EQ(DbCheckRight(clerk->n(), 6, 0), 0);
    clerk.reset();
    std::size_t hashes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = FileBytes(entry.path());
        for (const char* clear : {"secret", "SECRET", "tiger7", "TIGER7", "Changed9", "CHANGED9",
                                  "Pass8word", "PASS8WORD", "lion5", "LION5", "eagle3", "EAGLE3"})
            EXPECT_EQ(bytes.find(std::string(clear)), std::string::npos) << clear;
        for (std::size_t at = bytes.find("$argon2id$"); at != std::string::npos;
             at = bytes.find("$argon2id$", at + 1))
            ++hashes;
    }
    EXPECT_GE(hashes, 4u);
}

TEST_F(Protection, LoggingInAsksUntilRightAndGivesUpAfterTheFifthRefusal) {
    struct Case {
        const char* what;
        std::vector<LoginAnswer> answers;
        WORD status;
        std::vector<WORD> kinds;
    } cases[] = {
        {"right at once", {{"ADMIN", "secret"}}, 0, {0}},
        // Tried at once, the second is held back for the wait after the refusal
        // (kind 2), and the user tries again after it.
        {"wrong, then right", {{"ADMIN", "wrong"}, {"admin", "secret"}}, 0, {0, 1, 2}},
        {"an unknown user, then right", {{"NOBODY", "x"}, {"ADMIN", "secret"}}, 0, {0, 1}},
        {"Cancel", {{"ADMIN", "", 2}}, DBERR_LOGIN, {0}},
        {"five refusals",
         {{"ADMIN", "1"},
          {"ADMIN", "2"},
          {"ADMIN", "3"},
          {"ADMIN", "4"},
          {"ADMIN", "5"},
          {"ADMIN", "secret"}},
         DBERR_LOGIN,
         {0, 1, 2, 1, 2, 1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Security() = dbtest::SecurityLog{};
        Security().answers = c.answers;
        Session s(file);
        dbtest::AnswerSecurity(s.n());
        WORD mode = 9;
        BYTE byte = 9, security = 9;
        EXPECT_EQ(DbOpenDatabase(s.n(), 1, &mode, &byte, &security), c.status) << s.statusText();
        EXPECT_EQ(Security().kinds, c.kinds);
        EXPECT_EQ(Security().removed, c.status ? 0 : 1);
        WORD fields = 0;
        EXPECT_EQ(DbGetFieldCount(s.n(), &fields), c.status ? DBERR_NODATABASE : 0)
            << "a refused login leaves the database closed";
    }
    // A user made without a password cannot log in until one is set.
    auto admin = As("ADMIN", "secret");
    ASSERT_EQ(Begin(admin->n()), 0);
    ASSERT_EQ(CreateUser(admin->n(), "COPY", "A", 0, nullptr), 0);
    // A name with a small letter beyond A to Z, which the front end sends
    // upper-cased by code page 1252's rule.
    ASSERT_EQ(CreateUser(admin->n(), "jos\xE9", "4", 0, "pw"), 0);
    ASSERT_EQ(Commit(admin->n()), 0);
    Security().answers = {{"COPY", ""}};
    Security().next = 0;
    Session copy(file);
    dbtest::AnswerSecurity(copy.n());
    EXPECT_EQ(copy.open(), DBERR_LOGIN);
    auto accented = As("JOS\xC9", "PW");
    EXPECT_EQ(DbCheckRight(accented->n(), 6, 0), 0) << "logged in as jos\xE9";
    accented.reset();
    // The lock table names the user who logged in.
    HGLOBAL holders = GlobalAlloc(GHND, 8);
    BYTE flag = 0;
    auto clerk = As("CLERK", "tiger7");
    ASSERT_EQ(DbGetLockHolders(clerk->n(),
                               static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(holders)), 0,
                               &flag),
              0);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(holders))),
              std::string("ADMIN on ") + host);
    GlobalUnlock(holders);
    GlobalFree(holders);
}

// The session names the user it is logged in as, and no one on a database
// without users.
TEST_F(Protection, TheSessionNamesItsLoggedInUser) {
    char name[DB_USERNAMEBUFFER] = "x";
    auto clerk = As("clerk", "tiger7");
    ASSERT_EQ(DbGetLoginName(clerk->n(), name), 0);
    EXPECT_STREQ(name, "CLERK");
    EXPECT_EQ(DbGetLoginName(clerk->n(), nullptr), DBERR_BADARGUMENT);
    clerk.reset();

    Session plain(dir.file("plain.zdb"));
    ASSERT_EQ(DbCreateDatabase(plain.n()), 0);
    std::strcpy(name, "x");
    ASSERT_EQ(DbGetLoginName(plain.n(), name), 0);
    EXPECT_STREQ(name, "");
}

namespace {

// An open's login as the scripted user saw it.
struct Open {
    WORD status;
    std::vector<WORD> kinds;
    std::vector<WORD> told; // the seconds told at each attempt held back
    std::string text{};     // the open's status text (not compared)
    bool operator==(const Open& o) const {
        return status == o.status && kinds == o.kinds && told == o.told;
    }
};

void PrintTo(const Open& o, std::ostream* out) {
    *out << "status " << o.status << " kinds " << ::testing::PrintToString(o.kinds) << " told "
         << ::testing::PrintToString(o.told) << ": " << o.text;
}

} // namespace

// After each refused password the next attempt for that name must wait
// longer (0.5 s doubling to 30 s), across new opens, until a right login
// clears the count. An attempt that comes sooner is held back at once: its
// password is not checked, it does not count, and the engine asks again with
// kind 2, the seconds left in the status record. A name that is no user's
// waits the same way and is refused with the same words; the restriction's
// password must wait after its refusals too. The user here waits what the
// engine tells (dbtest::SecurityLog::patient) on the test's clock, which only
// the test moves.
TEST_F(Protection, AttemptsBeforeTheWaitAfterRefusalsAreHeldBackAcrossOpensUntilARightLogin) {
    auto open = [&](std::vector<LoginAnswer> answers, bool patient = true) {
        Security() = dbtest::SecurityLog{};
        Security().answers = std::move(answers);
        Security().patient = patient;
        Session s(file);
        dbtest::AnswerSecurity(s.n());
        const WORD status = s.open();
        return Open{status, Security().kinds, Security().told, s.statusText()};
    };
    // 20 wrong passwords in four opens, each tried as soon as it may be.
    std::vector<WORD> told;
    std::string knownText;
    for (int round = 0; round < 4; ++round) {
        std::vector<LoginAnswer> wrong;
        for (int i = 0; i < 5; ++i)
            wrong.emplace_back("CLERK", "wrong" + std::to_string(round * 5 + i));
        const Open o = open(wrong);
        ASSERT_EQ(o.status, DBERR_LOGIN) << ::testing::PrintToString(o);
        if (round == 0) {
            EXPECT_EQ(o.kinds, (std::vector<WORD>{0, 1, 2, 1, 2, 1, 2, 1, 2}))
                << ::testing::PrintToString(o);
            knownText = o.text;
        }
        told.insert(told.end(), o.told.begin(), o.told.end());
    }
    const std::vector<WORD> schedule = {1,  1,  2,  4,  8,  16, 30, 30, 30, 30,
                                        30, 30, 30, 30, 30, 30, 30, 30, 30};
    EXPECT_EQ(told, schedule);

    // The 21st attempt, with the right password, at once: held back for the
    // longest wait, and so is every attempt until it has passed; five held
    // back end the open. Held back, none counts: the wait stays 30 s.
    const std::vector<LoginAnswer> right(5, LoginAnswer("CLERK", "tiger7"));
    EXPECT_EQ(open(right, false), (Open{DBERR_LOGIN, {0, 2, 2, 2, 2}, {30, 30, 30, 30}}));
    const Open held = open({{"CLERK", "tiger7"}, {"CLERK", "tiger7", 0, {}, 29000}}, false);
    EXPECT_EQ(held, (Open{DBERR_LOGIN, {0, 2, 2}, {30, 1}})) << ::testing::PrintToString(held);
    EXPECT_EQ(open({{"CLERK", "tiger7", 0, {}, 1000}}, false), (Open{0, {0}, {}}));
    // The right login cleared the count: a wrong password waits 0.5 s again.
    EXPECT_EQ(open({{"CLERK", "wrong"}, {"CLERK", "tiger7"}}), (Open{0, {0, 1, 2}, {1}}));
    EXPECT_EQ(open({{"CLERK", "tiger7"}}), (Open{0, {0}, {}}));
    // Another user's count is its own.
    EXPECT_EQ(open({{"CLERK", "wrong"}}, false).status, DBERR_LOGIN);
    EXPECT_EQ(open({{"ADMIN", "secret"}}), (Open{0, {0}, {}}));

    // A name that is no user's waits as a user's does, and the open is
    // refused in the same words.
    const Open unknown = open(std::vector<LoginAnswer>(5, LoginAnswer("NOBODY", "wrong")));
    EXPECT_EQ(unknown, (Open{DBERR_LOGIN, {0, 1, 2, 1, 2, 1, 2, 1, 2}, {1, 1, 2, 4}}))
        << ::testing::PrintToString(unknown);
    EXPECT_EQ(unknown.text, knownText);
    EXPECT_EQ(knownText.find("CLERK"), std::string::npos) << knownText;

    // The restriction's password must wait after its refusals too: one tried
    // sooner is not checked and says how long is left, while each wrong
    // answer costs a second at once.
    auto admin = As("ADMIN", "secret");
    ASSERT_EQ(DbOp1114(admin->n(), "tulip", DB_RESTRICTIONPROTECTED | 1), 0);
    struct Try {
        const char* password;
        DWORD after; // ms the test moves the clock on first
        WORD status;
        WORD seconds; // left, when held back
        DWORD costs;  // ms the engine moved the clock on
    } tries[] = {
        {"rose", 0, DBERR_SECURITY, 0, 1000},  // waits 0.5 s after, passed in the pause
        {"rose", 0, DBERR_SECURITY, 0, 1000},  // then 1 s
        {"rose", 0, DBERR_SECURITY, 0, 1000},  // then 2 s: 1 s left after the pause
        {"TULIP", 0, DBERR_LOGINWAIT, 1, 0},   // held back, not checked
        {"TULIP", 999, DBERR_LOGINWAIT, 1, 0}, // 1 ms left is a second
        {"TULIP", 1, 0, 0, 0},                 // case does not count
        {"tulip", 0, 0, 0, 0},
    };
    for (const Try& t : tries) {
        SCOPED_TRACE(std::string(t.password) + " after " + std::to_string(t.after) + " ms");
        win::AdvanceClockForTesting(t.after);
        const DWORD before = clock.Now();
        EXPECT_EQ(DbCheckRestriction(admin->n(), t.password), t.status);
        EXPECT_EQ(clock.Now() - before, t.costs);
        if (t.status == DBERR_LOGINWAIT) {
            DBSTATUSRECORD record{};
            DbGetSessionStatus(admin->n(), &record);
            EXPECT_EQ(record.subject, t.seconds);
            EXPECT_NE(admin->statusText().find("wait " + std::to_string(t.seconds) + " second"),
                      std::string::npos)
                << admin->statusText();
        }
    }
}

TEST_F(Protection, RightsFollowTheTableInEveryCall) {
    struct User {
        const char* name;
        const char* password;
    };
    const User admin{"ADMIN", "secret"}, clerk{"CLERK", "tiger7"}, viewer{"VIEWER", "lion5"},
        designer{"DESIGNER", "eagle3"};
    struct Case {
        const char* what;
        User user;
        std::function<WORD(Session&)> call;
        WORD status;
    };
    auto addRecord = [&](Session& s) { return s.addRecord({{name, "New"}}); };
    auto deleteFirst = [&](Session& s) {
        WORD set = 0, rec = 0;
        DbOpenAllRecords(s.n(), &set);
        WORD st = DbFirstRecord(s.n(), set, &rec);
        if (!st)
            st = DbDeleteRecord(s.n(), rec);
        DbCloseRecordSet(s.n(), set);
        return st;
    };
    auto storeForm = [&](Session& s) {
        return dbtest::StoreItem(s.n(), DBITEM_FORM, "Second form", "layout");
    };
    auto openRound = [&](Session& s) { return Begin(s.n()); };
    auto addField = [&](Session& s) {
        return s.addField("City", DBTYPE_TEXT) ? 0 : DBERR_SECURITY;
    };
    auto storeSort = [&](Session& s) { return dbtest::StoreItem(s.n(), kSortTask, "Order", "x"); };
    auto store = [](WORD kind) {
        return [kind](Session& s) { return dbtest::StoreItem(s.n(), kind, "Made", "x"); };
    };
    auto deleteForm = [](Session& s) { return DbStoredItemOp1205(s.n(), DBITEM_FORM, "Input"); };
    auto formatField = [&](Session& s) {
        DBFIELDFORMAT format{};
        format.type = DBTYPE_NUMBER;
        format.decimals = 2;
        return DbSetFieldFormat(s.n(), salary, &format);
    };
    // The structure editor's columns, each with its own right.
    auto storeChecks = [](Session& s) {
        WORD list = 0;
        WORD st = DbGetFieldSpec24(s.n(), &list);
        if (!st)
            st = DbPutFieldSpec24(s.n(), list);
        DbFreeHandle(s.n(), list);
        return st;
    };
    auto storeValues = [](Session& s) {
        WORD list = 0;
        WORD st = DbGetFieldSpec28(s.n(), &list);
        if (!st)
            st = DbPutFieldSpec28(s.n(), list);
        DbFreeHandle(s.n(), list);
        return st;
    };
    auto setChoice = [&](Session& s) { return DbSetFieldAttr1068(s.n(), salary, 1); };
    auto setProgramFlag = [&](Session& s) { return DbSetFieldAttr1073(s.n(), salary, 1); };
    auto setFreeText = [&](Session& s) { return DbSetFieldAttr1066(s.n(), salary, "Help", 4, 4); };
    const Case cases[] = {
        {"flag A adds a record", admin, addRecord, 0},
        {"byte 14 writes no checks (right 7)", clerk, storeChecks, DBERR_SECURITY},
        {"flag B writes the checks", designer, storeChecks, 0},
        {"byte 14 writes no start values (right 8)", clerk, storeValues, DBERR_SECURITY},
        {"flag B writes the start values", designer, storeValues, 0},
        {"byte 14 sets no choice (right 9)", clerk, setChoice, DBERR_SECURITY},
        {"flag B sets a choice", designer, setChoice, 0},
        {"byte 14 sets no program flag (right 10)", clerk, setProgramFlag, DBERR_SECURITY},
        {"flag B sets a program flag", designer, setProgramFlag, 0},
        {"byte 14 sets no free text (right 12)", clerk, setFreeText, DBERR_SECURITY},
        {"flag B sets a free text", designer, setFreeText, 0},
        {"byte 14 adds a record", clerk, addRecord, 0},
        {"no flags: no record added", viewer, addRecord, DBERR_SECURITY},
        {"flag B adds a record", designer, addRecord, 0},
        {"byte 14 deletes a record (right 3)", clerk, deleteFirst, 0},
        {"no flags: no record deleted", viewer, deleteFirst, DBERR_SECURITY},
        {"flag A stores a form", admin, storeForm, 0},
        {"byte 14 stores no form (right 5)", clerk, storeForm, DBERR_SECURITY},
        {"flag B stores a form", designer, storeForm, 0},
        {"flag A opens a round", admin, openRound, 0},
        {"flag B opens no round (right 0)", designer, openRound, DBERR_SECURITY},
        {"byte 14 opens no round", clerk, openRound, DBERR_SECURITY},
        {"flag B adds a field (right 14)", designer, addField, 0},
        {"byte 14 adds no field", clerk, addField, DBERR_SECURITY},
        {"a sort order needs no right", viewer, storeSort, 0},
        {"byte 14 deletes no form (right 5)", clerk, deleteForm, DBERR_SECURITY},
        {"flag B deletes a form", designer, deleteForm, 0},
        {"byte 14 stores no label (right 5)", clerk, store(21), DBERR_SECURITY},
        {"flag B stores a report", designer, store(22), 0},
        {"byte 14 stores no report of columns (right 5)", clerk, store(23), DBERR_SECURITY},
        {"byte 14 stores no query script (right 16)", clerk, store(25), DBERR_SECURITY},
        {"flag B stores a query script", designer, store(25), 0},
        {"byte 14 stores no mass update (right 4)", clerk, store(11), DBERR_SECURITY},
        {"flag A stores a mass update", admin, store(11), 0},
        {"byte 14 changes no field format (right 1)", clerk, formatField, DBERR_SECURITY},
        {"flag B changes a field format", designer, formatField, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = As(c.user.name, c.user.password);
        const WORD st = c.call(*s);
        EXPECT_EQ(Status(st), Status(c.status)) << s->statusText();
        if (st == DBERR_SECURITY) {
            EXPECT_NE(s->statusText().find("right"), std::string::npos) << s->statusText();
            EXPECT_EQ(s->statusText().find(c.user.password), std::string::npos);
        }
    }
    // DbCheckRight: the same table; with ask a password of a user who holds
    // the right logs that user in.
    struct Right {
        User user;
        WORD right;
        WORD status;
    } rights[] = {{admin, 13, 0},
                  {designer, 13, DBERR_SECURITY},
                  {designer, 0, DBERR_SECURITY},
                  {designer, 15, 0},
                  {clerk, 3, 0},
                  {clerk, 4, DBERR_SECURITY},
                  {viewer, 6, DBERR_SECURITY},
                  {clerk, 1, DBERR_SECURITY}};
    for (const Right& r : rights) {
        SCOPED_TRACE(std::string(r.user.name) + " right " + std::to_string(r.right));
        auto s = As(r.user.name, r.user.password);
        EXPECT_EQ(DbCheckRight(s->n(), r.right, 0), r.status);
    }
    auto s = As("VIEWER", "lion5");
    Security() = dbtest::SecurityLog{};
    Security().answers = {{"CLERK", "tiger7"}, {"ADMIN", "wrong"}, {"ADMIN", "secret"}};
    EXPECT_EQ(DbCheckRight(s->n(), 6, 1), 0) << "the clerk holds right 6 and is taken at once";
    EXPECT_EQ(Security().kinds, std::vector<WORD>{0});
    EXPECT_EQ(s->addRecord({{name, "By the clerk"}}), 0);
    Security().next = 0;
    Security().kinds.clear();
    Security().answers = {{"CLERK", "tiger7"}};
    EXPECT_EQ(DbCheckRight(s->n(), 0, 1), DBERR_SECURITY) << "the clerk does not hold right 0";
    EXPECT_EQ(Security().kinds, (std::vector<WORD>{0, 1})) << "asked again, then stopped";
    // A right password of a user without the right is refused as a wrong one
    // is: the next answer may be a user who holds it.
    Security().next = 0;
    Security().kinds.clear();
    Security().answers = {{"CLERK", "tiger7"}, {"ADMIN", "secret"}};
    EXPECT_EQ(DbCheckRight(s->n(), 0, 1), 0);
    EXPECT_EQ(Security().kinds, (std::vector<WORD>{0, 2, 1}))
        << "the clerk, refused just before, is held back for the wait first";
    EXPECT_EQ(DbCheckRight(s->n(), 0, 0), 0) << "the administrator is logged in";
}

// What the front end's recalculation does for sort orders: each item's access
// level from its object (DbStoredObjectOp1115), written back through the
// item array.
void RecalculateSortSpecs(WORD session) {
    HGLOBAL memory = GlobalAlloc(GHND, 16);
    const DWORD buffer = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(memory));
    DWORD id = 0;
    WORD word = 0;
    if (DbAllocBlock(session, buffer, kSortTask, 0, &id, &word) == 0) {
        std::string array(static_cast<const char*>(GlobalLock(memory)), GlobalSize(memory));
        GlobalUnlock(memory);
        const unsigned count = dbtest::Word(array, 6);
        for (unsigned i = 0; i < count; ++i) {
            const std::size_t at = 14 + 44 * i;
            std::string body;
            if (dbtest::FindItem(session, kSortTask, array.c_str() + at + 5, body) != 0)
                continue;
            WORD object = 0;
            DbCreateHandle(session, &object, DBHANDLE_OBJECT);
            std::string form(DB_OBJECTDATASIZE, '\0');
            form.replace(0, body.size() - 1, body.substr(1));
            WORD used = 0;
            BYTE answer = 0, level = 0;
            if (DbLoadObjectData(session, object, form.data(), 0, &used, kSortOwner, &answer) ==
                    0 &&
                DbStoredObjectOp1115(session, object, kSortOwner, &level) == 0)
                array[at] = static_cast<char>(level);
            DbFreeHandle(session, object);
        }
        DbReallocBlock(session, array.data(), static_cast<WORD>(array.size()), id);
    }
    GlobalFree(memory);
}

// The names of the sort orders' list a session is given.
std::vector<std::string> SortSpecNames(WORD session) {
    WORD table = 0, list = 0;
    EXPECT_EQ(DbQueryStoredItems(session, DBITEM_KINDLIST, 0, &table), 0);
    const std::string kinds = dbtest::HandleBytes(session, table);
    EXPECT_EQ(DbQueryList(session, kinds.data() + 27 + 4 * kSortTask, 4, &list), 0);
    const std::string bytes = dbtest::HandleBytes(session, list);
    DbFreeHandle(session, table);
    DbFreeHandle(session, list);
    std::vector<std::string> names;
    for (unsigned i = 0; i < dbtest::Word(bytes, 31); ++i)
        names.emplace_back(bytes.c_str() + 35 + 44 * i + 9);
    return names;
}

TEST_F(Protection, AFieldWithoutAccessReadsEmptyAndItsSortSpecIsHidden) {
    auto admin = As("ADMIN", "secret");
    // A sort order on the salary, stored as the front end stores it: its tag,
    // then the engine's form of the object.
    WORD sort = 0;
    ASSERT_EQ(DbCreateHandle(admin->n(), &sort, DBHANDLE_OBJECT), 0);
    const std::string entry("\x01\x00"
                            "D\x00",
                            4);
    ASSERT_EQ(DbPutFieldText(admin->n(), sort, salary, entry.data(), 4), 0);
    HGLOBAL memory = GlobalAlloc(GHND, 16);
    WORD size = 0;
    ASSERT_EQ(DbSaveObjectData(admin->n(), sort,
                               static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(memory)),
                               kSortOwner, 0, &size),
              0);
    const std::string body = std::string(1, static_cast<char>(kSortTag)) +
                             std::string(static_cast<const char*>(GlobalLock(memory)), size) +
                             std::string(1, '\0');
    GlobalUnlock(memory);
    GlobalFree(memory);
    ASSERT_EQ(dbtest::StoreItem(admin->n(), kSortTask, "By salary", body), 0);
    BYTE level = 9;
    ASSERT_EQ(DbStoredObjectOp1115(admin->n(), sort, kSortOwner, &level), 0);
    EXPECT_EQ(level, 0x01) << "group 1 may not use it";
    // A commit runs the recalculation, which hides the sort from the group.
    Security().recalc = RecalculateSortSpecs;
    ASSERT_EQ(Begin(admin->n()), 0);
    ASSERT_EQ(Commit(admin->n()), 0);
    EXPECT_EQ(Security().recalcs, std::vector<WORD>{0});
    EXPECT_GE(Security().changedRights, 1);

    auto clerk = As("CLERK", "tiger7");
    const WORD s = clerk->n();
    WORD set = 0, rec = 0;
    ASSERT_EQ(DbOpenAllRecords(s, &set), 0);
    ASSERT_EQ(DbFirstRecord(s, set, &rec), 0);
    EXPECT_EQ(clerk->text(rec, salary), "");
    EXPECT_EQ(clerk->text(rec, name), "Ann");
    WORD length = 9;
    ASSERT_EQ(DbListItem(s, rec, salary, &length), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(DbPutFieldText(s, rec, salary, "5", 1), DBERR_SECURITY);
    EXPECT_EQ(clerk->addRecord({{salary, "5"}}), DBERR_SECURITY);
    BYTE hidden = 0, flags = 0;
    ASSERT_EQ(DbGetAttr1116(s, salary, &hidden), 0);
    EXPECT_EQ(hidden, 1);
    ASSERT_EQ(DbGetAttr1116(s, name, &hidden), 0);
    EXPECT_EQ(hidden, 0);
    ASSERT_EQ(DbOp1160(s, salary, &flags), 0);
    EXPECT_EQ(flags, DBFIELD_NOACCESS | DBFIELD_READONLY);
    // A derived column's expression: until the language tells which fields
    // it names, it may name the salary.
    struct Expression {
        WORD session;
        const char* text;
        BYTE flags;
    } expressions[] = {{s, "Name & \"!\"", DBFIELD_NOACCESS | DBFIELD_READONLY},
                       {s, "", 0},
                       {s, nullptr, 0},
                       {admin->n(), "Salary * 2", 0}};
    for (const Expression& e : expressions) {
        SCOPED_TRACE(e.text ? e.text : "(null)");
        HGLOBAL stored = GlobalAlloc(GHND, 8);
        WORD size = 0;
        BYTE flag = 9;
        ASSERT_EQ(DbOp1137(e.session, e.text,
                           static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(stored)), &size,
                           &flag),
                  0);
        GlobalFree(stored);
        EXPECT_EQ(flag, e.flags);
    }
    const dbtest::GlobalBytes bySalary(std::string(1, static_cast<char>(salary)) +
                                       std::string("\0D\0\0\0", 5));
    WORD sorted = 0;
    EXPECT_EQ(DbOpenRecordSet(s, nullptr, bySalary.data(), &sorted), DBERR_SECURITY);
    std::string bytes;
    EXPECT_EQ(dbtest::FindItem(s, kSortTask, "By salary", bytes), DBERR_HIDDEN);
    EXPECT_EQ(SortSpecNames(s), std::vector<std::string>{}) << "absent from the list";
    EXPECT_EQ(SortSpecNames(admin->n()), std::vector<std::string>{"By salary"});
    // Whether an item of an access level may be used: not where the user's
    // group's bit is set; always by a privileged user.
    struct Info {
        WORD session;
        WORD access;
        BYTE out;
    } infos[] = {{s, 0x0001, 1}, {s, 0x00FE, 0}, {s, 0xFF01, 1}, {admin->n(), 0x00FF, 0}};
    for (const Info& i : infos) {
        SCOPED_TRACE(i.access);
        BYTE out = 9;
        ASSERT_EQ(DbGetStoredItemInfo(i.session, i.access, &out), 0);
        EXPECT_EQ(out, i.out);
    }
    // The administrator reads and sorts on it, and sees the sort.
    EXPECT_EQ(dbtest::FindItem(admin->n(), kSortTask, "By salary", bytes), 0);
    ASSERT_EQ(DbOpenRecordSet(admin->n(), nullptr, bySalary.data(), &sorted), 0);
    DbCloseRecordSet(admin->n(), sorted);
    // Read only: read, not written.
    ASSERT_EQ(Begin(admin->n()), 0);
    ASSERT_EQ(SetLevel(admin->n(), 1, salary, 1), 0);
    ASSERT_EQ(Commit(admin->n()), 0);
    ASSERT_EQ(DbCurrentRecord(s, set, &rec), 0);
    EXPECT_EQ(clerk->text(rec, salary, false), "100");
    EXPECT_EQ(DbPutFieldText(s, rec, salary, "5", 1), DBERR_SECURITY);
    EXPECT_EQ(dbtest::FindItem(s, kSortTask, "By salary", bytes), 0);
    ASSERT_EQ(DbOp1160(s, salary, &flags), 0);
    EXPECT_EQ(flags, DBFIELD_READONLY);
    // A read-only field keeps a sort order usable, but not a mass update,
    // which would write it.
    ASSERT_EQ(DbStoredObjectOp1115(admin->n(), sort, kSortOwner, &level), 0);
    EXPECT_EQ(level, 0);
    constexpr WORD kMassUpdateOwner = 11;
    ASSERT_EQ(DbStoredObjectOp1115(admin->n(), sort, kMassUpdateOwner, &level), 0);
    EXPECT_EQ(level, 0x01);
    DbCloseRecordSet(s, set);
}

TEST_F(Protection, TheFormAnOpenAsksForIsTheOneStoredWithoutARight) {
    {
        auto admin = As("ADMIN", "secret");
        ASSERT_NE(admin->addField("City", DBTYPE_TEXT), 0) << admin->statusText();
    }
    // Fields added since the forms were stored: the open asks for the form
    // to take them.
    WORD mode = 0;
    auto clerk = As("CLERK", "tiger7", &mode);
    const WORD s = clerk->n();
    ASSERT_EQ(mode, 1);
    EXPECT_EQ(dbtest::StoreItem(s, DBITEM_FORM, "Input", "with the city"), 0);
    EXPECT_EQ(dbtest::StoreItem(s, DBITEM_FORM, "Another", "form"), DBERR_SECURITY);
    EXPECT_EQ(DbStoredItemOp1205(s, DBITEM_FORM, "Input"), DBERR_SECURITY);
    ASSERT_EQ(DbAfterOpen(s), 0);
    EXPECT_EQ(dbtest::StoreItem(s, DBITEM_FORM, "Input", "again"), DBERR_SECURITY);
}

TEST_F(Protection, ARoundsChangesGoWithItsEndOrItsSession) {
    struct Case {
        const char* what;
        std::function<void(Session&)> leave;
    } cases[] = {
        {"the round's end", [](Session& s) { EXPECT_EQ(dbtest::End(s.n()), 0); }},
        {"the database closed", [](Session& s) { EXPECT_EQ(DbCloseDatabase(s.n()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            auto admin = As("ADMIN", "secret");
            ASSERT_EQ(Begin(admin->n()), 0);
            ASSERT_EQ(CreateUser(admin->n(), "TEMP", "A", 0, "temp"), 0);
            ASSERT_EQ(Request().code(DBREQ_DELETE).first("CLERK").send(admin->n()), 0);
            ASSERT_EQ(CreateGroup(admin->n(), "Stock"), 0);
            c.leave(*admin);
        }
        // Nothing of it reached the file; the next round is free to open.
        auto admin = As("ADMIN", "secret");
        EXPECT_EQ(Request().code(DBREQ_USER).first("TEMP").send(admin->n()), DBERR_NOUSER);
        EXPECT_EQ(Request().code(DBREQ_USER).first("CLERK").send(admin->n()), 0);
        ASSERT_EQ(Begin(admin->n()), 0);
        Request group;
        group.code(DBREQ_GROUPNAME).group(2);
        ASSERT_EQ(group.send(admin->n()), 0);
        EXPECT_EQ(group.thirdText(), "");
    }
}

// Gives the item of `kind` named `name` the access level `access` through an
// item array of that one entry.
WORD SetItemAccess(WORD session, WORD kind, const std::string& name, BYTE access) {
    std::string array(14 + 44, '\0');
    array[6] = 1;
    array[14] = static_cast<char>(access);
    array.replace(14 + 5, name.size(), name);
    return DbReallocBlock(session, array.data(), static_cast<WORD>(array.size()), kind);
}

// The names of the item array of `kind` a session is given, sorted.
std::vector<std::string> ArrayNames(WORD session, WORD kind) {
    HGLOBAL memory = GlobalAlloc(GHND, 16);
    DWORD id = 0;
    WORD word = 0;
    EXPECT_EQ(DbAllocBlock(session, static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(memory)),
                           kind, 0, &id, &word),
              0);
    const std::string array(static_cast<const char*>(GlobalLock(memory)), GlobalSize(memory));
    GlobalUnlock(memory);
    GlobalFree(memory);
    std::vector<std::string> names;
    for (unsigned i = 0; i < dbtest::Word(array, 6); ++i)
        names.emplace_back(array.c_str() + 14 + 44 * i + 5);
    std::sort(names.begin(), names.end());
    return names;
}

BYTE ItemAccess(WORD session, WORD kind, const char* name) {
    std::string bytes;
    DBITEMRECORD record{};
    EXPECT_EQ(dbtest::FindItem(session, kind, name, bytes, &record), 0);
    return record.access;
}

TEST_F(Protection, TheAccessOfItemsIsWrittenByTheRecalculationOrWithRight0) {
    auto admin = As("ADMIN", "secret");
    ASSERT_EQ(dbtest::StoreItem(admin->n(), kSortTask, "Secret order", "kept"), 0);
    ASSERT_EQ(dbtest::StoreItem(admin->n(), kSortTask, "Open order", "open"), 0);
    auto clerk = As("CLERK", "tiger7");
    EXPECT_EQ(SetItemAccess(clerk->n(), kSortTask, "Secret order", 0), DBERR_SECURITY)
        << "not asked for: right 0";
    ASSERT_EQ(SetItemAccess(admin->n(), kSortTask, "Secret order", 0x01), 0);
    std::string bytes;
    EXPECT_EQ(dbtest::FindItem(clerk->n(), kSortTask, "Secret order", bytes), DBERR_HIDDEN);
    EXPECT_EQ(ArrayNames(clerk->n(), kSortTask), std::vector<std::string>{"Open order"});
    EXPECT_EQ(ArrayNames(admin->n(), kSortTask),
              (std::vector<std::string>{"Open order", "Secret order"}));
    // Hidden from the clerk, it is not the clerk's to replace.
    EXPECT_EQ(dbtest::StoreItem(clerk->n(), kSortTask, "Secret order", "mine"), DBERR_SECURITY);
    ASSERT_EQ(dbtest::FindItem(admin->n(), kSortTask, "Secret order", bytes), 0);
    EXPECT_EQ(bytes, "kept");
    clerk.reset();

    // A commit whose recalculation did not end: the next open asks for it,
    // and its write-back needs no right until DbAfterOpen. The clerk's front
    // end cannot read the hidden sort order and would give it the level of an
    // empty one; it keeps its own.
    Security().recalcAnswer = 2;
    ASSERT_EQ(Begin(admin->n()), 0);
    ASSERT_EQ(Commit(admin->n()), 0);
    BYTE security = 0;
    clerk = As("CLERK", "tiger7", nullptr, &security);
    const WORD s = clerk->n();
    ASSERT_EQ(security, 0xFF);
    EXPECT_EQ(SetItemAccess(s, kSortTask, "Secret order", 0), 0);
    EXPECT_EQ(SetItemAccess(s, kSortTask, "Open order", 0x02), 0);
    ASSERT_EQ(DbAfterOpen(s), 0);
    EXPECT_EQ(SetItemAccess(s, kSortTask, "Open order", 0), DBERR_SECURITY);
    EXPECT_EQ(ItemAccess(admin->n(), kSortTask, "Secret order"), 0x01);
    EXPECT_EQ(ItemAccess(admin->n(), kSortTask, "Open order"), 0x02);
}

// The field programs of a database's character screens are the database's
// own: the open that makes the screens' form stores exactly them without a
// right, as it stores the form; any other program, or the same after
// DbAfterOpen, needs right 1.
TEST_F(Protection, TheScreensProgramsNeedNoRightOnlyWhileTheOpenMakesTheirForm) {
    {
        auto admin = As("ADMIN", "secret");
        ASSERT_EQ(DbStoredItemOp1205(admin->n(), DBITEM_FORM, "Input"), 0);
        ASSERT_EQ(dbtest::StoreItem(admin->n(), DBITEM_SCREEN, "Screen 1",
                                    std::string(26, '\0') + "\xFF"),
                  0);
        ASSERT_EQ(dbtest::StoreItem(admin->n(), DBITEM_SCREENPROGRAMS, "Programs",
                                    dbeng::WriteObjectData(DBITEM_SCREENPROGRAMS,
                                                           {{name, "Name := UPPER(Name)"}})),
                  0);
    }
    // The programs of the screens, or another.
    const auto programs = [&](WORD s, const char* text) {
        WORD list = 0, value = 0;
        BYTE flag = 0;
        EXPECT_EQ(DbOp1139(s, &list, &flag, &value), 0);
        EXPECT_EQ(flag, 1);
        if (text) {
            EXPECT_EQ(DbPutFieldText(s, list, name, text, static_cast<WORD>(std::strlen(text))), 0);
        }
        return list;
    };
    const auto store = [](WORD s, WORD list) {
        WORD result = 0;
        const WORD st =
            DbPutProgramSpec(s, list, 3, &result, nullptr, nullptr, 0, 0, nullptr, nullptr);
        DbFreeHandle(s, list);
        return st;
    };
    {
        WORD mode = 0;
        auto viewer = As("VIEWER", "lion5", &mode);
        ASSERT_EQ(mode, 2) << "screens and no form";
        EXPECT_EQ(store(viewer->n(), programs(viewer->n(), "Name := Name")), DBERR_SECURITY)
            << "another program";
        ASSERT_EQ(DbAfterOpen(viewer->n()), 0);
        EXPECT_EQ(store(viewer->n(), programs(viewer->n(), nullptr)), DBERR_SECURITY)
            << "after DbAfterOpen";
    }
    auto viewer = As("VIEWER", "lion5");
    EXPECT_EQ(store(viewer->n(), programs(viewer->n(), nullptr)), 0);
    WORD kept = 0;
    ASSERT_EQ(DbGetProgramSpec(viewer->n(), &kept, nullptr, nullptr), 0);
    char text[64] = {};
    ASSERT_EQ(DbGetFieldText(viewer->n(), kept, name, text, sizeof text), 0);
    EXPECT_STREQ(text, "Name := UPPER(Name)");
    DbFreeHandle(viewer->n(), kept);
}

TEST_F(Protection, ALevelTheEngineNeverWritesIsTakenAsNoAccess) {
    for (int stored : {2, 7, -1}) {
        SCOPED_TRACE(stored);
        sqlite3* raw = nullptr;
        // Through the engine's own file layer, so the pages keep their checksums.
        ASSERT_EQ(
            sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, dbeng::ChecksumVfsName()),
            SQLITE_OK);
        const std::string update =
            "UPDATE field_levels SET level = " + std::to_string(stored) + ";";
        EXPECT_EQ(sqlite3_exec(raw, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_changes(raw), 1);
        sqlite3_close(raw);
        auto clerk = As("CLERK", "tiger7");
        BYTE hidden = 0;
        ASSERT_EQ(DbGetAttr1116(clerk->n(), salary, &hidden), 0);
        EXPECT_EQ(hidden, 1);
    }
}

// The security binds whoever opens the database through the engine, not the
// files: a users table removed or emptied by hand (as anyone who may write
// the files can) leaves a database that opens as one without users, every
// right held, no password asked for; the probe's check notes that its
// settings say it had users, and calls nothing damage.
TEST_F(Protection, AUsersTableRemovedByHandOpensWithoutUsersAndTheCheckNotesIt) {
    const std::string sound = testkit::ReadFileBytes(file);
    {
        const dbtest::ToolResult check = dbtest::RunTool(dir, {dbtest::Probe(), "check", file});
        EXPECT_EQ(check.exit, 0) << check.out;
        EXPECT_EQ(check.out.find("security tables"), std::string::npos) << check.out;
    }
    struct Case {
        const char* name;
        const char* sql;
        const char* noted;
    } cases[] = {
        {"the table removed", "DROP TABLE users", "are missing"},
        {"its rows removed", "DELETE FROM users", "hold none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << sound;
        sqlite3* raw = nullptr;
        // Through the engine's own file layer, so the pages keep their checksums.
        ASSERT_EQ(
            sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, dbeng::ChecksumVfsName()),
            SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        const dbtest::ToolResult check = dbtest::RunTool(dir, {dbtest::Probe(), "check", file});
        EXPECT_EQ(check.exit, 0) << check.out;
        EXPECT_NE(check.out.find("its settings say it had 4 users, but its security tables " +
                                 std::string(c.noted)),
                  std::string::npos)
            << check.out;
        EXPECT_NE(check.out.find("no damage found"), std::string::npos) << check.out;
        Security() = dbtest::SecurityLog{};
        Session s(file);
        dbtest::AnswerSecurity(s.n());
        ASSERT_EQ(s.open(), 0) << s.statusText();
        EXPECT_TRUE(Security().kinds.empty()) << "no password is asked for";
        EXPECT_EQ(DbCheckRight(s.n(), 0, 0), 0);
        WORD set = 0, rec = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &set), 0);
        ASSERT_EQ(DbNextRecord(s.n(), set, &rec), 0);
        EXPECT_EQ(s.text(rec, salary), "100") << "the field group 1 may not see shows to all";
    }
}

// A record read ahead and held by a handle is read under the access of the
// moment of each read: another session's change of a field's level or of
// the user's rights holds from the very next call, however soon it comes.
TEST_F(Protection, AccessChangedByAnotherSessionHoldsAtTheNextReadOfAHeldRecord) {
    auto clerk = As("CLERK", "tiger7");
    auto admin = As("ADMIN", "secret");
    const WORD s = clerk->n();
    ASSERT_EQ(clerk->addRecord({{name, "Bob"}}), 0);
    WORD set = 0, rec = 0, fresh = 0;
    ASSERT_EQ(DbOpenAllRecords(s, &set), 0);
    ASSERT_EQ(DbNextRecord(s, set, &rec), 0);
    ASSERT_EQ(DbCreateHandle(s, &fresh, DBHANDLE_RECORD), 0);
    const struct {
        const char* change;
        BYTE level;           // group 1's level of the salary
        const char* salaryIs; // what the held record shows of it
        DBSTATUS putSalary;   // a value typed into a new record's salary
    } steps[] = {
        {"full access", 0, "100", DB_OK},
        {"read only", 1, "100", DBERR_SECURITY},
        {"no access", 3, "", DBERR_SECURITY},
        {"full access again", 0, "100", DB_OK},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        ASSERT_EQ(Begin(admin->n()), 0);
        ASSERT_EQ(SetLevel(admin->n(), 1, salary, step.level), 0);
        ASSERT_EQ(Commit(admin->n()), 0);
        // No pause: the read right after the commit sees it.
        EXPECT_EQ(clerk->text(rec, salary, false), step.salaryIs);
        // Shown as it is read, and so in the record stepped back to from
        // Bob's.
        EXPECT_EQ(clerk->text(rec, salary, true), step.salaryIs);
        WORD stepped = 0;
        ASSERT_EQ(DbNextRecord(s, set, &stepped), 0);
        EXPECT_EQ(clerk->text(stepped, name, false), "Bob");
        ASSERT_EQ(DbFreeHandle(s, stepped), 0);
        ASSERT_EQ(DbPrevRecord(s, set, &stepped), 0);
        EXPECT_EQ(clerk->text(stepped, salary, false), step.salaryIs);
        EXPECT_EQ(clerk->text(stepped, salary, true), step.salaryIs);
        ASSERT_EQ(DbFreeHandle(s, stepped), 0);
        EXPECT_EQ(clerk->text(rec, name, false), "Ann");
        EXPECT_EQ(DbPutFieldText(s, fresh, salary, "5", 1), step.putSalary);
    }
    // The user's rights: right 6 taken away and given back.
    for (const char* flags : {"", "4"}) {
        SCOPED_TRACE(flags);
        ASSERT_EQ(Begin(admin->n()), 0);
        ASSERT_EQ(
            Request().code(DBREQ_WRITE).first("CLERK").entry(flags, 1, nullptr).send(admin->n()),
            0);
        ASSERT_EQ(Commit(admin->n()), 0);
        EXPECT_EQ(clerk->addRecord({{name, "Cy"}}), *flags ? DB_OK : DBERR_SECURITY);
    }
    DbFreeHandle(s, fresh);
    DbFreeHandle(s, rec);
    DbCloseRecordSet(s, set);
}

// A user deleted by another session while logged in is left nothing: no
// right, and no field open, in the record it holds or in a new one (the
// field its group could not see before among them).
TEST_F(Protection, ASessionWhoseUserIsDeletedHoldsNoRightAndSeesNoField) {
    auto clerk = As("CLERK", "tiger7");
    auto admin = As("ADMIN", "secret");
    const WORD s = clerk->n();
    ASSERT_EQ(Begin(admin->n()), 0);
    ASSERT_EQ(SetLevel(admin->n(), 1, salary, 3), 0);
    ASSERT_EQ(Commit(admin->n()), 0);
    WORD set = 0, rec = 0, fresh = 0;
    ASSERT_EQ(DbOpenAllRecords(s, &set), 0);
    ASSERT_EQ(DbNextRecord(s, set, &rec), 0);
    ASSERT_EQ(DbCreateHandle(s, &fresh, DBHANDLE_RECORD), 0);
    EXPECT_EQ(clerk->text(rec, salary, false), "");
    ASSERT_EQ(Begin(admin->n()), 0);
    ASSERT_EQ(Request().code(DBREQ_DELETE).first("CLERK").send(admin->n()), 0);
    ASSERT_EQ(Commit(admin->n()), 0);
    for (const WORD field : {name, salary}) {
        EXPECT_EQ(clerk->text(rec, field, false), "") << field;
        EXPECT_EQ(clerk->text(rec, field, true), "") << field;
        EXPECT_EQ(DbPutFieldText(s, fresh, field, "5", 1), DBERR_SECURITY) << field;
    }
    EXPECT_EQ(clerk->addRecord({{name, "Cy"}}), DBERR_SECURITY);
    DbFreeHandle(s, fresh);
    DbFreeHandle(s, rec);
    DbCloseRecordSet(s, set);
}

TEST_F(Protection, AnotherSessionFindsTheChangeAtItsNextCall) {
    auto clerk = As("CLERK", "tiger7");
    EXPECT_EQ(clerk->addRecord({{name, "Before"}}), 0);
    auto admin = As("ADMIN", "secret");
    ASSERT_EQ(Begin(admin->n()), 0);
    EXPECT_EQ(Begin(clerk->n()), DBERR_SECURITY);
    ASSERT_EQ(Request().code(DBREQ_WRITE).first("CLERK").entry("", 1, nullptr).send(admin->n()), 0);
    Security().changedRights = 0;
    ASSERT_EQ(Commit(admin->n()), 0);
    EXPECT_EQ(Security().changedRights, 1) << "the committing session";
    EXPECT_EQ(clerk->addRecord({{name, "After"}}), DBERR_SECURITY);
    EXPECT_EQ(Security().changedRights, 2) << "the other session, at its next call";
    // A round is held for its session.
    ASSERT_EQ(Begin(admin->n()), 0);
    Session other(file);
    dbtest::AnswerSecurity(other.n());
    Security().answers = {{"ADMIN", "secret"}};
    Security().next = 0;
    ASSERT_EQ(other.open(), 0);
    EXPECT_EQ(Begin(other.n()), DBERR_LOCKED);
    EXPECT_NE(other.statusText().find("ADMIN on "), std::string::npos) << other.statusText();
}

TEST_F(Protection, TheMakerKeepsItsRightsAndAnUnfinishedRecalculationIsAskedForAgain) {
    testkit::TempDir second;
    const std::string fresh = second.file("fresh.zdb");
    Session s(fresh);
    dbtest::AnswerSecurity(s.n());
    ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    const WORD field = s.addField("Name", DBTYPE_TEXT);
    Security().recalcAnswer = 2; // the recalculation could not end
    ASSERT_EQ(Begin(s.n()), 0);
    ASSERT_EQ(CreateUser(s.n(), "BOSS", "A", 0, "boss"), 0);
    ASSERT_EQ(Commit(s.n()), 0);
    EXPECT_EQ(s.addRecord({{field, "the maker keeps its rights"}}), 0);
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    Security() = dbtest::SecurityLog{};
    Security().answers = {{"BOSS", "boss"}, {"BOSS", "boss"}};
    WORD mode = 9;
    BYTE byte = 9, security = 9;
    ASSERT_EQ(DbOpenDatabase(s.n(), 1, &mode, &byte, &security), 0);
    EXPECT_EQ(security, 0xFF);
    ASSERT_EQ(DbAfterOpen(s.n()), 0);
    ASSERT_EQ(DbCloseDatabase(s.n()), 0);
    ASSERT_EQ(DbOpenDatabase(s.n(), 1, &mode, &byte, &security), 0);
    EXPECT_EQ(security, 0);
}

TEST_F(Protection, TheRestrictionKeepsItsPasswordAsAHashAndLocksFormDesign) {
    auto admin = As("ADMIN", "secret");
    const WORD s = admin->n();
    ASSERT_EQ(DbOp1114(s, "lock", 0x80000000u), 0);
    char text[DB_TEXTPAIRSIZE] = "x";
    DWORD mask = 0;
    ASSERT_EQ(DbOp1113(s, text, &mask), 0);
    EXPECT_EQ(std::string(text), std::string(1, DB_RESTRICTIONKEPT)) << "a mark, not the password";
    EXPECT_EQ(mask, 0x80000000u);
    // A change needs the old password first.
    auto again = As("ADMIN", "secret");
    EXPECT_EQ(DbOp1114(again->n(), "other", 0), DBERR_SECURITY);
    EXPECT_EQ(DbCheckRestriction(again->n(), "wrong"), DBERR_SECURITY);
    EXPECT_EQ(std::string(again->statusText()).find("wrong"), std::string::npos);
    win::AdvanceClockForTesting(500); // the wait after the refusal
    ASSERT_EQ(DbCheckRestriction(again->n(), "LOCK"), 0);
    // With bit 31 set a form needs right 15, which flag B holds.
    auto designer = As("DESIGNER", "eagle3");
    EXPECT_EQ(dbtest::StoreItem(designer->n(), DBITEM_FORM, "Locked", "x"), 0);
    auto clerk = As("CLERK", "tiger7");
    EXPECT_EQ(dbtest::StoreItem(clerk->n(), DBITEM_FORM, "Locked", "x"), DBERR_SECURITY);
    const std::string bytes = FileBytes(file);
    EXPECT_EQ(bytes.find("LOCK"), std::string::npos);
    EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
    // Without the protection the password goes with it.
    ASSERT_EQ(DbOp1114(again->n(), "", 0), 0);
    ASSERT_EQ(DbOp1113(again->n(), text, &mask), 0);
    EXPECT_EQ(mask, 0u);
    EXPECT_STREQ(text, "");
    auto later = As("ADMIN", "secret");
    EXPECT_EQ(DbOp1114(later->n(), "", 0x2u), 0) << "no password asked for any more";
}

// The protection needs a password, given or kept, of at most 10
// characters; a wrong one costs a second and proves nothing.
TEST_F(Protection, TheProtectionNeedsAPasswordAndAWrongOneIsSlow) {
    auto admin = As("ADMIN", "secret");
    const WORD s = admin->n();
    struct Case {
        const char* what;
        const char* password;
        DWORD mask;
        WORD status;
    } cases[] = {
        {"protected without a password", "", DB_RESTRICTIONPROTECTED, DBERR_BADARGUMENT},
        {"a null password", nullptr, DB_RESTRICTIONPROTECTED, DBERR_BADARGUMENT},
        {"a password of 11 characters", "12345678901", DB_RESTRICTIONPROTECTED, DBERR_BADARGUMENT},
        {"locks without protection need none", "", 0x82u, 0},
        {"a password of 10 characters", "1234567890", DB_RESTRICTIONPROTECTED | 0x82u, 0},
        {"the kept password serves again", "", DB_RESTRICTIONPROTECTED | 0x2u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DbOp1114(s, c.password, c.mask), c.status);
    }
    char text[DB_TEXTPAIRSIZE] = {};
    DWORD mask = 0;
    ASSERT_EQ(DbOp1113(s, text, &mask), 0);
    EXPECT_EQ(mask, DB_RESTRICTIONPROTECTED | 0x2u);
    auto other = As("ADMIN", "secret");
    const DWORD before = clock.Now();
    EXPECT_EQ(DbCheckRestriction(other->n(), "123456789"), DBERR_SECURITY);
    EXPECT_EQ(clock.Now() - before, 1000u) << "a wrong password costs a second";
    EXPECT_EQ(DbOp1114(other->n(), "", 0), DBERR_SECURITY) << "a wrong password proves nothing";
    ASSERT_EQ(DbCheckRestriction(other->n(), "1234567890"), 0);
    EXPECT_EQ(DbOp1114(other->n(), "", 0), 0);
}

// Bits 1 to 16 of the restriction but 14 take their rights from every user
// who does not hold right 0, in the calls and in the check of a right; bit
// 14 and users with right 0 are not touched.
TEST_F(Protection, RestrictionBitsTakeTheirRightsFromUsersWithoutRightZero) {
    auto admin = As("ADMIN", "secret");
    WORD checks = 0;
    {
        auto designer = As("DESIGNER", "eagle3");
        ASSERT_EQ(DbGetFieldSpec24(designer->n(), &checks), 0);
        EXPECT_EQ(DbPutFieldSpec24(designer->n(), checks), 0) << "flag B holds right 7";
        DbFreeHandle(designer->n(), checks);
    }
    ASSERT_EQ(DbOp1114(admin->n(), "", (1u << 7) | (1u << 1) | (1u << 6) | (1u << 14)), 0);
    auto designer = As("DESIGNER", "eagle3");
    auto clerk = As("CLERK", "tiger7");
    DBINTLSETTINGS settings{};
    ASSERT_EQ(DbGetIntlSettings(designer->n(), &settings), 0);
    struct Case {
        const char* what;
        std::function<WORD()> call;
        WORD status;
    } cases[] = {
        {"bit 7: the designer's checks",
         [&] {
             WORD list = 0;
             EXPECT_EQ(DbGetFieldSpec24(designer->n(), &list), 0);
             const WORD st = DbPutFieldSpec24(designer->n(), list);
             DbFreeHandle(designer->n(), list);
             return st;
         },
         DBERR_SECURITY},
        {"bit 7: the designer's right", [&] { return DbCheckRight(designer->n(), 7, 0); },
         DBERR_SECURITY},
        {"bit 1: the designer's settings",
         [&] { return DbSetIntlSettings(designer->n(), &settings); }, DBERR_SECURITY},
        {"bit 1: the designer's help display", [&] { return DbOp1156(designer->n(), 1); },
         DBERR_SECURITY},
        {"bit 6: the clerk's new record",
         [&] {
             return clerk->addRecord({{name, "Bob"}});
         },
         DBERR_SECURITY},
        {"bit 14 locks nothing", [&] { return DbCheckRight(designer->n(), 14, 0); }, 0},
        {"bit 8 is clear", [&] { return DbCheckRight(designer->n(), 8, 0); }, 0},
        {"right 0 keeps bit 7's right", [&] { return DbCheckRight(admin->n(), 7, 0); }, 0},
        {"right 0 keeps bit 1's right", [&] { return DbSetIntlSettings(admin->n(), &settings); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.status);
    }
}

// What the structure editor's settings need of the user: rights 14 and 1
// for the settings and the order of comparison, 1 for the help display, 14
// and 13 for the text pair, 14 and 11 for the structure table; 0 for the
// engine's option.
TEST_F(Protection, TheDatabasesSettingsNeedTheirCommandsRights) {
    auto designer = As("DESIGNER", "eagle3");
    auto clerk = As("CLERK", "tiger7");
    auto admin = As("ADMIN", "secret");
    DBINTLSETTINGS settings{};
    ASSERT_EQ(DbGetIntlSettings(admin->n(), &settings), 0);
    WORD table = 0;
    ASSERT_EQ(DbCreateHandle(admin->n(), &table, DBHANDLE_RECORD), 0);
    ASSERT_EQ(DbSetData(admin->n(), table, "a\0b\0c\0d\0e", 10), 0);
    struct Case {
        const char* what;
        std::function<WORD(WORD)> call;
        WORD designerStatus, clerkStatus;
    } cases[] = {
        {"settings", [&](WORD s) { return DbSetIntlSettings(s, &settings); }, 0, DBERR_SECURITY},
        {"order of comparison", [](WORD s) { return DbOp1217(s, 1); }, 0, DBERR_SECURITY},
        {"help display", [](WORD s) { return DbOp1156(s, 0); }, 0, DBERR_SECURITY},
        {"text pair", [](WORD s) { return DbOp1112(s, "a", "b"); }, DBERR_SECURITY, DBERR_SECURITY},
        {"engine option", [](WORD s) { return DbSetOptions1125(s, 1); }, DBERR_SECURITY,
         DBERR_SECURITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(designer->n()), c.designerStatus);
        EXPECT_EQ(c.call(clerk->n()), c.clerkStatus);
    }
    EXPECT_EQ(DbOp1112(admin->n(), "a", "b"), 0);
    // The table's handle is the admin's; the structure table needs 11.
    EXPECT_EQ(DbStructureOp1077(admin->n(), table), 0);
    ASSERT_EQ(DbOp1114(admin->n(), "", 1u << 11), 0);
    WORD mine = 0;
    ASSERT_EQ(DbCreateHandle(designer->n(), &mine, DBHANDLE_RECORD), 0);
    ASSERT_EQ(DbSetData(designer->n(), mine, "", 0), 0);
    EXPECT_EQ(DbStructureOp1077(designer->n(), mine), DBERR_SECURITY);
    DbFreeHandle(designer->n(), mine);
    DbFreeHandle(admin->n(), table);
}

} // namespace

// A record added whole from its texts is refused as the same record put field
// by field is: a field the user may not change, a user without the right to
// add; what is refused adds nothing.
TEST_F(Protection, ARecordAddedWholeIsRefusedAsFieldByField) {
    struct Case {
        const char* user;
        const char* password;
        std::vector<std::pair<WORD, std::string>> values;
        DBSTATUS status;
    };
    const Case cases[] = {
        {"CLERK", "tiger7", {{name, "Bo"}, {salary, "5"}}, DBERR_SECURITY},
        {"VIEWER", "lion5", {{name, "Cy"}}, DBERR_SECURITY},
        {"CLERK", "tiger7", {{name, "Di"}}, 0},
    };
    DWORD added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " adding " + c.values[0].second);
        auto user = As(c.user, c.password);
        const WORD s = user->n();
        EXPECT_EQ(user->addRecord(c.values), c.status);
        const std::string perField = user->statusText();
        std::vector<DBFIELDTEXT> texts;
        for (const auto& [id, text] : c.values)
            texts.push_back({id, static_cast<WORD>(text.size()), text.c_str()});
        EXPECT_EQ(DbAddRecordTexts(s, texts.data(), static_cast<WORD>(texts.size())), c.status);
        if (c.status) {
            EXPECT_EQ(user->statusText(), perField);
        } else {
            added += 2;
        }
        EXPECT_EQ(user->count(), 1 + added);
    }
}

// Inside its bulk update a session holds the write lock, so no other program
// can commit and its calls find nothing new; a change another session makes
// once the bulk update has ended holds at the very next call, in a new bulk
// update as outside one, through both ways of adding.
TEST_F(Protection, AChangeMadeAfterABulkUpdateHoldsAtTheNextCall) {
    auto clerk = As("CLERK", "tiger7");
    auto admin = As("ADMIN", "secret");
    const WORD s = clerk->n();
    const auto setRight6 = [&](const char* flags) {
        ASSERT_EQ(Begin(admin->n()), 0);
        ASSERT_EQ(
            Request().code(DBREQ_WRITE).first("CLERK").entry(flags, 1, nullptr).send(admin->n()),
            0);
        ASSERT_EQ(Commit(admin->n()), 0);
    };
    const auto setNameLevel = [&](BYTE level) {
        ASSERT_EQ(Begin(admin->n()), 0);
        ASSERT_EQ(SetLevel(admin->n(), 1, name, level), 0);
        ASSERT_EQ(Commit(admin->n()), 0);
    };
    const struct {
        const char* change;
        std::function<void()> make, undo;
    } changes[] = {
        {"right 6 taken away", [&] { setRight6(""); }, [&] { setRight6("4"); }},
        {"the name made read only", [&] { setNameLevel(1); }, [&] { setNameLevel(0); }},
    };
    const DBFIELDTEXT whole{name, 3, "Dee"};
    for (const auto& change : changes)
        for (bool bulkAfter : {false, true}) {
            SCOPED_TRACE(std::string(change.change) + (bulkAfter ? ", in a new bulk update" : ""));
            ASSERT_EQ(DbBeginBulkUpdate(s), 0);
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(clerk->addRecord({{name, "Bulk"}}), 0);
            ASSERT_EQ(DbAddRecordTexts(s, &whole, 1), 0);
            ASSERT_EQ(DbEndBulkUpdate(s), 0);
            const DWORD before = clerk->count();
            change.make();
            if (bulkAfter) {
                ASSERT_EQ(DbBeginBulkUpdate(s), 0);
            }
            // No pause: the first call after the change sees it.
            EXPECT_EQ(DbAddRecordTexts(s, &whole, 1), DBERR_SECURITY);
            EXPECT_EQ(clerk->addRecord({{name, "Eve"}}), DBERR_SECURITY);
            if (bulkAfter) {
                ASSERT_EQ(DbEndBulkUpdate(s), 0);
            }
            EXPECT_EQ(clerk->count(), before);
            change.undo();
        }
}

// A structure change is a transaction of its own: a right another session
// takes away between two of them holds in the second, however soon it
// begins after the first.
TEST_F(Protection, ARightTakenAwayBetweenTwoStructureChangesHoldsInTheSecond) {
    auto designer = As("DESIGNER", "eagle3");
    auto admin = As("ADMIN", "secret");
    const WORD s = designer->n();
    const auto addField = [&](const char* label) {
        WORD id = 0;
        return DbGetFieldList(s, label, nullptr, &id);
    };
    ASSERT_EQ(DbFieldAttrOp1094(s), 0);
    ASSERT_EQ(addField("Spare"), 0);
    ASSERT_EQ(DbBeginDesignChange(s), 0);
    ASSERT_EQ(Begin(admin->n()), 0);
    ASSERT_EQ(Request().code(DBREQ_WRITE).first("DESIGNER").entry("", 0, nullptr).send(admin->n()),
              0);
    ASSERT_EQ(Commit(admin->n()), 0);
    ASSERT_EQ(DbFieldAttrOp1094(s), 0);
    EXPECT_EQ(addField("Other"), DBERR_SECURITY);
    DbBeginDesignChange(s);
    WORD count = 0;
    ASSERT_EQ(DbGetFieldCount(s, &count), 0);
    EXPECT_EQ(count, 3);
}
