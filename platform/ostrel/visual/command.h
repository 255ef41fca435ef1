#pragma once
// cCommand: work posted to the application to run later from the message
// loop (cEventHandler::PostCommand). The loop runs Execute once and then
// destroys the command.

#include "platform/ostrel/object.h"

#include "platform/win/wintypes.h"

class cEventHandler;

class cCommand : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // `target` is borrowed and may be null; the program's commands keep
    // their own target.
    explicit cCommand(cEventHandler* target = nullptr) : mTarget(target) {}
    cCommand(const cCommand&) = delete;
    cCommand& operator=(const cCommand&) = delete;
    ~cCommand() override;

    // Does the work; the answer is the command's own (not used by the loop).
    virtual WORD Execute() = 0;

    cEventHandler* GetTarget() const { return mTarget; }

private:
    cEventHandler* mTarget;
};
