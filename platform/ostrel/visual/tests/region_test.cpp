// Regions of the four shapes combine and answer which rectangles they meet;
// a clip selection limits a pane's drawing to one.
#include "platform/ostrel/visual/region.h"

#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/printer.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/display.h"
#include "platform/testkit/printed_page.h"
#include "platform/testkit/pump.h"

#include "platform/ostrel/visual/tests/drawing_pane.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Region, ShapesMeetTheRectanglesTheyCover) {
    // A right angle at the origin with the slanted side along x + y = 40. The square from (30, 30)
    // lies beyond that side, the one from (2, 2) well within it.
    const cPoint triangle[] = {{0, 0}, {40, 0}, {0, 40}};
    struct Case {
        const char* name;
        std::unique_ptr<cRegion> region;
        cRect meets;
        cRect misses;
    };
    // Right and bottom edges are outside: the rectangle ending at 20 is met from (19, 19) but not
    // from (20, 20). The ellipse has radius 20 around (20, 20); the corner square's nearest point
    // (4, 4) is about 22.6 away, so it misses although it lies within the bounds.
    Case cases[] = {
        {"rectangle", std::make_unique<cRectRegion>(cRect{10, 10, 20, 20}), cRect{19, 19, 30, 30},
         cRect{20, 20, 30, 30}},
        {"ellipse", std::make_unique<cEllipseRegion>(cRect{0, 0, 40, 40}), cRect{18, 18, 22, 22},
         cRect{0, 0, 4, 4}},
        {"round rectangle", std::make_unique<cRoundRectRegion>(20, 20, cRect{0, 0, 40, 40}),
         cRect{0, 15, 2, 25}, cRect{0, 0, 2, 2}},
        {"polygon", std::make_unique<cPolygonRegion>(triangle, 3), cRect{2, 2, 6, 6},
         cRect{30, 30, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.region->MeetsRect(c.meets));
        EXPECT_FALSE(c.region->MeetsRect(c.misses));
    }
}

TEST(Region, CombineMakesUnionsAndDifferences) {
    cRectRegion a(cRect{0, 0, 10, 10});
    cRectRegion b(cRect{20, 0, 30, 10});
    // The answers are GDI's region kinds: 3 for a complex region, 2 for a single rectangle, 0 for
    // failure.
    EXPECT_EQ(a.Combine(b, kRegionUnion), 3) << "two rectangles";
    // The bounds span the gap from 10 to 20 that the region itself leaves out, so bounds alone
    // can't tell whether a point is inside.
    EXPECT_EQ(a.GetBounds(), (cRect{0, 0, 30, 10}));
    EXPECT_TRUE(a.Contains(cPoint{25, 5}));
    EXPECT_FALSE(a.Contains(cPoint{15, 5})) << "the space between stays out";
    EXPECT_FALSE(a.MeetsRect(cRect{11, 0, 19, 10}));
    // Taking b away again undoes the union, because the two rectangles never overlapped.
    EXPECT_EQ(a.Combine(b, kRegionDiff), 2);
    EXPECT_EQ(a.GetBounds(), (cRect{0, 0, 10, 10}));
    EXPECT_EQ(a.Combine(b, 9), 0) << "an unknown mode changes nothing";
    EXPECT_EQ(a.GetBounds(), (cRect{0, 0, 10, 10}));
    // A polygon without points makes an empty region instead of failing.
    cPolygonRegion none(nullptr, 0);
    EXPECT_TRUE(none.GetBounds().IsEmpty());
}

TEST(Region, ClipSelectionLimitsThePanesDrawing) {
    // These tests have no fixture, so one that opens windows must first make sure of the window
    // system itself.
    ASSERT_TRUE(win::EnsureWindowSystem());
    cWindow frame{nullptr, cString("Regions"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  cRect{0, 0, 200, 200}};
    DrawingPaneOf<cPane> pane(&frame, cRect{0, 0, 100, 100});
    pane.SetBackColor(RGB(255, 255, 255));
    // Content x is now client x plus 10. The clip is given in content coordinates, so the ellipse
    // from 10 to 50 shows at client 0 to 40, and the blue square from 60 to 70 at client 50 to 60.
    pane.ScrollTo(cPoint{10, 0});
    pane.draw = [](cPane& p) {
        cEllipseRegion clip(cRect{10, 0, 50, 40});
        {
            // The inner block ends the selection before the blue square is filled. That square
            // lies wholly outside the ellipse, so it would not appear if the clip were still in
            // force.
            cClipSelection use(p, clip);
            p.FillRect(cRect{0, 0, 100, 100}, RGB(255, 0, 0));
        }
        p.FillRect(cRect{60, 60, 70, 70}, RGB(0, 0, 255));
    };
    pane.Invalidate();
    pane.Update();
    const HWND h = pane.GetHandle();
    // Content x 30 is client x 20 with the origin at 10.
    EXPECT_EQ(testkit::WindowPixel(h, 20, 20), RGB(255, 0, 0));
    EXPECT_EQ(testkit::WindowPixel(h, 1, 1), RGB(255, 255, 255)) << "outside the ellipse";
    EXPECT_EQ(testkit::WindowPixel(h, 45, 20), RGB(255, 255, 255)) << "beyond its right";
    EXPECT_EQ(testkit::WindowPixel(h, 55, 65), RGB(0, 0, 255)) << "the clipping ended";
}

TEST(Region, ClipSelectionFollowsThePartOfAPrintedPage) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    cWindow frame{nullptr, cString("Regions"), WS_OVERLAPPEDWINDOW, cRect{0, 0, 200, 200}};
    cPane pane(&frame, cRect{0, 0, 100, 100});
    cPrinter printer(win::CreatePageImageDC(100, 100, 96));
    pane.SetPrinter(&printer);
    ASSERT_EQ(printer.BeginDocument(cString("Regions")), 1);
    ASSERT_EQ(printer.BeginPage(1), 1);
    {
        // Content from (50, 0) on lands at (5, 5) of the page.
        const cDrawContext context(pane);
        // These origins map content x to x - 50 + 5 and y to y + 5 on the page. The clip from (60,
        // 10) to (80, 30) must therefore land at (15, 15) to (35, 35), although GDI keeps clip
        // regions in device units that ignore the origins.
        SetViewportOrgEx(context.GetDC(), 5, 5, nullptr);
        SetWindowOrgEx(context.GetDC(), 50, 0, nullptr);
        cRectRegion clip(cRect{60, 10, 80, 30});
        const cClipSelection use(pane, clip);
        pane.FillRect(cRect{50, 0, 150, 100}, RGB(255, 0, 0));
    }
    ASSERT_EQ(printer.EndPage(), 1);
    printer.EndDocument(1);
    const testkit::PrintedPage page(printer.GetDC(), 0);
    ASSERT_TRUE(page.Exists());
    EXPECT_EQ(page.Pixel(20, 20), RGB(255, 0, 0)) << "inside the clip, where it lands";
    // The fill starts at (5, 5) of the page, so only the clip keeps this pixel white.
    EXPECT_EQ(page.Pixel(12, 12), RGB(255, 255, 255)) << "before the clip's corner";
    EXPECT_EQ(page.Pixel(40, 20), RGB(255, 255, 255)) << "beyond its right";
    // Page x 70 lies between 60 and 80, where a clip that ignored the origins would have let the
    // fill through.
    EXPECT_EQ(page.Pixel(70, 20), RGB(255, 255, 255)) << "where the content would be unmoved";
}

} // namespace
