/*
 * Fills the date-and-time record from the system clock and the time zone. TimeOp26 checks its
 * arguments, reads the clock and hands the moment to FillDateTime, which splits it into local
 * fields.
 */
#include "platform/gkr/date_time.h"

namespace gkr {

bool FillDateTime(DateTimeRecord& record, std::time_t seconds, unsigned milliseconds, WORD code) {
    record = DateTimeRecord{};
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return false;
    const long year = long(local.tm_year) + 1900;
    // The year has to fit a 16-bit field; on refusal the record stays zeroed.
    if (year < 0 || year > 0xFFFF)
        return false;
    record.year = static_cast<WORD>(year);
    record.month = static_cast<WORD>(local.tm_mon + 1);
    record.day = static_cast<WORD>(local.tm_mday);
    record.hour = static_cast<WORD>(local.tm_hour);
    record.minute = static_cast<WORD>(local.tm_min);
    record.second = static_cast<WORD>(local.tm_sec);
    record.millisecond = static_cast<WORD>(milliseconds % 1000);
    record.dayOfWeek = static_cast<WORD>(local.tm_wday);
    record.dayOfYear = static_cast<WORD>(local.tm_yday + 1);
    // tm_gmtoff is in seconds east of UTC: -18000 gives -300.
    record.utcOffsetMinutes = static_cast<SHORT>(local.tm_gmtoff / 60);
    record.daylightSaving = local.tm_isdst > 0 ? 1 : 0;
    record.code = code;
    return true;
}

WORD TimeOp26(DateTimeRecord* record, WORD code) {
    if (record == nullptr)
        return kTimeNoRecord;
    if (code != kTimeNowLocal)
        return kTimeUnknownCode;
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return kTimeNoClock;
    // Filled aside, because FillDateTime zeroes its record first and a failure must leave the
    // caller's untouched.
    DateTimeRecord filled{};
    if (!FillDateTime(filled, now.tv_sec, static_cast<unsigned>(now.tv_nsec / 1000000), code))
        return kTimeNoClock;
    *record = filled;
    return kTimeOk;
}

} // namespace gkr
