#pragma once
// A fixture for the memory glue's tests: the log read back, tasks to pretend
// to be, the heap kit's limit, and a full reset after each test.

#include "libsupport/virmem/virmem.h"
#include "libsupport/wkrdbgwin/dbg_log_access.h"
#include "libsupport/wkrdbgwin/glue_connection.h"
#include "libsupport/wkrdbgwin/wkrdbgwin.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class Glue : public ::testing::Test {
protected:
    void SetUp() override {
        dbgwin::ConnectMemoryGlue(); // as the program does at start-up
        mKit = LoadLibrary("smrtheap.dll");
        ASSERT_NE(mKit, nullptr) << win::LastErrorText();
        mSetLimit = reinterpret_cast<std::uint64_t (*)(std::uint64_t)>(
            GetProcAddress(mKit, "MemSetTotalLimit"));
        mTotal = reinterpret_cast<std::uint64_t (*)()>(GetProcAddress(mKit, "MemTotalBytes"));
        mSafety = reinterpret_cast<WORD (*)()>(GetProcAddress(mKit, "MemSafetyLevel"));
        ASSERT_TRUE(mSetLimit && mTotal && mSafety);
        dbglog::DbgClearLog();
        dbglog::DbgCaptureFileOnly(true);
    }

    void TearDown() override {
        mSetLimit(0);
        VYSETDEBUGLEVEL(0);
        // Every task this test may have been unregisters; then the full exit.
        for (int i = 0; i <= 40; ++i) {
            PretendTask(i);
            while (VYTASKUNREGISTER() == 1) {
            }
        }
        win::SetCurrentTaskForTesting(nullptr);
        _VYTERMINATOR();
        dbglog::DbgCaptureFileOnly(false);
        dbglog::DbgClearLog();
        FreeLibrary(mKit);
    }

    // Becomes task n (0: the real task).
    static void PretendTask(int n) {
        win::SetCurrentTaskForTesting(n == 0 ? nullptr
                                             : reinterpret_cast<HTASK>(std::uintptr_t(0x7000 + n)));
    }

    // The lines written to the log since the last call.
    std::vector<std::string> Log() {
        std::vector<std::string> all = dbglog::DbgLogLines();
        std::vector<std::string> fresh(all.begin() + std::min(mSeen, all.size()), all.end());
        mSeen = all.size();
        return fresh;
    }

    // The file-only lines since the last call.
    std::vector<std::string> FileOnly() {
        std::vector<std::string> lines = dbglog::DbgFileOnlyLines();
        dbglog::DbgCaptureFileOnly(true);
        return lines;
    }

    // From now on the kit gets no page more than it holds.
    void LimitKitToWhatItHolds() { mSetLimit(mTotal()); }
    void UnlimitKit() { mSetLimit(0); }
    std::uint64_t KitBytes() const { return mTotal(); }
    WORD KitSafety() const { return mSafety(); }

private:
    HINSTANCE mKit = nullptr;
    std::uint64_t (*mSetLimit)(std::uint64_t) = nullptr;
    std::uint64_t (*mTotal)() = nullptr;
    WORD (*mSafety)() = nullptr;
    std::size_t mSeen = 0;
};
