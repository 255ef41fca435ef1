#pragma once
// For the length of a test: the screen at a logical resolution, and the units
// of length started over on it; afterwards 96 by 96 and the units started
// again in inches.

#include "foundation/units/length_units.h"

#include "platform/testkit/display.h"

namespace foundationtest {

class UnitsAt {
public:
    UnitsAt(int x, int y, WORD unit = kUnitInches) : mResolution(x, y) { InitLengthUnits(unit); }
    explicit UnitsAt(int dpi, WORD unit = kUnitInches) : UnitsAt(dpi, dpi, unit) {}
    ~UnitsAt() {
        win::SetLogicalPixelsPerInchForTesting(96, 96);
        InitLengthUnits(kUnitInches);
    }
    UnitsAt(const UnitsAt&) = delete;
    UnitsAt& operator=(const UnitsAt&) = delete;

private:
    testkit::ScopedLogicalResolution mResolution;
};

} // namespace foundationtest
