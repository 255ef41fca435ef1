#include "tools/common/record_text.h"

#include "platform/win/codepage.h"

#include <cstdint>
#include <cstring>
#include <istream>

namespace probe {

namespace {

// What each byte of a value becomes in a record line: its UTF-8 form, or the
// escape of a tab, a line feed, a carriage return and a backslash.
struct EscapeTable {
    std::string bytes[256];
    EscapeTable() {
        for (int b = 0; b < 256; ++b)
            bytes[b] = win::Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
        bytes[static_cast<unsigned char>('\n')] = "\\n";
        bytes[static_cast<unsigned char>('\t')] = "\\t";
        bytes[static_cast<unsigned char>('\r')] = "\\r";
        bytes[static_cast<unsigned char>('\\')] = "\\\\";
    }
};

} // namespace

void AppendEscaped(std::string& out, std::string_view cp1252) {
    static const EscapeTable table;
    constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = kEveryByte << 7;
    std::size_t plain = 0; // the start of the bytes copied as they are
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        // Eight plain bytes at a time: none at or above 0x80, none below a
        // blank, no backslash.
        for (std::uint64_t w; i + 8 <= cp1252.size(); i += 8) {
            std::memcpy(&w, cp1252.data() + i, 8);
            const std::uint64_t below = (w - kEveryByte * ' ') & ~w;
            const std::uint64_t slash = w ^ (kEveryByte * '\\');
            if (((w | below | ((slash - kEveryByte) & ~slash)) & kHigh) != 0)
                break;
        }
        if (i == cp1252.size())
            break;
        const unsigned char c = static_cast<unsigned char>(cp1252[i]);
        if (c >= ' ' && c < 0x80 && c != '\\')
            continue;
        out.append(cp1252.data() + plain, i - plain);
        if (c == 0xFF && i + 1 < cp1252.size() && cp1252[i + 1] == '\x01') {
            out += "\\n";
            ++i;
        } else {
            out += table.bytes[c];
        }
        plain = i + 1;
    }
    out.append(cp1252.data() + plain, cp1252.size() - plain);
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
