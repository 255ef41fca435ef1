#pragma once
// Character classes, case and character stepping for the characters of code
// page 1252, one byte a character. The letters are the ASCII letters and the
// accented letters of 1252 (0x8A, 0x8C, 0x8E, 0x9F and 0xC0 to 0xDE without
// 0xD7 upper case; 0x83, 0x9A, 0x9C, 0x9E, 0xB5, the ordinal indicators 0xAA
// and 0xBA, and 0xDF to 0xFF without 0xF7 lower case; the modifier circumflex
// 0x88, which has no case), as Unicode classes the same characters.
// Upper-casing maps a lower-case letter to its capital when 1252 has one
// (0xFF to 0x9F, 0x9A to 0x8A, ...) and leaves every other byte as it is.

#include <cstddef>

namespace gkr {

bool CharIsAlpha(unsigned char c);
bool CharIsUpper(unsigned char c);
bool CharIsLower(unsigned char c);
bool CharIsDigit(unsigned char c);
bool CharIsAlnum(unsigned char c);
// Blank, tab, line feed, vertical tab, form feed and carriage return.
bool CharIsSpace(unsigned char c);

// The classes of the characters of a number, as bits of a class word, for a
// test of several classes at once. Numbers are written with "." as their
// decimal point, whatever the settings (see cString).
inline constexpr unsigned kCharClassDigit = 0x0400;      // 0 to 9
inline constexpr unsigned kCharClassNumberMark = 0x0800; // + - . e E: signs, point, exponent
inline constexpr unsigned kCharClassNumber = 0x0C00;     // both: a character a number may hold
// The class bits of the character (0 for one in none of the classes).
unsigned CharClassesOf(unsigned char c);
// Whether the character is in any of the classes of `mask`.
bool CharIsInClasses(unsigned char c, unsigned mask);

unsigned char CharUpper(unsigned char c);
unsigned char CharLower(unsigned char c);

// Upper-cases (lower-cases) `count` characters of `text` in place.
void StrUpper(char* text, std::size_t count);
void StrLower(char* text, std::size_t count);

// The position of the character after the one at `pos`, never beyond `end`.
// One byte a character in 1252; callers step with this so that the stepping
// rule lives in one place.
const char* CharNext(const char* pos, const char* end);
// The position of the character before `pos`, never before `start`.
const char* CharPrev(const char* start, const char* pos);

} // namespace gkr
