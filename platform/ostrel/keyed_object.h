#pragma once
// cKeyedObject: the class library's keyed-object base, a root object that
// carries a 32-bit key. Two keyed objects are equal when their keys are, and
// hash by the key, so a dictionary finds a keyed object by its key alone.

#include "platform/ostrel/object.h"

#include "platform/win/wintypes.h"

class cKeyedObject : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    explicit cKeyedObject(DWORD key = 0) : mKey(key) {}
    cKeyedObject(const cKeyedObject&) = default;
    cKeyedObject& operator=(const cKeyedObject&) = default;
    ~cKeyedObject() override;

    DWORD GetKey() const { return mKey; }
    void SetKey(DWORD key) { mKey = key; }

    // Equal to another keyed object with the same key; never equal to an
    // object that is not keyed.
    bool IsEqual(const cObject& other) const override;
    std::uint32_t Hash() const override { return mKey; }

protected:
    DWORD mKey;
};
