// Code page 1252 tables, taken from glibc's iconv once, and the UTF-8 and
// UTF-16 coding around them.
#include "platform/win/codepage.h"

#include <array>
#include <cstring>
#include <iconv.h>

namespace {

// Every character of 1252 lies below U+2200.
constexpr char32_t kFromUnicodeEnd = 0x2200;

// The three tables are filled in order, since the second and third are derived from toUnicode.
struct Tables {
    std::array<char16_t, 256> toUnicode{};
    // The byte of each character below kFromUnicodeEnd, -1 for none.
    std::array<short, kFromUnicodeEnd> fromUnicode{};
    // The UTF-8 form of each byte: its length, then up to three bytes.
    std::array<std::array<char, 4>, 256> toUtf8{};

    Tables() {
        // Naming the byte order keeps iconv from writing a byte-order mark, and lets the two bytes
        // be joined the same way on any machine. If the converter can't be opened, every byte
        // simply keeps its own value as its character.
        iconv_t cd = iconv_open("UTF-16LE", "CP1252");
        for (int b = 0; b < 256; ++b) {
            char16_t unit = static_cast<char16_t>(b); // undefined bytes keep their value
            if (cd != reinterpret_cast<iconv_t>(-1)) {
                char in = static_cast<char>(b);
                unsigned char out[4] = {};
                char* inp = &in;
                char* outp = reinterpret_cast<char*>(out);
                size_t inLeft = 1;
                size_t outLeft = sizeof out;
                // Returns the converter to its starting state, so a byte that failed leaves
                // nothing behind for the next.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // Two of the four bytes left over means exactly one UTF-16 unit was written;
                // anything else keeps the fallback value.
                if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) &&
                    outLeft == 2)
                    unit = static_cast<char16_t>(out[0] | (out[1] << 8));
            }
            toUnicode[b] = unit;
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
        fromUnicode.fill(-1);
        // Runs downwards so that the lowest byte wins if two bytes should share a character.
        for (int b = 255; b >= 0; --b)
            if (toUnicode[b] < kFromUnicodeEnd)
                fromUnicode[toUnicode[b]] = static_cast<short>(b);
        for (int b = 0; b < 256; ++b) {
            const char32_t c = toUnicode[b];
            auto& out = toUtf8[b];
            // One UTF-16 unit never needs more than three UTF-8 bytes. Byte 0x80 is U+20AC, stored
            // as length 3 and then E2 82 AC.
            if (c < 0x80) {
                out = {1, static_cast<char>(c)};
            } else if (c < 0x800) {
                out = {2, static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
            } else {
                out = {3, static_cast<char>(0xE0 | (c >> 12)),
                       static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (c & 0x3F))};
            }
        }
    }
};

// The length of the run of ASCII bytes at the start of `text`, which both
// conversions copy as they are.
std::size_t AsciiRun(std::string_view text) {
    std::size_t i = 0;
    while (i + 8 <= text.size()) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // The mask tests the top bit of all eight bytes at once, so byte order doesn't matter. The
        // loop below then finds the exact place inside the word, and also handles the last few
        // bytes.
        if (word & 0x8080808080808080ull)
            break;
        i += 8;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

// Built on first use, so text that is pure ASCII never pays for it in the two UTF-8 conversions.
const Tables& tables() {
    static const Tables t;
    return t;
}

// Decodes one UTF-8 sequence at text[i], advancing i; kNoCharacter for a broken one.
char32_t NextUtf8(std::string_view text, std::size_t& i) {
    // The caller must make sure i is inside the text. At least this byte is always consumed, which
    // is what lets the callers' loops end on broken input.
    const unsigned char lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t c = 0;
    // The smallest value that needs this many bytes. C0 80 decodes to 0, which is below 0x80, and
    // is refused as overlong.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        // A continuation byte without a lead, or a lead of 0xF8 and above.
        return win::kNoCharacter;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed and starts the next one: E2 82 41
        // gives one kNoCharacter and then 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return win::kNoCharacter;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // Refuses overlong forms, values past the end of Unicode, and surrogates, which UTF-8 may not
    // carry.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return win::kNoCharacter;
    return c;
}

} // namespace

namespace win {

char16_t Cp1252CharToUtf16(unsigned char byte) {
    return tables().toUnicode[byte];
}

char Utf16CharToCp1252(char32_t codePoint) {
    // Must come before the lookup, since the table ends here.
    if (codePoint >= kFromUnicodeEnd)
        return '?';
    const short b = tables().fromUnicode[codePoint];
    return b < 0 ? '?' : static_cast<char>(b);
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    std::size_t i = AsciiRun(text);
    if (i == text.size())
        return std::string(text);
    // Only an estimate; a byte can grow to three, and the string then grows by itself.
    out.reserve(text.size() + text.size() / 2);
    out.assign(text.data(), i);
    const auto& toUtf8 = tables().toUtf8;
    // Alternates between a run of ASCII, possibly empty, and one byte from the table.
    while (i < text.size()) {
        const std::size_t run = AsciiRun(text.substr(i));
        out.append(text.data() + i, run);
        i += run;
        if (i < text.size()) {
            const auto& bytes = toUtf8[static_cast<unsigned char>(text[i++])];
            out.append(bytes.data() + 1, static_cast<std::size_t>(bytes[0]));
        }
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::size_t i = AsciiRun(text);
    if (i == text.size())
        return std::string(text);
    std::string out;
    // Enough for any input, as every output byte uses up at least one input byte.
    out.reserve(text.size());
    out.assign(text.data(), i);
    while (i < text.size()) {
        const std::size_t run = AsciiRun(text.substr(i));
        out.append(text.data() + i, run);
        i += run;
        if (i < text.size()) {
            const char32_t c = NextUtf8(text, i);
            // A broken sequence and a character missing from 1252 each become one '?'.
            out += c == kNoCharacter ? '?' : Utf16CharToCp1252(c);
        }
    }
    return out;
}

// Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size())
        if (NextUtf8(text, i) == kNoCharacter)
            return false;
    return true;
}

// Here too, `at` must be inside the text.
char32_t NextUtf8Character(std::string_view text, std::size_t& at) {
    return NextUtf8(text, at);
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        // U+1F600 leaves 0xF600, whose upper part 0x3D gives D83D and whose lower ten bits 0x200
        // give DE00. Values above 0x10FFFF don't fit this scheme and must not be passed.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

std::u16string Cp1252ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char ch : text)
        out += Cp1252CharToUtf16(static_cast<unsigned char>(ch));
    return out;
}

std::string Utf16ToCp1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // The next unit is looked at only after checking that there is one. A surrogate without
        // its partner falls to the next branch and also gives one '?'.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            ++i; // a pair is one character outside 1252
            out += '?';
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += '?';
        } else {
            out += Utf16CharToCp1252(u);
        }
    }
    return out;
}

} // namespace win
