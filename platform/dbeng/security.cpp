// The security of databases. Databases have no users yet: everyone may use
// every item and holds every right.

#include "platform/dbeng/security.h"

namespace dbeng {

bool MayUse(EngineSession&, BYTE) {
    return true;
}

BYTE ObjectAccess(EngineSession&, const RecordObject&, WORD) {
    return 0;
}

void RequireItemRight(EngineSession&, WORD) {}

void RequireSearchable(EngineSession&, WORD) {}

} // namespace dbeng
