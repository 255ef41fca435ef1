// The print job: its page loop onto the PDF printer as a table (copies,
// collation, page ranges, unknown counts), the order in which it asks the
// document, the page stepping, and a cancel in the status window.

#include "print/tests/print_env.h"

#include "print/print_ids.h"
#include "print/print_info.h"
#include "print/print_job.h"
#include "print/print_job_dialog.h"
#include "print/print_status_dialog.h"
#include "print/printer_info.h"

#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/dialog_ids.h"

#include <filesystem>

using printtest::PagesDoc;
using printtest::PagesOf;
using printtest::PdfAnswers;
using printtest::PrintTest;

namespace {

using Pages = std::vector<std::string>;

// The job fields as the print dialog leaves them.
void SetJob(cPrintInfo& info, WORD copies, bool collate, WORD from, WORD to) {
    // Fills the record directly, as no dialog is shown. The flags are replaced as a whole, and a
    // first page of 0 leaves PD_PAGENUMS out, so all pages are printed whatever the last page
    // says.
    PRINTDLG& record = info.GetPrinterInfo()->GetPrintDlg();
    record.nCopies = copies;
    record.Flags = (collate ? PD_COLLATE : 0) | (from ? PD_PAGENUMS : 0);
    record.nFromPage = from;
    record.nToPage = to;
}

} // namespace

// A count of 0 makes the loop rely on OnPrintStep for the end. With 2 columns and 3 data rows it
// prints C1R3 and C2R3, then learns at row 4 that the data is over. With the columns unknown,
// column 3 ends the row and printing goes on at column 1 of the next.
TEST_F(PrintTest, ThePageLoopPrintsCopiesRangesAndUnknownCounts) {
    const struct {
        const char* what;
        WORD copies;
        bool collate;
        WORD from, to; // 0: all pages
        DWORD columns, rows, dataColumns, dataRows;
        Pages pages;
    } cases[] = {
        {"three copies, not collated",
         3,
         false,
         0,
         0,
         1,
         2,
         1,
         2,
         {"C1R1", "C1R1", "C1R1", "C1R2", "C1R2", "C1R2"}},
        {"three copies, collated",
         3,
         true,
         0,
         0,
         1,
         2,
         1,
         2,
         {"C1R1", "C1R2", "C1R1", "C1R2", "C1R1", "C1R2"}},
        {"range 3 to 5 of 10", 1, false, 3, 5, 1, 10, 1, 10, {"C1R3", "C1R4", "C1R5"}},
        {"a range past the end", 1, false, 12, 15, 1, 10, 1, 10, {}},
        {"two columns, rows not known",
         1,
         false,
         0,
         0,
         2,
         0,
         2,
         3,
         {"C1R1", "C2R1", "C1R2", "C2R2", "C1R3", "C2R3"}},
        {"columns not known, two rows",
         1,
         false,
         0,
         0,
         0,
         2,
         2,
         2,
         {"C1R1", "C2R1", "C1R2", "C2R2"}},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case starts with empty logs, so the comparisons below see one
        // job only.
        PagesDoc document(mDatabase.get(), App().GetMainFrame());
        // PdfInfo comes first: it names the printer and fits the device mode, and the job fields
        // are then written into the same printer description.
        SetJob(PdfInfo(document), c.copies, c.collate, c.from, c.to);
        document.columns = c.columns;
        document.rows = c.rows;
        document.dataColumns = c.dataColumns;
        document.dataRows = c.dataRows;
        const std::string pdf = File("loop" + std::to_string(++number) + ".pdf");
        // Must exist before the job starts, since the file dialog opens while Print runs and needs
        // an answer.
        PdfAnswers answers(pdf);
        {
            cPrintJob job(document);
            // With 0 as its first argument Print goes straight to printing, while the tests of the
            // print dialog pass 1.
            job.Print(0, 0);
        }
        EXPECT_EQ(document.printed, c.pages);
        EXPECT_EQ(document.shown, c.pages) << "each page printed is told";
        // This holds for the range past the end too: the file is asked for although no page
        // follows.
        EXPECT_EQ(answers.fileDialogs, 1) << "the document was begun";
        EXPECT_TRUE(answers.messages.empty());
        // These steps come once for a job, however many pages or copies it prints.
        EXPECT_EQ(document.steps, (Pages{"GetPrintDocument", "SetPrintArea", "CountPages",
                                         "AfterPrint", "OnPrintEnd"}));
        // For a range without pages the file is not opened, so nothing is claimed about its
        // content.
        if (!c.pages.empty()) {
            EXPECT_EQ(PagesOf(pdf), c.pages) << "the file holds the pages in their order";
        }
        EXPECT_EQ(document.choiceAsked, kNoPrintChoice) << "no dialog, no choice";
    }
}

TEST_F(PrintTest, APageIsThePrintableRectangleOfThePaper) {
    PagesDoc document(mDatabase.get(), App().GetMainFrame());
    cPrintInfo& info = PdfInfo(document);
    info.SetMargins(cLength(1.0, 0), cLength(0.5, 0), cLength(1.0, 1), cLength(0.5, 1));
    PdfAnswers answers(File("area.pdf"));
    cPrintJob job(document);
    job.Print(0, 0);
    const cPoint paper = info.GetPaperSize();
    // The area has the size of the printable rectangle but starts at 0, 0, not at the margins. The
    // sums take 96 and 48 pixels off each way, which holds as long as the printer's own border is
    // no wider than these margins.
    EXPECT_EQ(document.area, (cRect{0, 0, paper.x - 96 - 48, paper.y - 96 - 48}));
    // The page's drawing starts at the margins.
    const std::vector<testkit::PdfWord> words = testkit::ReadPdfWords(File("area.pdf"));
    ASSERT_EQ(words.size(), 1u);
    // 20 pixels in from one inch: 72 + 15 points.
    EXPECT_NEAR(words[0].xMin, 72 + 15, 1.5);
}

// Going back from column 1 needs the last column of the row before. With 2 columns, C1R3 goes back
// to C2R2. With the count unknown there is no last column to go to, so C1R2 goes back to C1R1.
TEST_F(PrintTest, SteppingBackAcrossARowOfUnknownColumnsLandsOnColumnOne) {
    PagesDoc document(mDatabase.get(), App().GetMainFrame());
    PdfInfo(document);
    document.columns = 0;
    document.rows = 3;
    cPrintJob job(document);
    // Stepping is tried without printing: Prepare sets the job up, and no page is drawn.
    ASSERT_EQ(job.Prepare(), 1);
    DWORD column = 1, row = 1;
    EXPECT_EQ(job.StepBack(column, row), 0) << "the first page of the range";
    column = 1;
    row = 2;
    ASSERT_EQ(job.StepBack(column, row), 1);
    EXPECT_EQ(column, 1u);
    EXPECT_EQ(row, 1u);
    document.columns = 2;
    job.Finish();
    // The new column count reaches the job through this second Prepare, after Finish has closed
    // the first.
    ASSERT_EQ(job.Prepare(), 1);
    column = 1;
    row = 3;
    ASSERT_EQ(job.StepBack(column, row), 1);
    EXPECT_EQ(column, 2u) << "the last column of the row before";
    EXPECT_EQ(row, 2u);
    ASSERT_EQ(job.StepForward(column, row), 1);
    EXPECT_EQ(column, 1u);
    EXPECT_EQ(row, 3u);
    // Goes from C1R3 to C2R3, the last page by count. The document's dataColumns and dataRows are
    // still 1, so with known counts the steps do not depend on where the data ends.
    EXPECT_EQ(job.StepForward(column, row), 1);
    EXPECT_EQ(job.StepForward(column, row), 0) << "past the last page";
    job.Finish();
}

TEST_F(PrintTest, CancelInTheStatusWindowLeavesNoFileAndNoErrorBox) {
    PagesDoc document(mDatabase.get(), App().GetMainFrame());
    PdfInfo(document);
    // Far more pages than the test lets through, so a cancel that is ignored shows up as extra
    // entries in the log.
    document.rows = 20;
    document.dataRows = 20;
    std::string pageText;
    std::string documentText;
    const std::string pdf = File("cancelled.pdf");
    PdfAnswers answers(pdf);
    {
        // Declared before the callback, which holds a reference to it and asks it for the status
        // window while a page is drawn.
        cPrintJob job(document);
        document.onPage = [&](DWORD, DWORD row) {
            cPrintStatusDlg* status = job.GetStatusDialog();
            // A failed assertion in here leaves the callback and not the test, so the job would
            // run on to its end.
            ASSERT_NE(status, nullptr);
            ASSERT_NE(status->GetWindow(), nullptr);
            documentText = status->GetItemText(kStatusDocumentText).Buffer();
            if (row == 2)
                testkit::SaveWindowPng(status->GetWindow()->GetHandle(), "print_status_window");
            if (row != 3)
                return;
            EXPECT_EQ(std::string(status->GetItemText(kStatusPageText).Buffer()), "Page 3");
            // The user clicks Cancel while page 3 prints.
            testkit::ClickItem(status->GetWindow()->GetHandle(), kCommandCancel);
            // Read at once, while page 3 is still being drawn: the window has to show the cancel
            // before the job gets to its next page.
            pageText = status->GetItemText(kStatusPageText).Buffer();
        };
        job.Print(0, 0);
        // Checked while the job still exists, so it is the end of Print that removes the window
        // and not the job's destructor.
        EXPECT_EQ(job.GetStatusDialog(), nullptr) << "the window goes with the printing";
    }
    EXPECT_EQ(pageText, "Printing Cancelled");
    EXPECT_EQ(documentText, "Printing Zevra");
    // Page 3 is in the list because PrintPage logs the page before it calls onPage, where Cancel
    // is clicked.
    EXPECT_EQ(document.printed, (Pages{"C1R1", "C1R2", "C1R3"})) << "the job ends at that page";
    EXPECT_TRUE(answers.messages.empty()) << "no error box follows a cancel";
    // The PDF was to go into this directory, so a part-written file would be found here.
    EXPECT_TRUE(std::filesystem::is_empty(Dir().path())) << "no file, no temporary file";
    EXPECT_EQ(document.steps.back(), "OnPrintEnd") << "the end operations still run";
}

// The choice is the index of the text picked, counted from 0: "Current Record" gives 1, and
// leaving the list alone gives 0. A document without choices gets kNoPrintChoice instead.
TEST_F(PrintTest, ThePrintDialogOffersTheDocumentsChoicesAndKeepsTheOneClicked) {
    const struct {
        const char* what;
        std::vector<std::string> choices;
        const char* pick; // null: leave the first
        bool listShown;
        WORD choice;
    } cases[] = {
        {"two choices, the second picked",
         {"Every Record", "Current Record"},
         "Current Record",
         true,
         1},
        {"two choices, the first left", {"Every Record", "Current Record"}, nullptr, true, 0},
        {"no choices: no list, no choice", {}, nullptr, false, kNoPrintChoice},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PagesDoc document(mDatabase.get(), App().GetMainFrame());
        PdfInfo(document);
        document.choices = c.choices;
        const std::string pdf = File("dialog" + std::to_string(++number) + ".pdf");
        // Starts as the opposite of what is expected, so the case fails if the dialog never comes
        // up to set it.
        bool listShown = !c.listShown;
        bool previewShown = false;
        // One handler serves both windows of the job: the print dialog first and, after its OK,
        // the file dialog of the PDF printer.
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::FileDialog) {
                modal.setItemText(edt1, pdf);
                modal.press(IDOK);
                return;
            }
            ASSERT_EQ(modal.caption(), "Print");
            // The controls are looked at and clicked once the dialog waits for input, when its
            // list has been filled and shown or hidden.
            modal.whenWaiting([&](testkit::Modal& dialog) {
                listShown = IsWindowVisible(GetDlgItem(dialog.window(), kPrintChoiceList)) &&
                            IsWindowVisible(GetDlgItem(dialog.window(), kPrintChoiceLabel));
                previewShown = IsWindowVisible(GetDlgItem(dialog.window(), kPrintPreviewButton));
                if (c.pick)
                    dialog.setItemText(kPrintChoiceList, c.pick);
                if (number == 1)
                    testkit::SaveWindowPng(dialog.window(), "print_dialog");
                testkit::ClickItem(dialog.window(), IDOK);
            });
        });
        {
            cPrintJob job(document);
            job.Print(1, 1);
        }
        EXPECT_EQ(driver.unanswered(), 0);
        EXPECT_EQ(listShown, c.listShown);
        EXPECT_TRUE(previewShown);
        // The same choice must arrive at both ends of the job, in GetPrintDocument and in
        // OnPrintEnd.
        EXPECT_EQ(document.choiceAsked, c.choice);
        EXPECT_EQ(document.choiceEnded, c.choice);
        EXPECT_EQ(document.printed, (Pages{"C1R1"}));
        EXPECT_EQ(CurrentPrintJobDialog(), nullptr) << "the dialog's pointer goes with it";
    }
}

// A cancel here differs from one in the status window: the job has not begun, so even OnPrintEnd
// is not called.
TEST_F(PrintTest, CancellingThePrintDialogPrintsNothing) {
    PagesDoc document(mDatabase.get(), App().GetMainFrame());
    PdfInfo(document);
    testkit::ModalDriver driver([](testkit::Modal& modal) {
        modal.whenWaiting(
            [](testkit::Modal& dialog) { testkit::ClickItem(dialog.window(), IDCANCEL); });
    });
    {
        cPrintJob job(document);
        job.Print(1, 1);
    }
    // The print dialog is the one modal counted; a job that went on would bring up the file dialog
    // as a second.
    EXPECT_EQ(driver.count(), 1) << "no file dialog follows";
    EXPECT_TRUE(document.printed.empty());
    EXPECT_TRUE(document.steps.empty()) << "the document is not asked for pages";
}
