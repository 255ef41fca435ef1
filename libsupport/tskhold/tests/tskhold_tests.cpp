/*
 * Checks that every task gets its own per-task object at a fixed address and that the memory calls
 * reach the memory glue. The tests run as one task, and OtherTask switches the current task where
 * a second one is needed. Blocks outlive a test, so tests that construct with null under the same
 * task work on the same block.
 */
#include "libsupport/tskhold/tskhold.h"

#include "libsupport/virmem/virmem.h"
#include "platform/testkit/loaded_libraries.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Pretends to be another task for the life of the guard.
class OtherTask {
public:
    explicit OtherTask(std::uintptr_t id) {
        win::SetCurrentTaskForTesting(reinterpret_cast<HTASK>(id));
    }
    // The task goes back to null, not to the one set before, so two guards must not be nested.
    ~OtherTask() { win::SetCurrentTaskForTesting(nullptr); }
};

// The per-task globals draw nothing: loading them, with the memory glue they
// forward to, brings no window system into the process.
TEST(PerTaskLibrary, LoadsNoWindowSystem) {
    EXPECT_EQ(testkit::DrawingLibrariesLoadedWith("tskhold.so"), std::vector<std::string>{});
}

TEST(PerTaskRecord, EachTaskGetsItsOwnPlace) {
    PerTaskRecord* mine = PerTaskRecordConstruct(nullptr);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->self, mine);
    EXPECT_EQ(mine->marker, kPerTaskMarker);

    PerTaskRecord* theirs = nullptr;
    {
        // The guard ends with the inner scope, so the calls after it run as the first task again.
        OtherTask other(0x5000);
        theirs = PerTaskRecordConstruct(nullptr);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(theirs->self, theirs);
        EXPECT_EQ(GetPerTaskRecord(10), theirs);
    }
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(GetPerTaskRecord(10), mine);

    // One task's destructor leaves the other's object alone.
    PerTaskRecordDestroy(0, mine);
    EXPECT_EQ(theirs->self, theirs);
    EXPECT_EQ(theirs->marker, kPerTaskMarker);
}

TEST(PerTaskRecord, ReconstructingKeepsTheAddressAndTheTasksBytes) {
    PerTaskRecord* first = PerTaskRecordConstruct(nullptr);
    ASSERT_NE(first, nullptr);
    // The four bytes belong to the task, so they have to survive both the destructor and a second
    // construction.
    std::memcpy(first->taskBytes, "ABCD", 4);

    PerTaskRecordDestroy(1, first);
    EXPECT_EQ(first->marker, 0);
    EXPECT_EQ(first->self, nullptr);
    EXPECT_EQ(std::memcmp(first->taskBytes, "ABCD", 4), 0);

    PerTaskRecord* again = PerTaskRecordConstruct(nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->marker, kPerTaskMarker);
    EXPECT_EQ(again->self, again);
    EXPECT_EQ(std::memcmp(again->taskBytes, "ABCD", 4), 0);

    PerTaskRecordDestroy(0, nullptr); // nothing happens
}

TEST(PerTaskRecord, ConstructsAnObjectTheCallerGives) {
    PerTaskRecord own{};
    own.marker = 7;
    EXPECT_EQ(PerTaskRecordConstruct(&own), &own);
    EXPECT_EQ(own.self, &own);
    EXPECT_EQ(own.marker, 7); // only the task's place is marked
}

TEST(PerTaskMemory, GoesThroughTheMemoryGlue) {
    auto* block = static_cast<unsigned char*>(PerTaskAlloc(100));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(VYVALIDATEPOINTER(block), 1);
    EXPECT_GE(PerTaskSize(block), 100u);
    EXPECT_EQ(std::vector<unsigned char>(block, block + 100), std::vector<unsigned char>(100, 0));
    // The pattern shows after the resize that the caller's bytes came along, wherever the grown
    // block lies.
    std::memset(block, 0x5A, 100);

    auto* grown = static_cast<unsigned char*>(PerTaskRealloc(block, 5000));
    ASSERT_NE(grown, nullptr);
    EXPECT_GE(PerTaskSize(grown), 5000u);
    EXPECT_EQ(std::vector<unsigned char>(grown, grown + 100),
              std::vector<unsigned char>(100, 0x5A));
    EXPECT_NE(PerTaskFree(grown), 0);

    EXPECT_EQ(PerTaskFree(nullptr), 0);
}

// Three segments of 65536 bytes are 196608, so 200000 bytes cross three borders. A count cut to 16
// bits would copy only 3392 bytes.
TEST(PerTaskMemory, HugeCopyCopiesPastSegmentSizes) {
    std::vector<unsigned char> source(200000);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<unsigned char>(i * 7);
    std::vector<unsigned char> target(source.size(), 0);
    PerTaskHugeCopy(source.data(), target.data(), static_cast<DWORD>(source.size()));
    EXPECT_EQ(target, source);
    PerTaskHugeCopy(nullptr, target.data(), 10); // refused, no crash
}

} // namespace
