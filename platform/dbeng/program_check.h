#pragma once
// A program (expression.h) checked against a database: its text parsed and
// every field it names resolved to a field of the database by its label.

#include "platform/dbeng/database_file.h"

#include <string_view>

namespace dbeng {

// The 1-based position of the first error in the program (a syntax error, a
// label no field has, a picture field in an expression), 0 when there is none.
std::size_t ProgramErrorPosition(const DatabaseFile& file, std::string_view text);

} // namespace dbeng
