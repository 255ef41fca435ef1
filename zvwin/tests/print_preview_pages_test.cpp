// The print preview of a document of known or unknown page counts, in the
// program, worked through the menu bar: whether there is a next page (the
// has-next rules) as a table, two pages with the second empty at the end,
// and every page of a document of five rows and two columns, shown at
// 100 %, against the same page printed to a PDF file.
#include "zvwin/tests/program_on_file.h"

#include "entry/mode/add_edit_mode_doc.h"

#include "print/preview_doc.h"
#include "print/preview_page_view.h"
#include "print/preview_panorama.h"
#include "print/print_ids.h"
#include "print/print_info.h"
#include "print/print_job.h"
#include "print/printer_info.h"

#include "engine/document/database_doc.h"

#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/testkit/png.h"
#include "platform/win/dialog_ids.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* kPreviewMenu = "Pre&view";

// Pages of `columns` by `rows` as counted (0: not known); the data ends
// after `dataColumns` and `dataRows`. Each page shows its place ("C2R3"), a
// frame and a block whose place follows the page's, so that pages differ.
class PlacesDoc : public cVantorDoc {
public:
    PlacesDoc(cDatabaseDocBase* owner, cVisual* parent)
        : cVantorDoc(owner, nullptr), mPane(std::make_unique<cPane>(parent, cRect{0, 0, 50, 50})) {}
    cVisual* GetDrawingPane() const override { return mPane.get(); }
    void DestroyViews() override {}
    cVantorDoc* GetViewDocument() override { return this; }
    void CountPages(const cRect&, DWORD& c, DWORD& r) override {
        c = columns;
        r = rows;
    }
    void OnPrintStep(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) override {
        if (column > dataColumns)
            pastColumn = 1;
        if (row > dataRows)
            pastRow = 1;
    }
    void PrintPage(const cRect&, DWORD column, DWORD row) override {
        const std::string place = "C" + std::to_string(column) + "R" + std::to_string(row);
        drawn.push_back(place);
        const cDrawContext context(*mPane);
        HDC dc = context.GetDC();
        Rectangle(dc, 10, 10, 300, 200);
        TextOut(dc, 40, 40, place.c_str(), static_cast<int>(place.size()));
        const RECT block{static_cast<LONG>(60 * column), static_cast<LONG>(240 + 60 * row),
                         static_cast<LONG>(60 * column + 40), static_cast<LONG>(280 + 60 * row)};
        FillRect(dc, &block, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }

    DWORD columns = 1;
    DWORD rows = 1;
    DWORD dataColumns = 1;
    DWORD dataRows = 1;
    std::vector<std::string> drawn;

private:
    std::unique_ptr<cPane> mPane;
};

class PreviewPages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mFile + "' Name:text");
        cAddEditModeDoc* mode = programtest::OpenInAddEditMode(mProgram, mFile);
        ASSERT_NE(mode, nullptr);
        mDatabase = dynamic_cast<cDatabaseDoc*>(mode->GetDatabase());
        ASSERT_NE(mDatabase, nullptr);
    }
    void TearDown() override {
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    HWND Frame() const { return mProgram->GetApplication()->GetMainFrame()->GetHandle(); }
    cPreviewDoc* Preview() const {
        return dynamic_cast<cPreviewDoc*>(mDatabase->GetTemporaryView());
    }
    std::unique_ptr<PlacesDoc> MakeDoc(DWORD columns, DWORD rows, DWORD dataColumns, DWORD dataRows,
                                       WORD from = 0, WORD to = 0) {
        auto doc =
            std::make_unique<PlacesDoc>(mDatabase, mProgram->GetApplication()->GetMainFrame());
        doc->columns = columns;
        doc->rows = rows;
        doc->dataColumns = dataColumns;
        doc->dataRows = dataRows;
        auto* info = ObjectCast<cPrintInfo>(doc->GetPrintInfo());
        EXPECT_NE(info, nullptr);
        EXPECT_NE(info->GetPrinterInfo(), nullptr);
        if (info && info->GetPrinterInfo()) {
            info->GetPrinterInfo()->SetNames("PDF", "PDF", "FILE:");
            info->GetPrinterInfo()->FitDevModeToPrinter();
            PRINTDLG& record = info->GetPrinterInfo()->GetPrintDlg();
            record.Flags = from ? PD_PAGENUMS : 0;
            record.nFromPage = from;
            record.nToPage = to;
        }
        return doc;
    }
    testkit::MenuItem Item(unsigned command) {
        return testkit::MenuItemOf(Frame(), kPreviewMenu, command);
    }
    void Choose(unsigned command) {
        ASSERT_TRUE(testkit::ChooseMenuCommand(Frame(), kPreviewMenu, command)) << command;
        testkit::Pump();
    }
    // The preview of `doc` (Print Preview's job), `steps` run while it shows;
    // closed through its menu afterwards.
    void InPreview(PlacesDoc& doc, const std::function<void(cPreviewDoc&)>& steps) {
        bool ran = false;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.caption() != "Preview") {
                ADD_FAILURE() << "unexpected " << modal.caption();
                modal.press(IDCANCEL);
                return;
            }
            ran = true;
            cPreviewDoc* preview = Preview();
            ASSERT_NE(preview, nullptr);
            testkit::Pump();
            steps(*preview);
            if (!modal.ended())
                Choose(kCmdPreviewClose);
        });
        cPrintJob(doc).Preview();
        EXPECT_TRUE(ran);
    }

    testkit::TempDir mDir;
    std::string mFile = mDir.file("Pages.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
    cDatabaseDoc* mDatabase = nullptr;
};

TEST_F(PreviewPages, WhetherThereIsANextPage) {
    const struct {
        const char* what;
        DWORD columns, rows, dataColumns, dataRows;
        WORD from, to;
        bool next;
    } cases[] = {
        {"one page", 1, 1, 1, 1, 0, 0, false},
        {"rows not known, a range of one row", 1, 0, 1, 5, 2, 2, false},
        {"rows not known, a range of three rows", 1, 0, 1, 5, 2, 4, true},
        {"two rows", 1, 2, 1, 2, 0, 0, true},
        {"two columns of one row", 2, 1, 2, 1, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = MakeDoc(c.columns, c.rows, c.dataColumns, c.dataRows, c.from, c.to);
        InPreview(*doc, [&](cPreviewDoc& preview) {
            EXPECT_EQ(preview.GetHasNext() != 0, c.next);
            EXPECT_EQ(Item(kCmdPreviewNextPage).enabled, c.next);
            EXPECT_FALSE(Item(kCmdPreviewPreviousPage).enabled) << "nothing before the first";
        });
        const std::string first = "C1R" + std::to_string(c.from ? c.from : 1);
        ASSERT_FALSE(doc->drawn.empty());
        EXPECT_EQ(doc->drawn.front(), first) << "the range's first page shows first";
    }
}

TEST_F(PreviewPages, TwoPagesLeaveTheSecondEmptyAtTheEnd) {
    auto doc = MakeDoc(1, 3, 1, 3);
    InPreview(*doc, [&](cPreviewDoc& preview) {
        Choose(kCmdPreviewTwoPages);
        ASSERT_EQ(preview.GetPanorama()->GetPageViews().size(), 2u);
        Choose(kCmdPreviewNextPage);
        EXPECT_TRUE(Item(kCmdPreviewPreviousPage).enabled);
        EXPECT_TRUE(Item(kCmdPreviewNextPage).enabled) << "row 3 is still to come";
        Choose(kCmdPreviewNextPage);
        EXPECT_FALSE(Item(kCmdPreviewNextPage).enabled) << "the last row is current";
        doc->drawn.clear();
        for (cPreviewPageView* view : preview.GetPanorama()->GetPageViews()) {
            InvalidateRect(view->GetHandle(), nullptr, TRUE);
            UpdateWindow(view->GetHandle());
        }
        testkit::Pump();
        EXPECT_EQ(doc->drawn, (std::vector<std::string>{"C1R3"})) << "the second sheet is empty";
        testkit::SaveWindowPng(Frame(), "print_preview_two_pages_at_the_end");
        Choose(kCmdPreviewPreviousPage);
        Choose(kCmdPreviewPreviousPage);
        EXPECT_FALSE(Item(kCmdPreviewPreviousPage).enabled) << "back at the first";
    });
}

// Every page of five rows and two columns, shown at 100 % in the preview,
// is the page pdftoppm draws of the printed file at 96 dots an inch: under
// 0.25 % of the page's pixels differ by more than a quarter of the grey
// scale. That leaves room for text drawn by two renderers and a rule a
// pixel apart (within 1/50 inch), about 0.1 % of a page here; the page
// before or after, its block elsewhere, is 0.5 % off.
TEST_F(PreviewPages, EachPageShownAtFullSizeIsThePrintedPage) {
    auto doc = MakeDoc(2, 5, 2, 5);
    const std::string pdf = mDir.file("pages.pdf");
    {
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::FileDialog)
                modal.setItemText(edt1, pdf);
            modal.press(IDOK);
        });
        cPrintJob(*doc).Print(0, 0);
    }
    ASSERT_EQ(testkit::ReadPdfInfo(pdf).pages, 10);
    InPreview(*doc, [&](cPreviewDoc& preview) {
        Choose(kCmdPreviewZoomIn);
        while (preview.GetZoom() < 1000)
            testkit::Click(preview.GetPanorama()->GetPageViews()[0]->GetHandle(), 5, 5);
        ASSERT_EQ(preview.GetZoom(), 1000);
        for (int page = 1; page <= 10; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            cPreviewPageView* view = preview.GetPanorama()->GetPageViews()[0];
            InvalidateRect(view->GetHandle(), nullptr, TRUE);
            UpdateWindow(view->GetHandle());
            const testkit::WindowGreys shown(view->GetHandle());
            const testkit::PdfPageImage printed(pdf, page, 96);
            ASSERT_GT(shown.Width(), 0);
            ASSERT_GT(printed.Width(), 0);
            // The page is drawn one pixel inside the sheet, whose edge is
            // the sheet's own.
            const cRect sheet = view->GetSheetRect();
            const int width = std::min<int>(sheet.Width() - 2, printed.Width());
            const int height = std::min<int>(sheet.Height() - 2, printed.Height());
            ASSERT_GT(width, 300);
            ASSERT_GT(height, 600);
            int off = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    off += std::abs(shown.Grey(sheet.left + 1 + x, sheet.top + 1 + y) -
                                    printed.Grey(x, y)) > 64;
            EXPECT_LT(off, width * height / 400) << off << " pixels off";
            if (page == 3)
                testkit::SaveWindowPng(view->GetHandle(), "print_preview_page_at_full_size");
            if (page < 10)
                Choose(kCmdPreviewNextPage);
        }
    });
}

} // namespace
