#pragma once
// cDbRecordStepper: the base of every record-entry context. While it is
// installed as the session's record-entry context, the engine's form-level
// callbacks (field messages, help, ditto, program assignments, layout
// questions) reach these operations; the base answers them with defaults.
// It also starts the numbered record steps on a record holder; every step is
// checked, so a failing step (0x7100, the user's Escape, among them) leaves
// as a cEngineError.

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

class cDbHandle;
class cDbSession;

class cDbRecordStepper : public cObject {
public:
    explicit cDbRecordStepper(cDbSession* session) : mSession(session) {}
    ~cDbRecordStepper() override;

    cDbSession* GetSession() const { return mSession; }

    // ---- record steps (the record's engine handle and the session's number)
    void Op1132(cDbHandle& record, WORD value);
    void Step1083(cDbHandle& record);
    void Step1084(cDbHandle& record, void* answer);
    void Step1085(cDbHandle& record);
    void Step1086(cDbHandle& record, WORD a, WORD b, WORD c);
    void Step1087(cDbHandle& record, WORD a, WORD b, WORD c);
    // The field the record's field steps named for entry next, 0 for none;
    // the engine forgets it once asked.
    WORD GetStepField(cDbHandle& record);
    // Closes the steps of one record.
    void RecordDone(cDbHandle& record);
    // Closes a run over many records.
    void RunDone();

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
