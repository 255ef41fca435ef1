/*
 * Allocates, locks, grows and frees global memory blocks that are passed around as 32-bit values,
 * and reads zero-terminated texts out of them. EngineBlock holds one such block from construction
 * to destruction. Its three readers share Walk, which locks the block, hands out one text after
 * another and stops when the block ends or the reader's callback answers false. The readers copy
 * the texts into cString objects, so their results outlive both the lock and the block.
 */
#include "engine/session/engine_block.h"

#include "platform/ostrel/coded_exception.h"

#include "platform/win/kernel.h"

#include <cstdint>
#include <cstring>

namespace {

// Widens the value with zeros on a 64-bit build, which gives back the exact handle because
// AllocEngineBlock hands out only handles that fit in 32 bits.
HGLOBAL ToGlobal(DWORD block) {
    return reinterpret_cast<HGLOBAL>(static_cast<std::uintptr_t>(block));
}

} // namespace

DWORD AllocEngineBlock(DWORD size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!memory)
        return 0;
    const auto value = reinterpret_cast<std::uintptr_t>(memory);
    if (value > 0xFFFFFFFFu) {
        // The engine names blocks by 32-bit values; one that does not fit
        // would reach another block.
        GlobalFree(memory);
        return 0;
    }
    return static_cast<DWORD>(value);
}

void FreeEngineBlock(DWORD block) {
    if (!block)
        return;
    HGLOBAL memory = ToGlobal(block);
    // Stops as soon as the lock count is zero, so a block locked twice is unlocked twice and an
    // unlocked one not at all.
    for (int i = 0; i < 5 && (GlobalFlags(memory) & GMEM_LOCKCOUNT) != 0; ++i)
        GlobalUnlock(memory);
    GlobalFree(memory);
}

void* LockEngineBlock(DWORD block) {
    return block ? GlobalLock(ToGlobal(block)) : nullptr;
}

void UnlockEngineBlock(DWORD block) {
    if (block)
        GlobalUnlock(ToGlobal(block));
}

DWORD ReAllocEngineBlock(DWORD block, DWORD size) {
    if (!block)
        return 0;
    HGLOBAL grown = GlobalReAlloc(ToGlobal(block), size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    const auto value = reinterpret_cast<std::uintptr_t>(grown);
    return value > 0xFFFFFFFFu ? 0 : static_cast<DWORD>(value);
}

// GlobalSize reports the allocated size, which may be larger than the size asked for.
DWORD EngineBlockSize(DWORD block) {
    return block ? GlobalSize(ToGlobal(block)) : 0;
}

EngineBlock::EngineBlock(DWORD size) : mBlock(AllocEngineBlock(size)) {
    if (!mBlock)
        throw cCodedException::NoMemory(size);
}

EngineBlock::~EngineBlock() {
    FreeEngineBlock(mBlock);
}

DWORD EngineBlock::Size() const {
    return EngineBlockSize(mBlock);
}

namespace {

// Locks a block for the length of a read.
class BlockLock {
public:
    explicit BlockLock(DWORD block) : mBlock(block) {
        mBytes = static_cast<const char*>(LockEngineBlock(block));
        mSize = mBytes ? EngineBlockSize(block) : 0;
    }
    ~BlockLock() {
        if (mBytes)
            UnlockEngineBlock(mBlock);
    }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;

    const char* Bytes() const { return mBytes; }
    std::size_t Size() const { return mSize; }

private:
    DWORD mBlock;
    const char* mBytes = nullptr;
    std::size_t mSize = 0;
};

} // namespace

template <class F> void EngineBlock::Walk(F&& each) const {
    BlockLock lock(mBlock);
    if (!lock.Bytes())
        throw cCodedException(0, kCodedKindRefused, "The engine block could not be locked.");
    std::size_t at = 0;
    // For the five bytes A, B, 0, C, 0 the texts are AB at 0 and C at 3, and the walk ends at 5.
    // Without the last zero, C runs to the block's end and the step past it still ends the loop.
    while (at < lock.Size()) {
        const void* end = std::memchr(lock.Bytes() + at, 0, lock.Size() - at);
        std::size_t length =
            end ? static_cast<const char*>(end) - (lock.Bytes() + at) : lock.Size() - at;
        if (!each(std::string_view(lock.Bytes() + at, length)))
            return;
        at += length + 1;
    }
}

cString EngineBlock::Text() const {
    cString text;
    Walk([&](std::string_view item) {
        text = item;
        return false;
    });
    return text;
}

std::unique_ptr<cOrderedCollection> EngineBlock::CountedList(std::size_t count) const {
    auto list = std::make_unique<cOrderedCollection>(cCollection::Ownership::Owns, 10);
    // The callback below adds a text before it compares counts, so a count of 0 would otherwise
    // yield one text.
    if (count == 0)
        return list;
    Walk([&](std::string_view item) {
        list->Add(std::make_unique<cString>(item));
        return list->Count() < count;
    });
    return list;
}

std::unique_ptr<cOrderedCollection> EngineBlock::TerminatedList() const {
    auto list = std::make_unique<cOrderedCollection>(cCollection::Ownership::Owns, 10);
    Walk([&](std::string_view item) {
        // A new block is zero-filled, so one that nothing was written to gives an empty list.
        if (item.empty())
            return false;
        list->Add(std::make_unique<cString>(item));
        return true;
    });
    return list;
}
