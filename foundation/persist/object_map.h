#pragma once
// cObjectMap: the object stream's hash map from a nonzero key to a value.
// Writing maps the address of an object's persistable part to its index;
// reading maps an object index to its cStreamRef. Keys are unsigned (64 bits
// wide, so that two addresses never share a key; an index is below 2^22).
//
// A key goes to slot key mod N when that slot is empty; otherwise to slot
// (key x 46,195,421) mod N, using the low 32 bits of the product, and on by
// one slot at a time past slots that hold other keys. The map doubles before
// an insertion when it holds more than N / 2 entries.

#include "platform/win/wintypes.h"

#include <cstdint>
#include <utility>
#include <vector>

inline constexpr DWORD kObjectMapCapacity = 256;
inline constexpr std::uint32_t kObjectMapSecondHash = 0x02C0E2DD; // 46,195,421

template <class Value> class cObjectMap {
public:
    explicit cObjectMap(DWORD capacity = kObjectMapCapacity)
        : mKeys(capacity < 4 ? 4 : capacity, 0), mValues(mKeys.size()),
          mCapacity(static_cast<DWORD>(mKeys.size())) {}

    // Files `value` under `key` (not 0); a key already there takes the new value.
    void Insert(std::uint64_t key, Value value) {
        if (NeedsGrow())
            Grow();
        const std::size_t slot = SlotOf(key);
        if (mKeys[slot] != key) {
            mKeys[slot] = key;
            ++mCount;
        }
        mValues[slot] = std::move(value);
    }

    // The value of `key`, or null.
    Value* Find(std::uint64_t key) {
        const std::size_t slot = SlotOf(key);
        return key != 0 && mKeys[slot] == key ? &mValues[slot] : nullptr;
    }

    DWORD GetCapacity() const { return mCapacity; }
    DWORD GetCount() const { return mCount; }
    bool NeedsGrow() const {
        return static_cast<std::int32_t>(mCount) > static_cast<std::int32_t>(mCapacity / 2);
    }

    // Twice the capacity; every entry is filed again in slot order.
    void Grow() {
        cObjectMap grown(mCapacity * 2);
        for (std::size_t slot = 0; slot < mKeys.size(); ++slot)
            if (mKeys[slot] != 0) {
                const std::size_t at = grown.SlotOf(mKeys[slot]);
                grown.mKeys[at] = mKeys[slot];
                grown.mValues[at] = std::move(mValues[slot]);
            }
        mKeys = std::move(grown.mKeys);
        mValues = std::move(grown.mValues);
        mCapacity = grown.mCapacity;
    }

    // Calls visit(key, value) for every entry, in slot order.
    template <class Visit> void ForEach(Visit visit) const {
        for (std::size_t slot = 0; slot < mKeys.size(); ++slot)
            if (mKeys[slot] != 0)
                visit(mKeys[slot], mValues[slot]);
    }

private:
    // The slot that holds `key`, or the empty slot where it belongs. There is
    // always an empty slot: the map never holds more than N / 2 + 1 entries.
    std::size_t SlotOf(std::uint64_t key) const {
        std::size_t slot = static_cast<std::size_t>(key % mCapacity);
        if (mKeys[slot] == 0 || mKeys[slot] == key)
            return slot;
        slot = static_cast<std::uint32_t>(key * kObjectMapSecondHash) % mCapacity;
        while (mKeys[slot] != 0 && mKeys[slot] != key)
            slot = (slot + 1) % mCapacity;
        return slot;
    }

    std::vector<std::uint64_t> mKeys;
    std::vector<Value> mValues;
    DWORD mCapacity;
    DWORD mCount = 0;
};
