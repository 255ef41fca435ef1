#include "platform/dbeng/stored_value_check.h"

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace dbeng {

namespace {

// Two digits at `at` as a number, -1 when they are not digits.
int TwoDigits(std::string_view s, std::size_t at) {
    const char a = s[at], b = s[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return -1;
    return (a - '0') * 10 + (b - '0');
}

// "YYYY-MM-DD" with a month of 1 to 12 and a day of 1 to 31.
bool IsKeptDate(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-')
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    const int month = TwoDigits(s, 5), day = TwoDigits(s, 8);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// "HH:MM:SS" within one day.
bool IsKeptTime(std::string_view s) {
    if (s.size() != 8 || s[2] != ':' || s[5] != ':')
        return false;
    const int hour = TwoDigits(s, 0), minute = TwoDigits(s, 3), second = TwoDigits(s, 6);
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

} // namespace

bool StoredValueFits(WORD type, int storageClass, ValueView value) {
    if (storageClass == SQLITE_NULL)
        return true;
    switch (type) {
    case DBTYPE_NUMBER:
        return storageClass == SQLITE_FLOAT || storageClass == SQLITE_INTEGER;
    case DBTYPE_MONEY:
        return storageClass == SQLITE_INTEGER;
    case DBTYPE_DATE:
        return storageClass == SQLITE_TEXT && IsKeptDate(std::get<std::string_view>(value));
    case DBTYPE_TIME:
        return storageClass == SQLITE_TEXT && IsKeptTime(std::get<std::string_view>(value));
    case DBTYPE_TEXT:
    case DBTYPE_KEYWORD:
        return storageClass == SQLITE_TEXT;
    case DBTYPE_YESNO:
        if (storageClass != SQLITE_INTEGER)
            return false;
        return std::get<std::int64_t>(value) == 0 || std::get<std::int64_t>(value) == 1;
    case DBTYPE_PICTURE:
        // The bytes of a picture, or the number of its attached object.
        return storageClass == SQLITE_BLOB || storageClass == SQLITE_INTEGER;
    default:
        return false;
    }
}

} // namespace dbeng
