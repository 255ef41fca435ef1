#pragma once
// What a worksheet cell's number is by its format, and how it then becomes
// the text of a field through the engine.

#include "platform/win/wintypes.h"

#include <string_view>

namespace wksin {

enum class ValueKind {
    Number,
    Money,
    Date,     // a serial day
    Time,     // the fraction of a day
    DateTime, // both, the date then two blanks then the time
    Fixed30,  // six decimals right-aligned in 30 characters, without the engine
};

// How an Excel FORMAT text shows a number: as a date when its first section
// names days, months or years, a time when it names hours, minutes or
// seconds (minutes are an "m" after an hour or before a second), both when
// both, money when it shows a currency sign, else a number. Quoted texts,
// escaped characters, fills and paddings name nothing; a bracketed "[h]",
// "[mm]" or "[ss]" names time, a "[$sign-...]" a currency, other brackets
// (colours, conditions) nothing.
ValueKind ClassifyFormat(std::string_view format);

} // namespace wksin
