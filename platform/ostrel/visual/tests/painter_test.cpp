// A painter follows a drag through its capture loop and scrolls a panorama
// to keep the pointer in view; a panorama's every scroll passes its scroll
// operation; the standard cursors come by number.
#include "platform/ostrel/visual/cursor.h"
#include "platform/ostrel/visual/painter.h"
#include "platform/ostrel/visual/panorama.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"

#include "platform/ostrel/visual/tests/drawing_pane.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A painter that writes down what it sees.
class RecordingPainter : public cPainter {
public:
    using cPainter::cPainter;
    std::vector<cPoint> tracked;
    std::vector<UINT> keysTracked;
    UINT keysEnded = 0;
    cPoint began{-1, -1};
    cPoint ended{-1, -1};

protected:
    void Begin(cPoint point) override { began = point; }
    void Track(cPoint point) override {
        tracked.push_back(point);
        keysTracked.push_back(GetKeys() & MK_SHIFT);
    }
    void End(cPoint point) override {
        ended = point;
        keysEnded = GetKeys() & MK_SHIFT;
    }
};

// A panorama whose press runs a recording painter, and which counts the
// passes through its scroll operation.
class TrackedView : public DrawingPaneOf<cPanorama> {
public:
    using DrawingPaneOf<cPanorama>::DrawingPaneOf;
    RecordingPainter painter{*this};
    std::vector<cPoint> scrolls;
    WORD modifiersAtPress = 0;

protected:
    WORD DoMouseDown(const cMouseEvent& event) override {
        modifiersAtPress = event.modifiers;
        painter.Run(event.where, event.modifiers & kModShift ? MK_SHIFT : 0);
        return 1;
    }
    void Scroll(cPoint units) override {
        scrolls.push_back(units);
        cPanorama::Scroll(units);
    }
};

class Painter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }
    cWindow frame{nullptr, cString("Painters"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  cRect{0, 0, 400, 300}};
};

// A drag given point by point: each point reaches the painter's loop only
// once the one before was tracked, and the test sees the state between.
TEST_F(Painter, TakesAStepwiseDragOnePointAtATime) {
    TrackedView view(&frame, cRect{0, 0, 200, 150});
    std::vector<std::size_t> trackedAt;
    std::vector<bool> inLoop;
    testkit::DragStepwise(view.GetHandle(), {{10, 10}, {20, 25}, {30, 40}, {35, 45}},
                          [&](std::size_t) {
                              trackedAt.push_back(view.painter.tracked.size());
                              inLoop.push_back(GetCapture() == view.GetHandle());
                          });
    EXPECT_EQ(trackedAt, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(inLoop, (std::vector<bool>{true, true, true, false}))
        << "the loop holds the mouse until the release";
    EXPECT_EQ(view.painter.ended, (cPoint{35, 45}));
}

TEST_F(Painter, FollowsADragInContentCoordinates) {
    TrackedView view(&frame, cRect{0, 0, 200, 150});
    view.SetScrollStep(kAxisHorizontal, 10);
    view.SetScrollStep(kAxisVertical, 10);
    view.SetExtent(cPoint{1000, 1000});
    view.ScrollToUnits(cPoint{2, 3});
    view.scrolls.clear();
    testkit::Drag(
        view.GetHandle(),
        {{10, 10, testkit::kShift}, {30, 40, testkit::kShift}, {50, 60, testkit::kShift}});
    EXPECT_EQ(view.painter.began, (cPoint{30, 40}));
    // A move to each point after the press, the last one's before the release.
    const std::vector<cPoint> tracked{{50, 70}, {70, 90}};
    EXPECT_EQ(view.painter.tracked, tracked);
    EXPECT_EQ(view.painter.ended, (cPoint{70, 90}));
    EXPECT_TRUE(view.modifiersAtPress & kModShift) << "Shift held at the press";
    EXPECT_TRUE(view.scrolls.empty()) << "every point was in view";
    EXPECT_EQ(GetCapture(), nullptr) << "the capture is let go";
}

TEST_F(Painter, KeepsTheKeysOfEachMoveAsItWasQueued) {
    TrackedView view(&frame, cRect{0, 0, 200, 150});
    // The whole drag is queued before it is followed: Shift pressed at the
    // second move and let go at the release is seen there, not at the end.
    testkit::Drag(view.GetHandle(), {{10, 10}, {20, 20}, {30, 30, testkit::kShift}, {40, 40}});
    EXPECT_EQ(view.painter.keysTracked, (std::vector<UINT>{0, MK_SHIFT, 0}));
    EXPECT_EQ(view.painter.keysEnded, 0u);
}

TEST_F(Painter, ScrollsAPanoramaToKeepThePointerInView) {
    struct Case {
        const char* what;
        cPoint start;  // scroll units before the drag
        cPoint moveTo; // client point of the move
        cPoint units;  // scroll units after it
    } cases[] = {
        {"inside: no scroll", {5, 5}, {100, 100}, {5, 5}},
        {"past the right edge by 1: one unit", {5, 5}, {-1, 100}, {5, 5}},
        {"before the top: whole units back", {5, 5}, {100, -25}, {5, 2}},
        {"before the left at the start: kept in range", {0, 0}, {-30, 10}, {0, 0}},
        {"diagonally past the bottom right", {0, 0}, {0, 0}, {0, 0}},
    };
    for (Case c : cases) {
        TrackedView view(&frame, cRect{0, 0, 200, 150});
        view.SetScrollStep(kAxisHorizontal, 10);
        view.SetScrollStep(kAxisVertical, 10);
        view.SetExtent(cPoint{1000, 1000});
        const cRect client = view.GetBounds();
        if (c.moveTo.x == -1) {
            // One pixel past the right edge of the client area.
            c.moveTo = cPoint{client.Width(), 100};
            c.units = cPoint{c.start.x + 1, c.start.y};
        } else if (c.moveTo.x == 0 && c.moveTo.y == 0) {
            c.moveTo = cPoint{client.Width() + 15, client.Height() + 5};
            c.units = cPoint{2, 1};
        }
        view.ScrollToUnits(c.start);
        view.scrolls.clear();
        testkit::Drag(view.GetHandle(), {{20, 20}, {c.moveTo.x, c.moveTo.y}, {20, 20}});
        EXPECT_EQ(view.GetScrollUnits(), c.units) << c.what;
        if (c.units != c.start) {
            ASSERT_EQ(view.scrolls.size(), 1u) << c.what;
            EXPECT_EQ(view.scrolls[0], c.units) << c.what << ": through the scroll operation";
        } else {
            EXPECT_TRUE(view.scrolls.empty()) << c.what;
        }
    }
}

TEST_F(Painter, EveryScrollOfAPanoramaPassesItsScrollOperation) {
    TrackedView view(&frame, cRect{0, 0, 200, 150});
    view.SetScrollStep(kAxisHorizontal, 10);
    view.SetScrollStep(kAxisVertical, 10);
    view.SetExtent(cPoint{1000, 1000});
    view.scrolls.clear();
    view.ScrollTo(cPoint{35, 47});
    view.ScrollByUnits(1, -1);
    view.ScrollByUnits(0, 0); // no move: no scroll
    SendMessage(view.GetHandle(), WM_KEYDOWN, VK_DOWN, 1);
    SendMessage(view.GetHandle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 9), 0);
    const std::vector<cPoint> expected{{3, 4}, {4, 3}, {4, 4}, {4, 9}};
    EXPECT_EQ(view.scrolls, expected);
    EXPECT_EQ(view.GetVisibleRect(),
              (cRect{40, 90, 40 + view.GetBounds().Width(), 90 + view.GetBounds().Height()}));
}

TEST_F(Painter, StandardCursorsByNumber) {
    struct Case {
        WORD number;
        LPCSTR name;
    } cases[] = {
        {1, IDC_ARROW},    {2, IDC_CROSS},    {3, IDC_IBEAM},    {4, IDC_WAIT},
        {5, IDC_SIZENESW}, {6, IDC_SIZENS},   {7, IDC_SIZENWSE}, {8, IDC_SIZEWE},
        {9, IDC_SIZEALL},  {10, IDC_UPARROW}, {0, IDC_ARROW},    {11, IDC_ARROW},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cCursor::StandardName(c.number), c.name) << c.number;
        const cCursor cursor = cCursor::Standard(c.number);
        EXPECT_EQ(cursor.GetHandle(), LoadCursor(nullptr, c.name)) << c.number;
    }
}

} // namespace
