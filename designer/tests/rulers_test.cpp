// The rulers as their pixels show them at 96 dots per inch: where each
// tick starts in inches and centimetres, the unit numbers, the pointer's
// mark drawn inverted, and the scrolling of each ruler on its own axis.
#include "designer/designer_ids.h"
#include "designer/horizontal_ruler.h"
#include "designer/ruler_scale.h"
#include "designer/vertical_ruler.h"

#include "platform/ostrel/visual/window.h"
#include "platform/testkit/display.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kDotsPerInch = 96;

// A fixed scale that stands in for the designer's settings: a nonzero metric gives 96 / 2.54 =
// 37.795 dots per unit, 0 gives 96. The axis argument is ignored, so both rulers measure alike.
class Scale : public cRulerScale {
public:
    Scale(WORD metric, WORD divisions) : mMetric(metric), mDivisions(divisions) {}
    double ToLayoutPoint(WORD) const override {
        return mMetric ? kDotsPerInch / 2.54 : kDotsPerInch;
    }
    WORD GetMetricUnits() const override { return mMetric; }
    WORD GetDivisions() const override { return mDivisions; }

private:
    WORD mMetric;
    WORD mDivisions;
};

COLORREF Ink() {
    return GetSysColor(kRulerInkColour);
}
COLORREF Back() {
    return GetSysColor(kRulerBackColour);
}
// Flips the three colour bytes and masks off the top byte, which ~ would otherwise set and so
// spoil the comparison with a pixel: 0xFFFFFF becomes 0, and inverting twice gives the colour
// back.
COLORREF Inverted(COLORREF c) {
    return ~c & 0xFFFFFF;
}

class Rulers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }
    // Forces a repaint and then lets pending messages run, so that the pixel reads after it see a
    // finished ruler. The checks that follow MoveMark don't repaint; they rely on the move itself
    // to draw.
    void Paint(cRulerPane& ruler) {
        ruler.Invalidate();
        ruler.Update();
        testkit::Pump();
    }
    // A member of the fixture, so it outlives the rulers, which are locals of the test bodies and
    // have it as their parent.
    cWindow frame{nullptr, cString("Rulers"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  cRect{0, 0, 700, 500}};
};

TEST_F(Rulers, TicksStartByTheirShareOfTheUnit) {
    // A tick runs from its start down to the edge, so a smaller start is a longer tick. In
    // eighths, division 4 (the half) starts at 5, divisions 2 and 6 at 8 and the odd ones at 11;
    // sixteenths add ticks from 14. Tenths and centimetres have one length throughout, even at the
    // half.
    struct Case {
        const char* what;
        WORD metric;
        WORD divisions;
        std::vector<LONG> starts; // of divisions 1 to D-1 of the first unit
    } cases[] = {
        {"inches in eighths", 0, 8, {11, 8, 11, 5, 11, 8, 11}},
        {"inches in sixteenths", 0, 16, {14, 11, 14, 8, 14, 11, 14, 5, 14, 11, 14, 8, 14, 11, 14}},
        {"inches in tenths", 0, 10, {11, 11, 11, 11, 11, 11, 11, 11, 11}},
        {"centimetres in eighths", 1, 8, {11, 11, 11, 11, 11, 11, 11}},
    };
    for (const Case& c : cases) {
        const Scale scale(c.metric, c.divisions);
        cHorizontalRuler ruler(&frame, cRect{0, 0, 600, kRulerThickness}, &scale);
        Paint(ruler);
        const HWND h = ruler.GetHandle();
        const double perUnit = scale.ToLayoutPoint(kAxisHorizontal);
        for (LONG i = 1; i < c.divisions; ++i) {
            // Rounded from the exact product for each division, not by adding up a rounded step:
            // the third tenth of an inch is 28.8, so pixel 29, and the third eighth of a
            // centimetre is 14.17, so pixel 14.
            const auto pos = static_cast<int>(std::lround(i * perUnit / c.divisions));
            const LONG start = c.starts[static_cast<std::size_t>(i - 1)];
            for (LONG y = start; y < kRulerEdge; ++y)
                EXPECT_EQ(testkit::WindowPixel(h, pos, y), Ink())
                    << c.what << ": division " << i << " at " << pos << ", row " << y;
            // Clear of the unit number, the row above the start is the ruler's.
            if (pos > 10) {
                // The guard leaves out ticks close to the left end, such as the first tenth of an
                // inch at 10 and the first two centimetre divisions at 5 and 9. The first eighth
                // of an inch, at 12, is checked.
                EXPECT_EQ(testkit::WindowPixel(h, pos, start - 1), Back())
                    << c.what << ": division " << i << " starts at " << start;
            }
        }
        // Whole units run across the ruler, their number to their right.
        const auto unit = static_cast<int>(std::lround(perUnit));
        // Unit 1 stands at pixel 96 in inches and at 38 in centimetres.
        for (LONG y = 0; y <= kRulerEdge; ++y)
            EXPECT_EQ(testkit::WindowPixel(h, unit, y), Ink()) << c.what << ": unit 1, row " << y;
        // The shape of the digit depends on the font, so the test only counts ink in the nine
        // columns to the right of the tick and asks for more than three pixels.
        int numberInk = 0;
        for (int y = 0; y < kRulerLabelBottom; ++y)
            for (int x = unit + 1; x < unit + 10; ++x)
                numberInk += testkit::WindowPixel(h, x, y) == Ink();
        EXPECT_GT(numberInk, 3) << c.what << ": the number 1";
        // The edge line along the ruler.
        EXPECT_EQ(testkit::WindowPixel(h, 300 + 3, kRulerEdge), Ink()) << c.what;
    }
}

TEST_F(Rulers, TheTenthCentimetreIsAtPixel378) {
    // Ten centimetres are 377.95 dots, which rounds to 378. A unit rounded before multiplying
    // would put the tick at 380, and one cut to 37 would put it at 370. Row 3 lies above the
    // starts of the division ticks, so only a whole unit's tick could ink it at 377 or 370.
    const Scale scale(1, 8);
    cHorizontalRuler ruler(&frame, cRect{0, 0, 600, kRulerThickness}, &scale);
    Paint(ruler);
    for (LONG y = 0; y <= kRulerEdge; ++y)
        EXPECT_EQ(testkit::WindowPixel(ruler.GetHandle(), 378, y), Ink()) << "row " << y;
    EXPECT_EQ(testkit::WindowPixel(ruler.GetHandle(), 377, 3), Back());
    EXPECT_EQ(testkit::WindowPixel(ruler.GetHandle(), 370, 3), Back()) << "not at 9.8 cm";
}

TEST_F(Rulers, TheVerticalRulerTicksAcross) {
    const Scale scale(0, 8);
    cVerticalRuler ruler(&frame, cRect{0, kRulerThickness, kRulerThickness, 400}, &scale);
    Paint(ruler);
    const HWND h = ruler.GetHandle();
    // The half inch at row 48 from 5, the quarter at 24 from 8.
    EXPECT_EQ(testkit::WindowPixel(h, 5, 48), Ink());
    // The pixel just before a start must be background, or a tick that is too long would pass.
    EXPECT_EQ(testkit::WindowPixel(h, 4, 48), Back());
    EXPECT_EQ(testkit::WindowPixel(h, 8, 24), Ink());
    EXPECT_EQ(testkit::WindowPixel(h, 7, 24), Back());
    // Row 200 lies between the ticks at 192 and 204, so the ink there comes from the edge line.
    EXPECT_EQ(testkit::WindowPixel(h, kRulerEdge, 200), Ink()) << "the edge line";
}

TEST_F(Rulers, TheMarkIsDrawnInvertedAndTakenAway) {
    const Scale scale(0, 8);
    cHorizontalRuler ruler(&frame, cRect{0, 0, 600, kRulerThickness}, &scale);
    Paint(ruler);
    const HWND h = ruler.GetHandle();
    // After a repaint the mark stands at 1.
    EXPECT_EQ(ruler.GetMarkPosition().x, kRulerMarkStart);
    EXPECT_EQ(testkit::WindowPixel(h, 1, 3), Inverted(Back()));
    // Read before the mark arrives, because unit 2 stands at 192 with its number to the right and
    // this pixel may be ink or background. The later checks hold in both cases.
    const COLORREF at200 = testkit::WindowPixel(h, 200, 3);
    ruler.MoveMark(cPoint{200, 50});
    EXPECT_EQ(testkit::WindowPixel(h, 1, 3), Back()) << "drawn twice, the pixels are back";
    EXPECT_EQ(testkit::WindowPixel(h, 200, 3), Inverted(at200));
    ruler.MoveMark(cPoint{-4, 50});
    EXPECT_EQ(ruler.GetMarkPosition().x, 200) << "a negative place leaves it";
    EXPECT_EQ(testkit::WindowPixel(h, 200, 3), Inverted(at200));
    ruler.MoveMark(cPoint{250, -9});
    EXPECT_EQ(testkit::WindowPixel(h, 200, 3), at200);
    EXPECT_EQ(ruler.GetMarkPosition().x, 250) << "the other axis does not matter";

    const Scale vscale(0, 8);
    cVerticalRuler vertical(&frame, cRect{0, kRulerThickness, kRulerThickness, 400}, &vscale);
    Paint(vertical);
    // The same rules with the axes exchanged: the negative x is ignored and y moves the mark to
    // 150, then the negative y leaves it there.
    vertical.MoveMark(cPoint{-3, 150});
    EXPECT_EQ(vertical.GetMarkPosition().y, 150);
    vertical.MoveMark(cPoint{40, -1});
    EXPECT_EQ(vertical.GetMarkPosition().y, 150);
    testkit::SaveWindowPng(ruler.GetHandle(), "designer_ruler_horizontal");
}

TEST_F(Rulers, ADiagonalScrollMovesEachRulerOnItsAxis) {
    const Scale scale(0, 8);
    cHorizontalRuler horizontal(&frame, cRect{kRulerThickness, 0, 600, kRulerThickness}, &scale);
    cVerticalRuler vertical(&frame, cRect{0, kRulerThickness, kRulerThickness, 400}, &scale);
    // Both rulers get the same point, as from one diagonal scroll; each keeps its own coordinate
    // and holds the other at 0.
    horizontal.ScrollTo(cPoint{144, 216});
    vertical.ScrollTo(cPoint{144, 216});
    EXPECT_EQ(horizontal.GetScrollPos(), (cPoint{144, 0}));
    EXPECT_EQ(vertical.GetScrollPos(), (cPoint{0, 216}));
    // Scrolled 1.5 inches, the 2-inch tick is half an inch in.
    Paint(horizontal);
    // The 2-inch tick is at 192 - 144 = 48. An unscrolled ruler has its half-inch tick in that
    // column, but starting at row 5, so the ink in rows 0 to 4 is what proves the scroll.
    for (LONG y = 0; y <= kRulerEdge; ++y)
        EXPECT_EQ(testkit::WindowPixel(horizontal.GetHandle(), 48, y), Ink()) << "row " << y;
}

} // namespace
