#include "platform/dbeng/value_format.h"

#include "platform/win/codepage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace dbeng {

namespace {

constexpr std::int64_t kMoneyScale = 10000;
// Money is kept in ten-thousandths in 64 bits; amounts beyond this cannot be
// kept exactly and are refused rather than rounded.
constexpr double kMoneyLimit = 9.0e14;

std::string_view Trim(std::string_view s) {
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
bool ParseDecimal(std::string_view s, const DBINTLSETTINGS& settings, double& out) {
    s = Trim(s);
    std::string plain;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        plain += s[i++];
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (IsDigit(c)) {
            plain += c;
            digits = true;
        } else if (c == settings.decimalSeparator && !point) {
            plain += '.';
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
        plain += 'e';
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            plain += s[i++];
        bool expDigits = false;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            plain += s[i];
            expDigits = true;
        }
        if (!expDigits)
            return false;
    }
    if (i != s.size())
        return false;
    char* end = nullptr;
    out = std::strtod(plain.c_str(), &end);
    return end && *end == 0 && std::isfinite(out);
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

// The shortest text of up to 17 significant digits that reads back as the
// very same double (15 digits read back for most values; some need 16 or 17,
// such as 14.754317602356753), in the "%g" form, independent of the locale.
void ShortestText(double value, char* buffer, std::size_t size) {
    for (int digits = 15; digits <= 17; ++digits) {
        const auto written =
            std::to_chars(buffer, buffer + size - 1, value, std::chars_format::general, digits);
        *written.ptr = '\0';
        double back = 0;
        const auto read = std::from_chars(buffer, written.ptr, back);
        if (read.ec == std::errc() && back == value)
            return;
    }
}

// A number with a fixed count of decimals (or the shortest exact form when
// decimals < 0), in the settings' separators, grouped when asked.
std::string FormatDecimal(double value, int decimals, bool commas, const DBINTLSETTINGS& settings) {
    char buffer[64];
    if (decimals < 0) {
        ShortestText(value, buffer, sizeof buffer);
        if (std::strchr(buffer, 'e'))
            return buffer; // exponent form: no grouping
    } else {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals > 15 ? 15 : decimals, value);
    }
    std::string text = buffer;
    bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.erase(0, 1);
    std::string whole = text, fraction;
    if (auto dot = text.find('.'); dot != std::string::npos) {
        whole = text.substr(0, dot);
        fraction = text.substr(dot + 1);
    }
    if (commas)
        whole = Group(whole, settings.thousandsSeparator);
    std::string out = negative ? "-" : "";
    out += whole;
    if (!fraction.empty()) {
        out += settings.decimalSeparator;
        out += fraction;
    }
    if (out == "-0")
        out = "0";
    return out;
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

bool ParseDate(std::string_view s, const DBINTLSETTINGS& settings, std::string& iso) {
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
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    iso = buffer;
    return true;
}

bool ParseTime(std::string_view s, const DBINTLSETTINGS& settings, std::string& kept) {
    s = Trim(s);
    int meridian = 0; // 1 AM, 2 PM
    auto endsWith = [&](std::string_view suffix) {
        return s.size() >= suffix.size() &&
               EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
    };
    if (endsWith("am") || endsWith("pm")) {
        meridian = endsWith("am") ? 1 : 2;
        s = Trim(s.substr(0, s.size() - 2));
    } else if (endsWith("a") || endsWith("p")) {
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
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hour, minute, second);
    kept = buffer;
    return true;
}

std::string FormatDate(const std::string& iso, const DBINTLSETTINGS& settings) {
    int year = 0, month = 0, day = 0;
    if (std::sscanf(iso.c_str(), "%d-%d-%d", &year, &month, &day) != 3)
        return ValueFormat::TextFromUtf8(iso);
    char y[16];
    if (settings.fullYear == 1)
        std::snprintf(y, sizeof y, "%04d", year);
    else
        std::snprintf(y, sizeof y, "%02d", year % 100);
    char m[16], d[16];
    std::snprintf(m, sizeof m, "%02d", month);
    std::snprintf(d, sizeof d, "%02d", day);
    std::string sep(1, settings.dateSeparator);
    switch (settings.dateOrder) {
    case 2:
        return std::string(d) + sep + m + sep + y;
    case 3:
        return std::string(y) + sep + m + sep + d;
    default:
        return std::string(m) + sep + d + sep + y;
    }
}

std::string FormatTime(const std::string& kept, const DBINTLSETTINGS& settings) {
    int hour = 0, minute = 0, second = 0;
    if (std::sscanf(kept.c_str(), "%d:%d:%d", &hour, &minute, &second) != 3)
        return ValueFormat::TextFromUtf8(kept);
    char buffer[64];
    char sep = settings.timeSeparator;
    const char* suffix = "";
    int shown = hour;
    if (settings.clock24 != 1) {
        suffix = hour < 12 ? " AM" : " PM";
        shown = hour % 12 == 0 ? 12 : hour % 12;
    }
    if (second)
        std::snprintf(buffer, sizeof buffer, "%02d%c%02d%c%02d%s", shown, sep, minute, sep, second,
                      suffix);
    else
        std::snprintf(buffer, sizeof buffer, "%02d%c%02d%s", shown, sep, minute, suffix);
    return buffer;
}

std::string FormatMoney(std::int64_t tenThousandths, const DBFIELDFORMAT& format,
                        const DBINTLSETTINGS& settings, bool display) {
    int decimals = settings.currencyDecimals > 0 ? settings.currencyDecimals - 1 : 2;
    double amount = static_cast<double>(tenThousandths) / kMoneyScale;
    if (!display) {
        // The plain form keeps every digit that is kept, so nothing is lost on
        // a round trip through text.
        int places = decimals < 0 ? 0 : (decimals > 4 ? 4 : decimals);
        auto unit = [](int p) {
            std::int64_t scale = 1;
            for (int k = p; k < 4; ++k)
                scale *= 10;
            return scale;
        };
        while (places < 4 && tenThousandths % unit(places) != 0)
            ++places;
        return FormatDecimal(amount, places, false, settings);
    }
    // Rounded in whole units, half away from zero, so that no binary fraction
    // decides a cent.
    int shown = decimals < 0 ? 0 : (decimals > 4 ? 4 : decimals);
    std::int64_t scale = 1;
    for (int k = shown; k < 4; ++k)
        scale *= 10;
    std::int64_t magnitude = tenThousandths < 0 ? -tenThousandths : tenThousandths;
    std::int64_t units = (magnitude + scale / 2) / scale;
    std::string whole = std::to_string(units), fraction;
    if (shown > 0) {
        while (static_cast<int>(whole.size()) <= shown)
            whole.insert(whole.begin(), '0');
        fraction = whole.substr(whole.size() - static_cast<std::size_t>(shown));
        whole.erase(whole.size() - static_cast<std::size_t>(shown));
    }
    if (format.commas == 1)
        whole = Group(whole, settings.thousandsSeparator);
    std::string digits = whole;
    if (!fraction.empty())
        digits += settings.decimalSeparator + fraction;
    std::string symbol(settings.currencySymbol,
                       strnlen(settings.currencySymbol, sizeof settings.currencySymbol));
    std::string space = settings.currencySpace == 1 ? " " : "";
    std::string out =
        settings.currencyPosition == 2 ? digits + space + symbol : symbol + space + digits;
    if (tenThousandths < 0)
        out.insert(out.begin(), '-');
    return out;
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
    return s;
}

DBSTATUS ValueFormat::Parse(WORD type, std::string_view text, const DBINTLSETTINGS& settings,
                            Value& out, std::string& error) {
    out = std::monostate{};
    if (type == DBTYPE_TEXT || type == DBTYPE_KEYWORD) {
        if (!text.empty())
            out = TextToUtf8(text);
        return DB_OK;
    }
    std::string_view trimmed = Trim(text);
    if (trimmed.empty())
        return DB_OK;
    switch (type) {
    case DBTYPE_NUMBER: {
        double v;
        if (!ParseDecimal(trimmed, settings, v)) {
            error = "not a number";
            return DBERR_BADVALUE;
        }
        out = v;
        return DB_OK;
    }
    case DBTYPE_MONEY: {
        std::string s(trimmed);
        bool negative = false;
        if (!s.empty() && s[0] == '-') {
            negative = true;
            s.erase(0, 1);
        }
        std::string symbol(settings.currencySymbol,
                           strnlen(settings.currencySymbol, sizeof settings.currencySymbol));
        if (!symbol.empty()) {
            if (s.compare(0, symbol.size(), symbol) == 0)
                s.erase(0, symbol.size());
            else if (s.size() >= symbol.size() &&
                     s.compare(s.size() - symbol.size(), symbol.size(), symbol) == 0)
                s.erase(s.size() - symbol.size());
        }
        double v;
        if (!ParseDecimal(s, settings, v) || (negative && !s.empty() && Trim(s)[0] == '-')) {
            error = "not an amount of money";
            return DBERR_BADVALUE;
        }
        if (negative)
            v = -v;
        if (std::fabs(v) >= kMoneyLimit) {
            error = "the amount is too large";
            return DBERR_BADVALUE;
        }
        out = static_cast<std::int64_t>(std::llround(v * kMoneyScale));
        return DB_OK;
    }
    case DBTYPE_DATE: {
        std::string iso;
        if (!ParseDate(trimmed, settings, iso)) {
            error = "not a date";
            return DBERR_BADVALUE;
        }
        out = iso;
        return DB_OK;
    }
    case DBTYPE_TIME: {
        std::string kept;
        if (!ParseTime(trimmed, settings, kept)) {
            error = "not a time of day";
            return DBERR_BADVALUE;
        }
        out = kept;
        return DB_OK;
    }
    case DBTYPE_YESNO: {
        static const char* yes[] = {"yes", "y", "true", "t", "1"};
        static const char* no[] = {"no", "n", "false", "f", "0"};
        for (const char* w : yes)
            if (EqualsNoCase(trimmed, w)) {
                out = std::int64_t{1};
                return DB_OK;
            }
        for (const char* w : no)
            if (EqualsNoCase(trimmed, w)) {
                out = std::int64_t{0};
                return DB_OK;
            }
        error = "not Yes or No";
        return DBERR_BADVALUE;
    }
    default:
        error = "a picture field takes no text";
        return DBERR_BADVALUE;
    }
}

std::string ValueFormat::PlainText(WORD type, const DBFIELDFORMAT& format, const Value& value,
                                   const DBINTLSETTINGS& settings) {
    if (IsEmpty(value))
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
    case DBTYPE_TIME:
        return DisplayText(type, format, value, settings);
    case DBTYPE_YESNO:
        if (auto* i = std::get_if<std::int64_t>(&value))
            return *i ? "Yes" : "No";
        break;
    case DBTYPE_PICTURE:
        return {};
    default:
        break;
    }
    if (auto* s = std::get_if<std::string>(&value))
        return TextFromUtf8(*s);
    if (auto* d = std::get_if<double>(&value))
        return FormatDecimal(*d, -1, false, settings);
    if (auto* i = std::get_if<std::int64_t>(&value))
        return std::to_string(*i);
    return {};
}

std::string ValueFormat::DisplayText(WORD type, const DBFIELDFORMAT& format, const Value& value,
                                     const DBINTLSETTINGS& settings) {
    if (IsEmpty(value))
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
        if (auto* s = std::get_if<std::string>(&value))
            return FormatDate(*s, settings);
        break;
    case DBTYPE_TIME:
        if (auto* s = std::get_if<std::string>(&value))
            return FormatTime(*s, settings);
        break;
    default:
        break;
    }
    return PlainText(type, format, value, settings);
}

std::string ValueFormat::TextToUtf8(std::string_view cp1252) {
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
    std::string text = win::Utf8ToCp1252(utf8);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            out += static_cast<char>(0xFF);
            out += static_cast<char>(0x01);
        } else {
            out += c;
        }
    }
    return out;
}

std::string ValueFormat::FoldCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = Lower(c);
    return out;
}

} // namespace dbeng
