// The rules of a field hold in the table view as they hold in the form
// view, worked through the keys, the mouse and the menu bar as the user
// works them: on a database of text, number, money, date, yes/no, text with
// a value list and picture fields, each case is done once in the form and
// once in the table, and both leave the same stored record.
#include "zvwin/front_end_program.h"
#include "zvwin/tests/program_on_file.h"

#include "entry/entry_ids.h"
#include "entry/fields/field_editors.h"
#include "entry/fields/field_help_dialog.h"
#include "entry/fields/picture_field_editor.h"
#include "entry/grid/header.h"
#include "entry/grid/table_choice_field_editor.h"
#include "entry/grid/table_edit.h"
#include "entry/grid/table_picture_field_editor.h"
#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_form_panorama.h"
#include "entry/mode/add_edit_grid.h"
#include "entry/mode/add_edit_table_view.h"
#include "entry/mode/record_cursor.h"

#include "engine/session/db_database.h"
#include "layout/model/display_field.h"
#include "layout/model/graphic_list.h"

#include "shell/app/main_frame.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/visual/picture.h"
#include "platform/ostrel/visual/picture_recorder.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using programtest::PutPictureOnClipboard;

// The fields of the database, in the form's entry order and the table's
// column order.
constexpr const char* kFields =
    "Name:text,Code:text,Age:number,Fee:money,Born:date,Member:yesno,City:text,Photo:picture";
constexpr const char* kLabels = "Name\tCode\tAge\tFee\tBorn\tMember\tCity\tPhoto\n";
constexpr const char* kRecord = "Ann\\t\\t30\\t12.50\\t05/12/1980\\tYes\\tOslo\\t\\n";
constexpr const char* kStored = "Ann\t\t30\t$12.50\t05/12/1980\tYes\tOslo\t\n";

// What the user does in the field (the cell) once its editor is open.
enum class Action { Type, ChooseNext, PastePicture };

struct Case {
    const char* what;
    const char* rules; // dbprobe rules for the field, "" for none
    const char* user;  // logged in as this user (no right to change records), or null
    int field;         // index in kFields
    Action action;
    const char* typed;  // Type: the text that replaces the field's
    const char* shown;  // the editor's text before it is left (null: not asked)
    bool kept;          // leaving is refused: the editor stays on the field
    const char* record; // the stored record afterwards
};

class TableRules : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }
    void TearDown() override {
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    std::string Probe(const std::string& arguments, const std::string& input = "") {
        return programtest::Probe(arguments, input);
    }
    // A new database of the one record, with the case's rules and user.
    void Create(const Case& c) {
        mFile = mDir.file("rules" + std::to_string(mRun++) + ".zdb");
        Probe("create '" + mFile + "' " + kFields);
        Probe("add '" + mFile + "'", kRecord);
        if (*c.rules)
            Probe("rules '" + mFile + "' " + c.rules);
        if (c.user) {
            Probe("users '" + mFile + "' add ADMIN A", "secret\\n");
            Probe("--user ADMIN users '" + mFile + "' add " + c.user + " 5", "secret\\ntiger\\n");
        }
    }
    std::string Dump(const Case& c) {
        return c.user ? Probe("--user ADMIN dump '" + mFile + "'", "secret\\n")
                      : Probe("dump '" + mFile + "'");
    }
    HWND Frame() { return mProgram->GetApplication()->GetMainFrame()->GetHandle(); }
    // The item of the menu `title` whose text begins with `item`, through
    // the menu bar: chosen when `choose`; its state (nullopt: no such item).
    std::optional<bool> MenuItem(const char* title, const std::string& item, bool choose) {
        if (!testkit::OpenMenu(Frame(), title)) {
            ADD_FAILURE() << title;
            return std::nullopt;
        }
        std::optional<bool> state;
        std::string text;
        for (const testkit::MenuItem& shown : testkit::OpenMenuItems())
            if (!shown.separator && shown.text.rfind(item, 0) == 0) {
                state = shown.enabled;
                text = shown.text;
            }
        if (choose && state)
            testkit::ClickMenuItem(text);
        testkit::CloseMenus();
        testkit::Pump();
        return state;
    }
    // The table view shown through the Records menu: its table, or null.
    cAddEditTableView* ShowTable(cAddEditModeDoc& mode) {
        EXPECT_EQ(MenuItem("&Records", "&Table View", true), std::optional<bool>(true));
        return programtest::ShownTable(mode);
    }
    // A click in the middle of the cell.
    void ClickCell(cAddEditGrid& grid, LONG row, LONG column) {
        cRect cell;
        ASSERT_EQ(grid.GetCellRect(row, column, cell), 0);
        const cPoint origin = grid.GetScrollPos();
        testkit::Click(grid.GetHandle(), (cell.left + cell.right) / 2 - origin.x,
                       (cell.top + cell.bottom) / 2 - origin.y);
    }
    // The cell clicked and opened (a click on the cell selected already
    // opens it, on another Enter does), its text replaced by typing `text`:
    // false when no text editor opened.
    bool TypeIntoCell(cAddEditGrid& grid, LONG row, LONG column, const char* text) {
        ClickCell(grid, row, column);
        if (!grid.IsEditing())
            testkit::PressKey(grid.GetHandle(), VK_RETURN);
        if (!grid.GetEditor())
            return false;
        testkit::PressKey(GetFocus(), VK_HOME);
        testkit::PressKey(GetFocus(), VK_END, testkit::kShift);
        testkit::TypeText(GetFocus(), text);
        return true;
    }
    WORD FieldId(cAddEditModeDoc& mode, int index) {
        static const char* const labels[] = {"Name", "Code",   "Age",  "Fee",
                                             "Born", "Member", "City", "Photo"};
        return mode.GetContext()->GetDatabase()->FindField(labels[index]);
    }
    // The case's action in the open editor `editor` (the keyboard's window).
    void Act(const Case& c, HWND editor) {
        switch (c.action) {
        case Action::Type:
            testkit::PressKey(editor, VK_HOME);
            testkit::PressKey(editor, VK_END, testkit::kShift);
            testkit::TypeText(editor, c.typed);
            break;
        case Action::ChooseNext:
            testkit::PressKey(editor, VK_DOWN);
            break;
        case Action::PastePicture:
            PutPictureOnClipboard();
            EXPECT_EQ(MenuItem("&Edit", "&Paste", true), std::optional<bool>(true))
                << c.what << ": Paste is offered for the picture";
            break;
        }
    }
    // Whether the stored record's picture field holds a picture.
    bool StoredPicture(const Case& c) {
        if (c.user)
            return false;
        cAddEditModeDoc* mode = programtest::OpenInAddEditMode(mProgram, mFile);
        const bool held = mode && mode->GetPictureAt(FieldId(*mode, 7)) != nullptr;
        programtest::CloseProgram(mProgram);
        return held;
    }

    // The program on a new database of the case, the login answered (and
    // every box, with OK, for as long as the case runs); its mode, or null
    // (the test failed).
    cAddEditModeDoc* OpenCase(const Case& c) {
        Create(c);
        mLogin.reset();
        mBoxes.reset();
        if (c.user)
            mLogin.emplace(c.user, "tiger");
        else
            mBoxes.emplace([](testkit::Modal& m) { m.press(IDOK); });
        cAddEditModeDoc* mode = programtest::OpenInAddEditMode(mProgram, mFile);
        EXPECT_NE(mode, nullptr) << c.what;
        return mode;
    }

    // The case in the form view: Tab into the first field, on to the case's
    // field, the action, Tab out. The stored record.
    std::string InForm(const Case& c, bool& picture) {
        cAddEditModeDoc* mode = OpenCase(c);
        if (!mode)
            return "";
        cAddEditFormPanorama* form = mode->GetFormDoc()->GetFormPanorama();
        testkit::PressKey(form->GetHandle(), VK_TAB);
        for (int i = 0; i < c.field; ++i)
            testkit::PressKey(GetFocus(), VK_TAB);
        if (c.user) {
            EXPECT_EQ(form->GetEditor(), nullptr) << c.what << ": the form opens no field";
        } else {
            cDisplayField* edited = form->GetEditedField();
            EXPECT_TRUE(edited && edited->GetFieldId() == FieldId(*mode, c.field)) << c.what;
            Act(c, GetFocus());
            auto* text = dynamic_cast<cFieldEditControl*>(form->GetEditor());
            if (c.shown && text) {
                EXPECT_STREQ(text->GetText().Buffer(), c.shown) << c.what << " (form)";
            }
            testkit::PressKey(GetFocus(), VK_TAB);
            edited = form->GetEditedField();
            EXPECT_EQ(edited && edited->GetFieldId() == FieldId(*mode, c.field), c.kept)
                << c.what << " (form)";
            if (c.kept)
                testkit::PressKey(GetFocus(), VK_ESCAPE);
        }
        programtest::CloseProgram(mProgram);
        picture = StoredPicture(c);
        return Dump(c);
    }

    // The case in the table view, shown through the Records menu: the cell
    // clicked and opened, the action, Tab out. The stored record.
    std::string InTable(const Case& c, bool& picture) {
        cAddEditModeDoc* mode = OpenCase(c);
        if (!mode)
            return "";
        EXPECT_EQ(MenuItem("&Records", "&Table View", true), std::optional<bool>(true));
        cAddEditTableView* table = programtest::ShownTable(*mode);
        EXPECT_NE(table, nullptr) << c.what;
        if (!table)
            return "";
        cAddEditGrid& grid = *table->GetAddEditGrid();
        const LONG column = table->GetColumns()->FindById(FieldId(*mode, c.field));
        cRect cell;
        EXPECT_EQ(grid.GetCellRect(0, column, cell), 0);
        const cPoint origin = grid.GetScrollPos();
        testkit::Click(grid.GetHandle(), (cell.left + cell.right) / 2 - origin.x,
                       (cell.top + cell.bottom) / 2 - origin.y);
        // A click on the cell selected already opens it; on another, Enter
        // does.
        if (!grid.IsEditing())
            testkit::PressKey(grid.GetHandle(), VK_RETURN);
        if (c.user) {
            EXPECT_FALSE(grid.IsEditing()) << c.what << ": the table opens no cell";
            EXPECT_EQ(grid.StartEditAt(0, column), entry::kStatusEntryRefused) << c.what;
            EXPECT_FALSE(grid.IsEditing()) << c.what;
        } else {
            EXPECT_TRUE(grid.IsEditing()) << c.what;
            EXPECT_EQ(grid.GetActiveColumnId(), FieldId(*mode, c.field)) << c.what;
            // The cell's editor is the field's, as in the form.
            const bool picturesField = c.field == 7;
            const bool choice = c.action == Action::ChooseNext;
            EXPECT_EQ(grid.GetPictureEditor() != nullptr, picturesField) << c.what;
            EXPECT_EQ(grid.GetChoiceEditor() != nullptr, choice) << c.what;
            EXPECT_EQ(grid.GetEditor() != nullptr, !picturesField && !choice) << c.what;
            Act(c, GetFocus());
            cFieldEditControl* text = grid.GetTextEditor();
            if (c.shown && text) {
                EXPECT_STREQ(text->GetText().Buffer(), c.shown) << c.what << " (table)";
            }
            testkit::PressKey(GetFocus(), VK_TAB);
            EXPECT_EQ(grid.IsEditing() && grid.GetActiveColumnId() == FieldId(*mode, c.field),
                      c.kept != 0)
                << c.what << " (table)";
            if (c.kept)
                testkit::PressKey(GetFocus(), VK_ESCAPE);
            else
                EXPECT_TRUE(grid.IsEditing()) << c.what << ": the next cell is edited";
        }
        mCellTexts.clear();
        for (int i = 0; i < 8; ++i) {
            cString text;
            table->GetCellText(0, FieldId(*mode, i), text);
            mCellTexts.push_back(text.Buffer());
        }
        programtest::CloseProgram(mProgram);
        picture = StoredPicture(c);
        return Dump(c);
    }

    testkit::TempDir mDir;
    std::string mFile;
    int mRun = 0;
    std::unique_ptr<cFrontEndProgram> mProgram;
    std::optional<programtest::LoginAs> mLogin;
    std::optional<testkit::ModalDriver> mBoxes;
    // The row's cell texts as the table was left.
    std::vector<std::string> mCellTexts;
};

TEST_F(TableRules, EachFieldRuleGivesTheSameStoredRecordInTheTableAsInTheForm) {
    const Case cases[] = {
        {"a template takes digits where it has them", "Code template=99-99", nullptr, 1,
         Action::Type, "1a2b34", "12-34", false,
         "Ann\t12-34\t30\t$12.50\t05/12/1980\tYes\tOslo\t\n"},
        {"a check refuses a value outside it, the editor kept", "Age 'check=>0'", nullptr, 2,
         Action::Type, "-5", "-5", true, kStored},
        {"a program sets another field as its field is left", "Name 'program=City := UPPER(Name)'",
         nullptr, 0, Action::Type, "zed", "zed", false,
         "zed\t\t30\t$12.50\t05/12/1980\tYes\tZED\t\n"},
        {"a value list gives the choice editor", "City value=Oslo value=Riga value=Lima", nullptr,
         6, Action::ChooseNext, nullptr, "Riga", false,
         "Ann\t\t30\t$12.50\t05/12/1980\tYes\tRiga\t\n"},
        {"a picture field takes a pasted picture", "", nullptr, 7, Action::PastePicture, nullptr,
         nullptr, false, kStored},
        {"a number field refuses letters, the editor kept", "", nullptr, 2, Action::Type, "abc",
         "abc", true, kStored},
        {"without the right to change records no editor opens", "", "CLERK", 0, Action::Type, "zed",
         nullptr, false, kStored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool formPicture = false;
        bool tablePicture = false;
        const std::string form = InForm(c, formPicture);
        const std::string table = InTable(c, tablePicture);
        EXPECT_EQ(table, form) << c.what << ": the table stores what the form stores";
        EXPECT_EQ(table, std::string(kLabels) + c.record) << c.what;
        EXPECT_EQ(tablePicture, formPicture) << c.what;
        EXPECT_EQ(tablePicture, c.action == Action::PastePicture) << c.what;
        if (c.action == Action::PastePicture) {
            EXPECT_EQ(mCellTexts[7], "[Picture]") << "a picture cell says it holds one";
        }
        if (std::string(c.rules).find("program") != std::string::npos) {
            EXPECT_EQ(mCellTexts[6], "ZED") << "the cell the program set shows its value";
        }
    }
}

// The table shows values whole, or says they are cut: a column is as wide
// as its field on the form, a value wider than its column ends in an
// ellipsis, a line break shows as a mark (and stays a line break in the
// record), and a column widened past the view brings the bar across.
TEST_F(TableRules, TheTableShowsValuesWholeOrSaysTheyAreCut) {
    mFile = mDir.file("shown.zdb");
    Probe("create '" + mFile + "' " + kFields);
    Probe("add '" + mFile + "'",
          "Ann\\\\nLee\\t\\t30\\t12.50\\t05/12/1980\\tYes\\tA town with a very long name "
          "indeed, longer than any column\\t\\n");
    cAddEditModeDoc* mode = programtest::OpenInAddEditMode(mProgram, mFile);
    ASSERT_NE(mode, nullptr);
    // The widths of the fields on the form.
    std::vector<LONG> formWidths;
    for (int i = 0; i < 8; ++i)
        for (cGraphicObject* object :
             mode->GetFormDoc()->GetFormPanorama()->GetLayoutShown()->CollectFieldObjects(0, 0))
            if (static_cast<cDisplayField*>(object)->GetFieldId() == FieldId(*mode, i))
                formWidths.push_back(object->GetFrameRect().Width());
    ASSERT_EQ(formWidths.size(), 8u);

    ASSERT_EQ(MenuItem("&Records", "&Table View", true), std::optional<bool>(true));
    cAddEditTableView* table = programtest::ShownTable(*mode);
    ASSERT_NE(table, nullptr);
    cAddEditGrid& grid = *table->GetAddEditGrid();
    for (int i = 0; i < 8; ++i) {
        const LONG column = table->GetColumns()->FindById(FieldId(*mode, i));
        LONG width = 0;
        ASSERT_EQ(table->GetColumns()->GetColumnWidth(column, width), 0);
        EXPECT_GE(width, std::min<LONG>(formWidths[static_cast<std::size_t>(i)], 400))
            << "column " << i << " is as wide as its field on the form";
    }
    // The date, shown whole on the form, is whole in its column.
    const LONG born = table->GetColumns()->FindById(FieldId(*mode, 4));
    cRect cell;
    ASSERT_EQ(grid.GetCellRect(0, born, cell), 0);
    EXPECT_LE(
        grid.MeasureTextBlock(cString("05/12/1980"), DT_SINGLELINE | DT_CALCRECT, cell).Width(),
        cell.Width() - table->GetCellMargin())
        << "the date fits its column";
    // The long town is cut with an ellipsis within its cell.
    const LONG city = table->GetColumns()->FindById(FieldId(*mode, 6));
    ASSERT_EQ(grid.GetCellRect(0, city, cell), 0);
    cString town;
    table->GetShownCellText(0, FieldId(*mode, 6), town);
    EXPECT_GT(grid.MeasureTextBlock(town, DT_SINGLELINE | DT_CALCRECT, cell).Width(), cell.Width());
    EXPECT_LE(
        grid.MeasureTextBlock(town, DT_SINGLELINE | DT_CALCRECT | DT_END_ELLIPSIS, cell).Width(),
        cell.Width())
        << "the cut town ends in an ellipsis inside its cell";

    // The line break in the name shows as a mark; edited and left, the
    // record keeps its line break.
    cString name;
    table->GetShownCellText(0, FieldId(*mode, 0), name);
    EXPECT_STREQ(name.Buffer(), "Ann\xB6Lee");
    testkit::SaveWindowPng(Frame(), "table_cut_values_and_line_break");

    // A column widened by its header's border past the view: the bar
    // across shows and scrolls the grid.
    int low = 0;
    int high = 0;
    const HWND header = reinterpret_cast<cPane*>(table->GetHeader())->GetHandle();
    LONG start = 0;
    LONG width = 0;
    table->GetColumns()->GetColumnStart(0, start);
    table->GetColumns()->GetColumnWidth(0, width);
    const LONG edge = start + width - 1;
    const LONG mid = table->GetHeaderHeight() / 2;
    const auto at = [&](LONG x) {
        return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(mid));
    };
    RECT client{};
    GetClientRect(header, &client);
    PostMessage(header, WM_LBUTTONDOWN, MK_LBUTTON, at(edge));
    PostMessage(header, WM_MOUSEMOVE, MK_LBUTTON, at(client.right - 5));
    PostMessage(header, WM_LBUTTONUP, 0, at(client.right - 5));
    testkit::Pump();
    GetScrollRange(table->GetHandle(), SB_HORZ, &low, &high);
    ASSERT_GT(high, 0) << "the bar across shows";
    testkit::DragScrollThumb(table->GetHandle(), SB_HORZ, 1);
    EXPECT_EQ(grid.GetFirstColumn(), 1);
    const cPoint origin = grid.GetScrollPos();
    testkit::TurnWheel(grid.GetHandle(), 20, 20, -1, false, testkit::kShift);
    EXPECT_EQ(grid.GetFirstColumn(), 2) << "the wheel with Shift scrolls across";
    (void)origin;
    programtest::CloseProgram(mProgram);
    EXPECT_EQ(Probe("dump '" + mFile + "'").substr(std::strlen(kLabels), 9), "Ann\\nLee\t")
        << "the line break is the record's still";
}

// Field Help, the help window, Value List and the Edit menu follow the
// table's cell, selected or edited, each item offered exactly when it acts:
// chosen through the menu bar, as the user chooses them.
TEST_F(TableRules, TheRecordsAndEditMenusFollowTheCell) {
    mFile = mDir.file("menus.zdb");
    Probe("create '" + mFile + "' Name:text,City:text");
    Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRiga\\n");
    Probe("rules '" + mFile + "' Name help=Who");
    Probe("rules '" + mFile + "' City value=Oslo value=Riga value=Lima");
    cAddEditModeDoc* mode = programtest::OpenInAddEditMode(mProgram, mFile);
    ASSERT_NE(mode, nullptr);
    cAddEditTableView* table = ShowTable(*mode);
    ASSERT_NE(table, nullptr);
    cAddEditGrid& grid = *table->GetAddEditGrid();
    const auto click = [&](LONG row, LONG column) { ClickCell(grid, row, column); };
    const auto states = [&] {
        std::string out;
        for (const char* item : {"Field &Help", "&Value List..."})
            out += MenuItem("&Records", item, false) == std::optional<bool>(true) ? '1' : '0';
        return out;
    };

    // Selected cells: the help of Name, the values of City.
    click(1, 0);
    EXPECT_EQ(states(), "10") << "Name: help, no values";
    click(1, 1);
    EXPECT_EQ(states(), "01") << "City: values, no help";

    // Value List on the selected City cell: the value goes into its editor.
    {
        testkit::ModalDriver driver([](testkit::Modal& m) {
            SendMessage(GetDlgItem(m.window(), entry::kValueListBox), LB_SETCURSEL, 2, 0);
            m.press(2);
        });
        ASSERT_EQ(MenuItem("&Records", "&Value List...", true), std::optional<bool>(true));
    }
    ASSERT_NE(grid.GetChoiceEditor(), nullptr);
    EXPECT_STREQ(grid.GetChoiceEditor()->GetText().Buffer(), "Lima");

    // The Edit menu on the cell being edited: Copy and Cut with a
    // selection, Paste with text on the clipboard.
    const HWND editor = grid.GetChoiceEditor()->GetHandle();
    testkit::PressKey(editor, VK_HOME);
    EXPECT_EQ(MenuItem("&Edit", "&Copy", false), std::optional<bool>(false)) << "nothing selected";
    testkit::PressKey(editor, VK_END, testkit::kShift);
    EXPECT_EQ(MenuItem("&Edit", "&Copy", true), std::optional<bool>(true));
    testkit::PressKey(editor, VK_END);
    EXPECT_EQ(MenuItem("&Edit", "&Paste", true), std::optional<bool>(true));
    EXPECT_STREQ(grid.GetChoiceEditor()->GetText().Buffer(), "LimaLima") << "pasted at the end";
    testkit::PressKey(editor, VK_ESCAPE);
    EXPECT_FALSE(grid.IsEditing()) << "Escape drops what was typed";

    // Field Help in a window beside the table, which follows the cell.
    ASSERT_EQ(DbOp1156(mode->GetContext()->GetSessionNumber(), 1), 0);
    click(0, 0);
    ASSERT_EQ(MenuItem("&Records", "Field &Help", true), std::optional<bool>(true));
    ASSERT_NE(mode->GetHelpWindow(), nullptr);
    const HWND window = mode->GetHelpWindow()->GetWindow()->GetHandle();
    const auto helpText = [&] {
        char text[64] = {};
        GetWindowText(GetDlgItem(window, entry::kFieldHelpText), text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(helpText(), "Who");
    EXPECT_EQ(states(), "00") << "Name: the window is open already";
    click(0, 1);
    EXPECT_EQ(helpText(), "") << "the window follows the cell to City, which has none";
    click(0, 0);
    EXPECT_EQ(helpText(), "Who");
    programtest::CloseProgram(mProgram);
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nAnn\tOslo\nBob\tRiga\n");
}

// A value refused as its cell is left by a click on another row keeps the
// editor on the cell and the record current; Escape drops it, and the
// click then moves to the row, the record stored through its steps.
TEST_F(TableRules, ARefusedValueKeepsTheEditorWhenAnotherRowIsClicked) {
    mFile = mDir.file("rows.zdb");
    Probe("create '" + mFile + "' Name:text,Age:number,City:text");
    Probe("add '" + mFile + "'", "Ann\\t30\\tOslo\\nBob\\t40\\tRiga\\n");
    Probe("rules '" + mFile + "' Age 'check=>0'");
    Probe("rules '" + mFile + "' Name 'program=City := UPPER(Name)'");
    std::vector<std::string> boxes;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        boxes.push_back(m.text());
        m.press(IDOK);
    });
    cAddEditModeDoc* mode = programtest::OpenInAddEditMode(mProgram, mFile);
    ASSERT_NE(mode, nullptr);
    cAddEditTableView* table = ShowTable(*mode);
    ASSERT_NE(table, nullptr);
    cAddEditGrid& grid = *table->GetAddEditGrid();
    const auto click = [&](LONG row, LONG column) { ClickCell(grid, row, column); };
    ASSERT_TRUE(TypeIntoCell(grid, 0, 1, "-5"));
    click(1, 0);
    EXPECT_EQ(boxes.size(), 1u) << "the refusal is told";
    ASSERT_TRUE(grid.IsEditing()) << "the editor stays";
    EXPECT_EQ(grid.GetActiveRow(), 0);
    EXPECT_EQ(grid.GetActiveColumnId(), mode->GetContext()->GetDatabase()->FindField("Age"));
    EXPECT_EQ(mode->GetCursor()->GetPosition(), 0) << "the record stays current";

    // The name changed instead: the row left stores the record, its
    // program's value with it.
    testkit::PressKey(GetFocus(), VK_ESCAPE);
    ASSERT_TRUE(TypeIntoCell(grid, 0, 0, "Ada"));
    click(1, 0);
    EXPECT_EQ(mode->GetCursor()->GetPosition(), 1) << "the move goes on";
    programtest::CloseProgram(mProgram);
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tAge\tCity\nAda\t30\tADA\nBob\t40\tRiga\n");
}

// Tab while no cell is open moves to the next cell only for a user who may
// change records, whether the grid or the view around it has the keys; a
// user who may not is told so and the selection stays.
TEST_F(TableRules, TabWithNoCellOpenMovesOnOnlyForAUserWhoMayChangeRecords) {
    const struct {
        const char* what;
        const char* user;
        bool fromView; // the view around the grid has the keys
        bool moves;
    } cases[] = {
        {"Tab in the grid selects the next cell", nullptr, false, true},
        {"Tab in the view gives the grid the Tab", nullptr, true, true},
        {"without the right Tab in the grid is refused", "CLERK", false, false},
        {"without the right Tab in the view is refused", "CLERK", true, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        const Case c{t.what, "", t.user, 0, Action::Type, "", nullptr, false, kStored};
        cAddEditModeDoc* mode = OpenCase(c);
        ASSERT_NE(mode, nullptr);
        cAddEditTableView* table = ShowTable(*mode);
        ASSERT_NE(table, nullptr);
        cAddEditGrid& grid = *table->GetAddEditGrid();
        ASSERT_TRUE(grid.IsSelectionShown());
        ASSERT_EQ(grid.GetSelectedColumn(), 0);
        const std::size_t boxes = mLogin ? mLogin->boxes.size() : 0;
        const HWND keys = t.fromView ? GetParent(table->GetHandle()) : grid.GetHandle();
        SetFocus(keys);
        testkit::PressKey(keys, VK_TAB);
        EXPECT_FALSE(grid.IsEditing()) << "no cell opens";
        EXPECT_EQ(grid.GetSelectedColumn(), t.moves ? 1 : 0);
        if (t.moves) {
            EXPECT_EQ(GetFocus(), grid.GetHandle()) << "the grid has the keys";
        } else {
            ASSERT_TRUE(mLogin.has_value());
            // (The first right asked for logs the user in.)
            ASSERT_GT(mLogin->boxes.size(), boxes) << "the user is told";
            EXPECT_NE(mLogin->boxes.back().find("locked by the database's security"),
                      std::string::npos)
                << mLogin->boxes.back();
        }
        programtest::CloseProgram(mProgram);
    }
}

} // namespace
