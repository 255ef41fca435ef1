/*
 * Picks an image out of a cursor group and decodes a cursor image into 32-bit ARGB pixels.
 * ChooseCursorImage walks the group's entries and returns the id of the one nearest to 32 by 32,
 * or 0 for none. ReadCursorImage takes the image's own bytes: the hot spot, a bitmap header, a
 * colour table, the picture and then its one-bit mask. Headers and colours are read through a
 * Reader that checks its bounds, while the pixel loops rely on one size check made before them.
 */
#include "platform/win/cursor_resource.h"

#include <cstdlib>
#include <limits>

namespace win {
namespace {

// A little-endian reader over bytes whose end it never passes.
class Reader {
public:
    // Null data counts as empty, so any read from it fails.
    Reader(const BYTE* data, std::size_t size) : mData(data), mSize(data ? size : 0) {}
    // mAt never exceeds mSize, so the subtraction can't wrap, whereas adding count to mAt could.
    bool Has(std::size_t count) const { return count <= mSize - mAt; }
    bool Skip(std::size_t count) {
        if (!Has(count))
            return false;
        mAt += count;
        return true;
    }
    bool Word(WORD& out) {
        if (!Has(2))
            return false;
        out = static_cast<WORD>(mData[mAt] | (mData[mAt + 1] << 8));
        mAt += 2;
        return true;
    }
    bool Dword(DWORD& out) {
        if (!Has(4))
            return false;
        // Each byte is widened first; shifted as a plain int, a high fourth byte would land in the
        // sign bit.
        out = static_cast<DWORD>(mData[mAt]) | (static_cast<DWORD>(mData[mAt + 1]) << 8) |
              (static_cast<DWORD>(mData[mAt + 2]) << 16) |
              (static_cast<DWORD>(mData[mAt + 3]) << 24);
        mAt += 4;
        return true;
    }
    std::size_t At() const { return mAt; }
    const BYTE* Data() const { return mData; }
    std::size_t Size() const { return mSize; }

private:
    const BYTE* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

constexpr WORD kCursorGroupType = 2;
constexpr std::size_t kGroupEntrySize = 14;
// The size of BITMAPINFOHEADER. The older, shorter header is refused; a longer one is accepted and
// its extra bytes are skipped.
constexpr DWORD kMinInfoHeader = 40;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// The bytes of one padded row of `width` pixels at `bits` per pixel.
std::size_t RowBytes(int width, int bits) {
    // Rows are padded to whole 32-bit units: 32 pixels at one bit take 4 bytes, 33 take 8.
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
}

// Pixel `x` of a row at `bits` per pixel, as a colour-table index or an
// 0xRRGGBB value.
std::uint32_t PixelAt(const BYTE* row, int x, int bits) {
    const auto ux = static_cast<std::size_t>(x);
    switch (bits) {
    case 1:
        // The leftmost pixel is in the highest bit; at four bits per pixel, an even x is likewise
        // in the upper half of its byte.
        return (row[ux / 8] >> (7 - ux % 8)) & 1u;
    case 4:
        return (row[ux / 2] >> (ux % 2 ? 0 : 4)) & 0x0Fu;
    case 8:
        return row[ux];
    case 24:
        return row[3 * ux] | (row[3 * ux + 1] << 8) |
               (static_cast<std::uint32_t>(row[3 * ux + 2]) << 16);
    default:
        // Meant for 32 bits per pixel. The fourth byte is ignored, so the transparency of a cursor
        // comes from its mask alone.
        return row[4 * ux] | (row[4 * ux + 1] << 8) |
               (static_cast<std::uint32_t>(row[4 * ux + 2]) << 16);
    }
}

} // namespace

WORD ChooseCursorImage(const BYTE* group, std::size_t size) {
    Reader in(group, size);
    WORD reserved = 0, type = 0, count = 0;
    if (!in.Word(reserved) || !in.Word(type) || !in.Word(count) || reserved != 0 ||
        type != kCursorGroupType)
        return 0;
    WORD chosen = 0;
    long best = std::numeric_limits<long>::max();
    for (WORD i = 0; i < count; ++i) {
        WORD width = 0, height = 0, planes = 0, bits = 0, id = 0;
        DWORD bytes = 0;
        // A group cut short still gives the best entry read so far.
        if (!in.Word(width) || !in.Word(height) || !in.Word(planes) || !in.Word(bits) ||
            !in.Dword(bytes) || !in.Word(id))
            return chosen;
        // The height counts the picture and its mask.
        const long distance = std::labs(static_cast<long>(width) - 32) +
                              std::labs(static_cast<long>(height / 2) - 32);
        // A width of 48 and a height of 96 give 16 + 16 = 32, and 32 by 64 gives 0. The strict
        // comparison keeps the first of equals, and id 0 is passed over because it stands for no
        // image.
        if (id != 0 && distance < best) {
            best = distance;
            chosen = id;
        }
    }
    return chosen;
}

bool ReadCursorImage(const BYTE* data, std::size_t size, CursorPicture& picture) {
    // Cleared first and filled only after the last check, so a failed read leaves an empty
    // picture.
    picture = CursorPicture{};
    Reader in(data, size);
    WORD hotX = 0, hotY = 0;
    DWORD header = 0, rawWidth = 0, rawHeight = 0, compression = 0, used = 0;
    WORD planes = 0, bits = 0;
    if (!in.Word(hotX) || !in.Word(hotY))
        return false;
    // The colour table is found by counting from here, not from the start of the data.
    const std::size_t headerAt = in.At();
    // The || chain reads the fields in their stored order and stops at the first one missing. The
    // 12 skipped bytes are the image size and the two resolutions.
    if (!in.Dword(header) || header < kMinInfoHeader || !in.Dword(rawWidth) ||
        !in.Dword(rawHeight) || !in.Word(planes) || !in.Word(bits) || !in.Dword(compression) ||
        !in.Skip(12) || !in.Dword(used))
        return false;
    const auto width = static_cast<LONG>(rawWidth);
    // A negative height would be a top-down bitmap, which cursors never are.
    const auto fullHeight = static_cast<LONG>(rawHeight);
    // The height must be even because it covers picture and mask: 64 means 32 rows of each. The
    // limit on the sides also bounds the row arithmetic and the memory taken below.
    if (compression != 0 || width <= 0 || fullHeight <= 0 || fullHeight % 2 != 0 ||
        width > kMostCursorSide || fullHeight / 2 > kMostCursorSide)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    const int height = static_cast<int>(fullHeight / 2);
    // Starts again from the front to step over the hot spot and the whole header, whatever its
    // stated size.
    Reader table(data, size);
    if (!table.Skip(headerAt + header))
        return false;
    std::vector<std::uint32_t> colours;
    if (bits <= 8) {
        // Zero means a full table, which is 16 colours at four bits per pixel.
        const std::size_t entries = used != 0 ? used : (std::size_t{1} << bits);
        if (entries > (std::size_t{1} << bits))
            return false;
        for (std::size_t i = 0; i < entries; ++i) {
            DWORD quad = 0;
            if (!table.Dword(quad))
                return false;
            // The unused top byte is dropped so that black compares equal to 0 in the mask step.
            colours.push_back(quad & 0x00FFFFFFu);
        }
    }
    const std::size_t imageRow = RowBytes(width, bits);
    const std::size_t maskRow = RowBytes(width, 1);
    const std::size_t imageAt = table.At();
    const std::size_t maskAt = imageAt + imageRow * static_cast<std::size_t>(height);
    // Covers picture and mask together, so the loops below can read rows unchecked. For 32 by 32
    // at four bits that is 16 * 32 + 4 * 32 = 640 bytes.
    if (!table.Has(imageRow * static_cast<std::size_t>(height) +
                   maskRow * static_cast<std::size_t>(height)))
        return false;
    // The hot spot must lie on the picture.
    if (hotX >= width || hotY >= height)
        return false;
    picture.hotX = hotX;
    picture.hotY = hotY;
    picture.width = static_cast<int>(width);
    picture.height = height;
    picture.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The rows are stored bottom first.
        const std::size_t stored = static_cast<std::size_t>(height - 1 - y);
        const BYTE* imageLine = data + imageAt + stored * imageRow;
        const BYTE* maskLine = data + maskAt + stored * maskRow;
        for (int x = 0; x < width; ++x) {
            std::uint32_t colour = PixelAt(imageLine, x, bits);
            // A table may be shorter than the pixel depth allows, so an index past its end is
            // taken as black.
            if (bits <= 8)
                colour = colour < colours.size() ? colours[colour] : 0;
            const bool masked = PixelAt(maskLine, x, 1) != 0;
            std::uint32_t& out =
                picture.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)];
            // A clear mask bit shows the picture's colour. With the bit set, black means
            // transparent, while any other colour would invert the screen and is drawn as opaque
            // black instead.
            if (!masked)
                out = 0xFF000000u | colour;
            else
                out = colour == 0 ? 0u : kOpaqueBlack; // transparent, or inverting
        }
    }
    return true;
}

} // namespace win
