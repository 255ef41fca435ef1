#pragma once
// Blocks of global memory as the clipboard and the metafile calls take and
// give them: BlockOf makes a movable block holding exactly the bytes (the
// caller frees it, or hands it on), BytesOf copies a block's bytes out.

#include "platform/win/windows.h"

#include <cstring>
#include <vector>

namespace testkit {

inline HGLOBAL BlockOf(const std::vector<BYTE>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    if (block && !bytes.empty()) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

inline std::vector<BYTE> BytesOf(HGLOBAL block) {
    std::vector<BYTE> bytes(GlobalSize(block));
    if (!bytes.empty()) {
        std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
        GlobalUnlock(block);
    }
    return bytes;
}

} // namespace testkit
