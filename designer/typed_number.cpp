/*
 * Trims spaces and tabs, takes one optional sign and then adds up decimal digits, giving up at the
 * first other character or once the number is well past both ends of the range. The caller's value
 * is written only on success.
 */
#include "designer/typed_number.h"

#include <string_view>

bool ReadTypedNumber(const cString& text, long low, long high, long& value) {
    std::string_view digits(text.Buffer());
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
        digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
        digits.remove_suffix(1);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return false;
    long number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
        // Past the range already: no overflow, however long the text.
        if (number > high + 1 && number > -low + 1)
            return false;
    }
    if (negative)
        number = -number;
    // Settles what the early exit lets through: with a range of 0 to 10, 11 is not above high + 1
    // and is refused only here.
    if (number < low || number > high)
        return false;
    value = number;
    return true;
}
