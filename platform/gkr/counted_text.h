#pragma once
// Counted texts and the plain memory operations that go with them.
//
// A counted text is laid out in memory as
//
//   offset 0      16-bit character count n, little-endian (0 to 65,535)
//   offset 2      n characters of code page 1252
//   offset 2 + n  one zero byte
//
// so a counted text of n characters takes n + 3 bytes, and its characters can
// be handed as they stand to a call that wants a zero-terminated text. A
// counted text is passed by the address of its count. A well-formed text holds
// no zero among its n characters: a zero there would make the zero-terminated
// reading of the characters shorter than the count says.

#include "platform/win/wintypes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gkr {

// The most characters a counted text can hold.
inline constexpr std::size_t kMaxCountedLength = 0xFFFF;

// The character count of a counted text; 0 for a null pointer.
WORD StrLength(const char* text);

// The characters of a counted text (zero-terminated); "" for a null pointer.
const char* StrChars(const char* text);

// The characters as a view of exactly StrLength(text) bytes.
std::string_view StrView(const char* text);

// Whether the text is well formed: not null, no zero among its characters and
// the zero after them.
bool StrIsWellFormed(const char* text);

// Copies the whole counted text (count, characters and zero: StrLength + 3
// bytes) into `dest`, a block of `destSize` bytes. Answers false, and writes
// nothing, when the block is too small or either pointer is null.
bool StrCopyNew(char* dest, std::size_t destSize, const char* text);

// Copies the zero-terminated `src` into `dest`, a buffer of `destSize` bytes,
// with its zero. Answers true when the whole text fit; when it does not, the
// buffer holds as much as fits and its zero, and the answer is false. Nothing
// is written when `destSize` is 0 or a pointer is null.
bool StrCopy(char* dest, std::size_t destSize, const char* src);

// Copies exactly `count` characters of `src` into `dest` and a zero after
// them; `dest` must hold count + 1 bytes.
void StrCopyN(char* dest, const char* src, std::size_t count);

// Copies `count` bytes; the two ranges may overlap.
void MemCopy(void* dest, const void* src, std::size_t count);

// A block of `size` bytes filled with zeros, or null when there is no memory.
// Free it with MemFree.
void* MemAlloc(std::size_t size);
void MemFree(void* block);

// The bytes of a counted text holding `chars`; nothing when the characters
// are too many for the count or hold a zero.
std::optional<std::string> MakeCountedText(std::string_view chars);

} // namespace gkr
