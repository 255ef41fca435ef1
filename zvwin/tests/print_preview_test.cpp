// The print preview of add/edit mode's form, worked through the menu bar and
// the mouse as a user works it: the pages and their place, the has-next
// rules, one and two pages, the zoom steps and Fit in Window, click zoom,
// the menu and tool states, printing from the preview, and closing the
// database while it shows.
#include "zvwin/tests/program_on_file.h"

#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_mode_doc.h"

#include "print/preview_doc.h"
#include "print/preview_page_view.h"
#include "print/preview_panorama.h"
#include "print/print_ids.h"
#include "print/print_info.h"
#include "print/printer_info.h"

#include "controls/tools/tool_director.h"

#include "shell/app/status_bar.h"

#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/testkit/png.h"
#include "platform/win/dialog_ids.h"

#include <functional>

namespace {

constexpr const char* kFileMenu = "&File";
constexpr const char* kPreviewMenu = "Pre&view";

class PrintPreview : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mFile + "' Name:text,City:text");
        programtest::Probe("add '" + mFile + "'", "Ann\\tOslo\\nBob\\tRome\\n");
        mMode = programtest::OpenInAddEditMode(mProgram, mFile);
        ASSERT_NE(mMode, nullptr);
        // Whichever of add/edit's documents the command reaches prints on
        // the PDF printer.
        for (cVantorDoc* document :
             {static_cast<cVantorDoc*>(mMode), static_cast<cVantorDoc*>(mMode->GetFormDoc())}) {
            auto* info = document ? ObjectCast<cPrintInfo>(document->GetPrintInfo()) : nullptr;
            ASSERT_NE(info, nullptr);
            ASSERT_NE(info->GetPrinterInfo(), nullptr);
            info->GetPrinterInfo()->SetNames("PDF", "PDF", "FILE:");
            info->GetPrinterInfo()->FitDevModeToPrinter();
        }
    }
    void TearDown() override {
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    HWND Frame() const { return mProgram->GetApplication()->GetMainFrame()->GetHandle(); }
    cVantorApp& App() const { return *mProgram->GetApplication(); }
    cDatabaseDoc* Database() const { return dynamic_cast<cDatabaseDoc*>(mMode->GetDatabase()); }
    cPreviewDoc* Preview() const {
        return Database() ? dynamic_cast<cPreviewDoc*>(Database()->GetTemporaryView()) : nullptr;
    }
    // The item of `command` in the menu `title`, as the menu shows it.
    testkit::MenuItem Item(const char* title, unsigned command) {
        testkit::MenuItem found;
        EXPECT_TRUE(testkit::OpenMenu(Frame(), title)) << title;
        for (const testkit::MenuItem& item : testkit::OpenMenuItems())
            if (item.command == command)
                found = item;
        testkit::CloseMenus();
        EXPECT_NE(found.command, 0u) << title << " has " << command;
        return found;
    }
    // Chooses the item through the menu bar.
    void Choose(const char* title, unsigned command) {
        const testkit::MenuItem item = Item(title, command);
        ASSERT_TRUE(item.enabled) << item.text;
        ASSERT_TRUE(testkit::OpenMenu(Frame(), title));
        ASSERT_TRUE(testkit::ClickMenuItem(item.text));
        testkit::Pump();
    }
    // Opens the preview through File > Print Preview and runs `steps` in it
    // once it shows; a preview the steps left open is closed.
    void InPreview(std::function<void()> steps) {
        mPreviewSteps = std::move(steps);
        Choose(kFileMenu, 0x2010);
        mPreviewSteps = nullptr;
    }
    // The modal loops: the preview runs the test's steps; the others go to
    // `others` (null: a file dialog is answered with Cancel, the rest with
    // OK).
    std::function<void(testkit::Modal&)> others;
    std::function<void()> mPreviewSteps;
    testkit::ModalDriver mDriver{[this](testkit::Modal& modal) {
        if (modal.caption() == "Preview") {
            if (mPreviewSteps)
                mPreviewSteps();
            if (!modal.ended()) {
                ADD_FAILURE() << "the steps left the preview open";
                modal.press(kCmdPreviewClose);
            }
            return;
        }
        if (others) {
            others(modal);
            return;
        }
        modal.press(modal.kind() == testkit::Modal::Kind::FileDialog ? IDCANCEL : IDOK);
    }};
    std::string ZoomText() const {
        return App().GetStatusBar() ? App().GetStatusBar()->GetField2().Buffer() : "";
    }
    bool ToolEnabled(WORD id) const {
        cVisual* control = App().GetToolDirector()->GetControl(id);
        return control && control->IsEnabled();
    }

    testkit::TempDir mDir;
    std::string mFile = mDir.file("People.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
    cAddEditModeDoc* mMode = nullptr;
};

TEST_F(PrintPreview, OnePageFitsTheWindowAndItsMenuShowsTheStates) {
    bool ran = false;
    InPreview([&] {
        ran = true;
        cPreviewDoc* preview = Preview();
        ASSERT_NE(preview, nullptr) << "the preview is the database's view for now";
        EXPECT_EQ(preview->GetZoomMode(), cPreviewDoc::kFitInWindow);
        EXPECT_EQ(preview->GetZoom() % 10, 0) << "the fit zoom is a whole percent";
        EXPECT_GE(preview->GetZoom(), cPreviewDoc::kLeastFitZoom);
        EXPECT_EQ(ZoomText(), "Fit in Window - " + std::to_string(preview->GetZoom() / 10) + " %");
        // One page: nothing before it or after it.
        EXPECT_EQ(preview->GetHasNext(), 0);
        EXPECT_FALSE(Item(kPreviewMenu, kCmdPreviewNextPage).enabled);
        EXPECT_FALSE(Item(kPreviewMenu, kCmdPreviewPreviousPage).enabled);
        EXPECT_TRUE(Item(kPreviewMenu, kCmdPreviewFitInWindow).checked);
        EXPECT_TRUE(Item(kPreviewMenu, kCmdPreviewOnePage).checked);
        EXPECT_TRUE(Item(kFileMenu, 0x2012).enabled) << "Print stays on";
        EXPECT_FALSE(Item(kFileMenu, 0x2011).enabled) << "Page Setup waits";
        EXPECT_FALSE(ToolEnabled(kCmdPreviewNextPage));
        EXPECT_FALSE(ToolEnabled(kCmdPreviewPreviousPage));
        testkit::SaveWindowPng(Frame(), "print_preview_one_page");

        // Zoom In mode, then clicks on the page step through the zooms.
        Choose(kPreviewMenu, kCmdPreviewZoomIn);
        EXPECT_TRUE(Item(kPreviewMenu, kCmdPreviewZoomIn).checked);
        ASSERT_EQ(preview->GetPanorama()->GetPageViews().size(), 1u);
        cPreviewPageView* view = preview->GetPanorama()->GetPageViews()[0];
        std::vector<WORD> zooms;
        for (int click = 0; click < 7; ++click) {
            testkit::Click(view->GetHandle(), 20, 20);
            zooms.push_back(preview->GetZoom());
        }
        EXPECT_EQ(zooms.back(), cPreviewDoc::kMaximumZoom) << "at 400 % a click changes nothing";
        EXPECT_EQ(ZoomText(), "Zoom In - 400 %");
        Choose(kPreviewMenu, kCmdPreviewZoomOut);
        for (int click = 0; click < 7; ++click)
            testkit::Click(preview->GetPanorama()->GetPageViews()[0]->GetHandle(), 20, 20);
        EXPECT_EQ(preview->GetZoom(), cPreviewDoc::kMinimumZoom);
        EXPECT_EQ(ZoomText(), "Zoom Out - 25 %");
        Choose(kPreviewMenu, kCmdPreviewFitInWindow);
        EXPECT_EQ(preview->GetZoomMode(), cPreviewDoc::kFitInWindow);

        // Two pages: the second view is empty at the end of the data.
        Choose(kPreviewMenu, kCmdPreviewTwoPages);
        EXPECT_EQ(preview->GetPanorama()->GetPageViews().size(), 2u);
        EXPECT_TRUE(Item(kPreviewMenu, kCmdPreviewTwoPages).checked);
        const cRect first = preview->GetPanorama()->GetPageViewRect(0);
        const cRect second = preview->GetPanorama()->GetPageViewRect(1);
        EXPECT_GT(second.left, first.right) << "the second page to the right of the first";
        testkit::SaveWindowPng(Frame(), "print_preview_two_pages");

        Choose(kPreviewMenu, kCmdPreviewClose);
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(Preview(), nullptr) << "the preview is gone";
    EXPECT_NE(Database()->GetModeDocument(), nullptr);
}

TEST_F(PrintPreview, ZoomStepsRunFromTheFitZoomToTheNextTableEntry) {
    InPreview([&] {
        cPreviewDoc* preview = Preview();
        ASSERT_NE(preview, nullptr);
        const struct {
            WORD from;
            WORD next;
            WORD previous;
        } cases[] = {{630, 750, 500}, {250, 500, 250}, {4000, 4000, 2000}, {1000, 2000, 750}};
        for (const auto& c : cases) {
            preview->SetZoom(c.from);
            EXPECT_EQ(preview->NextZoomStep(), c.next) << c.from;
            preview->SetZoom(c.from);
            EXPECT_EQ(preview->PrevZoomStep(), c.previous) << c.from;
        }
        Choose(kPreviewMenu, kCmdPreviewClose);
    });
}

TEST_F(PrintPreview, PrintingFromThePreviewClosesItAndCancellingItsDialogKeepsIt) {
    const std::string pdf = mDir.file("from_preview.pdf");
    int dialogs = 0;
    bool cancel = true;
    others = [&](testkit::Modal& modal) {
        if (modal.kind() == testkit::Modal::Kind::FileDialog) {
            modal.setItemText(edt1, pdf);
            modal.press(IDOK);
            return;
        }
        ++dialogs;
        EXPECT_EQ(modal.caption(), "Print");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(modal.window(), kPrintPreviewButton)))
            << "no Preview from the preview";
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(modal.window(), kPrintSetupButton)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(modal.window(), kPrintChoiceList)));
        modal.press(cancel ? IDCANCEL : IDOK);
    };
    bool stayed = false;
    InPreview([&] {
        Choose(kFileMenu, 0x2012);
        stayed = Preview() != nullptr && Preview()->GetEndingCode() == 0;
        cancel = false;
        Choose(kFileMenu, 0x2012);
    });
    EXPECT_TRUE(stayed) << "cancelling the print dialog keeps the preview";
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(Preview(), nullptr) << "printing closes the preview";
    EXPECT_EQ(testkit::ReadPdfInfo(pdf).pages, 1);
    const std::string text = testkit::ReadPdfText(pdf);
    EXPECT_NE(text.find("Ann"), std::string::npos) << text;
}

TEST_F(PrintPreview, ClosingTheProgramWhilePreviewingClosesBoth) {
    const HWND frame = Frame();
    bool asked = false;
    InPreview([&] {
        ASSERT_NE(Preview(), nullptr);
        asked = true;
        // Alt+F4: the database is asked to close while the preview shows.
        testkit::PressKeyAtFrame(frame, VK_F4, testkit::kAlt);
        EXPECT_NE(Preview(), nullptr) << "the preview ends first";
    });
    EXPECT_TRUE(asked);
    testkit::Pump();
    EXPECT_FALSE(IsWindow(frame)) << "the program closed once the preview ended";
    EXPECT_EQ(mProgram->Run(), 0);
    mProgram.reset();
    mMode = nullptr;
}

} // namespace
