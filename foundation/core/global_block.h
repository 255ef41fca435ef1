#pragma once
// cGlobalBlock: a block of global memory allocated for the length of a block
// of code and freed when it ends, normally or by an exception.

#include "foundation/core/exc_object.h"

#include "platform/win/wintypes.h"

class cGlobalBlock : public cExcObject {
public:
    // GlobalAlloc with these flags and size; a refusal throws
    // cCodedException (0, 0).
    cGlobalBlock(WORD flags, DWORD bytes);
    cGlobalBlock(const cGlobalBlock&) = delete;
    cGlobalBlock& operator=(const cGlobalBlock&) = delete;
    ~cGlobalBlock() override;

    HGLOBAL GetHandle() const { return mHandle; }
    // Hands the block over: the guard frees nothing at its end.
    HGLOBAL Release() {
        HGLOBAL handle = mHandle;
        mHandle = nullptr;
        return handle;
    }

private:
    HGLOBAL mHandle = nullptr;
};
