// Block transfers with their raster operations, and device-independent
// bitmaps read from bytes.

#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/tests/gdi_canvas.h"

#include <cstdint>
#include <vector>

using namespace gditest;

namespace {

// Draws small pictures on gditest canvases, runs one transfer or conversion on them and compares
// the pixels with expected colours or with letter pictures, where # is black, . white and r, g, b
// the pure colours. The transfer tests work out their results from known pixels. The bitmap tests
// take packed DIBs from DibBuilder, usually through Picture3x2, pass them to the conversion calls
// and read the result with PictureOf or compare the raw rows. This helper serves the
// raster-operation table: complementing a COLORREF sets its unused top byte, which has to be
// cleared before comparing with GetPixel.
COLORREF Masked(DWORD v) {
    return v & 0xFFFFFF;
}

} // namespace

TEST(GdiBlt, RasterOperationsOnKnownPixelPairs) {
    // Between them the red and green bytes of these three colours hold all eight combinations of
    // source, destination and pattern bits, so an operation with one wrong entry in its truth
    // table gives a wrong pixel. In red, for instance, SRCAND gives 0xF0 & 0xCC = 0xC0 and
    // SRCERASE gives 0xF0 & 0x33 = 0x30.
    const COLORREF src = RGB(0xF0, 0x3C, 0xAA);
    const COLORREF dst = RGB(0xCC, 0x0F, 0x55);
    const COLORREF pat = RGB(0x81, 0x7E, 0x18);
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF expected;
    };
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, src},
        {"SRCAND", SRCAND, src & dst},
        {"SRCPAINT", SRCPAINT, src | dst},
        {"SRCINVERT", SRCINVERT, src ^ dst},
        {"SRCERASE", SRCERASE, Masked(src & ~dst)},
        {"NOTSRCCOPY", NOTSRCCOPY, Masked(~src)},
        {"NOTSRCERASE", NOTSRCERASE, Masked(~(src | dst))},
        {"MERGEPAINT", MERGEPAINT, Masked(~src | dst)},
        {"MERGECOPY", MERGECOPY, src & pat},
        {"PATCOPY", PATCOPY, pat},
        {"PATINVERT", PATINVERT, pat ^ dst},
        {"PATPAINT", PATPAINT, Masked(pat | ~src | dst)},
        {"DSTINVERT", DSTINVERT, Masked(~dst)},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas source(4, 4), dest(4, 4);
        source.Clear(src);
        dest.Clear(dst);
        HBRUSH brush = CreateSolidBrush(pat);
        // The pattern operations read the brush selected into the destination DC. The old one goes
        // back before DeleteObject, because a brush must not be deleted while it is selected.
        HGDIOBJ old = SelectObject(dest.dc(), brush);
        ASSERT_TRUE(BitBlt(dest.dc(), 1, 1, 2, 2, source.dc(), 0, 0, c.rop));
        // The 2x2 block at (1,1) covers columns and rows 1 and 2, so these are its two opposite
        // corners and (3,3) lies just beyond it.
        EXPECT_EQ(GetPixel(dest.dc(), 1, 1), c.expected);
        EXPECT_EQ(GetPixel(dest.dc(), 2, 2), c.expected);
        EXPECT_EQ(GetPixel(dest.dc(), 3, 3), dst) << "outside the block";
        SelectObject(dest.dc(), old);
        DeleteObject(brush);
    }
}

TEST(GdiBlt, MonochromeAndColourConvertByTheDcColours) {
    Canvas mono(4, 1, 1);
    SetPixel(mono.dc(), 0, 0, kBlack);
    SetPixel(mono.dc(), 1, 0, kWhite);
    SetPixel(mono.dc(), 2, 0, RGB(200, 200, 200)); // light: stored white
    SetPixel(mono.dc(), 3, 0, RGB(40, 40, 40));    // dark: stored black
    EXPECT_EQ(mono.Picture(0, 0, 4, 1), "#..#\n");

    // Monochrome to colour: 0 bits take the text colour, 1 bits the background.
    Canvas colour(4, 1);
    // In this direction the destination DC's two colours decide: the bits 0, 1, 1, 0 become red,
    // blue, blue, red.
    SetTextColor(colour.dc(), kRed);
    SetBkColor(colour.dc(), kBlue);
    BitBlt(colour.dc(), 0, 0, 4, 1, mono.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(colour.Picture(0, 0, 4, 1), "rbbr\n");

    // Colour to monochrome: the source's background colour becomes white.
    SetBkColor(colour.dc(), kRed);
    BitBlt(mono.dc(), 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY);
    // Now the source DC's background colour decides. Red matches it and turns white, blue does not
    // and turns black, so the result is the inverse of the picture the monochrome canvas began
    // with.
    EXPECT_EQ(mono.Picture(0, 0, 4, 1), ".##.\n");
}

TEST(GdiBlt, MaskedTransparencyWithSrcAndAndSrcPaint) {
    // The classic sprite: AND a mask (black where the sprite is), then OR the
    // sprite (black where the background shows).
    Canvas scene(4, 1), mask(4, 1), sprite(4, 1);
    scene.Clear(kGreen);
    // The rest of the mask stays at the white of a fresh canvas, and ANDing with white leaves the
    // scene as it is.
    SetPixel(mask.dc(), 1, 0, kBlack);
    SetPixel(mask.dc(), 2, 0, kBlack);
    sprite.Clear(kBlack);
    SetPixel(sprite.dc(), 1, 0, kRed);
    SetPixel(sprite.dc(), 2, 0, kBlue);
    BitBlt(scene.dc(), 0, 0, 4, 1, mask.dc(), 0, 0, SRCAND);
    BitBlt(scene.dc(), 0, 0, 4, 1, sprite.dc(), 0, 0, SRCPAINT);
    // After the AND the scene is green, black, black, green. The OR then adds red and blue to the
    // two black pixels, and the sprite's black ends leave the green alone.
    EXPECT_EQ(scene.Picture(0, 0, 4, 1), "grbg\n");
}

TEST(GdiBlt, OverlappingCopyWithinOneBitmapAndStretching) {
    Canvas canvas(8, 2);
    for (int x = 0; x < 4; ++x)
        SetPixel(canvas.dc(), x, 0, x % 2 ? kRed : kBlue);
    // Shift right by one over itself, as a scroll does.
    BitBlt(canvas.dc(), 1, 0, 4, 1, canvas.dc(), 0, 0, SRCCOPY);
    // The row began as b r b r. A copy running left to right in place would read pixels it had
    // just overwritten and smear the first blue along the row.
    EXPECT_EQ(canvas.Picture(0, 0, 8, 1), "bbrbr...\n");

    Canvas big(8, 4);
    // The source starts at column 1, so it is b r b r again; doubling both directions gives two
    // rows of bbrrbbrr and leaves the third row untouched.
    StretchBlt(big.dc(), 0, 0, 8, 2, canvas.dc(), 1, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(big.Picture(0, 0, 8, 3), Rows({"bbrrbbrr", "bbrrbbrr", "........"}));
    // A negative width mirrors.
    StretchBlt(big.dc(), 4, 3, -4, 1, canvas.dc(), 1, 0, 4, 1, SRCCOPY);
    // Starting at x 4 with width -4, the block fills columns 0 to 3 with b r b r reversed. Picture
    // takes left, top, right and bottom, the last two exclusive, so this reads row 3 alone.
    EXPECT_EQ(big.Picture(0, 3, 8, 4), "rbrb....\n");
}

namespace {

// A packed DIB built field by field: BITMAPINFOHEADER, colour table, rows.
struct DibBuilder {
    std::vector<BYTE> bytes;
    // DIB fields are little-endian, so the low byte goes first.
    void U16(unsigned v) {
        bytes.push_back(static_cast<BYTE>(v));
        bytes.push_back(static_cast<BYTE>(v >> 8));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
    }
    // Writes the 40 bytes of a BITMAPINFOHEADER in order. That puts the bit count at offset 14 and
    // the compression at offset 16, which MalformedBytesAreRefused patches directly. A negative
    // height marks top-down rows and passes through the cast as two's complement.
    void Header(int width, int height, int bits, int colours) {
        U32(40);
        U32(static_cast<std::uint32_t>(width));
        U32(static_cast<std::uint32_t>(height));
        U16(1);
        U16(static_cast<unsigned>(bits));
        U32(BI_RGB);
        U32(0);
        U32(2835);
        U32(2835);
        U32(static_cast<std::uint32_t>(colours));
        U32(0);
    }
    // Colour table entries are stored blue, green, red and a reserved zero, the reverse of
    // COLORREF's byte order.
    void Colour(COLORREF c) {
        bytes.push_back(GetBValue(c));
        bytes.push_back(GetGValue(c));
        bytes.push_back(GetRValue(c));
        bytes.push_back(0);
    }
    void Row(std::initializer_list<BYTE> row) {
        std::size_t n = 0;
        for (BYTE b : row) {
            bytes.push_back(b);
            ++n;
        }
        // DIB rows are padded to a multiple of four bytes: 3 bytes get one zero, 9 bytes get
        // three, and 4 or 8 get none.
        while (n++ % 4)
            bytes.push_back(0);
    }
};

// A 3x2 picture: top row red, green, blue; bottom row white, black, red.
DibBuilder Picture3x2(int bits, bool topDown) {
    DibBuilder d;
    // The 4 and 8 bit rows below use positions in this table as pixel values: 0 red, 1 green, 2
    // blue, 3 white, 4 black.
    const std::vector<COLORREF> table = {kRed, kGreen, kBlue, kWhite, kBlack};
    // Rows in file order: bottom-up files start with the bottom row.
    auto emitRows = [&](std::initializer_list<BYTE> top, std::initializer_list<BYTE> bottom) {
        if (topDown) {
            d.Row(top);
            d.Row(bottom);
        } else {
            d.Row(bottom);
            d.Row(top);
        }
    };
    switch (bits) {
    case 1:
        // Only two colours: red (0) and blue (1); top row 0,1,0 and bottom 1,1,0.
        d.Header(3, topDown ? -2 : 2, 1, 2);
        d.Colour(kRed);
        d.Colour(kBlue);
        // The leftmost pixel is the highest bit: 0x40 starts with 0,1,0 and 0xC0 with 1,1,0. The
        // five low bits are unused.
        emitRows({0x40}, {0xC0});
        break;
    case 4:
        d.Header(3, topDown ? -2 : 2, 4, 5);
        for (COLORREF c : table)
            d.Colour(c);
        // Two pixels share a byte, the left one in the high half: 0x01, 0x20 is 0,1,2 and an
        // unused half, and 0x34, 0x00 is 3,4,0.
        emitRows({0x01, 0x20}, {0x34, 0x00});
        break;
    case 8:
        d.Header(3, topDown ? -2 : 2, 8, 5);
        for (COLORREF c : table)
            d.Colour(c);
        emitRows({0, 1, 2}, {3, 4, 0});
        break;
    case 24:
        d.Header(3, topDown ? -2 : 2, 24, 0);
        // With 24 bits there is no table, and the pixels are blue, green, red triples: 0,0,255 is
        // red.
        emitRows({0, 0, 255, 0, 255, 0, 255, 0, 0}, {255, 255, 255, 0, 0, 0, 0, 0, 255});
        break;
    }
    return d;
}

// Reads a 3x2 bitmap through a memory DC of its own. The bitmap must not be selected into another
// DC when this is called, and it is deselected before returning so that the caller can delete it.
std::string PictureOf(HBITMAP bitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::string out;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            out += Canvas::Letter(GetPixel(dc, x, y));
        out += '\n';
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
}

} // namespace

TEST(GdiDib, LoadsEachDepthBottomUpAndTopDown) {
    struct Case {
        int bits;
        const char* picture;
    };
    const Case cases[] = {
        {1, "rbr\nbbr\n"},
        {4, "rgb\n.#r\n"},
        {8, "rgb\n.#r\n"},
        {24, "rgb\n.#r\n"},
    };
    for (const Case& c : cases) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.bits << " bits, top-down " << topDown);
            DibBuilder d = Picture3x2(c.bits, topDown);
            HBITMAP packed = win::CreateBitmapFromDibBytes(d.bytes.data(), d.bytes.size());
            ASSERT_NE(packed, nullptr);
            EXPECT_EQ(PictureOf(packed), c.picture);
            DeleteObject(packed);

            // The same bytes through CreateDIBitmap: header, table, bits apart.
            const auto* info = reinterpret_cast<const BITMAPINFO*>(d.bytes.data());
            // The pixel rows follow the 40-byte header and a table of four bytes a colour: 8 bytes
            // for 1 bit, 20 for 4 and 8 bits, none for 24.
            std::size_t tableBytes = c.bits <= 8 ? 4u * (c.bits == 1 ? 2u : 5u) : 0u;
            const BYTE* bits = d.bytes.data() + 40 + tableBytes;
            HBITMAP made =
                CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(PictureOf(made), c.picture);
            DeleteObject(made);
        }
    }
}

TEST(GdiDib, MalformedBytesAreRefused) {
    DibBuilder good = Picture3x2(8, false);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"header cut", std::vector<BYTE>(good.bytes.begin(), good.bytes.begin() + 30)});
    // Three bytes are cut so that real pixels go missing: the last stored row is three pixels and
    // one padding byte, and cutting one byte would lose padding alone.
    cases.push_back({"bits cut", std::vector<BYTE>(good.bytes.begin(), good.bytes.end() - 3)});
    {
        DibBuilder giant;
        // A row takes 300,000 bytes, so the whole picture would need 30,000,000,000, more than 32
        // bits can count.
        giant.Header(100000, 100000, 24, 0);
        cases.push_back({"huge", giant.bytes});
    }
    {
        DibBuilder zero;
        // A picture without width needs no pixel bytes, so a length check alone would let it
        // through.
        zero.Header(0, 2, 24, 0);
        cases.push_back({"zero width", zero.bytes});
    }
    {
        DibBuilder rle = good;
        // The depth stays at 8 bits, which suits BI_RLE8, so the compression itself has to be the
        // reason for refusing.
        rle.bytes[16] = BI_RLE8;
        cases.push_back({"compressed", rle.bytes});
    }
    {
        DibBuilder bad = good;
        bad.bytes[14] = 7; // seven bits a pixel
        cases.push_back({"bit count", bad.bytes});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(win::CreateBitmapFromDibBytes(c.bytes.data(), c.bytes.size()), nullptr);
    }
}

TEST(GdiDib, MonochromeResourceGivesMonochromeBitmap) {
    DibBuilder d;
    d.Header(8, 1, 1, 2);
    d.Colour(kBlack);
    d.Colour(kWhite);
    d.Row({0xF0});
    HBITMAP bitmap = win::CreateBitmapFromDibBytes(d.bytes.data(), d.bytes.size());
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    // A two-colour black and white table has to give a one-bit bitmap, not a colour one that
    // merely looks the same.
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 8);
    DeleteObject(bitmap);
}

TEST(GdiDib, GetDIBitsReadsWhatSetDIBitsWrote) {
    DibBuilder d = Picture3x2(24, false);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(d.bytes.data());
    HBITMAP bitmap = CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, d.bytes.data() + 40, info,
                                    DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    BITMAPINFO out{};
    out.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    out.bmiHeader.biBitCount = 24;
    out.bmiHeader.biHeight = 2;
    // Each row is 9 pixel bytes and 3 of padding. The 0xEE filling makes the comparison below fail
    // if the padding is not written as zeros.
    std::vector<BYTE> rows(2 * 12, 0xEE);
    ASSERT_EQ(GetDIBits(nullptr, bitmap, 0, 2, rows.data(), &out, DIB_RGB_COLORS), 2);
    // The width was left at 0 in the request, so the 3 was filled in by the call.
    EXPECT_EQ(out.bmiHeader.biWidth, 3);
    EXPECT_EQ(std::vector<BYTE>(rows.begin(), rows.end()),
              std::vector<BYTE>(d.bytes.begin() + 40, d.bytes.end()));
    DeleteObject(bitmap);
}

TEST(GdiDib, StretchDIBitsDrawsBottomUpRowsTheRightWayUp) {
    DibBuilder d = Picture3x2(8, false);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(d.bytes.data());
    Canvas canvas(8, 4);
    // The rows start after the 40-byte header and the 20-byte table. Going from 3 to 6 columns
    // doubles each pixel sideways, while the height stays 2.
    StretchDIBits(canvas.dc(), 1, 1, 6, 2, 0, 0, 3, 2, d.bytes.data() + 40 + 20, info,
                  DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(canvas.Picture(0, 0, 8, 4), Rows({"........", ".rrggbb.", "...##rr.", "........"}));
}

TEST(GdiBitmaps, BitmapBitsRoundTripAndSelection) {
    // CreateBitmap takes rows padded to 16 bits, so the second and fourth bytes are padding for 8
    // pixels a row.
    const BYTE bits[4] = {0xA5, 0x00, 0x5A, 0x00};
    HBITMAP bitmap = CreateBitmap(8, 2, 1, 1, bits);
    ASSERT_NE(bitmap, nullptr);
    BYTE back[4] = {};
    EXPECT_EQ(GetBitmapBits(bitmap, 4, back), 4);
    EXPECT_EQ(std::vector<BYTE>(back, back + 4), std::vector<BYTE>(bits, bits + 4));

    // One bitmap cannot be selected into two DCs at once.
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HGDIOBJ oldA = SelectObject(a, bitmap);
    EXPECT_NE(oldA, nullptr);
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    SelectObject(a, oldA);
    EXPECT_NE(SelectObject(b, bitmap), nullptr);
    // The bitmap is still selected into b here. Deleting that DC releases it, which DeleteObject
    // needs in order to succeed.
    DeleteDC(a);
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(CreateBitmap(8, 2, 1, 7, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(-1, 2, 1, 1, nullptr), nullptr);
}

TEST(GdiDib, SetDIBitsWritesTheScanLinesAskedFor) {
    // Rows of a bottom-up DIB count from the bottom: scan line 0 is the last row.
    DibBuilder d = Picture3x2(24, false);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(d.bytes.data());
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 24, nullptr);
    ASSERT_NE(bitmap, nullptr);
    // Only scan line 1 (the top row), taken from the second stored row.
    EXPECT_EQ(SetDIBits(nullptr, bitmap, 1, 1, d.bytes.data() + 40 + 12, info, DIB_RGB_COLORS), 1);
    // The bottom row was not written and shows the black that a bitmap created without bits starts
    // with.
    EXPECT_EQ(PictureOf(bitmap), "rgb\n###\n");
    EXPECT_EQ(SetDIBits(nullptr, bitmap, 2, 1, d.bytes.data() + 40, info, DIB_RGB_COLORS), 0)
        << "past the last scan line";
    EXPECT_EQ(SetDIBits(nullptr, bitmap, 0, 1, nullptr, info, DIB_RGB_COLORS), 0);
    DeleteObject(bitmap);
}

TEST(GdiDib, GetDIBitsConvertsToPaletteDepths) {
    DibBuilder d = Picture3x2(24, true);
    HBITMAP bitmap = win::CreateBitmapFromDibBytes(d.bytes.data(), d.bytes.size());
    ASSERT_NE(bitmap, nullptr);
    // Room for the header and a full 256-entry table.
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * 4);
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biBitCount = 4;
    info->bmiHeader.biHeight = -2; // top-down rows
    // Three pixels take 2 bytes at 4 bits and 1 byte at 1 bit, and both are padded to 4, so the
    // second row starts at rows[4] in both conversions.
    std::vector<BYTE> rows(2 * 4);
    ASSERT_EQ(GetDIBits(nullptr, bitmap, 0, 2, rows.data(), info, DIB_RGB_COLORS), 2);
    const BYTE* table = block.data() + sizeof(BITMAPINFOHEADER);
    auto colourOf = [&](unsigned index) {
        return RGB(table[4 * index + 2], table[4 * index + 1], table[4 * index]);
    };
    // Colours are looked up through the returned table, so the test does not depend on the order
    // in which the conversion numbers them.
    EXPECT_EQ(colourOf(rows[0] >> 4), kRed);
    EXPECT_EQ(colourOf(rows[0] & 0xF), kGreen);
    EXPECT_EQ(colourOf(rows[1] >> 4), kBlue);
    EXPECT_EQ(colourOf(rows[4] >> 4), kWhite);
    EXPECT_EQ(colourOf(rows[4] & 0xF), kBlack);

    info->bmiHeader.biBitCount = 1;
    ASSERT_EQ(GetDIBits(nullptr, bitmap, 0, 2, rows.data(), info, DIB_RGB_COLORS), 2);
    // The mask keeps the three pixel bits of the bottom row: white, black, red gives 1,0,0, which
    // is 0x80.
    EXPECT_EQ(rows[4] & 0xE0, 0x80) << "white stays 1, black and red become 0";
    DeleteObject(bitmap);
}

TEST(GdiBitmaps, CompatibleWithAFreshMemoryDcIsMonochrome) {
    // A new memory DC holds a 1x1 monochrome bitmap, so a bitmap compatible
    // with it is monochrome too; one compatible with a colour DC has colour.
    HDC fresh = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(fresh, 8, 8);
    Canvas colour(2, 2);
    HBITMAP rich = CreateCompatibleBitmap(colour.dc(), 8, 8);
    BITMAP a{}, b{};
    GetObject(mono, sizeof a, &a);
    GetObject(rich, sizeof b, &b);
    EXPECT_EQ(a.bmBitsPixel, 1);
    EXPECT_GT(b.bmBitsPixel, 1);
    HBITMAP empty = CreateCompatibleBitmap(colour.dc(), 0, 0);
    GetObject(empty, sizeof b, &b);
    // A size of 0 by 0 still gives a bitmap, one pixel wide, instead of failing.
    EXPECT_EQ(b.bmWidth, 1);
    DeleteObject(mono);
    DeleteObject(rich);
    DeleteObject(empty);
    DeleteDC(fresh);
}

TEST(GdiBrushes, ColourPatternBrushRepeatsItsBitmap) {
    Canvas pattern(2, 2);
    SetPixel(pattern.dc(), 0, 0, kRed);
    SetPixel(pattern.dc(), 1, 1, kBlue);
    HBRUSH brush = CreatePatternBrush(pattern.bitmap());
    ASSERT_NE(brush, nullptr);
    Canvas canvas(4, 2);
    RECT all{0, 0, 4, 2};
    FillRect(canvas.dc(), &all, brush);
    // The 2x2 pattern repeats across the four columns, and its two unset pixels stay white.
    EXPECT_EQ(canvas.Picture(0, 0, 4, 2), Rows({"r.r.", ".b.b"}));
    DeleteObject(brush);
}
