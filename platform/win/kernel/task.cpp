// Tasks, time and the error mode: a task is the process here.
#include "platform/win/kernel.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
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
    }
    gManualClock.store(manual);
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
