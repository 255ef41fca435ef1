// The design copy on the real engine: a new database with the source's
// fields, attributes and settings and none of its records, its stored items
// and its users by the two options, its phases told and a chance to stop
// between them, the right a copy without the users needs, and no file left
// by a copy that fails or is stopped. What the copy holds is read back with
// dbprobe beside the source's.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/item_helpers.h"
#include "platform/dbeng/tests/security_helpers.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/dbeng/tests/tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using dbtest::Session;

// Function-local storage shared by the callback and the tests, since the callback is a plain
// function with no fixture to reach. SetUp empties it, and a test that copies more than once must
// clear it itself before it compares or counts the codes.
std::vector<WORD>& Phases() {
    static std::vector<WORD> phases;
    return phases;
}

// Answers 0 every time, so a copy stopped in these tests is stopped through the abort counter in
// the callback log and not from here.
WORD OnPhase(WORD, WORD code) {
    Phases().push_back(code);
    return 0;
}

// Reads the session's block, changes one entry and writes it back. A fresh block written instead
// would drop the callbacks that were set on the session before.
void TellPhases(WORD session) {
    auto block = std::make_unique<DBSTARTBLOCK>();
    DbGetSessionBlock(session, block.get());
    block->callbacks.copyDesignPhase = OnPhase;
    DbSetSessionBlock(session, block.get());
}

// The phases a whole copy tells.
std::vector<WORD> AllPhases() {
    // Code 0 comes first, then 1 up to and including DB_COPYDESIGNPHASES, then the end code, so a
    // whole copy tells DB_COPYDESIGNPHASES + 2 codes.
    std::vector<WORD> all{0};
    for (WORD p = 1; p <= DB_COPYDESIGNPHASES; ++p)
        all.push_back(p);
    all.push_back(DB_COPYDESIGNEND);
    return all;
}

class DesignCopy : public ::testing::Test {
protected:
    // Builds the source anew for each test, without users; a test that wants them calls addUsers
    // before OpenSource. The callback logs outlive a test, so they are reset first.
    void SetUp() override {
        dbtest::Log() = dbtest::CallbackLog{};
        dbtest::Security() = dbtest::SecurityLog{};
        Phases().clear();
        Session maker(source);
        dbtest::AnswerSecurity(maker.n());
        ASSERT_EQ(DbCreateDatabase(maker.n()), 0);
        const WORD name = maker.addField("Name", DBTYPE_TEXT, -1, 0, 1);
        const WORD gone = maker.addField("Gone", DBTYPE_TEXT);
        qty = maker.addField("Qty", DBTYPE_NUMBER, 2, 1);
        maker.addField("Day", DBTYPE_DATE);
        maker.addField("Photo", DBTYPE_PICTURE);
        // A field deleted before the copy: the ids after it keep their gap.
        ASSERT_EQ(DbFieldAttrOp1096(maker.n(), gone), 0);
        ASSERT_EQ(DbSetFieldAttr1066(maker.n(), name, "Who it is", 9, 9), 0);
        // The values are packed one after another, each with its own terminating zero, and the 2
        // is how many there are.
        ASSERT_EQ(DbSetFieldValueList(maker.n(), name, 2, "Ann\0Bob\0"), 0);
        ASSERT_EQ(DbSetFieldRequired(maker.n(), name, 1), 0);
        put(maker, 24, qty, ">0");
        put(maker, 28, qty, "5");
        // The settings are read before two of them are changed, so the rest go back as they were.
        DBINTLSETTINGS settings{};
        ASSERT_EQ(DbGetIntlSettings(maker.n(), &settings), 0);
        settings.dateOrder = 2;
        settings.dateSeparator = '.';
        ASSERT_EQ(DbSetIntlSettings(maker.n(), &settings), 0);
        // The source must hold records, or an empty copy would prove nothing.
        ASSERT_EQ(maker.addRecord({{name, "Ann"}, {qty, "3"}}), 0);
        ASSERT_EQ(maker.addRecord({{name, "Bob"}, {qty, "4"}}), 0);
        // The two names are what the options test looks for in the item listing of the copy.
        ASSERT_EQ(dbtest::StoreItem(maker.n(), DBITEM_FORM, "Input", "form bytes"), 0);
        ASSERT_EQ(dbtest::StoreItem(maker.n(), 8, "Big orders", "search bytes"), 0);
    }

    // Gets a handle from one of two lists, puts the text in it, stores it back through the call of
    // the same list and frees the handle. Any `list` other than 24 is taken as 28.
    static void put(Session& s, int list, WORD field, const std::string& text) {
        WORD h = 0;
        ASSERT_EQ(list == 24 ? DbGetFieldSpec24(s.n(), &h) : DbGetFieldSpec28(s.n(), &h), 0);
        ASSERT_EQ(DbPutFieldText(s.n(), h, field, text.c_str(), static_cast<WORD>(text.size())), 0);
        ASSERT_EQ(list == 24 ? DbPutFieldSpec24(s.n(), h) : DbPutFieldSpec28(s.n(), h), 0);
        DbFreeHandle(s.n(), h);
    }
    // The users the copy holds, made in the source first.
    void addUsers() {
        Session s(source);
        ASSERT_EQ(s.open(), 0);
        ASSERT_EQ(dbtest::Begin(s.n()), 0);
        ASSERT_EQ(dbtest::CreateGroup(s.n(), "Sales"), 0);
        ASSERT_EQ(dbtest::CreateUser(s.n(), "ADMIN", "A", 0, "secret"), 0);
        ASSERT_EQ(dbtest::CreateUser(s.n(), "CLERK", "4", 1, "tiger7"), 0);
        ASSERT_EQ(dbtest::SetLevel(s.n(), 1, qty, 1), 0);
        ASSERT_EQ(dbtest::Commit(s.n()), 0);
        dbtest::Security() = dbtest::SecurityLog{};
    }
    // The source open, logged in as `user` when it has users.
    std::unique_ptr<Session> OpenSource(const std::string& user = "", const std::string& pw = "") {
        auto s = std::make_unique<Session>(source);
        dbtest::AnswerSecurity(s->n());
        TellPhases(s->n());
        dbtest::Security().answers = {{user, pw}};
        dbtest::Security().next = 0;
        EXPECT_EQ(s->open(), 0) << s->statusText();
        return s;
    }
    // Runs dbprobe on a file and returns its output; a nonzero exit fails the test. With a user,
    // the arguments are --user, the name, `what` and the file, and the password is handed over as
    // a line of input. With an empty user the password is ignored.
    std::string probe(const std::string& what, const std::string& file,
                      const std::string& user = "", const std::string& pw = "") {
        std::vector<std::string> args{dbtest::Probe()};
        if (!user.empty())
            args.insert(args.end(), {"--user", user});
        args.insert(args.end(), {what, file});
        const dbtest::ToolResult r = dbtest::RunTool(dir, args, user.empty() ? "" : pw + "\n");
        EXPECT_EQ(r.exit, 0) << what << " " << file << ": " << r.err;
        return r.out;
    }
    // Looks for either of the two files of a database: the last three characters are replaced, so
    // copy.zdb is also looked for as copy.zdx.
    bool filesLeft() const {
        return std::filesystem::exists(target) ||
               std::filesystem::exists(target.substr(0, target.size() - 3) + "zdx");
    }

    // `dir` must stay declared before the two paths, as their initialisers call it and members are
    // initialised in order of declaration.
    testkit::TempDir dir;
    std::string source = dir.file("source.zdb");
    std::string target = dir.file("copy.zdb");
    WORD qty = 0;
};

TEST_F(DesignCopy, TheCopyHasTheFieldsAttributesAndSettingsAndNoRecord) {
    auto from = OpenSource();
    Session to(target);
    ASSERT_EQ(DbCopyDesign(from->n(), to.n(), 0, 1), 0) << from->statusText();
    EXPECT_EQ(Phases(), AllPhases());
    EXPECT_EQ(to.count(), 0u);
    // The copy stays open in the target session, which may add to it.
    WORD id = 0;
    // With Gone deleted, Name is at index 0 and Qty at index 1, yet Qty must still have the id it
    // was given when Gone stood before it.
    ASSERT_EQ(DbGetFieldIdByIndex(to.n(), 1, &id), 0);
    EXPECT_EQ(id, qty) << "the fields keep their ids";
    // The record leaves out Name, which was made required in the source only.
    EXPECT_EQ(to.addRecord({{qty, "0"}}), DBERR_REQUIRED) << "the rules came along";
    ASSERT_EQ(DbCloseDatabase(to.n()), 0);
    from.reset();
    EXPECT_EQ(probe("fields", target), probe("fields", source));
    EXPECT_EQ(probe("settings", target), probe("settings", source));
    EXPECT_EQ(probe("items", target), "");
    const std::string dump = probe("dump", target);
    EXPECT_EQ(dump.substr(0, dump.find('\n')), "Name\tQty\tDay\tPhoto");
    // The first line break is also the last character, so nothing follows the heading line: no
    // records.
    EXPECT_EQ(dump.find('\n'), dump.size() - 1) << dump;
}

TEST_F(DesignCopy, TheOptionsBringTheStoredItemsAndTheUsers) {
    addUsers();
    struct Case {
        const char* what;
        WORD withItems, withoutSecurity;
        std::string user, password;
        WORD status;
        bool items, users;
    };
    const std::vector<Case> cases = {
        {"items and users", 1, 0, "CLERK", "tiger7", 0, true, true},
        {"users alone", 0, 0, "CLERK", "tiger7", 0, false, true},
        {"without the users, by an administrator", 1, 1, "ADMIN", "secret", 0, true, false},
        {"without the users, by a clerk", 0, 1, "CLERK", "tiger7", DBERR_SECURITY, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs the name free, because a copy onto an existing file is refused. Removing
        // a file that isn't there is no error.
        std::filesystem::remove(target);
        std::filesystem::remove(target.substr(0, target.size() - 3) + "zdx");
        auto from = OpenSource(c.user, c.password);
        // Forgets what opening the source asked, so that anything recorded from here on comes from
        // the copy.
        dbtest::Security().kinds.clear();
        Session to(target);
        dbtest::AnswerSecurity(to.n());
        ASSERT_EQ(DbCopyDesign(from->n(), to.n(), c.withItems, c.withoutSecurity), c.status);
        if (c.status != 0) {
            EXPECT_FALSE(filesLeft());
            continue;
        }
        // Logged in as the source is, without being asked.
        EXPECT_TRUE(dbtest::Security().kinds.empty());
        if (c.users) {
            EXPECT_EQ(DbCheckRight(to.n(), 0, 0), DBERR_SECURITY) << "the clerk holds no right 0";
        }
        // An empty record lacks the required Name. Getting that status and not DBERR_SECURITY
        // shows that the right to add was passed.
        ASSERT_EQ(to.addRecord({}), DBERR_REQUIRED) << "right 6 is held";
        ASSERT_EQ(DbCloseDatabase(to.n()), 0);
        from.reset();
        const std::string items = probe("items", target, c.users ? "ADMIN" : "", "secret");
        EXPECT_EQ(items.find("Input") != std::string::npos, c.items) << items;
        EXPECT_EQ(items.find("Big orders") != std::string::npos, c.items) << items;
        if (c.users) {
            EXPECT_EQ(probe("users", target, "ADMIN", "secret"),
                      probe("users", source, "ADMIN", "secret"));
        } else {
            EXPECT_EQ(probe("users", target), "");
        }
    }
}

TEST_F(DesignCopy, ACopyStoppedOrRefusedLeavesNoFileBehind) {
    for (int after : {0, 1, 12, 24}) {
        SCOPED_TRACE(after);
        Phases().clear();
        auto from = OpenSource();
        // Reset after the source is open, so that the count of checks starts with the copy; the
        // limit is set after the reset, which would wipe it.
        dbtest::Log() = dbtest::CallbackLog{};
        dbtest::Log().abortAfterChecks = after;
        Session to(target);
        EXPECT_EQ(DbCopyDesign(from->n(), to.n(), 1, 0), DBERR_USERABORT);
        // Lifts the limit before the calls below, which are meant to succeed.
        dbtest::Log().abortAfterChecks = -1;
        EXPECT_FALSE(filesLeft());
        EXPECT_EQ(Phases().back(), DB_COPYDESIGNEND);
        // Each further check passed adds one code: 3 codes are expected when the first check stops
        // the copy, and 27 when 24 have passed.
        EXPECT_EQ(Phases().size(), static_cast<std::size_t>(after) + 3);
        EXPECT_EQ(DbCreateDatabase(to.n()), 0) << "the name is free again";
        // Discards the database just made, so that the next round finds the name free.
        ASSERT_EQ(DbDiscardNewDatabase(to.n()), 0);
    }
    auto from = OpenSource();
    {
        // Three refusals, each with its own status: a target session that already has a database
        // open, a new session whose file exists, and one session given as both source and target.
        Session open(target);
        ASSERT_EQ(DbCreateDatabase(open.n()), 0);
        EXPECT_EQ(DbCopyDesign(from->n(), open.n(), 1, 0), DBERR_ALREADYOPEN);
        Session second(target);
        EXPECT_EQ(DbCopyDesign(from->n(), second.n(), 1, 0), DBERR_FILEEXISTS);
        EXPECT_EQ(DbCopyDesign(from->n(), from->n(), 1, 0), DBERR_BADSESSION);
    }
    EXPECT_TRUE(std::filesystem::exists(target)) << "an existing database is never touched";
}

} // namespace
