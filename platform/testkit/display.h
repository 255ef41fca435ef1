#pragma once
// The screen for the length of a test.
//
// ScopedLogicalResolution: the screen's logical resolution: GetDeviceCaps
// answers `x` and `y` for LOGPIXELSX and LOGPIXELSY until the object goes,
// then the platform's 96 by 96 again. Whatever read the resolution at its
// start-up (the units of length) must be started again to see it.
//
// WindowPixel: the colour shown at (x, y) of the window's client area.

#include "platform/win/windows.h"

namespace testkit {

inline COLORREF WindowPixel(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

class ScopedLogicalResolution {
public:
    ScopedLogicalResolution(int x, int y) { win::SetLogicalPixelsPerInchForTesting(x, y); }
    ~ScopedLogicalResolution() { win::SetLogicalPixelsPerInchForTesting(96, 96); }
    ScopedLogicalResolution(const ScopedLogicalResolution&) = delete;
    ScopedLogicalResolution& operator=(const ScopedLogicalResolution&) = delete;
};

// The screen's measures for the length of a test: GetDeviceCaps answers
// HORZRES, VERTRES (pixels), HORZSIZE and VERTSIZE (millimetres) as given,
// then the screen's own again.
class ScopedScreenMeasures {
public:
    ScopedScreenMeasures(int horzRes, int vertRes, int horzSize, int vertSize) {
        const win::ScreenMeasures measures{horzRes, vertRes, horzSize, vertSize};
        win::SetScreenMeasuresForTesting(&measures);
    }
    ~ScopedScreenMeasures() { win::SetScreenMeasuresForTesting(nullptr); }
    ScopedScreenMeasures(const ScopedScreenMeasures&) = delete;
    ScopedScreenMeasures& operator=(const ScopedScreenMeasures&) = delete;
};

} // namespace testkit
