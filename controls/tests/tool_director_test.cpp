// The tool director's window is the main window's child 10000, and the
// director keeps the palette and the selections the documents give it.
#include "controls/tool_director.h"

#include "platform/ostrel/visual/window.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Creates a tool director on a visible main window and checks its child window, its starting state
// and the selections and palette number it remembers. The director and the main window may be
// destroyed in either order, and the last two tests take one order each.
class ToolDirector : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }
    std::unique_ptr<cWindow> frame = std::make_unique<cWindow>(
        nullptr, cString("Tools"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 400, 300});
};

TEST_F(ToolDirector, WindowIsTheMainWindowsChild10000ShownOnlyWhenAsked) {
    cToolDirector director(nullptr, nullptr, 10000, 3, frame.get());
    // Looks the strip up by its child id in the main window, so finding it proves both the parent
    // and the id.
    HWND strip = GetDlgItem(frame->GetHandle(), kToolWindowId);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip, director.GetToolWindow()->GetHandle());
    EXPECT_EQ(GetParent(strip), frame->GetHandle());
    // IsWindowVisible also needs the parents to be visible. The frame is, so the answer depends on
    // the strip alone.
    EXPECT_FALSE(IsWindowVisible(strip));
    director.Show(1);
    EXPECT_TRUE(IsWindowVisible(strip));
    director.Show(0);
    EXPECT_FALSE(IsWindowVisible(strip));
    EXPECT_EQ(director.GetResourceId(), 10000);
    EXPECT_EQ(director.GetFlags(), 3);
}

TEST_F(ToolDirector, StartsWithNoDocumentViewOrPalette) {
    cToolDirector director(nullptr, nullptr, 10000, 3, frame.get());
    EXPECT_EQ(director.mCurrentDocument, nullptr);
    EXPECT_EQ(director.mRememberedView, nullptr);
    EXPECT_EQ(director.mCurrentPalette, 0);
    for (WORD pane : {WORD{0x4846}, WORD{0x4848}, WORD{0x4849}, kModeToolPane})
        EXPECT_EQ(director.GetToolPane(pane), nullptr) << pane;
}

TEST_F(ToolDirector, KeepsTheLastSelectionOfEachPaneAndTheCurrentPalette) {
    cToolDirector director(nullptr, nullptr, 10000, 3, frame.get());
    // A pane that was never given a command answers 0, the same as one whose selection was
    // cleared.
    EXPECT_EQ(director.GetSelectedToolCommand(kModeToolPane), 0);
    director.SelectToolCommand(kModeToolPane, 12802);
    director.SelectToolCommand(0x4833, 0x2917);
    EXPECT_EQ(director.GetSelectedToolCommand(kModeToolPane), 12802);
    EXPECT_EQ(director.GetSelectedToolCommand(0x4833), 0x2917);
    // Clears one pane only; the selection of 0x4833 has to survive it.
    director.SelectToolCommand(kModeToolPane, 0);
    EXPECT_EQ(director.GetSelectedToolCommand(kModeToolPane), 0);
    EXPECT_EQ(director.GetSelectedToolCommand(0x4833), 0x2917);

    director.BuildToolPalette(kDefaultToolPalette);
    EXPECT_EQ(director.mCurrentPalette, kDefaultToolPalette);
    director.BuildToolPalette(700);
    EXPECT_EQ(director.mCurrentPalette, 700);
}

TEST_F(ToolDirector, OutlivesItsMainWindow) {
    auto director = std::make_unique<cToolDirector>(nullptr, nullptr, 10000, 3, frame.get());
    // Destroys the main window and with it the strip, after which the director must answer null
    // and accept Show without effect.
    frame.reset();
    EXPECT_EQ(director->GetToolWindow(), nullptr);
    director->Show(1); // nothing left to show
    director.reset();
}

TEST_F(ToolDirector, TakesItsWindowAlongWhenDeletedFirst) {
    auto director = std::make_unique<cToolDirector>(nullptr, nullptr, 10000, 3, frame.get());
    ASSERT_NE(GetDlgItem(frame->GetHandle(), kToolWindowId), nullptr);
    // The opposite order: the strip has to vanish both from the Win32 child windows and from the
    // frame's own list of children.
    director.reset();
    EXPECT_EQ(GetDlgItem(frame->GetHandle(), kToolWindowId), nullptr);
    EXPECT_TRUE(frame->GetChildren().empty());
}

} // namespace
