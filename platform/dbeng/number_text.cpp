/*
 * Turns reals into the texts of numbers, money, dates and times and back. ValueFormat writes the
 * numbers and dates and reads typed text; times are written out here. Dates pass through day
 * arithmetic: Format splits a day number with DayToDate, Parse builds one with DayNumber, and the
 * two are inverses within the supported years. Nothing is kept between calls.
 */
#include "platform/dbeng/number_text.h"

#include "platform/dbeng/value_format.h"

#include <cmath>
#include <cstdio>

namespace dbeng {

namespace {

constexpr long kFirstDay = 1;      // 1 January 1
constexpr long kLastDay = 3652059; // 31 December 9999
constexpr long kOrdinalOf1970 = 719163;
// Beyond this a fixed count of decimals would make a text longer than the
// buffer; such numbers are written in the shortest exact form instead.
constexpr double kFixedLimit = 1e15;

} // namespace

// Lets the year start in March, so that the leap day falls at a year's end and needs no case of
// its own. The month must be 1 to 12; it is not checked here. For 1 January 1970 the era sum is
// 719,468; taking that off and adding kOrdinalOf1970 gives 719,163.
long NumberText::DayNumber(int year, int month, int day) {
    // Days from 1 March of year 0 in 400-year eras, then shifted so that
    // 1 January 1 is day 1.
    const long y = year - (month <= 2 ? 1 : 0);
    // Integer division cuts toward zero; taking 399 off a negative year makes it round down, so
    // year -1 falls in era -1 and yearOfEra stays within 0 to 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 gives 0, 31 and 61 for March, April and May: the
    // days before each month.
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + kOrdinalOf1970;
}

bool NumberText::DayToDate(long dayNumber, int& year, int& month, int& day) {
    if (dayNumber < kFirstDay || dayNumber > kLastDay)
        return false;
    const long z = dayNumber - kOrdinalOf1970 + 719468;
    // The range check above leaves z at 306 or more, so negatives need no care here.
    const long era = z / 146097;
    const long dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing by 365. On the era's last day, 146,096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // The inverse of the month sum in DayNumber: day 31 of the March year gives 157 / 153 = 1,
    // April, and the day 31 - 31 + 1 = 1.
    const long mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return true;
}

DBSTATUS NumberText::Format(WORD kind, double value, int places, const DBINTLSETTINGS& settings,
                            std::string& text, std::string& error) {
    text.clear();
    if (kind != DBTYPE_NUMBER && kind != DBTYPE_MONEY && kind != DBTYPE_DATE &&
        kind != DBTYPE_TIME) {
        error = "The kind " + std::to_string(kind) + " is not a number, money, date or time.";
        return DBERR_BADARGUMENT;
    }
    if (!std::isfinite(value)) {
        error = "The value is not a finite number.";
        return DBERR_BADVALUE;
    }
    DBFIELDFORMAT format{};
    switch (kind) {
    case DBTYPE_NUMBER:
    case DBTYPE_MONEY:
        format.type = DBTYPE_NUMBER;
        format.decimals = static_cast<signed char>(places < 0 ? -1 : (places > 15 ? 15 : places));
        if (std::fabs(value) >= kFixedLimit)
            format.decimals = -1;
        text = ValueFormat::DisplayText(DBTYPE_NUMBER, format, Value(value), settings);
        return DB_OK;
    case DBTYPE_DATE: {
        int year = 0, month = 0, day = 0;
        const double whole = std::trunc(value);
        // The range is tested on the real itself, since converting a real too large for a long is
        // undefined.
        if (whole < kFirstDay || whole > kLastDay ||
            !DayToDate(static_cast<long>(whole), year, month, day)) {
            // Written out whole, however far outside (0.0 added: no "-0").
            char day[400];
            std::snprintf(day, sizeof day, "%.0f", whole + 0.0);
            error = "The day number " + std::string(day) + " lies outside the years 1 to 9999.";
            return DBERR_BADVALUE;
        }
        // A two-digit year would read back in another century.
        DBINTLSETTINGS full = settings;
        full.fullYear = 1;
        text = ValueFormat::DateText(year, month, day, full);
        return DB_OK;
    }
    default: {
        if (value < 0 || value >= 1440) {
            error = "The time lies outside the day (0 to 1,440 minutes).";
            return DBERR_BADVALUE;
        }
        // Parts of a second are dropped: 0.99 minutes is 59.4 seconds and is written 00:00:59.
        long seconds = static_cast<long>(std::floor(value * 60));
        if (seconds > 86399)
            seconds = 86399;
        char buffer[32];
        const char sep = settings.timeSeparator != 0 ? settings.timeSeparator : ':';
        std::snprintf(buffer, sizeof buffer, "%02ld%c%02ld%c%02ld", seconds / 3600, sep,
                      seconds / 60 % 60, sep, seconds % 60);
        text = buffer;
        return DB_OK;
    }
    }
}

DBSTATUS NumberText::Parse(WORD type, std::string_view text, const DBINTLSETTINGS& settings,
                           double& value, std::string& error) {
    value = 0;
    Value parsed;
    std::string why;
    const WORD as = (type == DBTYPE_TEXT || type == DBTYPE_KEYWORD) ? DBTYPE_NUMBER : type;
    if (as == DBTYPE_PICTURE) {
        error = "A picture field holds no number.";
        return DBERR_BADVALUE;
    }
    if (ValueFormat::Parse(as, text, settings, parsed, why) != DB_OK) {
        error = "\"" + std::string(text) + "\" is " + why + ".";
        return DBERR_BADVALUE;
    }
    if (IsEmpty(parsed))
        return DB_OK;
    switch (as) {
    case DBTYPE_NUMBER:
        value = std::get<double>(parsed);
        return DB_OK;
    case DBTYPE_MONEY:
        // Money is held as a whole number of ten-thousandths: 125,000 stands for 12.5.
        value = static_cast<double>(std::get<std::int64_t>(parsed)) / 10000.0;
        return DB_OK;
    case DBTYPE_YESNO:
        value = static_cast<double>(std::get<std::int64_t>(parsed));
        return DB_OK;
    case DBTYPE_DATE: {
        int year = 0, month = 0, day = 0;
        // The parsed date is year-month-day whatever order the settings give, so it is split here
        // without them.
        std::sscanf(std::get<std::string>(parsed).c_str(), "%d-%d-%d", &year, &month, &day);
        value = static_cast<double>(DayNumber(year, month, day));
        return DB_OK;
    }
    case DBTYPE_TIME: {
        int hour = 0, minute = 0, second = 0;
        std::sscanf(std::get<std::string>(parsed).c_str(), "%d:%d:%d", &hour, &minute, &second);
        // 13:45:30 gives 780 + 45 + 0.5 = 825.5.
        value = hour * 60.0 + minute + second / 60.0;
        return DB_OK;
    }
    default:
        error = "The field's type has no number.";
        return DBERR_BADVALUE;
    }
}

} // namespace dbeng
