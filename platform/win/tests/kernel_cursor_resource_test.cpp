// Cursor groups and images read from their resource bytes: the nearest to
// 32 by 32 is chosen, each pixel depth decoded with its mask, and damaged
// bytes refused whole.
#include "platform/win/cursor_resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

void Word(std::vector<BYTE>& out, unsigned value) {
    out.push_back(static_cast<BYTE>(value & 0xFF));
    out.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}
void Dword(std::vector<BYTE>& out, std::uint32_t value) {
    Word(out, value & 0xFFFF);
    Word(out, value >> 16);
}

struct GroupEntry {
    unsigned width;
    unsigned height; // of the picture (the group holds twice it)
    unsigned id;
};

std::vector<BYTE> Group(const std::vector<GroupEntry>& entries, unsigned type = 2) {
    std::vector<BYTE> out;
    Word(out, 0);
    Word(out, type);
    Word(out, static_cast<unsigned>(entries.size()));
    for (const GroupEntry& e : entries) {
        Word(out, e.width);
        Word(out, e.height * 2);
        Word(out, 1);
        Word(out, 1);
        Dword(out, 0);
        Word(out, e.id);
    }
    return out;
}

// A 4 by 2 cursor of 1 bit per pixel with its hot spot at (1, 1): the top
// row white, black, masked-black (transparent), masked-white (inverting);
// the bottom row all black.
std::vector<BYTE> OneBitImage(unsigned hotX = 1, unsigned hotY = 1) {
    std::vector<BYTE> out;
    Word(out, hotX);
    Word(out, hotY);
    Dword(out, 40);
    Dword(out, 4);
    Dword(out, 4); // picture and mask
    Word(out, 1);
    Word(out, 1);
    Dword(out, 0);
    for (int i = 0; i < 3; ++i)
        Dword(out, 0);
    Dword(out, 2); // colours used
    Dword(out, 0);
    Dword(out, 0x000000);
    Dword(out, 0xFFFFFF);
    // The picture's rows, bottom first, each padded to 4 bytes.
    Dword(out, 0x00000000);                 // bottom: 0000
    out.insert(out.end(), {0x90, 0, 0, 0}); // top: 1 0 0 1
    // The mask's rows, bottom first.
    Dword(out, 0x00000000);
    out.insert(out.end(), {0x30, 0, 0, 0}); // top: 0 0 1 1
    return out;
}

TEST(CursorResource, TheGroupNamesThePictureNearestThirtyTwo) {
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        WORD id;
    } cases[] = {
        {"one picture", Group({{32, 32, 7}}), 7},
        {"the nearest of three", Group({{16, 16, 3}, {48, 48, 4}, {30, 30, 5}}), 5},
        {"the first of equal ones", Group({{24, 24, 8}, {40, 40, 9}}), 8},
        {"an entry of id 0 is passed over", Group({{32, 32, 0}, {16, 16, 2}}), 2},
        {"an icon group is no cursor group", Group({{32, 32, 7}}, 1), 0},
        {"no bytes", {}, 0},
        {"a header cut short", {0, 0, 2}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::ChooseCursorImage(c.bytes.data(), c.bytes.size()), c.id) << c.what;
    // An entry cut short keeps what came before it.
    std::vector<BYTE> cut = Group({{32, 32, 6}, {16, 16, 2}});
    cut.resize(cut.size() - 3);
    EXPECT_EQ(win::ChooseCursorImage(cut.data(), cut.size()), 6);
}

TEST(CursorResource, AnImageIsDecodedWithItsMaskAndHotSpot) {
    const std::vector<BYTE> bytes = OneBitImage();
    win::CursorPicture picture;
    ASSERT_TRUE(win::ReadCursorImage(bytes.data(), bytes.size(), picture));
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.hotX, 1);
    EXPECT_EQ(picture.hotY, 1);
    const std::vector<std::uint32_t> expected{0xFFFFFFFFu, 0xFF000000u, 0x00000000u, 0xFF000000u,
                                              0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    EXPECT_EQ(picture.argb, expected);
}

TEST(CursorResource, DamagedImagesAreRefusedWhole) {
    struct Case {
        const char* what;
        std::size_t at; // byte changed (or the length when cut)
        int value;      // -1: cut there
    } cases[] = {
        {"cut in the hot spot", 3, -1},
        {"cut in the header", 20, -1},
        {"cut in the mask", OneBitImage().size() - 1, -1},
        {"a header shorter than 40", 4, 12},
        {"a width of 0", 8, 0},
        {"an odd height", 12, 5},
        {"3 bits per pixel", 18, 3},
        {"compressed", 20, 1},
        {"more colours than the depth holds", 36, 3},
        {"the hot spot outside", 0, 9},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = OneBitImage();
        if (c.value < 0)
            bytes.resize(c.at);
        else
            bytes[c.at] = static_cast<BYTE>(c.value);
        win::CursorPicture picture;
        picture.width = 99;
        EXPECT_FALSE(win::ReadCursorImage(bytes.data(), bytes.size(), picture)) << c.what;
        EXPECT_EQ(picture.width, 0) << c.what;
        EXPECT_TRUE(picture.argb.empty()) << c.what;
    }
    win::CursorPicture picture;
    EXPECT_FALSE(win::ReadCursorImage(nullptr, 40, picture));
    // Larger than the largest cursor read.
    std::vector<BYTE> tooWide = OneBitImage();
    tooWide[8] = 0x01;
    tooWide[9] = 0x01; // width 257
    EXPECT_FALSE(win::ReadCursorImage(tooWide.data(), tooWide.size(), picture));
}

} // namespace
