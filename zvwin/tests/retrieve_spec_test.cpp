// Record entry through its retrieve spec in the running program: criteria
// typed into the form are checked as each field is left, and running them
// gives record entry exactly the records they choose.
#include "zvwin/tests/program_on_file.h"

#include "query/add_edit_retrieve_mgr.h"
#include "query/query_ids.h"
#include "query/ret_sort_doc.h"

#include "entry/access/edit_access_panorama.h"

#include "engine/document/database_doc.h"
#include "engine/document/doc_retrieve_spec.h"
#include "engine/document/doc_sort_spec.h"
#include "engine/session/db_database.h"
#include "engine/session/db_session.h"

#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/event_handler.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

const bool gBusCut = [] {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zevra-test-no-bus", 1);
    return true;
}();

class RetrieveSpec : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        Probe("create '" + mFile + "' " + Fields());
        Probe("add '" + mFile + "'", "Ann\\t30\\nBob\\t41\\nbeth\\t12\\nCy\\t41\\n");
        mProgram = std::make_unique<cFrontEndProgram>(std::vector<std::string>{mFile});
        ASSERT_TRUE(mProgram->Start());
        testkit::Pump();
        mDatabase = dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
        ASSERT_NE(mDatabase, nullptr);
        mMode = dynamic_cast<cAddEditRetrieveMgr*>(mDatabase->GetModeDocument());
        ASSERT_NE(mMode, nullptr);
    }
    virtual std::string Fields() { return "Name:text,Age:number"; }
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
    std::string Pane() { return mProgram->GetApplication()->GetStatusBar()->GetMessage().Buffer(); }
    // The spec shown, on its form.
    cRetSortDoc& ShowSpec() {
        EXPECT_EQ(mMode->DoCommand(kCmdShowRetrieveSpec, 0, 0, 0), 1);
        testkit::Pump();
        EXPECT_EQ(mMode->InSpecPhase(), 1);
        EXPECT_EQ(mDatabase->GetActiveView(), mMode->GetSpecDocument());
        return *mMode->GetSpecDocument();
    }
    // Tab as the user presses it: into the editor while one is open.
    void Tab(cRetSortDoc& spec) {
        if (cEditAccessEditField* field = spec.GetEditPanorama()->GetEditField())
            field->DoKeyDown(cKeyEvent{VK_TAB, 0}, VK_TAB);
        else
            spec.DoKeyDown(cKeyEvent{VK_TAB, 0}, VK_TAB);
    }
    // Tabs to field `index` (0 the first) and types `text` in place of its
    // own: the editor left open.
    cEditAccessEditField* Type(cRetSortDoc& spec, int index, const std::string& text) {
        if (cEditAccessPanorama* panorama = spec.GetEditPanorama()) {
            panorama->CloseEditField();
            panorama->ResetFieldCursor();
        }
        for (int step = 0; step <= index; ++step)
            Tab(spec);
        cEditAccessEditField* field = spec.GetEditPanorama()->GetEditField();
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
        if (mMode->FirstRecord() > 2)
            return names;
        do
            names += Text(*mMode, "Name") + " ";
        while (mMode->NextRecord() == 0 && names.size() < 80);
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

    testkit::TempDir mDir;
    std::string mFile = mDir.file("People.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
    cDatabaseDoc* mDatabase = nullptr;
    cAddEditRetrieveMgr* mMode = nullptr;
};

TEST_F(RetrieveSpec, RunGivesRecordEntryTheMatchingRecordsAndCancelBringsBackTheSpecInForce) {
    cRetSortDoc& spec = ShowSpec();
    // The spec's title tells its options.
    EXPECT_EQ(Pane(), "Retrieve: every field's criteria, records that match");
    Type(spec, 0, "b*");
    Run(spec);
    EXPECT_EQ(mMode->InSpecPhase(), 0);
    EXPECT_EQ(mDatabase->GetActiveView(), mMode);
    EXPECT_EQ(Pane(), "Record: 1 of 2");
    std::string names;
    do
        names += Text(*mMode, "Name") + " ";
    while (mMode->NextRecord() == 0 && names.size() < 40);
    EXPECT_EQ(names, "Bob beth ");
    // What was run is the database's current retrieve spec too.
    EXPECT_EQ(std::string(mDatabase->GetRetrieveSpec()->GetFieldText(FieldId("Name")).Buffer()),
              "b*");

    // Cancel leaves the records alone; the spec shown next is the one in force.
    cRetSortDoc& again = ShowSpec();
    EXPECT_EQ(Text(again, "Name"), "b*");
    Type(again, 1, "41");
    testkit::Pump();
    EXPECT_EQ(again.DoCommand(kCmdCancelSpec, 0, 0, 0), 1);
    EXPECT_EQ(mMode->InSpecPhase(), 0);
    EXPECT_EQ(mMode->GetRecordCount(), 2);
    EXPECT_EQ(Text(ShowSpec(), "Age"), "");
    EXPECT_EQ(Text(*mMode->GetSpecDocument(), "Name"), "b*");

    // Two fields' criteria both hold.
    Type(*mMode->GetSpecDocument(), 1, ">40");
    Run(*mMode->GetSpecDocument());
    EXPECT_EQ(Pane(), "Record: 1 of 1");
    EXPECT_EQ(Text(*mMode, "Name"), "Bob");

    // Show All gives every record.
    EXPECT_EQ(mMode->DoCommand(kCmdShowAllRecords, 0, 0, 0), 1);
    EXPECT_EQ(mMode->GetRecordCount(), 4);
    EXPECT_EQ(Pane(), "Record: 1 of 4");
}

TEST_F(RetrieveSpec, ABadCriterionBeepsTellsWhereAndKeepsTheFieldOpenWithTheCaretThere) {
    struct Case {
        const char* what;
        int field;
        const char* text;
        int position;
    };
    const Case cases[] = {
        {"a comparison with nothing to compare", 1, ">", 2},
        {"a range without its end", 1, "10..", 5},
        {"a comparison with text on a number", 1, ">abc", 2},
        {"an open quote", 0, "\"ab", 1},
        {"more than 240 characters", 0, nullptr, 241},
    };
    cRetSortDoc& spec = ShowSpec();
    for (const Case& c : cases) {
        const std::string text = c.text ? c.text : std::string(241, 'a');
        cEditAccessEditField* field = Type(spec, c.field, text);
        ASSERT_NE(field, nullptr) << c.what;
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
            // Leaving the field checks it; the check refuses and the field stays.
            Tab(spec);
        }
        EXPECT_EQ(boxes, 1) << c.what;
        EXPECT_EQ(win::BeepCount(), beeps + 1) << c.what;
        EXPECT_EQ(spec.GetCriteriaErrorPos(), c.position) << c.what;
        ASSERT_EQ(spec.GetEditPanorama()->GetEditField(), field) << c.what;
        EXPECT_EQ(std::string(field->GetText().Buffer()), text) << c.what;
        WORD start = 0, end = 0;
        field->GetSelection(start, end);
        EXPECT_EQ(start, c.position - 1) << c.what;
        EXPECT_EQ(end, c.position - 1) << c.what;
        // Nothing of it reached the spec.
        EXPECT_EQ(Text(spec, c.field == 0 ? "Name" : "Age"), "") << c.what;
        spec.GetEditPanorama()->CloseEditField();
    }
}

TEST_F(RetrieveSpec, ARetrieveFindingNothingAsksWhetherToChangeIt) {
    cRetSortDoc& spec = ShowSpec();
    Type(spec, 0, "Zed");
    const struct {
        const char* what;
        int answer;
        WORD specShown;
    } cases[] = {{"Yes keeps the spec shown", IDYES, 1}, {"No shows the empty set", IDNO, 0}};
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
        EXPECT_EQ(mMode->GetRecordCount(), 0) << c.what;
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

// With a field that cannot be sorted on.
class RetrieveSpecWithPicture : public RetrieveSpec {
protected:
    std::string Fields() override { return "Name:text,Age:number,Photo:picture"; }
};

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
    EXPECT_EQ(mMode->GetRecordCount(), 2);
}

} // namespace
