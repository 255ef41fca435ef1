#pragma once
// The clock for the length of a test: GetTickCount and the window layer's
// timers follow a clock that moves only when the test moves it, so code that
// waits for a timer (a repeat after 300 ms, a delay of two seconds) is tested
// step by step and never by waiting. The calendar time moves with it, from
// the real time when the clock was made or from the one the test sets.

#include "platform/win/windows.h"

namespace testkit {

class ManualClock {
public:
    ManualClock() { win::UseManualClockForTesting(true); }
    ~ManualClock() { win::UseManualClockForTesting(false); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    // Moves the clock on by `milliseconds`, then drains the queues (see
    // pump.h), so that the timers that fell due have fired and what they
    // asked to be painted has been painted.
    void Advance(DWORD milliseconds);
    // The local date and time of day from now on (GetLocalTime, and the
    // engine's today and now), moving on as the clock moves.
    void SetLocalTime(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0,
                      WORD second = 0) {
        SYSTEMTIME time{};
        time.wYear = year;
        time.wMonth = month;
        time.wDay = day;
        time.wHour = hour;
        time.wMinute = minute;
        time.wSecond = second;
        win::SetLocalTimeForTesting(time);
    }
    DWORD Now() const { return GetTickCount(); }
};

} // namespace testkit
