// Windows that never take the keyboard focus: a window answering
// MA_NOACTIVATE to WM_MOUSEACTIVATE keeps the focus where it is when it is
// clicked, and the dialog manager's Tab and mnemonics pass it by; a window
// that does not refuse takes the focus as before. A window that had the
// focus gets it back when a dialog over its window ends.
#include <gtest/gtest.h>

#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/win/tests/dialog_items.h"
#include "platform/win/windows.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kEdit = 101;
constexpr int kRefusing = 102;
constexpr int kTaking = 103;
constexpr int kButton = 104;
constexpr int kLastEdit = 105;

constexpr char kRefusingClass[] = "FocusTestRefusing";
constexpr char kTakingClass[] = "FocusTestTaking";

// What the windows of the test heard.
struct Heard {
    std::vector<int> presses;                   // ids of the windows pressed
    std::vector<std::pair<int, int>> commands;  // id, code
    std::vector<std::pair<UINT, UINT>> askedOf; // WM_MOUSEACTIVATE's low and high word
};
Heard gHeard;
WNDPROC gButtonProc = nullptr;

LRESULT CALLBACK RefusingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEACTIVATE) {
        gHeard.askedOf.emplace_back(LOWORD(lParam), HIWORD(lParam));
        return MA_NOACTIVATE;
    }
    if (message == WM_LBUTTONDOWN)
        gHeard.presses.push_back(GetDlgCtrlID(window));
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK TakingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN)
        gHeard.presses.push_back(GetDlgCtrlID(window));
    return DefWindowProc(window, message, wParam, lParam);
}

// The owner-drawn button, subclassed by the program to refuse the focus.
LRESULT CALLBACK RefusingButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    return CallWindowProc(gButtonProc, window, message, wParam, lParam);
}

// An edit, a window that refuses the focus, one that takes it, an
// owner-drawn button that refuses it (its letter "R"), a last edit; all
// tab stops.
win::DialogTemplate FocusDialog() {
    using dialogtest::ClassItem;
    using dialogtest::Item;
    win::DialogTemplate t = dialogtest::Dialog("Focus", 200, 100);
    t.items = {
        Item(win::kEditAtom, "", kEdit, WS_TABSTOP | WS_BORDER, 5, 5, 80, 12),
        ClassItem(kRefusingClass, "", kRefusing, WS_TABSTOP, 5, 22, 40, 20),
        ClassItem(kTakingClass, "", kTaking, WS_TABSTOP, 50, 22, 40, 20),
        Item(win::kButtonAtom, "&Run", kButton, BS_OWNERDRAW | WS_TABSTOP, 95, 22, 40, 20),
        Item(win::kEditAtom, "", kLastEdit, WS_TABSTOP | WS_BORDER, 5, 50, 80, 12),
    };
    return t;
}

BOOL CALLBACK FocusDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const HWND button = GetDlgItem(dialog, kButton);
        gButtonProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(button, GWL_WNDPROC));
        SetWindowLongPtr(button, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&RefusingButtonProc));
        return TRUE;
    }
    case WM_DRAWITEM:
        return lParam != 0;
    case WM_COMMAND:
        gHeard.commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

// The clicks of the owner-drawn button its dialog heard.
int ButtonClicks() {
    int clicks = 0;
    for (auto [id, code] : gHeard.commands)
        clicks += id == kButton && code == BN_CLICKED;
    return clicks;
}

class RefusedFocus : public ::testing::Test {
protected:
    void SetUp() override {
        gHeard = Heard{};
        for (auto [name, proc] :
             {std::pair{kRefusingClass, &RefusingProc}, std::pair{kTakingClass, &TakingProc}}) {
            WNDCLASS cls{};
            cls.lpfnWndProc = proc;
            cls.lpszClassName = name;
            RegisterClass(&cls);
        }
    }
    void TearDown() override {
        UnregisterClass(kRefusingClass, nullptr);
        UnregisterClass(kTakingClass, nullptr);
    }
    // Runs the dialog with `body` as the user; the dialog is cancelled after.
    void Run(const std::function<void(HWND dialog)>& body) {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            body(m.window());
            m.press(IDCANCEL);
        });
        DialogBoxIndirectParam(nullptr, FocusDialog(), nullptr, FocusDialogProc, 0);
    }
};

TEST_F(RefusedFocus, AClickLeavesTheFocusWhereItIsUnlessTheWindowTakesIt) {
    struct Case {
        const char* what;
        int clicked;
        int focusAfter;
    };
    const Case cases[] = {
        {"a window that refuses", kRefusing, kEdit},
        {"an owner-drawn button that refuses", kButton, kEdit},
        {"a window that takes the focus", kTaking, kTaking},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gHeard = Heard{};
        int focus = 0;
        Run([&](HWND dialog) {
            SetFocus(GetDlgItem(dialog, kEdit));
            testkit::Click(GetDlgItem(dialog, c.clicked), 5, 5);
            focus = GetDlgCtrlID(GetFocus());
        });
        EXPECT_EQ(focus, c.focusAfter);
        if (c.clicked != kButton)
            EXPECT_EQ(gHeard.presses, std::vector<int>{c.clicked}) << "the press still arrives";
        else
            EXPECT_EQ(ButtonClicks(), 1) << "the click still arrives";
    }
    // The window was asked with the press it got.
    gHeard = Heard{};
    Run([&](HWND dialog) { testkit::Click(GetDlgItem(dialog, kRefusing), 5, 5); });
    ASSERT_FALSE(gHeard.askedOf.empty());
    EXPECT_EQ(gHeard.askedOf.front(), (std::pair<UINT, UINT>{HTCLIENT, WM_LBUTTONDOWN}));
}

TEST_F(RefusedFocus, TabAndMnemonicsPassByAWindowThatRefuses) {
    std::vector<int> order;
    int afterLetter = 0;
    Run([&](HWND dialog) {
        SetFocus(GetDlgItem(dialog, kEdit));
        for (int i = 0; i < 3; ++i) {
            testkit::PressKey(dialog, VK_TAB);
            order.push_back(GetDlgCtrlID(GetFocus()));
        }
        SetFocus(GetDlgItem(dialog, kEdit));
        testkit::PressKey(dialog, 'R', testkit::kAlt);
        afterLetter = GetDlgCtrlID(GetFocus());
    });
    EXPECT_EQ(order, (std::vector<int>{kTaking, kLastEdit, kEdit}));
    EXPECT_EQ(afterLetter, kEdit) << "the button's letter presses it and leaves the focus";
    EXPECT_EQ(ButtonClicks(), 1);
}

// A window that had the focus inside its top-level window gets it back as
// soon as a dialog over that window ends, when it is still there to take it;
// gone meanwhile, the focus is not given to a stale handle.
TEST_F(RefusedFocus, TheFocusGoesBackToTheWindowThatHadItWhenADialogOverItEnds) {
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "the edit went while the dialog was up" : "the edit is still there");
        const HWND top = CreateWindow(kTakingClass, "Typing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                      0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        const HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 80, 20,
                                       top, nullptr, nullptr, nullptr);
        testkit::Pump();
        SetFocus(edit);
        ASSERT_EQ(GetFocus(), edit);
        HWND focusInDialog = nullptr;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            focusInDialog = GetFocus();
            if (gone)
                DestroyWindow(edit);
            m.whenWaiting(
                [](testkit::Modal& waiting) { testkit::PressKey(waiting.window(), VK_ESCAPE); });
        });
        EXPECT_EQ(DialogBoxIndirectParam(nullptr, FocusDialog(), top, FocusDialogProc, 0),
                  IDCANCEL);
        EXPECT_EQ(driver.unanswered(), 0);
        EXPECT_NE(focusInDialog, edit) << "the dialog had the focus";
        if (gone)
            EXPECT_NE(GetFocus(), edit);
        else
            EXPECT_EQ(GetFocus(), edit);
        DestroyWindow(top);
    }
}

} // namespace
