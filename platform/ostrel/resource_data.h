#pragma once
// cResourceData: the bytes of one resource of a module, found by type and
// id. The bytes are the module's own read-only data: they stay valid while
// the module is loaded and are never copied or changed here.

#include "platform/ostrel/object.h"

#include "platform/win/wintypes.h"

#include <string>
#include <string_view>

class cResourceModule;

class cResourceData : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // Finds and locks resource `id` of `type` (MAKEINTRESOURCE(n) or a type
    // name such as "MSGGROUP") in the module. A missing resource throws
    // cResourceException (NotFound).
    cResourceData(const cResourceModule& module, LPCSTR type, UINT id);
    ~cResourceData() override;

    const BYTE* Data() const { return mData; }
    DWORD Size() const { return mSize; }
    std::string_view Bytes() const {
        return std::string_view(reinterpret_cast<const char*>(mData), mSize);
    }

    // "type 100, id 40000" or "type MSGGROUP, id 5500", for messages.
    static std::string Describe(LPCSTR type, UINT id);

private:
    const BYTE* mData = nullptr;
    DWORD mSize = 0;
};
