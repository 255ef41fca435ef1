// The small dialogs of search and sort driven headless on the real resource
// library: the missing-field dialogs list the names they are given and
// close with the button's code; the retrieve options show the search's two
// options and store them only on OK; the search's title follows the options;
// the attach dialog lists the stored scripts and answers the name chosen.

#include "query/assistant/ia_script_task.h"
#include "query/ia_attach.h"
#include "query/missing_fields_dialog.h"
#include "query/query_ids.h"
#include "query/retrieve_options_dialog.h"
#include "query/tests/query_env.h"
#include "query/tests/query_fixture.h"

#include "foundation/core/app_resources.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the expected wording from the resource library itself, so the title test does not depend
// on the language or phrasing of the texts.
std::string Group(long group, long text) {
    return AppResourceModule().LoadGroupString(group, text).Str();
}

class QueryDialogs : public querytest::QueryDialogFixture {
protected:
    cObject* Owner() { return &mProgram->app(); }
};

// Covers both dialog classes with both buttons, though not every pairing, and once with no names
// at all, where the list must be empty and the button still answer.
TEST_F(QueryDialogs, MissingFieldDialogsListTheNamesAndAnswerTheButton) {
    cOrderedCollection names(cCollection::Ownership::Owns);
    names.Add(std::make_unique<cString>("Amount"));
    names.Add(std::make_unique<cString>("City"));
    const cOrderedCollection none(cCollection::Ownership::Owns);
    struct Case {
        bool fromForm;
        const cOrderedCollection* names;
        int button;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false, &names, kCommandSwitchForm, {"Amount", "City"}},
        {false, &names, kCommandKeepForm, {"Amount", "City"}},
        {true, &names, kCommandSwitchForm, {"Amount", "City"}},
        {true, &none, kCommandKeepForm, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        std::string caption;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            // Caption and lines are copied before the button is pressed, since the press closes
            // the dialog and its window can no longer be asked.
            caption = m.caption();
            shown = querytest::ListLines(m.window(), kMissingFieldList);
            m.press(c.button);
        });
        int result = 0;
        {
            // Both classes are run through the base pointer, so the cast below tells them apart by
            // their class at run time. The inner block destroys the dialog before the results are
            // checked.
            std::unique_ptr<cMissingFieldsDlg> dialog =
                c.fromForm ? std::make_unique<cMissingFieldsFromFormDlg>(Owner(), c.names)
                           : std::make_unique<cMissingFieldsDlg>(Owner(), c.names);
            EXPECT_EQ(ObjectCast<cMissingFieldsFromFormDlg>(dialog.get()) != nullptr, c.fromForm);
            result = dialog->Execute();
        }
        EXPECT_EQ(result, c.button);
        EXPECT_EQ(shown, c.lines);
        EXPECT_EQ(caption.find("Chosen") != std::string::npos, c.fromForm) << caption;
    }
    // Checked after four dialogs have come and gone: a dialog that took over or emptied the
    // collection it was given would show here.
    ASSERT_EQ(names.Count(), 2u) << "the names stay the caller's";
    EXPECT_EQ(names.AtAs<cString>(1)->Str(), "City");
}

// Each case gives the two flags before, the buttons pressed and the flags expected after. With 1,
// 0 and only kOptionAnyOn pressed, OK must leave 1, 1: the pair not touched keeps its value.
// Cancel after two presses must leave 0, 1 as it was.
TEST_F(QueryDialogs, RetrieveOptionsStoreWhatTheButtonsShowOnlyOnOk) {
    struct Case {
        const char* what;
        WORD notBefore, anyBefore;
        std::vector<int> pressed;
        int close;
        WORD notAfter, anyAfter;
    };
    const Case cases[] = {
        {"OK untouched keeps both off", 0, 0, {}, kCommandOK, 0, 0},
        {"OK untouched keeps both on", 1, 1, {}, kCommandOK, 1, 1},
        {"not matching chosen", 0, 0, {kOptionNotOn}, kCommandOK, 1, 0},
        {"any chosen, not matching left", 1, 0, {kOptionAnyOn}, kCommandOK, 1, 1},
        {"both set back", 1, 1, {kOptionNotOff, kOptionAnyOff}, kCommandOK, 0, 0},
        {"Cancel leaves them", 0, 1, {kOptionNotOn, kOptionAnyOff}, kCommandCancel, 0, 1},
    };
    for (const Case& c : cases) {
        cDbRetrieveSpec spec(mSession.get());
        spec.SetFlags(c.notBefore, c.anyBefore);
        std::vector<bool> shown;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            // Read before anything is pressed, so it shows how the dialog translated the search's
            // flags. Flags 1, 0 give off, on, on, off: in each pair exactly one button is checked.
            for (const int id : {kOptionNotOff, kOptionNotOn, kOptionAnyOff, kOptionAnyOn})
                shown.push_back(m.isChecked(id));
            for (const int id : c.pressed)
                m.press(id);
            m.press(c.close);
        });
        cRetrieveOptionsDlg dialog(Owner(), &spec);
        EXPECT_EQ(dialog.Execute(), c.close) << c.what;
        EXPECT_EQ(shown, (std::vector<bool>{!c.notBefore, bool(c.notBefore), !c.anyBefore,
                                            bool(c.anyBefore)}))
            << c.what;
        EXPECT_EQ(spec.GetFlagA(), c.notAfter) << c.what;
        EXPECT_EQ(spec.GetFlagB(), c.anyAfter) << c.what;
    }
}

// The parts come in the opposite order to the flags: the second flag picks all or any, which
// stands first, and the first flag picks matching or not matching. Flags 0, 1 give the head, then
// any, then matching.
TEST_F(QueryDialogs, SpecTitleFollowsTheOptions) {
    const std::string head = Group(kGroupQueryTexts, kTextSpecTitle);
    const auto option = [](long text) { return Group(kGroupRetrieveOptions, text); };
    struct Case {
        WORD notMatching, any;
        std::string title;
    };
    const Case cases[] = {
        {0, 0, head + option(kTextMatchAll) + option(kTextMatching)},
        {1, 0, head + option(kTextMatchAll) + option(kTextNotMatching)},
        {0, 1, head + option(kTextMatchAny) + option(kTextMatching)},
        {1, 1, head + option(kTextMatchAny) + option(kTextNotMatching)},
    };
    for (const Case& c : cases) {
        cDbRetrieveSpec spec(mSession.get());
        spec.SetFlags(c.notMatching, c.any);
        EXPECT_EQ(BuildRetrieveTitle(spec).Str(), c.title);
    }
    // Without these the titles above could agree for the wrong reason, with an empty text or the
    // same one for both choices.
    EXPECT_FALSE(option(kTextMatchAny).empty());
    EXPECT_NE(option(kTextMatching), option(kTextNotMatching));
}

// The attach dialog starts at the name given and keeps it on OK untouched;
// a click in the list chooses that script; without stored scripts the list
// is empty and OK still confirms.
TEST_F(QueryDialogs, AttachDialogChoosesAStoredScriptOrKeepsTheNameGiven) {
    struct Case {
        const char* what;
        bool scripts;      // Beta and Alpha stored first
        const char* click; // null: the list untouched
        int button;
        std::vector<std::string> lines;
        // A click counts even when the dialog is then cancelled: that case expects "Alpha" and not
        // "Old". A caller must therefore look at the result of Execute before using the name.
        const char* name; // the name chosen afterwards
    };
    const Case cases[] = {
        {"no scripts: OK keeps the name", false, nullptr, kAttachScriptOK, {}, "Old"},
        {"OK untouched keeps the name", true, nullptr, kAttachScriptOK, {"Alpha", "Beta"}, "Old"},
        {"a click chooses", true, "Beta", kAttachScriptOK, {"Alpha", "Beta"}, "Beta"},
        {"Cancel", true, "Alpha", kAttachScriptCancel, {"Alpha", "Beta"}, "Alpha"},
    };
    // The scripts stay stored from one case to the next, so they are stored once only, and the
    // case without scripts has to come first in the table.
    bool stored = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.scripts && !stored)
            for (const char* name : {"Beta", "Alpha"}) {
                // Set inside the loop without harm, because the condition is tested only before
                // the loop starts; both names are still stored. Beta goes in first, so the
                // expected Alpha, Beta shows that the list does not follow the order of storing.
                stored = true;
                cIAScriptTask task(mSession.get());
                task.GetScript().AddStep(std::make_unique<cIAScriptStep>());
                ASSERT_EQ(task.StoreEntry(name, 0, 0), 0);
            }
        std::vector<std::string> shown;
        std::string start;
        bool okEnabled = false;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            shown = querytest::ListLines(m.window(), kAttachScriptList);
            // Taken before the click, so it is the name the dialog opened with, "Old" in every
            // case, whether or not a script of that name is stored.
            start = m.itemText(kAttachScriptName);
            okEnabled = IsWindowEnabled(GetDlgItem(m.window(), kAttachScriptOK));
            if (c.click) {
                EXPECT_TRUE(
                    testkit::ClickListRow(GetDlgItem(m.window(), kAttachScriptList), c.click));
            }
            testkit::ClickItem(m.window(), c.button);
        });
        cIAAttach dialog(Owner(), mSession.get(), cString("Old"));
        // The dialog's buttons have ids of their own, but Execute answers with the general command
        // codes, so the two are matched here.
        EXPECT_EQ(dialog.Execute(), c.button == kAttachScriptOK ? kCommandOK : kCommandCancel);
        EXPECT_EQ(shown, c.lines);
        EXPECT_EQ(start, "Old");
        EXPECT_TRUE(okEnabled);
        EXPECT_EQ(dialog.GetScriptName().Str(), c.name);
    }
}

} // namespace
