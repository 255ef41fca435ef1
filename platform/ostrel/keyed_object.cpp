/*
 * Compares keys only after the cast succeeds, so an unkeyed object is unequal.
 */
#include "platform/ostrel/keyed_object.h"

OSTREL_DEFINE_CLASS(cKeyedObject, cObject)

cKeyedObject::~cKeyedObject() = default;

bool cKeyedObject::IsEqual(const cObject& other) const {
    const auto* keyed = ObjectCast<cKeyedObject>(&other);
    return keyed && keyed->mKey == mKey;
}
