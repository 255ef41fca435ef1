#pragma once
// The engine's time for what it keeps in the files and for its waits: the
// wall clock in milliseconds since 1970 (a moment another program, or a later
// run, compares with its own), and a wait of some milliseconds (the pause
// after a wrong restriction password).
//
// Both follow the clock a test drives by hand (win::UseManualClockForTesting,
// the test kit's ManualClock): while that is on, the time moves only as that
// clock moves, from the wall clock's time when the engine first read it so,
// and a wait moves that clock on at once instead of sleeping, so that a test
// waits for nothing in real time and sees each wait as the time its clock
// moved.

#include <cstdint>

namespace dbeng {

std::int64_t WallClockMs();
void WaitMs(std::int64_t milliseconds);

} // namespace dbeng
