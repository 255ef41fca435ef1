// Record data, record sets and handle locks through the holders, over the
// real engine on temporary files.

#include "engine/session/db_record_set.h"
#include "engine/session/tests/engine_fixture.h"

#include "platform/testkit/child_process.h"

#include <functional>

using enginetest::CleanupLog;
using enginetest::EngineFixture;

namespace {

class Records : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (int i = 0; i < kPeople; ++i)
            AddPerson("P" + std::to_string(i), std::to_string(i * 10));
    }
    static constexpr int kPeople = 7;
};

std::string NameOf(cDbHandle& record, WORD field) {
    return record.GetFieldText(field).Str();
}

} // namespace

TEST_F(Records, AddReadUpdateDeleteThroughHolders) {
    auto set = mSession->OpenAllRecords();
    auto record = set->GotoRecord(3);
    ASSERT_TRUE(record);
    EXPECT_EQ(NameOf(*record, mName), "P3");
    cString amount;
    EXPECT_EQ(record->GetFieldTextInto(mAmount, amount), 0);
    EXPECT_EQ(amount.Str(), "30");
    EXPECT_EQ(record->FieldHasValue(mAmount), 1);

    ASSERT_EQ(record->Lock(), 0);
    ASSERT_EQ(record->PutFieldText(mName, "Renamed"), 0);
    EXPECT_EQ(record->UpdateRecord(), 0);
    EXPECT_EQ(record->GetLockCount(), 0);

    auto again = set->GotoRecord(3);
    ASSERT_TRUE(again);
    EXPECT_EQ(NameOf(*again, mName), "Renamed");

    EXPECT_EQ(again->DeleteRecord(), 0);
    DWORD count = 0;
    ASSERT_EQ(DbGetRecordCount(mSession->GetSessionNumber(), set->GetHandle(), &count), 0);
    EXPECT_EQ(count, static_cast<DWORD>(kPeople - 1));
    auto fourth = set->GotoRecord(3);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(NameOf(*fourth, mName), "P4");
}

TEST_F(Records, StepsForwardAndBackwardThroughEveryRecord) {
    auto set = mSession->OpenAllRecords();
    std::vector<std::string> forward;
    WORD status = 0xFFFF;
    while (auto record = set->NextRecord(&status)) {
        EXPECT_EQ(status, 0);
        forward.push_back(NameOf(*record, mName));
    }
    EXPECT_EQ(status, DBERR_NORECORD);
    ASSERT_EQ(forward.size(), static_cast<std::size_t>(kPeople));
    for (int i = 0; i < kPeople; ++i)
        EXPECT_EQ(forward[i], "P" + std::to_string(i));

    // The cursor stays on the last record after running off the end.
    std::vector<std::string> backward;
    if (auto last = set->CurrentRecord())
        backward.push_back(NameOf(*last, mName));
    while (auto record = set->PrevRecord(&status))
        backward.push_back(NameOf(*record, mName));
    EXPECT_EQ(status, DBERR_NORECORD);
    ASSERT_EQ(backward.size(), static_cast<std::size_t>(kPeople));
    for (int i = 0; i < kPeople; ++i)
        EXPECT_EQ(backward[i], "P" + std::to_string(kPeople - 1 - i));
}

// A reader that moved the set away (a paint) gives the place back for
// later: every step from the place moves on from the record given back, as
// though the set had gone there at once; a jump or a stand on a record
// placed since wins.
TEST_F(Records, APlaceGivenBackIsWhereTheNextStepMovesOnFrom) {
    auto set = mSession->OpenAllRecords();
    auto standing = set->GotoRecord(3);
    ASSERT_TRUE(standing);
    struct Case {
        const char* what;
        // What places the set after the place was given back at 1.
        std::function<void(cDbRecordSet&)> meanwhile;
        std::function<std::unique_ptr<cDbHandle>(cDbRecordSet&)> step;
        const char* name;
        // The record the next step after that answers.
        const char* then;
    };
    const auto nothing = [](cDbRecordSet&) {};
    const auto next = [](cDbRecordSet& s) { return s.NextRecord(); };
    const Case cases[] = {
        {"next", nothing, next, "P2", "P3"},
        {"previous", nothing, [](cDbRecordSet& s) { return s.PrevRecord(); }, "P0", "P1"},
        {"current", nothing, [](cDbRecordSet& s) { return s.CurrentRecord(); }, "P1", "P2"},
        {"a move of 3", nothing, [](cDbRecordSet& s) { return s.MoveRecord(3); }, "P4", "P5"},
        {"a jump to 5 first", [](cDbRecordSet& s) { s.GotoRecord(5); }, next, "P6", nullptr},
        {"a stand on record 3 first", [&](cDbRecordSet& s) { ASSERT_EQ(s.StandOn(*standing), 0); },
         next, "P4", "P5"},
        {"a jump past the end first", [](cDbRecordSet& s) { s.GotoRecord(100); },
         [](cDbRecordSet& s) { return s.GotoRecord(0); }, "P0", "P1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reader's own walk far from the place.
        ASSERT_TRUE(set->GotoRecord(5));
        ASSERT_TRUE(set->NextRecord());
        set->ReturnLater(1);
        c.meanwhile(*set);
        std::unique_ptr<cDbHandle> record = c.step(*set);
        ASSERT_TRUE(record);
        EXPECT_EQ(NameOf(*record, mName), c.name);
        // The place is gone back to once: the step after goes on from there.
        std::unique_ptr<cDbHandle> after = set->NextRecord();
        EXPECT_EQ(after ? NameOf(*after, mName) : "none", c.then ? c.then : "none");
    }
    // A place given back that no record has any more refuses the step,
    // which answers no record and leaves the set where it was.
    ASSERT_TRUE(set->GotoRecord(0));
    set->ReturnLater(kPeople + 5);
    WORD status = 0;
    EXPECT_FALSE(set->NextRecord(&status));
    EXPECT_EQ(status, DBERR_NORECORD);
    std::unique_ptr<cDbHandle> after = set->NextRecord();
    ASSERT_TRUE(after);
    EXPECT_EQ(NameOf(*after, mName), "P1");
}

TEST_F(Records, GoesToPositionsAndAnswersNoRecordPastTheEnd) {
    auto set = mSession->OpenAllRecords();
    struct Case {
        LONG position;
        const char* name; // null: no record there
    };
    const Case cases[] = {
        {0, "P0"},     {4, "P4"}, {kPeople - 1, "P6"}, {kPeople, nullptr}, {kPeople + 100, nullptr},
        {-1, nullptr}, {2, "P2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        WORD status = 0xFFFF;
        std::unique_ptr<cDbHandle> record;
        ASSERT_NO_THROW(record = set->GotoRecord(c.position, &status));
        if (c.name) {
            EXPECT_EQ(status, 0);
            ASSERT_TRUE(record);
            EXPECT_EQ(NameOf(*record, mName), c.name);
        } else {
            EXPECT_EQ(status, DBERR_NORECORD);
            EXPECT_FALSE(record);
        }
    }
    // Moving goes on from where the last successful call left the cursor.
    auto moved = set->MoveRecord(3);
    ASSERT_TRUE(moved);
    EXPECT_EQ(NameOf(*moved, mName), "P5");
    WORD status = 0;
    EXPECT_FALSE(set->MoveRecord(5, &status));
    EXPECT_EQ(status, DBERR_NORECORD);
    auto back = set->MoveRecord(-5);
    ASSERT_TRUE(back);
    EXPECT_EQ(NameOf(*back, mName), "P0");
}

TEST_F(Records, AnyDeletedSetLeavesNoCurrentRecordSet) {
    auto first = mSession->OpenAllRecords();
    EXPECT_EQ(cDbRecordSet::GetCurrent(), first.get());
    auto second = mSession->OpenAllRecords();
    EXPECT_EQ(cDbRecordSet::GetCurrent(), second.get());
    EXPECT_EQ(second->IsRestricted(), 0);
    first.reset();
    EXPECT_EQ(cDbRecordSet::GetCurrent(), nullptr);

    // A set taken over from a handle does not become the current one.
    WORD handle = 0;
    ASSERT_EQ(DbOpenAllRecords(mSession->GetSessionNumber(), &handle), 0);
    cDbRecordSet adopted(mSession.get(), handle);
    EXPECT_EQ(cDbRecordSet::GetCurrent(), nullptr);
    EXPECT_TRUE(adopted.GotoRecord(1));
}

TEST_F(Records, LocksAreCountedAndOnlyTheFirstAndLastReachTheEngine) {
    auto set = mSession->OpenAllRecords();
    auto record = set->GotoRecord(0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Lock(), 0);
    EXPECT_EQ(record->Lock(), 0);
    EXPECT_EQ(record->GetLockCount(), 2);
    EXPECT_EQ(record->Unlock(), 0);
    EXPECT_EQ(record->GetLockCount(), 1);

    // The record is still locked in the engine: another session is refused.
    cDbSession other(mFile.c_str());
    ASSERT_EQ(other.OpenDatabase(), 0);
    auto otherSet = other.OpenAllRecords();
    auto otherRecord = otherSet->GotoRecord(0);
    ASSERT_TRUE(otherRecord);
    EXPECT_EQ(otherRecord->Lock(), DBERR_LOCKED);
    EXPECT_EQ(otherRecord->GetLockCount(), 0);

    EXPECT_EQ(record->Unlock(), 0);
    EXPECT_EQ(record->GetLockCount(), 0);
    EXPECT_EQ(record->Unlock(), 0); // nothing left to release
    EXPECT_EQ(otherRecord->Lock(), 0);
    EXPECT_EQ(otherRecord->Unlock(), 0);
    otherRecord.reset();
    otherSet.reset();
    other.CloseDatabase();
}

TEST_F(Records, AlreadyLockedCountsAsALock) {
    auto set = mSession->OpenAllRecords();
    auto record = set->GotoRecord(1);
    ASSERT_TRUE(record);
    BYTE flag = 0;
    ASSERT_EQ(DbLockHandle(mSession->GetSessionNumber(), record->GetHandle(), &flag), 0);
    EXPECT_EQ(record->Lock(), DBERR_ALREADYLOCKED);
    EXPECT_EQ(record->GetLockCount(), 1);
    EXPECT_EQ(record->Unlock(), 0);
    EXPECT_EQ(record->GetLockCount(), 0);
    // The engine's lock is gone with the last unlock.
    EXPECT_EQ(record->Lock(), 0);
    EXPECT_EQ(record->Unlock(), 0);
}

TEST_F(Records, CopiesValuesFieldByFieldAndIgnoresItself) {
    auto set = mSession->OpenAllRecords();
    auto source = set->GotoRecord(2);
    ASSERT_TRUE(source);
    auto copy = mSession->NewRecordHandle();
    ASSERT_EQ(copy->PutFieldText(mName, "to be replaced"), 0);
    copy->CopyValuesFrom(*source);
    EXPECT_EQ(NameOf(*copy, mName), "P2");
    EXPECT_EQ(NameOf(*copy, mAmount), "20");
    EXPECT_EQ(source->GetLockCount(), 0);
    EXPECT_EQ(copy->GetLockCount(), 0);
    copy->AddRecord();

    copy->CopyValuesFrom(*copy);
    EXPECT_EQ(NameOf(*copy, mName), "P2");

    // A value of any length survives the copy whole.
    const std::string longText(300, 'x');
    auto longSource = mSession->NewRecordHandle();
    ASSERT_EQ(longSource->PutFieldText(mName, longText.c_str()), 0);
    auto target = mSession->NewRecordHandle();
    target->CopyFieldsFrom(*longSource);
    EXPECT_EQ(NameOf(*target, mName), longText);
    EXPECT_EQ(target->FieldHasValue(mAmount), 0);
}

TEST_F(Records, CopyFromARecordAnotherProgramLockedReadsItAndOnlyWritesNeedTheLock) {
    testkit::ChildProcess holder({(testkit::BinDir() / "dbprobe").string(), "lock", mFile, "0"});
    ASSERT_EQ(holder.ReadLine(), "locked");

    // Reading the record the other program holds for a change needs no lock.
    auto set = mSession->OpenAllRecords();
    auto locked = set->GotoRecord(0);
    ASSERT_TRUE(locked);
    auto copy = mSession->NewRecordHandle();
    copy->CopyValuesFrom(*locked);
    EXPECT_EQ(NameOf(*copy, mName), "P0");
    EXPECT_EQ(NameOf(*copy, mAmount), "0");
    EXPECT_EQ(locked->GetLockCount(), 0);
    EXPECT_EQ(copy->GetLockCount(), 0);
    auto fields = mSession->NewRecordHandle();
    fields->CopyFieldsFrom(*locked);
    EXPECT_EQ(NameOf(*fields, mName), "P0");

    // Writing into it does: refused, nothing of it changed, no lock left.
    auto other = set->GotoRecord(1);
    ASSERT_TRUE(other);
    try {
        locked->CopyValuesFrom(*other);
        FAIL() << "the copy wrote a record another program holds";
    } catch (const cEngineError& e) {
        EXPECT_EQ(e.GetStatus(), DBERR_LOCKED);
    }
    EXPECT_EQ(NameOf(*locked, mName), "P0");
    EXPECT_EQ(locked->GetLockCount(), 0);
    EXPECT_EQ(other->GetLockCount(), 0);

    holder.CloseInput();
    EXPECT_EQ(holder.Wait(), 0);
    locked->CopyValuesFrom(*other);
    EXPECT_EQ(locked->UpdateRecord(), 0);
    EXPECT_EQ(NameOf(*set->GotoRecord(0), mName), "P1");
}

TEST_F(Records, ClearFieldsEmptiesTheRecord) {
    auto record = mSession->NewRecordHandle();
    EXPECT_EQ(record->IsEmpty(), 1);
    ASSERT_EQ(record->PutFieldText(mAmount, "12"), 0);
    EXPECT_EQ(record->IsEmpty(), 0);
    record->ClearFields();
    EXPECT_EQ(record->IsEmpty(), 1);
    EXPECT_EQ(record->GetCount(), 2);
}

TEST_F(Records, EngineFailuresBecomeEngineErrorsOrStatusesAsEachOperationSays) {
    auto record = mSession->NewRecordHandle();
    // Putting a value answers its status.
    EXPECT_EQ(record->PutFieldText(mAmount, "not a number"), DBERR_BADVALUE);
    EXPECT_EQ(record->PutFieldText(999, "x"), DBERR_NOFIELD);

    // Adding throws, with the engine's status and its description.
    cDbHandle stale(4321, mSession.get());
    try {
        stale.AddRecord();
        FAIL() << "adding through a stale handle did not throw";
    } catch (const cEngineError& e) {
        EXPECT_EQ(e.GetStatus(), DBERR_BADHANDLE);
        EXPECT_EQ(e.GetSession(), mSession->GetSessionNumber());
        EXPECT_NE(std::string(e.GetStatusRecord().text), "");
    }
    // Updating and deleting answer their status.
    EXPECT_EQ(stale.UpdateRecord(), DBERR_BADHANDLE);
    EXPECT_EQ(stale.GetLockCount(), 0) << "a refused update holds no lock it did not hold";
    EXPECT_EQ(stale.DeleteRecord(), DBERR_BADHANDLE);
    // The failing free of the stale handle is reported when it goes.
    CleanupLog::Calls().clear();
}

TEST_F(Records, DestructorsReportAFailingCloseOrFreeWithoutThrowing) {
    auto set = mSession->OpenAllRecords();
    auto record = set->GotoRecord(0);
    ASSERT_TRUE(record);
    // Closing the database frees the engine's sets and handles under them.
    mSession->CloseDatabase();
    EXPECT_NO_THROW(record.reset());
    EXPECT_NO_THROW(set.reset());
    ASSERT_EQ(CleanupLog::Calls().size(), 2u);
    EXPECT_EQ(CleanupLog::Calls()[0], "DbFreeHandle");
    EXPECT_EQ(CleanupLog::Calls()[1], "DbCloseRecordSet");
    EXPECT_EQ(cDbRecordSet::GetCurrent(), nullptr);
}

TEST_F(Records, HolderOfSessionZeroFreesItsHandle) {
    // Session numbers start at 0, and a holder there owns its handle too.
    ASSERT_EQ(mSession->GetSessionNumber(), 0);
    WORD handle = 0;
    {
        auto record = mSession->NewRecordHandle();
        handle = record->GetHandle();
        ASSERT_NE(handle, 0);
    }
    EXPECT_EQ(DbListCount(0, handle), 0);
    EXPECT_TRUE(CleanupLog::Calls().empty());
}

// Texts of every length read back whole, in both forms, also where they
// outgrow a first small read.
TEST_F(Records, FieldTextsOfAnyLengthReadBackWhole) {
    auto set = mSession->OpenAllRecords();
    auto record = set->GotoRecord(0);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->Lock(), 0);
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{254}, std::size_t{255},
                               std::size_t{256}, std::size_t{257}, std::size_t{4000}}) {
        std::string value(length, 'x');
        for (std::size_t i = 0; i < length; ++i)
            value[i] = static_cast<char>('a' + i % 26);
        ASSERT_EQ(record->PutFieldText(mName, value.c_str()), 0) << length;
        cString plain;
        cString shown;
        EXPECT_EQ(record->GetFieldTextInto(mName, plain), 0) << length;
        EXPECT_EQ(record->GetFieldDisplayTextInto(mName, shown), 0) << length;
        EXPECT_EQ(plain.Str(), value) << length;
        EXPECT_EQ(shown.Str(), value) << length;
    }
}

// A read the engine refuses (a field the database does not have, a handle
// it never gave) gives an empty text in both forms, never the value read before it,
// whatever the text held.
TEST_F(Records, AFieldReadTheEngineRefusesGivesAnEmptyText) {
    auto set = mSession->OpenAllRecords();
    auto record = set->GotoRecord(2);
    ASSERT_TRUE(record);
    // A handle number the session never gave.
    cDbHandle gone(0x7FFF, mSession.get());
    struct Case {
        const char* what;
        cDbHandle& holder;
        WORD field;
    } cases[] = {
        {"a field the database does not have", *record, 999},
        {"a handle the session does not have", gone, mName},
    };
    for (const Case& c : cases)
        for (const bool display : {false, true}) {
            cString text("stale");
            // The read before leaves its value where the refused one reads.
            cString before;
            ASSERT_EQ(record->GetFieldDisplayTextInto(mName, before), 0);
            ASSERT_EQ(before.Str(), "P2");
            const WORD status = display ? c.holder.GetFieldDisplayTextInto(c.field, text)
                                        : c.holder.GetFieldTextInto(c.field, text);
            EXPECT_NE(status, 0) << c.what << (display ? ", shown" : ", typed");
            EXPECT_EQ(text.Str(), "") << c.what << (display ? ", shown" : ", typed");
        }
    // Released, as the session has no such handle to free.
    gone.Init(0, mSession.get());
}
