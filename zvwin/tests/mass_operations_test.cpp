// Mass delete and mass update in the running program, as the user works
// them: the mode chosen from the menu bar, the retrieve spec and the update
// programs typed into the form with the keyboard, the run chosen from the
// menu, its questions answered; the records read back with the database
// tool.
#include "zvwin/tests/program_on_file.h"

#include "massops/copy/copy_design_dialog.h"
#include "massops/massdelete/mass_delete_doc_mgr.h"
#include "massops/massdelete/mass_delete_spec_doc.h"
#include "massops/massupdate/mass_update_doc_mgr.h"
#include "massops/massupdate/update_mode_document.h"
#include "massops/transfer/copy_thermo_dialog.h"

#include "query/add_edit_doc_mgr.h"
#include "query/query_ids.h"
#include "query/ret_sort_doc.h"
#include "query/retrieve_mgr.h"
#include "query/spec_list_pane.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_form_panorama.h"
#include "entry/mode/add_edit_mode_doc.h"

#include "engine/session/db_database.h"
#include "engine/session/db_stored_object.h"
#include "engine/session/db_task.h"

#include "shell/app/status_bar.h"

#include "controls/controls_ids.h"

#include "platform/ostrel/visual/picture.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/win/dialog_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class MassOperations : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mFile + "' Name:text,Qty:number" + mMoreFields);
        std::string records;
        for (int i = 1; i <= 20; ++i)
            records += "N" + std::to_string(i) + "\\t" + std::to_string(i) + "\\n";
        programtest::Probe("add '" + mFile + "'", records);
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
    void Settle() { programtest::Settle(App()); }
    // The menu item clicked through the bar: false when it is greyed or
    // not there.
    bool Choose(const std::string& title, const std::string& item) {
        const bool chosen = programtest::ChooseFromMenuBar(Frame(), title, item);
        Settle();
        return chosen;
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
    cMassDeleteSpecDoc* Spec() {
        auto* mode = dynamic_cast<cMassDeleteDocMgr*>(Database()->GetModeDocument());
        return mode ? mode->GetDeleteDocument() : nullptr;
    }
    // The document the form of the mode shows now.
    cEditAccessDocument* Shown() {
        return dynamic_cast<cEditAccessDocument*>(Database()->GetActiveView());
    }
    // Tabs to field `index` of the form shown and types `text` into it, as
    // the user does.
    void Type(int index, const std::string& text) {
        cEditAccessDocument* shown = Shown();
        ASSERT_NE(shown, nullptr);
        if (cEditAccessPanorama* panorama = shown->GetEditPanorama()) {
            panorama->CloseEditField();
            panorama->ResetFieldCursor();
        }
        for (int step = 0; step <= index; ++step) {
            if (cFieldEditControl* field = shown->GetEditPanorama()->GetEditField())
                field->DoKeyDown(cKeyEvent{VK_TAB, 0}, VK_TAB);
            else
                shown->DoKeyDown(cKeyEvent{VK_TAB, 0}, VK_TAB);
        }
        cFieldEditControl* field = shown->GetEditPanorama()->GetEditField();
        ASSERT_NE(field, nullptr);
        SendMessage(field->GetHandle(), EM_SETSEL, 0, -1);
        testkit::TypeText(field->GetHandle(), text);
    }
    // Run Deletion from the menu bar, each box answered with `answer`;
    // the boxes' texts.
    std::vector<std::string> RunDeletion(int answer) {
        std::vector<std::string> boxes;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            boxes.push_back(m.text());
            m.press(m.style() & MB_YESNO ? answer : IDOK);
        });
        EXPECT_TRUE(Choose("&Delete", "&Run Deletion"));
        return boxes;
    }
    std::string Message() { return App().GetStatusBar()->GetMessage().Str(); }
    // A save-as dialog given `name` (typed into its name box) and OK.
    static void NameAndSave(testkit::Modal& m, const std::string& name) {
        const HWND edit = GetDlgItem(m.window(), 18434);
        SetFocus(edit);
        testkit::TypeText(edit, name);
        testkit::Pump();
        m.press(kCommandOK);
    }
    // Save As chosen from the menu bar, the name given to its dialog.
    void SaveAs(const std::string& menu, const std::string& item, const std::string& name) {
        testkit::ModalDriver driver([&](testkit::Modal& m) { NameAndSave(m, name); });
        EXPECT_TRUE(Choose(menu, item));
        EXPECT_EQ(driver.unanswered(), 0);
    }
    // The database tool holding the record at `position` (from 0) until
    // the holder is let go.
    std::unique_ptr<testkit::ChildProcess> Hold(int position) {
        auto holder = std::make_unique<testkit::ChildProcess>(std::vector<std::string>{
            (testkit::BinDir() / "dbprobe").string(), "hold", mFile, std::to_string(position)});
        EXPECT_EQ(holder->ReadLine(), "held");
        return holder;
    }
    // The mode chosen from the menu while another program has the database
    // open: the lock dialog's Go On pressed.
    void ChooseGoingOn(const std::string& mode) {
        testkit::ModalDriver driver([](testkit::Modal& m) {
            m.whenWaiting([](testkit::Modal& lock) { testkit::ClickItem(lock.window(), 18526); });
        });
        EXPECT_TRUE(Choose("&Mode", mode));
        EXPECT_EQ(driver.count(), 1) << "the lock dialog";
        EXPECT_EQ(driver.unanswered(), 0);
    }
    // The records' names left in the file, in order, read by the database
    // tool while the program is in add/edit mode (the mass operations have
    // the database to themselves); the program is back in `mode` afterwards.
    std::string Left(const std::string& mode = "Mass &Delete") {
        EXPECT_TRUE(Choose("&Mode", "&Add and Edit Records"));
        const std::string dump = programtest::Probe("dump '" + mFile + "'");
        std::string names;
        std::size_t at = dump.find('\n');
        while (at != std::string::npos && at + 1 < dump.size()) {
            const std::size_t end = dump.find('\n', at + 1);
            const std::string line = dump.substr(at + 1, end - at - 1);
            names += line.substr(0, line.find('\t')) + " ";
            at = end;
        }
        EXPECT_TRUE(Choose("&Mode", mode));
        return names;
    }

    // The records in the file as the database tool dumps them, a line each
    // ("N3\t30"), read while the program is in add/edit mode; the program is
    // back in mass update afterwards.
    std::vector<std::string> Records() {
        EXPECT_TRUE(Choose("&Mode", "&Add and Edit Records"));
        const std::string dump = programtest::Probe("dump '" + mFile + "'");
        std::vector<std::string> lines;
        std::size_t at = dump.find('\n');
        while (at != std::string::npos && at + 1 < dump.size()) {
            const std::size_t end = dump.find('\n', at + 1);
            lines.push_back(dump.substr(at + 1, end - at - 1));
            at = end;
        }
        EXPECT_TRUE(Choose("&Mode", "Mass &Update"));
        return lines;
    }
    // The records as they are after an update of Qty to ten times itself of
    // the records whose Qty is in `updated`.
    static std::vector<std::string> Expected(const std::vector<int>& updated) {
        std::vector<std::string> lines;
        for (int i = 1; i <= 20; ++i) {
            const bool changed = std::find(updated.begin(), updated.end(), i) != updated.end();
            lines.push_back("N" + std::to_string(i) + "\t" + std::to_string(changed ? i * 10 : i));
        }
        return lines;
    }
    // Mass update chosen, the records whose Qty is at most 7 retrieved, and
    // Qty * 10 typed as Qty's update program.
    void PrepareUpdate() {
        ASSERT_TRUE(Choose("&Mode", "Mass &Update"));
        ASSERT_EQ(Database()->GetCurrentMode(), kModeMassUpdate);
        ASSERT_TRUE(Choose("&Update", "&Retrieve..."));
        ASSERT_NE(dynamic_cast<cRetSortDoc*>(Database()->GetActiveView()), nullptr);
        Type(1, "<=7");
        ASSERT_TRUE(Choose("&Retrieve", "&Run Retrieve"));
        ASSERT_NE(dynamic_cast<cUpdateModeDocument*>(Database()->GetActiveView()), nullptr);
        Type(1, "Qty * 10");
    }

    testkit::TempDir mDir;
    std::string mFile = mDir.file("Stock.zdb");
    // Fields after Name and Qty, for a fixture that needs them (",Photo:picture").
    std::string mMoreFields;
    std::unique_ptr<cFrontEndProgram> mProgram;
};

class MassDelete : public MassOperations {};
class MassUpdate : public MassOperations {};
// The caption of the progress dialog whose Cancel ClickCancel clicks.
std::string& CancelCaption() {
    static std::string caption;
    return caption;
}

// The Cancel button of the progress dialog captioned CancelCaption(),
// clicked from the run's loop as soon as it lets messages through with the
// dialog up.
void ClickCancelOfProgress(HWND, UINT, std::uintptr_t id, DWORD) {
    const HWND progress = FindWindow(nullptr, CancelCaption().c_str());
    if (!progress)
        return;
    KillTimer(nullptr, id);
    testkit::ClickItem(progress, 3);
}

// Cancel clicked in the progress dialog of that caption once it is up.
void ClickCancel(const std::string& caption) {
    CancelCaption() = caption;
    SetTimer(nullptr, 0, 0, &ClickCancelOfProgress);
}

class CopyDatabase : public MassOperations {
protected:
    // File › Copy Database with the design checked, the file dialog given
    // `name`; the texts of the message boxes on the way.
    std::vector<std::string> CopyDesign(const std::string& name, bool withUsers = true,
                                        bool cancel = false) {
        std::vector<std::string> boxes;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            switch (m.kind()) {
            case testkit::Modal::Kind::MessageBox:
                boxes.push_back(m.text());
                m.press(m.style() & MB_YESNO ? IDYES : IDOK);
                return;
            case testkit::Modal::Kind::FileDialog:
                m.setItemText(edt1, name);
                m.press(IDOK);
                if (cancel)
                    ClickCancel("Copying the Design");
                return;
            default:
                // The options: the design checked by a click, the users
                // as asked, then OK.
                m.whenWaiting([withUsers](testkit::Modal& options) {
                    testkit::ClickItem(options.window(), 101);
                    if (!withUsers)
                        testkit::ClickItem(options.window(), 103);
                    testkit::ClickItem(options.window(), kCommandOK);
                });
                return;
            }
        });
        EXPECT_TRUE(Choose("&File", "Cop&y Database..."));
        EXPECT_EQ(driver.unanswered(), 0);
        return boxes;
    }
    std::string mCopy = mDir.file("Copy1.zdb");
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
        EXPECT_EQ(Left(), c.left);
    }
}

TEST_F(MassDelete, CancelInTheProgressDialogStopsAtTheNextRecordAndCountsWhatWasDone) {
    ASSERT_TRUE(Choose("&Mode", "Mass &Delete"));
    Type(1, "<=10");
    std::vector<std::string> boxes;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            boxes.push_back(m.text());
            m.press(IDYES);
            ClickCancel("Mass Delete");
        });
        EXPECT_TRUE(Choose("&Delete", "&Run Deletion"));
    }
    ASSERT_EQ(boxes.size(), 1u);
    const std::string message = Message();
    const std::string left = Left();
    const auto remaining = std::count(left.begin(), left.end(), ' ');
    const long deleted = 20 - static_cast<long>(remaining);
    EXPECT_GE(deleted, 1);
    EXPECT_LT(deleted, 10) << "Cancel stopped the run";
    EXPECT_EQ(message, std::to_string(deleted) + " records deleted.");
    EXPECT_EQ(left.find("N" + std::to_string(deleted) + " "), std::string::npos);
    EXPECT_NE(left.find("N" + std::to_string(deleted + 1) + " "), std::string::npos);
}

TEST_F(MassUpdate, NoUpdatesExactlyTheRecordsTheRetrieveSpecSelects) {
    PrepareUpdate();
    EXPECT_EQ(Items("&Update"), "+&New Update +&Open Update... +&Save Update +Save Update &As... "
                                "-&Delete Update +&Retrieve... +&Clear Retrieve "
                                "+Update O&ptions... +Programming &Helper... +&Run Update ");
    std::vector<std::string> boxes;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            boxes.push_back(m.text());
            m.press(IDNO);
        });
        EXPECT_TRUE(Choose("&Update", "&Run Update"));
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "7 records match the retrieve spec. Do you want to confirm the update of "
                        "each one? (No updates them all.)");
    EXPECT_EQ(Message(), "7 records updated.");
    EXPECT_EQ(Records(), Expected({1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(MassUpdate, ConfirmingEachUpdatesSkipsAndUpdatesTheRest) {
    PrepareUpdate();
    std::vector<std::string> boxes;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(m.text());
                m.press(IDYES);
                return;
            }
            // The record by record dialog: Update the first, Skip the
            // second, Update All the rest, clicked as the user clicks.
            for (const int button : {0x4800, 0x4802, 0x4801})
                m.whenWaiting([button](testkit::Modal& dialog) {
                    testkit::ClickItem(dialog.window(), button);
                });
        });
        EXPECT_TRUE(Choose("&Update", "&Run Update"));
        EXPECT_EQ(driver.unanswered(), 0);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Message(), "6 records updated.");
    EXPECT_EQ(Records(), Expected({1, 3, 4, 5, 6, 7}));
}

TEST_F(MassUpdate, TheProgrammingHelperWritesTheUpdateProgramOfTheFieldTypedInto) {
    PrepareUpdate();
    std::string caption;
    std::vector<std::string> textWords, boxes;
    bool keptOpen = false;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(m.text());
                m.press(IDOK);
                return;
            }
            caption = m.caption();
            EXPECT_EQ(m.itemText(0x4808), "Qty * 10");
            // The words of the text functions (the seventh category), TEXT
            // among them; then a program in error, refused, and a sound one.
            m.whenWaiting([&](testkit::Modal& helper) {
                testkit::ClickItem(helper.window(), 219);
                helper.selectEntries(232, {6});
                for (const testkit::ListEntry& word : helper.listEntries(231))
                    textWords.push_back(word.text);
                helper.setItemText(0x4808, "Qty +");
                testkit::ClickItem(helper.window(), kCommandOK);
            });
            m.whenWaiting([&](testkit::Modal& helper) {
                keptOpen = !helper.ended();
                helper.setItemText(0x4808, "Qty + 100");
                testkit::ClickItem(helper.window(), kCommandOK);
            });
        });
        EXPECT_TRUE(Choose("&Update", "Programming &Helper..."));
        EXPECT_EQ(driver.unanswered(), 0);
    }
    EXPECT_EQ(caption, "Update Program");
    EXPECT_NE(std::find(textWords.begin(), textWords.end(), "TEXT(x)"), textWords.end());
    EXPECT_EQ(boxes.size(), 1u) << "the fault is said";
    EXPECT_TRUE(keptOpen) << "a program in error keeps the helper open";
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) { m.press(IDNO); });
        EXPECT_TRUE(Choose("&Update", "&Run Update"));
    }
    EXPECT_EQ(Message(), "7 records updated.");
    const std::vector<std::string> records = Records();
    EXPECT_EQ(records.at(0), "N1\t101");
    EXPECT_EQ(records.at(7), "N8\t8");
}

// The row of `list` with the text `text` clicked as the user clicks it.
void ClickRow(HWND list, const std::string& text) {
    const auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::string item(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, row, 0)), '\0');
        SendMessage(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(item.data()));
        if (item != text)
            continue;
        // The row scrolled into sight first: the tool bar's lists show one.
        SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
        RECT place{};
        SendMessage(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&place));
        testkit::Click(list, (place.left + place.right) / 2, (place.top + place.bottom) / 2);
        testkit::Pump();
        return;
    }
    ADD_FAILURE() << "no row " << text;
}

TEST_F(MassUpdate, AStoredTaskKeepsItsSpecsAndOptionsAndTheToolUpdatesTheSameRecords) {
    // The same update by the database tool, on a copy of the records as
    // they are now, with all three options on (option byte 0).
    const std::string copy = mDir.file("Tool.zdb");
    programtest::Probe("create '" + copy + "' Name:text,Qty:number");
    std::string records;
    for (int i = 1; i <= 20; ++i)
        records += "N" + std::to_string(i) + "\\t" + std::to_string(i) + "\\n";
    programtest::Probe("add '" + copy + "'", records);
    EXPECT_EQ(
        programtest::Probe("update '" + copy + "' 'Qty=Qty * 10' --where 'Qty=<=7' --options 0"),
        "7 changed\n0 not changed\n");

    PrepareUpdate();
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            m.whenWaiting([](testkit::Modal& options) {
                for (const int box : {0x4800, 0x4801, 0x4802})
                    testkit::ClickItem(options.window(), box);
                testkit::ClickItem(options.window(), kCommandOK);
            });
        });
        EXPECT_TRUE(Choose("&Update", "Update O&ptions..."));
    }
    EXPECT_EQ(App().GetStatusBar()->GetField3().Str(),
              "Update options: start values field programs entry rules");
    {
        std::vector<std::string> boxes;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(m.text());
                m.press(IDOK);
                return;
            }
            NameAndSave(m, "Tenfold");
        });
        EXPECT_TRUE(Choose("&Update", "Save Update &As..."));
        EXPECT_EQ(driver.unanswered(), 0);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
    }
    // A new update forgets it; Open brings it back, options and all.
    EXPECT_TRUE(Choose("&Update", "&New Update"));
    EXPECT_EQ(App().GetStatusBar()->GetField3().Str(), "Update options:");
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            m.whenWaiting([](testkit::Modal& load) {
                ClickRow(GetDlgItem(load.window(), 18433), "Tenfold");
                testkit::ClickItem(load.window(), kCommandOK);
            });
        });
        EXPECT_TRUE(Choose("&Update", "&Open Update..."));
        EXPECT_EQ(driver.unanswered(), 0);
    }
    EXPECT_EQ(App().GetStatusBar()->GetField3().Str(),
              "Update options: start values field programs entry rules");
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) { m.press(IDNO); });
        EXPECT_TRUE(Choose("&Update", "&Run Update"));
    }
    EXPECT_EQ(Message(), "7 records updated.");
    EXPECT_EQ(Records(), Expected({1, 2, 3, 4, 5, 6, 7}));
    Choose("&Mode", "&Add and Edit Records");
    EXPECT_EQ(programtest::Probe("dump '" + copy + "'"),
              programtest::Probe("dump '" + mFile + "'"));
    // Deleted, the task is gone from the stored ones.
    Choose("&Mode", "Mass &Update");
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                m.press(IDYES);
                return;
            }
            m.whenWaiting([](testkit::Modal& load) {
                ClickRow(GetDlgItem(load.window(), 18433), "Tenfold");
                testkit::ClickItem(load.window(), kCommandOK);
            });
        });
        EXPECT_TRUE(Choose("&Update", "&Open Update..."));
        EXPECT_TRUE(Choose("&Update", "&Delete Update"));
    }
    Choose("&Mode", "&Add and Edit Records");
    EXPECT_EQ(programtest::Probe("items '" + mFile + "' 11"), "");
}

// The tool bar's list of stored update tasks, its rows' texts.
std::vector<std::string> TaskList(cVantorApp& app) {
    std::vector<std::string> names;
    cToolDirector* tools = app.GetToolDirector();
    if (auto* list =
            tools ? ObjectCast<cSpecListPane>(tools->GetControl(kCmdSpecListChoice)) : nullptr)
        for (const cString& name : list->GetNames())
            names.push_back(name.Str());
    return names;
}

HWND TaskListWindow(cVantorApp& app) {
    cToolDirector* tools = app.GetToolDirector();
    cVisual* list = tools ? tools->GetControl(kCmdSpecListChoice) : nullptr;
    return list && IsWindowVisible(list->GetHandle()) ? list->GetHandle() : nullptr;
}

TEST_F(MassUpdate, TheToolBarListsTheStoredTasksAndLoadsTheOneClicked) {
    PrepareUpdate();
    SaveAs("&Update", "Save Update &As...", "Tenfold");
    ASSERT_NE(TaskListWindow(App()), nullptr) << "the list is on the tool bar";
    EXPECT_EQ(TaskList(App()), std::vector<std::string>{"Tenfold"});
    EXPECT_TRUE(Choose("&Update", "&New Update"));
    EXPECT_EQ(TaskList(App()), (std::vector<std::string>{"Untitled", "Tenfold"}));
    auto* update = dynamic_cast<cUpdateModeDocument*>(Database()->GetActiveView());
    ASSERT_NE(update, nullptr);
    const WORD qty = update->GetContext()->GetDatabase()->FindField("Qty");
    EXPECT_STREQ(update->GetUpdateSpec()->GetFieldText(qty).Buffer(), "");

    // The stored task clicked in the list comes back whole and runs.
    ClickRow(TaskListWindow(App()), "Tenfold");
    Settle();
    EXPECT_STREQ(update->GetTask()->GetRecord().name, "Tenfold");
    EXPECT_STREQ(update->GetUpdateSpec()->GetFieldText(qty).Buffer(), "Qty * 10");
    EXPECT_EQ(TaskList(App()), std::vector<std::string>{"Tenfold"});
    std::vector<std::string> boxes;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            boxes.push_back(m.text());
            m.press(IDNO);
        });
        EXPECT_TRUE(Choose("&Update", "&Run Update"));
    }
    EXPECT_EQ(boxes.size(), 1u) << "only the count is asked about";
    EXPECT_EQ(Message(), "7 records updated.");

    // Deleted, it leaves the list.
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) { m.press(IDYES); });
        EXPECT_TRUE(Choose("&Update", "&Delete Update"));
    }
    EXPECT_EQ(TaskList(App()), std::vector<std::string>{"Untitled"});
    EXPECT_EQ(Records(), Expected({1, 2, 3, 4, 5, 6, 7}));
}

// A run whose records a stored retrieve spec chooses asks first, unless
// the search was just run from the search document; No there changes
// nothing.
TEST_F(MassUpdate, ARunWithAStoredRetrieveSpecNotJustRunAsksFirst) {
    ASSERT_TRUE(Choose("&Mode", "Mass &Update"));
    ASSERT_TRUE(Choose("&Update", "&Retrieve..."));
    // By name, which the update leaves as it is: N1 to N9.
    Type(0, "N?");
    SaveAs("&Retrieve", "Save Spec &As...", "Small");
    ASSERT_TRUE(Choose("&Retrieve", "&Run Retrieve"));
    Type(1, "Qty * 10");
    const std::string asked =
        "The records are chosen by the stored retrieve spec Small. Update them?";
    const std::string count = "9 records match the retrieve spec. Do you want to confirm the "
                              "update of each one? (No updates them all.)";
    // Each run in turn: the first follows the search just run, the next two
    // do not; the records are read once at the end (leaving the mode
    // forgets the task).
    struct Case {
        const char* what;
        int answer; // to the question about the stored spec
        std::vector<std::string> boxes;
    } cases[] = {
        {"just run", 0, {count}},
        {"declined", IDNO, {asked}},
        {"taken", IDYES, {asked, count}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> boxes;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                boxes.push_back(m.text());
                m.press(m.text() == asked ? c.answer : IDNO);
            });
            EXPECT_TRUE(Choose("&Update", "&Run Update")) << c.what;
        }
        EXPECT_EQ(boxes, c.boxes) << c.what;
    }
    // Updated twice: by the run after the search and by the one taken.
    std::vector<std::string> expected = Expected({});
    for (int i = 1; i <= 9; ++i)
        expected[static_cast<std::size_t>(i - 1)] =
            "N" + std::to_string(i) + "\t" + std::to_string(i * 100);
    EXPECT_EQ(Records(), expected);
}

// So does a run in the order of a stored sort: the sort chosen and stored in
// the sort dialog is taken at the run after the search, and asked about at
// the next.
TEST_F(MassUpdate, ARunInTheOrderOfAStoredSortNotJustConfirmedAsksFirst) {
    ASSERT_TRUE(Choose("&Mode", "Mass &Update"));
    ASSERT_TRUE(Choose("&Update", "&Retrieve..."));
    Type(0, "N?");
    int dialogs = 0;
    std::string ok;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (++dialogs == 2) {
                // The sort's Save As: its name.
                NameAndSave(m, "ByName");
                return;
            }
            // The dialog edits the task's own sort: its OK says so.
            ok = m.itemText(kCommandOK);
            // Name, the first field, as the key; stored; OK.
            const HWND fields = GetDlgItem(m.window(), kSortFieldList);
            SetFocus(fields);
            testkit::PressKey(fields, VK_HOME);
            m.press(kSortAdd);
            m.press(kSortSaveAs);
            m.press(kCommandOK);
        });
        ASSERT_TRUE(Choose("&Retrieve", "S&ort..."));
        EXPECT_EQ(driver.unanswered(), 0);
    }
    ASSERT_EQ(dialogs, 2);
    EXPECT_EQ(ok, "Use");
    ASSERT_TRUE(Choose("&Retrieve", "&Run Retrieve"));
    Type(1, "Qty * 10");
    const std::string asked =
        "The records are updated in the order of the stored sort ByName. Go on?";
    for (const bool justRun : {true, false}) {
        std::vector<std::string> boxes;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                boxes.push_back(m.text());
                m.press(IDNO);
            });
            EXPECT_TRUE(Choose("&Update", "&Run Update"));
        }
        ASSERT_EQ(boxes.size(), 1u) << justRun;
        EXPECT_EQ(boxes[0] == asked, !justRun) << boxes[0];
    }
    EXPECT_EQ(Records(), Expected({1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

class MassUpdatePictures : public MassOperations {
protected:
    void SetUp() override {
        mMoreFields = ",Photo:picture";
        MassOperations::SetUp();
    }
};

// The form of a run shows each record as it is, its picture included; the
// update spec shows none.
TEST_F(MassUpdatePictures, TheRecordShownInARunShowsItsPicture) {
    // The first record given a picture in add/edit mode, pasted into its
    // Photo field as the user pastes it.
    auto* records = dynamic_cast<cAddEditDocMgr*>(Database()->GetModeDocument());
    ASSERT_NE(records, nullptr);
    const HWND form = records->GetWorkDocument()->GetFormDoc()->GetFormPanorama()->GetHandle();
    testkit::PressKey(form, VK_TAB);
    for (int field = 0; field < 2; ++field)
        testkit::PressKey(GetFocus(), VK_TAB);
    testkit::Pump();
    programtest::PutPictureOnClipboard();
    SendMessage(Frame(), WM_COMMAND, MAKEWPARAM(kEditPaste, 0), 0);
    testkit::PressKey(GetFocus(), VK_TAB);
    Settle();

    PrepareUpdate();
    auto* update = dynamic_cast<cUpdateModeDocument*>(Database()->GetActiveView());
    ASSERT_NE(update, nullptr);
    const WORD photo = update->GetContext()->GetDatabase()->FindField("Photo");
    EXPECT_EQ(update->GetFieldPicture(photo), nullptr);
    std::vector<bool> shown;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                m.press(IDYES);
                return;
            }
            // Record 1 (with its picture), Update; record 2 (none), Cancel.
            for (const int button : {0x4800, 3})
                m.whenWaiting([&, button](testkit::Modal& dialog) {
                    shown.push_back(update->GetFieldPicture(photo) != nullptr);
                    testkit::ClickItem(dialog.window(), button);
                });
        });
        EXPECT_TRUE(Choose("&Update", "&Run Update"));
        EXPECT_EQ(driver.unanswered(), 0);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(Message(), "One record updated.");
}

TEST_F(MassUpdate, CancelInTheProgressDialogReportsExactlyTheRecordsUpdated) {
    PrepareUpdate();
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            m.press(IDNO);
            ClickCancel("Mass Update");
        });
        EXPECT_TRUE(Choose("&Update", "&Run Update"));
    }
    const std::string message = Message();
    const std::vector<std::string> records = Records();
    std::vector<int> updated;
    for (int i = 1; i <= 20; ++i)
        if (records.at(static_cast<std::size_t>(i - 1)) !=
            "N" + std::to_string(i) + "\t" + std::to_string(i))
            updated.push_back(i);
    ASSERT_GE(updated.size(), 1u);
    EXPECT_LT(updated.size(), 7u) << "Cancel stopped the run";
    EXPECT_EQ(records, Expected(updated));
    EXPECT_EQ(message, updated.size() == 1 ? std::string("One record updated.")
                                           : std::to_string(updated.size()) + " records updated.");
}

TEST_F(CopyDatabase, TheDesignGoesIntoANewFileWithoutTheRecords) {
    EXPECT_TRUE(CopyDesign(mCopy).empty());
    ASSERT_TRUE(std::filesystem::exists(mCopy));
    EXPECT_EQ(programtest::Probe("fields '" + mCopy + "'"),
              programtest::Probe("fields '" + mFile + "'"));
    EXPECT_EQ(programtest::Probe("dump '" + mCopy + "'"), "Name\tQty\n");
    // The source is as it was, and free again.
    const std::string left = Left("&Add and Edit Records");
    EXPECT_EQ(std::count(left.begin(), left.end(), ' '), 20);
}

TEST_F(CopyDatabase, ACopyWithoutTheUsersIsAskedAboutFirst) {
    EXPECT_EQ(CopyDesign(mCopy, false),
              std::vector<std::string>{
                  "The new database will have no users and groups, so anyone may open it with "
                  "every right. Copy the design without them?"});
    EXPECT_TRUE(std::filesystem::exists(mCopy));
}

TEST_F(CopyDatabase, AModeThatHoldsTheDatabaseKeepsItAfterTheCopy) {
    ASSERT_TRUE(Choose("&Mode", "Mass &Delete"));
    EXPECT_TRUE(CopyDesign(mCopy).empty());
    EXPECT_TRUE(std::filesystem::exists(mCopy));
    const testkit::CommandResult dump =
        testkit::RunCommand((testkit::BinDir() / "dbprobe").string() + " dump '" + mFile + "'");
    EXPECT_NE(dump.exitCode, 0) << "mass delete still has the database to itself";
}

TEST_F(CopyDatabase, CancelStopsTheCopyAndLeavesNoFile) {
    EXPECT_TRUE(CopyDesign(mCopy, true, true).empty()) << "a copy the user stopped says nothing";
    EXPECT_FALSE(std::filesystem::exists(mCopy));
}

TEST_F(MassDelete, ARecordAnotherProgramHoldsIsSteppedPastAndTheSummarySaysSo) {
    auto holder = Hold(2);
    ChooseGoingOn("Mass &Delete");
    ASSERT_EQ(Database()->GetCurrentMode(), kModeMassDelete);
    Type(1, "<=5");
    EXPECT_EQ(RunDeletion(IDYES).size(), 1u);
    EXPECT_EQ(Message(),
              "4 records deleted. 1 could not be deleted: another user is working with them.");
    holder.reset();
    EXPECT_EQ(Left(), "N3 N6 N7 N8 N9 N10 N11 N12 N13 N14 N15 N16 N17 N18 N19 N20 ");
}

TEST_F(MassUpdate, ARecordAnotherProgramHoldsStopsTheUpdateThere) {
    auto holder = Hold(3);
    ChooseGoingOn("Mass &Update");
    ASSERT_EQ(Database()->GetCurrentMode(), kModeMassUpdate);
    ASSERT_TRUE(Choose("&Update", "&Retrieve..."));
    Type(1, "<=7");
    ASSERT_TRUE(Choose("&Retrieve", "&Run Retrieve"));
    Type(1, "Qty * 10");
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) { m.press(IDNO); });
        EXPECT_TRUE(Choose("&Update", "&Run Update"));
    }
    const std::string message = Message();
    EXPECT_EQ(message.substr(0, message.find(':') + 1),
              "3 records updated. 1 records were not updated:");
    holder.reset();
    EXPECT_EQ(Records(), Expected({1, 2, 3}));
}

TEST(CopyDesignProgress, TheThermometerMovesOneStepPerPhaseShown) {
    struct Case {
        WORD shown, count, percent;
    };
    const Case cases[] = {{1, 25, 0}, {2, 25, 4}, {25, 25, 96}, {0, 25, 0}, {3, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(cCopyDesignDlg::Percent(c.shown, c.count), c.percent)
            << c.shown << " of " << c.count;
}

TEST(CopyThermo, PercentIsTheShareDoneCutTowardZero) {
    struct Case {
        LONG current, total;
        WORD percent;
    };
    const Case cases[] = {{1, 250, 0}, {250, 250, 100}, {3, 7, 42}, {0, 0, 0}, {40000, 80000, 50}};
    for (const Case& c : cases)
        EXPECT_EQ(cCopyThermoDlg::Percent(c.current, c.total), c.percent)
            << c.current << " of " << c.total;
}

} // namespace
