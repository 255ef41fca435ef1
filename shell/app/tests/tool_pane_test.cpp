// A drawing document's tool pane as the program builds it from template 100
// of the resource library: the tool selector's choices reaching the
// document, and the samples of the current drawing attributes.
#include "shell/app/vantor_app.h"

#include "controls/controls_ids.h"
#include "controls/tools/tool_pane.h"
#include "controls/tools/tool_pane_director.h"
#include "controls/tools/tool_selector.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A drawing document that keeps the commands that reach it.
class Drawing : public cEventHandler {
public:
    WORD DoCommand(WORD command, WORD, WORD, WORD) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<WORD> commands;
};

class ToolPane : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mApp = std::make_unique<cVantorApp>(nullptr, mLibrary.get());
        mApp->InitInstance();
        mFrame = std::make_unique<cWindow>(nullptr, cString("Design"),
                                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 200, 300});
        mTools = std::make_unique<cToolPaneDirector>(mFrame.get(), &mDrawing, mLibrary.get(),
                                                     kToolPaneTemplate);
        ASSERT_NE(mTools->GetToolPane(), nullptr);
        mSelector = dynamic_cast<cToolSelector*>(FindIn(*mTools->GetToolPane(), kToolSelectorId));
        ASSERT_NE(mSelector, nullptr);
        testkit::Pump();
    }
    void TearDown() override {
        mTools.reset();
        mFrame.reset();
        mApp.reset();
    }
    static cVisual* FindIn(cVisual& visual, WORD id) {
        for (cVisual* child : visual.GetChildren())
            if (child->GetId() == id)
                return child;
        return nullptr;
    }
    // The centre of the cell of a tool, in the selector's coordinates.
    cPoint CentreOf(WORD index) const {
        const cRect r = mSelector->GetCellRect(index / mSelector->GetColumns(),
                                               index % mSelector->GetColumns());
        return cPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    HWND Selector() const { return mSelector->GetHandle(); }
    COLORREF PaneColorAt(LONG x, LONG y) const {
        HDC dc = GetDC(mTools->GetToolPane()->GetHandle());
        const COLORREF pixel = GetPixel(dc, x, y);
        ReleaseDC(mTools->GetToolPane()->GetHandle(), dc);
        return pixel;
    }

    std::unique_ptr<cResourceModule> mLibrary =
        std::make_unique<cResourceModule>(cString("ZVWinRes.dll"));
    std::unique_ptr<cVantorApp> mApp;
    Drawing mDrawing;
    std::unique_ptr<cWindow> mFrame;
    std::unique_ptr<cToolPaneDirector> mTools;
    cToolSelector* mSelector = nullptr;
};

} // namespace

TEST_F(ToolPane, TheToolsPickedReachTheDocument) {
    EXPECT_EQ(mSelector->GetCellCount(), kToolCount);
    EXPECT_EQ(mSelector->GetColumns(), 2);
    EXPECT_EQ(mSelector->GetSelectedIndex(), 0) << "the pointer tool to begin with";
    EXPECT_EQ(mSelector->GetCell(0)->GetState(), cToolCell::kSelected);

    // A click reports the tool on the release.
    const cPoint text = CentreOf(2);
    testkit::Click(Selector(), text.x, text.y);
    EXPECT_EQ(mSelector->GetSelectedIndex(), 2);
    EXPECT_EQ(mDrawing.commands, (std::vector<WORD>{0x5403}));

    // Dragging moves the selection; only the cell of the release is reported.
    mDrawing.commands.clear();
    const cPoint from = CentreOf(0), over = CentreOf(1), to = CentreOf(5);
    testkit::PressMouse(Selector(), from.x, from.y);
    testkit::MoveMouse(Selector(), over.x, over.y);
    EXPECT_EQ(mSelector->GetSelectedIndex(), 1);
    testkit::MoveMouse(Selector(), to.x, to.y);
    testkit::ReleaseMouse(Selector(), to.x, to.y);
    EXPECT_EQ(mSelector->GetSelectedIndex(), 5);
    EXPECT_EQ(mDrawing.commands, (std::vector<WORD>{0x5406}));

    // A release on none of the eight cells reports nothing.
    mDrawing.commands.clear();
    testkit::PressMouse(Selector(), from.x, from.y);
    testkit::MoveMouse(Selector(), from.x, -20);
    testkit::ReleaseMouse(Selector(), from.x, -20);
    EXPECT_TRUE(mDrawing.commands.empty());

    // A disabled tool is never selected, but its release is still reported.
    mDrawing.commands.clear();
    mSelector->EnableTool(0x5404, 0);
    const WORD before = mSelector->GetSelectedIndex();
    const cPoint line = CentreOf(3);
    testkit::Click(Selector(), line.x, line.y);
    EXPECT_EQ(mSelector->GetSelectedIndex(), before);
    EXPECT_EQ(mSelector->GetCell(3)->GetState(), cToolCell::kDisabled);
    EXPECT_EQ(mDrawing.commands, (std::vector<WORD>{0x5404}));
    mSelector->EnableTool(0x5404, 1);
    EXPECT_EQ(mSelector->GetCell(3)->GetState(), cToolCell::kNormal);

    // The document sets its tool itself; the code goes up all the same.
    mDrawing.commands.clear();
    mSelector->SelectToolByCode(0x5407);
    mSelector->SelectToolByCode(0x5999);
    EXPECT_EQ(mSelector->GetSelectedIndex(), 6);
    EXPECT_EQ(mDrawing.commands, (std::vector<WORD>{0x5407}));
    EXPECT_EQ(mSelector->FindCellByCode(0x5999), kToolCount);
}

// Enabling and disabling the selected tool keeps the selection where it is,
// and an enabled selected tool shows as selected: enabling one that is
// already enabled changes nothing, and one enabled again after it was
// disabled is shown selected again.
TEST_F(ToolPane, TheSelectedToolStaysShownSelectedWhenItIsEnabled) {
    ASSERT_EQ(mSelector->GetSelectedIndex(), 0);
    const struct {
        const char* what;
        WORD flag;
        WORD state;
    } steps[] = {
        {"enabled while enabled", 1, cToolCell::kSelected},
        {"disabled", 0, cToolCell::kDisabled},
        {"enabled again", 1, cToolCell::kSelected},
    };
    for (const auto& step : steps) {
        mSelector->EnableTool(kFirstToolCode, step.flag);
        EXPECT_EQ(mSelector->GetCell(0)->GetState(), step.state) << step.what;
        EXPECT_EQ(mSelector->GetSelectedIndex(), 0) << step.what;
    }
}

TEST_F(ToolPane, TheSamplesShowTheCurrentAttributes) {
    cToolPane& pane = *mTools->GetToolPane();
    EXPECT_TRUE(pane.HasIcons());
    const cRect fill = cToolPane::kFillSample;
    const LONG fx = (fill.left + fill.right) / 2, fy = (fill.top + fill.bottom) / 2;
    pane.Invalidate();
    pane.Update();
    EXPECT_EQ(PaneColorAt(fx, fy), RGB(255, 255, 255)) << "a white fill to begin with";
    EXPECT_EQ(PaneColorAt(5, 50), GetSysColor(COLOR_BTNFACE)) << "the pane's face";

    cDrawingAttributes attributes;
    attributes.fillColor = RGB(200, 0, 0);
    attributes.fillPattern = 2;
    attributes.lineColor = RGB(0, 0, 200);
    attributes.lineWidth = 3;
    pane.SetCurrentAttributes(attributes, 1, 1);
    pane.Update();
    EXPECT_EQ(PaneColorAt(fx, fy), RGB(200, 0, 0));
    EXPECT_EQ(PaneColorAt(30, 157), RGB(0, 0, 200)) << "the line sample's cross";
    EXPECT_FALSE(testkit::SaveWindowPng(pane.GetHandle(), "tool_pane").empty());

    // No fill and no line: an empty fill sample and no cross.
    attributes.fillPattern = kNoFill;
    attributes.lineStyle = kNoLine;
    pane.SetCurrentAttributes(attributes, 1, 1);
    pane.Update();
    EXPECT_EQ(PaneColorAt(fx, fy), GetSysColor(COLOR_BTNFACE)) << "nothing painted";
    EXPECT_EQ(PaneColorAt(30, 157), RGB(255, 255, 255));
    // Both flags 0: the attributes are taken, nothing is repainted.
    attributes.fillPattern = 2;
    pane.SetCurrentAttributes(attributes, 0, 0);
    pane.Update();
    EXPECT_EQ(pane.GetCurrentAttributes().fillPattern, 2);
    EXPECT_EQ(PaneColorAt(fx, fy), GetSysColor(COLOR_BTNFACE));
}
