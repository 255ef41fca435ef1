// Metafile handles over blocks of global memory holding standard metafile
// bytes, every block checked by the bounded reader before a handle is made.

#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/metafile_reader.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

// Handles count up in steps of 16 from an odd base, so that no metafile
// handle ever equals a handle of another GDI object, and none is reused.
std::uintptr_t gNextMetafile = 0x7E000008;

std::unordered_map<std::uintptr_t, HGLOBAL>& Metafiles() {
    static auto* metafiles = new std::unordered_map<std::uintptr_t, HGLOBAL>();
    return *metafiles;
}

// The live metafile's entry, or end().
auto FindMetafile(HMETAFILE metafile) {
    return Metafiles().find(reinterpret_cast<std::uintptr_t>(metafile));
}

// Whether the block holds a whole standard metafile.
bool HoldsMetafile(HGLOBAL block) {
    const DWORD size = GlobalSize(block);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes)
        return false;
    const bool whole = win::ReadMetafileBytes(bytes, size, nullptr, nullptr);
    GlobalUnlock(block);
    return whole;
}

HMETAFILE AddMetafile(HGLOBAL block) {
    const std::uintptr_t handle = gNextMetafile;
    gNextMetafile += 16;
    Metafiles()[handle] = block;
    return reinterpret_cast<HMETAFILE>(handle);
}

} // namespace

HMETAFILE SetMetaFileBits(HGLOBAL bits) {
    if (!bits || !HoldsMetafile(bits))
        return nullptr;
    for (const auto& [handle, block] : Metafiles())
        if (block == bits)
            return nullptr; // already another metafile's block
    return AddMetafile(bits);
}

HGLOBAL GetMetaFileBits(HMETAFILE metafile) {
    const auto found = FindMetafile(metafile);
    if (found == Metafiles().end())
        return nullptr;
    HGLOBAL block = found->second;
    Metafiles().erase(found);
    return block;
}

HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR file) {
    const auto found = FindMetafile(metafile);
    if (found == Metafiles().end() || file)
        return nullptr;
    const HGLOBAL source = found->second;
    const DWORD size = GlobalSize(source);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return nullptr;
    const void* from = GlobalLock(source);
    void* to = GlobalLock(copy);
    if (from && to)
        std::memcpy(to, from, size);
    if (from)
        GlobalUnlock(source);
    if (to)
        GlobalUnlock(copy);
    if (!from || !to) {
        GlobalFree(copy);
        return nullptr;
    }
    return AddMetafile(copy);
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
    HGLOBAL block = GetMetaFileBits(metafile);
    if (!block)
        return FALSE;
    GlobalFree(block);
    return TRUE;
}
