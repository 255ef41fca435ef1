#pragma once
// The class library's date-to-text and time-to-text conversions of the
// date-and-time record, in the short date and time forms of the
// international settings (WIN.INI [intl]):
//   sShortDate  the date picture: d or dd the day, M or MM the month, yy or
//               yyyy the year (a doubled letter keeps a leading zero); any
//               other character stands as it is. Default "M/d/yy".
//   iTime       1 for a 24-hour clock, 0 for a 12-hour one with s1159 (AM)
//               and s2359 (PM) after it. Default 0.
//   sTime       the separator of hours, minutes and seconds. Default ":".
//   iTLZero     1 for hours with a leading zero. Default 0.
//   s1159, s2359  the 12-hour clock's suffixes. Defaults "AM" and "PM".
// Texts are code page 1252.

#include "platform/gkr/date_time.h"

#include <string>

namespace gkr {

struct DateTextFormat {
    std::string picture = "M/d/yy";
};

struct TimeTextFormat {
    bool twentyFourHours = false;
    std::string separator = ":";
    bool leadingZero = false;
    std::string am = "AM";
    std::string pm = "PM";
};

// The date of `record` in the picture (three or more d or M count as two).
std::string DateToText(const DateTimeRecord& record, const DateTextFormat& format);
// The time of `record`, with hours, minutes and seconds.
std::string TimeToText(const DateTimeRecord& record, const TimeTextFormat& format);

// The forms of the international settings (WIN.INI [intl]), each setting
// that is not there taking its default.
DateTextFormat IntlDateFormat();
TimeTextFormat IntlTimeFormat();

} // namespace gkr
