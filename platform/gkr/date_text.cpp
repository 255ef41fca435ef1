/*
 * Turns a date-and-time record into text, and gathers the forms for that from the "intl" profile
 * settings. IntlDateFormat and IntlTimeFormat fill format structs that a caller hands on to
 * DateToText and TimeToText. Those two read nothing but their arguments, so a format made by hand
 * serves as well.
 */
#include "platform/gkr/date_text.h"

#include "platform/win/kernel.h"

#include <cstdio>

namespace gkr {
namespace {

std::string Number(unsigned value, bool twoDigits) {
    char text[16];
    std::snprintf(text, sizeof text, twoDigits ? "%02u" : "%u", value);
    return text;
}

std::string Profile(const char* key, const char* fallback) {
    char text[80] = "";
    GetProfileString("intl", key, fallback, text, sizeof text);
    return text;
}

} // namespace

std::string DateToText(const DateTimeRecord& record, const DateTextFormat& format) {
    std::string out;
    const std::string& picture = format.picture;
    for (std::size_t i = 0; i < picture.size();) {
        const char letter = picture[i];
        // A run of one letter is taken as a unit: "yyyy" is a run of 4, and `i` then moves on by
        // 4.
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == letter)
            ++run;
        switch (letter) {
        case 'd':
            out += Number(record.day, run >= 2);
            break;
        case 'M':
            out += Number(record.month, run >= 2);
            break;
        case 'y':
            // Two letters give the year within its century, more the whole year.
            out += run <= 2 ? Number(record.year % 100u, true) : Number(record.year, false);
            break;
        default:
            out.append(run, letter);
            break;
        }
        i += run;
    }
    return out;
}

std::string TimeToText(const DateTimeRecord& record, const TimeTextFormat& format) {
    unsigned hour = record.hour;
    if (!format.twentyFourHours) {
        // Hours 0 and 12 both leave 0 and show as 12, while 21 becomes 9.
        hour %= 12u;
        if (hour == 0)
            hour = 12;
    }
    std::string out = Number(hour, format.leadingZero);
    out += format.separator + Number(record.minute, true);
    out += format.separator + Number(record.second, true);
    if (!format.twentyFourHours) {
        // The test uses record.hour, because `hour` has been folded into 1 to 12 by now.
        const std::string& suffix = record.hour < 12 ? format.am : format.pm;
        if (!suffix.empty())
            out += " " + suffix;
    }
    return out;
}

DateTextFormat IntlDateFormat() {
    DateTextFormat format;
    format.picture = Profile("sShortDate", "M/d/yy");
    // The fallback serves a missing key; a picture that still comes back empty would make every
    // date an empty text.
    if (format.picture.empty())
        format.picture = "M/d/yy";
    return format;
}

TimeTextFormat IntlTimeFormat() {
    TimeTextFormat format;
    format.twentyFourHours = GetProfileInt("intl", "iTime", 0) == 1;
    format.separator = Profile("sTime", ":");
    format.leadingZero = GetProfileInt("intl", "iTLZero", 0) == 1;
    format.am = Profile("s1159", "AM");
    format.pm = Profile("s2359", "PM");
    return format;
}

} // namespace gkr
