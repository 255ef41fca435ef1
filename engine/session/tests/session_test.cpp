// The session: starting and ending, the session table, opening, creating,
// locking, the callbacks and their failures, and the engine blocks.

#include "engine/session/db_record_set.h"
#include "engine/session/db_record_stepper.h"
#include "engine/session/db_report_context.h"
#include "engine/session/engine_block.h"
#include "engine/session/engine_callbacks.h"
#include "engine/session/tests/engine_fixture.h"

#include "foundation/core/fatal_exception.h"

#include "platform/win/kernel.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>

using enginetest::AddField;
using enginetest::EngineFixture;

namespace {

// A failure of the front end's own, thrown from inside a callback.
class cTestFailure : public cException {
public:
    // A type of its own lets EXPECT_THROW tell this failure from the errors the engine reports.
    cTestFailure() : cException("test failure") {}
};

// A session whose callback answers the test sets, counting the calls.
class cScriptedSession : public cDbSession {
public:
    using cDbSession::cDbSession;

    // The default answer 0 lets an opening without its index file go ahead. A test can put in an
    // answer of 2 to decline, or a function that throws.
    std::function<WORD(WORD)> recoverWarning = [](WORD) { return WORD(0); };
    int aborts = 0;
    std::vector<SHORT> percents;

    WORD OnRecoverWarning(WORD records) override { return recoverWarning(records); }
    WORD CheckForUserAbort() override {
        ++aborts;
        return 0;
    }
    WORD OnPercentIndex(SHORT value) override {
        percents.push_back(value);
        return 0;
    }
};

// Makes a database with a few records and closes it again.
void MakeDatabase(const std::string& file) {
    // Creating leaves the database open, so the field and records can be added at once. It is
    // closed at the end so that the tests start from a finished file.
    cDbSession session(file.c_str());
    session.CreateDatabase();
    WORD name = AddField(*session.GetDatabase(), "Name", DBTYPE_TEXT);
    for (const char* n : {"a", "b", "c"}) {
        // The handle lives for one pass only, so no record handle is left when the database is
        // closed.
        auto record = session.NewRecordHandle();
        ASSERT_EQ(record->PutFieldText(name, n), 0);
        record->AddRecord();
    }
    session.CloseDatabase();
}

// The index file lies beside the database under the same name; only the extension differs.
std::string IndexFileOf(const std::string& file) {
    return std::filesystem::path(file).replace_extension(DB_INDEX_EXTENSION).string();
}

} // namespace

TEST(Session, EntersTheTableWhileItLivesAndLeavesItWhenItEnds) {
    testkit::TempDir dir;
    // Declared outside the block because the number is tried again after the session has ended.
    WORD number = 0xFFFF;
    {
        cDbSession session(dir.file("a.zdb").c_str());
        number = session.GetSessionNumber();
        ASSERT_LT(number, cDbSession::kSessionTableSize);
        EXPECT_EQ(cDbSession::FromNumber(number), &session);
        EXPECT_FALSE(session.IsOpen());
        EXPECT_EQ(session.GetDatabase(), nullptr);

        // The session's block can be fetched by number before a database is open, since the
        // constructor already enters the session in the table. The callbacks in it are plain
        // functions that get the session number as their first argument.
        DBSTARTBLOCK block{};
        ASSERT_EQ(DbGetSessionBlock(number, &block), 0);
        EXPECT_EQ(block.sessionObject, &session);
        EXPECT_EQ(block.version, DB_STARTBLOCK_VERSION);
        EXPECT_EQ(block.callbacks.expandHandle, &_EXPANDHANDLE);
        EXPECT_EQ(block.callbacks.checkForUserAbort, &_CHECKFORUSERABORT);
        EXPECT_EQ(block.callbacks.reserved, nullptr);
        EXPECT_STREQ(block.fileName, dir.file("a.zdb").c_str());
    }
    EXPECT_EQ(cDbSession::FromNumber(number), nullptr);
    DBSTATUSRECORD record{};
    EXPECT_EQ(DbGetSessionStatus(number, &record), DBERR_BADSESSION);
    // The table size is one past the last valid number, so this tests the bound itself.
    EXPECT_EQ(cDbSession::FromNumber(cDbSession::kSessionTableSize), nullptr);
}

TEST(Session, CarriesALongFileNameWholeAndRefusesOneBeyondTheBlock) {
    testkit::TempDir dir;
    // Far beyond the 133 characters of the old block, within this one.
    std::string deep = dir.path().string();
    // Each pass adds 29 characters, so a shorter temporary path ends between 300 and 328. With
    // "/database.zdb" the whole name has 313 to 341 characters.
    while (deep.size() < 300)
        deep += "/a fairly long directory name";
    std::filesystem::create_directories(deep);
    const std::string file = deep + "/database.zdb";
    {
        cDbSession session(file.c_str());
        session.CreateDatabase();
        EXPECT_TRUE(std::filesystem::exists(file));
        // Only the last part of the path is answered, however long the directories are.
        EXPECT_EQ(session.GetDatabaseFileName().Str(), "database.zdb");
        session.CloseDatabase();
    }
    // One character over the limit is refused by the constructor itself, so no session object
    // comes into being.
    const std::string tooLong(DB_MAXFILENAME + 1, 'n');
    try {
        cDbSession session(tooLong.c_str());
        FAIL() << "a name longer than the block was taken";
    } catch (const cEngineError& e) {
        EXPECT_EQ(e.GetStatus(), DBERR_NAMETOOLONG);
    }
    // A constructor that throws must not leave its entry in the table, and the first session must
    // have given up its own. The check needs every other session in the process to have ended.
    for (WORD n = 0; n < cDbSession::kSessionTableSize; ++n)
        EXPECT_EQ(cDbSession::FromNumber(n), nullptr);
}

TEST(Session, OpenThrowsCantOpenAndReturnsOtherFailures) {
    testkit::TempDir dir;
    cScriptedSession missing(dir.file("missing.zdb").c_str());
    try {
        missing.OpenDatabase();
        FAIL() << "opening a missing file did not throw";
    } catch (const cEngineError& e) {
        EXPECT_EQ(e.GetStatus(), DBERR_CANTOPEN);
        // The same error can be handled through its base class, where the code equals the status,
        // and through the run-time type check.
        const cMessageException& asMessage = e;
        EXPECT_EQ(asMessage.GetCode(), DBERR_CANTOPEN);
        EXPECT_TRUE(ExcIsKindOf(cMessageException::Type(), e));
    }
    EXPECT_FALSE(missing.IsOpen());

    // An index file the user will not have rebuilt: returned, not thrown.
    const std::string file = dir.file("people.zdb");
    MakeDatabase(file);
    std::filesystem::remove(IndexFileOf(file));
    cScriptedSession declined(file.c_str());
    // An answer of 2 declines the rebuilding, which makes the opening fail with DBERR_NOINDEX.
    declined.recoverWarning = [](WORD) { return WORD(2); };
    WORD status = 0;
    // The assignment stands inside the macro so that both are checked: nothing is thrown, and the
    // status is kept for the next line.
    ASSERT_NO_THROW(status = declined.OpenDatabase());
    EXPECT_EQ(status, DBERR_NOINDEX);
    EXPECT_FALSE(declined.IsOpen());
    EXPECT_EQ(declined.GetDatabase(), nullptr);
}

TEST(Session, OpenMakesTheDatabaseObjectAndCloseDropsIt) {
    testkit::TempDir dir;
    const std::string file = dir.file("people.zdb");
    MakeDatabase(file);
    cDbSession session(file.c_str());
    // Taken before the opening, so the recorded time can't be earlier; it may be equal when both
    // fall in the same clock tick.
    const DWORD before = GetCurrentTime();
    EXPECT_EQ(session.OpenDatabase(), 0);
    EXPECT_TRUE(session.IsOpen());
    ASSERT_NE(session.GetDatabase(), nullptr);
    EXPECT_EQ(session.GetDatabase()->GetFieldCount(), 1);
    EXPECT_GE(session.GetOpenTime(), before);
    session.CloseDatabase();
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.GetDatabase(), nullptr);
    // Closing twice is harmless.
    EXPECT_NO_THROW(session.CloseDatabase());
    // Creating over an existing database is refused, and nothing is lost.
    EXPECT_THROW(session.CreateDatabase(), cEngineError);
    EXPECT_EQ(session.OpenDatabase(), 0);
    // Records are counted from 0, so reaching record 2 shows that the third of the three records
    // survived the refused creation.
    auto set = session.OpenAllRecords();
    EXPECT_TRUE(set->GotoRecord(2));
    // The set is released while its database is still open.
    set.reset();
    session.CloseDatabase();
}

TEST(Session, CallbackFailureIsRethrownAfterTheEngineReturnsAndTheEngineStaysUsable) {
    testkit::TempDir dir;
    const std::string file = dir.file("people.zdb");
    MakeDatabase(file);
    // Without the index file the opening has to ask through OnRecoverWarning, which gives the test
    // a callback to throw from.
    std::filesystem::remove(IndexFileOf(file));

    cScriptedSession session(file.c_str());
    int asked = 0;
    // The exception can't pass through the engine. It is kept in the session while the engine
    // returns, and OpenDatabase then throws it again with its own type.
    session.recoverWarning = [&](WORD) -> WORD {
        ++asked;
        throw cTestFailure();
    };
    EXPECT_THROW(session.OpenDatabase(), cTestFailure);
    // One call shows that the engine did not ask again after the failure. Throwing it again also
    // emptied the session's store, so the next call starts without an old failure.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(session.HasCallbackFailure());
    EXPECT_FALSE(session.IsOpen());

    // The same session opens once the callback answers again.
    session.recoverWarning = [](WORD) { return WORD(0); };
    // The index file is still missing, so the question comes up again; this time the answer 0 lets
    // the opening finish.
    EXPECT_EQ(session.OpenDatabase(), 0);
    EXPECT_TRUE(session.IsOpen());
    auto set = session.OpenAllRecords();
    auto third = set->GotoRecord(2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetFieldText(session.GetDatabase()->GetFieldIdByIndex(0)).Str(), "c");
    // Handles are given up from the inside out: the record, then its set, then the database.
    third.reset();
    set.reset();
    session.CloseDatabase();
}

TEST(Session, FatalErrorFromACallbackReachesTheWrapper) {
    // A callback's failure kept in the session leaves through the next
    // wrapper that returns from the engine, whatever the engine answered.
    testkit::TempDir dir;
    cScriptedSession session(dir.file("a.zdb").c_str());
    EXPECT_EQ(_FATALERROR(session.GetSessionNumber(), 7), 0);
    // Two failures are put in by hand before the engine is entered. Only one can be kept: the
    // later cTestFailure must not replace the earlier one, so the handler below expects
    // cFatalException.
    session.RecordCallbackFailure(std::make_exception_ptr(cFatalException(7)));
    session.RecordCallbackFailure(std::make_exception_ptr(cTestFailure()));
    try {
        session.CreateDatabase();
        FAIL() << "the kept failure was not rethrown";
    } catch (const cFatalException& e) {
        EXPECT_EQ(e.GetCode(), 7); // the first failure wins
    }
    // Throwing the kept failure clears it, otherwise the next wrapper would throw it a second
    // time.
    EXPECT_FALSE(session.HasCallbackFailure());
    session.CloseDatabase();
}

TEST(Callbacks, RefuseSessionsOutsideTheTableOrEnded) {
    testkit::TempDir dir;
    WORD number = 0;
    {
        cScriptedSession session(dir.file("a.zdb").c_str());
        number = session.GetSessionNumber();
        // The callback finds the session by its number and calls the virtual method, so the
        // override's count and list show whether the call arrived.
        EXPECT_EQ(_CHECKFORUSERABORT(number), 0);
        EXPECT_EQ(_PERCENTINDEX(number, 40), 0);
        EXPECT_EQ(session.aborts, 1);
        EXPECT_EQ(session.percents, std::vector<SHORT>{40});
        // Neither 11 nor 0xFFFF belongs to a live session here. Both get the stop answer, and the
        // count stays at 1 because no session was called.
        EXPECT_EQ(_CHECKFORUSERABORT(11), cDbSession::kCallbackStop);
        EXPECT_EQ(_CHECKFORUSERABORT(0xFFFF), cDbSession::kCallbackStop);
        EXPECT_EQ(session.aborts, 1);
    }
    // The number was valid a moment ago, but the session left the table when the block ended, so
    // the callback stops instead of reaching a destroyed object.
    EXPECT_EQ(_CHECKFORUSERABORT(number), cDbSession::kCallbackStop);
    WORD answer = 0;
    EXPECT_EQ(_ISFIELDINLAYOUT(number, 0, &answer), cDbSession::kCallbackStop);
    EXPECT_EQ(answer, 0);
}

namespace {

// Writes each overridden call down as text with its arguments. The answers 5 and 9 differ from the
// base's 0, so a test can tell that they came from here.
class cRecordingContext : public cDbRecordStepper {
public:
    using cDbRecordStepper::cDbRecordStepper;
    std::vector<std::string> calls;
    void OnAtMessage(const cString& text) override { calls.push_back("message " + text.Str()); }
    void OnAtHelp(const cString& text, WORD value) override {
        calls.push_back("help " + text.Str() + " " + std::to_string(value));
    }
    WORD OnDitto(WORD value) override {
        calls.push_back("ditto " + std::to_string(value));
        return 5;
    }
    void OnProgAssign(WORD a, WORD b, WORD c, void*) override {
        // The three numbers are joined without a separator: 1, 2 and 3 give "assign 123".
        calls.push_back("assign " + std::to_string(a) + std::to_string(b) + std::to_string(c));
    }
    WORD OnAtLayout(void*) override {
        calls.push_back("layout");
        return 9;
    }
};

// The same idea for reports, with 3, 4 and 6 as answers that can't be confused with the base's 0
// or with one another.
class cRecordingReport : public cDbReportContext {
public:
    std::vector<std::string> calls;
    WORD OnReportLine(WORD a, WORD b) override {
        calls.push_back("line " + std::to_string(a) + "," + std::to_string(b));
        return 3;
    }
    WORD OnPreReport(cDbHandle& report) override {
        calls.push_back("pre " + std::to_string(report.GetHandle()));
        return 4;
    }
    // Only the first and last of the seven values are kept. Had the arguments shifted on the way,
    // 1 and 77 would not both arrive in their places.
    WORD OnAggrCell(WORD, WORD v1, WORD, WORD, WORD, WORD, WORD, WORD v7, void*) override {
        calls.push_back("cell " + std::to_string(v1) + "," + std::to_string(v7));
        return 6;
    }
};

} // namespace

TEST(Callbacks, ReachTheContextsWithTheirArguments) {
    testkit::TempDir dir;
    cDbSession session(dir.file("a.zdb").c_str());
    const WORD n = session.GetSessionNumber();

    // Without contexts every answer is the base's 0.
    WORD answer = 0;
    EXPECT_EQ(_DITTO(n, 1), 0);
    EXPECT_EQ(_ISFIELDINLAYOUT(n, 0, &answer), 0);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(_RPLRF(n, 1, 2), 0);

    cRecordingContext context(&session);
    cRecordingReport report;
    // The session is given the address of a local object declared after it, and therefore
    // destroyed before it. That is why both contexts are taken out again at the end of the test.
    session.SetRecordContext(&context);
    session.SetReportContext(&report);
    struct Case {
        std::function<WORD()> call;
        WORD answer;
    };
    // The lambdas capture by reference and run only in the loop below, in table order. The
    // expected texts must therefore follow the same order.
    const Case cases[] = {
        {[&] { return _ATMESSAGE(n, "Check the date"); }, 0},
        {[&] { return _ATHELP(n, "Type a name", 4); }, 0},
        {[&] { return _DITTO(n, 12); }, 5},
        {[&] { return _PROGASSIGN(n, 1, 2, 3, nullptr); }, 0},
        {[&] { return _ATLAYOUT(n, nullptr); }, 9},
        {[&] { return _ISFIELDINLAYOUT(n, 0, &answer); }, 0},
        {[&] { return _RPLRF(n, 7, 8); }, 3},
        {[&] { return _PREREPORT(n, 0); }, 4},
        {[&] { return _AGGRCELL(n, 1, 0, 0, 0, 0, 0, 77, nullptr); }, 6},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].call(), cases[i].answer);
    }
    // The base context counts every field as being on the layout.
    EXPECT_EQ(answer, 1);
    // Six calls go to the record context but five texts are expected: the question about the
    // layout is not overridden, so the base answers it and nothing is written down.
    const std::vector<std::string> expectedContext = {
        "message Check the date", "help Type a name 4", "ditto 12", "assign 123", "layout"};
    EXPECT_EQ(context.calls, expectedContext);
    const std::vector<std::string> expectedReport = {"line 7,8", "pre 0", "cell 1,77"};
    EXPECT_EQ(report.calls, expectedReport);
    session.SetRecordContext(nullptr);
    session.SetReportContext(nullptr);
}

TEST(EngineBlocks, ExpandHandleGrowsAndKeepsTheBytes) {
    const DWORD block = AllocEngineBlock(16);
    ASSERT_NE(block, 0u);
    auto* bytes = static_cast<char*>(LockEngineBlock(block));
    ASSERT_NE(bytes, nullptr);
    // Five bytes, so that the terminator is kept as well and the block can later be compared as a
    // string.
    std::memcpy(bytes, "kept", 5);

    void* address = nullptr;
    // Asking for 8 bytes of a block of 16 does not shrink it; the call succeeds and still hands
    // back an address.
    EXPECT_EQ(_EXPANDHANDLE(block, 8, &address), 0);
    EXPECT_EQ(EngineBlockSize(block), 16u);
    ASSERT_NE(address, nullptr);

    EXPECT_EQ(_EXPANDHANDLE(block, 5000, &address), 0);
    // At least 5000, because an allocator may round the size up. The bytes are read through the
    // new address, since growing can move the block and leave the old pointer stale.
    EXPECT_GE(EngineBlockSize(block), 5000u);
    ASSERT_NE(address, nullptr);
    EXPECT_STREQ(static_cast<char*>(address), "kept");

    // Freed even while locked several times.
    LockEngineBlock(block);
    LockEngineBlock(block);
    FreeEngineBlock(block);
    // A freed block has size 0, and growing it answers 1, the failure value, where success was 0.
    EXPECT_EQ(EngineBlockSize(block), 0u);
    EXPECT_EQ(_EXPANDHANDLE(block, 10, &address), 1);
}

TEST_F(EngineFixture, LockDatabaseReturnsInUseAndThrowsNothingElse) {
    // A second session on the fixture's file is what stands in the way of the lock. The refusal
    // comes back as a status, and the lock flag stays 0.
    cDbSession other(mFile.c_str());
    ASSERT_EQ(other.OpenDatabase(), 0);
    EXPECT_EQ(mSession->LockDatabase(), DBERR_LOCKED);
    EXPECT_EQ(mSession->GetLockFlag(), 0);

    auto holders = mSession->GetLockHolders(0, nullptr);
    ASSERT_TRUE(holders);
    EXPECT_GE(holders->Count(), 1u);
    other.CloseDatabase();

    // With the other session closed the same call succeeds. The roles are then reversed: the lock
    // keeps the other session from opening, again as a returned status.
    EXPECT_EQ(mSession->LockDatabase(), 0);
    EXPECT_EQ(mSession->GetLockFlag(), 1);
    EXPECT_EQ(other.OpenDatabase(), DBERR_LOCKED);
    EXPECT_FALSE(other.Op1122().IsEmpty());
    EXPECT_EQ(mSession->UnlockDatabase(), 0);
    EXPECT_EQ(mSession->GetLockFlag(), 0);
    EXPECT_EQ(mSession->CheckRight(5), 0);
}

TEST_F(EngineFixture, StatusTextIsBoundedByTheCallersBuffer) {
    // A failing call comes first so that there is a status text to fetch.
    EXPECT_THROW(mSession->GetDatabase()->GetFieldInfo(999), cEngineError);
    char small[8];
    std::memset(small, 'x', sizeof small);
    // The size includes the terminator: 5 allows four characters and a zero at index 4. Index 5
    // must still hold the 'x' written before.
    mSession->GetStatusText(small, 5);
    EXPECT_EQ(std::strlen(small), 4u);
    EXPECT_EQ(small[5], 'x');
    char whole[300] = {};
    mSession->GetStatusText(whole, sizeof whole);
    // The same text is longer than four characters in a large buffer, which shows that the first
    // call really cut it.
    EXPECT_GT(std::strlen(whole), 4u);
}
