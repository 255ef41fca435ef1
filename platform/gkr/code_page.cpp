#include "platform/gkr/code_page.h"

#include <iconv.h>

#include <cerrno>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace gkr {

namespace {

constexpr char32_t kNoCodePoint = 0xFFFFFFFF;

// One code page as iconv knows it: a single-byte one has the code point of
// each byte and the way back; a multi-byte one (936, 950, ...) is converted a
// whole text at a time, and only from.
struct SingleByteTable {
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;
};

struct CodePageInfo {
    std::string iconvName;
    std::unique_ptr<SingleByteTable> table; // null for a multi-byte code page
};

std::string IconvName(UINT codePage) {
    switch (codePage) {
    case 0:
    case kCodePageUtf8:
        return {};
    case kCodePageDosUs:
        return "IBM437";
    case kCodePageDosLatin1:
        return "IBM850";
    case kCodePageMacRoman:
        return "MACINTOSH";
    default:
        return "CP" + std::to_string(codePage);
    }
}

// Builds the table by asking iconv for each byte on its own. A byte iconv
// refuses stands for the control character of its number; a byte that iconv
// takes as the start of a longer sequence makes the code page a multi-byte
// one (no table). Null when iconv does not know the code page.
std::unique_ptr<CodePageInfo> BuildInfo(UINT codePage) {
    std::string name = IconvName(codePage);
    if (name.empty())
        return nullptr;
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    auto info = std::make_unique<CodePageInfo>();
    info->iconvName = std::move(name);
    auto table = std::make_unique<SingleByteTable>();
    bool multiByte = false;
    for (unsigned value = 0; value < 256 && !multiByte; ++value) {
        char in = static_cast<char>(value);
        unsigned char out[8] = {};
        char* inPtr = &in;
        std::size_t inLeft = 1;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (done == static_cast<std::size_t>(-1) && errno == EINVAL)
            multiByte = true;
        char32_t codePoint = value;
        if (done != static_cast<std::size_t>(-1) && sizeof out - outLeft == 4)
            codePoint = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 |
                        char32_t(out[3]) << 24;
        table->toUnicode[value] = codePoint;
    }
    iconv_close(cd);
    if (multiByte)
        return info;
    for (unsigned value = 0; value < 256; ++value)
        table->fromUnicode.emplace(table->toUnicode[value], static_cast<unsigned char>(value));
    info->table = std::move(table);
    return info;
}

const CodePageInfo* InfoFor(UINT codePage) {
    static std::mutex mutex;
    static std::map<UINT, std::unique_ptr<CodePageInfo>> infos;
    std::lock_guard lock(mutex);
    auto it = infos.find(codePage);
    if (it == infos.end())
        it = infos.emplace(codePage, BuildInfo(codePage)).first;
    return it->second.get();
}

const SingleByteTable* TableFor(UINT codePage) {
    const CodePageInfo* info = InfoFor(codePage);
    return info == nullptr ? nullptr : info->table.get();
}

// A whole text of a multi-byte code page as UTF-8; a sequence iconv refuses,
// or one cut at the end, becomes "?".
bool MultiByteToUtf8(std::string_view text, const std::string& iconvName, std::string& out) {
    iconv_t cd = iconv_open("UTF-8", iconvName.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out.clear();
    char chunk[1024];
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(chunk, sizeof chunk - outLeft);
        if (done == static_cast<std::size_t>(-1) && error != E2BIG) {
            out.push_back('?');
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return true;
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
    return codePage == kCodePageUtf8 || InfoFor(codePage) != nullptr;
}

char32_t CodePageCharToUnicode(UINT codePage, unsigned char byte) {
    const SingleByteTable* table = TableFor(codePage);
    return table == nullptr ? kNoCodePoint : table->toUnicode[byte];
}

bool ConvertCodePage(std::string_view text, UINT from, UINT to, std::string& out) {
    out.clear();
    if (from != kCodePageUtf8 && TableFor(from) == nullptr) {
        const CodePageInfo* info = InfoFor(from);
        if (info == nullptr || (to != kCodePageUtf8 && TableFor(to) == nullptr))
            return false;
        std::string utf8;
        if (!MultiByteToUtf8(text, info->iconvName, utf8))
            return false;
        if (to == kCodePageUtf8) {
            out = std::move(utf8);
            return true;
        }
        return ConvertCodePage(utf8, kCodePageUtf8, to, out);
    }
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
