// The field-mapping dialog of a copy between two databases and the retrieve
// choice, in the running program: the dialogs' buttons and lists clicked as
// the user clicks them, the pairs read back from the copy task.
#include "zvwin/tests/program_on_file.h"

#include "massops/massops_ids.h"
#include "massops/transfer/field_map_dialog.h"
#include "massops/transfer/ret_dialog.h"

#include "engine/document/app_session.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/session/db_task.h"

#include "platform/testkit/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test builds two small databases, starts the program on the target and opens a dialog whose
// answers are prepared in advance. The call that shows a dialog does not return until the dialog
// closes, so the ModalDriver has to exist before it. The driver's callback queues the clicks in
// the order they are to happen and copies what it sees into locals. Those locals and the copy task
// are checked once the dialog is gone.
class FieldMapping : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mTarget + "' 'Name:text,Qty:number,Photo:picture'");
        // The two name fields differ only in case, Extra has no counterpart, and Pic and Photo are
        // both pictures under different names. Matching by name therefore leaves exactly Photo
        // unpaired in the target.
        programtest::Probe("create '" + mSource +
                           "' 'name:text,Qty:number,Extra:text,Pic:picture'");
        // The program gets the target's path at construction, so both files must be created first.
        mProgram = std::make_unique<cFrontEndProgram>(std::vector<std::string>{mTarget});
        ASSERT_TRUE(mProgram->Start());
        testkit::Pump();
    }
    void TearDown() override {
        // The test framework calls TearDown even after a failed assertion in SetUp, when there may
        // be no program yet.
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    cVantorApp& App() { return *mProgram->GetApplication(); }
    cDatabaseDoc* Database() { return dynamic_cast<cDatabaseDoc*>(App().GetActiveDocument()); }
    static std::vector<std::string> Texts(testkit::Modal& m, int list) {
        std::vector<std::string> texts;
        // A greyed source line gets a trailing "-", so a used field reads "Qty-" and a free one
        // "Extra". For the target list the greyed state is left out.
        for (const testkit::ListEntry& entry : m.listEntries(list))
            texts.push_back(entry.text + (list == kMapSourceList && entry.greyed ? "-" : ""));
        return texts;
    }
    static WORD FieldId(cDbSession& session, const char* name) {
        // The id is looked up in the session's own database; an id found in the source must not be
        // used to address a target field.
        return session.GetDatabase()->FindField(name);
    }

    // Declared first because both paths are built from it, and destroyed last, after the program
    // that has files open in it.
    testkit::TempDir mDir;
    std::string mTarget = mDir.file("Target.zdb");
    std::string mSource = mDir.file("Source.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
};

TEST_F(FieldMapping, PairsByNameAndByHandEachSourceFieldOnce) {
    cDbAppSession source(mSource.c_str(), &App());
    ASSERT_EQ(source.OpenDatabase(), 0);
    cDbSession& target = *Database()->GetSession();
    // The copy task is the source's: its map holds a value per source field.
    cDbTaskKind19 task(&source);
    std::vector<std::string> boxes;
    std::vector<std::vector<std::string>> steps;
    // These start at the opposite of what is expected, so a step that never ran fails its check
    // instead of passing unnoticed.
    bool okAtFirst = true;
    bool clearAtFirst = true;
    bool matchAfter = true;
    int lastSelected = -1;
    int result = 0;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        // The refusal box arrives through this same callback while the mapping dialog is still
        // open. Returning here keeps the steps below from being queued a second time.
        if (m.kind() == testkit::Modal::Kind::MessageBox) {
            boxes.push_back(m.text());
            m.press(IDOK);
            return;
        }
        // Read before any click, while nothing is paired yet.
        okAtFirst = m.isEnabled(kCommandOK);
        clearAtFirst = m.isEnabled(kMapClearAll);
        m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kMapMatchNames); });
        m.whenWaiting([&](testkit::Modal& w) {
            matchAfter = w.isEnabled(kMapMatchNames);
            steps.push_back(Texts(w, kMapTargetList));
            steps.push_back(Texts(w, kMapSourceList));
            // A text field onto the picture field is refused.
            w.selectEntries(kMapTargetList, {2});
        });
        m.whenWaiting([](testkit::Modal& w) { w.selectEntries(kMapSourceList, {2}); });
        m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kMapPair); });
        // Runs after the refused pairing, so the target list must still read as it did before it.
        m.whenWaiting([&](testkit::Modal& w) {
            steps.push_back(Texts(w, kMapTargetList));
            // The picture onto the last line: paired, the selection stays.
            w.selectEntries(kMapTargetList, {2});
        });
        m.whenWaiting([](testkit::Modal& w) { w.selectEntries(kMapSourceList, {3}); });
        m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kMapPair); });
        m.whenWaiting([&](testkit::Modal& w) {
            // The list box answers -1 when no line is selected, which is also the starting value
            // of lastSelected.
            lastSelected = static_cast<int>(
                SendMessage(GetDlgItem(w.window(), kMapTargetList), LB_GETCURSEL, 0, 0));
            // A double-click on a paired line frees it and its source.
            w.doubleClickEntry(kMapTargetList, 0);
        });
        m.whenWaiting([&](testkit::Modal& w) {
            steps.push_back(Texts(w, kMapTargetList));
            steps.push_back(Texts(w, kMapSourceList));
            testkit::ClickItem(w.window(), kCommandOK);
        });
    });
    {
        // The dialog is destroyed at the end of this block, before the task it wrote to is read.
        cFieldMapDlg dialog(&App(), &source, &target, &task);
        result = dialog.SetUp();
    }
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(result, kCommandOK);
    EXPECT_FALSE(okAtFirst);
    EXPECT_FALSE(clearAtFirst);
    EXPECT_FALSE(matchAfter);
    EXPECT_EQ(boxes,
              std::vector<std::string>{"A picture field can only be paired with a picture field."});
    EXPECT_EQ(lastSelected, 2);
    ASSERT_EQ(steps.size(), 5u);
    // Names alike in either case pair; the picture field has no namesake.
    EXPECT_EQ(steps[0], (std::vector<std::string>{"name", "Qty", "Photo"}));
    // The two matched source fields are greyed, so neither can be paired a second time.
    EXPECT_EQ(steps[1], (std::vector<std::string>{"name-", "Qty-", "Extra", "Pic"}));
    EXPECT_EQ(steps[2], (std::vector<std::string>{"name", "Qty", "Photo"}));
    EXPECT_EQ(steps[3], (std::vector<std::string>{"Name", "Qty", "Pic"}));
    EXPECT_EQ(steps[4], (std::vector<std::string>{"name", "Qty-", "Extra", "Pic-"}));
    // The pairs in the task: each source field's value names its target.
    cDbStoredKind19& map = task.GetData();
    // The value is the target's field id written in decimal: a target id of 2 would be stored as
    // "2".
    EXPECT_EQ(map.GetFieldText(FieldId(source, "Qty")).Str(),
              std::to_string(FieldId(target, "Qty")));
    EXPECT_EQ(map.GetFieldText(FieldId(source, "Pic")).Str(),
              std::to_string(FieldId(target, "Photo")));
    // Freeing the pair also emptied the value that the name match had stored.
    EXPECT_EQ(map.GetFieldText(FieldId(source, "name")).Str(), "");
}

TEST_F(FieldMapping, EachRetrieveChoiceDoesItsOwnThing) {
    cDbSession& session = *Database()->GetSession();
    const WORD name = FieldId(session, "Name");
    ASSERT_NE(Database()->GetRetrieveSpec(), nullptr);
    // One run of the dialog: whether a spec in effect is passed on, the line picked, the lines
    // offered, and what the Name field of the spec holds afterwards.
    struct Case {
        WORD inEffect;
        int choice;
        std::vector<std::string> offered;
        std::string left;
    };
    const std::vector<std::string> three = {"Spec in Effect", "Current Spec", "All Records"};
    const std::vector<std::string> two = {"Current Spec", "All Records"};
    // Without a spec in effect the list is one line shorter, so the same index means another
    // choice. Index 0 keeps "B*" in the first case but fetches the current spec's "A*" in the
    // fourth.
    const std::vector<Case> cases = {
        {1, 0, three, "B*"}, {1, 1, three, "A*"}, {1, 2, three, ""},
        {0, 0, two, "A*"},   {0, 1, two, ""},
    };
    for (const Case& c : cases) {
        // Both specs are filled anew each round, because OK overwrites the one handed to the
        // dialog.
        Database()->GetRetrieveSpec()->PutFieldText(name, "A*");
        cDbRetrieveSpec spec(&session);
        spec.PutFieldText(name, "B*");
        std::vector<std::string> offered;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            for (const testkit::ListEntry& entry : m.listEntries(kRetChoiceList))
                offered.push_back(entry.text);
            m.whenWaiting([&](testkit::Modal& w) { w.selectEntries(kRetChoiceList, {c.choice}); });
            m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kCommandOK); });
        });
        cRetDlg dialog(&App(), Database(), &spec, c.inEffect);
        EXPECT_EQ(dialog.Execute(), kCommandOK);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(spec.GetFieldText(name).Str(), c.left) << c.inEffect << " " << c.choice;
    }
}

TEST_F(FieldMapping, TheRetrieveChosenGoesIntoTheTaskEvenWhenTheMappingIsCancelled) {
    cDbAppSession source(mSource.c_str(), &App());
    ASSERT_EQ(source.OpenDatabase(), 0);
    cDbSession& target = *Database()->GetSession();
    Database()->GetRetrieveSpec()->PutFieldText(FieldId(target, "Name"), "A*");
    // Here the task belongs to the target, so its retrieve spec is read with the target's field
    // ids.
    cDbTaskKind19 task(&target);
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        // The Retrieve dialog opens on top of the mapping dialog and reaches this same callback;
        // the caption tells them apart.
        if (m.caption() == "Retrieve") {
            // The database's current spec, the first choice.
            m.whenWaiting([](testkit::Modal& w) { w.selectEntries(kRetChoiceList, {0}); });
            m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kCommandOK); });
            return;
        }
        m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kMapRetrieve); });
        // Queued behind the Retrieve click, so the mapping is cancelled after the inner dialog was
        // closed with OK.
        m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kCommandCancel); });
    });
    int result = 0;
    {
        cFieldMapDlg dialog(&App(), &source, &target, &task);
        result = dialog.SetUp();
    }
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(result, kCommandCancel);
    EXPECT_EQ(task.GetRetrieveSpec().GetFieldText(FieldId(target, "Name")).Str(), "A*");
}

} // namespace
