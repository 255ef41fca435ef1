#pragma once
// The option string of the text filters: a short decimal text ("103,1" or
// "103,1,0") in a 20-byte moveable global block whose handle lies in the
// control block, and the ids of the delimiter radio buttons it stores.

#include "platform/win/wintypes.h"

#include <cstddef>

namespace filters {

constexpr int IDC_DELIM_COMMA = 103;
constexpr int IDC_DELIM_TAB = 104;
constexpr int IDC_DELIM_RETURN = 105;
constexpr int IDC_DELIM_SEMICOLON = 106;
constexpr int IDC_DELIM_SPACE = 107;
constexpr int DEFAULT_DELIMITER_BUTTON = IDC_DELIM_COMMA;

// The delimiter code of a radio button id (103 comma 1, 104 tab 2, 105 return
// 5, 106 semicolon 3, 107 space 4); 0 for any other id.
WORD DelimiterCodeOfButton(int button);
// The radio button of a delimiter code; 0 for a code without a button.
int ButtonOfDelimiterCode(WORD code);

// Reads up to `count` comma-separated decimal numbers from `text`, looking at
// no more than `textSize` bytes (the block may lack its NUL). Answers how many
// were read; reading stops at the first item that is not a number.
int ParseOptionValues(const char* text, std::size_t textSize, int* values, int count);

// Writes the values as "%d,%d[,%d]" into `dest` of `destSize` bytes, always
// NUL-terminated (cut if it would not fit).
void FormatOptionValues(char* dest, std::size_t destSize, const int* values, int count);

// The length of the NUL-terminated text in a block of `size` bytes (size when
// the block holds no NUL).
std::size_t BoundedLength(const char* text, std::size_t size);

} // namespace filters
