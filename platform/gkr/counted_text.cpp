/*
 * Reads, checks, copies and builds texts that carry a 16-bit count in front and a zero behind. The
 * readers take the count from the first two bytes and step over them, so StrView, StrIsWellFormed
 * and StrCopyNew all rest on StrLength. The copying is done with memmove, so source and
 * destination may overlap. Nothing is kept between calls.
 */
#include "platform/gkr/counted_text.h"

#include <cstdlib>
#include <cstring>

namespace gkr {

WORD StrLength(const char* text) {
    if (text == nullptr)
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    // The bytes are joined as unsigned values: 0x02 0x01 gives 0x0102. As signed chars, bytes from
    // 0x80 up would turn negative and spoil the count.
    return static_cast<WORD>(bytes[0] | (bytes[1] << 8));
}

const char* StrChars(const char* text) {
    return text == nullptr ? "" : text + 2;
}

std::string_view StrView(const char* text) {
    return text == nullptr ? std::string_view() : std::string_view(text + 2, StrLength(text));
}

bool StrIsWellFormed(const char* text) {
    if (text == nullptr)
        return false;
    const std::size_t length = StrLength(text);
    const char* chars = text + 2;
    // For a count of 0, memchr looks at nothing and the closing zero alone decides.
    return std::memchr(chars, 0, length) == nullptr && chars[length] == 0;
}

bool StrCopyNew(char* dest, std::size_t destSize, const char* text) {
    if (dest == nullptr || text == nullptr)
        return false;
    const std::size_t whole = std::size_t(StrLength(text)) + 3;
    if (destSize < whole)
        return false;
    std::memmove(dest, text, whole - 1);
    // The zero is written rather than copied, so the copy is well formed even
    // when the source lacks its terminator.
    dest[whole - 1] = 0;
    return true;
}

bool StrCopy(char* dest, std::size_t destSize, const char* src) {
    if (dest == nullptr || src == nullptr || destSize == 0)
        return false;
    const std::size_t length = std::strlen(src);
    // One byte is held back for the zero: a destSize of 4 takes "abc" of "abcd".
    const std::size_t copied = length < destSize ? length : destSize - 1;
    std::memmove(dest, src, copied);
    dest[copied] = 0;
    return copied == length;
}

void StrCopyN(char* dest, const char* src, std::size_t count) {
    if (dest == nullptr)
        return;
    if (src != nullptr && count != 0)
        std::memmove(dest, src, count);
    dest[count] = 0;
}

void MemCopy(void* dest, const void* src, std::size_t count) {
    if (count != 0 && dest != nullptr && src != nullptr)
        std::memmove(dest, src, count);
}

void* MemAlloc(std::size_t size) {
    // Asking for at least one byte makes a null answer mean that memory ran out.
    return std::calloc(size == 0 ? 1 : size, 1);
}

void MemFree(void* block) {
    std::free(block);
}

std::optional<std::string> MakeCountedText(std::string_view chars) {
    if (chars.size() > kMaxCountedLength || chars.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(chars.size() + 3);
    bytes.push_back(static_cast<char>(chars.size() & 0xFF));
    bytes.push_back(static_cast<char>((chars.size() >> 8) & 0xFF));
    bytes.append(chars);
    bytes.push_back('\0');
    return bytes;
}

} // namespace gkr
