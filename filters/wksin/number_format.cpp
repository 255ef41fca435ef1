/*
 * Scans the first section of a cell format once, left to right, and sorts it as date, time, both,
 * money or plain number. The scan raises flags for what it meets, and the kind is chosen from them
 * at the end. The letter m cannot be settled on sight, so the scan remembers whether an hour came
 * just before it, and otherwise keeps the run of m's undecided until a later letter or the
 * section's end settles it.
 */
#include "filters/wksin/number_format.h"

#include <cctype>

namespace wksin {

namespace {

// The unsigned copy is needed because char may be signed: the byte 0x80 would then be negative and
// equal none of the constants.
bool IsCurrencySign(char c) {
    // $, and the 1252 bytes of the euro, pound, currency and yen signs.
    const auto b = static_cast<unsigned char>(c);
    return c == '$' || b == 0x80 || b == 0xA3 || b == 0xA4 || b == 0xA5;
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

ValueKind ClassifyFormat(std::string_view format) {
    std::size_t n = format.size();
    {
        // "General" in any letter case, alone.
        std::string_view general = "general";
        if (n == general.size()) {
            bool same = true;
            for (std::size_t i = 0; i < n && same; ++i)
                same = Lower(format[i]) == general[i];
            if (same)
                return ValueKind::Number;
        }
    }
    bool date = false, time = false, money = false;
    // 'm' is a month unless an hour came before it (with only separators
    // between) or a second comes after it.
    bool afterHour = false;
    // The index of the last m of the undecided run, or npos when none is waiting.
    std::size_t pendingMonth = std::string_view::npos;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = format[i];
        const char l = Lower(c);
        if (c == ';')
            break;
        // Letters in a quoted text are passed over, but a currency sign there still counts. A
        // quote left open runs to the end of the format.
        if (c == '"') {
            for (++i; i < n && format[i] != '"'; ++i)
                money = money || IsCurrencySign(format[i]);
            continue;
        }
        // The character after any of these is stepped over, so the d of "\d" names no day. The one
        // after a backslash is tested for a currency sign first.
        if (c == '\\' || c == '_' || c == '*') {
            if (i + 1 < n && c == '\\')
                money = money || IsCurrencySign(format[i + 1]);
            ++i;
            continue;
        }
        if (c == '[') {
            const std::size_t close = format.find(']', i);
            const std::string_view inside =
                format.substr(i + 1, (close == std::string_view::npos ? n : close) - i - 1);
            if (!inside.empty() && inside[0] == '$') {
                // "[$-409]" has a hyphen right after the $ and so names no currency; any other
                // character there makes it money.
                money = money || (inside.size() > 1 && inside[1] != '-');
            } else if (!inside.empty()) {
                const char k = Lower(inside[0]);
                // All letters must be the same, or the colour "[Magenta]" would pass for minutes
                // by its first letter.
                bool all = true;
                for (char d : inside)
                    all = all && Lower(d) == k;
                if (all && (k == 'h' || k == 'm' || k == 's')) {
                    time = true;
                    afterHour = k == 'h';
                }
            }
            if (close == std::string_view::npos)
                break;
            i = close;
            continue;
        }
        if (IsCurrencySign(c)) {
            money = true;
            continue;
        }
        // Taken before the switch, where the M's would pass for months. The index is left on the
        // last character of the mark, and the loop steps past it.
        if (l == 'a' && (format.substr(i, 5) == "AM/PM" || format.substr(i, 5) == "am/pm" ||
                         format.substr(i, 3) == "A/P" || format.substr(i, 3) == "a/p")) {
            time = true;
            i += format.substr(i, 5) == "AM/PM" || format.substr(i, 5) == "am/pm" ? 4 : 2;
            continue;
        }
        switch (l) {
        case 'y':
        case 'd':
            date = true;
            afterHour = false;
            break;
        case 'h':
            time = true;
            afterHour = true;
            break;
        case 's':
            time = true;
            if (pendingMonth != std::string_view::npos) {
                // The 'm' before this second was minutes after all.
                pendingMonth = std::string_view::npos;
            }
            afterHour = false;
            break;
        case 'm':
            // The whole run counts as one m. The index stays on its last letter, which is how the
            // test after the switch knows not to settle a run by itself.
            while (i + 1 < n && Lower(format[i + 1]) == 'm')
                ++i;
            if (afterHour) {
                time = true;
            } else {
                // Another m came before any second did, so the run that was waiting is a month.
                if (pendingMonth != std::string_view::npos)
                    date = true;
                pendingMonth = i;
            }
            afterHour = false;
            break;
        default:
            break;
        }
        // A month waits for the next letter: a second makes it minutes.
        if (pendingMonth != std::string_view::npos && pendingMonth != i && l != 's' &&
            std::isalpha(static_cast<unsigned char>(c))) {
            date = true;
            pendingMonth = std::string_view::npos;
        }
        if (l == 's' && pendingMonth == std::string_view::npos && !afterHour)
            time = true;
    }
    // A run still waiting at the end, as in "d-mmm", had no second after it.
    if (pendingMonth != std::string_view::npos)
        date = true;
    // Date and time go before money, so a currency sign in a date format does not change its kind.
    if (date && time)
        return ValueKind::DateTime;
    if (date)
        return ValueKind::Date;
    if (time)
        return ValueKind::Time;
    if (money)
        return ValueKind::Money;
    return ValueKind::Number;
}

} // namespace wksin
