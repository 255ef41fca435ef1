#pragma once
// The screen's logical resolution for the length of a test: GetDeviceCaps
// answers `x` and `y` for LOGPIXELSX and LOGPIXELSY until the object goes,
// then the platform's 96 by 96 again. Whatever read the resolution at its
// start-up (the units of length) must be started again to see it.

#include "platform/win/gdi.h"

namespace testkit {

class ScopedLogicalResolution {
public:
    ScopedLogicalResolution(int x, int y) { win::SetLogicalPixelsPerInchForTesting(x, y); }
    ~ScopedLogicalResolution() { win::SetLogicalPixelsPerInchForTesting(96, 96); }
    ScopedLogicalResolution(const ScopedLogicalResolution&) = delete;
    ScopedLogicalResolution& operator=(const ScopedLogicalResolution&) = delete;
};

} // namespace testkit
