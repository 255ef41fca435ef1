// Printing a table view on the printer's stand-in: the page counts, and
// what the printed pages show, read from their images: the header on every
// page, each row once, the columns of a wide table on the pages across.

#include "entry/grid/header.h"
#include "entry/grid/table.h"
#include "entry/grid/table_print_view.h"
#include "entry/grid/table_view.h"
#include "entry/grid/tests/description.h"
#include "entry/grid/tests/page_text.h"
#include "entry/grid/tests/print_pages.h"
#include "entry/table/column.h"

#include "foundation/persist/font_registry.h"
#include "foundation/persist/value_types.h"

#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/printer.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/printed_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using gridtest::Description;

// Row n shows "R<n+1>" (three digits) in column 1, "c<id>" in the others.
std::string RowText(LONG row) {
    // Fixed-width numbers keep one label from being the start of another: without the zeros R1
    // would begin R10. Row 0 gives R001 and row 99 gives R100.
    char text[16];
    std::snprintf(text, sizeof text, "R%03ld", static_cast<long>(row + 1));
    return text;
}

// Only column 1 tells rows apart; each other column repeats one text in every row, so a count of
// its matches is a count of rows.
class RowsView : public cTableView {
public:
    using cTableView::cTableView;
    void GetCellText(LONG row, LONG columnId, cString& text) override {
        text = cString((columnId == 1 ? RowText(row) : "c" + std::to_string(columnId)).c_str());
    }
    void SetCellText(LONG, LONG, const cString&) override {}
};

// Prints a copy of the view it is given, over a copy of its description.
class RowsPrintView : public cTablePrintView {
public:
    using cTablePrintView::cTablePrintView;
    // The copy is a child of this print view and takes the row count and description from the
    // source, so its pages follow the source's rows and widths.
    std::unique_ptr<cTableView> CreatePrintView(cTableView& source) override {
        return std::make_unique<RowsView>(this, cRect{0, 0, 300, 200}, source.GetRowCount(),
                                          CopyDescription(source));
    }
};

// Gives each test a visible frame window and a view made on request by Make; the helpers that use
// view need Make to have run first.
class TablePrint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        ValueTypesStartup();
        FontRegistryStartup();
        TableViewStartup();
        frame = std::make_unique<cWindow>(nullptr, cString("Table"),
                                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 400, 300});
    }
    // May be called again within a test: the new view is built before the old one is destroyed,
    // and references from an earlier call are then dead.
    RowsView& Make(LONG rows, const std::vector<std::string>& titles, WORD width = 80) {
        view = std::make_unique<RowsView>(frame.get(), frame->GetBounds(), rows,
                                          Description(titles, width));
        view->CreateParts();
        return *view;
    }
    // A page `width` wide that holds exactly `rows` rows under the header.
    cRect PageFor(LONG width, LONG rows) const {
        // Adds two single pixels to the header and the rows. With a header of 20 and rows of 16,
        // ten rows need 20 + 1 + 160 + 1 = 182.
        return cRect{0, 0, width, view->GetHeaderHeight() + 1 + rows * view->GetRowHeight() + 1};
    }
    // Prints every counted page into `printer`, row of pages after row, as a
    // print job does; answers the counts.
    std::pair<LONG, LONG> PrintAll(cPrinter& printer, const cRect& page) {
        // The printer is set first, then BeginPrinting makes the printable copy that the counts
        // and pages are taken from. EndPrinting drops that copy, but the drawn pages stay with the
        // printer for the tests to read.
        RowsPrintView print(frame.get());
        print.SetPrinter(&printer);
        EXPECT_EQ(print.BeginPrinting(*view), 1);
        EXPECT_EQ(print.GetPrintView()->IsPrinting(), 1);
        LONG across = 0;
        LONG down = 0;
        print.GetPageCounts(page, across, down);
        // Pages are numbered from 1 both ways, so the count itself is the last page. PrintPages
        // calls the lambda before it returns, so the locals captured by reference are still live.
        gridtest::PrintPages(printer, across, down,
                             [&](LONG a, LONG d) { print.PrintPage(page, a, d); });
        print.EndPrinting();
        EXPECT_EQ(print.GetPrintView(), nullptr);
        return {across, down};
    }

    // Declared before view and so destroyed after it, since the view has this window as its
    // parent.
    std::unique_ptr<cWindow> frame;
    std::unique_ptr<RowsView> view;
    // The fonts the copy printed with: the view's own, from the same
    // description.
    const cFont& CellFont() const { return *view->GetGrid()->GetFont(); }
    const cFont& TitleFont() const { return *view->GetHeader()->GetFont(); }
};

TEST_F(TablePrint, PagesAcrossFollowTheWidthsAndPagesDownWholeRows) {
    struct Case {
        const char* what;
        LONG rows;
        int columns;
        WORD width;
        LONG pageWidth;
        LONG rowsPerPage;
        LONG across;
        LONG down;
    } const cases[] = {
        {"narrower than a page", 5, 2, 100, 400, 10, 1, 1},
        {"exactly a page wide", 5, 4, 100, 400, 10, 1, 1},
        {"exactly two pages wide", 5, 4, 100, 200, 10, 2, 1},
        {"a pixel past two pages", 5, 3, 101, 150, 10, 3, 1},
        {"no rows", 0, 3, 80, 400, 10, 1, 0},
        {"no columns", 5, 0, 80, 400, 10, 0, 1},
        {"exactly a page of rows", 10, 2, 80, 400, 10, 1, 1},
        {"a row past a page", 11, 2, 80, 400, 10, 1, 2},
        {"a page too short for a row", 3, 2, 80, 400, 0, 1, 3},
        {"many rows", 100000, 2, 80, 400, 37, 1, 2703},
    };
    // Both counts round up. Three columns of 101 are 303 pixels, which takes 3 pages of 150;
    // 100000 rows at 37 a page fill 2702 pages and leave 26 for one more. A page with no room for
    // a row still takes one, so 3 rows need 3 pages.
    for (const Case& c : cases) {
        std::vector<std::string> titles;
        for (int i = 0; i < c.columns; ++i)
            titles.push_back("T" + std::to_string(i));
        Make(c.rows, titles, c.width);
        RowsPrintView print(frame.get());
        LONG across = -1;
        LONG down = -1;
        print.GetPageCounts(PageFor(c.pageWidth, c.rowsPerPage), across, down);
        EXPECT_EQ(across, 0) << c.what << ": nothing to count before printing begins";
        ASSERT_EQ(print.BeginPrinting(*view), 1);
        print.GetPageCounts(PageFor(c.pageWidth, c.rowsPerPage), across, down);
        EXPECT_EQ(across, c.across) << c.what;
        EXPECT_EQ(down, c.down) << c.what;
        // The print job's counts are the same, and its steps end past them.
        DWORD columns = 0;
        DWORD rows = 0;
        print.CountPages(PageFor(c.pageWidth, c.rowsPerPage), columns, rows);
        EXPECT_EQ(columns, static_cast<DWORD>(c.across)) << c.what;
        EXPECT_EQ(rows, static_cast<DWORD>(c.down)) << c.what;
        WORD pastColumn = 0;
        WORD pastRow = 0;
        // A step counts as past only when it exceeds the count: with 1 page across and 2703 down,
        // step 1, 2703 is still in the job and step 2, 2704 is past both.
        print.OnPrintStep(columns, rows, pastColumn, pastRow);
        EXPECT_EQ(pastColumn + pastRow, 0) << c.what << ": the last page is one";
        print.OnPrintStep(columns + 1, rows + 1, pastColumn, pastRow);
        EXPECT_EQ(pastColumn, 1) << c.what << ": past the last column";
        EXPECT_EQ(pastRow, 1) << c.what << ": past the last row";
        print.GetPageCounts(cRect{10, 10, 10, 500}, across, down);
        EXPECT_EQ(across + down, 0) << c.what << ": an empty page holds nothing";
        print.EndPrinting();
    }
}

TEST_F(TablePrint, TheBaseMakesNoPrintableViewAndPrintsNothing) {
    Make(3, {"A"});
    // The base class is used directly, without an override of CreatePrintView, so BeginPrinting
    // has no copy to work on and answers 0.
    cTablePrintView print(frame.get());
    cPrinter printer(win::CreatePageImageDC(200, 200, 96));
    print.SetPrinter(&printer);
    EXPECT_EQ(print.BeginPrinting(*view), 0);
    LONG across = -1;
    LONG down = -1;
    print.GetPageCounts(cRect{0, 0, 200, 200}, across, down);
    EXPECT_EQ(across, 0);
    EXPECT_EQ(down, 0);
    // The job is run by hand because PrintAll expects BeginPrinting to succeed. The page is still
    // begun and ended, which leaves an image to look at.
    printer.BeginDocument(cString("Table"));
    printer.BeginPage(1);
    print.PrintPage(cRect{0, 0, 200, 200}, 1, 1);
    printer.EndPage();
    printer.EndDocument(1);
    const testkit::PrintedPage page(printer.GetDC(), 0);
    ASSERT_TRUE(page.Exists());
    for (int y = 0; y < page.Height(); y += 7)
        for (int x = 0; x < page.Width(); x += 7)
            ASSERT_EQ(page.Pixel(x, y), RGB(255, 255, 255)) << x << "," << y;
}

TEST_F(TablePrint, EachOfAHundredRowsIsOnExactlyOnePageUnderTheHeader) {
    Make(100, {"Number", "Other"});
    const cRect page = PageFor(400, 30);
    // The page sits inside a margin, as on paper.
    cPrinter printer(win::CreatePageImageDC(440, page.Height() + 40, 96));
    // Moved by 20 both ways but still 400 wide and as high as page, so it holds 30 rows as before.
    const cRect placed{20, 20, 420, 20 + page.Height()};
    const auto [across, down] = PrintAll(printer, placed);
    ASSERT_EQ(across, 1);
    ASSERT_EQ(down, 4);
    ASSERT_EQ(win::GetPrintedPageCount(printer.GetDC()), 4);

    std::vector<testkit::PrintedPage> pages;
    for (int i = 0; i < 4; ++i)
        pages.emplace_back(printer.GetDC(), i);
    pages[1].SavePng("table_print_page_2");

    const gridtest::PageText title("Number", TitleFont());
    std::vector<LONG> titleBottom;
    for (int i = 0; i < 4; ++i) {
        const std::vector<cPoint> found = title.FindOn(pages[static_cast<std::size_t>(i)]);
        ASSERT_EQ(found.size(), 1u) << "the header on page " << i + 1;
        EXPECT_LT(found[0].y, placed.top + view->GetHeaderHeight()) << "page " << i + 1;
        EXPECT_GE(found[0].y, placed.top) << "page " << i + 1;
        // The first pixel row below the title's ink; the row texts must start lower than this.
        titleBottom.push_back(found[0].y + title.Height());
    }
    for (LONG row = 0; row < 100; ++row) {
        const gridtest::PageText text(RowText(row), CellFont());
        int pagesShowing = 0;
        for (int i = 0; i < 4; ++i) {
            const std::vector<cPoint> found = text.FindOn(pages[static_cast<std::size_t>(i)]);
            if (found.empty())
                continue;
            ++pagesShowing;
            EXPECT_EQ(found.size(), 1u) << RowText(row) << " on page " << i + 1;
            // Whole division gives the page index: rows 0 to 29 are on 0, row 30 starts 1 and row
            // 99 is on 3.
            EXPECT_EQ(i, row / 30) << RowText(row) << " in page order";
            EXPECT_GT(found[0].y, titleBottom[static_cast<std::size_t>(i)])
                << RowText(row) << " under the header";
            EXPECT_LT(found[0].y + text.Height(), placed.bottom) << RowText(row) << " on the page";
        }
        EXPECT_EQ(pagesShowing, 1) << RowText(row);
    }
}

TEST_F(TablePrint, ATableTwoPagesWidePrintsItsColumnsOnTwoPagesAcross) {
    Make(12, {"Ant", "Bear", "Cat", "Deer"}, 150);
    // Four columns of 150 are 600 pixels, two pages of 300 with a column edge exactly at the cut,
    // so no column is split; 12 rows fill the one page down.
    const cRect page = PageFor(300, 12);
    cPrinter printer(win::CreatePageImageDC(300, page.Height(), 96));
    const auto [across, down] = PrintAll(printer, page);
    ASSERT_EQ(across, 2);
    ASSERT_EQ(down, 1);
    ASSERT_EQ(win::GetPrintedPageCount(printer.GetDC()), 2);
    // PrintPages goes across before down, so image 0 is the left page and image 1 the right.
    const testkit::PrintedPage left(printer.GetDC(), 0);
    const testkit::PrintedPage right(printer.GetDC(), 1);
    left.SavePng("table_print_wide_1");
    right.SavePng("table_print_wide_2");
    struct Case {
        const char* title;
        std::size_t onLeft;
        std::size_t onRight;
    } const cases[] = {
        {"Ant", 1, 0},
        {"Bear", 1, 0},
        {"Cat", 0, 1},
        {"Deer", 0, 1},
    };
    for (const Case& c : cases) {
        const gridtest::PageText title(c.title, TitleFont());
        EXPECT_EQ(title.FindOn(left).size(), c.onLeft) << c.title << " on page 1";
        EXPECT_EQ(title.FindOn(right).size(), c.onRight) << c.title << " on page 2";
    }
    // (Titles without descenders: the header's title box leaves off the
    // font's last pixel row.)
    // The rows' first column is on the left page only, the fourth column's
    // texts on the right page only, a row each.
    const gridtest::PageText first(RowText(0), CellFont());
    EXPECT_EQ(first.FindOn(left).size(), 1u);
    EXPECT_EQ(first.FindOn(right).size(), 0u);
    const gridtest::PageText fourth("c4", CellFont());
    EXPECT_EQ(fourth.FindOn(left).size(), 0u);
    EXPECT_EQ(fourth.FindOn(right).size(), 12u);
}

TEST_F(TablePrint, APrintableCopyKeepsTheColumnsAlignment) {
    Make(3, {"Left", "Right"}, 100);
    // Set on the live view after it was made, so the printed copy has it only if the description
    // copied for printing takes it from there.
    view->GetColumns()->ColumnAt(1)->SetAlignment(DT_RIGHT);
    const cRect page = PageFor(200, 3);
    cPrinter printer(win::CreatePageImageDC(200, page.Height(), 96));
    // The pair is in parentheses because the macro would otherwise split its arguments at the
    // commas inside the template list and the braces.
    ASSERT_EQ(PrintAll(printer, page), (std::pair<LONG, LONG>{1, 1}));
    const testkit::PrintedPage printed(printer.GetDC(), 0);
    // No light columns are asked for after the text: it ends close to the page's right edge at
    // 200, and FindOn tries only boxes that lie wholly on the page.
    const gridtest::PageText text("c2", CellFont(), 0);
    const std::vector<cPoint> found = text.FindOn(printed);
    ASSERT_EQ(found.size(), 3u);
    for (const cPoint& at : found)
        EXPECT_GT(at.x, 150) << "right-aligned in the second column (100 to 200)";
}

} // namespace
