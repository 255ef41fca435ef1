#pragma once
// The numbers of the reports: the column codes a compiled column
// specification holds, and the bits and markers of its code words.

#include "platform/win/wintypes.h"

// Bits of a code word: an attribute word follows (15), an inline text
// follows (14); the code number is in bits 0 to 13.
inline constexpr WORD kColumnCodeAttributeBit = 0x8000;
inline constexpr WORD kColumnCodeTextBit = 0x4000;
inline constexpr WORD kColumnCodeNumberMask = 0x3FFF;

// Codes the compiler and the interpreter give a meaning of their own: the
// end of the list (0), the cross-tab scale with its double (3), the heading
// (728), a format group opened (729) and closed (720), the cross-tab start
// of a leading number (500). Codes of 10,000 and more are never written.
inline constexpr WORD kColumnCodeEnd = 0;
inline constexpr WORD kCrossTabCodeScale = 3;
inline constexpr WORD kColumnCodeHeading = 728;
inline constexpr WORD kColumnCodeFormatGroup = 729;
inline constexpr WORD kColumnCodeFormatEnd = 720;
inline constexpr WORD kCrossTabCodeNumberStart = 500;
inline constexpr int kColumnCodeNotWritten = 10000;

// Label codes, which take a parenthesised text: 67 to 99 in the column
// dialect, 88 to 97 in the cross-tab dialect; of the latter 95 to 97 have
// their text normalized.
inline constexpr WORD kColumnLabelFirst = 67;
inline constexpr WORD kColumnLabelLast = 99;
inline constexpr WORD kCrossTabLabelFirst = 88;
inline constexpr WORD kCrossTabLabelLast = 97;
inline constexpr WORD kCrossTabNormalizedLabelFirst = 95;

// Attribute markers inside a specification text: 0xFF, then 0x80 + b to
// switch attribute bit b (0 to 15) on or 0x90 + b to switch it off.
inline constexpr BYTE kAttributeMarker = 0xFF;
inline constexpr BYTE kAttributeOn = 0x80;
inline constexpr BYTE kAttributeOff = 0x90;

// Lengths are in 1/3,600 inch; a heading width is at most 8 inches
// (28,800) or 80 characters.
inline constexpr int kLengthUnitsPerInch = 3600;
inline constexpr LONG kMaxHeadingLength = 28800;
inline constexpr LONG kMaxHeadingCharacters = 80;
// ReadLength examines at most 16 characters.
inline constexpr int kMaxLengthCharacters = 16;
// A leading column number has 1 to 4 digits; up to 6 are looked at.
inline constexpr int kMaxColumnNumberDigits = 4;
inline constexpr int kColumnNumberLookahead = 6;
