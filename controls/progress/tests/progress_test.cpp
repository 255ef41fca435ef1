// The thermometer and the barber pole as pictures, and the progress dialog
// of an index rebuild showing the thermometer's percentage.
#include "controls/progress/barber_pole.h"
#include "controls/progress/thermometer.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/status_dialog.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/bitmap.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/display.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr COLORREF kBar = RGB(0, 0, 255);

class Progress : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        frame = std::make_unique<cWindow>(nullptr, cString("Progress"),
                                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 260, 120});
        // 200 x 40: R2 (5, 5, 195, 35), the well R3 (6, 6, 194, 34).
        block.rect = cRect{10, 10, 210, 50};
        block.id = 100;
        block.style = WS_CHILD | WS_VISIBLE;
        block.title = cString("%%1%");
        block.params.barColor = kBar;
        block.params.barTextColor = RGB(0, 0, 0);
    }
    void Paint(cPane& pane) {
        pane.Invalidate();
        pane.Update();
    }

    std::unique_ptr<cWindow> frame;
    cDialogItemBlock block;
};

TEST_F(Progress, ThermometerShowsItsPercentageHeldToItsBounds) {
    cThermometer thermometer(frame.get(), nullptr, nullptr, &block);
    EXPECT_EQ(thermometer.GetShownText().Str(), "0%");
    EXPECT_EQ(thermometer.GetWell(), (cRect{6, 6, 194, 34}));
    const HWND h = thermometer.GetHandle();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    struct Case {
        SHORT given;
        SHORT shown;
        const char* text;
        LONG barRight; // 6 + 188 x shown / 100
    };
    const Case cases[] = {
        {0, 0, "0%", 6},         {50, 50, "50%", 100}, {100, 100, "100%", 194},
        {150, 100, "100%", 194}, {-5, 0, "0%", 6},
    };
    for (const Case& c : cases) {
        thermometer.SetPercent(c.given);
        Paint(thermometer);
        const std::string name = "thermometer_" + std::to_string(c.given);
        testkit::SaveWindowPng(h, name);
        EXPECT_EQ(thermometer.GetPercent(), c.shown) << name;
        EXPECT_EQ(thermometer.GetShownText().Str(), c.text) << name;
        // A row of the well above the text.
        if (c.barRight > 6) {
            EXPECT_EQ(testkit::WindowPixel(h, 6, 8), kBar) << name;
            EXPECT_EQ(testkit::WindowPixel(h, c.barRight - 1, 8), kBar) << name;
        } else {
            EXPECT_EQ(testkit::WindowPixel(h, 6, 8), face)
                << name << ": the whole well is background";
        }
        if (c.barRight < 194) {
            EXPECT_EQ(testkit::WindowPixel(h, c.barRight, 8), face) << name;
        }
        // The bar stays inside the well.
        EXPECT_NE(testkit::WindowPixel(h, 194, 8), kBar) << name;
        EXPECT_NE(testkit::WindowPixel(h, 5, 8), kBar) << name;
    }
    // The frame: outlined in the frame colour, raised outside, sunken inside.
    EXPECT_EQ(testkit::WindowPixel(h, 0, 0), cColor::ToRGB(StandardColor(8)));
    EXPECT_EQ(testkit::WindowPixel(h, 1, 20), cColor::ToRGB(StandardColor(0)));
    EXPECT_EQ(testkit::WindowPixel(h, 198, 20), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(testkit::WindowPixel(h, 5, 20), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(testkit::WindowPixel(h, 194, 20), cColor::ToRGB(StandardColor(0)));
}

TEST_F(Progress, ANewTextShowsAtTheNextChangeOfThePercentage) {
    cThermometer thermometer(frame.get(), nullptr, nullptr, &block);
    thermometer.SetPercent(20);
    thermometer.SetText(cString("Done %%1 of 100"));
    EXPECT_EQ(thermometer.GetShownText().Str(), "20%");
    thermometer.SetPercent(20);
    EXPECT_EQ(thermometer.GetShownText().Str(), "20%") << "the same value changes nothing";
    thermometer.SetPercent(30);
    EXPECT_EQ(thermometer.GetShownText().Str(), "Done 30 of 100");
}

// A picture of ten columns, column n in the colour (20 n, 0, 255 - 20 n).
std::unique_ptr<cBitmap> Columns() {
    auto bitmap = std::make_unique<cBitmap>(10, 4);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap->GetHandle());
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 4; ++y)
            SetPixel(memory, x, y, RGB(20 * x, 0, 255 - 20 * x));
    SelectObject(memory, old);
    DeleteDC(memory);
    return bitmap;
}

COLORREF Column(int n) {
    return RGB(20 * n, 0, 255 - 20 * n);
}

TEST_F(Progress, BarberPoleMovesOneColumnEveryThirdTick) {
    auto picture = Columns();
    cBarberPole pole(frame.get(), nullptr, nullptr, &block);
    pole.SetImage(picture.get());
    const HWND h = pole.GetHandle();
    // Usable 188 x 28 from (6, 6): 18 pixels a column, 8 left over.
    Paint(pole);
    testkit::SaveWindowPng(h, "barber_pole_0");
    EXPECT_EQ(testkit::WindowPixel(h, 7, 20), Column(0));
    EXPECT_EQ(testkit::WindowPixel(h, 193, 20), Column(9));
    for (int tick = 1; tick <= 2; ++tick) {
        pole.Tick();
        EXPECT_EQ(pole.GetOffset(), 0) << "tick " << tick;
    }
    pole.Tick();
    EXPECT_EQ(pole.GetOffset(), 1);
    Paint(pole);
    testkit::SaveWindowPng(h, "barber_pole_1");
    // The last column before the split at 6 + 18 + 4, the picture after it.
    EXPECT_EQ(testkit::WindowPixel(h, 7, 20), Column(9));
    EXPECT_EQ(testkit::WindowPixel(h, 27, 20), Column(9));
    EXPECT_EQ(testkit::WindowPixel(h, 29, 20), Column(0));
    // Drawn again with no tick between: the picture is not drawn again.
    HDC dc = GetDC(h);
    SetPixel(dc, 50, 20, RGB(1, 2, 3));
    ReleaseDC(h, dc);
    Paint(pole);
    EXPECT_EQ(testkit::WindowPixel(h, 50, 20), RGB(1, 2, 3));
    // After ten steps the picture is back where it started.
    for (int tick = 0; tick < 27; ++tick)
        pole.Tick();
    EXPECT_EQ(pole.GetOffset(), 0);
    pole.SetTicksPerStep(0);
    pole.Tick();
    EXPECT_EQ(pole.GetOffset(), 1) << "with 0 ticks per step every tick moves";
}

// A picture given after the pole was first drawn without one, or given
// anew, is laid out by its own width and shown from its first column.
TEST_F(Progress, BarberPoleTakesAPictureGivenAfterItsFirstDrawing) {
    cBarberPole pole(frame.get(), nullptr, nullptr, &block);
    const HWND h = pole.GetHandle();
    Paint(pole); // laid out with no picture, and no column to step by
    auto picture = Columns();
    pole.SetImage(picture.get());
    Paint(pole);
    EXPECT_EQ(testkit::WindowPixel(h, 7, 20), Column(0));
    EXPECT_EQ(testkit::WindowPixel(h, 193, 20), Column(9)) << "stretched across the well";
    for (int tick = 0; tick < 6; ++tick)
        pole.Tick();
    ASSERT_EQ(pole.GetOffset(), 2);
    auto again = Columns();
    pole.SetImage(again.get());
    EXPECT_EQ(pole.GetOffset(), 0);
    Paint(pole);
    EXPECT_EQ(testkit::WindowPixel(h, 7, 20), Column(0));
}

// The application's control factory as far as the progress dialogs need it.
class ThermometerApp : public cApplication {
public:
    explicit ThermometerApp(cResourceModule* module) : cApplication(nullptr, module) {}
    cVisual* CreateControl(cDialogTemplateItem& item, WORD number) override {
        if (item.IsClass("cThermometer"))
            return new cThermometer(item.GetParam1(), item.GetParam2(), item.GetParam3(),
                                    item.GetParam4());
        return cApplication::CreateControl(item, number);
    }
};

TEST_F(Progress, IndexRebuildDialogShowsThePercentage) {
    cResourceModule library(cString("ZVWinRes.dll"));
    SetAppResourceModule(&library);
    ThermometerApp app(&library);
    {
        // The index rebuild's progress dialog, template 31652.
        cStatusDlg dialog(&app, 31652, 0, 0);
        auto* thermometer = ObjectCast<cThermometer>(dialog.GetItem(cStatusDlg::kThermometerId));
        ASSERT_NE(thermometer, nullptr);
        EXPECT_EQ(thermometer->GetTextTemplate().Str(), "%%1%");
        dialog.Show();
        dialog.Update(37);
        EXPECT_EQ(thermometer->GetPercent(), 37);
        EXPECT_EQ(thermometer->GetShownText().Str(), "37%");
        dialog.Update(250);
        EXPECT_EQ(thermometer->GetPercent(), 100);
        // The bar in the colour of the dialogs' control parameters.
        testkit::Pump();
        EXPECT_EQ(testkit::WindowPixel(thermometer->GetHandle(), thermometer->GetWell().left + 1,
                                       thermometer->GetWell().top + 1),
                  RGB(96, 160, 255));
        testkit::SaveWindowPng(dialog.GetWindow()->GetHandle(), "progress_dialog_index");
    }
    SetAppResourceModule(nullptr);
}

} // namespace
