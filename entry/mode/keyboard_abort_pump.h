#pragma once
// The keyboard abort pump: before each abortable engine step of a record
// program the user may stop it with Escape. The pump takes the keyboard
// messages waiting in the queue one after the other, hands every other key to
// its window (so typing ahead is not lost) and, at the first Escape, answers
// the engine's user-abort status without running the step. Messages after the
// Escape, and every message that is not a key, stay queued.
//
// Each step answers the stepper's status: 0, or the status of the engine
// error the stepper raised (0x7100 included).

#include "platform/win/wintypes.h"

class cDbHandle;
class cDbRecordStepper;

// 0, or 0x7100 when an Escape (a key or a character 27) was waiting. The
// stepper is not used.
WORD CheckUserAbortKey(cDbRecordStepper* stepper);

// The field step (three words: the field and two words of the form).
WORD AbortableFieldStep(cDbRecordStepper& stepper, cDbHandle& record, WORD a, WORD b, WORD c);
// The field-program step.
WORD AbortableFieldProgramStep(cDbRecordStepper& stepper, cDbHandle& record, WORD a, WORD b,
                               WORD c);
// The record's start step; `answer` receives the field the step names for
// entry (0, none).
WORD AbortableStartStep(cDbRecordStepper& stepper, cDbHandle& record, WORD* answer);
// The record's closing step.
WORD AbortableClosingStep(cDbRecordStepper& stepper, cDbHandle& record);
// The record's edit step.
WORD AbortableEditStep(cDbRecordStepper& stepper, cDbHandle& record);
