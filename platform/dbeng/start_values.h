#pragma once
// The values a new record starts with: a field's start value is a value of
// its type, or one of three codes the engine fills in when the record is
// prepared: today's date (date fields), the time now (time fields), one more
// than the field's highest number (number fields).

#include "platform/dbeng/engine_session.h"
#include "platform/dbeng/value_format.h"

#include <string_view>

namespace dbeng {

// The code (1 to 3) a start value's text stands for, 0 for a plain value.
WORD StartValueCode(std::string_view text);
// The text of code 1 to 3, nullptr for any other.
const char* StartValueCodeText(WORD code);
// Whether a field of `type` can start with the value of `code`.
bool StartValueCodeFits(WORD code, WORD type);
// The value field `f` starts with now; empty when it has none or its text
// no longer fits it.
Value StartValueOf(DatabaseFile& db, const FieldDef& f);

} // namespace dbeng
