/*
 * Keeps addresses and 32-bit numbers in the same kind of slot with no record of which is which, so
 * a caller must read a slot the way it was stored. The adding methods call Reserve first, which
 * grows the room by a fixed step. Access by index passes through Check, while InsertAt has a test
 * of its own because it also accepts the end.
 */
#include "platform/ostrel/ptr_array.h"

#include <stdexcept>
#include <string>

OSTREL_DEFINE_CLASS(cPtrArray, cObject)

cPtrArray::cPtrArray(std::size_t growth) : mGrowth(growth == 0 ? 1 : growth) {}

cPtrArray::~cPtrArray() = default;

void cPtrArray::Reserve() {
    // With a growth of 16, adding to 16 full slots asks for room for 32.
    if (mSlots.size() == mSlots.capacity())
        mSlots.reserve(mSlots.size() + mGrowth);
}

void cPtrArray::Check(std::size_t index) const {
    if (index >= mSlots.size())
        throw std::out_of_range("pointer array index " + std::to_string(index) + " of " +
                                std::to_string(mSlots.size()));
}

void cPtrArray::Add(void* pointer) {
    Reserve();
    mSlots.push_back(reinterpret_cast<std::uintptr_t>(pointer));
}

void cPtrArray::AddValue(std::int32_t value) {
    Reserve();
    // Going through the unsigned 32-bit type avoids sign extension: −1 is stored as 0xFFFFFFFF in
    // a 64-bit slot too, and ValueAt turns it back into −1.
    mSlots.push_back(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(value)));
}

void cPtrArray::InsertAt(std::size_t index, void* pointer) {
    // An index equal to the count is allowed and appends.
    if (index > mSlots.size())
        throw std::out_of_range("pointer array insert at " + std::to_string(index));
    Reserve();
    mSlots.insert(mSlots.begin() + static_cast<std::ptrdiff_t>(index),
                  reinterpret_cast<std::uintptr_t>(pointer));
}

void* cPtrArray::At(std::size_t index) const {
    Check(index);
    return reinterpret_cast<void*>(mSlots[index]);
}

std::int32_t cPtrArray::ValueAt(std::size_t index) const {
    Check(index);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mSlots[index]));
}

void cPtrArray::SetAt(std::size_t index, void* pointer) {
    Check(index);
    mSlots[index] = reinterpret_cast<std::uintptr_t>(pointer);
}

void cPtrArray::RemoveAt(std::size_t index) {
    Check(index);
    mSlots.erase(mSlots.begin() + static_cast<std::ptrdiff_t>(index));
}

void cPtrArray::RemoveAll() {
    mSlots.clear();
}

long cPtrArray::IndexOf(const void* pointer) const {
    const auto wanted = reinterpret_cast<std::uintptr_t>(pointer);
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        if (mSlots[i] == wanted)
            return static_cast<long>(i);
    }
    return -1;
}

long cPtrArray::IndexOfValue(std::int32_t value) const {
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        if (static_cast<std::int32_t>(static_cast<std::uint32_t>(mSlots[i])) == value)
            return static_cast<long>(i);
    }
    return -1;
}
