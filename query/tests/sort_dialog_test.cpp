// The sort dialog driven headless on the real engine and resource library:
// keys added, removed, moved and turned with the controls' states the user
// sees; stored sorts picked, saved and deleted; the names the task ends
// with on OK; the reserved names standing for the owner's and the
// database's sorts.

#include "query/owner_draw_sort_list_box.h"
#include "query/owner_draw_sort_object.h"
#include "query/query_ids.h"
#include "query/sort_spec_dialog.h"
#include "query/tests/query_env.h"
#include "query/tests/query_fixture.h"

#include "engine/session/db_task.h"

#include "foundation/core/app_resources.h"
#include "shell/app/vantor_app.h"

#include "controls/lists/owner_draw_list_box.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Takes the expected text from the resource library, so the tests hold no copy of the reserved
// names. The fixture must have set the application's resource module first.
std::string TaskText(long text) {
    return AppResourceModule().LoadGroupString(kGroupQueryTasks, text).Str();
}

bool Enabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
}

// Picks row `row` of a list with the keyboard, as the user does.
void Pick(HWND dialog, int id, int row) {
    // Home goes to row 0 and each Down goes one row further, so row 2 takes Home, Down, Down. The
    // list passes through the rows between, which ChooseRow avoids. A row of -1 or 0 sends no Down
    // and ends on row 0.
    const HWND list = GetDlgItem(dialog, id);
    SetFocus(list);
    testkit::PressKey(list, VK_HOME);
    for (int i = 0; i < row; ++i)
        testkit::PressKey(list, VK_DOWN);
    testkit::Pump();
}

// The text must match the whole line; the first of equal lines wins, and -1 means that no line has
// it.
int Row(HWND dialog, int id, const std::string& text) {
    const auto lines = querytest::ListLines(dialog, id);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text)
            return static_cast<int>(i);
    return -1;
}

// Adds the field of that label as a key.
void AddField(testkit::Modal& m, const std::string& label) {
    // The pick works in the field list and leaves the key list's selection alone, which decides
    // where the new key goes.
    Pick(m.window(), kSortFieldList, Row(m.window(), kSortFieldList, label));
    m.press(kSortAdd);
    testkit::Pump();
}

// Runs the sort dialog on the fixture's database. A test fills the owner's and the database's
// sorts if it needs them, builds the dialog with Op(), and hands Run a function that acts as the
// user while the dialog is open.
class SortDialog : public querytest::QueryDialogFixture {
protected:
    // Copies the two pointers at the time of the call, so mOwnerSpec and mDatabaseSpec must be
    // filled before the dialog is built. One left unset is passed on as null, which stands for no
    // such sort.
    cObject* Op() {
        mOwner.owner = mOwnerSpec.get();
        mOwner.database = mDatabaseSpec.get();
        return &mOwner;
    }

    // Runs the dialog with `act` driving it; message boxes are answered
    // with `answer` and counted.
    int Run(cSortSpecDlg& dialog, const std::function<void(testkit::Modal&)>& act,
            int answer = IDNO) {
        // The driver's function is called for each modal window, so it has to tell three kinds
        // apart: a message box, the dialog under test, which is the first other window, and any
        // dialog opened from within it.
        bool acted = false;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(m.text());
                m.press(answer);
                return;
            }
            if (acted) { // a dialog of the task manager's
                nested(m);
                return;
            }
            // Set before act runs, because act can itself open another dialog. That call comes in
            // while act is still at work and must go to nested.
            acted = true;
            act(m);
            // Execute returns only when the dialog has ended, so a test that does not press OK or
            // Cancel itself gets a cancel here.
            if (!m.ended())
                m.press(kCommandCancel);
        });
        return dialog.Execute();
    }
    // Stores a sort whose levels follow the order of the keys, counted from 1. With {{mCity,
    // true}, {mName, false}} City gets level 1 ascending and Name level 2 descending.
    void StoreSort(const char* name, std::initializer_list<std::pair<WORD, bool>> keys) {
        cDbSortTask task(mSession.get());
        WORD level = 0;
        for (const auto& [field, ascending] : keys)
            task.GetSortSpec().PutSortEntry(field, ++level, ascending);
        ASSERT_EQ(task.StoreEntry(name, 0, 0), 0) << name;
    }
    cOwnerDrawSortListBox* Keys(cSortSpecDlg& dialog) {
        return ObjectCast<cOwnerDrawSortListBox>(dialog.GetItem(kSortKeyList));
    }

    // Holds plain pointers into the two sorts below, which own the objects.
    querytest::SortOwner mOwner;
    std::unique_ptr<cDbSortSpec> mOwnerSpec;
    std::unique_ptr<cDbSortSpec> mDatabaseSpec;
    // The texts of the message boxes in the order they came up. Tests check the count to see
    // whether the dialog asked a question.
    std::vector<std::string> boxes;
    // Handles each window after the dialog under test that is not a message box. A test that
    // expects such a dialog puts its own function here before Run.
    std::function<void(testkit::Modal&)> nested = [](testkit::Modal& m) { m.press(3); };
};

// With no key there is nothing to clear, remove or turn. The direction still shows Ascending,
// though both direction buttons are disabled.
TEST_F(SortDialog, OpensOnAnEmptySortWithOnlyAddEnabled) {
    cDbSortSpec empty(mSession.get());
    cSortSpecDlg dialog(Op(), mSession.get(), empty);
    Run(dialog, [&](testkit::Modal& m) {
        const HWND w = m.window();
        EXPECT_TRUE(querytest::ListLines(w, kSortKeyList).empty());
        // The fields stand in the order the fixture created them, which later tests rely on when
        // they use row numbers.
        EXPECT_EQ(querytest::ListLines(w, kSortFieldList),
                  (std::vector<std::string>{"Name", "City", "Amount"}));
        EXPECT_FALSE(Enabled(w, kSortClear));
        EXPECT_FALSE(Enabled(w, kSortRemove));
        EXPECT_TRUE(Enabled(w, kSortAdd));
        EXPECT_FALSE(Enabled(w, kSortAscending));
        EXPECT_FALSE(Enabled(w, kSortDescending));
        EXPECT_TRUE(m.isChecked(kSortAscending));
        // The database is fresh, so only the reserved names are listed and no stored sort follows
        // them.
        EXPECT_EQ(querytest::ListLines(w, kSortTaskNames),
                  (std::vector<std::string>{TaskText(kTextNameNew), TaskText(kTextNameCurrent)}));
    });
}

TEST_F(SortDialog, AddingRemovingAndMovingKeys) {
    cDbSortSpec empty(mSession.get());
    cSortSpecDlg dialog(Op(), mSession.get(), empty);
    const int result = Run(dialog, [&](testkit::Modal& m) {
        const HWND w = m.window();
        // No key selected: appended; a key selected: inserted after it.
        AddField(m, "City");
        AddField(m, "Amount");
        // Row 0 is City, so Name goes in at row 1 and pushes Amount down to row 2.
        Pick(w, kSortKeyList, 0);
        AddField(m, "Name");
        EXPECT_EQ(querytest::ListLines(w, kSortKeyList),
                  (std::vector<std::string>{"City", "Name", "Amount"}));
        EXPECT_FALSE(Enabled(w, kSortAdd)) << "every field is a key";
        // A field that becomes a key is greyed in the field list but keeps its row. That is why
        // row 1 can still be read as City after the removal further down.
        auto* fields = ObjectCast<cOwnerDrawStrListBox>(dialog.GetItem(kSortFieldList));
        for (int i = 0; i < fields->GetCount(); ++i)
            EXPECT_EQ(fields->GetEntryAt(i)->GetEnabled(), 0) << "greyed " << i;
        EXPECT_TRUE(Enabled(w, kSortClear));

        // Up and Down move the selected key; it stays selected.
        Pick(w, kSortKeyList, 2);
        // Row 2 is Amount, which goes up to row 1. The selection goes with it, so the presses that
        // follow need no new pick.
        m.press(kSortUp);
        testkit::Pump();
        EXPECT_EQ(querytest::ListLines(w, kSortKeyList),
                  (std::vector<std::string>{"City", "Amount", "Name"}));
        m.press(kSortUp);
        // The press before brought Amount to row 0, so this one finds it at the top and changes
        // nothing.
        m.press(kSortUp);
        testkit::Pump();
        EXPECT_EQ(querytest::ListLines(w, kSortKeyList),
                  (std::vector<std::string>{"Amount", "City", "Name"}));
        m.press(kSortDown);
        testkit::Pump();
        EXPECT_EQ(querytest::ListLines(w, kSortKeyList),
                  (std::vector<std::string>{"City", "Amount", "Name"}));

        // Descending for the selected key.
        Pick(w, kSortKeyList, 1);
        m.press(kSortDescending);
        testkit::Pump();

        // Removing the first key selects the new first.
        Pick(w, kSortKeyList, 0);
        m.press(kSortRemove);
        testkit::Pump();
        EXPECT_EQ(querytest::ListLines(w, kSortKeyList),
                  (std::vector<std::string>{"Amount", "Name"}));
        // City was at row 0 and Amount has moved up into its place, so the same row number now
        // selects another key.
        EXPECT_EQ(SendMessage(GetDlgItem(w, kSortKeyList), LB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(fields->GetEntryAt(1)->GetEnabled(), 1) << "City is free again";
        m.press(kCommandOK);
    });
    ASSERT_EQ(result, kCommandOK);
    // Levels come from the final order of the rows and not from the order of adding: Amount was
    // added second but ends at level 1, because City above it was removed. Its descending
    // direction stayed with it.
    cDbSortSpec& spec = dialog.GetSortSpec();
    EXPECT_EQ(spec.GetSortLevel(mAmount), 1);
    EXPECT_EQ(spec.GetSortAscending(mAmount), 0);
    EXPECT_EQ(spec.GetSortLevel(mName), 2);
    EXPECT_EQ(spec.GetSortAscending(mName), 1);
    EXPECT_EQ(spec.FieldHasValue(mCity), 0);
    EXPECT_EQ(std::string(dialog.GetTask().GetRecord().name), TaskText(kTextNameNew))
        << "a new sort keeps its reserved name";
}

TEST_F(SortDialog, CtrlUpAndDownInTheKeyListMoveTheSelectedKey) {
    cDbSortSpec empty(mSession.get());
    cSortSpecDlg dialog(Op(), mSession.get(), empty);
    Run(dialog, [&](testkit::Modal& m) {
        const HWND w = m.window();
        const HWND keys = GetDlgItem(w, kSortKeyList);
        for (const char* field : {"City", "Amount", "Name"})
            AddField(m, field);
        Pick(w, kSortKeyList, 1);
        // Makes Amount the one descending key. From here on the checked direction button tells
        // which key the dialog takes as selected: Descending for Amount, Ascending for the other
        // two.
        m.press(kSortDescending);
        testkit::Pump();
        Pick(w, kSortKeyList, 2);
        EXPECT_EQ(SendMessage(keys, LB_GETCURSEL, 0, 0), 2) << "plain arrows move the selection";
        EXPECT_TRUE(m.isChecked(kSortAscending)) << "the selection was told to the dialog";

        // One key press with Ctrl held, and the list's lines and selected row expected after it.
        struct Step {
            const char* what;
            int key;
            std::vector<std::string> lines;
            int selected;
        };
        // Each step starts from the state the one before left, so their order matters. Name begins
        // at row 2, goes to 1 and 0, stays at 0, and comes back to 1.
        const Step steps[] = {
            {"Ctrl+Up moves the last key up", VK_UP, {"City", "Name", "Amount"}, 1},
            {"again, to the top", VK_UP, {"Name", "City", "Amount"}, 0},
            {"at the top it stays", VK_UP, {"Name", "City", "Amount"}, 0},
            {"Ctrl+Down moves it back down", VK_DOWN, {"City", "Name", "Amount"}, 1},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            testkit::PressKey(keys, s.key, testkit::kControl);
            testkit::Pump();
            EXPECT_EQ(querytest::ListLines(w, kSortKeyList), s.lines);
            EXPECT_EQ(SendMessage(keys, LB_GETCURSEL, 0, 0), s.selected);
        }
        // Name is selected at row 1, so a Down without Ctrl goes on to row 2, Amount, and the
        // dialog must switch to Descending.
        testkit::PressKey(keys, VK_DOWN);
        testkit::Pump();
        EXPECT_EQ(SendMessage(keys, LB_GETCURSEL, 0, 0), 2) << "a plain Down moves the selection";
        EXPECT_EQ(querytest::ListLines(w, kSortKeyList),
                  (std::vector<std::string>{"City", "Name", "Amount"}))
            << "and no key";
        EXPECT_TRUE(m.isChecked(kSortDescending)) << "the new selection was told to the dialog";
    });
}

TEST_F(SortDialog, RemovingTheOnlyKeyResetsTheButtons) {
    cDbSortSpec spec(mSession.get());
    // The key is descending so that the return to Ascending after the removal can be seen.
    spec.PutSortEntry(mCity, 1, false);
    cSortSpecDlg dialog(Op(), mSession.get(), spec);
    Run(dialog, [&](testkit::Modal& m) {
        const HWND w = m.window();
        EXPECT_EQ(querytest::ListLines(w, kSortKeyList), (std::vector<std::string>{"City"}));
        // No row has been picked yet: the dialog shows the only key's direction as soon as it
        // opens.
        EXPECT_TRUE(m.isChecked(kSortDescending));
        EXPECT_TRUE(Enabled(w, kSortDescending));
        m.press(kSortRemove);
        testkit::Pump();
        EXPECT_TRUE(querytest::ListLines(w, kSortKeyList).empty());
        EXPECT_FALSE(Enabled(w, kSortClear));
        EXPECT_FALSE(Enabled(w, kSortRemove));
        EXPECT_TRUE(Enabled(w, kSortAdd));
        EXPECT_FALSE(Enabled(w, kSortAscending));
        EXPECT_TRUE(m.isChecked(kSortAscending));
    });
    // Run has cancelled the dialog by now, so this is the state left by the removal and the cancel
    // together.
    EXPECT_EQ(dialog.GetUnchanged(), 1);
}

TEST_F(SortDialog, NamesTheTaskEndsWithOnOk) {
    StoreSort("By City", {{mCity, true}, {mName, false}});
    struct Case {
        const char* what;
        const char* start; // the task's name; null: a new sort
        bool turn;         // turn the first key's direction
        bool add;          // add a key
        // The name expected on the task's record once OK has closed the dialog.
        std::string name;
    };
    // Turning a key leaves a stored sort under its own name, but a further key makes it a
    // different sort, which goes under the reserved current name. A new sort keeps its reserved
    // name in both cases.
    const Case cases[] = {
        {"a stored sort turned keeps its name", "By City", true, false, "By City"},
        {"a stored sort with a key added", "By City", false, true, TaskText(kTextNameCurrent)},
        {"a new sort untouched", nullptr, false, false, TaskText(kTextNameNew)},
        {"a new sort keeps its reserved name", nullptr, false, true, TaskText(kTextNameNew)},
    };
    for (const Case& c : cases) {
        cDbSortTask task(mSession.get());
        // A result of 0 means the stored sort was found and the task now holds it. Without a start
        // name the task stays empty, as for a new sort.
        if (c.start) {
            ASSERT_EQ(task.FindByNameAndNumber(c.start, 0), 0);
        }
        cSortSpecDlg dialog(Op(), mSession.get(), task);
        // The dialog's record is given the reserved name by hand, before Run, so that the case
        // starts as a new sort.
        if (!c.start)
            std::strcpy(dialog.GetTask().GetRecord().name, TaskText(kTextNameNew).c_str());
        Run(dialog, [&](testkit::Modal& m) {
            // Only a list with a key has a row to pick. In the stored sort row 0 is City, which is
            // ascending, so pressing Descending does change it.
            if (c.turn && !querytest::ListLines(m.window(), kSortKeyList).empty()) {
                Pick(m.window(), kSortKeyList, 0);
                m.press(kSortDescending);
            }
            // Amount is not a key of the stored sort, so it can be added in each of these cases.
            if (c.add)
                AddField(m, "Amount");
            m.press(kCommandOK);
        });
        EXPECT_EQ(std::string(dialog.GetTask().GetRecord().name), c.name) << c.what;
    }
}

TEST_F(SortDialog, PickingNamesLoadsStoredAndStandInSorts) {
    StoreSort("By City", {{mCity, false}});
    // The two sorts have different keys, so the key list tells which one a reserved name stands
    // for: Name alone would be the owner's, Amount and City the database's.
    mOwnerSpec = std::make_unique<cDbSortSpec>(mSession.get());
    mOwnerSpec->PutSortEntry(mName, 1, true);
    mDatabaseSpec = std::make_unique<cDbSortSpec>(mSession.get());
    mDatabaseSpec->PutSortEntry(mAmount, 1, false);
    mDatabaseSpec->PutSortEntry(mCity, 2, true);
    cDbSortSpec empty(mSession.get());
    cSortSpecDlg dialog(Op(), mSession.get(), empty);
    Run(dialog, [&](testkit::Modal& m) {
        const HWND w = m.window();
        // The owner's name is not listed here, although the owner has a sort. It takes the place
        // of the new name only in the naming mode tested further down.
        EXPECT_EQ(querytest::ListLines(w, kSortTaskNames),
                  (std::vector<std::string>{TaskText(kTextNameNew), TaskText(kTextNameCurrent),
                                            "By City"}));
        // Keys added to an empty sort are replaced without a question.
        AddField(m, "Name");
        // ChooseRow goes straight to the row; with arrow keys the dialog would be told of each row
        // on the way.
        querytest::ChooseRow(w, kSortTaskNames, Row(w, kSortTaskNames, "By City"));
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(querytest::ListLines(w, kSortKeyList), (std::vector<std::string>{"City"}));
        EXPECT_TRUE(Enabled(w, kSortDelete));
        EXPECT_EQ(Row(w, kSortTaskNames, TaskText(kTextNameNew)), -1) << "a named sort is shown";

        // The row is looked up again because the new-sort line has just left the list, which
        // shifts the rows after it.
        querytest::ChooseRow(w, kSortTaskNames, Row(w, kSortTaskNames, TaskText(kTextNameCurrent)));
        EXPECT_EQ(querytest::ListLines(w, kSortKeyList),
                  (std::vector<std::string>{"Amount", "City"}));
        EXPECT_FALSE(Enabled(w, kSortDelete)) << "a reserved name is not deleted";
        m.press(kCommandOK);
    });
    EXPECT_EQ(std::string(dialog.GetTask().GetRecord().name), TaskText(kTextNameCurrent));
    // The database's sort brought its directions along with its keys: Amount is descending there.
    EXPECT_EQ(dialog.GetSortSpec().GetSortAscending(mAmount), 0);
}

TEST_F(SortDialog, SaveAsAndDeleteStoredSorts) {
    cDbSortSpec empty(mSession.get());
    cSortSpecDlg dialog(Op(), mSession.get(), empty);
    // Has to be in place before Run: it is called while the press on the save button below is
    // still being handled.
    nested = [](testkit::Modal& m) {
        // The save-as dialog: a name typed, then OK.
        const HWND edit = GetDlgItem(m.window(), 18434);
        SetFocus(edit);
        testkit::TypeText(edit, "By Amount");
        testkit::Pump();
        m.press(kCommandOK);
    };
    Run(
        dialog,
        [&](testkit::Modal& m) {
            const HWND w = m.window();
            AddField(m, "Amount");
            m.press(kSortSaveAs);
            testkit::Pump();
            // StoredItemExists answers 0 when the item is there, so this line expects the sort to
            // be stored, and the EXPECT_NE after the delete expects it to be gone.
            EXPECT_EQ(mSession->StoredItemExists(kTaskSort, "By Amount", 0), 0);
            EXPECT_NE(Row(w, kSortTaskNames, "By Amount"), -1);
            EXPECT_EQ(SendMessage(GetDlgItem(w, kSortTaskNames), LB_GETCURSEL, 0, 0),
                      Row(w, kSortTaskNames, "By Amount"));
            EXPECT_TRUE(Enabled(w, kSortDelete));
            // Saving under a name leaves no change open, although a key was added since the dialog
            // opened.
            EXPECT_EQ(dialog.GetUnchanged(), 1);

            // The dialog asks before it deletes. Run answers the box with the IDYES passed at the
            // end of the call, and the box is counted in boxes.
            m.press(kSortDelete);
            testkit::Pump();
            EXPECT_EQ(boxes.size(), 1u) << "asked first";
            EXPECT_NE(mSession->StoredItemExists(kTaskSort, "By Amount", 0), 0);
            EXPECT_TRUE(querytest::ListLines(w, kSortKeyList).empty());
            EXPECT_EQ(Row(w, kSortTaskNames, "By Amount"), -1);
            EXPECT_FALSE(Enabled(w, kSortDelete));
        },
        IDYES);
    // With its stored sort deleted, the dialog's task ends as a new sort under the reserved name.
    EXPECT_EQ(std::string(dialog.GetTask().GetRecord().name), TaskText(kTextNameNew));
}

TEST_F(SortDialog, NamingModeEditsTheOwnersSort) {
    mOwnerSpec = std::make_unique<cDbSortSpec>(mSession.get());
    mOwnerSpec->PutSortEntry(mCity, 1, true);
    StoreSort("By Name", {{mName, true}});
    // The sort passed in is the same object that Op() gives out as the owner's.
    cSortSpecDlg dialog(Op(), mSession.get(), *mOwnerSpec);
    // An OK button that reads as the naming caption.
    dialog.GetItem(kCommandOK)
        ->SetText(AppResourceModule().LoadGroupString(kGroupQueryTexts, kTextUseCaption));
    // The caption has to be set before this call, as the names the dialog opens with already
    // depend on it.
    Run(dialog, [&](testkit::Modal& m) {
        const HWND w = m.window();
        // The owner's name takes the first row, where other runs show the new name, and it is
        // selected from the start.
        EXPECT_EQ(querytest::ListLines(w, kSortTaskNames),
                  (std::vector<std::string>{TaskText(kTextNameOwner), TaskText(kTextNameCurrent),
                                            "By Name"}));
        EXPECT_EQ(SendMessage(GetDlgItem(w, kSortTaskNames), LB_GETCURSEL, 0, 0), 0);
        EXPECT_FALSE(Enabled(w, kSortDelete));
        AddField(m, "Amount");
        m.press(kCommandOK);
    });
    EXPECT_EQ(std::string(dialog.GetTask().GetRecord().name), TaskText(kTextNameOwner))
        << "the owner's sort keeps its name";
    // Amount comes after City, the owner's only key, and so gets level 2.
    EXPECT_EQ(dialog.GetSortSpec().GetSortLevel(mAmount), 2);
}

TEST_F(SortDialog, ChangedKeysAreSavedFirstWhenTheUserSaysYes) {
    StoreSort("By City", {{mCity, true}});
    StoreSort("By Name", {{mName, false}});
    cDbSortTask task(mSession.get());
    ASSERT_EQ(task.FindByNameAndNumber("By City", 0), 0);
    cSortSpecDlg dialog(Op(), mSession.get(), task);
    // IDYES at the end of this call answers the question whether to save the changed keys, which
    // makes the dialog store By City before it loads By Name.
    Run(
        dialog,
        [&](testkit::Modal& m) {
            const HWND w = m.window();
            AddField(m, "Amount");
            // Goes to the row in one step, so the dialog has one change of sort to ask about and
            // the count of boxes can be exactly 1.
            querytest::ChooseRow(w, kSortTaskNames, Row(w, kSortTaskNames, "By Name"));
            EXPECT_EQ(boxes.size(), 1u) << "asked before the keys are replaced";
            EXPECT_EQ(querytest::ListLines(w, kSortKeyList), (std::vector<std::string>{"Name"}));
            // The dialog is cancelled on purpose: the save must already be done when the other
            // sort is loaded and may not wait for OK.
            m.press(kCommandCancel);
        },
        IDYES);
    // A second task reads the sort from the database, so the checks do not depend on the dialog's
    // copy.
    cDbSortTask saved(mSession.get());
    ASSERT_EQ(saved.FindByNameAndNumber("By City", 0), 0);
    EXPECT_EQ(saved.GetSortSpec().GetSortLevel(mCity), 1);
    EXPECT_EQ(saved.GetSortSpec().GetSortLevel(mAmount), 2) << "the added key was saved";
}

} // namespace
