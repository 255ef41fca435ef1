/*
 * Gives the root class its defaults and routes both kind tests through the virtual GetClassDesc,
 * so they see an object's real class.
 */
#include "platform/ostrel/object.h"

#include <cstdint>
#include <functional>

cObject::~cObject() = default;

bool cObject::IsEqual(const cObject& other) const {
    return this == &other;
}

int cObject::Compare(const cObject&) const {
    return 0;
}

std::uint32_t cObject::Hash() const {
    const auto address = reinterpret_cast<std::uintptr_t>(this);
    // Where addresses are wider than 32 bits the cast can drop hash bits, so different objects may
    // share a hash.
    return static_cast<std::uint32_t>(std::hash<std::uintptr_t>{}(address));
}

const cObject* cObject::IsKindOf(const cClassDesc* desc) const {
    return DescIsKindOf(GetClassDesc(), desc) ? this : nullptr;
}

cObject* cObject::IsKindOf(const cClassDesc* desc) {
    return DescIsKindOf(GetClassDesc(), desc) ? this : nullptr;
}

const cClassDesc* cObject::Type() {
    static const cClassDesc desc{"cObject", nullptr};
    return &desc;
}

const cClassDesc* cObject::GetClassDesc() const {
    return Type();
}
