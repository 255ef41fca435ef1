#pragma once
// A growable engine block owned for the length of one wrapper: allocated with
// the session's block operations, freed when the holder goes (on the failure
// path too), so no wrapper leaks a block when an engine status is thrown.

#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <cstddef>
#include <memory>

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
