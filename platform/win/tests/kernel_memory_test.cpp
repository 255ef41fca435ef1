/*
 * Drives the global memory calls through their handles: a test allocates a block, locks it to
 * reach its bytes, resizes or frees it, and checks what the handle answers afterwards. The handle
 * stays the same through GlobalReAlloc while the address may change, so a pointer is taken anew
 * with GlobalLock after an unlocked block was resized. One test sets a process-wide limit to force
 * failures, and the last one runs the whole cycle from four threads at once.
 */
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Lifts the test limit again whatever the test did.
struct LimitGuard {
    // The limit outlives the test that set it. A failed ASSERT returns from the test at once, and
    // only a destructor still runs on that path; 0 means no limit.
    ~LimitGuard() { win::SetGlobalMemoryLimitForTesting(0); }
};

TEST(GlobalMemory, HandleSurvivesReallocationWithItsBytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(h, nullptr);
    auto* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "0123456789abcdef", 16);
    // GlobalUnlock answers whether the block is still locked, so false here means that the last
    // lock is gone, not that the call failed.
    EXPECT_FALSE(GlobalUnlock(h));

    // Growing from 16 bytes to 1 MiB may move the bytes, which is why the block is unlocked first
    // and p is fetched again below.
    ASSERT_EQ(GlobalReAlloc(h, 1 << 20, 0), h);
    EXPECT_EQ(GlobalSize(h), 1u << 20);
    p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "0123456789abcdef", 16), 0);
    // Any address inside the block leads back to the handle, not just its first byte.
    EXPECT_EQ(GlobalHandle(p + 100), h);
    GlobalUnlock(h);

    ASSERT_EQ(GlobalReAlloc(h, 4, 0), h);
    EXPECT_EQ(GlobalSize(h), 4u);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, LocksAreCountedInTheFlags) {
    HGLOBAL h = GlobalAlloc(GHND, 8);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    GlobalLock(h);
    GlobalLock(h);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalUnlock(h)); // still locked once
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h)); // not locked at all
    // The surplus unlock must leave the count at zero; a count that wrapped below it would show up
    // under this mask.
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(h);
}

TEST(GlobalMemory, ZeroInitClearsNewBlocksAndGrowth) {
    HGLOBAL h = GlobalAlloc(GHND, 64);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(p[i], 0) << i;
    // The pattern fills all 64 bytes, so after the shrink to 32 the bytes 32 to 63 may still hold
    // 0xAB. Growing must clear from the current size, 32, and not from the earlier 64.
    std::memset(p, 0xAB, 64);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 32, 0), h);
    ASSERT_EQ(GlobalReAlloc(h, 4096, GMEM_ZEROINIT), h);
    p = static_cast<unsigned char*>(GlobalLock(h));
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(p[i], 0xAB) << i;
    // Bytes beyond the old size are zero, also those that shrinking left behind.
    for (int i = 32; i < 4096; ++i)
        ASSERT_EQ(p[i], 0) << i;
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(GlobalMemory, LockedBlockDoesNotMoveAndGrowingItFails) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    void* p = GlobalLock(h);
    // The lock wins over GMEM_MOVEABLE: growing is refused so that p stays good, and the size
    // stays 16.
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);
    EXPECT_EQ(GlobalReAlloc(h, 8, 0), h); // shrinking stays in place
    EXPECT_EQ(GlobalLock(h), p);
    GlobalUnlock(h);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(GlobalMemory, FreedHandleIsNeverReusedOrReachable) {
    HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 32);
    // Looked at just before it is freed, as a caller does with its block.
    ASSERT_NE(GlobalLock(a), nullptr);
    EXPECT_EQ(GlobalSize(a), 32u);
    EXPECT_FALSE(GlobalUnlock(a));
    ASSERT_EQ(GlobalFree(a), nullptr);
    EXPECT_FALSE(GlobalUnlock(a));
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 32);
    // A new block of the same size must not get the old handle value, or a stale handle would
    // reach bytes of another owner.
    EXPECT_NE(a, b);
    EXPECT_EQ(GlobalLock(a), nullptr);
    EXPECT_EQ(GlobalSize(a), 0u);
    EXPECT_EQ(GlobalReAlloc(a, 64, 0), nullptr);
    EXPECT_EQ(GlobalFree(a), a); // failure answers the handle
    GlobalFree(b);
}

TEST(GlobalMemory, ModifyAndDiscard) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 32);
    // Not discardable yet: discarding fails.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), nullptr);
    // With GMEM_MODIFY only the flags change; the size of 0 is not applied, so the block keeps its
    // 32 bytes.
    ASSERT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_DISCARDABLE | GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalSize(h), 32u);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDABLE);
    ASSERT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
    EXPECT_EQ(GlobalLock(h), nullptr);
    // A discarded block comes back by reallocation, under the same handle.
    ASSERT_EQ(GlobalReAlloc(h, 16, GMEM_MOVEABLE), h);
    EXPECT_NE(GlobalLock(h), nullptr);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(GlobalMemory, TestLimitForcesFailureWithoutLosingTheBlock) {
    LimitGuard guard;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 100);
    ASSERT_NE(h, nullptr);
    auto* p = static_cast<char*>(GlobalLock(h));
    std::memset(p, 'x', 100);
    GlobalUnlock(h);

    // Both 5000-byte requests exceed 1000. The refused growth must leave the old 100 bytes in
    // place, checked below by the size and the last byte.
    win::SetGlobalMemoryLimitForTesting(1000);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 5000), nullptr);
    EXPECT_EQ(GlobalReAlloc(h, 5000, 0), nullptr);
    EXPECT_EQ(GlobalSize(h), 100u);
    p = static_cast<char*>(GlobalLock(h));
    EXPECT_EQ(p[99], 'x');
    GlobalUnlock(h);
    EXPECT_LE(GlobalCompact(0), 1000u);

    win::SetGlobalMemoryLimitForTesting(0);
    EXPECT_EQ(GlobalReAlloc(h, 5000, 0), h);
    EXPECT_GT(GlobalCompact(0), 0u);
    GlobalFree(h);
}

TEST(GlobalMemory, GlobalHandleOfForeignAddressIsNull) {
    int local = 0;
    EXPECT_EQ(GlobalHandle(&local), nullptr);
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 8);
    auto* p = static_cast<char*>(GlobalLock(h));
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_EQ(GlobalHandle(p + 8), nullptr); // one past the end is not the block
    GlobalUnlock(h);
    GlobalFree(h);
}

// The table is used from several threads at once (the lock is skipped only
// while the process has one thread): every block keeps its own bytes, and
// every handle works to its end.
TEST(GlobalMemory, BlocksStayWholeUnderSeveralThreads) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    // The threads count failures here instead of asserting. They hold a reference to this local,
    // so they must be joined before the test returns.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < kRounds; ++round) {
                // Sizes run from 16 to 215: round 30 in thread 2 gives (210 + 2) % 200 = 12, so 28
                // bytes.
                const DWORD size = 16 + static_cast<DWORD>((round * 7 + t) % 200);
                HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
                auto* bytes = static_cast<unsigned char*>(GlobalLock(h));
                if (bytes == nullptr) {
                    ++failures;
                    continue;
                }
                // Each thread fills with its own value, 1 to 4, so a byte from another thread's
                // block is recognised.
                std::memset(bytes, t + 1, size);
                GlobalUnlock(h);
                h = GlobalReAlloc(h, size * 2, GMEM_MOVEABLE);
                bytes = static_cast<unsigned char*>(GlobalLock(h));
                // Only the first half is compared, because growth without GMEM_ZEROINIT leaves the
                // new bytes undefined.
                for (DWORD k = 0; bytes != nullptr && k < size; ++k)
                    if (bytes[k] != t + 1) {
                        ++failures;
                        break;
                    }
                if (GlobalSize(h) != size * 2)
                    ++failures;
                GlobalUnlock(h);
                if (GlobalFree(h) != nullptr)
                    ++failures;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
