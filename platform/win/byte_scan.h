#pragma once
// Finding a few kinds of byte in a text, 64 bytes at a time: for each block,
// the mask of the places holding a byte sought (bit k for the block's byte
// k), in two groups, so that a reader can tell, say, the bytes that matter
// inside quotes from those that matter outside them with one look at the
// text. The processor's widest instructions do the work: AVX2 where the
// processor has it (asked at run time; each byte's two halves looked up in a
// table of the bytes sought), SSE2 compares on any x86-64, byte by byte
// elsewhere; the three give the same masks.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace win {

enum class ScanPath { Bytes, Sse2, Avx2 };

// The widest path this processor runs.
ScanPath FastestScanPath();
// Whether this processor runs `path`.
bool RunsScanPath(ScanPath path);

class cByteFinder {
public:
    // Bytes each group may hold.
    static constexpr int kMostBytes = 4;
    struct Masks {
        std::uint64_t first = 0;  // the bytes of the first group
        std::uint64_t second = 0; // the bytes of the second group
    };

    // Finds with the fastest path; a test may name another the processor runs.
    explicit cByteFinder(ScanPath path = FastestScanPath());

    // Seeks the byte `c` in `group` (0 or 1); false, with nothing changed,
    // when the group already holds kMostBytes other bytes.
    bool Add(unsigned char c, int group);
    // Seeks every byte from 0x80 up, in the first group.
    void AddHighBytes() { mHigh = true; }

    // The masks of the 64 bytes at `p`, all of which must be readable.
    Masks Find64(const unsigned char* p) const { return mFind(*this, p); }
    // The masks of `blocks` blocks of 64 bytes one after the other from `p`
    // (all readable) into `masks`, each what Find64 answers for its block.
    void FindBlocks(const unsigned char* p, std::size_t blocks, Masks* masks) const;

    // The group bits of byte `c`: 1 for the first group, 2 for the second.
    unsigned GroupsOf(unsigned char c) const { return mGroups[c]; }

private:
    using FindFn = Masks (*)(const cByteFinder&, const unsigned char*);
    static Masks FindBytes(const cByteFinder& finder, const unsigned char* p);
    static Masks FindSse2(const cByteFinder& finder, const unsigned char* p);
    static Masks FindAvx2(const cByteFinder& finder, const unsigned char* p);
    static void FindBlocksAvx2(const cByteFinder& finder, const unsigned char* p,
                               std::size_t blocks, Masks* masks);

    // Each group's bytes, a group of fewer repeating its first, each byte
    // repeated over 32 bytes for the compares.
    alignas(32) unsigned char mWide[2][kMostBytes][32] = {};
    // For the AVX2 path: a bit for each byte sought (the first group's in
    // the low four, the second's in the high four), set at the byte's low
    // half in mLowHalves and at its high half in mHighHalves, so that a byte
    // is sought where both its halves give the same bit; each table twice,
    // once for each lane of 16.
    alignas(32) unsigned char mLowHalves[32] = {};
    alignas(32) unsigned char mHighHalves[32] = {};
    int mCount[2] = {};
    FindFn mFind;
    bool mHigh = false;
    unsigned char mGroups[256] = {};
};

// Copies `n` bytes from `from` to `to` sixteen at a time where the processor
// moves them so, the first 32 always: it reads and writes up to 32 bytes
// beyond both. For the runs of a text that a cByteFinder found, into room
// kept for that.
inline void CopyAhead(char* to, const unsigned char* from, std::size_t n) {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16)));
    for (std::size_t k = 32; k < n; k += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
#else
    std::memcpy(to, from, n);
#endif
}

// CopyAhead, with each byte `was` among the `n` made `now` on the way (the
// bytes it writes beyond the `n` may be replaced too).
inline void CopyAheadReplacing(char* to, const unsigned char* from, std::size_t n,
                               unsigned char was, unsigned char now) {
#if defined(__SSE2__)
    const __m128i seek = _mm_set1_epi8(static_cast<char>(was));
    const __m128i flip = _mm_set1_epi8(static_cast<char>(was ^ now));
    auto move16 = [&](std::size_t k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k),
                         _mm_xor_si128(v, _mm_and_si128(_mm_cmpeq_epi8(v, seek), flip)));
    };
    move16(0);
    move16(16);
    for (std::size_t k = 32; k < n; k += 16)
        move16(k);
#else
    for (std::size_t k = 0; k < n; ++k)
        to[k] = static_cast<char>(from[k] == was ? now : from[k]);
#endif
}

} // namespace win
