#include "platform/win/byte_scan.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZV_SCAN_X86 1
#endif

namespace win {

bool RunsScanPath(ScanPath path) {
    switch (path) {
    case ScanPath::Bytes:
        return true;
    case ScanPath::Sse2:
#if defined(ZV_SCAN_X86) && defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case ScanPath::Avx2:
#if defined(ZV_SCAN_X86) && defined(__SSE2__)
        // Asked before any constructor may have had the processor's facts.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
#else
        return false;
#endif
    }
    return false;
}

ScanPath FastestScanPath() {
    static const ScanPath path = RunsScanPath(ScanPath::Avx2)   ? ScanPath::Avx2
                                 : RunsScanPath(ScanPath::Sse2) ? ScanPath::Sse2
                                                                : ScanPath::Bytes;
    return path;
}

cByteFinder::cByteFinder(ScanPath path) {
    if (!RunsScanPath(path))
        path = ScanPath::Bytes;
    mFind = path == ScanPath::Avx2 ? FindAvx2 : path == ScanPath::Sse2 ? FindSse2 : FindBytes;
}

bool cByteFinder::Add(unsigned char c, int group) {
    const int g = group == 0 ? 0 : 1;
    const unsigned bit = g == 0 ? 1u : 2u;
    if ((mGroups[c] & bit) != 0)
        return true;
    if (mCount[g] == kMostBytes)
        return false;
    mGroups[c] = static_cast<unsigned char>(mGroups[c] | bit);
    const int at = mCount[g]++;
    // The places after the last byte repeat the group's first.
    for (int k = at; k < kMostBytes; ++k)
        std::memset(mWide[g][k], k == at || at == 0 ? c : mWide[g][0][0], 32);
    return true;
}

cByteFinder::Masks cByteFinder::FindBytes(const cByteFinder& finder, const unsigned char* p) {
    Masks masks;
    for (int k = 0; k < 64; ++k) {
        unsigned groups = finder.mGroups[p[k]];
        if (finder.mHigh && p[k] >= 0x80)
            groups |= 1u;
        masks.first |= static_cast<std::uint64_t>(groups & 1u) << k;
        masks.second |= static_cast<std::uint64_t>((groups >> 1) & 1u) << k;
    }
    return masks;
}

#if defined(ZV_SCAN_X86) && defined(__SSE2__)

namespace {

inline __m128i Wide16(const unsigned char* bytes) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

// The places of a group's bytes in one block of sixteen.
inline __m128i Hits16(__m128i block, const unsigned char (*group)[32]) {
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, Wide16(group[0])),
                                     _mm_cmpeq_epi8(block, Wide16(group[1]))),
                        _mm_or_si128(_mm_cmpeq_epi8(block, Wide16(group[2])),
                                     _mm_cmpeq_epi8(block, Wide16(group[3]))));
}

__attribute__((target("avx2"))) inline __m256i Wide32(const unsigned char* bytes) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
}

__attribute__((target("avx2"))) inline __m256i Hits32(__m256i block,
                                                      const unsigned char (*group)[32]) {
    return _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(block, Wide32(group[0])),
                                           _mm256_cmpeq_epi8(block, Wide32(group[1]))),
                           _mm256_or_si256(_mm256_cmpeq_epi8(block, Wide32(group[2])),
                                           _mm256_cmpeq_epi8(block, Wide32(group[3]))));
}

inline std::uint64_t Bits(int mask, int shift) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(mask)) << shift;
}

} // namespace

cByteFinder::Masks cByteFinder::FindSse2(const cByteFinder& finder, const unsigned char* p) {
    Masks masks;
    const bool second = finder.mCount[1] != 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + part * 16));
        __m128i first =
            finder.mCount[0] != 0 ? Hits16(block, finder.mWide[0]) : _mm_setzero_si128();
        if (finder.mHigh)
            first = _mm_or_si128(first, block);
        masks.first |= Bits(_mm_movemask_epi8(first), part * 16);
        if (second)
            masks.second |= Bits(_mm_movemask_epi8(Hits16(block, finder.mWide[1])), part * 16);
    }
    return masks;
}

__attribute__((target("avx2"))) cByteFinder::Masks cByteFinder::FindAvx2(const cByteFinder& finder,
                                                                         const unsigned char* p) {
    Masks masks;
    const bool second = finder.mCount[1] != 0;
    for (int part = 0; part < 2; ++part) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + part * 32));
        __m256i first =
            finder.mCount[0] != 0 ? Hits32(block, finder.mWide[0]) : _mm256_setzero_si256();
        if (finder.mHigh)
            first = _mm256_or_si256(first, block);
        masks.first |= Bits(_mm256_movemask_epi8(first), part * 32);
        if (second)
            masks.second |= Bits(_mm256_movemask_epi8(Hits32(block, finder.mWide[1])), part * 32);
    }
    return masks;
}

#else

cByteFinder::Masks cByteFinder::FindSse2(const cByteFinder& finder, const unsigned char* p) {
    return FindBytes(finder, p);
}

cByteFinder::Masks cByteFinder::FindAvx2(const cByteFinder& finder, const unsigned char* p) {
    return FindBytes(finder, p);
}

#endif

} // namespace win
