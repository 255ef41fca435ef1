// Go To Record and the field moves that add/edit mode hands on to the view
// shown, in the running program on a real database: record n is position
// n - 1, the editor coming back on the field that was being edited; a
// number the records do not reach keeps the record and says so.

#include "zvwin/front_end_program.h"
#include "zvwin/tests/program_on_file.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/grid/table.h"
#include "entry/grid/table_edit.h"
#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/add_edit_table_doc.h"
#include "entry/mode/add_edit_table_view.h"
#include "entry/mode/command_param.h"
#include "entry/mode/record_cursor.h"

#include "engine/session/db_database.h"
#include "layout/model/display_field.h"

#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/visual/menu.h"
#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class GoToRecord : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mFile + "' Name:text,City:text");
        programtest::Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\nCy\\tLima\\n");
        mMode = programtest::OpenInAddEditMode(mProgram, mFile);
        ASSERT_NE(mMode, nullptr);
    }
    void TearDown() override {
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }

    WORD FieldId(const char* label) { return mMode->GetContext()->GetDatabase()->FindField(label); }
    std::string Value(const char* label) {
        cString text;
        mMode->GetFieldText(FieldId(label), text);
        return text.Buffer();
    }
    std::string Status() {
        return mProgram->GetApplication()->GetStatusBar()->GetMessage().Buffer();
    }
    // The field whose editor is open in the form, 0 for none.
    WORD Edited() {
        cDisplayField* field = mMode->GetFormDoc()->GetEditPanorama()->GetEditedField();
        return field ? field->GetFieldId() : WORD{0};
    }
    WORD GoTo(LONG number) {
        const WORD result = programtest::AddEditManager(*mProgram)->ForwardToView(
            cCommandParam(kCmdGoToRecord, 0, number));
        testkit::Pump();
        return result;
    }

    testkit::TempDir mDir;
    std::string mFile = mDir.file("People.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
    cAddEditModeDoc* mMode = nullptr;
};

// Each number in turn, from the record the one before left current, with
// City being edited throughout.
TEST_F(GoToRecord, RecordNIsPositionNMinusOneAndTheEditorFollows) {
    ASSERT_TRUE(mMode->GetFormDoc()->GetEditPanorama()->SelectFieldById(FieldId("City")));
    struct Case {
        const char* what;
        LONG number;
        WORD answer;
        LONG position;
        const char* name;
        const char* status;
    };
    const Case cases[] = {
        {"Go To 2", 2, 0, 1, "Bob", "Record: 2 of ?"},
        {"Go To 3, the last", 3, 0, 2, "Cy", "Record: 3 of ?"},
        {"past the end", 4, 24, 2, "Cy", "There are no more records."},
        {"Go To 1", 1, 0, 0, "Ann", "Record: 1 of ?"},
        {"0: there is no record 0", 0, 24, 0, "Ann", "There are no more records."},
        {"a number with the high bit set", static_cast<LONG>(0x80000001u), 24, 0, "Ann",
         "There are no more records."},
        {"Go To the record shown", 1, 0, 0, "Ann", "Record: 1 of ?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GoTo(c.number), c.answer) << c.what;
        EXPECT_EQ(mMode->GetCursor()->GetPosition(), c.position) << c.what;
        EXPECT_EQ(Value("Name"), c.name) << c.what;
        EXPECT_EQ(Status(), c.status) << c.what;
        EXPECT_EQ(Edited(), FieldId("City")) << c.what << ": the editor stays on the field";
        ASSERT_NE(mMode->GetFormDoc()->GetEditPanorama()->GetEditField(), nullptr) << c.what;
        EXPECT_EQ(
            std::string(mMode->GetFormDoc()->GetEditPanorama()->GetEditField()->GetText().Buffer()),
            Value("City"))
            << c.what;
    }
}

// What was typed is stored before the move, and no editor opens when none
// was open.
TEST_F(GoToRecord, TheRecordLeftIsStoredFirst) {
    ASSERT_TRUE(mMode->GetFormDoc()->GetEditPanorama()->SelectFieldById(FieldId("Name")));
    cFieldEditControl* editor = mMode->GetFormDoc()->GetEditPanorama()->GetEditField();
    ASSERT_NE(editor, nullptr);
    SendMessage(editor->GetHandle(), EM_SETSEL, 0, -1);
    testkit::TypeText(editor->GetHandle(), "Zoe");
    EXPECT_EQ(GoTo(3), 0);
    EXPECT_EQ(Value("Name"), "Cy");
    ASSERT_EQ(mMode->GetFormDoc()->GetEditPanorama()->LeaveEditedField(nullptr), 0);
    EXPECT_EQ(GoTo(2), 0);
    EXPECT_EQ(Edited(), 0) << "no field was being edited";
    programtest::CloseProgram(mProgram);
    EXPECT_EQ(programtest::Probe("dump '" + mFile + "'"),
              "Name\tCity\nZoe\tOslo\nBob\tRiga\nCy\tLima\n");
}

// In the table the row of the record gone to is selected, the column kept.
TEST_F(GoToRecord, InTheTableTheRowOfTheRecordIsSelected) {
    ASSERT_EQ(mMode->ShowTableView(), 0);
    cAddEditTableView* table = programtest::ShownTable(*mMode);
    ASSERT_NE(table, nullptr);
    // A click on the City cell of the first row.
    cRect cell;
    ASSERT_EQ(table->GetGrid()->GetCellRect(0, 1, cell), 0);
    const cPoint origin = table->GetGrid()->GetScrollPos();
    testkit::Click(table->GetGrid()->GetHandle(), (cell.left + cell.right) / 2 - origin.x,
                   (cell.top + cell.bottom) / 2 - origin.y);
    testkit::Pump();
    ASSERT_EQ(table->CellField(), FieldId("City"));
    EXPECT_EQ(GoTo(2), 0);
    EXPECT_EQ(mMode->GetCursor()->GetPosition(), 1);
    EXPECT_EQ(table->GetGrid()->GetSelectedRow(), 1);
    EXPECT_EQ(table->CellField(), FieldId("City"));
    EXPECT_EQ(GoTo(9), 24);
    EXPECT_EQ(table->GetGrid()->GetSelectedRow(), 1);
    EXPECT_EQ(Status(), "There are no more records.");
    // A cell being edited opens again on the record gone to.
    table->EditCurrentRecordField(FieldId("City"));
    ASSERT_TRUE(table->GetGrid()->IsEditing());
    EXPECT_EQ(GoTo(3), 0);
    EXPECT_TRUE(table->GetGrid()->IsEditing());
    LONG row = 0;
    LONG column = 0;
    table->GetGrid()->GetActiveCell(row, column);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(table->CellField(), FieldId("City"));
    ASSERT_NE(table->GetGrid()->GetEditor(), nullptr);
    EXPECT_STREQ(table->GetGrid()->GetEditor()->GetText().Buffer(), "Lima");
}

// The field moves of the form: first and last, next and previous, by the
// entry order; Go To Field enters a field as a click does.
TEST_F(GoToRecord, TheFieldMovesWalkTheFormsEntryOrder) {
    struct Step {
        WORD command;
        WORD value;
        const char* field;
    };
    const Step steps[] = {
        {kCmdLastField, 0, "City"}, {kCmdFirstField, 0, "Name"},    {kCmdNextField, 0, "City"},
        {kCmdNextField, 0, "Name"}, {kCmdPreviousField, 0, "City"}, {kCmdGoToField, 0, "City"},
    };
    for (const Step& step : steps) {
        const WORD value = step.command == kCmdGoToField ? FieldId("Name") : step.value;
        EXPECT_EQ(programtest::AddEditManager(*mProgram)->ForwardToView(
                      cCommandParam(step.command, value)),
                  0);
        testkit::Pump();
        const WORD expected = step.command == kCmdGoToField ? FieldId("Name") : FieldId(step.field);
        EXPECT_EQ(Edited(), expected) << "after command " << step.command;
    }
    // A field the form does not show: the field being edited stays.
    EXPECT_EQ(
        programtest::AddEditManager(*mProgram)->ForwardToView(cCommandParam(kCmdGoToField, 999)),
        0);
    EXPECT_EQ(Edited(), FieldId("Name"));
}

// The menu has no record or field to give Go To: its items are grey.
TEST_F(GoToRecord, TheMenuItemsAreGrey) {
    cMenu menu;
    menu.Append(cString("Go to Record"), kCmdGoToRecord);
    menu.Append(cString("Go to Field"), kCmdGoToField);
    mMode->GetActiveView()->UpdateMenus(&menu, 0);
    EXPECT_FALSE(menu.IsEnabled(kCmdGoToRecord));
    EXPECT_FALSE(menu.IsEnabled(kCmdGoToField));
}

} // namespace
