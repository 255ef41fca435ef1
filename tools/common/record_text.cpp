#include "tools/common/record_text.h"

#include "platform/win/byte_scan.h"
#include "platform/win/codepage.h"

#include <cstdint>
#include <cstring>

#include <istream>

namespace probe {

namespace {

// What each byte of a value becomes in a record line: its UTF-8 form, or the
// escape of a tab, a line feed, a carriage return and a backslash.
struct EscapeTable {
    char bytes[256][4] = {};
    unsigned char length[256] = {};
    // The bytes that are not copied as they are: from 0x80 up, a backslash,
    // a tab, a carriage return and a line feed; in a record's text the line
    // feeds that separate its values are made tabs as the bytes are copied.
    win::cByteFinder specials;
    win::cByteFinder recordSpecials;
    EscapeTable() {
        for (int b = 0; b < 256; ++b)
            Set(b, win::Cp1252ToUtf8(std::string(1, static_cast<char>(b))));
        Set('\n', "\\n");
        Set('\t', "\\t");
        Set('\r', "\\r");
        Set('\\', "\\\\");
        for (unsigned char c : {'\\', '\t', '\r', '\n'})
            specials.Add(c, 0);
        for (unsigned char c : {'\\', '\t', '\r'})
            recordSpecials.Add(c, 0);
        // The end of a text that ends with its NUL.
        for (win::cByteFinder* finder : {&specials, &recordSpecials}) {
            finder->AddHighBytes();
            finder->Add('\0', 1);
        }
    }
    void Set(int b, const std::string& text) {
        std::memcpy(bytes[b], text.data(), text.size());
        length[b] = static_cast<unsigned char>(text.size());
    }
};

const EscapeTable& Table() {
    static const EscapeTable table;
    return table;
}

// Escapes the `limit` bytes at `bytes`, or with `toNul` those before the
// first NUL among them, into `out`.
std::size_t Escape(char* out, const unsigned char* bytes, std::size_t limit, bool toNul,
                   bool valuesByLine) {
    const EscapeTable& table = Table();
    const win::cByteFinder& specialBytes = valuesByLine ? table.recordSpecials : table.specials;
    // Copies bytes of the text to the line, a record's separators made tabs.
    auto copy = [valuesByLine](char* to, const unsigned char* from, std::size_t n) {
        if (valuesByLine)
            win::CopyAheadReplacing(to, from, n, '\n', '\t');
        else
            win::CopyAhead(to, from, n);
    };
    char* o = out;
    // The text 64 bytes at a time, looked at where it stands while 96 bytes
    // are there to read and copied here before that: each block is written as
    // it stands, then each byte that needs care is put in its place, the rest
    // of the block moving over where the byte's form is longer.
    alignas(16) unsigned char block[128] = {};
    std::size_t i = 0;
    while (i < limit) {
        std::size_t size = limit - i < 64 ? limit - i : 64;
        const unsigned char* from = bytes + i;
        if (limit - i < 96) {
            std::memcpy(block, from, size);
            from = block;
        }
        const win::cByteFinder::Masks found = specialBytes.Find64(from);
        const std::uint64_t inside = size < 64 ? (std::uint64_t{1} << size) - 1 : ~std::uint64_t{0};
        bool ends = false;
        if (const std::uint64_t nul = found.second & inside; toNul && nul != 0) {
            size = static_cast<std::size_t>(__builtin_ctzll(nul));
            ends = true;
        }
        std::uint64_t specials =
            found.first & (size < 64 ? (std::uint64_t{1} << size) - 1 : ~std::uint64_t{0});
        copy(o, from, 64);
        char* at = o; // where the block's byte k stands: at[k]
        std::size_t taken = size;
        while (specials != 0) {
            const auto k = static_cast<std::size_t>(__builtin_ctzll(specials));
            specials &= specials - 1;
            const unsigned char c = from[k];
            if (c == 0xFF && i + k + 1 < limit && bytes[i + k + 1] == 0x01) {
                // The line break's pair, perhaps across the block's end.
                at[k] = '\\';
                at[k + 1] = 'n';
                if (k + 1 == size)
                    taken = size + 1;
            } else {
                const std::size_t length = table.length[c];
                std::memcpy(at + k, table.bytes[c], 4);
                if (length != 1) {
                    copy(at + k + length, from + k + 1, 63 - k);
                    at += length - 1;
                }
            }
        }
        o = at + taken;
        i += taken;
        if (ends)
            break;
    }
    return static_cast<std::size_t>(o - out);
}

} // namespace

std::size_t EscapeInto(char* out, std::string_view cp1252, bool valuesByLine) {
    return Escape(out, reinterpret_cast<const unsigned char*>(cp1252.data()), cp1252.size(), false,
                  valuesByLine);
}

std::size_t EscapeTextInto(char* out, const char* text, std::size_t readable, bool valuesByLine) {
    return Escape(out, reinterpret_cast<const unsigned char*>(text), readable, true, valuesByLine);
}

void AppendEscaped(std::string& out, std::string_view cp1252, bool valuesByLine) {
    const std::size_t start = out.size();
    out.resize(start + EscapedRoom(cp1252.size()));
    out.resize(start + EscapeInto(out.data() + start, cp1252, valuesByLine));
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
