// The record-settings dialog from the resource library's template, driven as
// a user would.

#include "entry/mode/record_setting_dlg.h"
#include "entry/tests/entry_env.h"

#include "shell/app/vantor_app.h"

#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordSettingDialog : public ::testing::Test {
protected:
    // Each test gets a program of its own, because every dialog built under this fixture takes a
    // pointer to its application.
    entrytest::ProgramApp mProgram;
};

// Each row builds a dialog from three values, lets a script play the user and compares what the
// getters answer afterwards. The first switch belongs to box 1005, the second to the buttons 1000
// and 1001: in the second row pressing 1000 turns the second switch from 0 to 1 while the first
// stays 0.
TEST_F(RecordSettingDialog, ShowsTheValuesAndAnswersThemAsLeft) {
    struct Case {
        const char* what;
        WORD first, second;
        DWORD number;
        // What the dialog shows.
        bool run, again, againEnabled;
        const char* label;
        // What the user does: a number typed (null: none), the buttons
        // pressed in order.
        const char* typed;
        // 2 and 3 end the dialog and come back as Execute's result; 1000 and 1001 leave it open,
        // so they stand before one of those.
        std::vector<int> presses;
        int result;
        WORD firstAfter, secondAfter;
        DWORD numberAfter;
    } cases[] = {
        {"OK unchanged",
         1,
         1,
         7,
         true,
         true,
         true,
         "Entry setting (now 7):",
         nullptr,
         {2},
         2,
         1,
         1,
         7},
        {"the programs off disables the box",
         0,
         0,
         4294967295u,
         false,
         false,
         false,
         "Entry setting (now 4294967295):",
         "12",
         {1000, 2},
         2,
         0,
         1,
         12},
        {"switched off on the way",
         1,
         1,
         0,
         true,
         true,
         true,
         "Entry setting (now 0):",
         nullptr,
         {1001, 2},
         2,
         1,
         0,
         0},
        {"Cancel keeps the values",
         1,
         1,
         3,
         true,
         true,
         true,
         "Entry setting (now 3):",
         "9",
         {3},
         3,
         1,
         1,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cRecordSettingDlg dialog(&mProgram.app(), c.first, c.second, c.number);
        // The script must be in place before Execute, which runs the dialog and returns only when
        // a press has ended it.
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            EXPECT_EQ(m.isChecked(1000), c.run);
            EXPECT_EQ(m.isChecked(1001), !c.run);
            EXPECT_EQ(m.isChecked(1005), c.again);
            // Box 1005 is usable only while 1000 is the chosen button, at opening and again after
            // each switch below.
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(m.window(), 1005)) != 0, c.againEnabled);
            EXPECT_EQ(m.itemText(1003), c.label);
            EXPECT_EQ(m.itemText(1002), std::to_string(c.number));
            if (c.number == 7)
                testkit::SaveWindowPng(m.window(), "record_setting_dialog");
            if (c.typed)
                m.setItemText(1002, c.typed);
            for (int id : c.presses) {
                if (id == 1000 || id == 1001)
                    m.setChecked(id, true);
                m.press(id);
                if (id == 1000 || id == 1001) {
                    EXPECT_EQ(IsWindowEnabled(GetDlgItem(m.window(), 1005)) != 0, id == 1000);
                }
            }
        });
        EXPECT_EQ(dialog.Execute(), c.result);
        EXPECT_EQ(dialog.GetFirstSwitch(), c.firstAfter);
        EXPECT_EQ(dialog.GetSecondSwitch(), c.secondAfter);
        EXPECT_EQ(dialog.GetNumber(), c.numberAfter);
    }
}

// The script is entered for the dialog and again for the message box that a refused number raises
// while the press of 2 is still under way.
TEST_F(RecordSettingDialog, ANumberThatIsNoNumberKeepsItOpenAfterAStopBox) {
    // Nothing typed, a trailing letter, a sign, one past the largest 32-bit value and a space
    // between digits are each refused.
    for (const char* bad : {"", "12a", "-1", "4294967296", "1 2"}) {
        SCOPED_TRACE(bad);
        cRecordSettingDlg dialog(&mProgram.app(), 0, 1, 5);
        std::vector<std::string> boxes;
        // Starts false, so a script that never gets to the refused press fails the test.
        bool stayedOpen = false;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(m.text());
                EXPECT_EQ(m.style() & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
                m.press(IDOK);
                return;
            }
            m.setItemText(1002, bad);
            m.press(2);
            stayedOpen = !m.ended();
            // The same dialog takes a good number after a refusal, ignoring the spaces around it;
            // the single box counted below shows that this press raised none.
            m.setItemText(1002, " 42 ");
            m.press(2);
        });
        EXPECT_EQ(dialog.Execute(), 2);
        EXPECT_TRUE(stayedOpen);
        // Stops here on an empty list, since boxes[0] is read next.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("whole number"), std::string::npos) << boxes[0];
        EXPECT_EQ(dialog.GetNumber(), 42u);
    }
}

TEST(RecordSettingNumber, ReadsUnsignedThirtyTwoBitNumbers) {
    struct Case {
        const char* text;
        bool ok;
        DWORD value;
    } cases[] = {{"0", true, 0},           {" 17 ", true, 17}, {"4294967295", true, 4294967295u},
                 {"4294967296", false, 0}, {"", false, 0},     {"  ", false, 0},
                 {"+3", false, 0},         {"3.5", false, 0}};
    for (const Case& c : cases) {
        DWORD value = 0;
        EXPECT_EQ(cRecordSettingDlg::ReadNumber(cString(c.text), value), c.ok) << c.text;
        // After a refusal the content of value is left open; a row promises a number only where ok
        // is true.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

} // namespace
