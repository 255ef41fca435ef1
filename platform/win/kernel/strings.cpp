// The lstr calls and wsprintf, on code page 1252 texts.
#include "platform/win/kernel.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Byte-string calls that take a null source as empty text, and a small printf-style formatter.
// Copies go through memmove, so source and destination may overlap. Comparisons work on unsigned
// bytes, the caseless one after folding both sides to capitals. The formatter parses each % field,
// builds its text with Digits or from the argument, lets Pad bring it to width in a growing
// string, and touches the caller's buffer once, at the end.
unsigned char Fold(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    // 0xE9 becomes 0xC9. 0xF7 is the division sign, not a letter, and 0xFF stays as it is because
    // its capital is not 0x20 below it.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    return c;
}

// The most wsprintf writes, its terminating zero included.
constexpr std::size_t kWsprintfLimit = 1024;

// Width is a minimum: a longer body goes out whole. Left alignment pads with blanks whatever the
// fill.
void Pad(std::string& out, const std::string& body, int width, bool left, char fill) {
    const int n = static_cast<int>(body.size());
    if (width <= n) {
        out += body;
        return;
    }
    if (left) {
        out += body;
        out.append(static_cast<std::size_t>(width - n), ' ');
    } else if (fill == '0' && !body.empty() && (body[0] == '-')) {
        // The sign goes before the zeros: "-42" at width 6 gives "-00042".
        out += '-';
        out.append(static_cast<std::size_t>(width - n), '0');
        out.append(body, 1);
    } else {
        out.append(static_cast<std::size_t>(width - n), fill);
        out += body;
    }
}

std::string Digits(unsigned long long value, unsigned base, bool upper) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    // The test comes last so that 0 still gives "0". Digits come out lowest first, hence each goes
    // in at the front.
    do {
        text.insert(text.begin(), set[value % base]);
        value /= base;
    } while (value);
    return text;
}

} // namespace

int lstrlen(LPCSTR text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
    if (!dest)
        return nullptr;
    std::memmove(dest, src ? src : "", (src ? std::strlen(src) : 0) + 1);
    return dest;
}

LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int max) {
    // With no room even for the terminating zero, the destination is left untouched; max - 1 would
    // also wrap as an unsigned limit when max is 0.
    if (!dest || max <= 0)
        return dest;
    std::size_t n = 0;
    // A max of 4 copies at most 3 characters, so "abcdef" gives "abc" and its zero.
    const std::size_t limit = static_cast<std::size_t>(max - 1);
    while (src && n < limit && src[n])
        ++n;
    std::memmove(dest, src ? src : "", n);
    dest[n] = '\0';
    return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
    if (!dest)
        return nullptr;
    if (src)
        std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
    return dest;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    while (*x && *x == *y)
        ++x, ++y;
    // Gives exactly -1, 0 or 1. When one text is the start of the other, its terminating zero
    // makes it the smaller.
    return (*x > *y) - (*x < *y);
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    while (*x && Fold(*x) == Fold(*y))
        ++x, ++y;
    const int p = Fold(*x);
    const int q = Fold(*y);
    return (p > q) - (p < q);
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
    if (!buffer)
        return 0;
    std::string out;
    va_list args;
    va_start(args, format);
    for (const char* p = format ? format : ""; *p && out.size() < kWsprintfLimit; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        bool left = false;
        bool alternate = false;
        char fill = ' ';
        // Flags may come in any order and repeat; a leading 0 is taken here, so the width starts
        // at the first other digit.
        for (;; ++p) {
            if (*p == '-')
                left = true;
            else if (*p == '#')
                alternate = true;
            else if (*p == '0')
                fill = '0';
            else
                break;
        }
        int width = 0;
        while (*p >= '0' && *p <= '9')
            width = width * 10 + (*p++ - '0');
        int precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            while (*p >= '0' && *p <= '9')
                precision = precision * 10 + (*p++ - '0');
        }
        // "l" and "h" change nothing: a LONG and an int are both 32 bits here.
        while (*p == 'l' || *p == 'h' || *p == 'L')
            ++p;
        std::string body;
        switch (*p) {
        case 'd':
        case 'i': {
            // Widened before negation, since -2147483648 has no positive counterpart in 32 bits.
            const long long v = va_arg(args, int);
            body = Digits(static_cast<unsigned long long>(v < 0 ? -v : v), 10, false);
            // Precision counts digits only, so the sign is added afterwards: "%.5d" of -42 gives
            // "-00042".
            if (precision >= 0 && static_cast<int>(body.size()) < precision)
                body.insert(0, static_cast<std::size_t>(precision) - body.size(), '0');
            if (v < 0)
                body.insert(body.begin(), '-');
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            const unsigned v = va_arg(args, unsigned);
            body = Digits(v, *p == 'u' ? 10 : 16, *p == 'X');
            if (precision >= 0 && static_cast<int>(body.size()) < precision)
                body.insert(0, static_cast<std::size_t>(precision) - body.size(), '0');
            if (alternate && *p != 'u' && v != 0)
                body.insert(0, *p == 'X' ? "0X" : "0x");
            break;
        }
        case 'c':
            body = std::string(1, static_cast<char>(va_arg(args, int)));
            break;
        case 's': {
            const char* s = va_arg(args, const char*);
            if (!s)
                s = "(null)";
            std::size_t n = std::strlen(s);
            if (precision >= 0 && static_cast<std::size_t>(precision) < n)
                n = static_cast<std::size_t>(precision);
            body.assign(s, n);
            break;
        }
        case '\0':
            // Steps back so that the loop's own increment lands on the terminating zero and not
            // past it.
            --p; // a lone "%" at the end is dropped
            continue;
        default:
            body = std::string(1, *p); // "%%" and unknown types give the character
            break;
        }
        Pad(out, body, width, left, *p == 's' || *p == 'c' ? ' ' : fill);
    }
    va_end(args);
    // The loop checks the length only between fields, so one wide field can overshoot; the cut
    // leaves 1023 characters and the zero.
    if (out.size() > kWsprintfLimit - 1)
        out.resize(kWsprintfLimit - 1);
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    return static_cast<int>(out.size());
}
