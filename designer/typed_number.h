#pragma once
// The whole numbers typed into the designer's dialogs: blanks around them
// allowed, a minus sign only where the range holds negative numbers.

#include "platform/ostrel/string.h"

// Whether `text` is a whole number from `low` to `high`; `value` receives it.
bool ReadTypedNumber(const cString& text, long low, long high, long& value);
