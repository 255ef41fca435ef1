#pragma once
// cGlobalLock: a lock on a block of global memory for the length of a block
// of code; the block is unlocked when it ends, normally or by an exception.
// Locks count, so guards over one handle nest.

#include "foundation/core/exc_object.h"

#include "platform/win/wintypes.h"

class cGlobalLock : public cExcObject {
public:
    // GlobalLock of the handle; a null address (a bad or discarded handle)
    // throws cCodedException (0, 0) and nothing is unlocked for it.
    explicit cGlobalLock(HGLOBAL handle);
    cGlobalLock(const cGlobalLock&) = delete;
    cGlobalLock& operator=(const cGlobalLock&) = delete;
    ~cGlobalLock() override;

    HGLOBAL GetHandle() const { return mHandle; }
    void* Get() const { return mAddress; }

private:
    HGLOBAL mHandle;
    void* mAddress;
};
