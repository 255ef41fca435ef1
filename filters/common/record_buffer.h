#pragma once
// The import block's record buffer (offset 27) for one IMFILTERFILE call:
// allocated (moveable, 65,500 bytes) when the block has none, locked while
// the object lives with its address at offset 29, and unlocked on every
// path. Freed again (offset 27 cleared) when the call asks for it, as after
// the last record.

#include "platform/iexdb/filter_blocks.h"

#include <cstddef>
#include <string_view>

namespace filters {

class cRecordBuffer {
public:
    explicit cRecordBuffer(IMCONTROLBLOCK& block);
    ~cRecordBuffer();
    cRecordBuffer(const cRecordBuffer&) = delete;
    cRecordBuffer& operator=(const cRecordBuffer&) = delete;

    // Whether the buffer could be had and locked, with room for a text.
    bool ok() const { return mText != nullptr && mCapacity > 0; }
    // The text, NUL-terminated ("" to begin with).
    char* text() const { return mText; }
    // The bytes the text may take, its NUL included: the buffer's size, at
    // most 65,500 (a buffer the caller made may be smaller; nothing is
    // written past it).
    std::size_t capacity() const { return mCapacity; }
    // Copies `value` with its NUL; false when it does not fit.
    bool Put(std::string_view value);
    // Unlocks the buffer now (offset 29 cleared); the text is no longer
    // there to be written.
    void Unlock();
    // Frees the buffer when the object goes.
    void FreeAfter() { mFree = true; }

private:
    IMCONTROLBLOCK& mBlock;
    char* mText = nullptr;
    std::size_t mCapacity = 0;
    bool mFree = false;
};

} // namespace filters
