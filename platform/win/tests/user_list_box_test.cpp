// Clicks, double clicks and keys on list box rows, plain and owner-drawn, in
// a dialog driven headless: the row under the pointer is the one selected
// and the dialog hears LBN_SELCHANGE and LBN_DBLCLK, whether the list is
// scrolled or not; a list's keys go through its window procedure.
#include <gtest/gtest.h>

#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/win/windows.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Opens a modal dialog with one list box, sends it simulated clicks and keys, and checks both the
// selection and the notifications. WithPicker builds the dialog with Picker and runs the test's
// body while it is open, then cancels it. PickerProc fills the list and records the selection at
// each notification in global vectors, which the tests compare after WithPicker returns. Each test
// runs once for a plain list and once for an owner-drawn one.
constexpr int kList = 201;
constexpr int kRows = 20;
// Pixels per row, as PickerProc answers WM_MEASUREITEM; a plain list takes its row height from its
// font instead.
constexpr UINT kOwnerDrawnHeight = 18;

win::DialogTemplate Picker(DWORD listStyle) {
    win::DialogItemTemplate list;
    list.windowClass.kind = win::NameOrOrdinal::Kind::Ordinal;
    list.windowClass.ordinal = win::kListBoxAtom;
    list.id = kList;
    // Without LBS_NOTIFY the list sends the dialog neither LBN_SELCHANGE nor LBN_DBLCLK, and both
    // vectors would stay empty.
    list.style =
        listStyle | LBS_NOTIFY | WS_TABSTOP | WS_VSCROLL | WS_BORDER | WS_CHILD | WS_VISIBLE;
    list.x = 5;
    list.y = 5;
    list.cx = 80;
    // 60 dialog units are seven and a half character heights, too few for 20 rows, so the list can
    // scroll.
    list.cy = 60;
    win::DialogTemplate t;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.cx = 120;
    t.cy = 80;
    t.caption = "Picker";
    t.hasFont = true;
    t.pointSize = 8;
    t.items = {list};
    return t;
}

std::vector<int> gSelChanges; // the selection at each LBN_SELCHANGE
std::vector<int> gDoubleClicks;

// Gives LB_ERR, which is -1, while no row is selected.
int Selection(HWND dialog) {
    return static_cast<int>(SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0));
}

// WM_MEASUREITEM comes while an owner-drawn list is being created, before WM_INITDIALOG adds the
// rows. The notifications read the selection at once, so the vectors show what a program would see
// inside its own handler.
BOOL CALLBACK PickerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        for (int i = 0; i < kRows; ++i) {
            const std::string text = "row " + std::to_string(i);
            SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(text.c_str()));
        }
        return TRUE;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kOwnerDrawnHeight;
        return TRUE;
    // Nothing is painted, since these tests look at the selection and geometry, not at pixels.
    case WM_DRAWITEM:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kList && HIWORD(wParam) == LBN_SELCHANGE)
            gSelChanges.push_back(Selection(dialog));
        if (LOWORD(wParam) == kList && HIWORD(wParam) == LBN_DBLCLK)
            gDoubleClicks.push_back(Selection(dialog));
        if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

// The middle of row `row`, in the list's client coordinates, as the list
// reports it.
POINT MiddleOf(HWND list, int row) {
    RECT r{};
    EXPECT_EQ(
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)),
        1);
    // The rectangle moves with scrolling, so the point is right for the current top row:
    // unscrolled, row 2 of an 18-pixel list spans 36 to 54 and gives y 45.
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

struct Kind {
    const char* name;
    DWORD style;
};
// LBS_HASSTRINGS makes the owner-drawn list keep its own copy of each text. Without it the list
// would store the pointer passed to LB_ADDSTRING, which dies with PickerProc's local string, and
// typed characters could not find a row.
const Kind kKinds[] = {
    {"plain", 0},
    {"owner-drawn", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
};

// The vectors are emptied first, so each run is judged alone. A failed ASSERT in body leaves only
// body, so IDCANCEL is still pressed and the modal loop ends; PickerProc turns that press into the
// IDCANCEL expected as the result.
void WithPicker(const Kind& kind, const std::function<void(HWND dialog, HWND list)>& body) {
    gSelChanges.clear();
    gDoubleClicks.clear();
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        body(m.window(), GetDlgItem(m.window(), kList));
        m.press(IDCANCEL);
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, Picker(kind.style), nullptr, PickerProc, 0),
              IDCANCEL);
}

TEST(ListBoxMouse, ClickSelectsTheRowUnderThePointerAndNotifies) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        WithPicker(kind, [](HWND dialog, HWND list) {
            const POINT third = MiddleOf(list, 2);
            testkit::Click(list, third.x, third.y);
            EXPECT_EQ(Selection(dialog), 2);
            // The first row's top left corner is a point of the first row.
            testkit::Click(list, 0, 0);
            EXPECT_EQ(Selection(dialog), 0);
            // A second click on the selected row changes nothing.
            testkit::Click(list, 1, 1);
        });
        // Three clicks give two entries, because the last one lands on row 0, which is already
        // selected.
        EXPECT_EQ(gSelChanges, (std::vector<int>{2, 0}));
        EXPECT_TRUE(gDoubleClicks.empty());
    }
}

TEST(ListBoxMouse, DoubleClickSelectsTheRowThenReportsTheDoubleClick) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        WithPicker(kind, [](HWND dialog, HWND list) {
            const POINT fourth = MiddleOf(list, 3);
            testkit::DoubleClick(list, fourth.x, fourth.y);
            EXPECT_EQ(Selection(dialog), 3);
        });
        // The first click of the pair changes the selection; the second finds row 3 already
        // selected and adds only the double click.
        EXPECT_EQ(gSelChanges, (std::vector<int>{3}));
        EXPECT_EQ(gDoubleClicks, (std::vector<int>{3}));
    }
}

TEST(ListBoxMouse, ClicksOnAScrolledListReachTheRowsShown) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        WithPicker(kind, [&kind](HWND dialog, HWND list) {
            const LRESULT height = SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
            ASSERT_GT(height, 0);
            // The style is zero for the plain kind, whose row height depends on the font and is
            // not checked for a fixed value.
            if (kind.style) {
                EXPECT_EQ(height, static_cast<LRESULT>(kOwnerDrawnHeight));
            }
            SendMessage(list, LB_SETTOPINDEX, 10, 0);
            EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 10);
            // Rows above the top are above the client area.
            RECT above{};
            SendMessage(list, LB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&above));
            EXPECT_LT(above.top, 0);
            // The second row shown, found from the item height as callers do.
            testkit::Click(list, 5, static_cast<int>(height + height / 2));
            EXPECT_EQ(Selection(dialog), 11);
            const POINT twelfth = MiddleOf(list, 12);
            testkit::DoubleClick(list, twelfth.x, twelfth.y);
            EXPECT_EQ(Selection(dialog), 12);
        });
        EXPECT_EQ(gSelChanges, (std::vector<int>{11, 12}));
        EXPECT_EQ(gDoubleClicks, (std::vector<int>{12}));
    }
}

TEST(ListBoxMouse, ItemRectOfARowThatIsNotThereIsAnError) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        WithPicker(kind, [](HWND, HWND list) {
            RECT r{};
            // Valid rows are 0 to 19, so 20 is the first past the end; -1 becomes the largest
            // WPARAM and must not be taken as a row either.
            for (WPARAM row : {static_cast<WPARAM>(kRows), static_cast<WPARAM>(-1)})
                EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r)),
                          LB_ERR);
            // Row 0 exists, so the error here is for the null rectangle.
            EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, 0, 0), LB_ERR);
        });
    }
}

// A program's procedure over the list: it records the keys and characters
// it is given and keeps Ctrl+Down for itself.
WNDPROC gListProc = nullptr;
std::vector<std::pair<UINT, WPARAM>> gListInput;

// Input is recorded before the decision to keep it, so a kept Ctrl+Down still shows in gListInput.
// Returning 0 without calling gListProc is what stops the list from acting on it. GetKeyState is
// negative while the key is down.
LRESULT CALLBACK KeyTakingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_CHAR)
        gListInput.emplace_back(message, wParam);
    if (message == WM_KEYDOWN && wParam == VK_DOWN && GetKeyState(VK_CONTROL) < 0)
        return 0;
    return CallWindowProc(gListProc, window, message, wParam, lParam);
}

TEST(ListBoxKeys, ASubclassedListSeesItsKeysAndPassesOnWhatItLeaves) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        gListInput.clear();
        WithPicker(kind, [](HWND dialog, HWND list) {
            // The previous procedure has to be kept: KeyTakingProc forwards to it, and the last
            // step of the body puts it back.
            gListProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtr(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&KeyTakingProc)));
            SetFocus(list);
            // With nothing selected yet, Down goes to row 1, as the first entry of gSelChanges
            // shows; Home then brings the selection to row 0.
            testkit::PressKey(list, VK_DOWN);
            testkit::PressKey(list, VK_HOME);
            EXPECT_EQ(Selection(dialog), 0) << "keys passed on move the selection";
            testkit::PressKey(list, VK_DOWN, testkit::kControl);
            EXPECT_EQ(Selection(dialog), 0) << "a key the procedure keeps does nothing more";
            testkit::PressKey(list, VK_DOWN);
            EXPECT_EQ(Selection(dialog), 1);
            // Every row starts with "r", and the search begins after the selected row, so it moves
            // from 1 to 2.
            testkit::TypeText(list, "r");
            EXPECT_EQ(Selection(dialog), 2) << "a character passed on finds the next row";
            SetWindowLongPtr(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(gListProc));
        });
        // Down, Home, Down and the typed letter each add one entry; Ctrl+Down adds none.
        EXPECT_EQ(gSelChanges, (std::vector<int>{1, 0, 1, 2}));
        // Ctrl arrives as a key of its own ahead of the Down it modifies, and the typed letter
        // arrives first as key 'R', then as character 'r'.
        const std::vector<std::pair<UINT, WPARAM>> seen = {
            {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_HOME}, {WM_KEYDOWN, VK_CONTROL},
            {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, 'R'},
            {WM_CHAR, 'r'}};
        EXPECT_EQ(gListInput, seen);
    }
}

} // namespace
