#include "platform/gkr/code_page.h"

#include <iconv.h>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace gkr {

namespace {

constexpr char32_t kNoCodePoint = 0xFFFFFFFF;

// One single-byte code page: the code point of each byte and the way back.
struct SingleByteTable {
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;
};

const char* IconvName(UINT codePage) {
    switch (codePage) {
    case kCodePageDosUs:
        return "IBM437";
    case kCodePageDosLatin1:
        return "IBM850";
    case kCodePageWindows:
        return "CP1252";
    default:
        return nullptr;
    }
}

// Builds the table by asking iconv for each byte on its own. A byte iconv
// refuses stands for the control character of its number.
std::unique_ptr<SingleByteTable> BuildTable(UINT codePage) {
    const char* name = IconvName(codePage);
    if (name == nullptr)
        return nullptr;
    iconv_t cd = iconv_open("UTF-32LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    auto table = std::make_unique<SingleByteTable>();
    for (unsigned value = 0; value < 256; ++value) {
        char in = static_cast<char>(value);
        unsigned char out[8] = {};
        char* inPtr = &in;
        std::size_t inLeft = 1;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        char32_t codePoint = value;
        if (done != static_cast<std::size_t>(-1) && sizeof out - outLeft == 4)
            codePoint = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 |
                        char32_t(out[3]) << 24;
        table->toUnicode[value] = codePoint;
    }
    iconv_close(cd);
    for (unsigned value = 0; value < 256; ++value)
        table->fromUnicode.emplace(table->toUnicode[value], static_cast<unsigned char>(value));
    return table;
}

const SingleByteTable* TableFor(UINT codePage) {
    static std::mutex mutex;
    static std::map<UINT, std::unique_ptr<SingleByteTable>> tables;
    std::lock_guard lock(mutex);
    auto it = tables.find(codePage);
    if (it == tables.end())
        it = tables.emplace(codePage, BuildTable(codePage)).first;
    return it->second.get();
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Reads one code point at `pos`, advancing it; a broken, overlong or
// surrogate sequence reads as kNoCodePoint and advances by one byte, so that
// the bytes after it are read afresh.
char32_t NextUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t count = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        count = 1;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 2;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 3;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return kNoCodePoint;
    }
    if (pos + count >= text.size()) {
        ++pos;
        return kNoCodePoint;
    }
    for (std::size_t i = 1; i <= count; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kNoCodePoint;
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kNoCodePoint;
    }
    pos += count + 1;
    return c;
}

} // namespace

bool IsKnownCodePage(UINT codePage) {
    return codePage == kCodePageUtf8 || TableFor(codePage) != nullptr;
}

char32_t CodePageCharToUnicode(UINT codePage, unsigned char byte) {
    const SingleByteTable* table = TableFor(codePage);
    return table == nullptr ? kNoCodePoint : table->toUnicode[byte];
}

bool ConvertCodePage(std::string_view text, UINT from, UINT to, std::string& out) {
    out.clear();
    const SingleByteTable* source = from == kCodePageUtf8 ? nullptr : TableFor(from);
    const SingleByteTable* target = to == kCodePageUtf8 ? nullptr : TableFor(to);
    if ((from != kCodePageUtf8 && source == nullptr) || (to != kCodePageUtf8 && target == nullptr))
        return false;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c;
        if (source != nullptr)
            c = source->toUnicode[static_cast<unsigned char>(text[pos++])];
        else
            c = NextUtf8(text, pos);
        if (target == nullptr) {
            if (c == kNoCodePoint)
                out.push_back('?');
            else
                AppendUtf8(out, c);
        } else {
            const auto it = target->fromUnicode.find(c);
            out.push_back(it == target->fromUnicode.end() ? '?' : static_cast<char>(it->second));
        }
    }
    return true;
}

} // namespace gkr
