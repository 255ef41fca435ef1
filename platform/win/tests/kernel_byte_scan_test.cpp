/*
 * Holds each scan path of cByteFinder that the processor can run to the same answers. Make fills a
 * finder with up to two groups of bytes, and Find64 then turns a block of 64 bytes into one 64-bit
 * mask per group, bit k standing for byte k. One test works out the expected masks from the group
 * lists, and another takes them from the byte path on pseudo-random blocks, where FindBlocks must
 * also agree with Find64. The last fixes how many bytes a group takes.
 */
#include "platform/win/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using win::cByteFinder;
using win::ScanPath;

// The paths this processor runs, the byte path first: each must give the
// masks the byte path gives.
std::vector<ScanPath> Paths() {
    std::vector<ScanPath> paths;
    for (ScanPath path : {ScanPath::Bytes, ScanPath::Sse2, ScanPath::Avx2})
        if (win::RunsScanPath(path))
            paths.push_back(path);
    return paths;
}

const char* NameOf(ScanPath path) {
    return path == ScanPath::Bytes ? "bytes" : path == ScanPath::Sse2 ? "SSE2" : "AVX2";
}

// One set of bytes to look for: first goes to group 0 and second to group 1. high adds the values
// from 0x80 up to the first group.
struct Groups {
    const char* name;
    std::vector<unsigned char> first, second;
    bool high;
};

// Full, empty and overlapping groups. The fourth entry has four bytes and the high bytes together,
// so the high bytes must not count towards the limit of four. In the last, b has to set its bit in
// both masks.
const Groups kGroups[] = {
    {"four and one", {'\0', '\r', '\n', '"'}, {','}, false},
    {"one and none", {'"'}, {}, false},
    {"none and two", {}, {'\t', ';'}, false},
    {"high bytes with four", {'\\', '\t', '\r', '\n'}, {}, true},
    {"a byte in both", {'a', 'b'}, {'b', 'c', 'd', 'e'}, false},
};

cByteFinder Make(const Groups& g, ScanPath path) {
    cByteFinder finder(path);
    // EXPECT and not ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    for (unsigned char c : g.first)
        EXPECT_TRUE(finder.Add(c, 0));
    for (unsigned char c : g.second)
        EXPECT_TRUE(finder.Add(c, 1));
    if (g.high)
        finder.AddHighBytes();
    return finder;
}

// Each byte value at each of the 64 places of a block, among plain bytes
// and among bytes of every kind, gives the bit of its place in its groups.
TEST(ByteFinder, FindsEachByteAtEachPlaceOnEveryPath) {
    for (const Groups& g : kGroups) {
        for (ScanPath path : Paths()) {
            SCOPED_TRACE(std::string(g.name) + " on " + NameOf(path));
            const cByteFinder finder = Make(g, path);
            for (int value = 0; value < 256; ++value) {
                const auto c = static_cast<unsigned char>(value);
                const bool inFirst = (g.high && c >= 0x80) ||
                                     std::find(g.first.begin(), g.first.end(), c) != g.first.end();
                const bool inSecond =
                    std::find(g.second.begin(), g.second.end(), c) != g.second.end();
                for (int at = 0; at < 64; ++at) {
                    unsigned char block[64];
                    // The filler is x, which is in no group, or y when x itself is the value under
                    // test. So the value stands at one place only and each mask has at most one
                    // bit set.
                    for (unsigned char& b : block)
                        b = 'x' == c ? 'y' : 'x';
                    block[at] = c;
                    const cByteFinder::Masks m = finder.Find64(block);
                    const std::uint64_t bit = std::uint64_t{1} << at;
                    // Stops at the first mismatch: with three paths the loops check 5 * 3 * 256 *
                    // 64 = 245760 blocks, and one fault could otherwise print thousands of
                    // failures.
                    ASSERT_EQ(m.first, inFirst ? bit : 0) << "byte " << value << " at " << at;
                    ASSERT_EQ(m.second, inSecond ? bit : 0) << "byte " << value << " at " << at;
                }
            }
        }
    }
}

TEST(ByteFinder, EveryPathAgreesOnMixedBlocks) {
    // The fixed start makes each run use the same blocks, so a failure can be repeated. The seed
    // runs on across groups and paths, which therefore see different blocks.
    unsigned seed = 12345;
    for (const Groups& g : kGroups) {
        const cByteFinder bytes = Make(g, ScanPath::Bytes);
        for (ScanPath path : Paths()) {
            SCOPED_TRACE(std::string(g.name) + " on " + NameOf(path));
            const cByteFinder finder = Make(g, path);
            constexpr int kRounds = 2000;
            std::vector<unsigned char> blocks(64 * kRounds);
            for (int round = 0; round < kRounds; ++round) {
                unsigned char* block = blocks.data() + 64 * round;
                for (int k = 0; k < 64; ++k) {
                    // Unsigned arithmetic wraps by definition. The byte is taken from bit 16 up,
                    // since the low bits of such a generator repeat after a short period.
                    seed = seed * 1103515245u + 12345u;
                    block[k] = static_cast<unsigned char>(seed >> 16);
                }
                const cByteFinder::Masks want = bytes.Find64(block);
                const cByteFinder::Masks got = finder.Find64(block);
                ASSERT_EQ(got.first, want.first);
                ASSERT_EQ(got.second, want.second);
            }
            // All the blocks at once give each block's masks.
            std::vector<cByteFinder::Masks> all(kRounds);
            finder.FindBlocks(blocks.data(), kRounds, all.data());
            for (int round = 0; round < kRounds; ++round) {
                const cByteFinder::Masks want = bytes.Find64(blocks.data() + 64 * round);
                ASSERT_EQ(all[round].first, want.first) << round;
                ASSERT_EQ(all[round].second, want.second) << round;
            }
        }
    }
}

TEST(ByteFinder, AGroupHoldsAtMostFourBytes) {
    cByteFinder finder(ScanPath::Bytes);
    for (unsigned char c : {'a', 'b', 'c', 'd'})
        EXPECT_TRUE(finder.Add(c, 0));
    EXPECT_TRUE(finder.Add('a', 0)); // already there
    // A fifth different byte is refused, while the repeated a above took no place. The refusal
    // must also leave group 0 as it was, which the masks below show.
    EXPECT_FALSE(finder.Add('e', 0));
    EXPECT_TRUE(finder.Add('e', 1));
    unsigned char block[64];
    // The block repeats abcdef: places 0 to 3 of each six belong to the first group, place 4 (e)
    // to the second, and place 5 (f) to neither.
    for (int k = 0; k < 64; ++k)
        block[k] = static_cast<unsigned char>("abcdef"[k % 6]);
    const cByteFinder::Masks m = finder.Find64(block);
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ((m.first >> k) & 1, k % 6 < 4 ? 1u : 0u) << k;
        EXPECT_EQ((m.second >> k) & 1, k % 6 == 4 ? 1u : 0u) << k;
    }
}

} // namespace
