// Sorted record sets answer from windows at their ends until a position in
// the middle, a write or another program's change needs the whole order:
// every answer is the one the whole order gives, a walk that changes records
// visits each once in the order it began with, and records added by anyone
// after the set was opened stay out of it. On the real engine in a
// temporary directory.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/dbeng/tests/tool_run.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using dbtest::Session;

namespace {

// What a script asks of a set, in turn.
enum class Ask { Next, Prev, Current, Move, Goto, Count };
struct Step {
    Ask ask;
    long arg = 0;
};

class OrderedSets : public ::testing::Test {
protected:
    static constexpr int kRecords = 700; // more than the two windows hold

    void SetUp() override {
        dbtest::Log() = dbtest::CallbackLog{};
        ASSERT_EQ(DbCreateDatabase(s.n()), 0);
        id = s.addField("Id", DBTYPE_TEXT);
        name = s.addField("Name", DBTYPE_TEXT);
        qty = s.addField("Qty", DBTYPE_NUMBER);
        // Names alike in the collation (case, accents) and empty ones;
        // quantities with many ties, negative ones and empty ones.
        const char* const names[] = {"ann", "Ann", "bob", "", "\xC9mile", "emile", "cy", "Bob"};
        ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
        for (int i = 0; i < kRecords; ++i)
            ASSERT_EQ(s.addRecord({{id, "r" + std::to_string(i)},
                                   {name, names[(i * 5 + i / 7) % 8]},
                                   {qty, i % 9 == 0 ? "" : std::to_string((i * 37) % 13 - 4)}}),
                      0);
        ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
    }

    static std::string Entry(WORD field, const std::string& text) {
        return std::string{static_cast<char>(field & 0xFF), static_cast<char>(field >> 8)} + text +
               std::string(1, '\0');
    }

    // A set of the retrieve entries (behind the option byte) and the sort
    // entries; with `taken` opened inside a bulk update, which takes the
    // whole order at once: the answers every set must give.
    WORD open(const std::string& criteria, const std::string& sort, bool taken = false) {
        const dbtest::GlobalBytes retrieve(std::string(1, '\0') + criteria + std::string(2, '\0'));
        const dbtest::GlobalBytes order(sort + std::string(2, '\0'));
        if (taken) {
            EXPECT_EQ(DbBeginBulkUpdate(s.n()), 0);
        }
        WORD set = 0;
        EXPECT_EQ(DbOpenRecordSet(s.n(), retrieve.data(), order.data(), &set), 0) << s.statusText();
        if (taken) {
            EXPECT_EQ(DbEndBulkUpdate(s.n()), 0);
        }
        return set;
    }

    // The record's Id, or "-" when the call answered none; `rec` is read
    // after the call that filled it.
    std::string answer(WORD status, const WORD& rec) {
        if (status == DBERR_NORECORD)
            return "-";
        if (status)
            return "<status " + std::to_string(status) + ">";
        std::string out = s.text(rec, id, false);
        DbFreeHandle(s.n(), rec);
        return out;
    }

    std::vector<std::string> run(WORD set, const std::vector<Step>& script) {
        std::vector<std::string> out;
        for (const Step& step : script) {
            WORD rec = 0;
            switch (step.ask) {
            case Ask::Next:
                out.push_back(answer(DbNextRecord(s.n(), set, &rec), rec));
                break;
            case Ask::Prev:
                out.push_back(answer(DbPrevRecord(s.n(), set, &rec), rec));
                break;
            case Ask::Current:
                out.push_back(answer(DbCurrentRecord(s.n(), set, &rec), rec));
                break;
            case Ask::Move:
                out.push_back(answer(DbMoveRecord(s.n(), set, step.arg, &rec), rec));
                break;
            case Ask::Goto:
                out.push_back(answer(DbGotoRecord(s.n(), set, step.arg, &rec), rec));
                break;
            case Ask::Count: {
                DWORD count = 0;
                EXPECT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
                out.push_back("count " + std::to_string(count));
                break;
            }
            }
        }
        return out;
    }

    // The Ids of the whole set in order.
    std::vector<std::string> walk(WORD set) {
        std::vector<std::string> out;
        for (WORD rec = 0; DbNextRecord(s.n(), set, &rec) == 0;)
            out.push_back(answer(0, rec));
        return out;
    }
    std::vector<std::string> order(const std::string& criteria, const std::string& sort) {
        const WORD set = open(criteria, sort, true);
        std::vector<std::string> out = walk(set);
        DbCloseRecordSet(s.n(), set);
        return out;
    }

    // Changes one field of a record through its handle.
    WORD change(WORD rec, WORD field, const std::string& text) {
        WORD st = DbPutFieldText(s.n(), rec, field, text.c_str(), static_cast<WORD>(text.size()));
        return st ? st : DbUpdateRecord(s.n(), rec);
    }

    testkit::TempDir dir;
    std::string file = dir.file("ordered.zdb");
    Session s{file};
    WORD id = 0, name = 0, qty = 0;
};

// Scripts that reach each window, cross from a window into the middle,
// step both ways, and go past both ends, for a set of `n` records.
std::vector<std::pair<const char*, std::vector<Step>>> Scripts(long n) {
    auto repeat = [](Ask ask, long times) { return std::vector<Step>(times, Step{ask}); };
    auto join = [](std::vector<Step> a, const std::vector<Step>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<Step> random;
    unsigned seed = 12345;
    for (int i = 0; i < 40; ++i) {
        seed = seed * 1103515245 + 12345;
        random.push_back({Ask::Goto, static_cast<long>((seed >> 8) % (n + 4)) - 2});
    }
    return {
        {"forward to the end and past it", repeat(Ask::Next, n + 2)},
        {"back from the last to the first and past it",
         join({{Ask::Goto, n - 1}, {Ask::Current}}, repeat(Ask::Prev, n + 1))},
        {"the ends in turn",
         {{Ask::Goto, n - 1},
          {Ask::Goto, 0},
          {Ask::Count},
          {Ask::Next},
          {Ask::Next},
          {Ask::Goto, n - 2},
          {Ask::Next},
          {Ask::Next},
          {Ask::Prev},
          {Ask::Goto, n},
          {Ask::Current}}},
        {"the count first, then back from the end",
         join({{Ask::Count}, {Ask::Prev}, {Ask::Move, -1}, {Ask::Goto, n - 1}},
              repeat(Ask::Prev, 300))},
        {"a position in the middle, then steps",
         {{Ask::Goto, n / 2}, {Ask::Next}, {Ask::Prev}, {Ask::Prev}, {Ask::Current}, {Ask::Count}}},
        {"the windows' edges",
         {{Ask::Goto, 255},
          {Ask::Next},
          {Ask::Goto, 255},
          {Ask::Goto, n - 256},
          {Ask::Prev},
          {Ask::Goto, n - 257},
          {Ask::Next},
          {Ask::Goto, 256}}},
        {"moves by steps",
         {{Ask::Move, 0},
          {Ask::Move, 3},
          {Ask::Move, -2},
          {Ask::Move, 0},
          {Ask::Move, -5},
          {Ask::Move, 300},
          {Ask::Move, -300},
          {Ask::Move, n}}},
        {"positions at random", random},
    };
}

TEST_F(OrderedSets, EveryAnswerIsTheWholeOrdersAtTheEndsInTheMiddleAndPastThem) {
    struct Case {
        const char* what;
        std::string criteria;
        std::string sort;
    };
    const Case cases[] = {
        {"one level: ties by the order of adding", "", Entry(name, "A")},
        {"one level descending", "", Entry(qty, "D")},
        {"two levels with ties", "", Entry(name, "A") + Entry(qty, "D")},
        {"two levels descending", "", Entry(qty, "D") + Entry(name, "D")},
        {"a retrieve with a sort", Entry(qty, ">0"), Entry(name, "D") + Entry(qty, "A")},
        {"a retrieve alone", Entry(name, "bob"), ""},
        {"a set within one window", Entry(qty, "5"), Entry(name, "A")},
        {"one record", Entry(id, "r7"), Entry(qty, "A")},
        {"no record", Entry(qty, "999"), Entry(name, "A")},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> whole = order(c.criteria, c.sort);
        const long n = static_cast<long>(whole.size());
        for (const auto& [what, script] : Scripts(n)) {
            SCOPED_TRACE(std::string(c.what) + ": " + what);
            const WORD taken = open(c.criteria, c.sort, true);
            const std::vector<std::string> expected = run(taken, script);
            DbCloseRecordSet(s.n(), taken);
            const WORD set = open(c.criteria, c.sort);
            EXPECT_EQ(run(set, script), expected);
            DbCloseRecordSet(s.n(), set);
        }
    }
}

// A walk that changes the records it reaches, through the set's own
// records, changing each one's sort key so that it moves to the other end
// of the order or out of the set, or deleting it: each record of the set
// is visited once, in the order the set had when the walk began, whether the
// changes start at once, inside the first window or past it. Changes one at
// a time are each a durable commit: those walks change a stretch of records,
// the bulk ones every record from the first changed on.
TEST_F(OrderedSets, AWalkThatChangesRecordsVisitsEachOnceInTheOrderItBeganWith) {
    enum class Kind { ToTheEnd, ToTheFront, OutOfTheSet, Delete };
    enum class Bulk { None, BeforeOpening, AfterOpening };
    struct Case {
        const char* what;
        Kind kind;
        Bulk bulk;
        int from; // the first record of the walk that is changed
        int changed;
    };
    const int all = kRecords;
    const Case cases[] = {
        {"to the end, one change at a time", Kind::ToTheEnd, Bulk::None, 0, 30},
        {"to the front, one at a time from inside the first window", Kind::ToTheFront, Bulk::None,
         100, 30},
        {"out of the set, from past the first window", Kind::OutOfTheSet, Bulk::None, 300, 30},
        {"deleted, one at a time", Kind::Delete, Bulk::None, 0, 30},
        {"to the end in a bulk update begun after opening", Kind::ToTheEnd, Bulk::AfterOpening, 0,
         all},
        {"to the front in a bulk update begun before opening", Kind::ToTheFront,
         Bulk::BeforeOpening, 0, all},
        {"out of the set in a bulk update from past the first window", Kind::OutOfTheSet,
         Bulk::AfterOpening, 300, all},
        {"deleted in a bulk update from inside the first window", Kind::Delete, Bulk::AfterOpening,
         50, all},
    };
    const std::string criteria = Entry(qty, "-100..100");
    const std::string sort = Entry(qty, "A") + Entry(name, "D");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> before = order(criteria, sort);
        ASSERT_GT(before.size(), 400u);
        if (c.bulk == Bulk::BeforeOpening) {
            ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
        }
        const WORD set = open(criteria, sort);
        if (c.bulk == Bulk::AfterOpening) {
            ASSERT_EQ(DbBeginBulkUpdate(s.n()), 0);
        }
        std::vector<std::string> visited;
        std::vector<std::vector<std::pair<WORD, std::string>>> deleted;
        int i = 0;
        for (WORD rec = 0; DbNextRecord(s.n(), set, &rec) == 0; ++i) {
            visited.push_back(s.text(rec, id, false));
            if (i >= c.from && i < c.from + c.changed) {
                switch (c.kind) {
                case Kind::ToTheEnd:
                    ASSERT_EQ(change(rec, qty, std::to_string(50 + i % 7)), 0) << s.statusText();
                    break;
                case Kind::ToTheFront:
                    ASSERT_EQ(change(rec, qty, std::to_string(-50 - i % 7)), 0) << s.statusText();
                    break;
                case Kind::OutOfTheSet:
                    ASSERT_EQ(change(rec, qty, "1000"), 0) << s.statusText();
                    break;
                case Kind::Delete:
                    deleted.push_back({{id, visited.back()},
                                       {name, s.text(rec, name, false)},
                                       {qty, s.text(rec, qty, false)}});
                    ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0) << s.statusText();
                    break;
                }
            }
            DbFreeHandle(s.n(), rec);
            ASSERT_LE(visited.size(), before.size()) << "a record was visited twice";
        }
        if (c.bulk != Bulk::None) {
            ASSERT_EQ(DbEndBulkUpdate(s.n()), 0);
        }
        EXPECT_EQ(visited, before);
        DWORD count = 0;
        ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
        EXPECT_EQ(count, before.size() - (c.kind == Kind::Delete ? deleted.size() : 0));
        DbCloseRecordSet(s.n(), set);
        // Records moved out of the set or deleted come back for the next case.
        for (const auto& values : deleted)
            ASSERT_EQ(s.addRecord(values), 0);
        if (c.kind == Kind::OutOfTheSet) {
            const WORD all = open(Entry(qty, "1000"), "");
            for (WORD rec = 0; DbNextRecord(s.n(), all, &rec) == 0;) {
                ASSERT_EQ(change(rec, qty, "1"), 0);
                DbFreeHandle(s.n(), rec);
            }
            DbCloseRecordSet(s.n(), all);
        }
    }
}

// The session's changes by other roads than the set's own records, after
// the set answered from its windows: the set keeps the order it had; a
// record added stays out of it, one deleted leaves it.
TEST_F(OrderedSets, TheSessionsOtherChangesFindTheOrderTaken) {
    const std::string sort = Entry(name, "A") + Entry(qty, "A");
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>& expected)> change;
    };
    auto throughAnotherSet = [&](long position, const std::function<WORD(WORD)>& what) {
        WORD all = 0, rec = 0;
        ASSERT_EQ(DbOpenAllRecords(s.n(), &all), 0);
        ASSERT_EQ(DbGotoRecord(s.n(), all, position, &rec), 0);
        EXPECT_EQ(what(rec), 0) << s.statusText();
        DbFreeHandle(s.n(), rec);
        DbCloseRecordSet(s.n(), all);
    };
    const Case cases[] = {
        {"a sort key changed through another set",
         [&](std::vector<std::string>&) {
             throughAnotherSet(3, [&](WORD rec) { return change(rec, name, "aaa"); });
         }},
        {"a record added that sorts first",
         [&](std::vector<std::string>&) {
             ASSERT_EQ(s.addRecord({{id, "new"}, {name, ""}, {qty, "-99"}}), 0);
         }},
        {"a record deleted through another set",
         [&](std::vector<std::string>& expected) {
             WORD all = 0, rec = 0;
             ASSERT_EQ(DbOpenAllRecords(s.n(), &all), 0);
             ASSERT_EQ(DbGotoRecord(s.n(), all, 10, &rec), 0);
             expected.erase(std::find(expected.begin(), expected.end(), s.text(rec, id, false)));
             ASSERT_EQ(DbDeleteRecord(s.n(), rec), 0);
             DbFreeHandle(s.n(), rec);
             DbCloseRecordSet(s.n(), all);
         }},
        {"the sort field deleted in a structure change",
         [&](std::vector<std::string>&) {
             ASSERT_EQ(DbFieldAttrOp1094(s.n()), 0) << s.statusText();
             ASSERT_EQ(DbFieldAttrOp1096(s.n(), qty), 0) << s.statusText();
             ASSERT_EQ(DbBeginDesignChange(s.n()), 0) << s.statusText();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> expected = order("", sort);
        const WORD set = open("", sort);
        const long n = static_cast<long>(expected.size());
        EXPECT_EQ(run(set, {{Ask::Next}, {Ask::Next}, {Ask::Goto, n - 1}}),
                  (std::vector<std::string>{expected[0], expected[1], expected[n - 1]}));
        c.change(expected);
        WORD rec = 0;
        ASSERT_EQ(DbGotoRecord(s.n(), set, 0, &rec), 0) << s.statusText();
        std::vector<std::string> walked{answer(0, rec)};
        const std::vector<std::string> rest = walk(set);
        walked.insert(walked.end(), rest.begin(), rest.end());
        EXPECT_EQ(walked, expected);
        DWORD count = 0;
        ASSERT_EQ(DbGetRecordCount(s.n(), set, &count), 0);
        EXPECT_EQ(count, expected.size());
        DbCloseRecordSet(s.n(), set);
    }
}

// A walk through the order taken reads rows ahead: a record ahead that the
// session changes by another road shows its new value when the walk comes
// to it, and one it deletes is passed over.
TEST_F(OrderedSets, AWalkShowsTheSessionsChangesToTheRecordsAheadOfIt) {
    const std::string sort = Entry(name, "A") + Entry(qty, "A");
    std::vector<std::string> expected = order("", sort);
    const std::string changed = expected[15], gone = expected[20];
    const WORD set = open("", sort, true);
    auto byId = [&](const std::string& which, const std::function<WORD(WORD)>& what) {
        const WORD found = open(Entry(id, which), "");
        WORD rec = 0;
        ASSERT_EQ(DbNextRecord(s.n(), found, &rec), 0);
        EXPECT_EQ(what(rec), 0) << s.statusText();
        DbFreeHandle(s.n(), rec);
        DbCloseRecordSet(s.n(), found);
    };
    std::vector<std::string> walked;
    for (WORD rec = 0; DbNextRecord(s.n(), set, &rec) == 0;) {
        const std::string at = s.text(rec, id, false);
        walked.push_back(at);
        if (at == changed) {
            EXPECT_EQ(s.text(rec, qty, false), "777");
        }
        DbFreeHandle(s.n(), rec);
        if (walked.size() == 10) {
            byId(changed, [&](WORD r) { return change(r, qty, "777"); });
            byId(gone, [&](WORD r) { return DbDeleteRecord(s.n(), r); });
        }
    }
    expected.erase(expected.begin() + 20);
    EXPECT_EQ(walked, expected);
    DbCloseRecordSet(s.n(), set);
}

// Another program's changes while a sorted set is open and has answered
// from its windows: records it adds never join the set (as when the whole
// order was taken at the opening); a record it deletes leaves the set, and
// a cursor on it steps on to the records that were beside it.
TEST_F(OrderedSets, AnotherProgramsAdditionsStayOutAndItsDeletionsLeave) {
    const std::string sort = Entry(name, "D") + Entry(qty, "A");
    const std::vector<std::string> before = order("", sort);
    const long n = static_cast<long>(before.size());
    const WORD set = open("", sort);
    EXPECT_EQ(run(set, {{Ask::Goto, n - 1}, {Ask::Count}, {Ask::Goto, 0}, {Ask::Next}}),
              (std::vector<std::string>{before[n - 1], "count " + std::to_string(n), before[0],
                                        before[1]}));
    // One sorting first and one sorting last, added by another process.
    ASSERT_EQ(
        dbtest::RunTool(dir, {dbtest::Probe(), "add", file}, "first\tzzz\t1\nlast\t\t100\n").exit,
        0);
    EXPECT_EQ(run(set, {{Ask::Count}, {Ask::Current}, {Ask::Goto, 0}, {Ask::Goto, n - 1}}),
              (std::vector<std::string>{"count " + std::to_string(n), before[1], before[0],
                                        before[n - 1]}));
    EXPECT_EQ(run(set, {{Ask::Goto, -1}, {Ask::Goto, n}}), (std::vector<std::string>{"-", "-"}));
    DbCloseRecordSet(s.n(), set);
    WORD fresh = open("", sort);
    EXPECT_EQ(run(fresh, {{Ask::Goto, 0}, {Ask::Goto, n + 1}}),
              (std::vector<std::string>{"first", "last"}));
    DbCloseRecordSet(s.n(), fresh);

    // A deletion by another program, of the record the cursor is on, in
    // the first window and in the last.
    for (long at : {5L, n - 2}) {
        SCOPED_TRACE("the cursor at " + std::to_string(at));
        const std::vector<std::string> now = order("", sort);
        const WORD kept = open("", sort);
        WORD rec = 0;
        ASSERT_EQ(DbGotoRecord(s.n(), kept, at, &rec), 0);
        ASSERT_EQ(answer(0, rec), now[at]);
        {
            Session other(file);
            ASSERT_EQ(other.open(), 0) << other.statusText();
            const dbtest::GlobalBytes retrieve(std::string(1, '\0') + Entry(id, now[at]) +
                                               std::string(2, '\0'));
            WORD found = 0;
            ASSERT_EQ(DbOpenRecordSet(other.n(), retrieve.data(), nullptr, &found), 0);
            ASSERT_EQ(DbNextRecord(other.n(), found, &rec), 0);
            ASSERT_EQ(DbDeleteRecord(other.n(), rec), 0) << other.statusText();
            DbFreeHandle(other.n(), rec);
            DbCloseRecordSet(other.n(), found);
        }
        EXPECT_EQ(run(kept, {{Ask::Current}, {Ask::Next}, {Ask::Prev}, {Ask::Prev}, {Ask::Count}}),
                  (std::vector<std::string>{"-", now[at + 1], now[at - 1], now[at - 2],
                                            "count " + std::to_string(now.size() - 1)}));
        DbCloseRecordSet(s.n(), kept);
    }
}

} // namespace
