// The pop-up palettes of the drawing tools: which cell the pointer hits, how
// the cells are painted, where a selector opens its palette and what a
// chosen cell sends.
#include "controls/palettes/color_palette.h"
#include "controls/palettes/palette_cells.h"
#include "controls/palettes/palette_views.h"
#include "controls/palettes/pattern_palette.h"
#include "controls/palettes/pop_up_selector.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Runs the palette views, and the selector that pops them up, in real windows and reads the
// results back as cells, rectangles, screen pixels and recorded commands. The fixture supplies one
// parent window at a time. A view or selector is built on it, and a command that a choice sends
// ends up in the recorder, which is that window's event handler. The first tests ask a view
// directly for its cells, layout and pixels. The last two put a selector in the window, check
// where its palette opens and then drive the modal pop-up by mouse and keyboard.
constexpr WORD kFirst = 0x5500;

// The commands that reach the owner of a selector's window.
class Recorder : public cEventHandler {
public:
    WORD DoCommand(WORD command, WORD, WORD, WORD) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<WORD> commands;
};

class Palettes : public ::testing::Test {
protected:
    // A failed assertion here is fatal, so Google Test does not go on to the test body without a
    // window system.
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }
    // Each call replaces the fixture's window. The new one is built first and the assignment then
    // destroys the old one, so finish with a view on the earlier window before calling this again.
    cWindow* Window(LONG left) {
        window = std::make_unique<cWindow>(&recorder, cString("Palettes"), WS_POPUP | WS_VISIBLE,
                                           cRect{left, 20, left + 90, 80});
        return window.get();
    }
    // Reads the window's client area, so x and y are client coordinates. GetPixel answers
    // CLR_INVALID for a point outside the clipping region, so the spot has to be on the screen.
    COLORREF PixelOf(const cPalette& palette, LONG x, LONG y) {
        HDC dc = GetDC(palette.GetHandle());
        const COLORREF pixel = GetPixel(dc, x, y);
        ReleaseDC(palette.GetHandle(), dc);
        return pixel;
    }

    const cResourceModule library{cString("ZVWinRes.dll")};
    // Declared before the window, so the window, which was given its address, is destroyed first.
    Recorder recorder;
    std::unique_ptr<cWindow> window;
};

TEST_F(Palettes, CellsAreHitDownTheColumnsWithNoDeadBorder) {
    const cPatternPalette patterns(library, 128);
    cPatternPaletteView palette(Window(10), kFirst, patterns);
    ASSERT_EQ(palette.GetCellCount(), 30u);
    struct Case {
        const char* what;
        cPoint point;
        long index; // -1: no cell
    };
    // The 30 cells stand in 6 columns of 5 and are numbered down each column: index = column * 5 +
    // row. They repeat every 14 pixels, so {80, 70} falls in column 5, row 4, which is cell 29.
    const Case cases[] = {
        {"the top-left cell, the no-fill one", {8, 8}, 0},
        {"the cell below it", {8, 20}, 1},
        {"the cell right of it", {20, 8}, 5},
        {"the outer edge reacts one pixel further out", {0, 0}, 0},
        {"between two cells the next one's hit rectangle starts", {15, 8}, 5},
        {"the bottom-right cell", {80, 70}, 29},
        {"beyond the grid", {90, 90}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const cPaletteCell* cell = palette.CellAt(c.point);
        if (c.index < 0) {
            EXPECT_EQ(cell, nullptr);
            continue;
        }
        ASSERT_NE(cell, nullptr);
        // Commands count up with the index, so cell 29 has 0x5500 + 29 = 0x551D.
        EXPECT_EQ(cell->GetCommand(), kFirst + c.index);
    }
    EXPECT_NE(dynamic_cast<const cNoFillCell*>(palette.GetCell(0)), nullptr);
    EXPECT_EQ(dynamic_cast<const cPatternCell*>(palette.GetCell(2))->GetPattern(), 2);
    EXPECT_EQ(GridCellDrawingRect(0, 0), (cRect{2, 2, 14, 14}));
    // The 12-pixel drawing square of cell (1, 1), from 16 to 28, grows by one pixel on each side,
    // which closes the 2-pixel gap between neighbours. On the grid's outer edge the rectangle
    // reaches one pixel further, so cell (0, 0) starts at 0 and not at 1.
    EXPECT_EQ(GridCellHitRect(1, 1, 6, 5), (cRect{15, 15, 29, 29}));
    EXPECT_EQ(GridCellHitRect(0, 0, 6, 5), (cRect{0, 0, 15, 15}));
}

TEST_F(Palettes, CellsPaintTheirColourPatternAndFrame) {
    const cColorPalette colors(16);
    cColorPaletteView palette(Window(10), 0x5600, colors);
    ASSERT_EQ(palette.GetCellCount(), 88u);
    {
        // The block ends the context's life before PixelOf gets a DC of its own.
        cDrawContext context(palette);
        palette.Draw(palette.GetBounds());
    }
    // Colour k is at column k / 8, row k % 8: colour 8 (black) heads the
    // second column, colour 0 (white) the first, colour 2 is navy.
    const cRect white = GridCellDrawingRect(0, 0);
    const cRect black = GridCellDrawingRect(1, 0);
    const cRect navy = GridCellDrawingRect(0, 2);
    EXPECT_EQ(PixelOf(palette, white.left + 5, white.top + 5), RGB(255, 255, 255));
    EXPECT_EQ(PixelOf(palette, black.left + 5, black.top + 5), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(palette, navy.left + 5, navy.top + 5), GetSysColor(2));
    EXPECT_EQ(PixelOf(palette, white.left, white.top), RGB(0, 0, 0)) << "a thin black outline";
    // The highlighted cell has a thick black frame, the others the menu colour.
    const cRect frame{white.left - 1, white.top - 1, white.right + 2, white.bottom + 2};
    // The frame lies one pixel outside the drawing square, so {2, 2, 14, 14} puts its corner at
    // (1, 1). The same pixel is read again after the highlight, which must turn it black.
    EXPECT_EQ(PixelOf(palette, frame.left, frame.top), GetSysColor(COLOR_MENU));
    {
        cDrawContext context(palette);
        palette.GetCell(0)->PaintCell(cPaletteCell::kHighlighted, palette);
    }
    EXPECT_EQ(PixelOf(palette, frame.left, frame.top), RGB(0, 0, 0));
    EXPECT_FALSE(testkit::SaveWindowPng(palette.GetHandle(), "colour_palette").empty());
}

TEST_F(Palettes, TheLineCellsAreLaidOutByWidth) {
    cPenSizePaletteView widths(Window(10), library, 0x5790);
    ASSERT_EQ(widths.GetCellCount(), 10u);
    // The cast is unchecked, so k has to name a cell that really is a cDrawnCell. It is used for
    // the line cells 1, 2 and 9.
    auto drawing = [&widths](std::size_t k) {
        return static_cast<const cDrawnCell*>(widths.GetCell(k))->GetDrawingRect();
    };
    EXPECT_NE(dynamic_cast<const cPenSizeTextCell*>(widths.GetCell(0)), nullptr);
    // The height is the line's width plus 2: width 1 gives 3 and width 9 gives 11.
    EXPECT_EQ(drawing(1).Height(), 3) << "width 1";
    EXPECT_EQ(drawing(9).Height(), 11) << "width 9";
    EXPECT_EQ(drawing(2).top, drawing(1).bottom + 5);
    EXPECT_EQ(cPenSizeCell::LineOffset(6), 4);
    EXPECT_EQ(cPenSizeCell::LineOffset(7), 5) << "one pixel lower than the half-width rule";
    EXPECT_EQ(cPenSizeCell::LineOffset(9), 6);
    // This call to Window() replaces the parent of the width palette, so the checks on that
    // palette come before it.
    cPenDashPaletteView dashes(Window(10), 0x5780);
    ASSERT_EQ(dashes.GetCellCount(), 5u);
    EXPECT_EQ(static_cast<const cPenDashCell*>(dashes.GetCell(4))->GetStyle(), 1004);
}

// A pen-style selector of the tool pane's kind, in a window at `left`.
std::unique_ptr<cDialogItemBlock> SelectorBlock() {
    auto block = std::make_unique<cDialogItemBlock>();
    block->rect = cRect{2, 2, 22, 22};
    block->id = 0x5423;
    block->style = WS_CHILD | WS_VISIBLE;
    block->params.imageStripId = 0x5415;
    block->params.paletteFirstCommand = 0x5780;
    return block;
}

TEST_F(Palettes, ASelectorNearTheScreensRightEdgeOpensItsPaletteToTheLeft) {
    // A window at screen - 22 - 87 leaves 87 pixels beside the selector, more than 66 + 20, and
    // the palette opens to the right. With 86 left the room is no longer enough and it opens to
    // the left.
    const LONG screen = GetSystemMetrics(SM_CXSCREEN);
    auto block = SelectorBlock();
    struct Case {
        const char* what;
        LONG windowLeft;
        bool toTheRight;
    };
    // The selector's right edge is 22 pixels into its window; the palette is
    // 66 pixels wide, so it needs more than 86 to the screen's edge.
    const Case cases[] = {
        {"plenty of room", 100, true},
        {"one pixel more than the palette and its margin", screen - 22 - 87, true},
        {"just the palette and its margin", screen - 22 - 86, false},
        {"at the edge", screen - 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The selector lives for one round only, so it is gone before the next round replaces its
        // parent window.
        cPenDashPopUpSelector selector(Window(c.windowLeft), nullptr, &library, block.get());
        ASSERT_NE(selector.GetPalette(), nullptr);
        // The positions in the table are worked out for this width, so another width would make
        // the cases meaningless.
        ASSERT_EQ(selector.GetPalette()->GetSize().x, 66);
        const cPoint at = selector.PopUpPosition(*selector.GetPalette());
        const cRect r = selector.GetBounds();
        if (c.toTheRight)
            EXPECT_EQ(at, (cPoint{r.right, r.top}));
        else
            EXPECT_EQ(at, (cPoint{r.left - 66 - 1, r.top}));
    }
}

TEST_F(Palettes, AChosenCellSendsItsCommandOnceAndClosingSendsNothing) {
    auto block = SelectorBlock();
    auto* selector = new cPenDashPopUpSelector(Window(100), nullptr, &library, block.get());
    RECT popup{};
    // The driver's callback captures this and the rectangle by reference, so changing it between
    // two clicks changes what the next pop-up is answered with.
    int answer = 0; // which cell to pick: 0 none (Escape)
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        ASSERT_EQ(modal.kind(), testkit::Modal::Kind::PopupWindow);
        GetWindowRect(modal.window(), &popup);
        if (answer)
            testkit::Click(modal.window(), 20, 2 + 14 * answer + 5);
        else
            testkit::PressKey(modal.window(), VK_ESCAPE);
    });
    testkit::Click(selector->GetHandle(), 5, 5);
    EXPECT_TRUE(recorder.commands.empty()) << "closed without a choice";
    // The bounds are in the selector's client coordinates and GetWindowRect answers screen
    // coordinates, so the corner is converted before the two are compared.
    POINT corner{selector->GetBounds().right, 0};
    ClientToScreen(selector->GetHandle(), &corner);
    EXPECT_EQ(popup.left, corner.x) << "to the selector's right, top edges aligned";
    EXPECT_EQ(popup.top, corner.y);
    // Cell 3 starts at y = 2 + 14 * 3 = 44 and the callback clicks 5 pixels below that.
    answer = 3;
    testkit::Click(selector->GetHandle(), 5, 5);
    // The recorder is not cleared between the clicks, so the exact match shows both that the
    // choice sent one command and that Escape sent none.
    EXPECT_EQ(recorder.commands, (std::vector<WORD>{0x5780 + 3}));
    EXPECT_EQ(driver.count(), 2);
}

} // namespace
