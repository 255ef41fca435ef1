// Printing add/edit mode's form view through the print job onto the PDF
// printer: the form of the record shown, or, chosen in the print dialog, of
// every record, each record's pages in turn, the pages read back from the
// file.
#include "zvwin/tests/print_to_pdf.h"
#include "zvwin/tests/program_on_file.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/record_cursor.h"

#include "layout/model/display_field.h"
#include "layout/model/display_text.h"
#include "layout/model/field_cursor.h"
#include "layout/model/graphic_list.h"

#include "print/print_info.h"
#include "print/print_job.h"
#include "print/printer_info.h"

#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "foundation/persist/font_ref.h"

#include "platform/ostrel/visual/font.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/dialog_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Person {
    std::string name;
    std::string city;
};
const std::vector<Person> kPeople = {{"Ann", "Oslo"}, {"Bob", "Rome"}, {"Cid", "Lima"}};

class FormPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mFile + "' Name:text,City:text");
        std::string records;
        for (const Person& person : kPeople)
            records += person.name + "\\t" + person.city + "\\n";
        programtest::Probe("add '" + mFile + "'", records);
        cAddEditModeDoc* mode = programtest::OpenInAddEditMode(mProgram, mFile);
        ASSERT_NE(mode, nullptr);
        mMode = mode->GetFormDoc();
        ASSERT_NE(mMode, nullptr);
        cEditAccessPanorama* panorama = mMode->GetEditPanorama();
        ASSERT_NE(panorama, nullptr);
        ASSERT_NE(panorama->GetFieldCursor(), nullptr);
        mName = panorama->GetFieldCursor()->First();
        ASSERT_NE(mName, nullptr);
        mCity = panorama->GetFieldCursor()->Next();
        ASSERT_NE(mCity, nullptr);
        ASSERT_LT(mName->GetFrameRect().right, mCity->GetFrameRect().left)
            << "the default form puts the fields side by side";
        ASSERT_NE(panorama->GetLayoutShown(), nullptr);
        mBounds = panorama->GetLayoutShown()->GetBounds();
    }
    void TearDown() override {
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    // A page on which the form takes two pages: the first up to just left
    // of the City field, the second from there.
    cRect TwoPages() const {
        const LONG width = mCity->GetFrameRect().left - 2;
        EXPECT_GT(width * 2, mBounds.right) << "the form fits on two pages";
        return cRect{0, 0, width, mBounds.bottom + 10};
    }
    using Page = std::vector<std::string>;
    // Prints the form view through a print job onto the PDF printer, on
    // pages TwoPages() wide: with `everyRecord` through the print dialog,
    // its choice "Every Record" picked; otherwise without a dialog (the
    // record shown). The words of each page.
    // With `range` ("from-to" of the dialog's pages) the dialog prints those.
    std::vector<Page> Print(bool everyRecord, std::pair<int, int> range = {0, 0}) {
        auto* info = ObjectCast<cPrintInfo>(mMode->GetPrintInfo());
        EXPECT_NE(info, nullptr);
        if (!info || !info->GetPrinterInfo())
            return {};
        info->GetPrinterInfo()->SetNames("PDF", "PDF", "FILE:");
        info->GetPrinterInfo()->FitDevModeToPrinter();
        const LONG width = TwoPages().Width();
        const LONG paper = info->GetPaperSize().x;
        info->SetMargins(cLength(0.5, 0), cLength((paper - 48 - width) / 96.0, 0),
                         cLength(0.5, 1), cLength(0.5, 1));
        const std::string pdf = mDir.file("printed" + std::to_string(++mPrints) + ".pdf");
        mChoiceShown.clear();
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::FileDialog) {
                modal.setItemText(edt1, pdf);
                modal.press(IDOK);
                return;
            }
            mChoiceShown = modal.itemText(1145);
            if (range.first) {
                modal.setChecked(rad3, true);
                modal.setItemText(edt1, std::to_string(range.first));
                modal.setItemText(edt2, std::to_string(range.second));
            }
            modal.press(IDOK);
        });
        {
            cPrintJob job(*mMode);
            job.Print(everyRecord ? 1 : 0, 1);
        }
        std::vector<Page> pages(static_cast<std::size_t>(testkit::ReadPdfInfo(pdf).pages));
        for (const testkit::PdfWord& word : testkit::ReadPdfWords(pdf))
            pages[static_cast<std::size_t>(word.page - 1)].push_back(word.text);
        return pages;
    }
    static bool Shows(const Page& page, const std::string& text) {
        return std::count(page.begin(), page.end(), text) == 1;
    }

    int mPrints = 0;
    std::string mChoiceShown;
    testkit::TempDir mDir;
    std::string mFile = mDir.file("People.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
    // The form view of add/edit mode, which prints.
    cAddEditFormDoc* mMode = nullptr;
    cDisplayField* mName = nullptr;
    cDisplayField* mCity = nullptr;
    cRect mBounds;
};

TEST_F(FormPrinting, TheRecordShownPrintsItsFormAcrossThePages) {
    ASSERT_EQ(mMode->GoToRecord(1), 0);
    const std::vector<Page> pages = Print(false);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Shows(pages[0], "Bob"));
    EXPECT_FALSE(Shows(pages[0], "Rome"));
    EXPECT_TRUE(Shows(pages[1], "Rome"));
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 1);
}

TEST_F(FormPrinting, EveryRecordPrintsEachRecordsPagesInTurnAndKeepsTheRecordShown) {
    ASSERT_EQ(mMode->GoToRecord(1), 0);
    const std::vector<Page> pages = Print(true);
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 1)
        << "the record shown before is current again";
    EXPECT_EQ(mChoiceShown, "Every Record");
    ASSERT_EQ(pages.size(), 6u);
    for (std::size_t record = 0; record < kPeople.size(); ++record) {
        const Person& person = kPeople[record];
        const Page& first = pages[2 * record];
        const Page& second = pages[2 * record + 1];
        EXPECT_TRUE(Shows(first, person.name)) << person.name << " on its first page";
        EXPECT_FALSE(Shows(first, person.city)) << person.city << " not on the first page";
        EXPECT_TRUE(Shows(second, person.city)) << person.city << " on its second page";
        EXPECT_FALSE(Shows(second, person.name)) << person.name << " not on the second page";
    }
}

TEST_F(FormPrinting, EachRowOfPagesPrintsItsOwnRecordInWhateverOrderItIsAsked) {
    ASSERT_EQ(mMode->GoToRecord(2), 0);
    const cRect page = TwoPages();
    ASSERT_EQ(mMode->GetOwnerDoc().GetPrintDocument(0), mMode) << "choice 0: every record";
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 0);
    ASSERT_EQ(mMode->SetPrintArea(1, page), 1);
    DWORD columns = 0;
    DWORD rows = 0;
    mMode->CountPages(page, columns, rows);
    ASSERT_EQ(columns, 2u) << "the form is two pages wide";
    ASSERT_EQ(rows, 3u) << "one row of pages for each of three records";
    // Rows asked backwards, as the preview steps back, and again: each
    // makes its own record current.
    for (const DWORD row : {3u, 1u, 2u, 2u, 1u}) {
        mMode->PrintPage(page, 1, row);
        EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), static_cast<LONG>(row - 1))
            << "row " << row;
    }
    struct Step {
        DWORD column, row;
        WORD pastColumn, pastRow;
    };
    for (const Step step :
         {Step{2, 3, 0, 0}, Step{3, 1, 1, 0}, Step{1, 4, 0, 1}, Step{3, 4, 1, 1}}) {
        WORD pastColumn = 0;
        WORD pastRow = 0;
        mMode->OnPrintStep(step.column, step.row, pastColumn, pastRow);
        EXPECT_EQ(pastColumn, step.pastColumn) << step.column << ", " << step.row;
        EXPECT_EQ(pastRow, step.pastRow) << step.column << ", " << step.row;
    }
    mMode->AfterPrint();
    mMode->GetOwnerDoc().OnPrintEnd(0, mMode);
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 2);
}

TEST_F(FormPrinting, APageRangeOfEveryRecordPrintsTheRecordsItsRowsBelongTo) {
    const std::vector<Page> pages = Print(true, {2, 3});
    ASSERT_EQ(pages.size(), 4u) << "rows 2 and 3, two columns each";
    EXPECT_TRUE(Shows(pages[0], "Bob"));
    EXPECT_TRUE(Shows(pages[1], "Rome"));
    EXPECT_TRUE(Shows(pages[2], "Cid"));
    EXPECT_TRUE(Shows(pages[3], "Lima"));
}

TEST_F(FormPrinting, TheRecordShownPrintsAloneWithWhatWasTypedIntoIt) {
    ASSERT_EQ(mMode->GoToRecord(1), 0);
    cEditAccessPanorama* panorama = mMode->GetEditPanorama();
    panorama->SelectObject(mName);
    ASSERT_NE(panorama->GetEditField(), nullptr);
    SetWindowText(panorama->GetEditField()->GetHandle(), "Bea");
    SendMessage(panorama->GetEditField()->GetHandle(), EM_SETMODIFY, 1, 0);

    const std::vector<Page> pages = Print(false);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Shows(pages[0], "Bea"));
    EXPECT_TRUE(Shows(pages[1], "Rome"));
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 1);
}

TEST_F(FormPrinting, AnEmptyNewRecordIsGivenUpForTheLastOne) {
    ASSERT_EQ(mMode->NewRecord(), 0);
    ASSERT_EQ(mMode->GetOwnerDoc().GetCursor()->GetState(), entry::kNewRecord);
    EXPECT_EQ(Print(true).size(), 6u) << "the stored records only";
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetState(), entry::kStoredRecord);
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 2);
    EXPECT_STREQ(cVantorApp::Current()->GetStatusBar()->GetMessage().Buffer(), "Record: 3 of 3");
}

TEST_F(FormPrinting, NothingPrintsWithoutPagesOrInTheTableView) {
    ASSERT_EQ(mMode->GoToRecord(1), 0);
    // A record that takes no page gives no page for any record.
    ASSERT_EQ(mMode->GetOwnerDoc().GetPrintDocument(0), mMode);
    DWORD columns = 99;
    DWORD rows = 99;
    mMode->CountPages(cRect{}, columns, rows);
    EXPECT_EQ(columns + rows, 0u);
    WORD pastColumn = 0;
    WORD pastRow = 0;
    mMode->OnPrintStep(1, 1, pastColumn, pastRow);
    EXPECT_EQ(pastColumn + pastRow, 2) << "counts of 0 are no pages here";
    mMode->PrintPage(cRect{}, 1, 1);
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 0) << "no page, no move";
    mMode->GetOwnerDoc().OnPrintEnd(0, mMode);
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 1);

    // The table prints through its own print view, not page by page here.
    ASSERT_EQ(mMode->GetOwnerDoc().ShowTableView(), 0);
    EXPECT_EQ(Print(true).size(), 0u);
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 1);
}

// File > Print through the menu bar in the form view, the print dialog
// answered with OK (its one choice, "Every Record", chosen as it opens):
// every label and every record's values are in the PDF, each word inside
// its object's frame on the screen, scaled to points and moved by the
// margins, within 1/50 inch; and a record's page, drawn by pdftoppm, is the
// screen's picture of that record.
TEST_F(FormPrinting, FilePrintInTheFormViewPrintsEveryRecordWhereTheScreenDrawsIt) {
    ASSERT_TRUE(programtest::PrintOnPdf(*mMode));
    auto* info = ObjectCast<cPrintInfo>(mMode->GetPrintInfo());
    info->SetMargins(cLength(1.0, 0), cLength(0.5, 0), cLength(0.75, 1), cLength(0.5, 1));
    const cRect margins = info->GetMarginRect();

    // The labels the screen shows, with their frames.
    struct Placed {
        std::string text;
        cRect frame;
    };
    std::vector<Placed> labels;
    auto* layout = mMode->GetEditPanorama()->GetLayoutShown();
    for (cLinkNode* node = layout->First(); node && node != layout->GetTail();
         node = dynamic_cast<cLinkNode*>(node->GetNext())) {
        auto* text = dynamic_cast<cDisplayText*>(node);
        if (text && !dynamic_cast<cDisplayField*>(node) && text->GetText())
            labels.push_back({text->GetText()->Buffer(), text->GetFrameRect()});
    }
    ASSERT_FALSE(labels.empty()) << "the default form labels its fields";

    const HWND frame = cVantorApp::Current()->GetMainFrame()->GetHandle();

    const std::string pdf = mDir.file("form.pdf");
    programtest::PdfPrintAnswers answers(pdf);
    constexpr unsigned kPrintCommand = 0x2012;
    ASSERT_TRUE(testkit::ChooseMenuCommand(frame, "&File", kPrintCommand)) << "File > Print";
    testkit::Pump();
    EXPECT_EQ(answers.printDialogs, 1);
    EXPECT_EQ(answers.choiceShown, "Every Record");

    ASSERT_EQ(testkit::ReadPdfInfo(pdf).pages, static_cast<int>(kPeople.size()));
    const std::vector<testkit::PdfWord> words = testkit::ReadPdfWords(pdf);
    // A word of page `page` inside `where` (screen pixels of the layout).
    constexpr double kPointsPerPixel = 72.0 / 96.0;
    constexpr double kTolerance = 72.0 / 50.0;
    const auto placed = [&](int page, const std::string& text, const cRect& where) {
        const double left = (where.left + margins.left) * kPointsPerPixel - kTolerance;
        const double top = (where.top + margins.top) * kPointsPerPixel - kTolerance;
        const double right = (where.right + margins.left) * kPointsPerPixel + kTolerance;
        const double bottom = (where.bottom + margins.top) * kPointsPerPixel + kTolerance;
        for (const testkit::PdfWord& word : words)
            if (word.page == page && word.text == text && word.xMin >= left && word.xMax <= right &&
                word.yMin >= top && word.yMax <= bottom)
                return true;
        return false;
    };
    for (std::size_t record = 0; record < kPeople.size(); ++record) {
        const int page = static_cast<int>(record) + 1;
        for (const Placed& label : labels) {
            std::string first = label.text.substr(0, label.text.find(' '));
            EXPECT_TRUE(placed(page, first, label.frame))
                << "label " << label.text << " on page " << page;
        }
        EXPECT_TRUE(placed(page, kPeople[record].name, mName->GetFrameRect()))
            << kPeople[record].name << " on page " << page;
        EXPECT_TRUE(placed(page, kPeople[record].city, mCity->GetFrameRect()))
            << kPeople[record].city << " on page " << page;
    }

    // The third record's page from pdftoppm at 96 dots an inch against the
    // form as the screen shows that record (its editor closed), over the
    // form's bounds moved by the margins.
    ASSERT_EQ(mMode->GoToRecord(2), 0);
    cEditAccessPanorama* panorama = mMode->GetEditPanorama();
    panorama->CloseEditField();
    InvalidateRect(panorama->GetHandle(), nullptr, TRUE);
    UpdateWindow(panorama->GetHandle());
    testkit::Pump();
    const testkit::WindowGreys screen(panorama->GetHandle());
    const testkit::PdfPageImage printed(pdf, 3, 96);
    ASSERT_GT(screen.Width(), 0);
    ASSERT_GT(printed.Width(), 0);
    const cPoint scroll = panorama->GetScrollPos();
    int off = 0;
    int ink = 0;
    for (LONG y = 0; y < mBounds.bottom; ++y)
        for (LONG x = 0; x < mBounds.right; ++x) {
            const int shown = screen.Grey(x - scroll.x, y - scroll.y);
            const int paper = printed.Grey(x + margins.left, y + margins.top);
            ink += paper < 128;
            off += std::abs(shown - paper) > 64;
        }
    // The form holds only text, drawn by two renderers (the screen's
    // smoothed, the PDF's not) and within 1/50 inch of each other: under
    // 1.5 % of the form's pixels may differ by more than a quarter of the
    // grey scale; a word missing or out of place is more.
    const LONG area = mBounds.right * mBounds.bottom;
    EXPECT_GT(ink, 200) << "the page shows the form's words";
    EXPECT_LT(off, area * 15 / 1000) << off << " of " << area << " pixels off";
    testkit::SaveWindowPng(panorama->GetHandle(), "form_screen_for_print");
}

} // namespace
