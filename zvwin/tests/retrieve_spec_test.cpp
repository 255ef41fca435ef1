// Record entry through its search form in the running program: criteria
// typed into the form are checked as each field is left, and running them
// gives record entry exactly the records they choose.
#include "zvwin/tests/form_on_page.h"
#include "zvwin/tests/print_to_pdf.h"
#include "zvwin/tests/program_on_file.h"

#include "query/add_edit_doc_mgr.h"
#include "query/query_ids.h"
#include "query/ret_sort_doc.h"
#include "query/spec_list_pane.h"

#include "entry/access/edit_access_panorama.h"

#include "engine/document/database_doc.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/document/doc_sort_spec.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_session.h"
#include "engine/session/db_task.h"
#include "engine/session/form_services.h"

#include "layout/model/display_field.h"
#include "layout/model/display_text.h"
#include "layout/model/field_cursor.h"
#include "layout/model/graphic_list.h"

#include "controls/controls_ids.h"
#include "controls/tools/tool_director.h"

#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/event_handler.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/dialog_ids.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class RetrieveSpec : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        Probe("create '" + mFile + "' " + Fields());
        Probe("add '" + mFile + "'", Records());
        mProgram = std::make_unique<cFrontEndProgram>(std::vector<std::string>{mFile});
        ASSERT_TRUE(mProgram->Start());
        testkit::Pump();
        mDatabase = dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
        ASSERT_NE(mDatabase, nullptr);
        mMode = dynamic_cast<cAddEditDocMgr*>(mDatabase->GetModeDocument());
        ASSERT_NE(mMode, nullptr);
    }
    virtual std::string Fields() { return "Name:text,Age:number"; }
    virtual std::string Records() { return "Ann\\t30\\nBob\\t41\\nbeth\\t12\\nCy\\t41\\n"; }
    void TearDown() override {
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    std::string Probe(const std::string& arguments, const std::string& input = "") {
        return programtest::Probe(arguments, input);
    }
    WORD FieldId(const char* label) { return mMode->GetContext()->GetDatabase()->FindField(label); }
    std::string Text(cEditAccessDocument& document, const char* label) {
        cString text;
        document.GetFieldValueText(FieldId(label), text);
        return text.Buffer();
    }
    // The records the mode shows, and the view they are shown in.
    cAddEditModeDoc& Work() { return *mMode->GetWorkDocument(); }
    cAddEditDocument& Shown() { return *Work().GetActiveView(); }
    std::string Pane() { return mProgram->GetApplication()->GetStatusBar()->GetMessage().Buffer(); }
    // The search shown, on its form.
    cRetSortDoc& ShowSpec() {
        EXPECT_EQ(mMode->DoCommand(kCmdShowRetrieveSpec, 0, 0, 0), 1);
        testkit::Pump();
        EXPECT_EQ(mMode->InSpecPhase(), 1);
        EXPECT_EQ(mDatabase->GetActiveView(), mMode->GetSpecDocument());
        return *mMode->GetSpecDocument();
    }
    // Tab as the user presses it: into the editor while one is open.
    void Tab(cRetSortDoc& spec) {
        if (cFieldEditControl* field = spec.GetEditPanorama()->GetEditField())
            field->DoKeyDown(cKeyEvent{VK_TAB, 0}, VK_TAB);
        else
            spec.DoKeyDown(cKeyEvent{VK_TAB, 0}, VK_TAB);
    }
    // Tabs to field `index` (0 the first) and types `text` in place of its
    // own: the editor left open.
    cFieldEditControl* Type(cRetSortDoc& spec, int index, const std::string& text) {
        if (cEditAccessPanorama* panorama = spec.GetEditPanorama()) {
            panorama->CloseEditField();
            panorama->ResetFieldCursor();
        }
        for (int step = 0; step <= index; ++step)
            Tab(spec);
        cFieldEditControl* field = spec.GetEditPanorama()->GetEditField();
        EXPECT_NE(field, nullptr);
        if (!field)
            return nullptr;
        SendMessage(field->GetHandle(), EM_SETSEL, 0, -1);
        testkit::TypeText(field->GetHandle(), text);
        return field;
    }
    // The names of the records shown, in their order.
    std::string Names() {
        std::string names;
        if (Shown().FirstRecord() > 2)
            return names;
        do
            names += Text(Shown(), "Name") + " ";
        while (Shown().NextRecord() == 0 && names.size() < 80);
        return names;
    }
    // Runs `command`, the sort dialog it opens given the key Age, turned
    // descending or ascending, and OK.
    void SortByAge(cVantorDoc& document, WORD command, bool descending) {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            const HWND fields = GetDlgItem(m.window(), kSortFieldList);
            const auto count = static_cast<int>(SendMessage(fields, LB_GETCOUNT, 0, 0));
            for (int row = 0; row < count; ++row) {
                std::string text(
                    static_cast<std::size_t>(SendMessage(fields, LB_GETTEXTLEN, row, 0)), '\0');
                SendMessage(fields, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
                if (text != "Age")
                    continue;
                SetFocus(fields);
                testkit::PressKey(fields, VK_HOME);
                for (int i = 0; i < row; ++i)
                    testkit::PressKey(fields, VK_DOWN);
                testkit::Pump();
            }
            // A sort that has Age already keeps it as its key.
            m.press(kSortAdd);
            testkit::Pump();
            const HWND keys = GetDlgItem(m.window(), kSortKeyList);
            SetFocus(keys);
            testkit::PressKey(keys, VK_HOME);
            testkit::Pump();
            m.press(descending ? kSortDescending : kSortAscending);
            testkit::Pump();
            m.press(kCommandOK);
        });
        EXPECT_EQ(document.DoCommand(command, 0, 0, 0), 1);
        testkit::Pump();
    }
    void Run(cRetSortDoc& spec) {
        EXPECT_EQ(spec.DoCommand(kCmdRunSpecTool, 0, 0, 0), 1);
        testkit::Pump();
    }
    // The texts of the list's rows.
    static std::vector<std::string> Rows(HWND list) {
        std::vector<std::string> rows;
        const auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            std::string item(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, row, 0)),
                             '\0');
            SendMessage(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(item.data()));
            rows.push_back(item);
        }
        return rows;
    }
    // Makes the row of `list` whose text is `text` current as the user does:
    // scrolled to, then clicked. False when no row has that text.
    static bool ChooseRow(HWND list, const std::string& text) {
        const std::vector<std::string> rows = Rows(list);
        const auto found = std::find(rows.begin(), rows.end(), text);
        if (found == rows.end())
            return false;
        const auto row = static_cast<WPARAM>(found - rows.begin());
        SendMessage(list, LB_SETTOPINDEX, row, 0);
        RECT place{};
        SendMessage(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&place));
        testkit::Click(list, (place.left + place.right) / 2, (place.top + place.bottom) / 2);
        testkit::Pump();
        return true;
    }
    // The tool bar's list of stored searches.
    cSpecListPane* SpecList() {
        cToolDirector* tools = mProgram->GetApplication()->GetToolDirector();
        return tools ? ObjectCast<cSpecListPane>(tools->GetControl(kCmdSpecListChoice)) : nullptr;
    }
    std::vector<std::string> ListNames() {
        std::vector<std::string> names;
        if (cSpecListPane* list = SpecList())
            for (const cString& name : list->GetNames())
                names.push_back(name.Str());
        return names;
    }
    std::string ChosenInList() {
        cSpecListPane* list = SpecList();
        if (!list || list->GetSelection() < 0)
            return "";
        return list->GetItemText(list->GetSelection()).Str();
    }
    bool Stored(const char* name) {
        return mMode->GetContext()->StoredItemExists(kTaskRetrieve, name, 0) == 0;
    }
    // Save As (0x430B) with `name` typed into its dialog; the message boxes'
    // texts it brought, each answered with OK (Yes to a question).
    std::vector<std::string> SaveAs(cRetSortDoc& spec, const std::string& name) {
        std::vector<std::string> boxes;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(m.text());
                m.press(boxes.back().find('?') != std::string::npos ? IDYES : IDOK);
                return;
            }
            if (boxes.empty()) {
                const HWND edit = GetDlgItem(m.window(), 18434);
                SetFocus(edit);
                testkit::TypeText(edit, name);
                testkit::Pump();
                m.press(kCommandOK);
            }
            if (!m.ended())
                m.press(kCommandCancel);
        });
        EXPECT_EQ(spec.DoCommand(kCmdSaveSpecAs, 0, 0, 0), 1);
        testkit::Pump();
        return boxes;
    }

    testkit::TempDir mDir;
    std::string mFile = mDir.file("People.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
    cDatabaseDoc* mDatabase = nullptr;
    cAddEditDocMgr* mMode = nullptr;
};

TEST_F(RetrieveSpec, RunGivesRecordEntryTheMatchingRecordsAndCancelBringsBackTheSpecInForce) {
    cRetSortDoc& spec = ShowSpec();
    // The search's title tells its options.
    EXPECT_EQ(Pane(), "Retrieve: every field's criteria, records that match");
    Type(spec, 0, "b*");
    Run(spec);
    EXPECT_EQ(mMode->InSpecPhase(), 0);
    EXPECT_EQ(mDatabase->GetActiveView(), &Shown());
    EXPECT_EQ(Pane(), "Record: 1 of 2");
    std::string names;
    do
        names += Text(Shown(), "Name") + " ";
    while (Shown().NextRecord() == 0 && names.size() < 40);
    EXPECT_EQ(names, "Bob beth ");
    // What was run is the database's current search too.
    EXPECT_EQ(std::string(mDatabase->GetRetrieveSpec()->GetFieldText(FieldId("Name")).Buffer()),
              "b*");

    // Cancel leaves the records alone; the search shown next is the one in force.
    cRetSortDoc& again = ShowSpec();
    EXPECT_EQ(Text(again, "Name"), "b*");
    Type(again, 1, "41");
    testkit::Pump();
    EXPECT_EQ(again.DoCommand(kCmdCancelSpec, 0, 0, 0), 1);
    EXPECT_EQ(mMode->InSpecPhase(), 0);
    EXPECT_EQ(Work().GetRecordCount(), 2);
    EXPECT_EQ(Text(ShowSpec(), "Age"), "");
    EXPECT_EQ(Text(*mMode->GetSpecDocument(), "Name"), "b*");

    // Two fields' criteria both hold.
    Type(*mMode->GetSpecDocument(), 1, ">40");
    Run(*mMode->GetSpecDocument());
    EXPECT_EQ(Pane(), "Record: 1 of 1");
    EXPECT_EQ(Text(Shown(), "Name"), "Bob");

    // Show All gives every record.
    EXPECT_EQ(Shown().DoCommand(kCmdShowAllRecords, 0, 0, 0), 1);
    EXPECT_EQ(Work().GetRecordCount(), 4);
    EXPECT_EQ(Pane(), "Record: 1 of 4");
}

TEST_F(RetrieveSpec, CancelIsRefusedWhileTheToolBarsCancelIsGreyed) {
    cToolDirector* tools = mProgram->GetApplication()->GetToolDirector();
    ASSERT_NE(tools, nullptr);
    for (const WORD command : {kCmdCancelSpec, kCmdCancelDialog}) {
        cRetSortDoc& spec = ShowSpec();
        tools->EnableControl(kCmdCancelSpec, 0);
        EXPECT_EQ(spec.DoCommand(command, 0, 0, 0), 1) << command;
        EXPECT_EQ(mMode->InSpecPhase(), 1) << command;
        tools->EnableControl(kCmdCancelSpec, 1);
        EXPECT_EQ(spec.DoCommand(command, 0, 0, 0), 1) << command;
        EXPECT_EQ(mMode->InSpecPhase(), 0) << command;
    }
}

TEST_F(RetrieveSpec, ABadCriterionBeepsTellsWhereAndKeepsTheFieldOpenWithTheCaretThere) {
    struct Case {
        const char* what;
        int field;
        const char* text;
        int position;
        // Loaded with stored criteria rather than typed.
        bool stored;
    };
    // The editor takes no more than 240 characters: criteria this long come
    // only stored (by another program), checked as they are loaded.
    const std::string tooLong(241, 'a');
    cDbRetrieveTask stored(mMode->GetContext());
    ASSERT_EQ(stored.GetRetrieveSpec().PutFieldText(FieldId("Name"), tooLong.c_str()), 0);
    ASSERT_EQ(stored.StoreEntry("Long", 0, 0), 0);
    const Case cases[] = {
        {"a comparison with nothing to compare", 1, ">", 2, false},
        {"a range without its end", 1, "10..", 5, false},
        {"a comparison with text on a number", 1, ">abc", 2, false},
        {"an open quote", 0, "\"ab", 1, false},
        {"more than 240 characters", 0, tooLong.c_str(), 241, true},
    };
    cRetSortDoc& spec = ShowSpec();
    for (const Case& c : cases) {
        const std::string text = c.text;
        cFieldEditControl* field = c.stored ? nullptr : Type(spec, c.field, text);
        ASSERT_TRUE(c.stored || field) << c.what;
        const unsigned long beeps = win::BeepCount();
        int boxes = 0;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                ++boxes;
                EXPECT_EQ(m.text(), "These criteria cannot be read from character " +
                                        std::to_string(c.position) + " on.")
                    << c.what;
                m.press(IDOK);
            });
            // Leaving the field checks it, and so does loading the stored
            // search; the check refuses and the field stays, or is opened.
            if (c.stored)
                ASSERT_TRUE(ChooseRow(SpecList()->GetHandle(), "Long")) << c.what;
            else
                Tab(spec);
        }
        EXPECT_EQ(boxes, 1) << c.what;
        EXPECT_EQ(win::BeepCount(), beeps + 1) << c.what;
        if (!c.stored) {
            EXPECT_EQ(spec.GetCriteriaErrorPos(), c.position) << c.what;
        }
        if (c.stored)
            field = spec.GetEditPanorama()->GetEditField();
        ASSERT_NE(field, nullptr) << c.what;
        ASSERT_EQ(spec.GetEditPanorama()->GetEditField(), field) << c.what;
        EXPECT_EQ(std::string(field->GetText().Buffer()), text) << c.what;
        WORD start = 0, end = 0;
        field->GetSelection(start, end);
        EXPECT_EQ(start, c.position - 1) << c.what;
        EXPECT_EQ(end, c.position - 1) << c.what;
        // Nothing typed reached the search criteria.
        EXPECT_EQ(Text(spec, c.field == 0 ? "Name" : "Age"), c.stored ? text : "") << c.what;
        spec.GetEditPanorama()->CloseEditField();
    }
}

// The field editor takes at most the 240 characters the engine reads:
// typing stops there, and a paste is cut to what fits, Undo taking it back
// whole.
TEST_F(RetrieveSpec, CriteriaAreTypedAndPastedUpToTheLimit) {
    cRetSortDoc& spec = ShowSpec();
    cFieldEditControl* field = Type(spec, 0, std::string(250, 'b'));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::string(field->GetText().Buffer()), std::string(240, 'b'));
    // What was typed is criteria the engine reads.
    Tab(spec);
    EXPECT_EQ(spec.GetCriteriaErrorPos(), 0);
    EXPECT_EQ(Text(spec, "Name"), std::string(240, 'b'));

    const std::string typed(235, 'c');
    field = Type(spec, 0, typed);
    ASSERT_NE(field, nullptr);
    const char pasted[] = "0123456789";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
    std::memcpy(GlobalLock(block), pasted, sizeof pasted);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    EXPECT_EQ(spec.DoCommand(kEditPaste, 0, 0, 0), 1);
    EXPECT_EQ(std::string(field->GetText().Buffer()), typed + "01234");
    WORD start = 0, end = 0;
    field->GetSelection(start, end);
    EXPECT_EQ(start, 240);
    EXPECT_EQ(spec.DoCommand(kEditUndo, 0, 0, 0), 1);
    EXPECT_EQ(std::string(field->GetText().Buffer()), typed);
}

TEST_F(RetrieveSpec, ARetrieveFindingNothingAsksWhetherToChangeIt) {
    cRetSortDoc& spec = ShowSpec();
    Type(spec, 0, "Zed");
    const struct {
        const char* what;
        int answer;
        WORD specShown;
    } cases[] = {{"Yes keeps the search shown", IDYES, 1}, {"No shows the empty set", IDNO, 0}};
    for (const auto& c : cases) {
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                EXPECT_EQ(m.text(), "No records match the search. Do you want to change the "
                                    "search?")
                    << c.what;
                m.press(c.answer);
            });
            Run(*mMode->GetSpecDocument());
        }
        EXPECT_EQ(mMode->InSpecPhase(), c.specShown) << c.what;
        EXPECT_EQ(Work().GetRecordCount(), 0) << c.what;
        EXPECT_EQ(Text(*mMode->GetSpecDocument(), "Name"), "Zed") << c.what;
    }
    EXPECT_EQ(Pane(), "No records in this set");
}

TEST_F(RetrieveSpec, TheSortDialogOrdersTheRecordsAtOnceOrAtRunWhileTheSpecIsShown) {
    SortByAge(*mMode, kCmdSortSpec, true);
    // Ties keep the order added.
    EXPECT_EQ(Names(), "Bob Cy Ann beth ");
    cDbSortSpec* current = mDatabase->GetSortSpec();
    EXPECT_EQ(current->GetSortLevel(FieldId("Age")), 1);
    EXPECT_EQ(current->GetSortAscending(FieldId("Age")), 0);

    cRetSortDoc& spec = ShowSpec();
    Type(spec, 0, "b*");
    SortByAge(spec, kCmdSortSpec, false);
    EXPECT_EQ(mMode->InSpecPhase(), 1) << "the sort waits for Run";
    Run(spec);
    EXPECT_EQ(Names(), "beth Bob ");
    EXPECT_EQ(mDatabase->GetSortSpec()->GetSortAscending(FieldId("Age")), 1);
}

// The Records menu's item `item` chosen as the user chooses it; false when it
// is greyed.
bool ChooseRecordsItem(cFrontEndProgram& program, const std::string& item) {
    const HWND frame = program.GetApplication()->GetMainFrame()->GetHandle();
    if (!testkit::OpenMenu(frame, "&Records"))
        return false;
    for (const testkit::MenuItem& shown : testkit::OpenMenuItems()) {
        if (shown.text.substr(0, shown.text.find('\t')) != item)
            continue;
        if (!shown.enabled)
            break;
        const bool clicked = testkit::ClickMenuItem(shown.text);
        testkit::Pump();
        return clicked;
    }
    testkit::CloseMenus();
    return false;
}

// Show All drops the criteria, from the database's current search too, and
// keeps the sort; a sort chosen afterwards from the menu orders every record,
// its dialog's OK saying that it sorts them.
TEST_F(RetrieveSpec, ShowAllThenSortFromTheMenuOrdersEveryRecord) {
    Type(ShowSpec(), 0, "b*");
    Run(*mMode->GetSpecDocument());
    ASSERT_EQ(Names(), "Bob beth ");
    ASSERT_TRUE(ChooseRecordsItem(*mProgram, "Show &All Records"));
    EXPECT_EQ(Names(), "Ann Bob beth Cy ");
    EXPECT_TRUE(
        std::string(mDatabase->GetRetrieveSpec()->GetFieldText(FieldId("Name")).Buffer()).empty())
        << "the database's current search is cleared";

    std::string ok;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            ok = m.itemText(kCommandOK);
            const HWND fields = GetDlgItem(m.window(), kSortFieldList);
            const std::vector<std::string> rows = Rows(fields);
            const auto age = std::find(rows.begin(), rows.end(), "Age") - rows.begin();
            SetFocus(fields);
            testkit::PressKey(fields, VK_HOME);
            for (int i = 0; i < age; ++i)
                testkit::PressKey(fields, VK_DOWN);
            m.press(kSortAdd);
            const HWND keys = GetDlgItem(m.window(), kSortKeyList);
            SetFocus(keys);
            testkit::PressKey(keys, VK_HOME);
            m.press(kSortDescending);
            m.press(kCommandOK);
        });
        ASSERT_TRUE(ChooseRecordsItem(*mProgram, "S&ort..."));
    }
    EXPECT_EQ(ok, "Sort");
    EXPECT_EQ(Names(), "Bob Cy Ann beth ");
    // Show All again keeps the sort.
    ASSERT_TRUE(ChooseRecordsItem(*mProgram, "Show &All Records"));
    EXPECT_EQ(Names(), "Bob Cy Ann beth ");
}

// After Show All the search form, shown again from the menu, holds a new
// search without the criteria typed before, whether they were typed or a
// stored search loaded; running it shows every record.
TEST_F(RetrieveSpec, ShowAllEmptiesTheSearchFormShownAgain) {
    const struct {
        const char* what;
        bool stored; // the criteria saved as a search of their own first
    } cases[] = {{"typed criteria", false}, {"a stored search", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ChooseRecordsItem(*mProgram, "&Retrieve..."));
        cRetSortDoc& spec = *mMode->GetSpecDocument();
        ASSERT_EQ(mMode->InSpecPhase(), 1);
        Type(spec, 0, "b*");
        if (c.stored) {
            ASSERT_TRUE(SaveAs(spec, "Bees").empty());
        }
        Run(spec);
        ASSERT_EQ(Names(), "Bob beth ");
        ASSERT_TRUE(ChooseRecordsItem(*mProgram, "Show &All Records"));
        EXPECT_EQ(Names(), "Ann Bob beth Cy ");

        ASSERT_TRUE(ChooseRecordsItem(*mProgram, "&Retrieve..."));
        ASSERT_EQ(mMode->InSpecPhase(), 1);
        EXPECT_EQ(Text(spec, "Name"), "") << "the criteria are gone from the form";
        EXPECT_EQ(std::string(spec.GetSpecName().Buffer()), "Untitled") << "a new search";
        Run(spec);
        EXPECT_EQ(Names(), "Ann Bob beth Cy ");
    }
}

// A record added while a search is shown is added to every record: the mode
// shows every record for it, and the search run again does not find it.
TEST_F(RetrieveSpec, ARecordAddedOnAFoundSetThatDoesNotMatchIsNotInTheSetAfterwards) {
    Type(ShowSpec(), 0, "b*");
    Run(*mMode->GetSpecDocument());
    ASSERT_EQ(Names(), "Bob beth ");
    ASSERT_TRUE(ChooseRecordsItem(*mProgram, "&New Record"));
    cEditAccessPanorama* form = Shown().GetEditPanorama();
    ASSERT_NE(form->GetEditedField(), nullptr);
    EXPECT_EQ(form->GetEditedField()->GetFieldId(), FieldId("Name"));
    testkit::TypeText(GetFocus(), "Zoe");
    testkit::PressKey(GetFocus(), VK_TAB);
    testkit::TypeText(GetFocus(), "7");
    testkit::PressKey(GetFocus(), VK_ESCAPE);
    // Leaving the record stores it.
    ASSERT_TRUE(ChooseRecordsItem(*mProgram, "&First Record"));
    EXPECT_EQ(Names(), "Ann Bob beth Cy Zoe ") << "every record is shown";
    EXPECT_EQ(Work().GetAllRecords(), 1);
    Run(ShowSpec());
    EXPECT_EQ(Names(), "Bob beth ") << "the search does not find Zoe";
}

TEST_F(RetrieveSpec, SpecsAreSavedLoadedAndDeletedByNameAndListedInTheToolBar) {
    const std::string untitled = "Untitled", current = "Current Spec";
    cRetSortDoc& spec = ShowSpec();
    // A new search: its default name, then the database's current search.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{untitled, current}));
    EXPECT_EQ(ChosenInList(), untitled);

    Type(spec, 0, "b*");
    EXPECT_TRUE(SaveAs(spec, "Bees").empty());
    EXPECT_TRUE(Stored("Bees"));
    EXPECT_EQ(std::string(spec.GetSpecName().Buffer()), "Bees");
    EXPECT_EQ(spec.IsModified(), 0);
    // The default entry goes while the search has a name of its own.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{current, "Bees"}));
    EXPECT_EQ(ChosenInList(), "Bees");
    Type(spec, 1, "41");
    EXPECT_TRUE(SaveAs(spec, "Aged").empty());

    // Clear starts a new search: nothing was changed since the save, so
    // nothing is asked.
    EXPECT_EQ(spec.DoCommand(kCmdClearSpec, 0, 0, 0), 1);
    EXPECT_EQ(Text(spec, "Name"), "");
    EXPECT_EQ(ListNames(), (std::vector<std::string>{untitled, current, "Aged", "Bees"}));
    EXPECT_EQ(ChosenInList(), untitled);

    // Load takes a stored search from its dialog.
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            EXPECT_TRUE(ChooseRow(GetDlgItem(m.window(), 18433), "Bees"));
            m.press(kCommandOK);
        });
        EXPECT_EQ(spec.DoCommand(kCmdLoadSpec, 0, 0, 0), 1);
        testkit::Pump();
    }
    EXPECT_EQ(Text(spec, "Name"), "b*");
    EXPECT_EQ(Text(spec, "Age"), "");
    EXPECT_EQ(ChosenInList(), "Bees");

    // Save stores it in place under its name, without a dialog.
    Type(spec, 0, "c*");
    {
        int boxes = 0;
        testkit::ModalDriver driver([&](testkit::Modal&) { ++boxes; });
        EXPECT_EQ(spec.DoCommand(kCmdSaveSpec, 0, 0, 0), 1);
        EXPECT_EQ(boxes, 0);
    }
    // A choice in the tool bar's list loads that search.
    ASSERT_TRUE(ChooseRow(SpecList()->GetHandle(), "Aged"));
    EXPECT_EQ(Text(spec, "Name"), "b*");
    EXPECT_EQ(Text(spec, "Age"), "41");
    ASSERT_TRUE(ChooseRow(SpecList()->GetHandle(), "Bees"));
    EXPECT_EQ(Text(spec, "Name"), "c*");
    Run(spec);
    EXPECT_EQ(Work().GetRecordCount(), 1);

    // Delete asks, removes the stored search and keeps its criteria on the
    // form under the default name.
    cRetSortDoc& again = ShowSpec();
    EXPECT_EQ(ChosenInList(), "Bees");
    std::vector<std::string> asked;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            asked.push_back(m.text());
            m.press(IDYES);
        });
        EXPECT_EQ(again.DoCommand(kCmdDeleteSpec, 0, 0, 0), 1);
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Bees"), std::string::npos) << asked[0];
    EXPECT_FALSE(Stored("Bees"));
    EXPECT_TRUE(Stored("Aged"));
    EXPECT_EQ(Text(again, "Name"), "c*");
    EXPECT_EQ(std::string(again.GetSpecName().Buffer()), untitled);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{untitled, current, "Aged"}));
}

TEST_F(RetrieveSpec, AChangedSpecIsOfferedForSavingBeforeAnotherReplacesIt) {
    cRetSortDoc& spec = ShowSpec();
    Type(spec, 0, "b*");
    ASSERT_TRUE(SaveAs(spec, "Bees").empty());
    const struct {
        const char* what;
        int answer;
        const char* shownAfter; // in the search, or in its open editor
        const char* stored;
    } cases[] = {
        {"Cancel keeps the changed search", IDCANCEL, "Bob", "b*"},
        {"No drops the changes", IDNO, "", "b*"},
        {"Yes saves them first", IDYES, "", "Bob"},
    };
    for (const auto& c : cases) {
        Type(spec, 0, "Bob");
        std::vector<std::string> asked;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                asked.push_back(m.text());
                m.press(c.answer);
            });
            EXPECT_EQ(spec.DoCommand(kCmdClearSpec, 0, 0, 0), 1) << c.what;
        }
        ASSERT_EQ(asked.size(), 1u) << c.what;
        EXPECT_EQ(asked[0], "The retrieve spec Bees has changed. Save it first?") << c.what;
        cFieldEditControl* field = spec.GetEditPanorama()->GetEditField();
        const std::string shown = c.answer == IDCANCEL && field
                                      ? std::string(field->GetText().Buffer())
                                      : Text(spec, "Name");
        EXPECT_EQ(shown, c.shownAfter) << c.what;
        // What was typed and not kept goes with the editor.
        spec.GetEditPanorama()->DropEditField();
        ASSERT_TRUE(ChooseRow(SpecList()->GetHandle(), "Bees")) << c.what;
        spec.GetEditPanorama()->CloseEditField();
        EXPECT_EQ(Text(spec, "Name"), c.stored) << c.what;
    }
}

TEST_F(RetrieveSpec, FileCloseAsksToSaveAChangedSearchAndTheAnswerDecides) {
    // The Name criteria of the stored search `name`, read through `session`.
    const auto stored = [](cDbSession& session, const char* name) {
        cDbRetrieveTask task(&session);
        EXPECT_EQ(task.FindEntry(name, 0), 0) << name;
        return std::string(
            task.GetRetrieveSpec().GetFieldText(session.GetDatabase()->FindField("Name")).Buffer());
    };
    const struct {
        const char* what;
        int answer;
        bool closes;
        const char* stored;
    } cases[] = {
        {"Cancel keeps the database open with the search as typed", IDCANCEL, false, "b*"},
        {"No closes it and drops the changes", IDNO, true, "b*"},
        {"Yes saves the changes and closes it", IDYES, true, "Bob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!mProgram) {
            mProgram = std::make_unique<cFrontEndProgram>(std::vector<std::string>{mFile});
            ASSERT_TRUE(mProgram->Start());
            testkit::Pump();
            mDatabase =
                dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
            ASSERT_NE(mDatabase, nullptr);
            mMode = dynamic_cast<cAddEditDocMgr*>(mDatabase->GetModeDocument());
            ASSERT_NE(mMode, nullptr);
        }
        cRetSortDoc& spec = ShowSpec();
        Type(spec, 0, "b*");
        ASSERT_TRUE(SaveAs(spec, "Bees").empty() || Stored("Bees"));
        Type(spec, 0, "Bob");

        // File > Close, as the user chooses it, the question answered.
        std::vector<std::string> asked;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                asked.push_back(m.text());
                m.press(c.answer);
            });
            const HWND frame = mProgram->GetApplication()->GetMainFrame()->GetHandle();
            ASSERT_TRUE(testkit::OpenMenu(frame, "&File"));
            ASSERT_TRUE(testkit::ClickMenuItem("&Close"));
            testkit::CloseMenus();
            testkit::Pump();
        }
        EXPECT_EQ(asked,
                  (std::vector<std::string>{"The retrieve spec Bees has changed. Save it first?"}));
        cDocument* open = mProgram->GetApplication()->GetActiveDocument();
        if (!c.closes) {
            EXPECT_EQ(open, mDatabase);
            EXPECT_EQ(mMode->InSpecPhase(), 1) << "the search is still shown";
            cFieldEditControl* field = spec.GetEditPanorama()->GetEditField();
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(std::string(field->GetText().Buffer()), "Bob");
            EXPECT_EQ(stored(*mMode->GetContext(), "Bees"), c.stored);
            // The program ends with the question asked again, answered No.
            testkit::ModalDriver driver([](testkit::Modal& m) { m.press(IDNO); });
            programtest::CloseProgram(mProgram);
            EXPECT_EQ(driver.count(), 1);
            continue;
        }
        EXPECT_EQ(open, nullptr);
        mDatabase = nullptr;
        mMode = nullptr;
        cDbSession other(mFile.c_str());
        ASSERT_EQ(other.OpenDatabase(), 0);
        EXPECT_EQ(stored(other, "Bees"), c.stored);
        other.CloseDatabase();
        programtest::CloseProgram(mProgram);
    }
}

TEST_F(RetrieveSpec, ReservedNamesAreRefusedInAnyLetterCase) {
    cRetSortDoc& spec = ShowSpec();
    Type(spec, 0, "b*");
    for (const char* name : {"Untitled", "current SPEC", "SPEC IN EFFECT", "  current spec  "}) {
        const std::vector<std::string> boxes = SaveAs(spec, name);
        ASSERT_EQ(boxes.size(), 1u) << name;
        EXPECT_NE(boxes[0].find("a name the program keeps for itself"), std::string::npos)
            << boxes[0];
        EXPECT_FALSE(Stored(name)) << name;
    }
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Untitled", "Current Spec"}));
    // The search under the default name has nothing stored to delete: Delete
    // Spec is greyed and does nothing.
    EXPECT_TRUE(spec.Refuses(kCmdDeleteSpec));
    {
        int boxes = 0;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            ++boxes;
            m.press(IDOK);
        });
        EXPECT_EQ(spec.DoCommand(kCmdDeleteSpec, 0, 0, 0), 1);
        EXPECT_EQ(boxes, 0);
    }
    EXPECT_EQ(Text(spec, "Name"), "b*");
}

TEST_F(RetrieveSpec, TheCurrentSpecIsTheLastOneRunWithBothOptions) {
    const struct {
        const char* what;
        WORD notMatching, anyField;
        const char* title;
    } cases[] = {
        {"neither option", 0, 0, "Retrieve: every field's criteria, records that match"},
        {"the records that do not match", 1, 0,
         "Retrieve: every field's criteria, records that do not match"},
        {"any field's criteria", 0, 1, "Retrieve: any field's criteria, records that match"},
        {"both options", 1, 1, "Retrieve: any field's criteria, records that do not match"},
    };
    // Clear, the search run before not kept.
    auto clear = [&](cRetSortDoc& spec) {
        testkit::ModalDriver driver([&](testkit::Modal& m) { m.press(IDNO); });
        EXPECT_EQ(spec.DoCommand(kCmdClearSpec, 0, 0, 0), 1);
        spec.GetEditPanorama()->CloseEditField();
    };
    for (const auto& c : cases) {
        cRetSortDoc& spec = ShowSpec();
        clear(spec);
        Type(spec, 0, "b*");
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                m.press(c.notMatching ? kOptionNotOn : kOptionNotOff);
                m.press(c.anyField ? kOptionAnyOn : kOptionAnyOff);
                m.press(kCommandOK);
            });
            EXPECT_EQ(spec.DoCommand(kCmdRetrieveOptions, 0, 0, 0), 1) << c.what;
        }
        Run(spec);
        // A new search in its place, then the current search chosen in the list.
        cRetSortDoc& again = ShowSpec();
        clear(again);
        EXPECT_EQ(Text(again, "Name"), "") << c.what;
        ASSERT_TRUE(ChooseRow(SpecList()->GetHandle(), "Current Spec")) << c.what;
        EXPECT_EQ(Text(again, "Name"), "b*") << c.what;
        EXPECT_EQ(again.GetSpec()->GetFlagA(), c.notMatching) << c.what;
        EXPECT_EQ(again.GetSpec()->GetFlagB(), c.anyField) << c.what;
        EXPECT_EQ(Pane(), c.title) << c.what;
        EXPECT_EQ(ChosenInList(), "Current Spec") << c.what;
        // Run again, it chooses what it chose before.
        const LONG before = Work().GetRecordCount();
        Run(again);
        EXPECT_EQ(Work().GetRecordCount(), before) << c.what;
    }
}

TEST_F(RetrieveSpec, AStoredSpecWithAFaultIsShownAtItsFieldAndRunStopsThere) {
    // Stored by hand, as an older program might have: criteria that cannot
    // be read.
    cDbRetrieveTask bad(mMode->GetContext());
    ASSERT_EQ(bad.GetRetrieveSpec().PutFieldText(FieldId("Age"), ">abc"), 0);
    ASSERT_EQ(bad.StoreEntry("Bad", 0, 0), 0);
    cRetSortDoc& spec = ShowSpec();
    std::vector<std::string> boxes;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        boxes.push_back(m.text());
        m.press(IDOK);
    });
    ASSERT_TRUE(ChooseRow(SpecList()->GetHandle(), "Bad"));
    ASSERT_EQ(boxes,
              (std::vector<std::string>{"These criteria cannot be read from character 2 on."}));
    cFieldEditControl* field = spec.GetEditPanorama()->GetEditField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::string(field->GetText().Buffer()), ">abc");
    WORD start = 0, end = 0;
    field->GetSelection(start, end);
    EXPECT_EQ(start, 1);

    // Run checks the whole search: the fault is said and the field opened.
    spec.GetEditPanorama()->CloseEditField();
    boxes.clear();
    Run(spec);
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Retrieve Spec: these criteria cannot be read from character 2 on."}));
    EXPECT_EQ(mMode->InSpecPhase(), 1);
    ASSERT_NE(spec.GetEditPanorama()->GetEditField(), nullptr);
    EXPECT_EQ(std::string(spec.GetEditPanorama()->GetEditField()->GetText().Buffer()), ">abc");
}

TEST_F(RetrieveSpec, ASpecCheckFailingWithNoFieldStopsRunAndSaveWithAMessage) {
    cRetSortDoc& spec = ShowSpec();
    Type(spec, 0, "b*");
    ASSERT_EQ(spec.GetEditPanorama()->StoreEditorText(), 0);
    spec.GetEditPanorama()->CloseEditField();
    // The engine cannot check a search it holds nothing of: the fault forced
    // with a search that has no engine handle.
    spec.GetTask()->SetData(std::make_unique<cDbRetrieveSpec>(static_cast<cDbSession*>(nullptr)));
    for (const WORD command : {kCmdRunSpecTool, kCmdSaveSpec, kCmdSaveSpecAs}) {
        std::vector<std::string> boxes;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                boxes.push_back(m.text());
                m.press(m.kind() == testkit::Modal::Kind::MessageBox ? IDOK : kCommandCancel);
            });
            EXPECT_EQ(spec.DoCommand(command, 0, 0, 0), 1) << command;
        }
        EXPECT_EQ(boxes,
                  (std::vector<std::string>{"Retrieve Spec could not be checked by the database."}))
            << command;
        EXPECT_EQ(mMode->InSpecPhase(), 1) << command;
        EXPECT_EQ(spec.GetEditPanorama()->GetEditField(), nullptr) << command;
    }
    EXPECT_EQ(Work().GetRecordCount(), 4) << "nothing was run";
    spec.GetTask()->SetData(std::make_unique<cDbRetrieveSpec>(mMode->GetContext()));
}

TEST_F(RetrieveSpec, TheRetrieveMenuOffersWhatTheSpecCanDoAndGreysTheRest) {
    const HWND frame = mProgram->GetApplication()->GetMainFrame()->GetHandle();
    auto states = [&](const char* title) {
        std::vector<std::string> shown;
        EXPECT_TRUE(testkit::OpenMenu(frame, title)) << title;
        for (const testkit::MenuItem& item : testkit::OpenMenuItems())
            if (!item.separator && !item.submenu)
                shown.push_back((item.enabled ? "+" : "-") + item.text);
        testkit::CloseMenus();
        return shown;
    };
    // The records shown: the menu is not there.
    EXPECT_FALSE(testkit::OpenMenu(frame, "&Retrieve"));
    testkit::CloseMenus();

    cRetSortDoc& spec = ShowSpec();
    const std::vector<std::string> unnamed = {
        "+&New Spec",     "+&Open Spec...", "+&Save Spec",           "+Save Spec &As...",
        "-&Delete Spec",  "+S&ort...",      "+Retrieve O&ptions...", "-Programming &Helper...",
        "-&Run Retrieve", "+&Show Records", "+&Cancel Retrieve"};
    EXPECT_EQ(states("&Retrieve"), unnamed);
    // A stored search can be deleted; a field being typed into has the helper.
    Type(spec, 0, "b*");
    ASSERT_TRUE(SaveAs(spec, "Bees").empty());
    std::vector<std::string> named = unnamed;
    named[4] = "+&Delete Spec";
    named[7] = "+Programming &Helper...";
    Type(spec, 0, "b*");
    EXPECT_EQ(states("&Retrieve"), named);
    // While a search is typed the mode stays; printing a report and the
    // query assistant stay offered.
    const std::vector<std::string> modes = states("&Mode");
    for (const char* item :
         {"+&Add and Edit Records", "-Design &Forms", "-Design &Reports", "-Change &Structure",
          "-Mass &Update", "-Mass &Delete", "+&Print Report...", "+&Query Assistant..."})
        EXPECT_NE(std::find(modes.begin(), modes.end(), item), modes.end()) << item;

    // The command the menu greys does nothing when sent all the same.
    spec.GetEditPanorama()->CloseEditField();
    EXPECT_EQ(spec.DoCommand(kCmdRunSpec, 0, 0, 0), 1);
    EXPECT_EQ(mMode->InSpecPhase(), 1);
    // The search typed again is given up as the program closes.
    testkit::ModalDriver driver([](testkit::Modal& m) { m.press(IDNO); });
    programtest::CloseProgram(mProgram);
}

TEST_F(RetrieveSpec, TheProgrammingHelperBuildsTheCriteriaOfTheFieldBeingTypedInto) {
    cRetSortDoc& spec = ShowSpec();
    // Without a field being typed into it is greyed and does nothing.
    EXPECT_TRUE(spec.Refuses(kCmdProgrammingHelper));
    {
        std::vector<std::string> boxes;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            boxes.push_back(m.text());
            m.press(IDOK);
        });
        EXPECT_EQ(spec.DoCommand(kCmdProgrammingHelper, 0, 0, 0), 1);
        EXPECT_TRUE(boxes.empty());
    }
    cFieldEditControl* field = Type(spec, 1, ">1");
    ASSERT_NE(field, nullptr);
    std::string shown;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            shown = m.itemText(kHelperEdit);
            m.setItemText(kHelperEdit, ">40");
            m.press(kCommandOK);
        });
        EXPECT_EQ(spec.DoCommand(kCmdProgrammingHelper, 0, 0, 0), 1);
    }
    EXPECT_EQ(shown, ">1");
    EXPECT_EQ(std::string(field->GetText().Buffer()), ">40");
    // Leaving the field checks and keeps what the helper built.
    Tab(spec);
    EXPECT_EQ(Text(spec, "Age"), ">40");
    Run(spec);
    EXPECT_EQ(Names(), "Bob Cy ");
}

TEST_F(RetrieveSpec, APrintedSpecHasItsTitleBelowTheFormForTheJobOnly) {
    cRetSortDoc& spec = ShowSpec();
    auto* layout = dynamic_cast<cGraphicList*>(spec.GetLayout());
    ASSERT_NE(layout, nullptr);
    auto objects = [&] {
        std::vector<cLinkNode*> nodes;
        for (cLinkNode* node = layout->First(); node && node != layout->GetTail();
             node = dynamic_cast<cLinkNode*>(node->GetNext()))
            nodes.push_back(node);
        return nodes;
    };
    const std::vector<cLinkNode*> before = objects();
    const cRect form = layout->GetBounds();
    const struct {
        const char* what;
        bool laterObject; // an object added to the layout while the job runs
    } cases[] = {{"the title alone", false}, {"an object added after it", true}};
    for (const auto& c : cases) {
        ASSERT_EQ(spec.SetPrintArea(1, cRect{0, 0, 600, 800}), 1) << c.what;
        std::vector<cLinkNode*> during = objects();
        ASSERT_EQ(during.size(), before.size() + 1) << c.what;
        auto* title = dynamic_cast<cDisplayText*>(during.back());
        ASSERT_NE(title, nullptr) << c.what;
        EXPECT_EQ(std::string(title->GetText()->Buffer()),
                  "Retrieve: every field's criteria, records that match")
            << c.what;
        // Just below the form's bottom; the form starts below the top, so
        // that its height would put the title over the fields.
        ASSERT_GT(form.top, 0) << c.what;
        EXPECT_EQ(title->GetFrameRect().top, form.bottom) << c.what;
        EXPECT_EQ(title->GetFrameRect().bottom, form.bottom + 30) << c.what;
        cGraphicObject* later = nullptr;
        if (c.laterObject) {
            auto added = std::make_unique<cDisplayText>(layout, cDrawingAttributes{},
                                                        cRect{0, 0, 10, 10}, cString("x"));
            later = added.get();
            layout->Append(std::move(added));
        }
        spec.AfterPrint();
        std::vector<cLinkNode*> after = objects();
        if (later) {
            ASSERT_EQ(after.back(), later) << c.what;
            layout->UnlinkObject(later);
            after.pop_back();
        }
        EXPECT_EQ(after, before) << c.what;
    }
}

// File > Print through the menu bar while the search is shown: the page
// holds the form's labels, the criteria typed and, in a band below the
// form, the spec's title; the screen's form never shows that title.
TEST_F(RetrieveSpec, FilePrintPrintsTheSpecWithItsTitleBelowTheFormOnThePageOnly) {
    cRetSortDoc& spec = ShowSpec();
    Type(spec, 1, ">40");
    Tab(spec);
    ASSERT_TRUE(programtest::PrintOnPdf(spec));
    auto* info = ObjectCast<cPrintInfo>(spec.GetPrintInfo());
    auto* layout = dynamic_cast<cGraphicList*>(spec.GetLayout());
    ASSERT_NE(layout, nullptr);
    const cRect form = layout->GetBounds();
    const cRect margins = info->GetMarginRect();

    const HWND frame = mProgram->GetApplication()->GetMainFrame()->GetHandle();
    const std::string pdf = mDir.file("spec.pdf");
    programtest::PdfPrintAnswers answers(pdf);
    constexpr unsigned kPrintCommand = 0x2012;
    ASSERT_TRUE(testkit::ChooseMenuCommand(frame, "&File", kPrintCommand))
        << "File > Print while the search is shown";
    testkit::Pump();
    EXPECT_EQ(answers.printDialogs, 1);

    ASSERT_EQ(testkit::ReadPdfInfo(pdf).pages, 1);
    const std::vector<testkit::PdfWord> words = testkit::ReadPdfWords(pdf);
    std::string text;
    for (const testkit::PdfWord& word : words)
        text += word.text + " ";
    for (const char* shown : {"Name", "Age", ">40", "Retrieve:"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
    // The title lies in its band: below the form's bottom, 30 pixels high
    // (the form starts below the top of the page, so that its height alone
    // would put the title over its fields).
    constexpr double kPointsPerPixel = 72.0 / 96.0;
    const auto title = std::find_if(words.begin(), words.end(), [](const testkit::PdfWord& w) {
        return w.text == "Retrieve:";
    });
    ASSERT_NE(title, words.end());
    ASSERT_GT(form.top, 0);
    EXPECT_GE(title->yMin, (margins.top + form.bottom) * kPointsPerPixel - 1.5);
    EXPECT_LE(title->yMax, (margins.top + form.bottom + 30) * kPointsPerPixel + 1.5);
    EXPECT_EQ(layout->GetBounds(), form) << "the band went with the job";

    // The labels and the criteria lie where the screen's form draws them.
    cEditAccessPanorama* panorama = spec.GetEditPanorama();
    ASSERT_NE(panorama, nullptr);
    ASSERT_NE(panorama->GetFieldCursor(), nullptr);
    cDisplayField* name = panorama->GetFieldCursor()->First();
    ASSERT_NE(name, nullptr);
    cDisplayField* age = panorama->GetFieldCursor()->Next();
    ASSERT_NE(age, nullptr);
    programtest::ExpectFormWordsWhereShown(*panorama, words, 1, margins, {{age, ">40"}});
    programtest::ExpectFormPictureShown(*panorama, pdf, 1, margins, "retrieve_spec_screen_for_print");
}

// With enough records for the search to ask along the way whether to stop.
class RetrieveSpecOfMany : public RetrieveSpec {
protected:
    std::string Records() override {
        std::string records;
        for (int i = 0; i < 3000; ++i)
            records += "P" + std::to_string(i) + "\\t" + std::to_string(i) + "\\n";
        return records;
    }
};

WORD StopEverySearch(WORD) {
    return 2;
}

TEST_F(RetrieveSpecOfMany, ACancelledSearchKeepsTheRecordsShownBeforeAndTheSpecTyped) {
    Type(ShowSpec(), 1, "<100");
    Run(*mMode->GetSpecDocument());
    ASSERT_EQ(Work().GetRecordCount(), 100);
    cRetSortDoc& spec = ShowSpec();
    Type(spec, 1, ">=100");
    // The user cancels the search: the session's answer to the engine's
    // question whether to stop is Stop.
    const WORD session = mMode->GetContext()->GetSessionNumber();
    DBSTARTBLOCK block{};
    ASSERT_EQ(DbGetSessionBlock(session, &block), 0);
    const DBSTARTBLOCK kept = block;
    block.callbacks.checkForUserAbort = &StopEverySearch;
    ASSERT_EQ(DbSetSessionBlock(session, &block), 0);
    int boxes = 0;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            ++boxes;
            m.press(IDOK);
        });
        Run(spec);
    }
    ASSERT_EQ(DbSetSessionBlock(session, &kept), 0);
    EXPECT_EQ(boxes, 0) << "a cancel is not reported";
    EXPECT_EQ(Work().GetRecordCount(), 100);
    EXPECT_EQ(mMode->InSpecPhase(), 1);
    EXPECT_EQ(Text(spec, "Age"), ">=100");
    // Run again, it is searched to its end.
    Run(spec);
    EXPECT_EQ(mMode->InSpecPhase(), 0);
    EXPECT_EQ(Work().GetRecordCount(), 2900);
}

// With forms that show some of the fields.
class RetrieveSpecOnForms : public RetrieveSpec {
protected:
    std::string Fields() override { return "Name:text,Age:number,Town:text"; }
    // Stores a form of the fields under `name`.
    void StoreForm(const char* name, const std::vector<const char*>& labels) {
        std::vector<WORD> ids;
        std::vector<cString> texts;
        for (const char* label : labels) {
            ids.push_back(FieldId(label));
            texts.emplace_back(label);
        }
        cDbFormTask form(mMode->GetContext());
        form.SetLayout(FormLayoutServices()->PlaceFieldsDefault(ids, texts));
        EXPECT_EQ(form.StoreEntry(name, 0, 0), 0) << name;
    }
    std::string CurrentForm() { return mDatabase->GetFormTask()->GetRecord().name; }
};

TEST_F(RetrieveSpecOnForms, FieldsMissingFromTheFormBringTheDialogWhoseSpecsFormSwitches) {
    const std::string standard = CurrentForm();
    StoreForm("Wide", {"Name", "Age", "Town"});
    StoreForm("Short", {"Name"});
    // One stored without a form, as an older program might have, and one
    // the short form shows.
    cDbRetrieveTask old(mMode->GetContext());
    ASSERT_EQ(old.GetRetrieveSpec().PutFieldText(FieldId("Town"), "B*"), 0);
    ASSERT_EQ(old.StoreEntry("Old towns", 0, 0), 0);
    cDbRetrieveTask names(mMode->GetContext());
    ASSERT_EQ(names.GetRetrieveSpec().PutFieldText(FieldId("Name"), "B*"), 0);
    ASSERT_EQ(names.StoreEntry("Names", 0, 0), 0);
    // A search saved on the form Wide, with criteria for Town.
    ASSERT_EQ(Shown().SelectLayout(0, cString("Wide"), 1), 1);
    ASSERT_EQ(CurrentForm(), "Wide");
    cRetSortDoc& spec = ShowSpec();
    Type(spec, 2, "B*");
    ASSERT_TRUE(SaveAs(spec, "Towns").empty());

    const struct {
        const char* what;
        const char* spec;
        int answer;
        std::string form;
        const char* field;
        int dialogs;
    } cases[] = {
        {"the search's own form", "Towns", kCommandSwitchForm, "Wide", "Town", 1},
        {"the form kept", "Towns", kCommandKeepForm, "Short", "Town", 1},
        {"no form of its own: the default form", "Old towns", kCommandSwitchForm, standard, "Town",
         1},
        {"a search the form shows asks nothing", "Names", kCommandSwitchForm, "Short", "Name", 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(spec.SelectLayout(0, cString("Short"), 1), 1) << c.what;
        ASSERT_EQ(CurrentForm(), "Short") << c.what;
        int dialogs = 0;
        std::vector<std::string> listed;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                if (m.kind() == testkit::Modal::Kind::MessageBox) {
                    m.press(IDNO);
                    return;
                }
                ++dialogs;
                listed = Rows(GetDlgItem(m.window(), kMissingFieldList));
                m.press(c.answer);
            });
            EXPECT_EQ(spec.DoCommand(kCmdClearSpec, 0, 0, 0), 1) << c.what;
            ASSERT_TRUE(ChooseRow(SpecList()->GetHandle(), c.spec)) << c.what;
        }
        EXPECT_EQ(dialogs, c.dialogs) << c.what;
        if (c.dialogs) {
            EXPECT_EQ(listed, (std::vector<std::string>{"Town"})) << c.what;
        }
        EXPECT_EQ(CurrentForm(), c.form) << c.what;
        spec.GetEditPanorama()->CloseEditField();
        EXPECT_EQ(Text(spec, c.field), "B*") << c.what;
        EXPECT_EQ(ChosenInList(), c.spec) << c.what;
    }
    // Run on the form switched to shows the records on it.
    Run(spec);
    EXPECT_EQ(mMode->InSpecPhase(), 0);
    EXPECT_EQ(Shown().GetLayout(), mDatabase->GetFormTask()->GetLayout());
}

TEST_F(RetrieveSpecOnForms, AFormChosenForTheSpecIsCheckedAgainstItFirst) {
    StoreForm("Wide", {"Name", "Age", "Town"});
    StoreForm("Short", {"Name"});
    StoreForm("Shorter", {"Name", "Age"});
    ASSERT_EQ(Shown().SelectLayout(0, cString("Wide"), 1), 1);
    cRetSortDoc& spec = ShowSpec();
    Type(spec, 2, "B*");
    ASSERT_TRUE(SaveAs(spec, "Towns").empty());
    const HWND forms =
        mProgram->GetApplication()->GetToolDirector()->GetControl(kFormListPane)->GetHandle();
    const struct {
        const char* what;
        const char* from;
        const char* chosen;
        int answer; // 0: no dialog expected
        const char* form;
    } cases[] = {
        {"Keep Form keeps the form in use", "Wide", "Short", kCommandKeepForm, "Wide"},
        {"Chosen Form takes it anyway", "Wide", "Short", kCommandOK, "Short"},
        {"Spec's Form keeps a form in use that shows the search", "Wide", "Short",
         kCommandSwitchForm, "Wide"},
        {"Spec's Form from a form that does not show it either", "Short", "Shorter",
         kCommandSwitchForm, "Wide"},
        {"a form that shows the search is taken at once", "Short", "Wide", 0, "Wide"},
    };
    for (const auto& c : cases) {
        {
            // The form to start from, taken whatever it shows.
            testkit::ModalDriver driver([](testkit::Modal& m) { m.press(kCommandOK); });
            ASSERT_EQ(spec.SelectLayout(0, cString(c.from), 1), 1) << c.what;
        }
        ASSERT_EQ(CurrentForm(), c.from) << c.what;
        std::vector<std::string> listed;
        int dialogs = 0;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                ++dialogs;
                listed = Rows(GetDlgItem(m.window(), kMissingFieldList));
                m.press(c.answer);
            });
            ASSERT_TRUE(ChooseRow(forms, c.chosen)) << c.what;
        }
        EXPECT_EQ(dialogs, c.answer ? 1 : 0) << c.what;
        if (c.answer) {
            EXPECT_EQ(listed, (std::vector<std::string>{"Town"})) << c.what;
        }
        EXPECT_EQ(CurrentForm(), c.form) << c.what;
        // The search is shown on it, its first field open.
        EXPECT_EQ(Text(spec, "Town"), "B*") << c.what;
        EXPECT_NE(spec.GetEditPanorama()->GetEditField(), nullptr) << c.what;
    }
}

// With a field that cannot be sorted on.
class RetrieveSpecWithPicture : public RetrieveSpec {
protected:
    std::string Fields() override { return "Name:text,Age:number,Photo:picture"; }
};

TEST_F(RetrieveSpecWithPicture, APictureFieldIsNeverOpenedForCriteria) {
    cRetSortDoc& spec = ShowSpec();
    cEditAccessPanorama* panorama = spec.GetEditPanorama();
    auto open = [&]() -> std::string {
        cDisplayField* field = panorama->GetEditField() ? panorama->GetEditedField() : nullptr;
        if (!field)
            return "";
        return mMode->GetContext()->GetDatabase()->GetFieldLabelString(field->GetFieldId()).Str();
    };
    // Tab, Shift+Tab and Enter pass over it, at the ends too.
    const struct {
        int key;
        unsigned modifiers;
        const char* opens;
    } steps[] = {
        {VK_TAB, 0, "Name"},
        {VK_TAB, 0, "Age"},
        {VK_TAB, 0, "Name"},
        {VK_TAB, testkit::kShift, "Age"},
        {VK_TAB, testkit::kShift, "Name"},
        {VK_RETURN, 0, "Age"},
    };
    for (const auto& step : steps) {
        if (cFieldEditControl* field = panorama->GetEditField())
            field->DoKeyDown(cKeyEvent{static_cast<WORD>(step.key),
                                       static_cast<WORD>(step.modifiers ? kModShift : 0)},
                             static_cast<WORD>(step.key));
        else
            spec.DoKeyDown(cKeyEvent{static_cast<WORD>(step.key), 0}, static_cast<WORD>(step.key));
        EXPECT_EQ(open(), step.opens) << step.key << " " << step.modifiers;
    }
    // Chosen directly, nothing happens: the field being typed into stays.
    EXPECT_TRUE(panorama->SelectFieldById(FieldId("Photo")));
    EXPECT_EQ(open(), "Age");
    // And Tab goes on from there.
    panorama->GetEditField()->DoKeyDown(cKeyEvent{VK_TAB, 0}, VK_TAB);
    EXPECT_EQ(open(), "Name");
}

TEST_F(RetrieveSpecWithPicture, ARefusedSortIsReportedAndDroppedTheSpecStillChoosing) {
    mMode->GetOwnerSortSpec()->PutSortEntry(FieldId("Photo"), 1, true);
    cRetSortDoc& spec = ShowSpec();
    Type(spec, 0, "b*");
    int reports = 0;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            ++reports;
            m.press(IDOK);
        });
        Run(spec);
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Names(), "Bob beth ");
    // The sort is gone: the next run reports nothing.
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            ++reports;
            m.press(IDOK);
        });
        Run(ShowSpec());
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Work().GetRecordCount(), 2);
}

} // namespace
