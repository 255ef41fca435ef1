// Printing add/edit mode's form view through the print manager onto the
// printer's stand-in: the form of the record shown, or of every record,
// each record's pages in turn, the pages read back from their images.
#include "zvwin/tests/program_on_file.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/grid/tests/page_text.h"
#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/record_cursor.h"

#include "layout/model/display_field.h"
#include "layout/model/field_cursor.h"
#include "layout/model/graphic_list.h"

#include "print/print_manager.h"

#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "foundation/persist/font_ref.h"

#include "platform/ostrel/visual/font.h"
#include "platform/testkit/printed_page.h"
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
        mFont = mName->GetFontRef()->CreateFont();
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
    std::unique_ptr<cPrintManager> TwoPagePrinter() const {
        const cRect page = TwoPages();
        return std::make_unique<cPrintManager>(
            win::CreatePageImageDC(page.Width(), page.Height(), 96));
    }
    std::vector<testkit::PrintedPage> Pages(cPrintManager& printer) const {
        std::vector<testkit::PrintedPage> pages;
        for (int i = 0; i < win::GetPrintedPageCount(printer.GetDC()); ++i)
            pages.emplace_back(printer.GetDC(), i);
        return pages;
    }
    bool Shows(const testkit::PrintedPage& page, const std::string& text) const {
        return gridtest::PageText(text, *mFont).FindOn(page).size() == 1;
    }

    testkit::TempDir mDir;
    std::string mFile = mDir.file("People.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
    // The form view of add/edit mode, which prints.
    cAddEditFormDoc* mMode = nullptr;
    cDisplayField* mName = nullptr;
    cDisplayField* mCity = nullptr;
    cRect mBounds;
    std::unique_ptr<cFont> mFont;
};

TEST_F(FormPrinting, TheRecordShownPrintsItsFormAcrossThePages) {
    ASSERT_EQ(mMode->GoToRecord(1), 0);
    std::unique_ptr<cPrintManager> printer = TwoPagePrinter();
    EXPECT_EQ(printer->PrintDocument(*mMode, 0, cString("People")), 2u);
    const std::vector<testkit::PrintedPage> pages = Pages(*printer);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Shows(pages[0], "Bob"));
    EXPECT_FALSE(Shows(pages[0], "Rome"));
    EXPECT_TRUE(Shows(pages[1], "Rome"));
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 1);
}

TEST_F(FormPrinting, EveryRecordPrintsEachRecordsPagesInTurnAndKeepsTheRecordShown) {
    ASSERT_EQ(mMode->GoToRecord(1), 0);
    std::unique_ptr<cPrintManager> printer = TwoPagePrinter();
    EXPECT_EQ(printer->PrintDocument(*mMode, 1, cString("People")), 6u);
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 1)
        << "the record shown before is current again";
    ASSERT_EQ(printer->GetPrintChoices().size(), 1u);
    EXPECT_STREQ(printer->GetPrintChoices()[0].Buffer(), "Every Record");

    const std::vector<testkit::PrintedPage> pages = Pages(*printer);
    ASSERT_EQ(pages.size(), 6u);
    pages[0].SavePng("add_edit_form_printed_page");
    for (std::size_t record = 0; record < kPeople.size(); ++record) {
        const Person& person = kPeople[record];
        const testkit::PrintedPage& first = pages[2 * record];
        const testkit::PrintedPage& second = pages[2 * record + 1];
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

    std::unique_ptr<cPrintManager> printer = TwoPagePrinter();
    EXPECT_EQ(printer->PrintDocument(*mMode, 0, cString("People")), 2u);
    const std::vector<testkit::PrintedPage> pages = Pages(*printer);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Shows(pages[0], "Bea"));
    EXPECT_TRUE(Shows(pages[1], "Rome"));
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 1);
}

TEST_F(FormPrinting, AnEmptyNewRecordIsGivenUpForTheLastOne) {
    ASSERT_EQ(mMode->NewRecord(), 0);
    ASSERT_EQ(mMode->GetOwnerDoc().GetCursor()->GetState(), entry::kNewRecord);
    std::unique_ptr<cPrintManager> printer = TwoPagePrinter();
    EXPECT_EQ(printer->PrintDocument(*mMode, 1, cString("People")), 6u)
        << "the stored records only";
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
    std::unique_ptr<cPrintManager> printer = TwoPagePrinter();
    EXPECT_EQ(printer->PrintDocument(*mMode, 1, cString("People")), 0u);
    EXPECT_EQ(win::GetPrintedPageCount(printer->GetDC()), 0);
    EXPECT_EQ(mMode->GetOwnerDoc().GetCursor()->GetPosition(), 1);
}

} // namespace
