// Record steps, record state, the session's and fields' texts and record sets
// from searches, through the front end's wrappers over the real engine.

#include "engine/session/db_record_set.h"
#include "engine/session/db_record_stepper.h"
#include "engine/session/engine_block.h"
#include "engine/session/tests/engine_fixture.h"

#include "platform/dbeng/dbeng.h"

#include <cstring>
#include <string>
#include <vector>

using enginetest::EngineFixture;

namespace {

// Starts each test with three records in the order Ann, Bob, Cy, all with Amount 1. Tests below
// rely on that order, for instance on Cy being the last.
class RecordEntry : public EngineFixture {
protected:
    void SetUp() override {
        // The base opens the session and sets the field ids that AddPerson uses, so it has to run
        // first.
        EngineFixture::SetUp();
        for (const char* n : {"Ann", "Bob", "Cy"})
            AddPerson(n, "1");
    }
    // Gives 0 when the call returns. An exception other than cEngineError is not caught here and
    // fails the test.
    WORD StatusOf(const std::function<void()>& call) { return enginetest::ThrownStatus(call); }
};

// Search criteria over an engine handle whose data block holds `entries`
// entries for field 1 with empty texts behind `header` header bytes, as a
// stored search's would: each entry a field id and a zero-terminated text,
// the last followed by a field id of 0.
class FakeSpecification : public cDbHandle {
public:
    // The base makes a real engine handle of the record kind; the two numbers only shape the bytes
    // that the overrides hand out.
    FakeSpecification(cDbSession* session, WORD header, WORD entries)
        : cDbHandle(session, kKindRecord), mHeader(header), mEntries(entries) {}
    WORD GetHeaderSize() override { return mHeader; }
    // Without a header the first byte belongs to the first entry or to the closing field id, so
    // nothing may be written.
    void PutHeader(void* bytes) override {
        if (mHeader)
            *static_cast<BYTE*>(bytes) = 0x03;
    }
    // Each entry takes three bytes, a two-byte field id and the zero that ends its empty text, and
    // the closing id takes two. With one header byte and one entry the block holds 1 + 3 + 2 = 6
    // bytes, while the size answered is 5, as it leaves the header out.
    WORD FillDataBlock(DWORD block, WORD* size) override {
        auto* bytes = static_cast<BYTE*>(LockEngineBlock(block));
        // The clearing supplies the empty texts, the high bytes of the ids and the closing id. It
        // starts at byte 0, so a header written to the block before this call would be lost.
        std::memset(bytes, 0, mHeader + 3u * mEntries + 2);
        for (WORD i = 0; i < mEntries; ++i)
            bytes[mHeader + 3 * i] = 1;
        UnlockEngineBlock(block);
        *size = static_cast<WORD>(3 * mEntries + 2);
        return 0;
    }

private:
    WORD mHeader, mEntries;
};

} // namespace

TEST_F(RecordEntry, StepsRunOnARecordAndAFreedHandleLeavesAsEngineError) {
    cDbRecordStepper stepper(mSession.get());
    auto set = mSession->OpenAllRecords();
    auto record = set->NextRecord();
    ASSERT_TRUE(record);
    // Starts at a value other than the expected 0, which shows that Step1084 really writes its
    // answer.
    WORD answer = 5;
    stepper.Op1132(*record, 1);
    stepper.Step1084(*record, &answer);
    EXPECT_EQ(answer, 0);
    stepper.RecordDone(*record);
    stepper.Step1083(*record);
    stepper.Step1085(*record);
    stepper.Step1086(*record, 1, 0, 0);
    stepper.Step1087(*record, 1, 0, 0);
    stepper.RunDone();
    cDbHandle empty; // no engine handle
    EXPECT_EQ(StatusOf([&] { stepper.Step1083(empty); }), DBERR_BADHANDLE);
    EXPECT_EQ(StatusOf([&] { stepper.RecordDone(empty); }), DBERR_BADHANDLE);
}

// A record-entry context that notes what the engine's programs told it.
class cNotingContext : public cDbRecordStepper {
public:
    using cDbRecordStepper::cDbRecordStepper;
    // Kept in the order of arrival, so a test can check the sequence as well as the contents.
    std::vector<std::string> calls;
    void OnAtMessage(const cString& text) override { calls.push_back("message " + text.Str()); }
    // The text is taken by its length and needs no terminating zero.
    void OnProgAssign(WORD field, WORD, WORD length, void* text) override {
        calls.push_back("assign " + std::to_string(field) + " " +
                        std::string(static_cast<const char*>(text), length));
    }
};

// The program belongs to Amount but also changes Name, asks a question when Amount is above 10,
// and ends by naming the next field.
TEST_F(RecordEntry, AFieldProgramReachesTheRecordContextAndNamesTheNextField) {
    const WORD n = mSession->GetSessionNumber();
    WORD object = 0, result = 9;
    ASSERT_EQ(DbCreateHandle(n, &object, DBHANDLE_OBJECT), 0);
    const std::string program = "Name := UPPER(Name); if Amount > 10 then confirm \"Sure?\" "
                                "end; message \"Amount \" & Amount; goto Name";
    ASSERT_EQ(
        DbPutFieldText(n, object, mAmount, program.c_str(), static_cast<WORD>(program.size())), 0);
    ASSERT_EQ(DbPutProgramSpec(n, object, 3, &result, nullptr, nullptr, 0, 0, nullptr, nullptr), 0);
    // The object handle was needed only to hand the program over; the program still runs after it
    // is freed.
    DbFreeHandle(n, object);

    cNotingContext context(mSession.get());
    mSession->SetRecordContext(&context);
    auto record = mSession->NewRecordHandle();
    EXPECT_EQ(record->Op1049(mName, cString("dee"), 0), DBACCEPT_STORED);
    // 50 is above 10, so the program's confirm holds the value back. The same call with 1 as its
    // last argument then stores it.
    EXPECT_EQ(record->Op1049(mAmount, cString("50"), 0), DBACCEPT_CONFIRM);
    EXPECT_EQ(record->Op1049(mAmount, cString("50"), 1), DBACCEPT_STORED);
    context.Step1087(*record, mAmount, 0, 0);
    context.Step1086(*record, mAmount, 0, 0);
    // The question is noted once although Amount was entered twice, and it comes before the
    // assignment that stands ahead of it in the program.
    EXPECT_EQ(context.calls,
              (std::vector<std::string>{"message Sure?", "assign " + std::to_string(mName) + " DEE",
                                        "message Amount 50"}));
    // Reading the field named by goto also clears it, so the second read answers 0.
    EXPECT_EQ(context.GetStepField(*record), mName);
    EXPECT_EQ(context.GetStepField(*record), 0);
    EXPECT_EQ(record->GetFieldText(mName).Str(), "DEE");
    // The context is a local object while the session lives on into TearDown, so the session must
    // let go of it here.
    mSession->SetRecordContext(nullptr);
}

TEST_F(RecordEntry, NewRecordFlagAndAddedRecordBecomesTheSetsCurrentOne) {
    auto set = mSession->OpenAllRecords();
    auto fresh = mSession->NewRecordHandle();
    EXPECT_EQ(fresh->GetRecordFlag(), 0); // nothing typed: nothing to store
    EXPECT_EQ(fresh->Op1049(mName, cString("Dee"), 0), DBACCEPT_STORED);
    // A number field refuses this text and stays empty, but the record flag is still 1 because of
    // the stored Name.
    EXPECT_EQ(fresh->Op1049(mAmount, cString("lots"), 0), DBACCEPT_REFUSED);
    EXPECT_EQ(fresh->GetRecordFlag(), 1);
    fresh->AddRecord();
    // The engine handle of the set takes the added record's state.
    cDbHandle setHandle(set->GetHandle(), mSession.get());
    setHandle.Op1011(*fresh);
    setHandle.Init(0, nullptr); // the set, not this holder, owns the handle
    auto current = set->CurrentRecord();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->GetFieldText(mName).Str(), "Dee");
    EXPECT_TRUE(current->GetFieldText(mAmount).IsEmpty());
    // Dee was added behind the three records of SetUp, so one step back reaches Cy.
    auto before = set->PrevRecord();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->GetFieldText(mName).Str(), "Cy");
}

TEST_F(RecordEntry, RecordTextNamesTheOtherHolderOfTheLock) {
    cDbSession other(mFile.c_str());
    DbSetNetworkId(other.GetSessionNumber(), "Zed"); // taken when the database opens
    ASSERT_EQ(other.OpenDatabase(), 0);
    auto theirSet = other.OpenAllRecords();
    // Each session takes the first step of its own set, so both handles stand on the same record,
    // Ann.
    auto theirs = theirSet->NextRecord();
    auto mySet = mSession->OpenAllRecords();
    auto mine = mySet->NextRecord();
    EXPECT_TRUE(mine->GetRecordText().IsEmpty());
    ASSERT_EQ(theirs->Lock(), 0);
    EXPECT_EQ(mine->GetRecordText().Str(), "Zed");
    EXPECT_EQ(mine->Lock(), DBERR_LOCKED);
    ASSERT_EQ(theirs->Unlock(), 0);
    // Closing a database frees the engine's handles and sets under their holders, whose
    // destructors would then report a failed free, so the holders go first.
    theirs.reset();
    theirSet.reset();
    other.CloseDatabase();
}

TEST_F(RecordEntry, Op1137ToStringFillsOnlyAfterSuccess) {
    cString text("old");
    WORD flag = 9;
    mSession->Op1137ToString("Amount * 2", text, &flag);
    EXPECT_EQ(text.Str(), "Amount * 2");
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(mSession->Op1137("Amount * 2"), 0);
    // A long expression outgrows the first block and still comes back whole.
    const std::string longText(3000, 'x');
    mSession->Op1137ToString(longText.c_str(), text, nullptr);
    EXPECT_EQ(text.Str(), longText);
    EXPECT_EQ(mSession->Op1137(longText.c_str()), 0);
    // A failing call leaves the string empty and the flag as it was.
    mSession->CloseDatabase();
    text = "old";
    flag = 9;
    // This form swallows the failure, while Op1137 below throws for the same closed database.
    EXPECT_NO_THROW(mSession->Op1137ToString("x", text, &flag));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(flag, 9);
    EXPECT_EQ(StatusOf([&] { mSession->Op1137("x"); }), DBERR_NODATABASE);
}

TEST_F(RecordEntry, DateAndTimeTextsAndFieldTexts) {
    cString date, time;
    mSession->Op1135(date, time);
    EXPECT_EQ(date.Length(), 10u);
    EXPECT_FALSE(time.IsEmpty());
    cDbDatabase& db = *mSession->GetDatabase();
    EXPECT_EQ(db.Op1140(mName), 0);
    cString help("old");
    db.GetFieldText560(mName, help);
    EXPECT_TRUE(help.IsEmpty());
    // 77 is no field of this database, which has only two; a field without a help text gives an
    // empty string instead of an error.
    EXPECT_EQ(StatusOf([&] { db.GetFieldText560(77, help); }), DBERR_NOFIELD);
    EXPECT_EQ(StatusOf([&] { db.Op1140(77); }), DBERR_NOFIELD);
}

// A 0xFF and the byte after it, whatever that is, become one line break. A 0xFF with nothing
// behind it stays as it is. A length of 60000 on the 8-byte buffer is held to 7 characters.
TEST(HelpText, TakesLineBreakPairsAndNeverGoesPastTheBuffer) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t length; // as the engine answered it
        std::string text;
    } cases[] = {
        {"pair", std::string("A\xFFxB"), 4, "A\r\nB"},
        {"two pairs", std::string("\xFF\x01\xFF\x01"), 4, "\r\n\r\n"},
        {"length cuts", std::string("ABCD"), 2, "AB"},
        {"lone trailing 0xFF", std::string("A\xFF"), 2, "A\xFF"},
        {"length past the buffer", std::string(8, 'z'), 60000, std::string(7, 'z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char buffer[9];
        // No case leaves a zero byte in the buffer, so only the length can end the text; reading
        // too far would show up as extra letters.
        std::memset(buffer, 'z', sizeof buffer);
        std::memcpy(buffer, c.bytes.data(), std::min(c.bytes.size(), sizeof buffer));
        buffer[8] = '#'; // the byte behind the 8-byte buffer
        cString text("old");
        TakeEngineHelpText(buffer, 8, c.length, text);
        EXPECT_EQ(text.Str(), c.text);
        EXPECT_EQ(buffer[8], '#');
    }
}

// The same retrieve specification goes through both ways of opening a set, which differ in the
// kind they record and in their answer to IsRestricted.
TEST_F(RecordEntry, RecordSetsFromSpecifications) {
    FakeSpecification retrieve(mSession.get(), 1, 0);
    FakeSpecification emptySort(mSession.get(), 0, 0);
    FakeSpecification criteria(mSession.get(), 1, 1);
    ASSERT_EQ(emptySort.IsEmpty(), 1);
    {
        auto set = mSession->OpenSpecRecordSet(retrieve, emptySort);
        EXPECT_EQ(set->GetKind(), cDbRecordSet::kOneSpecification);
        EXPECT_EQ(cDbRecordSet::GetCurrent(), set.get());
        EXPECT_EQ(set->IsRestricted(), 0); // asks the engine: every record
        std::string names;
        while (auto r = set->NextRecord())
            names += r->GetFieldText(mName).Str();
        EXPECT_EQ(names, "AnnBobCy");
    }
    {
        // The kind is kTwoSpecifications even with no sort given, and the set counts as restricted
        // although the specification has no entries.
        auto set = mSession->OpenRecordSet(retrieve, nullptr);
        EXPECT_EQ(set->GetKind(), cDbRecordSet::kTwoSpecifications);
        EXPECT_EQ(set->IsRestricted(), 1);
    }
    // An entry with empty criteria leaves every record in; the locks are released.
    EXPECT_EQ(StatusOf([&] { mSession->OpenRecordSet(criteria, &emptySort); }), 0);
    EXPECT_EQ(criteria.GetLockCount(), 0);
    EXPECT_EQ(emptySort.GetLockCount(), 0);
}

TEST_F(RecordEntry, RecordProgramSettingsAndFieldEntryAttributes) {
    cDbDatabase& db = *mSession->GetDatabase();
    // Both numbers are stored by one call and read back by two; the first is 0 until something is
    // stored.
    EXPECT_EQ(db.RecordOp1081First(), 0);
    db.RecordOp1082(3, 4);
    EXPECT_EQ(db.RecordOp1081First(), 3);
    EXPECT_EQ(db.RecordOp1081Second(), 4);
    EXPECT_EQ(db.GetFieldAttr1072(mName), 0);
    EXPECT_EQ(db.Op1155(), 0);
    EXPECT_EQ(db.GetFieldValueList(mName)->Count(), 0u);
    EXPECT_EQ(StatusOf([&] { db.GetFieldValueList(77); }), DBERR_NOFIELD);
}
