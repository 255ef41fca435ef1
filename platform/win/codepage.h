#pragma once
// Text conversion between the system's code page 1252 and the outside world's
// UTF-8 and UTF-16. Every byte 0..255 round-trips: the five bytes 1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for U+0081, U+008D, U+008F,
// U+0090 and U+009D and back. A character with no byte in 1252 (and a broken
// UTF-8 sequence or a lone surrogate) becomes "?". The tables come from glibc's
// iconv the first time they are needed. Never throws except std::bad_alloc.

#include <string>
#include <string_view>

namespace win {

std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view text);
std::u16string Cp1252ToUtf16(std::string_view text);
std::string Utf16ToCp1252(std::u16string_view text);

// Whether the bytes are well-formed UTF-8 (no overlong form, surrogate or
// code point beyond U+10FFFF). Plain ASCII is.
bool IsValidUtf8(std::string_view text);

// The UTF-8 character at text[at] (at < size), moving `at` past it; for
// bytes that are no UTF-8, kNoCharacter, `at` moved past the lead byte and
// the continuation bytes that went with it.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;
char32_t NextUtf8Character(std::string_view text, std::size_t& at);
// A code point in UTF-16, appended.
void AppendUtf16(std::u16string& out, char32_t codePoint);

// One character each way: the UTF-16 unit of a 1252 byte, and the byte of a
// code point ('?' when there is none).
char16_t Cp1252CharToUtf16(unsigned char byte);
char Utf16CharToCp1252(char32_t codePoint);

} // namespace win
