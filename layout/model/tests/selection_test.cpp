// Selecting by kind, by band and by rectangle, the style of the selection,
// the status line of hits, the grid, scaling and turning the selection, and
// the label slide marker, on a layout of a real database shown in a view.

#include "layout/layout_ids.h"
#include "layout/model/display_field.h"
#include "layout/model/display_text.h"
#include "layout/model/group_shape.h"
#include "layout/model/label_marker.h"
#include "layout/model/line_shape.h"
#include "layout/model/picture_shapes.h"
#include "layout/model/rect_shape.h"
#include "layout/model/tests/layout_fixture.h"
#include "layout/model/text_shape.h"

#include "foundation/persist/registered_font.h"

#include "platform/ostrel/visual/bitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using layouttest::LayoutFixture;
using layouttest::PaintedView;

namespace {

// A view that keeps what it was asked to show in the status line.
class StatusView : public PaintedView {
public:
    using PaintedView::PaintedView;
    void ShowStatusText(const cString& text) override { shown.push_back(text.Str()); }
    std::vector<std::string> shown;
};

class LayoutSelection : public LayoutFixture {
protected:
    template <class T, class... Args> T* Add(Args&&... args) {
        auto object = std::make_unique<T>(mList.get(), DefaultDrawingAttributes(),
                                          std::forward<Args>(args)...);
        T* raw = object.get();
        mList->Append(std::move(object));
        return raw;
    }
    // The letters of the selected objects, each object named by its place.
    std::string Selected(const std::vector<cGraphicObject*>& objects) const {
        std::string selected;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->IsSelected())
                selected += static_cast<char>('a' + i);
        return selected;
    }
};

} // namespace

TEST_F(LayoutSelection, SelectingByKind) {
    // a box, b line, c display text, d label, e field, f metafile, g bitmap,
    // h button, i group.
    Add<cRectShape>(cRect{0, 0, 10, 10});
    Add<cLineShape>(cPoint{0, 20}, cPoint{10, 20});
    Add<cDisplayText>(cRect{0, 30, 50, 40}, cString("Title"));
    Add<cTextShape>(cRect{0, 50, 50, 60}, cString("Name"));
    Add<cDisplayField>(cRect{60, 50, 150, 60}, mName);
    Add<cMetafileShape>(cRect{0, 70, 10, 80});
    Add<cBitmapShape>(cRect{0, 90, 10, 100});
    Add<cButtonShape>(cRect{0, 110, 40, 130});
    Add<cGroupShape>(cRect{0, 140, 10, 150});
    const std::vector<cGraphicObject*> objects = Objects();

    struct Case {
        const char* name;
        void (cGraphicList::*select)();
        std::string selected;
    };
    const Case cases[] = {
        {"field objects", &cGraphicList::SelectFieldObjects, "e"},
        {"texts, not fields", &cGraphicList::SelectTextObjects, "cd"},
        {"shapes: boxes, lines, bitmaps, groups", &cGraphicList::SelectShapes, "abgi"},
        {"all", &cGraphicList::SelectAll, "abcdefghi"},
    };
    for (const Case& c : cases) {
        mList->DeselectAll();
        (mList.get()->*c.select)();
        EXPECT_EQ(Selected(objects), c.selected) << c.name;
    }
    // Selecting adds to what is selected.
    mList->DeselectAll();
    mList->SelectFieldObjects();
    mList->SelectTextObjects();
    EXPECT_EQ(Selected(objects), "cde");
    EXPECT_EQ(mList->CountSelected(), 3);
}

TEST_F(LayoutSelection, SelectingInABand) {
    cGraphicObject* a = Add<cRectShape>(cRect{0, 0, 10, 10});
    cGraphicObject* b = Add<cRectShape>(cRect{0, 10, 10, 30});
    auto group = std::make_unique<cGroupShape>(mList.get(), DefaultDrawingAttributes(),
                                               cRect{0, 0, 100, 100});
    group->GetMembers()->Append(
        std::make_unique<cRectShape>(nullptr, DefaultDrawingAttributes(), cRect{50, 12, 60, 20}));
    group->SetOwner(mList.get());
    cGroupShape* g = group.get();
    mList->Append(std::move(group));
    cGraphicObject* member = g->GetMembers()->First();

    struct Case {
        const char* name;
        bool deep;
        LONG top, bottom;
        WORD useTop;
        std::vector<cGraphicObject*> selected;
    };
    const Case cases[] = {
        {"tops from 10 up to 30", false, 10, 30, 1, {b}},
        {"bottoms from 10 up to 30: 30 is past the band", false, 10, 30, 0, {a}},
        {"tops from 0", false, 0, 5, 1, {a, g}},
        {"into groups", true, 10, 30, 1, {b, member}},
    };
    for (const Case& c : cases) {
        mList->DeselectAll();
        g->GetMembers()->DeselectAll();
        if (c.deep)
            mList->SelectInBandDeep(c.top, c.bottom, c.useTop);
        else
            mList->SelectInBand(c.top, c.bottom, c.useTop);
        for (cGraphicObject* o : {a, b, static_cast<cGraphicObject*>(g), member}) {
            const bool expected =
                std::find(c.selected.begin(), c.selected.end(), o) != c.selected.end();
            EXPECT_EQ(o->IsSelected(), expected) << c.name;
        }
    }
    // The deep selection finds the member, the shallow one the group.
    mList->DeselectAll();
    mList->SelectInBandDeep(10, 30, 1);
    EXPECT_EQ(mList->CollectSelection(1, 0), (cGraphicObjectArray{b, member}));
    EXPECT_EQ(mList->CollectSelection(0, 0), (cGraphicObjectArray{b}));
}

TEST_F(LayoutSelection, ClicksToggleAndTellTheStatusLine) {
    StatusView view(mFrame.get(), cRect{0, 0, 300, 200}, mDoc.get());
    cGraphicList list(&view);
    auto button =
        std::make_unique<cButtonShape>(&list, DefaultDrawingAttributes(), cRect{10, 10, 100, 40});
    const cString script("Print overdue");
    button->SetAttachment(&script);
    cGraphicObject* b = button.get();
    list.Append(std::move(button));
    auto box =
        std::make_unique<cRectShape>(&list, DefaultDrawingAttributes(), cRect{200, 10, 250, 40});
    cGraphicObject* r = box.get();
    list.Append(std::move(box));

    WORD handle = 0;
    EXPECT_EQ(list.HitTest(handle, cPoint{20, 20}), b);
    EXPECT_EQ(list.HitTest(handle, cPoint{220, 20}), r);
    EXPECT_EQ(list.HitTest(handle, cPoint{150, 150}), nullptr);
    // The button's script name, then an empty line; empty space changes
    // nothing.
    EXPECT_EQ(view.shown, (std::vector<std::string>{"Print overdue", ""}));

    view.shown.clear();
    list.ToggleInRect(cRect{20, 20, 20, 20});
    EXPECT_TRUE(b->IsSelected());
    list.ToggleInRect(cRect{20, 20, 20, 20});
    EXPECT_FALSE(b->IsSelected());
    list.ToggleInRect(cRect{220, 20, 220, 20});
    EXPECT_TRUE(r->IsSelected());
    // One button selected: its name; a deselection: an empty line; one box
    // without a script: the line as it was.
    EXPECT_EQ(view.shown, (std::vector<std::string>{"Print overdue", ""}));
}

TEST_F(LayoutSelection, TheStyleOfTheSelection) {
    cDrawingAttributes own;
    own.lineColor = StandardColor(4);
    auto group = std::make_unique<cGroupShape>(mList.get(), own, cRect{0, 0, 100, 100});
    cDrawingAttributes deep;
    deep.lineColor = StandardColor(5);
    group->GetMembers()->Append(std::make_unique<cRectShape>(nullptr, deep, cRect{0, 0, 10, 10}));
    group->SetOwner(mList.get());
    cGroupShape* g = group.get();
    mList->Append(std::move(group));

    cDrawingAttributes found;
    EXPECT_EQ(mList->GetSelectionStyle(found), 0);
    EXPECT_EQ(found.lineColor, cDrawingAttributes{}.lineColor) << "nothing found, nothing changed";

    // A group is entered: its selected member supplies the style.
    g->Select();
    g->GetMembers()->First()->Select();
    EXPECT_EQ(mList->GetSelectionStyle(found), 1);
    EXPECT_EQ(found.lineColor, StandardColor(5));

    // A selected object at the top level comes first, and a text's font is
    // taken from it.
    cDisplayText* text = Add<cDisplayText>(cRect{0, 120, 100, 140}, cString("Total"));
    text->SetPenColour(StandardColor(6));
    text->Select();
    std::unique_ptr<cRegisteredFont> font;
    EXPECT_EQ(mList->GetSelectionStyleEx(found, font), 1);
    EXPECT_EQ(found.lineColor, StandardColor(6));
    ASSERT_NE(font, nullptr);
    std::unique_ptr<cRegisteredFont> alone;
    EXPECT_EQ(mList->GetSelectionFont(alone), 1);
    EXPECT_EQ(alone->CompareFont(*font), 0);
}

TEST_F(LayoutSelection, TheGridTurningAndScaling) {
    struct Snap {
        WORD metric, divisions;
        cPoint point, snapped;
    };
    // 96 units to the inch: a step of 12 in 8 divisions; in centimetres
    // 37.8 units, a step of 4.72 in 8.
    const Snap snaps[] = {
        {0, 8, {17, 18}, {12, 24}}, // half a step past a line goes to the next
        {0, 8, {-5, 5}, {0, 0}},    // toward zero
        {0, 1, {47, 49}, {0, 96}},  {1, 8, {9, 12}, {9, 14}},
        {0, 0, {47, 49}, {0, 96}}, // no divisions count as one
    };
    for (const Snap& s : snaps) {
        mList->SetGridSettings(cGridSettings{0, 1, 1, 1, s.metric, s.divisions});
        cPoint p = s.point;
        mList->SnapPointToGrid(p);
        EXPECT_EQ(p, s.snapped) << s.point.x << "," << s.point.y << " metric " << s.metric;
    }

    cGraphicObject* box = Add<cRectShape>(cRect{0, 0, 100, 40});
    cGraphicObject* line = Add<cLineShape>(cPoint{10, 10}, cPoint{30, 30});
    box->Select();
    mList->RotateSelection(kRotateClockwise);
    EXPECT_EQ(box->GetFrameRect(), (cRect{30, -30, 70, 70}));
    EXPECT_EQ(line->GetFrameRect(), (cRect{10, 10, 30, 30}));

    // Scaling takes every object, selected or not.
    mList->ScaleAll(0.5);
    EXPECT_EQ(box->GetFrameRect(), (cRect{15, -15, 35, 35}));
    EXPECT_EQ(line->GetFrameRect(), (cRect{5, 5, 15, 15}));

    // Resizing from the saved frame saves the frame first.
    mList->ResizeSelectionFromSaved(2.0, 2.0, kHandleBottomRight);
    EXPECT_EQ(box->GetFrameRect(), (cRect{15, -15, 55, 85}));
}

TEST_F(LayoutSelection, SlideMarkersShowOnlyInLabelLayouts) {
    cGraphicObject* box = Add<cRectShape>(cRect{20, 20, 120, 80});
    box->SetFillPattern(0);
    box->SetSlideOptions(1);
    auto picture = std::make_unique<cBitmap>(20, 20);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, picture->GetHandle());
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT all{0, 0, 20, 20};
        FillRect(dc, &all, red);
        DeleteObject(red);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    SetLabelMarkerPicture(std::move(picture));
    struct Case {
        const char* name;
        WORD show;
        WORD options;
        bool marker;
    };
    const Case cases[] = {
        {"a label layout shows the marker", 1, 1, true},
        {"other layouts show none", 0, 1, false},
        {"an object without slide options shows none", 1, 4, false},
    };
    for (const Case& c : cases) {
        mList->SetShowSlideMarkers(c.show);
        box->SetSlideOptions(c.options);
        Paint();
        // The marker's corner sits 10 left of and above the frame's centre.
        EXPECT_EQ(testkit::WindowPixel(mView->GetHandle(), 65, 45) == RGB(255, 0, 0), c.marker)
            << c.name;
    }
    SetLabelMarkerPicture(nullptr);
    mList->SetShowSlideMarkers(1);
    box->SetSlideOptions(1);
    Paint();
    EXPECT_NE(testkit::WindowPixel(mView->GetHandle(), 65, 45), RGB(255, 0, 0))
        << "no picture, no marker";
}
