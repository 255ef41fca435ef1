// Printing add/edit mode's table on the printer's stand-in, the table's
// print slots called in the order a print job calls them, the pages read
// from their images: each record once, under the header on every page. And
// the table printed as a user prints it: File > Print through the menu bar,
// the print dialog answered with OK onto the PDF printer.
#include "zvwin/tests/print_to_pdf.h"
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

#include "print/print_info.h"
#include "print/printer_info.h"

#include "platform/ostrel/visual/printer.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/testkit/printed_page.h"
#include "platform/testkit/pump.h"
#include "platform/win/dialog_ids.h"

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

// Drives a table's print steps by hand onto a page image, then a whole print job through the menu
// into a PDF, and checks what came out. A test fills the database file through the probe, opens
// the program on it, shows the table view and prints. The first two tests go through the fixture's
// Print, which needs the table view showing to get a print view. The last leaves those calls to
// the program and reads the PDF back.
std::string Name(int record) {
    char text[16];
    // Padding to three digits keeps one name from being found inside another: record 0 gives R001
    // and record 99 gives R100, whereas R1 would also match in R10.
    std::snprintf(text, sizeof text, "R%03d", record + 1);
    return text;
}

// Every test gets its own directory and a database with two text fields and no records. The
// program is not running until Open.
class TablePrinting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mFile + "' Name:text,City:text");
    }
    void TearDown() override {
        // A test that stops before Open leaves no program to close.
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    // Writes to the file from outside the program, so the tests call it before Open.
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
        // The print view is fetched only after this call has succeeded. A refusal leaves the
        // printer untouched and needs no OnPrintEnd.
        if (!Table(mode).GetPrintDocument(0xFFFF))
            return {-1, -1};
        cTablePrintView* view = Table(mode).GetPrintView();
        view->SetPrinter(&printer);
        // EXPECT rather than ASSERT, because a function that returns a value cannot use the ASSERT
        // macros.
        EXPECT_EQ(Table(mode).SetPrintArea(1, page), 1);
        DWORD across = 0;
        DWORD down = 0;
        Table(mode).CountPages(page, across, down);
        gridtest::PrintPages(
            printer, static_cast<LONG>(across), static_cast<LONG>(down), [&](LONG a, LONG d) {
                Table(mode).PrintPage(page, static_cast<DWORD>(a), static_cast<DWORD>(d));
            });
        // Ends the job that GetPrintDocument began; the counts are locals, so they outlast it.
        Table(mode).OnPrintEnd(0xFFFF, &Table(mode));
        return {static_cast<LONG>(across), static_cast<LONG>(down)};
    }

    // mFile is built from mDir, so mDir must stay declared before it. Members are destroyed in
    // reverse order, so the program goes before its directory.
    testkit::TempDir mDir;
    std::string mFile = mDir.file("People.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
};

TEST_F(TablePrinting, EachOfAHundredRecordsIsOnExactlyOnePageUnderTheHeader) {
    AddRecords(100);
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->ShowTableView(), 0);
    // A position away from both ends, so a print that left the cursor at the first or last record
    // would be noticed.
    ASSERT_EQ(View(*mode).GoToRecord(41), 0);
    cAddEditTableView* table = ShownTable(*mode);
    ASSERT_NE(table, nullptr);

    cPrinter printer(win::CreatePageImageDC(440, 660, 96));
    // Leaves a margin of 20 on each side of the image (440 - 420 and 660 - 640), so text running
    // past page.bottom still lands on the image and is caught below.
    const cRect page{20, 20, 420, 640};
    const auto [across, down] = Print(*mode, printer, page);
    // With one page across, a page's index in the image is its index down. More than one down is
    // needed to test the repeated header and the order across pages.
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
            // Filled during the pass for Name alone: with 3 pages it holds 3 entries by then, and
            // the pass for City adds none.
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
            // Page numbers may repeat but not fall: a record on page index 0 after one on index 1
            // fails.
            EXPECT_GE(i, lastPage) << Name(record) << ": the records in order";
            lastPage = i;
            EXPECT_GT(found[0].y, headerBottom[static_cast<std::size_t>(i)])
                << Name(record) << " under the header";
            EXPECT_LE(found[0].y + text.Height(), page.bottom) << Name(record) << " on the page";
        }
        EXPECT_EQ(showing, 1) << Name(record);
    }
    // The last record sits on the last page, so no page with only a header follows it.
    EXPECT_EQ(lastPage, pageCount - 1);
}

TEST_F(TablePrinting, NoRecordsPrintNoPageAndTheFormViewPrintsNoTable) {
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    cPrinter printer(win::CreatePageImageDC(400, 600, 96));
    const cRect page{0, 0, 400, 600};
    // The form view has no print view of a table.
    EXPECT_EQ(Print(*mode, printer, page), (std::pair<LONG, LONG>{-1, -1}));
    // Starting from 1 shows that CountPages itself writes the zeros.
    DWORD across = 1;
    DWORD down = 1;
    Table(*mode).CountPages(page, across, down);
    EXPECT_EQ(across + down, 0) << "nothing counted without a print view";

    ASSERT_EQ(mode->ShowTableView(), 0);
    ASSERT_EQ(ShownTable(*mode)->GetRowCount(), 1) << "the screen shows an empty row";
    // One page across but none down: the empty row on screen is not counted as a record. The
    // earlier refused Print never reached this printer, so its page count must still be 0.
    EXPECT_EQ(Print(*mode, printer, page), (std::pair<LONG, LONG>{1, 0}));
    EXPECT_EQ(win::GetPrintedPageCount(printer.GetDC()), 0);
}

TEST_F(TablePrinting, FilePrintInTheTableViewPrintsEveryRecordUnderTheHeadersToPdf) {
    AddRecords(3);
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    const HWND frame = mProgram->GetApplication()->GetMainFrame()->GetHandle();
    ASSERT_TRUE(testkit::OpenMenu(frame, "&Records"));
    ASSERT_TRUE(testkit::ClickMenuItem("&Table View"));
    testkit::CloseMenus();
    testkit::Pump();
    ASSERT_NE(ShownTable(*mode), nullptr) << "Records > Table View shows the table";

    // Whichever of add/edit's documents the command reaches prints on the
    // PDF printer.
    for (cVantorDoc* document :
         {static_cast<cVantorDoc*>(mode), static_cast<cVantorDoc*>(&Table(*mode))})
        ASSERT_TRUE(programtest::PrintOnPdf(*document));

    const std::string pdf = mDir.file("table.pdf");
    // Must exist before the command is chosen, since the print dialog comes up during that call or
    // the pump after it.
    programtest::PdfPrintAnswers answers(pdf);
    constexpr unsigned kPrintCommand = 0x2012;
    ASSERT_TRUE(testkit::ChooseMenuCommand(frame, "&File", kPrintCommand)) << "File > Print";
    testkit::Pump();
    EXPECT_EQ(answers.printDialogs, 1);

    ASSERT_EQ(testkit::ReadPdfInfo(pdf).pages, 1);
    const std::string text = testkit::ReadPdfText(pdf);
    for (const char* title : {"Name", "City"})
        EXPECT_NE(text.find(title), std::string::npos) << title << " in\n" << text;
    for (int record = 0; record < 3; ++record)
        EXPECT_NE(text.find(Name(record)), std::string::npos) << Name(record) << " in\n" << text;
    EXPECT_NE(text.find("Oslo"), std::string::npos) << text;
    // Here the job itself has to end the printing, which Print does by hand in the other tests.
    EXPECT_EQ(Table(*mode).GetPrintView(), nullptr) << "the print view goes with the job";
}

} // namespace
