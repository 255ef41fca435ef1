// The keyboard abort pump and the steps it guards, with keys waiting in the
// real message queue and the steps run on the real engine.

#include "entry/entry_ids.h"
#include "entry/mode/keyboard_abort_pump.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_record_stepper.h"
#include "engine/session/tests/engine_fixture.h"

#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace entry;

namespace {

// Global because the window procedure is a free function and cannot reach the fixture.
std::vector<std::pair<UINT, WPARAM>> gSeen;

// Logs key messages and mouse moves in the order they arrive. A mouse move is logged with 0, as
// its wParam carries button and key flags that the comparisons should not depend on.
LRESULT CALLBACK KeyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST)
        gSeen.emplace_back(message, wParam);
    if (message == WM_MOUSEMOVE)
        gSeen.emplace_back(message, 0);
    return DefWindowProc(window, message, wParam, lParam);
}

// Gives each test a real window that logs its messages, and a new record for the steps to run on.
class AbortPump : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(win::EnsureWindowSystem());
        testkit::Pump();
        gSeen.clear();
        WNDCLASS cls{};
        cls.lpfnWndProc = KeyProc;
        cls.lpszClassName = "AbortPumpWindow";
        RegisterClass(&cls);
        mWindow = CreateWindow("AbortPumpWindow", "Keys", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                               nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        // Creating a window can queue messages of its own; they are drained and the log cleared so
        // that a test sees only what it posts.
        testkit::Pump();
        gSeen.clear();
        AddPerson("Ann", "1");
        mRecord = mSession->NewRecordHandle();
    }
    void TearDown() override {
        // The handle goes first, while the session it came from still exists.
        mRecord.reset();
        DestroyWindow(mWindow);
        UnregisterClass("AbortPumpWindow", nullptr);
        EngineFixture::TearDown();
    }
    // Posted rather than sent: a sent message would go straight to the window procedure and never
    // wait in the queue for the pump.
    void Post(UINT message, WPARAM wParam) { PostMessage(mWindow, message, wParam, 0); }

    HWND mWindow = nullptr;
    std::unique_ptr<cDbHandle> mRecord;
};

TEST_F(AbortPump, WithNoKeyWaitingEveryStepRunsAndAnswersItsStatus) {
    cDbRecordStepper stepper(mSession.get());
    // Starts at 9 so that the 0 expected below proves the step wrote it.
    WORD answer = 9;
    EXPECT_EQ(AbortableFieldStep(stepper, *mRecord, mName, 0, 0), 0);
    EXPECT_EQ(AbortableFieldProgramStep(stepper, *mRecord, mName, 0, 0), 0);
    EXPECT_EQ(AbortableStartStep(stepper, *mRecord, &answer), 0);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(AbortableClosingStep(stepper, *mRecord), 0);
    EXPECT_EQ(AbortableEditStep(stepper, *mRecord), 0);
    // A step the engine refuses answers the engine's status.
    cDbHandle notARecord;
    EXPECT_EQ(AbortableEditStep(stepper, notARecord), DBERR_BADHANDLE);
}

TEST_F(AbortPump, KeysBeforeEscapeReachTheirWindowAndTheRestStayQueued) {
    Post(WM_KEYDOWN, 'A');
    Post(WM_CHAR, 'a');
    Post(WM_KEYUP, 'A');
    Post(WM_MOUSEMOVE, 0);
    Post(WM_KEYDOWN, VK_ESCAPE);
    Post(WM_KEYDOWN, 'B');
    cDbRecordStepper stepper(mSession.get());
    EXPECT_EQ(AbortableEditStep(stepper, *mRecord), kEngineUserAbort);
    const std::vector<std::pair<UINT, WPARAM>> before = {
        {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}};
    // The mouse move is missing although it was posted before the Escape, because the pump asks
    // the queue only for messages from WM_KEYFIRST to WM_KEYLAST.
    EXPECT_EQ(gSeen, before);
    // The Escape is gone; the mouse message and the later key wait their turn.
    gSeen.clear();
    testkit::Pump();
    // B was posted after the Escape, where the pump stopped looking.
    const std::vector<std::pair<UINT, WPARAM>> after = {{WM_MOUSEMOVE, 0}, {WM_KEYDOWN, 'B'}};
    EXPECT_EQ(gSeen, after);
}

TEST_F(AbortPump, EscapeAsACharacterAbortsAndMouseMessagesAloneAreLeftAlone) {
    Post(WM_MOUSEMOVE, 0);
    EXPECT_EQ(CheckUserAbortKey(nullptr), 0);
    EXPECT_TRUE(gSeen.empty());
    // VK_ESCAPE is 27 as well, and the pump compares wParam for every kind of key message, so the
    // character aborts like the key.
    Post(WM_CHAR, 27);
    EXPECT_EQ(CheckUserAbortKey(nullptr), kEngineUserAbort);
    testkit::Pump();
    const std::vector<std::pair<UINT, WPARAM>> left = {{WM_MOUSEMOVE, 0}};
    EXPECT_EQ(gSeen, left);
}

} // namespace
