// Owner-drawn buttons and lists, mouse capture, pop-ups tracked modally,
// timers on the test's clock, the screen's measures and the edit's
// formatting rectangle.
#include <QImage>

#include <gtest/gtest.h>

#include "platform/testkit/clock.h"
#include "platform/testkit/display.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/windows.h"

#include <cstring>
#include <vector>

namespace {

// What the parent of the owner-drawn controls saw.
struct ParentLog {
    // Copies of the structures as they arrived. Their hDC is meant for drawing during the message
    // only, so tests read the other fields.
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<MEASUREITEMSTRUCT> measures;
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> compares;
    std::vector<std::pair<int, int>> commands; // id, code
    std::vector<POINT> presses;
    int timers = 0;
    // Variable lists: the height of an item is its data.
    bool heightFromData = false;
    UINT fixedHeight = 20;
};
// Global because ParentProc is a plain function with no object of its own. SetUp replaces it, so
// each test of the fixture starts with an empty log and default heights.
ParentLog gLog;

// Each item (and button) is filled with the colour its data names, or red.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        gLog.draws.push_back(*item);
        // A button shows its state, blue while pressed and red otherwise. For a list item the low
        // 24 bits of its data are the colour; the mask cuts off the top byte, which variable lists
        // use for the height.
        const COLORREF colour =
            item->CtlType == ODT_BUTTON
                ? ((item->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(255, 0, 0))
                : static_cast<COLORREF>(item->itemData & 0xFFFFFF);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(item->hDC, &item->rcItem, brush);
        DeleteObject(brush);
        return TRUE;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // With heightFromData the height is what lies above the low 24 bits: (30 << 24) | 0x2
        // gives 30. The structure is logged after this, so the log holds the height that was
        // answered.
        item->itemHeight =
            gLog.heightFromData ? static_cast<UINT>(item->itemData >> 24) : gLog.fixedHeight;
        gLog.measures.push_back(*item);
        return TRUE;
    }
    case WM_COMPAREITEM: {
        const auto* item = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
        gLog.compares.emplace_back(item->itemData1, item->itemData2);
        // A sorted list expects a negative, zero or positive answer. The data are unsigned here,
        // so the order is that of unsigned numbers.
        return item->itemData1 < item->itemData2 ? -1 : item->itemData1 > item->itemData2 ? 1 : 0;
    }
    case WM_COMMAND:
        gLog.commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        // The casts to SHORT keep the sign. While the mouse is captured it may be left of or above
        // the window, and 0xFFFB then has to read as -5 and not as 65531.
        gLog.presses.push_back(
            POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
        return 0;
    case WM_TIMER:
        ++gLog.timers;
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

class OwnerDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the window is made, so that messages sent during its creation land in the
        // new log.
        gLog = ParentLog{};
        WNDCLASS cls{};
        cls.lpfnWndProc = ParentProc;
        cls.lpszClassName = "OwnerDrawParent";
        RegisterClass(&cls);
        mParent = CreateWindow("OwnerDrawParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                               10, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(mParent, nullptr);
    }
    void TearDown() override {
        // Destroying the parent destroys its child controls too, so tests need not destroy those.
        // The class is unregistered last, once no window uses it.
        DestroyWindow(mParent);
        testkit::Pump();
        UnregisterClass("OwnerDrawParent", nullptr);
    }
    HWND Child(LPCSTR cls, DWORD style, int id, int x, int y, int w, int h) {
        // For a child window the menu parameter carries the control id, which comes back in CtlID
        // and in the low word of WM_COMMAND.
        return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, mParent,
                            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr,
                            nullptr);
    }
    std::vector<DRAWITEMSTRUCT> DrawsOf(UINT type) const {
        std::vector<DRAWITEMSTRUCT> out;
        for (const DRAWITEMSTRUCT& d : gLog.draws)
            if (d.CtlType == type)
                out.push_back(d);
        return out;
    }
    int Clicks(int id) const {
        int n = 0;
        // The comparison yields 0 or 1, so n counts the matching commands; other notifications of
        // the same control are left out.
        for (auto [cmd, code] : gLog.commands)
            n += cmd == id && code == BN_CLICKED;
        return n;
    }
    HWND mParent = nullptr;
};

QRgb Pixel(const QImage& image, int x, int y) {
    // The alpha byte is masked off. The result reads 0xRRGGBB, whereas a COLORREF is 0xBBGGRR:
    // RGB(255, 0, 0) is stored as 0x0000FF but is seen here as 0xFF0000.
    return image.pixel(x, y) & 0xFFFFFF;
}

TEST_F(OwnerDrawTest, ButtonIsDrawnByItsParentWithThePressAndTheClick) {
    HWND button = Child("BUTTON", BS_OWNERDRAW, 40, 10, 10, 60, 30);
    ASSERT_NE(button, nullptr);
    testkit::Pump();
    auto draws = DrawsOf(ODT_BUTTON);
    ASSERT_FALSE(draws.empty());
    // A copy of the latest drawing. Earlier ones may be in the log too, as the number of paints is
    // not fixed.
    const DRAWITEMSTRUCT first = draws.back();
    EXPECT_EQ(first.CtlID, 40u);
    EXPECT_EQ(first.hwndItem, button);
    EXPECT_EQ(first.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(first.itemState & ODS_SELECTED, 0u);
    EXPECT_EQ(first.rcItem.right - first.rcItem.left, 60);
    EXPECT_EQ(first.rcItem.bottom - first.rcItem.top, 30);
    EXPECT_EQ(Pixel(win::WindowImage(button), 30, 15), 0xFF0000u) << "what the parent drew";

    // Held down: drawn pressed, and the capture is the button's.
    testkit::PressMouse(button, 20, 10);
    EXPECT_NE(DrawsOf(ODT_BUTTON).back().itemState & ODS_SELECTED, 0u);
    EXPECT_EQ(GetCapture(), button);
    // Bit 0x0004 of the answer to BM_GETSTATE says that the button is drawn pushed.
    EXPECT_NE(SendMessage(button, BM_GETSTATE, 0, 0) & 0x0004, 0);
    EXPECT_EQ(Pixel(win::WindowImage(button), 30, 15), 0x0000FFu);
    // Dragged off: drawn up; released there: no click.
    testkit::MoveMouse(button, 120, 10);
    // The button is 60 wide, so x = 120 is well outside it; it still gets the move because it
    // holds the capture.
    EXPECT_EQ(DrawsOf(ODT_BUTTON).back().itemState & ODS_SELECTED, 0u);
    testkit::ReleaseMouse(button, 120, 10);
    EXPECT_EQ(Clicks(40), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // A click on it: exactly one BN_CLICKED.
    testkit::Click(button, 20, 10);
    EXPECT_EQ(Clicks(40), 1);

    // A disabled button is drawn with ODS_DISABLED.
    EnableWindow(button, FALSE);
    testkit::Pump();
    EXPECT_NE(DrawsOf(ODT_BUTTON).back().itemState & ODS_DISABLED, 0u);
}

TEST_F(OwnerDrawTest, FixedListMeasuresOnceAndDrawsEachItemWithItsData) {
    HWND list = Child("LISTBOX", LBS_OWNERDRAWFIXED | LBS_NOTIFY, 50, 10, 10, 120, 100);
    ASSERT_NE(list, nullptr);
    // As COLORREF values these are green, red and magenta. Each serves as the item's data and,
    // through ParentProc, as the colour it is filled with.
    const LPARAM colours[] = {0x00FF00, 0x0000FF, 0xFF00FF};
    for (LPARAM c : colours)
        SendMessage(list, LB_ADDSTRING, 0, c);
    ASSERT_EQ(gLog.measures.size(), 1u) << "a fixed list asks once";
    EXPECT_EQ(gLog.measures[0].CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20);

    // Without texts the list keeps each item's data and answers it as its text.
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 1, 0), static_cast<LRESULT>(sizeof(LPARAM)));
    LPARAM data = 0;
    // The list writes a whole LPARAM to the address given, so the buffer must have room for one;
    // the length returned is that size and not a character count.
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(&data)),
              static_cast<LRESULT>(sizeof(LPARAM)));
    EXPECT_EQ(data, colours[1]);
    // With three items the last index is 2, so 3 is out of range.
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(&data)), LB_ERR);
    // A start of -1 searches from the first item. In a list without texts the search value is
    // compared with the item data.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), colours[2]), 2);

    RECT item{};
    ASSERT_NE(SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)), LB_ERR);
    // Item 1 starts below one item of height 20, so it covers 20 to 40.
    EXPECT_EQ(item.top, 20);
    EXPECT_EQ(item.bottom, 40);

    SendMessage(list, LB_SETCURSEL, 1, 0);
    const QImage picture = win::WindowPicture(list);
    ASSERT_FALSE(picture.isNull());
    const auto draws = DrawsOf(ODT_LISTBOX);
    ASSERT_GE(draws.size(), 3u);
    // The log may also hold drawings from before item 1 was selected, so it is enough that one of
    // them shows it selected. Items 0 and 2 must not appear selected in any.
    bool sawSelected = false;
    for (const DRAWITEMSTRUCT& d : draws) {
        ASSERT_LT(d.itemID, 3u);
        EXPECT_EQ(d.itemData, static_cast<std::uintptr_t>(colours[d.itemID]));
        EXPECT_EQ(d.rcItem.top, static_cast<LONG>(20 * d.itemID));
        if (d.itemID == 1 && (d.itemState & ODS_SELECTED))
            sawSelected = true;
        if (d.itemID != 1) {
            EXPECT_EQ(d.itemState & ODS_SELECTED, 0u);
        }
    }
    EXPECT_TRUE(sawSelected);
    // The picture holds what the parent drew, item by item.
    const QPoint origin = win::ClientWidget(list)
                              ->findChild<QWidget*>("qt_scrollarea_viewport")
                              ->mapTo(win::ClientWidget(list), QPoint(0, 0));
    // The drawn area may start at an offset within the picture, so origin is added. The points at
    // 5, 25 and 45 each lie 5 pixels into an item of height 20. The second reads 0xFF0000 because
    // its data 0x0000FF is red as a COLORREF.
    EXPECT_EQ(Pixel(picture, origin.x() + 5, origin.y() + 5), 0x00FF00u);
    EXPECT_EQ(Pixel(picture, origin.x() + 5, origin.y() + 25), 0xFF0000u);
    EXPECT_EQ(Pixel(picture, origin.x() + 5, origin.y() + 45), 0xFF00FFu);
}

TEST_F(OwnerDrawTest, VariableListMeasuresEveryItem) {
    // Has to be set before the items are added, because their heights are asked for as they
    // arrive.
    gLog.heightFromData = true;
    HWND list = Child("LISTBOX", LBS_OWNERDRAWVARIABLE, 51, 10, 10, 120, 150);
    // The top byte carries the height, here 10, and the bits below it the colour.
    SendMessage(list, LB_ADDSTRING, 0, (10 << 24) | 0x1);
    SendMessage(list, LB_ADDSTRING, 0, (30 << 24) | 0x2);
    SendMessage(list, LB_ADDSTRING, 0, (15 << 24) | 0x3);
    ASSERT_EQ(gLog.measures.size(), 3u);
    EXPECT_EQ(gLog.measures[1].itemID, 1u);
    const int heights[] = {10, 30, 15};
    // Each top is the sum of the heights above it: 0, then 10, then 10 + 30 = 40.
    const int tops[] = {0, 10, 40};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, i, 0), heights[i]) << i;
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(r.top, tops[i]) << i;
    }
    // The new height is in the low word of the parameter. Zero means success; an index beyond the
    // last item, as 5 below, gives LB_ERR.
    EXPECT_EQ(SendMessage(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(12, 0)), 0);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 12);
    EXPECT_EQ(SendMessage(list, LB_SETITEMHEIGHT, 5, MAKELPARAM(12, 0)), LB_ERR);
}

TEST_F(OwnerDrawTest, SortedListWithoutTextsAsksItsParentForTheOrder) {
    HWND list = Child("LISTBOX", LBS_OWNERDRAWFIXED | LBS_SORT, 52, 10, 10, 120, 100);
    for (LPARAM v : {30, 10, 20, 40})
        SendMessage(list, LB_ADDSTRING, 0, v);
    // Without texts the list cannot order the items itself, so it sends WM_COMPAREITEM and
    // ParentProc compares the data as numbers.
    EXPECT_FALSE(gLog.compares.empty());
    const LPARAM order[] = {10, 20, 30, 40};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, i, 0), order[i]) << i;
}

// A procedure in front of a button that records the mouse it is given.
WNDPROC gButtonProc = nullptr;
std::vector<std::pair<UINT, LPARAM>> gButtonMouse;
LRESULT CALLBACK MouseSeeingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only records; the message is then passed on, so the button goes on working as it would
    // without this procedure.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
        gButtonMouse.emplace_back(message, lParam);
    return CallWindowProc(gButtonProc, window, message, wParam, lParam);
}

TEST_F(OwnerDrawTest, ClickMessagePressesAndReleasesTheButtonAtItsCentre) {
    HWND button = Child("BUTTON", BS_OWNERDRAW, 42, 10, 10, 60, 30);
    gButtonMouse.clear();
    // SetWindowLongPtr returns the procedure that was in place. It is kept because MouseSeeingProc
    // hands every message on to it.
    gButtonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(button, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MouseSeeingProc)));
    SendMessage(button, BM_CLICK, 0, 0);
    // The button is 60 by 30, so its centre is (30, 15) in its own coordinates.
    const std::vector<std::pair<UINT, LPARAM>> seen = {{WM_LBUTTONDOWN, MAKELPARAM(30, 15)},
                                                       {WM_LBUTTONUP, MAKELPARAM(30, 15)}};
    EXPECT_EQ(gButtonMouse, seen) << "the procedure over the button sees both";
    EXPECT_EQ(Clicks(42), 1);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & 0x0004, 0) << "drawn up again";
}

// A procedure in front of the list that keeps the selection still while the
// button is held (as a list whose current entry may not be left does).
WNDPROC gListProc = nullptr;
bool gHoldSelection = false;
LRESULT CALLBACK HoldingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only moves with the left button down are swallowed. As the list never sees them, its
    // selection stays where the press put it; presses, releases and plain moves still go through.
    if (gHoldSelection && message == WM_MOUSEMOVE && (wParam & MK_LBUTTON))
        return 0;
    return CallWindowProc(gListProc, window, message, wParam, lParam);
}

TEST_F(OwnerDrawTest, ListSelectionFollowsTheHeldMouseUnlessItsProcedureKeepsIt) {
    HWND list = Child("LISTBOX", LBS_OWNERDRAWFIXED | LBS_NOTIFY, 53, 10, 10, 120, 100);
    for (LPARAM v : {1, 2, 3, 4})
        SendMessage(list, LB_ADDSTRING, 0, v);
    // Items are 20 high, so y = 45 falls in 45 / 20 = 2.
    testkit::PressMouse(list, 10, 45); // item 2
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetCapture(), list);
    testkit::MoveMouse(list, 10, 5); // item 0, button held
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    testkit::ReleaseMouse(list, 10, 5);
    EXPECT_EQ(GetCapture(), nullptr);
    int changes = 0;
    for (auto [id, code] : gLog.commands)
        changes += id == 53 && code == LBN_SELCHANGE;
    // The press on item 2 and the drag to item 0 each notify once; the release on the item already
    // selected adds nothing.
    EXPECT_EQ(changes, 2);

    // Installed only now, so that the first half of the test has seen the list's own behaviour.
    gListProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&HoldingProc)));
    gHoldSelection = true;
    testkit::PressMouse(list, 10, 65); // item 3
    // At y = 25 the mouse is over 25 / 20 = 1, but the swallowed move leaves the selection on item
    // 3, chosen by the press at y = 65.
    testkit::MoveMouse(list, 10, 25);  // held over item 1: kept on 3
    testkit::ReleaseMouse(list, 10, 25);
    gHoldSelection = false;
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
}

TEST_F(OwnerDrawTest, CaptureTakesTheMouseOfEveryWindow) {
    HWND other = Child("BUTTON", BS_OWNERDRAW, 41, 150, 100, 40, 40);
    testkit::Pump();
    SetCapture(mParent);
    testkit::Click(other, 5, 6);
    ReleaseCapture();
    ASSERT_EQ(gLog.presses.size(), 1u);
    // The press arrives in the coordinates of the window with the capture: the button stands at
    // (150, 100) in the parent and was clicked at (5, 6), which makes (155, 106).
    EXPECT_EQ(gLog.presses[0].x, 155);
    EXPECT_EQ(gLog.presses[0].y, 106);
    EXPECT_EQ(Clicks(41), 0) << "the button never saw the press";
}

// A pop-up that ends its tracking with the row of a click: 1 + y / 10.
LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONUP) {
        // Rows are 10 high and numbered from 1, so that a choice differs from 0, the result of a
        // dismissal: a release at y = 25 gives 1 + 2 = 3.
        win::EndPopupTracking(window, 1 + static_cast<SHORT>(HIWORD(lParam)) / 10);
        return 0;
    }
    if (message == WM_COMMAND) {
        // The offset of 100 sets commands apart from clicked rows: id 7 ends the tracking with
        // 107.
        win::EndPopupTracking(window, 100 + LOWORD(wParam));
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// A pop-up of PopupProc's class over `owner` (the class is registered
// first; UnregisterClass("TrackedPopup") undoes it).
HWND MakeTrackedPopup(HWND owner, int width, int height) {
    WNDCLASS cls{};
    cls.lpfnWndProc = PopupProc;
    cls.lpszClassName = "TrackedPopup";
    RegisterClass(&cls);
    // Made without WS_VISIBLE, so the pop-up stays hidden until it is tracked. The caller destroys
    // it before unregistering the class.
    return CreateWindow("TrackedPopup", "", WS_POPUP, 400, 300, width, height, owner, nullptr,
                        nullptr, nullptr);
}

TEST_F(OwnerDrawTest, PopupIsTrackedUntilAChoiceOrADismissal) {
    HWND popup = MakeTrackedPopup(mParent, 50, 50);
    ASSERT_NE(popup, nullptr);

    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and get all
        // they need from the Modal.
        void (*act)(testkit::Modal&);
        int result;
    };
    const Case cases[] = {
        {"a click in the pop-up chooses",
         [](testkit::Modal& m) { testkit::Click(m.window(), 5, 25); }, 3},
        {"press(id) is a command to the pop-up", [](testkit::Modal& m) { m.press(7); }, 107},
        {"Escape dismisses", [](testkit::Modal& m) { testkit::PressKey(m.window(), VK_ESCAPE); },
         0},
        {"a press outside dismisses", [](testkit::Modal& m) { testkit::Click(m.window(), 80, 5); },
         0},
    };
    for (const Case& c : cases) {
        bool shown = false;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            EXPECT_EQ(modal.kind(), testkit::Modal::Kind::PopupWindow);
            EXPECT_EQ(modal.window(), popup);
            // Noted inside the handler, since visibility and capture hold only during the
            // tracking; after it the checks below expect both to be gone.
            shown = IsWindowVisible(popup) && GetCapture() == popup;
            c.act(modal);
        });
        EXPECT_EQ(win::TrackPopupWindow(popup), c.result) << c.name;
        EXPECT_TRUE(shown) << c.name;
        EXPECT_EQ(driver.unanswered(), 0) << c.name;
        EXPECT_FALSE(IsWindowVisible(popup)) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
    }
    // Nobody to answer it on the offscreen platform: nothing is shown.
    EXPECT_EQ(win::TrackPopupWindow(popup), 0);
    DestroyWindow(popup);
    UnregisterClass("TrackedPopup", nullptr);
}

// The user's click or key, given while the tracking waits for input, ends
// it in the pass that takes it: a click the pop-up's own button (a widget of
// the window system) took brings no message with it.
TEST_F(OwnerDrawTest, APopupEndsInThePassThatTakesTheUsersChoice) {
    HWND popup = MakeTrackedPopup(mParent, 80, 60);
    ASSERT_NE(popup, nullptr);
    // The button covers x from 40 to 76 and y from 30 to 54, so the click at (5, 25) in the first
    // row misses it and reaches the pop-up itself. Its id 9 comes back as 100 + 9 = 109.
    CreateWindow("BUTTON", "Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 40, 30, 36, 24, popup,
                 reinterpret_cast<HMENU>(9), nullptr, nullptr);
    struct Case {
        const char* name;
        void (*act)(testkit::Modal&);
        int result;
    };
    const Case cases[] = {
        {"a click in the pop-up", [](testkit::Modal& m) { testkit::Click(m.window(), 5, 25); }, 3},
        {"a click on its button", [](testkit::Modal& m) { testkit::ClickItem(m.window(), 9); },
         109},
        {"Escape", [](testkit::Modal& m) { testkit::PressKey(m.window(), VK_ESCAPE); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unlike the test before, the handler does not act at once: whenWaiting puts the act off
        // until the tracking is waiting for input.
        testkit::ModalDriver driver([&](testkit::Modal& modal) { modal.whenWaiting(c.act); });
        EXPECT_EQ(win::TrackPopupWindow(popup), c.result);
        EXPECT_EQ(driver.unanswered(), 0);
        // The result alone would not show a late end; this count must be 0, so the tracking may
        // not wait once more after the choice was made.
        EXPECT_EQ(driver.waitsAfterEnd(), 0) << "the pop-up stayed after the choice";
    }
    DestroyWindow(popup);
    UnregisterClass("TrackedPopup", nullptr);
}

TEST_F(OwnerDrawTest, TimersFallDueOnTheTestsClock) {
    // Set up before the first tick count and the timer, so that both go by this clock and the test
    // takes no real time.
    testkit::ManualClock clock;
    const DWORD start = GetTickCount();
    ASSERT_NE(SetTimer(mParent, 1, 300, nullptr), 0u);
    clock.Advance(299);
    EXPECT_EQ(gLog.timers, 0);
    EXPECT_EQ(GetTickCount() - start, 299u);
    clock.Advance(1);
    // The timer was set for 300, and 299 + 1 is the first moment at which it is due.
    EXPECT_EQ(gLog.timers, 1);
    // However far the clock moves, a timer message waits once.
    clock.Advance(1000);
    // The clock went from 300 to 1300 and passed 600, 900 and 1200, yet only one message was
    // added.
    EXPECT_EQ(gLog.timers, 2);
    // The next falls due on the interval's next multiple: 1,500 from the start.
    clock.Advance(199);
    // The clock stands at 1499, one short of the multiple at 1500.
    EXPECT_EQ(gLog.timers, 2);
    clock.Advance(1);
    EXPECT_EQ(gLog.timers, 3);
    KillTimer(mParent, 1);
    clock.Advance(5000);
    EXPECT_EQ(gLog.timers, 3);
}

TEST(ScreenMeasures, DeviceCapsAnswerWhatTheTestGives) {
    HDC screen = GetDC(nullptr);
    // Read before the measures are replaced, to check at the end that they come back when the
    // scoped objects are gone.
    const int ownWidth = GetDeviceCaps(screen, HORZRES);
    {
        testkit::ScopedScreenMeasures measures(1024, 768, 320, 240);
        // The same device context is used throughout: its answers change although it was obtained
        // before the measures were given.
        EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
        EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 768);
        EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), 320);
        EXPECT_EQ(GetDeviceCaps(screen, VERTSIZE), 240);
    }
    {
        testkit::ScopedScreenMeasures zero(1024, 768, 0, 240);
        // A width of zero is passed through as given and is not replaced by some default.
        EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), 0);
    }
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), ownWidth);
    ReleaseDC(nullptr, screen);
}

TEST_F(OwnerDrawTest, EditKeepsItsFormattingRectangle) {
    HWND edit = Child("EDIT", 0, 60, 10, 10, 120, 24);
    RECT r{};
    SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_GT(r.right - r.left, 0);
    const RECT wanted{4, 2, 90, 20};
    // EM_SETRECTNP sets the rectangle without redrawing the control. The values lie inside its 120
    // by 24, and EM_GETRECT must return them unchanged.
    SendMessage(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&wanted));
    SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 90);
    EXPECT_EQ(r.bottom, 20);
    // EM_SETMODIFY and EM_GETSEL as the controls use them.
    SetWindowText(edit, "Hello");
    // Comes after SetWindowText, because setting the text clears the modified flag.
    SendMessage(edit, EM_SETMODIFY, TRUE, 0);
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    SendMessage(edit, EM_SETSEL, 1, 3);
    DWORD start = 0, end = 0;
    // The selection is returned twice: in full through the two pointers, and packed into the
    // result with the start in the low word and the end in the high word.
    const LRESULT both = SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                     reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
    EXPECT_EQ(LOWORD(both), 1);
    EXPECT_EQ(HIWORD(both), 3);
}

// A multi-line edit's selection counts a line break as two characters, as
// the CR LF of its text: what is selected is what those offsets name.
TEST_F(OwnerDrawTest, AMultiLineEditsSelectionCountsALineBreakAsTwo) {
    HWND edit = Child("EDIT", ES_MULTILINE, 61, 10, 10, 200, 80);
    // Counted with CR LF as two, "one" is at 0 to 3, the empty line between breaks at 5, "two" at
    // 7 to 10 and "three" at 12 to 17. Counting each break as one would put "two" at 5.
    const std::string text = "one\r\n\r\ntwo\r\nthree";
    SetWindowText(edit, text.c_str());
    struct Case {
        DWORD start, end;
        const char* selected;
    };
    // The end is the offset after the last selected character. The last row spans a line break: 17
    // - 7 = 10 characters, made up of 3, 2 and 5.
    for (const Case& c : {Case{0, 3, "one"}, Case{7, 10, "two"}, Case{12, 17, "three"},
                          Case{7, 17, "two\r\nthree"}}) {
        SCOPED_TRACE(c.selected);
        SendMessage(edit, EM_SETSEL, c.start, c.end);
        DWORD start = 0, end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                    reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        // The offsets are applied to the original string, so they must name the same characters
        // there as in the control.
        EXPECT_EQ(text.substr(start, end - start), c.selected);
    }
}

} // namespace
