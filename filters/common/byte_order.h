#pragma once
// Numbers in the bytes of the files the filters read and write: little-endian
// words and longs (dBASE, worksheets) and big-endian ones (Paradox values),
// read and written byte by byte. The caller has checked that the bytes are
// there.

#include "platform/win/wintypes.h"

namespace filters {

inline WORD GetWord(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
inline DWORD GetLong(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}
inline void PutWord(BYTE* p, WORD value) {
    p[0] = static_cast<BYTE>(value & 0xFF);
    p[1] = static_cast<BYTE>(value >> 8);
}
inline void PutLong(BYTE* p, DWORD value) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>((value >> (8 * i)) & 0xFF);
}

} // namespace filters
