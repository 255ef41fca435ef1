// Device-independent bits without row padding, as pictures are stored.

#include "platform/win/gdi/gdi_internal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using win::UnpaddedDIBHeader;

// Fixes the byte layout with eighteen different channel values, so a swapped row, pixel or colour
// shows up as a wrong number. It then sends the same bytes back through SetUnpaddedDIBits.
TEST(UnpaddedDib, RowsAreWidthTimesThreeBytesBottomRowFirst) {
    // 3 x 2 pixels: a row is 9 bytes, where a padded DIB would have 12.
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    image.setPixel(1, 0, qRgb(4, 5, 6));
    image.setPixel(2, 0, qRgb(7, 8, 9));
    image.setPixel(0, 1, qRgb(10, 11, 12));
    image.setPixel(1, 1, qRgb(13, 14, 15));
    image.setPixel(2, 1, qRgb(16, 17, 18));
    HBITMAP bitmap = win::CreateBitmapFromImage(image);
    ASSERT_NE(bitmap, nullptr);

    // 0xEE is none of the expected values, so a byte the call leaves unwritten fails the
    // comparison.
    std::vector<BYTE> bits(18, 0xEE);
    ASSERT_TRUE(win::GetUnpaddedDIBits(bitmap, UnpaddedDIBHeader(3, 2), bits.data(), 18));
    // Each pixel is stored blue, green, red: qRgb(10, 11, 12) at (0, 1) becomes 12, 11, 10 and
    // comes first, because a positive height puts the bottom row first.
    const std::vector<BYTE> bottomUp = {12, 11, 10, 15, 14, 13, 18, 17, 16,
                                        3,  2,  1,  6,  5,  4,  9,  8,  7};
    EXPECT_EQ(bits, bottomUp);
    std::vector<BYTE> topDown(18);
    // A negative height asks for the top row first, so the first 9 bytes here must be the last 9
    // of the bottom-up form.
    ASSERT_TRUE(win::GetUnpaddedDIBits(bitmap, UnpaddedDIBHeader(3, -2), topDown.data(), 18));
    EXPECT_EQ(std::vector<BYTE>(topDown.begin(), topDown.begin() + 9),
              std::vector<BYTE>(bottomUp.begin() + 9, bottomUp.end()));

    // The same bytes set into a fresh bitmap give the same pixels back.
    HBITMAP other = CreateBitmap(3, 2, 1, 24, nullptr);
    // The new bitmap was given no bits, so the pixels read below can only come from this call.
    ASSERT_TRUE(win::SetUnpaddedDIBits(other, UnpaddedDIBHeader(3, 2), bits.data(), 18));
    QImage back;
    ASSERT_TRUE(win::ImageFromBitmap(other, &back));
    // qRgb sets the alpha byte to 0xFF; the mask leaves alpha out and compares colour alone.
    EXPECT_EQ(back.pixel(2, 1) & 0xFFFFFF, qRgb(16, 17, 18) & 0xFFFFFF);
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
    DeleteObject(other);
    DeleteObject(bitmap);
}

TEST(UnpaddedDib, ADibLargerThanTheBitmapIsZeroOutsideIt) {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(200, 100, 50));
    HBITMAP bitmap = win::CreateBitmapFromImage(image);
    std::vector<BYTE> bits(2 * 2 * 3, 0xEE);
    ASSERT_TRUE(win::GetUnpaddedDIBits(bitmap, UnpaddedDIBHeader(2, -2), bits.data(), 12));
    // Only the first of the four pixels lies in the 1 x 1 bitmap. The other nine bytes must be
    // written as 0, not left at 0xEE.
    EXPECT_EQ(bits, (std::vector<BYTE>{50, 100, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Setting leaves out what lies outside the bitmap.
    const std::vector<BYTE> in = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_TRUE(win::SetUnpaddedDIBits(bitmap, UnpaddedDIBHeader(2, -2), in.data(), 12));
    QImage back;
    ASSERT_TRUE(win::ImageFromBitmap(bitmap, &back));
    EXPECT_EQ(back.size(), QSize(1, 1));
    // The first three bytes, 1, 2, 3, are blue, green and red, hence qRgb(3, 2, 1). The other nine
    // bytes must neither change this pixel nor enlarge the bitmap.
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, qRgb(3, 2, 1) & 0xFFFFFF);
    DeleteObject(bitmap);
}

TEST(UnpaddedDib, RefusesOtherFormsAndSizes) {
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 24, nullptr);
    std::vector<BYTE> bits(64);
    struct Case {
        const char* name;
        BITMAPINFOHEADER header;
        DWORD size;
    };
    // Each changed header starts from a valid one and differs in a single field, so a refusal can
    // be put down to that field.
    BITMAPINFOHEADER eightBits = UnpaddedDIBHeader(2, 2);
    eightBits.biBitCount = 8;
    BITMAPINFOHEADER compressed = UnpaddedDIBHeader(2, 2);
    compressed.biCompression = BI_RLE8;
    BITMAPINFOHEADER small = UnpaddedDIBHeader(2, 2);
    small.biSize = 12;
    // 2 x 2 pixels take 2 * 2 * 3 = 12 bytes. Padded rows of 8 bytes would make 16, and that is
    // refused too: the size must match exactly, not merely be large enough.
    const Case cases[] = {
        {"padded size", UnpaddedDIBHeader(2, 2), 16},
        {"one byte short", UnpaddedDIBHeader(2, 2), 11},
        {"8 bits", eightBits, 12},
        {"compressed", compressed, 12},
        {"old header", small, 12},
        {"negative width", UnpaddedDIBHeader(-2, 2), 12},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(win::GetUnpaddedDIBits(bitmap, c.header, bits.data(), c.size)) << c.name;
        EXPECT_FALSE(win::SetUnpaddedDIBits(bitmap, c.header, bits.data(), c.size)) << c.name;
    }
    // An empty picture needs 0 bytes, so a null buffer is accepted with it.
    EXPECT_TRUE(win::GetUnpaddedDIBits(bitmap, UnpaddedDIBHeader(0, 0), nullptr, 0));
    DeleteObject(bitmap);
    // Header and size are valid here; the call fails because the bitmap has been deleted.
    EXPECT_FALSE(win::GetUnpaddedDIBits(bitmap, UnpaddedDIBHeader(2, 2), bits.data(), 12));
}

} // namespace
