#pragma once
// The cursors of a module's resources: a cursor group (RT_GROUP_CURSOR)
// names the pictures of one cursor at several sizes, each a cursor image
// (RT_CURSOR). Qt-free, for the user half and the fuzz target alike; every
// length is checked against the bytes that are there.
//
// A group: WORD reserved (0), WORD type (2), WORD count, then per picture
// WORD width, WORD height (twice the picture's: image and mask), WORD
// planes, WORD bits per pixel, DWORD size of the image, WORD its id.
// An image: WORD hot spot x, WORD hot spot y, then a device-independent
// bitmap (BITMAPINFOHEADER of 40 bytes or more, a colour table for 1, 4
// and 8 bits per pixel, the picture's rows bottom first, each padded to 4
// bytes, then the 1-bit AND mask's rows the same way) whose height counts
// both the picture and the mask.

#include "platform/win/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win {

// The largest cursor picture read, on either side.
inline constexpr int kMostCursorSide = 256;

// A cursor's picture: its hot spot, its size and one 0xAARRGGBB value per
// pixel, the top row first. Transparent pixels have alpha 0; pixels that
// would invert the screen are opaque black.
struct CursorPicture {
    int hotX = 0;
    int hotY = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// The id of the image a cursor group names for the size nearest 32 by 32
// (the first of equal ones); 0 when the bytes are no group or it names none.
WORD ChooseCursorImage(const BYTE* group, std::size_t size);

// Decodes a cursor image of 1, 4, 8, 24 or 32 bits per pixel into
// `picture`; false (and `picture` left empty) when the bytes are no cursor
// image, or one larger than kMostCursorSide.
bool ReadCursorImage(const BYTE* data, std::size_t size, CursorPicture& picture);

} // namespace win
