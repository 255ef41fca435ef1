// Structure mode on a real database: the database taken to the user while
// the mode is current, given back when it is left, and the mode refused
// while another program has the database open; then the mode tried as a
// new user would, through the menus, the mouse and the keys: the field
// order and what the grid shows of it, the five orders, and the form that
// add/edit mode shows after fields were added and deleted.

#include "structure/document/structure_mode.h"
#include "structure/fields/field_list.h"
#include "structure/grid/field_grid.h"
#include "structure/structure_ids.h"
#include "structure/tests/structure_env.h"

#include "engine/document/database_doc.h"
#include "engine/document/mode_document.h"
#include "engine/engine_ids.h"
#include "engine/session/db_form_task.h"
#include "engine/session/form_services.h"

#include "entry/grid/header.h"
#include "entry/grid/table.h"
#include "entry/table/column.h"

#include "controls/controls_ids.h"
#include "controls/plain/vantor_modal_button.h"
#include "controls/tools/layout_list_pane.h"
#include "controls/tools/tool_director.h"

#include "foundation/core/app_resources.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using structtest::ClickItem;
using structtest::GroupText;
using structtest::Probe;

namespace {

class StructureMode : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Probe({"create", file, "Name:text"}).code, 0); }
    structtest::ProgramApp app;
    testkit::TempDir dir;
    std::string file = dir.file("mode.zdb");
    std::vector<std::string> captions;
    // Every dialog is left with Cancel, every box with OK.
    testkit::ModalDriver driver{[this](testkit::Modal& modal) {
        captions.push_back(modal.caption());
        modal.press(modal.kind() == testkit::Modal::Kind::ClassDialog ? 3 : IDOK);
    }};
};

TEST_F(StructureMode, TheDatabaseIsTheUsersWhileTheModeIsCurrent) {
    cDatabaseDoc doc(&app.app());
    const cString name(file);
    ASSERT_EQ(doc.Open(&name), 1);
    {
        // Another program has it open: the lock dialog, and the mode stays.
        testkit::ChildProcess holder({(testkit::BinDir() / "dbprobe").string(), "open", file});
        ASSERT_EQ(holder.ReadLine(), "open");
        EXPECT_EQ(doc.EnterMode(kModeStructure, 1), 0);
        EXPECT_EQ(doc.GetCurrentMode(), kModeAddEdit);
        EXPECT_EQ(captions.size(), 1u);
    }
    ASSERT_EQ(doc.EnterMode(kModeStructure, 1), 1);
    EXPECT_EQ(doc.GetCurrentMode(), kModeStructure);
    EXPECT_NE(Probe({"dump", file}).code, 0) << "another program opened the user's database";
    cString title;
    doc.GetModeDocument()->GetDocName(title);
    EXPECT_EQ(title.Str(), "Edit Database Structure");

    // Left, the mode gives the lock back: another program opens it again.
    ASSERT_EQ(doc.EnterMode(kModeAddEdit, 1), 1);
    structtest::ProbeResult dump = Probe({"dump", file});
    EXPECT_EQ(dump.code, 0) << dump.err;
    doc.Close(0, 0);
    structtest::ProbeResult lock = Probe({"lock", file});
    EXPECT_EQ(lock.code, 0) << lock.err;
}

// The mode as a new user tries it: fields Zeta, Alpha and Mid, made in
// that order.
class NewUser : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Probe({"create", file, "Zeta:text,Alpha:number,Mid:date"}).code, 0);
        // Programs with order numbers and choices, for the orders by them.
        for (auto [label, program] : {std::pair{"Zeta", "order 1"}, std::pair{"Mid", "order 2"},
                                      std::pair{"Alpha", "order 3"}})
            ASSERT_EQ(Probe({"rules", file, label, std::string("program=") + program}).code, 0);
    }
    // Work the modal loops with `work` while `act` runs; every box is
    // written down and answered Yes.
    void Work(const std::function<void()>& act, const std::function<void(testkit::Modal&)>& work) {
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(modal.text());
                modal.press(IDYES);
                return;
            }
            dialogs.push_back(modal.caption());
            work(modal);
            if (!modal.ended())
                modal.press(kCommandCancel);
        });
        act();
    }
    void Choose(const std::string& title, const std::string& item) {
        ASSERT_TRUE(structtest::ChooseMenu(app.app(), title, item)) << item;
        testkit::Pump();
    }
    cStructureFieldGrid* Grid() {
        cStructureModeDoc* mode = open->mode();
        return mode ? mode->GetGrid() : nullptr;
    }
    // The names of the grid's rows, as it shows them.
    std::vector<std::string> Rows() {
        std::vector<std::string> names;
        cStructureFieldGrid* grid = Grid();
        for (LONG row = 0; grid && row < grid->GetRowCount(); ++row) {
            cString text;
            grid->GetCellText(row, 0, text);
            names.push_back(text.Str());
        }
        return names;
    }
    // The pixels of the grid's cells as they are shown now.
    std::vector<COLORREF> Picture() {
        HWND cells = Grid()->GetGrid()->GetHandle();
        RECT r{};
        GetClientRect(cells, &r);
        HDC dc = GetDC(cells);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < std::min<int>(r.bottom, 80); ++y)
            for (int x = 0; x < std::min<int>(r.right, 200); ++x)
                pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(cells, dc);
        return pixels;
    }
    // The ids of the fields the current form shows.
    std::vector<WORD> FormFields() {
        cDbFormTask* form = open->doc().GetFormTask();
        cFormLayoutServices* layouts = FormLayoutServices();
        if (!form || !form->GetLayout() || !layouts)
            return {};
        return layouts->FieldIds(*form->GetLayout());
    }
    WORD FieldId(const char* label) {
        return open->doc().GetSession()->GetDatabase()->FindField(label);
    }
    // The field order chosen in the Field Order dialog: radio 100 + order.
    void ChooseOrder(WORD order) {
        Work([&] { Choose("&Structure", "Field &Order..."); },
             [&](testkit::Modal& modal) {
                 ClickItem(modal.window(), kOrderButtonBase + order);
                 ClickItem(modal.window(), kCommandOK);
             });
    }

    structtest::ProgramApp app;
    testkit::TempDir dir;
    std::string file = dir.file("newuser.zdb");
    std::unique_ptr<structtest::OpenDatabase> open;
    std::vector<std::string> boxes;
    std::vector<std::string> dialogs;
};

TEST_F(NewUser, TheFieldOrderShowsAtOnceAndADoubleClickOpensTheFieldShown) {
    open = std::make_unique<structtest::OpenDatabase>(app, file);
    {
        cDbSession& session = *open->doc().GetSession();
        for (auto [label, choice] :
             {std::pair{"Zeta", 2}, std::pair{"Alpha", 1}, std::pair{"Mid", 0}})
            ASSERT_EQ(DbSetFieldAttr1068(session.GetSessionNumber(), FieldId(label),
                                         static_cast<WORD>(choice)),
                      0);
    }
    Choose("&Mode", "Change &Structure");
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(open->doc().GetCurrentMode(), kModeStructure);
    // No mode button is down, the assistant's is enabled, no form chosen.
    cToolDirector& tools = *app.app().GetToolDirector();
    auto* modes = ObjectCast<cModalButtonGroup>(tools.GetControl(kModeButtonGroup));
    EXPECT_TRUE(!modes || !modes->GetCurrentButton());
    if (cVisual* assistant = tools.GetControl(kCmdAssistant)) {
        EXPECT_TRUE(assistant->IsEnabled());
    }
    if (cLayoutListPane* forms = tools.GetToolPane(kFormListPane)) {
        EXPECT_EQ(forms->GetCurrentIndex(), -1);
    }
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Zeta", "Alpha", "Mid"}));
    // Each column's title fits in it, the first ("Field Name") too.
    cHeader* header = Grid()->GetHeader();
    ASSERT_NE(header, nullptr);
    const cColumnList& columns = *Grid()->GetColumns();
    for (std::size_t i = 0; i < columns.Count(); ++i) {
        const cColumn& column = *columns.ColumnAt(i);
        EXPECT_LE(header->GetTextExtent(column.GetName()), column.GetWidth())
            << column.GetName().Str();
    }

    ChooseOrder(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Alpha", "Mid", "Zeta"}));
    // The grid shows the new order at once: its picture is the one a full
    // repaint gives.
    const std::vector<COLORREF> shown = Picture();
    Grid()->Redraw();
    testkit::Pump();
    EXPECT_EQ(Picture(), shown) << "the grid still showed the old order";

    // A double-click on the row that shows Mid opens Mid.
    std::string opened;
    Work(
        [&] {
            cTable& cells = *Grid()->GetGrid();
            cRect cell;
            ASSERT_EQ(cells.GetCellRect(1, 0, cell), 0);
            testkit::DoubleClick(cells.GetHandle(), static_cast<int>((cell.left + cell.right) / 2),
                                 static_cast<int>((cell.top + cell.bottom) / 2));
        },
        [&](testkit::Modal& modal) {
            opened = modal.itemText(kFieldNameEdit);
            ClickItem(modal.window(), kCommandCancel);
            EXPECT_TRUE(modal.ended()) << "Cancel clicked closes the page at once";
        });
    EXPECT_EQ(opened, "Mid");

    // The five orders, and the list's ids in the order shown.
    struct Case {
        WORD order;
        std::vector<std::string> rows;
    } cases[] = {
        {0, {"Zeta", "Alpha", "Mid"}}, // as made
        {1, {"Alpha", "Mid", "Zeta"}}, // by name
        {2, {"Mid", "Alpha", "Zeta"}}, // by type: Date, Number, Text
        {3, {"Mid", "Zeta", "Alpha"}}, // by choice: none, Fixed, Skip
        {4, {"Zeta", "Mid", "Alpha"}}, // by program order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        ChooseOrder(c.order);
        EXPECT_EQ(Rows(), c.rows);
        cStructureFieldList& fields = open->mode()->GetFields();
        std::vector<std::string> byIndex;
        for (WORD i = 0; i < fields.GetEntryCount(); ++i)
            byIndex.push_back(fields.GetName(fields.GetFieldIdByIndex(i)).Str());
        EXPECT_EQ(byIndex, c.rows);
    }
    EXPECT_TRUE(boxes.empty());
    open.reset();
}

TEST_F(NewUser, TheFormOfAddAndEditFollowsTheFieldsAddedAndDeleted) {
    open = std::make_unique<structtest::OpenDatabase>(app, file);
    EXPECT_EQ(FormFields().size(), 3u);
    Choose("&Mode", "Change &Structure");
    ASSERT_NE(Grid(), nullptr);
    Work([&] { Choose("&Structure", "&Define Fields..."); },
         [&](testkit::Modal& modal) {
             structtest::TypeInto(modal.window(), kFieldNameEdit, "Extra");
             ClickItem(modal.window(), kFieldTypeButtonBase + kFieldTypeText);
             ClickItem(modal.window(), kAddButton);
             ClickItem(modal.window(), kCommandOK);
             EXPECT_TRUE(modal.ended()) << "OK clicked closes the dialog at once";
         });
    EXPECT_EQ(Grid()->GetRowCount(), 4);
    Choose("&Mode", "&Add and Edit Records");
    EXPECT_EQ(open->doc().GetCurrentMode(), kModeAddEdit);
    const WORD extra = FieldId("Extra");
    ASSERT_NE(extra, 0);
    std::vector<WORD> shown = FormFields();
    EXPECT_NE(std::find(shown.begin(), shown.end(), extra), shown.end()) << "the form shows it";

    const WORD mid = FieldId("Mid");
    Choose("&Mode", "Change &Structure");
    Work([&] { Choose("&Structure", "&Define Fields..."); },
         [&](testkit::Modal& modal) {
             structtest::SelectLine(modal, "Mid");
             ClickItem(modal.window(), kDeleteButton);
             ClickItem(modal.window(), kCommandOK);
         });
    Choose("&Mode", "&Add and Edit Records");
    EXPECT_EQ(open->doc().GetCurrentMode(), kModeAddEdit);
    EXPECT_EQ(boxes, std::vector<std::string>{GroupText(kGroupStructure, kTextConfirmDelete)})
        << "no error box";
    shown = FormFields();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), mid), shown.end());
    open.reset();
    // The stored default form has neither the field nor its label.
    const structtest::ProbeResult form =
        Probe({"form", file, AppResourceModule().LoadString(kStringDefaultForm).Str()});
    EXPECT_EQ(form.code, 0) << form.err;
    EXPECT_EQ(form.out.find("Mid"), std::string::npos) << form.out;
    EXPECT_NE(form.out.find("Extra"), std::string::npos) << form.out;
}

} // namespace
