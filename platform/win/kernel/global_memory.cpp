// Global memory: a table of blocks reached through handles that are never
// reused, so that a handle stays valid across reallocation and a stale one
// fails instead of reaching another block.
#include "platform/win/kernel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include <sys/single_threaded.h>

namespace {

struct Block {
    char* data = nullptr; // null when the size is 0 or the block is discarded
    std::size_t size = 0;
    std::size_t room = 0; // bytes allocated at data (at least size)
    UINT flags = 0;       // the GMEM_ flags the block was made or modified with
    unsigned locks = 0;
    bool discarded = false;
};

// The block of the handle found last, kept at hand: a caller locks, sizes
// and unlocks one block many times in a row. The table's entries stay in
// place until erased, and erasing one clears what is kept here. Read
// without the table's lock only while the process has one thread.
constinit std::uintptr_t gLastId = 0;
constinit Block* gLastBlock = nullptr;

// The block of `h` when it is the one found last and the process has one
// thread (null otherwise: none is kept while gLastId is 0): the quick answer
// of the calls that only look at a block.
inline Block* LastFoundAlone(HGLOBAL h) {
    return __libc_single_threaded && reinterpret_cast<std::uintptr_t>(h) == gLastId ? gLastBlock
                                                                                    : nullptr;
}

class GlobalHeap {
public:
    // Made once and never destroyed: blocks live until the process ends, as
    // a task's global memory did, and code that frees a block while statics
    // are being destroyed at exit must still find the table.
    static GlobalHeap& instance() {
        static GlobalHeap* heap = new GlobalHeap;
        return *heap;
    }

    std::mutex mutex;
    std::unordered_map<std::uintptr_t, Block> blocks;
    std::map<const char*, std::uintptr_t> byAddress;
    std::uintptr_t nextId = 1;
    std::size_t total = 0;
    std::size_t limit = 0;

    // Handles are id * 16 + 4: never 0, never reused, never a small integer.
    static std::uintptr_t idOf(HGLOBAL h) { return reinterpret_cast<std::uintptr_t>(h); }
    HGLOBAL newHandle() {
        const std::uintptr_t value = nextId++ * 16 + 4;
        return reinterpret_cast<HGLOBAL>(value);
    }

    // The block of a handle, the last one found kept at hand.
    Block* find(HGLOBAL h) {
        if (idOf(h) == gLastId && gLastId != 0)
            return gLastBlock;
        auto it = blocks.find(idOf(h));
        if (it == blocks.end())
            return nullptr;
        gLastId = it->first;
        gLastBlock = &it->second;
        return gLastBlock;
    }
    void erase(std::unordered_map<std::uintptr_t, Block>::iterator it) {
        if (it->first == gLastId) {
            gLastId = 0;
            gLastBlock = nullptr;
        }
        blocks.erase(it);
    }

    bool allowed(std::size_t oldRoom, std::size_t newRoom) const {
        if (limit == 0)
            return true;
        return total - oldRoom + newRoom <= limit;
    }

    // Storage for `bytes`: malloc'd, or null for 0 bytes. False when refused.
    bool obtain(std::size_t bytes, char*& data) {
        data = nullptr;
        if (bytes == 0)
            return true;
        if (!allowed(0, bytes))
            return false;
        data = static_cast<char*>(std::malloc(bytes));
        return data != nullptr;
    }
};

// The table's lock, taken once the process has more than one thread. While
// it has one alone no other can be inside the table, and the lock's two
// atomic operations would be most of a lock, size or unlock call, which a
// caller makes for every record it passes on.
class cTableLock {
public:
    explicit cTableLock(std::mutex& mutex) : mMutex(__libc_single_threaded ? nullptr : &mutex) {
        if (mMutex != nullptr)
            mMutex->lock();
    }
    ~cTableLock() {
        if (mMutex != nullptr)
            mMutex->unlock();
    }
    cTableLock(const cTableLock&) = delete;
    cTableLock& operator=(const cTableLock&) = delete;

private:
    std::mutex* mMutex;
};

// Windows measures blocks in DWORDs; a request beyond what a LONG offset can
// reach is refused rather than wrapped.
constexpr std::size_t kLargestBlock = 0x7FFFFFFF;

} // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (bytes > kLargestBlock)
        return nullptr;
    auto& heap = GlobalHeap::instance();
    cTableLock lock(heap.mutex);
    Block block;
    if (!heap.obtain(bytes, block.data))
        return nullptr;
    if (block.data && (flags & GMEM_ZEROINIT))
        std::memset(block.data, 0, bytes);
    block.size = block.room = bytes;
    block.flags = flags & ~(GMEM_ZEROINIT | GMEM_MODIFY);
    HGLOBAL h = heap.newHandle();
    heap.total += block.room;
    if (block.data)
        heap.byAddress[block.data] = GlobalHeap::idOf(h);
    heap.blocks.emplace(GlobalHeap::idOf(h), block);
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
    auto& heap = GlobalHeap::instance();
    cTableLock lock(heap.mutex);
    Block* block = heap.find(mem);
    if (!block)
        return nullptr;

    if (flags & GMEM_MODIFY) {
        // Only the block's kind changes; its size and bytes stay.
        const UINT kept = block->flags & ~(GMEM_MOVEABLE | GMEM_DISCARDABLE);
        block->flags = kept | (flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE));
        return mem;
    }

    if (bytes == 0 && (flags & GMEM_MOVEABLE)) {
        // Discarding: only an unlocked, discardable block. The handle stays.
        if (block->locks != 0 || !(block->flags & GMEM_DISCARDABLE))
            return nullptr;
        if (block->data)
            heap.byAddress.erase(block->data);
        std::free(block->data);
        heap.total -= block->room;
        block->data = nullptr;
        block->size = block->room = 0;
        block->discarded = true;
        return mem;
    }
    if (bytes > kLargestBlock)
        return nullptr;

    const std::size_t oldSize = block->size;
    if (bytes <= block->room && block->data) {
        // Shrinking, or growing within the room: the block stays where it is.
        block->size = bytes;
    } else if (bytes == 0) {
        if (block->data)
            heap.byAddress.erase(block->data);
        std::free(block->data);
        heap.total -= block->room;
        block->data = nullptr;
        block->size = block->room = 0;
    } else {
        // A locked block never moves: its locked address must stay good.
        if (block->locks != 0 && block->data)
            return nullptr;
        if (!heap.allowed(block->room, bytes))
            return nullptr;
        char* moved = static_cast<char*>(std::realloc(block->data, bytes));
        if (!moved)
            return nullptr;
        if (block->data)
            heap.byAddress.erase(block->data);
        heap.byAddress[moved] = GlobalHeap::idOf(mem);
        heap.total = heap.total - block->room + bytes;
        block->data = moved;
        block->size = block->room = bytes;
    }
    block->discarded = false;
    if ((flags & GMEM_ZEROINIT) && bytes > oldSize)
        std::memset(block->data + oldSize, 0, bytes - oldSize);
    return mem;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    auto& heap = GlobalHeap::instance();
    cTableLock lock(heap.mutex);
    auto it = heap.blocks.find(GlobalHeap::idOf(mem));
    if (it == heap.blocks.end())
        return mem; // failure answers the handle
    Block& block = it->second;
    if (block.data)
        heap.byAddress.erase(block.data);
    std::free(block.data);
    heap.total -= block.room;
    heap.erase(it);
    return nullptr;
}

namespace {

// What the calls that look at one block do with it (null: the handle has none).
void* LockBlock(Block* block) {
    // A discarded block, or one of 0 bytes, has no address to lock.
    if (!block || !block->data)
        return nullptr;
    if (block->locks < GMEM_LOCKCOUNT)
        ++block->locks;
    return block->data;
}

BOOL UnlockBlock(Block* block) {
    if (!block || block->locks == 0)
        return FALSE;
    --block->locks;
    return block->locks != 0 ? TRUE : FALSE;
}

DWORD SizeOfBlock(Block* block) {
    return block ? static_cast<DWORD>(block->size) : 0;
}

// `use` done with the handle's block, found in the table under its lock; kept
// out of the callers so that their quick path sets up no more than it needs.
template <typename Use> __attribute__((noinline)) auto WithBlock(HGLOBAL mem, Use use) {
    auto& heap = GlobalHeap::instance();
    cTableLock lock(heap.mutex);
    return use(heap.find(mem));
}

} // namespace

void* GlobalLock(HGLOBAL mem) {
    if (Block* block = LastFoundAlone(mem))
        return LockBlock(block);
    return WithBlock(mem, LockBlock);
}

BOOL GlobalUnlock(HGLOBAL mem) {
    if (Block* block = LastFoundAlone(mem))
        return UnlockBlock(block);
    return WithBlock(mem, UnlockBlock);
}

DWORD GlobalSize(HGLOBAL mem) {
    if (Block* block = LastFoundAlone(mem))
        return SizeOfBlock(block);
    return WithBlock(mem, SizeOfBlock);
}

UINT GlobalFlags(HGLOBAL mem) {
    auto& heap = GlobalHeap::instance();
    cTableLock lock(heap.mutex);
    Block* block = heap.find(mem);
    if (!block)
        return 0;
    UINT flags = block->locks & GMEM_LOCKCOUNT;
    if (block->flags & GMEM_DISCARDABLE)
        flags |= GMEM_DISCARDABLE;
    if (block->discarded)
        flags |= GMEM_DISCARDED;
    return flags;
}

HGLOBAL GlobalHandle(const void* address) {
    auto& heap = GlobalHeap::instance();
    cTableLock lock(heap.mutex);
    const char* p = static_cast<const char*>(address);
    auto it = heap.byAddress.upper_bound(p);
    if (it == heap.byAddress.begin())
        return nullptr;
    --it;
    auto found = heap.blocks.find(it->second);
    if (found == heap.blocks.end())
        return nullptr;
    const Block& block = found->second;
    if (!block.data || p >= block.data + block.size)
        return nullptr;
    return reinterpret_cast<HGLOBAL>(it->second);
}

DWORD GlobalCompact(DWORD) {
    std::size_t limit = 0;
    std::size_t used = 0;
    {
        auto& heap = GlobalHeap::instance();
        cTableLock lock(heap.mutex);
        limit = heap.limit;
        used = heap.total;
    }
    if (limit != 0)
        return static_cast<DWORD>(std::min<std::size_t>(limit - std::min(limit, used), 0x7FFFFFFF));
    const std::uint64_t available = win::AvailableMemory();
    return available ? static_cast<DWORD>(std::min<std::uint64_t>(available, 0x7FFFFFFF))
                     : 0x7FFFFFFF;
}

void hmemcpy(void* dest, const void* src, long count) {
    if (count > 0)
        std::memmove(dest, src, static_cast<std::size_t>(count));
}

namespace win {

void SetGlobalMemoryLimitForTesting(std::size_t bytes) {
    auto& heap = GlobalHeap::instance();
    cTableLock lock(heap.mutex);
    heap.limit = bytes;
}

} // namespace win
