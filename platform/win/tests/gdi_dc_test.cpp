// Device context state: objects, SaveDC/RestoreDC, mapping modes, regions and clipping.

#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/tests/gdi_canvas.h"

using namespace gditest;

// Checks the state a device context keeps by changing it through GDI calls and then looking at
// return values, queried state and drawn pixels. Most tests draw on a small white Canvas and
// compare its text picture; one draws into a QImage and reads that directly. Canvas reads its
// pixels with GetPixel, which obeys the DC's mapping mode and clip, so tests go back to MM_TEXT
// and drop the clip before they take a picture. Expected positions in physical units assume 96
// pixels per inch, and the test that changes this figure sets it back at the end.
TEST(GdiObjects, SelectAnswersThePreviousAndGetObjectDescribes) {
    Canvas canvas(8, 8);
    HPEN pen = CreatePen(PS_DASH, 3, kRed);
    HGDIOBJ first = SelectObject(canvas.dc(), pen);
    EXPECT_EQ(first, GetStockObject(BLACK_PEN));
    // Putting the first pen back answers the one it replaces, and leaves the new pen free to be
    // deleted below.
    EXPECT_EQ(SelectObject(canvas.dc(), first), pen);

    LOGPEN lp{};
    // On success GetObject returns the number of bytes it wrote, so the full size shows that the
    // whole record is filled.
    ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, kRed);

    HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlue);
    LOGBRUSH lb{};
    ASSERT_EQ(GetObject(hatch, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(lb.lbHatch, HS_CROSS);

    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectType(hatch), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(GetObjectType(canvas.dc()), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(hatch));
    EXPECT_EQ(GetObjectType(pen), 0u) << "a deleted handle is dead";
    // A second deletion of the same handle fails and does nothing else.
    EXPECT_FALSE(DeleteObject(pen));
}

// Stock objects are shared: each index must give the same handle every time, and DeleteObject must
// leave the object usable. Other tests rely on this when they compare handles with GetStockObject.
TEST(GdiObjects, EveryStockObjectExistsAndSurvivesDeletion) {
    const int stock[] = {WHITE_BRUSH, LTGRAY_BRUSH,        GRAY_BRUSH,      DKGRAY_BRUSH,
                         BLACK_BRUSH, NULL_BRUSH,          WHITE_PEN,       BLACK_PEN,
                         NULL_PEN,    OEM_FIXED_FONT,      ANSI_FIXED_FONT, ANSI_VAR_FONT,
                         SYSTEM_FONT, DEVICE_DEFAULT_FONT, DEFAULT_PALETTE, SYSTEM_FIXED_FONT};
    for (int i : stock) {
        SCOPED_TRACE(i);
        HGDIOBJ object = GetStockObject(i);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(GetStockObject(i), object);
        DeleteObject(object);
        EXPECT_NE(GetObjectType(object), 0u);
    }
    // Index 9 is a gap in the numbering, between NULL_PEN at 8 and OEM_FIXED_FONT at 10.
    EXPECT_EQ(GetStockObject(9), nullptr);
}

// Deleting a selected pen succeeds at once, but the DC goes on drawing with it until another pen
// is selected. Only the handle is dead from the moment of deletion.
TEST(GdiObjects, ObjectDeletedWhileSelectedDrawsUntilDeselected) {
    Canvas canvas(8, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    EXPECT_TRUE(DeleteObject(pen));
    MoveToEx(canvas.dc(), 0, 1, nullptr);
    LineTo(canvas.dc(), 4, 1);
    // LineTo leaves out its end point, so a line from 0 to 4 colours x = 0 to 3 and pixel 4 stays
    // white.
    EXPECT_EQ(canvas.Picture(0, 1, 5, 2), "rrrr.\n");
    EXPECT_EQ(SelectObject(canvas.dc(), pen), nullptr) << "the handle cannot be selected again";
    SelectObject(canvas.dc(), old);
}

// Saves twice with changes in between, then restores one level and after that the rest, to show
// which changes belong to which level.
TEST(GdiState, RestoreDCPutsBackObjectsColoursAndClip) {
    Canvas canvas(8, 8);
    HBRUSH red = CreateSolidBrush(kRed);
    int level = SaveDC(canvas.dc());
    EXPECT_EQ(level, 1);
    SelectObject(canvas.dc(), red);
    SetTextColor(canvas.dc(), kGreen);
    SetMapMode(canvas.dc(), MM_LOENGLISH);
    // One unit is 0.01 inch, about one pixel at 96 dpi, and -1 lies below the origin. The clip is
    // thus far smaller than the bitmap, and the clip box checked at the end tells whether it is
    // still there.
    IntersectClipRect(canvas.dc(), 0, 0, 1, -1);
    EXPECT_EQ(SaveDC(canvas.dc()), 2);
    SetBkColor(canvas.dc(), kBlue);
    // -1 undoes only the latest save. The background colour was set after it and goes back to
    // white; the mapping mode was set before it and stays.
    ASSERT_TRUE(RestoreDC(canvas.dc(), -1));
    EXPECT_EQ(GetBkColor(canvas.dc()), kWhite);
    EXPECT_EQ(GetMapMode(canvas.dc()), MM_LOENGLISH);
    // A positive number names a saved level, here the state before any change. That level is used
    // up with it, so a second restore to 1 fails below.
    ASSERT_TRUE(RestoreDC(canvas.dc(), level));
    EXPECT_EQ(GetTextColor(canvas.dc()), kBlack);
    EXPECT_EQ(GetMapMode(canvas.dc()), MM_TEXT);
    // SelectObject answers the brush selected until now, so this shows that the default white
    // brush is back in place of the red one.
    EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));
    RECT box{};
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 8) << "the clip went with the restore";
    EXPECT_FALSE(RestoreDC(canvas.dc(), 1)) << "nothing saved any more";
    EXPECT_TRUE(DeleteObject(red));
}

// Converts a point to device units and back under each mapping mode. Each axis follows (logical -
// window origin) x viewport extent / window extent + viewport origin.
TEST(GdiMapping, ConversionsOfEachMode) {
    struct Case {
        const char* name;
        void (*setup)(HDC);
        POINT logical;
        POINT device;
    };
    // The fixed modes are worked out at 96 pixels per inch. In lo english 100 units are one inch,
    // so 96 pixels; in lo metric 254 tenths of a millimetre are also an inch; in twips 1440 are.
    // Their y axis points up, so a negative logical y gives a positive device y.
    const Case cases[] = {
        {"text with origins",
         [](HDC dc) {
             // x: 15 - 10 + 3 = 8; y: 25 - 20 + 4 = 9.
             SetWindowOrgEx(dc, 10, 20, nullptr);
             SetViewportOrgEx(dc, 3, 4, nullptr);
         },
         {15, 25},
         {8, 9}},
        {"lo english", [](HDC dc) { SetMapMode(dc, MM_LOENGLISH); }, {100, -200}, {96, 192}},
        {"hi english", [](HDC dc) { SetMapMode(dc, MM_HIENGLISH); }, {1000, -500}, {96, 48}},
        {"lo metric", [](HDC dc) { SetMapMode(dc, MM_LOMETRIC); }, {254, -127}, {96, 48}},
        {"hi metric", [](HDC dc) { SetMapMode(dc, MM_HIMETRIC); }, {2540, -2540}, {96, 96}},
        {"twips", [](HDC dc) { SetMapMode(dc, MM_TWIPS); }, {1440, -720}, {96, 48}},
        {"anisotropic",
         [](HDC dc) {
             // Each axis scales by itself. x: 10 x 50 / 100 + 5 = 10; y: 10 x 200 / 100 + 5 = 25.
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 100, 100, nullptr);
             SetViewportExtEx(dc, 50, 200, nullptr);
             SetViewportOrgEx(dc, 5, 5, nullptr);
         },
         {10, 10},
         {10, 25}},
        {"isotropic keeps the smaller scale",
         [](HDC dc) {
             // The scales asked for are 0.5 and 2. Both axes take the smaller and keep their own
             // sign, so 10, 10 becomes 5, -5. The window extent has to be set before the viewport
             // extent in this mode.
             SetMapMode(dc, MM_ISOTROPIC);
             SetWindowExtEx(dc, 100, 100, nullptr);
             SetViewportExtEx(dc, 50, -200, nullptr);
         },
         {10, 10},
         {5, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new canvas for each case, so that no origin or extent carries over.
        Canvas canvas(4, 4);
        c.setup(canvas.dc());
        POINT p = c.logical;
        ASSERT_TRUE(LPtoDP(canvas.dc(), &p, 1));
        EXPECT_EQ(p.x, c.device.x);
        EXPECT_EQ(p.y, c.device.y);
        // The way back is exact because every case lands on whole pixels, with nothing lost to
        // rounding.
        ASSERT_TRUE(DPtoLP(canvas.dc(), &p, 1));
        EXPECT_EQ(p.x, c.logical.x);
        EXPECT_EQ(p.y, c.logical.y);
    }
}

// One logical unit is two pixels here, so the rectangle 1, 1, 3, 2 covers device x 2 to 5 and y 2
// to 3.
TEST(GdiMapping, FiguresAreDrawnInLogicalUnits) {
    Canvas canvas(16, 16);
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc(), 1, 1, nullptr);
    SetViewportExtEx(canvas.dc(), 2, 2, nullptr);
    RECT r{1, 1, 3, 2};
    FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Logical 1, 1 is device 2, 2, which is black; device pixel 1, 1 is white.
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), kBlack) << "pixels are read in logical units too";
    // Picture passes its coordinates to GetPixel, so the mode must be MM_TEXT for them to mean
    // device pixels.
    SetMapMode(canvas.dc(), MM_TEXT);
    EXPECT_EQ(canvas.Picture(0, 0, 8, 5),
              Rows({"........", "........", "..####..", "..####..", "........"}));
    // Extents only move in the scalable modes.
    SetWindowExtEx(canvas.dc(), 5, 5, nullptr);
    SIZE ext{};
    GetWindowExtEx(canvas.dc(), &ext);
    EXPECT_EQ(ext.cx, 1);
}

// Two 10 x 10 squares overlap in the square from 5 to 10. Each mode is tried with one point that
// must lie in the result and one that must not.
TEST(GdiRegions, CombineAndHitTest) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn needs an existing region as its target and replaces what it holds, so one empty
    // region serves all the cases.
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode;
        int type;
        POINT in, outside;
    };
    // The overlap and the copy are single rectangles, so SIMPLEREGION; the other results have
    // corners cut out or added. Point 7, 7 lies in both squares, so XOR and DIFF leave it out.
    // Point 10, 10 is outside the copy of a, as right and bottom edges do not belong to a
    // rectangle.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},    {RGN_OR, COMPLEXREGION, {2, 2}, {12, 2}},
        {RGN_XOR, COMPLEXREGION, {2, 2}, {7, 7}},   {RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}},
        {RGN_COPY, SIMPLEREGION, {9, 9}, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.type);
        EXPECT_TRUE(PtInRegion(out, c.in.x, c.in.y));
        EXPECT_FALSE(PtInRegion(out, c.outside.x, c.outside.y));
    }
    EXPECT_FALSE(PtInRegion(a, 10, 5)) << "right edge is outside";
    RECT box{};
    EXPECT_EQ(GetRgnBox(b, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 15);
    // Every mode but RGN_COPY needs two source regions.
    EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_AND), ERROR);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(out);
}

// Compares the region with the drawn ellipse pixel by pixel, so that hit testing and drawing agree
// on the outline. The default black pen and the black brush make outline and inside one colour,
// and black alone marks the ellipse.
TEST(GdiRegions, EllipticRegionHoldsTheEllipsePixels) {
    Canvas canvas(24, 20);
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    Ellipse(canvas.dc(), 2, 2, 21, 17);
    HRGN region = CreateEllipticRgn(2, 2, 21, 17);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x)
            EXPECT_EQ(PtInRegion(region, x, y) != 0, GetPixel(canvas.dc(), x, y) == kBlack)
                << x << "," << y;
    // Painting the region inverts exactly the ellipse.
    InvertRgn(canvas.dc(), region);
    // A pixel missing from the region would stay black and an extra one would turn black, so a
    // fully white canvas of 480 pixels proves an exact match.
    EXPECT_EQ(canvas.Count(kWhite, 0, 0, 24, 20), 24 * 20);
    DeleteObject(region);
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
}

TEST(GdiClipping, ClipRegionsLimitEveryDrawing) {
    Canvas canvas(10, 6);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT all{0, 0, 10, 6};

    HRGN clip = CreateRectRgn(2, 1, 8, 5);
    EXPECT_EQ(SelectClipRgn(canvas.dc(), clip), SIMPLEREGION);
    DeleteObject(clip); // the DC keeps its own copy
    // Cuts a 2 x 2 hole into the clip, which shows in the picture below as the white pixels in the
    // middle.
    ExcludeClipRect(canvas.dc(), 4, 2, 6, 4);
    FillRect(canvas.dc(), &all, black);
    EXPECT_FALSE(PtVisible(canvas.dc(), 4, 2));
    EXPECT_TRUE(PtVisible(canvas.dc(), 3, 2));
    EXPECT_EQ(SetPixel(canvas.dc(), 0, 0, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), CLR_INVALID) << "outside the clip";
    // The clip must go before the picture is taken: GetPixel answers CLR_INVALID outside it, which
    // Canvas would show as '?'.
    SelectClipRgn(canvas.dc(), nullptr);
    EXPECT_EQ(canvas.Picture(0, 0, 10, 6), Rows({"..........", "..######..", "..##..##..",
                                                 "..##..##..", "..######..", ".........."}));

    // A fresh clip, then one more rectangle intersected, then none.
    SelectClipRgn(canvas.dc(), nullptr);
    // Clear paints through the same DC, so with a clip still set it would leave old pixels outside
    // it.
    canvas.Clear(kWhite);
    // With no clip set, the intersection is the rectangle itself, and only x = 0 to 2 of the line
    // come through.
    IntersectClipRect(canvas.dc(), 0, 0, 3, 2);
    MoveToEx(canvas.dc(), 0, 1, nullptr);
    LineTo(canvas.dc(), 10, 1);
    SelectClipRgn(canvas.dc(), nullptr);
    EXPECT_EQ(canvas.Picture(0, 1, 10, 2), "###.......\n");
    TextOut(canvas.dc(), 0, 0, "", 0);
    EXPECT_TRUE(PtVisible(canvas.dc(), 9, 5));
}

// A DC over a QImage has two clips: a base clip set from outside GDI and the usual one that
// SelectClipRgn sets. Drawing reaches only the pixels inside both.
TEST(GdiWindowDc, ImageDcDrawsIntoTheImageWithinItsBaseClip) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    HDC dc = win::CreateDeviceContextForImage(&image, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
    win::SetDeviceContextBaseClip(dc, QRegion(0, 0, 10, 10));
    RECT all{0, 0, 20, 10};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The image is read directly, with no step in between, so the drawing must already be in it
    // when FillRect returns.
    EXPECT_EQ(image.pixel(9, 5), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(10, 5), qRgb(255, 255, 255)) << "outside the update area";
    // A user clip narrows the base clip further, never widens it.
    HRGN wide = CreateRectRgn(0, 0, 20, 10);
    // The region covers the whole image, yet x = 10 must stay white in the next fill, because the
    // base clip still ends there.
    SelectClipRgn(dc, wide);
    DeleteObject(wide);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(image.pixel(10, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(0, 0), qRgb(128, 128, 128));
    EXPECT_TRUE(win::ReleaseDeviceContext(dc));
    // The first release ends the handle, so a second one fails and reading a pixel through it
    // answers CLR_INVALID.
    EXPECT_FALSE(win::ReleaseDeviceContext(dc));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
}

TEST(GdiWindowDc, DeviceCapsOfTheScreen) {
    Canvas canvas(2, 2);
    EXPECT_EQ(GetDeviceCaps(canvas.dc(), LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(canvas.dc(), LOGPIXELSY), 96);
    int horzRes = GetDeviceCaps(canvas.dc(), HORZRES);
    int horzSize = GetDeviceCaps(canvas.dc(), HORZSIZE);
    EXPECT_GT(horzRes, 0);
    EXPECT_GT(GetDeviceCaps(canvas.dc(), VERTRES), 0);
    EXPECT_GT(GetDeviceCaps(canvas.dc(), VERTSIZE), 0);
    // Width in millimetres is pixels x 25.4 / 96, so 1920 pixels make 508. The tolerance of 1
    // allows for rounding to a whole number.
    EXPECT_NEAR(horzSize, horzRes * 25.4 / 96.0, 1.0);
    EXPECT_GE(GetDeviceCaps(canvas.dc(), BITSPIXEL), 8);
    EXPECT_TRUE(GetDeviceCaps(canvas.dc(), RASTERCAPS) & RC_BITBLT);
}

// The resolution is set outside any DC, and a canvas made before the change must report it as
// well.
TEST(GdiWindowDc, LogicalResolutionIsASetting) {
    Canvas canvas(2, 2);
    struct Case {
        int x, y;
        int expectX, expectY;
    };
    // The two axes are independent, and a value of zero or less gives 96 again, as the last case
    // shows.
    const Case cases[] = {{120, 120, 120, 120}, {96, 120, 96, 120}, {0, -5, 96, 96}};
    for (const Case& c : cases) {
        win::SetLogicalPixelsPerInchForTesting(c.x, c.y);
        EXPECT_EQ(GetDeviceCaps(canvas.dc(), LOGPIXELSX), c.expectX) << c.x;
        EXPECT_EQ(GetDeviceCaps(canvas.dc(), LOGPIXELSY), c.expectY) << c.y;
        // The screen's size in millimetres follows the resolution.
        EXPECT_NEAR(GetDeviceCaps(canvas.dc(), HORZSIZE),
                    GetDeviceCaps(canvas.dc(), HORZRES) * 25.4 / c.expectX, 1.0);
    }
    // The setting outlives this test, and the mapping tests count on 96. The checks above are
    // EXPECTs, which do not leave the test, so a failed one still gets here.
    win::SetLogicalPixelsPerInchForTesting(96, 96);
}
