#pragma once
// The class library's date-and-time record and the time operation that fills
// it.
//
// The record is 28 bytes, 16-bit fields unless said otherwise:
//
//   offset  0  year (e.g. 2024)
//   offset  2  month, 1 to 12
//   offset  4  day of the month, 1 to 31
//   offset  6  hour, 0 to 23
//   offset  8  minute, 0 to 59
//   offset 10  second, 0 to 60 (60 for a leap second)
//   offset 12  millisecond, 0 to 999
//   offset 14  day of the week, 0 (Sunday) to 6
//   offset 16  day of the year, 1 to 366
//   offset 18  signed offset of local time from UTC, in minutes (east positive)
//   offset 20  1 when daylight-saving time is in force, else 0
//   offset 22  the code the record was filled with
//   offset 24  32 bits, 0 (kept for the library)

#include "platform/win/wintypes.h"

#include <cstddef>
#include <ctime>

namespace gkr {

struct DateTimeRecord {
    WORD year;
    WORD month;
    WORD day;
    WORD hour;
    WORD minute;
    WORD second;
    WORD millisecond;
    WORD dayOfWeek;
    WORD dayOfYear;
    SHORT utcOffsetMinutes;
    WORD daylightSaving;
    WORD code;
    DWORD reserved;
};
static_assert(sizeof(DateTimeRecord) == 28);
static_assert(offsetof(DateTimeRecord, code) == 22);
static_assert(offsetof(DateTimeRecord, reserved) == 24);

// The codes TimeOp26 knows.
inline constexpr WORD kTimeNowLocal = 915; // the current local date and time

// Answers of TimeOp26.
inline constexpr WORD kTimeOk = 0;
inline constexpr WORD kTimeUnknownCode = 1; // the record is left as it was
inline constexpr WORD kTimeNoRecord = 2;
inline constexpr WORD kTimeNoClock = 3; // the clock or the time zone could not be read

// Fills `record` as `code` asks. With kTimeNowLocal: the current local date and
// time, to the millisecond. Answers kTimeOk or one of the failures above.
WORD TimeOp26(DateTimeRecord* record, WORD code);

// Fills `record` with the local date and time of the moment `seconds` and
// `milliseconds` after the epoch, marked with `code`. Answers false (the record
// zeroed) when the moment cannot be expressed in local time.
bool FillDateTime(DateTimeRecord& record, std::time_t seconds, unsigned milliseconds, WORD code);

} // namespace gkr
