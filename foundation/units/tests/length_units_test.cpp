// Units of length: the unit the preferences set, the conversions between
// screen pixels, layout units and inches at 96 and at 120 pixels per inch,
// the text form of lengths, and the length, point and rectangle classes.
#include <gtest/gtest.h>

#include "foundation/units/layout_geometry.h"
#include "foundation/units/length_units.h"
#include "foundation/units/tests/units_at.h"

#include <limits>

using foundationtest::UnitsAt;

namespace {

TEST(LengthUnits, StartUpSetsTheUnitSuffixesAndResolutions) {
    UnitsAt units(96, kUnitCentimetres);
    EXPECT_EQ(GetLengthUnit(), kUnitCentimetres);
    EXPECT_EQ(UnitSuffix(kUnitCentimetres).Str(), "cm");
    EXPECT_EQ(UnitSuffix(kUnitInches).Str(), "\"");
    EXPECT_DOUBLE_EQ(UnitFactor(kUnitCentimetres), 2.54);
    EXPECT_DOUBLE_EQ(UnitFactor(kUnitInches), 1.0);
    EXPECT_EQ(GetReferenceResolution().x, 96);
    EXPECT_EQ(GetReferenceResolution().y, 96);
    EXPECT_EQ(GetDisplayResolution().x, 96);
    EXPECT_EQ(GetDisplayResolution().y, 96);

    SetLengthUnit(kUnitInches);
    EXPECT_EQ(GetLengthUnit(), kUnitInches);
    // Only the two units exist; anything else counts as inches.
    SetLengthUnit(7);
    EXPECT_EQ(GetLengthUnit(), kUnitInches);
}

TEST(LengthUnits, TheDisplayResolutionIsReadAtStartUpPerAxis) {
    UnitsAt units(120, 96);
    EXPECT_EQ(GetDisplayResolution().x, 120);
    EXPECT_EQ(GetDisplayResolution().y, 96);
    // Any axis code other than 0 is the vertical one.
    EXPECT_EQ(ScreenToLayout(120, 0).GetValue(), 3072);
    EXPECT_EQ(ScreenToLayout(120, 1).GetValue(), 3840);
    EXPECT_EQ(ScreenToLayout(120, 7).GetValue(), 3840);
    EXPECT_EQ(ScreenToLayout(120, 7).GetAxis(), 7);
}

TEST(LengthUnits, PixelsAndLayoutUnits) {
    struct Case {
        int dpi;
        LONG pixels;
        LONG layout;     // ScreenToLayout(pixels)
        LONG fromLayout; // layout value given to LayoutToScreen
        LONG back;       // its answer
    };
    const Case cases[] = {
        // At 96 both ways are exact: times 32, and divided by 32 truncating.
        {96, 5, 160, 160, 5},
        {96, -7, -224, 31, 0},
        {96, 0, 0, -31, 0},
        {96, 1, 32, -33, -1},
        // At 120, 120 pixels are one inch: 96 reference pixels, 3,072 units.
        {120, 120, 3072, 3072, 120},
        {120, 2, 64, 64, 3},       // 2 x 0.8 + 0.5 = 2.1 gives 2; 2 x 1.25 + 0.5 = 3.0 gives 3
        {120, 3, 64, 96, 4},       // 2.4 + 0.5 gives 2; 3.75 + 0.5 = 4.25 gives 4
        {120, -3, -32, -96, -3},   // -2.4 + 0.5 = -1.9 gives -1; -3.75 + 0.5 gives -3
        {120, -13, -288, -64, -2}, // -10.4 + 0.5 = -9.9 gives -9: a half up, not away from 0
        {120, -7, -160, -160, -5}, // -5.6 + 0.5 = -5.1 gives -5; -6.25 + 0.5 = -5.75 gives -5
        // The half is added before truncating toward zero, so negatives round
        // up: at 110 pixels per inch -3 pixels are -2.6 reference pixels, -2.
        {110, -3, -64, -64, -1},
    };
    for (const Case& c : cases) {
        UnitsAt units(c.dpi);
        EXPECT_EQ(ScreenToLayout(c.pixels, kAxisHorizontal).GetValue(), c.layout)
            << c.dpi << " dpi, " << c.pixels << " pixels";
        EXPECT_EQ(ScreenToLayout(c.pixels, kAxisVertical).GetValue(), c.layout);
        EXPECT_EQ(LayoutToScreen(c.fromLayout, kAxisHorizontal).GetValue(), c.back)
            << c.dpi << " dpi, " << c.fromLayout << " units";
        EXPECT_EQ(LayoutToScreen(c.fromLayout, kAxisVertical).GetAxis(), kAxisVertical);
    }
}

TEST(LengthUnits, HugeValuesStayDefined) {
    UnitsAt units(120);
    // A stored value far out of range converts without undefined arithmetic.
    const LONG big = std::numeric_limits<LONG>::max();
    EXPECT_EQ(LayoutToScreen(big, kAxisHorizontal).GetValue(),
              static_cast<LONG>((big / 32) * 1.25 + 0.5));
    EXPECT_EQ(InchesToScreen(1e300, kAxisHorizontal).GetValue(), big);
    EXPECT_EQ(InchesToScreen(-1e300, kAxisHorizontal).GetValue(), std::numeric_limits<LONG>::min());
}

TEST(LengthUnits, InchesAndPixels) {
    struct Case {
        int dpi;
        double inches;
        LONG pixels;
    };
    const Case cases[] = {
        {96, 0.3, 28}, // 28.8 truncated, no half added
        {96, 1.0, 96}, {120, 1.0, 120}, {120, 0.3, 36}, {120, -0.3, -36},
    };
    for (const Case& c : cases) {
        UnitsAt units(c.dpi);
        EXPECT_EQ(InchesToScreen(c.inches, kAxisVertical).GetValue(), c.pixels)
            << c.dpi << " dpi, " << c.inches << " in";
        EXPECT_DOUBLE_EQ(ScreenToInches(c.dpi, kAxisHorizontal).GetValue(), 1.0);
    }
}

TEST(LengthUnits, InternalLengthsAreLayoutUnitsWhateverTheDisplay) {
    UnitsAt units(120);
    const struct {
        double inches;
        WORD axis;
        LONG internal;
    } cases[] = {
        {1.0, kAxisHorizontal, 3072},
        {1.25, kAxisVertical, 3840},
        {0.0001, kAxisHorizontal, 0},
        {-0.5, kAxisVertical, -1536},
        {1e300, kAxisHorizontal, std::numeric_limits<LONG>::max()},
    };
    for (const auto& c : cases) {
        const cLayoutLength internal = ToInternalLength(cLength(c.inches, c.axis));
        EXPECT_EQ(internal.GetValue(), c.internal) << c.inches;
        EXPECT_EQ(internal.GetAxis(), c.axis) << c.inches;
    }
    const cLength back = ToUserLength(cLayoutLength(3840, kAxisVertical));
    EXPECT_DOUBLE_EQ(back.GetValue(), 1.25);
    EXPECT_EQ(back.GetAxis(), kAxisVertical);
}

TEST(LengthUnits, TextForm) {
    UnitsAt units(96);
    struct Case {
        double inches;
        WORD unit;
        bool withSuffix;
        const char* text;
    };
    const Case cases[] = {
        {1.0, kUnitCentimetres, true, "2.54cm"},   {1.0, kUnitCentimetres, false, "2.54"},
        {1.0, kUnitInches, true, "1.00\""},        {2.0, kUnitCentimetres, true, "5.08cm"},
        {2.0, kUnitInches, true, "2.00\""},        {0.123456, kUnitInches, false, "0.12346"},
        {-0.5, kUnitCentimetres, true, "-1.27cm"},
    };
    for (const Case& c : cases) {
        cString text("left over");
        LengthToText(cLength(c.inches, kAxisHorizontal), c.unit, c.withSuffix, 2, 5, text);
        EXPECT_EQ(text.Str(), c.text) << c.inches;
        // What is written reads back to the same length within its precision.
        if (!c.withSuffix) {
            EXPECT_NEAR(LengthFromText(text, kAxisHorizontal, c.unit).GetValue(), c.inches, 1e-5);
        }
    }
    // The current unit is used when none is given.
    SetLengthUnit(kUnitCentimetres);
    cString text;
    LengthToText(cLength(1.0, kAxisVertical), true, 2, 5, text);
    EXPECT_EQ(text.Str(), "2.54cm");
    UnitValueToText(2.54, true, 2, 5, text);
    EXPECT_EQ(text.Str(), "2.54cm");
    UnitValueToText(3.0, kUnitInches, true, 2, 5, text);
    EXPECT_EQ(text.Str(), "3.00\"");
}

TEST(LengthUnits, TextToLength) {
    UnitsAt units(96);
    struct Case {
        const char* text;
        WORD unit;
        double inches;
    };
    const Case cases[] = {
        {"2.54", kUnitCentimetres, 1.0},
        {"2.54", kUnitInches, 2.54},
        {" 5.08 ", kUnitCentimetres, 2.0},
        {"-1", kUnitInches, -1.0},
        // The number check refuses suffixes and empty texts: 0 inches.
        {"3cm", kUnitCentimetres, 0.0},
        {"1\"", kUnitInches, 0.0},
        {"", kUnitInches, 0.0},
        {"abc", kUnitCentimetres, 0.0},
    };
    for (const Case& c : cases) {
        const cLength length = LengthFromText(cString(c.text), kAxisVertical, c.unit);
        EXPECT_DOUBLE_EQ(length.GetValue(), c.inches) << '"' << c.text << '"';
        EXPECT_EQ(length.GetAxis(), kAxisVertical);
    }
    // ParseNumber takes the leading number without the check.
    EXPECT_DOUBLE_EQ(ParseNumber(cString("3cm")), 3.0);
    EXPECT_DOUBLE_EQ(ParseNumber(cString("x")), 0.0);
    EXPECT_DOUBLE_EQ(LengthToUnitValue(cLength(2.0, 0), kUnitCentimetres), 5.08);
    EXPECT_DOUBLE_EQ(LengthFromUnitValue(5.08, 1, kUnitCentimetres).GetValue(), 2.0);
}

TEST(LengthClasses, ConvertAsTheUnitsDo) {
    UnitsAt units(120, kUnitCentimetres);
    // One inch on the vertical axis is the display's vertical resolution.
    cScreenLength screen(cLength(1.0, kAxisVertical));
    EXPECT_EQ(screen, cScreenLength(120, kAxisVertical));
    cLayoutLength layout;
    screen.ToLayout(layout);
    EXPECT_EQ(layout, cLayoutLength(3072, kAxisVertical));
    cScreenLength back;
    layout.ToScreen(back);
    EXPECT_EQ(back, screen);
    cLength inches(cScreenLength(60, kAxisHorizontal));
    EXPECT_EQ(inches, cLength(0.5, kAxisHorizontal));
    inches = cScreenLength(240, kAxisVertical);
    EXPECT_EQ(inches, cLength(2.0, kAxisVertical));

    cString text;
    inches.ToText(text, true, 2, 5);
    EXPECT_EQ(text.Str(), "5.08cm");
    inches.ToText(kUnitInches, text, false, 2, 5);
    EXPECT_EQ(text.Str(), "2.00");
    EXPECT_DOUBLE_EQ(inches.ToUnitValue(), 5.08);
    EXPECT_DOUBLE_EQ(inches.ToUnitValue(kUnitInches), 2.0);

    // Text that is no number leaves 0 inches on the length's own axis.
    cLength typed(4.0, kAxisVertical);
    typed.FromText(cString("wide"));
    EXPECT_EQ(typed, cLength(0.0, kAxisVertical));
    typed.FromText(cString("2.54"));
    EXPECT_EQ(typed, cLength(1.0, kAxisVertical));
    typed.FromText(cString("2.54"), kUnitInches);
    EXPECT_DOUBLE_EQ(typed.GetValue(), 2.54);
    typed.FromUnitValue(1.27);
    EXPECT_DOUBLE_EQ(typed.GetValue(), 0.5);
    typed.FromUnitValue(3.0, kUnitInches);
    EXPECT_EQ(typed, cLength(3.0, kAxisVertical));
}

TEST(LayoutGeometry, RectanglesAndPointsThroughLayoutUnits) {
    struct Case {
        int dpi;
        cRect screen;
        cRect layout;
        cRect back;
    };
    const Case cases[] = {
        {96, {2, 4, 10, -6}, {64, 128, 320, -192}, {2, 4, 10, -6}},
        // At 120 an edge at 2 pixels is written as 64 units and read back at 3.
        {120, {2, 3, 7, 120}, {64, 64, 192, 3072}, {3, 3, 8, 120}},
    };
    for (const Case& c : cases) {
        UnitsAt units(c.dpi);
        const cLayoutRect layout(c.screen);
        EXPECT_EQ(static_cast<const cRect&>(layout), c.layout) << c.dpi;
        const cScreenRect back(layout);
        EXPECT_EQ(static_cast<const cRect&>(back), c.back) << c.dpi;
        cRect into;
        RectToLayout(into, c.screen);
        EXPECT_EQ(into, c.layout);
        RectToScreen(into, c.layout);
        EXPECT_EQ(into, c.back);

        const cPoint screenPoint{c.screen.left, c.screen.bottom};
        const cLayoutPoint layoutPoint(screenPoint);
        EXPECT_EQ(static_cast<const cPoint&>(layoutPoint),
                  (cPoint{c.layout.left, c.layout.bottom}));
        const cScreenPoint backPoint(layoutPoint);
        EXPECT_EQ(static_cast<const cPoint&>(backPoint), (cPoint{c.back.left, c.back.bottom}));
        cPoint p;
        PointToLayout(p, screenPoint);
        PointToScreen(p, p);
        EXPECT_EQ(p, (cPoint{c.back.left, c.back.bottom}));
    }
}

} // namespace
