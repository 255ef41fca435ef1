#pragma once
// cPtrArray: the class library's array of plain pointer-sized slots, each
// holding an address or a 32-bit number, with a growth step. It owns nothing
// it points to. Indexes out of range are refused with std::out_of_range.

#include "platform/ostrel/object.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class cPtrArray : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    explicit cPtrArray(std::size_t growth = 16);
    ~cPtrArray() override;

    std::size_t Count() const { return mSlots.size(); }

    void Add(void* pointer);
    void AddValue(std::int32_t value);
    void InsertAt(std::size_t index, void* pointer);
    void* At(std::size_t index) const;
    std::int32_t ValueAt(std::size_t index) const;
    void SetAt(std::size_t index, void* pointer);
    void RemoveAt(std::size_t index);
    void RemoveAll();

    // The index of the first slot that holds the address (value), or -1.
    long IndexOf(const void* pointer) const;
    long IndexOfValue(std::int32_t value) const;
    bool Contains(std::int32_t value) const { return IndexOfValue(value) >= 0; }

private:
    void Reserve();
    void Check(std::size_t index) const;

    std::size_t mGrowth;
    std::vector<std::uintptr_t> mSlots;
};
