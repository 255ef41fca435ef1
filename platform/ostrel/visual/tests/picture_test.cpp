// Pictures recorded by drawing into a recorder pane and played into a pane,
// and the class library's font dialog driven headless.
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/font_dialog.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/picture.h"
#include "platform/ostrel/visual/picture_recorder.h"
#include "platform/ostrel/visual/tool_selection.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/display.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"

#include "platform/ostrel/visual/tests/drawing_pane.h"

#include <gtest/gtest.h>

namespace {

using PlayingPane = DrawingPaneOf<cPane>;

class Pictures : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }
    cWindow frame{nullptr, cString("Pictures"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  cRect{0, 0, 300, 200}};
};

TEST_F(Pictures, WhatIsDrawnIntoARecorderPlaysIntoAnyRectangle) {
    // A picture of the frame (100, 100) to (120, 110): its left half red.
    cPicture picture;
    {
        // The recorder lives in its own block, so the picture is played after the recorder is
        // gone: the metafile taken from it must not depend on it.
        cPictureRecorder recorder(cRect{100, 100, 120, 110});
        EXPECT_EQ(recorder.GetBounds(), (cRect{100, 100, 120, 110}));
        recorder.FillRect(cRect{100, 100, 110, 110}, RGB(255, 0, 0));
        // Taking the metafile hands it over, and a second call answers null.
        picture.SetMetaFile(recorder.TakeMetaFile());
        EXPECT_EQ(recorder.TakeMetaFile(), nullptr) << "taken once";
    }
    ASSERT_NE(picture.GetMetaFile(), nullptr);
    // The frame matches the recorder's bounds and is what gets stretched over the target: 20 by 10
    // onto 40 by 20, a factor of 2. The red edge at x 110 lands at 10 + (110 - 100) * 2 = 30.
    picture.SetFrame(cRect{100, 100, 120, 110});
    PlayingPane pane(&frame, cRect{0, 0, 200, 100});
    pane.SetBackColor(RGB(255, 255, 255));
    bool played = false;
    // The result is stored and checked after Update, since the drawing runs during the paint.
    pane.draw = [&](cPane& p) { played = p.DrawPicture(picture, cRect{10, 10, 50, 30}); };
    pane.Invalidate();
    pane.Update();
    EXPECT_TRUE(played);
    // Twice the size at (10, 10): red from 10 to 30, white from 30 to 50.
    EXPECT_EQ(testkit::WindowPixel(pane.GetHandle(), 11, 11), RGB(255, 0, 0));
    // The pixels sit close to the edges: 29 is the last red column and the last row of the target,
    // 31 is just past the red half, and 9 is left of the target.
    EXPECT_EQ(testkit::WindowPixel(pane.GetHandle(), 29, 29), RGB(255, 0, 0));
    EXPECT_EQ(testkit::WindowPixel(pane.GetHandle(), 31, 20), RGB(255, 255, 255));
    EXPECT_EQ(testkit::WindowPixel(pane.GetHandle(), 9, 20), RGB(255, 255, 255));
    // Nothing to play: nothing drawn.
    cPicture empty;
    EXPECT_FALSE(pane.DrawPicture(empty, cRect{0, 0, 10, 10}));
}

TEST_F(Pictures, FontDialogChangesTheFontAndColourOnlyWhenConfirmed) {
    cFont font(cString("DejaVu Sans"), 12, 0);
    // The button is what the script presses; the fields after it are what the font, the dialog's
    // colour and the result must be afterwards.
    struct Case {
        const char* name;
        int button;
        const char* face;
        WORD size;
        WORD style;
        DWORD color;
        WORD result;
    };
    const Case cases[] = {
        {"confirmed", IDOK, "DejaVu Serif", 14, kFontBold, RGB(0, 0, 255), kCommandOK},
        {"cancelled", IDCANCEL, "DejaVu Sans", 12, 0, kColorWindowText, kCommandCancel},
    };
    // Both cases make the same edits and differ only in the button, so the cancelled one shows
    // that edits already typed in are dropped.
    for (const Case& c : cases) {
        cFont edited(cString("DejaVu Sans"), 12, 0);
        cFontDialog dialog(nullptr, &edited);
        dialog.SetColor(kColorWindowText);
        // The driver must exist before Run, which doesn't return until the dialog is closed. The
        // callback fills the face, style, size and colour boxes in that order, then presses the
        // button.
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            modal.setItemText(cmb1, "DejaVu Serif");
            modal.setItemText(cmb2, "Bold");
            modal.setItemText(cmb3, "14");
            modal.setItemText(cmb4, "Blue");
            modal.press(c.button);
        });
        EXPECT_EQ(dialog.Run(), c.result) << c.name;
        EXPECT_EQ(dialog.GetResult(), c.result) << c.name;
        EXPECT_EQ(edited.GetFace().Str(), c.face) << c.name;
        EXPECT_EQ(edited.GetSize(), c.size) << c.name;
        EXPECT_EQ(edited.GetStyle(), c.style) << c.name;
        EXPECT_EQ(dialog.GetColor(), c.color) << c.name;
    }
    // Confirmed unchanged, the colour keeps its value (a standard colour).
    cFontDialog unchanged(nullptr, &font);
    unchanged.SetColor(kColorWindowText);
    // Presses OK without touching a field, so the font's size and the colour constant must come
    // back as they went in.
    testkit::ModalDriver driver([](testkit::Modal& modal) { modal.press(IDOK); });
    EXPECT_EQ(unchanged.Run(), kCommandOK);
    EXPECT_EQ(unchanged.GetColor(), kColorWindowText);
    EXPECT_EQ(font.GetSize(), 12);
}

} // namespace
