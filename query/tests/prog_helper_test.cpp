// The programming helpers driven headless on the real engine: OK with a
// text the engine refuses keeps the dialog open with the caret before the
// fault; an empty text closes without a check; the word lists by category,
// all of them merged and sorted, fewer for criteria; choices put in at the
// caret; the criteria helper's label and length limit.

#include "query/prog_helper_dialog.h"
#include "query/query_ids.h"
#include "query/tests/query_env.h"
#include "query/tests/query_fixture.h"

#include "foundation/core/app_resources.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// EM_GETSEL writes both ends through the pointers as full DWORDs, so a long text is not cut to the
// 16 bits each that the packed return value has. Equal numbers mean a bare caret, with nothing
// selected.
std::pair<int, int> Selection(HWND dialog) {
    DWORD first = 0;
    DWORD last = 0;
    SendMessage(GetDlgItem(dialog, kHelperEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&first),
                reinterpret_cast<LPARAM>(&last));
    return {static_cast<int>(first), static_cast<int>(last)};
}

// Reads the group from text 0 upwards until LoadGroupString throws; the exception is the loop's
// only way out. A gap in the numbering would therefore end the list early, without an error.
std::vector<std::string> Words(long list) {
    std::vector<std::string> words;
    for (long i = 0;; ++i) {
        try {
            words.push_back(AppResourceModule().LoadGroupString(list, i).Str());
        } catch (const cException&) {
            return words;
        }
    }
}

class ProgHelper : public querytest::QueryDialogFixture {
protected:
    void SetUp() override {
        QueryDialogFixture::SetUp();
        for (const char* name : {"Amount", "City", "Name"})
            mFields.Add(std::make_unique<cString>(name));
    }
    // Runs the helper on `text`; `act` drives it, message boxes are counted
    // and answered.
    WORD Run(cProgHelperDialog& dialog, cString& text,
             const std::function<void(testkit::Modal&)>& act) {
        // The driver has to exist before EditProgramText opens the dialog and stay until it
        // returns. Message boxes are sorted out first, so a box raised while act presses OK is
        // counted and answered here and never handed to act as if it were the helper.
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(m.text());
                m.press(IDOK);
                return;
            }
            act(m);
            // A dialog that act left open is cancelled, as otherwise EditProgramText would not
            // return. Tests that expect a refusal thus see kCommandCancel as the result.
            if (!m.ended())
                m.press(kCommandCancel);
        });
        return dialog.EditProgramText(text);
    }

    cOrderedCollection mFields{cCollection::Ownership::Owns};
    // Collects over all runs of one test, so a test that loops over cases clears it before each
    // one.
    std::vector<std::string> boxes;
};

// The fault's position is not written into the cases: the engine is asked directly about the same
// field and text, and the dialog must agree with its answer.
TEST_F(ProgHelper, RefusedCriteriaKeepTheDialogOpenWithTheCaretBeforeTheFault) {
    struct Case {
        WORD field;
        const char* text;
    };
    const Case cases[] = {{mAmount, ">"},
                          {mAmount, "10.."},
                          {mAmount, ">abc"},
                          {mName, "\"open"},
                          {mName, "Smith or"}};
    for (const Case& c : cases) {
        WORD expected = 0;
        DbCheckFieldCriteria(mSession->GetSessionNumber(), c.field, 0, c.text, &expected);
        // Guards the comparison below. With a position of 0 the expected caret would be -1, which
        // is also what caret starts with, so the check could pass without the dialog having set
        // anything.
        ASSERT_GT(expected, 0) << c.text;
        boxes.clear();
        cRetrieveProgHelper helper(&mProgram->app(), &mFields, mSession.get(), c.field);
        cString text(c.text);
        std::pair<int, int> caret{-1, -1};
        bool open = false;
        const WORD result = Run(helper, text, [&](testkit::Modal& m) {
            // The messages still waiting after OK are handled before the state is read; the caret
            // has to be taken here, while the dialog's window still exists.
            m.press(kCommandOK);
            testkit::Pump();
            open = !m.ended();
            caret = Selection(m.window());
        });
        EXPECT_EQ(result, kCommandCancel) << c.text;
        EXPECT_TRUE(open) << c.text;
        EXPECT_EQ(boxes.size(), 1u) << c.text;
        // The engine counts from 1 and the edit from 0: a fault reported at 4 puts the caret at 3,
        // just before the fourth character.
        EXPECT_EQ(caret, std::make_pair(expected - 1, expected - 1)) << c.text;
        EXPECT_EQ(text.Str(), c.text) << "Cancel leaves the text";
    }
}

TEST_F(ProgHelper, GoodOrEmptyTextCloses) {
    for (const char* typed : {"", "Sm* or >= 100"}) {
        boxes.clear();
        cRetrieveProgHelper helper(&mProgram->app(), &mFields, mSession.get(), mName);
        // Starts with a text that neither case types, so finding the typed one afterwards, even
        // the empty one, shows that OK wrote it back.
        cString text("old");
        const WORD result = Run(helper, text, [&](testkit::Modal& m) {
            m.setItemText(kHelperEdit, typed);
            m.press(kCommandOK);
        });
        EXPECT_EQ(result, kCommandOK) << typed;
        EXPECT_TRUE(boxes.empty()) << typed;
        EXPECT_EQ(text.Str(), typed);
    }
}

// Uses the base dialog, where the text is a program and not criteria. One dialog goes through both
// rounds: the unfinished sum is refused with one box, then the corrected text is accepted by the
// second OK.
TEST_F(ProgHelper, ProgramsAreCheckedAsPrograms) {
    cProgHelperDialog helper(&mProgram->app(), mSession.get(), &mFields);
    cString text("Amount := Amount +");
    std::pair<int, int> caret;
    Run(helper, text, [&](testkit::Modal& m) {
        m.press(kCommandOK);
        testkit::Pump();
        caret = Selection(m.window());
        ASSERT_FALSE(m.ended());
        m.setItemText(kHelperEdit, "Amount := Amount + 1");
        m.press(kCommandOK);
    });
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(caret.first, caret.second);
    EXPECT_GT(caret.first, 0);
    EXPECT_EQ(text.Str(), "Amount := Amount + 1");
}

TEST_F(ProgHelper, WordListsByCategoryAndChoicesPutInAtTheCaret) {
    cRetrieveProgHelper helper(&mProgram->app(), &mFields, mSession.get(), mName);
    cString text("Sm");
    Run(helper, text, [&](testkit::Modal& m) {
        const HWND w = m.window();
        EXPECT_EQ(m.itemText(kHelperFieldLabel), "Name");
        EXPECT_TRUE(m.isChecked(kHelperFieldsButton));
        EXPECT_EQ(querytest::ListLines(w, kHelperChoices),
                  (std::vector<std::string>{"Amount", "City", "Name"}));
        EXPECT_EQ(querytest::ListLines(w, kHelperCategories).size(), 8u);

        // Nothing chosen: a double click puts nothing in.
        SendMessage(GetDlgItem(w, kHelperChoices), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        // LB_SETCURSEL sends the parent no notification, so the double click is reported by hand,
        // as the list itself would do it.
        SendMessage(w, WM_COMMAND, MAKEWPARAM(kHelperChoices, LBN_DBLCLK),
                    reinterpret_cast<LPARAM>(GetDlgItem(w, kHelperChoices)));
        EXPECT_EQ(m.itemText(kHelperEdit), "Sm");

        // A category chosen while the fields show switches to its words;
        // signs that criteria do not take are not offered.
        querytest::ChooseRow(w, kHelperCategories, 7);
        EXPECT_TRUE(m.isChecked(kHelperWordsButton));
        std::vector<std::string> signs = Words(224);
        // Erased from the highest index down, so that the positions still to come do not shift:
        // taking out 2 first would move the word at 4 to 3.
        for (const int removed : {11, 6, 4, 2})
            signs.erase(signs.begin() + removed);
        std::sort(signs.begin(), signs.end());
        EXPECT_EQ(querytest::ListLines(w, kHelperChoices), signs);

        // All words: every category's, merged and sorted.
        querytest::ChooseRow(w, kHelperCategories, 0);
        const std::vector<std::string> all = querytest::ListLines(w, kHelperChoices);
        EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
        EXPECT_NE(std::find(all.begin(), all.end(), "Yes"), all.end());
        EXPECT_EQ(std::find(all.begin(), all.end(), "TODAY()"), all.end()) << "not for criteria";
        EXPECT_NE(std::find(all.begin(), all.end(), "and"), all.end());

        // A word double-clicked goes in at the caret.
        SendMessage(GetDlgItem(w, kHelperEdit), EM_SETSEL, 2, 2);
        // The row is looked up in the lines just read, because its place depends on the merged and
        // sorted words. The caret at 2 stands behind "Sm", which makes the result "Sm*".
        const int star = static_cast<int>(std::find(all.begin(), all.end(), "*") - all.begin());
        querytest::ChooseRow(w, kHelperChoices, star, LBN_DBLCLK);
        EXPECT_EQ(m.itemText(kHelperEdit), "Sm*");
        m.press(kCommandOK);
    });
    EXPECT_EQ(text.Str(), "Sm*");
}

TEST_F(ProgHelper, CriteriaLongerThanTheEngineTakesCannotBeTyped) {
    cRetrieveProgHelper helper(&mProgram->app(), &mFields, mSession.get(), mName);
    cString text;
    Run(helper, text, [&](testkit::Modal& m) {
        const HWND edit = GetDlgItem(m.window(), kHelperEdit);
        SetFocus(edit);
        // The characters are typed one by one because an edit control's length limit holds for
        // typing but not for a text set by the program. Of the five characters too many, none may
        // arrive.
        testkit::TypeText(edit, std::string(DB_MAXCRITERIA + 5, 'x'));
        testkit::Pump();
        EXPECT_EQ(m.itemText(kHelperEdit).size(), static_cast<std::size_t>(DB_MAXCRITERIA));
    });
}

} // namespace
