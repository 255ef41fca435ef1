#include "tools/common/record_text.h"

#include "platform/win/codepage.h"

#include <istream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace probe {

namespace {

// What each byte of a value becomes in a record line: its UTF-8 form, or the
// escape of a tab, a line feed, a carriage return and a backslash.
struct EscapeTable {
    std::string bytes[256];
    bool plain[256] = {}; // copied as it is
    EscapeTable() {
        for (int b = 0; b < 256; ++b) {
            bytes[b] = win::Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
            plain[b] = b >= ' ' && b < 0x80 && b != '\\';
        }
        bytes[static_cast<unsigned char>('\n')] = "\\n";
        bytes[static_cast<unsigned char>('\t')] = "\\t";
        bytes[static_cast<unsigned char>('\r')] = "\\r";
        bytes[static_cast<unsigned char>('\\')] = "\\\\";
    }
};

// The length of the run of plain bytes (printable ASCII but the backslash)
// at the start of `bytes`: sixteen at a time where the processor compares
// them at once, then byte by byte.
std::size_t PlainRun(const unsigned char* bytes, std::size_t n, const EscapeTable& table) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i belowSpace = _mm_set1_epi8(' ' - 1);
    const __m128i backslash = _mm_set1_epi8('\\');
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        // Compared as signed bytes, those from 0x80 up are below the space too.
        const __m128i plain =
            _mm_andnot_si128(_mm_cmpeq_epi8(block, backslash), _mm_cmpgt_epi8(block, belowSpace));
        if (const int stops = ~_mm_movemask_epi8(plain) & 0xFFFF)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(stops)));
    }
#endif
    while (i < n && table.plain[bytes[i]])
        ++i;
    return i;
}

} // namespace

void AppendEscaped(std::string& out, std::string_view cp1252, bool valuesByLine) {
    static const EscapeTable table;
    const auto* bytes = reinterpret_cast<const unsigned char*>(cp1252.data());
    const std::size_t n = cp1252.size();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t plain = i;
        i += PlainRun(bytes + i, n - i, table);
        out.append(cp1252.data() + plain, i - plain);
        if (i == n)
            break;
        const unsigned char c = bytes[i++];
        if (c == 0xFF && i < n && bytes[i] == 0x01) {
            out += "\\n";
            ++i;
        } else if (c == '\n' && valuesByLine) {
            out += '\t';
        } else {
            out += table.bytes[c];
        }
    }
}

std::string EscapeValue(std::string_view cp1252) {
    std::string out;
    AppendEscaped(out, cp1252);
    return out;
}

bool ToEngineText(std::string_view utf8, std::string& value, std::string& why) {
    const std::string cp1252 = win::Utf8ToCp1252(utf8);
    // The conversion makes "?" of what 1252 has no byte for; going back shows it.
    if (win::Cp1252ToUtf8(cp1252) != utf8) {
        why = "\"" + std::string(utf8) +
              "\" holds a character the database cannot keep: code page 1252 has no place "
              "for it (or the text is not UTF-8)";
        return false;
    }
    std::string out;
    out.reserve(cp1252.size());
    for (char c : cp1252) {
        if (c == '\n')
            out += "\xFF\x01";
        else
            out += c;
    }
    value = std::move(out);
    return true;
}

bool SplitRecordLine(std::string_view line, std::vector<std::string>& values, std::string& why) {
    std::vector<std::string> utf8(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\0') {
            // No value may hold one: the engine's texts would end there.
            why = "holds a NUL byte, which no value may hold";
            return false;
        }
        if (c == '\t') {
            utf8.emplace_back();
        } else if (c == '\\') {
            if (i + 1 == line.size()) {
                why = "unknown escape: a lone \\ at the end (a backslash begins only \\t, "
                      "\\n, \\r and \\\\)";
                return false;
            }
            const char next = line[++i];
            switch (next) {
            case 't':
                utf8.back() += '\t';
                break;
            case 'n':
                utf8.back() += '\n';
                break;
            case 'r':
                utf8.back() += '\r';
                break;
            case '\\':
                utf8.back() += '\\';
                break;
            default:
                why = "unknown escape \\" + std::string(1, next) +
                      " (a backslash begins only \\t, \\n, \\r and \\\\)";
                return false;
            }
        } else {
            utf8.back() += c;
        }
    }
    values = std::move(utf8);
    return true;
}

bool ParseRecordLine(std::string_view line, std::vector<std::string>& values, std::string& why) {
    std::vector<std::string> utf8;
    if (!SplitRecordLine(line, utf8, why))
        return false;
    std::vector<std::string> out(utf8.size());
    for (std::size_t v = 0; v < utf8.size(); ++v)
        if (!ToEngineText(utf8[v], out[v], why))
            return false;
    values = std::move(out);
    return true;
}

bool ReadRecordLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

} // namespace probe
