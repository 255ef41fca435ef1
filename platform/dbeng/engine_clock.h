#pragma once
// The engine's time for what it keeps in the files: the wall clock in
// milliseconds since 1970 (a moment another program, or a later run, compares
// with its own).
//
// It follows the clock a test drives by hand (win::UseManualClockForTesting,
// the test kit's ManualClock): while that is on, the time moves only as that
// clock moves, from the wall clock's time when the engine first read it so,
// so that a test waits for nothing in real time and says itself how much
// time passes.

#include <cstdint>

namespace dbeng {

std::int64_t WallClockMs();

} // namespace dbeng
