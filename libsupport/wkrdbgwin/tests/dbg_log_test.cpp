/*
 * Drives the line log through the exported DBG functions and reads the result back through the
 * dbglog accessors, without making a window. The log, the file-only capture and the memory limit
 * outlive a single test, so the fixture empties the log before each test and resets all three
 * after it.
 */
#include "libsupport/wkrdbgwin/dbg_log_access.h"
#include "libsupport/wkrdbgwin/wkrdbgwin.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class DbgLog : public ::testing::Test {
protected:
    void SetUp() override { dbglog::DbgClearLog(); }
    // Runs even when a failed ASSERT leaves a test early, so a memory limit or capture set there
    // can't leak into the next test.
    void TearDown() override {
        win::SetGlobalMemoryLimitForTesting(0);
        dbglog::DbgCaptureFileOnly(false);
        dbglog::DbgClearLog();
    }
};

TEST_F(DbgLog, KeepsLinesUpTo128Characters) {
    struct Case {
        std::size_t length;
        WORD answer;
    } cases[] = {{0, 1}, {1, 1}, {127, 1}, {128, 1}, {129, 0}, {400, 0}};
    Lines expected;
    for (const Case& c : cases) {
        // The fill letter follows the length (127 gives 'x', 128 gives 'y'), so a mixed-up or cut
        // line shows in the comparison.
        std::string text(c.length, 'a' + static_cast<char>(c.length % 26));
        EXPECT_EQ(DBGCSTR(text.c_str()), c.answer) << c.length;
        if (c.answer)
            expected.push_back(text);
    }
    EXPECT_EQ(dbglog::DbgLogLines(), expected);
    EXPECT_EQ(DBGCSTR(nullptr), 0);
}

TEST_F(DbgLog, FormatsValuesAndAssertions) {
    EXPECT_EQ(DBGVALUE(-42, "Count"), 1);
    EXPECT_EQ(DBGVALUE(2147483647, ""), 1);
    EXPECT_EQ(DBGASSERT(1, "a.cpp", 10, "never"), 1);
    // 65535 is the largest WORD; formatted as a signed 16-bit number it would read -1.
    EXPECT_EQ(DBGASSERT(0, "grid.cpp", 65535, "row out of range"), 1);
    // A formatted line beyond 128 characters is not stored.
    EXPECT_EQ(DBGASSERT(0, std::string(120, 'f').c_str(), 1, "x"), 0);
    EXPECT_EQ(dbglog::DbgLogLines(),
              (Lines{"Count  -42", "  2147483647",
                     "Assert failed - File: grid.cpp, Line: 65535, row out of range"}));
}

TEST_F(DbgLog, CollectsLinesWhileNoWindowIsShown) {
    EXPECT_EQ(DBGCSTR("before"), 1);
    EXPECT_EQ(DBGCSTR("after"), 1);
    TERMINATEDBGWND(1); // no window to close: the log stays
    EXPECT_EQ(dbglog::DbgLogLines(), (Lines{"before", "after"}));
}

TEST_F(DbgLog, DropsTheWholeLogWhenMemoryRunsOut) {
    ASSERT_EQ(DBGCSTR("first"), 1);
    // A limit this low makes storing the next line fail, and the line already held goes with it; 0
    // lifts the limit again.
    win::SetGlobalMemoryLimitForTesting(1);
    EXPECT_EQ(DBGCSTR("second"), 0);
    EXPECT_TRUE(dbglog::DbgLogLines().empty());
    win::SetGlobalMemoryLimitForTesting(0);
    EXPECT_EQ(DBGCSTR("third"), 1);
    EXPECT_EQ(dbglog::DbgLogLines(), (Lines{"third"}));
}

TEST_F(DbgLog, FileOnlyOutputWritesNoFileButCanBeCaptured) {
    EXPECT_EQ(DBGTOFILEONLY("lost block"), 0);
    EXPECT_TRUE(dbglog::DbgLogLines().empty());
    // Capture starts only here, so the earlier "lost block" is not among the captured lines and
    // the text is expected once.
    dbglog::DbgCaptureFileOnly(true);
    DBGTOFILEONLY("lost block");
    DBGCSTR("shown"); // every stored line goes to the file-only output too
    EXPECT_EQ(dbglog::DbgFileOnlyLines(), (Lines{"lost block", "shown"}));
}

TEST_F(DbgLog, CarriesItsOwnTexts) {
    // Finding the module by the address of one of its functions makes the strings load from the
    // library's own resources, not from the test program's.
    HINSTANCE self = win::ModuleFromAddress(reinterpret_cast<const void*>(&DBGCSTR));
    ASSERT_NE(self, nullptr);
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {{512, "Ostrel Debug Window Manager"}, {514, "DBGWINCLS"}, {520, "OSTREL.LOG"}};
    for (const Case& c : cases) {
        char buffer[64];
        EXPECT_GT(LoadString(self, c.id, buffer, sizeof buffer), 0) << c.id;
        EXPECT_STREQ(buffer, c.text);
    }
}

} // namespace
