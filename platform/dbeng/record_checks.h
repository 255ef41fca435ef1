#pragma once
// The rules a record's values are held to as it is stored: required fields
// and the checks of fields (record_calls.cpp). An addition holds every field
// to them, a change the fields it changed; a mass update's run may ask for
// all of them (update_run.cpp).

#include "platform/dbeng/engine_session.h"

#include <vector>

namespace dbeng {

// A required field left empty refuses the record (DBERR_REQUIRED), naming
// the first such field in database order.
void RequireRequiredFields(EngineSession& s, const RecordObject& r);
// A value of one of `fields` that does not meet its field's check refuses the
// record (DBERR_REQUIRED, naming the field); empty values are left to the
// required mark.
void RequireChecks(EngineSession& s, const RecordObject& r, const std::vector<WORD>& fields);
// The ids of the fields that have a check, in database order.
std::vector<WORD> FieldsWithChecks(const DatabaseFile& db);

} // namespace dbeng
