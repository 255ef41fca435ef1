/*
 * Keeps no state of its own beyond the session pointer, so an override need not call the base; a
 * null answer pointer is skipped.
 */
#include "engine/db_record_stepper.h"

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

void cDbRecordStepper::IsFieldInLayout(WORD, WORD* answer) {
    if (answer)
        *answer = 1;
}
