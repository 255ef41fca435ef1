// The memory glue in the running program: when memory runs out the user
// decides in the glue's box, and the glue's reports reach the debug-output
// window, although the glue links neither the window layer nor that window.
#include "zvwin/front_end_program.h"

#include "libsupport/virmem/virmem.h"
#include "libsupport/wkrdbgwin/dbg_log_access.h"

#include "platform/testkit/modal_driver.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Runs the program with the heap kit's total limit under the test's control. The limit and the
// debug level outlast a single test, so TearDown resets both.
class ProgramMemory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mKit = LoadLibrary("smrtheap.dll");
        ASSERT_NE(mKit, nullptr) << win::LastErrorText();
        mSetLimit = reinterpret_cast<std::uint64_t (*)(std::uint64_t)>(
            GetProcAddress(mKit, "MemSetTotalLimit"));
        mTotal = reinterpret_cast<std::uint64_t (*)()>(GetProcAddress(mKit, "MemTotalBytes"));
        ASSERT_TRUE(mSetLimit && mTotal);
    }
    void TearDown() override {
        // TearDown runs even when an assertion stopped SetUp, so either pointer may still be null.
        // The limit is lifted before FreeLibrary because mSetLimit points into that library.
        if (mSetLimit)
            mSetLimit(0);
        VYSETDEBUGLEVEL(0);
        if (mKit)
            FreeLibrary(mKit);
    }
    // From now on the heap kit gets no page more than it holds.
    void RunOutOfMemory() { mSetLimit(mTotal()); }
    // A limit of 0 means no cap, not a cap of zero bytes.
    void MemoryFreedAgain() { mSetLimit(0); }

    // Matches a whole line exactly, so the expected text must carry the report's own spacing,
    // double blanks included.
    static bool Logged(const std::string& text) {
        const std::vector<std::string> lines = dbglog::DbgLogLines();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

private:
    HINSTANCE mKit = nullptr;
    std::uint64_t (*mSetLimit)(std::uint64_t) = nullptr;
    std::uint64_t (*mTotal)() = nullptr;
};

} // namespace

TEST_F(ProgramMemory, WhenMemoryRunsOutTheUserIsAskedToRetryOrCancel) {
    cFrontEndProgram program({});
    ASSERT_TRUE(program.Start());
    // Memory is capped only after Start, so the program's own start-up allocations are not
    // refused.
    RunOutOfMemory();
    std::vector<std::string> texts;
    // The driver's callback captures this by reference, so setting it later changes the answer
    // given to the next box.
    bool retry = false;
    testkit::ModalDriver driver([&](testkit::Modal& box) {
        EXPECT_EQ(box.kind(), testkit::Modal::Kind::MessageBox);
        EXPECT_EQ(box.caption(), "Zevra Memory Manager");
        EXPECT_EQ(box.style(), UINT(MB_RETRYCANCEL | MB_ICONSTOP | MB_TASKMODAL));
        texts.push_back(box.text());
        // The cap has to go before the button is pressed, since Retry makes the glue try the same
        // allocation again.
        if (retry)
            MemoryFreedAgain(); // the user closed something before Retry
        box.press(retry ? IDRETRY : IDCANCEL);
    });
    EXPECT_EQ(VYALLOCPTR(150000), nullptr) << "Cancel fails the allocation";
    // Stops the test here if no box came up, as texts.front() needs an element.
    ASSERT_EQ(driver.count(), 1);
    EXPECT_EQ(texts.front(), "Insufficient Windows memory for allocation of 150000 bytes.  "
                             "Please close one or more windows or applications.");
    retry = true;
    void* block = VYALLOCPTR(150000);
    EXPECT_NE(block, nullptr) << "Retry after memory was freed gets the block";
    // The count runs on over both allocations: one box cancelled, then one retried, makes 2.
    EXPECT_EQ(driver.count(), 2);
    EXPECT_EQ(driver.unanswered(), 0);
    VYFREEPTR(block);
}

TEST_F(ProgramMemory, TheGluesReportsAppearInTheDebugWindow) {
    cFrontEndProgram program({});
    ASSERT_TRUE(program.Start());
    // Emptied first, so that lines found below come from this test's calls.
    dbglog::DbgClearLog();
    VYSETDEBUGLEVEL(1);
    const VYHANDLE handle = VYALLOC(40);
    ASSERT_NE(handle, 0u);
    // The lock is what makes the first VYFREE fail and return 0. The handle stays valid, and after
    // VYUNLOCK the same call returns 1.
    VYLOCK(handle);
    EXPECT_EQ(VYFREE(handle), 0u);
    const HWND window = FindWindow("DBGWINCLS", nullptr);
    ASSERT_NE(window, nullptr) << "the report opened the debug-output window";
    char title[64] = "";
    GetWindowText(window, title, sizeof title);
    EXPECT_STREQ(title, "Ostrel Debug Window Manager");
    EXPECT_TRUE(Logged("An attempt to free handle " + std::to_string(handle) +
                       " has failed:  the handle is locked"));
    EXPECT_TRUE(Logged("Virmem function VYFree()"));

    VYDEBUGINFO();
    EXPECT_TRUE(
        Logged("***********************  Handle Heap Information  ***********************"));
    VYUNLOCK(handle);
    EXPECT_EQ(VYFREE(handle), 1u);
}
