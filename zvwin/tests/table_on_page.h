#pragma once
// A table view printed on a PDF page held against the table on the screen:
// the header's corner is the page's at the margins, the rows lie as far
// below and beside it as the screen shows them.

#include "entry/grid/header.h"
#include "entry/grid/table.h"
#include "entry/grid/table_view.h"

#include "platform/ostrel/visual/rect.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/testkit/printed_over_screen.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace programtest {

// A word the table shows: in the header (row -1) or in a cell.
struct TableWord {
    LONG row;
    LONG column; // index
    std::string word;
};

// Expects the first page of `pdf` to show each of `shown` within 1/50 inch
// of where `view` draws it, and its picture (pdftoppm at 96 dots an inch)
// of the grid's rules, over the columns that fit on the page, to be the
// screen's within a stated tolerance.
inline void ExpectTablePrintedAsShown(cTableView& view, const std::string& pdf,
                                      const cRect& margins, const std::vector<TableWord>& shown) {
    cHeader* header = view.GetHeader();
    cTable* grid = view.GetGrid();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(view.GetRowCount(), 0);
    RECT headerPlace{};
    RECT gridPlace{};
    GetWindowRect(header->GetHandle(), &headerPlace);
    GetWindowRect(grid->GetHandle(), &gridPlace);
    const POINT gridOffset{gridPlace.left - headerPlace.left, gridPlace.top - headerPlace.top};
    const POINT origin{margins.left, margins.top};

    const std::vector<testkit::PdfWord> words = testkit::ReadPdfWords(pdf);
    for (const TableWord& item : shown) {
        cRect place;
        if (item.row < 0) {
            header->GetColumnCellRect(item.column, place);
        } else {
            ASSERT_EQ(grid->GetCellRect(item.row, item.column, place), 0) << item.word;
            place.Offset(gridOffset.x, gridOffset.y);
        }
        EXPECT_TRUE(testkit::PrintedWhereShown(words, 1, item.word, place.ToRECT(), origin))
            << item.word << " (row " << item.row << ", column " << item.column
            << ") where the screen shows it";
    }

    InvalidateRect(view.GetHandle(), nullptr, TRUE);
    UpdateWindow(view.GetHandle());
    testkit::Pump();
    const testkit::PdfPageImage printed(pdf, 1, 96);
    ASSERT_GT(printed.Width(), 0);
    // The columns that fit on the first page, and every row.
    const LONG pageWidth = printed.Width() - margins.left - margins.right;
    LONG width = 0;
    cRect cell;
    for (LONG column = 0; grid->GetCellRect(0, column, cell) == 0 && cell.right < pageWidth;
         ++column)
        width = cell.right + 1;
    ASSERT_GT(width, 0) << "a column fits on the page";
    cRect lastRow;
    ASSERT_EQ(grid->GetCellRect(view.GetRowCount() - 1, 0, lastRow), 0);
    // The grid's rules: the rows' picture with every cell's inside left
    // out (the words in them are placed above; the screen's text and the
    // page's come from two renderers at two resolutions), the selected
    // cell's rules too (the page shows no selection).
    std::vector<RECT> leftOut;
    for (LONG row = 0; row < view.GetRowCount(); ++row)
        for (LONG column = 0; grid->GetCellRect(row, column, cell) == 0; ++column) {
            if (row == view.GetCurrentRow() && column == view.GetCurrentColumn())
                cell.Grow(1, 1);
            leftOut.push_back(cell.ToRECT());
        }
    const testkit::WindowGreys screen(grid->GetHandle());
    ASSERT_GT(screen.Width(), 0);
    const testkit::PictureDifference picture = testkit::ComparePrintedWithScreen(
        screen, POINT{0, 0}, printed, POINT{origin.x + gridOffset.x, origin.y + gridOffset.y},
        SIZE{width, lastRow.bottom + 1}, leftOut);
    // Under 1.5 % of the rules' pixels may differ by more than a quarter of
    // the grey scale; a rule out of place, or thinner than the screen's, is
    // more.
    EXPECT_GT(picture.ink, 20) << "the page shows the rules";
    EXPECT_LT(picture.off, picture.area * 15 / 1000)
        << picture.off << " of " << picture.area << " pixels of the rules off";
}

} // namespace programtest
