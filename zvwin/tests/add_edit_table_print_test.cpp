// Printing add/edit mode's table on the printer's stand-in, the mode's
// print steps called in the order a print job calls them, the pages read
// from their images: each record once, under the header on every page.
#include "zvwin/tests/program_on_file.h"

#include "entry/grid/header.h"
#include "entry/grid/table.h"
#include "entry/grid/table_print_view.h"
#include "entry/grid/tests/page_text.h"
#include "entry/grid/tests/print_pages.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/add_edit_table_doc.h"
#include "entry/mode/add_edit_table_view.h"
#include "entry/mode/record_cursor.h"

#include "platform/ostrel/visual/printer.h"
#include "platform/testkit/printed_page.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using programtest::Form;
using programtest::ShownTable;
using programtest::Table;
using programtest::View;

std::string Name(int record) {
    char text[16];
    std::snprintf(text, sizeof text, "R%03d", record + 1);
    return text;
}

class TablePrinting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mFile + "' Name:text,City:text");
    }
    void TearDown() override {
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    void AddRecords(int count) {
        std::string records;
        for (int i = 0; i < count; ++i)
            records += Name(i) + "\\tOslo\\n";
        programtest::Probe("add '" + mFile + "'", records);
    }
    cAddEditModeDoc* Open() { return programtest::OpenInAddEditMode(mProgram, mFile); }
    // The mode's print steps as a print job calls them, every counted page
    // printed into `printer`; answers the counts, (-1, -1) when the mode
    // made no print view.
    std::pair<LONG, LONG> Print(cAddEditModeDoc& mode, cPrinter& printer, const cRect& page) {
        cTablePrintView* view = Table(mode).PreparePrinting();
        if (!view)
            return {-1, -1};
        view->SetPrinter(&printer);
        EXPECT_EQ(Table(mode).CopyRect(page), 1);
        LONG across = 0;
        LONG down = 0;
        Table(mode).CountPages(page, across, down);
        gridtest::PrintPages(printer, across, down,
                             [&](LONG a, LONG d) { Table(mode).GetPageRect(page, a, d); });
        Table(mode).EndPrinting();
        return {across, down};
    }

    testkit::TempDir mDir;
    std::string mFile = mDir.file("People.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
};

TEST_F(TablePrinting, EachOfAHundredRecordsIsOnExactlyOnePageUnderTheHeader) {
    AddRecords(100);
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->ShowTableView(), 0);
    ASSERT_EQ(View(*mode).GoToRecord(41), 0);
    cAddEditTableView* table = ShownTable(*mode);
    ASSERT_NE(table, nullptr);

    cPrinter printer(win::CreatePageImageDC(440, 660, 96));
    const cRect page{20, 20, 420, 640};
    const auto [across, down] = Print(*mode, printer, page);
    ASSERT_EQ(across, 1);
    ASSERT_GT(down, 1);
    const int pageCount = win::GetPrintedPageCount(printer.GetDC());
    ASSERT_EQ(pageCount, down);
    // Printing reads every record and leaves the current one where it was.
    EXPECT_EQ(mode->GetCursor()->GetPosition(), 41);
    EXPECT_EQ(table->GetCurrentRow(), 41);

    std::vector<testkit::PrintedPage> pages;
    for (int i = 0; i < pageCount; ++i)
        pages.emplace_back(printer.GetDC(), i);
    pages[0].SavePng("add_edit_table_printed_page");

    std::vector<LONG> headerBottom;
    for (const char* title : {"Name", "City"}) {
        const gridtest::PageText text(title, *table->GetHeader()->GetFont());
        for (int i = 0; i < pageCount; ++i) {
            const std::vector<cPoint> found = text.FindOn(pages[static_cast<std::size_t>(i)]);
            ASSERT_EQ(found.size(), 1u) << title << " on page " << i + 1;
            if (headerBottom.size() < static_cast<std::size_t>(pageCount))
                headerBottom.push_back(found[0].y + text.Height());
        }
    }
    int lastPage = 0;
    for (int record = 0; record < 100; ++record) {
        const gridtest::PageText text(Name(record), *table->GetGrid()->GetFont());
        int showing = 0;
        for (int i = 0; i < pageCount; ++i) {
            const std::vector<cPoint> found = text.FindOn(pages[static_cast<std::size_t>(i)]);
            if (found.empty())
                continue;
            ++showing;
            EXPECT_EQ(found.size(), 1u) << Name(record) << " on page " << i + 1;
            EXPECT_GE(i, lastPage) << Name(record) << ": the records in order";
            lastPage = i;
            EXPECT_GT(found[0].y, headerBottom[static_cast<std::size_t>(i)])
                << Name(record) << " under the header";
            EXPECT_LE(found[0].y + text.Height(), page.bottom) << Name(record) << " on the page";
        }
        EXPECT_EQ(showing, 1) << Name(record);
    }
    EXPECT_EQ(lastPage, pageCount - 1);
}

TEST_F(TablePrinting, NoRecordsPrintNoPageAndTheFormViewPrintsNoTable) {
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    cPrinter printer(win::CreatePageImageDC(400, 600, 96));
    const cRect page{0, 0, 400, 600};
    // The form view has no print view of a table.
    EXPECT_EQ(Print(*mode, printer, page), (std::pair<LONG, LONG>{-1, -1}));
    LONG across = -1;
    LONG down = -1;
    Table(*mode).CountPages(page, across, down);
    EXPECT_EQ(across + down, 0) << "nothing counted without a print view";

    ASSERT_EQ(mode->ShowTableView(), 0);
    ASSERT_EQ(ShownTable(*mode)->GetRowCount(), 1) << "the screen shows an empty row";
    EXPECT_EQ(Print(*mode, printer, page), (std::pair<LONG, LONG>{1, 0}));
    EXPECT_EQ(win::GetPrintedPageCount(printer.GetDC()), 0);
}

} // namespace
