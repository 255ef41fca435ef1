/*
 * Allocates global memory on construction, throwing when refused, and frees it on destruction
 * unless Release took the handle.
 */
#include "foundation/core/global_block.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/win/kernel.h"

cGlobalBlock::cGlobalBlock(WORD flags, DWORD bytes) : mHandle(GlobalAlloc(flags, bytes)) {
    if (!mHandle)
        throw cCodedException(0, kCodedKindRefused);
}

cGlobalBlock::~cGlobalBlock() {
    if (mHandle)
        GlobalFree(mHandle);
    mHandle = nullptr;
}
