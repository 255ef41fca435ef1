// Printing add/edit mode's form view through the print job onto the PDF
// printer: the form of the record shown, or, chosen in the print dialog, of
// every record, each record's pages in turn, the pages read back from the
// file.
#include "zvwin/tests/program_on_file.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/record_cursor.h"

#include "layout/model/display_field.h"
#include "layout/model/field_cursor.h"
#include "layout/model/graphic_list.h"

#include "print/print_info.h"
#include "print/print_job.h"
#include "print/printer_info.h"

#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "foundation/persist/font_ref.h"

#include "platform/ostrel/visual/font.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/win/dialog_ids.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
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
    std::vector<Page> Print(bool everyRecord) {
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

TEST_F(FormPrinting, TheCursorMovesOnAfterEachRecordsLastPage) {
    ASSERT_EQ(mMode->GoToRecord(2), 0);
    const cRect page = TwoPages();
    ASSERT_EQ(mMode->BeginPrint(1), mMode);
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 0);
    DWORD pages = 0;
    mMode->CountPages(pages, page);
    ASSERT_EQ(pages, 6u) << "two pages for each of three records";
    // The record each page leaves current: on after pages 2 and 4; after
    // page 6 there is no record to move on to.
    const std::vector<LONG> after = {0, 1, 1, 2, 2, 2};
    for (DWORD p = 1; p <= pages; ++p) {
        mMode->GetPageRect(p, page);
        EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), after[p - 1])
            << "after page " << p;
    }
    mMode->EndPrint(1);
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 2);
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
    ASSERT_EQ(mMode->BeginPrint(1), mMode);
    DWORD pages = 99;
    mMode->CountPages(pages, cRect{});
    EXPECT_EQ(pages, 0u);
    mMode->GetPageRect(1, cRect{});
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 0) << "no page, no move";
    mMode->EndPrint(1);
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 1);

    // The table prints through its own print view, not page by page here.
    ASSERT_EQ(mMode->GetOwnerDoc().ShowTableView(), 0);
    EXPECT_EQ(Print(true).size(), 0u);
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 1);
}

} // namespace
