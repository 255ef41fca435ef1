// A stored layout over any bytes, as a stored form or a pasted layout block
// is read: damage is a cStreamException and keeps nothing. What it does read
// holds together: it prints, and writes into bytes that read again into the
// same bytes.

#include "layout/model/graphic_list.h"
#include "layout/stored/layout_dump.h"
#include "layout/stored/stored_layout.h"

#include "platform/ostrel/stream_exception.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartStoredLayoutClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<cGraphicList> layout;
    try {
        layout = ReadStoredLayout(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const cStreamException&) {
        return 0;
    }
    if (DumpLayout(*layout).empty() != layout->IsEmpty())
        __builtin_trap();
    const std::string first = WriteStoredLayout(*layout);
    std::unique_ptr<cGraphicList> again;
    try {
        again = ReadStoredLayout(first);
    } catch (const cStreamException&) {
        __builtin_trap();
    }
    if (WriteStoredLayout(*again) != first)
        __builtin_trap();
    return 0;
}
