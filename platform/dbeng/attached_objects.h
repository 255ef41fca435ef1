#pragma once
// Attached objects as the record calls meet them: a record's write carries
// the bodies its object records name, in one transaction with the record.

#include "platform/dbeng/engine_session.h"

#include <functional>

namespace dbeng {

// Runs `write` (which stores the record) with the bodies the handle's object
// records name: their references become the picture fields' values, the
// bodies they name stop waiting and those the fields no longer name go, all
// in one transaction. Without object records it only runs `write`, in place.
void WriteWithObjectBodies(EngineSession& s, RecordObject& record,
                           const std::function<void()>& write);
template <typename F> void WriteWithBodies(EngineSession& s, RecordObject& record, F&& write) {
    if (record.slots.empty())
        write();
    else
        WriteWithObjectBodies(s, record, write);
}
// Runs `erase` (which deletes the stored record) and removes the bodies of
// its picture fields in the same transaction.
void EraseWithBodies(EngineSession& s, RecordObject& record, const std::function<void()>& erase);
// Runs `drop` (which deletes the picture field `fieldId`) and removes every
// body of that field in the same transaction.
void DropFieldWithBodies(EngineSession& s, WORD fieldId, const std::function<void()>& drop);

} // namespace dbeng
