#include "filters/common/option_string.h"

#include <cstdio>
#include <string>

namespace filters {

WORD DelimiterCodeOfButton(int button) {
    switch (button) {
    case IDC_DELIM_COMMA:
        return 1;
    case IDC_DELIM_TAB:
        return 2;
    case IDC_DELIM_RETURN:
        return 5;
    case IDC_DELIM_SEMICOLON:
        return 3;
    case IDC_DELIM_SPACE:
        return 4;
    default:
        return 0;
    }
}

int ButtonOfDelimiterCode(WORD code) {
    switch (code) {
    case 1:
        return IDC_DELIM_COMMA;
    case 2:
        return IDC_DELIM_TAB;
    case 3:
        return IDC_DELIM_SEMICOLON;
    case 4:
        return IDC_DELIM_SPACE;
    case 5:
        return IDC_DELIM_RETURN;
    default:
        return 0;
    }
}

std::size_t BoundedLength(const char* text, std::size_t size) {
    std::size_t n = 0;
    while (n < size && text[n] != '\0')
        ++n;
    return n;
}

int ParseOptionValues(const char* text, std::size_t textSize, int* values, int count) {
    const std::size_t length = BoundedLength(text, textSize);
    std::size_t i = 0;
    int got = 0;
    while (got < count) {
        while (i < length && text[i] == ' ')
            ++i;
        bool negative = false;
        if (i < length && (text[i] == '-' || text[i] == '+'))
            negative = text[i++] == '-';
        if (i >= length || text[i] < '0' || text[i] > '9')
            break;
        long value = 0;
        while (i < length && text[i] >= '0' && text[i] <= '9') {
            // The values are button ids and flags; anything longer is damage,
            // held at a bound rather than overflowing.
            if (value < 1000000)
                value = value * 10 + (text[i] - '0');
            ++i;
        }
        values[got++] = static_cast<int>(negative ? -value : value);
        while (i < length && text[i] == ' ')
            ++i;
        if (i < length && text[i] == ',')
            ++i;
        else
            break;
    }
    return got;
}

void FormatOptionValues(char* dest, std::size_t destSize, const int* values, int count) {
    if (destSize == 0)
        return;
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(values[i]);
    }
    const std::size_t n = text.size() < destSize ? text.size() : destSize - 1;
    text.copy(dest, n);
    dest[n] = '\0';
}

} // namespace filters
