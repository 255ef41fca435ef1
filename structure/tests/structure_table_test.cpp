// The database's five-column table: its reader and writer as a table of
// cases, and the lookup table dialog on a real database, chosen from the
// Structure menu and worked with the mouse and the keys; what it stores is
// read back with dbprobe.

#include "structure/document/structure_mode.h"
#include "structure/structure_ids.h"
#include "structure/table/table_edit_grid.h"
#include "structure/table/table_row_list.h"
#include "structure/tests/structure_env.h"

#include "entry/grid/table.h"
#include "entry/grid/table_edit.h"

#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using structtest::Probe;

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows RowsOf(const cTableRowList& list) {
    Rows rows;
    for (std::size_t r = 0; r < list.GetRowCount(); ++r) {
        rows.emplace_back();
        for (std::size_t c = 0; c < cTableRow::kCells; ++c)
            rows.back().push_back(list.GetCell(r, c).Str());
    }
    return rows;
}

const std::vector<std::string> kEmptyRow(5, "");

TEST(TableRows, TheBlockReadsIntoRowsOfFiveCellsAndWritesBack) {
    struct Case {
        const char* what;
        bool block;
        std::string bytes;
        Rows rows;
        std::string written; // empty: the bytes again
    } cases[] = {
        {"no table: one empty row, five zero bytes", false, "", {kEmptyRow}, std::string(5, '\0')},
        {"an empty block: one empty row", true, "", {kEmptyRow}, std::string(5, '\0')},
        {"one whole row",
         true,
         std::string("a\0b\0c\0d\0e\0", 10),
         {{"a", "b", "c", "d", "e"}},
         ""},
        {"two rows, empty cells among them",
         true,
         std::string("\0\0x\0\0\0Oslo\0\0\0\0\0", 15),
         {{"", "", "x", "", ""}, {"Oslo", "", "", "", ""}},
         ""},
        {"a block ending inside a row: the cells after it empty",
         true,
         std::string("x\0y\0", 4),
         {{"x", "y", "", "", ""}},
         std::string("x\0y\0\0\0\0", 7)},
        {"a last cell without its zero ends the table",
         true,
         std::string("x\0y\0z", 5),
         {{"x", "y", "z", "", ""}},
         std::string("x\0y\0z\0\0\0", 8)},
        {"a row of five empty cells is kept",
         true,
         std::string("a\0\0\0\0\0\0\0\0\0\0", 11),
         {{"a", "", "", "", ""}, kEmptyRow},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Exactly the bytes, so that a read past them would be a read past
        // the block.
        std::vector<BYTE> block(c.bytes.begin(), c.bytes.end());
        cTableRowList list(nullptr);
        list.ParseRows(c.block ? block.data() : nullptr, static_cast<DWORD>(block.size()));
        EXPECT_EQ(RowsOf(list), c.rows);
        const std::string written = list.SerializeRows();
        EXPECT_EQ(written, c.written.empty() ? c.bytes : c.written);
        EXPECT_EQ(list.GetSerializedSize(), written.size());
    }
}

TEST(TableRows, RowsComeAndGoAndTheTableKeepsOne) {
    cTableRowList list(nullptr);
    list.ParseRows(nullptr, 0);
    list.SetCell(0, 0, cString("Oslo"));
    list.InsertRow(0);
    list.InsertRow(99); // appended
    list.SetCell(2, 4, cString("end"));
    EXPECT_EQ(RowsOf(list), (Rows{kEmptyRow, {"Oslo", "", "", "", ""}, {"", "", "", "", "end"}}));
    EXPECT_EQ(list.GetSerializedSize(), 15u + 4 + 3);
    list.DeleteRow(1);
    list.DeleteRow(0);
    list.DeleteRow(0);
    EXPECT_EQ(RowsOf(list), Rows{kEmptyRow}) << "deleting the only row leaves one empty row";
    EXPECT_EQ(list.SerializeRows(), std::string(5, '\0'));
}

// The lookup table dialog on a database, from the Structure menu.
class LookupTable : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Probe({"create", file, "Name:text"}).code, 0); }

    // The grid of the dialog `dialog`.
    static cTableEditGrid* GridOf(HWND dialog) {
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (auto* grid = dynamic_cast<cTableEditGrid*>(cVisual::FromHandle(child)))
                return grid;
        return nullptr;
    }
    // Clicks the cell twice (select, then edit) and types the text into
    // its editor, then Enter.
    static void TypeCell(cTableEditGrid& grid, LONG row, LONG column, const std::string& text) {
        cRect cell;
        ASSERT_EQ(grid.GetGrid()->GetCellRect(row, column, cell), 0);
        const cPoint origin = grid.GetGrid()->GetScrollPos();
        const int x = static_cast<int>((cell.left + cell.right) / 2 - origin.x);
        const int y = static_cast<int>((cell.top + cell.bottom) / 2 - origin.y);
        HWND cells = grid.GetGrid()->GetHandle();
        testkit::Click(cells, x, y);
        if (!grid.GetGrid()->IsEditing())
            testkit::Click(cells, x, y);
        ASSERT_TRUE(grid.GetGrid()->IsEditing());
        testkit::TypeText(grid.GetGrid()->GetEditor()->GetHandle(), text);
        testkit::PressKey(grid.GetGrid()->GetEditor()->GetHandle(), VK_RETURN);
    }
    // Runs the lookup table from the menu; `work` works the dialog.
    void Run(const std::function<void(HWND, cTableEditGrid&)>& work) {
        structtest::OpenDatabase open(app, file);
        ASSERT_NE(open.EnterStructureMode(), nullptr);
        int dialogs = 0;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(modal.text());
                modal.press(IDOK);
                return;
            }
            ++dialogs;
            cTableEditGrid* grid = GridOf(modal.window());
            ASSERT_NE(grid, nullptr);
            work(modal.window(), *grid);
            ended = modal.ended();
            if (!ended)
                modal.press(kCommandCancel);
        });
        ASSERT_TRUE(structtest::ChooseMenu(app.app(), "&Structure", "Lookup &Table..."));
        EXPECT_EQ(dialogs, 1);
    }
    std::string Table() {
        structtest::ProbeResult table = Probe({"table", file});
        EXPECT_EQ(table.code, 0) << table.err;
        return table.out;
    }

    structtest::ProgramApp app;
    testkit::TempDir dir;
    std::string file = dir.file("table.zdb");
    std::vector<std::string> boxes;
    // Whether the dialog had ended when its work was done: a click on OK or
    // Cancel ends it at once.
    bool ended = false;
};

TEST_F(LookupTable, CellsTypedAndRowsAddedAreStoredOnOkAndCancelKeepsTheTable) {
    EXPECT_EQ(Table(), "") << "no table yet";
    Run([&](HWND dialog, cTableEditGrid& grid) {
        EXPECT_EQ(grid.GetRowCount(), 1) << "one empty row";
        TypeCell(grid, 0, 0, "Oslo");
        TypeCell(grid, 0, 1, "47");
        structtest::ClickItem(dialog, kAppendRowButton);
        EXPECT_EQ(grid.GetRowCount(), 2);
        TypeCell(grid, 1, 0, "Bergen");
        // A row inserted before the current one, then deleted again.
        structtest::ClickItem(dialog, kInsertRowButton);
        EXPECT_EQ(grid.GetRowCount(), 3);
        structtest::ClickItem(dialog, kDeleteRowButton);
        EXPECT_EQ(grid.GetRowCount(), 2);
        testkit::SaveWindowPng(dialog, "structure_lookup_table");
        structtest::ClickItem(dialog, kCommandOK);
    });
    EXPECT_TRUE(ended) << "OK clicked closes the dialog at once";
    EXPECT_EQ(Table(), "Oslo\t47\t\t\t\nBergen\t\t\t\t\n");
    EXPECT_TRUE(boxes.empty());

    // Cancel after edits leaves the table as it was.
    Run([&](HWND dialog, cTableEditGrid& grid) {
        EXPECT_EQ(grid.GetRowCount(), 2);
        TypeCell(grid, 0, 2, "lost");
        structtest::ClickItem(dialog, kDeleteRowButton);
        structtest::ClickItem(dialog, kCommandCancel);
    });
    EXPECT_TRUE(ended) << "Cancel clicked closes the dialog at once";
    EXPECT_EQ(Table(), "Oslo\t47\t\t\t\nBergen\t\t\t\t\n");

    // Deleting every row leaves one empty row, stored as five zero bytes.
    Run([&](HWND dialog, cTableEditGrid& grid) {
        structtest::ClickItem(dialog, kDeleteRowButton);
        structtest::ClickItem(dialog, kDeleteRowButton);
        EXPECT_EQ(grid.GetRowCount(), 1);
        structtest::ClickItem(dialog, kCommandOK);
    });
    EXPECT_EQ(Table(), "\t\t\t\t\n");
}

} // namespace
