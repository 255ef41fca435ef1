#pragma once
// cAddEditCallbacks: add/edit mode's record-entry context. While the mode
// runs it stands in the session's record-entry slot, so what the field
// programs ask of the front end during a step reaches the mode: a message
// goes to the status bar, a field the program set shows its new value. It is
// also the stepper the mode runs the record's steps with.

#include "engine/session/db_record_stepper.h"

class cAddEditModeDoc;

class cAddEditCallbacks : public cDbRecordStepper {
public:
    // Puts itself in the session's record-entry slot; the destructor takes
    // it out again when it is still there.
    cAddEditCallbacks(cDbSession* session, cAddEditModeDoc& mode);
    ~cAddEditCallbacks() override;
    cAddEditCallbacks(const cAddEditCallbacks&) = delete;
    cAddEditCallbacks& operator=(const cAddEditCallbacks&) = delete;

    void OnAtMessage(const cString& text) override;
    // `field` was set by a program to the zero-terminated `text`.
    void OnProgAssign(WORD field, WORD unused, WORD length, void* text) override;

    // 1 once a program set a field since the mark was last cleared.
    WORD GetAssigned() const { return mAssigned; }
    void ClearAssigned() { mAssigned = 0; }

private:
    cAddEditModeDoc& mMode;
    WORD mAssigned = 0;
};
