// The fields of a new layout chosen as the user chooses them: entries
// clicked and double-clicked in the lists, the buttons pressed with the
// mouse, their enabled states and the greyed entries read as shown.
#include "designer/designer_ids.h"
#include "designer/new_layout_dialog.h"
#include "designer/tests/designer_env.h"

#include "shell/app/vantor_app.h"

#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using designertest::DatabaseFixture;

// A copy of what the dialog shows at one moment. It is taken while the dialog is open, so that the
// tests can compare it after the controls are gone.
struct Shown {
    std::vector<std::string> offered;
    // Line numbers in the offered list, counted from 0, not names or field ids. chosenSelected
    // holds the same for the chosen list.
    std::vector<int> greyed;
    std::vector<std::string> chosen;
    std::vector<int> chosenSelected;
    bool add = false;
    bool remove = false;
    bool addAll = false;
    bool removeAll = false;
    int focus = 0; // the id of the control with the focus
};

Shown Read(testkit::Modal& dialog) {
    Shown shown;
    const std::vector<testkit::ListEntry> offered = dialog.listEntries(kChooserFieldList);
    for (std::size_t i = 0; i < offered.size(); ++i) {
        shown.offered.push_back(offered[i].text);
        if (offered[i].greyed)
            shown.greyed.push_back(static_cast<int>(i));
    }
    const std::vector<testkit::ListEntry> chosen = dialog.listEntries(kChooserChosenList);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        shown.chosen.push_back(chosen[i].text);
        if (chosen[i].selected)
            shown.chosenSelected.push_back(static_cast<int>(i));
    }
    shown.add = dialog.isEnabled(kChooserAdd);
    shown.remove = dialog.isEnabled(kChooserRemove);
    shown.addAll = dialog.isEnabled(kChooserAddAll);
    shown.removeAll = dialog.isEnabled(kChooserRemoveAll);
    // GetFocus sees only windows of the calling thread and gives null when none of them has the
    // focus; the copy then holds 0.
    const HWND focus = GetFocus();
    shown.focus = focus ? GetDlgCtrlID(focus) : 0;
    return shown;
}

// Toggles the entries of a list of several choices with the mouse until
// exactly `lines` are selected.
void SelectExactly(testkit::Modal& dialog, int id, const std::vector<int>& lines) {
    const std::vector<testkit::ListEntry> entries = dialog.listEntries(id);
    std::vector<int> toggles;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool wanted =
            std::find(lines.begin(), lines.end(), static_cast<int>(i)) != lines.end();
        if (wanted != entries[i].selected)
            toggles.push_back(static_cast<int>(i));
    }
    dialog.selectEntries(id, toggles);
}

// With sort order 1 the lines of the offered list match the indexes of mFieldIds: Name 0, City 1,
// Amount 2, Zip 3, Phone 4. The tests use the same numbers for both.
class NewLayoutDialog : public DatabaseFixture {
protected:
    // The fields in the database's order.
    NewLayoutDialog() : DatabaseFixture({"Name", "City", "Amount", "Zip", "Phone"}, 1) {}

    // Runs the chooser of a new form, the handler working it; answers its result.
    int Run(const std::function<void(testkit::Modal&)>& work, WORD option = 1) {
        cNewLayoutDlg dialog(&mProgram->app(), mSession.get(), kTemplateNewForm, option);
        testkit::ModalDriver driver([&](testkit::Modal& modal) { work(modal); });
        const int result = dialog.Execute();
        // Copied into the fixture because the dialog ends with this call. The answers are read
        // whatever the result, so after Cancel too.
        mIds = dialog.GetSelectedNames();
        mChoice = dialog.GetChoice();
        mChosenCount = dialog.GetChosenCount();
        return result;
    }
    // Turns field indexes into ids, keeping their order, and widens them to the DWORDs that
    // GetSelectedNames answers with, so that the two can be compared directly.
    std::vector<DWORD> Ids(std::initializer_list<int> fields) const {
        std::vector<DWORD> ids;
        for (int f : fields)
            ids.push_back(mFieldIds[static_cast<std::size_t>(f)]);
        return ids;
    }

    std::vector<DWORD> mIds;
    WORD mChoice = 0;
    WORD mChosenCount = 0;
};

// Reads the chooser untouched and then accepts it as it is.
TEST_F(NewLayoutDialog, OpensWithEveryFieldOfferedAndTheFirstSelected) {
    Shown shown;
    std::vector<testkit::ListEntry> offered;
    const int result = Run([&](testkit::Modal& dialog) {
        shown = Read(dialog);
        offered = dialog.listEntries(kChooserFieldList);
        testkit::ClickItem(dialog.window(), kCommandOK);
    });
    EXPECT_EQ(result, kCommandOK);
    EXPECT_EQ(shown.offered, (std::vector<std::string>{"Name", "City", "Amount", "Zip", "Phone"}));
    ASSERT_FALSE(offered.empty());
    EXPECT_TRUE(offered[0].selected);
    EXPECT_TRUE(shown.greyed.empty());
    EXPECT_TRUE(shown.chosen.empty());
    // Add is on because an offered field is selected, and Add All because fields are left to add.
    // The two Remove buttons are off while nothing is chosen.
    EXPECT_TRUE(shown.add);
    EXPECT_FALSE(shown.remove);
    EXPECT_TRUE(shown.addAll);
    EXPECT_FALSE(shown.removeAll);
    // OK with nothing chosen is taken: no fields.
    EXPECT_TRUE(mIds.empty());
    EXPECT_EQ(mChoice, kChoiceChecked);
}

// The steps run one after another in a single dialog, so each expected state builds on those
// before it. Moving or dropping a step changes what the later ones must show.
TEST_F(NewLayoutDialog, AddedFieldsAreGreyedAndKeepTheOrderTheyWereAddedIn) {
    struct Step {
        const char* what;
        std::function<void(testkit::Modal&)> act;
        std::vector<std::string> chosen;
        std::vector<int> greyed;
        std::vector<int> chosenSelected;
        bool add, remove, addAll, removeAll;
    };
    const std::vector<Step> steps = {
        {"Amount and Phone added together, in the list's order",
         [](testkit::Modal& d) {
             SelectExactly(d, kChooserFieldList, {4, 2});
             testkit::ClickItem(d.window(), kChooserAdd);
         },
         {"Amount", "Phone"},
         {2, 4},
         {0, 1},
         false,
         true,
         true,
         true},
        {"only greyed fields selected: Add is off",
         [](testkit::Modal& d) { SelectExactly(d, kChooserFieldList, {2}); },
         {"Amount", "Phone"},
         {2, 4},
         {0, 1},
         false,
         true,
         true,
         true},
        {"a double-click on a greyed field adds nothing (the chosen are let go)",
         [](testkit::Modal& d) { d.doubleClickEntry(kChooserFieldList, 4); },
         {"Amount", "Phone"},
         {2, 4},
         {},
         false,
         false,
         true,
         true},
        {"City by a double-click",
         [](testkit::Modal& d) {
             // Clears what the earlier steps left selected, so that the double-click works on City
             // alone.
             SelectExactly(d, kChooserFieldList, {});
             d.doubleClickEntry(kChooserFieldList, 1);
         },
         {"Amount", "Phone", "City"},
         {1, 2, 4},
         {2},
         false,
         true,
         true,
         true},
        {"Add All adds the rest in the list's order, those selected",
         [](testkit::Modal& d) { testkit::ClickItem(d.window(), kChooserAddAll); },
         {"Amount", "Phone", "City", "Name", "Zip"},
         {0, 1, 2, 3, 4},
         {3, 4},
         false,
         true,
         false,
         true},
    };
    std::vector<Shown> seen;
    int result = Run([&](testkit::Modal& dialog) {
        for (const Step& step : steps) {
            step.act(dialog);
            // One copy for each step, compared only after the dialog has closed.
            seen.push_back(Read(dialog));
        }
        testkit::ClickItem(dialog.window(), kCommandOK);
    });
    EXPECT_EQ(result, kCommandOK);
    // The loop below indexes both lists with one counter, and seen[0] and seen.back() need at
    // least one entry.
    ASSERT_EQ(seen.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        EXPECT_EQ(seen[i].chosen, s.chosen) << s.what;
        EXPECT_EQ(seen[i].greyed, s.greyed) << s.what;
        EXPECT_EQ(seen[i].chosenSelected, s.chosenSelected) << s.what;
        EXPECT_EQ(seen[i].add, s.add) << s.what;
        EXPECT_EQ(seen[i].remove, s.remove) << s.what;
        EXPECT_EQ(seen[i].addAll, s.addAll) << s.what;
        EXPECT_EQ(seen[i].removeAll, s.removeAll) << s.what;
    }
    EXPECT_EQ(seen[0].focus, kChooserFieldList) << "Add leaves the focus on the fields offered";
    EXPECT_EQ(seen.back().focus, kChooserChosenList) << "Add All moves it to the chosen";
    // Amount, Phone, City, Name, Zip: the ids come in the order of adding, not in that of the
    // database.
    EXPECT_EQ(mIds, Ids({2, 4, 1, 0, 3}));
    EXPECT_EQ(mChosenCount, 5);
}

TEST_F(NewLayoutDialog, RemovingSelectsTheLineBeforeTheFirstRemoved) {
    struct Case {
        const char* what;
        std::vector<int> remove; // lines of the chosen list, all five chosen
        std::vector<std::string> left;
        std::vector<int> selected;
        int focus;
    } cases[] = {
        {"lines 2 and 4: line 1", {2, 4}, {"Name", "City", "Zip"}, {1}, kChooserChosenList},
        {"line 0: the new line 0",
         {0},
         {"City", "Amount", "Zip", "Phone"},
         {0},
         kChooserChosenList},
        {"every line: the focus to the fields", {0, 1, 2, 3, 4}, {}, {}, kChooserFieldList},
    };
    for (const Case& c : cases) {
        Shown shown;
        Run([&](testkit::Modal& dialog) {
            testkit::ClickItem(dialog.window(), kChooserAddAll);
            // Add All leaves the fields it added selected, so the lines that are to stay must be
            // let go before Remove is clicked.
            SelectExactly(dialog, kChooserChosenList, c.remove);
            testkit::ClickItem(dialog.window(), kChooserRemove);
            shown = Read(dialog);
            testkit::ClickItem(dialog.window(), kCommandCancel);
        });
        EXPECT_EQ(shown.chosen, c.left) << c.what;
        EXPECT_EQ(shown.chosenSelected, c.selected) << c.what;
        // A field is greyed in the offered list just as long as it is chosen. With three left
        // chosen, three must be greyed and the two removed can be added again.
        EXPECT_EQ(shown.greyed.size(), c.left.size()) << c.what << ": the rest offered again";
        EXPECT_EQ(shown.focus, c.focus) << c.what;
        // While a line is left, one is selected, so Remove stays on; with the list empty both
        // Remove buttons go off.
        EXPECT_EQ(shown.remove, !c.left.empty()) << c.what;
        EXPECT_EQ(shown.removeAll, !c.left.empty()) << c.what;
        // Each row gives back at least one field, so there is always something for Add All to add.
        EXPECT_TRUE(shown.addAll) << c.what;
    }
}

TEST_F(NewLayoutDialog, ADoubleClickOnAChosenFieldAndRemoveAllGiveThemBack) {
    Shown afterDouble;
    Shown afterAll;
    Run([&](testkit::Modal& dialog) {
        testkit::ClickItem(dialog.window(), kChooserAddAll);
        // With all five still selected, the double-click could not be shown to act on its own line
        // only.
        SelectExactly(dialog, kChooserChosenList, {});
        dialog.doubleClickEntry(kChooserChosenList, 3);
        afterDouble = Read(dialog);
        testkit::ClickItem(dialog.window(), kChooserRemoveAll);
        afterAll = Read(dialog);
        testkit::ClickItem(dialog.window(), kCommandOK);
    });
    EXPECT_EQ(afterDouble.chosen, (std::vector<std::string>{"Name", "City", "Amount", "Phone"}));
    EXPECT_EQ(afterDouble.greyed, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_TRUE(afterAll.chosen.empty());
    EXPECT_TRUE(afterAll.greyed.empty());
    EXPECT_FALSE(afterAll.remove);
    EXPECT_FALSE(afterAll.removeAll);
    EXPECT_EQ(afterAll.focus, kChooserFieldList);
    // OK after Remove All is accepted and answers with no ids, as it does when nothing was chosen
    // at all.
    EXPECT_TRUE(mIds.empty());
}

TEST_F(NewLayoutDialog, CancelAndTheCheckBoxAsTheUserLeavesThem) {
    struct Case {
        const char* what;
        WORD option;
        // Whether the check box is clicked once, which turns the state that `option` gave it at
        // the start.
        bool clickBox;
        WORD button;
        int result;
        WORD choice;
    } cases[] = {
        {"checked at the start", 1, false, kCommandOK, kCommandOK, kChoiceChecked},
        {"unchecked at the start", 0, false, kCommandOK, kCommandOK, kChoiceUnchecked},
        {"unchecked by a click", 1, true, kCommandOK, kCommandOK, kChoiceUnchecked},
        {"cancelled", 1, false, kCommandCancel, kCommandCancel, kChoiceChecked},
    };
    for (const Case& c : cases) {
        const int result = Run(
            [&](testkit::Modal& dialog) {
                // Adds the field selected at the opening, Name. Each row therefore expects
                // Ids({0}).
                testkit::ClickItem(dialog.window(), kChooserAdd);
                if (c.clickBox) {
                    // On the box itself, as the user clicks it.
                    const HWND box = GetDlgItem(dialog.window(), kChooserOption);
                    testkit::Click(box, 5, 5);
                }
                testkit::ClickItem(dialog.window(), c.button);
            },
            c.option);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(mChoice, c.choice) << c.what;
        // Holds for the cancelled row as well: the dialog still answers with what was chosen, so a
        // caller has to look at the result of Execute first.
        EXPECT_EQ(mIds, Ids({0})) << c.what;
    }
}

TEST_F(NewLayoutDialog, AChosenFieldNoLongerThereGivesIdZero) {
    Run([&](testkit::Modal& dialog) {
        // All five are chosen while City still exists, so the dialog holds an entry for it when
        // the field goes.
        testkit::ClickItem(dialog.window(), kChooserAddAll);
        // The field goes while the dialog is open.
        mSession->GetDatabase()->FieldAttrOp1096(mFieldIds[1]);
        testkit::ClickItem(dialog.window(), kCommandOK);
    });
    // The missing City keeps its place as 0 and is not dropped. The answer still has five entries,
    // and the other four stay at their positions; whoever reads the ids must expect a 0 among
    // them.
    EXPECT_EQ(mIds,
              (std::vector<DWORD>{mFieldIds[0], 0, mFieldIds[2], mFieldIds[3], mFieldIds[4]}));
}

// A database without a single field; the sort order makes no difference here.
class EmptyDatabase : public DatabaseFixture {
protected:
    EmptyDatabase() : DatabaseFixture({}, 0) {}
};

TEST_F(EmptyDatabase, OffersNothingAndEveryButtonIsOff) {
    cNewLayoutDlg dialog(&mProgram->app(), mSession.get(), kTemplateNewForm, 1);
    Shown shown;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        shown = Read(modal);
        // Enter is taken as OK, although there is nothing to choose from.
        testkit::PressKey(modal.window(), VK_RETURN);
    });
    EXPECT_EQ(dialog.Execute(), kCommandOK);
    EXPECT_TRUE(shown.offered.empty());
    EXPECT_TRUE(shown.chosen.empty());
    // With both lists empty, none of the four buttons has anything to work on. OK still closes the
    // dialog, and the answer is an empty list.
    EXPECT_FALSE(shown.add);
    EXPECT_FALSE(shown.remove);
    EXPECT_FALSE(shown.addAll);
    EXPECT_FALSE(shown.removeAll);
    EXPECT_TRUE(dialog.GetSelectedNames().empty());
}

} // namespace
