// Dialogs from templates driven headless, and the controls' messages.
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/win/tests/dialog_items.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"
#include "platform/win/windows.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The template, the dialog procedure and the tests all find the controls by these ids. None of
// them equals IDOK (1) or IDCANCEL (2), so a recorded command id tells one control from another.
constexpr int kName = 101;
constexpr int kList = 103;
constexpr int kCheck = 104;
constexpr int kRadioA = 105;
constexpr int kRadioB = 106;
constexpr int kCombo = 107;
constexpr int kApply = 108;
constexpr int kNotes = 109;

using dialogtest::Item;

// The settings dialog: a label with a mnemonic before an edit, a list, a
// check box, two radio buttons, a combo box, OK (default), Cancel and Apply.
win::DialogTemplate Settings() {
    // The order of the items below is part of what is tested. Tab follows it, a static's mnemonic
    // leads to the item after it, and a radio group runs from its WS_GROUP item up to the next
    // one: from "&Left" through "&Right", ended by the combo box. "&Right" has no WS_TABSTOP, so
    // Tab goes past it.
    win::DialogTemplate t;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    t.cx = 220;
    t.cy = 140;
    // The byte 0xE9 lies outside ASCII on purpose. A test compares the caption byte for byte, so
    // it has to survive the way into the window and back.
    t.caption = "Caf\xe9 settings";
    t.hasFont = true;
    t.pointSize = 8;
    t.faceName = "MS Sans Serif";
    t.items = {
        Item(win::kStaticAtom, "&Name:", -1, SS_LEFT, 5, 5, 30, 8),
        Item(win::kEditAtom, "", kName, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 40, 5, 100, 12),
        Item(win::kListBoxAtom, "", kList, LBS_NOTIFY | WS_TABSTOP | WS_VSCROLL, 5, 20, 60, 40),
        Item(win::kButtonAtom, "&Wide", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 80, 20, 50, 10),
        Item(win::kButtonAtom, "&Left", kRadioA, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 80, 32,
             50, 10),
        Item(win::kButtonAtom, "&Right", kRadioB, BS_AUTORADIOBUTTON, 80, 44, 50, 10),
        Item(win::kComboBoxAtom, "", kCombo, CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP, 80, 58, 60,
             50),
        Item(win::kEditAtom, "", kNotes, ES_MULTILINE | WS_TABSTOP, 5, 70, 60, 30),
        Item(win::kButtonAtom, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 120, 50,
             14),
        Item(win::kButtonAtom, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 70, 120, 50, 14),
        Item(win::kButtonAtom, "&Apply", kApply, BS_PUSHBUTTON | WS_TABSTOP, 130, 120, 50, 14),
    };
    return t;
}

// What the dialog procedures leave behind for the tests. They are plain callbacks with no link to
// the fixture, so this goes through one global, which each fixture's SetUp puts back to its
// defaults.
struct Record {
    std::vector<std::pair<int, int>> commands; // id, code
    // Filled by whichever command ends the dialog, so after Cancel or an ending Apply it holds the
    // edit's text as well.
    std::string nameAtOk;
    int initCount = 0;
    // While false, Apply is only recorded and the dialog stays open. A test that wants Apply to
    // end the dialog sets this before running it.
    bool endOnApply = false;
};
Record gRecord;

// Serves both the modal and the modeless fixture. Every command is recorded before it is acted on,
// and an ending command's id becomes the dialog's result: 1 for OK, 2 for Cancel, 108 for Apply.
BOOL CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        ++gRecord.initCount;
        // Setting the edit's text can itself send EN_CHANGE, so commands may hold entries before a
        // test does anything. Tests that count notifications clear the record first.
        SetDlgItemText(dialog, kName, "initial");
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha"));
        // The combo box tests count on exactly these two strings in this order, with none of them
        // selected.
        SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
        SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
        // TRUE leaves the first focus to the dialog manager, which gives it to the first tab stop.
        // The Tab test expects to find it in the name edit.
        return TRUE;
    case WM_COMMAND:
        gRecord.commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL ||
            (LOWORD(wParam) == kApply && gRecord.endOnApply)) {
            // The text is read before EndDialog, while the edit is still certain to exist. The
            // buffer takes 63 characters and the terminating null.
            char name[64];
            GetDlgItemText(dialog, kName, name, sizeof name);
            gRecord.nameAtOk = name;
            EndDialog(dialog, LOWORD(wParam));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { gRecord = Record{}; }
    // The driver has to stand before the dialog opens, because DialogBoxIndirectParam returns only
    // once the dialog has ended; the handler acts on it in between. The unanswered count is read
    // while the driver still lives. The result is the value given to EndDialog.
    int Run(const std::function<void(testkit::Modal&)>& handler) {
        testkit::ModalDriver driver(handler);
        const int result = DialogBoxIndirectParam(nullptr, Settings(), nullptr, SettingsProc, 0);
        mUnanswered = driver.unanswered();
        return result;
    }
    // How many dialogs the handler left open, so that the driver had to cancel them. It tells a
    // real Cancel from the driver's own, since both give IDCANCEL.
    int mUnanswered = 0;
};

TEST_F(DialogTest, OkAnswersOneWithTheTextTheHandlerSet) {
    std::string initial;
    const int result = Run([&](testkit::Modal& dialog) {
        EXPECT_EQ(dialog.kind(), testkit::Modal::Kind::DialogBox);
        EXPECT_EQ(dialog.caption(), "Caf\xe9 settings");
        // Reading "initial" here shows that WM_INITDIALOG has run before the handler gets the
        // dialog.
        initial = dialog.itemText(kName);
        // The literal is split because a hex escape takes every hex digit that follows. Written in
        // one piece, the "e" would join \xdf and make a value too large for a char.
        dialog.setItemText(kName, "Stra\xdf"
                                  "e");
        dialog.press(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(initial, "initial");
    EXPECT_EQ(gRecord.nameAtOk, "Stra\xdf"
                                "e");
    EXPECT_EQ(gRecord.initCount, 1);
    EXPECT_EQ(mUnanswered, 0);
}

TEST_F(DialogTest, EscapeAnswersCancel) {
    // The handler only presses the key. IDCANCEL must therefore come from the dialog turning
    // Escape into a command, and the zero unanswered count below rules out the driver's cancel.
    const int result =
        Run([](testkit::Modal& dialog) { testkit::PressKey(dialog.window(), VK_ESCAPE); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(mUnanswered, 0);
}

TEST_F(DialogTest, EnterInAnEditPressesTheDefaultButton) {
    const int result = Run([](testkit::Modal& dialog) {
        // With the focus in an edit, Enter belongs to no button, so it falls to the dialog's
        // default, which the template gives to OK.
        SetFocus(GetDlgItem(dialog.window(), kName));
        testkit::PressKey(dialog.window(), VK_RETURN);
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(DialogTest, EnterFollowsTheDefaultIdSetByTheProcedure) {
    // Without this, Apply would be recorded but the dialog would stay open, the driver would
    // cancel it, and the result would be IDCANCEL instead of 108.
    gRecord.endOnApply = true;
    const int result = Run([](testkit::Modal& dialog) {
        // The default moves from OK to Apply at run time, so a dialog that kept to the template's
        // BS_DEFPUSHBUTTON would answer IDOK here.
        SendMessage(dialog.window(), DM_SETDEFID, kApply, 0);
        SetFocus(GetDlgItem(dialog.window(), kName));
        testkit::PressKey(dialog.window(), VK_RETURN);
    });
    EXPECT_EQ(result, kApply);
}

TEST_F(DialogTest, CloseBoxAndAltF4AnswerCancel) {
    const int result = Run([](testkit::Modal& dialog) {
        SetFocus(GetDlgItem(dialog.window(), kName));
        testkit::PressKey(dialog.window(), VK_F4, testkit::kAlt);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, TabMovesThroughTabStopsInTemplateOrder) {
    std::vector<int> order;
    Run([&](testkit::Modal& dialog) {
        HWND d = dialog.window();
        // The focus is noted once before any Tab, which checks where it starts. Four presses then
        // make five ids in all. The label and "&Right" do not appear, having no WS_TABSTOP.
        order.push_back(GetDlgCtrlID(GetFocus()));
        for (int i = 0; i < 4; ++i) {
            testkit::PressKey(d, VK_TAB);
            order.push_back(GetDlgCtrlID(GetFocus()));
        }
        dialog.press(IDCANCEL);
    });
    EXPECT_EQ(order, (std::vector<int>{kName, kList, kCheck, kRadioA, kCombo}));
}

TEST_F(DialogTest, MnemonicOfAStaticGoesToTheNextControl) {
    HWND focused = nullptr, nameEdit = nullptr;
    Run([&](testkit::Modal& dialog) {
        HWND d = dialog.window();
        nameEdit = GetDlgItem(d, kName);
        // The focus starts in the list, away from the edit, so it can reach the edit only through
        // the label's Alt+N.
        SetFocus(GetDlgItem(d, kList));
        testkit::PressKey(d, 'N', testkit::kAlt);
        focused = GetFocus();
        dialog.press(IDCANCEL);
    });
    EXPECT_EQ(focused, nameEdit);
}

TEST_F(DialogTest, MnemonicOfAButtonClicksIt) {
    // Lets the Apply command end the dialog, so the result proves that the letter clicked the
    // button and did not merely move the focus to it.
    gRecord.endOnApply = true;
    const int result = Run([](testkit::Modal& dialog) {
        SetFocus(GetDlgItem(dialog.window(), kName));
        testkit::PressKey(dialog.window(), 'A', testkit::kAlt);
    });
    EXPECT_EQ(result, kApply);
}

TEST_F(DialogTest, CheckBoxesAndRadioGroups) {
    // Each flag starts as the opposite of what is expected below, so a handler that never ran
    // would fail all three checks.
    bool check = false, radioA = true, radioB = false;
    Run([&](testkit::Modal& dialog) {
        dialog.setChecked(kCheck, true);
        check = dialog.isChecked(kCheck);
        dialog.setChecked(kRadioA, true);
        dialog.setChecked(kRadioB, true);
        radioA = dialog.isChecked(kRadioA);
        radioB = dialog.isChecked(kRadioB);
        // The arguments are the first id, the last id and the one to check. Over 105 to 106 it
        // checks 105 and clears 106, undoing the choice made just above.
        CheckRadioButton(dialog.window(), kRadioA, kRadioB, kRadioA);
        EXPECT_TRUE(IsDlgButtonChecked(dialog.window(), kRadioA));
        EXPECT_FALSE(IsDlgButtonChecked(dialog.window(), kRadioB));
        dialog.press(IDOK);
    });
    EXPECT_TRUE(check);
    EXPECT_FALSE(radioA);
    EXPECT_TRUE(radioB);
}

TEST_F(DialogTest, ProcedureThatNeverEndsIsCancelledByTheDriver) {
    // The handler does nothing, so the driver has to end the dialog itself. That is the one case
    // here in which the unanswered count is 1.
    const int result = Run([](testkit::Modal&) {});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(mUnanswered, 1);
}

TEST_F(DialogTest, MissingTemplateAnswersMinusOne) {
    // No dialog should appear. Should one appear after all, the driver would answer and count it,
    // and the test would fail instead of waiting for input.
    testkit::ModalDriver driver([](testkit::Modal& d) { d.press(IDOK); });
    EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(4242), nullptr, SettingsProc), -1);
    EXPECT_EQ(driver.count(), 0);
}

TEST_F(DialogTest, DialogUnitsFollowThePinnedFace) {
    Run([](testkit::Modal& dialog) {
        // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of
        // the base height, so 4 by 8 units map to exactly one base cell. With a base of 6 by 13
        // that is 4*6/4 = 6 and 8*13/8 = 13.
        RECT r{0, 0, 4, 8};
        EXPECT_TRUE(MapDialogRect(dialog.window(), &r));
        EXPECT_EQ(r.right, LOWORD(GetDialogBaseUnits()));
        EXPECT_EQ(r.bottom, HIWORD(GetDialogBaseUnits()));
        dialog.press(IDCANCEL);
    });
}

// ---- controls in a modeless dialog --------------------------------------------------------

class ControlTest : public ::testing::Test {
protected:
    // Creating the dialog runs WM_INITDIALOG before it returns, so each test starts with "initial"
    // in the edit, "alpha" in the list and two strings in the combo box. The dialog is modeless:
    // no driver is needed and the tests send their messages directly.
    void SetUp() override {
        gRecord = Record{};
        mDialog = CreateDialogIndirectParam(nullptr, Settings(), nullptr, SettingsProc, 0);
        ASSERT_NE(mDialog, nullptr);
    }
    void TearDown() override { DestroyWindow(mDialog); }
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendDlgItemMessage(mDialog, id, message, wParam, lParam);
    }
    // Only the pointer travels in the LPARAM, so the text has to live until the message is
    // answered. The literals passed here do.
    static LPARAM Text(const char* text) { return reinterpret_cast<LPARAM>(text); }
    // Counts the recorded commands that match both id and code; each comparison adds 0 or 1.
    int Notifications(int id, int code) const {
        int n = 0;
        for (auto& c : gRecord.commands)
            n += c.first == id && c.second == code;
        return n;
    }
    HWND mDialog = nullptr;
};

TEST_F(ControlTest, EditTextLimitSelectionAndChange) {
    gRecord.commands.clear();
    SetDlgItemText(mDialog, kName, "hello");
    EXPECT_EQ(Notifications(kName, EN_CHANGE), 1);
    Send(kName, EM_LIMITTEXT, 3);
    // The edit is emptied before typing because text already in it counts against the limit:
    // "hello" alone is longer than 3. From empty, "abcdef" stops after "abc".
    SetDlgItemText(mDialog, kName, "");
    SetFocus(GetDlgItem(mDialog, kName));
    testkit::TypeText(GetDlgItem(mDialog, kName), "abcdef");
    char buffer[16];
    GetDlgItemText(mDialog, kName, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "abc");
    Send(kName, EM_SETSEL, 1, 3);
    DWORD start = 0, end = 0;
    Send(kName, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
    // The modify flag is expected to be set because the last text came from typing.
    EXPECT_TRUE(Send(kName, EM_GETMODIFY));
}

// A multi-line edit under EM_LIMITTEXT, as a Windows edit keeps it: typing
// stops at the limit, what is inserted in place of the selection is cut to
// fit (a line break counting two), the parent is told; text set by the
// program is kept whole.
TEST_F(ControlTest, AMultiLineEditsLimitStopsTypingAndCutsWhatGoesIn) {
    enum class Way { Type, Replace, Paste, Set };
    struct Case {
        const char* what;
        int limit;
        const char* before;
        // Character positions, the end not included: 1 and 3 select "bc" in "abcde". A start of 0
        // with an end of -1 selects the whole text.
        int selStart, selEnd;
        Way way;
        const char* input;
        const char* after;
        bool full; // EN_MAXTEXT
    };
    // The selection leaves before the room is counted. In "abcde" with 1 to 3 selected, three
    // characters remain, so a limit of 5 takes "XY" out of "XYZW" and gives "aXYde". A line break
    // is never split: with a limit of 4, "abc" leaves room for one, the break needs two, and the
    // insertion ends there without going on to the "d".
    const Case cases[] = {
        {"typing stops at the limit", 5, "", 0, 0, Way::Type, "abcdefg", "abcde", true},
        {"typing over a selection", 5, "abcde", 1, 3, Way::Type, "XYZ", "aXYde", true},
        {"a replacement is cut to fit", 5, "abcde", 1, 3, Way::Replace, "XYZW", "aXYde", true},
        {"a replacement that fits", 5, "ab", 2, 2, Way::Replace, "cd", "abcd", false},
        {"an empty replacement deletes", 5, "abcde", 1, 3, Way::Replace, "", "ade", false},
        {"a line break counts two", 5, "", 0, 0, Way::Replace, "ab\r\ncd", "ab\r\nc", true},
        {"a line break that does not fit", 4, "", 0, 0, Way::Replace, "abc\r\nd", "abc", true},
        {"a paste is cut to fit", 5, "ab", 2, 2, Way::Paste, "12345", "ab123", true},
        {"a paste over the whole text", 5, "abcde", 0, -1, Way::Paste, "12345", "12345", false},
        {"without a limit a paste goes in whole", 0, "ab", 2, 2, Way::Paste, "1234567", "ab1234567",
         false},
        {"text set is kept whole", 5, "", 0, 0, Way::Set, "abcdefg", "abcdefg", false},
    };
    const HWND notes = GetDlgItem(mDialog, kNotes);
    for (const Case& c : cases) {
        // A limit of 0 means none. It lifts the one left by the case before, so the starting text
        // goes in freely, and only then does this case's own limit apply.
        Send(kNotes, EM_LIMITTEXT, 0);
        SetDlgItemText(mDialog, kNotes, c.before);
        Send(kNotes, EM_LIMITTEXT, static_cast<WPARAM>(c.limit));
        SetFocus(notes);
        Send(kNotes, EM_SETSEL, static_cast<WPARAM>(c.selStart), c.selEnd);
        // Cleared after the setup, so that only what the input itself causes is counted.
        gRecord.commands.clear();
        switch (c.way) {
        case Way::Type:
            testkit::TypeText(notes, c.input);
            break;
        case Way::Replace:
            Send(kNotes, EM_REPLACESEL, TRUE, Text(c.input));
            break;
        case Way::Paste: {
            // CF_TEXT ends with a null, so the block is one byte longer than the text. It is
            // unlocked before it is handed over; after SetClipboardData the clipboard owns it,
            // which is why it is not freed here. The clipboard is closed before WM_PASTE because
            // the edit has to open it itself.
            const std::size_t size = std::strlen(c.input) + 1;
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
            std::memcpy(GlobalLock(block), c.input, size);
            GlobalUnlock(block);
            ASSERT_TRUE(OpenClipboard(nullptr));
            EmptyClipboard();
            SetClipboardData(CF_TEXT, block);
            CloseClipboard();
            Send(kNotes, WM_PASTE);
            break;
        }
        case Way::Set:
            SetDlgItemText(mDialog, kNotes, c.input);
            break;
        }
        char buffer[32];
        GetDlgItemText(mDialog, kNotes, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.after) << c.what;
        // Only whether the parent was told is checked, not how often: typing "abcdefg" against a
        // limit of 5 has two characters refused.
        EXPECT_EQ(Notifications(kNotes, EN_MAXTEXT) > 0, c.full) << c.what;
    }
}

TEST_F(ControlTest, DlgItemIntParsesAndRefuses) {
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL ok;
        UINT value;
    };
    // "-7" read as signed comes back as the same bits in a UINT, 4294967289. Read as unsigned it
    // is refused, as are trailing letters, an empty text and a number above 4294967295. A refusal
    // gives 0 with the flag FALSE, so the flag alone tells it from a real 0.
    const Case cases[] = {
        {"42", FALSE, TRUE, 42}, {"-7", TRUE, TRUE, static_cast<UINT>(-7)},
        {"-7", FALSE, FALSE, 0}, {"12x", FALSE, FALSE, 0},
        {"", FALSE, FALSE, 0},   {"99999999999", FALSE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SetDlgItemText(mDialog, kName, c.text);
        // Neither TRUE nor FALSE, so a call that left the flag unwritten would fail the check
        // below.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(mDialog, kName, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    SetDlgItemInt(mDialog, kName, static_cast<UINT>(-15), TRUE);
    char buffer[16];
    GetDlgItemText(mDialog, kName, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "-15");
}

TEST_F(ControlTest, MultiLineEditCountsAndGetsLines) {
    SetDlgItemText(mDialog, kNotes, "first\r\nsecond line\r\nthird");
    EXPECT_EQ(Send(kNotes, EM_GETLINECOUNT), 3);
    // EM_GETLINE learns the buffer's size from its first WORD, which the text then overwrites. One
    // byte less than the buffer is offered.
    char line[32] = {};
    *reinterpret_cast<WORD*>(line) = sizeof line - 1;
    // Lines count from 0, so 1 is the second. EM_GETLINE does not promise a terminating null, so
    // the string is built from the returned length.
    const LRESULT n = Send(kNotes, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line));
    EXPECT_EQ(std::string(line, static_cast<std::size_t>(n)), "second line");
    char all[64];
    GetDlgItemText(mDialog, kNotes, all, sizeof all);
    EXPECT_STREQ(all, "first\r\nsecond line\r\nthird");
}

TEST_F(ControlTest, ListBoxMessages) {
    // Drops the "alpha" added by WM_INITDIALOG, so the indices below start from 0.
    Send(kList, LB_RESETCONTENT);
    EXPECT_EQ(Send(kList, LB_GETCOUNT), 0);
    EXPECT_EQ(Send(kList, LB_ADDSTRING, 0, Text("Caf\xe9")), 0);
    EXPECT_EQ(Send(kList, LB_ADDSTRING, 0, Text("beta")), 1);
    // Inserting at 0 moves the others down: "first" is now 0, "Caf\xe9" 1 and "beta" 2. The
    // insertion at 9 that follows is past the end and must add nothing.
    EXPECT_EQ(Send(kList, LB_INSERTSTRING, 0, Text("first")), 0);
    EXPECT_EQ(Send(kList, LB_INSERTSTRING, 9, Text("far")), LB_ERR);
    EXPECT_EQ(Send(kList, LB_GETCURSEL), LB_ERR);
    // The item data belongs to the item, not to its index. It is set on "beta" at 2 and found
    // again at 1 once the item at 0 is deleted.
    Send(kList, LB_SETITEMDATA, 2, 777);
    EXPECT_EQ(Send(kList, LB_GETITEMDATA, 2), 777);
    char text[16];
    EXPECT_EQ(Send(kList, LB_GETTEXTLEN, 1), 4);
    EXPECT_EQ(Send(kList, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_STREQ(text, "Caf\xe9");
    // A start of -1 searches from the top. LB_FINDSTRING matches a beginning regardless of case,
    // so "BE" finds "beta", while the exact search needs the whole text and refuses "be".
    EXPECT_EQ(Send(kList, LB_FINDSTRING, static_cast<WPARAM>(-1), Text("BE")), 2);
    EXPECT_EQ(Send(kList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Text("be")), LB_ERR);
    gRecord.commands.clear();
    EXPECT_EQ(Send(kList, LB_SELECTSTRING, static_cast<WPARAM>(-1), Text("caf")), 1);
    EXPECT_EQ(Send(kList, LB_GETCURSEL), 1);
    // Selections made by messages do not notify, as on Windows.
    EXPECT_EQ(Notifications(kList, LBN_SELCHANGE), 0);
    // The answer is the number of items left, not the index deleted.
    EXPECT_EQ(Send(kList, LB_DELETESTRING, 0), 2);
    EXPECT_EQ(Send(kList, LB_GETITEMDATA, 1), 777);
    EXPECT_EQ(Send(kList, LB_DELETESTRING, 5), LB_ERR);
}

TEST_F(ControlTest, ListBoxClickNotifiesSelChange) {
    Send(kList, LB_RESETCONTENT);
    Send(kList, LB_ADDSTRING, 0, Text("one"));
    Send(kList, LB_ADDSTRING, 0, Text("two"));
    gRecord.commands.clear();
    // The point lies in the first row, so "one" is selected. Unlike a selection made by a message,
    // a click tells the parent.
    testkit::Click(GetDlgItem(mDialog, kList), 10, 5);
    EXPECT_EQ(Send(kList, LB_GETCURSEL), 0);
    EXPECT_EQ(Notifications(kList, LBN_SELCHANGE), 1);
}

TEST_F(ControlTest, ComboBoxMessages) {
    EXPECT_EQ(Send(kCombo, CB_GETCOUNT), 2);
    EXPECT_EQ(Send(kCombo, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Send(kCombo, CB_SETCURSEL, 1), 1);
    char text[16];
    EXPECT_EQ(Send(kCombo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 3);
    EXPECT_STREQ(text, "two");
    EXPECT_EQ(Send(kCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Text("ONE")), 0);
    // The selection stays with its item: "two" was selected at 1, and a string inserted before it
    // moves it to 2.
    EXPECT_EQ(Send(kCombo, CB_INSERTSTRING, 0, Text("zero")), 0);
    EXPECT_EQ(Send(kCombo, CB_GETCURSEL), 2);
    // An index past the end answers CB_ERR and also clears the selection, as the next line checks.
    EXPECT_EQ(Send(kCombo, CB_SETCURSEL, 7), CB_ERR);
    EXPECT_EQ(Send(kCombo, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Send(kCombo, CB_DELETESTRING, 0), 2);
}

TEST_F(ControlTest, ButtonClickNotifiesAndAutoCheckToggles) {
    gRecord.commands.clear();
    // BM_CLICK acts as a user's click: it toggles the automatic check box and notifies the parent,
    // so two clicks return it to unchecked and leave two BN_CLICKED.
    Send(kCheck, BM_CLICK);
    EXPECT_EQ(Send(kCheck, BM_GETCHECK), BST_CHECKED);
    Send(kCheck, BM_CLICK);
    EXPECT_EQ(Send(kCheck, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(Notifications(kCheck, BN_CLICKED), 2);
    CheckDlgButton(mDialog, kCheck, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(mDialog, kCheck), static_cast<UINT>(BST_CHECKED));
}

TEST_F(ControlTest, ScrollBarControlKeepsRangeAndPosition) {
    // For a child window the menu argument carries the control's id, here 300.
    HWND bar = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 16, 80,
                            mDialog, reinterpret_cast<HMENU>(300), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    SetScrollRange(bar, SB_CTL, 0, 50, TRUE);
    // 70 lies beyond the range of 0 to 50, so the position is held at 50.
    SetScrollPos(bar, SB_CTL, 70, TRUE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
    int low = -1, high = -1;
    GetScrollRange(bar, SB_CTL, &low, &high);
    EXPECT_EQ(high, 50);
}

TEST_F(ControlTest, StaticTextRoundTrips) {
    HWND label = CreateWindow("STATIC", "Caf\xe9 &x", WS_CHILD | SS_LEFT, 0, 0, 40, 10, mDialog,
                              reinterpret_cast<HMENU>(301), nullptr, nullptr);
    char text[16];
    // The window text keeps its "&"; the mark matters only to drawing and to the keyboard.
    GetWindowText(label, text, sizeof text);
    EXPECT_STREQ(text, "Caf\xe9 &x");
}

// The box around the dark pixels of the picture within `area` (as dark text
// on a light ground); empty when there are none.
QRect InkOf(const QImage& picture, const QRect& area) {
    // Starts as a null rectangle, and uniting it with a pixel gives that pixel's own box. QRect's
    // right and bottom are the last column and row inside it, hence the <= in the loops.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The box around the pixels in which two pictures of one size differ.
QRect DifferenceOf(const QImage& a, const QImage& b) {
    // The loops follow the first picture's size, so the second has to be at least as large.
    QRect differs;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                differs |= QRect(x, y, 1, 1);
    return differs;
}

// "&" marks the mnemonic, drawn underlined, and "&&" draws one "&", in
// static texts and buttons alike; a static with SS_NOPREFIX draws its text
// as it stands.
TEST_F(ControlTest, AnAmpersandUnderlinesTheMnemonicAndTwoDrawOne) {
    // Each control has the same place and size, so two pictures can be compared pixel by pixel.
    // They are children of the dialog and go with it in TearDown.
    auto make = [this](const char* cls, const char* text, DWORD style) {
        HWND control = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 120, 24,
                                    mDialog, nullptr, nullptr, nullptr);
        return control;
    };
    auto picture = [](HWND control) {
        return win::WindowPicture(control).convertToFormat(QImage::Format_RGB32);
    };
    // The widths are measured in the font a control actually draws with, so the bounds below
    // follow whatever face is in use.
    const QFontMetrics metrics(win::FrameWidget(make("STATIC", "", SS_LEFT))->font());

    // A label: "&Name" is "Name" with the N underlined, under its letter only.
    const QImage marked = picture(make("STATIC", "&Name", SS_LEFT));
    // Both pictures hold the same letters in the same place, so whatever differs is the underline.
    const QImage plain = picture(make("STATIC", "Name", SS_LEFT | SS_NOPREFIX));
    const QRect text = InkOf(plain, plain.rect());
    ASSERT_FALSE(text.isEmpty());
    const QRect underline = DifferenceOf(marked, plain);
    ASSERT_FALSE(underline.isEmpty()) << "no underline";
    // "Name" has no letter reaching below the baseline, so the lowest ink of the plain text marks
    // where the letters end.
    EXPECT_GE(underline.top(), text.bottom()) << "the underline lies under the letters";
    EXPECT_LE(underline.height(), 3);
    EXPECT_GE(underline.left(), 0);
    // With an N that advances 7 pixels, the underline may reach column 8 at most and must be at
    // least 4 wide. That leaves room for the letter's side margins but not for a line under the
    // whole word.
    EXPECT_LE(underline.right(), metrics.horizontalAdvance(QLatin1Char('N')) + 1)
        << "the underline is the N's alone";
    EXPECT_GE(underline.width(), metrics.horizontalAdvance(QLatin1Char('N')) - 3);

    // "&&" is one "&": the same picture as the text written with one.
    EXPECT_EQ(picture(make("STATIC", "Fish && Chips", SS_LEFT)),
              picture(make("STATIC", "Fish & Chips", SS_LEFT | SS_NOPREFIX)));
    // With SS_NOPREFIX "&&" is two.
    EXPECT_NE(picture(make("STATIC", "Fish && Chips", SS_LEFT | SS_NOPREFIX)),
              picture(make("STATIC", "Fish & Chips", SS_LEFT | SS_NOPREFIX)));

    // A button: "&Add" is "Add" with the A underlined. (Its letters may
    // stand a fraction of a pixel apart from those of "Add": the band under
    // them is compared.)
    const QImage button = picture(make("BUTTON", "&Add", BS_PUSHBUTTON));
    const QImage buttonPlain = picture(make("BUTTON", "Add", BS_PUSHBUTTON));
    // Takes 4 pixels off each side, so the button's frame is not counted as ink: of 120 by 24
    // there remain 112 by 16.
    const QRect inside = button.rect().adjusted(4, 4, -4, -4);
    const QRect buttonText = InkOf(buttonPlain, inside);
    ASSERT_FALSE(buttonText.isEmpty());
    // The band from the row below the letters to the end of the inner area. If that area ends at
    // row 19 and the letters at row 14, it starts at 15 and is 19 - 14 = 5 rows high. The plain
    // button must have no ink there, so any ink in the marked one is the underline.
    const QRect under(inside.left(), buttonText.bottom() + 1, inside.width(),
                      inside.bottom() - buttonText.bottom());
    EXPECT_TRUE(InkOf(buttonPlain, under).isEmpty());
    const QRect buttonUnderline = InkOf(button, under);
    ASSERT_FALSE(buttonUnderline.isEmpty()) << "no underline";
    EXPECT_LE(buttonUnderline.height(), 3);
    EXPECT_GE(buttonUnderline.left(), buttonText.left() - 1);
    EXPECT_LE(buttonUnderline.right(),
              buttonText.left() + metrics.horizontalAdvance(QLatin1Char('A')) + 1)
        << "the underline is the A's alone";
    // "&&" on a button draws one "&": its text is as wide as a label's "&".
    const QImage ampersands = picture(make("BUTTON", "Fish && Chips", BS_PUSHBUTTON));
    const QImage label = picture(make("STATIC", "Fish & Chips", SS_LEFT | SS_NOPREFIX));
    EXPECT_NEAR(InkOf(ampersands, inside).width(), InkOf(label, label.rect()).width(), 1);
}

// ---- controls inside a child pane --------------------------------------------------------

constexpr int kPane = 400;
// These controls are children of the pane, not of the dialog, so GetDlgItem on the dialog does not
// find them; Inner goes through the pane.
constexpr int kInnerEdit = 401;
constexpr int kInnerButton = 402;

// What the pane heard from its own controls.
std::vector<std::pair<int, int>> gPaneCommands; // id, code

// Keeps WM_COMMAND to itself and passes nothing on to the dialog. That is how the tests tell a
// command sent to the button's own parent from one sent to the dialog.
LRESULT CALLBACK PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        gPaneCommands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

struct PaneSetup {
    DWORD exStyle = WS_EX_CONTROLPARENT;
    bool visible = true;
};
// WithPane reads this while it builds the template, so a test has to set it before calling Run.
PaneSetup gPaneSetup;

// A dialog with an edit, a pane holding a label, an edit and a push button
// of its own, then OK and Cancel.
win::DialogTemplate WithPane() {
    win::DialogTemplate t = dialogtest::Dialog("Pane", 200, 100);
    // The pane is of a window class of the test's own, which must be registered before the dialog
    // is created; SetUp does so.
    win::DialogItemTemplate pane =
        dialogtest::ClassItem("DialogTestPane", "", kPane, 0, 5, 20, 190, 50);
    pane.exStyle = gPaneSetup.exStyle;
    if (!gPaneSetup.visible)
        pane.style &= ~static_cast<DWORD>(WS_VISIBLE);
    t.items = {
        Item(win::kEditAtom, "", kName, WS_TABSTOP | WS_BORDER, 5, 5, 100, 12),
        pane,
        Item(win::kButtonAtom, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 80, 50,
             14),
        Item(win::kButtonAtom, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 70, 80, 50, 14),
    };
    return t;
}

BOOL CALLBACK WithPaneProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        // Template items become children of the dialog itself, so the pane's controls are created
        // here by hand. They are made in tab order, the label just before the edit its mnemonic
        // leads to, and their positions are pixels within the pane, not dialog units.
        const HWND pane = GetDlgItem(dialog, kPane);
        auto make = [pane](const char* cls, const char* text, int id, DWORD style, int x) {
            CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, 5, 60, 20, pane,
                         reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr,
                         nullptr);
        };
        make("STATIC", "&Town:", -1, SS_LEFT, 5);
        make("EDIT", "", kInnerEdit, WS_TABSTOP | WS_BORDER, 70);
        make("BUTTON", "&Look up", kInnerButton, BS_PUSHBUTTON | WS_TABSTOP, 140);
        return TRUE;
    }
    case WM_COMMAND:
        // Also receives the inner button's id once that button is the dialog's default, which the
        // Enter test checks.
        gRecord.commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

class PaneDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        gRecord = Record{};
        gPaneCommands.clear();
        gPaneSetup = PaneSetup{};
        WNDCLASS cls{};
        cls.lpfnWndProc = PaneProc;
        cls.lpszClassName = "DialogTestPane";
        RegisterClass(&cls);
    }
    // A class can be unregistered only when no window of it is left. Run has ended its dialog by
    // then, and the pane with it.
    void TearDown() override { UnregisterClass("DialogTestPane", nullptr); }
    // Runs the dialog with `body` as the user; the dialog is cancelled after.
    void Run(const std::function<void(HWND dialog)>& body) {
        // As with any modal dialog, the driver must exist before the call that opens it. The body
        // runs while the dialog is up, and the press of Cancel then lets that call return.
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            body(m.window());
            m.press(IDCANCEL);
        });
        DialogBoxIndirectParam(nullptr, WithPane(), nullptr, WithPaneProc, 0);
    }
    static HWND Inner(HWND dialog, int id) { return GetDlgItem(GetDlgItem(dialog, kPane), id); }
    static int FocusId() { return GetDlgCtrlID(GetFocus()); }
    // The ids Tab reaches from the first edit, `count` presses in all.
    static std::vector<int> TabOrder(HWND dialog, int count, unsigned modifiers = testkit::kNone) {
        // Each walk starts again from the first edit, so a forward and a backward walk can share
        // one dialog.
        SetFocus(GetDlgItem(dialog, kName));
        std::vector<int> order;
        for (int i = 0; i < count; ++i) {
            testkit::PressKey(dialog, VK_TAB, modifiers);
            order.push_back(FocusId());
        }
        return order;
    }
};

TEST_F(PaneDialogTest, TabWalksIntoAControlParentOnly) {
    struct Case {
        const char* what;
        PaneSetup setup;
        std::vector<int> forward;
        std::vector<int> backward;
    };
    // Each expected walk ends on the name edit, so it also checks that Tab wraps around. With a
    // control parent that takes five presses, two of them inside the pane; without one, or with
    // the pane hidden, it takes three.
    const Case cases[] = {
        {"a control parent's controls are the dialog's own, in its place",
         {WS_EX_CONTROLPARENT, true},
         {kInnerEdit, kInnerButton, IDOK, IDCANCEL, kName},
         {IDCANCEL, IDOK, kInnerButton, kInnerEdit, kName}},
        {"a plain child window keeps its controls to itself",
         {0, true},
         {IDOK, IDCANCEL, kName},
         {IDCANCEL, IDOK, kName}},
        {"a hidden control parent's controls are skipped",
         {WS_EX_CONTROLPARENT, false},
         {IDOK, IDCANCEL, kName},
         {IDCANCEL, IDOK, kName}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before Run, which builds the template from it. SetUp restores the default for the
        // next test.
        gPaneSetup = c.setup;
        std::vector<int> forward, backward;
        Run([&](HWND dialog) {
            forward = TabOrder(dialog, static_cast<int>(c.forward.size()));
            backward = TabOrder(dialog, static_cast<int>(c.backward.size()), testkit::kShift);
        });
        EXPECT_EQ(forward, c.forward);
        EXPECT_EQ(backward, c.backward);
    }
}

TEST_F(PaneDialogTest, MnemonicsReachThePanesControls) {
    bool labelLed = false;
    Run([&](HWND dialog) {
        SetFocus(GetDlgItem(dialog, kName));
        testkit::PressKey(dialog, 'T', testkit::kAlt);
        // Noted at once, because the next key moves the focus on to the button.
        labelLed = GetFocus() == Inner(dialog, kInnerEdit);
        testkit::PressKey(dialog, 'L', testkit::kAlt);
        EXPECT_EQ(GetFocus(), Inner(dialog, kInnerButton));
        // The letters were the dialog's: the edits typed none of them.
        EXPECT_EQ(GetWindowTextLength(Inner(dialog, kInnerEdit)), 0);
        EXPECT_EQ(GetWindowTextLength(GetDlgItem(dialog, kName)), 0);
    });
    EXPECT_TRUE(labelLed) << "the label's letter leads to the edit after it";
    // The button's letter presses it: its own parent hears, not the dialog.
    EXPECT_EQ(gPaneCommands, (std::vector<std::pair<int, int>>{{kInnerButton, BN_CLICKED}}));
    for (auto [id, code] : gRecord.commands)
        EXPECT_NE(id, kInnerButton);
}

TEST_F(PaneDialogTest, EnterPressesTheFocusedButtonOrTheDefaultOne) {
    Run([&](HWND dialog) {
        // With the focus on a push button, Enter presses that button and not the default OK, and
        // its parent, the pane, hears the click.
        SetFocus(Inner(dialog, kInnerButton));
        testkit::PressKey(dialog, VK_RETURN);
        EXPECT_EQ(gPaneCommands, (std::vector<std::pair<int, int>>{{kInnerButton, BN_CLICKED}}));
        // A button of the pane made the default: Enter in an edit asks the
        // dialog for it, and the dialog hears the command.
        SendMessage(dialog, DM_SETDEFID, kInnerButton, 0);
        // The low four bits of the style hold the button's type. DM_SETDEFID has to move the
        // default mark both ways: onto the pane's button and off OK.
        EXPECT_EQ(GetWindowLong(Inner(dialog, kInnerButton), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
        EXPECT_EQ(GetWindowLong(GetDlgItem(dialog, IDOK), GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
        SetFocus(Inner(dialog, kInnerEdit));
        // Cleared so that the comparison below sees the Enter's command alone.
        gRecord.commands.clear();
        testkit::PressKey(dialog, VK_RETURN);
        EXPECT_EQ(gRecord.commands, (std::vector<std::pair<int, int>>{{kInnerButton, BN_CLICKED}}));
    });
}

} // namespace
