#include "entry/mode/keyboard_abort_pump.h"

#include "entry/entry_ids.h"

#include "engine/session/db_record_stepper.h"
#include "engine/session/engine_error.h"

#include "platform/win/windows.h"

using namespace entry;

namespace {

// Runs `step` after the pump: 0x7100 without running it when Escape was
// waiting, else the status of the engine error it raised, 0 when none.
template <class F> WORD Abortable(cDbRecordStepper& stepper, F&& step) {
    if (CheckUserAbortKey(&stepper) == kEngineUserAbort)
        return kEngineUserAbort;
    try {
        step();
    } catch (const cEngineError& e) {
        return e.GetStatus();
    }
    return 0;
}

} // namespace

WORD CheckUserAbortKey(cDbRecordStepper*) {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        // Every kind of key message counts: a key down, up, a character.
        if (msg.wParam == VK_ESCAPE)
            return kEngineUserAbort;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

WORD AbortableFieldStep(cDbRecordStepper& stepper, cDbHandle& record, WORD a, WORD b, WORD c) {
    return Abortable(stepper, [&] { stepper.Step1086(record, a, b, c); });
}

WORD AbortableFieldProgramStep(cDbRecordStepper& stepper, cDbHandle& record, WORD a, WORD b,
                               WORD c) {
    return Abortable(stepper, [&] { stepper.Step1087(record, a, b, c); });
}

WORD AbortableStartStep(cDbRecordStepper& stepper, cDbHandle& record, WORD* answer) {
    return Abortable(stepper, [&] { stepper.Step1084(record, answer); });
}

WORD AbortableClosingStep(cDbRecordStepper& stepper, cDbHandle& record) {
    return Abortable(stepper, [&] { stepper.Step1083(record); });
}

WORD AbortableEditStep(cDbRecordStepper& stepper, cDbHandle& record) {
    return Abortable(stepper, [&] { stepper.Step1085(record); });
}
