// The database object's request rounds on the real engine: users and groups
// through the request block, the classes of entries, texts longer than their
// fields refused before they are sent, and rounds opened and closed only by
// the operation that opened them; the session's lists of stored items.

#include "engine/session/db_task.h"
#include "engine/session/tests/engine_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace enginetest;

namespace {

// The fixture's helpers feed the tests below: Db() reaches the open database, Entry() builds the
// 20 bytes that go with a user's name, and Names() turns a returned list into strings that can be
// compared with a vector.
class Requests : public EngineFixture {
protected:
    // Dereferences without a check, so the session must have its database open; a closed session
    // answers null here.
    cDbDatabase& Db() { return *mSession->GetDatabase(); }
    // An entry record: flags at 12 to 18, the group, a password or the mark
    // of one kept (byte 11).
    static std::vector<BYTE> Entry(std::initializer_list<int> flags, BYTE group,
                                   const char* password) {
        // Starting from zeros ends a short password, since its terminator is not copied. A
        // password longer than 11 characters would run into the mark at byte 11 and then into the
        // flags.
        std::vector<BYTE> e(20, 0);
        for (int f : flags)
            e[f] = 1;
        e[19] = group;
        if (password)
            std::memcpy(e.data(), password, std::strlen(password));
        else
            e[11] = 1;
        return e;
    }
    // Keeps the order of the list, so comparisons with a vector check the order as well as the
    // names.
    static std::vector<std::string> Names(const cOrderedCollection& list) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list.Count(); ++i)
            out.push_back(list.AtAs<cString>(i)->Str());
        return out;
    }
};

TEST_F(Requests, UsersAndGroupsThroughARound) {
    cDbDatabase& db = Db();
    ASSERT_EQ(db.RequestBegin(), 0);
    EXPECT_EQ(db.GetRequestRoundFlag(), 1);
    EXPECT_EQ(db.Request8(cString("Sales")), 0);
    EXPECT_EQ(db.Request8(cString("Stock")), 0);
    // The answer is a number counted from 1 and letter case is ignored: "stock" finds "Stock",
    // added second, as 2. 0 means there is no such group.
    EXPECT_EQ(db.Request7Find(cString("stock")), 2);
    EXPECT_EQ(db.Request7Find(cString("Nothing")), 0);
    // The four users differ in class so that the selectors below can tell them apart: BOSS has
    // flag 12, ANN is in group 1, BOB is in group 2 with a kept password, and CY has neither flag
    // nor group.
    db.Request2(cString("BOSS"), Entry({12}, 0, "boss").data());
    db.Request2(cString("ANN"), Entry({14}, 1, "ann").data());
    db.Request2(cString("BOB"), Entry({}, 2, nullptr).data());
    db.Request2(cString("CY"), Entry({}, 0, "cy").data());
    BYTE entry[20] = {};
    ASSERT_EQ(db.Request1(cString("ann"), entry), 0);
    EXPECT_EQ(entry[11], 1) << "the password is never answered";
    EXPECT_EQ(entry[0], 0);
    EXPECT_EQ(cDbDatabase::ClassifyRequestEntry(entry), 1);
    // -16 lists everybody, -15 the users with flag 12, -14 those with neither flag nor group, and
    // a positive selector the members of that group. Names come back sorted, although BOSS was
    // added first. Group 3 gives an empty list, not null, because the result is dereferenced.
    struct Case {
        SHORT selector;
        std::vector<std::string> names;
    } cases[] = {{-16, {"ANN", "BOB", "BOSS", "CY"}},
                 {-15, {"BOSS"}},
                 {-14, {"CY"}},
                 {1, {"ANN"}},
                 {2, {"BOB"}},
                 {3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        EXPECT_EQ(Names(*db.Request1WithData(c.selector)), c.names);
    }
    EXPECT_EQ(Names(*db.Request7List()), (std::vector<std::string>{"Sales", "Stock"}));
    EXPECT_EQ(db.Request7Count(), 2);
    EXPECT_EQ(db.GetRequestRoundFlag(), 1) << "the lists close no round they did not open";
    // The level set for group 1 on the field can be read back within the same round, before the
    // commit.
    db.Request13(mName, 1, 3);
    EXPECT_EQ(db.Request12(mName, 1), 3);
    db.Request5(cString("CY"), cString("CYRUS"));
    db.Request3(cString("BOB"));
    EXPECT_EQ(db.RequestEntryExists(cString("cyrus")), 1);
    EXPECT_EQ(db.RequestEntryExists(cString("BOB")), 0);
    EXPECT_EQ(db.GetRequestRoundFlag(), 1);
    // The commit also closes the round, which is why the flag falls to 0 without a call of
    // RequestEnd.
    EXPECT_EQ(db.RunSessionRequest(), 0);
    EXPECT_EQ(db.GetRequestRoundFlag(), 0);
    // Outside a round a lookup only says whether the user exists, and
    // opens and closes a round of its own.
    EXPECT_EQ(db.RequestEntryExists(cString("ANN")), 1);
    EXPECT_EQ(db.GetRequestRoundFlag(), 0);
}

TEST_F(Requests, ACommitsRecalculationHidesASortSpecOnAFieldTheGroupMayNotSee) {
    StoredObjectsStartup();
    cDbSortTask sort(mSession.get());
    // The sort uses the same field whose level is changed below; that link is what hides the
    // stored item or shows it.
    sort.GetSortSpec().PutSortEntry(mAmount, 1, true);
    ASSERT_EQ(sort.StoreEntry("By amount", 0, 0), 0);
    cDbDatabase& db = Db();
    ASSERT_EQ(db.RequestBegin(), 0);
    ASSERT_EQ(db.Request8(cString("Sales")), 0);
    // A user with flag 12 has to be there or the commit is refused. CLERK belongs to group 1, the
    // group whose level the commits change.
    db.Request2(cString("ADMIN"), Entry({12}, 0, "secret").data());
    db.Request2(cString("CLERK"), Entry({14}, 1, "tiger7").data());
    db.RunSessionRequest();
    // Each commit runs the session's recalculation of the items' levels.
    auto commitLevel = [&](BYTE level) {
        // ASSERT_EQ leaves only the lambda, so a round that fails to open skips its commit while
        // the test body goes on.
        ASSERT_EQ(db.RequestBegin(), 0);
        db.Request13(mAmount, 1, level);
        db.RunSessionRequest();
    };
    commitLevel(3);

    // The password was stored as "tiger7" and is given here in capitals; the opening must succeed
    // all the same.
    UserSession clerk(mFile, "CLERK", "TIGER7");
    ASSERT_EQ(clerk.OpenDatabase(), 0);
    auto names = [](cDbSession& session) {
        // A null list counts as an empty one, so the comparisons below don't depend on which of
        // the two is returned.
        auto list = session.ListStoredItems(kTaskSort, 0);
        return list ? Names(*list) : std::vector<std::string>{};
    };
    cDbSortTask seen(&clerk);
    // The lookup says that the item is hidden, while the clerk's list simply leaves it out. The
    // fixture's own session still lists it.
    EXPECT_EQ(seen.FindByName("By amount"), DBERR_HIDDEN);
    EXPECT_EQ(names(clerk), std::vector<std::string>{});
    EXPECT_EQ(names(*mSession), std::vector<std::string>{"By amount"});
    // The clerk's session stays open across this commit and sees the item again without reopening.
    commitLevel(0);
    EXPECT_EQ(seen.FindByName("By amount"), 0);
    EXPECT_EQ(names(clerk), std::vector<std::string>{"By amount"});
    clerk.CloseDatabase();
}

TEST_F(Requests, ClassesOfEntries) {
    // Flag 12 or 13 alone is enough for -15. Flags 14 and 15 do not affect the class, so the last
    // entry is classed by its group, 3.
    struct Case {
        std::vector<BYTE> entry;
        SHORT expected;
    } cases[] = {{Entry({12}, 0, nullptr), -15},
                 {Entry({13}, 0, nullptr), -15},
                 {Entry({}, 0, nullptr), -14},
                 {Entry({14, 15}, 3, nullptr), 3}};
    for (const Case& c : cases)
        EXPECT_EQ(cDbDatabase::ClassifyRequestEntry(c.entry.data()), c.expected);
}

TEST_F(Requests, TextsLongerThanTheirFieldsAreRefusedBeforeTheyAreSent) {
    cDbDatabase& db = Db();
    ASSERT_EQ(db.RequestBegin(), 0);
    // One character over the limit in both cases: 20 is the longest user name and 31 the longest
    // group name that go through below.
    const cString name21(std::string(21, 'n').c_str());
    const cString group32(std::string(32, 'g').c_str());
    // Starts as 9 so that the 0 expected afterwards shows that the refused lookup cleared the
    // byte.
    BYTE entry[20] = {9};
    EXPECT_EQ(db.Request1(name21, entry), DBERR_BADARGUMENT);
    EXPECT_EQ(entry[0], 0);
    EXPECT_EQ(db.RequestEntryExists(name21), 0) << "an over-long name is no user";
    EXPECT_EQ(db.GetRequestRoundFlag(), 1) << "the round it did not open stays open";
    // Request2 and Request5 report a refusal by throwing, whereas Request1, Request8 and Request10
    // return the status.
    EXPECT_EQ(ThrownStatus([&] { db.Request2(name21, Entry({12}, 0, "x").data()); }),
              DBERR_BADARGUMENT);
    EXPECT_EQ(ThrownStatus([&] { db.Request5(cString("A"), name21); }), DBERR_BADARGUMENT);
    EXPECT_EQ(db.Request8(group32), DBERR_BADARGUMENT);
    EXPECT_EQ(db.Request10(1, group32), DBERR_BADARGUMENT);
    EXPECT_EQ(db.Request7Count(), 0);
    // The longest texts the fields take go through.
    db.Request2(cString(std::string(20, 'u').c_str()), Entry({12}, 0, "x").data());
    EXPECT_EQ(db.Request8(cString(std::string(31, 'g').c_str())), 0);
    // A commit that leaves no user with flag A is the engine's refusal.
    db.Request4(cString(std::string(20, 'u').c_str()), Entry({13}, 0, nullptr).data());
    EXPECT_EQ(ThrownStatus([&] { db.RunSessionRequest(); }), DBERR_NOADMIN);
    // A refused commit leaves the round open, so it has to be ended by RequestEnd.
    EXPECT_EQ(db.GetRequestRoundFlag(), 1);
    db.RequestEnd();
    EXPECT_EQ(db.GetRequestRoundFlag(), 0);
}

TEST_F(Requests, TheSessionsListsOfStoredItems) {
    // Starts as 9 so that a 0 afterwards must have been written by the call.
    WORD status = 9;
    auto kinds = mSession->QueryStoredItems(DBITEM_KINDLIST, 0, &status);
    ASSERT_TRUE(kinds);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(kinds->GetKind(), DBITEM_KINDLIST);
    DWORD size = 0;
    const auto* table = static_cast<const BYTE*>(kinds->GetData(&size));
    // 27 bytes come before the table, followed by 4 bytes for each kind from 0 to DBITEM_LASTKIND.
    ASSERT_EQ(size, 27u + 4 * (DBITEM_LASTKIND + 1));
    // The four bytes at the form kind's place are handed back unchanged as the key to the list of
    // forms.
    auto forms = mSession->QueryList(table + 27 + 4 * DBITEM_FORM, 4, &status);
    ASSERT_TRUE(forms);
    const auto* list = static_cast<const BYTE*>(forms->GetData(&size));
    EXPECT_EQ(list[31] | (list[32] << 8), 0) << "no forms";
    EXPECT_FALSE(mSession->QueryStoredItems(77, 0, &status));
    EXPECT_EQ(status, DBERR_BADARGUMENT);
    // Four made-up bytes instead of an entry from the table: the answer is null, with the reason
    // in the status.
    const BYTE nothing[4] = {1, 2, 3, 4};
    EXPECT_FALSE(mSession->QueryList(nothing, 4, &status));
    EXPECT_EQ(status, DBERR_BADARGUMENT);
}

} // namespace
