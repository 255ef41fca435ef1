// The value-list dialog from the resource library's template, driven as a
// user would: OK with or without a choice, a list of one value, Cancel.

#include "entry/fields/value_list_dlg.h"
#include "entry/tests/entry_env.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/ordered_collection.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The collection is created owning, so the strings allocated here are freed with it. The dialog
// keeps only a raw pointer to it, so the caller must hold the result for as long as the dialog is
// in use.
std::unique_ptr<cOrderedCollection> Values(const std::vector<std::string>& texts) {
    auto values = std::make_unique<cOrderedCollection>(cCollection::Ownership::Owns);
    for (const std::string& t : texts)
        values->Add(new cString(t.c_str()));
    return values;
}

class ValueListDialog : public ::testing::Test {
protected:
    entrytest::ProgramApp mProgram;
};

TEST_F(ValueListDialog, AnswersAsTheUserChose) {
    struct Case {
        const char* what;
        std::vector<std::string> values;
        int select; // the entry selected before the button, -1 none
        int button; // 2 OK, 3 Cancel
        int result;
        const char* chosen; // null: no value chosen
    } cases[] = {
        {"OK on a selected value", {"Red", "Green", "Blue"}, 1, 2, 2, "Green"},
        {"OK without a selection", {"Red", "Green"}, -1, 2, 2, nullptr},
        {"one value offers no choice", {"Only"}, 0, 2, 3, nullptr},
        {"Cancel", {"Red", "Green"}, 0, 3, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto values = Values(c.values);
        cValueListDlg dialog(&mProgram.app(), cString("Colour"), values.get());
        // Filled by the driver while Execute runs its modal loop and compared only after it
        // returns.
        std::vector<std::string> shown;
        std::string prompt;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            const HWND list = GetDlgItem(m.window(), 101);
            const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)),
                                 '\0');
                // LB_GETTEXTLEN leaves out the terminating null, so the null that LB_GETTEXT adds
                // lands on the string's own terminator.
                SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
                shown.push_back(text);
            }
            prompt = m.itemText(18512);
            // LB_SETCURSEL sends no notification to the dialog. That is enough here, because
            // DoCommand reads the selection only when OK arrives.
            if (c.select >= 0)
                SendMessage(list, LB_SETCURSEL, c.select, 0);
            // One case alone has three values, so the picture is written once and no later case
            // replaces it.
            if (c.values.size() == 3)
                testkit::SaveWindowPng(m.window(), "value_list_dialog");
            m.press(c.button);
        });
        EXPECT_EQ(dialog.Execute(), c.result);
        // Comparing whole vectors checks the order of the entries as well as their number and
        // text.
        EXPECT_EQ(shown, c.values);
        EXPECT_EQ(prompt, "Values for Colour:");
        if (c.chosen) {
            // ASSERT leaves the test on null, before the next line dereferences the pointer.
            ASSERT_NE(dialog.GetChosenValue(), nullptr);
            EXPECT_STREQ(dialog.GetChosenValue()->Buffer(), c.chosen);
        } else {
            EXPECT_EQ(dialog.GetChosenValue(), nullptr);
        }
    }
}

} // namespace
