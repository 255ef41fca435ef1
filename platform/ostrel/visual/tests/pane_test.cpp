// Panes draw through their drawing operations with the class library's
// colours; panoramas scroll in whole units per axis.
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/panorama.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/display.h"
#include "platform/testkit/pump.h"

#include "platform/ostrel/visual/tests/drawing_pane.h"

#include <gtest/gtest.h>

namespace {

using DrawingPane = DrawingPaneOf<cPanorama>;

// Googletest builds the fixture anew for each test, so a test starts with a frame that has no
// children. Panes declared in a test body are destroyed before the frame that is their parent.
class Pane : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }
    cWindow frame{nullptr, cString("Panes"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  cRect{0, 0, 400, 300}};
};

TEST_F(Pane, DrawsInTheLibrarysColours) {
    DrawingPane pane(&frame, cRect{0, 0, 200, 100});
    pane.SetBackColor(RGB(255, 255, 255));
    pane.draw = [](cPane& p) {
        p.FillRect(cRect{0, 0, 10, 10}, StandardColor(COLOR_WINDOWTEXT));
        p.FillRect(cRect{10, 0, 20, 10}, StandardColor(COLOR_HIGHLIGHT));
        // The pixel read at (25, 5) below holds this to account: it must still show the pane's
        // white background.
        p.FillRect(cRect{20, 0, 30, 10}, kColorNone); // paints nothing
        cPen pen(1, RGB(255, 0, 0));
        // Declared after the pen, so it is destroyed first and the pen still exists while the pane
        // is given back its previous one.
        cToolSelection usePen(p, pen);
        p.MoveTo(0, 20);
        // GDI draws up to the end point but not onto it: the red pixels run from x 0 to 29, hence
        // the two reads at 29 and 30.
        p.DrawLineTo(30, 20);
    };
    pane.Invalidate();
    pane.Update();
    const HWND h = pane.GetHandle();
    EXPECT_EQ(testkit::WindowPixel(h, 5, 5), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(testkit::WindowPixel(h, 15, 5), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(testkit::WindowPixel(h, 25, 5), RGB(255, 255, 255));
    EXPECT_EQ(testkit::WindowPixel(h, 29, 20), RGB(255, 0, 0));
    EXPECT_EQ(testkit::WindowPixel(h, 30, 20), RGB(255, 255, 255)); // the end point is left out
    // The selection ended with the paint: the pane's own pen is back.
    EXPECT_EQ(pane.GetPen(), nullptr);
    EXPECT_GT(pane.GetLineHeight(), 0);
}

TEST_F(Pane, ATextColourChosenWhileDrawingColoursTheTextAfterIt) {
    DrawingPane pane(&frame, cRect{0, 0, 200, 100});
    pane.SetBackColor(RGB(255, 255, 255));
    pane.draw = [](cPane& p) {
        const DWORD before = p.GetTextColor();
        p.SetTextColor(RGB(0, 0, 255));
        p.DrawText(cString("WWWW"), 0, cRect{0, 0, 200, 40});
        p.SetTextColor(before);
    };
    pane.Invalidate();
    pane.Update();
    // Counts pure blue pixels in the top left 80 by 30. Smoothed edges of the letters have mixed
    // colours and don't count, and the low threshold keeps the test free of the exact shape of the
    // font.
    int blue = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            blue += testkit::WindowPixel(pane.GetHandle(), x, y) == RGB(0, 0, 255);
    EXPECT_GT(blue, 10);
    // The pane answers with the standard colour constant itself, not with the RGB value it
    // resolves to.
    EXPECT_EQ(pane.GetTextColor(), kColorWindowText) << "put back";
}

TEST_F(Pane, PanoramaScrollsInWholeUnits) {
    DrawingPane view(&frame, cRect{0, 0, 200, 150});
    view.SetScrollStep(kAxisHorizontal, 10);
    view.SetScrollStep(kAxisVertical, 15);
    view.SetExtent(cPoint{1000, 600});
    const cRect client = view.GetBounds();
    const cPoint max = view.GetMaxUnits();
    // The last unit is rounded up so that the end of the content can be reached. With a client
    // width of 183 that gives (1000 - 183 + 9) / 10 = 82: position 820, the first whole unit from
    // which column 1000 is in reach.
    EXPECT_EQ(max.x, (1000 - client.Width() + 9) / 10);
    EXPECT_EQ(max.y, (600 - client.Height() + 14) / 15);

    // A position asked for in pixels is divided by the step of its axis and the rest dropped: 25 /
    // 10 = 2 and 47 / 15 = 3, while 19 and 29 both give 1.
    struct Case {
        cPoint asked;
        cPoint units;
    } cases[] = {
        {{25, 47}, {2, 3}},                              // taken down to whole units
        {{0, 0}, {0, 0}},           {{-40, -1}, {0, 0}}, // never before the start
        {{100000, 100000}, {0, 0}},                      // never past the end (filled in below)
        {{19, 29}, {1, 1}},
    };
    // Index 3 is the case past the end. Its result depends on the client size, so it is known only
    // at run time; keep the index in step when adding cases above it.
    cases[3].units = max;
    for (const Case& c : cases) {
        view.ScrollTo(c.asked);
        EXPECT_EQ(view.GetScrollUnits(), c.units) << c.asked.x << "," << c.asked.y;
        // The position reads back as units times step, so asking for (25, 47) gives (20, 45). The
        // window's own scroll bars hold units, not pixels.
        EXPECT_EQ(view.GetScrollPos(), (cPoint{c.units.x * 10, c.units.y * 15}));
        EXPECT_EQ(GetScrollPos(view.GetHandle(), SB_VERT), c.units.y);
        EXPECT_EQ(GetScrollPos(view.GetHandle(), SB_HORZ), c.units.x);
    }

    view.ScrollTo(cPoint{0, 0});
    // A page is the number of whole vertical units that fit in the client area, and at least one,
    // so that the page keys still move a very low pane.
    const LONG page = std::max<LONG>(client.Height() / 15, 1);
    struct Key {
        WORD key;
        LONG y;
    } keys[] = {{VK_DOWN, 1}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_NEXT, 1 + page}, {VK_PRIOR, 1}};
    // The expected values build on one another from unit 0: down to 1, down to 2, up to 1, a page
    // on, a page back to 1.
    for (const Key& k : keys) {
        SendMessage(view.GetHandle(), WM_KEYDOWN, k.key, 1);
        EXPECT_EQ(view.GetScrollUnits().y, k.y) << k.key;
    }
    SendMessage(view.GetHandle(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(view.GetScrollUnits().y, max.y);
    // The thumb's place travels in the high word of the message's WPARAM and is taken as units: 2
    // means unit 2, pixel 30.
    SendMessage(view.GetHandle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2), 0);
    EXPECT_EQ(view.GetScrollUnits().y, 2);
}

TEST_F(Pane, PanoramaDrawsAtItsScrollPosition) {
    DrawingPane view(&frame, cRect{0, 0, 200, 150});
    view.SetBackColor(RGB(255, 255, 255));
    view.SetScrollStep(kAxisVertical, 15);
    view.SetExtent(cPoint{200, 1000});
    // A black band at content rows 30 to 45: unit 2 of the vertical axis.
    view.draw = [](cPane& p) { p.FillRect(cRect{0, 30, 50, 45}, StandardColor(8)); };
    view.Invalidate();
    view.Update();
    EXPECT_EQ(testkit::WindowPixel(view.GetHandle(), 5, 35), GetSysColor(8));
    // Pixel 30 is exactly unit 2, so content row 30 moves to client row 0. The band then covers
    // client rows 0 to 14, and client row 35 shows content row 65, which is white.
    view.ScrollTo(cPoint{0, 30});
    view.Invalidate();
    view.Update();
    EXPECT_EQ(testkit::WindowPixel(view.GetHandle(), 5, 5), GetSysColor(8));
    EXPECT_EQ(testkit::WindowPixel(view.GetHandle(), 5, 35), RGB(255, 255, 255));
}

TEST_F(Pane, ChildrenGoWithTheirParent) {
    auto* child = new cPane(&frame, cRect{0, 0, 10, 10});
    // Kept aside because the child can't be asked for its handle once it is deleted.
    const HWND handle = child->GetHandle();
    ASSERT_TRUE(IsWindow(handle));
    EXPECT_EQ(cVisual::FromHandle(handle), child);
    EXPECT_EQ(frame.GetChildren().size(), 1u);
    // Deleting the child by itself destroys its window and takes it off the frame's list, so the
    // frame doesn't meet it again at its own end.
    delete child;
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(frame.GetChildren().empty());
}

} // namespace
