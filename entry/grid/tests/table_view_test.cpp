// The table view and its panes on real windows, driven headless: the row
// mapping of the panes, the grid's keys, clicks and in-cell edits, the
// header's cursors and column drags through injected mouse, font changes
// and Undo. The view shows computed texts, so each case sees what the grid
// itself does; the record table puts records behind the same calls.

#include "entry/grid/header.h"
#include "entry/grid/marker.h"
#include "entry/grid/table.h"
#include "entry/grid/table_edit.h"
#include "entry/grid/table_view.h"
#include "entry/grid/tests/description.h"
#include "entry/grid/tests/record_set_view.h"
#include "entry/table/column.h"

#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"

#include "foundation/persist/font_registry.h"
#include "foundation/persist/persistent_string.h"
#include "foundation/persist/value_types.h"

#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using gridtest::Description;

// Cells show "r<row>c<id>" until a text is stored into them.
class TextTableView : public cTableView {
public:
    using cTableView::cTableView;
    // Texts are keyed by row and column id, while the grid's own calls take a column position
    // counted from 0. The fixture's columns get ids from 1, so the cell at position 2 of row 1
    // reads "r1c3" until the columns are moved.
    void GetCellText(LONG row, LONG columnId, cString& text) override {
        // Counts calls for painting and calls from Text() alike, so a case that measures painting
        // sets reads to 0 right before Redraw().
        ++reads;
        const auto stored = texts.find({row, columnId});
        text = stored != texts.end()
                   ? cString(stored->second.c_str())
                   : cString(("r" + std::to_string(row) + "c" + std::to_string(columnId)).c_str());
    }
    void SetCellText(LONG row, LONG columnId, const cString& text) override {
        texts[{row, columnId}] = text.Buffer();
    }
    // As a record table does: the selected cell's row becomes current.
    WORD MaySelectCell(LONG row, LONG column) override {
        // This is how a selection in the grid reaches GetCurrentRow(). The 0 returned lets the
        // selection go on, and the cases that click a cell rely on both.
        OnCellChanged(row, column);
        return 0;
    }
    // Goes through GetCellText, so it returns what the grid would show, a stored text or the
    // computed one. It takes a column id, not a position.
    std::string Text(LONG row, LONG columnId) {
        cString text;
        GetCellText(row, columnId, text);
        return text.Buffer();
    }
    std::map<std::pair<LONG, LONG>, std::string> texts;
    long reads = 0;
};

// Widths in display order: the index is the column's position, so after a move the same index can
// mean a column with another id.
std::vector<LONG> Widths(const cTableView& view) {
    std::vector<LONG> widths;
    for (std::size_t i = 0; i < view.GetColumns()->Count(); ++i)
        widths.push_back(view.GetColumns()->ColumnAt(i)->GetWidth());
    return widths;
}

// The ids are joined in display order without a separator: columns 2, 3, 1 give "231". This is
// unambiguous only for ids of one digit, so the case with 250 columns doesn't use it.
std::string Order(const cTableView& view) {
    std::string order;
    for (std::size_t i = 0; i < view.GetColumns()->Count(); ++i)
        order += std::to_string(view.GetColumns()->ColumnAt(i)->GetId());
    return order;
}

class TableView : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no case runs
        // without a window system.
        ASSERT_TRUE(win::EnsureWindowSystem());
        ValueTypesStartup();
        FontRegistryStartup();
        TableViewStartup();
        frame = std::make_unique<cWindow>(nullptr, cString("Table"),
                                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 520, 360});
    }
    // Replaces the view of an earlier call, so a case may call it in a loop. The new view is
    // constructed before the old one is destroyed, and the reference returned lasts until the next
    // call.
    TextTableView& Make(LONG rows, int columns, WORD width = 80) {
        const cRect client = frame->GetBounds();
        view =
            std::make_unique<TextTableView>(frame.get(), client, rows, Description(columns, width));
        view->CreateParts();
        // Lets the messages queued by creating the windows be handled before a case measures or
        // clicks anything.
        testkit::Pump();
        return *view;
    }
    // The client point of a cell's middle in the grid window.
    cPoint CellPoint(LONG row, LONG column) {
        // GetCellRect answers in the coordinates of the whole table, and taking off the scroll
        // position gives client coordinates. Nothing is scrolled here: a cell out of view gives a
        // point outside the window, so callers bring the cell into view first.
        cRect cell;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // can't be used in a function that returns one.
        EXPECT_EQ(view->GetGrid()->GetCellRect(row, column, cell), 0);
        const cPoint origin = view->GetGrid()->GetScrollPos();
        return cPoint{(cell.left + cell.right) / 2 - origin.x,
                      (cell.top + cell.bottom) / 2 - origin.y};
    }
    // Takes the column's position, like the grid's selection calls. The texts are looked up by id,
    // so ClickCell(1, 2) goes with Text(1, 3).
    void ClickCell(LONG row, LONG column) {
        const cPoint p = CellPoint(row, column);
        testkit::Click(Grid(), p.x, p.y);
    }
    HWND Grid() { return view->GetGrid()->GetHandle(); }
    HWND Header() { return view->GetHeader()->GetHandle(); }
    cTable& grid() { return *view->GetGrid(); }

    // Members are destroyed in reverse order of declaration, so the view goes before the frame
    // window it was created in. Swapping the two would destroy the parent first.
    std::unique_ptr<cWindow> frame;
    std::unique_ptr<TextTableView> view;
};

// Three mappings are compared on the same position. RowAt keeps to the rows there are,
// RowAtChecked also reports a position outside them, and RowAtClamped gives the nearest row with
// status 0. For a position a row or more above the table, RowAtChecked gives the last row with
// kRowBelowTable, while the other two give row 0.
TEST_F(TableView, PanesMapPositionsToRows) {
    struct Case {
        LONG rows;
        LONG y;
        LONG at;
        LONG checked;
        WORD checkedStatus;
        LONG clamped;
        const char* why;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, "no rows"},
        {0, 45, 0, 2, 0, 0, "no rows: the checked row is the quotient"},
        {10, 40, 2, 2, 0, 2, "a boundary belongs to the lower row"},
        {10, 39, 1, 1, 0, 1, "one above the boundary"},
        {10, -50, 0, 9, kRowBelowTable, 0, "a negative position, a row or more up"},
        {10, -5, 0, 0, 0, 0, "less than a row up is row 0 (the quotient is cut toward 0)"},
        {10, 1000, 9, 9, kRowBelowTable, 9, "below the last row"},
        {100000, 20 * 70000, 70000, 70000, 0, 70000, "rows past 16 bits"},
    };
    for (const Case& c : cases) {
        TextTableView& v = Make(c.rows, 3);
        // The row height follows the font; the cases are in rows of 20.
        const LONG h = v.GetRowHeight();
        // Scales the position to the real row height. At a height of 17, y 40 becomes 34, the
        // first pixel of row 2, and y 39 becomes 33, still in row 1, so the boundary cases hold at
        // other heights too.
        const LONG y = c.y * h / 20;
        cTable& g = *v.GetGrid();
        EXPECT_EQ(g.RowAt(y), c.at) << c.why;
        // Starts at a value no case expects, so a call that leaves the row unset fails the
        // comparison.
        LONG row = -1;
        EXPECT_EQ(g.RowAtChecked(row, y), c.checkedStatus) << c.why;
        EXPECT_EQ(row, c.checked) << c.why;
        EXPECT_EQ(g.RowAtClamped(row, y), 0) << c.why;
        EXPECT_EQ(row, c.clamped) << c.why;
        EXPECT_EQ(g.RowsHeight(), c.rows * h) << c.why;
    }
}

// Across, a unit is a column, and its size in pixels depends on which columns are passed. Down, a
// unit is a row of fixed height. The second argument picks the axis: 0 across, 1 down.
TEST_F(TableView, UnitsBecomePixelsFromTheFirstVisibleColumn) {
    Make(50, 8);
    // The widths are all different, 100, 120, 140, 160 and so on, so each result shows which
    // column was measured.
    for (int i = 0; i < 8; ++i)
        view->GetColumns()
            ->ColumnAt(static_cast<std::size_t>(i))
            ->SetWidth(static_cast<WORD>(100 + 20 * i));
    // SetWidth on the column itself changes just that column. The positions are then computed anew
    // and the panes laid out again, before the scrolling that depends on them.
    view->GetColumns()->RecalcPositions();
    view->Relayout();
    // The columns from 3 on are 1000 pixels wide together, more than the view, so column 3 can
    // really become the first one.
    grid().ScrollToUnits(3, 0);
    ASSERT_EQ(grid().GetFirstColumn(), 3);
    EXPECT_EQ(grid().UnitsToPixels(1, 0), 160) << "the width of column 3";
    EXPECT_EQ(grid().UnitsToPixels(-1, 0), -140) << "minus the width of column 2";
    EXPECT_EQ(grid().UnitsToPixels(0, 0), 0);
    EXPECT_EQ(grid().UnitsToPixels(2, 1), 2 * view->GetRowHeight());
}

TEST_F(TableView, AViewOfNoRows) {
    Make(0, 3);
    EXPECT_EQ(view->GoToRow(0), kGridBadRow);
    EXPECT_EQ(grid().StartEditAt(0, 0), kGridBadRow);
    // EditCell returns 0 here although no edit starts, unlike StartEditAt. The result alone
    // doesn't tell whether an editor is open, so IsEditing() is asked as well.
    EXPECT_EQ(grid().EditCell(0, 0), 0);
    EXPECT_FALSE(grid().IsEditing());
    view->reads = 0;
    view->Redraw();
    EXPECT_EQ(view->reads, 0) << "no cells are painted";

    auto empty = std::make_unique<cTableViewInfo>();
    empty->SetColumns(std::make_unique<cColumnList>());
    view->SetDescription(std::move(empty));
    // Filled with zeros, so the two 0xFF bytes found below must have been written by the call. For
    // an empty column list they are all it reports as written.
    BYTE block[16] = {};
    EXPECT_EQ(view->WriteColumnList(block, sizeof block), 2u);
    EXPECT_EQ(block[0], 0xFF);
    EXPECT_EQ(block[1], 0xFF);
}

TEST_F(TableView, KeysMoveTheSelection) {
    Make(5, 3);
    struct Case {
        // Columns here are positions from 0 to 2. Tab stays in its row at both ends: from (0, 2)
        // it goes to (0, 0), not to row 1.
        LONG row, column;
        int key;
        unsigned modifiers;
        LONG toRow, toColumn;
        const char* why;
    } cases[] = {
        {0, 2, VK_TAB, testkit::kNone, 0, 0, "Tab on the last column wraps in the row"},
        {0, 0, VK_TAB, testkit::kShift, 0, 2, "Shift+Tab on column 0 wraps to the last"},
        {4, 1, VK_DOWN, testkit::kNone, 4, 1, "Down on the last row changes nothing"},
        {0, 1, VK_UP, testkit::kNone, 0, 1, "Up on row 0 changes nothing"},
        {2, 1, VK_DOWN, testkit::kNone, 3, 1, "Down"},
        {2, 1, VK_LEFT, testkit::kNone, 2, 0, "Left"},
    };
    // Gives the grid the focus before keys are pressed in its window.
    grid().SetFocus();
    for (const Case& c : cases) {
        // Each case sets its own start cell, so the result of one key doesn't carry over into the
        // next case.
        ASSERT_EQ(grid().MoveToCell(c.row, c.column), 0);
        testkit::PressKey(Grid(), c.key, c.modifiers);
        EXPECT_EQ(grid().GetSelectedRow(), c.toRow) << c.why;
        EXPECT_EQ(grid().GetSelectedColumn(), c.toColumn) << c.why;
        EXPECT_TRUE(grid().IsSelectionShown()) << c.why;
        EXPECT_FALSE(grid().IsEditing()) << c.why;
    }
}

TEST_F(TableView, ClicksOutsideTheCellsChangeNothing) {
    Make(3, 2);
    grid().MoveToCell(1, 1);
    // Two columns of 80 end at 160, so x 166 lies right of the last one, and the next click lies 2
    // pixels below the third row. OnClick is called directly because an injected click would not
    // give its return value.
    EXPECT_EQ(grid().OnClick(cPoint{161 + 5, 5}, cMouseEvent::kPrimaryPress), kGridOutsideCells);
    EXPECT_EQ(grid().OnClick(cPoint{5, 3 * view->GetRowHeight() + 2}, cMouseEvent::kPrimaryPress),
              kGridOutsideCells);
    EXPECT_EQ(grid().GetSelectedRow(), 1);
    EXPECT_EQ(grid().GetSelectedColumn(), 1);

    // A click in the marker below the last row keeps the cell.
    testkit::Click(view->GetMarker()->GetHandle(), 5, 5 * view->GetRowHeight());
    EXPECT_EQ(grid().GetSelectedRow(), 1);
    EXPECT_EQ(view->GetCurrentRow(), 1);
    // In the marker on row 2, the row becomes current.
    testkit::Click(view->GetMarker()->GetHandle(), 5, 2 * view->GetRowHeight() + 3);
    EXPECT_EQ(grid().GetSelectedRow(), 2);
    EXPECT_EQ(view->GetMarker()->GetMarkedRow(), 2);
}

TEST_F(TableView, EditsACellInPlace) {
    Make(4, 3);
    ClickCell(1, 2);
    EXPECT_FALSE(grid().IsEditing()) << "the first click selects";
    ClickCell(1, 2);
    ASSERT_TRUE(grid().IsEditing()) << "a click on the selected cell edits it";
    testkit::SaveWindowPng(frame->GetHandle(), "table_view_cell_edited");

    // Escape drops what was typed.
    testkit::PressKey(grid().GetEditor()->GetHandle(), VK_END);
    testkit::TypeText(grid().GetEditor()->GetHandle(), "xyz");
    testkit::PressKey(grid().GetEditor()->GetHandle(), VK_ESCAPE);
    EXPECT_FALSE(grid().IsEditing());
    // Position 2 is id 3. The computed text is back, which shows that "xyz" never reached
    // SetCellText.
    EXPECT_EQ(view->Text(1, 3), "r1c3");
    EXPECT_TRUE(grid().IsSelectionShown());

    // Ctrl+Enter stays; Enter on the last column commits and wraps to 0.
    ASSERT_EQ(grid().StartEditAt(1, 2), 0);
    testkit::PressKey(grid().GetEditor()->GetHandle(), VK_END);
    testkit::TypeText(grid().GetEditor()->GetHandle(), "!");
    testkit::PressKey(grid().GetEditor()->GetHandle(), VK_RETURN, testkit::kControl);
    ASSERT_TRUE(grid().IsEditing());
    EXPECT_EQ(grid().GetActiveColumnIndex(), 2) << "Ctrl+Enter does not leave the cell";
    testkit::PressKey(grid().GetEditor()->GetHandle(), VK_RETURN);
    EXPECT_EQ(view->Text(1, 3), "r1c3!");
    ASSERT_TRUE(grid().IsEditing());
    // Enter moved the edit from position 2 to position 0 of the same row and left it open. The
    // typing further down therefore goes into id 1 of row 1.
    EXPECT_EQ(grid().GetActiveColumnIndex(), 0);
    EXPECT_EQ(grid().GetActiveRow(), 1);

    // Clicking another cell while editing commits and selects it.
    testkit::TypeText(grid().GetEditor()->GetHandle(), "new");
    ClickCell(3, 1);
    EXPECT_FALSE(grid().IsEditing());
    EXPECT_EQ(view->Text(1, 1), "r1c1new") << "typing goes on from the cell's text";
    EXPECT_EQ(grid().GetSelectedRow(), 3);
}

TEST_F(TableView, PaintingReadsOnlyTheVisibleCellsAndMovesNothing) {
    Make(1000000, 5);
    // Row 2 and column 1 are set before painting. Any selection made while painting would pass
    // through MaySelectCell and change the current row checked at the end.
    grid().MoveToCell(2, 1);
    view->reads = 0;
    view->Redraw();
    // The quotient is the number of whole rows that fit, and 2 more allow for rows partly in view.
    // A height of 340 with rows of 20 gives 19 rows, so at most 95 reads for the five columns, out
    // of five million cells.
    const LONG visibleRows = grid().GetBounds().Height() / view->GetRowHeight() + 2;
    EXPECT_GT(view->reads, 0);
    EXPECT_LE(view->reads, visibleRows * 5);
    EXPECT_EQ(view->GetCurrentRow(), 2);
    EXPECT_EQ(grid().GetSelectedColumn(), 1);
}

// A cell, a row, a column or a block repainted on its own (as a changed
// value is shown) leaves the grid's picture as the whole grid painted: the
// lines inside it keep the grid's colour and only the grid's outer edge gets
// the border's, and no line runs below the rows.
TEST_F(TableView, APartRepaintedOnItsOwnLeavesThePictureOfTheWholeGrid) {
    Make(3, 4);
    view->Redraw();
    testkit::Pump();
    const std::size_t whole = testkit::PictureDigest(Grid());
    // Rules out 0 first: if both pictures gave 0, the comparisons below would pass without showing
    // anything.
    ASSERT_NE(whole, 0u);
    // The parts are chosen by the edges they touch: none, the bottom, top and bottom, left and
    // right, the top, and the right. A repaint that draws the border's colour at its own edge
    // instead of the grid's changes the digest in at least one of them.
    const struct {
        const char* what;
        std::function<void(cTable&)> repaint;
    } cases[] = {
        {"a cell inside", [](cTable& g) { g.RedrawCell(1, 1); }},
        {"the last row's cell of a middle column", [](cTable& g) { g.RedrawCell(2, 2); }},
        {"a middle column", [](cTable& g) { g.RedrawColumn(1); }},
        {"a row", [](cTable& g) { g.RedrawRow(1); }},
        {"a block in the middle", [](cTable& g) { EXPECT_EQ(g.RedrawCells(0, 1, 1, 2), 0); }},
        {"the last column", [](cTable& g) { g.RedrawColumn(3); }},
    };
    for (const auto& c : cases) {
        c.repaint(grid());
        // A repaint may only mark its area as invalid. Pumping lets the paint messages run, so the
        // digest is taken of the finished picture.
        testkit::Pump();
        EXPECT_EQ(testkit::PictureDigest(Grid()), whole) << c.what;
        // The next case starts from the whole grid again.
        view->Redraw();
        testkit::Pump();
    }
}

TEST_F(TableView, HeaderCursorsFollowTheMouse) {
    Make(5, 3);
    const LONG mid = view->GetHeaderHeight() / 2;
    // With columns of 80, column 0 covers x 0 to 79 and column 1 covers 80 to 159, so 79 and 159
    // are the last pixels before a border. The three columns end at 240, well before 300.
    struct Case {
        LONG x;
        WORD mode;
        const char* why;
    } cases[] = {
        {79, cHeader::kResizeCursor, "on column 0's border"},
        {40, cHeader::kColumnCursor, "over a title"},
        {45, cHeader::kColumnCursor, "within the title"},
        {300, cHeader::kStandardCursor, "past the last column"},
        {159, cHeader::kResizeCursor, "on column 1's border"},
    };
    for (const Case& c : cases) {
        testkit::MoveMouse(Header(), c.x, mid);
        EXPECT_EQ(view->GetHeader()->GetCursorMode(), c.mode) << c.why;
    }
    testkit::MoveMouse(Header(), 79, mid);
    // The mode is the header's own record. GetCursor() asks the window system which cursor is
    // really set, so this also checks that the mode takes effect.
    EXPECT_EQ(GetCursor(), view->GetHeader()->GetResizeCursor());
    testkit::MoveMouse(Header(), 40, mid);
    EXPECT_EQ(GetCursor(), view->GetHeader()->GetColumnCursor());
}

TEST_F(TableView, HeaderResizesAndMovesColumns) {
    Make(5, 4);
    const LONG mid = view->GetHeaderHeight() / 2;
    // The press, the moves and the release queued in order, as the window
    // system delivers them: the press runs the header's tracker, which takes
    // the rest from the queue until the release.
    const auto drag = [&](LONG from, LONG to) {
        const auto at = [&](LONG x) {
            // The cast through SHORT keeps negative positions: -30 is packed as 0xFFE2, which
            // reads as -30 again when the low word is taken as signed. The drop left of the first
            // column depends on this.
            return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(mid));
        };
        PostMessage(Header(), WM_LBUTTONDOWN, MK_LBUTTON, at(from));
        PostMessage(Header(), WM_MOUSEMOVE, MK_LBUTTON, at((from + to) / 2));
        PostMessage(Header(), WM_MOUSEMOVE, MK_LBUTTON, at(to));
        PostMessage(Header(), WM_LBUTTONUP, 0, at(to));
        testkit::Pump();
    };
    // Drags start at 79, on column 0's border, and the new width is the old one plus the distance:
    // 80 + (120 - 79) = 121. A release at 20 or less leaves the width alone, and 20 itself still
    // counts as too narrow.
    struct Resize {
        LONG to;
        LONG width;
        const char* why;
    } resizes[] = {
        {20, 80, "at the column's start + 20: unchanged"},
        {10, 80, "left of start + 20: unchanged"},
        {79, 80, "released where it started: unchanged"},
        {120, 121, "wider by the distance dragged"},
    };
    for (const Resize& r : resizes) {
        // Puts the border back at x 79, where the next drag begins. Without the new positions the
        // press could miss the border and start a column move instead.
        view->GetColumns()->ColumnAt(0)->SetWidth(80);
        view->GetColumns()->RecalcPositions();
        drag(79, r.to);
        EXPECT_EQ(Widths(*view)[0], r.width) << r.why;
    }

    // The start picks the column: 40 is in id 1, 120 in id 2 and 200 in id 3. Dropping id 3 on
    // column 0 puts it in front and shifts the others right, from 1234 to 3124.
    struct Move {
        LONG from;
        LONG to;
        const char* order;
        const char* why;
    } moves[] = {
        {120, -30, "2134", "dropped left of the first: to position 0"},
        {40, 450, "2341", "dropped right of the last: to the end"},
        {200, 210, "1234", "dropped on itself: nowhere"},
        {200, 40, "3124", "dropped on column 0"},
    };
    for (const Move& m : moves) {
        // Back to the first order, all 80 wide.
        auto fresh = Description(4);
        // A new description also drops the width of 121 left by the last resize, so the x values
        // of every move meet columns of 80.
        view->SetDescription(std::move(fresh));
        testkit::Pump();
        drag(m.from, m.to);
        EXPECT_EQ(Order(*view), m.order) << m.why;
    }
    testkit::SaveWindowPng(frame->GetHandle(), "table_view_column_moved");
}

TEST_F(TableView, ResizingSwitchedOffShowsTheColumnCursorAndStartsNothing) {
    Make(5, 3);
    view->SetColumnsResizable(0);
    const LONG mid = view->GetHeaderHeight() / 2;
    testkit::MoveMouse(Header(), 79, mid);
    EXPECT_EQ(view->GetHeader()->GetCursorMode(), cHeader::kColumnCursor);
    const auto at = [&](LONG x) {
        return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(mid));
    };
    // The same press would start a resize if resizing were on. The release at 200 lies over column
    // 2, so a drag taken as a column move would show in the order.
    PostMessage(Header(), WM_LBUTTONDOWN, MK_LBUTTON, at(79));
    PostMessage(Header(), WM_MOUSEMOVE, MK_LBUTTON, at(200));
    PostMessage(Header(), WM_LBUTTONUP, 0, at(200));
    testkit::Pump();
    EXPECT_EQ(Widths(*view), (std::vector<LONG>{80, 80, 80}));
    EXPECT_EQ(Order(*view), "123") << "a press on a border moves nothing either";
}

TEST_F(TableView, AHeaderPressWhileEditingOnlyCommits) {
    Make(5, 3);
    ASSERT_EQ(grid().StartEditAt(2, 1), 0);
    testkit::TypeText(grid().GetEditor()->GetHandle(), "typed");
    // The press lands on the title of column 0 while position 1, id 2, is being edited. It ends
    // the edit and stores the text, with no change to the columns.
    testkit::Click(Header(), 40, view->GetHeaderHeight() / 2);
    EXPECT_FALSE(grid().IsEditing());
    EXPECT_EQ(view->Text(2, 2), "r2c2typed");
    EXPECT_EQ(Order(*view), "123");
    EXPECT_EQ(Widths(*view), (std::vector<LONG>{80, 80, 80}));
}

TEST_F(TableView, AFontTwiceTheSizeDoublesEveryWidthAndUndoTakesItBack) {
    Make(20, 4);
    // The widths become 80, 55, 80 and 33, all different from plain multiples of one value, so a
    // width reset to a default would show. The opening font has size 10, so size 20 doubles them
    // to 160, 110, 160 and 66.
    view->SetColumnWidth(1, 55);
    view->GetColumns()->ColumnAt(3)->SetWidth(33);
    const std::vector<LONG> before = Widths(*view);
    const WORD rowHeight = view->GetRowHeight();
    const DWORD color = view->GetDescription().GetTextColor();

    view->ChangeFont(cFont(cString("DejaVu Sans"), 20, 0));
    std::vector<LONG> doubled;
    for (LONG w : before)
        doubled.push_back(w * 2);
    EXPECT_EQ(Widths(*view), doubled);
    EXPECT_GT(view->GetRowHeight(), rowHeight);
    EXPECT_EQ(view->GetDescription().GetCellFont()->GetFont()->GetSize(), 20);
    // The font passed in has style 0, yet the header's font is bold: the header takes the new face
    // and size but adds its own weight.
    EXPECT_EQ(view->GetDescription().GetHeaderFont()->GetFont()->GetStyle() & kFontBold, kFontBold);

    // Returns 0 when a change was taken back and 1 when there was nothing left to undo, so the
    // second call below gives 1. Widths, fonts and row height come back together.
    EXPECT_EQ(view->RestoreSettings(), 0);
    EXPECT_EQ(Widths(*view), before);
    EXPECT_EQ(view->GetRowHeight(), rowHeight);
    EXPECT_EQ(view->GetHeaderHeight(), rowHeight);
    EXPECT_EQ(view->GetDescription().GetCellFont()->GetFont()->GetSize(), 10);
    EXPECT_EQ(view->GetDescription().GetTextColor(), color);
    EXPECT_EQ(view->RestoreSettings(), 1) << "only the last change is undone";

    // Sizes scale by their ratio, fractions cut.
    view->ChangeFont(cFont(cString("DejaVu Sans"), 15, 0));
    EXPECT_EQ(Widths(*view)[3], 49) << "33 * 15 / 10 = 49.5, cut";
}

TEST_F(TableView, UndoTakesBackTheLastColumnChange) {
    Make(20, 3);
    view->SetColumnWidth(0, 100);
    // The target position comes first, then the source: the column at position 0 moves to position
    // 2, which turns 123 into 231.
    view->MoveColumn(2, 0);
    EXPECT_EQ(Order(*view), "231");
    view->RestoreSettings();
    EXPECT_EQ(Order(*view), "123") << "the second change is undone";
    EXPECT_EQ(Widths(*view)[0], 100) << "the first one stays";

    view->SetColumnWidth(1, 44);
    view->ChangeFont(cFont(cString("DejaVu Sans"), 20, 0));
    // Takes back just the font change, which had doubled the widths to 200, 88 and 160. The 44 set
    // right before it belongs to the state that comes back.
    view->RestoreSettings();
    EXPECT_EQ(Widths(*view), (std::vector<LONG>{100, 44, 80}))
        << "after a column and a font change, the column's stays";
    EXPECT_EQ(view->GetDescription().GetCellFont()->GetFont()->GetSize(), 10);
}

TEST_F(TableView, ManyWideColumnsDrawAndHitTest) {
    Make(30, 250);
    view->ChangeFont(cFont(cString("DejaVu Sans"), 20, 0));
    // 80 * 20 / 10 = 160 for each of 250 columns makes 40000 pixels, more than a signed 16-bit
    // coordinate can hold. Positions near the last column must therefore be kept wider than that.
    ASSERT_EQ(view->GetColumns()->GetTotalWidth(), 250u * 160);
    // Position 249 is the column with id 250. Bringing it into view first is what lets CellPoint
    // and ClickCell below hit it.
    view->GoToCell(10, 249);
    view->reads = 0;
    view->Redraw();
    EXPECT_GT(view->reads, 0) << "the cells in view were painted";
    // At 160 pixels a column, few fit across the view, so 300 is a generous limit against the 7500
    // cells of the table.
    EXPECT_LT(view->reads, 30 * 10) << "only the cells in view";
    EXPECT_EQ(grid().GetFirstColumn(), grid().MaxScrollUnits(0));
    const cPoint p = CellPoint(10, 249);
    LONG row = 0;
    LONG id = 0;
    const cPoint origin = grid().GetScrollPos();
    // HitTest takes coordinates of the whole table, so the scroll position that CellPoint took off
    // is added back. It returns the column's id, here 250, and not its position.
    EXPECT_EQ(view->HitTest(cPoint{p.x + origin.x, p.y + origin.y}, row, id), 0);
    EXPECT_EQ(row, 10);
    EXPECT_EQ(id, 250);
    ClickCell(10, 249);
    EXPECT_EQ(grid().GetSelectedColumn(), 249);
    testkit::SaveWindowPng(frame->GetHandle(), "table_view_250_columns");
}

TEST_F(TableView, TheThumbReachesTheLastOfAMillionRows) {
    Make(1000000, 4);
    const HWND h = view->GetHandle();
    int low = 0;
    int high = 0;
    GetScrollRange(h, SB_VERT, &low, &high);
    // The bar's range is counted in rows, not pixels, so a thumb position is directly the first
    // visible row.
    EXPECT_EQ(high, grid().MaxScrollUnits(1));
    EXPECT_GT(high, 65535) << "the range is not cut to 16 bits";
    testkit::DragScrollThumb(h, SB_VERT, high);
    EXPECT_EQ(grid().GetFirstRow(), high);
    // The last row is in view, at the bottom.
    const cRect visible = grid().GetVisibleRect();
    // The rectangle is in table coordinates, as RowAt expects. Its bottom lies just past the last
    // visible pixel, hence the 1 taken off.
    EXPECT_EQ(grid().RowAt(visible.bottom - 1), 999999);
    testkit::SaveWindowPng(frame->GetHandle(), "table_view_last_row");
    testkit::DragScrollThumb(h, SB_VERT, 40000);
    EXPECT_EQ(grid().GetFirstRow(), 40000);
    // Three rows below the first visible one, so the cell is in view and the click can reach it.
    ClickCell(40003, 1);
    EXPECT_EQ(view->GetCurrentRow(), 40003);
}

// A million records on the real engine: the view opens without stepping
// through them, and the thumb dragged to the end shows the last record in
// the last row.
TEST_F(TableView, AMillionRecordsThroughTheEnginesPositions) {
    testkit::TempDir dir;
    const std::string file = dir.file("million.zdb");
    gridtest::FillDatabase(file, 1000000);
    cDbSession session(file.c_str());
    ASSERT_EQ(session.OpenDatabase(), 0);
    {
        // The records are handed over to the view, which lives in this inner block. The view and
        // its records are thus destroyed before the database is closed.
        auto records = session.OpenAllRecords();
        auto table = std::make_unique<gridtest::RecordSetView>(frame.get(), frame->GetBounds(),
                                                               session, std::move(records),
                                                               gridtest::FieldColumns(session, 10));
        table->CreateParts();
        testkit::Pump();
        ASSERT_EQ(table->GetRowCount(), 1000000);
        cTable& g = *table->GetGrid();
        int low = 0;
        int high = 0;
        GetScrollRange(table->GetHandle(), SB_VERT, &low, &high);
        testkit::DragScrollThumb(table->GetHandle(), SB_VERT, high);
        const LONG last = g.RowAt(g.GetVisibleRect().bottom - 1);
        EXPECT_EQ(last, 999999);
        cString text;
        table->GetCellText(last, 1, text);
        // Rows count from 0 and the customers from 1, so row 999999 shows customer 1000000.
        EXPECT_EQ(std::string(text.Buffer()), "Customer 1000000");
        table->Redraw();
        testkit::SaveWindowPng(frame->GetHandle(), "table_view_million_end");
    }
    session.CloseDatabase();
}

// A layout changed in the view (widths, order, fonts), stored with its form
// and read back after the database is opened again, shows the same.
TEST_F(TableView, ALayoutStoredWithTheFormComesBackTheSame) {
    // SetUp doesn't call this. It is needed here because this case writes objects to a database
    // and reads them back.
    StoredObjectsStartup();
    testkit::TempDir dir;
    const std::string file = dir.file("forms.zdb");
    std::vector<WORD> ids;
    {
        cDbSession session(file.c_str());
        session.CreateDatabase();
        for (const char* label : {"Name", "City", "Phone"}) {
            DBFIELDFORMAT format{};
            format.type = DBTYPE_TEXT;
            format.decimals = -1;
            WORD id = 0;
            ASSERT_EQ(session.GetDatabase()->GetFieldList(label, &format, &id), 0);
            ids.push_back(id);
        }
        auto info = std::make_unique<cTableViewInfo>();
        info->SyncWithLayout(*session.GetDatabase(), ids);
        // The view takes over the description and is the fixture's member, so it outlives this
        // block and its closed database. It is still needed below for the comparison.
        view = std::make_unique<TextTableView>(frame.get(), frame->GetBounds(), 3, std::move(info));
        view->CreateParts();
        view->SetColumnWidth(0, 133);
        view->MoveColumn(2, 0);
        view->ChangeFont(cFont(cString("DejaVu Serif"), 14, 0));

        // A separate copy, because the view owns its description and the form takes ownership of
        // what it is given. The copy gets a column list of its own before Assign, as on the
        // reading side.
        auto stored = std::make_unique<cTableViewInfo>();
        stored->SetColumns(std::make_unique<cColumnList>());
        stored->Assign(view->GetDescription());
        cDbFormTask form(&session);
        form.SetTableViewInfo(std::move(stored));
        form.SetLayout(std::make_unique<cPersistentString>("layout"));
        ASSERT_EQ(form.StoreEntry("Entry", 0, 0), 0);
        session.CloseDatabase();
    }
    // A new session on the same file, opened after the first was closed, so the layout read below
    // comes from the stored data and not from objects still in memory.
    cDbSession session(file.c_str());
    ASSERT_EQ(session.OpenDatabase(), 0);
    cDbFormTask back(&session);
    // Stored as "Entry" and found as "entry": the lookup by name doesn't depend on case.
    ASSERT_EQ(back.FindByName("entry"), 0);
    auto* read = dynamic_cast<cTableViewInfo*>(back.GetTableViewInfo());
    ASSERT_TRUE(read);
    // The form keeps the object it read, so the new view gets its own copy.
    auto copy = std::make_unique<cTableViewInfo>();
    copy->SetColumns(std::make_unique<cColumnList>());
    copy->Assign(*read);
    // Taken from the old view now, because the assignment below destroys it.
    const std::vector<LONG> widths = Widths(*view);
    const std::string order = Order(*view);
    const WORD rowHeight = view->GetRowHeight();
    view = std::make_unique<TextTableView>(frame.get(), frame->GetBounds(), 3, std::move(copy));
    view->CreateParts();
    EXPECT_EQ(Widths(*view), widths);
    EXPECT_EQ(Order(*view), order);
    EXPECT_EQ(view->GetDescription().GetCellFont()->GetFont()->GetSize(), 14);
    EXPECT_EQ(std::string(view->GetDescription().GetCellFont()->GetFont()->GetFace().Buffer()),
              "DejaVu Serif");
    EXPECT_EQ(view->GetRowHeight(), rowHeight);
    session.CloseDatabase();
}

} // namespace

namespace {

// The cell's editor writes in the cell's font: its text is as tall as the
// cell's, at the font the view opened with and after a font change.
TEST_F(TableView, TheCellEditorDrawsItsTextInTheCellsFont) {
    // Columns of 160 leave room for the sample text at the larger size, and the font change widens
    // them further, to 160 * 24 / 10 = 384.
    Make(5, 3, 160);
    // Size 10 is the font the view opens with, so the first pass runs without a font change and
    // the second covers an editor opened after one.
    for (WORD size : {WORD{10}, WORD{24}}) {
        if (size != 10)
            view->ChangeFont(cFont(cString("DejaVu Sans"), size, 0));
        // The capitals reach up and the g and y reach below the line, so the height of the ink
        // covers the font's full extent. Id 1 is position 0, the cell measured below.
        view->texts[{1, 1}] = "Hg Wy";
        view->Redraw();
        testkit::Pump();
        cRect cell;
        ASSERT_EQ(grid().GetCellRect(1, 0, cell), 0);
        const cPoint origin = grid().GetScrollPos();
        // Inside the grid lines.
        const RECT inside{cell.left - origin.x + 3, cell.top - origin.y + 2,
                          cell.right - origin.x - 3, cell.bottom - origin.y - 1};
        const int shown = testkit::InkHeight(Grid(), &inside);
        // An empty cell would give height 0, and an empty editor would then match it, so the cell
        // must show some ink first.
        ASSERT_GT(shown, 0) << size;
        ASSERT_EQ(grid().StartEditAt(1, 0), 0);
        ASSERT_NE(grid().GetEditor(), nullptr);
        // The caret, taller than the letters, stands before the first one
        // inside the editor's margin, left of the part measured.
        SendMessage(grid().GetEditor()->GetHandle(), EM_SETSEL, 0, 0);
        testkit::Pump();
        const cRect bounds = grid().GetEditor()->GetBounds();
        const RECT text{grid().GetEditor()->GetMargins().left + 6, 2, bounds.right - 2,
                        bounds.bottom - 2};
        const int edited = testkit::InkHeight(grid().GetEditor()->GetHandle(), &text);
        EXPECT_NEAR(edited, shown, 2) << size << " points";
        if (size != 10)
            testkit::SaveWindowPng(frame->GetHandle(), "table_view_cell_editor_font");
        // Closes the editor before the next size, so that the cell is measured on its own picture
        // and the next edit opens an editor in the new font.
        grid().EndEdit();
    }
}

} // namespace

namespace {

// A column widened past the view's right edge brings the bar across, which
// scrolls by columns; the wheel scrolls by rows, with Shift or a tilt
// across; turns short of a notch add up.
TEST_F(TableView, TheGridScrollsAcrossByItsBarAndByTheWheel) {
    // The four columns take 320 pixels of a view at most 520 wide, so there is nothing to scroll
    // across at first.
    Make(100, 4);
    int low = 0;
    int high = 0;
    GetScrollRange(view->GetHandle(), SB_HORZ, &low, &high);
    EXPECT_EQ(high, 0) << "four columns of 80 fit: no bar across";

    // Column 1's right border dragged right, as the user widens it.
    const LONG mid = view->GetHeaderHeight() / 2;
    const auto at = [&](LONG x) {
        return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(mid));
    };
    PostMessage(Header(), WM_LBUTTONDOWN, MK_LBUTTON, at(159));
    PostMessage(Header(), WM_MOUSEMOVE, MK_LBUTTON, at(300));
    PostMessage(Header(), WM_MOUSEMOVE, MK_LBUTTON, at(450));
    PostMessage(Header(), WM_LBUTTONUP, 0, at(450));
    testkit::Pump();
    // 80 + 450 - 159 = 371. With the other three columns the table is now 611 pixels wide, more
    // than the frame.
    ASSERT_EQ(Widths(*view)[1], 80 + 450 - 159);
    GetScrollRange(view->GetHandle(), SB_HORZ, &low, &high);
    EXPECT_GT(high, 0) << "the widened column reaches past the view: the bar across shows";
    testkit::DragScrollThumb(view->GetHandle(), SB_HORZ, high);
    EXPECT_EQ(grid().GetFirstColumn(), high) << "the bar scrolls across";
    // Back to column 0, the state the table of wheel turns starts from.
    testkit::DragScrollThumb(view->GetHandle(), SB_HORZ, 0);
    EXPECT_EQ(grid().GetFirstColumn(), 0);

    // Used just as the place of the pointer. It stays a valid point in the grid's window while the
    // rows scroll beneath it.
    const cPoint p = CellPoint(1, 0);
    // The turns build on one another, and firstRow and firstColumn are the state after each. One
    // notch down and then two make 3 * kWheelRows, one up leaves 2 * kWheelRows, and five more up
    // would pass row 0, so the view stops there.
    struct Turn {
        int notches;
        bool across;
        unsigned modifiers;
        LONG firstRow;
        LONG firstColumn;
        const char* why;
    } turns[] = {
        {-1, false, testkit::kNone, kWheelRows, 0, "toward the user: down by the rows of a notch"},
        {-2, false, testkit::kNone, 3 * kWheelRows, 0, "two notches: twice as far"},
        {1, false, testkit::kNone, 2 * kWheelRows, 0, "away from the user: up"},
        {5, false, testkit::kNone, 0, 0, "never above the first row"},
        {1, true, testkit::kNone, 0, 1, "tilted right: a column across"},
        {-1, true, testkit::kNone, 0, 0, "tilted left: back"},
        {-1, false, testkit::kShift, 0, 1, "with Shift, toward the user: right"},
        {1, false, testkit::kShift, 0, 0, "with Shift, away from the user: left"},
    };
    for (const Turn& t : turns) {
        // Negative notches scroll down, or right with Shift, while a positive tilt goes right.
        // Reordering the cases would change the expected values.
        testkit::TurnWheel(Grid(), p.x, p.y, t.notches, t.across, t.modifiers);
        EXPECT_EQ(grid().GetFirstRow(), t.firstRow) << t.why;
        EXPECT_EQ(grid().GetFirstColumn(), t.firstColumn) << t.why;
    }
    GetScrollRange(view->GetHandle(), SB_VERT, &low, &high);
    testkit::TurnWheel(Grid(), p.x, p.y, -1);
    EXPECT_EQ(GetScrollPos(view->GetHandle(), SB_VERT), kWheelRows) << "the bar follows the wheel";
}

} // namespace
