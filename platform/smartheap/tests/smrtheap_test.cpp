/*
 * Drives the heap kit through its exported calls and judges them by their answers and by the error
 * records that reach the installed handler. The Kit fixture gives each test a fresh variable-size
 * pool, an empty record list and safety level 2. The handler's state is static, so tests clear the
 * records again where earlier calls may have left some. The out-of-memory test also steers the
 * handler, which can free a block, shrink a pool and ask for another try while the failing
 * allocation is still under way.
 */
#include "platform/smartheap/smrtheap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Records every error the kit reports; answers `retry` for out-of-memory.
struct Errors {
    // Static because the handler is a plain function pointer with no context argument to carry
    // state; Kit::SetUp resets all four fields.
    static inline std::vector<MEM_ERROR_INFO> seen;
    // How many more out-of-memory errors are answered with "try again"; at 0 the handler declines,
    // which lets the allocation fail instead of looping.
    static inline int retriesLeft = 0;
    static inline void* release = nullptr;
    static inline MEM_POOL shrink = 0;
    static MEM_BOOL Handler(MEM_ERROR_INFO* info) {
        // Copied, since the tests read the record after the failing call has returned.
        seen.push_back(*info);
        if (info->errorCode == MEM_OUT_OF_MEMORY && retriesLeft > 0) {
            --retriesLeft;
            if (release) {
                MEMFREEPTR(release);
                // Cleared so that a second retry does not free the same block twice.
                release = nullptr;
            }
            // Comes after the free: shrinking only gives back pages that hold no block in use.
            if (shrink)
                MEMPOOLSHRINK(shrink);
            return 1;
        }
        return 0;
    }
};

class Kit : public ::testing::Test {
protected:
    void SetUp() override {
        Errors::seen.clear();
        Errors::retriesLeft = 0;
        Errors::release = nullptr;
        Errors::shrink = 0;
        MEMSETERRORHANDLER(&Errors::Handler, 1);
        MEMSETSAFETYLEVEL(MEM_SAFETY_SOME, 1);
        mPool = MEMPOOLINIT(MEM_POOL_SHARED);
        ASSERT_NE(mPool, 0);
    }
    // Runs even when an ASSERT ends the test early, so the cap, which covers all pools, does not
    // leak into the next test.
    void TearDown() override {
        MEMPOOLFREE(mPool);
        MemSetTotalLimit(0);
        MEMREMOVEERRORHANDLER(&Errors::Handler, 1);
    }
    // The 0 for an empty list is the same value as MEM_NO_ERROR.
    WORD LastCode() const { return Errors::seen.empty() ? 0 : Errors::seen.back().errorCode; }

    MEM_POOL mPool = 0;
};

TEST_F(Kit, AllocatesZeroFilledBlocksOfTheAskedSize) {
    auto* p = static_cast<unsigned char*>(MEMALLOCPTR(mPool, 1000, MEM_ZEROINIT));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MEMSIZEPTR(p), 1000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(MEMCHECKPTR(mPool, p), 1);
    EXPECT_EQ(MEMCHECKPTR(0, p), 1);
    EXPECT_EQ(MEMFREEPTR(p), 1);
    EXPECT_TRUE(Errors::seen.empty());
}

TEST_F(Kit, BadPointersAreReportedAndNeverUsed) {
    char onStack[64] = {};
    void* freed = MEMALLOCPTR(mPool, 32, 0);
    void* overrun = MEMALLOCPTR(mPool, 40, 0);
    // Index 40 is the first byte after a 40-byte block, where the guard lies; level 2 from SetUp
    // is what makes a free look at it.
    static_cast<char*>(overrun)[40] = 'x'; // one byte past the end
    MEM_POOL fixed = MEMPOOLINITFS(24, 5, 1);
    void* fixedBlock = MEMALLOCFS(fixed);
    // Points into a live block, so the memory is readable but no header stands directly before the
    // address.
    void* inside = static_cast<char*>(MEMALLOCPTR(mPool, 64, 0)) + 8;
    ASSERT_EQ(MEMFREEPTR(freed), 1);

    struct Case {
        const char* name;
        void* block;
        WORD code;
    } cases[] = {
        {"null", nullptr, MEM_BAD_POINTER},
        {"not the kit's", onStack, MEM_BAD_POINTER},
        {"inside a block", inside, MEM_BAD_POINTER},
        {"freed", freed, MEM_DOUBLE_FREE},
        {"written past its end", overrun, MEM_OVERWRITE},
    };
    // Each pointer goes through a free and then a check. Getting the same code twice shows that
    // the refused free left the block's state as it was, and the size of 1 that a fault is
    // reported once per call.
    for (const Case& c : cases) {
        Errors::seen.clear();
        EXPECT_EQ(MEMFREEPTR(c.block), 0) << c.name;
        ASSERT_EQ(Errors::seen.size(), 1u) << c.name;
        EXPECT_EQ(Errors::seen[0].errorCode, c.code) << c.name;
        EXPECT_EQ(Errors::seen[0].function, MEM_FN_FREEPTR) << c.name;
        EXPECT_EQ(Errors::seen[0].value, reinterpret_cast<std::uintptr_t>(c.block)) << c.name;
        Errors::seen.clear();
        EXPECT_EQ(MEMCHECKPTR(0, c.block), 0) << c.name;
        EXPECT_EQ(LastCode(), c.code) << c.name;
    }

    // A fixed-size block given to the variable-size resize, and the wrong pools.
    Errors::seen.clear();
    EXPECT_EQ(MEMREALLOCPTR(fixedBlock, 100, 0), nullptr);
    EXPECT_EQ(LastCode(), MEM_WRONG_TASK_FS);
    EXPECT_EQ(MEMALLOCPTR(fixed, 10, 0), nullptr);
    EXPECT_EQ(LastCode(), MEM_WRONG_TASK_FS);
    // For a wrong pool the failing value is the pool handle, not the 10 bytes asked for.
    EXPECT_EQ(Errors::seen.back().value, fixed);
    EXPECT_EQ(MEMALLOCFS(mPool), nullptr);
    EXPECT_EQ(LastCode(), MEM_WRONG_TASK_VAR);
    EXPECT_EQ(MEMALLOCPTR(4000, 10, 0), nullptr);
    EXPECT_EQ(LastCode(), MEM_BAD_POOL);
    EXPECT_EQ(MEMALLOCPTR(mPool, 0, 0), nullptr);
    EXPECT_EQ(LastCode(), MEM_ALLOC_ZERO);
    // Above MEM_MAX_BLOCK_SIZE (0x7FFF0000), so it is refused as too big and not as out of memory.
    EXPECT_EQ(MEMALLOCPTR(mPool, 0xFFFFFFFFu, 0), nullptr);
    EXPECT_EQ(LastCode(), MEM_BLOCK_TOO_BIG);
    EXPECT_EQ(MEMPOOLFREE(fixed), 1);
}

TEST_F(Kit, ResizeKeepsTheBytesAndKillsTheOldAddress) {
    auto* p = static_cast<unsigned char*>(MEMALLOCPTR(mPool, 16, 1));
    std::memcpy(p, "0123456789abcdef", 16);
    // Hold the room after it, so growing must move.
    void* neighbour = MEMALLOCPTR(mPool, 16, 1);
    auto* q = static_cast<unsigned char*>(MEMREALLOCPTR(p, 5000, 1));
    ASSERT_NE(q, nullptr);
    ASSERT_NE(q, p);
    EXPECT_EQ(std::memcmp(q, "0123456789abcdef", 16), 0);
    // The last of the 4984 added bytes (16 to 4999), cleared because the flags are non-zero.
    EXPECT_EQ(q[4999], 0);
    EXPECT_EQ(MEMSIZEPTR(q), 5000u);
    Errors::seen.clear();
    // A resize that moves a block leaves the old address marked as freed, so using it reports the
    // same code as a double free.
    EXPECT_EQ(MEMSIZEPTR(p), 0u);
    EXPECT_EQ(LastCode(), MEM_DOUBLE_FREE);
    // Shrinking stays in place.
    EXPECT_EQ(MEMREALLOCPTR(q, 10, 0), q);
    EXPECT_EQ(MEMSIZEPTR(q), 10u);
    // Would fail if the shrink had left the guard out of step with the new size of 10.
    EXPECT_EQ(MEMPOOLCHECK(mPool), 1);
    MEMFREEPTR(neighbour);
    MEMFREEPTR(q);
}

TEST_F(Kit, WalkVisitsEveryBlockAndCheckFindsDamage) {
    void* a = MEMALLOCPTR(mPool, 100, 0);
    void* b = MEMALLOCPTR(mPool, 200, 0);
    void* c = MEMALLOCPTR(mPool, 300, 0);
    MEMFREEPTR(b);
    // The null entry starts the walk; the record is also the cursor, so it goes back unchanged
    // into each call.
    MEM_POOL_ENTRY entry{};
    std::vector<std::pair<void*, DWORD>> used;
    int freeBlocks = 0;
    WORD step;
    while ((step = MEMPOOLWALK(mPool, &entry)) == MEM_POOL_OK) {
        if (entry.isInUse)
            used.emplace_back(entry.entry, entry.size);
        else
            ++freeBlocks;
    }
    EXPECT_EQ(step, MEM_POOL_END);
    ASSERT_EQ(used.size(), 2u);
    // In this fresh pool the walk meets the blocks in the order they were allocated.
    EXPECT_EQ(used[0], std::make_pair(a, DWORD(100)));
    EXPECT_EQ(used[1], std::make_pair(c, DWORD(300)));
    // At least the hole left by b; unused room in the page may add more, so the exact count is
    // left open.
    EXPECT_GE(freeBlocks, 1);
    EXPECT_EQ(MEMPOOLCHECK(mPool), 1);

    // Writing a zero also shows that the guard does not begin with a zero byte, or the damage
    // would go unseen.
    static_cast<char*>(a)[100] = 0; // past the end of a
    Errors::seen.clear();
    EXPECT_EQ(MEMPOOLCHECK(mPool), 0);
    EXPECT_EQ(LastCode(), MEM_OVERWRITE);
    // Starts over from null; the loop body is empty because only the answer that ends the walk
    // matters.
    entry = {};
    while ((step = MEMPOOLWALK(mPool, &entry)) == MEM_POOL_OK) {
    }
    EXPECT_EQ(step, MEM_POOL_CORRUPT);
    // Four bytes into c is not a block's start, and that is reported as a bad argument even though
    // the pool is damaged.
    MEM_POOL_ENTRY stray{reinterpret_cast<char*>(c) + 4, mPool, 0, 0};
    EXPECT_EQ(MEMPOOLWALK(mPool, &stray), MEM_POOL_BAD_ARGUMENT);
}

TEST_F(Kit, FixedSizePoolsHandOutEqualBlocks) {
    // Size 0 is accepted for a fixed-size pool, unlike in MEMALLOCPTR, so the 0 from MEMSIZEPTR
    // below is the real size and not an error.
    MEM_POOL pool = MEMPOOLINITFS(0, 5, 1);
    ASSERT_NE(pool, 0);
    std::vector<void*> blocks;
    // Far more than the 5 blocks asked for at the start, so the pool has to grow.
    for (int i = 0; i < 300; ++i) {
        void* p = MEMALLOCFS(pool);
        ASSERT_NE(p, nullptr);
        blocks.push_back(p);
    }
    EXPECT_EQ(MEMSIZEPTR(blocks[0]), 0u);
    MEM_POOL_INFO info{};
    info.structSize = sizeof info;
    ASSERT_EQ(MEMPOOLINFO(pool, 0, &info), 1);
    EXPECT_EQ(info.isFixedSize, 1);
    EXPECT_EQ(info.blockSizeFS, 0u);
    EXPECT_EQ(info.isShared, 1);
    for (void* p : blocks)
        EXPECT_EQ(MEMFREEPTR(p), 1);
    EXPECT_EQ(MEMPOOLCHECK(pool), 1);
    std::uint64_t before = MemTotalBytes();
    EXPECT_GT(MEMPOOLSHRINK(pool), 0u);
    EXPECT_LT(MemTotalBytes(), before);
    // A pool that has given pages back must still be able to take new ones.
    EXPECT_NE(MEMALLOCFS(pool), nullptr);
    EXPECT_EQ(MEMPOOLFREE(pool), 1);
}

TEST_F(Kit, PoolInfoWantsARecordOfThirtyBytes) {
    MEM_POOL_INFO info{};
    info.structSize = 12;
    EXPECT_EQ(MEMPOOLINFO(mPool, 0, &info), 0);
    EXPECT_EQ(LastCode(), MEM_BAD_BUFFER);
    EXPECT_EQ(MEMPOOLINFO(mPool, 0, nullptr), 0);
    info.structSize = 30;
    ASSERT_EQ(MEMPOOLINFO(mPool, 0, &info), 1);
    EXPECT_EQ(info.isFixedSize, 0);
}

TEST_F(Kit, OutOfMemoryAsksTheHandlerAndRetries) {
    void* first = MEMALLOCPTR(mPool, 1000, 0); // the pool now holds one page
    ASSERT_NE(first, nullptr);
    // A cap equal to what is held refuses new pages, while blocks that fit in the present ones
    // still succeed.
    MemSetTotalLimit(MemTotalBytes());
    void* big = MEMALLOCPTR(mPool, 200000, 0);
    EXPECT_EQ(big, nullptr);
    ASSERT_EQ(Errors::seen.size(), 1u);
    EXPECT_EQ(Errors::seen[0].errorCode, MEM_OUT_OF_MEMORY);
    EXPECT_EQ(Errors::seen[0].value, 200000u);

    // The handler frees a block of another pool, gives its page back and asks
    // for a retry: the allocation then succeeds.
    MemSetTotalLimit(0);
    MEM_POOL other = MEMPOOLINIT(0);
    void* spare = MEMALLOCPTR(other, 300000, 0);
    ASSERT_NE(spare, nullptr);
    // Set while spare is still held, so the 300000 bytes for big fit only once spare's page has
    // gone back.
    MemSetTotalLimit(MemTotalBytes());
    Errors::seen.clear();
    Errors::retriesLeft = 1;
    Errors::release = spare;
    Errors::shrink = other;
    big = MEMALLOCPTR(mPool, 300000, 0);
    EXPECT_NE(big, nullptr);
    ASSERT_EQ(Errors::seen.size(), 1u);
    EXPECT_EQ(Errors::seen[0].errorCode, MEM_OUT_OF_MEMORY);
    MEMPOOLFREE(other);
}

TEST_F(Kit, FullSafetyCatchesWritesIntoFreedBlocks) {
#if defined(__SANITIZE_ADDRESS__) && ZV_POISON_FREED
    GTEST_SKIP() << "freed blocks are poisoned: the sanitizer catches the write itself";
#else
    // Raised before the free, because that is when the pattern is filled in; SetUp lowers it again
    // for the next test.
    MEMSETSAFETYLEVEL(MEM_SAFETY_FULL, 1);
    EXPECT_EQ(MemSafetyLevel(), MEM_SAFETY_FULL);
    auto* p = static_cast<char*>(MEMALLOCPTR(mPool, 64, 0));
    void* keep = MEMALLOCPTR(mPool, 64, 0); // stops p from joining the big free block
    MEMFREEPTR(p);
    p[3] = 'x'; // written into after it was freed
    Errors::seen.clear();
    EXPECT_EQ(MEMPOOLCHECK(mPool), 0);
    EXPECT_EQ(LastCode(), MEM_FREE_BLOCK_WRITE);
    // The record names the start of the block, not the damaged byte at p + 3.
    EXPECT_EQ(Errors::seen.back().value, reinterpret_cast<std::uintptr_t>(p));
    MEMFREEPTR(keep);
#endif
}

TEST_F(Kit, FreeingAPoolFreesItsBlocks) {
    MEM_POOL pool = MEMPOOLINIT(0);
    void* p = MEMALLOCPTR(pool, 50, 0);
    EXPECT_EQ(MEMPOOLFREE(pool), 1);
    Errors::seen.clear();
    EXPECT_EQ(MEMCHECKPTR(0, p), 0);
    // The block went with its pool, so it is reported as an unknown pointer and not as a double
    // free.
    EXPECT_EQ(LastCode(), MEM_BAD_POINTER);
    EXPECT_EQ(MEMPOOLFREE(pool), 0);
    EXPECT_EQ(LastCode(), MEM_BAD_POOL);
}

#if defined(__SANITIZE_ADDRESS__) && ZV_POISON_FREED
// In the poisoning build a caller that keeps the address of a moved block is
// stopped at its first use.
TEST_F(Kit, AMovedBlocksOldAddressIsPoisoned) {
    // Volatile keeps the compiler from dropping the store that has to trip the sanitizer.
    auto* p = static_cast<volatile char*>(MEMALLOCPTR(mPool, 16, 1));
    void* neighbour = MEMALLOCPTR(mPool, 16, 1);
    void* q = MEMREALLOCPTR(const_cast<char*>(p), 4000, 0);
    ASSERT_NE(q, p);
    // The statement runs in a child process, so this process lives on and can free its blocks.
    EXPECT_DEATH(p[0] = 1, "use-after-poison");
    MEMFREEPTR(q);
    MEMFREEPTR(neighbour);
}
#endif

} // namespace
