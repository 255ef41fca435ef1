// The program's unit of length, as the preferences set it.
#include <gtest/gtest.h>

#include "shell/length_units.h"

namespace {

TEST(LengthUnits, StartUpSetsTheUnitSuffixesAndResolutions) {
    InitLengthUnits(kUnitCentimetres);
    EXPECT_EQ(GetLengthUnit(), kUnitCentimetres);
    EXPECT_EQ(UnitSuffix(kUnitCentimetres).Str(), "cm");
    EXPECT_EQ(UnitSuffix(kUnitInches).Str(), "\"");
    EXPECT_DOUBLE_EQ(UnitFactor(kUnitCentimetres), 2.54);
    EXPECT_DOUBLE_EQ(UnitFactor(kUnitInches), 1.0);
    EXPECT_EQ(GetReferenceResolution().x, 96);
    EXPECT_EQ(GetReferenceResolution().y, 96);
    EXPECT_GT(GetDisplayResolution().x, 0);
    EXPECT_GT(GetDisplayResolution().y, 0);

    SetLengthUnit(kUnitInches);
    EXPECT_EQ(GetLengthUnit(), kUnitInches);
    // Only the two units exist; anything else counts as inches.
    SetLengthUnit(7);
    EXPECT_EQ(GetLengthUnit(), kUnitInches);
}

} // namespace
