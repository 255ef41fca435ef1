#pragma once
// Conversion between the code pages the system meets: the Windows character
// set 1252 that every text of the system holds, the DOS code pages 437 and 850
// of old files, and UTF-8.
//
// The single-byte tables come from glibc's iconv the first time a code page
// is used; any code page iconv knows by the name "CP" and its number (852,
// 866, 1250, ...) is known too. A multi-byte code page (932, 936, 949, 950)
// can only be converted from. A byte that a code page leaves undefined (0x81, 0x8D, 0x8F, 0x90 and
// 0x9D in 1252) stands for the control character of the same number (U+0081
// ...) and back, so no byte is ever lost on a round trip through UTF-8. A
// character that the target has no byte for, and a broken UTF-8 sequence,
// becomes "?".

#include "platform/win/wintypes.h"

#include <string>
#include <string_view>

namespace gkr {

inline constexpr UINT kCodePageDosUs = 437;
inline constexpr UINT kCodePageDosLatin1 = 850;
inline constexpr UINT kCodePageWindows = 1252;
inline constexpr UINT kCodePageMacRoman = 10000; // iconv's MACINTOSH
inline constexpr UINT kCodePageUtf8 = 65001;

// Whether ConvertCodePage knows the code page (and, for a single-byte one,
// iconv could give its table).
bool IsKnownCodePage(UINT codePage);

// Converts `text` from one code page to another into `out`. Answers false,
// leaving `out` empty, when either code page is unknown. Throws only
// std::bad_alloc.
bool ConvertCodePage(std::string_view text, UINT from, UINT to, std::string& out);

// The Unicode code point of one byte of a single-byte code page; 0xFFFFFFFF
// for an unknown code page.
char32_t CodePageCharToUnicode(UINT codePage, unsigned char byte);

} // namespace gkr
