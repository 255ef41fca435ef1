#pragma once
// cRecordArray: a growable array of fixed-size records in one block of
// memory. It starts with room for `capacity` records and grows by that many
// each time a record beyond its room is set. Sizes are checked against
// overflow; there is no other limit on how many records it holds.

#include "platform/win/wintypes.h"

#include <cstddef>
#include <vector>

class cRecordArray {
public:
    // Room for `capacity` records of `recordSize` bytes (each at least 1).
    // A block that cannot be had, or whose size does not fit, throws
    // cCodedException (the bytes asked for, kind 1).
    cRecordArray(std::size_t recordSize, std::size_t capacity);
    virtual ~cRecordArray();

    // Copies record `index` to `destination`: 1, or 0 when the index lies
    // beyond the room.
    virtual WORD Get(std::size_t index, void* destination) const;
    // Grows until the index lies inside the room, then copies `source` into
    // record `index`: 1. A growth that fails throws as the constructor does
    // and leaves the array as it was.
    virtual WORD Set(std::size_t index, const void* source);
    // Adds room for the growth's records: 1, or throws as above.
    virtual WORD Grow();

    std::size_t GetCapacity() const { return mCapacity; }
    std::size_t GetRecordSize() const { return mRecordSize; }

private:
    void Reserve(std::size_t capacity);

    std::vector<BYTE> mData;
    std::size_t mRecordSize;
    std::size_t mCapacity = 0;
    std::size_t mGrowth;
};
