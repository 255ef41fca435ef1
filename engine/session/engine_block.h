#pragma once
// Growable engine blocks: the blocks that the engine fills with results of
// unknown length and enlarges through _EXPANDHANDLE. A block is named by a
// 32-bit value, a movable global memory handle whose high word is 0; it
// belongs to no session.
//
// EngineBlock owns one for the length of one wrapper: allocated here, freed
// when the holder goes (on the failure path too), so no wrapper leaks a
// block when an engine status is thrown.

#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <cstddef>
#include <memory>

// A new zero-filled block of `size` bytes; 0 when no memory.
DWORD AllocEngineBlock(DWORD size);
// Unlocks up to five times, then frees; 0 is ignored.
void FreeEngineBlock(DWORD block);
// The block's bytes, locked; null for 0.
void* LockEngineBlock(DWORD block);
void UnlockEngineBlock(DWORD block);
// The block grown (or shrunk) to `size`, moved if need be; 0 when it cannot
// be, the old block then unchanged.
DWORD ReAllocEngineBlock(DWORD block, DWORD size);
// The block's size; 0 for 0.
DWORD EngineBlockSize(DWORD block);

class EngineBlock {
public:
    // Allocates `size` bytes; throws cCodedException(size, kind 1) when no
    // memory can be had, before any engine call is made.
    explicit EngineBlock(DWORD size);
    ~EngineBlock();
    EngineBlock(const EngineBlock&) = delete;
    EngineBlock& operator=(const EngineBlock&) = delete;

    // The block as the engine takes it.
    DWORD Value() const { return mBlock; }
    DWORD Size() const;

    // The zero-terminated text at the block's start, never read past the
    // block's end (a text without its zero ends at the block's end).
    cString Text() const;
    // `count` texts one after the other; stops at the block's end.
    std::unique_ptr<cOrderedCollection> CountedList(std::size_t count) const;
    // The texts up to the first empty one (or the block's end).
    std::unique_ptr<cOrderedCollection> TerminatedList() const;

private:
    template <class F> void Walk(F&& each) const;

    DWORD mBlock = 0;
};
