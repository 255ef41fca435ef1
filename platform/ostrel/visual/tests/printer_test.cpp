// The printing surface: a pane linked to a printer draws on the printer's
// page; the document and page steps answer what the printer allowed.
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/printer.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/display.h"
#include "platform/testkit/printed_page.h"

#include "platform/ostrel/visual/tests/drawing_pane.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

class Printer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }
    cWindow frame{nullptr, cString("Printing"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  cRect{0, 0, 300, 200}};
};

TEST_F(Printer, ALinkedPaneDrawsOnThePageAndItsWindowStaysAsItWas) {
    cPrinter printer(win::CreatePageImageDC(120, 80, 96));
    EXPECT_EQ(printer.GetPageRect(), (cRect{0, 0, 120, 80}));
    DrawingPaneOf<cPane> pane(&frame, cRect{0, 0, 100, 60});
    pane.SetBackColor(RGB(255, 255, 255));
    // Painted white before the printer is linked, so the window has a known state to compare with
    // after printing.
    pane.Invalidate();
    pane.Update();

    // From here until it is unlinked the pane's drawing goes to the printer. The document must be
    // begun before the page.
    pane.SetPrinter(&printer);
    ASSERT_EQ(printer.BeginDocument(cString("Table")), 1);
    ASSERT_EQ(printer.BeginPage(1), 1);
    EXPECT_EQ(printer.IsPrintingPage(), 1);
    {
        // While linked, a context on the pane yields the printer's own DC. The block closes the
        // context before the page is ended.
        const cDrawContext context(pane);
        EXPECT_EQ(context.GetDC(), printer.GetDC());
        pane.FillRect(cRect{10, 10, 20, 20}, kRed);
    }
    ASSERT_EQ(printer.EndPage(), 1);
    ASSERT_EQ(printer.EndDocument(1), 1);
    pane.SetPrinter(nullptr);

    // The printed pages are counted from 0 here, although BeginPage was given 1.
    const testkit::PrintedPage page(printer.GetDC(), 0);
    EXPECT_EQ(page.Pixel(15, 15), kRed);
    EXPECT_EQ(page.Pixel(25, 25), RGB(255, 255, 255));
    EXPECT_EQ(testkit::WindowPixel(pane.GetHandle(), 15, 15), RGB(255, 255, 255))
        << "the window is not drawn on while the pane prints";
    {
        const cDrawContext context(pane);
        EXPECT_NE(context.GetDC(), printer.GetDC()) << "unlinked, the pane draws on its window";
    }
}

TEST_F(Printer, StepsAnswerWhatThePrinterAllowed) {
    cPrinter printer(win::CreatePageImageDC(50, 50, 96));
    cPrinter none(nullptr);
    // The two numbers are the expected answers of a printer with a DC and of one made with null,
    // which refuses all of these steps.
    struct Case {
        const char* step;
        WORD printed;
        WORD nothing;
    };
    const auto run = [](cPrinter& p, const char* step) -> WORD {
        const std::string s(step);
        if (s == "begin document")
            return p.BeginDocument(cString("Doc"));
        if (s == "begin page")
            return p.BeginPage(1);
        if (s == "end page")
            return p.EndPage();
        if (s == "end document")
            return p.EndDocument(1);
        // Any name not matched above ends up here, so "abandon" ends the document with 0 instead
        // of 1.
        return p.EndDocument(0);
    };
    // One printer goes through the whole list, so the order matters. A page is refused before a
    // document is begun, ending a page is refused when none is open, and a second end of the
    // document answers 0. A new document can then be begun and abandoned.
    const Case cases[] = {
        {"begin page", 0, 0},   {"begin document", 1, 0}, {"end page", 0, 0},
        {"begin page", 1, 0},   {"end page", 1, 0},       {"end document", 1, 0},
        {"end document", 0, 0}, {"begin document", 1, 0}, {"abandon", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(printer, c.step), c.printed) << c.step;
        EXPECT_EQ(run(none, c.step), c.nothing) << c.step << " without a printer";
    }
    // Without a DC there is no page to measure, and the rectangle is empty.
    EXPECT_EQ(none.GetPageRect(), cRect{});
}

} // namespace
