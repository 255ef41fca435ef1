// The wait cursor: it nests, and the cursor comes back when a block is left,
// normally or by an exception.
#include <gtest/gtest.h>

#include "foundation/core/wait_cursor.h"

#include "platform/win/windows.h"

#include <stdexcept>

namespace {

// The registered wait cursor and the shown cursor are shared by the whole process, so each test
// starts from the arrow and ends with no wait cursor registered.
class WaitCursor : public ::testing::Test {
protected:
    void SetUp() override {
        arrow = LoadCursor(nullptr, IDC_ARROW);
        wait = LoadCursor(nullptr, IDC_WAIT);
        SetCursor(arrow);
    }
    void TearDown() override {
        SetWaitCursor(nullptr);
        SetCursor(arrow);
    }
    HCURSOR arrow = nullptr;
    HCURSOR wait = nullptr;
};

TEST_F(WaitCursor, ChangesNothingWithoutARegisteredCursor) {
    {
        cWaitCursor guard;
        EXPECT_EQ(GetCursor(), arrow);
        EXPECT_EQ(guard.GetPreviousCursor(), nullptr);
    }
    EXPECT_EQ(GetCursor(), arrow);
}

// The outer guard keeps the arrow and the inner one the hourglass. The inner guard's end therefore
// sets the hourglass again, and only the outer one's brings the arrow back.
TEST_F(WaitCursor, NestedGuardsKeepTheHourglassUntilTheOutermostEnds) {
    SetWaitCursor(wait);
    {
        cWaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        {
            cWaitCursor inner;
            EXPECT_EQ(inner.GetPreviousCursor(), wait);
            EXPECT_EQ(GetCursor(), wait);
        }
        EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(WaitCursor, IsRestoredWhenAnExceptionLeavesTheBlock) {
    SetWaitCursor(wait);
    try {
        cWaitCursor outer;
        cWaitCursor inner;
        // Unwinding destroys inner before outer, the same order as a normal exit.
        throw std::runtime_error("fails while waiting");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(WaitCursor, LeavesTheHourglassWhenNoCursorWasShownBefore) {
    SetWaitCursor(wait);
    // With no cursor shown, the guard gets null as the previous one and has nothing to put back.
    SetCursor(nullptr);
    { cWaitCursor guard; }
    EXPECT_EQ(GetCursor(), wait);
}

} // namespace
