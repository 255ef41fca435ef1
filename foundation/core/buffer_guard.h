#pragma once
// cBufferGuard: owns a buffer of the class library's memory (MemAlloc) held in
// a caller's variable, for the length of a block. The buffer is freed and the
// variable set to null when the block ends, normally or by an exception.

#include "platform/ostrel/object.h"

#include "platform/win/wintypes.h"

class cBufferGuard : public cObject {
public:
    // Allocates `bytes` bytes (zero-filled) into the variable. When there is
    // no memory, throws cCodedException (bytes, 1) and the variable stays
    // null; nothing is released for the half-built guard.
    cBufferGuard(char*& buffer, WORD bytes);
    // Takes charge of a buffer the caller already allocated with MemAlloc
    // (null is allowed).
    explicit cBufferGuard(char*& buffer);
    cBufferGuard(const cBufferGuard&) = delete;
    cBufferGuard& operator=(const cBufferGuard&) = delete;
    ~cBufferGuard() override;

private:
    char** mBuffer;
};

// For tests: makes the next `count` allocations of buffer guards fail as if
// memory had run out (0 turns it off).
void FailBufferAllocationsForTesting(int count);
