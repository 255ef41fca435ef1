#pragma once
// cObject, the root class of the class library: class identity, equality,
// ordering and hashing, which the collections use.

#include "platform/ostrel/class_desc.h"

#include <cstdint>

class cObject {
public:
    cObject() = default;
    cObject(const cObject&) = default;
    cObject& operator=(const cObject&) = default;
    virtual ~cObject();

    // Equality as the collections and the dictionary test it. The root answers
    // identity (the same object).
    virtual bool IsEqual(const cObject& other) const;
    // Ordering for cOrderedCollection::Sort: negative, 0 or positive. The root
    // answers 0 (every object ranks alike, so a sort keeps their order).
    virtual int Compare(const cObject& other) const;
    // Hash for the dictionary; objects that are IsEqual must hash alike. The
    // root hashes the address, matching its identity equality.
    virtual std::uint32_t Hash() const;

    // The object itself when its class is `desc` or derives from it, else null.
    const cObject* IsKindOf(const cClassDesc* desc) const;
    cObject* IsKindOf(const cClassDesc* desc);

    static const cClassDesc* Type();
    virtual const cClassDesc* GetClassDesc() const;
};

// The object as a T when it is of T's class (or derives from it), else null.
template <class T> T* ObjectCast(cObject* object) {
    return object && object->IsKindOf(T::Type()) ? static_cast<T*>(object) : nullptr;
}
template <class T> const T* ObjectCast(const cObject* object) {
    return object && object->IsKindOf(T::Type()) ? static_cast<const T*>(object) : nullptr;
}
