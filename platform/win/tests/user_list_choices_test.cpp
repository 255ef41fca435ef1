// Lists of several choices worked as the user works them through the
// modal driver: owner-drawn entries read with their greyed state, entries
// joined by Ctrl and Shift, a double-click on an entry, a control's enabled
// state, and a list kept still while its rows change.
#include <gtest/gtest.h>

#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/win/tests/dialog_items.h"
#include "platform/win/windows.h"

#include <string>
#include <vector>

namespace {

// Works a dialog of two lists and two buttons through the modal driver and checks what the driver
// reads and what its clicks do. RunChoices builds the dialog, hands it to the test's handler and
// then presses OK. ChoicesProc fills both lists with the same names, paints the owner-drawn one
// and records double clicks in gSeen. Handlers copy what they read into the test's locals, because
// the dialog is gone once RunChoices returns.
constexpr int kChoices = 201;
constexpr int kPlain = 202;
constexpr int kOff = 203;
constexpr const char* kNames[] = {"Alpha", "Beta",  "Gamma", "Delta", "Epsilon", "Zeta",
                                  "Eta",   "Theta", "Iota",  "Kappa", "Lambda",  "Mu"};
// Must equal the number of names in kNames, since it bounds the fill loop and the index used when
// drawing.
constexpr int kCount = 12;
// Entries 1 and 4 cannot be chosen: they are drawn greyed.
bool Greyed(int index) {
    // This affects only the text colour: ChoicesProc does not stop a click on these entries, and a
    // multiple-selection case below does select entry 1.
    return index == 1 || index == 4;
}

using dialogtest::Item;

// Each argument is added to one list's style: LBS_EXTENDEDSEL, LBS_MULTIPLESEL, or 0 for single
// selection. The owner-drawn list is only 40 dialog units high and has a scroll bar, so entries
// must be scrolled to be reached.
win::DialogTemplate Choices(DWORD ownerDrawnSelection, DWORD plainSelection) {
    win::DialogTemplate t = dialogtest::Dialog("Choices", 200, 120);
    t.items = {
        Item(win::kListBoxAtom, "", kChoices,
             LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP |
                 ownerDrawnSelection,
             5, 5, 80, 40),
        Item(win::kListBoxAtom, "", kPlain, LBS_NOTIFY | WS_TABSTOP | plainSelection, 90, 5, 60,
             60),
        Item(win::kButtonAtom, "Off", kOff, BS_PUSHBUTTON | WS_DISABLED, 160, 5, 30, 14),
        Item(win::kButtonAtom, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 100, 50, 14),
    };
    return t;
}

struct Seen {
    std::vector<int> doubleClicked;
};
// RunChoices resets this, so it holds the double clicks of the latest run only.
Seen gSeen;

BOOL CALLBACK ChoicesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        for (int i = 0; i < kCount; ++i) {
            SendDlgItemMessage(dialog, kChoices, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(kNames[i]));
            SendDlgItemMessage(dialog, kPlain, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(kNames[i]));
        }
        return TRUE;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // An empty list can ask for drawing with item -1, which as a UINT is far above 12; without
        // this test it would index past kNames.
        if (item->itemID >= static_cast<UINT>(kCount))
            return TRUE;
        const bool selected = (item->itemState & ODS_SELECTED) != 0;
        HBRUSH back = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        RECT r = item->rcItem;
        FillRect(item->hDC, &r, back);
        // A new brush is made for each entry drawn, so it has to be released each time.
        DeleteObject(back);
        const int index = static_cast<int>(item->itemID);
        // Keeps DrawText from painting its own background box over the fill.
        SetBkMode(item->hDC, TRANSPARENT);
        // Greyed is tested before selected, so a greyed entry keeps its grey text even on the
        // highlight.
        SetTextColor(item->hDC, GetSysColor(Greyed(index) ? COLOR_GRAYTEXT
                                            : selected    ? COLOR_HIGHLIGHTTEXT
                                                          : COLOR_WINDOWTEXT));
        DrawText(item->hDC, kNames[index], -1, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        return TRUE;
    }
    case WM_COMMAND:
        // The low word is the id of the list that sent the notification, so one branch serves both
        // lists. LB_GETCURSEL names the chosen entry in a single-selection list.
        if (HIWORD(wParam) == LBN_DBLCLK)
            gSeen.doubleClicked.push_back(
                static_cast<int>(SendDlgItemMessage(dialog, LOWORD(wParam), LB_GETCURSEL, 0, 0)));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

// Indices come out in ascending order whatever the order of the clicks, so expected values must be
// written in ascending order too.
std::vector<int> Selected(const std::vector<testkit::ListEntry>& entries) {
    std::vector<int> out;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].selected)
            out.push_back(static_cast<int>(i));
    return out;
}

// The handler must leave the dialog open, because OK is pressed after it returns and that is what
// ends the modal call.
void RunChoices(DWORD ownerDrawn, DWORD plain,
                const std::function<void(testkit::Modal&)>& handler) {
    gSeen = Seen{};
    testkit::ModalDriver driver([&](testkit::Modal& dialog) {
        handler(dialog);
        dialog.press(IDOK);
    });
    DialogBoxIndirectParam(nullptr, Choices(ownerDrawn, plain), nullptr, ChoicesProc, 0);
}

TEST(ListChoices, EntriesAreReadAsShownWithTheirGreyedState) {
    std::vector<testkit::ListEntry> entries;
    // Each flag starts as the opposite of what is expected, so a handler that never ran would fail
    // the checks.
    bool offEnabled = true;
    bool okEnabled = false;
    bool absentEnabled = true;
    RunChoices(LBS_EXTENDEDSEL, 0, [&](testkit::Modal& dialog) {
        entries = dialog.listEntries(kChoices);
        offEnabled = dialog.isEnabled(kOff);
        okEnabled = dialog.isEnabled(IDOK);
        // No control has the id 999; an absent control reads as disabled and as a list without
        // entries.
        absentEnabled = dialog.isEnabled(999);
        EXPECT_TRUE(dialog.listEntries(999).empty());
    });
    // Stops the test if the count is wrong, since the loop below indexes entries up to kCount.
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(entries[static_cast<std::size_t>(i)].text, kNames[i]);
        EXPECT_EQ(entries[static_cast<std::size_t>(i)].greyed, Greyed(i))
            << kNames[i] << " (entries past the visible ones are scrolled into view)";
        EXPECT_FALSE(entries[static_cast<std::size_t>(i)].selected);
    }
    EXPECT_FALSE(offEnabled);
    EXPECT_TRUE(okEnabled);
    EXPECT_FALSE(absentEnabled);
}

TEST(ListChoices, ClicksChooseAsInEachKindOfList) {
    // A case sets the style of the list it works on and leaves the other list at 0, single
    // selection.
    struct Case {
        const char* what;
        int list;
        DWORD ownerDrawn;
        DWORD plain;
        std::vector<int> clicks;
        std::vector<int> selected;
    } cases[] = {
        {"extended, owner-drawn: Ctrl joins", kChoices, LBS_EXTENDEDSEL, 0, {0, 2, 10}, {0, 2, 10}},
        {"extended, owner-drawn: Ctrl again leaves", kChoices, LBS_EXTENDEDSEL, 0, {3, 5, 3}, {5}},
        {"multiple, owner-drawn: each click toggles", kChoices, LBS_MULTIPLESEL, 0, {1, 6}, {1, 6}},
        {"single, owner-drawn: the last", kChoices, 0, 0, {2, 7}, {7}},
        {"extended, plain", kPlain, 0, LBS_EXTENDEDSEL, {0, 3}, {0, 3}},
    };
    for (const Case& c : cases) {
        std::vector<int> selected;
        RunChoices(c.ownerDrawn, c.plain, [&](testkit::Modal& dialog) {
            // In the extended list {3, 5, 3} selects 3, joins 5, then takes 3 out again, leaving
            // {5}. In the single list {2, 7} leaves only 7, as each click replaces the last.
            dialog.selectEntries(c.list, c.clicks);
            selected = Selected(dialog.listEntries(c.list));
        });
        EXPECT_EQ(selected, c.selected) << c.what;
    }
}

TEST(ListChoices, ShiftClickSelectsTheRunFromTheCurrentEntry) {
    std::vector<int> selected;
    RunChoices(LBS_EXTENDEDSEL, 0, [&](testkit::Modal& dialog) {
        // This click makes entry 2 the anchor from which the Shift click below extends.
        dialog.selectEntries(kChoices, {2});
        const HWND list = GetDlgItem(dialog.window(), kChoices);
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
        // Entry 1 lies above the anchor, so the run extends upwards and covers 1 and 2.
        testkit::Click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 1, testkit::kShift);
        selected = Selected(dialog.listEntries(kChoices));
    });
    EXPECT_EQ(selected, (std::vector<int>{1, 2}));
}

TEST(ListChoices, ADoubleClickOnAnEntryTellsTheDialog) {
    // Both lists are single-selection here, so the entry ChoicesProc reads with LB_GETCURSEL is
    // the one clicked.
    RunChoices(0, 0, [](testkit::Modal& dialog) { dialog.doubleClickEntry(kChoices, 9); });
    EXPECT_EQ(gSeen.doubleClicked, (std::vector<int>{9}));
}

TEST(ListChoices, AListKeptStillWhileItsRowsChangeShowsThemWhenLetGo) {
    std::vector<testkit::ListEntry> entries;
    RunChoices(0, 0, [&](testkit::Modal& dialog) {
        const HWND list = GetDlgItem(dialog.window(), kPlain);
        // Turns off only the painting; the list still accepts changes to its rows.
        SendMessage(list, WM_SETREDRAW, FALSE, 0);
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Omega"));
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 1) << "the rows change while it is still";
        SendMessage(list, WM_SETREDRAW, TRUE, 0);
        // Marks the whole list for repainting after redraw is back on, so the new row replaces
        // what was on screen.
        InvalidateRect(list, nullptr, TRUE);
        entries = dialog.listEntries(kPlain);
    });
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "Omega");
}

} // namespace
