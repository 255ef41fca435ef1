// The picture placement dialog driven headless: its choices reach the
// caller's settings on OK and change nothing on Cancel; the preview places
// the sample as the settings say.
#include "controls/picture/picture_format_pane.h"
#include "controls/picture/picture_options_dialog.h"
#include "controls/plain/control_build_flag.h"
#include "controls/plain/vantor_check_box.h"

#include "foundation/core/app_resources.h"
#include "foundation/persist/picture_fit.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds settings in one expression, so that the case tables below can hold them by value.
cPictureFit Fit(WORD mode, WORD across, WORD down, WORD fourth) {
    cPictureFit fit;
    fit.mFitMode = mode;
    fit.mHorizontalAlign = across;
    fit.mVerticalAlign = down;
    fit.mFourthSetting = fourth;
    return fit;
}

// Calls the static PlaceSample directly, so this test needs neither a window nor the resource
// library.
TEST(PictureFormatPane, PlacesTheSampleAsTheSettingsSay) {
    struct Case {
        const char* name;
        cPictureFit fit;
        cRect placed;
    };
    // The pane is 200x200 and the sample 100x50. At its own size, right and bottom, the offsets
    // are 200 - 100 = 100 and 200 - 50 = 150. The last case has alignments that would move a
    // smaller sample, to show that fitting to the frame ignores them.
    const Case cases[] = {
        {"keep ratio, centred", Fit(kFitKeepRatio, kAlignCentre, kAlignCentre, 0),
         cRect{0, 50, 200, 150}},
        {"keep size, right and bottom", Fit(kFitKeepSize, kAlignEnd, kAlignEnd, 0),
         cRect{100, 150, 200, 200}},
        {"keep size, left and top", Fit(kFitKeepSize, kAlignStart, kAlignStart, 0),
         cRect{0, 0, 100, 50}},
        {"fit to frame, whatever the alignments", Fit(kFitToFrame, kAlignEnd, kAlignCentre, 0),
         cRect{0, 0, 200, 200}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cPictureFormatPane::PlaceSample(c.fit, cPoint{200, 200}, cPoint{100, 50}),
                  c.placed)
            << c.name;
}

// The application's control factory as far as this dialog needs it.
class PictureApp : public cApplication {
public:
    explicit PictureApp(cResourceModule* module) : cApplication(nullptr, module) {}
    // Picks the C++ class by the class name in the template item; other names go to the base
    // factory. Without the first branch the dialog's ObjectCast would find no preview pane.
    cVisual* CreateControl(cDialogTemplateItem& item, WORD number) override {
        if (item.IsClass("cPictureFormatPane"))
            return Make<cPictureFormatPane>(item);
        if (item.IsClass("cVantorRadioButton"))
            return Make<cVantorRadioButton>(item);
        if (item.IsClass("cVantorCheckBox"))
            return Make<cVantorCheckBox>(item);
        return cApplication::CreateControl(item, number);
    }

private:
    // T needs the four-argument constructor that the controls here share: enclosing visual,
    // director, resources and item block.
    template <class T> static cVisual* Make(cDialogTemplateItem& item) {
        return new T(item.GetParam1(), item.GetParam2(), item.GetParam3(), item.GetParam4());
    }
};

// Gives each test the resource library, an application that can build the dialog's controls, and
// the build flag set to 1.
class PictureOptions : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here leaves SetUp early, but TearDown still runs; it then writes back the
        // initial 0 of mFlag.
        ASSERT_TRUE(win::EnsureWindowSystem());
        SetAppResourceModule(&library);
        // The program's controls as the application builds them.
        mFlag = cControlBuildFlag::Get();
        // Has to precede the building of a dialog, because the check box and radio buttons choose
        // their window style from the flag in their constructors.
        cControlBuildFlag::Set(1);
    }
    void TearDown() override {
        // The flag is process-wide, so without this the value 1 would leak into later tests of the
        // same program.
        cControlBuildFlag::Set(mFlag);
        SetAppResourceModule(nullptr);
    }
    // An id without a control gives a null window, which IsWindowEnabled also reports as not
    // enabled.
    static bool Enabled(testkit::Modal& modal, int id) {
        return IsWindowEnabled(GetDlgItem(modal.window(), id)) != 0;
    }
    // Declared before app, which takes its address: members are built in this order and destroyed
    // in reverse.
    cResourceModule library{cString("ZVWinRes.dll")};
    PictureApp app{&library};
    WORD mFlag = 0;
};

TEST_F(PictureOptions, ChoicesReachTheSettingsOnOKAndNothingChangesOnCancel) {
    struct Case {
        const char* name;
        cPictureFit start;
        std::function<void(testkit::Modal&)> choose;
        int button;
        cPictureFit wanted;
    };
    // Expects a dialog that starts fitted to the frame. Pressing 205 first is what enables the
    // alignment buttons that are pressed after it.
    auto ratioRightBottomChecked = [](testkit::Modal& m) {
        EXPECT_FALSE(Enabled(m, 200)) << "fitted to the frame: no alignments";
        EXPECT_FALSE(Enabled(m, 209));
        EXPECT_FALSE(Enabled(m, 212));
        m.press(205);
        EXPECT_TRUE(Enabled(m, 200)) << "keeping the ratio enables them";
        EXPECT_TRUE(Enabled(m, 213));
        m.press(210);
        m.press(213);
        m.setChecked(207, true);
    };
    // The first two cases run the same choices from the same start and differ only in the closing
    // button, 2 for OK and 3 for Cancel, so a different result can come only from that button.
    const Case cases[] = {
        {"confirmed", Fit(kFitToFrame, kAlignStart, kAlignStart, 0), ratioRightBottomChecked, 2,
         Fit(kFitKeepRatio, kAlignEnd, kAlignEnd, 1)},
        {"cancelled", Fit(kFitToFrame, kAlignStart, kAlignStart, 0), ratioRightBottomChecked, 3,
         Fit(kFitToFrame, kAlignStart, kAlignStart, 0)},
        {"fit to frame keeps the alignments chosen before",
         Fit(kFitKeepSize, kAlignCentre, kAlignCentre, 1),
         [](testkit::Modal& m) {
             EXPECT_TRUE(m.isChecked(209));
             EXPECT_TRUE(m.isChecked(212));
             EXPECT_TRUE(m.isChecked(204));
             EXPECT_TRUE(m.isChecked(207));
             // The centre buttons stay checked while they are disabled, and UpdateFromControls
             // skips them in this mode, so both alignments are expected to come back as centre.
             m.press(206);
             EXPECT_FALSE(Enabled(m, 208));
             m.setChecked(207, false);
         },
         2, Fit(kFitToFrame, kAlignCentre, kAlignCentre, 0)},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, declared before the dialog that keeps a pointer to it.
        cPictureFit settings = c.start;
        cPictureOptionsDlg dialog(&app, &settings, 1);
        bool shown = false;
        // The driver has to exist before Run, which does not return until the dialog is closed;
        // the lambda makes the choices and closes it.
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            shown = true;
            EXPECT_EQ(modal.kind(), testkit::Modal::Kind::ClassDialog);
            c.choose(modal);
            testkit::Pump();
            testkit::SaveWindowPng(modal.window(), "picture_options");
            modal.press(c.button);
        });
        EXPECT_EQ(dialog.Run(), c.button) << c.name;
        // Without this check, a lambda that was not called would leave its own expectations
        // unnoticed.
        EXPECT_TRUE(shown) << c.name;
        EXPECT_EQ(driver.unanswered(), 0) << c.name;
        EXPECT_EQ(settings.mFitMode, c.wanted.mFitMode) << c.name;
        EXPECT_EQ(settings.mHorizontalAlign, c.wanted.mHorizontalAlign) << c.name;
        EXPECT_EQ(settings.mVerticalAlign, c.wanted.mVerticalAlign) << c.name;
        EXPECT_EQ(settings.mFourthSetting, c.wanted.mFourthSetting) << c.name;
    }
}

TEST_F(PictureOptions, ThePreviewShowsTheSampleAsChosen) {
    // Alignments 0 and 0 mean left and top, so at its own size the sample moves away from the
    // corner that is measured below.
    cPictureFit settings = Fit(kFitToFrame, 0, 0, 0);
    cPictureOptionsDlg dialog(&app, &settings, 1);
    auto* preview = ObjectCast<cPictureFormatPane>(dialog.GetItem(202));
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->GetSample(), nullptr) << "sample bitmap 735";
    const cRect bounds = preview->GetBounds();
    // Reads the pixel from the pane's own window, so the coordinates are those of GetBounds. The
    // device context is released at every call.
    auto pixel = [&](LONG x, LONG y) {
        HDC dc = GetDC(preview->GetHandle());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(preview->GetHandle(), dc);
        return c;
    };
    COLORREF corner = 0, kept = 0;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        testkit::Pump();
        // Two pixels in from the right and bottom edges, a point that the sample covers only while
        // it is stretched over the pane.
        corner = pixel(bounds.right - 2, bounds.bottom - 2); // fitted: the sample's corner
        modal.press(204);                                    // its own size at the top left
        // Pressing the button only invalidates the preview; the repaint has to be processed before
        // the pixel is read again.
        testkit::Pump();
        kept = pixel(bounds.right - 2, bounds.bottom - 2);
        testkit::SaveWindowPng(modal.window(), "picture_options_keep_size");
        modal.press(3);
    });
    dialog.Run();
    EXPECT_NE(corner, kept) << "the preview follows the choice";
    // Holds only if the repaint erases the stretched sample first, which is what the erase flag in
    // UpdateFromControls asks for.
    EXPECT_EQ(kept, cColor::ToRGB(preview->GetBackColor()));
}

TEST_F(PictureOptions, TheFourthSettingIsOnlyOfferedWhenAllowed) {
    // Starts with 1 because the box is left unset when it is not offered: if OK read it anyway,
    // the setting would turn into 0 and the last check would fail.
    cPictureFit settings = Fit(kFitKeepSize, 0, 0, 1);
    cPictureOptionsDlg dialog(&app, &settings, 0);
    testkit::ModalDriver driver([](testkit::Modal& modal) {
        EXPECT_FALSE(Enabled(modal, 207));
        modal.press(2);
    });
    EXPECT_EQ(dialog.Run(), 2);
    EXPECT_EQ(settings.mFourthSetting, 1) << "not offered, not changed";
}

} // namespace
