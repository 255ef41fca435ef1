// The geometry of graphic objects: the outer rectangle, rotation, resizing
// from the saved frame, handles and hit tests of every shape, the group's
// proportional resize, the rectangle functions and picture fitting.

#include "layout/layout_ids.h"
#include "layout/model/geometry.h"
#include "layout/model/graphic_list.h"
#include "layout/model/group_shape.h"
#include "layout/model/line_shape.h"
#include "layout/model/rect_shape.h"

#include "foundation/persist/picture_fit.h"

#include "platform/ostrel/visual/region.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Const and shared by all the tests here; a test that depends on pen width, style or fill sets it
// on its own object.
const cDrawingAttributes kDefaults = DefaultDrawingAttributes();

// Rectangles are compared as text so that a failed check prints the coordinates of both sides.
std::string Text(const cRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

std::string Text(const cPoint& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

} // namespace

TEST(Geometry, OuterRectangleTakesHalfThePen) {
    struct Case {
        WORD pen;
        cRect frame;
        cRect outer;
    };
    // Half the pen width, in whole units, is added on each side. For pen 4 that is 2: left 10
    // becomes 8 and bottom 70 becomes 72. For pen 5 it is 2 again, and for pen 1 it is 0, so the
    // outer rectangle equals the frame.
    const Case cases[] = {
        {4, {10, 20, 110, 70}, {8, 18, 112, 72}},
        {5, {10, 20, 110, 70}, {8, 18, 112, 72}}, // halving drops the remainder
        {4, {110, 70, 10, 20}, {8, 18, 112, 72}}, // normalized first
        {1, {10, 20, 110, 70}, {10, 20, 110, 70}},
    };
    // The list has no view: what is tested here is arithmetic on coordinates and needs no window.
    cGraphicList list(nullptr);
    for (const Case& c : cases) {
        cGraphicObject object(&list, kDefaults);
        object.SetFrameRect(c.frame);
        // The pen is set after the frame, so the outer rectangle has to follow a change of pen
        // width as well as one of the frame.
        object.SetPenWidth(c.pen);
        EXPECT_EQ(Text(object.GetOuterRect()), Text(c.outer)) << c.pen << " " << Text(c.frame);
    }
}

TEST(Geometry, QuarterTurnsAndBack) {
    cGraphicList list(nullptr);
    cRectShape box(&list, kDefaults, cRect{0, 0, 100, 40});
    // The point (-1, -1) stands for the object's own centre, here (50, 20). A quarter turn swaps
    // the half width 50 and the half height 20, which gives 50 - 20 = 30 and 20 - 50 = -30 for the
    // top left, and 70 and 70 for the bottom right.
    box.Rotate(cPoint{-1, -1}, kRotateClockwise);
    EXPECT_EQ(Text(box.GetFrameRect()), Text(cRect{30, -30, 70, 70}));
    box.Rotate(cPoint{-1, -1}, kRotateClockwise);
    EXPECT_EQ(Text(box.GetFrameRect()), Text(cRect{0, 0, 100, 40}));
    // A rectangle's frame looks the same after a quarter turn either way, so this check cannot
    // tell the directions apart. The line below can, because its two ends are distinct.
    box.Rotate(cPoint{-1, -1}, kRotateCounterClockwise);
    EXPECT_EQ(Text(box.GetFrameRect()), Text(cRect{30, -30, 70, 70}));

    // A line turns its ends about the same centre.
    cLineShape line(&list, kDefaults, cPoint{0, 0}, cPoint{100, 40});
    // With y growing downwards, a clockwise turn takes an offset (dx, dy) from the centre to (-dy,
    // dx). The start lies at (-50, -20) from the centre (50, 20), turns to (20, -50) and so lands
    // on (70, -30).
    line.Rotate(cPoint{-1, -1}, kRotateClockwise);
    EXPECT_EQ(Text(line.GetStartPoint()), Text(cPoint{70, -30}));
    EXPECT_EQ(Text(line.GetEndPoint()), Text(cPoint{30, 70}));
    EXPECT_EQ(Text(line.GetFrameRect()), Text(cRect{30, -30, 70, 70}));
}

TEST(Geometry, ResizingFromTheSavedFrame) {
    struct Case {
        double x, y;
        WORD handle;
        cRect saved;
        cRect result;
    };
    // The corner opposite the handle stays put, and the factors scale the saved width and height
    // from there. With 2.0 and 0.5 the frame of 100 by 50 becomes 200 by 25: dragged at the bottom
    // right it ends at 10 + 200 = 210 and 10 + 25 = 35, dragged at the top left it starts at 110 -
    // 200 = -90 and 60 - 25 = 35.
    const Case cases[] = {
        {2.0, 0.5, kHandleBottomRight, {10, 10, 110, 60}, {10, 10, 210, 35}},
        {2.0, 0.5, kHandleTopLeft, {10, 10, 110, 60}, {-90, 35, 110, 60}},
        {2.0, 0.5, kHandleTopRight, {10, 10, 110, 60}, {10, 35, 210, 60}},
        {2.0, 0.5, kHandleBottomLeft, {10, 10, 110, 60}, {-90, 10, 110, 35}},
        {0.999, 1.0, kHandleBottomRight, {0, 0, 100, 50}, {0, 0, 99, 50}}, // truncated
        {2.0, 2.0, kHandleNone, {10, 10, 110, 60}, {10, 10, 110, 60}},
        // Past the opposite corner the frame turns over and is normalized.
        {-1.0, 1.0, kHandleBottomRight, {10, 10, 110, 60}, {-90, 10, 10, 60}},
    };
    cGraphicList list(nullptr);
    for (const Case& c : cases) {
        cRectShape box(&list, kDefaults, c.saved);
        // The frame has to be saved before the first resize, since each resize measures from it.
        box.SaveFrame();
        // Steps of one drag start from the saved frame each time.
        box.ResizeFromSaved(1.5, 1.5, c.handle);
        // If the factors built on the current frame, the first case would end up 100 * 1.5 * 2 =
        // 300 wide instead of 200.
        box.ResizeFromSaved(c.x, c.y, c.handle);
        EXPECT_EQ(Text(box.GetFrameRect()), Text(c.result)) << c.x << " " << c.handle;
    }
}

TEST(Geometry, HandlesAndHits) {
    cGraphicList list(nullptr);
    // A very narrow object: the first handle that holds the point wins.
    cRectShape narrow(&list, kDefaults, cRect{10, 10, 12, 50});
    // The object is only 2 units wide, so its handles overlap: at the size HandleRect gives, the
    // top left one covers x from 7 to 13 and the top right one from 9 to 15. Both hold x = 11, and
    // the top left wins. At (12, 50) the bottom right handle wins over the bottom left in the same
    // way.
    EXPECT_EQ(narrow.HitHandle(cPoint{11, 10}), kHandleTopLeft);
    EXPECT_EQ(narrow.HitHandle(cPoint{12, 50}), kHandleBottomRight);
    EXPECT_EQ(narrow.HitHandle(cPoint{30, 30}), kHandleNone);

    cRectShape box(&list, kDefaults, cRect{10, 10, 50, 50});
    struct Case {
        cRect probe;
        bool hit;
    };
    // The box spans 10 to 50 on both axes, so 49 is still inside while 51 and 52 are past it. The
    // last probe ends at 9, one unit before the left and top edges.
    const Case cases[] = {
        {{20, 20, 20, 20}, true}, // a point: the probe is one unit larger
        {{49, 49, 49, 49}, true}, // the last unit inside
        {{45, 30, 60, 30}, true}, // a probe from inside to past the right edge
        {{52, 30, 52, 30}, false}, {{50, 51, 50, 51}, false}, // below
        {{0, 0, 9, 9}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.HitTest(c.probe), c.hit) << Text(c.probe);

    // The ellipse is hit inside its curve only, the base object never.
    cEllipseShape ellipse(&list, kDefaults, cRect{0, 0, 100, 100});
    EXPECT_TRUE(ellipse.HitTest(cRect{50, 50, 50, 50}));
    // Point (3, 3) is inside the frame but outside the curve: it is about 66 units from the centre
    // (50, 50), and the radius is 50.
    EXPECT_FALSE(ellipse.HitTest(cRect{3, 3, 3, 3}));
    cGraphicObject base(&list, kDefaults);
    base.SetFrameRect(cRect{0, 0, 100, 100});
    // The outer rectangle is brought up to date first, so that the miss comes from the base
    // object's own hit test and not from a rectangle that was never set.
    base.UpdateOuterRect();
    EXPECT_FALSE(base.HitTest(cRect{50, 50, 50, 50}));
}

TEST(Geometry, LineHandlesAndItsHexagon) {
    cGraphicList list(nullptr);
    // The line runs from the top right to the bottom left. The frame is normalized but the ends
    // keep their order, so the handles that answer are those of the two corners where the ends
    // lie.
    cLineShape line(&list, kDefaults, cPoint{60, 20}, cPoint{10, 50});
    EXPECT_EQ(Text(line.GetFrameRect()), Text(cRect{10, 20, 60, 50}));
    EXPECT_EQ(line.HitHandle(cPoint{60, 20}), kHandleTopRight);
    EXPECT_EQ(line.HitHandle(cPoint{10, 50}), kHandleBottomLeft);
    // The grabbed point was the start of the line. Beginning to track swaps the ends, so that the
    // one being dragged is the end point.
    line.TrackBeginHandle(kHandleTopRight, cPoint{60, 20});
    EXPECT_EQ(Text(line.GetEndPoint()), Text(cPoint{60, 20}));
    line.SetFrameRect(line.GetSavedFrame());
    // The end at the dragged corner goes to the top right of the new bounds, (100, 0), while the
    // start stays at the opposite corner, (10, 50).
    line.SetBounds(kHandleTopRight, cRect{10, 0, 100, 50});
    EXPECT_EQ(Text(line.GetEndPoint()), Text(cPoint{100, 0}));
    EXPECT_EQ(Text(line.GetStartPoint()), Text(cPoint{10, 50}));

    struct Stretch {
        double x, y;
        cPoint end;
    };
    // A level line has no height to scale, so the y factor is added as a distance instead: 5.0
    // takes the end from 10 to 15, and 0.0 leaves it at 10. The width scales as usual, 100 * 2.0 =
    // 200.
    const Stretch stretches[] = {{2.0, 0.0, {200, 10}}, {2.0, 5.0, {200, 15}}};
    for (const Stretch& s : stretches) {
        cLineShape level(&list, kDefaults, cPoint{0, 10}, cPoint{100, 10});
        level.SaveFrame();
        level.ResizeFromSaved(s.x, s.y, kHandleBottomRight);
        EXPECT_EQ(Text(level.GetStartPoint()), Text(cPoint{0, 10})) << s.y;
        EXPECT_EQ(Text(level.GetEndPoint()), Text(s.end)) << s.y;
    }

    // The hexagon holds the segment with a margin of 7, whatever the pen;
    // the line is hit wherever its hexagon is.
    struct Hit {
        WORD pen;
        cPoint at;
        bool hit;
    };
    // The line lies at y = 10 from x = 0 to 100, so a margin of 7 reaches y = 17, x = 107 and x =
    // -7. That takes in 16, 106 and -6 and leaves out 18 and 108. The pen of 9 makes no difference
    // to 18.
    const Hit hits[] = {{1, {50, 16}, true},  {1, {50, 18}, false},  {9, {50, 18}, false},
                        {1, {106, 10}, true}, {1, {108, 10}, false}, {1, {-6, 10}, true}};
    for (const Hit& h : hits) {
        cLineShape level(&list, kDefaults, cPoint{0, 10}, cPoint{100, 10});
        level.SetPenWidth(h.pen);
        EXPECT_EQ(level.CreateRegion()->Contains(h.at), h.hit) << Text(h.at) << " pen " << h.pen;
        // The probe is a single point, so the hit test and the region can be held to the same
        // answer.
        EXPECT_EQ(level.HitTest(cRect{h.at.x, h.at.y, h.at.x, h.at.y}), h.hit)
            << Text(h.at) << " pen " << h.pen;
    }

    // Moved, both ends move with the frame.
    line.MoveBy(cPoint{5, -3});
    // The start (10, 50) moves by (5, -3) to (15, 47), and the frame {10, 0, 100, 50} moves with
    // it.
    EXPECT_EQ(Text(line.GetStartPoint()), Text(cPoint{15, 47}));
    EXPECT_EQ(Text(line.GetFrameRect()), Text(cRect{15, -3, 105, 47}));
}

TEST(Geometry, GroupsPassTheirGeometryToTheirMembers) {
    cGraphicList list(nullptr);
    auto group = std::make_unique<cGroupShape>(&list, kDefaults, cRect{0, 0, 100, 100});
    group->GetMembers()->Append(
        std::make_unique<cRectShape>(nullptr, kDefaults, cRect{50, 50, 100, 100}));
    group->GetMembers()->Append(
        std::make_unique<cLineShape>(nullptr, kDefaults, cPoint{0, 0}, cPoint{20, 10}));
    // The plain pointer is taken before the group moves into the list, because the unique pointer
    // is empty afterwards. From then on the list owns the group and the group owns its members.
    cGroupShape* g = group.get();
    list.Append(std::move(group));
    cGraphicObject* box = g->GetMembers()->First();
    auto* line = dynamic_cast<cLineShape*>(box->NextObject());
    // The member was built with a null owner; inside a group that belongs to the list it answers
    // with that list.
    EXPECT_EQ(box->GetOwner(), &list);

    // Proportionally from the saved frame.
    g->SaveFrame();
    // Only the group's frame was saved by the test, yet the members scale with it. The box from
    // (50, 50) to (100, 100) becomes (100, 25) to (200, 50), and the line's end (20, 10) becomes
    // (40, 5).
    g->ResizeFromSaved(2.0, 0.5, kHandleBottomRight);
    EXPECT_EQ(Text(g->GetFrameRect()), Text(cRect{0, 0, 200, 50}));
    EXPECT_EQ(Text(box->GetFrameRect()), Text(cRect{100, 25, 200, 50}));
    EXPECT_EQ(Text(line->GetEndPoint()), Text(cPoint{40, 5}));

    // Moved, members and line ends move alike.
    g->MoveBy(cPoint{5, -3});
    EXPECT_EQ(Text(box->GetFrameRect()), Text(cRect{105, 22, 205, 47}));
    EXPECT_EQ(Text(line->GetStartPoint()), Text(cPoint{5, -3}));

    // A clockwise turn about the group's centre takes the top-left member to
    // the top-right.
    cGraphicList turning(nullptr);
    cGroupShape square(&turning, kDefaults, cRect{0, 0, 100, 100});
    square.GetMembers()->Append(
        std::make_unique<cRectShape>(nullptr, kDefaults, cRect{0, 0, 20, 20}));
    // Seen from the centre (50, 50), the member's corners are at (-50, -50) and (-30, -30). Turned
    // clockwise they come to (50, -50) and (30, -30), which normalized is the frame {80, 0, 100,
    // 20}.
    square.Rotate(cPoint{-1, -1}, kRotateClockwise);
    EXPECT_EQ(Text(square.GetMembers()->First()->GetFrameRect()), Text(cRect{80, 0, 100, 20}));

    // Attributes go to the members; the group keeps its own.
    const DWORD own = g->GetPenColour();
    g->SetPenColour(StandardColor(12));
    EXPECT_EQ(box->GetPenColour(), StandardColor(12));
    EXPECT_EQ(g->GetPenColour(), own);
    // The colour is read both through its getter and from the whole attribute set, so the two
    // cannot drift apart unnoticed.
    EXPECT_EQ(g->GetDrawingAttributes().lineColor, own);
}

TEST(Geometry, AGroupWithoutExtentMovesItsMembers) {
    // A group of level lines has no height: resizing it cannot scale along
    // that axis, so the members keep their height and follow the group.
    cGraphicList list(nullptr);
    cGroupShape group(&list, kDefaults, cRect{0, 10, 100, 10});
    group.GetMembers()->Append(
        std::make_unique<cLineShape>(nullptr, kDefaults, cPoint{0, 10}, cPoint{100, 10}));
    group.GetMembers()->Append(
        std::make_unique<cLineShape>(nullptr, kDefaults, cPoint{20, 10}, cPoint{40, 10}));
    group.SaveFrame();
    // Across, the width goes from 100 to 200, so each x doubles and moves by 5: the second line's
    // 20 and 40 become 45 and 85. Down, there is no height to divide by, so the members just move
    // by 30 - 10 = 20.
    group.SetBounds(kHandleBottomRight, cRect{5, 30, 205, 30});
    auto* first = dynamic_cast<cLineShape*>(group.GetMembers()->First());
    auto* second = dynamic_cast<cLineShape*>(first->NextObject());
    EXPECT_EQ(Text(first->GetStartPoint()), Text(cPoint{5, 30}));
    EXPECT_EQ(Text(first->GetEndPoint()), Text(cPoint{205, 30}));
    EXPECT_EQ(Text(second->GetFrameRect()), Text(cRect{45, 30, 85, 30}));
    EXPECT_EQ(Text(group.GetFrameRect()), Text(cRect{5, 30, 205, 30}));
}

TEST(Geometry, RectangleFunctions) {
    EXPECT_TRUE(RectsIntersect(cRect{0, 0, 10, 10}, cRect{10, 10, 20, 20})); // touching
    EXPECT_FALSE(RectsIntersect(cRect{0, 0, 10, 10}, cRect{11, 0, 20, 10}));
    // A handle reaches 3 units to each side of its point: 100 gives 97 to 103 and 50 gives 47 to
    // 53.
    EXPECT_EQ(Text(HandleRect(100, 50)), Text(cRect{97, 47, 103, 53}));
    EXPECT_EQ(Text(InflatedBy3(cRect{10, 10, 20, 20})), Text(cRect{7, 7, 23, 23}));
}

TEST(Geometry, PictureFitting) {
    struct Case {
        const char* name;
        WORD mode, h, v;
        cRect frame, picture, result;
    };
    // Keeping the ratio takes the smaller of the two scales. A picture of 200 by 100 in a frame of
    // 100 by 100 scales by 0.5 to 100 by 50, and centring leaves (100 - 50) / 2 = 25 above it, so
    // it starts at 45. Aligning at the end subtracts the size from the far edge: 110 - 50 = 60, or
    // 110 - 150 = -40 when the picture is wider than the frame. A frame without width or a picture
    // without size gives no usable scale.
    const Case cases[] = {
        {"proportional, centred",
         kFitKeepRatio,
         kAlignCentre,
         kAlignCentre,
         {10, 20, 110, 120},
         {0, 0, 200, 100},
         {10, 45, 110, 95}},
        {"proportional, scaled up",
         kFitKeepRatio,
         kAlignStart,
         kAlignStart,
         {10, 20, 110, 120},
         {0, 0, 50, 25},
         {10, 20, 110, 70}},
        {"stretched whatever the alignment",
         kFitToFrame,
         kAlignEnd,
         kAlignCentre,
         {10, 20, 110, 120},
         {0, 0, 50, 25},
         {10, 20, 110, 120}},
        {"a frame of no width keeps the natural size",
         kFitKeepRatio,
         kAlignStart,
         kAlignStart,
         {10, 20, 10, 120},
         {0, 0, 50, 25},
         {10, 20, 60, 45}},
        {"natural size, aligned right and bottom",
         kFitKeepSize,
         kAlignEnd,
         kAlignEnd,
         {10, 20, 110, 120},
         {0, 0, 50, 25},
         {60, 95, 110, 120}},
        {"a larger picture aligned right starts left of the frame",
         kFitKeepSize,
         kAlignEnd,
         kAlignStart,
         {10, 20, 110, 120},
         {0, 0, 150, 25},
         {-40, 20, 110, 45}},
        {"a picture of no size stays at the corner",
         kFitKeepRatio,
         kAlignStart,
         kAlignStart,
         {10, 20, 110, 120},
         {0, 0, 0, 0},
         {10, 20, 10, 20}},
    };
    for (const Case& c : cases) {
        cPictureFit fit;
        fit.mFitMode = c.mode;
        fit.mHorizontalAlign = c.h;
        fit.mVerticalAlign = c.v;
        EXPECT_EQ(Text(FitPictureRect(fit, c.frame, c.picture)), Text(c.result)) << c.name;
    }
}

TEST(Geometry, StateFlagsAndAttributes) {
    cGraphicList list(nullptr);
    cRectShape box(&list, kDefaults, cRect{0, 0, 10, 10});
    EXPECT_EQ(box.GetFlags(), kFlag0100);

    box.SetFillPattern(0);
    // Setting a colour leaves fill pattern 0 alone, so an object without fill stays that way, but
    // it turns pattern 1 into 2.
    box.SetFillColour(StandardColor(3));
    EXPECT_EQ(box.GetFillPattern(), 0);
    box.SetFillPattern(1);
    box.SetFillColour(StandardColor(3));
    EXPECT_EQ(box.GetFillPattern(), 2);
    // The pen differs from the fill here: a colour turns style 0 as well as style 1 into 2, so
    // colouring a line that was not drawn makes it show.
    for (WORD style : {0, 1}) {
        box.SetPenStyle(style);
        box.SetPenColour(StandardColor(4));
        EXPECT_EQ(box.GetPenStyle(), 2) << style;
    }
    // A dashed style is kept when the colour changes.
    box.SetPenStyle(1003);
    box.SetPenColour(StandardColor(4));
    EXPECT_EQ(box.GetPenStyle(), 1003);

    box.SetSlideOptions(5);
    // 5 is 1 + 4, so the first and the last of the three flags are set, and the one for 2 must
    // stay clear.
    EXPECT_EQ(box.GetFlags() & (kFlagSlide1 | kFlagSlide2 | kFlagSlide4),
              kFlagSlide1 | kFlagSlide4);
    EXPECT_EQ(box.GetSlideOptions(), 5);

    box.Select();
    box.SetHidden();
    // Hiding only masks the selection. The object remembers it and is selected again once shown.
    EXPECT_FALSE(box.IsSelected());
    box.ClearHidden();
    EXPECT_TRUE(box.IsSelected());
    // The alternate selection set is a second, independent selection.
    list.SetAlternateSelection(1);
    EXPECT_FALSE(box.IsSelected());
    // Back to the first set, where the box is still selected; the clone below is expected to take
    // that selection with it.
    list.SetAlternateSelection(0);

    box.Lock();
    // The switch sits on the list and overrules the lock for as long as it is on. The box's own
    // lock is untouched and counts again afterwards.
    list.SetIgnoreLocks(1);
    EXPECT_FALSE(box.IsLocked());
    list.SetIgnoreLocks(0);
    EXPECT_TRUE(box.IsLocked());

    // A clone keeps pen, fill, selection and lock.
    const std::unique_ptr<cGraphicObject> copy = box.Clone();
    // The copy is held through the base class, so the class id shows that the clone is a real
    // rectangle shape and not a plain graphic object.
    EXPECT_EQ(copy->GetClassID(), kClassIdRectShape);
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_TRUE(copy->IsLocked());
    EXPECT_EQ(copy->GetPenStyle(), 1003);

    // Type tests walk up the shapes.
    cRoundRectShape round(&list, kDefaults, cRect{});
    // Empty coordinates are enough, as only the types are asked for.
    cLineShape line(&list, kDefaults, cPoint{}, cPoint{});
    EXPECT_TRUE(round.IsType(kTypeRect));
    EXPECT_TRUE(round.IsType(kTypeGraphicObject));
    EXPECT_FALSE(line.IsType(kTypeRect));
    EXPECT_TRUE(line.IsType(kTypeLine));
}
