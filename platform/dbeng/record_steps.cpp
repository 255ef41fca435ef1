// The record steps. Databases keep no record programs yet, so a step only
// makes sure it was asked about a record of an open database; the checks are
// what the front end relies on today (a freed or wrong handle is refused,
// never taken for success).

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"

using namespace dbeng;

namespace {

DBSTATUS Step(WORD session, WORD record) {
    return Call(session, [&](EngineSession& s) { RecordOf(s, record); });
}

} // namespace

extern "C" {

DBSTATUS DbOp1132(WORD session, WORD record, WORD) {
    return Step(session, record);
}

DBSTATUS DbNavStep1083(WORD session, WORD record) {
    return Step(session, record);
}

DBSTATUS DbNavStep1084(WORD session, WORD record, void* answer) {
    return Call(session, [&](EngineSession& s) {
        RecordOf(s, record);
        // No program names a field to enter.
        if (answer)
            *static_cast<WORD*>(answer) = 0;
    });
}

DBSTATUS DbNavStep1085(WORD session, WORD record) {
    return Step(session, record);
}

DBSTATUS DbNavStep1086(WORD session, WORD record, WORD, WORD, WORD) {
    return Step(session, record);
}

DBSTATUS DbNavStep1087(WORD session, WORD record, WORD, WORD, WORD) {
    return Step(session, record);
}

DBSTATUS DbNavStep1088(WORD session, WORD record, WORD run) {
    return Call(session, [&](EngineSession& s) {
        if (run == 1) {
            s.database();
            return;
        }
        Require(run == 0, "The end of steps is 0 for a record or 1 for a run.");
        RecordOf(s, record);
    });
}

} // extern "C"
