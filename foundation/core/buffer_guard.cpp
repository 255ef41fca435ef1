/*
 * Ties a buffer to a caller's variable by keeping the variable's address, so the destructor frees
 * whatever the variable holds by then, and the variable must outlive the guard.
 */
#include "foundation/core/buffer_guard.h"

#include "platform/gkr/counted_text.h"
#include "platform/ostrel/coded_exception.h"

namespace {
int gFailingAllocations = 0;
} // namespace

void FailBufferAllocationsForTesting(int count) {
    gFailingAllocations = count > 0 ? count : 0;
}

cBufferGuard::cBufferGuard(char*& buffer, WORD bytes) : mBuffer(&buffer) {
    // Nulled first, because the throw below skips the destructor.
    buffer = nullptr;
    void* block = nullptr;
    if (gFailingAllocations > 0)
        --gFailingAllocations;
    else
        block = gkr::MemAlloc(bytes);
    if (!block)
        throw cCodedException::NoMemory(bytes);
    buffer = static_cast<char*>(block);
}

cBufferGuard::cBufferGuard(char*& buffer) : mBuffer(&buffer) {}

cBufferGuard::~cBufferGuard() {
    gkr::MemFree(*mBuffer);
    *mBuffer = nullptr;
}
