#pragma once
// Retrieve criteria turned into SQL: each field's criteria (expression.h),
// read by the field's type and the database's settings, become a condition
// over the records table's f<id> columns in which every value is a bound
// parameter; typed text never becomes SQL. Indexed text fields use the index
// file's keys for exact values, prefixes and ranges. Also registers the
// collation and the functions the conditions call.

#include "platform/dbeng/database_file.h"
#include "platform/dbeng/expression.h"

#include <string>
#include <string_view>
#include <vector>

namespace dbeng {

// A condition and the values bound to its parameters ?1, ?2, ... in order.
struct Condition {
    std::string sql;
    std::vector<Value> values;
};

// The criteria of one field as a condition over the records table (named r),
// appended to `into`. Throws expr::SyntaxError at the first value that does
// not fit the field (a wildcard where none may stand, a number that is none,
// any criteria of a picture field).
void CompileCriteria(const FieldDef& field, const expr::Criteria& criteria,
                     const DBINTLSETTINGS& settings, Condition& into);

// The 1-based position of the first error in `text` as criteria of
// `field`, 0 when there is none.
std::size_t CriteriaErrorPosition(const FieldDef& field, std::string_view text,
                                  const DBINTLSETTINGS& settings);

// Whether one value of `field` (empty or not) meets `criteria`, read as a
// retrieve would read them, without the index file: the value need not be
// stored yet. Throws expr::SyntaxError when the criteria do not fit the field.
bool MeetsCriteria(DatabaseFile& file, const FieldDef& field, std::string_view criteria,
                   const Value& value);

// Whether `value` may stand in `field` by its check: true without a check,
// for an empty value (left to the required mark) and for a check that no
// longer fits the field's type (changed since), which holds no value back.
bool MeetsFieldCheck(DatabaseFile& file, const FieldDef& field, const Value& value);

// A search: criteria texts by field, joined by "and" (or, with
// `anyField`, by "or"); `nonMatching` selects the records that do not meet
// them.
struct RetrieveSpec {
    std::vector<std::pair<WORD, std::string>> criteria;
    bool anyField = false;
    bool nonMatching = false;
};

// The condition the search's criteria make, "1" for a search without any. Throws EngineError
// (DBERR_NOFIELD, DBERR_BADVALUE naming the field and the position).
Condition CompileRetrieve(const DatabaseFile& file, const RetrieveSpec& spec);

// Binds a condition's values from parameter `first` on.
void BindCondition(Statement& st, const Condition& condition, int first = 1);

// The collation "zvtext" and the functions the conditions, the index keys
// and the sorts use, on a connection: zv_sortkey(text) is the text's key in
// the collation (Collation::KeyOfKept), which orders as "zvtext" does.
void RegisterCollation(SqliteDb& db);

} // namespace dbeng
