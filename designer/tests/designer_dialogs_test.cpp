// The designer's dialogs worked with the mouse and keys: the on-record-entry
// value, the rulers and grid, and the field of a field object with the
// fields the layout shows already greyed.
#include "designer/designer_ids.h"
#include "designer/field_list_dialog.h"
#include "designer/on_record_entry_dialog.h"
#include "designer/rulers_and_grids_dialog.h"
#include "designer/tests/designer_env.h"

#include "layout/model/display_field.h"
#include "layout/model/graphic_list.h"

#include "shell/app/vantor_app.h"

#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using designertest::DatabaseFixture;

// Replaces the text of edit `id` as the user does: a click, End and
// Shift+Home select all of it, Delete takes it away, then the text is typed.
void TypeInto(testkit::Modal& dialog, int id, const std::string& text) {
    const HWND edit = GetDlgItem(dialog.window(), id);
    testkit::Click(edit, 3, 3);
    testkit::PressKey(edit, VK_END);
    testkit::PressKey(edit, VK_HOME, testkit::kShift);
    testkit::PressKey(edit, VK_DELETE);
    testkit::TypeText(edit, text);
    // Checked at once, so that keys lost on the way to the edit fail here and not later as a
    // puzzling answer of the dialog.
    EXPECT_EQ(dialog.itemText(id), text) << "typed";
}

// Clicks check box `id` on its box, as the user does.
void ClickBox(HWND dialog, int id) {
    const HWND box = GetDlgItem(dialog, id);
    RECT r{};
    GetClientRect(box, &r);
    // Five pixels in from the left edge and half way down the control, which is where the square
    // of a check box is drawn.
    testkit::Click(box, 5, (r.top + r.bottom) / 2);
}

class DesignerDialogs : public DatabaseFixture {
protected:
    DesignerDialogs() : DatabaseFixture({"Name", "City", "Amount"}, 0) {}
};

// Each row gets a new dialog with its start value, types its texts with a click on OK after each,
// and then compares the messages shown, the result and the value held. A refused text must leave
// the dialog open for the next one.
TEST_F(DesignerDialogs, OnRecordEntryTakesOnlyASixteenBitNumber) {
    struct Case {
        const char* what;
        WORD start;
        std::vector<std::string> typed; // typed in turn, each followed by a click on OK
        // Each refusal shows one message box, so this is also the number of messages expected.
        int refusals;                   // of the texts typed
        int result;
        WORD value;
    } cases[] = {
        {"kept", 7, {}, 0, kCommandOK, 7},
        {"a new number", 0, {"12"}, 0, kCommandOK, 12},
        {"the largest", 0, {"65535"}, 0, kCommandOK, 65535},
        {"letters, then a number", 3, {"abc", "4"}, 1, kCommandOK, 4},
        {"past 16 bits, then empty, then a number", 3, {"65536", "", " 9 "}, 2, kCommandOK, 9},
        {"negative", 3, {"-1", "0"}, 1, kCommandOK, 0},
    };
    for (const Case& c : cases) {
        cOnRecordEntryFieldDialog dialog(&mProgram->app());
        dialog.SetValue(c.start);
        std::string shown;
        std::vector<std::string> messages;
        // The handler is called for the refusal's message box as well as for the dialog itself, so
        // it first asks which kind of window it has. A box left unanswered would keep the dialog
        // behind it from going on.
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                messages.push_back(modal.text());
                modal.press(IDOK);
                return;
            }
            // Read before anything is typed, to prove that the start value reached the edit.
            shown = modal.itemText(kOnRecordEntryValue);
            // With "65536", "" and " 9 " the first two clicks on OK are refused and the third
            // closes the dialog. The last text of a row must therefore be a good one, or Execute
            // would not return.
            for (const std::string& text : c.typed) {
                TypeInto(modal, kOnRecordEntryValue, text);
                testkit::ClickItem(modal.window(), kCommandOK);
            }
            // A row without texts has not clicked OK in the loop and needs this click to close the
            // dialog.
            if (c.typed.empty())
                testkit::ClickItem(modal.window(), kCommandOK);
        });
        EXPECT_EQ(dialog.Execute(), c.result) << c.what;
        EXPECT_EQ(shown, std::to_string(c.start)) << c.what;
        ASSERT_EQ(static_cast<int>(messages.size()), c.refusals) << c.what;
        for (const std::string& m : messages)
            EXPECT_EQ(m, "The value must be a whole number from 0 to 65535.") << c.what;
        WORD value = 0;
        dialog.GetValue(value);
        EXPECT_EQ(value, c.value) << c.what;
    }
}

// Each row starts from the same settings, clicks its boxes, types its texts and closes with its
// button. It checks both directions: what SetValues made the controls show, and what GetValues
// makes of them afterwards.
TEST_F(DesignerDialogs, RulersAndGridShowAndTakeTheSettings) {
    struct Case {
        const char* what;
        std::vector<int> clicks; // check boxes clicked
        std::vector<std::string> typed;
        int refusals;
        // The button that ends the dialog. With Cancel the texts are typed but OK is not clicked
        // after them, so no text is put to Validate by an OK.
        WORD button;
        int result;
        WORD grid, snap, rulers, fit;
        SHORT divisions;
    } cases[] = {
        {"kept", {}, {}, 0, kCommandOK, kCommandOK, 0, 1, 1, 0, 8},
        {"every box turned",
         {kRulersShowGrid, kRulersSnapToGrid, kRulersShowRulers, kRulersFitTextHeights},
         {"16"},
         0,
         kCommandOK,
         kCommandOK,
         1,
         0,
         0,
         1,
         16},
        {"0 divisions refused, then 10",
         {},
         {"0", "10"},
         1,
         kCommandOK,
         kCommandOK,
         0,
         1,
         1,
         0,
         10},
        {"a negative and a word refused",
         {},
         {"-3", "eight", "1"},
         2,
         kCommandOK,
         kCommandOK,
         0,
         1,
         1,
         0,
         1},
        {"cancelled after changes",
         {kRulersShowGrid},
         {"16"},
         0,
         kCommandCancel,
         kCommandCancel,
         1,
         1,
         1,
         0,
         16},
    };
    for (const Case& c : cases) {
        cRulersAndGridsDialog dialog(&mProgram->app());
        // Grid off, snap on, rulers on, fit off, 8 divisions. With every box clicked once the row
        // therefore expects the opposite of each: 1, 0, 0, 1.
        dialog.SetValues(0, 1, 1, 0, 8);
        std::vector<std::string> messages;
        bool shownChecks[4] = {};
        std::string shownDivisions;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                messages.push_back(modal.text());
                modal.press(IDOK);
                return;
            }
            const HWND window = modal.window();
            const int boxes[] = {kRulersShowGrid, kRulersSnapToGrid, kRulersShowRulers,
                                 kRulersFitTextHeights};
            // The states are taken before the clicks below and in the order of the array above,
            // which is also the order in which shownChecks is tested after the dialog has closed.
            for (int i = 0; i < 4; ++i)
                shownChecks[i] = IsDlgButtonChecked(window, boxes[i]) == BST_CHECKED;
            shownDivisions = modal.itemText(kRulersDivisions);
            for (int id : c.clicks)
                ClickBox(window, id);
            for (const std::string& text : c.typed) {
                TypeInto(modal, kRulersDivisions, text);
                // In the row "0", "10" the first OK brings the message and the second closes the
                // dialog.
                if (c.button == kCommandOK)
                    testkit::ClickItem(window, kCommandOK);
            }
            // Closes the dialog where the loop above has not: a row without texts, or one that
            // ends with Cancel. A second click after an accepted OK would go to a window already
            // closed.
            if (c.typed.empty() || c.button != kCommandOK)
                testkit::ClickItem(window, c.button);
        });
        EXPECT_EQ(dialog.Execute(), c.result) << c.what;
        EXPECT_FALSE(shownChecks[0]) << c.what;
        EXPECT_TRUE(shownChecks[1]) << c.what;
        EXPECT_TRUE(shownChecks[2]) << c.what;
        EXPECT_FALSE(shownChecks[3]) << c.what;
        EXPECT_EQ(shownDivisions, "8") << c.what;
        // Stops the test at a wrong count, since the loop below would pass without comparing
        // anything if no message had come.
        ASSERT_EQ(static_cast<int>(messages.size()), c.refusals) << c.what;
        for (const std::string& m : messages)
            EXPECT_EQ(m, "The divisions per unit must be a whole number from 1 to 32767.")
                << c.what;
        // What the dialog holds; a cancelled one is not read by its caller.
        WORD grid = 9, snap = 9, rulers = 9, fit = 9;
        // Neither 9 for a check box nor 0 for the divisions can come from GetValues, which gives 0
        // or 1 and at least 1. A value it failed to write would therefore show.
        SHORT divisions = 0;
        dialog.GetValues(grid, snap, rulers, fit, divisions);
        EXPECT_EQ(grid, c.grid) << c.what;
        EXPECT_EQ(snap, c.snap) << c.what;
        EXPECT_EQ(rulers, c.rulers) << c.what;
        EXPECT_EQ(fit, c.fit) << c.what;
        // The cancelled row expects 16 and a checked grid: Cancel does not put the controls back
        // to what SetValues gave them.
        EXPECT_EQ(divisions, c.divisions) << c.what;
    }
}

class FieldListDialog : public DesignerDialogs {
protected:
    // A layout with field objects for Name and Amount.
    void SetUp() override {
        // The base makes the database first, because the field objects below need the ids it puts
        // into mFieldIds.
        DesignerDialogs::SetUp();
        mLayout = std::make_unique<cGraphicList>(nullptr);
        // Indexes 0 and 2 are Name and Amount, which leaves City as the one field that is not on
        // the layout.
        for (std::size_t f : {std::size_t{0}, std::size_t{2}})
            mLayout->Append(std::make_unique<cDisplayField>(mLayout.get(), cDrawingAttributes{},
                                                            cRect{0, 0, 100, 25}, mFieldIds[f]));
    }
    void TearDown() override {
        // The layout goes first, while the session and the program are still there, in the reverse
        // of the order in which they were made.
        mLayout.reset();
        DesignerDialogs::TearDown();
    }
    std::unique_ptr<cGraphicList> mLayout;
};

// Each row opens the list with a template, a marking flag and a current field, and compares the
// greyed lines, the line it starts on and whether OK is on. Its act then closes the dialog, and
// the result and the field taken are compared.
TEST_F(FieldListDialog, FieldsOnTheLayoutAreGreyedAndCannotBeTaken) {
    struct Case {
        const char* what;
        WORD templateId;
        WORD markUsed;
        int current;             // index of mFieldIds, -1 for none (0x8000), -2 for 0
        std::vector<int> greyed; // lines, sorted by name: Amount, City, Name
        // The line selected when the dialog opens, counted in the sorted list and not in
        // mFieldIds: for Name it is 2, though its index is 0.
        int startLine;
        std::function<void(testkit::Modal&)> act;
        int result;
        int field; // index of mFieldIds, -1: 0
    } cases[] = {
        {"new field: the two on the layout greyed, City taken",
         kTemplateFieldListNew,
         1,
         -2,
         {0, 2},
         0,
         [](testkit::Modal& d) {
             d.selectEntries(kFieldListNames, {1});
             testkit::ClickItem(d.window(), kCommandOK);
         },
         kCommandOK,
         1},
        {"Enter on a greyed entry does nothing; a double-click on it neither",
         kTemplateFieldListNew,
         1,
         -2,
         {0, 2},
         0,
         [](testkit::Modal& d) {
             testkit::PressKey(GetDlgItem(d.window(), kFieldListNames), VK_RETURN);
             d.doubleClickEntry(kFieldListNames, 2);
             d.doubleClickEntry(kFieldListNames, 1);
         },
         kCommandOK,
         1},
        {"change of field: every field on the layout greyed",
         kTemplateFieldListChange,
         1,
         -1,
         {0, 2},
         0,
         [](testkit::Modal& d) { testkit::ClickItem(d.window(), kCommandCancel); },
         kCommandCancel,
         0},
        {"the current field's own name is not greyed and is where it starts",
         kTemplateFieldListChange,
         1,
         2,
         {2},
         0,
         [](testkit::Modal& d) { testkit::PressKey(d.window(), VK_RETURN); },
         kCommandOK,
         2},
        {"current Name starts on Name, not at its index on the layout",
         kTemplateFieldListChange,
         1,
         0,
         {0},
         2,
         [](testkit::Modal& d) { testkit::PressKey(d.window(), VK_RETURN); },
         kCommandOK,
         0},
        {"nothing greyed without markUsed",
         kTemplateFieldListNew,
         0,
         -2,
         {},
         0,
         [](testkit::Modal& d) { d.doubleClickEntry(kFieldListNames, 2); },
         kCommandOK,
         0},
    };
    for (const Case& c : cases) {
        // Turns the row's number into what the dialog is given: 0 or more picks a real field id,
        // -1 the mark for no current field, and -2 plain 0. The ids are known only once SetUp has
        // run, so the table holds indexes.
        const WORD current = c.current >= 0    ? mFieldIds[static_cast<std::size_t>(c.current)]
                             : c.current == -1 ? kNoCurrentField
                                               : 0;
        cFieldListDialog dialog(&mProgram->app(), mSession.get(), mLayout.get(), c.templateId,
                                c.markUsed, current);
        std::vector<testkit::ListEntry> entries;
        bool okAtStart = false;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            // The list and the state of OK are copied before act runs, since act closes the dialog
            // and its controls go with it.
            entries = modal.listEntries(kFieldListNames);
            okAtStart = modal.isEnabled(kCommandOK);
            c.act(modal);
        });
        const int result = dialog.Execute();
        EXPECT_EQ(result, c.result) << c.what;
        std::vector<std::string> names;
        std::vector<int> greyed;
        // Stays -1 if no line is selected, which matches no row, so a list that opens without a
        // selection fails.
        int start = -1;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            names.push_back(entries[i].text);
            if (entries[i].greyed)
                greyed.push_back(static_cast<int>(i));
            if (entries[i].selected)
                start = static_cast<int>(i);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Amount", "City", "Name"})) << c.what;
        EXPECT_EQ(greyed, c.greyed) << c.what;
        EXPECT_EQ(start, c.startLine) << c.what;
        // OK must be on exactly when the starting line can be taken. With {0, 2} greyed and start
        // 0 it is off; with {0} greyed and start 2 it is on.
        const bool startGreyed =
            std::find(c.greyed.begin(), c.greyed.end(), c.startLine) != c.greyed.end();
        EXPECT_EQ(okAtStart, !startGreyed) << c.what;
        // Only an accepted dialog has its field compared, so the field given in the cancelled row
        // is not looked at.
        if (result == kCommandOK) {
            EXPECT_EQ(dialog.GetSelectedField(), mFieldIds[static_cast<std::size_t>(c.field)])
                << c.what;
        }
    }
}

class FieldListInDatabaseOrder : public DatabaseFixture {
protected:
    FieldListInDatabaseOrder() : DatabaseFixture({"Name", "City", "Amount"}, 1) {}
};

TEST_F(FieldListInDatabaseOrder, ListsTheFieldsAsTheDatabaseHoldsThem) {
    // Without a layout no field counts as used, so although marking is asked for, OK can take the
    // line the list starts on.
    cFieldListDialog dialog(&mProgram->app(), mSession.get(), nullptr, kTemplateFieldListNew, 1, 0);
    std::vector<testkit::ListEntry> entries;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        entries = modal.listEntries(kFieldListNames);
        testkit::ClickItem(modal.window(), kCommandOK);
    });
    EXPECT_EQ(dialog.Execute(), kCommandOK);
    // Checked before the entries are indexed, as a shorter list would be read past its end. With
    // sort order 1 the lines follow the order in which the fields were made: Name, City, Amount.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "Name");
    EXPECT_EQ(entries[2].text, "Amount");
    EXPECT_EQ(dialog.GetSelectedField(), mFieldIds[0]);
}

// The program runs here without a database. The dialog must still open and be left with Cancel.
TEST(FieldListWithoutSession, IsEmptyAndOkIsOff) {
    designertest::ProgramApp program;
    cFieldListDialog dialog(&program.app(), nullptr, nullptr, kTemplateFieldListNew, 1, 0);
    // Starts as true, so that the test also fails if the handler never ran.
    bool ok = true;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        ok = modal.isEnabled(kCommandOK);
        EXPECT_TRUE(modal.listEntries(kFieldListNames).empty());
        // Enter must not act as OK while that button is off. Had it closed the dialog, Execute
        // would not answer with the Cancel clicked next.
        testkit::PressKey(modal.window(), VK_RETURN);
        testkit::ClickItem(modal.window(), kCommandCancel);
    });
    EXPECT_EQ(dialog.Execute(), kCommandCancel);
    EXPECT_FALSE(ok);
    EXPECT_EQ(dialog.GetSelectedField(), 0);
}

} // namespace
