// The print preview of add/edit mode's form, worked through the menu bar and
// the mouse as a user works it: the pages and their place, the has-next
// rules, one and two pages, the zoom steps and Fit in Window, click zoom,
// the menu and tool states, printing from the preview, and closing the
// database while it shows.
#include "zvwin/tests/program_on_file.h"

#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_mode_doc.h"

#include "engine/document/database_window.h"

#include "print/preview_doc.h"
#include "print/preview_page_view.h"
#include "print/preview_panorama.h"
#include "print/print_ids.h"
#include "print/print_info.h"
#include "print/printer_info.h"

#include "controls/tools/tool_director.h"

#include "shell/app/status_bar.h"

#include "foundation/core/app_resources.h"

#include "platform/ostrel/resource_module.h"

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
        const testkit::MenuItem found = testkit::MenuItemOf(Frame(), title, command);
        EXPECT_NE(found.command, 0u) << title << " has " << command;
        return found;
    }
    // Chooses the item through the menu bar.
    void Choose(const char* title, unsigned command) {
        ASSERT_TRUE(testkit::ChooseMenuCommand(Frame(), title, command)) << title << " " << command;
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

// The zoom modes as the mouse meets them: the page shows the zoom cursor
// while a click can zoom, the arrow once it cannot; a click zooms with the
// clicked spot of the page brought to the middle of the window; Page Down
// and Page Up scroll the pages while a page has the focus.
TEST_F(PrintPreview, ZoomCursorsClickCentringAndThePageKeys) {
    const HINSTANCE resources = GetAppResourceModule()->GetInstance();
    const HCURSOR zoomIn = LoadCursor(resources, MAKEINTRESOURCE(kZoomInCursor));
    const HCURSOR zoomOut = LoadCursor(resources, MAKEINTRESOURCE(kZoomOutCursor));
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(zoomIn, nullptr);
    ASSERT_NE(zoomOut, nullptr);
    InPreview([&] {
        cPreviewDoc* preview = Preview();
        ASSERT_NE(preview, nullptr);
        cPreviewPanorama* panorama = preview->GetPanorama();
        const auto page = [&] { return panorama->GetPageViews()[0]->GetHandle(); };
        const auto cursorOverPage = [&] {
            testkit::MoveMouse(page(), 12, 12);
            testkit::MoveMouse(page(), 10, 10);
            testkit::Pump();
            return GetCursor();
        };
        EXPECT_EQ(cursorOverPage(), arrow) << "Fit in Window";
        Choose(kPreviewMenu, kCmdPreviewZoomIn);
        EXPECT_EQ(cursorOverPage(), zoomIn);

        // Zoomed in until the page is larger than the window, then a click
        // at a spot of the page: the spot lands in the window's middle.
        while (preview->GetZoom() < 1000)
            testkit::Click(page(), 10, 10);
        RECT shown{};
        GetClientRect(page(), &shown);
        const POINT spot{shown.right * 6 / 10, shown.bottom * 4 / 10};
        const WORD before = preview->GetZoom();
        testkit::Click(page(), spot.x, spot.y);
        const double ratio = static_cast<double>(preview->GetZoom()) / before;
        ASSERT_GT(ratio, 1.0);
        POINT landed{static_cast<LONG>(spot.x * ratio), static_cast<LONG>(spot.y * ratio)};
        ClientToScreen(page(), &landed);
        ScreenToClient(panorama->GetHandle(), &landed);
        RECT window{};
        GetClientRect(panorama->GetHandle(), &window);
        // Within a scroll step (10 pixels) and a pixel of rounding.
        EXPECT_NEAR(landed.x, window.right / 2, 11) << "across";
        EXPECT_NEAR(landed.y, window.bottom / 2, 11) << "down";

        // Page Down and Page Up scroll while the page has the focus.
        SetFocus(page());
        const LONG top = panorama->GetScrollPos().y;
        testkit::PressKey(page(), VK_NEXT);
        const LONG down = panorama->GetScrollPos().y;
        EXPECT_GT(down, top) << "Page Down";
        testkit::PressKey(page(), VK_PRIOR);
        EXPECT_LT(panorama->GetScrollPos().y, down) << "Page Up";
        EXPECT_EQ(GetFocus(), page()) << "the page keeps the focus";

        // A click on a tool of the tool bar leaves the focus on the page.
        cVisual* zoomOutTool = App().GetToolDirector()->GetControl(kCmdPreviewZoomOut);
        ASSERT_NE(zoomOutTool, nullptr);
        testkit::Click(zoomOutTool->GetHandle(), 4, 4);
        testkit::Pump();
        EXPECT_EQ(preview->GetZoomMode(), cPreviewDoc::kZoomOutMode) << "the tool was clicked";
        EXPECT_EQ(GetFocus(), page()) << "the tool bar took no focus from the page";
        Choose(kPreviewMenu, kCmdPreviewZoomIn);

        while (preview->GetZoom() < cPreviewDoc::kMaximumZoom)
            testkit::Click(page(), 10, 10);
        EXPECT_EQ(cursorOverPage(), arrow) << "at 400 % a click cannot zoom in";
        Choose(kPreviewMenu, kCmdPreviewZoomOut);
        EXPECT_EQ(cursorOverPage(), zoomOut);
        Choose(kPreviewMenu, kCmdPreviewClose);
    });
    EXPECT_EQ(Preview(), nullptr);
}

// Resizing the program's window: in Fit in Window the page follows the
// window at a whole percent; in a zoom mode the page keeps its size and
// place and the zoom stays.
TEST_F(PrintPreview, ResizingFitsThePageOnlyInFitInWindow) {
    InPreview([&] {
        cPreviewDoc* preview = Preview();
        ASSERT_NE(preview, nullptr);
        RECT frame{};
        GetWindowRect(Frame(), &frame);
        const auto resize = [&](int grow) {
            MoveWindow(Frame(), frame.left, frame.top, frame.right - frame.left + grow,
                       frame.bottom - frame.top + grow, TRUE);
            testkit::Pump();
        };
        const auto pageRect = [&] {
            RECT r{};
            GetWindowRect(preview->GetPanorama()->GetPageViews()[0]->GetHandle(), &r);
            return r;
        };
        const WORD fit = preview->GetZoom();
        resize(-200);
        EXPECT_LT(preview->GetZoom(), fit) << "a smaller window, a smaller fit";
        EXPECT_EQ(preview->GetZoom() % 10, 0);
        EXPECT_EQ(ZoomText(), "Fit in Window - " + std::to_string(preview->GetZoom() / 10) + " %");
        resize(0);
        EXPECT_EQ(preview->GetZoom(), fit) << "the window back, the fit back";

        Choose(kPreviewMenu, kCmdPreviewZoomIn);
        testkit::Click(preview->GetPanorama()->GetPageViews()[0]->GetHandle(), 5, 5);
        const WORD zoomed = preview->GetZoom();
        const RECT before = pageRect();
        resize(-200);
        EXPECT_EQ(preview->GetZoom(), zoomed) << "the zoom stays";
        const RECT after = pageRect();
        EXPECT_EQ(after.right - after.left, before.right - before.left)
            << "the page keeps its size";
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        resize(0);
        Choose(kPreviewMenu, kCmdPreviewClose);
    });
}

// The database window asked to close while the preview shows (File >
// Close is greyed there): the preview ends first, then the database
// closes, and the program stays.
TEST_F(PrintPreview, ClosingTheDatabaseWhilePreviewingClosesBoth) {
    bool asked = false;
    InPreview([&] {
        ASSERT_NE(Preview(), nullptr);
        asked = true;
        EXPECT_FALSE(Item(kFileMenu, 0x0102).enabled) << "File > Close waits";
        ASSERT_NE(Database()->GetWindow(), nullptr);
        SendMessage(Database()->GetWindow()->GetHandle(), WM_CLOSE, 0, 0);
        testkit::Pump();
        ASSERT_NE(Preview(), nullptr) << "the preview ends first";
        EXPECT_EQ(Preview()->GetEndingCode(), 2);
    });
    EXPECT_TRUE(asked);
    testkit::Pump();
    EXPECT_EQ(App().GetActiveDocument(), nullptr) << "the database closed";
    EXPECT_TRUE(IsWindow(Frame())) << "the program stays";
    mMode = nullptr;
}

} // namespace
