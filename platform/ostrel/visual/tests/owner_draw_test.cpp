// The class library's owner-drawn controls (buttons that draw themselves,
// lists of objects with their item helper), the selector's grid, the grid
// pane's scrolling, pop-up panes tracked modally and timers on the test's clock.
#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/button.h"
#include "platform/ostrel/visual/grid_pane.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/list_item_helper.h"
#include "platform/ostrel/visual/popup_pane.h"
#include "platform/ostrel/visual/selector.h"
#include "platform/ostrel/visual/timer.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/clock.h"
#include "platform/testkit/display.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class VisualServices : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }
    cWindow frame{nullptr, cString("Owner draw"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  cRect{0, 0, 400, 300}};
};

// A button that paints its face in the colour of its state.
class FaceButton : public cButton {
public:
    FaceButton(cVisual* parent, const cRect& frame)
        : cButton(parent, frame, 70, WS_VISIBLE | BS_OWNERDRAW, cString()) {}
    WORD Draw(const cRect& area) override {
        states.push_back(GetOwnerDrawState());
        FillRect(area, (GetOwnerDrawState() & ODS_SELECTED) ? RGB(0, 0, 200) : RGB(0, 160, 0));
        return 1;
    }
    std::vector<WORD> states;
};

TEST_F(VisualServices, OwnerDrawnButtonDrawsItselfInItsState) {
    FaceButton button(&frame, cRect{10, 10, 50, 30});
    testkit::Pump();
    ASSERT_FALSE(button.states.empty());
    EXPECT_EQ(testkit::WindowPixel(button.GetHandle(), 20, 10), RGB(0, 160, 0));
    testkit::PressMouse(button.GetHandle(), 5, 5);
    EXPECT_NE(button.states.back() & ODS_SELECTED, 0);
    EXPECT_EQ(testkit::WindowPixel(button.GetHandle(), 20, 10), RGB(0, 0, 200));
    testkit::ReleaseMouse(button.GetHandle(), 5, 5);
    EXPECT_EQ(button.states.back() & ODS_SELECTED, 0);
}

// Entries that are numbers, ordered by value and named by their digits.
class Number : public cObject {
public:
    explicit Number(int v) : value(v) { ++alive; }
    ~Number() override { --alive; }
    int value;
    static int alive;
};
int Number::alive = 0;

class NumberHelper : public cListItemHelper {
public:
    int Compare(const cObject* a, const cObject* b) override {
        return static_cast<const Number*>(a)->value - static_cast<const Number*>(b)->value;
    }
    void MeasureItem(cPane&, cObject* item, LONG& width, LONG& height) override {
        width = 100;
        height = 10 + static_cast<Number*>(item)->value;
    }
    void DrawItem(cPane& pane, cObject* item, const cRect& rect) override {
        drawn.push_back(static_cast<Number*>(item)->value);
        pane.FillRect(cRect{rect.left, rect.top, rect.left + 4, rect.bottom}, RGB(200, 0, 0));
    }
    void GetItemText(cObject* item, cString& text) override {
        text = cString(std::to_string(static_cast<Number*>(item)->value));
    }
    std::vector<int> drawn;
};

TEST_F(VisualServices, ListOfObjectsAsksItsHelper) {
    NumberHelper helper;
    cListBox list(&frame, cRect{10, 10, 150, 200}, 71,
                  WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_SORT | LBS_NOTIFY);
    list.SetItemHelper(&helper);
    ASSERT_TRUE(list.HoldsObjects());
    for (int v : {5, 1, 3})
        list.AddItem(new Number(v));
    ASSERT_EQ(list.GetCount(), 3);
    // Sorted by the helper, measured by it.
    EXPECT_EQ(static_cast<Number*>(list.GetItemAt(0))->value, 1);
    EXPECT_EQ(static_cast<Number*>(list.GetItemAt(2))->value, 5);
    EXPECT_EQ(list.GetItemRect(1).Height(), 13);
    EXPECT_EQ(list.GetItemRect(2).top, 11 + 13);
    // The text of an entry is the helper's.
    EXPECT_EQ(list.GetItemText(2).Str(), "5");
    EXPECT_EQ(SendMessage(list.GetHandle(), LB_GETTEXTLEN, 7, 0), LB_ERR);
    // Drawn through the helper (the picture paints the list).
    EXPECT_FALSE(testkit::SaveWindowPng(list.GetHandle(), "ostrel_list_of_objects").empty());
    EXPECT_GE(helper.drawn.size(), 3u);
    list.DeleteItem(0);
    EXPECT_EQ(Number::alive, 2);
    list.DeleteAllItems();
    EXPECT_EQ(Number::alive, 0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(VisualServices, ListForgetsAHelperThatWent) {
    cListBox list(&frame, cRect{10, 10, 150, 200}, 72, WS_VISIBLE | LBS_OWNERDRAWFIXED);
    {
        NumberHelper helper;
        list.SetItemHelper(&helper);
        EXPECT_EQ(list.GetItemHelper(), &helper);
    }
    EXPECT_EQ(list.GetItemHelper(), nullptr);
    Number n(4);
    list.AddItem(&n); // drawn and measured without a helper: nothing happens
    testkit::Pump();
    EXPECT_EQ(list.GetItemText(0).Str(), "");
    list.Clear();
}

// A list whose selection may not follow the held mouse.
class StillList : public cListBox {
public:
    using cListBox::cListBox;
    bool hold = false;
    WORD DoMouseStillDown(const cMouseEvent&) override { return hold ? 1 : 0; }
};

TEST_F(VisualServices, MouseStillDownCanKeepTheSelection) {
    StillList list(&frame, cRect{10, 10, 150, 200}, 73, WS_VISIBLE | LBS_OWNERDRAWFIXED);
    NumberHelper helper;
    list.SetItemHelper(&helper);
    for (int v : {1, 2, 3, 4})
        list.AddItem(new Number(v));
    const LONG h = list.GetItemRect(0).Height();
    for (bool hold : {false, true}) {
        list.hold = hold;
        testkit::PressMouse(list.GetHandle(), 5, 3 * h + 1);
        testkit::MoveMouse(list.GetHandle(), 5, 1);
        testkit::ReleaseMouse(list.GetHandle(), 5, 1);
        EXPECT_EQ(list.GetSelection(), hold ? 3 : 0) << hold;
    }
    list.DeleteAllItems();
}

class CellGrid : public cSelector {
public:
    using cSelector::cSelector;
    void DrawCell(WORD row, WORD column) override { drawn.push_back(row * 10 + column); }
    void CellChosen(WORD row, WORD column) override { chosen.push_back(row * 10 + column); }
    std::vector<int> drawn;
    std::vector<int> chosen;
};

TEST_F(VisualServices, SelectorIsAGridOfEqualCells) {
    CellGrid grid(&frame, cRect{0, 0, 120, 60}, 74);
    grid.SetGridSize(4, 2);
    EXPECT_EQ(grid.GetCellRect(1, 2), (cRect{60, 30, 90, 60}));
    EXPECT_TRUE(grid.GetCellRect(2, 0).IsEmpty());
    WORD row = 9, column = 9;
    EXPECT_TRUE(grid.FindCell(cPoint{95, 31}, row, column));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 3);
    EXPECT_FALSE(grid.FindCell(cPoint{125, 5}, row, column));
    grid.Draw(cRect{35, 0, 65, 29});
    EXPECT_EQ(grid.drawn, (std::vector<int>{1, 2}));
    testkit::Click(grid.GetHandle(), 100, 10);
    testkit::Click(grid.GetHandle(), 119, 59);
    EXPECT_EQ(grid.chosen, (std::vector<int>{3, 13}));
}

TEST_F(VisualServices, GridPaneCarriesItsPanesAlong) {
    cGridPane grid(&frame, nullptr, cRect{0, 0, 200, 150}, 10, 20);
    grid.SetExtent(cPoint{1000, 1000});
    cPane header(&grid, cRect{0, 0, 200, 20});
    cPane marker(&grid, cRect{0, 0, 30, 150});
    grid.FollowScrolling(&header, kFollowHorizontal);
    grid.FollowScrolling(&marker, kFollowVertical);
    grid.ScrollToUnits(cPoint{3, 2});
    EXPECT_EQ(header.GetScrollPos(), (cPoint{30, 0}));
    EXPECT_EQ(marker.GetScrollPos(), (cPoint{0, 40}));
    SendMessage(grid.GetHandle(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(marker.GetScrollPos(), (cPoint{0, 60}));
    EXPECT_EQ(header.GetScrollPos(), (cPoint{30, 0}));
    {
        cPane gone(&grid, cRect{0, 0, 10, 10});
        grid.FollowScrolling(&gone, kFollowHorizontal | kFollowVertical);
    }
    grid.ScrollToUnits(cPoint{0, 0}); // the pane that went is not reached
    EXPECT_EQ(header.GetScrollPos(), (cPoint{0, 0}));
}

// A pop-up of four rows that ends with the row released on, plus 1.
class RowPopup : public cPopupPane {
public:
    explicit RowPopup(cVisual* owner) : cPopupPane(owner, cPoint{40, 40}) {}
    WORD DoMouseUp(const cMouseEvent& event) override {
        EndTracking(static_cast<WORD>(1 + event.where.y / 10));
        return 1;
    }
};

TEST_F(VisualServices, PopupPaneIsTrackedAtItsPlaceOnTheScreen) {
    RowPopup popup(&frame);
    POINT where{};
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        RECT r{};
        GetWindowRect(modal.window(), &r);
        where = POINT{r.left, r.top};
        testkit::Click(modal.window(), 5, 25);
    });
    EXPECT_EQ(popup.Track(&frame, cPoint{30, 40}), 3);
    POINT expected{30, 40};
    ClientToScreen(frame.GetHandle(), &expected);
    EXPECT_EQ(where.x, expected.x);
    EXPECT_EQ(where.y, expected.y);
    // At the screen's right edge it is moved back onto the screen.
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    EXPECT_EQ(popup.Track(nullptr, cPoint{screen - 10, 0}), 3);
    EXPECT_EQ(where.x, screen - 40);
    EXPECT_FALSE(popup.IsTracking());
}

class CountingTimer : public cTimer {
public:
    using cTimer::cTimer;
    void Fire() override { ++fired; }
    int fired = 0;
};

TEST_F(VisualServices, TimerFiresOnTheTestsClock) {
    testkit::ManualClock clock;
    CountingTimer timer(&frame, 50);
    clock.Advance(49);
    EXPECT_EQ(timer.fired, 0);
    clock.Advance(1);
    EXPECT_EQ(timer.fired, 1);
    clock.Advance(50);
    EXPECT_EQ(timer.fired, 2);
}

} // namespace
