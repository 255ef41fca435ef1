#pragma once
// cDbRecordStepper: the base of every record-entry context. While it is
// installed as the session's record-entry context, the engine's form-level
// callbacks (field messages, help, ditto, program assignments, layout
// questions) reach these operations; the base answers them with defaults.
// The numbered record steps that start those callbacks are not offered yet:
// the engine has no step calls so far.

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

class cDbSession;

class cDbRecordStepper : public cObject {
public:
    explicit cDbRecordStepper(cDbSession* session) : mSession(session) {}
    ~cDbRecordStepper() override;

    cDbSession* GetSession() const { return mSession; }

    virtual void OnAtMessage(const cString& text);
    virtual void OnAtHelp(const cString& text, WORD value);
    // Answers 0.
    virtual WORD OnDitto(WORD value);
    virtual void OnProgAssign(WORD a, WORD b, WORD c, void* p);
    // Answers 0.
    virtual WORD OnAtLayout(void* p);
    // Every field counts as being on the layout: writes 1 through `answer`.
    virtual void IsFieldInLayout(WORD session, WORD* answer);

private:
    cDbSession* mSession;
};
