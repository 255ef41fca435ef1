// A pasted layout block over any bytes: the block is read through a stream
// bounded by it, and damage is refused as cStreamException and pastes
// nothing. What it does paste copies again into a block that pastes again
// and copies into the same bytes.

#include "controls/clipboard/clip_data.h"

#include "foundation/persist/font_registry.h"
#include "foundation/persist/picture_fit.h"
#include "foundation/persist/value_types.h"
#include "platform/ostrel/stream_exception.h"
#include "platform/win/kernel.h"
#include "platform/win/windows.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

HGLOBAL BlockOf(const void* data, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size));
    if (block && size) {
        std::memcpy(GlobalLock(block), data, size);
        GlobalUnlock(block);
    }
    return block;
}

std::string BytesOf(HGLOBAL block) {
    if (GlobalSize(block) == 0)
        return std::string();
    const std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The classes the program's layouts are made of.
    ValueTypesStartup();
    PictureFitStartup();
    FontRegistryStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cLayoutClipData kind(RegisterClipboardFormat(kLayoutClipboardFormat));
    HGLOBAL block = BlockOf(data, size);
    if (!block)
        return 0;
    std::unique_ptr<cObject> pasted;
    try {
        pasted = kind.MakeObject(block);
    } catch (const cStreamException&) {
        GlobalFree(block);
        return 0;
    }
    GlobalFree(block);
    // What was pasted is whole: copied, it pastes again without damage, and
    // that copy's bytes are the first copy's.
    HGLOBAL copy = kind.MakeClipboardData(pasted.get());
    const std::string first = BytesOf(copy);
    std::unique_ptr<cObject> again;
    try {
        again = kind.MakeObject(copy);
    } catch (const cStreamException&) {
        __builtin_trap();
    }
    GlobalFree(copy);
    if ((again == nullptr) != (pasted == nullptr))
        __builtin_trap();
    HGLOBAL second = kind.MakeClipboardData(again.get());
    if (BytesOf(second) != first)
        __builtin_trap();
    GlobalFree(second);
    return 0;
}
