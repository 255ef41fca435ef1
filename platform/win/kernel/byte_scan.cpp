/*
 * Searches memory in blocks of 64 bytes for the members of two small groups and answers with one
 * 64-bit mask per group, bit k standing for byte k of the block. The constructor picks a
 * byte-by-byte, SSE2 or AVX2 search by what the build and the processor can run. Add fills the
 * tables of all three searches together, so the choice of path doesn't matter to it. Bytes have to
 * be added before a search that should find them. When mHigh is set, bytes from 0x80 up count as
 * members of the first group too.
 */
#include "platform/win/byte_scan.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZV_SCAN_X86 1
#endif

namespace win {

// Bytes runs everywhere, Sse2 is settled when the code is built, and Avx2 is settled at run time
// by asking the processor.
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
    // The AVX2 functions are built through a target attribute even when the rest of the file isn't
    // compiled for AVX2. Their presence therefore proves nothing about the processor, and running
    // them without support would stop the program on an illegal instruction.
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
    // Worked out on the first call and kept; the language makes this initialisation safe between
    // threads.
    static const ScanPath path = RunsScanPath(ScanPath::Avx2)   ? ScanPath::Avx2
                                 : RunsScanPath(ScanPath::Sse2) ? ScanPath::Sse2
                                                                : ScanPath::Bytes;
    return path;
}

cByteFinder::cByteFinder(ScanPath path) {
    // A path that can't run here falls back to Bytes, so mFind never leads to instructions the
    // processor lacks.
    if (!RunsScanPath(path))
        path = ScanPath::Bytes;
    mFind = path == ScanPath::Avx2 ? FindAvx2 : path == ScanPath::Sse2 ? FindSse2 : FindBytes;
}

// Any group other than 0 counts as the second. A result of false means the group already holds
// kMostBytes bytes, and nothing was changed.
bool cByteFinder::Add(unsigned char c, int group) {
    const int g = group == 0 ? 0 : 1;
    const unsigned bit = g == 0 ? 1u : 2u;
    // Asked before the count is checked, so adding a member again succeeds even when its group is
    // full, and takes no second place.
    if ((mGroups[c] & bit) != 0)
        return true;
    if (mCount[g] == kMostBytes)
        return false;
    mGroups[c] = static_cast<unsigned char>(mGroups[c] | bit);
    const int at = mCount[g]++;
    // Each added byte owns one bit: the first group has bits 0 to 3 and the second 4 to 7, which
    // is what the masks 0x0F and 0xF0 in Find32 rely on. The third byte of the second group has g
    // = 1 and at = 2, so with four places per group it gets 1 << 6, or 0x40.
    const auto halves = static_cast<unsigned char>(1u << (g * kMostBytes + at));
    // The AVX2 shuffle looks up within each 16-byte lane separately, so the sixteen entries are
    // written twice.
    for (int lane = 0; lane < 32; lane += 16) {
        // 0x3C puts its bit at low entry 12 and high entry 3. If 0x2B is a member as well, 0x3B
        // finds the bit of 0x3C in the high table and that of 0x2B in the low one; the two differ,
        // so their AND is zero and 0x3B is not reported.
        mLowHalves[lane + (c & 0x0F)] |= halves;
        mHighHalves[lane + (c >> 4)] |= halves;
    }
    // The places after the last byte repeat the group's first.
    for (int k = at; k < kMostBytes; ++k)
        std::memset(mWide[g][k], k == at || at == 0 ? c : mWide[g][0][0], 32);
    return true;
}

// Reads 64 * blocks bytes from p and writes one entry of masks per block; zero blocks touch
// neither.
void cByteFinder::FindBlocks(const unsigned char* p, std::size_t blocks, Masks* masks) const {
    // AVX2 has a loop of its own so that the tables are loaded once per call, not once per block.
    if (mFind == FindAvx2) {
        FindBlocksAvx2(*this, p, blocks, masks);
        return;
    }
    for (std::size_t k = 0; k < blocks; ++k)
        masks[k] = mFind(*this, p + 64 * k);
}

// Looks each byte up in mGroups, where bit 0 means the first group and bit 1 the second. A byte in
// both groups at k = 5 sets bit 5 in both masks.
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

// An aligned load, so the rows of mWide must start on a 16-byte boundary. Only the first half of
// each 32-byte row is used.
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

// Sixteen results move to their quarter of the 64-bit mask: 0x8001 with a shift of 16 becomes
// 0x80010000. Widening before the shift keeps the upper quarters from being lost.
inline std::uint64_t Bits(int mask, int shift) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(mask)) << shift;
}

// The finder's tables for the AVX2 path, held in registers.
struct cHalfTables {
    __m256i low, high;
};

// The places of 32 bytes whose bits hold one of `groupBits`.
__attribute__((target("avx2"))) inline unsigned InGroup(__m256i bits, int groupBits) {
    // The places with none of them, turned round.
    const __m256i none =
        _mm256_cmpeq_epi8(_mm256_and_si256(bits, _mm256_set1_epi8(static_cast<char>(groupBits))),
                          _mm256_setzero_si256());
    // A match may leave any of four bits set, so no single comparison for equality finds it.
    // Comparing with zero finds the misses, and the inversion gives the hits.
    return ~static_cast<unsigned>(_mm256_movemask_epi8(none));
}

// The masks of 32 bytes in the low and high 32 bits of `first` and `second`:
// a byte's bits are those its low half and its high half both give; high
// bytes are sought in the first group when `high`.
__attribute__((target("avx2"))) inline void Find32(const cHalfTables& tables, bool high,
                                                   const unsigned char* p, int shift,
                                                   std::uint64_t& first, std::uint64_t& second) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i halves = _mm256_set1_epi8(0x0F);
    // The shift works on 16-bit units and drags in bits of the neighbouring byte, which the mask
    // removes. The low half needs the mask too, because the shuffle gives zero for an index whose
    // top bit is set.
    const __m256i bits = _mm256_and_si256(
        _mm256_shuffle_epi8(tables.low, _mm256_and_si256(bytes, halves)),
        _mm256_shuffle_epi8(tables.high, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), halves)));
    unsigned found = InGroup(bits, 0x0F);
    // The movemask collects the top bit of each byte, which is set exactly for 0x80 and above.
    if (high)
        found |= static_cast<unsigned>(_mm256_movemask_epi8(bytes));
    first |= static_cast<std::uint64_t>(found) << shift;
    second |= static_cast<std::uint64_t>(InGroup(bits, 0xF0)) << shift;
}

// Both tables must be aligned to 32 bytes for these loads.
__attribute__((target("avx2"))) inline cHalfTables HalfTables(const unsigned char* low,
                                                              const unsigned char* high) {
    return {_mm256_load_si256(reinterpret_cast<const __m256i*>(low)),
            _mm256_load_si256(reinterpret_cast<const __m256i*>(high))};
}

} // namespace

cByteFinder::Masks cByteFinder::FindSse2(const cByteFinder& finder, const unsigned char* p) {
    Masks masks;
    // An empty group has no valid bytes in its mWide rows, so it must not be compared at all. The
    // first group gets the same check below.
    const bool second = finder.mCount[1] != 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + part * 16));
        __m128i first =
            finder.mCount[0] != 0 ? Hits16(block, finder.mWide[0]) : _mm_setzero_si128();
        // Only the top bit of each byte survives the movemask, so ORing in the raw block adds the
        // bytes from 0x80 up and no others.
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
    // No check for an empty group is needed here: without members it has no bits in the tables, so
    // nothing matches.
    const cHalfTables tables = HalfTables(finder.mLowHalves, finder.mHighHalves);
    Masks masks;
    Find32(tables, finder.mHigh, p, 0, masks.first, masks.second);
    Find32(tables, finder.mHigh, p + 32, 32, masks.first, masks.second);
    return masks;
}

// Find64's AVX2 path for many blocks, the tables held in registers from one
// block to the next.
__attribute__((target("avx2"))) void cByteFinder::FindBlocksAvx2(const cByteFinder& finder,
                                                                 const unsigned char* p,
                                                                 std::size_t blocks, Masks* masks) {
    const cHalfTables tables = HalfTables(finder.mLowHalves, finder.mHighHalves);
    const bool high = finder.mHigh;
    for (std::size_t k = 0; k < blocks; ++k, p += 64) {
        Masks m;
        Find32(tables, high, p, 0, m.first, m.second);
        Find32(tables, high, p + 32, 32, m.first, m.second);
        // The whole entry is replaced, so the caller's array needs no clearing beforehand.
        masks[k] = m;
    }
}

#else

// Without SSE2 support in the build, the three vector functions still exist and answer through the
// byte table, with the same masks.
void cByteFinder::FindBlocksAvx2(const cByteFinder& finder, const unsigned char* p,
                                 std::size_t blocks, Masks* masks) {
    for (std::size_t k = 0; k < blocks; ++k)
        masks[k] = FindBytes(finder, p + 64 * k);
}

cByteFinder::Masks cByteFinder::FindSse2(const cByteFinder& finder, const unsigned char* p) {
    return FindBytes(finder, p);
}

cByteFinder::Masks cByteFinder::FindAvx2(const cByteFinder& finder, const unsigned char* p) {
    return FindBytes(finder, p);
}

#endif

} // namespace win
