// The field grid of structure mode on a real database, driven headless:
// the columns the stored view settings show and the places they keep, a
// rename through the name column and what it repaints, the data exchange
// kinds, and the look of the grid.

#include "structure/document/structure_mode.h"
#include "structure/document/view_settings.h"
#include "structure/fields/field_list.h"
#include "structure/grid/field_grid.h"
#include "structure/grid/structure_print_view.h"
#include "structure/pages/program_page.h"
#include "structure/structure_ids.h"
#include "structure/tests/structure_env.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"

#include "entry/grid/header.h"
#include "entry/grid/table.h"
#include "entry/grid/tests/page_text.h"
#include "entry/grid/tests/print_pages.h"
#include "entry/table/column.h"
#include "entry/table/table_view_info.h"

#include "engine/document/app_session.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/preferences.h"

#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/printer.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/printed_page.h"
#include "platform/testkit/pump.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using structtest::Probe;

namespace {

// Drives the structure grid over a three-field database that SetUp creates afresh for each test.
// Most tests call Enter, which opens the document, switches it to structure mode and leaves the
// mode document in `mode`. They then act through `mode` or the returned grid, close the document,
// and where storage matters read the file back with Probe. StoreSettings opens and closes the same
// document, so it has to run before Enter. The rights test skips Enter and assembles a grid by
// hand over the document's session.
class FieldGrid : public ::testing::Test {
protected:
    void SetUp() override {
        // The grid lists fields, not records, so this order fixes the rows the tests name: Name is
        // row 0, Amount row 1, Born row 2. The single record is there to show that values outlive
        // a change to the structure.
        ASSERT_EQ(Probe({"create", file, "Name:text,Amount:number,Born:date"}).code, 0);
        structtest::ProbeResult added = Probe({"add", file}, "Ann\t12\t1/2/1990\n");
        ASSERT_EQ(added.code, 0) << added.err;
    }
    // Opens the database in structure mode; the grid or null.
    cStructureFieldGrid* Enter() {
        const cString name(file);
        EXPECT_EQ(doc.Open(&name), 1);
        EXPECT_EQ(doc.EnterMode(kModeStructure, 1), 1);
        // Lets the messages posted while the mode opened run before a test touches the grid.
        testkit::Pump();
        // The cast gives null when the mode document is of another class, and Enter then returns
        // null, which the tests assert against before going on.
        mode = dynamic_cast<cStructureModeDoc*>(doc.GetModeDocument());
        return mode ? mode->GetGrid() : nullptr;
    }
    // Stores view settings with columns 2 and 5 hidden and the order 8, 0,
    // 1, ..., as a previous session left them, changed by `change`.
    void StoreSettings(const std::function<void(cStructureViewSettings&)>& change) {
        const cString name(file);
        ASSERT_EQ(doc.Open(&name), 1);
        cStructureSettingsTask task(doc.GetSession());
        cStructureViewSettings& settings = task.GetSettings();
        // Bit k set means column k is shown. Bits 2 and 5 make 4 + 32 = 0x24, and the complement
        // clears just those two.
        settings.visibleColumns = ~((1u << 2) | (1u << 5));
        // The order names hidden columns as well, which is how they have a place to come back to.
        // With 2 and 5 hidden, this one shows as 8, 0, 1, 3, 4, 6, 7.
        settings.columnOrder = {8, 0, 1, 2, 3, 4, 5, 6, 7};
        // Runs after the defaults above are set, so a test can override them or add to them, as
        // the print test does with widths.
        change(settings);
        // Saved while the document is open, because the task works on the document's session.
        // After the Close below, Enter has to read the settings back from the database.
        task.SaveSettings();
        doc.Close(0, 0);
    }
    // Joins the ids of the shown columns from left to right. The string can be read back without
    // separators because the ids run from 0 to 8, one digit each.
    static std::string Order(const cTableView& grid) {
        std::string order;
        for (std::size_t i = 0; i < grid.GetColumns()->Count(); ++i)
            order += std::to_string(grid.GetColumns()->ColumnAt(i)->GetId());
        return order;
    }
    // `column` is a column id, not a place on screen: with column 8 shown first, Cell(grid, 0, 0)
    // still reads the field name. An empty cString may have a null buffer, which std::string
    // cannot be built from, so null becomes "".
    std::string Cell(cStructureFieldGrid& grid, LONG row, LONG column) {
        cString text;
        grid.GetCellText(row, column, text);
        return text.Buffer() ? text.Buffer() : "";
    }

    // The declaration order matters: `file` is built from `dir` and `doc` from `app`, and
    // destruction runs the other way, so the document goes before the application and the
    // directory it uses.
    structtest::ProgramApp app;
    testkit::TempDir dir;
    std::string file = dir.file("grid.zdb");
    cDatabaseDoc doc{static_cast<cEventHandler*>(&app.app())};
    // Borrowed from the document and set by Enter; the tests use it only before they close the
    // document.
    cStructureModeDoc* mode = nullptr;
};

TEST_F(FieldGrid, StoredSettingsChooseTheColumnsAndHiddenOnesKeepTheirPlaces) {
    // A previous session hid columns 2 and 5 and put 8 first.
    StoreSettings([](cStructureViewSettings&) {});
    cStructureFieldGrid* grid = Enter();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Order(*grid), "8013467");
    // One row for each field, however many records the database holds.
    EXPECT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(Cell(*grid, 0, 0), "Name");
    EXPECT_EQ(Cell(*grid, 1, 0), "Amount");
    // Each column is titled with its attribute.
    std::string titles;
    for (std::size_t i = 0; i < grid->GetColumns()->Count(); ++i)
        titles += std::string(grid->GetColumns()->ColumnAt(i)->GetName().Buffer()) + ",";
    // Read against the order 8013467, this pairs ids with titles: 8 is Pattern, 0 Field Name, 1
    // Type, 3 Check, 4 Choice, 6 Free Text and 7 Program. The two hidden ones, 2 and 5, are Format
    // and Value.
    EXPECT_EQ(titles, "Pattern,Field Name,Type,Check,Choice,Free Text,Program,");

    // Column 3 dragged to the front, then the layout kept: the shown
    // columns take the free places in their new order, 2 and 5 stay put.
    ASSERT_EQ(grid->MoveColumn(0, 3), 0);
    // MoveColumn took the target place first and the source place second. Place 3 of 8013467
    // happens to hold id 3, so place and id agree here.
    ASSERT_EQ(Order(*grid), "3801467");
    mode->SaveColumnLayout();
    const auto& order = mode->GetSettings().GetSettings().columnOrder;
    EXPECT_EQ(order[3], 2);
    EXPECT_EQ(order[6], 5);
    std::string all;
    for (WORD k : order)
        all += std::to_string(k);
    // The stored order was 801234567, with 2 at place 3 and 5 at place 6. The shown columns 3, 8,
    // 0, 1, 4, 6, 7 fill the places left over, 0, 1, 2, 4, 5, 7 and 8, which gives 380214567.
    EXPECT_EQ(all, "380214567");
    doc.Close(0, 0);
}

TEST_F(FieldGrid, ARenameThroughTheNameColumnIsStoredAndTheValuesStay) {
    cStructureFieldGrid* grid = Enter();
    ASSERT_NE(grid, nullptr);
    // The driver must exist before the command is sent, since the command runs the dialog and
    // returns only when it has ended.
    testkit::ModalDriver driver([](testkit::Modal& modal) {
        if (modal.kind() == testkit::Modal::Kind::MessageBox) {
            modal.press(IDOK);
            return;
        }
        modal.setItemText(kFieldNameEdit, "Full Name");
        modal.press(kCommandOK);
        // If OK leaves the dialog open, Cancel ends it, so that a refused name fails the
        // expectations below instead of leaving the dialog waiting.
        if (!modal.ended())
            modal.press(kCommandCancel);
    });
    // The edit command works on the current row, so this picks the field to rename. The Pump after
    // it uses up pending paints, which would otherwise cover the black laid down next and look
    // like the rename's work.
    grid->GoToCell(0, 0);
    testkit::Pump();
    // The cells blackened, so that what the rename repaints shows white.
    HWND cells = grid->GetGrid()->GetHandle();
    // Columns 0 to 5 lie whole in the window.
    cRect bottomRight[6];
    // Row 2 is Born, not the renamed field in row 0, so a repainted pixel there shows that the
    // column was repainted beyond the edited cell.
    for (LONG column = 0; column < 6; ++column)
        ASSERT_EQ(grid->GetGrid()->GetCellRect(2, column, bottomRight[column]), 0);
    {
        HDC dc = GetDC(cells);
        // Larger than the window on purpose; drawing is clipped to the window.
        const RECT all{0, 0, 2000, 2000};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(cells, dc);
    }
    mode->DoCommand(kCmdEditColumnFirst, 0, 0, 0);
    std::string repainted;
    // No Pump comes between the command and these reads, so the pixels show what the command
    // itself had repainted by the time it returned.
    HDC dc = GetDC(cells);
    for (LONG column = 0; column < 6; ++column) {
        // The cell rectangles do not allow for scrolling, so the scroll position is taken off to
        // get window coordinates. The pixel lies 4 in from the bottom right corner, clear of the
        // cell's edge.
        const cPoint origin = grid->GetGrid()->GetScrollPos();
        const COLORREF pixel = GetPixel(dc, bottomRight[column].right - 4 - origin.x,
                                        bottomRight[column].bottom - 4 - origin.y);
        repainted += pixel == RGB(0, 0, 0) ? '-' : '+';
    }
    ReleaseDC(cells, dc);
    EXPECT_EQ(repainted, "+++---") << "the name, type and format columns repaint, no other";
    EXPECT_EQ(grid->GetLastStoredColumn(), 0);
    EXPECT_EQ(Cell(*grid, 0, 0), "Full Name");
    // Paints over the black left in the columns that did not repaint, so the saved picture shows
    // the grid as a user sees it.
    grid->Redraw();
    testkit::Pump();
    testkit::SaveWindowPng(grid->GetHandle(), "structure_field_grid");
    doc.Close(0, 0);

    // Probed after the document is closed, so the result comes from the file and not from the open
    // grid.
    structtest::ProbeResult dump = Probe({"dump", file});
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_NE(dump.out.find("Full Name"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("Ann"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("12"), std::string::npos) << dump.out;
}

TEST_F(FieldGrid, TheValueColumnOpensTheValuePageAndStoresWhatItGives) {
    cStructureFieldGrid* grid = Enter();
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> captions;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        // Recorded before the kind is looked at, so a message box would add its caption too; the
        // single expected caption therefore also proves that no box came up.
        captions.push_back(modal.caption());
        if (modal.kind() == testkit::Modal::Kind::MessageBox) {
            modal.press(IDOK);
            return;
        }
        modal.press(101); // today's date
        modal.press(kCommandOK);
        if (!modal.ended())
            modal.press(kCommandCancel);
    });
    // Row 2 is Born, the date field, which the choice of today's date needs.
    grid->GoToCell(2, 0);
    testkit::Pump();
    // The value column is the seventh of the edit commands' order.
    mode->DoCommand(kCmdEditColumnFirst + 6, 0, 0, 0);
    EXPECT_EQ(captions, std::vector<std::string>{"Field Value"});
    // The edit commands count in an order of their own: offset 6 from the first command lands in
    // the column with id 5.
    EXPECT_EQ(grid->GetLastStoredColumn(), 5);
    EXPECT_EQ(Cell(*grid, 2, 5), "Today");
    doc.Close(0, 0);
    structtest::ProbeResult fields = Probe({"fields", file});
    EXPECT_NE(fields.out.find("Today"), std::string::npos) << fields.out;
}

TEST_F(FieldGrid, DataExchangeChecksTheCellAndTheBlock) {
    cStructureFieldGrid* grid = Enter();
    ASSERT_NE(grid, nullptr);
    struct Case {
        DWORD row, column;
        WORD answer;
        const char* what;
    } cases[] = {
        {2, 1, 1, "a cell of the grid"},
        {3, 0, 0, "a row past the fields"},
        {0, 9, 0, "a column past the shown ones"},
        {0xFFFFFFFF, 0, 0, "a negative row"},
    };
    // The accepted cell comes first, so the three refusals after it also have to leave the current
    // cell where it was.
    for (const Case& c : cases) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
        auto* bytes = static_cast<BYTE*>(GlobalLock(block));
        for (int i = 0; i < 4; ++i) {
            // The block holds the row and then the column as 32-bit numbers, low byte first. Row
            // 2, column 1 becomes 02 00 00 00 01 00 00 00, and the row 0xFFFFFFFF reads as -1 when
            // taken as signed.
            bytes[i] = static_cast<BYTE>(c.row >> (8 * i));
            bytes[4 + i] = static_cast<BYTE>(c.column >> (8 * i));
        }
        // Unlocked before it is passed on; RenderData gets the handle, not the pointer, and the
        // block stays the caller's to free.
        GlobalUnlock(block);
        EXPECT_EQ(mode->RenderData(kRenderGoToCell, block), c.answer) << c.what;
        GlobalFree(block);
    }
    // Still the cell of the first case: none of the refused requests moved it.
    EXPECT_EQ(grid->GetCurrentRow(), 2);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);

    // Four bytes have room for the row but not for the column.
    HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE, 4);
    EXPECT_EQ(mode->RenderData(kRenderGoToCell, small), 0) << "a block too small for the cell";
    EXPECT_EQ(mode->RenderData(kRenderColumnList, small), 0) << "a block too small for the list";
    GlobalFree(small);
    HGLOBAL list = GlobalAlloc(GMEM_MOVEABLE, grid->ColumnListSize());
    EXPECT_EQ(mode->RenderData(kRenderColumnList, list), 1);
    GlobalFree(list);
    doc.Close(0, 0);
}

// Define Fields from the grid: the rows follow the field count; a count
// that grows or stays puts the last row current, one that shrinks leaves
// the current row alone unless it went.
TEST_F(FieldGrid, DefineFieldsFitsTheRowsToTheFields) {
    cStructureFieldGrid* grid = Enter();
    ASSERT_NE(grid, nullptr);
    // The cases build on one another and cannot be reordered. Three fields and two make 5, last
    // row 4; two fewer and one more make 4, so row 4 is gone and row 3 is current; two fewer make
    // 2, and row 0 is still there.
    struct Case {
        std::vector<std::string> deleted;
        std::vector<std::string> added;
        LONG startRow;
        LONG rows;
        LONG currentRow;
        const char* what;
    } cases[] = {
        {{}, {"Extra", "More"}, 0, 5, 4, "two added: the last row"},
        {{"Extra", "More"}, {"Note"}, 4, 4, 3, "two deleted, one added: the current row went"},
        {{"Note", "Born"}, {}, 0, 2, 0, "two deleted: the current row stays"},
    };
    for (const Case& c : cases) {
        grid->GoToCell(c.startRow, 0);
        testkit::ModalDriver driver([&c](testkit::Modal& modal) {
            // Yes answers the question asked before a stored field is deleted; any other answer
            // would keep the field.
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                modal.press(IDYES);
                return;
            }
            for (const std::string& name : c.deleted) {
                // Delete works on the selected line, so each name is selected first.
                structtest::SelectLine(modal, name);
                modal.press(kDeleteButton);
            }
            for (const std::string& name : c.added) {
                modal.setItemText(kFieldNameEdit, name);
                // The type is chosen anew for each field, so it does not depend on what the dialog
                // showed last.
                modal.press(kFieldTypeButtonBase + kFieldTypeText);
                modal.press(kAddButton);
            }
            modal.press(kCommandOK);
            if (!modal.ended())
                modal.press(kCommandCancel);
        });
        mode->DoCommand(kCmdDefineFields, 0, 0, 0);
        EXPECT_EQ(grid->GetRowCount(), c.rows) << c.what;
        EXPECT_EQ(grid->GetCurrentRow(), c.currentRow) << c.what;
        EXPECT_EQ(grid->GetRowCount(), mode->GetFields().GetEntryCount()) << c.what;
    }
    doc.Close(0, 0);
}

} // namespace

namespace {

// A grid over a session that holds no right: the database gained its first
// user from another program, and this session is logged in as no one.
TEST_F(FieldGrid, ColumnsOfRightsNotHeldShowTheirTextAndRefuseEdits) {
    const cString name(file);
    // The document has to be open before the first user is added: its session began when the
    // database asked for no login, and stays logged in as no one.
    ASSERT_EQ(doc.Open(&name), 1);
    ASSERT_EQ(Probe({"users", file, "add", "Boss", "A"}, "secret\n").code, 0);
    cDbAppSession& session = *doc.GetSession();
    const WORD number = session.GetSessionNumber();
    // Checks the premise: if the session still held this right, the refusals below would prove
    // nothing.
    ASSERT_EQ(DbCheckRight(number, 7, 0), DBERR_SECURITY);

    cStructureFieldList fields(&AppResourceModule(), &session);
    fields.Load();
    auto columns = std::make_unique<cColumnList>(10);
    for (WORD k = 0; k < kGridColumns; ++k)
        columns->Add(std::make_unique<cColumn>(k, 60, 0, cString("")));
    columns->RecalcPositions();
    auto info = std::make_unique<cTableViewInfo>();
    // Ownership passes down the line: the list goes into the view info, and the info into the grid
    // below. The grid itself is made as a child of the frame and is not deleted here.
    info->SetColumns(std::move(columns));
    auto frame = std::make_unique<cWindow>(nullptr, cString("Grid"),
                                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 640, 200});
    auto* grid = new cStructureFieldGrid(frame.get(), cRect{0, 0, 640, 200}, &app.app(), session,
                                         fields, std::move(info));
    const std::string noRight = structtest::GroupText(kGroupStructure, kTextNoRight);
    // Starts at 1 because column 0, the name, is exempt and checked on its own below.
    for (LONG k = 1; k < kGridColumns; ++k)
        EXPECT_EQ(Cell(*grid, 1, k), noRight) << "column " << k;
    EXPECT_EQ(Cell(*grid, 1, 0), "Amount") << "the name column always shows";

    std::vector<std::pair<std::string, std::string>> boxes;
    int dialogs = 0;
    {
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox)
                boxes.emplace_back(modal.caption(), modal.text());
            else
                ++dialogs;
            modal.press(modal.kind() == testkit::Modal::Kind::MessageBox ? IDOK : kCommandCancel);
        });
        // EditCell takes the column first and the row second, the reverse of Cell: this is column
        // 3, Check, of row 1, Amount.
        grid->EditCell(3, 1);
    }
    EXPECT_EQ(dialogs, 0) << "the check page does not open";
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, std::string>>{
                         {structtest::GroupText(kGroupStructure, kTextNoRightCaption),
                          structtest::GroupText(kGroupStructure, kTextNoRightToEdit)}}));
    // -1 means that nothing has been stored through this grid.
    EXPECT_EQ(grid->GetLastStoredColumn(), -1);

    // The engine refuses the write itself, whoever asks.
    WORD list = 0;
    ASSERT_EQ(DbGetFieldSpec24(number, &list), 0);
    const WORD amount = fields.FindField("Amount");
    // Filling in the list works without any right, since it only changes the handle in memory; the
    // refusal comes when the list is written back. The handle has to be freed either way.
    ASSERT_EQ(DbPutFieldText(number, list, amount, ">10", 3), 0);
    EXPECT_EQ(DbPutFieldSpec24(number, list), DBERR_SECURITY);
    DbFreeHandle(number, list);

    // Without right 10 the program page leaves the program flag alone.
    bool flagEnabled = true;
    {
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            // The control exists only while the page is up, so its state is read here, before
            // Cancel closes it.
            if (modal.kind() != testkit::Modal::Kind::MessageBox)
                flagEnabled = IsWindowEnabled(GetDlgItem(modal.window(), 170)) != 0;
            modal.press(modal.kind() == testkit::Modal::Kind::MessageBox ? IDOK : kCommandCancel);
        });
        // Declared before the page, which is given its address, so that it outlives the page.
        cOrderedCollection names(cCollection::Ownership::Owns, 10);
        cFieldProgramPage page(&names, fields, &app.app());
        EXPECT_EQ(page.SetUpPagedDialog(amount), 0);
    }
    EXPECT_FALSE(flagEnabled);
    // The grid in the frame was given the session by reference, so the frame is taken down before
    // the document closes.
    frame.reset();
    doc.Close(0, 0);
}

} // namespace

namespace {

// The preferences' default font reaches the grid when the database document
// passes a change of the preferences on.
TEST_F(FieldGrid, TheGridTakesTheDefaultFontOfThePreferences) {
    cStructureFieldGrid* grid = Enter();
    ASSERT_NE(grid, nullptr);
    cPreferences* preferences = app.app().GetPreferences();
    ASSERT_NE(preferences, nullptr);
    // The row height stands in for the font: it is read before the preference changes and again
    // after the document has passed the change on, and a larger font has to make the rows taller.
    const WORD before = grid->GetRowHeight();
    preferences->SetDefaultFont(cFontSpec{cString("DejaVu Sans"), 24, 0});
    doc.ApplyNetworkID();
    EXPECT_GT(grid->GetRowHeight(), before);
    EXPECT_EQ(Cell(*grid, 0, 0), "Name") << "the cells still read the fields";
    doc.Close(0, 0);
}

} // namespace

namespace {

// The grid printed as a print job prints it: the printed header has the
// screen grid's columns, in its order and at its widths, hidden ones left
// out, and the fields' rows below it.
// The print choice of a document without choices.
constexpr WORD kNoChoice = 0xFFFF;

TEST_F(FieldGrid, PrintedPagesHaveTheScreenGridsColumnsWidthsAndOrder) {
    // Widths are indexed by column id, not by place. Three different widths on the first three
    // shown columns make a mixed-up order or width show in where the titles land.
    StoreSettings([](cStructureViewSettings& settings) {
        settings.widths[8] = 1.5;
        settings.widths[0] = 1.25;
        settings.widths[1] = 0.75;
    });
    cStructureFieldGrid* grid = Enter();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(Order(*grid), "8013467");

    cPrinter printer(win::CreatePageImageDC(900, 400, 96));
    const cRect page{20, 20, 880, 380};
    // The print view is fetched only after this call and is gone again after OnPrintEnd, so the
    // work on `view` has to stay between the two.
    ASSERT_EQ(mode->GetPrintDocument(kNoChoice), mode);
    cStructurePrintView* view = mode->GetPrintView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(mode->GetDrawingPane(), view) << "the print view draws the pages";
    // The printer and the print area are set before the pages are counted, and the counts then
    // drive the printing.
    view->SetPrinter(&printer);
    ASSERT_EQ(mode->SetPrintArea(1, page), 1);
    DWORD across = 0, down = 0;
    mode->CountPages(page, across, down);
    EXPECT_EQ(across, 1u);
    EXPECT_EQ(down, 1u);
    gridtest::PrintPages(printer, static_cast<LONG>(across), static_cast<LONG>(down),
                         [&](LONG a, LONG d) {
                             mode->PrintPage(page, static_cast<DWORD>(a), static_cast<DWORD>(d));
                         });
    mode->OnPrintEnd(kNoChoice, mode);
    EXPECT_EQ(mode->GetPrintView(), nullptr);
    // The finished page is read from the printer's own device context, so it can still be examined
    // after the print view is gone.
    ASSERT_EQ(win::GetPrintedPageCount(printer.GetDC()), 1);
    const testkit::PrintedPage printed(printer.GetDC(), 0);
    printed.SavePng("structure_field_grid_printed");

    // Each shown title within its column's place on the page, as on screen.
    const cColumnList& columns = *grid->GetColumns();
    // Walks the page as the columns should lie: it starts at the page's left edge, 20, and adds
    // each screen width in turn. A title has to begin within its own column's span, so a printed
    // column of another width or place pushes later titles out of theirs.
    LONG left = page.left;
    for (std::size_t j = 0; j < columns.Count(); ++j) {
        const cColumn& column = *columns.ColumnAt(j);
        const gridtest::PageText title(column.GetName().Str(), *grid->GetHeader()->GetFont());
        const std::vector<cPoint> found = title.FindOn(printed);
        ASSERT_EQ(found.size(), 1u) << column.GetName().Str();
        EXPECT_GE(found[0].x, left) << column.GetName().Str();
        EXPECT_LE(found[0].x, left + column.GetWidth()) << column.GetName().Str();
        left += column.GetWidth();
    }
    // These are the titles of columns 2 and 5, the ones the stored settings hide.
    for (const char* hidden : {"Format", "Value"})
        EXPECT_TRUE(
            gridtest::PageText(hidden, *grid->GetHeader()->GetFont()).FindOn(printed).empty())
            << hidden;
    // Row texts are looked for in the grid's cell font, the titles above in the header's font.
    for (const char* field : {"Name", "Amount", "Born"})
        EXPECT_EQ(gridtest::PageText(field, *grid->GetGrid()->GetFont()).FindOn(printed).size(), 1u)
            << field;
    doc.Close(0, 0);
}

} // namespace
