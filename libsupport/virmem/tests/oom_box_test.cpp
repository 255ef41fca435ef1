// The out-of-memory box: asked when neither the reserve nor a handler freed
// memory, answered here as a user would.

#include "libsupport/virmem/glue_display.h"
#include "libsupport/virmem/tests/glue_fixture.h"
#include "platform/testkit/modal_driver.h"

namespace {

const char* const kBoxText = "Insufficient Windows memory for allocation of 150000 bytes.  Please "
                             "close one or more windows or applications.";

TEST_F(Glue, RetryInTheBoxTriesTheAllocationAgain) {
    // The glue's pools must exist before the kit is held to what it holds
    // (a limit of 0 bytes would mean no limit at all).
    ASSERT_NE(VYALLOC(10), 0u);
    LimitKitToWhatItHolds();
    std::vector<std::string> texts;
    testkit::ModalDriver driver([&](testkit::Modal& box) {
        texts.push_back(box.text());
        EXPECT_EQ(box.kind(), testkit::Modal::Kind::MessageBox);
        EXPECT_EQ(box.caption(), "Zevra Memory Manager");
        EXPECT_EQ(box.style(), 0x2015u);
        if (texts.size() == 2)
            UnlimitKit(); // the user closed something meanwhile
        box.press(IDRETRY);
    });
    void* p = VYALLOCPTR(150000);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(driver.count(), 2);
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(texts, (std::vector<std::string>{kBoxText, kBoxText}));
}

TEST_F(Glue, CancelInTheBoxFailsTheAllocation) {
    VYHANDLE before = VYALLOC(10);
    LimitKitToWhatItHolds();
    testkit::ModalDriver driver([](testkit::Modal& box) { box.press(IDCANCEL); });
    EXPECT_EQ(VYALLOCPTR(150000), nullptr);
    EXPECT_EQ(VYALLOC(150000), 0u);
    EXPECT_EQ(driver.count(), 2);
    UnlimitKit();
    EXPECT_EQ(VYALLOC(10), before + 1) << "the failed allocation kept its handle free";
}

TEST_F(Glue, WithNothingToShowItTheAllocationFailsWithoutABox) {
    // A library that loads the glue without the window library (the file
    // support in a windowless process) gets no box and no report.
    virmem::SetGlueDisplay(nullptr);
    VYSETDEBUGLEVEL(1);
    VYHANDLE locked = VYALLOC(10);
    ASSERT_NE(locked, 0u);
    VYLOCK(locked);
    EXPECT_EQ(VYFREE(locked), 0u);
    LimitKitToWhatItHolds();
    testkit::ModalDriver driver([](testkit::Modal& box) { box.press(IDRETRY); });
    EXPECT_EQ(VYALLOCPTR(150000), nullptr);
    EXPECT_EQ(driver.count(), 0);
    EXPECT_TRUE(Log().empty());
    UnlimitKit();
    VYUNLOCK(locked);
    dbgwin::ConnectMemoryGlue();
}

} // namespace
