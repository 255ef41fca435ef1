/*
 * Finds, loads and locks one resource, then keeps only a pointer into the module's data and its
 * size. There is nothing to release in the destructor.
 */
#include "platform/ostrel/resource_data.h"

#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"

#include "platform/win/kernel.h"

#include <cstdint>

OSTREL_DEFINE_CLASS(cResourceData, cObject)

std::string cResourceData::Describe(LPCSTR type, UINT id) {
    // An integer type is a number stored in the pointer itself, so it is printed as a number and
    // must not be read as text.
    std::string text = "type ";
    text += IS_INTRESOURCE(type) ? std::to_string(reinterpret_cast<std::uintptr_t>(type))
                                 : std::string(type ? type : "");
    text += ", id " + std::to_string(id);
    return text;
}

cResourceData::cResourceData(const cResourceModule& module, LPCSTR type, UINT id) {
    HINSTANCE instance = module.GetInstance();
    // Resource ids are 16-bit; a larger id must not wrap onto another one.
    HRSRC found = id > 0xFFFF ? nullptr : FindResource(instance, MAKEINTRESOURCE(id), type);
    // Each step runs only if the one before succeeded, so the single test of `bytes` covers an
    // oversized id, a missing resource and a failed load.
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        throw cResourceException(cResourceException::Cause::NotFound,
                                 "resource " + Describe(type, id) + " is not in " +
                                     module.GetName().Str());
    mData = static_cast<const BYTE*>(bytes);
    mSize = SizeofResource(instance, found);
}

cResourceData::~cResourceData() = default;
