// Mass delete in the running program, as the user works it: Mode › Mass
// Delete from the menu bar, the retrieve spec typed into the form with the
// keyboard, Delete › Run Deletion, the question answered; the records left
// read back with the database tool.
#include "zvwin/tests/program_on_file.h"

#include "massops/massdelete/mass_delete_doc_mgr.h"
#include "massops/massdelete/mass_delete_spec_doc.h"
#include "massops/transfer/copy_thermo_dialog.h"

#include "entry/access/edit_access_panorama.h"

#include "shell/app/status_bar.h"

#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each test starts from twenty records, N1 to N20, with Qty equal to the number in the name, so a
// condition on Qty tells at once which names must go.
class MassDelete : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mFile + "' Name:text,Qty:number");
        std::string records;
        // The tool is given a backslash and a letter, not the tab and newline themselves, and
        // turns them into separators when it reads the records.
        for (int i = 1; i <= 20; ++i)
            records += "N" + std::to_string(i) + "\\t" + std::to_string(i) + "\\n";
        programtest::Probe("add '" + mFile + "'", records);
        // The database is made and filled before this, because the program opens it from its
        // command line.
        mProgram = std::make_unique<cFrontEndProgram>(std::vector<std::string>{mFile});
        ASSERT_TRUE(mProgram->Start());
        testkit::Pump();
    }
    void TearDown() override {
        testkit::CloseMenus();
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    cVantorApp& App() { return *mProgram->GetApplication(); }
    HWND Frame() { return App().GetMainFrame()->GetHandle(); }
    cDatabaseDoc* Database() { return dynamic_cast<cDatabaseDoc*>(App().GetActiveDocument()); }
    void Settle() {
        for (int round = 0; round < 4; ++round)
            App().ProcessMessages();
        testkit::Pump();
    }
    // The menu item clicked through the bar: false when it is greyed or
    // not there.
    bool Choose(const std::string& title, const std::string& item) {
        if (!testkit::OpenMenu(Frame(), title))
            return false;
        // The item is compared by its full text, ampersand included, and stays false when it is
        // not in the menu. The menu is closed either way, so a greyed item leaves nothing open for
        // the next call.
        bool enabled = false;
        for (const testkit::MenuItem& shown : testkit::OpenMenuItems())
            if (shown.text == item)
                enabled = shown.enabled;
        if (enabled)
            testkit::ClickMenuItem(item);
        testkit::CloseMenus();
        Settle();
        return enabled;
    }
    // The state of the items of a menu: "+item" enabled, "-item" greyed.
    std::string Items(const std::string& title) {
        EXPECT_TRUE(testkit::OpenMenu(Frame(), title));
        std::string out;
        for (const testkit::MenuItem& shown : testkit::OpenMenuItems())
            if (!shown.separator)
                out += (shown.enabled ? "+" : "-") + shown.text + " ";
        testkit::CloseMenus();
        return out;
    }
    // Null when the program is in another mode, since the mode document is then not the mass
    // delete one. Database() must not be null here.
    cMassDeleteSpecDoc* Spec() {
        auto* mode = dynamic_cast<cMassDeleteDocMgr*>(Database()->GetModeDocument());
        return mode ? mode->GetDeleteDocument() : nullptr;
    }
    // Tabs to field `index` of the form and types `text` into it, as the
    // user does.
    void Type(int index, const std::string& text) {
        cMassDeleteSpecDoc* spec = Spec();
        ASSERT_NE(spec, nullptr);
        // Makes index + 1 tabs. On a form with no field open, the first goes to the document and
        // opens field 0, and the next goes to that field and moves on, so Type(1, ...) ends in
        // Qty. The open field is asked for on each step, as the tab before has changed it.
        for (int step = 0; step <= index; ++step) {
            if (cFieldEditControl* field = spec->GetEditPanorama()->GetEditField())
                field->DoKeyDown(cKeyEvent{VK_TAB, 0}, VK_TAB);
            else
                spec->DoKeyDown(cKeyEvent{VK_TAB, 0}, VK_TAB);
        }
        cFieldEditControl* field = spec->GetEditPanorama()->GetEditField();
        ASSERT_NE(field, nullptr);
        // Selects all the text in the field, so that typing replaces it instead of adding to it.
        SendMessage(field->GetHandle(), EM_SETSEL, 0, -1);
        testkit::TypeText(field->GetHandle(), text);
    }
    // Run Deletion from the menu bar, each box answered with `answer`;
    // the boxes' texts.
    std::vector<std::string> RunDeletion(int answer) {
        std::vector<std::string> boxes;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            boxes.push_back(m.text());
            // `answer` goes only to a yes/no question; a plain notice, such as the one for no
            // match, gets OK.
            m.press(m.style() & MB_YESNO ? answer : IDOK);
        });
        EXPECT_TRUE(Choose("&Delete", "&Run Deletion"));
        return boxes;
    }
    std::string Message() { return App().GetStatusBar()->GetMessage().Str(); }
    // The records' names left in the file, in order, read by the database
    // tool while the program is in add/edit mode (mass delete has the
    // database to itself); the program is back in mass delete afterwards.
    std::string Left() {
        EXPECT_TRUE(Choose("&Mode", "&Add and Edit Records"));
        const std::string dump = programtest::Probe("dump '" + mFile + "'");
        std::string names;
        // `at` is the newline before the next record, which skips the tool's line of field names.
        // In "Name\tQty\nN6\t6\n" it starts at 8, the line runs to 13 and gives "N6 "; then at + 1
        // equals the size, 14, and the loop ends.
        std::size_t at = dump.find('\n');
        while (at != std::string::npos && at + 1 < dump.size()) {
            const std::size_t end = dump.find('\n', at + 1);
            const std::string line = dump.substr(at + 1, end - at - 1);
            names += line.substr(0, line.find('\t')) + " ";
            at = end;
        }
        EXPECT_TRUE(Choose("&Mode", "Mass &Delete"));
        return names;
    }

    // The file name below is built from the directory, so the directory must be declared first.
    testkit::TempDir mDir;
    std::string mFile = mDir.file("Stock.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
};

TEST_F(MassDelete, TheQuestionNamesTheMatchesAndYesDeletesExactlyThem) {
    ASSERT_TRUE(Choose("&Mode", "Mass &Delete"));
    ASSERT_EQ(Database()->GetCurrentMode(), kModeMassDelete);
    EXPECT_EQ(Items("&Delete"), "+&New Deletion +&Open Deletion... +&Save Deletion "
                                "+Save Deletion &As... -&Delete Stored Deletion -&Retrieve... "
                                "-&Clear Retrieve +&Run Deletion ");
    Type(1, "<=5");
    const std::vector<std::string> boxes = RunDeletion(IDYES);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "5 records match the retrieve spec. Do you want to delete them?");
    EXPECT_EQ(Message(), "5 records deleted.");
    EXPECT_EQ(Left(), "N6 N7 N8 N9 N10 N11 N12 N13 N14 N15 N16 N17 N18 N19 N20 ");
}

TEST_F(MassDelete, OneMatchNoneOrNoChangeNothingElse) {
    ASSERT_TRUE(Choose("&Mode", "Mass &Delete"));
    struct Case {
        const char* criteria;
        int answer;
        std::vector<std::string> boxes;
        std::string message;
        std::string left;
    };
    const std::string all = "N1 N2 N3 N4 N5 N6 N7 N8 N9 N10 N11 N12 N13 N14 N15 N16 N17 N18 "
                            "N19 N20 ";
    // The cases share one database, so the order matters: the first two delete nothing and still
    // find all twenty records, and the one that deletes N7 comes last.
    const std::vector<Case> cases = {
        {"<=3", IDNO, {"3 records match the retrieve spec. Do you want to delete them?"}, "", all},
        {">30", IDYES, {"No record matches the retrieve spec."}, "", all},
        {"7",
         IDYES,
         {"1 records match the retrieve spec. Do you want to delete them?"},
         "One record deleted.",
         "N1 N2 N3 N4 N5 N6 N8 N9 N10 N11 N12 N13 N14 N15 N16 N17 N18 N19 N20 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criteria);
        Type(1, c.criteria);
        EXPECT_EQ(RunDeletion(c.answer), c.boxes);
        EXPECT_EQ(Message(), c.message);
        // Besides reading the names, this leaves mass delete and enters it again, which is where
        // the next pass types its condition.
        EXPECT_EQ(Left(), c.left);
    }
}

// The Cancel button of the progress dialog, clicked from the deletion's
// loop the first time it lets messages through.
void ClickCancelOfProgress(HWND, UINT, std::uintptr_t id, DWORD) {
    // Stopped on the first tick, so Cancel is clicked once. Unlike a timer that tries again, this
    // one needs the progress dialog to be up already, and the check below fails if it is not.
    KillTimer(nullptr, id);
    const HWND progress = FindWindow(nullptr, "Mass Delete");
    ASSERT_NE(progress, nullptr);
    const HWND cancel = GetDlgItem(progress, 3);
    RECT place{};
    GetClientRect(cancel, &place);
    testkit::Click(cancel, place.right / 2, place.bottom / 2);
}

TEST_F(MassDelete, CancelInTheProgressDialogStopsAtTheNextRecordAndCountsWhatWasDone) {
    ASSERT_TRUE(Choose("&Mode", "Mass &Delete"));
    Type(1, "<=10");
    std::vector<std::string> boxes;
    {
        // The timer is set only after the question has been answered, so it fires in the
        // deletion's loop. The block ends the driver before Left uses the menus again.
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            boxes.push_back(m.text());
            m.press(IDYES);
            SetTimer(nullptr, 0, 0, &ClickCancelOfProgress);
        });
        EXPECT_TRUE(Choose("&Delete", "&Run Deletion"));
    }
    ASSERT_EQ(boxes.size(), 1u);
    const std::string message = Message();
    const std::string left = Left();
    // Left writes one blank after each name, so counting blanks counts the records: 17 blanks mean
    // that 3 were deleted.
    const auto remaining = std::count(left.begin(), left.end(), ' ');
    const long deleted = 20 - static_cast<long>(remaining);
    EXPECT_GE(deleted, 1);
    EXPECT_LT(deleted, 10) << "Cancel stopped the run";
    EXPECT_EQ(message, std::to_string(deleted) + " records deleted.");
    // Records go in file order, so the last one deleted is missing and the next one is still
    // there. The blank after the number keeps "N1 " from matching N10 to N19.
    EXPECT_EQ(left.find("N" + std::to_string(deleted) + " "), std::string::npos);
    EXPECT_NE(left.find("N" + std::to_string(deleted + 1) + " "), std::string::npos);
}

TEST(CopyThermo, PercentIsTheShareDoneCutTowardZero) {
    struct Case {
        LONG current, total;
        WORD percent;
    };
    // 3 of 7 is 42.86 percent and gives 42, and 1 of 250 is 0.4 and gives 0. A total of 0 gives 0
    // instead of a division by zero. 40000 and 80000 are too large for 16 bits in a signed count,
    // so the sum has to be done in a wider type.
    const Case cases[] = {{1, 250, 0}, {250, 250, 100}, {3, 7, 42}, {0, 0, 0}, {40000, 80000, 50}};
    for (const Case& c : cases)
        EXPECT_EQ(cCopyThermoDlg::Percent(c.current, c.total), c.percent)
            << c.current << " of " << c.total;
}

} // namespace
