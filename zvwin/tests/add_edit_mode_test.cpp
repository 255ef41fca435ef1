// Add/edit mode in the running program: a database opens on its first
// record in its form, the fields show that record's values, and the record
// commands walk the records with the position in the status bar.
#include "zvwin/front_end_program.h"
#include "zvwin/tests/program_on_file.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/fields/field_help_dialog.h"
#include "entry/grid/header.h"
#include "entry/grid/table.h"
#include "entry/grid/table_choice_field_editor.h"
#include "entry/grid/table_edit.h"
#include "entry/grid/table_view.h"
#include "entry/grid/tests/record_set_view.h"
#include "entry/mode/add_edit_grid.h"
#include "entry/mode/add_edit_table_view.h"
#include "entry/mode/record_cursor.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_record_set.h"
#include "engine/session/db_session.h"
#include "foundation/persist/object_stream.h"
#include "layout/model/display_field.h"
#include "layout/model/field_cursor.h"
#include "layout/model/graphic_list.h"

#include "controls/tools/tool_bar.h"
#include "controls/tools/tool_director.h"

#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/visual/event_handler.h"
#include "platform/ostrel/visual/menu.h"
#include "platform/ostrel/visual/printer.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/printed_page.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using programtest::Form;
using programtest::ShownTable;
using programtest::Table;
using programtest::View;

class AddEditMode : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        Probe("create '" + mFile + "' Name:text,City:text");
    }
    void TearDown() override {
        if (mProgram)
            CloseProgram();
    }

    std::string Probe(const std::string& arguments, const std::string& input = "") {
        return programtest::Probe(arguments, input);
    }
    void CloseProgram() { programtest::CloseProgram(mProgram); }
    // Tab into the first field, its text replaced by typing `text` (a field
    // being edited is left first).
    void TypeIntoFirstField(cAddEditModeDoc& mode, const std::string& text) {
        if (Form(mode).GetEditPanorama()->GetEditField()) {
            ASSERT_EQ(Form(mode).GetEditPanorama()->LeaveEditedField(nullptr), 0);
            Form(mode).GetEditPanorama()->SetFocus();
        }
        testkit::PressKey(Form(mode).GetEditPanorama()->GetHandle(), VK_TAB);
        cFieldEditControl* field = Form(mode).GetEditPanorama()->GetEditField();
        ASSERT_NE(field, nullptr) << Pane(1);
        SendMessage(field->GetHandle(), EM_SETSEL, 0, -1);
        testkit::TypeText(field->GetHandle(), text);
    }

    // The program started on the database, in add/edit mode.
    cAddEditModeDoc* Open() { return programtest::OpenInAddEditMode(mProgram, mFile); }
    // The mode's manager, which the database document asks for its records.
    cAddEditDocMgr& Manager() { return *programtest::AddEditManager(*mProgram); }

    // The program started on the database, in add/edit mode's table view:
    // the table, null (the test failed) when it is not shown.
    cAddEditTableView* OpenTable(cAddEditModeDoc*& mode) {
        mode = Open();
        if (!mode || mode->ShowTableView() != 0) {
            ADD_FAILURE() << "no table view";
            return nullptr;
        }
        return ShownTable(*mode);
    }

    // The same over `count` records P1, P2, ... of people in Oslo.
    cAddEditTableView* OpenTableOfPeople(int count, cAddEditModeDoc*& mode) {
        std::string lines;
        for (int i = 1; i <= count; ++i)
            lines += "P" + std::to_string(i) + "\\tOslo\\n";
        Probe("add '" + mFile + "'", lines);
        return OpenTable(mode);
    }

    WORD FieldId(cAddEditModeDoc& mode, const char* label) {
        return mode.GetContext()->GetDatabase()->FindField(label);
    }
    // The width a new table column of the field takes: its field's on the
    // form, at least 80 and at most 400.
    LONG NewColumnWidth(cAddEditModeDoc& mode, const char* label) {
        auto* database =
            dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
        auto* layout =
            database ? dynamic_cast<cGraphicList*>(database->GetFormTask()->GetLayout()) : nullptr;
        LONG width = 0;
        if (layout)
            for (cGraphicObject* object : layout->CollectFieldObjects(0, 0))
                if (static_cast<cDisplayField*>(object)->GetFieldId() == FieldId(mode, label))
                    width = object->GetFrameRect().Width();
        return std::max<LONG>(80, std::min<LONG>(width, 400));
    }
    std::string Value(cAddEditModeDoc& mode, const char* label) {
        cString text;
        mode.GetFieldText(FieldId(mode, label), text);
        return text.Buffer();
    }
    std::string Pane(int which) {
        cVantorStatusBar* bar = mProgram->GetApplication()->GetStatusBar();
        return (which == 1 ? bar->GetMessage() : bar->GetField2()).Buffer();
    }

    // A click in the middle of a cell of the table view's grid.
    void ClickCell(cAddEditTableView& table, LONG row, LONG column) {
        cRect cell;
        ASSERT_EQ(table.GetGrid()->GetCellRect(row, column, cell), 0);
        const cPoint origin = table.GetGrid()->GetScrollPos();
        testkit::Click(table.GetGrid()->GetHandle(), (cell.left + cell.right) / 2 - origin.x,
                       (cell.top + cell.bottom) / 2 - origin.y);
        testkit::Pump();
    }
    std::string Cell(cAddEditModeDoc& mode, LONG row, const char* label) {
        cString text;
        ShownTable(mode)->GetCellText(row, FieldId(mode, label), text);
        return text.Buffer();
    }

    testkit::TempDir mDir;
    std::string mFile = mDir.file("People.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
};

TEST_F(AddEditMode, OpensOnTheFirstRecordInTheFormWithItsValuesAndPosition) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\nCy\\tLima\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(mode->GetCursor(), nullptr);
    EXPECT_EQ(mode->GetCursor()->GetPosition(), 0);
    EXPECT_EQ(Value(*mode, "Name"), "Ann");
    EXPECT_EQ(Value(*mode, "City"), "Oslo");
    // Every record is open, a set that chooses none: its count is not told.
    EXPECT_EQ(Pane(1), "Record: 1 of ?");
    EXPECT_EQ(Pane(2), "Total: 3");

    // Tab enters the first field: its editor shows the record's value.
    cEditAccessPanorama* panorama = Form(*mode).GetEditPanorama();
    ASSERT_NE(panorama, nullptr);
    ASSERT_NE(panorama->GetFieldCursor(), nullptr);
    EXPECT_EQ(panorama->GetFieldCursor()->Count(), 2u);
    testkit::PressKey(panorama->GetHandle(), VK_TAB);
    ASSERT_NE(panorama->GetEditField(), nullptr);
    EXPECT_EQ(std::string(panorama->GetEditField()->GetText().Buffer()), "Ann");
    testkit::SaveWindowPng(mProgram->GetApplication()->GetMainFrame()->GetHandle(),
                           "add_edit_form_view");
}

TEST_F(AddEditMode, TheRecordCommandsWalkTheRecordsAndStopAtEitherEnd) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\nCy\\tLima\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);

    struct Step {
        const char* what;
        WORD (cAddEditDocument::*command)();
        WORD answer;
        const char* name;
        const char* message;
    };
    const Step steps[] = {
        {"First on the first record", &cAddEditDocument::FirstRecord, 2, "Ann",
         "This is the first record."},
        {"Previous on the first record", &cAddEditDocument::PreviousRecord, 24, "Ann",
         "There are no more records."},
        {"Next", &cAddEditDocument::NextRecord, 0, "Bob", "Record: 2 of ?"},
        {"Last", &cAddEditDocument::LastRecord, 0, "Cy", "Record: 3 of ?"},
        {"Next on the last record", &cAddEditDocument::NextRecord, 24, "Cy",
         "There are no more records."},
        {"Previous", &cAddEditDocument::PreviousRecord, 0, "Bob", "Record: 2 of ?"},
        {"First", &cAddEditDocument::FirstRecord, 0, "Ann", "Record: 1 of ?"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ((View(*mode).*step.command)(), step.answer) << step.what;
        EXPECT_EQ(Value(*mode, "Name"), step.name) << step.what;
        EXPECT_EQ(Pane(1), step.message) << step.what;
    }
    EXPECT_EQ(View(*mode).GoToRecord(2), 0);
    EXPECT_EQ(mode->GetCursor()->GetPosition(), 2);
}

TEST_F(AddEditMode, TheRecordCommandsArriveThroughTheMainWindow) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    HWND frame = mProgram->GetApplication()->GetMainFrame()->GetHandle();
    SendMessage(frame, WM_COMMAND, kCmdLastRecord, 0);
    testkit::Pump();
    EXPECT_EQ(Value(*mode, "Name"), "Bob");
    EXPECT_EQ(Pane(1), "Record: 2 of ?");
    SendMessage(frame, WM_COMMAND, kCmdFirstRecord, 0);
    testkit::Pump();
    EXPECT_EQ(Value(*mode, "Name"), "Ann");
}

TEST_F(AddEditMode, AnEmptyDatabaseShowsNoPositionAndLastDoesNothing) {
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(Pane(1), " ");
    EXPECT_EQ(Pane(2), "Total: 0");
    EXPECT_EQ(View(*mode).LastRecord(), 0);
    EXPECT_EQ(Value(*mode, "Name"), "");
}

TEST_F(AddEditMode, WhatIsTypedIsStoredWhenTheRecordIsLeftOrTheProgramCloses) {
    struct Case {
        const char* what;
        bool moveOn;    // leave by Next, else by closing the program
        bool editAgain; // back on the record saved, a second edit left by closing
        const char* dump;
    };
    const Case cases[] = {
        {"left by Next", true, false, "Name\tCity\nAnnie\tOslo\nBob\tRiga\n"},
        {"left by closing", false, false, "Name\tCity\nAnnie\tOslo\nBob\tRiga\n"},
        {"edited again after a save", true, true, "Name\tCity\nAnna\tOslo\nBob\tRiga\n"},
    };
    int run = 0;
    for (const Case& c : cases) {
        mFile = mDir.file("typed" + std::to_string(run++) + ".zdb");
        Probe("create '" + mFile + "' Name:text,City:text");
        Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\n");
        cAddEditModeDoc* mode = Open();
        ASSERT_NE(mode, nullptr) << c.what;
        TypeIntoFirstField(*mode, "Annie");
        if (c.moveOn) {
            EXPECT_EQ(View(*mode).NextRecord(), 0) << c.what;
            EXPECT_EQ(Value(*mode, "Name"), "Bob") << c.what;
            // The record left gave its lock back: another program locks it.
            Probe("lock '" + mFile + "' 0 </dev/null");
            EXPECT_EQ(View(*mode).PreviousRecord(), 0) << c.what;
            EXPECT_EQ(Value(*mode, "Name"), "Annie") << c.what;
        }
        if (c.editAgain)
            TypeIntoFirstField(*mode, "Anna");
        CloseProgram();
        EXPECT_EQ(Probe("dump '" + mFile + "'"), c.dump) << c.what;
    }
}

} // namespace

namespace {

// A click on the tool bar's empty face leaves the focus in the field being
// typed into: the next key goes on into it.
TEST_F(AddEditMode, AClickOnTheToolBarLeavesTheFocusInTheFieldBeingTyped) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    TypeIntoFirstField(*mode, "Ann");
    cFieldEditControl* field = Form(*mode).GetEditPanorama()->GetEditField();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(GetFocus(), field->GetHandle());
    cToolBar* bar = mProgram->GetApplication()->GetToolDirector()->GetToolBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsVisible());
    const cRect face = bar->GetBounds();
    testkit::Click(bar->GetHandle(), face.right - 3, face.bottom / 2);
    EXPECT_EQ(GetFocus(), field->GetHandle());
    testkit::TypeText(field->GetHandle(), "e");
    EXPECT_EQ(std::string(field->GetText().Buffer()), "Anne");
    CloseProgram();
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nAnne\tOslo\n");
}

TEST_F(AddEditMode, AddingStoresTheNewRecordAndRevertBringsBackTheStoredValues) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\nCy\\tLima\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);

    // Revert answered Yes drops what was typed.
    TypeIntoFirstField(*mode, "Zed");
    {
        testkit::ModalDriver driver([](testkit::Modal& m) {
            EXPECT_EQ(m.text(), "Do you want to undo the changes to this record?");
            m.press(IDYES);
        });
        EXPECT_EQ(View(*mode).RevertRecord(), 0);
    }
    EXPECT_EQ(Value(*mode, "Name"), "Ann");

    // A new record is the last one; nothing entered in it, First gives it up
    // for the last record stored.
    EXPECT_EQ(View(*mode).NewRecord(), 0);
    EXPECT_EQ(Pane(1), "Record: 4 of 4");
    EXPECT_EQ(View(*mode).NextRecord(), 24);
    EXPECT_EQ(View(*mode).LastRecord(), 24);
    EXPECT_NE(Form(*mode).GetEditPanorama()->GetEditField(), nullptr) << "the editor stays";
    EXPECT_EQ(View(*mode).FirstRecord(), 0);
    EXPECT_EQ(Value(*mode, "Name"), "Cy");
    EXPECT_EQ(Pane(1), "Record: 3 of 3");

    EXPECT_EQ(View(*mode).NewRecord(), 0);
    EXPECT_EQ(Pane(1), "Record: 4 of 4");
    cFieldEditControl* field = Form(*mode).GetEditPanorama()->GetEditField();
    ASSERT_NE(field, nullptr);
    testkit::TypeText(field->GetHandle(), "Dee");
    EXPECT_EQ(View(*mode).FirstRecord(), 0);
    CloseProgram();
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nAnn\tOslo\nBob\tRiga\nCy\tLima\nDee\t\n");
}

TEST_F(AddEditMode, ANewRecordLeavingARequiredFieldEmptyPutsTheEditorOnThatField) {
    Probe("rules '" + mFile + "' City required=1");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(View(*mode).NewRecord(), 0);
    cEditAccessPanorama* panorama = Form(*mode).GetEditPanorama();
    ASSERT_NE(panorama->GetEditField(), nullptr);
    testkit::TypeText(panorama->GetEditField()->GetHandle(), "Dee");
    std::string shown;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            shown = m.text();
            m.press(IDOK);
        });
        EXPECT_EQ(View(*mode).FirstRecord(), entry::kCursorAddRefused);
    }
    EXPECT_FALSE(shown.empty());
    ASSERT_NE(panorama->GetEditField(), nullptr);
    ASSERT_NE(panorama->GetFieldCursor()->Current(), nullptr);
    EXPECT_EQ(panorama->GetFieldCursor()->Current()->GetFieldId(), FieldId(*mode, "City"));
    EXPECT_EQ(GetFocus(), panorama->GetEditField()->GetHandle());

    // Filled in, the record is added as the program closes.
    testkit::TypeText(panorama->GetEditField()->GetHandle(), "Lima");
    CloseProgram();
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nDee\tLima\n");
}

// Another program holding the record: entering a field is refused with the
// status bar naming the holder, a delete with a stop box before any
// question; once the other program ends, the field opens and the change is
// saved.
TEST_F(AddEditMode, ARecordHeldElsewhereRefusesChangesUntilItIsGivenBack) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\n");
    auto holder = std::make_unique<testkit::ChildProcess>(
        std::vector<std::string>{(testkit::BinDir() / "dbprobe").string(), "hold", mFile, "0"});
    ASSERT_EQ(holder->ReadLine(), "held");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);

    std::vector<std::string> boxes;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            boxes.push_back(m.text());
            m.press((m.style() & MB_YESNO) ? IDYES : IDOK);
        });
        EXPECT_EQ(View(*mode).DeleteRecord(), 9);
    }
    EXPECT_EQ(boxes,
              std::vector<std::string>{"The record is in use by another user. Try again later."});

    cEditAccessPanorama* panorama = Form(*mode).GetEditPanorama();
    testkit::PressKey(panorama->GetHandle(), VK_TAB);
    EXPECT_EQ(panorama->GetEditField(), nullptr);
    const std::string pane = Pane(1), start = "The record is in use by ",
                      end = ". Try again later.";
    ASSERT_GT(pane.size(), start.size() + end.size()) << pane;
    EXPECT_EQ(pane.substr(0, start.size()), start) << pane;
    EXPECT_EQ(pane.substr(pane.size() - end.size()), end) << pane;
    EXPECT_EQ(Value(*mode, "Name"), "Ann");

    holder.reset(); // its input closes: it gives the lock back and ends
    TypeIntoFirstField(*mode, "Annie");
    EXPECT_EQ(View(*mode).NextRecord(), 0);
    CloseProgram();
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nAnnie\tOslo\nBob\tRiga\n");
}

// A user logged in without the right to change records: Tab opens no
// field, a new record and a delete are refused, the file unchanged.
TEST_F(AddEditMode, AUserWithoutTheEditRightIsRefusedEveryChange) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\n");
    Probe("users '" + mFile + "' add ADMIN A", "secret\\n");
    Probe("--user ADMIN users '" + mFile + "' add CLERK 5", "secret\\ntiger\\n");
    programtest::LoginAs clerk("CLERK", "tiger");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(Value(*mode, "Name"), "Ann");
    const int afterStart = clerk.logins;
    cEditAccessPanorama* panorama = Form(*mode).GetEditPanorama();
    testkit::PressKey(panorama->GetHandle(), VK_TAB);
    EXPECT_EQ(panorama->GetEditField(), nullptr);
    EXPECT_GT(clerk.logins, afterStart) << "the refusal is told";
    EXPECT_EQ(View(*mode).NewRecord(), 23);
    EXPECT_NE(View(*mode).DeleteRecord(), 0);
    EXPECT_EQ(mode->GetCursor()->GetState(), entry::kStoredRecord);
    CloseProgram();
    EXPECT_EQ(Probe("--user ADMIN dump '" + mFile + "'", "secret\\n"), "Name\tCity\nAnn\tOslo\n");
}

// The states of `commands` in the mode's menu, one '1' or '0' each.
std::string MenuStates(cAddEditModeDoc& mode, std::initializer_list<WORD> commands) {
    cMenu menu;
    for (WORD c : commands)
        menu.Append(cString("x"), c);
    View(mode).UpdateMenus(&menu, 0);
    std::string out;
    for (WORD c : commands)
        out += menu.IsEnabled(c) ? '1' : '0';
    return out;
}

// A new record started while a stored one was shown takes that record's
// values, all of them or the field being edited; on a stored record there
// is nothing to copy from.
TEST_F(AddEditMode, CopyPreviousFillsANewRecordFromTheRecordShownBeforeIt) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    const auto copyStates = [&] {
        return MenuStates(*mode, {kCmdCopyPreviousRecord, kCmdCopyPreviousField});
    };
    EXPECT_EQ(copyStates(), "00") << "a stored record";
    EXPECT_EQ(View(*mode).CopyPreviousRecord(), 4);

    // All of the record shown before.
    ASSERT_EQ(View(*mode).NextRecord(), 0);
    ASSERT_EQ(View(*mode).NewRecord(), 0);
    EXPECT_EQ(copyStates(), "11");
    EXPECT_EQ(Value(*mode, "Name"), "");
    View(*mode).DoCommand(kCmdCopyPreviousRecord, 0, 0, 0);
    EXPECT_EQ(Value(*mode, "Name"), "Bob");
    EXPECT_EQ(Value(*mode, "City"), "Riga");
    cFieldEditControl* editor = Form(*mode).GetEditPanorama()->GetEditField();
    ASSERT_NE(editor, nullptr);
    EXPECT_STREQ(editor->GetText().Buffer(), "Bob") << "the field being edited shows the copy";
    SendMessage(editor->GetHandle(), EM_SETSEL, 0, -1);
    testkit::TypeText(editor->GetHandle(), "Cy");
    ASSERT_EQ(View(*mode).NewRecord(), 0);

    // One field: the new record before it was "Cy Riga".
    testkit::PressKey(Form(*mode).GetEditPanorama()->GetEditField()->GetHandle(), VK_TAB);
    editor = Form(*mode).GetEditPanorama()->GetEditField();
    ASSERT_NE(editor, nullptr);
    View(*mode).DoCommand(kCmdCopyPreviousField, 0, 0, 0);
    EXPECT_STREQ(editor->GetText().Buffer(), "Riga");
    EXPECT_EQ(Value(*mode, "Name"), "") << "only the field being edited";
    CloseProgram();
    EXPECT_EQ(Probe("dump '" + mFile + "'"),
              "Name\tCity\nAnn\tOslo\nBob\tRiga\nCy\tRiga\n\tRiga\n");
}

// Reread stores what was typed and shows the record as it is stored now;
// Store Record puts the typed text into the record and keeps it taken, the
// record saved as it is left.
TEST_F(AddEditMode, RereadAndStoreRecordKeepWhatWasTyped) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(MenuStates(*mode, {kCmdRereadRecord}), "1");
    TypeIntoFirstField(*mode, "Annie");
    View(*mode).DoCommand(kCmdRereadRecord, 0, 0, 0);
    EXPECT_EQ(Value(*mode, "Name"), "Annie");
    EXPECT_EQ(mode->GetCursor()->GetRecord()->GetLockCount(), 0) << "the record given back";

    TypeIntoFirstField(*mode, "Anna");
    EXPECT_EQ(View(*mode).StoreAndRunRecordStep(), 0);
    EXPECT_EQ(Value(*mode, "Name"), "Anna");
    EXPECT_EQ(mode->GetCursor()->GetRecord()->GetLockCount(), 1) << "kept for the edit";
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nAnnie\tOslo\nBob\tRiga\n")
        << "not saved yet";
    CloseProgram();
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nAnna\tOslo\nBob\tRiga\n");
}

// Leaving a field runs its program: what it sets shows in the next field, a
// goto names the field entered next, and a value it asks to confirm is
// stored only when the user keeps it.
TEST_F(AddEditMode, LeavingAFieldRunsItsProgram) {
    struct Case {
        const char* what;
        const char* program; // the Name field's
        const char* typed;   // into Name, then Tab
        int answer;          // to the question, 0 when none is asked
        const char* next;    // the field being edited then
        const char* nextText;
        const char* dump;
    };
    const Case cases[] = {
        {"an assignment shows in the next field", "City := UPPER(Name)", "ann", 0, "City", "ANN",
         "ann\tANN\tx\n"},
        {"a goto names the next field", "goto Note", "ann", 0, "Note", "x", "ann\tOslo\tx\n"},
        {"a confirm answered No keeps the field", "if Name = \"Zed\" then confirm \"Sure?\" end",
         "Zed", IDNO, "Name", "Zed", "Ann\tOslo\tx\n"},
        {"a confirm answered Yes stores the value", "if Name = \"Zed\" then confirm \"Sure?\" end",
         "Zed", IDYES, "City", "Oslo", "Zed\tOslo\tx\n"},
    };
    int run = 0;
    for (const Case& c : cases) {
        mFile = mDir.file("programs" + std::to_string(run++) + ".zdb");
        Probe("create '" + mFile + "' Name:text,City:text,Note:text");
        Probe("add '" + mFile + "'", "Ann\\tOslo\\tx\\n");
        Probe("rules '" + mFile + "' Name 'program=" + c.program + "'");
        cAddEditModeDoc* mode = Open();
        ASSERT_NE(mode, nullptr) << c.what;
        std::vector<std::string> questions;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                questions.push_back(m.text());
                m.press(c.answer ? c.answer : IDOK);
            });
            TypeIntoFirstField(*mode, c.typed);
            testkit::PressKey(Form(*mode).GetEditPanorama()->GetEditField()->GetHandle(), VK_TAB);
        }
        if (c.answer)
            EXPECT_EQ(questions, std::vector<std::string>{"The program of Name asks you to confirm "
                                                          "this value. Do you want to keep it?"})
                << c.what;
        else
            EXPECT_TRUE(questions.empty()) << c.what;
        cEditAccessPanorama* panorama = Form(*mode).GetEditPanorama();
        ASSERT_NE(panorama->GetEditedField(), nullptr) << c.what;
        EXPECT_EQ(panorama->GetEditedField()->GetFieldId(), FieldId(*mode, c.next)) << c.what;
        EXPECT_STREQ(panorama->GetEditField()->GetText().Buffer(), c.nextText) << c.what;
        // What was refused is not stored as the program closes.
        if (c.answer == IDNO)
            panorama->CloseEditField();
        CloseProgram();
        EXPECT_EQ(Probe("dump '" + mFile + "'"), std::string("Name\tCity\tNote\n") + c.dump)
            << c.what;
    }
}

// The tool bar's record moves follow the record shown and go off while a
// database-wide operation has the records aside; the records come back on
// the first.
TEST_F(AddEditMode, TheToolBarsRecordMovesFollowTheRecordAndGoOffWhileTheRecordsAreAside) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\nCy\\tLima\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    cToolDirector* tools = mProgram->GetApplication()->GetToolDirector();
    ASSERT_NE(tools, nullptr);
    const WORD moves[] = {kCmdFirstRecord, kCmdPreviousRecord, kCmdNextRecord, kCmdLastRecord};
    const auto states = [&] {
        std::string out;
        for (const WORD id : moves) {
            cVisual* tool = tools->GetControl(id);
            out += tool && IsWindowEnabled(tool->GetHandle()) ? '1' : '0';
        }
        return out;
    };
    EXPECT_EQ(states(), "0011") << "on the first record";
    testkit::Click(tools->GetControl(kCmdNextRecord)->GetHandle(), 5, 5);
    EXPECT_EQ(Value(*mode, "Name"), "Bob") << "the tool moves";
    EXPECT_EQ(states(), "1111");

    std::unique_ptr<cDbRecordSet> aside = Manager().ReleaseRecords();
    ASSERT_NE(aside, nullptr);
    EXPECT_EQ(Pane(1), " ");
    EXPECT_EQ(Pane(2), "");
    EXPECT_EQ(states(), "0000");
    EXPECT_EQ(Value(*mode, "Name"), "");
    EXPECT_NE(View(*mode).NextRecord(), 0) << "no records to move through";

    Manager().ReloadRecordsFrom(std::move(aside));
    EXPECT_EQ(Value(*mode, "Name"), "Ann");
    EXPECT_EQ(Pane(1), "Record: 1 of ?");
    EXPECT_EQ(states(), "0011");
    EXPECT_NE(Manager().ReleaseRecords(), nullptr);
    Manager().ReloadRecordsFrom(nullptr);
    EXPECT_EQ(Value(*mode, "Name"), "Ann") << "every record read anew";
    testkit::Pump();
    testkit::SaveWindowPng(mProgram->GetApplication()->GetMainFrame()->GetHandle(),
                           "add_edit_record_moves");
}

// Escape waiting before a field's program runs stops it: the status bar
// says so and the field stays open; a Tab typed before the Escape reaches
// the editor but only beeps, as the program has not run yet.
TEST_F(AddEditMode, EscapeBeforeAFieldsProgramStopsItAndKeysTypedBeforeOnlyBeep) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\n");
    Probe("rules '" + mFile + "' Name 'program=City := UPPER(Name)'");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    TypeIntoFirstField(*mode, "ann");
    cEditAccessPanorama* panorama = Form(*mode).GetEditPanorama();
    const HWND editor = panorama->GetEditField()->GetHandle();
    const unsigned long beeps = win::BeepCount();
    PostMessage(editor, WM_KEYDOWN, VK_TAB, 0);
    PostMessage(editor, WM_KEYDOWN, VK_ESCAPE, 0);
    panorama->NextField();
    EXPECT_EQ(win::BeepCount(), beeps + 1) << "the Tab passed on only beeped";
    EXPECT_EQ(Pane(1), "Stopped.");
    ASSERT_NE(panorama->GetEditedField(), nullptr);
    EXPECT_EQ(panorama->GetEditedField()->GetFieldId(), FieldId(*mode, "Name"));
    EXPECT_EQ(Value(*mode, "City"), "Oslo") << "the program did not run";

    // Left again, nothing waiting, the program runs.
    panorama->NextField();
    EXPECT_EQ(Value(*mode, "City"), "ANN");
    CloseProgram();
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nann\tANN\n");

    // Leaving the record leaves the field being edited: its program runs
    // before the record is stored.
    mode = Open();
    ASSERT_NE(mode, nullptr);
    TypeIntoFirstField(*mode, "bo");
    EXPECT_EQ(View(*mode).NextRecord(), 24);
    CloseProgram();
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nbo\tBO\n");
}

// Field help: with the database's setting 0 a dialog for each request;
// else a window beside the form that follows the field entered and is
// forgotten once the user closes it.
TEST_F(AddEditMode, FieldHelpComesInADialogOrAWindowThatFollowsTheField) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\n");
    Probe("rules '" + mFile + "' Name help=Who");
    Probe("rules '" + mFile + "' City help=Where");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    TypeIntoFirstField(*mode, "Ann");
    EXPECT_EQ(MenuStates(*mode, {kCmdFieldHelp}), "1");
    std::vector<std::string> shown;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            shown.push_back(m.itemText(101));
            m.press(2);
        });
        View(*mode).DoCommand(kCmdFieldHelp, 0, 0, 0);
        View(*mode).DoCommand(kCmdFieldHelp, 0, 0, 0);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Who", "Who"})) << "a dialog each time";
    EXPECT_EQ(mode->GetHelpWindow(), nullptr);

    ASSERT_EQ(DbOp1156(mode->GetContext()->GetSessionNumber(), 1), 0);
    View(*mode).DoCommand(kCmdFieldHelp, 0, 0, 0);
    ASSERT_NE(mode->GetHelpWindow(), nullptr);
    const HWND window = mode->GetHelpWindow()->GetWindow()->GetHandle();
    const auto helpText = [&] {
        char text[64] = {};
        GetWindowText(GetDlgItem(window, 101), text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(helpText(), "Who");
    EXPECT_EQ(MenuStates(*mode, {kCmdFieldHelp}), "0") << "the window is open";
    testkit::PressKey(Form(*mode).GetEditPanorama()->GetEditField()->GetHandle(), VK_TAB);
    EXPECT_EQ(helpText(), "Where") << "the window follows the field";
    SendMessage(window, WM_COMMAND, 3, 0);
    testkit::Pump();
    EXPECT_EQ(mode->GetHelpWindow(), nullptr) << "closed, it is forgotten";
}

// The value list of the field being edited: the value chosen goes into the
// editor and is stored as the field is left; OK without a choice, or a list
// of one value, puts nothing there.
TEST_F(AddEditMode, TheValueListPutsTheChosenValueIntoTheField) {
    struct Case {
        const char* what;
        std::vector<std::string> values;
        int select; // -1: none
        const char* stored;
    };
    const Case cases[] = {
        {"a value chosen", {"Lima", "Oslo", "Riga"}, 2, "Riga"},
        {"OK without a choice", {"Lima", "Oslo", "Riga"}, -1, "Ann"},
        {"one value only", {"Lima"}, -1, "Ann"},
    };
    int run = 0;
    for (const Case& c : cases) {
        mFile = mDir.file("values" + std::to_string(run++) + ".zdb");
        Probe("create '" + mFile + "' Name:text,City:text");
        Probe("add '" + mFile + "'", "Ann\\tOslo\\n");
        std::string rules;
        for (const std::string& value : c.values)
            rules += " value=" + value;
        Probe("rules '" + mFile + "' Name" + rules);
        cAddEditModeDoc* mode = Open();
        ASSERT_NE(mode, nullptr) << c.what;
        TypeIntoFirstField(*mode, "Ann");
        EXPECT_EQ(MenuStates(*mode, {kCmdValueList}), "1") << c.what;
        int dialogs = 0;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                ++dialogs;
                if (c.select >= 0)
                    SendMessage(GetDlgItem(m.window(), 101), LB_SETCURSEL, c.select, 0);
                m.press(2);
            });
            View(*mode).DoCommand(kCmdValueList, 0, 0, 0);
        }
        EXPECT_EQ(dialogs, 1) << c.what;
        CloseProgram();
        EXPECT_EQ(Probe("dump '" + mFile + "'"),
                  std::string("Name\tCity\n") + c.stored + "\tOslo\n")
            << c.what;
    }
}

// The record-program settings: OK writes back what was changed, Cancel
// nothing.
TEST_F(AddEditMode, TheRecordSettingsDialogWritesBackWhatWasChanged) {
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    const WORD session = mode->GetContext()->GetSessionNumber();
    struct Case {
        const char* what;
        int button;
        const char* number;
        DWORD expected;
    };
    for (const Case c : {Case{"Cancel", 3, "7", 0}, Case{"OK", 2, "7", 7}}) {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            m.setItemText(1002, c.number);
            m.press(c.button);
        });
        View(*mode).DoCommand(kCmdRecordSettings, 0, 0, 0);
        DWORD number = 99;
        ASSERT_EQ(DbGetSessionSetting(session, &number), 0);
        EXPECT_EQ(number, c.expected) << c.what;
    }
}

// Printing the form for every record: each record's pages in turn, each
// page's record current while it prints, the record shown before shown
// again at the end; for the record shown, its pages only.
TEST_F(AddEditMode, PrintingEveryRecordPrintsEachRecordsPagesInTurn) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\nCy\\tLima\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(View(*mode).GoToRecord(1), 0);
    cGraphicList* layout = Form(*mode).GetEditPanorama()->GetLayoutShown();
    ASSERT_NE(layout, nullptr);
    // Pages as wide as the form and half as tall: two pages a record.
    const cRect bounds = layout->GetBounds();
    const cRect page{10, 10, 10 + bounds.right + 4, 10 + (bounds.bottom + 1) / 2};
    const auto print = [&](WORD every, std::vector<LONG>& positions) {
        cPrinter printer(win::CreatePageImageDC(page.right + 10, page.bottom + 10, 96));
        // Choice 0 is "Every Record"; none chosen prints the record shown.
        const WORD choice = every ? 0 : 0xFFFF;
        cVantorDoc* view = mode->GetPrintDocument(choice);
        EXPECT_EQ(view, static_cast<cVantorDoc*>(&Form(*mode)));
        if (!view)
            return std::vector<std::vector<COLORREF>>{};
        Form(*mode).GetEditPanorama()->SetPrinter(&printer);
        EXPECT_EQ(view->SetPrintArea(1, page), 1);
        DWORD columns = 0;
        DWORD rows = 0;
        view->CountPages(page, columns, rows);
        EXPECT_EQ(columns, 1u);
        printer.BeginDocument(cString("Form"));
        for (DWORD row = 1; row <= rows; ++row) {
            WORD pastColumn = 0;
            WORD pastRow = 0;
            view->OnPrintStep(1, row, pastColumn, pastRow);
            EXPECT_EQ(pastColumn + pastRow, 0) << "row " << row;
            printer.BeginPage(static_cast<LONG>(row));
            view->PrintPage(page, 1, row);
            printer.EndPage();
            positions.push_back(mode->GetCursor()->GetPosition());
        }
        WORD pastColumn = 0;
        WORD pastRow = 0;
        view->OnPrintStep(2, rows + 1, pastColumn, pastRow);
        EXPECT_EQ(pastColumn + pastRow, 2) << "past the counts";
        printer.EndDocument(1);
        view->AfterPrint();
        Form(*mode).GetEditPanorama()->SetPrinter(nullptr);
        mode->OnPrintEnd(choice, view);
        std::vector<std::vector<COLORREF>> printed;
        for (int index = 0;; ++index) {
            const testkit::PrintedPage one(printer.GetDC(), index);
            if (!one.Exists())
                break;
            std::vector<COLORREF> pixels;
            for (int y = 0; y < one.Height(); ++y)
                for (int x = 0; x < one.Width(); ++x)
                    pixels.push_back(one.Pixel(x, y));
            printed.push_back(std::move(pixels));
            if (every)
                one.SavePng("add_edit_form_print_" + std::to_string(index + 1));
        }
        return printed;
    };

    std::vector<LONG> positions;
    const auto every = print(1, positions);
    EXPECT_EQ(positions, (std::vector<LONG>{0, 0, 1, 1, 2, 2})) << "two pages a record";
    ASSERT_EQ(every.size(), 6u);
    // The fields lie on the second page of each record.
    EXPECT_TRUE(every[1] != every[3] && every[3] != every[5]) << "each record prints its values";
    EXPECT_TRUE(every[0] == every[2]) << "the first pages show the same part of the form";
    EXPECT_EQ(mode->GetCursor()->GetPosition(), 1) << "the record shown before";
    EXPECT_EQ(Value(*mode, "Name"), "Bob");

    positions.clear();
    const auto shown = print(0, positions);
    EXPECT_EQ(positions, (std::vector<LONG>{1, 1}));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1] == every[3]) << "the record shown, as every record printed it";
}

TEST_F(AddEditMode, DeleteAsksFirstAndShowsTheRecordBefore) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\nCy\\tLima\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    struct Step {
        const char* what;
        LONG at;
        int answer;
        WORD result;
        const char* shown;
    };
    const Step steps[] = {
        {"No keeps the record", 1, IDNO, 20, "Bob"},
        {"another record shows the one before", 2, IDYES, 0, "Bob"},
        {"record 0 shows the new record 0", 0, IDYES, 0, "Bob"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(View(*mode).GoToRecord(step.at), 0) << step.what;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            EXPECT_EQ(m.text(), "Do you want to delete this record?") << step.what;
            m.press(step.answer);
        });
        EXPECT_EQ(View(*mode).DeleteRecord(), step.result) << step.what;
        EXPECT_EQ(Value(*mode, "Name"), step.shown) << step.what;
    }
    CloseProgram();
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nBob\tRiga\n");
}

TEST_F(AddEditMode, TheTableViewOfAnEmptyDatabaseShowsOneEmptyRow) {
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(View(*mode).DoCommand(kCmdTableView, 0, 0, 0), 1);
    cAddEditTableView* table = ShownTable(*mode);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRowCount(), 1);
    cString text("x");
    table->GetCellText(0, FieldId(*mode, "Name"), text);
    EXPECT_STREQ(text.Buffer(), "");
}

} // namespace

// Keys pressed in the window as the user presses them: the form's panorama
// has the focus once the database is open, its editors take it in turn.
TEST_F(AddEditMode, RealTabAndShiftTabWalkTheFieldsWrappingAtEitherEnd) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    cEditAccessPanorama* panorama = Form(*mode).GetEditPanorama();
    ASSERT_NE(panorama, nullptr);
    EXPECT_EQ(GetFocus(), panorama->GetHandle());
    const struct {
        unsigned modifiers;
        const char* shown;
    } steps[] = {
        {testkit::kNone, "Ann"},   // into the first field
        {testkit::kNone, "Oslo"},  // on to the next
        {testkit::kNone, "Ann"},   // after the last, the first again
        {testkit::kShift, "Oslo"}, // before the first, the last
        {testkit::kShift, "Ann"},
    };
    for (const auto& step : steps) {
        testkit::PressKey(panorama->GetHandle(), VK_TAB, step.modifiers);
        cFieldEditControl* field = panorama->GetEditField();
        ASSERT_NE(field, nullptr) << step.shown;
        EXPECT_EQ(std::string(field->GetText().Buffer()), step.shown);
        EXPECT_EQ(GetFocus(), field->GetHandle()) << step.shown;
    }
}

// Tab, Shift+Tab and Enter walk the fields that take entry, skipping those
// the database marks; a click enters a skipped one; with only one field to
// enter, the keys stay on it and say so.
TEST_F(AddEditMode, TheEntryOrderSkipsMarkedFieldsAndSaysWhenThereIsNoOther) {
    struct Step {
        int key;
        unsigned modifiers;
        const char* field;   // being edited afterwards
        const char* message; // in the status bar, or null
    };
    struct Case {
        const char* what;
        std::vector<std::string> skipped;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"Note skipped",
         {"Note"},
         {{VK_TAB, testkit::kNone, "Name", nullptr},
          {VK_TAB, testkit::kNone, "City", nullptr},
          {VK_TAB, testkit::kNone, "Name", nullptr},
          {VK_TAB, testkit::kShift, "City", nullptr},
          {VK_RETURN, testkit::kNone, "Name", nullptr},
          {VK_RETURN, testkit::kControl, "Name", nullptr}}},
        {"Name the only one",
         {"City", "Note"},
         {{VK_TAB, testkit::kNone, "Name", nullptr},
          {VK_TAB, testkit::kNone, "Name", "This is the only field that can be entered."},
          {VK_TAB, testkit::kShift, "Name", "This is the only field that can be entered."}}},
    };
    int run = 0;
    for (const Case& c : cases) {
        mFile = mDir.file("order" + std::to_string(run++) + ".zdb");
        Probe("create '" + mFile + "' Name:text,City:text,Note:text");
        Probe("add '" + mFile + "'", "Ann\\tOslo\\tx\\n");
        for (const std::string& label : c.skipped)
            Probe("rules '" + mFile + "' " + label + " skip=1");
        cAddEditModeDoc* mode = Open();
        ASSERT_NE(mode, nullptr) << c.what;
        cEditAccessPanorama* panorama = Form(*mode).GetEditPanorama();
        for (const Step& step : c.steps) {
            const HWND target = panorama->GetEditField() ? panorama->GetEditField()->GetHandle()
                                                         : panorama->GetHandle();
            mProgram->GetApplication()->ShowStatusText(cString(""));
            testkit::PressKey(target, step.key, step.modifiers);
            ASSERT_NE(panorama->GetEditedField(), nullptr) << c.what << " " << step.field;
            EXPECT_EQ(panorama->GetEditedField()->GetFieldId(), FieldId(*mode, step.field))
                << c.what << " " << step.field;
            if (step.message) {
                EXPECT_EQ(Pane(1), step.message) << c.what;
            }
        }
        // A click enters a skipped field.
        cDisplayField* note = nullptr;
        for (cDisplayField* f = panorama->GetFieldCursor()->First(); f;
             f = panorama->GetFieldCursor()->Next())
            if (f->GetFieldId() == FieldId(*mode, "Note"))
                note = f;
        ASSERT_NE(note, nullptr);
        const cRect frame = note->GetFrameRect();
        const cPoint origin = panorama->GetScrollPos();
        testkit::Click(panorama->GetHandle(), (frame.left + frame.right) / 2 - origin.x,
                       (frame.top + frame.bottom) / 2 - origin.y);
        ASSERT_NE(panorama->GetEditedField(), nullptr) << c.what;
        EXPECT_EQ(panorama->GetEditedField()->GetFieldId(), FieldId(*mode, "Note")) << c.what;
        CloseProgram();
    }
}

TEST_F(AddEditMode, TheTableViewShowsARowPerRecordAndAColumnPerLayoutField) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\nCy\\tLima\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(ShownTable(*mode), nullptr);

    // The toggle shows the table, a form never shown as one getting a
    // column per field in layout order, as wide as the field on the form,
    // titled with its label.
    View(*mode).DoCommand(kCmdFormViewOptions, 0, 0, 0);
    testkit::Pump();
    cAddEditTableView* table = ShownTable(*mode);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(mode->GetTableViewFlag(), 1);
    EXPECT_EQ(table->GetRowCount(), 3);
    ASSERT_EQ(table->GetColumns()->Count(), 2u);
    const char* labels[] = {"Name", "City"};
    for (std::size_t i = 0; i < 2; ++i) {
        const cColumn* column = table->GetColumns()->ColumnAt(i);
        EXPECT_EQ(column->GetId(), FieldId(*mode, labels[i])) << labels[i];
        EXPECT_EQ(column->GetWidth(), NewColumnWidth(*mode, labels[i])) << labels[i];
        EXPECT_EQ(std::string(column->GetName().Buffer()), labels[i]);
        EXPECT_EQ(column->GetAlignment(), 0) << labels[i];
    }
    EXPECT_EQ(Cell(*mode, 0, "Name"), "Ann");
    EXPECT_EQ(Cell(*mode, 2, "City"), "Lima");
    EXPECT_EQ(table->GetCurrentRow(), 0);
    testkit::SaveWindowPng(mProgram->GetApplication()->GetMainFrame()->GetHandle(),
                           "add_edit_table_view");

    // Painting other rows leaves the record cursor where it was: the next
    // record is still the second.
    table->Redraw();
    testkit::Pump();
    EXPECT_EQ(View(*mode).NextRecord(), 0);
    EXPECT_EQ(Value(*mode, "Name"), "Bob");
    EXPECT_EQ(table->GetCurrentRow(), 1);

    // A click on another row makes its record current.
    ClickCell(*table, 2, 0);
    EXPECT_EQ(mode->GetCursor()->GetPosition(), 2);
    EXPECT_EQ(Pane(1), "Record: 3 of ?");

    // A cell edited, then another row clicked: the record is stored first.
    ClickCell(*table, 2, 1);
    ASSERT_EQ(table->GetGrid()->StartEditAt(2, 1), 0);
    cTableEdit* editor = table->GetGrid()->GetEditor();
    ASSERT_NE(editor, nullptr);
    SendMessage(editor->GetHandle(), EM_SETSEL, 0, -1);
    testkit::TypeText(editor->GetHandle(), "Quito");
    testkit::Pump();
    testkit::SaveWindowPng(mProgram->GetApplication()->GetMainFrame()->GetHandle(),
                           "add_edit_table_cell_edit");
    ClickCell(*table, 0, 0);
    EXPECT_EQ(mode->GetCursor()->GetPosition(), 0);
    EXPECT_EQ(Cell(*mode, 2, "City"), "Quito");

    // The form view comes back on the current record.
    View(*mode).DoCommand(kCmdFormView, 0, 0, 0);
    testkit::Pump();
    EXPECT_EQ(ShownTable(*mode), nullptr);
    EXPECT_EQ(mode->GetTableViewFlag(), 0);
    EXPECT_EQ(Value(*mode, "Name"), "Ann");
    CloseProgram();
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nAnn\tOslo\nBob\tRiga\nCy\tQuito\n");
}

TEST_F(AddEditMode, NumberAndMoneyColumnsLineUpOnTheRight) {
    mFile = mDir.file("Stock.zdb");
    Probe("create '" + mFile + "' Item:text,Count:number,Price:money");
    Probe("add '" + mFile + "'", "Pen\\t3\\t1.50\\n");
    cAddEditModeDoc* mode = nullptr;
    cAddEditTableView* table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    const struct {
        const char* label;
        WORD alignment;
    } cases[] = {{"Item", 0}, {"Count", DT_RIGHT}, {"Price", DT_RIGHT}};
    ASSERT_EQ(table->GetColumns()->Count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const cColumn* column = table->GetColumns()->ColumnAt(i);
        EXPECT_EQ(column->GetId(), FieldId(*mode, cases[i].label)) << cases[i].label;
        EXPECT_EQ(column->GetAlignment(), cases[i].alignment) << cases[i].label;
    }
}

TEST_F(AddEditMode, ATableLayoutStoredWithTheFormReadsBackAfterReopening) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\n");
    cAddEditModeDoc* mode = nullptr;
    cAddEditTableView* table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->SetColumnWidth(0, 130), 0);
    ASSERT_EQ(table->MoveColumn(0, 1), 0);
    const WORD city = FieldId(*mode, "City");
    const WORD name = FieldId(*mode, "Name");
    EXPECT_EQ(View(*mode).DoCommand(kCmdSaveTableLayout, 0, 0, 0), 1);
    CloseProgram();

    mode = Open();
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->ShowTableView(), 0);
    table = ShownTable(*mode);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetColumns()->Count(), 2u);
    EXPECT_EQ(table->GetColumns()->ColumnAt(0)->GetId(), city);
    EXPECT_EQ(table->GetColumns()->ColumnAt(1)->GetId(), name);
    EXPECT_EQ(table->GetColumns()->ColumnAt(1)->GetWidth(), 130);
    EXPECT_EQ(table->GetColumns()->ColumnAt(0)->GetWidth(), NewColumnWidth(*mode, "City"));
}

TEST_F(AddEditMode, AFormWithoutFieldsRefusesTheTableAndKeepsTheFormView) {
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    auto* database = dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
    ASSERT_NE(database, nullptr);
    cDbFormTask* form = database->GetFormTask();
    ASSERT_NE(form, nullptr);
    form->SetLayout(std::make_unique<cGraphicList>(nullptr));
    View(*mode).SetLayout(form);

    std::string shown;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            shown = m.text();
            m.press(IDOK);
        });
        EXPECT_EQ(View(*mode).DoCommand(kCmdTableView, 0, 0, 0), 1);
    }
    EXPECT_EQ(shown, "This form has no fields to show in a table.");
    EXPECT_EQ(ShownTable(*mode), nullptr);
    EXPECT_EQ(mode->GetTableViewFlag(), 0);
}

namespace {

std::vector<LONG> Widths(const cAddEditTableView& table) {
    std::vector<LONG> widths;
    for (std::size_t i = 0; i < table.GetColumns()->Count(); ++i)
        widths.push_back(table.GetColumns()->ColumnAt(i)->GetWidth());
    return widths;
}

WORD CellFontSize(const cAddEditTableView& table) {
    return table.GetDescription().GetCellFont()->GetFont()->GetSize();
}

// Table Font and Undo as the user gives them: the chooser confirmed at twice
// the size doubles the widths (fractions cut) and takes the colour; Undo
// puts back fonts, colour, row height and widths; Cancel changes nothing.
TEST_F(AddEditMode, TableFontScalesTheColumnsAndUndoTakesTheLastLayoutChangeBack) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\n");
    cAddEditModeDoc* mode = nullptr;
    cAddEditTableView* table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->SetColumnWidth(1, 45), 0);
    const std::vector<LONG> before = Widths(*table);
    const WORD size = CellFontSize(*table);
    ASSERT_GT(size, 0);
    const WORD rowHeight = table->GetRowHeight();
    const DWORD color = table->GetDescription().GetTextColor();

    struct Case {
        const char* what;
        int button;
        std::vector<LONG> widths;
        WORD size;
        bool blue;
    };
    const Case cases[] = {
        {"cancelled", IDCANCEL, before, size, false},
        {"twice the size", IDOK, {before[0] * 2, before[1] * 2}, WORD(size * 2), true},
    };
    for (const Case& c : cases) {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            EXPECT_EQ(m.itemText(cmb3), std::to_string(size)) << c.what;
            m.setItemText(cmb3, std::to_string(size * 2));
            m.setItemText(cmb4, "Blue");
            m.press(c.button);
        });
        EXPECT_EQ(View(*mode).DoCommand(kCmdTableFont, 0, 0, 0), 1) << c.what;
        EXPECT_EQ(driver.count(), 1) << c.what;
        EXPECT_EQ(Widths(*table), c.widths) << c.what;
        EXPECT_EQ(CellFontSize(*table), c.size) << c.what;
        EXPECT_EQ(table->GetDescription().GetTextColor(), c.blue ? RGB(0, 0, 255) : color)
            << c.what;
    }
    EXPECT_GT(table->GetRowHeight(), rowHeight);
    testkit::SaveWindowPng(mProgram->GetApplication()->GetMainFrame()->GetHandle(),
                           "add_edit_table_font");

    EXPECT_EQ(View(*mode).DoCommand(kEditUndo, 0, 0, 0), 1);
    EXPECT_EQ(Widths(*table), before);
    EXPECT_EQ(CellFontSize(*table), size);
    EXPECT_EQ(table->GetDescription().GetTextColor(), color);
    EXPECT_EQ(table->GetRowHeight(), rowHeight);
    EXPECT_EQ(table->GetHeaderHeight(), rowHeight);
    EXPECT_EQ(table->CanUndoLayout(), 0) << "one change is taken back, no more";

    // Two column changes: Undo takes back the second only.
    ASSERT_EQ(table->SetColumnWidth(0, 100), 0);
    ASSERT_EQ(table->MoveColumn(0, 1), 0);
    EXPECT_EQ(View(*mode).DoCommand(kEditUndo, 0, 0, 0), 1);
    EXPECT_EQ(table->GetColumns()->ColumnAt(0)->GetId(), FieldId(*mode, "Name"));
    EXPECT_EQ(Widths(*table), (std::vector<LONG>{100, before[1]}));
}

// The mode opens in the view it was left in; the table only for a form with
// fields, and without a word when it has none.
TEST_F(AddEditMode, TheModeOpensInTheTableViewItWasLeftIn) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    auto* database = dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
    ASSERT_NE(database, nullptr);
    // Leaves add/edit mode for form design, `prepare` runs there, and comes
    // back.
    const auto leaveAndReturn = [&](const std::function<void()>& prepare) -> cAddEditModeDoc* {
        EXPECT_EQ(database->EnterMode(kModeFormDesign, 1), 1);
        testkit::Pump();
        prepare();
        EXPECT_EQ(database->EnterMode(kModeAddEdit, 1), 1);
        testkit::Pump();
        auto* manager = dynamic_cast<cAddEditDocMgr*>(database->GetModeDocument());
        return manager ? manager->GetWorkDocument() : nullptr;
    };

    ASSERT_EQ(mode->ShowTableView(), 0);
    mode = leaveAndReturn([] {});
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(ShownTable(*mode), nullptr) << "left in the table view, it opens there";
    EXPECT_EQ(ShownTable(*mode)->GetRowCount(), 2);
    EXPECT_EQ(mode->GetTableViewFlag(), 1);

    ASSERT_EQ(mode->ShowFormView(), 0);
    mode = leaveAndReturn([] {});
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(ShownTable(*mode), nullptr) << "left in the form view, it opens there";

    // A form without fields opens in the form view, no box shown.
    ASSERT_EQ(mode->ShowTableView(), 0);
    testkit::ModalDriver driver([](testkit::Modal& m) {
        ADD_FAILURE() << "a box: " << m.text();
        m.press(IDOK);
    });
    mode = leaveAndReturn([&] {
        cDbFormTask* form = database->GetFormTask();
        ASSERT_NE(form, nullptr);
        form->SetLayout(std::make_unique<cGraphicList>(nullptr));
    });
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(ShownTable(*mode), nullptr);
}

} // namespace

namespace {

// A new record in the table: left empty its row goes; left with a required
// field empty the editor goes onto that field's cell of the new row.
TEST_F(AddEditMode, TheTableDropsAnEmptyNewRowAndPutsTheEditorOnARequiredField) {
    Probe("rules '" + mFile + "' City required=1");
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\n");
    cAddEditModeDoc* mode = nullptr;
    cAddEditTableView* table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    cTable& grid = *table->GetGrid();

    ASSERT_EQ(View(*mode).NewRecord(), 0);
    EXPECT_EQ(table->GetRowCount(), 3) << "a row for the new record";
    EXPECT_EQ(table->GetCurrentRow(), 2);
    ClickCell(*table, 0, 0);
    EXPECT_EQ(table->GetRowCount(), 2) << "the empty new record's row goes";
    EXPECT_EQ(mode->GetCursor()->GetPosition(), 0);
    EXPECT_EQ(mode->GetCursor()->GetState(), entry::kStoredRecord);

    ASSERT_EQ(View(*mode).NewRecord(), 0);
    ASSERT_EQ(grid.StartEditAt(2, 0), 0);
    ASSERT_NE(grid.GetEditor(), nullptr);
    testkit::TypeText(grid.GetEditor()->GetHandle(), "Cy");
    std::string shown;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            shown = m.text();
            m.press(IDOK);
        });
        ClickCell(*table, 0, 0);
    }
    EXPECT_FALSE(shown.empty()) << "the user is told";
    EXPECT_EQ(mode->GetCursor()->GetState(), entry::kNewRecord);
    EXPECT_EQ(table->GetRowCount(), 3);
    ASSERT_NE(grid.GetEditor(), nullptr) << "the editor is on the field left empty";
    EXPECT_EQ(grid.GetActiveRow(), 2);
    EXPECT_EQ(grid.GetActiveColumnId(), FieldId(*mode, "City"));
    EXPECT_EQ(GetFocus(), grid.GetEditor()->GetHandle());

    testkit::TypeText(grid.GetEditor()->GetHandle(), "Lima");
    ClickCell(*table, 0, 0);
    EXPECT_EQ(mode->GetCursor()->GetPosition(), 0);
    EXPECT_EQ(table->GetRowCount(), 3);
    CloseProgram();
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nAnn\tOslo\nBob\tRiga\nCy\tLima\n");
}

} // namespace

namespace {

// Value List on a table cell: the value chosen goes into the cell's editor
// (the choice editor of a field offering several values) and is stored as
// the cell is left; Cancel changes nothing.
TEST_F(AddEditMode, TheValueDialogOfACellPutsTheChosenValueIntoIt) {
    Probe("rules '" + mFile + "' City value=Lima value=Quito");
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\n");
    cAddEditModeDoc* mode = nullptr;
    cAddEditTableView* table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    cAddEditGrid& grid = *table->GetAddEditGrid();
    ClickCell(*table, 1, 1);
    ASSERT_EQ(mode->GetCursor()->GetPosition(), 1);

    struct Case {
        const char* what;
        int button;
        bool edited;
    };
    const Case cases[] = {{"cancelled", 3, false}, {"Quito chosen", 2, true}};
    for (const Case& c : cases) {
        std::string prompt;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            prompt = m.itemText(18512);
            SendMessage(GetDlgItem(m.window(), 101), LB_SETCURSEL, 1, 0);
            m.press(c.button);
        });
        EXPECT_EQ(View(*mode).DoCommand(kCmdValueList, 0, 0, 0), 1) << c.what;
        EXPECT_EQ(prompt, "Values for City:") << c.what;
        ASSERT_EQ(grid.GetChoiceEditor() != nullptr, c.edited) << c.what;
    }
    EXPECT_EQ(std::string(grid.GetChoiceEditor()->GetText().Buffer()), "Quito");
    EXPECT_EQ(grid.GetActiveRow(), 1);
    ClickCell(*table, 0, 0);
    CloseProgram();
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nAnn\tOslo\nBob\tQuito\n");
}

// Another document's requests of the table: its columns into a block, and a
// move to a cell, each checked against the block's size and the table.
TEST_F(AddEditMode, TheTableAnswersColumnAndCellRequestsCheckingTheBlock) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\nCy\\tLima\\n");
    cAddEditModeDoc* mode = nullptr;
    ASSERT_NE(OpenTable(mode), nullptr);
    const auto block = [](std::size_t size) { return GlobalAlloc(GMEM_MOVEABLE, size); };
    const auto cell = [&](LONG row, LONG column, std::size_t size) {
        HGLOBAL h = block(size);
        auto* bytes = static_cast<BYTE*>(GlobalLock(h));
        for (int i = 0; i < 4 && i < int(size); ++i)
            bytes[i] = static_cast<BYTE>(static_cast<DWORD>(row) >> (8 * i));
        for (int i = 0; i < 4 && 4 + i < int(size); ++i)
            bytes[4 + i] = static_cast<BYTE>(static_cast<DWORD>(column) >> (8 * i));
        GlobalUnlock(h);
        const WORD answer = View(*mode).RenderData(kRenderGoToCell, h);
        GlobalFree(h);
        return answer;
    };
    struct Case {
        const char* what;
        LONG row, column;
        std::size_t size;
        WORD answer;
        LONG current; // the current record afterwards
    };
    const Case cases[] = {
        {"row 2, column 1", 2, 1, 8, 1, 2},    {"a row past the last", 3, 0, 8, 0, 2},
        {"a negative row", -1, 0, 8, 0, 2},    {"a column past the last", 0, 2, 8, 0, 2},
        {"a block of 7 bytes", 0, 0, 7, 0, 2}, {"row 0", 0, 0, 8, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cell(c.row, c.column, c.size), c.answer) << c.what;
        EXPECT_EQ(mode->GetCursor()->GetPosition(), c.current) << c.what;
        EXPECT_EQ(ShownTable(*mode)->GetCurrentRow(), c.current) << c.what;
    }

    // The columns: id, start and width words and the title, then 0xFFFF.
    const WORD name = FieldId(*mode, "Name");
    const WORD city = FieldId(*mode, "City");
    const BYTE first = static_cast<BYTE>(NewColumnWidth(*mode, "Name"));
    const BYTE second = static_cast<BYTE>(NewColumnWidth(*mode, "City"));
    const std::vector<BYTE> expected = {BYTE(name), 0,   0,      0, first, 0, 'N', 'a', 'm', 'e', 0,
                                        BYTE(city), 0,   second, 0, first, 0, 'C', 'i', 't', 'y', 0,
                                        0xFF,       0xFF};
    HGLOBAL small = block(expected.size() - 1);
    EXPECT_EQ(View(*mode).RenderData(kRenderColumnList, small), 0)
        << "a block too small for the list";
    GlobalFree(small);
    HGLOBAL list = block(expected.size());
    ASSERT_EQ(View(*mode).RenderData(kRenderColumnList, list), 1);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(list));
    EXPECT_EQ(std::vector<BYTE>(bytes, bytes + expected.size()), expected);
    GlobalUnlock(list);
    GlobalFree(list);
}

} // namespace

namespace {

// The table's columns follow the form at the next refresh: a field deleted
// from the database or taken out of the layout loses its column, a field
// added to the layout gets one at the end, 80 wide, titled with its label.
TEST_F(AddEditMode, TheTableColumnsFollowTheLayoutAndTheDatabaseAtTheNextRefresh) {
    mFile = mDir.file("Four.zdb");
    Probe("create '" + mFile + "' Name:text,City:text,Phone:text");
    Probe("add '" + mFile + "'", "Ann\\tOslo\\t555\\n");
    cAddEditModeDoc* mode = nullptr;
    cAddEditTableView* table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetColumns()->Count(), 3u);
    ASSERT_EQ(table->SetColumnWidth(0, 120), 0);

    cDbAppSession* session = mode->GetContext();
    const WORD phone = FieldId(*mode, "Phone");
    ASSERT_EQ(DbFieldAttrOp1096(session->GetSessionNumber(), phone), 0);
    DBFIELDFORMAT format{};
    format.type = DBTYPE_TEXT;
    format.decimals = -1;
    WORD zip = 0;
    ASSERT_EQ(DbGetFieldList(session->GetSessionNumber(), "Zip", &format, &zip), 0);
    auto* database = dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
    ASSERT_NE(database, nullptr);
    auto* layout = dynamic_cast<cGraphicList*>(database->GetFormTask()->GetLayout());
    ASSERT_NE(layout, nullptr);
    cFieldCursor fields(*layout);
    for (cDisplayField* field = fields.First(); field; field = fields.Next())
        if (field->GetFieldId() == FieldId(*mode, "City")) {
            layout->UnlinkObject(field);
            break;
        }
    layout->Append(std::make_unique<cDisplayField>(layout, DefaultDrawingAttributes(),
                                                   cRect{10, 200, 150, 220}, zip));

    View(*mode).Refresh();
    testkit::Pump();
    table = ShownTable(*mode);
    ASSERT_NE(table, nullptr) << "the table stays";
    const struct {
        const char* label;
        WORD width;
    } expected[] = {{"Name", 120}, {"Zip", 140}}; // Zip as wide as its new field
    ASSERT_EQ(table->GetColumns()->Count(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const cColumn* column = table->GetColumns()->ColumnAt(i);
        EXPECT_EQ(column->GetId(), FieldId(*mode, expected[i].label)) << expected[i].label;
        EXPECT_EQ(std::string(column->GetName().Buffer()), expected[i].label);
        EXPECT_EQ(column->GetWidth(), expected[i].width) << expected[i].label;
    }
    EXPECT_EQ(Cell(*mode, 0, "Name"), "Ann");
}

} // namespace

namespace {

// Stands in the place of a form's table layout with bytes that are none.
class DamagedTableLayout : public cPersistent {
public:
    WORD GetClassID() const override { return kClassIdTableViewInfoObject; }
    void Write(cObjectStream& stream) const override {
        stream.WriteByte(0x12);
        stream.WriteDword(0x01000008);
    }
};

// A table layout that cannot be read: the form opens with its layout, the
// table with a column per field, and the user is told once.
TEST_F(AddEditMode, ADamagedTableLayoutOpensWithDefaultColumnsAndSaysSo) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\n");
    cAddEditModeDoc* mode = nullptr;
    cAddEditTableView* table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->SetColumnWidth(0, 130), 0);
    ASSERT_EQ(Table(*mode).SaveTableLayout(), 0);
    CloseProgram();
    {
        cDbSession session(mFile.c_str());
        ASSERT_EQ(session.OpenDatabase(), 0);
        {
            cDbFormTask form(&session);
            ASSERT_EQ(form.FindByKey(kDefaultFormKey), 0);
            const std::string name(form.GetRecord().name);
            form.SetTableViewInfo(std::make_unique<DamagedTableLayout>());
            ASSERT_EQ(form.StoreEntry(name.c_str(), 1, 0), 0);
        }
        session.CloseDatabase();
    }

    std::vector<std::string> shown;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        shown.push_back(m.text());
        m.press(IDOK);
    });
    table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "The table layout stored with this form could not be read. The table "
                        "shows a column for each field of the form.");
    ASSERT_EQ(table->GetColumns()->Count(), 2u);
    EXPECT_EQ(Widths(*table),
              (std::vector<LONG>{NewColumnWidth(*mode, "Name"), NewColumnWidth(*mode, "City")}));
    EXPECT_EQ(Value(*mode, "Name"), "Ann") << "the form's layout is there";

    // Shown again, or stored and opened again, nothing more is said.
    ASSERT_EQ(mode->ShowFormView(), 0);
    ASSERT_EQ(mode->ShowTableView(), 0);
    ASSERT_EQ(Table(*mode).SaveTableLayout(), 0);
    CloseProgram();
    ASSERT_NE(OpenTable(mode), nullptr);
    EXPECT_EQ(shown.size(), 1u);
}

} // namespace

namespace {

// A million records in the table: the thumb dragged to the end shows the
// last record in the last row, and a click there or on a row near 40,000
// makes that record current, the status bar telling its place.
TEST_F(AddEditMode, AClickAnywhereInAMillionRecordsMakesThatRecordCurrent) {
    mFile = mDir.file("Million.zdb");
    gridtest::FillDatabase(mFile, 1000000);
    cAddEditModeDoc* mode = nullptr;
    cAddEditTableView* table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetRowCount(), 1000000);
    cTable& grid = *table->GetGrid();
    int low = 0;
    int high = 0;
    GetScrollRange(table->GetHandle(), SB_VERT, &low, &high);
    testkit::DragScrollThumb(table->GetHandle(), SB_VERT, high);
    const LONG last = grid.RowAt(grid.GetVisibleRect().bottom - 1);
    EXPECT_EQ(last, 999999);
    EXPECT_EQ(Cell(*mode, last, "Field 1"), "Customer 1000000");
    EXPECT_EQ(mode->GetCursor()->GetPosition(), 0) << "scrolling moves no record";

    const struct {
        const char* what;
        LONG thumb; // -1: where it is
        LONG row;
        const char* position;
    } clicks[] = {
        {"the last row", -1, 999999, "Record: 1000000 of ?"},
        {"a row near 40,000", 40000, 40003, "Record: 40004 of ?"},
    };
    for (const auto& click : clicks) {
        if (click.thumb >= 0)
            testkit::DragScrollThumb(table->GetHandle(), SB_VERT, click.thumb);
        ClickCell(*table, click.row, 0);
        EXPECT_EQ(mode->GetCursor()->GetPosition(), click.row) << click.what;
        EXPECT_EQ(Pane(1), click.position) << click.what;
        EXPECT_EQ(Value(*mode, "Field 1"), "Customer " + std::to_string(click.row + 1))
            << click.what;
    }
    testkit::SaveWindowPng(mProgram->GetApplication()->GetMainFrame()->GetHandle(),
                           "add_edit_table_million");
}

} // namespace

namespace {

// Save Table Layout without the right to design forms: 23, the user told,
// nothing stored; a form another program holds: the warning names it.
TEST_F(AddEditMode, SaveTableLayoutIsRefusedWithoutTheRightAndForAFormHeldElsewhere) {
    Probe("add '" + mFile + "'", "Ann\\tOslo\\n");
    Probe("users '" + mFile + "' add ADMIN A", "secret\\n");
    Probe("--user ADMIN users '" + mFile + "' add CLERK 4", "secret\\nclerkpw\\n");
    // Logins name `user`; a login asked for a right is cancelled; boxes are
    // answered OK and kept.
    std::string user = "CLERK";
    std::string password = "clerkpw";
    int logins = 0;
    std::vector<std::string> boxes;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        if (m.kind() == testkit::Modal::Kind::MessageBox) {
            boxes.push_back(m.text());
            m.press(IDOK);
        } else if (logins++ == 0) {
            m.setItemText(kLoginUserId, user);
            m.setItemText(kLoginPassword, password);
            m.press(2);
        } else {
            m.press(3);
        }
    });
    cAddEditModeDoc* mode = nullptr;
    cAddEditTableView* table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->SetColumnWidth(0, 130), 0);
    EXPECT_EQ(Table(*mode).SaveTableLayout(), entry::kStatusNoRight);
    // The session offers a login with the right first; refused, it says so.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "This function is locked by the database's security.");
    CloseProgram();

    user = "ADMIN";
    password = "secret";
    logins = 0;
    boxes.clear();
    table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Widths(*table),
              (std::vector<LONG>{NewColumnWidth(*mode, "Name"), NewColumnWidth(*mode, "City")}))
        << "nothing was stored";

    auto* database = dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
    ASSERT_NE(database, nullptr);
    const std::string name = database->GetFormTask()->GetRecord().name;
    {
        testkit::ChildProcess holder({(testkit::BinDir() / "dbprobe").string(), "--user", "ADMIN",
                                      "find", mFile, "20", name, "hold"});
        holder.Write("secret\n");
        ASSERT_EQ(holder.ReadLine(), "status 0000");
        holder.ReadLine();
        ASSERT_EQ(holder.ReadLine(), "held");
        EXPECT_EQ(Table(*mode).SaveTableLayout(), 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind(name + " is in use by another user", 0), 0u) << boxes[0];
        holder.Stop();
    }
    EXPECT_EQ(Table(*mode).SaveTableLayout(), 0) << "once the holder is gone, the layout is stored";
}

} // namespace

namespace {

// A paint reads row by row, a record once for all its cells and the row
// below from the one above; jumps and the current record's row (its
// unsaved values) read right too, and the record after the current one is
// still the next afterwards.
TEST_F(AddEditMode, APaintReadsEveryRowsRecordAndLeavesTheCursorsPlace) {
    Probe("add '" + mFile + "'",
          "Ann\\tOslo\\nBob\\tRiga\\nCy\\tLima\\nDee\\tBern\\nEve\\tKiev\\n");
    cAddEditModeDoc* mode = nullptr;
    cAddEditTableView* table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(View(*mode).GoToRecord(2), 0);
    ASSERT_EQ(View(*mode).StoreFieldText(FieldId(*mode, "Name"), cString("Cyd")), 0);
    const WORD name = FieldId(*mode, "Name");
    const WORD city = FieldId(*mode, "City");
    const struct {
        LONG row;
        WORD field;
        const char* text;
    } reads[] = {{0, name, "Ann"}, {0, city, "Oslo"}, {1, name, "Bob"},  {1, city, "Riga"},
                 {2, name, "Cyd"}, {2, city, "Lima"}, {3, city, "Bern"}, {4, name, "Eve"},
                 {1, name, "Bob"}, {3, name, "Dee"},  {4, city, "Kiev"}};
    table->BeginCellReads();
    for (const auto& read : reads) {
        cString text;
        table->GetCellText(read.row, read.field, text);
        EXPECT_STREQ(text.Buffer(), read.text) << read.row;
    }
    table->EndCellReads();
    EXPECT_EQ(View(*mode).NextRecord(), 0);
    EXPECT_EQ(Value(*mode, "Name"), "Dee");
    EXPECT_EQ(View(*mode).NextRecord(), 0);
    EXPECT_EQ(Value(*mode, "Name"), "Eve");
}

} // namespace

namespace {

// Paints of rows far from the current record, one after another as a
// scroll makes them, leave every move of the mode as it was: the record
// after or before the current one, after a jump, and after a new record is
// stored (which the set then stands on).
TEST_F(AddEditMode, PaintsFarFromTheCurrentRecordLeaveEveryMoveAsItWas) {
    cAddEditModeDoc* mode = nullptr;
    cAddEditTableView* table = OpenTableOfPeople(60, mode);
    ASSERT_NE(table, nullptr);
    const WORD name = FieldId(*mode, "Name");
    const auto paint = [&] {
        table->BeginCellReads();
        cString text;
        for (LONG row = 40; row < 60; ++row) {
            table->GetCellText(row, name, text);
            ASSERT_EQ(text.Str(), "P" + std::to_string(row + 1));
        }
        table->EndCellReads();
    };
    ASSERT_EQ(View(*mode).GoToRecord(10), 0);
    const struct {
        const char* what;
        std::function<WORD()> move;
        WORD answer;
        const char* name;
    } steps[] = {
        {"next", [&] { return View(*mode).NextRecord(); }, 0, "P12"},
        {"next again", [&] { return View(*mode).NextRecord(); }, 0, "P13"},
        {"previous", [&] { return View(*mode).PreviousRecord(); }, 0, "P12"},
        {"a jump", [&] { return View(*mode).GoToRecord(30); }, 0, "P31"},
        {"next after the jump", [&] { return View(*mode).NextRecord(); }, 0, "P32"},
        {"a new record made and stored",
         [&] {
             WORD refused = View(*mode).NewRecord();
             if (!refused)
                 refused = View(*mode).StoreFieldText(name, cString("Fay"));
             return refused ? refused : View(*mode).LeaveRecord();
         },
         0, "Fay"},
        {"next after the new record", [&] { return View(*mode).NextRecord(); },
         entry::kCursorNoSuchRecord, "Fay"},
        {"previous after the new record", [&] { return View(*mode).PreviousRecord(); }, 0, "P60"},
        {"next back to the new record", [&] { return View(*mode).NextRecord(); }, 0, "Fay"},
    };
    for (const auto& step : steps) {
        paint();
        paint();
        EXPECT_EQ(step.move(), step.answer) << step.what;
        EXPECT_EQ(Value(*mode, "Name"), step.name) << step.what;
    }
}

// The user makes the main window larger and smaller: the table fills the
// mode's view each time and shows as many rows as fit.
TEST_F(AddEditMode, TheTableFollowsTheWindowsSize) {
    cAddEditModeDoc* mode = nullptr;
    cAddEditTableView* table = OpenTableOfPeople(60, mode);
    ASSERT_NE(table, nullptr);
    const HWND frame = mProgram->GetApplication()->GetMainFrame()->GetHandle();
    RECT start{};
    ASSERT_TRUE(GetWindowRect(frame, &start));
    LONG rowsBefore = 0;
    for (const LONG grow : {300, 0, -100}) {
        MoveWindow(frame, start.left, start.top, start.right - start.left + grow,
                   start.bottom - start.top + grow, TRUE);
        testkit::Pump();
        const cRect area = View(*mode).GetPanorama()->GetBounds();
        const cRect shown = table->GetFrame();
        EXPECT_EQ(shown.Width(), area.Width()) << grow;
        EXPECT_EQ(shown.Height(), area.Height()) << grow;
        const cRect visible = table->GetGrid()->GetVisibleRect();
        const LONG rows = table->GetGrid()->RowAt(visible.bottom - 1) + 1;
        if (grow == 300)
            rowsBefore = rows;
        else
            EXPECT_LT(rows, rowsBefore) << grow;
        rowsBefore = rows;
    }
}

} // namespace
