// Search and sort: criteria through dbprobe retrieve on a database of every
// field type, the positions of errors in criteria and programs, the
// collation against the sort, sort levels and a cancelled search, on the
// real engine in a temporary directory.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/dbeng/tests/tool_run.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using dbtest::RunTool;
using dbtest::Session;

namespace {

// Names first, to tell the records apart; 1252 letters typed as UTF-8.
const char* const kRecords = "Smith\tSmith\t5\t1.50\t01/02/2024\t10:30\tred;blue\tyes\n"
                             "smythe\tSmythe\t12\t20\t03/04/2024\t14:00\tgreen\tno\n"
                             "CAFÉ\tCafé\t-3\t0.99\t12/31/2023\t08:15\tblue\tyes\n"
                             "café\tCAFÉ\t100\t1000\t02/29/2024\t23:59\tRed\tno\n"
                             "Bat\tBat\n"
                             "cat\tCat\t7\t5\t01/01/2024\t00:00\tyellow ; green\tyes\n"
                             "at\tAt\t0\t0\t06/15/2024\t12:00\n"
                             "Émile\tÉmile\t2.5\t2.50\t07/04/2024\t09:00\tblue;red\tno\n"
                             "*star\t*Star\t9\t9\t01/03/2024\t10:29\tstar\tyes\n"
                             "say \"hi\"\tQuote\t11\t11\t01/04/2024\t10:31\t\tno\n"
                             "'); DROP TABLE records; --\tDrop\t13\t13\n"
                             "Emile\tEmile\t1\t1\t01/05/2024\t11:00\tbluebird\tyes\n";

// Runs the dbprobe tool on a new database of nine fields and twelve records and checks what it
// prints. The rows of kRecords are added in order, and the searches list their matches in that
// same order. Rows with fewer columns, such as Bat, leave their last fields empty, which the
// criteria for empty values depend on. Name and Last hold the same words apart from case and a few
// records, so one criterion can be tried without an index on Name and through the keys on Last.
class Search : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(probe({"create", db,
                         "Name:text,Last:text,Qty:number,Price:money,Day:date,"
                         "At:time,Tags:keyword,Ok:yesno,Pic:picture"})
                      .exit,
                  0);
        // Called directly and not through probe(), because the records are handed over as the
        // tool's input and probe() passes none.
        ASSERT_EQ(RunTool(dir, {dbtest::Probe(), "add", db}, kRecords).exit, 0);
        // The second text field is kept in the index file, so that its
        // criteria go through the keys.
        Session s(db);
        ASSERT_EQ(s.open(), 0);
        WORD last = 0;
        // Fields are counted from 0 here, so 1 is Last.
        ASSERT_EQ(DbGetFieldIdByIndex(s.n(), 1, &last), 0);
        DBFIELDFORMAT format{};
        ASSERT_EQ(DbGetFieldFormat(s.n(), last, &format), 0);
        // The format is read first and only this member changed, so the rest stays as it was. The
        // records are already there, so switching the index on must also cover existing rows.
        format.indexed = 1;
        ASSERT_EQ(DbSetFieldFormat(s.n(), last, &format), 0);
    }

    // The arguments are taken by value, so putting the tool's path in front changes only this
    // copy.
    dbtest::ToolResult probe(std::vector<std::string> args) {
        args.insert(args.begin(), dbtest::Probe());
        return RunTool(dir, args);
    }

    // The count dbprobe printed and the names of the records after it.
    std::string names(const dbtest::ToolResult& r) {
        // Turns a count line and tab-separated records into one text: a count of 2 followed by the
        // rows of Bat and cat gives "2:Bat|cat", and no match gives "0:". A line without a tab is
        // kept whole.
        std::istringstream in(r.out);
        std::string line, count, out;
        std::getline(in, count);
        while (std::getline(in, line))
            out += (out.empty() ? "" : "|") + line.substr(0, line.find('\t'));
        return count + ":" + out;
    }

    testkit::TempDir dir;
    std::string db = dir.file("search.zdb");
};

TEST_F(Search, CriteriaChooseExactlyTheirRecords) {
    struct Case {
        std::vector<std::string> args;
        // The count, the names and their order must all match, so a record too many, one missing
        // or one out of place fails the case.
        const char* expected;
    };
    // The twelve records without Smith and smythe. The text is used both for a "not" in the
    // criterion and for the --not option, which must agree. It must outlive the cases, which keep
    // only a pointer into it.
    const std::string everyoneButSm =
        "10:CAFÉ|café|Bat|cat|at|Émile|*star|say \"hi\"|'); DROP TABLE records; --|Emile";
    // Ranges include both ends: 5..12 takes 5, 12, 7, 9 and 11 but neither 2.5 nor 13. Empty
    // values fail comparisons, so Bat is not among the records with Qty<=0. In "Day==" the first
    // sign ends the field's name and the second is the criterion for empty. Keywords are split at
    // ";" with spaces dropped, and each is matched whole: blue does not find bluebird, but blue*
    // does. With --any the records still come in stored order, café before Bat.
    const Case cases[] = {
        // Exact texts in any case, accented letters alike in either case.
        {{"Name=smith"}, "1:Smith"},
        {{"Name=SMITH"}, "1:Smith"},
        {{"Name=café"}, "2:CAFÉ|café"},
        {{"Last=café"}, "2:CAFÉ|café"},
        {{"Name=émile"}, "1:Émile"},
        // Wildcards, unindexed and through the keys.
        {{"Name=Sm*"}, "2:Smith|smythe"},
        {{"Last=sm*"}, "2:Smith|smythe"},
        {{"Name=?at"}, "2:Bat|cat"},
        {{"Last=?at"}, "2:Bat|cat"},
        {{"Name=*"},
         "12:Smith|smythe|CAFÉ|café|Bat|cat|at|Émile|*star|say \"hi\"|'); DROP "
         "TABLE records; --|Emile"},
        // Ranges and comparisons by type.
        {{"Qty=>10"}, "4:smythe|café|say \"hi\"|'); DROP TABLE records; --"},
        {{"Qty=5..12"}, "5:Smith|smythe|cat|*star|say \"hi\""},
        {{"Qty=<=0"}, "2:CAFÉ|at"},
        {{"Price=>=$20.00"}, "2:smythe|café"},
        {{"Price=0.99..2.50"}, "4:Smith|CAFÉ|Émile|Emile"},
        {{"Day=01/01/2024..01/04/2024"}, "4:Smith|cat|*star|say \"hi\""},
        {{"Day=<01/01/2024"}, "1:CAFÉ"},
        {{"At=>=10:30"}, "6:Smith|smythe|café|at|say \"hi\"|Emile"},
        {{"At=10:29..10:31"}, "3:Smith|*star|say \"hi\""},
        {{"Last=Bat..Café"}, "3:CAFÉ|café|Bat"},
        // Empty and not empty.
        {{"Day=="}, "2:Bat|'); DROP TABLE records; --"},
        {{"Day=<>"}, "10:Smith|smythe|CAFÉ|café|cat|at|Émile|*star|say \"hi\"|Emile"},
        // not, or, several fields, the two options.
        {{"Name=not Sm*"}, everyoneButSm.c_str()},
        {{"Name=<>Smith"},
         "11:smythe|CAFÉ|café|Bat|cat|at|Émile|*star|say \"hi\"|'); DROP "
         "TABLE records; --|Emile"},
        {{"Name=Smith or cat"}, "2:Smith|cat"},
        {{"Name=Sm*", "Qty=>6"}, "1:smythe"},
        {{"Name=Bat", "Qty=100", "--any"}, "2:café|Bat"},
        {{"Name=Sm*", "--not"}, everyoneButSm.c_str()},
        // Quotes: a quoted star is a star, a doubled quote one quote.
        {{"Name=\"*star\""}, "1:*star"},
        {{"Name=\"*\"*"}, "1:*star"},
        {{"Name=\"say \"\"hi\"\"\""}, "1:say \"hi\""},
        {{"Name='); DROP TABLE records; --"}, "1:'); DROP TABLE records; --"},
        // Yes/no and keyword fields.
        {{"Ok=yes"}, "5:Smith|CAFÉ|cat|*star|Emile"},
        {{"Ok=no"}, "4:smythe|café|Émile|say \"hi\""},
        {{"Tags=blue"}, "3:Smith|CAFÉ|Émile"},
        {{"Tags=green"}, "2:smythe|cat"},
        {{"Tags=red"}, "3:Smith|café|Émile"},
        {{"Tags=blue*"}, "4:Smith|CAFÉ|Émile|Emile"},
        {{"Tags=>x"}, "1:cat"},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& a : c.args)
            trace += a + " ";
        SCOPED_TRACE(trace);
        // The command and the database come first, and then the case's own criteria and options.
        std::vector<std::string> args = {"retrieve", db};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const dbtest::ToolResult r = probe(args);
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(names(r), c.expected);
    }
    // The criterion holding SQL matched as text and changed nothing.
    EXPECT_EQ(names(probe({"retrieve", db})).substr(0, 3), "12:");
}

TEST_F(Search, ErrorsInCriteriaAndProgramsAnswerTheirPositions) {
    struct Case {
        std::vector<std::string> args;
        // Positions count from 1, and 0 means that no error was found. They are kept as text
        // because they are compared with the tool's printed line.
        const char* position;
    };
    // The limit is 240 characters: 240 are accepted, and with 241 the position is that of the
    // first one too many.
    const std::string tooLong(241, 'x');
    // Where something is missing at the end, the position is one past the text: "Smith or" has 8
    // characters and answers 9. Otherwise it points at the part that does not fit: in "a..b..c"
    // the second ".." starts at 5, and in "Name := LEFT(Name)" the call with too few arguments
    // starts at 9. The last case is a 1 with 400 zeros, beyond the range of a double, and is
    // reported where the number starts.
    const Case cases[] = {
        {{"criteria", db, "Qty", ">"}, "2"},
        {{"criteria", db, "Qty", "10.."}, "5"},
        {{"criteria", db, "Qty", "..5"}, "1"},
        {{"criteria", db, "Qty", ">abc"}, "2"},
        {{"criteria", db, "Qty", "5*"}, "2"},
        {{"criteria", db, "Day", "1 or 13/45/2024"}, "1"},
        {{"criteria", db, "Name", "\"abc"}, "1"},
        {{"criteria", db, "Name", "Smith or"}, "9"},
        {{"criteria", db, "Name", "a..b..c"}, "5"},
        {{"criteria", db, "Name", "<a*"}, "3"},
        {{"criteria", db, "Name", tooLong}, "241"},
        {{"criteria", db, "Name", std::string(240, 'x')}, "0"},
        {{"criteria", db, "Name", "Smith or not \"x\"\"y\""}, "0"},
        {{"criteria", db, "Pic", "x"}, "1"},
        {{"program", db, "Qty := Qty * 2"}, "0"},
        {{"program", db, "Qty :="}, "7"},
        {{"program", db, "Nope := 1"}, "1"},
        {{"program", db, "Pic := 1"}, "1"},
        {{"program", db, "if Qty > 5 then message \"big\" end"}, "0"},
        {{"program", db, "if Qty > 5 then message \"big\""}, "30"},
        {{"program", db, "goto [Last]; Name := UPPER(Name) & \"!\""}, "0"},
        {{"program", db, "Name := FOO(1)"}, "9"},
        {{"program", db, "Qty := (1 + 2"}, "14"},
        {{"program", db, "Day := Day + 7; confirm \"Sure?\"; refuse \"no\""}, "0"},
        {{"program", db, "Name := LEFT(Name)"}, "9"},
        {{"program", db, "order 3; ditto Last; layout \"Entry\"; help Name"}, "0"},
        {{"program", db, "order 0"}, "7"},
        {{"program", db, "Qty := 1" + std::string(400, '0')}, "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const dbtest::ToolResult r = probe(c.args);
        // An error in the criteria or program is an answer and not a failure of the tool, so the
        // exit code is 0 for all these cases.
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(r.out, std::string(c.position) + "\n");
    }
}

// A session on a new database for the tests that drive the engine itself.
class SearchCalls : public ::testing::Test {
protected:
    // Only the empty database is made here; each test adds the fields it needs. The reset of the
    // shared log also clears an abort setting left by an earlier test.
    void SetUp() override {
        dbtest::Log() = dbtest::CallbackLog{};
        ASSERT_EQ(s.startStatus(), 0);
        ASSERT_EQ(DbCreateDatabase(s.n()), 0);
    }

    // The data of a search or sort in an engine block.
    struct Spec {
        // The two zero bytes stand where the next entry's field number would be and so end the
        // list.
        explicit Spec(const std::string& bytes) : block(bytes + std::string(2, '\0')) {}
        dbtest::GlobalBytes block;
    };
    // One entry is the field number in two bytes, low byte first, then the text and a zero: field
    // 2 with "A" becomes 02 00 41 00. Searches and sorts share this form, but a search has one
    // header byte before its first entry. For a sort the text is the direction, A for ascending or
    // D for descending. The braces make a string of two characters, where parentheses would mean a
    // count and a character.
    static std::string Entry(WORD field, const std::string& text) {
        return std::string{static_cast<char>(field & 0xFF), static_cast<char>(field >> 8)} + text +
               std::string(1, '\0');
    }

    // The values of `field` over the set, "|"-separated.
    std::string Walk(WORD set, WORD field) {
        // Walks on from where the set stands, so it gives the whole set only when that has just
        // been opened. Each record handle is freed before the next step.
        std::string out;
        for (;;) {
            WORD rec = 0;
            if (DbNextRecord(s.n(), set, &rec) != 0)
                return out;
            out += (out.empty() ? "" : "|") + s.text(rec, field, false);
            DbFreeHandle(s.n(), rec);
        }
    }

    testkit::TempDir dir;
    Session s{dir.file("calls.zdb")};
};

TEST_F(SearchCalls, TheCollationAndTheSortAgreeOnEveryPairOfTheAlphabet) {
    const WORD letter = s.addField("Letter", DBTYPE_TEXT);
    std::vector<unsigned char> alphabet;
    // The counter is an int because an unsigned char could never reach 0x100 and the loop would
    // not end. It gives 223 characters, from 0x21 to 0xFF.
    for (int c = 0x21; c < 0x100; ++c)
        alphabet.push_back(static_cast<unsigned char>(c));
    ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
    for (unsigned char c : alphabet)
        ASSERT_EQ(s.addRecord({{letter, std::string(1, static_cast<char>(c))}}), 0);
    ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
    // Just the header byte: a search without criteria, so the sort alone decides what the set
    // shows.
    const Spec none(std::string(1, '\0'));
    const Spec sort(Entry(letter, "A"));
    WORD set = 0;
    ASSERT_EQ(DbOpenRecordSet(s.n(), none.block.data(), sort.block.data(), &set), 0);
    std::vector<unsigned char> sorted;
    for (;;) {
        WORD rec = 0;
        if (DbNextRecord(s.n(), set, &rec) != 0)
            break;
        // Cast to unsigned because char may be signed, and the codes from 0x80 up would then turn
        // negative.
        sorted.push_back(static_cast<unsigned char>(s.text(rec, letter, false)[0]));
        DbFreeHandle(s.n(), rec);
    }
    // Must hold before the pairs are compared: with a short list the loops below would pass
    // without covering the alphabet.
    ASSERT_EQ(sorted.size(), alphabet.size());
    // Compares each character with all later ones, not just its neighbour, which makes 223 * 222 /
    // 2 = 24753 pairs. An order that agrees only between neighbours would be found out.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        for (std::size_t j = i + 1; j < sorted.size(); ++j) {
            SHORT order = 9, back = 9;
            ASSERT_EQ(DbCompareChars(sorted[i], sorted[j], &order), 0);
            ASSERT_EQ(DbCompareChars(sorted[j], sorted[i], &back), 0);
            // Equal is allowed because letters such as a and A compare alike and may come out of
            // the sort in either order.
            EXPECT_LE(order, 0) << int(sorted[i]) << " before " << int(sorted[j]);
            EXPECT_EQ(order, -back);
        }
    // The letters the collation makes alike, and where accents go.
    struct Pair {
        const char* a;
        const char* b;
        SHORT order;
    };
    // Byte order would put Zebra before apple, since capitals have lower codes, but the collation
    // puts it after. An accented letter follows its plain one and still comes before the next
    // letter: e, then \xE9, and \xEB before f. \xC6on comes after Azure, so \xC6 does not sort as
    // the letters a and e would.
    const Pair pairs[] = {{"a", "A", 0},          {"\xE9", "\xC9", 0},   {"e", "\xE9", -1},
                          {"\xEB", "f", -1},      {"Zebra", "apple", 1}, {"abc", "ab", 1},
                          {"\xC6on", "Azure", 1}, {"9", "a", -1},        {"", "a", -1}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        SHORT order = 9;
        ASSERT_EQ(DbCompareText(p.a, p.b, &order), 0);
        EXPECT_EQ(order, p.order);
        // Pairs of single letters are also put to DbCompareChars, which must give the same answer
        // as DbCompareText.
        if (std::strlen(p.a) == 1 && std::strlen(p.b) == 1) {
            ASSERT_EQ(DbCompareChars(static_cast<BYTE>(p.a[0]), static_cast<BYTE>(p.b[0]), &order),
                      0);
            EXPECT_EQ(order, p.order);
        }
    }
    EXPECT_EQ(DbCompareText("a", "b", nullptr), DBERR_BADARGUMENT);
}

TEST_F(SearchCalls, TwoSortLevelsOrderByTypeAndARetrieveNarrowsTheSet) {
    const WORD group = s.addField("Group", DBTYPE_TEXT);
    const WORD qty = s.addField("Qty", DBTYPE_NUMBER);
    const WORD day = s.addField("Day", DBTYPE_DATE);
    // \xC1 is an accented A. The numbers and dates are chosen so that sorting them as text would
    // give another order: "10" would come before "2", and "01/01/2024" before "11/30/2023".
    const std::vector<std::vector<const char*>> rows = {{"b", "2", "01/01/2024"},
                                                        {"A", "10", "12/31/2023"},
                                                        {"\xC1", "100", "02/01/2024"},
                                                        {"a", "9", "01/15/2024"},
                                                        {"B", "100", "11/30/2023"}};
    for (const auto& r : rows)
        ASSERT_EQ(s.addRecord({{group, r[0]}, {qty, r[1]}, {day, r[2]}}), 0);
    struct Case {
        std::string sort;
        WORD shown;
        const char* expected;
    };
    // In the first case a and A form one group with 10 and 9, the accented letter follows with
    // 100, and b and B close with 100 and 2.
    const Case cases[] = {
        // Text in the collation (a, A alike, then the accented one), numbers
        // descending by value within.
        {Entry(group, "A") + Entry(qty, "D"), qty, "10|9|100|100|2"},
        {Entry(qty, "A"), qty, "2|9|10|100|100"},
        {Entry(day, "A"), day, "11/30/2023|12/31/2023|01/01/2024|01/15/2024|02/01/2024"},
    };
    const Spec none(std::string(1, '\0'));
    for (const Case& c : cases) {
        const Spec sort(c.sort);
        WORD set = 0;
        ASSERT_EQ(DbOpenRecordSet(s.n(), none.block.data(), sort.block.data(), &set), 0);
        BYTE restricted = 9;
        ASSERT_EQ(DbIsRestricted(s.n(), set, &restricted), 0);
        // A sort changes only the order, so the set does not count as restricted.
        EXPECT_EQ(restricted, 0);
        EXPECT_EQ(Walk(set, c.shown), c.expected);
        DbCloseRecordSet(s.n(), set);
    }
    // A retrieve with a sort: restricted, counted, in order.
    const Spec retrieve(std::string(1, '\0') + Entry(qty, ">5"));
    // The criterion >5 drops only the record with 2. By day from the latest, the other four are
    // 100 (02/01/2024), 9 (01/15/2024), 10 (12/31/2023) and 100 (11/30/2023).
    const Spec sort(Entry(day, "D"));
    WORD set = 0;
    ASSERT_EQ(DbOpenRecordSet(s.n(), retrieve.block.data(), sort.block.data(), &set), 0);
    BYTE restricted = 0;
    ASSERT_EQ(DbIsRestricted(s.n(), set, &restricted), 0);
    EXPECT_EQ(restricted, 1);
    DWORD count = 0;
    ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(Walk(set, qty), "100|9|10|100");
    // Criteria in error name their field; nothing opens.
    const Spec bad(std::string(1, '\0') + Entry(qty, ">abc"));
    WORD other = 7;
    EXPECT_EQ(DbOpenRecordSet(s.n(), bad.block.data(), nullptr, &other), DBERR_BADVALUE);
    // The handle was 7 before the call, so a failed open sets it to 0 and leaves no stale number
    // behind.
    EXPECT_EQ(other, 0);
    EXPECT_NE(s.statusText().find("Qty"), std::string::npos);
    // A picture field takes no criteria, and a field the database lacks is refused.
    const WORD pic = s.addField("Pic", DBTYPE_PICTURE);
    WORD position = 0;
    // A criterion that cannot be used is reported through the position with status 0. Only the
    // unknown field in the next check fails by its status.
    ASSERT_EQ(DbCheckFieldCriteria(s.n(), pic, 0, "x", &position), 0);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(DbCheckFieldCriteria(s.n(), 999, 0, "x", &position), DBERR_NOFIELD);
}

TEST_F(SearchCalls, ACancelledSearchAnswersUserAbortAndTheSetBeforeItStands) {
    const WORD name = s.addField("Name", DBTYPE_TEXT);
    ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
    // Half of the 5000 records get "odd" and half "even", which gives the 2500 expected below. The
    // search must be long enough for the engine to ask at least once whether to stop.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(s.addRecord({{name, i % 2 ? "odd" : "even"}}), 0);
    ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
    const Spec odd(std::string(1, '\0') + Entry(name, "odd"));
    const Spec even(std::string(1, '\0') + Entry(name, "even"));
    const Spec sort(Entry(name, "D"));
    WORD before = 0;
    ASSERT_EQ(DbOpenRecordSet(s.n(), odd.block.data(), nullptr, &before), 0);
    // Set only after the first set is open, so that just the next search is aborted.
    dbtest::Log().abortAfterChecks = 0;
    WORD after = 7;
    EXPECT_EQ(DbOpenRecordSet(s.n(), even.block.data(), sort.block.data(), &after),
              DBERR_USERABORT);
    EXPECT_EQ(after, 0);
    // Shows that the engine did ask through the callback, so the abort came from there and not
    // from some other failure.
    EXPECT_GT(dbtest::Log().checks, 0);
    // Switches the abort off again, so that the calls on the earlier set run undisturbed.
    dbtest::Log().abortAfterChecks = -1;
    DWORD count = 0;
    ASSERT_EQ(DbGetRecordCount(s.n(), before, &count), 0);
    EXPECT_EQ(count, 2500u);
    WORD rec = 0;
    // The earlier set must still give its records as well as its count, so the aborted search has
    // not touched it.
    ASSERT_EQ(DbNextRecord(s.n(), before, &rec), 0);
    EXPECT_EQ(s.text(rec, name, false), "odd");
}

} // namespace
