// Printing add/edit mode's form view through the print manager onto the
// printer's stand-in: the form of the record shown, or of every record,
// each record's pages in turn, the pages read back from their images.
#include "zvwin/tests/program_on_file.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/grid/tests/page_text.h"
#include "entry/mode/add_edit_doc_mgr.h"
#include "entry/mode/record_cursor.h"

#include "layout/model/display_field.h"
#include "layout/model/field_cursor.h"
#include "layout/model/graphic_list.h"

#include "print/print_manager.h"

#include "shell/persist/font_ref.h"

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

const bool gBusCut = [] {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zevra-test-no-bus", 1);
    return true;
}();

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
        mMode = programtest::OpenInAddEditMode(mProgram, mFile);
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
    cAddEditDocMgr* mMode = nullptr;
    cDisplayField* mName = nullptr;
    cDisplayField* mCity = nullptr;
    cRect mBounds;
    std::unique_ptr<cFont> mFont;
};

TEST_F(FormPrinting, TheRecordShownPrintsItsFormAcrossThePages) {
    ASSERT_EQ(mMode->GoToRecordNumber(1), 0);
    std::unique_ptr<cPrintManager> printer = TwoPagePrinter();
    EXPECT_EQ(printer->PrintDocument(*mMode, 0, cString("People")), 2u);
    const std::vector<testkit::PrintedPage> pages = Pages(*printer);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Shows(pages[0], "Bob"));
    EXPECT_FALSE(Shows(pages[0], "Rome"));
    EXPECT_TRUE(Shows(pages[1], "Rome"));
    EXPECT_EQ(mMode->GetCursor()->GetPosition(), 1);
}

} // namespace
