/*
 * Holds code page 1252 text in one std::string and does the editing, number conversion and
 * comparison on its bytes. Numbers are read in two steps: a scan from the front finds the integer
 * or decimal number, then the value is clamped or converted. std::to_chars and std::from_chars
 * serve the doubles because they ignore the process's locale. IsEqual and Hash work on the exact
 * bytes while Compare ignores letter case, so two texts can compare as 0 and still be unequal.
 */
#include "platform/ostrel/string.h"

#include "platform/gkr/char_class.h"
#include "platform/win/codepage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string.h>
#include <system_error>

OSTREL_DEFINE_CLASS(cString, cObject)
OSTREL_DEFINE_CLASS(cShortString, cString)
OSTREL_DEFINE_CLASS(cLongString, cString)

cShortString::~cShortString() = default;
cLongString::~cLongString() = default;

namespace {

bool IsBlank(char c) {
    // Blank and the characters tab to carriage return, as the number readers skip them.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Reads the leading integer as a 64-bit value, saturating far beyond any
// 32-bit range so that clamping afterwards gives the right end.
long long ReadLeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    // The cap is tested before the multiplication, so the value stays far below the 64-bit limit
    // and further digits are passed over. A text of fourteen nines stops at thirteen, which is
    // still beyond the range GetLong clamps to.
    constexpr long long kCap = 1LL << 40;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (value < kCap)
            value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// The length of the number (sign, digits, fraction, exponent) at the start
// of `text`, or 0 when no number starts there.
std::size_t ScanNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // A sign or a point alone is no number, while "5." and ".5" both pass with one digit.
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent has its own index and counts when a digit follows, so "2e+" has length 1
        // and "2e+3" has length 4.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        std::size_t expDigits = 0;
        while (j < text.size() && IsDigit(text[j])) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            i = j;
    }
    return i;
}

} // namespace

// A null pointer becomes an empty text, since std::string must not be built from null.
cString::cString(const char* text) : mText(text ? text : "") {}
cString::cString(std::string_view text) : mText(text) {}
cString::cString(const std::string& text) : mText(text) {}
cString::~cString() = default;

cString& cString::operator=(std::string_view text) {
    mText.assign(text);
    return *this;
}

cString& cString::operator=(const char* text) {
    mText.assign(text ? text : "");
    return *this;
}

void cString::Assign(std::string_view text) {
    mText.assign(text);
}

void cString::Wipe() noexcept {
    // Growing to the capacity reallocates nothing, so the zeros reach the
    // bytes past the current end as well.
    mText.resize(mText.capacity());
    // A plain memset just before the clear could be dropped by the optimizer as a dead store;
    // explicit_bzero is not.
    explicit_bzero(mText.data(), mText.size());
    mText.clear();
}

void cString::Append(std::string_view text) {
    mText.append(text);
}

void cString::Append(char c) {
    mText.push_back(c);
}

cString& cString::operator+=(std::string_view text) {
    mText.append(text);
    return *this;
}

char* cString::Allocate(std::size_t size) {
    mText.resize(size, '\0');
    return mText.data();
}

void cString::SetLength(std::size_t length) {
    mText.resize(length, '\0');
}

int cString::Substitute(const cString& argument, int number) {
    return Substitute(argument.View(), number);
}

int cString::Substitute(std::string_view argument, int number) {
    // With number 1 and argument "X", "%%1 of %%12" becomes "X of %%12" and the count is 1: the
    // match at position 7 is followed by a digit and is passed over.
    const std::string placeholder = "%%" + std::to_string(number);
    // Building a separate result leaves mText intact until the end, so the argument may be a view
    // into this very text.
    std::string result;
    int count = 0;
    std::size_t from = 0;
    while (true) {
        std::size_t at = mText.find(placeholder, from);
        // A further digit makes it another placeholder ("%%12" is not "%%1").
        while (at != std::string::npos && at + placeholder.size() < mText.size() &&
               IsDigit(mText[at + placeholder.size()]))
            at = mText.find(placeholder, at + 1);
        if (at == std::string::npos)
            break;
        result.append(mText, from, at - from);
        result.append(argument);
        from = at + placeholder.size();
        ++count;
    }
    if (count > 0) {
        result.append(mText, from, std::string::npos);
        mText = std::move(result);
    }
    return count;
}

void cString::SetInt(SHORT value) {
    mText = std::to_string(value);
}

void cString::SetLong(LONG value) {
    mText = std::to_string(value);
}

void cString::SetUnsigned(DWORD value) {
    mText = std::to_string(value);
}

bool cString::SetDouble(double value, int minDecimals, int maxDecimals) {
    mText.clear();
    if (!std::isfinite(value))
        return false;
    // The maximum is clamped first because it is the upper bound for the minimum: a minimum of 5
    // with a maximum of 2 becomes 2.
    maxDecimals = std::clamp(maxDecimals, 0, 17);
    minDecimals = std::clamp(minDecimals, 0, maxDecimals);
    // The longest fixed form, a sign, 309 digits, the point and 17 decimals, takes 328 characters.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, maxDecimals);
    if (error != std::errc())
        return false;
    std::string text(buffer, end);
    const std::size_t dot = text.find('.');
    // Without a point the zeros belong to the integer, so 100 with no decimals is not trimmed.
    // With 2 to 4 decimals, 2.5 is written as "2.5000" and cut back to "2.50".
    if (dot != std::string::npos) {
        std::size_t keep = text.size();
        while (keep > dot + 1 + static_cast<std::size_t>(minDecimals) && text[keep - 1] == '0')
            --keep;
        if (keep == dot + 1)
            keep = dot; // no decimals left: no "."
        text.resize(keep);
    }
    // A negative value that rounds to zero shows as zero, not "-0".
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    mText = std::move(text);
    return true;
}

SHORT cString::GetInt() const {
    // Clamping comes before the narrowing cast: "70000" gives 32767, where the cast alone would
    // give 4464.
    const long long v = ReadLeadingInteger(mText);
    return static_cast<SHORT>(std::clamp<long long>(v, std::numeric_limits<SHORT>::min(),
                                                    std::numeric_limits<SHORT>::max()));
}

LONG cString::GetLong() const {
    const long long v = ReadLeadingInteger(mText);
    return static_cast<LONG>(std::clamp<long long>(v, std::numeric_limits<LONG>::min(),
                                                   std::numeric_limits<LONG>::max()));
}

double cString::GetDouble() const {
    std::string_view text = mText;
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    // The scan decides what counts as a number, so "inf" and "nan", which from_chars would accept,
    // give 0.0, and "2.5 cm" gives 2.5.
    const std::size_t length = ScanNumber(text);
    if (length == 0)
        return 0.0;
    std::string_view number = text.substr(0, length);
    if (number.front() == '+')
        number.remove_prefix(1); // from_chars takes no "+"
    double value = 0.0;
    const auto [ptr, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
    if (error == std::errc::result_out_of_range)
        return number.front() == '-' ? -std::numeric_limits<double>::max()
                                     : std::numeric_limits<double>::max();
    return error == std::errc() ? value : 0.0;
}

bool cString::IsValidNumber() const {
    const std::string_view text = TrimBlanks(mText);
    // ScanNumber answers 0 for an empty text, which equals its size, so emptiness has to be tested
    // separately.
    return !text.empty() && ScanNumber(text) == text.size();
}

bool cString::IsValidNumber2() const {
    std::string_view text = TrimBlanks(mText);
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    // all_of is true for an empty range, so a lone sign is refused by the emptiness test.
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

int cString::CompareText(const cString& other, int flag) const {
    return CompareText(other.View(), flag);
}

int cString::CompareText(std::string_view other, int flag) const {
    const std::size_t n = std::min(mText.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        // As signed values, bytes from 0x80 up would be negative and rank before the ASCII
        // letters.
        unsigned char a = static_cast<unsigned char>(mText[i]);
        unsigned char b = static_cast<unsigned char>(other[i]);
        if (flag == 0) {
            a = gkr::CharUpper(a);
            b = gkr::CharUpper(b);
        }
        if (a != b)
            return a < b ? -1 : 1;
    }
    // The texts agree up to the shorter length, so the shorter one ranks first: "AB" before "ABC".
    if (mText.size() == other.size())
        return 0;
    return mText.size() < other.size() ? -1 : 1;
}

void cString::ToUpper() {
    gkr::StrUpper(mText.data(), mText.size());
}

std::string cString::ToUtf8() const {
    return win::Cp1252ToUtf8(mText);
}

std::u16string cString::ToUtf16() const {
    return win::Cp1252ToUtf16(mText);
}

cString cString::FromUtf8(std::string_view text) {
    return cString(win::Utf8ToCp1252(text));
}

cString cString::FromUtf16(std::u16string_view text) {
    return cString(win::Utf16ToCp1252(text));
}

bool cString::IsEqual(const cObject& other) const {
    const cString* text = ObjectCast<cString>(&other);
    return text && text->mText == mText;
}

int cString::Compare(const cObject& other) const {
    const cString* text = ObjectCast<cString>(&other);
    if (!text)
        return 1; // a text ranks after anything that is not one
    return CompareText(*text, 0);
}

std::uint32_t cString::Hash() const {
    // FNV-1a over the bytes.
    std::uint32_t hash = 2166136261u;
    // Letter case is not folded, in step with IsEqual; texts that differ in case are different
    // keys.
    for (unsigned char c : mText) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}
