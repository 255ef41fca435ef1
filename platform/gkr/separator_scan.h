#pragma once
// Finding separators in a text: the scan behind the file-name parser.
//
// The caller gives a table of separators, each a kind and a text of one or
// more characters. The scan walks the text from its start; at each position
// the first separator of the table whose text stands there is taken, and the
// scan goes on after its last character. The order of the table therefore
// decides between overlapping separators: with a doubled backslash before the
// single one, "\\" is one separator of the doubled kind, while a backslash
// followed by another character and a second backslash later are two single
// ones; three backslashes in a row are one doubled and one single. Longer
// separators belong before the shorter ones they begin with.

#include "platform/win/wintypes.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace gkr {

struct Separator {
    WORD kind;
    const char* text;
    WORD length;
};

struct SeparatorHit {
    WORD kind;
    std::size_t position; // of the separator's first character
    std::size_t length;   // of the separator's text
};

// Answers of ScanSeparators.
inline constexpr int kScanFound = 0;       // `hits` holds every separator, by position
inline constexpr int kScanNone = 1;        // no separator in the text; `hits` is empty
inline constexpr int kScanNoMemory = 2;    // no memory for the list
inline constexpr int kScanBadArgument = 3; // null text with a length, or an empty separator

int ScanSeparators(std::string_view text, std::span<const Separator> table,
                   std::vector<SeparatorHit>& hits);

} // namespace gkr
