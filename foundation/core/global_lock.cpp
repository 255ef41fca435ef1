/*
 * Locks a global block on construction and unlocks it on destruction; a failed lock throws, so no
 * unlock follows.
 */
#include "foundation/core/global_lock.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/win/kernel.h"

cGlobalLock::cGlobalLock(HGLOBAL handle) : mHandle(handle), mAddress(GlobalLock(handle)) {
    if (!mAddress)
        throw cCodedException(0, kCodedKindRefused);
}

cGlobalLock::~cGlobalLock() {
    GlobalUnlock(mHandle);
}
