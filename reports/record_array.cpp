/*
 * Keeps fixed-size records packed in one byte vector, with record i at byte i * record size. Set
 * enlarges the block through Grow and Reserve until its index fits, while Get turns down an index
 * past the room. Failed allocations leave through RefuseBytes as a single exception type.
 */
#include "reports/record_array.h"

#include "platform/ostrel/coded_exception.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

constexpr WORD kMemoryKind = 1;

[[noreturn]] void RefuseBytes(std::size_t bytes) {
    // The exception takes a DWORD, so a larger size is shown as the largest DWORD instead of
    // losing its high bits.
    const std::size_t shown = std::min<std::size_t>(bytes, std::numeric_limits<DWORD>::max());
    throw cCodedException(static_cast<DWORD>(shown), kMemoryKind,
                          "a report's run records could not get their memory");
}

} // namespace

cRecordArray::cRecordArray(std::size_t recordSize, std::size_t capacity)
    : mRecordSize(std::max<std::size_t>(recordSize, 1)),
      mGrowth(std::max<std::size_t>(capacity, 1)) {
    Reserve(mGrowth);
}

cRecordArray::~cRecordArray() = default;

void cRecordArray::Reserve(std::size_t capacity) {
    // Dividing the limit keeps the check itself from overflowing.
    if (capacity > std::numeric_limits<std::size_t>::max() / mRecordSize)
        RefuseBytes(std::numeric_limits<std::size_t>::max());
    const std::size_t bytes = capacity * mRecordSize;
    try {
        mData.resize(bytes);
    } catch (const std::bad_alloc&) {
        RefuseBytes(bytes);
    } catch (const std::length_error&) {
        RefuseBytes(bytes);
    }
    // Set only once resize has succeeded, so a throw leaves capacity and block in step.
    mCapacity = capacity;
}

WORD cRecordArray::Get(std::size_t index, void* destination) const {
    if (index >= mCapacity)
        return 0;
    std::memcpy(destination, mData.data() + index * mRecordSize, mRecordSize);
    return 1;
}

WORD cRecordArray::Set(std::size_t index, const void* source) {
    // With a growth of 20, setting index 45 in a new array grows it twice, to 60.
    while (index >= mCapacity)
        Grow();
    std::memcpy(mData.data() + index * mRecordSize, source, mRecordSize);
    return 1;
}

WORD cRecordArray::Grow() {
    if (mCapacity > std::numeric_limits<std::size_t>::max() - mGrowth)
        RefuseBytes(std::numeric_limits<std::size_t>::max());
    Reserve(mCapacity + mGrowth);
    return 1;
}
