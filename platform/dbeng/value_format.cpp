#include "platform/dbeng/value_format.h"

#include "platform/win/codepage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace dbeng {

namespace {

constexpr std::int64_t kMoneyScale = 10000;
// Money is kept in ten-thousandths in 64 bits; amounts beyond this cannot be
// kept exactly and are refused rather than rounded.
constexpr double kMoneyLimit = 9.0e14;

[[gnu::always_inline]] inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// A decimal number in the settings' form: sign, digits with optional
// thousands separators, decimal separator, digits, optional exponent.
// Writes `value` (0 to 99) in two digits at `at`.
void PutTwoDigits(char* at, int value) {
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
}

// Up to 15 digits make an exact whole number m and the value is m / 10^k,
// k the digits after the point: one division of two exact numbers rounds as
// strtod does, so it needs no strtod.
double ExactDecimal(std::uint64_t whole, int after) {
    static constexpr double kTens[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    return static_cast<double>(whole) / kTens[after];
}

// A plain decimal text, the kind typed and imported most: an optional minus,
// up to 15 digits with at most one decimal separator among or after them,
// and nothing else: its magnitude, m / 10^k, and whether a minus stands
// before it. False for any other text, which ParseDecimal's general scan
// reads.
bool PlainDecimal(std::string_view s, char point, bool& negative, double& out) {
    negative = !s.empty() && s[0] == '-';
    std::uint64_t whole = 0;
    int count = 0, after = 0;
    bool seenPoint = false;
    for (std::size_t i = negative ? 1 : 0; i < s.size(); ++i) {
        const char c = s[i];
        if (IsDigit(c)) {
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
            ++count;
            after += seenPoint ? 1 : 0;
        } else if (c == point && !seenPoint) {
            seenPoint = true;
        } else {
            return false;
        }
    }
    if (count == 0 || count > 15)
        return false;
    out = ExactDecimal(whole, after);
    return true;
}

// ParseDecimal's general scan: separators, signs, exponents, long numbers.
[[gnu::cold]] bool ScanDecimal(std::string_view s, const DBINTLSETTINGS& settings, double& out) {
    // Up to 15 digits without an exponent are exact (ExactDecimal); any
    // other number is read again into `plain`, the form strtod reads.
    std::uint64_t whole = 0;
    int count = 0, after = 0;
    bool exponent = false;
    const auto scan = [&](std::string* plain) {
        const auto keep = [plain](char c) {
            if (plain)
                *plain += c;
        };
        std::size_t i = 0;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            keep(s[i++]);
        bool digits = false, point = false;
        for (; i < s.size(); ++i) {
            char c = s[i];
            if (IsDigit(c)) {
                keep(c);
                digits = true;
                whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
                ++count;
                after += point ? 1 : 0;
            } else if (c == settings.decimalSeparator && !point) {
                keep('.');
                point = true;
            } else if (c == settings.thousandsSeparator && !point && digits) {
                continue;
            } else {
                break;
            }
        }
        if (!digits)
            return false;
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            exponent = true;
            keep('e');
            ++i;
            if (i < s.size() && (s[i] == '-' || s[i] == '+'))
                keep(s[i++]);
            bool expDigits = false;
            for (; i < s.size() && IsDigit(s[i]); ++i) {
                keep(s[i]);
                expDigits = true;
            }
            if (!expDigits)
                return false;
        }
        return i == s.size();
    };
    if (!scan(nullptr))
        return false;
    if (count <= 15 && !exponent) {
        out = ExactDecimal(whole, after);
        if (s[0] == '-')
            out = -out;
        return true;
    }
    std::string plain;
    scan(&plain);
    char* end = nullptr;
    out = std::strtod(plain.c_str(), &end);
    return end && *end == 0 && std::isfinite(out);
}

bool ParseDecimal(std::string_view s, const DBINTLSETTINGS& settings, double& out) {
    s = Trim(s);
    if (bool negative; PlainDecimal(s, settings.decimalSeparator, negative, out)) {
        if (negative)
            out = -out;
        return true;
    }
    return ScanDecimal(s, settings, out);
}

std::string Group(std::string digits, char separator) {
    std::string out;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (count && count % 3 == 0)
            out.insert(out.begin(), separator);
        out.insert(out.begin(), *it);
        ++count;
    }
    return out;
}

// A number of up to 15 digits with at most 6 of them after the point, the
// usual kind, in the "%.15g" form with `point` for its decimal point, found
// without that form's work: it is m / 10^k for the least k that reads back
// as the value. Answers the text's length in `out` (40 bytes), 0 for a
// number of another kind.
std::size_t ShortDecimal(double value, char point, char* out) {
    static constexpr double kTens[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    const double size = std::fabs(value);
    if (!(size < 1e15 && size >= 1e-4))
        return 0;
    for (int k = 0; k <= 6; ++k) {
        const double scaled = size * kTens[k];
        if (scaled >= 1e15)
            return 0;
        auto whole = static_cast<long long>(scaled);
        if (static_cast<double>(whole) != scaled || static_cast<double>(whole) / kTens[k] != size)
            continue;
        // A scaling that rounded onto a whole number may leave zeros that a
        // smaller one would not have.
        for (; k > 0 && whole % 10 == 0; --k)
            whole /= 10;
        char digits[20];
        int n = 0;
        for (; whole > 0 || n <= k; whole /= 10) // at least one digit before the point
            digits[n++] = static_cast<char>('0' + whole % 10);
        std::size_t length = 0;
        if (value < 0)
            out[length++] = '-';
        for (int i = n - 1; i >= 0; --i) {
            out[length++] = digits[i];
            if (i == k && k > 0)
                out[length++] = point;
        }
        return length;
    }
    return 0;
}

// The shortest text of up to 17 significant digits that reads back as the
// very same double (15 digits read back for most values; some need 16 or 17,
// such as 14.754317602356753), in the "%g" form of that many digits (at least
// 15), independent of the locale: fixed unless the exponent is below -4 or
// not below the digits, trailing zeros dropped.
void ShortestText(double value, char* buffer, std::size_t size) {
    // Copies the text made below into the buffer, cut to it.
    auto give = [&](const char* text, std::size_t length) {
        const std::size_t n = length < size ? length : size - 1;
        std::memcpy(buffer, text, n);
        buffer[n] = '\0';
    };
    char decimal[40];
    if (const std::size_t length = ShortDecimal(value, '.', decimal))
        return give(decimal, length);
    // The shortest digits that read back, in the scientific form
    // "-d.ddde+XX" (the exponent of at least two digits, as "%g" writes it).
    char scientific[40];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, value,
                                       std::chars_format::scientific);
    const std::size_t length = static_cast<std::size_t>(written.ptr - scientific);
    const char* mark = std::find(scientific, written.ptr, 'e');
    if (mark == written.ptr) // not finite: "inf", "nan"
        return give(scientific, length);
    const bool negative = scientific[0] == '-';
    char digits[24];
    int n = 0;
    for (const char* p = scientific + (negative ? 1 : 0); p < mark; ++p)
        if (*p != '.')
            digits[n++] = *p;
    int exponent = 0;
    std::from_chars(mark + (mark[1] == '+' ? 2 : 1), written.ptr, exponent);
    const int precision = n > 15 ? n : 15;
    if (exponent < -4 || exponent >= precision)
        return give(scientific, length);
    char fixed[40]; // at most a sign, 17 digits, a point and 4 zeros
    char* out = fixed;
    if (negative)
        *out++ = '-';
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int k = exponent + 1; k < 0; ++k)
            *out++ = '0';
        for (int k = 0; k < n; ++k)
            *out++ = digits[k];
    } else {
        for (int k = 0; k <= exponent; ++k)
            *out++ = k < n ? digits[k] : '0';
        if (n > exponent + 1) {
            *out++ = '.';
            for (int k = exponent + 1; k < n; ++k)
                *out++ = digits[k];
        }
    }
    give(fixed, static_cast<std::size_t>(out - fixed));
}

// A number with a fixed count of decimals (or the shortest exact form when
// decimals < 0), in the settings' separators, grouped when asked.
std::string FormatDecimal(double value, int decimals, bool commas, const DBINTLSETTINGS& settings) {
    // Room for the largest double written out in full (309 whole digits), a
    // sign, a point and 15 decimals: no value is ever cut.
    char buffer[352];
    if (decimals < 0 && !commas) {
        if (const std::size_t length = ShortDecimal(value, settings.decimalSeparator, buffer))
            return std::string(buffer, length);
    }
    if (decimals < 0) {
        ShortestText(value, buffer, sizeof buffer);
        if (std::strchr(buffer, 'e'))
            return buffer; // exponent form: no grouping
    } else {
        // As "%.*f" writes it, every whole digit kept.
        const int places = decimals > 15 ? 15 : decimals;
        if (!std::isfinite(value))
            return value != value ? "nan" : value < 0 ? "-inf" : "inf";
        const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, value,
                                           std::chars_format::fixed, places);
        *written.ptr = '\0';
    }
    std::string_view text(buffer);
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    std::string_view whole = text, fraction;
    if (const auto dot = text.find('.'); dot != std::string_view::npos) {
        whole = text.substr(0, dot);
        fraction = text.substr(dot + 1);
    }
    // A sign, the whole digits with a separator every three, the fraction.
    char out[sizeof buffer * 2];
    std::size_t n = 0;
    if (negative)
        out[n++] = '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (commas && i > 0 && (whole.size() - i) % 3 == 0)
            out[n++] = settings.thousandsSeparator;
        out[n++] = whole[i];
    }
    if (!fraction.empty()) {
        out[n++] = settings.decimalSeparator;
        std::memcpy(out + n, fraction.data(), fraction.size());
        n += fraction.size();
    }
    const std::string_view result(out, n);
    return result == "-0" ? std::string("0") : std::string(result);
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return days[month - 1];
}

// Splits "a/b/c" (any of / - . and the settings' separator) into numbers.
bool SplitNumbers(std::string_view s, char separator, int (&parts)[3], int (&widths)[3],
                  int expected) {
    int n = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (n == expected)
            return false;
        int value = 0, width = 0;
        while (i < s.size() && IsDigit(s[i])) {
            if (width >= 4)
                return false;
            value = value * 10 + (s[i] - '0');
            ++width;
            ++i;
        }
        if (width == 0)
            return false;
        parts[n] = value;
        widths[n] = width;
        ++n;
        if (i < s.size()) {
            char c = s[i];
            if (c != separator && c != '/' && c != '-' && c != '.' && c != '\\')
                return false;
            ++i;
            if (i == s.size())
                return false;
        }
    }
    return n == expected;
}

// A date in the kept form "YYYY-MM-DD", its ten bytes written at `iso`.
bool ParseDate(std::string_view s, const DBINTLSETTINGS& settings, char* iso) {
    s = Trim(s);
    int parts[3] = {}, widths[3] = {};
    if (!SplitNumbers(s, settings.dateSeparator, parts, widths, 3))
        return false;
    int year, month, day, yearWidth;
    // The backslash separates only the year-first form "YYYY\MM\DD" that the
    // table imports deliver.
    if (s.find('\\') != std::string_view::npos && widths[0] != 4)
        return false;
    if (widths[0] == 4) { // year first, as in the kept form
        year = parts[0], month = parts[1], day = parts[2], yearWidth = 4;
    } else if (settings.dateOrder == 2) {
        day = parts[0], month = parts[1], year = parts[2], yearWidth = widths[2];
    } else if (settings.dateOrder == 3) {
        year = parts[0], month = parts[1], day = parts[2], yearWidth = widths[0];
    } else {
        month = parts[0], day = parts[1], year = parts[2], yearWidth = widths[2];
    }
    if (yearWidth <= 2)
        year += year < 50 ? 2000 : 1900;
    else if (yearWidth == 3)
        return false;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    PutTwoDigits(iso, year / 100);
    PutTwoDigits(iso + 2, year % 100);
    iso[4] = '-';
    PutTwoDigits(iso + 5, month);
    iso[7] = '-';
    PutTwoDigits(iso + 8, day);
    return true;
}

// A time of day in the kept form "HH:MM:SS", its eight bytes written at
// `kept`.
bool ParseTime(std::string_view s, const DBINTLSETTINGS& settings, char* kept) {
    s = Trim(s);
    int meridian = 0; // 1 AM, 2 PM
    auto endsWith = [&](std::string_view suffix) {
        return s.size() >= suffix.size() &&
               EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
    };
    // Only a text that ends in m, a or p can end in a meridian.
    const char last = s.empty() ? '\0' : Lower(s.back());
    const bool meridianLast = last == 'm' || last == 'a' || last == 'p';
    if (meridianLast && (endsWith("am") || endsWith("pm"))) {
        meridian = endsWith("am") ? 1 : 2;
        s = Trim(s.substr(0, s.size() - 2));
    } else if (meridianLast && (endsWith("a") || endsWith("p"))) {
        meridian = endsWith("a") ? 1 : 2;
        s = Trim(s.substr(0, s.size() - 1));
    }
    int values[3] = {0, 0, 0};
    int n = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (n == 3)
            return false;
        int value = 0, width = 0;
        while (i < s.size() && IsDigit(s[i]) && width < 2) {
            value = value * 10 + (s[i] - '0');
            ++width;
            ++i;
        }
        if (width == 0)
            return false;
        if (n > 0 && width != 2)
            return false;
        values[n++] = value;
        if (i < s.size()) {
            if (s[i] != settings.timeSeparator && s[i] != ':' && s[i] != '.')
                return false;
            ++i;
            if (i == s.size())
                return false;
        }
    }
    if (n == 0)
        return false;
    int hour = values[0], minute = values[1], second = values[2];
    if (meridian) {
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + (meridian == 2 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    PutTwoDigits(kept, hour);
    kept[2] = ':';
    PutTwoDigits(kept + 3, minute);
    kept[5] = ':';
    PutTwoDigits(kept + 6, second);
    return true;
}

// The kept form "YYYY-MM-DD" read back; false for any other text.
bool ReadIsoDate(std::string_view iso, int& year, int& month, int& day) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-')
        return false;
    auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (!IsDigit(iso[i]))
                return -1;
            value = value * 10 + (iso[i] - '0');
        }
        return value;
    };
    year = number(0, 4);
    month = number(5, 2);
    day = number(8, 2);
    return year >= 0 && month >= 0 && day >= 0;
}

std::string FormatDate(std::string_view iso, const DBINTLSETTINGS& settings) {
    int year = 0, month = 0, day = 0;
    if (!ReadIsoDate(iso, year, month, day))
        return ValueFormat::TextFromUtf8(iso);
    return ValueFormat::DateText(year, month, day, settings);
}

// Whether a kept time is in its usual form, "HH:MM:SS".
bool IsPlainKeptTime(std::string_view kept) {
    if (kept.size() != 8 || kept[2] != ':' || kept[5] != ':')
        return false;
    for (std::size_t at : {0, 1, 3, 4, 6, 7})
        if (kept[at] < '0' || kept[at] > '9')
            return false;
    return true;
}

// How a time is written: the clock, whether seconds that are zero are
// written too, and whether a twelve-hour time's hour takes a leading zero.
struct TimeStyle {
    bool clock24 = true;
    bool allSeconds = false;
    bool hourZero = true;
};

// The typed form: the settings' clock, seconds only where there are some.
TimeStyle PlainTimeStyle(const DBINTLSETTINGS& settings) {
    return {settings.clock24 == 1, false, true};
}

std::string FormatTime(std::string_view kept, const DBINTLSETTINGS& settings,
                       const TimeStyle& style) {
    int hour = 0, minute = 0, second = 0;
    const char sep = settings.timeSeparator;
    // The usual form is read and written digit by digit; anything else goes
    // through the general reading and writing.
    const bool plain = IsPlainKeptTime(kept) && sep != '\0';
    if (plain) {
        auto two = [&](std::size_t at) { return (kept[at] - '0') * 10 + (kept[at + 1] - '0'); };
        hour = two(0);
        minute = two(3);
        second = two(6);
    } else if (std::sscanf(std::string(kept).c_str(), "%d:%d:%d", &hour, &minute, &second) != 3) {
        return ValueFormat::TextFromUtf8(kept);
    }
    char buffer[64];
    const char* suffix = "";
    int shown = hour;
    if (!style.clock24) {
        suffix = hour < 12 ? " AM" : " PM";
        shown = hour % 12 == 0 ? 12 : hour % 12;
    }
    const bool hourZero = style.clock24 || style.hourZero;
    const bool seconds = second != 0 || style.allSeconds;
    if (plain) {
        std::string out;
        auto put = [&](int value) {
            out += static_cast<char>('0' + value / 10);
            out += static_cast<char>('0' + value % 10);
        };
        if (hourZero || shown >= 10)
            put(shown);
        else
            out += static_cast<char>('0' + shown);
        out += sep;
        put(minute);
        if (seconds) {
            out += sep;
            put(second);
        }
        return out + suffix;
    }
    const char* hourForm = hourZero ? "%02d" : "%d";
    int n = std::snprintf(buffer, sizeof buffer, hourForm, shown);
    if (seconds)
        std::snprintf(buffer + n, sizeof buffer - n, "%c%02d%c%02d%s", sep, minute, sep, second,
                      suffix);
    else
        std::snprintf(buffer + n, sizeof buffer - n, "%c%02d%s", sep, minute, suffix);
    return buffer;
}

// The default formats of the settings (+16, +17), 1-based as the forms'
// lists of date and time formats give them.
constexpr BYTE kDateNumeric = 1;      // 12/31/1999, in the settings' order
constexpr BYTE kDateNumericShort = 2; // 12/31/99
constexpr BYTE kDateShortMonth = 3;   // Dec 31, 1999
constexpr BYTE kDateLongMonth = 4;    // December 31, 1999
constexpr BYTE kDateShortWeekday = 5; // Fri, Dec 31, 1999
constexpr BYTE kDateLongWeekday = 6;  // Friday, December 31, 1999
constexpr BYTE kDateDayFirst = 7;     // 31 December 1999
constexpr BYTE kTimeMinutes = 1;      // 13:45
constexpr BYTE kTimeSeconds = 2;      // 13:45:30
constexpr BYTE kTimeMinutes12 = 3;    // 1:45 PM
constexpr BYTE kTimeSeconds12 = 4;    // 1:45:30 PM

// The weekday of a date of the proleptic Gregorian calendar, 0 for Sunday.
int Weekday(int year, int month, int day) {
    static constexpr int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3)
        --year;
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

// A kept date shown in the settings' default format; a format the lists do
// not hold shows it by the settings' order and year bytes.
std::string FormatDisplayDate(std::string_view iso, const DBINTLSETTINGS& settings) {
    const BYTE style = settings.dateFormat;
    if (style < kDateNumeric || style > kDateDayFirst)
        return FormatDate(iso, settings);
    int year = 0, month = 0, day = 0;
    if (!ReadIsoDate(iso, year, month, day) || month < 1 || month > 12 || day < 1 || day > 31)
        return ValueFormat::TextFromUtf8(iso);
    if (style == kDateNumeric || style == kDateNumericShort) {
        DBINTLSETTINGS numeric = settings;
        numeric.fullYear = style == kDateNumeric ? 1 : 0;
        return ValueFormat::DateText(year, month, day, numeric);
    }
    static constexpr const char* months[12] = {"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
    static constexpr const char* weekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                "Thursday", "Friday", "Saturday"};
    const std::string monthName = months[month - 1];
    const std::string dayText = std::to_string(day), yearText = std::to_string(year);
    switch (style) {
    case kDateShortMonth:
        return monthName.substr(0, 3) + " " + dayText + ", " + yearText;
    case kDateLongMonth:
        return monthName + " " + dayText + ", " + yearText;
    case kDateShortWeekday:
        return std::string(weekdays[Weekday(year, month, day)]).substr(0, 3) + ", " +
               monthName.substr(0, 3) + " " + dayText + ", " + yearText;
    case kDateLongWeekday:
        return std::string(weekdays[Weekday(year, month, day)]) + ", " + monthName + " " + dayText +
               ", " + yearText;
    default:
        return dayText + " " + monthName + " " + yearText;
    }
}

// A kept time shown in the settings' default format: the format's clock,
// and seconds wherever the value has some (a format of minutes never hides
// them) or the format always shows them; a format the lists do not hold
// shows it as it is typed.
std::string FormatDisplayTime(std::string_view kept, const DBINTLSETTINGS& settings) {
    const BYTE style = settings.timeFormat;
    if (style < kTimeMinutes || style > kTimeSeconds12)
        return FormatTime(kept, settings, PlainTimeStyle(settings));
    const bool twelve = style == kTimeMinutes12 || style == kTimeSeconds12;
    return FormatTime(kept, settings,
                      {!twelve, style == kTimeSeconds || style == kTimeSeconds12, false});
}

// An amount of money kept in ten-thousandths, worked in whole numbers so
// that every kept amount, to the 64-bit limits, shows its true digits: plain
// (every digit that is kept, so nothing is lost on a round trip through
// text) or for display (rounded half away from zero to the settings'
// decimals, grouped when the format asks, with the currency symbol).
std::string FormatMoney(std::int64_t tenThousandths, const DBFIELDFORMAT& format,
                        const DBINTLSETTINGS& settings, bool display) {
    const int decimals = settings.currencyDecimals > 0 ? settings.currencyDecimals - 1 : 2;
    const int wanted = decimals < 0 ? 0 : (decimals > 4 ? 4 : decimals);
    // The magnitude as an unsigned number: the most negative amount has none
    // of its own as a signed one.
    const bool negative = tenThousandths < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                             : static_cast<std::uint64_t>(tenThousandths);
    auto unitOf = [](int places) {
        std::uint64_t scale = 1;
        for (int k = places; k < 4; ++k)
            scale *= 10;
        return scale;
    };
    int places = wanted;
    std::uint64_t units = 0;
    if (display) {
        const std::uint64_t scale = unitOf(places);
        // At most 2^63 + 5000: within the unsigned range.
        units = (magnitude + scale / 2) / scale;
    } else {
        while (places < 4 && magnitude % unitOf(places) != 0)
            ++places;
        units = magnitude / unitOf(places);
    }
    std::string whole = std::to_string(units), fraction;
    if (places > 0) {
        while (static_cast<int>(whole.size()) <= places)
            whole.insert(whole.begin(), '0');
        fraction = whole.substr(whole.size() - static_cast<std::size_t>(places));
        whole.erase(whole.size() - static_cast<std::size_t>(places));
    }
    if (display && format.commas == 1)
        whole = Group(whole, settings.thousandsSeparator);
    std::string digits = whole;
    if (!fraction.empty())
        digits += settings.decimalSeparator + fraction;
    const bool shownNegative = negative && units != 0;
    if (!display)
        return shownNegative ? "-" + digits : digits;
    std::string symbol(settings.currencySymbol,
                       strnlen(settings.currencySymbol, sizeof settings.currencySymbol));
    std::string space = settings.currencySpace == 1 ? " " : "";
    std::string out =
        settings.currencyPosition == 2 ? digits + space + symbol : symbol + space + digits;
    if (shownNegative)
        out.insert(out.begin(), '-');
    return out;
}

// Whether a text is kept as it is typed: ASCII without a carriage return,
// as most texts are. Eight bytes are looked at at a time (a text of four to
// seven bytes as two words of four), the last ones again as the word that
// ends the text.
bool KeptAsTyped(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull,
                            kReturns = 0x0D0D0D0D0D0D0D0Dull;
    const auto plain = [](std::uint64_t word) {
        const std::uint64_t returns = word ^ kReturns; // a zero byte for each CR
        return ((word | ((returns - kOnes) & ~returns)) & kHighs) == 0;
    };
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 8) {
        std::uint64_t word;
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            std::memcpy(&word, p + i, 8);
            if (!plain(word))
                return false;
        }
        std::memcpy(&word, p + n - 8, 8);
        return plain(word);
    }
    if (n >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return plain(first | std::uint64_t{last} << 32);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80 || p[i] == '\r')
            return false;
    return true;
}

// A text refused: `why` in `error`, DBERR_BADVALUE answered.
[[gnu::cold]] DBSTATUS Refuse(std::string& error, const char* why) {
    error = why;
    return DBERR_BADVALUE;
}

// Whether no byte of the currency symbol is a digit or the decimal
// separator, so that a plain amount has no symbol to take off.
bool SymbolApart(const DBINTLSETTINGS& settings) {
    for (char c : settings.currencySymbol) {
        if (!c)
            break;
        if (IsDigit(c) || c == settings.decimalSeparator)
            return false;
    }
    return true;
}

// An amount of another form than a plain one: a currency symbol before or
// after it, separators, signs. Its magnitude in `v`, and whether a minus
// stood before it; false for a text that is no amount.
[[gnu::cold]] bool ScanMoney(std::string_view trimmed, const DBINTLSETTINGS& settings,
                             bool& negative, double& v) {
    const std::string_view symbol(settings.currencySymbol,
                                  strnlen(settings.currencySymbol, sizeof settings.currencySymbol));
    std::string s(trimmed);
    negative = !s.empty() && s[0] == '-';
    if (negative)
        s.erase(0, 1);
    if (!symbol.empty()) {
        if (s.compare(0, symbol.size(), symbol) == 0)
            s.erase(0, symbol.size());
        else if (s.size() >= symbol.size() &&
                 s.compare(s.size() - symbol.size(), symbol.size(), symbol) == 0)
            s.erase(s.size() - symbol.size());
    }
    return ParseDecimal(s, settings, v) && !(negative && !s.empty() && Trim(s)[0] == '-');
}

DBSTATUS ParseMoney(std::string_view trimmed, const DBINTLSETTINGS& settings, Value& out,
                    std::string& error) {
    double v;
    bool negative = false;
    if (!SymbolApart(settings) || !PlainDecimal(trimmed, settings.decimalSeparator, negative, v))
        if (!ScanMoney(trimmed, settings, negative, v))
            return Refuse(error, "not an amount of money");
    if (negative)
        v = -v;
    if (std::fabs(v) >= kMoneyLimit)
        return Refuse(error, "the amount is too large");
    out = static_cast<std::int64_t>(std::llround(v * kMoneyScale));
    return DB_OK;
}

} // namespace

DBINTLSETTINGS ValueFormat::DefaultSettings() {
    DBINTLSETTINGS s{};
    s.currencySymbol[0] = '$';
    s.currencyPosition = 1;
    s.currencySpace = 2;
    s.currencyDecimals = 3;
    s.decimalSeparator = '.';
    s.thousandsSeparator = ',';
    s.dateSeparator = '/';
    s.dateOrder = 1;
    s.fullYear = 1;
    s.clock24 = 1;
    s.timeSeparator = ':';
    s.dateFormat = 1;
    s.timeFormat = 1;
    return s;
}

DBSTATUS ValueFormat::Parse(WORD type, std::string_view text, const DBINTLSETTINGS& settings,
                            Value& out, std::string& error) {
    if (type == DBTYPE_TEXT || type == DBTYPE_KEYWORD) {
        if (text.empty())
            out = std::monostate{};
        else if (auto* s = std::get_if<std::string>(&out))
            TextToUtf8Into(text, *s);
        else if (KeptAsTyped(text))
            out.emplace<std::string>(text);
        else
            out.emplace<std::string>(TextToUtf8(text));
        return DB_OK;
    }
    out = std::monostate{};
    std::string_view trimmed = Trim(text);
    if (trimmed.empty())
        return DB_OK;
    switch (type) {
    case DBTYPE_NUMBER: {
        double v;
        if (!ParseDecimal(trimmed, settings, v))
            return Refuse(error, "not a number");
        out = v;
        return DB_OK;
    }
    case DBTYPE_MONEY:
        return ParseMoney(trimmed, settings, out, error);
    case DBTYPE_DATE: {
        char iso[10];
        if (!ParseDate(trimmed, settings, iso))
            return Refuse(error, "not a date");
        out.emplace<std::string>(iso, sizeof iso);
        return DB_OK;
    }
    case DBTYPE_TIME: {
        char kept[8];
        if (!ParseTime(trimmed, settings, kept))
            return Refuse(error, "not a time of day");
        out.emplace<std::string>(kept, sizeof kept);
        return DB_OK;
    }
    case DBTYPE_YESNO: {
        static constexpr std::string_view yes[] = {"yes", "y", "true", "t", "1"};
        static constexpr std::string_view no[] = {"no", "n", "false", "f", "0"};
        for (std::string_view w : yes)
            if (EqualsNoCase(trimmed, w)) {
                out = std::int64_t{1};
                return DB_OK;
            }
        for (std::string_view w : no)
            if (EqualsNoCase(trimmed, w)) {
                out = std::int64_t{0};
                return DB_OK;
            }
        return Refuse(error, "not Yes or No");
    }
    default:
        return Refuse(error, "a picture field takes no text");
    }
}

std::string ValueFormat::PlainText(WORD type, const DBFIELDFORMAT& format, ValueView value,
                                   const DBINTLSETTINGS& settings) {
    if (std::holds_alternative<std::monostate>(value))
        return {};
    switch (type) {
    case DBTYPE_NUMBER:
        if (auto* d = std::get_if<double>(&value))
            return FormatDecimal(*d, -1, false, settings);
        if (auto* i = std::get_if<std::int64_t>(&value))
            return FormatDecimal(static_cast<double>(*i), -1, false, settings);
        break;
    case DBTYPE_MONEY:
        if (auto* i = std::get_if<std::int64_t>(&value))
            return FormatMoney(*i, format, settings, false);
        break;
    case DBTYPE_DATE:
        if (auto* s = std::get_if<std::string_view>(&value))
            return FormatDate(*s, settings);
        break;
    case DBTYPE_TIME:
        if (auto* s = std::get_if<std::string_view>(&value))
            return FormatTime(*s, settings, PlainTimeStyle(settings));
        break;
    case DBTYPE_YESNO:
        if (auto* i = std::get_if<std::int64_t>(&value))
            return *i ? "Yes" : "No";
        break;
    case DBTYPE_PICTURE:
        return {};
    default:
        break;
    }
    if (auto* s = std::get_if<std::string_view>(&value))
        return TextFromUtf8(*s);
    if (auto* d = std::get_if<double>(&value))
        return FormatDecimal(*d, -1, false, settings);
    if (auto* i = std::get_if<std::int64_t>(&value))
        return std::to_string(*i);
    return {};
}

std::string ValueFormat::DateText(int year, int month, int day, const DBINTLSETTINGS& settings) {
    auto put = [](char* at, int value, int width) {
        for (int k = width - 1; k >= 0; --k, value /= 10)
            at[k] = static_cast<char>('0' + value % 10);
    };
    char y[4], m[2], d[2];
    const int yearWidth = settings.fullYear == 1 ? 4 : 2;
    put(y, settings.fullYear == 1 ? year : year % 100, yearWidth);
    put(m, month, 2);
    put(d, day, 2);
    const std::string_view yy(y, static_cast<std::size_t>(yearWidth)), mm(m, 2), dd(d, 2);
    const std::string_view parts[3] = {settings.dateOrder == 2   ? dd
                                       : settings.dateOrder == 3 ? yy
                                                                 : mm,
                                       settings.dateOrder == 2 || settings.dateOrder == 3 ? mm : dd,
                                       settings.dateOrder == 3 ? dd : yy};
    std::string text;
    text.reserve(10);
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text += settings.dateSeparator;
        text += parts[i];
    }
    return text;
}

std::string ValueFormat::DisplayText(WORD type, const DBFIELDFORMAT& format, ValueView value,
                                     const DBINTLSETTINGS& settings) {
    if (std::holds_alternative<std::monostate>(value))
        return {};
    switch (type) {
    case DBTYPE_NUMBER:
        if (auto* d = std::get_if<double>(&value))
            return FormatDecimal(*d, format.decimals, format.commas == 1, settings);
        break;
    case DBTYPE_MONEY:
        if (auto* i = std::get_if<std::int64_t>(&value))
            return FormatMoney(*i, format, settings, true);
        break;
    case DBTYPE_DATE:
        if (auto* s = std::get_if<std::string_view>(&value))
            return FormatDisplayDate(*s, settings);
        break;
    case DBTYPE_TIME:
        if (auto* s = std::get_if<std::string_view>(&value))
            return FormatDisplayTime(*s, settings);
        break;
    default:
        break;
    }
    // The plain form formats every other type, and a value of another kind
    // than its field's (never recursing back here).
    return PlainText(type, format, value, settings);
}

void ValueFormat::TextToUtf8Into(std::string_view cp1252, std::string& out) {
    if (KeptAsTyped(cp1252))
        out.assign(cp1252);
    else
        out = TextToUtf8(cp1252);
}

std::string ValueFormat::TextToUtf8(std::string_view cp1252) {
    // Most texts hold neither byte: two memchr scans find that out faster
    // than one look at every byte.
    if (std::memchr(cp1252.data(), '\r', cp1252.size()) == nullptr &&
        std::memchr(cp1252.data(), '\xFF', cp1252.size()) == nullptr)
        return win::Cp1252ToUtf8(cp1252);
    std::string plain;
    plain.reserve(cp1252.size());
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(cp1252[i]);
        if (c == 0xFF && i + 1 < cp1252.size() && cp1252[i + 1] == 0x01) {
            plain += '\n';
            ++i;
        } else if (c == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n') {
            // CR LF is a line break too; it is kept as one.
            plain += '\n';
            ++i;
        } else {
            plain += static_cast<char>(c);
        }
    }
    // The split above works on the 1252 bytes; the conversion keeps "\n".
    return win::Cp1252ToUtf8(plain);
}

std::string ValueFormat::TextFromUtf8(std::string_view utf8) {
    // The text is at most as long as the UTF-8 but for its line breaks.
    std::string text(utf8.size(), '\0');
    const std::size_t n = TextFromUtf8Into(utf8, text.data(), text.size());
    const bool whole = n <= text.size();
    text.resize(n);
    if (!whole)
        TextFromUtf8Into(utf8, text.data(), n);
    return text;
}

std::size_t ValueFormat::TextFromUtf8Into(std::string_view utf8, char* out, std::size_t room) {
    std::size_t i = 0;
    // ASCII other than a line break is itself, byte for byte: eight bytes
    // at a time, or four, are looked at for a high bit or a line feed and
    // copied; a run's last bytes as the word that ends it, which may take
    // again bytes already copied.
    const std::size_t plain = std::min(utf8.size(), room);
    const auto copyPlain = [&](std::size_t at, auto word) {
        using Word = decltype(word);
        constexpr Word ones = static_cast<Word>(0x0101010101010101u);
        constexpr Word highs = static_cast<Word>(0x8080808080808080u);
        std::memcpy(&word, utf8.data() + at, sizeof word);
        const Word feeds = word ^ static_cast<Word>(ones * '\n');
        if ((static_cast<Word>(feeds - ones) & ~feeds & highs) != 0 || (word & highs) != 0)
            return false;
        std::memcpy(out + at, &word, sizeof word);
        return true;
    };
    while (i + 8 <= plain && copyPlain(i, std::uint64_t{}))
        i += 8;
    // The rest of a whole run shorter than a word: its last word reaches
    // back only over bytes found plain.
    if (i < plain && plain == utf8.size() && plain - i < 8) {
        if (plain >= 8 ? copyPlain(plain - 8, std::uint64_t{})
                       : plain - i >= 4 && copyPlain(i, std::uint32_t{}) &&
                             copyPlain(plain - 4, std::uint32_t{}))
            i = plain;
    }
    while (i < plain && static_cast<unsigned char>(utf8[i]) < 0x80 && utf8[i] != '\n') {
        out[i] = utf8[i];
        ++i;
    }
    std::size_t n = i;
    const auto put = [&](char c) {
        if (n < room)
            out[n] = c;
        ++n;
    };
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == '\n') {
            put(static_cast<char>(0xFF));
            put(static_cast<char>(0x01));
            ++i;
        } else if (c < 0x80) {
            put(static_cast<char>(c));
            ++i;
        } else {
            const char32_t code = win::NextUtf8Character(utf8, i);
            put(code == win::kNoCharacter ? '?' : win::Utf16CharToCp1252(code));
        }
    }
    return n;
}

std::string ValueFormat::FoldCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = Lower(c);
    return out;
}

} // namespace dbeng
