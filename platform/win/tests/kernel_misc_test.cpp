/*
 * Checks the smaller system calls: text formatting and copying, the current task and error mode,
 * the clocks, and the facts told about the machine. The pretended task, the error mode and the
 * manual clock are process-wide state, so a test that changes one puts it back before it ends.
 * Text is given as 1252 bytes, hence the hex escapes for accented letters.
 */
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

namespace {

TEST(Wsprintf, FormatsLikeWindows) {
    char buffer[1100];
    // The answer counts characters without the closing zero: 4 + 6 + 6 + 5 = 21. In %05d the sign
    // takes one of the five places, so -7 gives -0007.
    EXPECT_EQ(wsprintf(buffer, "%d|%5d|%-5d|%05d", -42, 7, 7, -7), 21);
    EXPECT_STREQ(buffer, "-42|    7|7    |-0007");
    wsprintf(buffer, "%ld SYSTEM bytes free in Windows", static_cast<LONG>(123456));
    EXPECT_STREQ(buffer, "123456 SYSTEM bytes free in Windows");
    wsprintf(buffer, "%u %x %X %#x %04X", 4000000000u, 255u, 255u, 255u, 10u);
    EXPECT_STREQ(buffer, "4000000000 ff FF 0xff 000A");
    wsprintf(buffer, "[%s] [%.2s] [%6s] [%c] [%%]", "abc", "abc", "ab", 'z');
    EXPECT_STREQ(buffer, "[abc] [ab] [    ab] [z] [%]");
    wsprintf(buffer, "%s", static_cast<const char*>(nullptr));
    EXPECT_STREQ(buffer, "(null)");
}

TEST(Wsprintf, NeverWritesMoreThan1024Bytes) {
    char buffer[2048];
    std::memset(buffer, 'Z', sizeof buffer);
    const std::string longText(1500, 'a');
    // 1504 characters are asked for; 1023 are kept, and the zero at index 1023 makes up the 1024
    // bytes. The Z after it shows that writing stopped there.
    EXPECT_EQ(wsprintf(buffer, "%s%s", longText.c_str(), "tail"), 1023);
    EXPECT_EQ(buffer[1023], '\0');
    EXPECT_EQ(buffer[1024], 'Z');
}

TEST(Lstr, CopiesAndComparesCodePageText) {
    char buffer[8];
    // The size of 5 includes the closing zero, which leaves room for four characters.
    EXPECT_STREQ(lstrcpyn(buffer, "abcdefghij", 5), "abcd");
    EXPECT_STREQ(lstrcpyn(buffer, "ab", 5), "ab");
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrcmpi("Caf\xC9", "caf\xE9"), 0); // É and é
    EXPECT_LT(lstrcmp("abc", "abd"), 0);
    EXPECT_GT(lstrcmp("\xE9", "z"), 0); // bytes compare unsigned
    char joined[16] = "ab";
    EXPECT_STREQ(lstrcat(joined, "cd"), "abcd");
}

TEST(Task, CurrentTaskIsStableAndCanBePretended) {
    HTASK real = GetCurrentTask();
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(GetCurrentTask(), real);
    // An invented handle will do because it is only compared; setting null below ends the
    // pretence.
    HTASK other = reinterpret_cast<HTASK>(0x1234);
    win::SetCurrentTaskForTesting(other);
    EXPECT_EQ(GetCurrentTask(), other);
    win::SetCurrentTaskForTesting(nullptr);
    EXPECT_EQ(GetCurrentTask(), real);
}

TEST(Task, ErrorModeAnswersThePreviousMode) {
    // The previous mode is learned only by setting another, so it is kept here to be restored at
    // the end.
    const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
    EXPECT_EQ(SetErrorMode(0), static_cast<UINT>(SEM_FAILCRITICALERRORS));
    SetErrorMode(before);
}

TEST(Task, TickCountDoesNotGoBack) {
    const DWORD a = GetTickCount();
    const DWORD b = GetCurrentTime();
    EXPECT_GE(b, a);
}

TEST(Task, TheLocalTimeFollowsTheHandDrivenClock) {
    // The manual clock must be on before the time is set, since setting has no effect on the real
    // clock, as the end of this test shows.
    win::UseManualClockForTesting(true);
    SYSTEMTIME set{};
    set.wYear = 2024;
    set.wMonth = 2;
    set.wDay = 29;
    set.wHour = 23;
    set.wMinute = 59;
    set.wSecond = 59;
    win::SetLocalTimeForTesting(set);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(now.wYear, 2024);
    EXPECT_EQ(now.wMonth, 2);
    EXPECT_EQ(now.wDay, 29);
    // The weekday was not given in set, so it must be worked out from the date; Sunday is 0.
    EXPECT_EQ(now.wDayOfWeek, 4) << "a Thursday";
    EXPECT_EQ(now.wSecond, 59);
    // A second and a half later it is the next day.
    win::AdvanceClockForTesting(1500);
    GetLocalTime(&now);
    // 23:59:59.000 plus 1500 ms is 00:00:00.500, and 2024 is a leap year, so the day after 29
    // February is 1 March.
    EXPECT_EQ(now.wMonth, 3);
    EXPECT_EQ(now.wDay, 1);
    EXPECT_EQ(now.wHour, 0);
    EXPECT_EQ(now.wMilliseconds, 500);
    win::UseManualClockForTesting(false);
    // The real clock again: setting it changes nothing.
    win::SetLocalTimeForTesting(set);
    GetLocalTime(&now);
    const std::time_t real = std::time(nullptr);
    std::tm local{};
    ASSERT_NE(localtime_r(&real, &local), nullptr);
    EXPECT_EQ(now.wYear, local.tm_year + 1900);
}

} // namespace

// What the system tells of the machine, as the About box shows it.
TEST(SystemFacts, ComeFromTheSystem) {
    EXPECT_GT(win::AvailableMemory(), 0u);
    // GlobalCompact answers the same figure, held to 31 bits.
    const std::uint64_t available = win::AvailableMemory();
    const DWORD compact = GlobalCompact(0);
    EXPECT_LE(compact, 0x7FFFFFFFu);
    // Compared only below 1 GiB, well clear of the 31-bit cap. Free memory moves between the two
    // calls, so a quarter plus 1 MiB may differ: 201 MiB when 800 MiB are free. The smaller is
    // taken from the larger because the values are unsigned.
    if (available < 0x40000000u) {
        EXPECT_LT(compact > available ? compact - available : available - compact,
                  available / 4 + 1024 * 1024);
    }
    for (const int percent : {win::FreeMemoryPercent(), win::FreeFileHandlesPercent()}) {
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
    }
    const std::string processor = win::ProcessorName();
    EXPECT_FALSE(processor.empty());
    EXPECT_EQ(processor.find('\n'), std::string::npos);
    EXPECT_NE(processor.back(), ' ');
}
