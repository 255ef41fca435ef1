// Pixel rules of lines, pens, figures and the drawing modes.

#include "platform/win/tests/gdi_canvas.h"

#include <algorithm>
#include <cstdlib>

using namespace gditest;

// The directions cover the axes, the diagonals and slopes between them, because the rule must not
// depend on which way the line runs. The count is the longer of the two distances: {7, 3} draws 7
// pixels, {2, -9} draws 9, and {1, 0} draws just its start point.
TEST(GdiLines, LineToLeavesOutItsEndPoint) {
    struct Case {
        int dx, dy;
    };
    const Case cases[] = {{6, 0},  {-6, 0}, {0, 6}, {0, -6}, {6, 6},  {-6, -6},
                          {6, -6}, {-6, 6}, {7, 3}, {-3, 7}, {2, -9}, {1, 0}};
    // The longest reach is 9 pixels from the start at 15,15, so each line stays well inside the
    // 32x32 canvas and clipping cannot lower the count.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.dx << "," << c.dy);
        Canvas canvas(32, 32);
        MoveToEx(canvas.dc(), 15, 15, nullptr);
        ASSERT_TRUE(LineTo(canvas.dc(), 15 + c.dx, 15 + c.dy));
        EXPECT_EQ(GetPixel(canvas.dc(), 15, 15), kBlack) << "start point drawn";
        EXPECT_EQ(GetPixel(canvas.dc(), 15 + c.dx, 15 + c.dy), kWhite) << "end point left out";
        EXPECT_EQ(canvas.Count(kBlack, 0, 0, 32, 32), std::max(std::abs(c.dx), std::abs(c.dy)));
        // The current position moves to the end point although that pixel was not drawn. A
        // following LineTo starts there and draws it, which is how chained lines join without a
        // gap or a doubled pixel.
        POINT at{};
        GetCurrentPositionEx(canvas.dc(), &at);
        EXPECT_EQ(at.x, 15 + c.dx);
        EXPECT_EQ(at.y, 15 + c.dy);
    }
}

TEST(GdiLines, PolylineJointsAreDrawnOnce) {
    Canvas canvas(16, 8);
    // R2_NOT ignores the pen colour and flips what is there. A joint drawn twice would flip back
    // to white and show up as a hole, which a black copy pen would hide.
    SetROP2(canvas.dc(), R2_NOT);
    const POINT points[] = {{1, 1}, {6, 1}, {6, 5}, {1, 5}};
    // The segments contribute 5, 4 and 5 pixels: columns 1 to 5 of row 1, rows 1 to 4 of column 6,
    // then columns 6 down to 2 of row 5. That makes the 14 marks in the picture, with 1,5 left
    // white.
    Polyline(canvas.dc(), points, 4);
    // Every joint is a start point of the next segment: drawn once, so
    // inverted once; the last point is left out.
    EXPECT_EQ(canvas.Picture(0, 0, 8, 7), Rows({"........", ".######.", "......#.", "......#.",
                                                "......#.", "..#####.", "........"}));
}

// The rows spell out the on and off lengths in pixels: dash 18-6, dot 3-3, dash-dot 9-6-3-6,
// dash-dot-dot 9-3-3-3-3-3. The longest of these periods is 24, so 30 pixels also show the pattern
// starting over.
TEST(GdiPens, DashStylesUseTheOldLengths) {
    struct Case {
        int style;
        const char* row; // the first 30 pixels of a horizontal line
    };
    const Case cases[] = {
        {PS_SOLID, "##############################"},
        {PS_DASH, "##################......######"},
        {PS_DOT, "###...###...###...###...###..."},
        {PS_DASHDOT, "#########......###......######"},
        {PS_DASHDOTDOT, "#########...###...###...######"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Canvas canvas(40, 3);
        // With a transparent background the gaps leave the canvas alone, so a dot in the expected
        // row means an untouched pixel.
        SetBkMode(canvas.dc(), TRANSPARENT);
        HPEN pen = CreatePen(c.style, 1, kBlack);
        HGDIOBJ old = SelectObject(canvas.dc(), pen);
        MoveToEx(canvas.dc(), 0, 1, nullptr);
        LineTo(canvas.dc(), 30, 1);
        // The pen has to leave the device context before it is deleted, since GDI does not allow
        // deleting a pen that is still selected. The same order is kept for the pens and brushes
        // created in the other tests.
        SelectObject(canvas.dc(), old);
        DeleteObject(pen);
        // Picture ends each row with a line break, including the last, so the single expected row
        // needs one too.
        EXPECT_EQ(canvas.Picture(0, 1, 30, 2), std::string(c.row) + "\n");
    }
}

TEST(GdiPens, OpaqueBackgroundFillsDashGaps) {
    Canvas canvas(12, 3);
    // The background mode is not set here: the test relies on a device context starting out as
    // OPAQUE. The colour then fills the 3-pixel gaps of the dotted pen, and 12 pixels hold exactly
    // two periods.
    SetBkColor(canvas.dc(), kRed);
    HPEN pen = CreatePen(PS_DOT, 1, kBlue);
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    MoveToEx(canvas.dc(), 0, 1, nullptr);
    LineTo(canvas.dc(), 12, 1);
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
    EXPECT_EQ(canvas.Picture(0, 1, 12, 2), "bbbrrrbbbrrr\n");
}

TEST(GdiPens, WideStyledPenDrawsSolid) {
    Canvas canvas(40, 9);
    // CreatePen honours dash styles only at a width of one pixel. A wider pen with the same style
    // comes out solid.
    HPEN pen = CreatePen(PS_DASH, 3, kBlack);
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    MoveToEx(canvas.dc(), 5, 4, nullptr);
    LineTo(canvas.dc(), 35, 4);
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
    // Two things are checked in this walk. An 18-6 dash starting at 5 would leave columns 23 to 28
    // white, and a thin line would leave out column 35, whereas the wide pen covers its end point
    // as well.
    for (int x = 5; x <= 35; ++x)
        EXPECT_EQ(GetPixel(canvas.dc(), x, 4), kBlack) << x;
    // Width 3 centred on row 4 covers rows 3 to 5, so row 7 has to stay white.
    EXPECT_EQ(GetPixel(canvas.dc(), 20, 3), kBlack);
    EXPECT_EQ(GetPixel(canvas.dc(), 20, 5), kBlack);
    EXPECT_EQ(GetPixel(canvas.dc(), 20, 7), kWhite);
}

TEST(GdiFigures, RectangleAndFillsLeaveOutRightAndBottom) {
    Canvas canvas(12, 10);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(canvas.dc(), red);
    // The corners 1,1 and 7,6 cover columns 1 to 6 and rows 1 to 5. The black outline lies inside
    // that box, which leaves columns 2 to 5 and rows 2 to 4 for the brush.
    Rectangle(canvas.dc(), 1, 1, 7, 6);
    EXPECT_EQ(canvas.Picture(0, 0, 8, 7), Rows({"........", ".######.", ".#rrrr#.", ".#rrrr#.",
                                                ".#rrrr#.", ".######.", "........"}));

    canvas.Clear(kWhite);
    // FillRect has no outline, so the brush reaches the edge of the box itself: columns 1 to 4,
    // rows 1 and 2.
    RECT r{1, 1, 5, 3};
    FillRect(canvas.dc(), &r, red);
    EXPECT_EQ(canvas.Picture(0, 0, 6, 4), Rows({"......", ".rrrr.", ".rrrr.", "......"}));

    // Without a pen the filled rectangle is one pixel smaller each way.
    canvas.Clear(kWhite);
    // The red brush stays selected and only the pen changes. A pen would take the figure to column
    // 4 and row 3; without one the fill ends at column 3 and row 2.
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    Rectangle(canvas.dc(), 1, 1, 5, 4);
    EXPECT_EQ(canvas.Picture(0, 0, 6, 5), Rows({"......", ".rrr..", ".rrr..", "......", "......"}));

    // Both the original brush and a black pen go back in first, because the red brush is still in
    // use by the device context until this call.
    SelectObject(canvas.dc(), old);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(red);
}

TEST(GdiFigures, FrameInvertAndFocusRects) {
    Canvas canvas(8, 6);
    RECT r{1, 1, 6, 5};
    // FrameRect draws its one-pixel border with a brush and not with the selected pen. The
    // rectangle covers columns 1 to 5 and rows 1 to 4.
    FrameRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.Picture(0, 0, 7, 6),
              Rows({".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}));
    // Inverting the same rectangle turns the black frame white and the white inside, columns 2 to
    // 4 of rows 2 and 3, black. The pixels around it must not change.
    InvertRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.Picture(0, 0, 7, 6),
              Rows({".......", ".......", "..###..", "..###..", ".......", "......."}));

    canvas.Clear(kWhite);
    // The focus rectangle is drawn with XOR, so the same call both shows and removes it. The exact
    // dot pattern is not pinned down: the first call only has to leave some black, and after the
    // second all 8 x 6 = 48 pixels must be white again.
    DrawFocusRect(canvas.dc(), &r);
    std::string once = canvas.Picture(0, 0, 8, 6);
    EXPECT_NE(once, canvas.Picture(0, 0, 0, 0));
    EXPECT_EQ(once.find('#') != std::string::npos, true);
    DrawFocusRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.Count(kWhite, 0, 0, 8, 6), 48) << "a second focus rectangle takes it away";
}

TEST(GdiFigures, EllipseStaysInsideItsBox) {
    Canvas canvas(24, 24);
    // Black brush and black pen make outline and inside one shape, so the counts below measure the
    // whole ellipse.
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    Ellipse(canvas.dc(), 2, 3, 18, 13);
    // Covered: columns 2..17 and rows 3..12, nothing on the right or bottom edge.
    EXPECT_GT(canvas.Count(kBlack, 2, 3, 3, 13), 0);
    // The strips with a lower bound are one pixel wide and lie just inside each side of the box,
    // so the ellipse has to touch all four sides. The strips that follow lie outside the box and
    // must be empty. Columns 2 and 17 add up to 19, hence the mirror column 19 - x further down.
    EXPECT_GT(canvas.Count(kBlack, 17, 3, 18, 13), 0);
    EXPECT_GT(canvas.Count(kBlack, 2, 3, 18, 4), 0);
    EXPECT_GT(canvas.Count(kBlack, 2, 12, 18, 13), 0);
    EXPECT_EQ(canvas.Count(kBlack, 18, 0, 24, 24), 0);
    EXPECT_EQ(canvas.Count(kBlack, 0, 13, 24, 24), 0);
    EXPECT_EQ(canvas.Count(kBlack, 0, 0, 2, 24), 0);
    EXPECT_EQ(canvas.Count(kBlack, 0, 0, 24, 3), 0);
    // Symmetric left to right.
    for (int y = 3; y < 13; ++y)
        for (int x = 2; x < 10; ++x)
            EXPECT_EQ(GetPixel(canvas.dc(), x, y), GetPixel(canvas.dc(), 19 - x, y))
                << x << "," << y;
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
}

TEST(GdiFigures, PolygonFillModes) {
    // A five-pointed star: the centre is outside under ALTERNATE, inside under WINDING.
    const POINT star[] = {{20, 2}, {32, 38}, {2, 14}, {38, 14}, {8, 38}};
    // A ray to the right from 20,22 crosses two edges, near x = 26.7 and at x = 28, and both run
    // downwards. The crossing count 2 is even, so ALTERNATE leaves the pixel out; the winding
    // number 2 is not zero, so WINDING fills it. From 20,8 only one edge is crossed, so the tip is
    // filled under both modes.
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas canvas(40, 40);
        SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
        // Without a pen, a black pixel can only come from the fill, so the outline cannot blur the
        // result.
        SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
        SetPolyFillMode(canvas.dc(), mode);
        Polygon(canvas.dc(), star, 5);
        EXPECT_EQ(GetPixel(canvas.dc(), 20, 22), mode == WINDING ? kBlack : kWhite) << mode;
        EXPECT_EQ(GetPixel(canvas.dc(), 20, 8), kBlack);
        SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
        SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    }
}

TEST(GdiModes, Rop2CombinesPenAndDestination) {
    // Within one channel the two colours meet in each combination of bits. Red is F0 against CC,
    // 11110000 and 11001100, which holds the pairs 1-1, 1-0, 0-1 and 0-0. Two modes that differ
    // for just one pair therefore give different colours.
    const COLORREF pen = RGB(0xF0, 0x0F, 0x55);
    const COLORREF dest = RGB(0xCC, 0x3C, 0x0F);
    // Inverting a COLORREF also sets its unused top byte, which GetPixel does not return. ~pen is
    // 0xFFAAF00F and is cut down to 0xAAF00F before comparing.
    auto rgb = [](DWORD v) { return static_cast<COLORREF>(v & 0xFFFFFF); };
    struct Case {
        int rop;
        COLORREF expected;
    };
    // In the mixed names NOT belongs to the word next to it in the expression shown: MASKPENNOT
    // inverts the destination, MERGENOTPEN the pen. For red, the first gives F0 & 33 = 30 and the
    // second 0F | CC = CF.
    const Case cases[] = {
        {R2_BLACK, 0},
        {R2_WHITE, 0xFFFFFF},
        {R2_COPYPEN, pen},
        {R2_NOTCOPYPEN, rgb(~pen)},
        {R2_NOP, dest},
        {R2_NOT, rgb(~dest)},
        {R2_XORPEN, pen ^ dest},
        {R2_NOTXORPEN, rgb(~(pen ^ dest))},
        {R2_MASKPEN, pen & dest},
        {R2_MERGEPEN, pen | dest},
        {R2_MASKPENNOT, rgb(pen & ~dest)},
        {R2_MERGENOTPEN, rgb(~pen | dest)},
        {R2_NOTMASKPEN, rgb(~(pen & dest))},
        {R2_NOTMERGEPEN, rgb(~(pen | dest))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rop);
        Canvas canvas(4, 4);
        // The destination is written before the drawing mode is set, so it holds the plain colour
        // when the line combines with it.
        SetPixel(canvas.dc(), 1, 1, dest);
        HPEN p = CreatePen(PS_SOLID, 1, pen);
        HGDIOBJ old = SelectObject(canvas.dc(), p);
        SetROP2(canvas.dc(), c.rop);
        // A line from 1,1 to 2,1 covers the single pixel 1,1, so the mode is applied there exactly
        // once.
        MoveToEx(canvas.dc(), 1, 1, nullptr);
        LineTo(canvas.dc(), 2, 1);
        EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), c.expected);
        SelectObject(canvas.dc(), old);
        DeleteObject(p);
    }
}

// Rubber-band drawing depends on this: a figure drawn again with the same mode and objects has to
// hit the same pixels with the same colours. All three modes undo themselves. With pen F0 on CC,
// R2_NOTXORPEN gives C3, and drawing again gives CC.
TEST(GdiModes, XorFigureDrawnTwiceRestoresThePicture) {
    struct Figure {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything. Each
        // one must leave the selected objects as it found them, since it runs twice and both runs
        // must draw alike.
        void (*draw)(HDC);
    };
    const Figure figures[] = {
        {"line",
         [](HDC dc) {
             MoveToEx(dc, 3, 4, nullptr);
             LineTo(dc, 40, 29);
         }},
        {"rectangle", [](HDC dc) { Rectangle(dc, 5, 6, 30, 25); }},
        {"ellipse", [](HDC dc) { Ellipse(dc, 4, 4, 36, 28); }},
        {"round rectangle", [](HDC dc) { RoundRect(dc, 2, 3, 40, 30, 12, 8); }},
        {"pie", [](HDC dc) { Pie(dc, 2, 2, 40, 30, 40, 16, 20, 2); }},
        {"polygon",
         [](HDC dc) {
             // The last edge runs back from 30,30 to 2,2 and crosses the second edge at 22,22, so
             // the outline and the fill both have to cope with a figure that intersects itself.
             const POINT p[] = {{2, 2}, {40, 10}, {10, 30}, {30, 30}};
             Polygon(dc, p, 4);
         }},
        {"dotted polyline",
         [](HDC dc) {
             // This pen replaces the one the loop selected. Putting the old one back matters
             // because the loop deletes its own pen and brush only after restoring the originals.
             HPEN pen = CreatePen(PS_DOT, 1, RGB(10, 200, 30));
             HGDIOBJ old = SelectObject(dc, pen);
             const POINT p[] = {{1, 1}, {30, 3}, {30, 30}, {2, 20}};
             Polyline(dc, p, 4);
             SelectObject(dc, old);
             DeleteObject(pen);
         }},
        {"wide line",
         [](HDC dc) {
             HPEN pen = CreatePen(PS_SOLID, 5, RGB(200, 10, 30));
             HGDIOBJ old = SelectObject(dc, pen);
             MoveToEx(dc, 5, 5, nullptr);
             LineTo(dc, 35, 25);
             SelectObject(dc, old);
             DeleteObject(pen);
         }},
        {"hatched rectangle",
         [](HDC dc) {
             HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 90, 200));
             HGDIOBJ old = SelectObject(dc, brush);
             Rectangle(dc, 3, 3, 37, 27);
             SelectObject(dc, old);
             DeleteObject(brush);
         }},
    };
    for (int rop : {R2_XORPEN, R2_NOT, R2_NOTXORPEN}) {
        for (const Figure& f : figures) {
            SCOPED_TRACE(testing::Message() << f.name << " rop " << rop);
            Canvas canvas(44, 34);
            Busy(canvas, 44, 34);
            // The reference is taken after the background is painted and before the first stroke,
            // so it is the picture that the second draw has to bring back.
            auto before = canvas.Pixels(44, 34);
            SetROP2(canvas.dc(), rop);
            // XOR with black changes nothing: draw in colour.
            HBRUSH brush = CreateSolidBrush(RGB(0x35, 0xA0, 0x5C));
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x5A, 0xC3, 0x96));
            HGDIOBJ old = SelectObject(canvas.dc(), brush);
            HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
            f.draw(canvas.dc());
            // A figure that drew nothing would pass the comparison after the second draw, so the
            // first draw must change the picture.
            EXPECT_NE(canvas.Pixels(44, 34), before);
            f.draw(canvas.dc());
            EXPECT_EQ(canvas.Pixels(44, 34), before);
            SelectObject(canvas.dc(), old);
            SelectObject(canvas.dc(), oldPen);
            DeleteObject(brush);
            DeleteObject(pen);
        }
    }
}

TEST(GdiModes, PatBltInvertsAndXorsThePattern) {
    Canvas canvas(16, 8);
    Busy(canvas, 16, 8);
    auto before = canvas.Pixels(16, 8);
    // PatBlt takes a width and a height, not a second corner: x from 2 with width 10 ends at
    // column 11, so column 12 keeps its colour.
    PatBlt(canvas.dc(), 2, 1, 10, 5, DSTINVERT);
    // Pixels are stored row after row, so 2 * 16 + 3 is column 3 of row 2. The mask drops the top
    // byte that the inversion sets.
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 2), (~before[2 * 16 + 3]) & 0xFFFFFF);
    EXPECT_EQ(GetPixel(canvas.dc(), 12, 2), before[2 * 16 + 12]) << "right edge left out";
    PatBlt(canvas.dc(), 2, 1, 10, 5, DSTINVERT);
    EXPECT_EQ(canvas.Pixels(16, 8), before);

    HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(255, 0, 128));
    // PatBlt has no brush argument and paints with the selected brush, so the hatch must be
    // selected before PATINVERT.
    SelectObject(canvas.dc(), brush);
    PatBlt(canvas.dc(), 0, 0, 16, 8, PATINVERT);
    EXPECT_NE(canvas.Pixels(16, 8), before);
    PatBlt(canvas.dc(), 0, 0, 16, 8, PATINVERT);
    EXPECT_EQ(canvas.Pixels(16, 8), before);
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);

    // The two blocks touch between columns 3 and 4. The probes sit on either side of that edge, so
    // a block one pixel too wide or too narrow would be noticed.
    PatBlt(canvas.dc(), 0, 0, 4, 4, BLACKNESS);
    PatBlt(canvas.dc(), 4, 0, 4, 4, WHITENESS);
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), kBlack);
    EXPECT_EQ(GetPixel(canvas.dc(), 4, 0), kWhite);
    // PatBlt has no source device context, so a raster operation that reads a source must be
    // refused.
    EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 4, 4, SRCCOPY)) << "no source to copy from";
}

// Rectangle fills (FillRect, PatBlt) write whole spans where they can; a
// region of the same rectangle is painted through a coverage mask pixel by
// pixel. Every brush, drawing mode, clip and target must come out the same.
TEST(GdiModes, RectangleFillsMatchTheSameRegionPainted) {
    struct BrushCase {
        const char* name;
        // Each call makes a new brush that the caller owns. The comparison makes and deletes one
        // per picture, so a shared handle would not do.
        HBRUSH (*make)();
        int bkMode;
    };
    const BrushCase brushes[] = {
        {"solid", [] { return CreateSolidBrush(RGB(0x35, 0xA0, 0x5C)); }, OPAQUE},
        {"hatch opaque", [] { return CreateHatchBrush(HS_DIAGCROSS, RGB(200, 30, 90)); }, OPAQUE},
        {"hatch transparent", [] { return CreateHatchBrush(HS_CROSS, RGB(20, 30, 190)); },
         TRANSPARENT},
        {"pattern",
         [] {
             const BYTE rows[16] = {0xC3, 0, 0x66, 0, 0x3C, 0, 0x18, 0,
                                    0x18, 0, 0x3C, 0, 0x66, 0, 0xC3, 0};
             HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
             HBRUSH brush = CreatePatternBrush(bits);
             DeleteObject(bits);
             return brush;
         },
         OPAQUE},
    };
    // The maker may return null, which means no clipping; otherwise the caller owns the region and
    // has to delete it.
    struct ClipCase {
        const char* name;
        HRGN (*make)();
    };
    const ClipCase clips[] = {
        {"unclipped", []() -> HRGN { return nullptr; }},
        {"rectangle", [] { return CreateRectRgn(6, 4, 25, 17); }},
        {"two rectangles",
         [] {
             // In rows 6 to 11 both parts of the region are present with columns 12 to 17 missing
             // between them, so one row of a fill must be cut into two spans.
             HRGN a = CreateRectRgn(0, 0, 12, 30);
             HRGN b = CreateRectRgn(18, 6, 40, 12);
             // The union is written back into the first region, so only the second one is deleted
             // here and the first is handed out.
             CombineRgn(a, a, b, RGN_OR);
             DeleteObject(b);
             return a;
         }},
    };
    // Logical corners as given, and the normalised rectangle the region takes.
    struct RectCase {
        const char* name;
        RECT given;
    };
    // The negative case has its corners swapped, so PatBlt gets the width 3 - 30 = -27 and the
    // height -18. The empty case has width 0 and must paint nothing. The last one reaches past all
    // four sides of the 40x30 canvas.
    const RectCase rects[] = {
        {"inside", {3, 2, 30, 20}},
        {"negative", {30, 20, 3, 2}},
        {"empty", {5, 5, 5, 20}},
        {"over the edges", {-10, -4, 50, 40}},
    };
    constexpr int kWidth = 40, kHeight = 30;
    for (int bits : {24, 1}) {
        for (const BrushCase& b : brushes) {
            for (const ClipCase& c : clips) {
                for (const RectCase& r : rects) {
                    // The region is built from ordered corners, so {30, 20, 3, 2} becomes {3, 2,
                    // 30, 20}. The fill under test still gets the corners as given.
                    RECT n{std::min(r.given.left, r.given.right),
                           std::min(r.given.top, r.given.bottom),
                           std::max(r.given.left, r.given.right),
                           std::max(r.given.top, r.given.bottom)};
                    // Paints with `fill` and with the region, over the same busy picture.
                    auto compare = [&](int rop2, auto fill) {
                        SCOPED_TRACE(testing::Message()
                                     << bits << " bits, " << b.name << ", " << c.name << ", "
                                     << r.name << ", rop " << rop2);
                        std::vector<COLORREF> pictures[2];
                        for (int way = 0; way < 2; ++way) {
                            // Both ways start from a fresh canvas with the same state. Anything
                            // set for only one of them would show up as a difference that has
                            // nothing to do with the fill.
                            Canvas canvas(kWidth, kHeight, bits);
                            Busy(canvas, kWidth, kHeight);
                            HDC dc = canvas.dc();
                            HBRUSH brush = b.make();
                            HRGN clip = c.make();
                            SelectClipRgn(dc, clip);
                            SetBkMode(dc, b.bkMode);
                            SetBkColor(dc, RGB(250, 240, 10));
                            SetTextColor(dc, RGB(10, 120, 250));
                            // An origin that is not a multiple of 8 shifts the pattern, so a fill
                            // that counts the pattern from its own corner or from 0,0 differs from
                            // the region.
                            SetBrushOrgEx(dc, 3, 5, nullptr);
                            // FillRgn takes no raster operation and follows this mode, while
                            // PatBlt is handed the matching code as an argument. FillRect is
                            // compared under R2_COPYPEN only.
                            SetROP2(dc, rop2);
                            if (way == 0) {
                                fill(dc, brush);
                            } else {
                                HRGN area = CreateRectRgn(n.left, n.top, n.right, n.bottom);
                                FillRgn(dc, area, brush);
                                DeleteObject(area);
                            }
                            pictures[way] = canvas.Pixels(kWidth, kHeight);
                            SelectClipRgn(dc, nullptr);
                            if (clip)
                                DeleteObject(clip);
                            DeleteObject(brush);
                        }
                        EXPECT_EQ(pictures[0], pictures[1]);
                    };
                    compare(R2_COPYPEN,
                            [&](HDC dc, HBRUSH brush) { FillRect(dc, &r.given, brush); });
                    // Each ternary code over pattern and destination alone is an R2_
                    // code with the brush for the pen.
                    for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
                        // The R2_ codes run from 1 to 16, so one less is a four-bit truth table:
                        // bits 0 and 1 are the results for a pattern bit of 0, bits 2 and 3 for a
                        // pattern bit of 1.
                        unsigned t = static_cast<unsigned>(rop2 - 1);
                        // A ternary table has eight entries, with the source as the middle input.
                        // The two pattern halves move to bits 0-1 and 4-5, where the source is 0,
                        // and are repeated two places up, where it is 1. R2_COPYPEN gives t = 12,
                        // half = 0x30 and the code 0xF0, as in PATCOPY; R2_XORPEN gives t = 6,
                        // half = 0x12 and 0x5A, as in PATINVERT.
                        unsigned half = (t & 3u) | ((t & 12u) << 2);
                        DWORD rop = (half | half << 2) << 16;
                        compare(rop2, [&](HDC dc, HBRUSH brush) {
                            HGDIOBJ old = SelectObject(dc, brush);
                            EXPECT_TRUE(PatBlt(dc, r.given.left, r.given.top,
                                               r.given.right - r.given.left,
                                               r.given.bottom - r.given.top, rop));
                            SelectObject(dc, old);
                        });
                    }
                }
            }
        }
    }
}

// Thin solid strokes across or down are written a span at a time under a
// mode that ignores the destination; R2_NOT reads it and takes the general
// path. On white both turn the same pixels black.
TEST(GdiPens, StraightStrokesMatchTheGeneralPath) {
    struct StrokeCase {
        const char* name;
        void (*draw)(HDC dc);
        bool blank = false; // draws no pixel
    };
    // The cases include both directions on each axis, because the end point is left out at a
    // different side each time. The huge stroke is 800,000,000 pixels long, which still fits a
    // 32-bit int, and only the rows on the canvas may be drawn.
    const StrokeCase strokes[] = {
        {"rightwards", [](HDC dc) { MoveToEx(dc, 3, 4, nullptr), LineTo(dc, 30, 4); }},
        {"leftwards", [](HDC dc) { MoveToEx(dc, 30, 6, nullptr), LineTo(dc, 3, 6); }},
        {"downwards", [](HDC dc) { MoveToEx(dc, 5, 2, nullptr), LineTo(dc, 5, 25); }},
        {"upwards", [](HDC dc) { MoveToEx(dc, 7, 25, nullptr), LineTo(dc, 7, 2); }},
        {"no length", [](HDC dc) { MoveToEx(dc, 9, 9, nullptr), LineTo(dc, 9, 9); }, true},
        {"one pixel", [](HDC dc) { MoveToEx(dc, 9, 9, nullptr), LineTo(dc, 10, 9); }},
        {"over the edges", [](HDC dc) { MoveToEx(dc, -20, 12, nullptr), LineTo(dc, 90, 12); }},
        {"huge", [](HDC dc) { MoveToEx(dc, 20, -400000000, nullptr), LineTo(dc, 20, 400000000); }},
        {"polyline",
         [](HDC dc) {
             // The closed outline ends on its own first point. That pixel must be drawn once only:
             // a second visit would turn it white again under R2_NOT, while R2_COPYPEN would keep
             // it black.
             const POINT p[] = {{2, 2}, {30, 2}, {30, 20}, {2, 20}, {2, 2}};
             Polyline(dc, p, 5);
         }},
        {"polyline with a slant",
         [](HDC dc) {
             // The segment from 30,2 to 20,20 is neither level nor upright, so straight and
             // slanted parts must join within one polyline.
             const POINT p[] = {{2, 2}, {30, 2}, {20, 20}, {2, 20}};
             Polyline(dc, p, 4);
         }},
        {"rectangle",
         [](HDC dc) {
             // The inside must stay unpainted. A white brush would leave it white under R2_COPYPEN
             // but turn it black under R2_NOT, and the pictures would differ for a reason
             // unrelated to the stroke.
             HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 4, 3, 28, 22);
             SelectObject(dc, old);
         }},
    };
    constexpr int kWidth = 40, kHeight = 30;
    for (int bits : {24, 1}) {
        for (bool clipped : {false, true}) {
            for (const StrokeCase& s : strokes) {
                SCOPED_TRACE(testing::Message()
                             << s.name << ", " << bits << " bits" << (clipped ? ", clipped" : ""));
                std::vector<COLORREF> pictures[2];
                for (int way = 0; way < 2; ++way) {
                    Canvas canvas(kWidth, kHeight, bits);
                    // The clip keeps columns 4 to 24 and rows 3 to 20, cutting most strokes short
                    // but hiding none completely. Of the closed polyline just the bottom side at
                    // row 20 is left.
                    HRGN clip = clipped ? CreateRectRgn(4, 3, 25, 21) : nullptr;
                    SelectClipRgn(canvas.dc(), clip);
                    SetROP2(canvas.dc(), way == 0 ? R2_COPYPEN : R2_NOT);
                    s.draw(canvas.dc());
                    pictures[way] = canvas.Pixels(kWidth, kHeight);
                    SelectClipRgn(canvas.dc(), nullptr);
                    if (clip)
                        DeleteObject(clip);
                }
                EXPECT_EQ(pictures[0], pictures[1]);
                // Two empty pictures are equal as well, so black pixels must be present, except
                // for the stroke of no length, which must leave none.
                EXPECT_EQ(std::count(pictures[0].begin(), pictures[0].end(), kBlack) == 0, s.blank);
            }
        }
    }
}

TEST(GdiBrushes, HatchStylesRepeatEveryEightPixelsFromTheOrigin) {
    struct Case {
        int style;
        std::string cell;
    };
    // The two crossed styles are the sum of the single ones: HS_CROSS has the line of row 6 and
    // that of column 4, HS_DIAGCROSS both diagonals.
    const Case cases[] = {
        {HS_HORIZONTAL, Rows({"........", "........", "........", "........", "........",
                              "........", "########", "........"})},
        {HS_VERTICAL, Rows({"....#...", "....#...", "....#...", "....#...", "....#...", "....#...",
                            "....#...", "....#..."})},
        {HS_FDIAGONAL, Rows({"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..",
                             "......#.", ".......#"})},
        {HS_BDIAGONAL, Rows({".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....",
                             ".#......", "#......."})},
        {HS_CROSS, Rows({"....#...", "....#...", "....#...", "....#...", "....#...", "....#...",
                         "########", "....#..."})},
        {HS_DIAGCROSS, Rows({"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..",
                             ".#....#.", "#......#"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Canvas canvas(24, 24);
        HBRUSH brush = CreateHatchBrush(c.style, kBlack);
        RECT all{0, 0, 24, 24};
        FillRect(canvas.dc(), &all, brush);
        EXPECT_EQ(canvas.Picture(0, 0, 8, 8), c.cell);
        EXPECT_EQ(canvas.Picture(8, 0, 16, 8), c.cell) << "period 8 across";
        EXPECT_EQ(canvas.Picture(16, 16, 24, 24), c.cell) << "period 8 down";

        // Moving the brush origin moves the pattern with it.
        canvas.Clear(kWhite);
        // With the origin at 3,2 the pixel x,y takes the cell entry (x - 3) mod 8, (y - 2) mod 8,
        // so the unshifted cell is found again from 3,2 to 11,10.
        SetBrushOrgEx(canvas.dc(), 3, 2, nullptr);
        FillRect(canvas.dc(), &all, brush);
        EXPECT_EQ(canvas.Picture(3, 2, 11, 10), c.cell);
        SetBrushOrgEx(canvas.dc(), 0, 0, nullptr);
        DeleteObject(brush);
    }
}

TEST(GdiBrushes, HatchBackgroundFollowsTheBackgroundMode) {
    Canvas canvas(8, 8);
    HBRUSH brush = CreateHatchBrush(HS_HORIZONTAL, kBlue);
    RECT all{0, 0, 8, 8};
    // Green is neither the hatch colour nor the later background colour, so a gap left alone can
    // be told from a gap that was painted. The picture takes row 5, a gap, and row 6, the hatch
    // line.
    canvas.Clear(kGreen);
    SetBkMode(canvas.dc(), TRANSPARENT);
    FillRect(canvas.dc(), &all, brush);
    EXPECT_EQ(canvas.Picture(0, 5, 8, 7), Rows({"gggggggg", "bbbbbbbb"}));
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), kRed);
    FillRect(canvas.dc(), &all, brush);
    EXPECT_EQ(canvas.Picture(0, 5, 8, 7), Rows({"rrrrrrrr", "bbbbbbbb"}));
    DeleteObject(brush);
}

TEST(GdiBrushes, MonochromePatternDrawsInTextAndBackgroundColours) {
    // A checkerboard of 2x2 squares; a 1 bit is white.
    // Rows are word-aligned: one byte of pixels and one of padding.
    const BYTE rows[16] = {0xCC, 0, 0xCC, 0, 0x33, 0, 0x33, 0, 0xCC, 0, 0xCC, 0, 0x33, 0, 0x33, 0};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    ASSERT_NE(bits, nullptr);
    HBRUSH brush = CreatePatternBrush(bits);
    ASSERT_NE(brush, nullptr);
    DeleteObject(bits); // the brush keeps its own copy
    Canvas canvas(8, 4);
    // The brush has no colours of its own. A 1 bit takes the background colour and a 0 bit the
    // text colour of the device context at the time of the fill, so the squares come out blue and
    // red instead of white and black.
    SetTextColor(canvas.dc(), kRed);
    SetBkColor(canvas.dc(), kBlue);
    RECT all{0, 0, 8, 4};
    FillRect(canvas.dc(), &all, brush);
    EXPECT_EQ(canvas.Picture(0, 0, 8, 4), Rows({"bbrrbbrr", "bbrrbbrr", "rrbbrrbb", "rrbbrrbb"}));
    DeleteObject(brush);
}

TEST(GdiFigures, PieAndArcRunCounterClockwiseFromStartToEnd) {
    Canvas canvas(40, 20);
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    // From three o'clock to twelve o'clock on a wide ellipse: the upper right quarter.
    Pie(canvas.dc(), 0, 0, 40, 20, 40, 10, 20, 0);
    // One probe in each quarter around the centre 20,10; only the upper right one may be filled.
    // Running the other way round would fill the other three instead.
    EXPECT_EQ(GetPixel(canvas.dc(), 30, 5), kBlack);
    EXPECT_EQ(GetPixel(canvas.dc(), 10, 5), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc(), 30, 15), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc(), 10, 15), kWhite);
    // A diagonal radial lands on the ellipse where the line crosses it.
    canvas.Clear(kWhite);
    // The radial from the centre 20,10 to the corner 40,0 meets the ellipse near 34,3. The probe
    // 24,4 lies above that line and is filled; 34,8 lies inside the ellipse but below the line, so
    // it belonged to the quarter above and is missing here.
    Pie(canvas.dc(), 0, 0, 40, 20, 40, 0, 20, 0);
    EXPECT_EQ(GetPixel(canvas.dc(), 24, 4), kBlack) << "between 45 degrees and noon";
    EXPECT_EQ(GetPixel(canvas.dc(), 34, 8), kWhite) << "below the line to the corner";
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));

    // An arc only strokes the curve.
    canvas.Clear(kWhite);
    Arc(canvas.dc(), 0, 0, 40, 20, 0, 10, 40, 10); // the lower half, left to right
    EXPECT_EQ(canvas.Count(kBlack, 0, 0, 40, 8), 0);
    EXPECT_GT(canvas.Count(kBlack, 0, 12, 40, 20), 10);
    EXPECT_EQ(GetPixel(canvas.dc(), 20, 14), kWhite);
}

TEST(GdiFigures, HugeCoordinatesDrawOnlyTheVisiblePart) {
    // Coordinates from damaged files must neither stall nor allocate the figure.
    const int kFar = 2000000000;
    Canvas canvas(16, 16);
    RECT all{-kFar, -kFar, kFar, kFar};
    FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(canvas.Count(RGB(128, 128, 128), 0, 0, 16, 16), 256);
    canvas.Clear(kWhite);
    MoveToEx(canvas.dc(), -kFar, 5, nullptr);
    LineTo(canvas.dc(), kFar, 5);
    // Row 5 is black across its 16 pixels, and the count over the whole canvas is also 16, so
    // nothing landed in another row.
    EXPECT_EQ(canvas.Count(kBlack, 0, 5, 16, 6), 16);
    EXPECT_EQ(canvas.Count(kBlack, 0, 0, 16, 16), 16);
    MoveToEx(canvas.dc(), -kFar, -kFar, nullptr);
    LineTo(canvas.dc(), kFar, kFar);
    EXPECT_EQ(GetPixel(canvas.dc(), 9, 9), kBlack) << "the diagonal crosses the canvas";
    // These two calls have no expected picture. What matters is that they return promptly.
    Ellipse(canvas.dc(), -kFar, -kFar, kFar, kFar);
    Rectangle(canvas.dc(), -kFar, -kFar, kFar, kFar);
    HRGN giant = CreateEllipticRgn(-kFar, -kFar, kFar, kFar);
    ASSERT_NE(giant, nullptr);
    EXPECT_TRUE(PtInRegion(giant, 0, 0));
    EXPECT_TRUE(InvertRgn(canvas.dc(), giant));
    DeleteObject(giant);
    Canvas other(4, 4);
    // The source rectangle runs from -kFar to 0, so it ends before the first pixel of the 4x4
    // source. The call must still succeed; the resulting pixels are not checked.
    EXPECT_TRUE(
        StretchBlt(canvas.dc(), 0, 0, 16, 16, other.dc(), -kFar, -kFar, kFar, kFar, SRCCOPY));
}

// A thin styled pen dashes the outline of every curved figure; the brush
// still fills the inside, and the gaps follow the background mode.
TEST(GdiPens, CurvedFiguresDrawWithTheirDashStyle) {
    enum Figure { kEllipse, kRoundRect, kChord, kPie, kArc };
    struct Case {
        const char* name;
        Figure figure;
        int style;
    };
    const Case cases[] = {
        {"dashed ellipse", kEllipse, PS_DASH},
        {"dotted ellipse", kEllipse, PS_DOT},
        {"dash-dot round rectangle", kRoundRect, PS_DASHDOT},
        {"dashed round rectangle", kRoundRect, PS_DASH},
        {"dotted chord", kChord, PS_DOT},
        {"dash-dot-dot pie", kPie, PS_DASHDOTDOT},
        {"dotted arc", kArc, PS_DOT},
    };
    // The figures share one box, covering columns 4 to 59 and rows 4 to 43. Chord, pie and arc run
    // counter-clockwise from the right end to the left end of the middle line, which is the upper
    // half.
    auto draw = [](HDC dc, Figure figure) {
        switch (figure) {
        case kEllipse:
            Ellipse(dc, 4, 4, 60, 44);
            break;
        case kRoundRect:
            RoundRect(dc, 4, 4, 60, 44, 16, 16);
            break;
        case kChord:
            Chord(dc, 4, 4, 60, 44, 60, 24, 4, 24);
            break;
        case kPie:
            Pie(dc, 4, 4, 60, 44, 60, 24, 4, 24);
            break;
        case kArc:
            Arc(dc, 4, 4, 60, 44, 60, 24, 4, 24);
            break;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same figure with a solid pen: the pixels its outline covers.
        Canvas solid(64, 48);
        HBRUSH red = CreateSolidBrush(kRed);
        HGDIOBJ oldBrush = SelectObject(solid.dc(), red);
        draw(solid.dc(), c.figure);
        SelectObject(solid.dc(), oldBrush);
        // The fill is red, so counting black gives the outline alone. The lower bound on it keeps
        // the ratios below meaningful.
        int solidInk = solid.Count(kBlack, 0, 0, 64, 48);
        ASSERT_GT(solidInk, 40);

        Canvas canvas(64, 48);
        SetBkMode(canvas.dc(), TRANSPARENT);
        HPEN pen = CreatePen(c.style, 1, kBlack);
        HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
        // The variable is free for reuse because the first canvas already has its brush back. From
        // here on it holds the original brush of the second canvas.
        oldBrush = SelectObject(canvas.dc(), red);
        draw(canvas.dc(), c.figure);
        int ink = canvas.Count(kBlack, 0, 0, 64, 48);
        // The bounds are loose because curves do not divide evenly into dashes. The styles used
        // draw between half (dot, dash-dot) and three quarters (dash) of their period. With 100
        // solid pixels, 26 to 89 are accepted.
        EXPECT_GT(ink, solidInk / 4) << "the dashes are drawn";
        EXPECT_LT(ink, solidInk * 9 / 10) << "the gaps are left out";
        if (c.figure != kArc) {
            // The probe lies above the middle line at row 24, so it is inside the upper-half chord
            // and pie as well as the full figures. An arc has no inside to fill.
            EXPECT_EQ(GetPixel(canvas.dc(), 32, 16), kRed) << "the inside is filled";
        }
        EXPECT_EQ(canvas.Count(kBlack, 61, 0, 64, 48) + canvas.Count(kBlack, 0, 45, 64, 48), 0)
            << "nothing beyond the box";
        // A gap pixel somewhere on the outline shows what lay beneath.
        int gapsShowingWhite = 0;
        // A pixel counts when the solid outline covers it but the dashed figure left it white.
        // Counting white alone would also take in the ground around the figure.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                gapsShowingWhite +=
                    GetPixel(solid.dc(), x, y) == kBlack && GetPixel(canvas.dc(), x, y) == kWhite;
        EXPECT_GT(gapsShowingWhite, 0);

        // Opaque: the gaps take the background colour.
        canvas.Clear(kWhite);
        SetBkMode(canvas.dc(), OPAQUE);
        SetBkColor(canvas.dc(), kBlue);
        draw(canvas.dc(), c.figure);
        EXPECT_GT(canvas.Count(kBlue, 0, 0, 64, 48), 0);
        // Changing the background mode may colour the gaps but must not move or resize the dashes,
        // so the black count has to be the same as before.
        EXPECT_EQ(canvas.Count(kBlack, 0, 0, 64, 48), ink) << "the same dashes";

        SelectObject(canvas.dc(), oldPen);
        SelectObject(canvas.dc(), oldBrush);
        DeleteObject(pen);
        // The brush was selected into both canvases, so it is deleted last, after each has its
        // original brush back.
        DeleteObject(red);
    }
}

// Nothing is compared here; the test passes by coming to an end. Stepping through the dashes pixel
// by pixel along an outline billions of pixels long would take far too long.
TEST(GdiPens, HugeDashedFiguresDoNotStall) {
    const int kFar = 2000000000;
    Canvas canvas(16, 16);
    HPEN pen = CreatePen(PS_DOT, 1, kBlack);
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    Ellipse(canvas.dc(), -kFar, -kFar, kFar, kFar);
    RoundRect(canvas.dc(), -kFar, -kFar, kFar, kFar, kFar, kFar);
    // The start point 0,0 is the centre of this box, so its radial has no direction, and the call
    // has to cope with that too.
    Arc(canvas.dc(), -kFar, -kFar, kFar, kFar, 0, 0, kFar, 0);
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
}
