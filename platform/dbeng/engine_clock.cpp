#include "platform/dbeng/engine_clock.h"

#include "platform/win/kernel.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace dbeng {

namespace {

// The wall clock and the hand-driven clock's tick count as the engine first
// read the time while a test drove the clock.
struct ManualStart {
    bool known = false;
    std::int64_t wall = 0;
    DWORD ticks = 0;
};

std::mutex gStartLock;
ManualStart gStart;

std::int64_t RealWallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

std::int64_t WallClockMs() {
    std::lock_guard<std::mutex> hold(gStartLock);
    if (!win::ClockIsManual()) {
        gStart.known = false;
        return RealWallClockMs();
    }
    const DWORD ticks = GetTickCount();
    if (!gStart.known)
        gStart = {true, RealWallClockMs(), ticks};
    // Tick counts wrap after 49.7 days; their difference does not.
    return gStart.wall + static_cast<std::int32_t>(ticks - gStart.ticks);
}

void WaitMs(std::int64_t milliseconds) {
    if (milliseconds <= 0)
        return;
    if (win::ClockIsManual()) {
        win::AdvanceClockForTesting(static_cast<DWORD>(milliseconds));
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace dbeng
