// The memory glue through its exports, with the heap kit loaded as it is in
// the program and the debug-output log read back.

#include "libsupport/virmem/tests/glue_fixture.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace {

using Lines = std::vector<std::string>;

// Upper and lower 32 bits in hex, each padded to at least four digits: 0x7F1234567890 gives
// "7F12:34567890" and 0x10 gives "0000:0010". The expected report texts below are built with it,
// so it has to match the library's own address format exactly.
std::string Address(const void* p) {
    char buffer[40];
    auto a = reinterpret_cast<std::uintptr_t>(p);
    std::snprintf(buffer, sizeof buffer, "%.4X:%.4X", unsigned(a >> 32), unsigned(a & 0xFFFFFFFF));
    return buffer;
}

// After handle 1 is freed the next call still answers 3, because a freed handle joins the end of
// the free list behind all those not yet used.
TEST_F(Glue, HandlesComeInOrderAndFreedOnesGoLast) {
    EXPECT_EQ(VYALLOC(10), 1u);
    EXPECT_EQ(VYALLOC(10), 2u);
    EXPECT_EQ(VYFREE(1), 1);
    EXPECT_EQ(VYALLOC(10), 3u);
}

TEST_F(Glue, AllHandlesInUseIsReportedWithTheirRealNumber) {
    VYSETDEBUGLEVEL(1);
    for (VYHANDLE expected = 1; expected <= VY_MAX_HANDLES; ++expected)
        ASSERT_EQ(VYALLOC(4), expected);
    // Reading the log also empties it, so this call throws away earlier lines and the comparison
    // below sees just the failed allocation's report.
    Log();
    EXPECT_EQ(VYALLOC(4), 0u);
    EXPECT_EQ(Log(),
              (Lines{"Attempt to allocate a handle has FAILED: all 8000 handles are allocated",
                     "Virmem function VYAlloc()", " ", " "}));
    // With every other handle taken, 4711 is the only one on the free list. It must be the next
    // one given out, and the call after that must fail again.
    EXPECT_EQ(VYFREE(4711), 1);
    EXPECT_EQ(VYALLOC(4), 4711u);
    EXPECT_EQ(VYALLOC(4), 0u);
}

TEST_F(Glue, FreeingAFreeHandleIsRefusedAndTheListStaysSound) {
    VYHANDLE a = VYALLOC(8), b = VYALLOC(8);
    ASSERT_EQ(VYFREE(a), 1);
    // A second free that was accepted would put the handle on the free list twice, and two later
    // allocations would then share it.
    EXPECT_EQ(VYFREE(a), 0);
    EXPECT_EQ(VYFREE(b), 1);
    // Each handle comes back once: two owners never share one.
    std::set<VYHANDLE> seen;
    // Both handles are free again, so exactly 8000 allocations must succeed and the next must
    // fail. insert().second is false for a handle seen before, which is how a duplicate would
    // show.
    for (int i = 0; i < 8000; ++i) {
        VYHANDLE h = VYALLOC(1);
        ASSERT_NE(h, 0u) << i;
        EXPECT_TRUE(seen.insert(h).second) << h;
    }
    EXPECT_EQ(VYALLOC(1), 0u);
}

TEST_F(Glue, OutOfRangeHandlesChangeNothing) {
    // 0 and 8001 lie just outside the valid range 1 to 8000; 0x10001 has a low word in range but a
    // non-zero high word. Each call must answer its failure value.
    for (VYHANDLE h : {0u, 8001u, 0x10001u, 0xFFFFFFFFu}) {
        EXPECT_EQ(VYLOCK(h), nullptr) << h;
        EXPECT_EQ(VYUNLOCK(h), 0) << h;
        EXPECT_EQ(VYGETLOCKCNT(h), 0) << h;
        EXPECT_EQ(VYSIZE(h), 0u) << h;
        EXPECT_EQ(VYFREE(h), 0) << h;
        EXPECT_EQ(VYREALLOC(h, 10), 0u) << h;
        // This call has no result to check; it only has to return without harm.
        VYCLRLOCKS(h);
    }
    EXPECT_EQ(VYLOCK(77), nullptr) << "a free handle has no block";
    EXPECT_EQ(VYGETLOCKCNT(77), 0);
}

TEST_F(Glue, LockCountsStopAt249) {
    VYHANDLE h = VYALLOC(16);
    void* first = VYLOCK(h);
    ASSERT_NE(first, nullptr);
    // With the lock above this makes 300 locks. Each one still answers the block's address, even
    // after the count has stopped rising.
    for (int i = 1; i < 300; ++i)
        ASSERT_EQ(VYLOCK(h), first);
    EXPECT_EQ(VYGETLOCKCNT(h), 249);
    // 248 unlocks take the count from 249 down to 1 and each answers 0. The next one reaches 0 and
    // answers 1, and one more at 0 answers 1 again without going below zero.
    for (int i = 1; i < 249; ++i)
        ASSERT_EQ(VYUNLOCK(h), 0) << i;
    EXPECT_EQ(VYUNLOCK(h), 1);
    EXPECT_EQ(VYUNLOCK(h), 1);
    EXPECT_EQ(VYGETLOCKCNT(h), 0);
    // Two locks are cleared by one call, whatever the count was.
    VYLOCK(h);
    VYLOCK(h);
    VYCLRLOCKS(h);
    EXPECT_EQ(VYGETLOCKCNT(h), 0);
}

TEST_F(Glue, ALockedHandleIsNotFreed) {
    VYSETDEBUGLEVEL(1);
    VYHANDLE h = VYALLOC(16);
    VYLOCK(h);
    EXPECT_EQ(VYFREE(h), 0);
    EXPECT_EQ(Log(), (Lines{"An attempt to free handle 1 has failed:  the handle is locked",
                            "Virmem function VYFree()", " ", " "}));
    // This lock succeeds and raises the count to 2, so two unlocks are needed before the free is
    // accepted.
    EXPECT_NE(VYLOCK(h), nullptr) << "still in use";
    VYUNLOCK(h);
    VYUNLOCK(h);
    EXPECT_EQ(VYFREE(h), 1);
    // A free that succeeds writes no report, even at debug level 1.
    EXPECT_TRUE(Log().empty());
}

TEST_F(Glue, BlocksStartZeroedAndResizesKeepTheirBytes) {
    VYHANDLE h = VYALLOC(100);
    auto* p = static_cast<unsigned char*>(VYLOCK(h));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], 0);
    EXPECT_EQ(VYSIZE(h), 100u);
    std::memset(p, 'x', 100);
    VYHANDLE blocker = VYALLOC(100); // so the block must move to grow
    // The handle stays the same although its block moves, so holders of the handle need not be
    // told; only addresses taken earlier become stale.
    ASSERT_EQ(VYREALLOC(h, 5000), h);
    EXPECT_EQ(VYSIZE(h), 5000u);
    auto* q = static_cast<unsigned char*>(VYLOCK(h));
    EXPECT_NE(q, p) << "the block moved; the caller locks again";
    // The first lock survived the resize and the second was added to it, giving 2.
    EXPECT_EQ(VYGETLOCKCNT(h), 2);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(q[i], 'x');
    EXPECT_EQ(VYVALIDATEPOINTER(p), 0) << "the old address is dead";
    EXPECT_EQ(VYVALIDATEPOINTER(q), 1);
    // Shrinking is allowed too, here with two locks still held.
    ASSERT_EQ(VYREALLOC(h, 10), h);
    EXPECT_EQ(VYSIZE(h), 10u);
    VYFREE(blocker);

    auto* ptr = static_cast<unsigned char*>(VYALLOCPTR(64));
    auto* norel = static_cast<unsigned char*>(VYALLOCNORELPTR(64));
    for (unsigned char* block : {ptr, norel}) {
        ASSERT_NE(block, nullptr);
        // The reported size is the size asked for, without the 98-byte origin record that follows
        // the caller's bytes.
        EXPECT_EQ(VYSIZEPTR(block), 64u);
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(block[i], 0);
    }
    std::memset(ptr, 'y', 64);
    auto* grown = static_cast<unsigned char*>(VYREALLOCPTR(ptr, 200000));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(VYSIZEPTR(grown), 200000u);
    // Index 63 is the last byte of the old 64-byte block, so finding 'y' there shows that the copy
    // reached its end.
    EXPECT_EQ(grown[63], 'y');
    EXPECT_EQ(VYFREEPTR(grown), 1);
    EXPECT_EQ(VYFREENORELPTR(norel), 1);
    EXPECT_EQ(VYFREEPTR(nullptr), 0);
    EXPECT_EQ(VYVALIDATEHEAP(), 1);
}

TEST_F(Glue, SmallPointerBlocksComeFromFixedSizePools) {
    struct Case {
        // 319 is the largest size served by a fixed-size pool, and 320 is the first that is not. A
        // request for 0 bytes still gets a valid block.
        DWORD size;
        bool fixed;
    } cases[] = {{0, true}, {1, true}, {319, true}, {320, false}, {5000, false}};
    for (const Case& c : cases) {
        auto* p = static_cast<unsigned char*>(VYALLOCFSPTR(c.size));
        ASSERT_NE(p, nullptr) << c.size;
        EXPECT_EQ(VYSIZEPTR(p), c.size);
        for (DWORD i = 0; i < c.size; ++i)
            ASSERT_EQ(p[i], 0);
        EXPECT_EQ(VYVALIDATEPOINTER(p), 1);
    }
    Log();
    VYDEBUGINFO();
    Lines lines = Log();
    // Each comparison adds 0 or 1. The first counts lines that contain the pool heading, the
    // second lines that begin with "Pointer:  ", since rfind from position 0 can match only at the
    // start.
    int fixedPools = 0, pointerLines = 0;
    for (const std::string& line : lines) {
        fixedPools += line.find("Fixed Size Heap Information") != std::string::npos;
        pointerLines += line.rfind("Pointer:  ", 0) == 0;
    }
    EXPECT_EQ(fixedPools, 3) << "pools for 0, 1 and 319 bytes";
    // One line for each of the five blocks at least; the check leaves room for other pointers in
    // the report.
    EXPECT_GE(pointerLines, 5);
    EXPECT_EQ(VYVALIDATEHEAP(), 1);
}

TEST_F(Glue, The32ndTaskIsRefused) {
    // 31 registrations fit and the 32nd is refused, so at most 31 tasks are registered at once.
    // When task 5 leaves, its place can be taken by task 32.
    for (int i = 1; i <= 31; ++i) {
        PretendTask(i);
        ASSERT_EQ(VYTASKREGISTER(), 1) << i;
    }
    PretendTask(32);
    EXPECT_EQ(VYTASKREGISTER(), 0);
    EXPECT_EQ(VYTASKUNREGISTER(), 0) << "task 32 is not registered";
    PretendTask(5);
    EXPECT_EQ(VYTASKUNREGISTER(), 1);
    PretendTask(32);
    EXPECT_EQ(VYTASKREGISTER(), 1);
}

TEST_F(Glue, KitErrorsBecomeReports) {
    VYSETDEBUGLEVEL(1);
    char onStack[16];
    void* freed = VYALLOCPTR(10);
    auto* overrun = static_cast<char*>(VYALLOCPTR(10));
    void* fixed = VYALLOCFSPTR(24);
    VYFREEPTR(freed);
    overrun[10 + 98] = 1; // past the block and its record

    // Each case is a call that must fail together with the full report expected from it.
    // 0xFFFFFF00 is printed as a signed number, -256, which is the size asked for before the
    // origin record is added.
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string text;
    } cases[] = {
        {"invalid", [&] { VYFREEPTR(onStack); },
         "Invalid memory pointer " + Address(onStack) +
             " passed to SmartHeap function MemFreePtr()."},
        {"freed", [&] { VYFREEPTR(freed); },
         "Previously freed memory block " + Address(freed) +
             " passed to SmartHeap function MemFreePtr()."},
        {"overrun", [&] { VYSIZEPTR(overrun); },
         "Corrupt memory block " + Address(overrun) +
             " found by SmartHeap function MemSizePtr(). A write past allocated bounds has "
             "overwritten this block."},
        {"fixed-size block resized", [&] { EXPECT_EQ(VYREALLOCPTR(fixed, 500), nullptr); },
         "Fixed-size memory block " + Address(fixed) +
             " passed to SmartHeap variable-size block function MemReallocPtr()."},
        {"too large", [&] { EXPECT_EQ(VYALLOCPTR(0xFFFFFF00u), nullptr); },
         "Attempt to allocate a memory block of size -256, which is too large for SmartHeap "
         "function MemAllocPtr()."},
    };
    for (const Case& c : cases) {
        // Drops whatever was logged before, so that the lines read next belong to this call alone.
        Log();
        c.call();
        Lines lines = Log();
        // The report, broken into lines the log keeps, then two blank lines.
        ASSERT_GE(lines.size(), 3u) << c.name;
        std::string text;
        // Stopping two lines early leaves out the closing blank lines. Joining the pieces must
        // give the original text exactly, so breaking a long report may neither lose nor add a
        // character, and no piece may be longer than 128.
        for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), 128u);
            text += lines[i];
        }
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(lines[lines.size() - 2], " ");
        EXPECT_EQ(lines.back(), " ");
    }
    // Silent at level 0.
    VYSETDEBUGLEVEL(0);
    // Bad pointers are still recognised at level 0 and answered with 0; only the report is
    // missing.
    EXPECT_EQ(VYVALIDATEPOINTER(freed), 0);
    EXPECT_EQ(VYVALIDATEPOINTER(onStack), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(Glue, HeapChecksFindOverwrittenBlocks) {
    VYHANDLE h = VYALLOC(50);
    EXPECT_EQ(VYVALIDATEHEAP(), 1);
    auto* p = static_cast<char*>(VYLOCK(h));
    // Offset 50 + 98 = 148 is the first byte after the caller's 50 bytes and the 98-byte record.
    // The kit's check must notice a change there.
    p[50 + 98] = 0; // past the block and its record
    EXPECT_EQ(VYVALIDATEHEAP(), 0);
    Log();
    VYDEBUGINFO();
    Lines lines = Log();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "This heap is CORRUPTED"), lines.end());
}

TEST_F(Glue, DebugInfoDescribesTheHeaps) {
    VYHANDLE a = VYALLOC(100), b = VYALLOC(200);
    void* blockB = VYLOCK(b);
    // Locked and unlocked at once to learn the address while leaving the count at 0; the other
    // handle stays locked so that its line shows 1.
    void* blockA = VYLOCK(a);
    VYUNLOCK(a);
    void* p = VYALLOCPTR(1000);
    Log();
    VYDEBUGINFO();
    Lines lines = Log();
    ASSERT_GT(lines.size(), 20u);
    // Position of the first line equal to the text. A missing line gives lines.size(), which is
    // why results are compared with that number before they are used as an index.
    auto at = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    const std::string general =
        "***********************  General Heap Information  ***********************";
    const std::string handles =
        "***********************  Handle Heap Information  ***********************";
    ASSERT_LT(at(general), at(handles));
    ASSERT_LT(at(handles), long(lines.size()));
    EXPECT_EQ(lines[at(general) + 2], "Variable size allocations in this heap");
    EXPECT_EQ(lines[at(general) + 3], "Heap is shared");
    // The report gives the size with the origin record: 1000 + 98 = 1098. In the same way the
    // handles of 100 and 200 bytes show as 198 and 298 below.
    EXPECT_NE(at("Pointer:  " + Address(p) + "   Allocation size: 1098 bytes   In use flag:  1"),
              long(lines.size()));
    // The checks below use fixed distances from this heading, so a line added to or taken from the
    // report's handle part shifts them all.
    long h = at(handles);
    EXPECT_EQ(lines[h + 5],
              "============  Allocation information for the Handle heap  ============");
    EXPECT_EQ(lines[h + 6], "Handle: " + std::to_string(a) + "   Pointer: " + Address(blockA) +
                                "   Size: 198 bytes   LockCnt: 0");
    EXPECT_EQ(lines[h + 7], "Handle: " + std::to_string(b) + "   Pointer: " + Address(blockB) +
                                "   Size: 298 bytes   LockCnt: 1");
    EXPECT_EQ(lines[h + 8], " ");
    // Only the stable part of the line is compared, since the total number of blocks depends on
    // the kit.
    EXPECT_EQ(lines[h + 9].find(" blocks in heap,  2 blocks used") != std::string::npos, true)
        << lines[h + 9];
    EXPECT_NE(lines[h + 11].find("percent memory utilization"), std::string::npos);
    EXPECT_NE(lines[lines.size() - 3].find(" SYSTEM bytes free in Windows"), std::string::npos);
    EXPECT_EQ(lines.back(), " ");
}

TEST_F(Glue, DebugLevelsSetTheKitsSafety) {
    struct Case {
        WORD before, level;
        WORD safety;
    } cases[] = {{1, 2, 3}, {0, 2, 2}, {2, 1, 3}, {1, 0, 2}, {1, 0x0100, 2}, {0, 0x0201, 3}};
    for (const Case& c : cases) {
        VYSETDEBUGLEVEL(c.before);
        VYSETDEBUGLEVEL(c.level);
        EXPECT_EQ(KitSafety(), c.safety) << c.before << " then " << c.level;
    }
    VYSETERRORDETECT(0);
    EXPECT_EQ(VYGETERRORDETECT(), 0);
}

TEST_F(Glue, LeakReportsListATasksOwnBlocks) {
    VYSETDEBUGLEVEL(2);
    PretendTask(1);
    VYTASKREGISTER();
    VYHANDLE mine = VYALLOC(100);
    // The report must show "grid.cpp", so the directory part of the path is dropped.
    VYDBGSETHNDLINFO(mine, "src/grid.cpp", 42);
    void* minePtr = VYALLOCFSPTR(30);
    PretendTask(2);
    VYTASKREGISTER();
    // Belongs to task 2 and must be absent from task 1's report; the comparison of all lines at
    // the end would fail if it appeared.
    VYHANDLE theirs = VYALLOC(7);
    PretendTask(1);
    FileOnly();
    ASSERT_EQ(VYTASKUNREGISTER(), 1);
    Lines lines = FileOnly();
    // Handles are listed before pointers, and sizes are those asked for: 100 and 30, without the
    // record.
    Lines expected{" ",
                   " ",
                   "===========================================",
                   "Lost blocks for this Area (or Application):",
                   "===========================================",
                   " ",
                   " ",
                   " ",
                   "Lost handle: " + std::to_string(mine),
                   "created in grid.cpp on line 42",
                   "size of block is 100 bytes",
                   " ",
                   "Stack trace:"};
    // The record holds five stack entries, and the report prints all five even when they are
    // empty.
    for (int i = 0; i < 5; ++i)
        expected.push_back("0000:0000 in         ");
    for (const std::string& line :
         {std::string(" "), std::string(" "), "Lost pointer:  p == " + Address(minePtr),
          std::string("created in unknown on line 0"), std::string("size of block is 30 bytes"),
          std::string(" "), std::string("Stack trace:")})
        expected.push_back(line);
    for (int i = 0; i < 5; ++i)
        expected.push_back("0000:0000 in         ");
    EXPECT_EQ(lines, expected);
    (void)theirs;
}

TEST_F(Glue, AreasReportOnlyTheBlocksMadeInThem) {
    VYSETDEBUGLEVEL(2);
    VYTASKREGISTER();
    // Made before the new area starts, so the first dump must leave it out.
    VYHANDLE before = VYALLOC(10);
    VYDBGSTARTNEWAREA();
    VYHANDLE inside = VYALLOC(20);
    FileOnly();
    VYDBGDUMPAREABLOCKS();
    Lines lines = FileOnly();
    auto has = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(has("Lost handle: " + std::to_string(inside)));
    EXPECT_FALSE(has("Lost handle: " + std::to_string(before)));

    // A task that never registered reports every block.
    PretendTask(9);
    // This dump lists blocks from before and after the area's start, because a task with no
    // registration has no area to limit it.
    VYDBGDUMPAREABLOCKS();
    lines = FileOnly();
    EXPECT_TRUE(has("Lost handle: " + std::to_string(inside)));
    EXPECT_TRUE(has("Lost handle: " + std::to_string(before)));

    // Below level 2 nothing is reported.
    VYSETDEBUGLEVEL(1);
    VYDBGDUMPAREABLOCKS();
    EXPECT_TRUE(FileOnly().empty());
}

TEST_F(Glue, TheTerminatorWaitsForTheLastTask) {
    VYSETDEBUGLEVEL(2);
    PretendTask(1);
    VYTASKREGISTER();
    PretendTask(2);
    VYTASKREGISTER();
    void* p = VYALLOCPTR(100);
    // Called while tasks 1 and 2 are both registered, so it must leave the pools and the block
    // alone.
    _VYTERMINATOR();
    EXPECT_EQ(VYVALIDATEPOINTER(p), 1) << "another task is still registered: the pools stay";
    VYTASKUNREGISTER();
    PretendTask(1);
    VYTASKUNREGISTER();
    // Drops the reports written as the tasks unregistered, so the lost pointer found below must
    // come from the terminator itself.
    FileOnly();
    _VYTERMINATOR();
    Lines lines = FileOnly();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Lost pointer:  p == " + Address(p)),
              lines.end());
    EXPECT_EQ(KitBytes(), 0u) << "every pool is freed";
    // The next call starts the library afresh.
    EXPECT_EQ(VYALLOC(1), 1u);
}

TEST_F(Glue, TheReserveAnswersTheFirstShortageWithoutABox) {
    ASSERT_EQ(VYRESERVEMEM(200000), 1);
    EXPECT_EQ(VYRESERVEMEM(10), 0) << "one reserve at a time";
    // From here the kit can get no more memory from outside, so the 150000 bytes can come only
    // from giving up the 200000-byte reserve.
    LimitKitToWhatItHolds();
    void* p = VYALLOCPTR(150000);
    EXPECT_NE(p, nullptr);
    VYENDPREFLIGHT();
}

// Handlers are plain function pointers and cannot carry state, so their call counts, sizes and the
// spare block are kept in globals.
WORD gCalls[4];
DWORD gSizes[4];
void* gSpare = nullptr;
// The comma expression counts the call and then answers 0, meaning nothing was freed, so the next
// handler is asked.
WORD FirstHandler(DWORD size) {
    gSizes[0] = size;
    return ++gCalls[0], 0;
}
// Frees the spare block and answers 1, which makes the library try the allocation again and ask no
// further handler.
WORD FreeingHandler(DWORD size) {
    gSizes[1] = size;
    ++gCalls[1];
    VYFREEPTR(gSpare);
    return 1;
}
WORD UnusedHandler(DWORD) {
    return ++gCalls[2], 1;
}

TEST_F(Glue, HandlersAreAskedInOrderUntilOneFreesMemory) {
    // The spare is larger than the 250000 bytes requested later, so freeing it leaves enough room
    // for the retry under the limit.
    gSpare = VYALLOCPTR(300000);
    ASSERT_EQ(VYINSTALLOOMHANDLER(&FirstHandler), 1);
    ASSERT_EQ(VYINSTALLOOMHANDLER(&FreeingHandler), 1);
    ASSERT_EQ(VYINSTALLOOMHANDLER(&UnusedHandler), 1);
    LimitKitToWhatItHolds();
    EXPECT_NE(VYALLOCPTR(250000), nullptr);
    EXPECT_EQ(gCalls[0], 1);
    EXPECT_EQ(gCalls[1], 1);
    EXPECT_EQ(gCalls[2], 0);
    EXPECT_EQ(gSizes[0], 250000u) << "the size the caller asked for";
    VYREMOVEOOMHANDLER(&FirstHandler);
    VYREMOVEOOMHANDLER(&FreeingHandler);
    VYREMOVEOOMHANDLER(&UnusedHandler);
    // The same handler may be installed many times and takes a place each time, so 32 copies fill
    // the chain and a further handler is refused until a removal makes room.
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(VYINSTALLOOMHANDLER(&UnusedHandler), 1) << i;
    EXPECT_EQ(VYINSTALLOOMHANDLER(&FirstHandler), 0);
    VYREMOVEOOMHANDLER(&UnusedHandler);
    EXPECT_EQ(VYINSTALLOOMHANDLER(&FirstHandler), 1);
}

TEST_F(Glue, GlobalBlocksForTheClassLibrary) {
    HGLOBAL mem = OSTVMOSALLOC(64);
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(OSTVMOSGETSIZE(mem), 64u);
    auto* p = static_cast<unsigned char*>(OSTVMOSLOCK(mem));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[63], 0);
    EXPECT_EQ(OSTVMOSUNLOCK(mem), 1);
    // Resizing may answer a different handle, so the result replaces the old one.
    mem = OSTVMOSRESIZE(mem, 128);
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(OSTVMOSGETSIZE(mem), 128u);
    EXPECT_EQ(OSTVMOSFREE(mem), 1);
    EXPECT_EQ(OSTVMOSFREE(nullptr), 0);
    // Resizing no block at all allocates a new one, whereas freeing none answers 0.
    HGLOBAL fresh = OSTVMOSRESIZE(nullptr, 10);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(OSTVMOSGETSIZE(fresh), 10u);
    EXPECT_EQ(OSTVMOSFREE(fresh), 1);
}

TEST_F(Glue, CarriesTheTextsOfItsReports) {
    // The strings are resources of the library, not of the test program, so the module is found
    // from the address of one of its exports.
    HINSTANCE self = win::ModuleFromAddress(reinterpret_cast<const void*>(&VYALLOC));
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {{2,
                  "Insufficient Windows memory for allocation of %ld bytes.  Please close one or "
                  "more windows or applications."},
                 {512, "Zevra Memory Manager"},
                 {1010, "MemPoolInit()"},
                 {1094, "MemSetSafetyLevel()"}};
    for (const Case& c : cases) {
        char buffer[200];
        // LoadString copies the stored text as it is, so the %ld in message 2 is compared
        // unformatted.
        LoadString(self, c.id, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.text) << c.id;
    }
}

} // namespace
