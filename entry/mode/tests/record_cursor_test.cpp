// The record cursor over the real engine in a temporary directory.

#include "entry/entry_ids.h"
#include "entry/mode/record_cursor.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"
#include "engine/session/tests/engine_fixture.h"

#include "platform/dbeng/dbeng.h"

#include <gtest/gtest.h>

#include <string>

using namespace entry;

namespace {

// Each test starts with Ann, Bob and Cy as records 0, 1 and 2, and with one open set over them
// that its cursors share.
class RecordCursor : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* n : {"Ann", "Bob", "Cy"})
            AddPerson(n, "1");
        mSet = mSession->OpenAllRecords();
    }
    void TearDown() override {
        // The set is released before the base class takes down the session it belongs to.
        mSet.reset();
        EngineFixture::TearDown();
    }
    // Reads through the cursor's own handle, so text put there but not yet stored shows up too.
    // The cursor must have a record.
    std::string Name(cRecordCursor& c) {
        cString text;
        c.GetRecord()->GetFieldTextInto(mName, text);
        return text.Buffer();
    }
    // Asks the engine directly, so the answer does not rest on what a cursor believes.
    DWORD Count() {
        DWORD n = 0;
        EXPECT_EQ(DbGetRecordCount(mSession->GetSessionNumber(), mSet->GetHandle(), &n), 0);
        return n;
    }

    std::unique_ptr<cDbRecordSet> mSet;
};

TEST_F(RecordCursor, MovesThroughTheSetAndKeepsItsRecordAtEitherEnd) {
    cRecordCursor c(mSession.get(), mSet.get(), 0);
    ASSERT_EQ(c.GetState(), kStoredRecord);
    EXPECT_EQ(Name(c), "Ann");
    // The record it stands on is not fetched again.
    cDbHandle* first = c.GetRecord();
    EXPECT_EQ(c.GoTo(0), kCursorDone);
    // The same handle object shows that no new one was fetched.
    EXPECT_EQ(c.GetRecord(), first);
    EXPECT_EQ(c.GoTo(3), kCursorNoSuchRecord);
    EXPECT_EQ(c.GetRecord(), first);
    EXPECT_EQ(c.GetPosition(), 0);

    // The rows run in order on one cursor, each starting where the row before ended. The third row
    // tries to pass Cy and must leave number, record and state alone.
    struct Step {
        const char* what;
        WORD (cRecordCursor::*move)();
        WORD result;
        LONG position;
        const char* name;
    } steps[] = {
        {"next", &cRecordCursor::Next, kCursorDone, 1, "Bob"},
        {"next", &cRecordCursor::Next, kCursorDone, 2, "Cy"},
        {"next after the last", &cRecordCursor::Next, kCursorNoSuchRecord, 2, "Cy"},
        {"last", &cRecordCursor::GoToLast, kCursorDone, 2, "Cy"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ((c.*s.move)(), s.result) << s.what;
        EXPECT_EQ(c.GetPosition(), s.position) << s.what;
        EXPECT_EQ(Name(c), s.name) << s.what;
        EXPECT_EQ(c.GetState(), kStoredRecord) << s.what;
    }
    EXPECT_EQ(c.GoTo(1), kCursorDone);
    EXPECT_EQ(Name(c), "Bob");
}

TEST_F(RecordCursor, EmptyCursorAnswersNoRecordSetToEverything) {
    cRecordCursor c(mSession.get());
    EXPECT_EQ(c.GoTo(0), kCursorNoRecordSet);
    EXPECT_EQ(c.NewRecord(), kCursorNoRecordSet);
    EXPECT_EQ(c.GoToLast(), kCursorNoRecordSet);
    EXPECT_EQ(c.Next(), kCursorNoRecordSet);
    EXPECT_EQ(c.Revert(), kCursorNoRecordSet);
    EXPECT_EQ(c.ReplaceWithBlank(), kCursorNoRecordSet);
    EXPECT_EQ(c.Lock(nullptr), kCursorNoRecordSet);
    EXPECT_EQ(c.Unlock(), kCursorNoRecordSet);
    EXPECT_EQ(c.Commit(), kCursorNoRecordSet);
    EXPECT_EQ(c.GetRecordFlag(), kCursorNoRecordSet);
    // Without a record set the number is ignored, so the position stays 0.
    c.SetPosition(7);
    EXPECT_EQ(c.GetPosition(), 0);
    EXPECT_EQ(c.GetState(), kNoRecord);
}

TEST_F(RecordCursor, LastOnAnEmptySetFindsNoRecord) {
    auto empty = mSession->OpenAllRecords();
    // Each round deletes record 0: once Ann is gone Bob takes that number, then Cy. A new cursor
    // is made each time so that the record is fetched afresh, and it is locked before the delete.
    for (int i = 0; i < 3; ++i) {
        cRecordCursor doomed(mSession.get(), empty.get(), 0);
        ASSERT_EQ(doomed.Lock(nullptr), 0);
        ASSERT_EQ(doomed.GetRecord()->DeleteRecord(), 0);
    }
    // The constructor drops the result of its move, so only the state shows that record 0 was not
    // found.
    cRecordCursor c(mSession.get(), empty.get(), 0);
    EXPECT_EQ(c.GetState(), kNoRecord);
    EXPECT_EQ(c.GoToLast(), kCursorNoSuchRecord);
    EXPECT_EQ(c.GetState(), kNoRecord);
}

TEST_F(RecordCursor, ANewRecordStandsAfterTheLastAndIsAddedOnlyLockedOnceAndFilled) {
    cRecordCursor c(mSession.get(), mSet.get());
    ASSERT_EQ(c.GetState(), kNewRecord);
    EXPECT_EQ(c.GetPosition(), 3);
    EXPECT_EQ(c.Commit(), kCursorNotLockedOnce);
    ASSERT_EQ(c.Lock(nullptr), 0);
    EXPECT_EQ(c.GetLockState(), kLocked);
    // Nothing typed: nothing is stored and the record stays new.
    EXPECT_EQ(c.Commit(), kCursorNothingToAdd);
    EXPECT_EQ(c.GetState(), kNewRecord);
    EXPECT_EQ(Count(), 3u);

    // Putting text raises the record's changed flag, which Commit wants to see as 1 before it
    // adds.
    ASSERT_EQ(c.GetRecord()->PutFieldText(mName, "Dee"), 0);
    EXPECT_EQ(c.GetRecordFlag(), 1);
    ASSERT_EQ(c.Commit(), kCursorDone);
    EXPECT_EQ(c.GetState(), kStoredRecord);
    EXPECT_EQ(c.GetCommitted(), 1);
    EXPECT_EQ(Count(), 4u);
    // The set stands on the added record: nothing follows it.
    EXPECT_EQ(c.Next(), kCursorNoSuchRecord);
    // Moving to another record clears the committed flag.
    EXPECT_EQ(c.GoTo(0), kCursorDone);
    EXPECT_EQ(c.GetCommitted(), 0);
    EXPECT_EQ(c.GoToLast(), kCursorDone);
    // Four records now, so the last is number 3, the number the new record had from the start.
    EXPECT_EQ(c.GetPosition(), 3);
    EXPECT_EQ(Name(c), "Dee");
}

TEST_F(RecordCursor, ARequiredFieldLeftEmptyKeepsTheRecordNewAndLocked) {
    // The amount becomes required, while the test fills only the name at first.
    ASSERT_EQ(DbSetFieldRequired(mSession->GetSessionNumber(), mAmount, 1), 0);
    cRecordCursor c(mSession.get(), mSet.get());
    ASSERT_EQ(c.Lock(nullptr), 0);
    ASSERT_EQ(c.GetRecord()->PutFieldText(mName, "Dee"), 0);
    EXPECT_EQ(c.Commit(), kCursorAddRefused);
    EXPECT_EQ(c.GetState(), kNewRecord);
    EXPECT_EQ(c.GetRecord()->GetLockCount(), 1);
    EXPECT_EQ(Count(), 3u);
    // The same handle, still under its first lock, is completed and committed again; a refused add
    // costs the user nothing typed.
    ASSERT_EQ(c.GetRecord()->PutFieldText(mAmount, "4"), 0);
    EXPECT_EQ(c.Commit(), kCursorDone);
    EXPECT_EQ(Count(), 4u);
}

TEST_F(RecordCursor, AStoredRecordIsWrittenBackAndRevertReadsItAgain) {
    cRecordCursor c(mSession.get(), mSet.get(), 1);
    ASSERT_EQ(c.GetRecord()->PutFieldText(mName, "Bobby"), 0);
    // Without a lock nothing is stored: "Bobby" exists only in the handle, and Revert replaces
    // that handle with the stored Bob.
    EXPECT_EQ(c.Commit(), kCursorNotLockedOnce);
    ASSERT_EQ(c.Revert(), 0);
    EXPECT_EQ(Name(c), "Bob");

    ASSERT_EQ(c.Lock(nullptr), 0);
    ASSERT_EQ(c.GetRecord()->PutFieldText(mName, "Bobby"), 0);
    ASSERT_EQ(c.Commit(), kCursorDone);
    EXPECT_EQ(c.GetCommitted(), 1);
    // A second cursor fetches its own handle, so the name it shows comes from the engine and not
    // from the handle that was edited.
    cRecordCursor again(mSession.get(), mSet.get(), 1);
    EXPECT_EQ(Name(again), "Bobby");

    // A new record starts afresh.
    ASSERT_EQ(c.NewRecord(), kCursorDone);
    ASSERT_EQ(c.GetRecord()->PutFieldText(mName, "Dee"), 0);
    // The typed "Dee" was never stored, so starting afresh leaves the name empty and the record
    // still new.
    ASSERT_EQ(c.Revert(), kCursorDone);
    EXPECT_EQ(c.GetState(), kNewRecord);
    EXPECT_EQ(Name(c), "");
}

TEST_F(RecordCursor, LocksTellAnotherHolderAndAChangeSinceTheRecordWasRead) {
    // A second session on the same file plays the other user.
    cDbSession other(mFile.c_str());
    other.OpenDatabase();
    auto theirSet = other.OpenAllRecords();
    cRecordCursor mine(mSession.get(), mSet.get(), 0);
    {
        cRecordCursor theirs(&other, theirSet.get(), 0);
        ASSERT_EQ(theirs.Lock(nullptr), 0);
        // Their lock is still held, so this one is refused and the cursor remembers the failure.
        EXPECT_EQ(mine.Lock(nullptr), DBERR_LOCKED);
        EXPECT_EQ(mine.GetLockState(), kLockFailed);
        ASSERT_EQ(theirs.GetRecord()->PutFieldText(mName, "Anna"), 0);
        ASSERT_EQ(theirs.Commit(), kCursorDone);
        // The cursor that goes releases a lock it holds once.
        ASSERT_EQ(theirs.Lock(nullptr), 0);
    }
    WORD marked = 9;
    ASSERT_EQ(mine.Lock(&marked), 0);
    // This cursor read the record before "Anna" was stored, so the lock succeeds but reports the
    // change.
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(mine.Unlock(), 0);
    EXPECT_EQ(mine.GetLockState(), kNotLocked);
    // Reading the record again brings the handle up to date, so the next lock reports no change.
    ASSERT_EQ(mine.Revert(), 0);
    ASSERT_EQ(mine.Lock(&marked), 0);
    EXPECT_EQ(marked, 0);
    ASSERT_EQ(mine.Unlock(), 0);
    // Their set must go before the database of its session is closed.
    theirSet.reset();
    other.CloseDatabase();
}

// A reader moved the shared set away and gave the cursor's place back for
// later (a table's paint); another program then deleted a record before the
// cursor's. The cursor's next record is still the one after its own.
TEST_F(RecordCursor, NextAfterAPlaceGivenBackFollowsTheCursorsRecord) {
    for (const char* n : {"Dee", "Eve"})
        AddPerson(n, "1");
    cRecordCursor c(mSession.get(), mSet.get(), 2);
    ASSERT_EQ(Name(c), "Cy");
    // Plays the reader: the shared set now stands on Eve, record 4, while the cursor is still on
    // Cy, record 2.
    ASSERT_TRUE(mSet->GotoRecord(4));
    // Only notes the place to return to; the set goes back when it is next needed.
    mSet->ReturnLater(c.GetPosition());
    cDbSession other(mFile.c_str());
    other.OpenDatabase();
    {
        auto theirSet = other.OpenAllRecords();
        cRecordCursor theirs(&other, theirSet.get(), 0);
        ASSERT_EQ(Name(theirs), "Ann");
        ASSERT_EQ(theirs.Lock(nullptr), 0);
        ASSERT_EQ(theirs.GetRecord()->DeleteRecord(), 0);
    }
    other.CloseDatabase();
    // With Ann deleted, Cy is record 1, Dee 2 and Eve 3. Returning to position 2 would stand on
    // Dee and step to Eve; standing on the cursor's own record first gives Dee.
    ASSERT_EQ(c.Next(), kCursorDone);
    EXPECT_EQ(Name(c), "Dee");
}

TEST_F(RecordCursor, AMoveTheEngineRefusesLeavesNoRecord) {
    cRecordCursor c(mSession.get(), mSet.get(), 0);
    // The engine's set goes behind the holder's back.
    ASSERT_EQ(DbCloseRecordSet(mSession->GetSessionNumber(), mSet->GetHandle()), 0);
    EXPECT_EQ(c.GoTo(1), kCursorMoveRefused);
    EXPECT_EQ(c.GetState(), kNoRecord);
    EXPECT_EQ(c.GetRecord(), nullptr);
    // The cursor has no record now, so Next skips StandOn and meets the refusal in the step
    // itself.
    EXPECT_EQ(c.Next(), kCursorMoveRefused);
    EXPECT_EQ(c.GoToLast(), kCursorMoveRefused);
}

// 150000 records are more than 16 bits can number: 149999 cut to a WORD would be 18927.
TEST_F(RecordCursor, LastReachesTheLastOfAVeryLargeSet) {
    const WORD n = mSession->GetSessionNumber();
    ASSERT_EQ(DbBeginBulkUpdate(n), 0);
    // Starts at 3 because the fixture added records 0 to 2, so each name carries its record's
    // number.
    for (int i = 3; i < 150000; ++i) {
        WORD h = 0;
        ASSERT_EQ(DbCreateHandle(n, &h, DBHANDLE_RECORD), 0);
        const std::string name = "P" + std::to_string(i);
        ASSERT_EQ(DbPutFieldText(n, h, mName, name.c_str(), static_cast<WORD>(name.size())), 0);
        ASSERT_EQ(DbAddRecord(n, h), 0);
        // Freed in each round, so that the loop does not pile up some 150000 open handles.
        ASSERT_EQ(DbFreeHandle(n, h), 0);
    }
    ASSERT_EQ(DbEndBulkUpdate(n), 0);
    cRecordCursor c(mSession.get(), mSet.get(), 0);
    ASSERT_EQ(c.GoToLast(), kCursorDone);
    EXPECT_EQ(c.GetPosition(), 149999);
    EXPECT_EQ(Name(c), "P149999");
}

} // namespace
