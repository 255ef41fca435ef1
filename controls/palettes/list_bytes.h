#pragma once
// Reading the counted lists of the resource library (colour and pattern
// lists): a 16-bit count, then that many entries of a fixed size, all
// little-endian.

#include "platform/win/wintypes.h"

#include <cstddef>
#include <string_view>

// The 16-bit little-endian value at `at`; the caller has checked the bytes.
inline WORD ReadWord(std::string_view bytes, std::size_t at) {
    return static_cast<WORD>(static_cast<unsigned char>(bytes[at]) |
                             (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// The count of a list whose entries are `entrySize` bytes. Throws
// cResourceException (Damaged) when the bytes are shorter than the count
// says; `type` and `id` name the resource in the message.
WORD CountedListSize(std::string_view bytes, std::size_t entrySize, unsigned type, unsigned id);
