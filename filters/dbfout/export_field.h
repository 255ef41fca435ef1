#pragma once
// One field of a table export: what the record set gives of it, what the
// first pass over the records found, and where and how the table stores it.

#include "platform/win/wintypes.h"

#include <cstddef>
#include <string>

namespace dbfout {

enum class FieldKind { Text, Number, Money, Date, YesNo };

// The kind of a field's class word: bit 1 money, bit 0 number, 4 a date,
// 64 yes/no, anything else text.
FieldKind KindOfClass(WORD classWord);

struct ExportField {
    WORD id = 0;
    FieldKind kind = FieldKind::Text;
    std::string label;
    int formatDecimals = -1; // -1: as many as the value has
    WORD blockWidth = 0;     // the export block's width of the field

    // Found by the first pass.
    std::size_t longest = 0; // the longest text
    int placesNeeded = 0;    // the places the numbers need

    // The layout in the table.
    std::string name;
    BYTE type = 0; // a dBASE type letter or a Paradox type number
    WORD width = 0;
    WORD decimals = 0;
    std::size_t offset = 0; // in the record
};

// A record's value of a field: its text (the display text, or the plain text
// of a number, money or date) and, for those, the number it stands for.
struct FieldText {
    bool empty = true;
    std::string text;
    double number = 0;
};

} // namespace dbfout
