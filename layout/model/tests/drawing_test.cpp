// Drawing a layout in a view: every kind of object, the selection handles
// over them, dashed outlines of curved shapes, inverting outlines of drag
// feedback and what draws nothing.

#include "layout/layout_ids.h"
#include "layout/model/display_field.h"
#include "layout/model/display_text.h"
#include "layout/model/group_shape.h"
#include "layout/model/line_shape.h"
#include "layout/model/picture_shapes.h"
#include "layout/model/rect_shape.h"
#include "layout/model/tests/layout_fixture.h"
#include "layout/model/text_shape.h"

#include "platform/ostrel/visual/picture_recorder.h"
#include "platform/testkit/png.h"

#include <gtest/gtest.h>

#include <memory>

using layouttest::LayoutFixture;

namespace {

// The same white the fixture gives the view as its back colour, so a pixel that differs from it
// counts as drawn. The two must change together.
constexpr COLORREF kWhite = RGB(255, 255, 255);

class LayoutDrawing : public LayoutFixture {
protected:
    // Builds the object with the fixture's list as its first argument and hands ownership to that
    // list. The returned pointer is only borrowed: it is good as long as mList holds the object,
    // so it must not be used once mList is replaced or reset.
    template <class T, class... Args> T* Add(const cDrawingAttributes& a, Args&&... args) {
        auto object = std::make_unique<T>(mList.get(), a, std::forward<Args>(args)...);
        T* raw = object.get();
        mList->Append(std::move(object));
        return raw;
    }
    // The pixels of the view's rectangle that are not white.
    int Inked(const cRect& r) const {
        // Right and bottom are left out, as usual for rectangles: {0, 0, 140, 100} reads columns 0
        // to 139 and rows 0 to 99. Each pixel is read from the window itself, so Paint or Draw
        // must have run before.
        int inked = 0;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                if (testkit::WindowPixel(mView->GetHandle(), x, y) != kWhite)
                    ++inked;
        return inked;
    }
    // With fill pattern 0 the inside stays white, so the ink that is counted or probed comes from
    // the line alone.
    static cDrawingAttributes Outline(WORD style) {
        cDrawingAttributes a;
        a.fillPattern = 0;
        a.lineStyle = style;
        return a;
    }
};

} // namespace

TEST_F(LayoutDrawing, EveryKindOfObjectAndItsHandles) {
    cDrawingAttributes filled;
    filled.fillPattern = 2;
    filled.fillColor = RGB(255, 220, 120);
    filled.lineWidth = 3;
    Add<cRectShape>(filled, cRect{10, 10, 110, 60});
    Add<cRoundRectShape>(Outline(1001), cRect{130, 10, 230, 60});
    Add<cEllipseShape>(Outline(1002), cRect{250, 10, 350, 60});
    Add<cLineShape>(DefaultDrawingAttributes(), cPoint{370, 10}, cPoint{450, 60});
    // The group is put together by hand because its members are built without an owner. They go in
    // first, then the owner is set, and only then does the group move into the list, after which
    // the local pointer is empty.
    auto group = std::make_unique<cGroupShape>(mList.get(), DefaultDrawingAttributes(),
                                               cRect{470, 10, 560, 60});
    group->GetMembers()->Append(
        std::make_unique<cEllipseShape>(nullptr, filled, cRect{470, 10, 510, 60}));
    group->GetMembers()->Append(
        std::make_unique<cRectShape>(nullptr, DefaultDrawingAttributes(), cRect{520, 20, 560, 50}));
    group->SetOwner(mList.get());
    mList->Append(std::move(group));
    Add<cDisplayText>(DefaultDrawingAttributes(), cRect{10, 80, 200, 105}, cString("Customers"));
    cTextShape* label =
        Add<cTextShape>(DefaultDrawingAttributes(), cRect{210, 80, 290, 105}, cString("Name"));
    cDisplayField* field =
        Add<cDisplayField>(DefaultDrawingAttributes(), cRect{295, 80, 450, 105}, mName);
    // The label is linked by a pointer to the field, so the field has to be created before this
    // call.
    label->LinkToField(field);
    cButtonShape* button = Add<cButtonShape>(DefaultDrawingAttributes(), cRect{10, 130, 150, 160});
    const cString script("Print all");
    button->SetAttachment(&script);
    cMetafileShape* picture =
        Add<cMetafileShape>(DefaultDrawingAttributes(), cRect{170, 130, 290, 200});
    // The recorded picture is 40 by 20 units, and the same rectangle is passed on with it as its
    // bounds. The frame it is shown in is larger, 120 by 70.
    cPictureRecorder recorder(cRect{0, 0, 40, 20});
    recorder.FillRect(cRect{0, 0, 40, 20}, RGB(0, 160, 0));
    picture->SetPicture(
        std::make_unique<cPersistentMetafile>(recorder.TakeMetaFile(), cRect{0, 0, 40, 20}));
    cBitmapShape* bitmap = Add<cBitmapShape>(DefaultDrawingAttributes(), cRect{310, 130, 380, 200});
    bitmap->SetBitmap(std::make_unique<cPersistentBitmap>(4, 4));
    Paint();
    // The image is there for a person to look at; the test itself only asks that saving gave a
    // result that is not empty.
    EXPECT_FALSE(testkit::SaveWindowPng(mFrame->GetHandle(), "layout_every_object").empty());
    // The filled rectangle shows its fill inside, the outlined ones none.
    EXPECT_EQ(testkit::WindowPixel(mView->GetHandle(), 60, 35), RGB(255, 220, 120));
    // Point (180, 35) is the centre of the round rectangle {130, 10, 230, 60}, as far from the
    // dashed outline as it can be.
    EXPECT_EQ(testkit::WindowPixel(mView->GetHandle(), 180, 35), kWhite);

    // Selected, every object gets its handles, inverting what lies below;
    // the locked field gets hollow ones.
    const COLORREF cornerBefore = testkit::WindowPixel(mView->GetHandle(), 8, 8);
    // Read before any handle is drawn, two units inside the field's bottom right corner (450,
    // 105). It is the colour expected later in the middle of the hollow handle around that corner.
    const COLORREF fieldCornerInside = testkit::WindowPixel(mView->GetHandle(), 448, 103);
    mList->SelectAll();
    field->Lock();
    mList->DrawSelectionHandles();
    EXPECT_FALSE(
        testkit::SaveWindowPng(mFrame->GetHandle(), "layout_every_object_selected").empty());
    // HandleRect reaches 3 units to each side, so the handle around the corner (10, 10) covers 7
    // to 13 and holds (8, 8). The pen, 3 wide, reaches only one unit outside the frame, so this
    // pixel shows the handle and not the outline.
    EXPECT_NE(testkit::WindowPixel(mView->GetHandle(), 8, 8), cornerBefore);
    EXPECT_EQ(testkit::WindowPixel(mView->GetHandle(), 450, 105), fieldCornerInside)
        << "a hollow handle leaves its middle as it was";
    // The handles go when drawn again.
    mList->DrawSelectionHandles();
    EXPECT_EQ(testkit::WindowPixel(mView->GetHandle(), 8, 8), cornerBefore);
}

TEST_F(LayoutDrawing, CurvedShapesDrawTheirDashes) {
    struct Case {
        const char* name;
        WORD style;
    };
    // Each style is tried on both an ellipse and a round rectangle, six runs in all. The measure
    // is relative: the same object is painted solid and then styled, so no exact pixel count has
    // to be known.
    const Case cases[] = {{"dashed", 1001}, {"dotted", 1002}, {"dash-dot", 1003}};
    for (const Case& c : cases) {
        for (bool round : {false, true}) {
            // Replacing the list destroys the old one together with the shape of the previous run.
            // The view holds a plain pointer to the list, so it must be given the new one before
            // the next paint, or it would walk freed objects.
            mList = std::make_unique<cGraphicList>(mView.get());
            static_cast<layouttest::PaintedView*>(mView.get())->layout = mList.get();
            const cRect frame{20, 20, 220, 120};
            if (round)
                Add<cRoundRectShape>(Outline(kPenSolid), frame);
            else
                Add<cEllipseShape>(Outline(kPenSolid), frame);
            Paint();
            // The counted area leaves 20 units free around the frame, so the half of the pen that
            // lies outside the frame is counted too.
            const int solid = Inked(cRect{0, 0, 240, 140});
            mList->First()->SetPenStyle(c.style);
            Paint();
            const int styled = Inked(cRect{0, 0, 240, 140});
            // The outline is broken into dashes: clearly less ink than the
            // solid line, and still a line.
            EXPECT_GT(solid, 300) << c.name << round;
            // Both limits are whole-number arithmetic. With a solid count of 500 the styled line
            // must have fewer than 450 and more than 100 inked pixels. The upper limit catches a
            // style that is ignored, the lower one a line that all but vanishes.
            EXPECT_LT(styled, solid * 9 / 10) << c.name << " round " << round;
            EXPECT_GT(styled, solid / 5) << c.name << " round " << round;
        }
    }
}

TEST_F(LayoutDrawing, FeedbackOutlinesEraseThemselvesAndHiddenObjectsDrawNothing) {
    cRectShape* box = Add<cRectShape>(DefaultDrawingAttributes(), cRect{20, 20, 120, 80});
    Paint();
    const int painted = Inked(cRect{0, 0, 140, 100});
    EXPECT_GT(painted, 0);

    // A frame-only object draws an inverting outline: twice leaves the
    // screen as it was.
    const COLORREF edge = testkit::WindowPixel(mView->GetHandle(), 60, 20);
    box->SetFrameOnly();
    // Draw puts the inverting outline straight on the screen. A Paint here would redraw the
    // background and hide whether the outline erases itself.
    box->Draw();
    EXPECT_NE(testkit::WindowPixel(mView->GetHandle(), 60, 20), edge);
    // The box moves with its first outline still on the screen, so after the next Draw two
    // outlines stand, one at (20, 20) and one at (25, 25).
    box->MoveBy(cPoint{5, 5});
    box->Draw();
    EXPECT_NE(Inked(cRect{0, 0, 140, 100}), painted);
    // Each outline can only be erased where it was drawn: first the one at the moved place, then,
    // after moving back, the first one. Moving back before this call would leave the outline at
    // (25, 25) behind.
    box->Draw();
    box->MoveBy(cPoint{-5, -5});
    box->Draw();
    EXPECT_EQ(testkit::WindowPixel(mView->GetHandle(), 60, 20), edge);
    EXPECT_EQ(Inked(cRect{0, 0, 140, 100}), painted);
    box->ClearFrameOnly();

    // Hidden, and with neither fill nor pen, nothing shows.
    box->SetHidden();
    Paint();
    EXPECT_EQ(Inked(cRect{0, 0, 140, 100}), 0);
    // Shown again first, so that the empty picture below comes from the missing fill and pen and
    // not from hiding.
    box->ClearHidden();
    box->SetFillPattern(0);
    box->SetPenStyle(0);
    Paint();
    EXPECT_EQ(Inked(cRect{0, 0, 140, 100}), 0);
}
