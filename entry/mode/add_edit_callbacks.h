#pragma once
// cAddEditCallbacks: add/edit mode's record-entry context. While the mode
// runs it stands in the session's record-entry slot, so what the field
// programs ask of the front end during a step reaches the mode: a message
// goes to the status bar, a field the program set shows its new value, help
// about a field opens the field's help in the view shown, a form's name
// becomes the current form's. It is also the stepper the mode runs the
// record's steps with.

#include "engine/session/db_record_stepper.h"

#include "platform/ostrel/string.h"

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
    // Help about `field` (the program's text is the field's help): the
    // field's help in the view shown (cAddEditDocument::ShowFieldHelp).
    void OnAtHelp(const cString& text, WORD field) override;
    // A program names a form (the zero-terminated name at `name`): it becomes
    // the name of the database's current form. Answers 0.
    WORD OnAtLayout(void* name) override;

    // The messages told since the mode began, and the last of them: a
    // refusal a program explains in its own words.
    DWORD GetMessageCount() const { return mMessageCount; }
    const cString& GetLastMessage() const { return mLastMessage; }
    // `field` was set by a program to the zero-terminated `text`.
    void OnProgAssign(WORD field, WORD unused, WORD length, void* text) override;

    // 1 once a program set a field since the mark was last cleared.
    WORD GetAssigned() const { return mAssigned; }
    void ClearAssigned() { mAssigned = 0; }

private:
    cAddEditModeDoc& mMode;
    WORD mAssigned = 0;
    DWORD mMessageCount = 0;
    cString mLastMessage;
};
