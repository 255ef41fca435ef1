#pragma once
// The security of a database as the other calls meet it: which items and
// objects the session's user may use, and the rights the calls need.

#include "platform/dbeng/engine_session.h"

namespace dbeng {

// Whether the session's user may use an item of access level `access` (the
// groups that may not, bit g - 1).
bool MayUse(EngineSession& s, BYTE access);
// The access level of a stored object of `ownerKind`: the groups for which
// a field it names has no access (and, for the mass update's object, read-only
// access too).
BYTE ObjectAccess(EngineSession& s, const RecordObject& object, WORD ownerKind);
// Refuses (DBERR_SECURITY) a store or removal of an item of `kind` that needs
// a right the user does not hold.
void RequireItemRight(EngineSession& s, WORD kind);
// Refuses (DBERR_SECURITY) a search or sort on a field the user has no
// access to.
void RequireSearchable(EngineSession& s, WORD fieldId);

} // namespace dbeng
