/*
 * Holds the import block's record buffer locked for one object's life and copies record text into
 * it, with a null mText standing for a buffer that could not be had or has been unlocked.
 */
#include "filters/common/record_buffer.h"

#include "platform/win/kernel.h"

#include <cstring>

namespace filters {

cRecordBuffer::cRecordBuffer(IMCONTROLBLOCK& block) : mBlock(block) {
    const bool made = mBlock.recordBuffer == nullptr;
    if (made)
        mBlock.recordBuffer = GlobalAlloc(GMEM_MOVEABLE, IE_RECORD_BUFFER_SIZE);
    if (mBlock.recordBuffer == nullptr)
        return;
    mText = static_cast<char*>(GlobalLock(mBlock.recordBuffer));
    if (mText == nullptr) {
        // A buffer made here that cannot be used is not left in the block.
        if (made) {
            GlobalFree(mBlock.recordBuffer);
            mBlock.recordBuffer = nullptr;
        }
        return;
    }
    mCapacity = GlobalSize(mBlock.recordBuffer);
    if (mCapacity > IE_RECORD_BUFFER_SIZE)
        mCapacity = IE_RECORD_BUFFER_SIZE;
    if (mCapacity > 0)
        mText[0] = '\0';
    mBlock.recordText = mText;
}

cRecordBuffer::~cRecordBuffer() {
    // Unlock reads the handle from the block, so it has to run before the handle is freed and
    // cleared.
    Unlock();
    if (mFree && mBlock.recordBuffer != nullptr) {
        GlobalFree(mBlock.recordBuffer);
        mBlock.recordBuffer = nullptr;
    }
}

bool cRecordBuffer::Put(std::string_view value) {
    // The NUL needs a byte too, hence >=: with a capacity of 10 the longest value that fits is 9
    // bytes.
    if (!ok() || value.size() >= mCapacity)
        return false;
    std::memcpy(mText, value.data(), value.size());
    mText[value.size()] = '\0';
    return true;
}

void cRecordBuffer::Unlock() {
    if (mText == nullptr)
        return;
    GlobalUnlock(mBlock.recordBuffer);
    mText = nullptr;
    mBlock.recordText = nullptr;
}

} // namespace filters
