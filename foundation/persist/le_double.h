#pragma once
// A double kept in stored bytes: its 8 bytes of IEEE 754, least significant
// first, whatever the machine's own order.

#include "platform/win/wintypes.h"

#include <bit>
#include <cstdint>

inline void PutLeDouble(BYTE* at, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<BYTE>(bits >> (8 * i));
}

inline double GetLeDouble(const BYTE* at) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return std::bit_cast<double>(bits);
}
