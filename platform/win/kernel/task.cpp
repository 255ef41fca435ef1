// Tasks, time and the error mode: a task is the process here.
#include "platform/win/kernel.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

std::atomic<HTASK> gTaskOverride{nullptr};
std::atomic<UINT> gErrorMode{0};
// The clock a test drives by hand: GetTickCount and the timers follow it.
std::atomic<bool> gManualClock{false};
std::atomic<DWORD> gManualNow{0};
// Its calendar time: milliseconds since 1970 (UTC) at the tick gManualWallTick.
std::atomic<long long> gManualWallMs{0};
std::atomic<DWORD> gManualWallTick{0};

long long RealWallMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool UnderDebugger() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0)
            return std::stol(line.substr(10)) != 0;
    return false;
}

} // namespace

HTASK GetCurrentTask() {
    if (HTASK task = gTaskOverride.load())
        return task;
    // Stable for the process and never null: its id, shifted clear of 0.
    return reinterpret_cast<HTASK>((static_cast<std::uintptr_t>(getpid()) << 4) | 0x8);
}

DWORD GetTickCount() {
    if (gManualClock.load())
        return gManualNow.load();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const unsigned long long ms =
        static_cast<unsigned long long>(now.tv_sec) * 1000ull + now.tv_nsec / 1000000;
    return static_cast<DWORD>(ms); // wraps after 49.7 days, as Windows' does
}

void win::UseManualClockForTesting(bool manual) {
    if (manual && !gManualClock.load()) {
        // The hand-driven clock starts where the real one stands, so a
        // difference of tick counts taken across the switch stays small.
        gManualNow.store(GetTickCount());
        gManualWallMs.store(RealWallMs());
        gManualWallTick.store(gManualNow.load());
    }
    gManualClock.store(manual);
}

void win::SetLocalTimeForTesting(const SYSTEMTIME& time) {
    if (!gManualClock.load())
        return;
    std::tm local{};
    local.tm_year = time.wYear - 1900;
    local.tm_mon = time.wMonth - 1;
    local.tm_mday = time.wDay;
    local.tm_hour = time.wHour;
    local.tm_min = time.wMinute;
    local.tm_sec = time.wSecond;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1))
        return;
    gManualWallMs.store(static_cast<long long>(seconds) * 1000 + time.wMilliseconds);
    gManualWallTick.store(gManualNow.load());
}

void GetLocalTime(SYSTEMTIME* time) {
    if (!time)
        return;
    const long long ms =
        gManualClock.load()
            ? gManualWallMs.load() + static_cast<DWORD>(gManualNow.load() - gManualWallTick.load())
            : RealWallMs();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    // A time the C library cannot break up (out of its range) is the epoch's.
    if (!localtime_r(&seconds, &local)) {
        local = std::tm{};
        local.tm_year = 70;
        local.tm_mday = 1;
        local.tm_wday = 4;
    }
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    time->wSecond = static_cast<WORD>(local.tm_sec);
    time->wMilliseconds = static_cast<WORD>(ms % 1000);
}

bool win::ClockIsManual() {
    return gManualClock.load();
}

void win::AdvanceClockForTesting(DWORD milliseconds) {
    if (gManualClock.load())
        gManualNow.fetch_add(milliseconds);
}

DWORD GetCurrentTime() {
    return GetTickCount();
}

UINT SetErrorMode(UINT mode) {
    return gErrorMode.exchange(mode);
}

void DebugBreak() {
    // A break without a debugger would end the program; only a debugger gets
    // the trap, otherwise the request is noted on stderr and the run goes on.
    if (UnderDebugger()) {
        std::raise(SIGTRAP);
        return;
    }
    std::fputs("DebugBreak: no debugger attached, continuing\n", stderr);
}

void OutputDebugString(LPCSTR text) {
    if (text)
        std::fputs(text, stderr);
}

namespace win {

void SetCurrentTaskForTesting(HTASK task) {
    gTaskOverride.store(task);
}

} // namespace win

int GetKBCodePage() {
    return 437;
}
