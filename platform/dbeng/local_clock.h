#pragma once
// The local date and time by which the engine stamps and formats today and
// now (start values, the TODAY function, the date and time texts): the
// platform's clock, GetLocalTime, which tests may drive by hand.

#include "platform/win/kernel.h"

#include <ctime>

inline std::tm LocalNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::tm local{};
    local.tm_year = now.wYear - 1900;
    local.tm_mon = now.wMonth - 1;
    local.tm_mday = now.wDay;
    local.tm_wday = now.wDayOfWeek;
    local.tm_hour = now.wHour;
    local.tm_min = now.wMinute;
    local.tm_sec = now.wSecond;
    return local;
}
