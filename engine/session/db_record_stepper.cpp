/*
 * Answers the engine's form-level callbacks with defaults and passes the numbered record steps on
 * to the engine. A step sends the session's number with the record's handle and gives the status
 * to the session's Check, which first rethrows a failure a callback recorded during that call and
 * then judges the status. The stepper keeps no state of its own beyond the session pointer, so the
 * order of steps is the caller's to keep.
 */
#include "engine/session/db_record_stepper.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_session.h"

#include "platform/dbeng/dbeng.h"

cDbRecordStepper::~cDbRecordStepper() = default;

void cDbRecordStepper::OnAtMessage(const cString&) {}

void cDbRecordStepper::OnAtHelp(const cString&, WORD) {}

WORD cDbRecordStepper::OnDitto(WORD) {
    return 0;
}

void cDbRecordStepper::OnProgAssign(WORD, WORD, WORD, void*) {}

WORD cDbRecordStepper::OnAtLayout(void*) {
    return 0;
}

// A null `answer` is left alone, and the session number plays no part.
void cDbRecordStepper::IsFieldInLayout(WORD, WORD* answer) {
    if (answer)
        *answer = 1;
}

void cDbRecordStepper::Op1132(cDbHandle& record, WORD value) {
    mSession->Check(DbOp1132(mSession->GetSessionNumber(), record.GetHandle(), value), __LINE__);
}

void cDbRecordStepper::Step1083(cDbHandle& record) {
    mSession->Check(DbNavStep1083(mSession->GetSessionNumber(), record.GetHandle()), __LINE__);
}

void cDbRecordStepper::Step1084(cDbHandle& record, void* answer) {
    mSession->Check(DbNavStep1084(mSession->GetSessionNumber(), record.GetHandle(), answer),
                    __LINE__);
}

void cDbRecordStepper::Step1085(cDbHandle& record) {
    mSession->Check(DbNavStep1085(mSession->GetSessionNumber(), record.GetHandle()), __LINE__);
}

void cDbRecordStepper::Step1086(cDbHandle& record, WORD a, WORD b, WORD c) {
    mSession->Check(DbNavStep1086(mSession->GetSessionNumber(), record.GetHandle(), a, b, c),
                    __LINE__);
}

void cDbRecordStepper::Step1087(cDbHandle& record, WORD a, WORD b, WORD c) {
    mSession->Check(DbNavStep1087(mSession->GetSessionNumber(), record.GetHandle(), a, b, c),
                    __LINE__);
}

WORD cDbRecordStepper::GetStepField(cDbHandle& record) {
    WORD field = 0;
    mSession->Check(DbGetStepField(mSession->GetSessionNumber(), record.GetHandle(), &field),
                    __LINE__);
    return field;
}

// RecordDone and RunDone share one engine call: a record's handle with 0 closes that record,
// handle 0 with 1 closes the run.
void cDbRecordStepper::RecordDone(cDbHandle& record) {
    mSession->Check(DbNavStep1088(mSession->GetSessionNumber(), record.GetHandle(), 0), __LINE__);
}

void cDbRecordStepper::RunDone() {
    mSession->Check(DbNavStep1088(mSession->GetSessionNumber(), 0, 1), __LINE__);
}
