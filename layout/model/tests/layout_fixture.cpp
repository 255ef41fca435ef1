// The units of length of the layout tests.
#include "foundation/units/length_units.h"

namespace layouttest {

void InitUnits() {
    InitLengthUnits(kUnitInches);
}

} // namespace layouttest
