// The memory glue's report half: heap descriptions, heap checks, the debug
// level and break switch, areas, origin records and leak reports.

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "libsupport/virmem/memory_glue.h"

using namespace virmem;

namespace {

constexpr std::size_t kLineMax = 300;

// The attribute lets the compiler check the arguments against the format. vsnprintf cuts a longer
// text at 299 characters and always ends it.
[[gnu::format(printf, 1, 2)]] void Line(const char* format, ...) {
    char buffer[kLineMax];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    DisplayLine(buffer);
}
void Blank() {
    DisplayLine(" ");
}

// Works like Line but goes to the file-only output, which is where the leak reports are written.
[[gnu::format(printf, 1, 2)]] void FileLine(const char* format, ...) {
    char buffer[kLineMax];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    DisplayFileOnly(buffer);
}

unsigned High(const void* p) {
    return static_cast<unsigned>(AddressHigh(p));
}
unsigned Low(const void* p) {
    return static_cast<unsigned>(AddressLow(p));
}

// Reads byte by byte, low byte first, because a record at the end of a block may lie at an odd
// address: 0x34, 0x12 gives 0x1234.
WORD LoadLE16(const std::uint8_t* at) {
    return static_cast<WORD>(at[0] | (at[1] << 8));
}

// An origin record unpacked into strings and numbers, so the reports need not know its byte
// layout.
struct Origin {
    std::string file;
    WORD line = 0;
    WORD area = 0;
    WORD task = 0;
    struct Frame {
        std::string module;
        WORD first = 0;
        WORD second = 0;
    } stack[kOriginStackEntries];
};

// Reads the origin record at the end of a block of `kitSize` bytes; the
// caller has made sure the block is at least as long as the record.
Origin ReadOrigin(const void* block, DWORD kitSize) {
    const auto* r = static_cast<const std::uint8_t*>(block) + (kitSize - kOriginSize);
    Origin o;
    // The length is bounded by the field, so a name that has lost its terminator is not read past
    // it.
    o.file.assign(reinterpret_cast<const char*>(r),
                  strnlen(reinterpret_cast<const char*>(r), kOriginFileBytes - 1));
    o.line = LoadLE16(r + kOriginLineAt);
    o.area = LoadLE16(r + kOriginAreaAt);
    o.task = LoadLE16(r + kOriginTaskAt);
    for (std::size_t i = 0; i < kOriginStackEntries; ++i) {
        // Each stack entry is a module name of fixed width followed by two 16-bit values.
        const auto* e = r + kOriginStackAt + i * kOriginStackEntryBytes;
        o.stack[i].module.assign(reinterpret_cast<const char*>(e),
                                 strnlen(reinterpret_cast<const char*>(e), kOriginModuleBytes - 1));
        o.stack[i].first = LoadLE16(e + kOriginModuleBytes);
        o.stack[i].second = LoadLE16(e + kOriginModuleBytes + 2);
    }
    return o;
}

// A null task wants every block whatever its area. Otherwise the task must match and the area must
// be at least the given one: for area 2, blocks of areas 2 and 3 are wanted and those of area 1
// are not.
bool Wanted(const Origin& o, WORD area, HTASK task) {
    if (task == nullptr)
        return true;
    return !(o.area < area || o.task != TaskWord(task));
}

// An entry still zeroed from WriteOrigin prints as 0000:0000 with a blank name.
void StackTrace(const Origin& o) {
    FileLine(" ");
    FileLine("Stack trace:");
    for (const auto& frame : o.stack)
        FileLine("%04X:%04X in %-8s", frame.first, frame.second, frame.module.c_str());
}

void LeakPointers(MEM_POOL pool, WORD area, HTASK task) {
    State& s = TheState();
    if (pool == 0)
        return;
    // The walk keeps its place in this entry, so it starts zeroed and the loop must not change it.
    MEM_POOL_ENTRY entry{};
    while (s.kit.poolWalk(pool, &entry) == MEM_POOL_OK) {
        // The reserve is the glue's own and carries no record.
        if (!entry.isInUse || entry.entry == s.reserve || entry.size < kOriginSize)
            continue;
        Origin o = ReadOrigin(entry.entry, entry.size);
        if (!Wanted(o, area, task))
            continue;
        FileLine(" ");
        FileLine(" ");
        FileLine("Lost pointer:  p == %04X:%04X", High(entry.entry), Low(entry.entry));
        FileLine("created in %s on line %u", o.file.c_str(), unsigned(o.line));
        // The record is taken off, so the size is the one the caller asked for.
        FileLine("size of block is %ld bytes", long(entry.size - kOriginSize));
        StackTrace(o);
    }
}

// Describes one heap in two passes: first its kind, then a walk that lists and counts its blocks.
// Sizes here are the kit's and include the origin records, unlike those in the leak reports.
void DescribePool(const char* title, MEM_POOL pool, bool isHandlePool) {
    State& s = TheState();
    if (pool == 0)
        return;
    MEM_POOL_INFO info{};
    // Set before the call, so the kit can tell which layout of the structure it is filling.
    info.structSize = sizeof info;
    if (!s.kit.poolInfo(pool, 0, &info))
        return;
    Blank();
    DisplayLine(title);
    Blank();
    if (info.isFixedSize)
        Line("Fixed size heap allocating blocks of %d bytes", int(info.blockSizeFS));
    else
        DisplayLine("Variable size allocations in this heap");
    DisplayLine(info.isShared ? "Heap is shared" : "Heap is private to application");
    Blank();
    if (isHandlePool) {
        DisplayLine("============  Allocation information for the Handle heap  ============");
        // The handle heap is listed from the handle table, since only the table knows handle
        // numbers and lock counts. The walk below then just counts its blocks.
        for (WORD h = 1; h <= VY_MAX_HANDLES; ++h) {
            const HandleEntry& e = s.handles[h];
            if (e.block != nullptr)
                Line("Handle: %u   Pointer: %.4X:%.4X   Size: %ld bytes   LockCnt: %u", unsigned(h),
                     High(e.block), Low(e.block), long(s.kit.sizePtr(e.block)),
                     unsigned(e.lockCount));
        }
    } else {
        DisplayLine("============  Pointer information for this heap  ============");
    }
    long blocks = 0, used = 0, bytesFree = 0, bytesAllocated = 0;
    MEM_POOL_ENTRY entry{};
    WORD step;
    // The last result is kept after the loop, because it tells a finished walk from a broken one.
    while ((step = s.kit.poolWalk(pool, &entry)) == MEM_POOL_OK) {
        if (!isHandlePool)
            Line("Pointer:  %.4X:%.4X   Allocation size: %ld bytes   In use flag:  %d",
                 High(entry.entry), Low(entry.entry), long(entry.size), int(entry.isInUse));
        ++blocks;
        if (entry.isInUse) {
            ++used;
            bytesAllocated += entry.size;
        } else {
            bytesFree += entry.size;
        }
    }
    Blank();
    // Totals are shown only when the walk reached the end; after a broken walk they would cover
    // just part of the heap.
    if (step != MEM_POOL_END) {
        DisplayLine("This heap is CORRUPTED");
    } else {
        Line("%ld blocks in heap,  %ld blocks used", blocks, used);
        Line("%ld bytes free,  %ld bytes allocated", bytesFree, bytesAllocated);
        // An empty heap is wholly unused.
        double total = double(bytesFree) + double(bytesAllocated);
        // With 300 bytes free and 100 allocated this prints 25.00.
        Line("%.2f percent memory utilization",
             total > 0 ? double(bytesAllocated) * 100.0 / total : 0.0);
    }
    Blank();
    Blank();
}

// Names the source of a block in its origin record.
void SetOriginSource(void* block, DWORD kitSize, LPCSTR fileName, WORD line) {
    // A block shorter than the record has no place for it, and the subtraction below would wrap.
    if (block == nullptr || kitSize < kOriginSize)
        return;
    auto* r = static_cast<std::uint8_t*>(block) + (kitSize - kOriginSize);
    const char* name = fileName ? fileName : "unknown";
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    // The whole field is cleared first, so nothing of a longer earlier name remains and the last
    // byte stays a terminator. Area and task in the record are left as WriteOrigin set them.
    std::memset(r, 0, kOriginFileBytes);
    std::memcpy(r, name, strnlen(name, kOriginFileBytes - 1));
    r[kOriginLineAt] = static_cast<std::uint8_t>(line & 0xFF);
    r[kOriginLineAt + 1] = static_cast<std::uint8_t>(line >> 8);
}

} // namespace

namespace virmem {

// Lists live blocks that match the area and task, and does so only at debug level 2. The heading
// is written before the search, so it appears even when nothing was lost.
void LeakReport(WORD area, HTASK task) {
    State& s = TheState();
    if (s.reportLevel != 2)
        return;
    FileLine(" ");
    FileLine(" ");
    FileLine("===========================================");
    FileLine("Lost blocks for this Area (or Application):");
    FileLine("===========================================");
    FileLine(" ");
    // Handle blocks are found through the table, so that the report can name the handle and not
    // just a pointer.
    for (WORD h = 1; h <= VY_MAX_HANDLES; ++h) {
        const HandleEntry& e = s.handles[h];
        if (e.block == nullptr)
            continue;
        DWORD kitSize = s.kit.sizePtr(e.block);
        if (kitSize < kOriginSize)
            continue;
        Origin o = ReadOrigin(e.block, kitSize);
        if (!Wanted(o, area, task))
            continue;
        FileLine(" ");
        FileLine(" ");
        FileLine("Lost handle: %u", unsigned(h));
        FileLine("created in %s on line %u", o.file.c_str(), unsigned(o.line));
        FileLine("size of block is %ld bytes", long(kitSize - kOriginSize));
        StackTrace(o);
    }
    // Pools of sizes that were never requested are still 0, and LeakPointers passes over them.
    for (MEM_POOL pool : s.fixedPools)
        LeakPointers(pool, area, task);
    LeakPointers(s.generalPool, area, task);
}

} // namespace virmem

VIRMEM_API WORD VYVALIDATEHEAP() {
    try {
        if (!EnsureStarted())
            return 0;
        State& s = TheState();
        // Fixed-size pools are made on demand, so a 0 here is no error; the three pools below
        // exist once the start has succeeded.
        for (MEM_POOL pool : s.fixedPools)
            if (pool != 0 && !s.kit.poolCheck(pool))
                return 0;
        for (MEM_POOL pool : {s.noRelPool, s.generalPool, s.handlePool})
            if (!s.kit.poolCheck(pool))
                return 0;
        return 1;
    } catch (...) {
        return 0;
    }
}

VIRMEM_API void VYSETDEBUGLEVEL(WORD level) {
    if (!EnsureStarted())
        return;
    State& s = TheState();
    // Only the low byte counts, so 0x0102 acts as level 2. Level 2 turns on the leak reports and
    // leaves the kit's safety level as it was, while the other levels set it.
    switch (level & 0xFF) {
    case 2:
        s.reportLevel = 2;
        break;
    case 1:
        s.kit.setSafetyLevel(MEM_SAFETY_FULL, 1);
        s.reportLevel = 1;
        break;
    default:
        s.kit.setSafetyLevel(MEM_SAFETY_SOME, 1);
        s.reportLevel = 0;
        break;
    }
}

VIRMEM_API void VYDEBUGINFO() {
    try {
        if (!EnsureStarted())
            return;
        State& s = TheState();
        // Asked before DisplayWindow, which may itself take memory for a new window.
        DWORD systemFree = GlobalCompact(0);
        DisplayWindow();
        for (MEM_POOL pool : s.fixedPools)
            DescribePool("***********************  Fixed Size Heap Information  "
                         "***********************",
                         pool, false);
        DescribePool("***********************  General Heap Information  ***********************",
                     s.generalPool, false);
        DescribePool("***********************  Handle Heap Information  ***********************",
                     s.handlePool, true);
        Line("%ld SYSTEM bytes free in Windows", long(systemFree));
        Blank();
        Blank();
    } catch (...) {
    }
}

VIRMEM_API void VYSETERRORDETECT(WORD flag) {
    if (EnsureStarted())
        TheState().breakFlag = flag;
}

VIRMEM_API WORD VYGETERRORDETECT() {
    return EnsureStarted() ? TheState().breakFlag : 0;
}

// Raises the area number of the calling task. WriteOrigin stamps it into later blocks, so
// VYDBGDUMPAREABLOCKS can tell them from older ones. A task that is not registered has no number
// to raise.
VIRMEM_API void VYDBGSTARTNEWAREA() {
    if (!EnsureStarted())
        return;
    int slot = SlotOf(GetCurrentTask());
    if (slot >= 0)
        TheState().tasks[slot].area++;
}

// Closes the task's current area and lists what is left of it. In area 2 the number drops to 1,
// and the blocks stamped 2 or higher are reported.
VIRMEM_API void VYDBGDUMPAREABLOCKS() {
    try {
        if (!EnsureStarted())
            return;
        HTASK task = GetCurrentTask();
        int slot = SlotOf(task);
        if (slot < 0) {
            // A task without a slot has no area, so the blocks of all tasks are reported.
            LeakReport(0, nullptr);
            return;
        }
        WORD area = TheState().tasks[slot].area;
        // An area closed more often than opened stays at 0 rather than wrapping.
        TheState().tasks[slot].area = static_cast<WORD>(area > 0 ? area - 1 : 0);
        LeakReport(area, task);
    } catch (...) {
    }
}

VIRMEM_API void VYDBGSETPTRINFO(void* block, LPCSTR fileName, WORD line) {
    try {
        if (!EnsureStarted() || block == nullptr)
            return;
        State& s = TheState();
        // The reserve is allocated without an origin record, so there is nothing to name.
        if (block == s.reserve)
            return;
        // A pointer that is not a live block is ignored without a report.
        s.quiet++;
        bool live = s.kit.checkPtr(0, block) == 1;
        // The size is asked only for a live block; a 0 makes no difference otherwise, as
        // SetOriginSource is then not called.
        DWORD kitSize = live ? s.kit.sizePtr(block) : 0;
        s.quiet--;
        if (live)
            SetOriginSource(block, kitSize, fileName, line);
    } catch (...) {
    }
}

VIRMEM_API void VYDBGSETHNDLINFO(VYHANDLE handle, LPCSTR fileName, WORD line) {
    try {
        if (!EnsureStarted() || handle < 1 || handle > VY_MAX_HANDLES)
            return;
        State& s = TheState();
        void* block = s.handles[handle].block;
        // The table holds a pointer only while the handle is in use, so no further check of the
        // block is needed.
        if (block != nullptr)
            SetOriginSource(block, s.kit.sizePtr(block), fileName, line);
    } catch (...) {
    }
}
