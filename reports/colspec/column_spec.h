#pragma once
// The column-specification compiler and the readers of lengths and heading
// widths it shares with the column-code interpreter.
//
// A column specification is a zero-terminated text of keywords ("AS", "T",
// "TL(Total)", "H(Name)", "F(JR N2)"), optionally led by a column number,
// in which the byte pairs 0xFF, 0x80 + b and 0xFF, 0x90 + b switch text
// attribute bit b on and off. It is compiled into a list of 16-bit code
// words: the column number (or, in the cross-tab dialect, 500 and the
// number), one item per keyword, then 0. An item is the code word (bit 15:
// an attribute word follows; bit 14: a length word and that many bytes of
// plain text follow, padded with "Q" to a word), a format group (729, the
// format codes, 720), or in the cross-tab dialect the scale code 3 and an
// 8-byte double. Words and texts lie in the buffer as this platform keeps
// words (little-endian): text bytes in order, two to a word.

#include "platform/win/wintypes.h"

// Compiles `text` into `output`, a buffer of `capacity` words, in the column
// dialect (crossTab 0) or the cross-tab dialect (crossTab 1). Answers the
// number of words written including the end word, or -1 when the code list
// does not fit; nothing is ever written past `capacity` words, and after -1
// the buffer holds no code list. A word that matches no keyword (also a
// keyword used before, or a second member of a group used before) is
// skipped up to the next space or ","; a text without its ")" ends at the
// end of the specification; a format group without its ")" is closed there.
int CompileColumnSpec(int capacity, int crossTab, WORD* output, const char* text);

// Reads a length at the start of `text`: a decimal number followed by
// "IN", "CM" (either case, optionally after spaces) or the inch mark '"'.
// Answers the characters consumed including the unit and stores the length
// in 1/3,600 inch in `value`; answers 0 (value untouched) when the text
// does not start with a length, when it takes more than 16 characters or
// when the length does not fit in 32 bits.
int ReadLength(const char* text, LONG* value);

// Reads the width prefix of a heading or label text at `*position`: spaces,
// then a length of at most 8 inches (answered negated, in 1/3,600 inch) or
// a character count of 1 to 80 (answered positive), spaces, and an
// optional ":" with the spaces after it; at level 0 a second width of the
// same form may follow a ":" and is stored in `second` (0 when none).
// Advances `*position` past what it read; answers 0 and leaves the
// position where it was when the text has no prefix.
LONG ReadHeadingWidth(const char** position, int level, LONG* second);

// The number of bits set in `word`.
int CountBits(WORD word);
